#include "program_entry.h"

#include <ole2.h>

#include "checks/fatal_error.h"
#include "main_window.h"
#include "message_pump.h"
#include "program_folder.h"
#include "shell_seam.h"
#include "startup.h"
#include "workers/worker_pool.h"

namespace vantrel::app {
namespace {

// S_FALSE (already initialised on this thread) still needs its OleUninitialize; a failure
// must not get one.
class OleSession {
 public:
  OleSession() : initialised_(SUCCEEDED(OleInitialize(nullptr))) {}
  ~OleSession() {
    if (initialised_) OleUninitialize();
  }
  OleSession(const OleSession&) = delete;
  OleSession& operator=(const OleSession&) = delete;

 private:
  bool initialised_;
};

}  // namespace

WindowMaker MakeMainWindow(HINSTANCE instance) {
  return [instance](WorkerPool& workers) {
    return ui::MainWindow::Create(instance, ui::SystemShell(), workers, OnWindowCreated);
  };
}

int ProgramEntry(const WindowMaker& make_window) {
  InstallOutOfMemoryHandler();
  const OleSession ole;
  MakeProgramFolderCurrent();
  // The threads every search runs on, until the normal end. A fatal error leaves through
  // ExitProcess, which runs no destructor, so nothing is cleaned up after one.
  WorkerPool workers;
  // Declared after the threads, so the window is destroyed before they end.
  const std::unique_ptr<ui::MainWindow> window = make_window(workers);
  if (!window) FatalError(kWindowFailedMessage);
  ui::RunMessageLoop(window->Handle());
  return 0;
}

}  // namespace vantrel::app
