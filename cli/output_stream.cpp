/*
 * Serializes the writes and flushes to one stream under a mutex. Keep records each outcome, and
 * once it is not kAll every later call returns false without touching the stream.
 */
#include "output_stream.h"

namespace vantrel::cli {

bool OutputStream::WriteLine(std::string_view text) {
  const std::lock_guard<std::mutex> guard(mutex_);
  if (state_ != Written::kAll) return false;
  std::string reason;
  return Keep(cli::WriteLine(stream_, text, &reason), reason);
}

bool OutputStream::Flush() {
  const std::lock_guard<std::mutex> guard(mutex_);
  if (state_ != Written::kAll) return false;
  std::string reason;
  return Keep(cli::Flush(stream_, &reason), reason);
}

Written OutputStream::State() const {
  const std::lock_guard<std::mutex> guard(mutex_);
  return state_;
}

std::string OutputStream::Reason() const {
  const std::lock_guard<std::mutex> guard(mutex_);
  return reason_;
}

bool OutputStream::Keep(Written written, const std::string& reason) {
  state_ = written;
  // A success leaves reason_ as it was; after a failure, Keep is not reached again.
  if (written != Written::kAll) reason_ = reason;
  return written == Written::kAll;
}

}  // namespace vantrel::cli
