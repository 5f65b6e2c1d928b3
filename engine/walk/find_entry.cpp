/*
 * Drives a FolderSource through a FindHandle: a pattern starts a listing, an empty pattern
 * continues it, and running out closes it while the handle keeps the failure.
 */
#include "walk/find_entry.h"

namespace vantrel {

FolderSource& SystemFolders() {
  static FolderSource system;
  return system;
}

bool FindAnyEntry(const Text& pattern, FindHandle& handle, platform::DirEntry& entry) {
  // Nothing open: the end, at once, and the failure that ended it stays.
  if (pattern.empty() && !handle.listing_.IsOpen()) return false;
  FolderSource& source = handle.source_;
  // The source writes its error into the handle, so Failure() still explains the end after the
  // listing is closed.
  platform::SystemError* const failure = &handle.failure_;
  if (pattern.empty() ? source.Next(handle.listing_, entry, failure)
                      : source.Start(handle.listing_, pattern, entry, failure)) {
    return true;
  }
  handle.listing_.Close();
  return false;
}

Text FindEntry(const Text& pattern, FindHandle& handle) {
  platform::DirEntry entry;
  // Only the first call passes the pattern; later ones continue the same listing.
  for (bool found = FindAnyEntry(pattern, handle, entry); found; found = FindAnyEntry(Text(), handle, entry)) {
    if (entry.kind == platform::EntryKind::kFile) return entry.name;
  }
  return Text();
}

void ReleaseFind(FindHandle& handle) { handle.listing_.Close(); }

}  // namespace vantrel
