/*
 * Records everything a search hands to its sink and answers the main thread's calls with scripted
 * clocks. Rows and failures are kept under one mutex because Matched and Failed may come from
 * worker threads, and each row notes whether it came from the thread that built the host. Begin
 * keeps the search's stop so PressStop can reach it later.
 */
#include "recording_host.h"

#include "search/search_stop.h"

namespace vantrel::testing {

void RecordingHost::Begin(SearchStop& stop) {
  ++begins;
  stop_ = &stop;
  // Each Begin empties the rows, including any added with AddRow before it, so Rows holds the
  // output of one search.
  const std::lock_guard<std::mutex> guard(rows_mutex_);
  rows_.clear();
}

bool RecordingHost::Matched(const Text& result, std::size_t needle) {
  const std::lock_guard<std::mutex> guard(rows_mutex_);
  rows_.push_back({result, std::this_thread::get_id() == main_thread_, needle});
  return true;
}

void RecordingHost::Failed(const Text& path, const Text& reason) {
  const std::lock_guard<std::mutex> guard(rows_mutex_);
  failures.emplace_back(path, reason);
}

void RecordingHost::FilesMet(int32_t count) { count_writes.push_back({count, Rows().size()}); }

void RecordingHost::Finish(int32_t elapsed_ms, int32_t found) {
  ++finishes;
  summary = Summary{elapsed_ms, found};
}

void RecordingHost::PumpMessages() {
  ++pumps;
  if (on_pump) on_pump();
}

int32_t RecordingHost::TickCount() {
  const int32_t now = next_tick;
  // Added as unsigned so the clock wraps like a tick count: 2147483647 plus a step of 1 gives
  // -2147483648.
  next_tick = static_cast<int32_t>(static_cast<uint32_t>(next_tick) + static_cast<uint32_t>(tick_step));
  return now;
}

int64_t RecordingHost::MonotonicMicroseconds() {
  const int64_t now = next_micros;
  next_micros += micros_step;
  return now;
}

void RecordingHost::PressStop() {
  if (stop_ != nullptr) stop_->Request();
}

void RecordingHost::AddRow(const Text& text) {
  const std::lock_guard<std::mutex> guard(rows_mutex_);
  rows_.push_back({text, std::this_thread::get_id() == main_thread_});
}

std::vector<Row> RecordingHost::Rows() const {
  const std::lock_guard<std::mutex> guard(rows_mutex_);
  // A copy is returned, so callers read it without holding the lock while workers go on adding
  // rows.
  return rows_;
}

std::vector<Text> RecordingHost::RowTexts() const {
  std::vector<Text> texts;
  for (const Row& row : Rows()) texts.push_back(row.text);
  return texts;
}

}  // namespace vantrel::testing
