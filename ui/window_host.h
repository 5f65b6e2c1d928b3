#pragma once
// The window as a search sees it: the sink its results and progress go to (the result list and
// the status bar), and the main thread's services (the window's messages, the beep).

#include "search/main_thread.h"
#include "search/search_sink.h"

namespace vantrel::ui {

class MainWindow;

class WindowHost final : public SearchSink, public MainThread {
 public:
  explicit WindowHost(MainWindow& window) : window_(window) {}

  // Stop enabled, Find disabled, the list emptied; Stop and closing the window reach `stop`.
  void Begin(SearchStop& stop) override;
  // Any thread, and a worker does not wait: its row is queued and added on the main thread, in
  // one go with the others queued, when the main thread next handles its messages (and at most
  // every tenth of a second, which is what a redraw of the list costs under Wine: queued_rows.cpp).
  // From the main thread the row is added at once.
  bool Matched(const Text& result, std::size_t needle) override;
  // The window says nothing of files it could not read.
  void Failed(const Text&, const Text&) override {}
  // Status part 1.
  void FilesMet(int32_t count) override;
  // The summary in status part 0, once every queued row is in the list.
  void Finish(int32_t elapsed_ms, int32_t found) override;

  void PumpMessages() override;
  bool HandlesInput() const override { return true; }
  void Beep() override;

 private:
  MainWindow& window_;
};

}  // namespace vantrel::ui
