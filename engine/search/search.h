#pragma once
// One search, from the press of Find to its summary: everything it shares between the thread
// that runs it, its drivers and its workers lives here, and lives exactly as long as the search.
//
// The thread that runs the search (the window's main thread) makes it (PrepareSearch) and runs
// it; the drivers (SearchFolderOnly, SearchSubfolders) fill the slots and hand them out in
// batches, one job per filled slot (ScanSlotFile), and wait for each batch while they handle the
// window's messages; a job reads only its own slot's name and writes only its own slot's buffer.
// The thread that runs the search touches no slot whose job is published and not yet finished
// (it may fill the next slots, and scan a slot itself, while the batch's first jobs run); between
// batches no job runs, so the slots need no lock. Everything else a job reads (the folder, the
// needles and their finder, the chunk size) is fixed when the search is made. Two searches never
// meet: each has its own slots, stop state and sink, and only the worker pool is shared.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "bytes/needle_set.h"
#include "checks/one_based_array.h"
#include "scan/chunk_buffer.h"
#include "scan/file_scan.h"
#include "scan/shared_scan.h"
#include "search/main_thread.h"
#include "search/main_thread_pace.h"
#include "search/search_request.h"
#include "search/search_sink.h"
#include "search/search_stop.h"
#include "text/text.h"
#include "walk/folder_source.h"
#include "workers/worker_pool.h"

namespace vantrel {

// What a search is given besides its request; each outlives the search.
struct SearchServices {
  WorkerPool& workers;  // the process's threads, shared by every search
  SearchSink& sink;
  MainThread& main;
  FolderSource& folders = SystemFolders();
  PieceProbe piece_probe = nullptr;  // a test's hold on the pieces of a shared file
};

class Search {
 public:
  // PrepareSearch: the chunk size and the slot count from the request's indexes (an index
  // outside its table is fatal run-time error 9), the needles' finder (the bytes of the
  // request's patterns, needles.h), one buffer of a chunk (and the carried tail) and one empty
  // name per slot. Nothing is handed to the sink yet.
  Search(const SearchRequest& request, std::vector<ByteString> needles, const SearchServices& services);
  Search(const Search&) = delete;
  Search& operator=(const Search&) = delete;

  // The whole search, on the calling thread: Begin, the driver of the request's mode, and the
  // summary (ReportSummary). Returns once every job has finished; run once.
  void Run();

  // The search's stop state, for a test that holds the search; a front-end is handed it by
  // SearchSink::Begin.
  SearchStop& Stop() { return stop_; }

  // The state as the drivers and the jobs see it.
  const Text& SearchFolder() const { return search_folder_; }
  // The bytes searched for: a file holding any of them matches.
  const std::vector<ByteString>& PatternBytes() const { return pattern_bytes_; }
  int32_t ChunkSize() const { return chunk_size_; }
  int32_t SlotCount() const { return slot_count_; }
  const OneBasedArray<Text>& SlotFiles() const { return slot_files_; }
  const OneBasedArray<ChunkBuffer>& SlotBuffers() const { return slot_buffers_; }

 private:
  // What a job or a helper does between two chunks: ends the file once the search is stopping.
  class StopBetweenChunks final : public BetweenChunks {
   public:
    explicit StopBetweenChunks(const SearchStop& stop) : stop_(stop) {}
    bool GoOn() override { return !stop_.Pending(); }

   private:
    const SearchStop& stop_;
  };
  class MainBetweenChunks;
  class BatchDuties;

  void SearchFolderOnly();
  void SearchSubfolders();
  // Publishes the job of a filled slot, then lets the window breathe when due. A file that no
  // thread can take (none exists and none can be started) is scanned on this thread instead, so
  // no file is lost and no wait hangs on it.
  void StartSlotWorker(int32_t slot);
  // Returns once every job of the batch has finished, coming by the window at least every 10 ms
  // and running `meanwhile` while it finds work (returns true).
  void WaitForBatch(const std::function<bool()>& meanwhile = nullptr);
  // Scans SlotFiles[slot] into SlotBuffers[slot] and hands its ResultText to the sink on the
  // first occurrence of a needle. A job, with `between` ending the file on a stop.
  void ScanSlotFile(int32_t slot, BetweenChunks& between, bool on_pool_thread);
  // The same on the thread that runs the search (the single-folder driver's first file, a file
  // no thread could take), which then also handles the window's messages between chunks.
  void ScanSlotFileHere(int32_t slot);
  void ReportSummary(int32_t t0);

  const Text search_folder_;
  const bool include_subfolders_;
  const std::vector<ByteString> pattern_bytes_;
  const NeedleSet finder_;
  const int32_t chunk_size_;
  const int32_t slot_count_;
  OneBasedArray<ChunkBuffer> slot_buffers_;
  OneBasedArray<Text> slot_files_;

  WorkerPool& workers_;
  SearchSink& sink_;
  MainThread& main_;
  FolderSource& folders_;
  const PieceProbe piece_probe_;

  SearchStop stop_;
  StopBetweenChunks jobs_between_{stop_};
  HelperBuffers helper_buffers_;
  const FileScanner scanner_;
  std::atomic<int32_t> found_{0};
  MainThreadPace pace_;
  Batch batch_;
};

// Why a find command started no search.
enum class FindOutcome {
  kSearched,
  kUnsearchablePattern,  // a text pattern a form it must be searched in cannot hold (needles.h)
};

// The search a request stands for, with the needles its patterns are read as (needles.h); none
// when they are refused.
std::unique_ptr<Search> MakeSearch(const SearchRequest& request, const SearchServices& services);

// The search behind the find button, from the request to the summary, on the calling thread.
// A pattern the engine cannot search for starts nothing: the sink hears nothing.
FindOutcome RunFindCommand(const SearchRequest& request, const SearchServices& services);

// The listed text: name with a leading folder removed once (ASCII case ignored), so that
// folder + result is the file's path again.
Text ResultText(const Text& name, const Text& folder);

}  // namespace vantrel
