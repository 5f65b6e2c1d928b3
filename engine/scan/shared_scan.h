#pragma once
// A large file that idle pool threads help its owner to scan. A batch waits for its slowest
// file; without help, one large file in a batch leaves the other processors idle.
//
// The file's bytes up to the length taken when the owner read its first chunk are cut into
// pieces taken in turn by whoever scans; each piece is read together with the
// (longest needle's length - 1) bytes in front of it, so an occurrence across two pieces is still
// found. Helpers open the file themselves and read into a buffer of one chunk (at most 256 KiB)
// plus the longest needle, borrowed from the search's HelperBuffers: a small constant beside the
// slots' own buffers. The offer and its withdrawal are the pool's (workers/worker_pool.h).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "scan/chunk_buffer.h"
#include "scan/file_scan.h"
#include "text/text.h"
#include "workers/worker_pool.h"

namespace vantrel {

// The read buffers of the threads that help with one search's large files, kept from one file to
// the next. Any thread.
class HelperBuffers {
 public:
  // A buffer of `chunk` bytes with room for `carry` in front: a kept one when one fits.
  ChunkBuffer Take(std::size_t chunk, std::size_t carry);
  void Give(ChunkBuffer buffer);

 private:
  platform::Mutex mutex_;
  std::vector<ChunkBuffer> kept_;
};

class SharedScan final : public SharedWork {
 public:
  // Pieces start at `from` and end at `size`.
  SharedScan(const Text& path, const FileScanner& scanner, uint64_t from, uint64_t size, std::size_t tail,
             std::size_t chunk);

  // The owner: scans pieces of at most buffer.Chunk() bytes until none is left before a piece
  // that holds a needle, or `between` ends the file (a stop).
  void Work(platform::ReadOnlyFile& file, ChunkBuffer& buffer, BetweenChunks& between);
  // Once the owner's Work has returned and the offer is withdrawn: the needle found first in the
  // lowest piece that holds one, or the first read error of a piece when none was found.
  FileScanResult Result() const;

  // A helper: the same through a handle of its own and a borrowed buffer.
  bool WorkLeft() const override;
  void Help() override;

 private:
  void TakePieces(platform::ReadOnlyFile& file, ChunkBuffer& buffer, BetweenChunks& between, bool helper);

  const Text& path_;
  const FileScanner& scanner_;
  const uint64_t size_;
  const std::size_t tail_;
  const std::size_t chunk_;
  std::atomic<uint64_t> next_;  // the start of the next piece not yet taken
  // The start of the lowest piece found to hold a needle: pieces beyond it are not read.
  std::atomic<uint64_t> found_at_{UINT64_MAX};
  std::atomic<bool> helpers_shut_out_{false};  // a helper could not open the file
  platform::Mutex result_mutex_;
  std::size_t found_needle_ = kNotFound;  // the needle of the piece at found_at_
  platform::SystemError failure_;         // the first piece that could not be read
};

// Whether a file with `remaining` bytes after its first chunk is worth sharing.
bool WorthSharing(uint64_t remaining, std::size_t tail);

}  // namespace vantrel
