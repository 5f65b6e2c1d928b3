#pragma once
// Rows handed from any thread to the one thread that owns the result list, which takes them
// all at once. A thread that puts a row never waits for the owner, only for the lock, which is
// held for a push or a swap.
//
// Waking the owner: Put says when the queue was empty, and only then does the putter need to
// wake the owner; rows put after that are taken with the first, by the take that the first
// putter's wake brings about (or by any earlier one). Each row is taken exactly once, and rows
// come out in the order in which their Puts took the lock.

#include <mutex>
#include <vector>

#include "platform/platform.h"
#include "text/text.h"

namespace vantrel {

class ResultQueue {
 public:
  // True when the queue was empty: the owner is to be woken.
  bool Put(Text row);
  // Every row put and not yet taken, oldest first.
  std::vector<Text> TakeAll();

 private:
  platform::Mutex mutex_;
  std::vector<Text> rows_;
};

}  // namespace vantrel
