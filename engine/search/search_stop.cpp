#include "search/search_stop.h"

namespace vantrel {

// Stopping is marked before the request is cleared, and the clearing released, so a Pending that
// acquires the cleared request also sees the mark: it never reads false in between.
bool SearchStop::TakeRequest() {
  if (!requested_.load(std::memory_order_relaxed)) return false;
  stopping_.store(true, std::memory_order_relaxed);
  requested_.store(false, std::memory_order_release);
  return true;
}

}  // namespace vantrel
