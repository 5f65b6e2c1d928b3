#pragma once
// A large file that idle workers help its own worker to scan. A batch waits for its slowest
// file; without help, one large file in a batch leaves the other processors idle.
//
// The file's bytes up to the length taken when the owner read its first chunk are cut into
// pieces taken in turn by whoever scans; each piece is read together with the
// (pattern length - 1) bytes in front of it, so an occurrence across two pieces is still
// found. Helpers open the file themselves and read into a buffer of their own of one chunk (at
// most 256 KiB) plus the pattern, kept by each thread that has helped (one per processor as a
// rule): a small constant beside the slots' own buffers. The offer and its withdrawal are the
// pool's (workers/worker_pool.h).

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "scan/between_chunks.h"
#include "bytes/byte_search.h"
#include "scan/chunk_buffer.h"
#include "platform/platform.h"
#include "text/text.h"

namespace vantrel {

class WorkerPool;

class SharedScan {
 public:
  // Pieces start at `from` and end at `size`.
  SharedScan(WorkerPool& pool, const Text& path, const ByteFinder& finder, uint64_t from, uint64_t size,
             std::size_t tail, std::size_t chunk);

  // Scans pieces of at most buffer.Chunk() bytes until none is left, the pattern was found, or
  // `pace` ends the file (a stop).
  void Work(platform::ReadOnlyFile& file, ChunkBuffer& buffer, BetweenChunks& pace);
  // What a helper does: the same through a handle of its own and the helping thread's buffer,
  // which it keeps from one scan to the next (Help makes it anew when the search reads smaller
  // chunks or a longer pattern needs more room in front). False when it could not open the file.
  bool Help(ChunkBuffer& buffer);
  bool Found() const { return found_.load(); }
  // Pieces are left to take, and the pattern has not been found.
  bool PiecesLeft() const { return !found_.load() && next_.load() < size_; }

 private:
  void TakePieces(platform::ReadOnlyFile& file, ChunkBuffer& buffer, BetweenChunks& pace, bool helper);

  WorkerPool& pool_;
  const Text& path_;
  const ByteFinder& finder_;
  const uint64_t size_;
  const std::size_t tail_;
  const std::size_t chunk_;
  std::atomic<uint64_t> next_;  // the start of the next piece not yet taken
  std::atomic<bool> found_{false};
};

// Whether a file with `remaining` bytes after its first chunk is worth sharing.
bool WorthSharing(uint64_t remaining, std::size_t tail);

}  // namespace vantrel
