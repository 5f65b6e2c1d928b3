// SearchFolderOnly: the files directly in the search folder, the first on the thread that runs
// the search, the rest in batches of up to SlotCount jobs, each batch awaited before the next is
// fetched.

#include "search/search.h"
#include "walk/find_entry.h"

namespace vantrel {

void Search::SearchFolderOnly() {
  FindHandle handle(folders_);
  bool no_more_files = false;
  if (slot_files_.Count() == 0) FatalRuntimeError(RuntimeError::kIndexBeyondEnd);

  // Every regular file: hidden and system files, and files whose archive attribute is clear,
  // hold content too; what is no file (a FIFO, a device) is never opened.
  slot_files_.At(1) = FindEntry(search_folder_ + "*.*", handle);
  const int32_t t0 = main_.TickCount();
  if (!slot_files_.At(1).empty()) ScanSlotFileHere(1);

  // The stop test comes after the first file and after each batch, the last one included.
  while (!stop_.TakeRequest() && !no_more_files) {
    for (int32_t k = 1; k <= slot_count_; ++k) {
      slot_files_.At(k) = FindEntry(Text(), handle);
      if (slot_files_.At(k).empty()) {
        no_more_files = true;
      } else {
        StartSlotWorker(k);
      }
    }
    WaitForBatch();
  }

  // The folder's listing failed at its start, or broke off.
  if (handle.Failure()) sink_.Failed(search_folder_, handle.Failure().message);
  ReportSummary(t0);
  ReleaseFind(handle);
}

}  // namespace vantrel
