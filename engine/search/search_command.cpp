#include "search/search_command.h"

#include <string>

#include "search/folder_search.h"
#include "bytes/hex_pattern.h"
#include "search/scan_worker.h"
#include "search/search_globals.h"
#include "search/search_host.h"
#include "search/search_stop.h"
#include "search/settings_table.h"
#include "search/subfolder_search.h"
#include "search/batch.h"

namespace vantrel {

bool RunFindCommand(SearchHost& host) {
  std::optional<ByteString> pattern = ReadPatternBytes(host);
  if (!pattern) {
    host.SetStatusText(0, kUnsearchablePatternHint);
    return false;
  }
  PrepareSearch(host, std::move(*pattern));
  if (host.IsIncludeSubfolders()) {
    SearchSubfolders(host);
  } else {
    SearchFolderOnly(host);
  }
  host.SetSearching(false);
  return true;
}

std::optional<ByteString> ReadPatternBytes(SearchHost& host) {
  if (host.IsTextMode()) return host.TextPatternBytes(host.ReadTextPattern());
  // Digit pairs are read from the text's code-page bytes, so that a character other than a
  // digit takes as many places as it always has; a text without that form is read as it is.
  const Text hex = host.ReadHexPattern();
  return HexTextToBytes(host.TextPatternBytes(hex).value_or(hex));
}

void PrepareSearch(SearchHost& host, ByteString pattern) {
  host.SetSearching(true);
  FinishedCount = 0;
  ChunkSize = ChunkSizeForIndex(host.ReadChunkSizeIndex());
  SlotCount = SlotCountForIndex(host.ReadThreadCountIndex());
  NoMoreFiles = 0;
  // A stop pressed too late for the previous search must not end this one.
  StopRequested = 0;
  SearchStopping = false;
  PatternBytes = std::move(pattern);
  PatternFinder = ByteFinder(PatternBytes);

  // Each buffer also holds the tail carried from one chunk to the next.
  const std::size_t carried = PatternBytes.empty() ? 0 : PatternBytes.size() - 1;
  SlotBuffers.Reset(SlotCount);
  for (int32_t k = 1; k <= SlotCount; ++k) {
    SlotBuffers.At(k) = ChunkBuffer::Allocate(static_cast<std::size_t>(ChunkSize), carried);
  }
  SlotFiles.Reset(SlotCount);
  if (!Workers) Workers = std::make_unique<WorkerPool>(platform::StartThread);
  ResultHost = &host;
  host.ClearResults();
}

void ReportSummary(int32_t t0, SearchHost& host) {
  const int32_t t1 = host.TickCount();
  // Across the tick counter's wrap the low 32 bits of the difference are still the time.
  const int32_t elapsed = TruncateToInt32(static_cast<double>(t1) - static_cast<double>(t0));
  const int32_t found = host.CountResults();
  host.Beep();
  host.SetStatusText(0, kSummaryStart + std::to_string(elapsed) + kSummaryMiddle + std::to_string(found));
}

}  // namespace vantrel
