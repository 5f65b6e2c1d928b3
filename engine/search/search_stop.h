#pragma once
// How a stop reaches a running search; one per search, owned by it.
//
// Whatever stops a search (the Stop button, closing the window, a sink whose output has gone)
// calls Request, from any thread. The drivers test for a request where they may stop (after a
// batch, after a file, after a folder: TakeRequest); the first test that finds one takes it, and
// from then on the search is stopping. Every scan of a file, also in the final batch a driver
// still runs after taking the request, ends that file at its next chunk once a stop is Pending.
// A request made after the drivers' last test is never taken: it still ends the files being
// scanned, and dies with the search.
//
// Both flags are plain atomic flags; nothing else is published through them, so relaxed order
// suffices (a scan sees a request a chunk later at worst), except for the hand-over from the
// request to the stopping mark, which is released and acquired (TakeRequest, Pending).

#include <atomic>

namespace vantrel {

class SearchStop {
 public:
  // Any thread.
  void Request() { requested_.store(true, std::memory_order_relaxed); }

  // The drivers' test, on the thread that runs the search: when a request is waiting, takes it,
  // marks the search as stopping and returns true.
  bool TakeRequest();

  // Any thread, between two chunks of a file: whether the file's scan is to end.
  bool Pending() const {
    return requested_.load(std::memory_order_acquire) || stopping_.load(std::memory_order_relaxed);
  }

  // A request no driver has taken yet.
  bool Requested() const { return requested_.load(std::memory_order_relaxed); }

 private:
  std::atomic<bool> requested_{false};
  std::atomic<bool> stopping_{false};
};

}  // namespace vantrel
