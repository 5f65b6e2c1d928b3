#pragma once
// vantrel-find as a routine: the arguments in, the rows on out, the summary and any complaint
// on err. Exit status as grep's (exit_status.h): 0 when a file was found, 1 when none was, 2
// when something went wrong: the arguments or the pattern refused, a file or folder that could
// not be read, or output that could not be written.

#include <cstdio>
#include <string>
#include <vector>

namespace vantrel::cli {

// What the tool says to a text pattern with a character the ANSI code page cannot hold.
inline constexpr char kUnsearchablePattern[] = "查找内容中有系统代码页无法表示的字符，无法查找。";

int RunFind(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);

}  // namespace vantrel::cli
