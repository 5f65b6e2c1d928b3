#pragma once
// The engine's view of the window: the settings it reads, the status bar and result list it
// writes, and the message handling that keeps the window alive while a search waits.

#include "search/search_host.h"

namespace vantrel::ui {

class MainWindow;

class WindowHost final : public SearchHost {
 public:
  explicit WindowHost(MainWindow& window) : window_(window) {}

  int32_t ReadChunkSizeIndex() override;
  int32_t ReadThreadCountIndex() override;
  bool IsTextMode() override;
  Text ReadTextPattern() override;
  Text ReadHexPattern() override;
  bool IsIncludeSubfolders() override;
  void SetSearching(bool on) override;
  void SetStatusText(int32_t part, const Text& text) override;
  void ClearResults() override;
  // Any thread, and a worker does not wait: its row is queued and added on the main thread, in
  // one go with the others queued, when the main thread next handles its messages (and at most
  // every tenth of a second, which is what a redraw of the list costs under Wine: queued_rows.cpp).
  // The rule that the row is in the list when the call returns is given up for workers: a
  // worker's row is in the list by the time the main thread counts the rows, before the
  // summary, and the drivers handle messages at least every 10 ms while workers run, so rows
  // still appear during the search. From the main thread the row is added at once.
  void AppendResult(const Text& text) override;
  // Adds the queued rows first.
  int32_t CountResults() override;
  void PumpMessages() override;
  void Beep() override;
  int32_t TickCount() override;
  void SleepMs(int32_t milliseconds) override;

 private:
  MainWindow& window_;
};

}  // namespace vantrel::ui
