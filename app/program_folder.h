#pragma once
// The program's own folder as the current directory, whatever folder it was started from.

#include <optional>

#include "text/text.h"

namespace vantrel::app {

// The module path cut before its last backslash; a drive root keeps its backslash, since "C:"
// alone would mean the drive's current folder. Nothing for a path without a backslash.
std::optional<Text> FolderOfProgram(const Text& module_path);

// Makes the folder of the running program the current directory; leaves it when the path
// holds no backslash.
void MakeProgramFolderCurrent();

}  // namespace vantrel::app
