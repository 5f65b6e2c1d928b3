#include "scan/file_scan.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"
#include "scan/shared_scan.h"
#include "workers/worker_pool.h"

namespace vantrel {
namespace {

// A file's first read asks for no more than this: under Wine, the first read into fresh memory
// costs about a millisecond per megabyte asked for, however little the file holds, and a search
// gets fresh slot buffers; a file larger than this reads on in whole chunks.
constexpr std::size_t kFirstReadBytes = 256 * 1024;

}  // namespace

FileScanResult ScanFile(const Text& path, const FileScanner& scanner, ChunkBuffer& buffer, BetweenChunks& between,
                        bool on_pool_thread) {
  FileScanResult result;
  platform::ReadOnlyFile file;
  if (path.empty() || !file.Open(path, &result.failure)) return result;
  const std::size_t chunk = buffer.Chunk();
  const std::size_t tail = std::min(scanner.finder.CarriedBytes(), buffer.CarryRoom());
  char* const area = buffer.ReadArea();
  std::size_t carried = 0;
  uint64_t position = 0;
  uint64_t length = 0;
  for (;;) {
    const bool first = position == 0;
    const std::size_t asked = first ? std::min(chunk, kFirstReadBytes) : chunk;
    const int64_t got = file.Read(area, static_cast<uint32_t>(asked), &result.failure);
    if (got <= 0) return result;  // the end, or a read error, which says why
    scanner.workers.CountBytesRead(got);
    const std::string_view window(area - carried, carried + static_cast<std::size_t>(got));
    result.needle = scanner.finder.FirstIn(window);
    if (result.needle != kNotFound || static_cast<std::size_t>(got) < asked) return result;
    if (first) {
      const auto size = file.Size(&result.failure);
      if (!size) return result;  // a length that cannot be read ends the file
      length = *size;
    }
    position += static_cast<uint64_t>(got);
    if (position >= length || !between.GoOn()) return result;
    if (first) {
      if (WorthSharing(length - position, tail)) {
        SharedScan scan(path, scanner, position, length, tail, chunk);
        scanner.workers.Offer(scan, on_pool_thread);
        scan.Work(file, buffer, between);
        scanner.workers.Withdraw(scan);
        return scan.Result();
      }
      file.ExpectLongRead();
    }
    carried = std::min(tail, window.size());
    std::memmove(area - carried, window.data() + window.size() - carried, carried);
  }
}

}  // namespace vantrel
