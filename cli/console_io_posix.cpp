#include "console_io.h"

#include <cerrno>

#include "platform/platform.h"

namespace vantrel::cli {
namespace {

// The stream's state after a call of the C library that began with errno at 0.
Written StateAfter(std::FILE* stream, std::string* reason) {
  if (!std::ferror(stream)) return Written::kAll;
  // A stream that failed before and wrote nothing now leaves errno untouched.
  const int number = errno == 0 ? EIO : errno;
  if (reason != nullptr) *reason = platform::CLibraryError(number).message;
  return number == EPIPE ? Written::kReaderGone : Written::kFailed;
}

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

Written WriteLine(std::FILE* stream, std::string_view text, std::string* reason) {
  errno = 0;
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
  return StateAfter(stream, reason);
}

Written Flush(std::FILE* stream, std::string* reason) {
  errno = 0;
  std::fflush(stream);
  return StateAfter(stream, reason);
}

}  // namespace vantrel::cli
