#pragma once
// Streams whose writes fail as a console tool's output can fail: a device that is always full,
// and a pipe whose reader has gone.

#include <csignal>
#include <cstdio>

namespace vantrel::testing {

// /dev/full, which Wine also offers as Z:\dev\full: every write fails with "no space".
class FullStream {
 public:
  FullStream();
  ~FullStream();
  FullStream(const FullStream&) = delete;
  FullStream& operator=(const FullStream&) = delete;
  std::FILE* Get() const { return file_; }  // null where there is no such device

 private:
  std::FILE* file_;
};

// A pipe whose read end is closed. Natively SIGPIPE is ignored while one lives, as when the
// program is started with it ignored: writes then fail with EPIPE instead of ending the tests.
class ClosedPipe {
 public:
  ClosedPipe();
  ~ClosedPipe();
  ClosedPipe(const ClosedPipe&) = delete;
  ClosedPipe& operator=(const ClosedPipe&) = delete;
  std::FILE* Get() const { return file_; }

 private:
  std::FILE* file_ = nullptr;
#ifndef _WIN32
  struct sigaction previous_ {};
#endif
};

}  // namespace vantrel::testing
