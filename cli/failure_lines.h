#pragma once
// The console's word on each file or folder a search could not read, one line on standard error
// as grep words it: "vantrel-find: PATH: REASON", with the system's own reason. -s silences the
// lines; that a failure happened still counts, for the exit status.

#include <atomic>
#include <cstdio>
#include <mutex>

#include "text/text.h"

namespace vantrel::cli {

// The line, without its line end.
Text FailureLine(const Text& path, const Text& reason);

class FailureLines {
 public:
  FailureLines(std::FILE* err, bool silent) : err_(err), silent_(silent) {}
  FailureLines(const FailureLines&) = delete;
  FailureLines& operator=(const FailureLines&) = delete;

  // From any thread, as a search's sink hears of a failure; each line comes out whole.
  void Report(const Text& path, const Text& reason);
  bool Any() const { return any_.load(); }

 private:
  std::mutex mutex_;
  std::FILE* const err_;
  const bool silent_;
  std::atomic<bool> any_{false};
};

}  // namespace vantrel::cli
