#include "search/search_globals.h"

#include <mutex>

#include "search/scan_worker.h"
#include "search/batch.h"

namespace vantrel {

std::unique_ptr<platform::CriticalLock> CreateCounterLock() { return std::make_unique<platform::CriticalLock>(); }

void InitGlobals() {
  SlotBuffers.Reset(0);
  SlotFiles.Reset(0);
}

void FreeGlobals() {
  // First: once the pool is gone, no worker thread is left to touch the rest.
  Workers.reset();
  Text().swap(SearchFolder);
  ByteString().swap(PatternBytes);
  PatternFinder = ByteFinder();
  SlotBuffers.Reset(0);
  SlotFiles.Reset(0);
  // A worker counts itself finished inside the lock, so it may still be leaving it when the
  // main thread sees the count; taking the lock once waits for that before it is destroyed.
  if (CounterLock) const std::lock_guard<platform::CriticalLock> last_worker_gone(*CounterLock);
  CounterLock.reset();
  ResultHost = nullptr;
}

}  // namespace vantrel
