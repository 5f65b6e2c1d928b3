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

// How a write to a stream went. A stream keeps its error: once one write failed, every later
// one reports the same.
enum class Written {
  kAll,
  kReaderGone,  // a pipe whose reader has closed it
  kFailed,      // any other failure, such as a full disk
};

// Writes text and a line end: to a Windows console through its Unicode interface (text written
// as bytes would show in the console's code page), anywhere else as UTF-8 bytes. A write that
// fails puts the system's words for it in *reason.
Written WriteLine(std::FILE* stream, std::string_view text, std::string* reason = nullptr);

// Hands on what the stream still holds, with the same answer.
Written Flush(std::FILE* stream, std::string* reason = nullptr);

}  // namespace vantrel::cli
