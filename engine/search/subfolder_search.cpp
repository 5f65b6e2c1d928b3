// SearchSubfolders: every file of the tree below the search folder, depth first. Slots fill
// across folders; a batch of SlotCount jobs starts when every slot is full and a further file
// arrives, and that file opens the next batch in slot 1.

#include "search/search.h"
#include "walk/folder_walk.h"

namespace vantrel {

void Search::SearchSubfolders() {
  FolderWalk walk(search_folder_, folders_,
                  [this](const Text& path, const platform::SystemError& why) { sink_.Failed(path, why.message); });
  // The batch's files are known before it starts, so the walk may go on meanwhile: the files of
  // the next batch are listed while this one is scanned.
  const std::function<bool()> read_ahead = [&walk] { return walk.ReadAhead(); };
  int32_t filled = 0;
  const int32_t t0 = main_.TickCount();

  Text path;
  for (bool walking = true; walking;) {
    switch (walk.Next(path)) {
      case FolderWalk::Step::kFolder:
        pace_.Pump();
        break;
      case FolderWalk::Step::kFile:
        if (filled < slot_count_) {
          ++filled;
        } else {
          for (int32_t k = 1; k <= slot_count_; ++k) StartSlotWorker(k);
          WaitForBatch(read_ahead);
          filled = 1;  // the file that found the slots full opens the next batch
        }
        slot_files_.At(filled).swap(path);
        pace_.FileMet();
        // A stop ends the folder's files, and with them the walk.
        walking = !stop_.TakeRequest();
        break;
      case FolderWalk::Step::kFolderDone:
        walking = !stop_.TakeRequest();
        break;
      case FolderWalk::Step::kDone:
        walking = false;
        break;
    }
  }
  pace_.ShowCount();

  // Files already placed in slots are scanned even after a stop.
  for (int32_t k = 1; k <= filled; ++k) StartSlotWorker(k);
  WaitForBatch();

  ReportSummary(t0);
}

}  // namespace vantrel
