#include "console_io.h"

#include <io.h>
#include <windows.h>
// shellapi.h needs the types of windows.h first.
#include <shellapi.h>

#include <cerrno>

#include "platform/platform.h"
#include "text/text_encoding.h"

namespace vantrel::cli {
namespace {

// A pipe whose reader has gone: Windows says ERROR_NO_DATA, Wine ERROR_PIPE_NOT_CONNECTED, and
// the C runtime may pass either on as EINVAL rather than EPIPE.
bool IsReaderGone(DWORD code) {
  return code == ERROR_BROKEN_PIPE || code == ERROR_NO_DATA || code == ERROR_PIPE_NOT_CONNECTED;
}

// The stream's state after a call of the C library that began with errno and the last error at
// 0; the system's words where Windows said why.
Written StateAfter(std::FILE* stream, std::string* reason) {
  if (!std::ferror(stream)) return Written::kAll;
  const DWORD code = GetLastError();
  const int number = errno == 0 ? EIO : errno;
  if (reason != nullptr) {
    *reason = code != 0 ? platform::SystemErrorFor(code).message : platform::CLibraryError(number).message;
  }
  return IsReaderGone(code) || number == EPIPE ? Written::kReaderGone : Written::kFailed;
}

}  // namespace

std::vector<std::string> ProgramArguments(int, char**) {
  int count = 0;
  LPWSTR* const arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> result;
  if (arguments == nullptr) return result;
  for (int i = 1; i < count; ++i) result.push_back(Utf8FromWide(arguments[i]));
  LocalFree(arguments);
  return result;
}

Written WriteLine(std::FILE* stream, std::string_view text, std::string* reason) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
    // Whatever the stream still holds goes first.
    if (const Written held = Flush(stream, reason); held != Written::kAll) return held;
    const std::wstring line = WideFromUtf8(text) + L"\n";
    DWORD written = 0;
    if (WriteConsoleW(handle, line.data(), static_cast<DWORD>(line.size()), &written, nullptr)) return Written::kAll;
    if (reason != nullptr) *reason = platform::SystemErrorFor(GetLastError()).message;
    return Written::kFailed;
  }
  errno = 0;
  SetLastError(0);
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
  return StateAfter(stream, reason);
}

Written Flush(std::FILE* stream, std::string* reason) {
  errno = 0;
  SetLastError(0);
  std::fflush(stream);
  return StateAfter(stream, reason);
}

}  // namespace vantrel::cli
