/*
 * Pumps the host pace if there is one, then goes on only while no stop is pending.
 */
#include "between_chunks.h"

#include "host_pace.h"
#include "search_stop.h"

namespace vantrel {

bool BetweenChunks::GoOn() {
  if (pace_ != nullptr) pace_->Pump();
  return !StopPending();
}

}  // namespace vantrel
