#pragma once
// The folder enumeration both drivers share, one caller-owned handle at a time.

#include "platform/platform.h"
#include "text/text.h"
#include "walk/folder_source.h"

namespace vantrel {

// The caller's enumeration: none open at first, and closed again once it has run out.
class FindHandle {
 public:
  explicit FindHandle(FolderSource& source) : source_(source) {}

  bool IsOpen() const { return listing_.IsOpen(); }

 private:
  friend bool FindAnyEntry(const Text& pattern, FindHandle& handle, platform::DirEntry& entry);
  friend void ReleaseFind(FindHandle& handle);
  FolderSource& source_;
  platform::FolderEnumeration listing_;
};

// A non-empty pattern ("folder\*.*") starts a new enumeration in handle, closing the one it
// held; an empty pattern continues it. The result is the name of the next entry that is not a
// directory, or an empty text at the end, when the handle has been closed.
Text FindEntry(const Text& pattern, FindHandle& handle);
// The same for every entry, directories included, for a walk that lists a folder once. False at
// the end, when the handle has been closed.
bool FindAnyEntry(const Text& pattern, FindHandle& handle, platform::DirEntry& entry);
void ReleaseFind(FindHandle& handle);

}  // namespace vantrel
