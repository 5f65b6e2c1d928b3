#pragma once
// What the main thread does for the window while a search works, coalesced to what a person
// can see: it handles the window's messages, and writes the running count of files met (status
// part 1), each at most every kEveryUs. The drivers ask at every place where they used to do
// either, and while they work they come by at least every 10 ms (a batch's wait wakes that
// often), so a count never stays stale longer than that; the count's last write is exact.
// Under Wine a message round or a status text is a trip to the server, and on Windows a text
// is a repaint: once per file they cost more than a small file's scan.
//
// Main thread only; the clock is the host's (SearchHost::MonotonicMicroseconds).

#include <cstdint>
#include <optional>

namespace vantrel {

class SearchHost;

class HostPace {
 public:
  static constexpr int64_t kEveryUs = 5000;

  explicit HostPace(SearchHost& host) : host_(host) {}
  HostPace(const HostPace&) = delete;
  HostPace& operator=(const HostPace&) = delete;

  // Handles the window's messages when due, and writes a count not yet shown when due.
  void Pump();
  // Handles them at once: input is waiting.
  void PumpNow();
  // One more file met; the count is written when due.
  void FileMet();
  // Writes the count when it has changed since its last write: at the end of the walk, so that
  // the last value written is the number of files met.
  void ShowCount();

 private:
  bool Due(std::optional<int64_t>& last, int64_t now) const;
  void WriteCount();

  SearchHost& host_;
  std::optional<int64_t> last_pump_;
  std::optional<int64_t> last_count_;
  int32_t seen_ = 0;
  int32_t shown_ = 0;
};

}  // namespace vantrel
