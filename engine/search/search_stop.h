#pragma once
// How a stop reaches a running search. The stop button sets StopRequested; a driver takes the
// request where it tests for one, and from then on the search is stopping: every scan of a file,
// also in the final batch the driver still runs, ends that file at its next chunk.

#include <atomic>

#include "search/search_globals.h"

namespace vantrel {

// A driver has acted on a stop in this search. Set by TakeStopRequest, cleared by PrepareSearch.
inline std::atomic<bool> SearchStopping{false};

// Whether a file's scan is to end between its chunks: a stop was pressed, or acted on.
inline bool StopPending() {
  return StopRequested.load(std::memory_order_relaxed) != 0 || SearchStopping.load(std::memory_order_relaxed);
}

// A driver's test of the flag: when set, clears it, marks the search as stopping and returns true.
bool TakeStopRequest();

}  // namespace vantrel
