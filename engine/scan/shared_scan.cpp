/*
 * Owner and helpers claim pieces from one atomic counter, each through its own file handle and
 * buffer. Once a piece holds a needle, no piece beyond it is started, and only a lower piece can
 * replace it. The result is therefore the lowest matching piece, whichever thread finds it.
 */
#include "scan/shared_scan.h"

#include <algorithm>
#include <mutex>

namespace vantrel {
namespace {

// Helpers read pieces of this size, or of the owner's chunk when that is smaller.
constexpr std::size_t kHelperPiece = 256 * 1024;
// A file is shared only when this much remains after its first chunk, and its tail, re-read before
// every piece, is at most kLongestSharedTail.
constexpr uint64_t kWorthSharingBytes = 512 * 1024;
constexpr std::size_t kLongestSharedTail = 64 * 1024;

}  // namespace

ChunkBuffer HelperBuffers::Take(std::size_t chunk, std::size_t carry) {
  {
    const std::lock_guard<platform::Mutex> guard(mutex_);
    // A kept buffer fits when its chunk matches exactly and its carry room covers the tail;
    // otherwise a new one is allocated outside the lock.
    const auto fits = std::find_if(kept_.begin(), kept_.end(), [&](const ChunkBuffer& buffer) {
      return buffer.Chunk() == chunk && buffer.CarryRoom() >= carry;
    });
    if (fits != kept_.end()) {
      ChunkBuffer taken = std::move(*fits);
      kept_.erase(fits);
      return taken;
    }
  }
  return ChunkBuffer::Allocate(chunk, carry);
}

void HelperBuffers::Give(ChunkBuffer buffer) {
  const std::lock_guard<platform::Mutex> guard(mutex_);
  kept_.push_back(std::move(buffer));
}

SharedScan::SharedScan(const Text& path, const FileScanner& scanner, uint64_t from, uint64_t size, std::size_t tail,
                       std::size_t chunk)
    : path_(path), scanner_(scanner), size_(size), tail_(tail), chunk_(chunk), next_(from) {}

void SharedScan::Work(platform::ReadOnlyFile& file, ChunkBuffer& buffer, BetweenChunks& between) {
  TakePieces(file, buffer, between, false);
}

bool SharedScan::WorkLeft() const {
  const uint64_t next = next_.load();
  // A helper finds work only while no helper was shut out, pieces remain, and the next piece is
  // not past the lowest found one.
  return !helpers_shut_out_.load() && next < size_ && next <= found_at_.load();
}

void SharedScan::Help() {
  platform::ReadOnlyFile file;
  if (!file.Open(path_)) {
    // The owner scans on alone; idle threads must not come back to try again and again.
    helpers_shut_out_.store(true);
    return;
  }
  ChunkBuffer buffer = scanner_.helper_buffers.Take(std::min(kHelperPiece, chunk_), tail_);
  TakePieces(file, buffer, scanner_.helpers_between, true);
  scanner_.helper_buffers.Give(std::move(buffer));
}

void SharedScan::TakePieces(platform::ReadOnlyFile& file, ChunkBuffer& buffer, BetweenChunks& between, bool helper) {
  const std::size_t piece = buffer.Chunk();
  char* const area = buffer.ReadArea();
  while (between.GoOn()) {
    // Each thread gets a distinct start. The counter may run past size_, which the next check
    // treats as the end.
    const uint64_t start = next_.fetch_add(piece);
    if (start >= size_ || start > found_at_.load()) return;
    if (scanner_.probe) scanner_.probe(helper ? PiecePoint::kHelperPiece : PiecePoint::kOwnerPiece, start);
    // The bytes in front of the piece, where an occurrence that ends in it may begin.
    const std::size_t before = static_cast<std::size_t>(std::min<uint64_t>(tail_, start));
    const uint64_t end = std::min<uint64_t>(start + piece, size_);
    platform::SystemError failure;
    const int64_t got =
        file.ReadAt(area - before, static_cast<uint32_t>(before + (end - start)), start - before, &failure);
    if (got <= 0) {  // a read error, or a file that shrank: nothing here to search
      if (failure) {
        const std::lock_guard<platform::Mutex> guard(result_mutex_);
        // Only the first failure is kept, and other pieces are still tried.
        if (!failure_) failure_ = std::move(failure);
      }
      continue;
    }
    scanner_.workers.CountBytesRead(got);
    const std::size_t needle = scanner_.finder.FirstIn(std::string_view(area - before, static_cast<std::size_t>(got)));
    if (needle == kNotFound) continue;
    const std::lock_guard<platform::Mutex> guard(result_mutex_);
    // found_needle_ changes together with found_at_, so the two always describe the same piece.
    if (start < found_at_.load()) {
      found_at_.store(start);
      found_needle_ = needle;
    }
  }
}

FileScanResult SharedScan::Result() const {
  // A found needle takes precedence over any read failure.
  if (found_needle_ != kNotFound) return {found_needle_, {}};
  return {kNotFound, failure_};
}

bool WorthSharing(uint64_t remaining, std::size_t tail) {
  return remaining >= kWorthSharingBytes && tail <= kLongestSharedTail;
}

}  // namespace vantrel
