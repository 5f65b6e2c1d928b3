#include "search/subfolder_search.h"

#include "walk/folder_walk.h"
#include "search/host_pace.h"
#include "search/search_command.h"
#include "search/search_globals.h"
#include "search/search_host.h"
#include "search/search_stop.h"
#include "search/batch.h"

namespace vantrel {
namespace {

// The batch's files are known before it starts, so the walk may go on meanwhile: the files of
// the next batch are listed while this one is scanned.
void RunFullBatch(HostPace& pace, FolderWalk& walk) {
  for (int32_t k = 1; k <= SlotCount; ++k) StartSlotWorker(k, pace);
  WaitForBatch(SlotCount, pace, [&walk] { return walk.ReadAhead(); });
  FinishedCount = 0;
}

}  // namespace

void SearchSubfolders(SearchHost& host) {
  HostPace pace(host);
  FolderWalk walk(SearchFolder);
  int32_t filled = 0;
  const int32_t t0 = host.TickCount();

  Text path;
  for (bool walking = true; walking;) {
    switch (walk.Next(path)) {
      case FolderWalk::Step::kFolder:
        pace.Pump();
        break;
      case FolderWalk::Step::kFile:
        if (filled < SlotCount) {
          ++filled;
        } else {
          RunFullBatch(pace, walk);
          filled = 1;  // the file that found the slots full opens the next batch
        }
        SlotFiles.At(filled).swap(path);
        pace.FileMet();
        // A stop ends the folder's files, and with them the walk.
        walking = !TakeStopRequest();
        break;
      case FolderWalk::Step::kFolderDone:
        walking = !TakeStopRequest();
        break;
      case FolderWalk::Step::kDone:
        walking = false;
        break;
    }
  }
  pace.ShowCount();

  // Files already placed in slots are scanned even after a stop.
  FinishedCount = 0;
  for (int32_t k = 1; k <= filled; ++k) StartSlotWorker(k, pace);
  WaitForBatch(filled, pace);
  FinishedCount = 0;

  ReportSummary(t0, host);
}

}  // namespace vantrel
