#pragma once
// What the thread that runs a search does for its user while the search works, coalesced to what
// a person can see: it handles the window's messages, and hands over the running count of files
// met, each at most every kEveryUs. The drivers ask at every place where either may be due, and
// while they work they come by at least every 10 ms (a batch's wait wakes that often), so a count
// never stays stale longer than that; the count's last value is exact. Under Wine a message
// round or a status text is a trip to the server, and on Windows a text is a repaint: once per
// file they cost more than a small file's scan.
//
// Used on the thread that runs the search only; the clock is MainThread::MonotonicMicroseconds.

#include <cstdint>
#include <optional>

namespace vantrel {

class MainThread;
class SearchSink;

class MainThreadPace {
 public:
  static constexpr int64_t kEveryUs = 5000;

  MainThreadPace(MainThread& main, SearchSink& sink) : main_(main), sink_(sink) {}
  MainThreadPace(const MainThreadPace&) = delete;
  MainThreadPace& operator=(const MainThreadPace&) = delete;

  // Handles the window's messages when due, and hands over a count not yet shown when due.
  void Pump();
  // Handles them at once: input is waiting.
  void PumpNow();
  // One more file met; the count is handed over when due.
  void FileMet();
  // Hands over the count when it has changed since it was last handed over: at the end of the
  // walk, so that the last value is the number of files met.
  void ShowCount();

 private:
  bool Due(std::optional<int64_t>& last, int64_t now) const;
  void HandOverCount();

  MainThread& main_;
  SearchSink& sink_;
  std::optional<int64_t> last_pump_;
  std::optional<int64_t> last_count_;
  int32_t seen_ = 0;
  int32_t shown_ = 0;
};

}  // namespace vantrel
