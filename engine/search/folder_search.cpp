#include "search/folder_search.h"

#include "walk/find_entry.h"
#include "search/host_pace.h"
#include "search/scan_worker.h"
#include "search/search_command.h"
#include "search/search_globals.h"
#include "search/search_host.h"
#include "search/search_stop.h"
#include "search/batch.h"

namespace vantrel {

void SearchFolderOnly(SearchHost& host) {
  HostPace pace(host);
  FindHandle handle;
  int32_t started = 0;
  if (SlotFiles.Count() == 0) FatalRuntimeError(RuntimeError::kIndexBeyondEnd);

  // Every entry that is not a directory: hidden and system files, and files whose archive
  // attribute is clear, hold content too.
  SlotFiles.At(1) = FindEntry(SearchFolder + "*.*", kNonDirectoryEntries, handle);
  const int32_t t0 = host.TickCount();
  if (!SlotFiles.At(1).empty()) {
    ScanSlotFileHandlingMessages(1, pace);
    FinishedCount = 0;
  }

  // The stop test comes after the first file and after each batch, the last one included.
  while (!TakeStopRequest() && NoMoreFiles == 0) {
    for (int32_t k = 1; k <= SlotCount; ++k) {
      SlotFiles.At(k) = FindEntry(Text(), kNonDirectoryEntries, handle);
      if (SlotFiles.At(k).empty()) {
        NoMoreFiles = 1;
      } else {
        StartSlotWorker(k, pace);
        ++started;
      }
    }
    WaitForBatch(started, pace);
    FinishedCount = 0;
    started = 0;
  }

  ReportSummary(t0, host);
  ReleaseFind(handle);
}

}  // namespace vantrel
