/*
 * Pumps messages when paced; continues only while no stop is pending.
 */
#include "scan/between_chunks.h"

#include "search/host_pace.h"
#include "search/search_stop.h"

namespace vantrel {

bool BetweenChunks::GoOn() {
  if (pace_ != nullptr) pace_->Pump();
  return !StopPending();
}

}  // namespace vantrel
