// A slot's job and the batches the drivers hand the jobs out in.

#include "search/search.h"

namespace vantrel {

// The thread that runs the search scans a file itself only when it must, and keeps the window
// alive between the file's chunks.
class Search::MainBetweenChunks final : public BetweenChunks {
 public:
  MainBetweenChunks(MainThreadPace& pace, const SearchStop& stop) : pace_(pace), stop_(stop) {}
  bool GoOn() override {
    pace_.Pump();
    return !stop_.Pending();
  }

 private:
  MainThreadPace& pace_;
  const SearchStop& stop_;
};

// While a batch runs, the thread that runs the search does the driver's work of its own and
// comes by the window.
class Search::BatchDuties final : public WaitDuties {
 public:
  BatchDuties(MainThreadPace& pace, MainThread& main, const std::function<bool()>& meanwhile)
      : pace_(pace), main_(main), meanwhile_(meanwhile) {}
  bool WorkMeanwhile() override { return meanwhile_ && meanwhile_(); }
  void ComeBy(bool input) override {
    if (input) {
      pace_.PumpNow();
    } else {
      pace_.Pump();
    }
  }
  bool WakesForInput() const override { return main_.HandlesInput(); }

 private:
  MainThreadPace& pace_;
  MainThread& main_;
  const std::function<bool()>& meanwhile_;
};

void Search::StartSlotWorker(int32_t slot) {
  // A job no thread can take is withdrawn from the batch; scanned here, its file is not skipped.
  if (!batch_.Publish([this, slot] { ScanSlotFile(slot, jobs_between_, true); })) ScanSlotFileHere(slot);
  pace_.Pump();
}

void Search::WaitForBatch(const std::function<bool()>& meanwhile) {
  BatchDuties duties(pace_, main_, meanwhile);
  batch_.Wait(duties);
}

void Search::ScanSlotFileHere(int32_t slot) {
  MainBetweenChunks between(pace_, stop_);
  ScanSlotFile(slot, between, false);
}

void Search::ScanSlotFile(int32_t slot, BetweenChunks& between, bool on_pool_thread) {
  // The slot is this scan's until its job has finished, so its name needs no copy.
  const Text& name = slot_files_.At(slot);
  ChunkBuffer& buffer = slot_buffers_.At(slot);
  // A bare name (the single-folder driver's) is opened in the search folder.
  const bool bare = FindFirstSeparator(name) == kNotFound;
  const Text joined = bare ? search_folder_ + name : Text();
  const Text& path = bare ? joined : name;
  const FileScanResult scanned = ScanFile(path, scanner_, buffer, between, on_pool_thread);
  if (scanned.needle != kNotFound) {
    found_.fetch_add(1, std::memory_order_relaxed);
    if (!sink_.Matched(ResultText(name, search_folder_), scanned.needle)) stop_.Request();
  } else if (scanned.failure) {
    sink_.Failed(path, scanned.failure.message);
  }
}

}  // namespace vantrel
