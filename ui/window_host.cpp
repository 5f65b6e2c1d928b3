/*
 * Forwards a search's events to the main window: rows go through its queue, counts and the summary
 * go to status-bar parts 1 and 0, and message pumping goes to PumpPendingMessages.
 */
#include "window_host.h"

#include <windows.h>

#include <string>

#include "main_window.h"
#include "message_pump.h"
#include "ui_texts.h"

namespace vantrel::ui {

void WindowHost::Begin(SearchStop& stop) { window_.BeginSearch(stop); }

bool WindowHost::Matched(const Text& result, std::size_t /*needle*/) {
  window_.AppendRowFromAnyThread(result);
  return true;
}

void WindowHost::FilesMet(int32_t count) { window_.SetPartText(1, std::to_string(count)); }

// Built by appending: GCC 12 warns falsely (-Wrestrict) about a literal + string + literal.
void WindowHost::Finish(int32_t elapsed_ms, int32_t found) {
  window_.AddQueuedRows();
  Text summary = kSummaryStart;
  summary += std::to_string(elapsed_ms);
  summary += kSummaryMiddle;
  summary += std::to_string(found);
  window_.SetPartText(0, summary);
}

// Handles only messages already queued and returns at WM_QUIT, leaving it for the main loop.
void WindowHost::PumpMessages() { PumpPendingMessages(window_.Handle()); }

void WindowHost::Beep() { MessageBeep(MB_OK); }

}  // namespace vantrel::ui
