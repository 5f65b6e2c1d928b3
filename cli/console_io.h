#pragma once
// What the console gives the program and takes from it, as UTF-8 texts: the arguments, and
// the lines it prints.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "text/text.h"

namespace vantrel::cli {

// The arguments after the program's name: on Windows read from the Unicode command line, so
// that any character arrives; elsewhere the bytes as given.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Writes text and a line end: to a Windows console through its Unicode interface (text written
// as bytes would show in the console's code page), anywhere else as UTF-8 bytes.
void WriteLine(std::FILE* stream, std::string_view text);

}  // namespace vantrel::cli
