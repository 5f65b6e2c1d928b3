/*
 * Builds the two failing streams per platform. On Windows it uses Wine's full device and the
 * CRT-wrapped write end of an anonymous pipe; on POSIX it uses /dev/full and a pipe, with SIGPIPE
 * ignored. A null file_ means the stream could not be made, and each destructor closes only a
 * non-null one.
 */
#include "failing_streams.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace vantrel::testing {

#ifdef _WIN32

FullStream::FullStream() : file_(std::fopen("Z:\\dev\\full", "wb")) {}

ClosedPipe::ClosedPipe() {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  if (!CreatePipe(&read, &write, nullptr, 0)) return;
  // With the read end closed before any write, every write to the other end fails.
  CloseHandle(read);
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(write), _O_WRONLY | _O_BINARY);
  file_ = fd < 0 ? nullptr : _fdopen(fd, "wb");
}

ClosedPipe::~ClosedPipe() {
  if (file_ != nullptr) std::fclose(file_);
}

#else

FullStream::FullStream() : file_(std::fopen("/dev/full", "we")) {}

ClosedPipe::ClosedPipe() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  // SIGPIPE is ignored before the pipe exists, and the previous action is saved for the
  // destructor.
  sigaction(SIGPIPE, &ignore, &previous_);
  int ends[2];
  if (pipe(ends) != 0) return;
  close(ends[0]);
  file_ = fdopen(ends[1], "w");
}

ClosedPipe::~ClosedPipe() {
  if (file_ != nullptr) std::fclose(file_);
  // This is restored only after fclose, because fclose may flush buffered bytes into the closed
  // pipe and would otherwise raise SIGPIPE.
  sigaction(SIGPIPE, &previous_, nullptr);
}

#endif

FullStream::~FullStream() {
  if (file_ != nullptr) std::fclose(file_);
}

}  // namespace vantrel::testing
