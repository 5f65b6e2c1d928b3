#include "search/search_stop.h"

namespace vantrel {

bool TakeStopRequest() {
  if (StopRequested == 0) return false;
  SearchStopping = true;
  StopRequested = 0;
  return true;
}

}  // namespace vantrel
