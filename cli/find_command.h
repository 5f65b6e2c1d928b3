#pragma once
// vantrel-find as a routine: the arguments in, the rows on out, the summary and any complaint
// on err. Exit status as grep's: 0 when a file was found, 1 when none was, 2 when the
// arguments are refused or the pattern cannot be searched for.

#include <cstdio>
#include <string>
#include <vector>

namespace vantrel::cli {

int RunFind(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);

}  // namespace vantrel::cli
