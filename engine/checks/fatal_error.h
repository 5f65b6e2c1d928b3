#pragma once
// The few conditions that end the process: a message where the program's user sees it, then
// exit code -1. Cleanup does not run, by design: the state is not trusted any more.
//
// Where the message goes is decided by what the program is, not by a setting: a program with a
// window shows a modal message box that belongs to no window; a console program (the console
// tool, every test program) writes the message as a line on its error stream, where nobody has to
// close a box.

#include <cstddef>
#include <string>

namespace vantrel {

enum class RuntimeError : int {
  kIndexBeyondEnd = 1,
  kIndexBelowOne = 4,
  kIndexOutsideTable = 9,
  kNegativeArraySize = 10,
};

// The messages' fixed texts: kRuntimeErrorStart, the number, kRuntimeErrorEnd; kOutOfMemoryStart,
// the bytes, kOutOfMemoryEnd, or kOutOfMemory when the size is not known.
inline constexpr char kRuntimeErrorStart[] = "发生运行时错误 ";
inline constexpr char kRuntimeErrorEnd[] = "，程序将退出。";
inline constexpr char kOutOfMemoryStart[] = "分配 ";
inline constexpr char kOutOfMemoryEnd[] = " 字节内存失败!";
inline constexpr char kOutOfMemory[] = "分配内存失败!";

[[noreturn]] void FatalRuntimeError(RuntimeError error);
[[noreturn]] void FatalOutOfMemory(std::size_t bytes);
[[noreturn]] void FatalError(const std::string& message);

// Routes every allocation failure (operator new included) to FatalOutOfMemory. Made once by a
// program's start-up: the handler is the C++ runtime's own, one per process.
void InstallOutOfMemoryHandler();

// The platform's half (fatal_error_win.cpp, fatal_error_posix.cpp): shows the message as said
// above, and ends the process with exit code -1 (its low byte, 255, where codes are bytes).
void ShowFatalMessage(const std::string& message);
[[noreturn]] void ExitAfterFatalError();

}  // namespace vantrel
