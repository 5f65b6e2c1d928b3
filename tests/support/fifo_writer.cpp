/*
 * Provides two helpers for tests on special files. WaitingWriter writes its data into a FIFO from
 * its own thread, and ReadAll (or the destructor) collects what was written. OpenWatch counts open
 * and access events that inotify reports for one path.
 */
#include "fifo_writer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace vantrel::testing {

WaitingWriter::WaitingWriter(Text fifo, std::string data) : fifo_(std::move(fifo)) {
  // Opening a FIFO for writing blocks until some reader opens it, so the open happens on this
  // thread, not the caller's.
  thread_ = std::thread([this, data = std::move(data)] {
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    // With SIGPIPE blocked, a reader closing early makes write fail with EPIPE instead of ending
    // the process.
    pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
    const int fd = open(fifo_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    [[maybe_unused]] const ssize_t written = write(fd, data.data(), data.size());
    close(fd);
  });
}

WaitingWriter::~WaitingWriter() {
  // If nothing was read yet, the writer may still be blocked in open, so reading releases it
  // before the thread is joined.
  if (thread_.joinable()) ReadAll();
}

std::string WaitingWriter::ReadAll() {
  // A non-blocking read open returns at once and lets the writer's open complete. Joining first
  // means the write and close are done, so the read loop ends at end of file.
  const int fd = open(fifo_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  thread_.join();
  std::string data;
  char buffer[64];
  for (ssize_t got; fd >= 0 && (got = read(fd, buffer, sizeof buffer)) > 0;) data.append(buffer, got);
  if (fd >= 0) close(fd);
  return data;
}

OpenWatch::OpenWatch(const Text& path) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  // watching_ is false when either inotify_init1 or inotify_add_watch fails.
  watching_ = fd_ >= 0 && inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_ACCESS) >= 0;
}

OpenWatch::~OpenWatch() {
  if (fd_ >= 0) close(fd_);
}

int OpenWatch::Opens() {
  int opens = 0;
  alignas(inotify_event) char events[4096];
  for (ssize_t got; (got = read(fd_, events, sizeof events)) > 0;) {
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      opens += (event->mask & (IN_OPEN | IN_ACCESS)) != 0 ? 1 : 0;
      // Each record is a header followed by len bytes of name, so the next record starts after
      // both.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return opens;
}

}  // namespace vantrel::testing
