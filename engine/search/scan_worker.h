#pragma once
// One worker scans the one file in its slot, lists it when the pattern occurs, and counts
// itself finished.

#include <cstdint>

#include "bytes/byte_search.h"
#include "platform/platform.h"
#include "text/text.h"

namespace vantrel {

class HostPace;
class SearchHost;

// What a search's workers use beside its globals, set by PrepareSearch: where they list the
// files that match, and PatternBytes prepared for scanning.
inline SearchHost* ResultHost = nullptr;
inline ByteFinder PatternFinder;

// Runs entry(parameter) on a thread of the search's WorkerPool at the given priority (1: above
// normal) without waiting for it. False when no thread could run it: then it will not run.
bool StartWorkerThread(platform::ThreadEntry entry, int32_t parameter, int32_t priority);

// The thread entry the drivers pass; its parameter is the slot index.
void SlotWorker(int32_t slot);

// Scans SlotFiles[slot] for PatternBytes, appends its ResultText on the first occurrence and
// increments FinishedCount under CounterLock. A file is read until its position reaches the
// length it had after its first chunk, a short read or a read error, and ends early when a stop
// is pending (StopPending) between two chunks. Runs on a worker.
void ScanSlotFile(int32_t slot);

// The same on the main thread, for the single-folder driver's first file: between chunks it also
// handles the window's messages (every few milliseconds at most), so that Stop and closing the
// window are seen while a large first file is read.
void ScanSlotFileHandlingMessages(int32_t slot, HostPace& pace);

// The listed text: name with a leading folder removed once (ASCII case ignored), so that
// folder + result is the file's path again.
Text ResultText(const Text& name, const Text& folder);

}  // namespace vantrel
