/*
 * Paces message rounds and count hand-overs, each once per kEveryUs. seen_ counts the files met
 * and shown_ is the last value the sink got.
 */
#include "search/main_thread_pace.h"

#include "search/main_thread.h"
#include "search/search_sink.h"

namespace vantrel {

bool MainThreadPace::Due(std::optional<int64_t>& last, int64_t now) const {
  if (last && now - *last < kEveryUs) return false;
  last = now;
  return true;
}

void MainThreadPace::Pump() {
  const int64_t now = main_.MonotonicMicroseconds();
  if (Due(last_pump_, now)) main_.PumpMessages();
  // This hands over a count that FileMet held back, so the count catches up even when no further
  // file is met.
  if (seen_ != shown_ && Due(last_count_, now)) HandOverCount();
}

void MainThreadPace::PumpNow() {
  last_pump_ = main_.MonotonicMicroseconds();
  main_.PumpMessages();
}

void MainThreadPace::FileMet() {
  ++seen_;
  if (Due(last_count_, main_.MonotonicMicroseconds())) HandOverCount();
}

void MainThreadPace::ShowCount() {
  if (seen_ != shown_) HandOverCount();
}

void MainThreadPace::HandOverCount() {
  sink_.FilesMet(seen_);
  shown_ = seen_;
}

}  // namespace vantrel
