// A large file scanned in pieces by its owner and idle pool threads. The probes hold
// threads at chosen pieces, so helpers really take pieces (even for a lone first file, which is
// scanned before any worker runs) and the owner withdraws its offer while a helper still reads.

#include "scan/shared_scan.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "search_fixture.h"
#include "thread_seams.h"
#include "workers/worker_pool.h"

namespace vantrel::testing {
namespace {

constexpr uint64_t kPiece = 256 * 1024;  // the chunk of kChunk256K, the pieces of both sides
constexpr uint64_t kFileSize = 12 * kPiece;
constexpr uint64_t kLastPiece = kFileSize - kPiece;
constexpr int32_t kChunk256K = 0;
constexpr int32_t kOneSlotIndex = 0;

enum class Script {
  // The owner waits at its first piece until a helper has taken one.
  kHelpersTakePieces,
  // The owner waits at its first piece until a helper holds the last piece; that helper reads
  // it only once the owner has withdrawn its offer and waits for it.
  kOwnerWithdrawsWhileAHelperReads,
};

class PieceScript {
 public:
  explicit PieceScript(Script script) : script_(script) {}

  void AtPoolPoint(PoolPoint point) {
    if (point == PoolPoint::kWithdrawing) owner_withdrawing_.Open();
  }

  void AtPiece(PiecePoint point, uint64_t offset) {
    switch (point) {
      case PiecePoint::kOwnerPiece:
        if (owner_pieces_.fetch_add(1) != 0) return;
        owner_took_one_.Open();
        (script_ == Script::kHelpersTakePieces ? helper_took_one_ : helper_has_last_).Wait();
        return;
      case PiecePoint::kHelperPiece:
        // No helper takes a piece before the owner holds one, so the owner is never left with
        // the last piece.
        owner_took_one_.Wait();
        helper_pieces_.fetch_add(1);
        helper_took_one_.Open();
        if (script_ == Script::kOwnerWithdrawsWhileAHelperReads && offset == kLastPiece) {
          helper_has_last_.Open();
          owner_withdrawing_.Wait();
        }
        return;
    }
  }

  int OwnerPieces() const { return owner_pieces_.load(); }
  int HelperPieces() const { return helper_pieces_.load(); }
  bool OwnerWaitedForAHelper() { return owner_withdrawing_.IsOpen(); }

 private:
  const Script script_;
  std::atomic<int> owner_pieces_{0};
  std::atomic<int> helper_pieces_{0};
  Gate owner_took_one_;
  Gate helper_took_one_;
  Gate helper_has_last_;
  Gate owner_withdrawing_;
};

struct PieceCase {
  const char* name;
  std::size_t offset;  // where the pattern lies, or npos for nowhere
  Script script;
};

class SharedScanTest : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    request.chunk_size_index = kChunk256K;
    request.thread_count_index = kOneSlotIndex;
  }
};

// Single folder: the file is the first, so its owner is the main thread. Subfolders: a worker.
TEST_F(SharedScanTest, OwnerAndHelpersFindThePatternInAnyPiece) {
  const std::string pattern = "needle in a piece";
  const PieceCase cases[] = {
      {"in the first shared piece", kPiece + 100, Script::kHelpersTakePieces},
      {"across the first two shared pieces", 2 * kPiece - 5, Script::kHelpersTakePieces},
      {"in the last piece, read while the owner withdraws", kFileSize - pattern.size(),
       Script::kOwnerWithdrawsWhileAHelperReads},
      {"nowhere", std::string::npos, Script::kOwnerWithdrawsWhileAHelperReads},
  };
  for (const PieceCase& c : cases) {
    for (const bool subfolders : {false, true}) {
      const std::string where = std::string(c.name) + (subfolders ? ", owner a worker" : ", owner the main thread");
      std::string bytes(kFileSize, '.');
      if (c.offset != std::string::npos) bytes.replace(c.offset, pattern.size(), pattern);
      tree.AddFile("large.bin", bytes);
      PieceScript probe(c.script);
      workers = std::make_unique<WorkerPool>(platform::StartThread, 3,
                                             [&probe](PoolPoint point) { probe.AtPoolPoint(point); });
      piece_probe = [&probe](PiecePoint point, uint64_t offset) { probe.AtPiece(point, offset); };
      request.subfolders = subfolders;
      Find(pattern);
      search.reset();
      workers.reset();
      piece_probe = nullptr;

      const std::vector<Text> expected =
          c.offset == std::string::npos ? std::vector<Text>{} : std::vector<Text>{"large.bin"};
      EXPECT_EQ(host.RowTexts(), expected) << where;
      EXPECT_GE(probe.OwnerPieces(), 1) << where;
      EXPECT_GE(probe.HelperPieces(), 1) << where;
      if (c.script == Script::kOwnerWithdrawsWhileAHelperReads) {
        EXPECT_EQ(probe.OwnerPieces(), 1) << where << ": the helpers took every other piece";
        EXPECT_TRUE(probe.OwnerWaitedForAHelper()) << where;
      }
    }
  }
}

TEST(SharedScan, IsWorthSharingFromHalfAMebibyteLeftWithATailOfUpTo64Kibibytes) {
  EXPECT_FALSE(WorthSharing((512 << 10) - 1, 0));
  EXPECT_TRUE(WorthSharing(512 << 10, 0));
  EXPECT_TRUE(WorthSharing(5ull << 30, 64 * 1024));
  EXPECT_FALSE(WorthSharing(5ull << 30, 64 * 1024 + 1));
}

}  // namespace
}  // namespace vantrel::testing
