#pragma once
// A folder tree built by a test in the temp folder and removed with it. Paths are returned in
// the engine's form: UTF-8, the engine's separator, folders ending in one. Relative paths are
// written with '/', which becomes the engine's separator, so a test reads alike everywhere.

#include <cstdint>
#include <string_view>

#include "text/text.h"

namespace vantrel::testing {

// A '/'-separated relative path in the engine's form.
Text EnginePath(std::string_view slashed);

class TempTree {
 public:
  TempTree();
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  // The tree's own folder, ending in a separator.
  const Text& Root() const { return root_; }
  Text Path(std::string_view relative) const { return root_ + EnginePath(relative); }

  // Parent folders are created as needed. Returns the full path.
  Text AddFile(std::string_view relative, std::string_view content = {});
  Text AddFolder(std::string_view relative);
  // A file of `size` bytes that holds `content` at `offset` and zeros elsewhere; sparse
  // where the file system allows, so gigabytes cost no disk.
  Text AddSparseFile(std::string_view relative, uint64_t size, uint64_t offset, std::string_view content);
  // A symbolic link to a folder; false where the platform cannot make one.
  bool AddFolderLink(std::string_view relative, const Text& target_path);

 private:
  Text root_;
};

}  // namespace vantrel::testing
