/*
 * Builds and removes a chain of nested folders that all have the same name, using only
 * descriptors. The constructor makes every level and closes each descriptor before going on.
 * AddFile and AddLink reopen a level by walking down from the parent one openat at a time. The
 * destructor walks to the bottom, then climbs back through "..", emptying each level and unlinking
 * it from the level above. Any failure while building throws std::runtime_error. Failures during
 * removal only stop the walk.
 */
#include "deep_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace vantrel::testing {
namespace {

void Check(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error("DeepTree: " + what + " failed");
}

int OpenFolderAt(int folder, const char* name) {
  // With O_NOFOLLOW, a symbolic link standing in place of a level makes the open fail instead of
  // being followed.
  return openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Removes every entry of the folder but subfolders, which the chain removes itself.
void RemoveFiles(int folder) {
  // closedir closes the descriptor handed to fdopendir, so a duplicate is listed and folder stays
  // open for the caller.
  const int listing = dup(folder);
  DIR* const dir = fdopendir(listing);
  if (dir == nullptr) {
    close(listing);
    return;
  }
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    struct stat info {};
    // AT_SYMLINK_NOFOLLOW makes a link to a folder count as a file, so it is unlinked rather than
    // skipped.
    if (fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(info.st_mode)) {
      names.emplace_back(entry->d_name);
    }
  }
  closedir(dir);
  // Names are unlinked only after the listing is closed, so readdir never sees entries vanish
  // mid-walk.
  for (const std::string& name : names) unlinkat(folder, name.c_str(), 0);
}

}  // namespace

DeepTree::DeepTree(const Text& parent, std::string_view name, int levels)
    : parent_(parent), name_(name), levels_(levels) {
  int folder = open(parent_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  Check(folder >= 0, "opening " + parent_);
  for (int level = 1; level <= levels_; ++level) {
    // If the name already exists, mkdirat fails too, so Check throws with the level number after
    // the current descriptor is closed.
    const bool made = mkdirat(folder, name_.c_str(), 0755) == 0;
    const int next = made ? OpenFolderAt(folder, name_.c_str()) : -1;
    close(folder);
    Check(next >= 0, "making level " + std::to_string(level));
    folder = next;
  }
  close(folder);
}

// From the bottom up: each folder emptied, then removed from its parent, reached through "..".
DeepTree::~DeepTree() {
  int folder = OpenLevel(levels_);
  for (int level = levels_; level >= 1 && folder >= 0; --level) {
    RemoveFiles(folder);
    const int parent = OpenFolderAt(folder, "..");
    close(folder);
    // The level just emptied is removed by name from its parent. For level 1 that parent is
    // parent_ itself.
    if (parent >= 0) unlinkat(parent, name_.c_str(), AT_REMOVEDIR);
    folder = parent;
  }
  if (folder >= 0) close(folder);
}

Text DeepTree::FolderAt(int level) const {
  Text path = parent_;
  // For example, parent "/t/" with name "d" gives "/t/d/d/" at level 2.
  for (int i = 0; i < level; ++i) path += name_ + "/";
  return path;
}

Text DeepTree::AddFile(int level, std::string_view name, std::string_view content) {
  const int folder = OpenLevel(level);
  Check(folder >= 0, "reaching level " + std::to_string(level));
  // O_TRUNC makes a second AddFile with the same name replace the content.
  const int file = openat(folder, Text(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  close(folder);
  Check(file >= 0, "making a file");
  // Only one write is made, and anything short of the full size counts as a failure.
  const bool written = write(file, content.data(), content.size()) == static_cast<ssize_t>(content.size());
  close(file);
  Check(written, "writing a file");
  return FolderAt(level) + Text(name);
}

Text DeepTree::AddLink(int level, std::string_view name, std::string_view target) {
  const int folder = OpenLevel(level);
  Check(folder >= 0, "reaching level " + std::to_string(level));
  const bool made = symlinkat(Text(target).c_str(), folder, Text(name).c_str()) == 0;
  close(folder);
  Check(made, "making a link");
  return FolderAt(level) + Text(name);
}

int DeepTree::OpenLevel(int level) const {
  int folder = open(parent_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The walk stops at the first level that cannot be opened and returns -1.
  for (int i = 0; i < level && folder >= 0; ++i) {
    const int next = OpenFolderAt(folder, name_.c_str());
    close(folder);
    folder = next;
  }
  return folder;
}

}  // namespace vantrel::testing
