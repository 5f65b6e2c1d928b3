/*
 * Builds one search from a request's needles and its services, and runs it on the calling thread.
 * Run hands the stop state to the sink, then picks a driver by the subfolders flag. ReportSummary
 * beeps and hands the sink the elapsed ticks and the found count. MakeSearch builds nothing when
 * the needles are refused, and RunFindCommand then reports this without the sink hearing anything.
 */
#include "search/search.h"

#include <string>

#include "search/needles.h"
#include "search/settings_table.h"

namespace vantrel {

// Members are initialised in declaration order, so finder_ is built from pattern_bytes_ after the
// needles have moved in, and scanner_ and pace_ bind to members that already exist.
Search::Search(const SearchRequest& request, std::vector<ByteString> needles, const SearchServices& services)
    : search_folder_(request.folder),
      include_subfolders_(request.subfolders),
      pattern_bytes_(std::move(needles)),
      finder_(pattern_bytes_),
      chunk_size_(ChunkSizeForIndex(request.chunk_size_index)),
      slot_count_(SlotCountForIndex(request.thread_count_index)),
      workers_(services.workers),
      sink_(services.sink),
      main_(services.main),
      folders_(services.folders),
      piece_probe_(services.piece_probe),
      scanner_{finder_, workers_, helper_buffers_, jobs_between_, piece_probe_},
      pace_(main_, sink_),
      batch_(workers_) {
  // Each buffer also holds the tail carried from one chunk to the next.
  slot_buffers_.Reset(slot_count_);
  for (int32_t k = 1; k <= slot_count_; ++k) {
    slot_buffers_.At(k) = ChunkBuffer::Allocate(static_cast<std::size_t>(chunk_size_), finder_.CarriedBytes());
  }
  slot_files_.Reset(slot_count_);
}

void Search::Run() {
  sink_.Begin(stop_);
  if (include_subfolders_) {
    SearchSubfolders();
  } else {
    SearchFolderOnly();
  }
}

void Search::ReportSummary(int32_t t0) {
  const int32_t t1 = main_.TickCount();
  // Across the tick counter's wrap the low 32 bits of the difference are still the time.
  const int32_t elapsed = TruncateToInt32(static_cast<double>(t1) - static_cast<double>(t0));
  main_.Beep();
  sink_.Finish(elapsed, found_.load());
}

std::unique_ptr<Search> MakeSearch(const SearchRequest& request, const SearchServices& services) {
  // Bytes() copies each needle's bytes into a new vector, which the search then owns.
  const Needles needles = ReadNeedles(request);
  if (needles.refused) return nullptr;
  return std::make_unique<Search>(request, needles.Bytes(), services);
}

FindOutcome RunFindCommand(const SearchRequest& request, const SearchServices& services) {
  const std::unique_ptr<Search> search = MakeSearch(request, services);
  if (!search) return FindOutcome::kUnsearchablePattern;
  search->Run();
  return FindOutcome::kSearched;
}

Text ResultText(const Text& name, const Text& folder) {
  if (!folder.empty() && StartsWithIgnoringAsciiCase(name, folder)) return name.substr(folder.size());
  return name;
}

}  // namespace vantrel
