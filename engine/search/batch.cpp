#include "search/batch.h"

#include <mutex>

#include "search/host_pace.h"
#include "search/scan_worker.h"
#include "search/search_globals.h"

namespace vantrel {
namespace {

constexpr int32_t kAboveNormalPriority = 1;

}  // namespace

void StartSlotWorker(int32_t slot, HostPace& pace) {
  // Counted finished unscanned, the file would be skipped without a word.
  if (!StartWorkerThread(SlotWorker, slot, kAboveNormalPriority)) ScanSlotFileHandlingMessages(slot, pace);
  pace.Pump();
}

void WaitForBatch(int32_t started, HostPace& pace, const std::function<bool()>& meanwhile) {
  Workers->AwaitFinished(FinishedCount, started, pace, meanwhile);
}

// The wake stays inside the lock, so that a worker is done with everything shared once it
// leaves the lock, which is what FreeGlobals waits for.
void CountFinished() {
  const std::lock_guard<platform::CriticalLock> guard(*CounterLock);
  Workers->CountedFinished(FinishedCount.fetch_add(1) + 1);
}

}  // namespace vantrel
