/*
 * Paces the window's work on the main thread: message rounds and count writes each keep their own
 * last time, and each may run once per kEveryUs.
 */
#include "search/host_pace.h"

#include <string>

#include "search/search_host.h"

namespace vantrel {

// With no last time, the call is due at once. Otherwise, with last at 0, now = 4999 is not due and
// now = 5000 is, and last becomes 5000.
bool HostPace::Due(std::optional<int64_t>& last, int64_t now) const {
  if (last && now - *last < kEveryUs) return false;
  last = now;
  return true;
}

void HostPace::Pump() {
  const int64_t now = host_.MonotonicMicroseconds();
  if (Due(last_pump_, now)) host_.PumpMessages();
  if (seen_ != shown_ && Due(last_count_, now)) WriteCount();
}

void HostPace::PumpNow() {
  last_pump_ = host_.MonotonicMicroseconds();
  host_.PumpMessages();
}

void HostPace::FileMet() {
  ++seen_;
  if (Due(last_count_, host_.MonotonicMicroseconds())) WriteCount();
}

void HostPace::ShowCount() {
  if (seen_ != shown_) WriteCount();
}

void HostPace::WriteCount() {
  host_.SetStatusText(1, std::to_string(seen_));
  shown_ = seen_;
}

}  // namespace vantrel
