// vantrel-find: the search engine from a console, with the window's settings as options.

#include <cstdio>

#include "console_io.h"
#include "find_command.h"

int main(int argc, char** argv) {
  return vantrel::cli::RunFind(vantrel::cli::ProgramArguments(argc, argv), stdout, stderr);
}
