#pragma once
// A search's sink and main thread without a window: everything the engine hands over is
// recorded. Matched and Failed may be called from any thread.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "search/main_thread.h"
#include "search/search_sink.h"

namespace vantrel::testing {

struct Row {
  Text text;
  bool from_main_thread = false;
  std::size_t needle = 0;  // the place of the needle found first
};

struct CountWrite {
  int32_t count = 0;
  std::size_t rows_at_write = 0;  // rows listed when the count was handed over
};

struct Summary {
  int32_t elapsed_ms = 0;
  int32_t found = 0;
  bool operator==(const Summary&) const = default;
};

class RecordingHost : public SearchSink, public MainThread {
 public:
  // The clock: each TickCount returns next_tick, then advances it by tick_step.
  int32_t next_tick = 1000;
  int32_t tick_step = 0;
  // The fine clock that paces the main thread's work. By default every reading is a second after
  // the one before, so every update is due: messages are handled and counts handed over wherever
  // the drivers may do so, as if the machine were very slow.
  int64_t next_micros = 0;
  int64_t micros_step = 1000000;

  // Runs inside every PumpMessages, on the main thread: a test presses Stop here.
  std::function<void()> on_pump;

  void Begin(SearchStop& stop) override;
  bool Matched(const Text& result, std::size_t needle) override;
  void Failed(const Text& path, const Text& reason) override;
  void FilesMet(int32_t count) override;
  void Finish(int32_t elapsed_ms, int32_t found) override;

  void PumpMessages() override;
  bool HandlesInput() const override { return false; }
  void Beep() override { ++beeps; }
  int32_t TickCount() override;
  int64_t MonotonicMicroseconds() override;

  // What the Stop button does: stops the search that began last.
  void PressStop();
  // A row listed before a search, as a window may hold one.
  void AddRow(const Text& text);

  std::vector<Row> Rows() const;
  std::vector<Text> RowTexts() const;
  int32_t CountRows() const { return static_cast<int32_t>(Rows().size()); }
  // The last count of files met handed over, or -1 when none was.
  int32_t LastCount() const { return count_writes.empty() ? -1 : count_writes.back().count; }
  // The search has begun and not yet finished.
  bool Searching() const { return begins > finishes; }

  int begins = 0;
  int finishes = 0;
  std::optional<Summary> summary;  // the last search's
  std::vector<CountWrite> count_writes;
  std::vector<std::pair<Text, Text>> failures;  // path, reason
  int beeps = 0;
  int pumps = 0;

 private:
  mutable std::mutex rows_mutex_;
  std::vector<Row> rows_;
  SearchStop* stop_ = nullptr;
  const std::thread::id main_thread_ = std::this_thread::get_id();
};

}  // namespace vantrel::testing
