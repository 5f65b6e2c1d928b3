#include "search/scan_worker.h"

#include <algorithm>
#include <cstring>

#include "scan/between_chunks.h"
#include "bytes/byte_search.h"
#include "search/search_globals.h"
#include "search/search_host.h"
#include "search/batch.h"
#include "scan/shared_scan.h"
#include "workers/worker_pool.h"

namespace vantrel {
namespace {

// A file's first read asks for no more than this: under Wine, the first read into fresh memory
// costs about a millisecond per megabyte asked for, however little the file holds, and a search
// gets fresh slot buffers; a file larger than this reads on in whole chunks.
constexpr std::size_t kFirstReadBytes = 256 * 1024;

// Reads the file chunk by chunk until its end or the first occurrence. The last
// (pattern length - 1) bytes of each chunk stay in front of the next, so an occurrence that
// spans two chunks, or a pattern longer than a chunk, is still found.
//
// The end: a short read, a read error, or the position reaching the file's length. The length
// is taken once, after a first read that came back full: a file that fits in it still costs one
// open, one read and one close, and a file that grows while it is read (or a device that
// reports length 0 and never ends a read) is read no further than its length at the start.
bool FileHoldsPattern(int32_t slot, const Text& path, const ByteFinder& finder, std::size_t pattern_length,
                      ChunkBuffer& buffer, BetweenChunks& pace) {
  platform::ReadOnlyFile file;
  if (path.empty() || !file.Open(path)) return false;
  const std::size_t chunk = buffer.Chunk();
  const std::size_t tail = std::min(pattern_length == 0 ? 0 : pattern_length - 1, buffer.CarryRoom());
  char* const area = buffer.ReadArea();
  std::size_t carried = 0;
  uint64_t position = 0;
  uint64_t length = 0;
  for (;;) {
    const bool first = position == 0;
    const std::size_t asked = first ? std::min(chunk, kFirstReadBytes) : chunk;
    const int64_t got = file.Read(area, static_cast<uint32_t>(asked));
    if (got <= 0) return false;  // the end, or a read error: treated alike
    Workers->CountBytesRead(got);
    const std::string_view window(area - carried, carried + static_cast<std::size_t>(got));
    if (finder.FoundIn(window)) return true;
    if (static_cast<std::size_t>(got) < asked) return false;
    if (first) {
      const auto size = file.Size();
      if (!size) return false;  // a length that cannot be read ends the file
      length = *size;
    }
    position += static_cast<uint64_t>(got);
    if (position >= length || !pace.GoOn()) return false;
    if (first) {
      if (WorthSharing(length - position, tail)) {
        SharedScan scan(*Workers, path, finder, position, length, tail, chunk);
        Workers->Offer(slot, scan);
        scan.Work(file, buffer, pace);
        Workers->Withdraw(slot);
        return scan.Found();
      }
      file.ExpectLongRead();
    }
    carried = std::min(tail, window.size());
    std::memmove(area - carried, window.data() + window.size() - carried, carried);
  }
}

void ScanSlot(int32_t slot, BetweenChunks& pace) {
  // The slot is this worker's until it counts itself finished, so its name needs no copy.
  const Text& name = SlotFiles.At(slot);
  ChunkBuffer& buffer = SlotBuffers.At(slot);
  // A bare name (the single-folder driver's) is opened in SearchFolder.
  const bool bare = FindFirstSeparator(name) == kNotFound;
  const Text joined = bare ? SearchFolder + name : Text();
  const Text& path = bare ? joined : name;
  if (FileHoldsPattern(slot, path, PatternFinder, PatternBytes.size(), buffer, pace)) {
    ResultHost->AppendResult(ResultText(name, SearchFolder));
  }
  CountFinished();
}

}  // namespace

bool StartWorkerThread(platform::ThreadEntry entry, int32_t parameter, int32_t priority) {
  return Workers->Publish(entry, parameter, priority);
}

void SlotWorker(int32_t slot) { ScanSlotFile(slot); }

void ScanSlotFile(int32_t slot) {
  BetweenChunks pace;
  ScanSlot(slot, pace);
}

void ScanSlotFileHandlingMessages(int32_t slot, HostPace& window) {
  BetweenChunks pace(window);
  ScanSlot(slot, pace);
}

Text ResultText(const Text& name, const Text& folder) {
  if (!folder.empty() && StartsWithIgnoringAsciiCase(name, folder)) return name.substr(folder.size());
  return name;
}

}  // namespace vantrel
