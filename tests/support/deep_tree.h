#pragma once
// POSIX only. A chain of nested folders below a test's folder, deeper than a path call reaches
// (PATH_MAX): made, filled and removed through descriptors (mkdirat, openat, unlinkat), each
// level relative to the one above it, so its making does not rest on the code it tests.

#include <string_view>

#include "text/text.h"

namespace vantrel::testing {

class DeepTree {
 public:
  // `levels` folders named `name`, each inside the one before, the first in `parent` (a folder
  // in the engine's form, ending in a separator).
  DeepTree(const Text& parent, std::string_view name, int levels);
  ~DeepTree();
  DeepTree(const DeepTree&) = delete;
  DeepTree& operator=(const DeepTree&) = delete;

  int Levels() const { return levels_; }
  // The folder at `level` (0 is the parent, 1 the first folder), ending in a separator.
  Text FolderAt(int level) const;
  // A file in the folder at `level`; returns its path.
  Text AddFile(int level, std::string_view name, std::string_view content);
  // A symbolic link in the folder at `level` to `target` as written; returns its path.
  Text AddLink(int level, std::string_view name, std::string_view target);

 private:
  // A descriptor of the folder at `level`, reached one level at a time; the caller closes it.
  int OpenLevel(int level) const;

  Text parent_;
  Text name_;
  int levels_;
};

}  // namespace vantrel::testing
