#include "between_chunks.h"

#include "platform.h"
#include "search_globals.h"
#include "search_host.h"
#include "search_stop.h"

namespace vantrel {
namespace {

// Often enough that a click is answered at once, rarely enough that the pump (a round trip to
// the Wine server) costs nothing beside the reads. The tick count moves in steps of up to 16 ms.
constexpr int32_t kPumpEveryMs = 5;

}  // namespace

BetweenChunks::BetweenChunks(SearchHost& host) : host_(&host), last_pump_(platform::TickCountMs()) {}

bool BetweenChunks::GoOn() {
  if (host_ != nullptr) {
    const int32_t now = platform::TickCountMs();
    // Unsigned: right across the tick counter's wrap.
    if (static_cast<uint32_t>(now) - static_cast<uint32_t>(last_pump_) >= static_cast<uint32_t>(kPumpEveryMs)) {
      host_->PumpMessages();
      last_pump_ = platform::TickCountMs();
    }
  }
  return !StopPending();
}

}  // namespace vantrel
