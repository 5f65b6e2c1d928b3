#pragma once
// Starting the workers of a batch and waiting for them, shared by both drivers: thin wrappers
// over the search's WorkerPool (workers/worker_pool.h), which holds the protocol.

#include <cstdint>
#include <functional>
#include <memory>

#include "workers/worker_pool.h"

namespace vantrel {

class HostPace;

// The threads that run every search's workers: made by the first search (a test may put a pool
// of its own here before), ended by FreeGlobals, first of all the globals.
inline std::unique_ptr<WorkerPool> Workers;

// Starts the worker of one filled slot, then lets the window breathe when due. A file that no
// thread can take (none exists and none can be started) is scanned on the calling main thread
// instead, so no file is lost and no wait hangs on it.
void StartSlotWorker(int32_t slot, HostPace& pace);

// Returns once `started` workers have counted themselves. It wakes as soon as the last one has,
// or a window message arrives, and never waits 10 ms without coming by the window (`pace`).
// Meanwhile it runs `meanwhile` on the main thread for as long as that finds work (returns true).
void WaitForBatch(int32_t started, HostPace& pace, const std::function<bool()>& meanwhile = nullptr);

// Counts one worker of the batch as done in FinishedCount, under CounterLock, and wakes the
// wait at the last.
void CountFinished();

}  // namespace vantrel
