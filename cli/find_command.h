#pragma once
// vantrel-find as a routine: the arguments in, the rows on out, the summary and any complaint
// on err. Exit status as grep's (exit_status.h): 0 when a file was found, 1 when none was, 2
// when something went wrong: the arguments or the pattern refused, a file or folder that could
// not be read, or output that could not be written.

#include <cstdio>
#include <string>
#include <vector>

namespace vantrel::cli {

int RunFind(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);

}  // namespace vantrel::cli
