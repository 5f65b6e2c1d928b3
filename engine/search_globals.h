#pragma once
// The state one search shares between the main thread, the drivers and the workers. It lives
// for the whole process; PrepareSearch replaces it at each search, FreeGlobals releases it.
//
// While workers run the main thread writes none of it but the stop flags; a worker touches only
// its own slot (SlotFiles[k], SlotBuffers[k]) and, under CounterLock, FinishedCount.

#include <atomic>
#include <cstdint>
#include <memory>

#include "byte_search.h"
#include "chunk_buffer.h"
#include "one_based_array.h"
#include "platform.h"
#include "text.h"
#include "workers/worker_pool.h"

namespace vantrel {

class SearchHost;

inline Text SearchFolder;                      // ends in a separator once a search has one
inline std::atomic<int32_t> FinishedCount{0};  // workers of the current batch that are done
inline int32_t ChunkSize = 0;                  // bytes read from a file at a time
inline int32_t SlotCount = 0;                  // worker slots, so files scanned at once
inline int32_t NoMoreFiles = 0;                // the single-folder enumeration has ended
inline ByteString PatternBytes;
inline ByteFinder PatternFinder;                // PatternBytes, prepared for scanning
inline OneBasedArray<ChunkBuffer> SlotBuffers;  // room for one chunk plus the carried tail
inline OneBasedArray<Text> SlotFiles;           // a bare name, or a path when it holds a separator
inline std::atomic<int32_t> StopRequested{0};
// A driver has acted on a stop in this search: the files it still scans end after their first
// chunk, as StopRequested makes them. Set by TakeStopRequest, cleared by PrepareSearch.
inline std::atomic<bool> SearchStopping{false};
inline std::unique_ptr<platform::CriticalLock> CounterLock;
inline SearchHost* ResultHost = nullptr;  // where the running search's workers list matches
// The threads that run every search's workers: made by the first search (a test may put a pool
// of its own here before), ended by FreeGlobals.
inline std::unique_ptr<WorkerPool> Workers;

std::unique_ptr<platform::CriticalLock> CreateCounterLock();

// Whether a file's scan is to end between its chunks: a stop was pressed, or acted on.
inline bool StopPending() {
  return StopRequested.load(std::memory_order_relaxed) != 0 || SearchStopping.load(std::memory_order_relaxed);
}
// A driver's test of the flag: when set, clears it, marks the search as stopping and returns true.
bool TakeStopRequest();

// The start values of the process and their release at its normal end.
void InitGlobals();
void FreeGlobals();

}  // namespace vantrel
