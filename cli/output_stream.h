#pragma once
// Standard output as the rows of a search (and the help) reach it. The first write that fails is
// kept with the system's words for it, and nothing is written after it: the rows that would
// follow have nowhere to go, so the search is to stop. A pipe whose reader has gone (`| head`)
// is told apart, because it ends the program without a word, as it ends grep.
//
// Natively such a write raises SIGPIPE, whose default action ends the program there and then,
// silently (a shell shows status 141), before the write returns. Written::kReaderGone is met
// where there is no SIGPIPE (Windows, and so under Wine) or where the program was started with
// it ignored.

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

#include "console_io.h"

namespace vantrel::cli {

class OutputStream {
 public:
  explicit OutputStream(std::FILE* stream) : stream_(stream) {}
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  // From any thread: each line comes out whole. False once a write has failed, this one or one
  // before it; the line is then not written.
  bool WriteLine(std::string_view text);
  // Hands on what the stream holds, as before a summary and at the end; false as above.
  bool Flush();

  Written State() const;
  // The system's words for the failure, once there is one.
  std::string Reason() const;

 private:
  bool Keep(Written written, const std::string& reason);

  mutable std::mutex mutex_;
  std::FILE* const stream_;
  Written state_ = Written::kAll;
  std::string reason_;
};

}  // namespace vantrel::cli
