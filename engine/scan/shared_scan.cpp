#include "scan/shared_scan.h"

#include <algorithm>

#include "workers/worker_pool.h"

namespace vantrel {
namespace {

constexpr std::size_t kHelperPiece = 256 * 1024;
constexpr uint64_t kWorthSharingBytes = 2 * 1024 * 1024;
constexpr std::size_t kLongestSharedTail = 64 * 1024;

}  // namespace

SharedScan::SharedScan(WorkerPool& pool, const Text& path, const ByteFinder& finder, uint64_t from, uint64_t size,
                       std::size_t tail, std::size_t chunk)
    : pool_(pool), path_(path), finder_(finder), size_(size), tail_(tail), chunk_(chunk), next_(from) {}

void SharedScan::Work(platform::ReadOnlyFile& file, ChunkBuffer& buffer, BetweenChunks& pace) {
  TakePieces(file, buffer, pace, false);
}

void SharedScan::TakePieces(platform::ReadOnlyFile& file, ChunkBuffer& buffer, BetweenChunks& pace, bool helper) {
  const std::size_t piece = buffer.Chunk();
  char* const area = buffer.ReadArea();
  while (!found_.load() && pace.GoOn()) {
    const uint64_t start = next_.fetch_add(piece);
    if (start >= size_) return;
    pool_.Probe(helper ? PoolPoint::kHelperPiece : PoolPoint::kOwnerPiece, start);
    // The bytes in front of the piece, where an occurrence that ends in it may begin.
    const std::size_t before = static_cast<std::size_t>(std::min<uint64_t>(tail_, start));
    const uint64_t end = std::min<uint64_t>(start + piece, size_);
    const int64_t got = file.ReadAt(area - before, static_cast<uint32_t>(before + (end - start)), start - before);
    if (got <= 0) continue;  // a read error, or a file that shrank: nothing here to search
    pool_.CountBytesRead(got);
    if (finder_.FoundIn(std::string_view(area - before, static_cast<std::size_t>(got)))) found_.store(true);
  }
}

bool SharedScan::Help(ChunkBuffer& buffer) {
  const std::size_t piece = std::min(kHelperPiece, chunk_);
  if (buffer.Chunk() != piece || buffer.CarryRoom() < tail_) buffer = ChunkBuffer::Allocate(piece, tail_);
  platform::ReadOnlyFile file;
  if (!file.Open(path_)) return false;
  BetweenChunks pace;
  TakePieces(file, buffer, pace, true);
  return true;
}

bool WorthSharing(uint64_t remaining, std::size_t tail) {
  return remaining >= kWorthSharingBytes && tail <= kLongestSharedTail;
}

}  // namespace vantrel
