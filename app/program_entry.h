#pragma once
// The program from start to end: OLE, the current directory, the worker threads, the window and
// its message loop.

#include <windows.h>

#include <functional>
#include <memory>

namespace vantrel {
class WorkerPool;
}
namespace vantrel::ui {
class MainWindow;
}

namespace vantrel::app {

// The message of the fatal error when the window cannot be created.
inline constexpr char kWindowFailedMessage[] = "载入启动窗口失败";

// Makes the main window, its created event included, with the threads its searches run on; null
// when it cannot be made.
using WindowMaker = std::function<std::unique_ptr<ui::MainWindow>(WorkerPool& workers)>;

// The real window on the real desktop.
WindowMaker MakeMainWindow(HINSTANCE instance);

// Runs the program and returns its exit code, 0. A window that cannot be created is a fatal
// error (kWindowFailedMessage, exit code -1), which ends the process without any clean-up.
int ProgramEntry(const WindowMaker& make_window);

}  // namespace vantrel::app
