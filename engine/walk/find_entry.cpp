#include "walk/find_entry.h"

namespace vantrel {

FolderSource& SystemFolders() {
  static FolderSource system;
  return system;
}

bool FindAnyEntry(const Text& pattern, FindHandle& handle, platform::DirEntry& entry) {
  FolderSource& source = handle.source_;
  if (pattern.empty() ? source.Next(handle.listing_, entry) : source.Start(handle.listing_, pattern, entry)) {
    return true;
  }
  handle.listing_.Close();
  return false;
}

Text FindEntry(const Text& pattern, FindHandle& handle) {
  platform::DirEntry entry;
  for (bool found = FindAnyEntry(pattern, handle, entry); found; found = FindAnyEntry(Text(), handle, entry)) {
    if ((entry.attributes & platform::kAttributeDirectory) == 0) return entry.name;
  }
  return Text();
}

void ReleaseFind(FindHandle& handle) { handle.listing_.Close(); }

}  // namespace vantrel
