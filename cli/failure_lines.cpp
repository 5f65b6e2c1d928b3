/*
 * Words each failure line and writes it whole under a lock, since reports arrive from any thread.
 */
#include "failure_lines.h"

#include "console_io.h"

namespace vantrel::cli {

Text FailureLine(const Text& path, const Text& reason) { return "vantrel-find: " + path + ": " + reason; }

void FailureLines::Report(const Text& path, const Text& reason) {
  // Set before the silent check, so that -s still leaves the failure counted for the exit status.
  any_.store(true);
  if (silent_) return;
  const std::lock_guard<std::mutex> guard(mutex_);
  WriteLine(err_, FailureLine(path, reason));
}

}  // namespace vantrel::cli
