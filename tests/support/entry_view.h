#pragma once
// A test's view of the folders a search lists: each entry the system lists passes through
// `see`, which may record it or rewrite its attributes (the file systems the tests run on give
// every file the archive attribute, and Wine keeps it even when asked to clear it).

#include <functional>

#include "walk/folder_source.h"

namespace vantrel::testing {

class EntryView final : public FolderSource {
 public:
  using See = std::function<void(platform::DirEntry& entry)>;
  explicit EntryView(See see) : see_(std::move(see)) {}

  bool Start(platform::FolderEnumeration& listing, const Text& pattern, platform::DirEntry& first) override {
    if (!listing.Start(pattern, first)) return false;
    see_(first);
    return true;
  }
  bool Next(platform::FolderEnumeration& listing, platform::DirEntry& entry) override {
    if (!listing.Next(entry)) return false;
    see_(entry);
    return true;
  }

 private:
  See see_;
};

}  // namespace vantrel::testing
