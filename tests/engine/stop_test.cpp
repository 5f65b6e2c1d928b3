// Stop takes effect inside a file: every scan (a worker, a helper, the main thread with the
// single-folder driver's first file) ends its file between two chunks once a stop is pending.
// A five-gigabyte file with the pattern at its very end is listed only when it was read to the
// end, which a stop must prevent.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "listing_order.h"
#include "search_fixture.h"

namespace vantrel::testing {
namespace {

constexpr uint64_t kHugeSize = 5ull << 30;
constexpr int32_t kTwentySlots = 4;

struct StopCase {
  const char* name;
  bool subfolders;
  Text small_folder;          // where the small files lie: beside huge.bin, or in a folder
  std::vector<Text> listing;  // the order in which the folder lists its files
  int stop_at_pump;           // the pump at which Stop is pressed
  bool driver_acts;           // a driver takes the request after the stop
  std::vector<Text> expected;
};

class StopInsideAFileTest : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    request.thread_count_index = kTwentySlots;
  }

  std::vector<Text> SortedRows() const {
    std::vector<Text> rows = host.RowTexts();
    std::sort(rows.begin(), rows.end());
    return rows;
  }
};

TEST_F(StopInsideAFileTest, EndsTheLargeFileAndKeepsTheRowsListed) {
  const std::vector<Text> small = {"s1.txt", "s2.txt", "s3.txt"};
  const std::vector<Text> huge_first = {"huge.bin", "s1.txt", "s2.txt", "s3.txt"};
  const std::vector<Text> huge_last = {"s1.txt", "s2.txt", "s3.txt", "huge.bin"};
  const StopCase cases[] = {
      // Pressed at the first pump of the main thread's scan of the first file: no batch runs.
      {"single folder, the huge file first", false, "", huge_first, 1, true, {}},
      // Pressed as the batch starts; its small files are read whole.
      {"single folder, the huge file in the batch", false, "", huge_last, 1, true, small},
      // Pressed as the final batch starts, after the driver's last test.
      {"subfolders, the huge file in the batch", true, "", huge_last, 2, false, small},
      // Pressed during the walk: the driver acts at once, and the final batch it still runs
      // (the huge file alone, in slot 1) ends its files too; the walk never reaches later/.
      {"subfolders, the huge file in the batch after a stop", true, "later/", {"huge.bin", "later"}, 1, true, {}},
  };
  for (const StopCase& c : cases) {
    TempTree case_tree;
    request.folder = case_tree.Root();
    case_tree.AddSparseFile("huge.bin", kHugeSize, kHugeSize - 6, "needle");
    for (const Text& name : small) case_tree.AddFile(c.small_folder + name, "needle");
    ListedFirst order(c.listing);
    const SeenThrough seen_through(*this, order);
    request.subfolders = c.subfolders;
    host.on_pump = [&, pumps = 0]() mutable {
      if (++pumps == c.stop_at_pump) host.PressStop();
    };
    Find("needle");
    host.on_pump = nullptr;

    EXPECT_EQ(SortedRows(), c.expected) << c.name;
    EXPECT_EQ(search->Stop().Requested(), !c.driver_acts) << c.name;
    EXPECT_EQ(host.summary->found, static_cast<int32_t>(c.expected.size())) << c.name;
    EXPECT_FALSE(host.Searching()) << c.name;
  }
}

// The next search reads its files to the end, however the last one was stopped.
TEST_F(StopInsideAFileTest, ASearchAfterAStoppedOneIsNotStopped) {
  tree.AddSparseFile("huge.bin", kHugeSize, kHugeSize - 6, "needle");
  tree.AddFile("later/long.txt", std::string(5000, '.') + "needle");
  request.subfolders = true;
  request.chunk_size_index = kChunk1K;
  host.on_pump = [&] { host.PressStop(); };
  Find("needle");
  EXPECT_TRUE(host.RowTexts().empty());

  host.on_pump = nullptr;
  request.folder = tree.Path("later/");
  Find("needle");
  EXPECT_EQ(host.RowTexts(), std::vector<Text>{"long.txt"});
}

}  // namespace
}  // namespace vantrel::testing
