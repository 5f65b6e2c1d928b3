// Stop takes effect inside a file: every scan (a worker, a helper, the main thread with the
// single-folder driver's first file) ends its file between two chunks once a stop is pending.
// A five-gigabyte file with the pattern at its very end is listed only when it was read to the
// end, which a stop must prevent.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "search_fixture.h"

namespace vantrel::testing {
namespace {

constexpr uint64_t kHugeSize = 5ull << 30;
constexpr int32_t kTwentySlots = 4;

struct StopCase {
  const char* name;
  bool subfolders;
  Text huge;         // where the huge file lies
  int stop_at_pump;  // the pump at which Stop is pressed
  bool driver_acts;  // a driver tests the flag after the stop, and clears it
};

class StopInsideAFileTest : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    host.thread_count_index = kTwentySlots;
  }

  std::vector<Text> SortedRows() const {
    std::vector<Text> rows = host.RowTexts();
    std::sort(rows.begin(), rows.end());
    return rows;
  }
};

TEST_F(StopInsideAFileTest, EndsTheLargeFileAndKeepsTheRowsListed) {
  const std::vector<Text> small = {"s1.txt", "s2.txt", "s3.txt"};
  const StopCase cases[] = {
      // Pressed at the first pump of the main thread's scan of the first file: no batch runs.
      // Where the system lists another file first, the huge file is in the batch instead.
      {"single folder, the huge file first", false, "a_huge.bin", 1, true},
      // Pressed as the batch starts; its small files are read whole.
      {"single folder, the huge file in the batch", false, "z_huge.bin", 1, true},
      // Pressed as the final batch starts, after the driver's last test.
      {"subfolders, the huge file in the batch", true, "z_huge.bin", 2, false},
      // Pressed during the walk: the driver acts at once, and the final batch it still runs
      // (the huge file alone, in slot 1) ends its files too.
      {"subfolders, the huge file in the batch after a stop", true, "huge.bin", 1, true},
  };
  for (const StopCase& c : cases) {
    TempTree case_tree;
    SearchFolder = case_tree.Root();
    case_tree.AddSparseFile(c.huge, kHugeSize, kHugeSize - 6, "needle");
    // Beside the huge file; in the last case in a folder the walk never reaches.
    const Text small_folder = c.huge == "huge.bin" ? "later/" : "";
    for (const Text& name : small) case_tree.AddFile(small_folder + name, "needle");
    host.include_subfolders = c.subfolders;
    host.on_pump = [&, pumps = 0]() mutable {
      if (++pumps == c.stop_at_pump) StopRequested = 1;
    };
    Find("needle");
    host.on_pump = nullptr;

    std::vector<Text> expected;
    if (c.huge == "z_huge.bin") {
      // Unless the system lists the huge file first, the small files are scanned whole.
      const std::vector<Text> order = ListFiles(case_tree.Root());
      if (order.front() != c.huge) expected = small;
    } else if (c.huge == "a_huge.bin" && ListFiles(case_tree.Root()).front() != c.huge) {
      expected = small;
    }
    EXPECT_EQ(SortedRows(), expected) << c.name;
    EXPECT_EQ(StopRequested, c.driver_acts ? 0 : 1) << c.name;
    EXPECT_TRUE(host.StatusText(0).ends_with(std::to_string(expected.size()))) << c.name;
    EXPECT_FALSE(host.searching) << c.name;
  }
}

// The next search reads its files to the end, however the last one was stopped.
TEST_F(StopInsideAFileTest, ASearchAfterAStoppedOneIsNotStopped) {
  tree.AddSparseFile("huge.bin", kHugeSize, kHugeSize - 6, "needle");
  tree.AddFile("later/long.txt", std::string(5000, '.') + "needle");
  host.include_subfolders = true;
  host.chunk_size_index = kChunk1K;
  host.on_pump = [&] { StopRequested = 1; };
  Find("needle");
  EXPECT_TRUE(host.RowTexts().empty());

  host.on_pump = nullptr;
  SearchFolder = tree.Path("later/");
  Find("needle");
  EXPECT_EQ(host.RowTexts(), std::vector<Text>{"long.txt"});
}

}  // namespace
}  // namespace vantrel::testing
