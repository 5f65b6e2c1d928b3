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
  // Why the last enumeration ended early: its folder could not be listed, or the listing broke
  // off. No error when it ran out. It stays until the next enumeration starts.
  const platform::SystemError& Failure() const { return failure_; }

 private:
  friend bool FindAnyEntry(const Text& pattern, FindHandle& handle, platform::DirEntry& entry);
  friend void ReleaseFind(FindHandle& handle);
  FolderSource& source_;
  platform::FolderEnumeration listing_;
  platform::SystemError failure_;
};

// A non-empty pattern ("folder\*.*") starts a new enumeration in handle, closing the one it
// held; an empty pattern continues it. The result is the name of the next regular file (or link
// to one), or an empty text at the end, when the handle has been closed. Folders, and what is
// no file (a FIFO, a device), are passed over without being opened.
Text FindEntry(const Text& pattern, FindHandle& handle);
// The same for every entry, folders and what is no file included, for a walk that lists a
// folder once. False at the end, when the handle has been closed.
bool FindAnyEntry(const Text& pattern, FindHandle& handle, platform::DirEntry& entry);
void ReleaseFind(FindHandle& handle);

}  // namespace vantrel
