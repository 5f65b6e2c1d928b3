/*
 * Put pushes under the lock and reports the change from empty to one row; TakeAll swaps out the
 * whole vector, leaving the queue empty.
 */
#include "search/result_queue.h"

#include <utility>

namespace vantrel {

bool ResultQueue::Put(Text row) {
  const std::lock_guard<platform::Mutex> guard(mutex_);
  rows_.push_back(std::move(row));
  return rows_.size() == 1;
}

std::vector<Text> ResultQueue::TakeAll() {
  std::vector<Text> taken;
  const std::lock_guard<platform::Mutex> guard(mutex_);
  taken.swap(rows_);
  return taken;
}

}  // namespace vantrel
