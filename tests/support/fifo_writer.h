#pragma once
// POSIX only. What shows whether a search left a FIFO alone: a writer that waits for a reader,
// as `echo hello > fifo &` does, and a watch that counts every open of a path.

#include <string>
#include <thread>

#include "text/text.h"

namespace vantrel::testing {

// Blocked in open(2) until a reader comes; then writes its data once and closes. SIGPIPE is
// blocked on its thread, so a reader that came and went ends the write with EPIPE instead of
// ending the tests.
class WaitingWriter {
 public:
  WaitingWriter(Text fifo, std::string data);
  ~WaitingWriter();
  WaitingWriter(const WaitingWriter&) = delete;
  WaitingWriter& operator=(const WaitingWriter&) = delete;

  // Comes as the reader the writer waits for, and takes what it wrote. Had anything opened the
  // FIFO before, the writer would have been released then, and its data gone with that reader.
  std::string ReadAll();

 private:
  Text fifo_;
  std::thread thread_;
};

// Every open of a path, as the system reports it (inotify): queued within the open call itself,
// so whatever opened the path before Opens() is asked is counted.
class OpenWatch {
 public:
  explicit OpenWatch(const Text& path);
  ~OpenWatch();
  OpenWatch(const OpenWatch&) = delete;
  OpenWatch& operator=(const OpenWatch&) = delete;

  bool Watching() const { return watching_; }
  // The opens and reads since the last call.
  int Opens();

 private:
  int fd_;
  bool watching_ = false;
};

}  // namespace vantrel::testing
