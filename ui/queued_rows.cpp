// Rows from the workers reach the list without a worker ever waiting for the main thread.
//
// Under Wine a row carried by SendMessage cost the worker a round trip to the server and a wait
// for the main thread's next message round, and each row added with the list drawing costs a
// redraw of the list and its scroll bar (about two milliseconds, whatever the number of rows
// added at once). So a worker queues its row, and only the first row queued since the last
// take wakes the main thread (one posted message); the main thread then adds every queued row
// at once with the list's drawing switched off, at most every tenth of a second, which still
// reads as immediate, and otherwise sets a timer for the rest of that time. The search's end
// (WindowHost::Finish) adds the queued rows first, so every row is listed before the summary.
//
// Each row is taken from the queue once (ResultQueue) and added by the main thread alone; once
// the window is gone, a row is dropped instead of queued, and nothing is added.

#include <windows.h>
// commctrl.h needs the types of windows.h first.
#include <commctrl.h>

#include "main_window.h"
#include "platform/platform.h"

namespace vantrel::ui {

void MainWindow::AppendRowFromAnyThread(const Text& text) {
  const HWND handle = Handle();
  if (handle == nullptr) return;
  const bool first = queued_rows_.Put(text);
  if (GetCurrentThreadId() == thread_id_) {
    AddQueuedRows();  // after the rows queued before it
  } else if (first) {
    PostMessageW(handle, kRowsQueuedMessage, 0, 0);
  }
}

void MainWindow::AddQueuedRows() {
  const std::vector<Text> rows = queued_rows_.TakeAll();
  const HWND list = Control(ControlId::超级列表框_结果列表);
  if (rows.empty() || list == nullptr) return;
  rows_added_us_ = platform::MonotonicMicroseconds();
  const bool batch = rows.size() > 1;
  if (batch) SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  for (const Text& row : rows) AppendRow(row);
  if (batch) {
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
  }
}

void MainWindow::AddQueuedRowsWhenDue() {
  const int64_t since = rows_added_us_ ? platform::MonotonicMicroseconds() - *rows_added_us_ : kRowsEveryUs;
  if (since >= kRowsEveryUs) {
    AddQueuedRows();
  } else if (!rows_timer_) {
    const auto wait_ms = static_cast<UINT>((kRowsEveryUs - since + 999) / 1000);
    rows_timer_ = SetTimer(Handle(), kRowsTimerId, wait_ms, nullptr) != 0;
    if (!rows_timer_) AddQueuedRows();  // no timer: add them now rather than later
  }
}

void MainWindow::OnRowsTimer() {
  KillTimer(Handle(), kRowsTimerId);
  rows_timer_ = false;
  AddQueuedRows();
}

}  // namespace vantrel::ui
