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

  bool Start(platform::FolderEnumeration& listing, const Text& pattern, platform::DirEntry& first,
             platform::SystemError* error) override {
    if (!listing.Start(pattern, first, error)) return false;
    see_(first);
    return true;
  }
  bool Next(platform::FolderEnumeration& listing, platform::DirEntry& entry, platform::SystemError* error) override {
    if (!listing.Next(entry, error)) return false;
    see_(entry);
    return true;
  }

 private:
  See see_;
};

// A view in which the folders whose paths `refuses` names cannot be listed: their listing fails
// at its start with error 13 and the reason "refused by the test".
class RefusingView final : public FolderSource {
 public:
  using Refuses = std::function<bool(const Text& pattern)>;
  explicit RefusingView(Refuses refuses) : refuses_(std::move(refuses)) {}

  bool Start(platform::FolderEnumeration& listing, const Text& pattern, platform::DirEntry& first,
             platform::SystemError* error) override {
    if (!refuses_(pattern)) return listing.Start(pattern, first, error);
    listing.Close();
    if (error != nullptr) *error = platform::SystemError{13, "refused by the test"};
    return false;
  }

 private:
  Refuses refuses_;
};

}  // namespace vantrel::testing
