#pragma once
// One file read chunk by chunk and each chunk searched for the needles, until the first chunk that
// holds one or the end. The last (longest needle's length - 1) bytes of each chunk stay in front
// of the next, so an occurrence that spans two chunks, or a needle longer than a chunk, is still
// found. A large file is cut
// into pieces that idle pool threads help to scan (shared_scan.h).

#include <cstddef>
#include <cstdint>
#include <functional>

#include "bytes/needle_set.h"
#include "platform/platform.h"
#include "scan/between_chunks.h"
#include "scan/chunk_buffer.h"
#include "text/text.h"

namespace vantrel {

class HelperBuffers;
class WorkerPool;

// Points where a test may hold a thread scanning a shared file; `offset` is the piece's start.
enum class PiecePoint { kOwnerPiece, kHelperPiece };
using PieceProbe = std::function<void(PiecePoint point, uint64_t offset)>;

// What every scan of one search's files shares, unchanged while the search runs; each member
// outlives the search's scans.
struct FileScanner {
  const NeedleSet& finder;
  WorkerPool& workers;             // idle threads help with a large file; it measures bytes read
  HelperBuffers& helper_buffers;   // the helpers' read buffers
  BetweenChunks& helpers_between;  // what a helper does between pieces: safe on any thread
  const PieceProbe& probe;
};

// What the scan of one file found.
struct FileScanResult {
  // The place of the needle found, in the first chunk that holds one (NeedleSet::FirstIn), or
  // kNotFound.
  std::size_t needle = kNotFound;
  // Why the file could not be opened or read to its end; no error for a file that was read, or
  // for a path that turned out to be no regular file (which is passed over).
  platform::SystemError failure;
};

// Which needle the file at `path` holds first, read through `buffer` (room for a chunk and the
// carried tail), with `between` after each chunk. `on_pool_thread`: the caller is a pool thread
// (a job) rather than the search's own thread.
//
// The end: a short read, a read error, or the position reaching the file's length. The length is
// taken once, after a first read that came back full: a file that fits in it costs one open,
// one read and one close, and a file that grows while it is read (or a device that reports
// length 0 and never ends a read) is read no further than its length at the start.
FileScanResult ScanFile(const Text& path, const FileScanner& scanner, ChunkBuffer& buffer, BetweenChunks& between,
                        bool on_pool_thread);

}  // namespace vantrel
