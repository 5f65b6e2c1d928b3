#pragma once
// A view of the folders a search lists that puts the entries named in `first` at the front of
// each listing, in that order, and the others after them in the system's order: a test then
// knows which file a driver meets first, whatever the file system's order.

#include <algorithm>
#include <deque>
#include <map>
#include <vector>

#include "walk/folder_source.h"

namespace vantrel::testing {

class ListedFirst final : public FolderSource {
 public:
  explicit ListedFirst(std::vector<Text> first) : first_(std::move(first)) {}

  bool Start(platform::FolderEnumeration& listing, const Text& pattern, platform::DirEntry& entry,
             platform::SystemError* error) override {
    std::deque<platform::DirEntry>& entries = waiting_[&listing];
    entries.clear();
    for (bool found = listing.Start(pattern, entry, error); found; found = listing.Next(entry, error)) {
      entries.push_back(entry);
    }
    std::stable_sort(entries.begin(), entries.end(), [this](const platform::DirEntry& a, const platform::DirEntry& b) {
      return Rank(a.name) < Rank(b.name);
    });
    return Next(listing, entry, error);
  }
  bool Next(platform::FolderEnumeration& listing, platform::DirEntry& entry, platform::SystemError*) override {
    std::deque<platform::DirEntry>& entries = waiting_[&listing];
    if (entries.empty()) return false;
    entry = std::move(entries.front());
    entries.pop_front();
    return true;
  }

 private:
  std::size_t Rank(const Text& name) const {
    return static_cast<std::size_t>(std::find(first_.begin(), first_.end(), name) - first_.begin());
  }

  std::vector<Text> first_;
  std::map<const platform::FolderEnumeration*, std::deque<platform::DirEntry>> waiting_;
};

}  // namespace vantrel::testing
