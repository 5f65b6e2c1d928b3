/*
 * Writes the message as a line on stderr and flushes it by hand, because _exit (code 255) skips
 * stdio's own flushing.
 */
#include "checks/fatal_error.h"

#include <unistd.h>

#include <cstdio>

namespace vantrel {

void ShowFatalMessage(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
}

void ExitAfterFatalError() { _exit(255); }

}  // namespace vantrel
