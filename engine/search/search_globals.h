#pragma once
// The state one search shares between the main thread, the drivers and the workers. It lives
// for the whole process; PrepareSearch replaces it at each search, FreeGlobals releases it.
//
// While workers run the main thread writes none of it but StopRequested. A worker writes only
// its own slot's buffer (SlotBuffers[k]) and, under CounterLock, FinishedCount; it reads its
// slot's name, and so may a helper of a large file it shares (workers/shared_scan.h), which
// reads the file through a path of its own.

#include <atomic>
#include <cstdint>
#include <memory>

#include "scan/chunk_buffer.h"
#include "checks/one_based_array.h"
#include "platform/platform.h"
#include "text/text.h"

namespace vantrel {

inline Text SearchFolder;                      // ends in a separator once a search has one
inline std::atomic<int32_t> FinishedCount{0};  // workers of the current batch that are done
inline int32_t ChunkSize = 0;                  // bytes read from a file at a time
inline int32_t SlotCount = 0;                  // worker slots, so files scanned at once
inline int32_t NoMoreFiles = 0;                // the single-folder enumeration has ended
inline ByteString PatternBytes;
inline OneBasedArray<ChunkBuffer> SlotBuffers;  // room for one chunk plus the carried tail
inline OneBasedArray<Text> SlotFiles;           // a bare name, or a path when it holds a separator
inline std::atomic<int32_t> StopRequested{0};
// Made by the start-up before any search can run: OnWindowCreated in the program, and the console
// tool's own start-up, which has no window. Freed by FreeGlobals.
inline std::unique_ptr<platform::CriticalLock> CounterLock;

std::unique_ptr<platform::CriticalLock> CreateCounterLock();

// The start values of the process and their release at its normal end.
void InitGlobals();
void FreeGlobals();

}  // namespace vantrel
