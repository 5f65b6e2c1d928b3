/*
 * Shows the message in a box or on the error stream, chosen by the running executable's own
 * subsystem, then ends the process through ExitProcess.
 */
#include "checks/fatal_error.h"

#include <windows.h>

#include "text/text_encoding.h"

namespace vantrel {
namespace {

// Reads the loaded image in memory: the DOS header's e_lfanew locates the NT headers, whose
// optional header holds the subsystem the program was linked for.
bool HasWindowSubsystem() {
  const auto* const image = reinterpret_cast<const BYTE*>(GetModuleHandleW(nullptr));
  const auto* const dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
  const auto* const nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
  return nt->OptionalHeader.Subsystem == IMAGE_SUBSYSTEM_WINDOWS_GUI;
}

// A console shows UTF-16 through its own interface; a redirected stream gets UTF-8 bytes.
void WriteErrorLine(const std::string& message) {
  const HANDLE stream = GetStdHandle(STD_ERROR_HANDLE);
  // Without an error stream there is nowhere to write, and the message is lost.
  if (stream == nullptr || stream == INVALID_HANDLE_VALUE) return;
  DWORD mode = 0;
  DWORD written = 0;
  if (GetConsoleMode(stream, &mode)) {
    const std::wstring line = WideFromUtf8(message) + L"\r\n";
    WriteConsoleW(stream, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  } else {
    const std::string line = message + "\n";
    WriteFile(stream, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  }
}

}  // namespace

void ShowFatalMessage(const std::string& message) {
  if (HasWindowSubsystem()) {
    // With no owner window, MB_TASKMODAL keeps the thread's other windows inert until the box is
    // closed.
    MessageBoxW(nullptr, WideFromUtf8(message).c_str(), L"Vantrel", MB_OK | MB_ICONERROR | MB_TASKMODAL);
  } else {
    WriteErrorLine(message);
  }
}

void ExitAfterFatalError() { ExitProcess(0xFFFFFFFFu); }

}  // namespace vantrel
