/*
 * Checks how a folder search hands out files: the first file is scanned on the main thread, then
 * workers take the rest in batches as large as the slot count. The fixture's tree, request, host
 * and Find drive each test, and host records rows, pumps, begins, finishes and the summary. Other
 * tests cover hidden files, attributes, stop, empty folders and FindEntry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "entry_view.h"
#include "search_fixture.h"
#include "walk/find_entry.h"

namespace vantrel::testing {
namespace {

// The elements from index from up to but not including to, as a set, because the rows of one batch
// may come in any order.
std::set<Text> AsSet(const std::vector<Text>& texts, std::size_t from, std::size_t to) {
  return std::set<Text>(texts.begin() + static_cast<std::ptrdiff_t>(from),
                        texts.begin() + static_cast<std::ptrdiff_t>(to));
}

class FolderSearchTest : public SearchTest {
 protected:
  // Files f01 ... fNN, each holding the pattern.
  void AddMatchingFiles(int count) {
    // Indexes below 10 get a leading zero, so the names run f01 to f12 and all have the same
    // length.
    for (int i = 1; i <= count; ++i) tree.AddFile((i < 10 ? "f0" : "f") + std::to_string(i) + ".txt", "needle");
  }
};

// With 12 files and five slots: file 0 runs on the main thread, files 1 to 5 form the first batch,
// 6 to 10 the second, and 11 is a last batch of one.
TEST_F(FolderSearchTest, ScansTheFirstFileItselfThenBatchesOfSlotCount) {
  AddMatchingFiles(12);
  request.thread_count_index = kFiveSlots;
  Find("needle");

  // A batch's rows are all in before the next batch starts, so rows group by batch.
  const std::vector<Text> order = ListFiles(tree.Root());
  const std::vector<Row> rows = host.Rows();
  const std::vector<Text> texts = host.RowTexts();
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(texts[0], order[0]);
  EXPECT_TRUE(rows[0].from_main_thread);
  EXPECT_EQ(AsSet(texts, 1, 6), AsSet(order, 1, 6));
  EXPECT_EQ(AsSet(texts, 6, 11), AsSet(order, 6, 11));
  EXPECT_EQ(texts[11], order[11]);
  EXPECT_TRUE(std::none_of(rows.begin() + 1, rows.end(), [](const Row& row) { return row.from_main_thread; }));
  EXPECT_GE(host.pumps, 11) << "a pump after each of the 11 workers started";
}

TEST_F(FolderSearchTest, ASingleFileStartsNoWorker) {
  AddMatchingFiles(1);
  request.thread_count_index = kFiveSlots;
  Find("needle");
  ASSERT_EQ(host.Rows().size(), 1u);
  EXPECT_TRUE(host.Rows()[0].from_main_thread);
  // No worker starts, so there is no pump.
  EXPECT_EQ(host.pumps, 0);
}

TEST_F(FolderSearchTest, SearchesHiddenFilesButNeverFolders) {
  tree.AddFile(".hidden", "needle");
  tree.AddFile("sub/inner.txt", "needle");
  tree.AddFile("visible.txt", "needle");
  Find("needle");
  std::vector<Text> texts = host.RowTexts();
  std::sort(texts.begin(), texts.end());
  // The folder sub is not searched as a file, and inner.txt inside it is not reached with the
  // request as the fixture sets it.
  EXPECT_EQ(texts, (std::vector<Text>{".hidden", "visible.txt"}));
  EXPECT_GE(host.pumps, 1) << "the second file went to a worker";
}

// The file systems here give every file the archive attribute, so the view takes it away: a
// file without it holds content like any other and is searched in both modes.
TEST_F(FolderSearchTest, SearchesEveryEntryThatIsNotAFolderWhateverItsAttributes) {
  tree.AddFile("archived.txt", "needle");
  tree.AddFile("plain.txt", "needle");
  tree.AddFile("read-only.txt", "needle");
  tree.AddFolder("sub");
  EntryView view([](platform::DirEntry& entry) {
    if (entry.name == "plain.txt") entry.attributes = 0;
    if (entry.name == "read-only.txt") entry.attributes = platform::kAttributeReadOnly;
  });
  const SeenThrough seen_through(*this, view);
  // In subfolder mode sub is walked too, but it is empty, so both modes expect the same three
  // names.
  for (const bool subfolders : {false, true}) {
    request.subfolders = subfolders;
    Find("needle");
    std::vector<Text> texts = host.RowTexts();
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<Text>{"archived.txt", "plain.txt", "read-only.txt"})) << "subfolders " << subfolders;
  }
}

TEST_F(FolderSearchTest, StopEndsTheSearchAfterTheRunningBatch) {
  AddMatchingFiles(12);
  request.thread_count_index = kFiveSlots;
  // Pressed while the second batch runs, which is when slot 1 holds the seventh file.
  const std::vector<Text> order = ListFiles(tree.Root());
  // Stop is pressed at the first pump that finds order[6] in slot 1, which happens only once the
  // second batch is under way.
  host.on_pump = [&] {
    if (search->SlotFiles().At(1) == order[6]) host.PressStop();
  };
  Find("needle");
  // The first file plus two full batches of five make 11, and the twelfth file never starts.
  EXPECT_EQ(host.CountRows(), 11);
  // The stop request is cleared again by the time Find returns.
  EXPECT_FALSE(search->Stop().Requested());
  EXPECT_EQ(host.summary->found, 11);
  EXPECT_EQ(host.begins, 1);
  EXPECT_EQ(host.finishes, 1);
}

TEST_F(FolderSearchTest, EmptyAndMissingFoldersFindNothing) {
  const Text missing = tree.Path("missing/");
  for (const Text& folder : {tree.Root(), missing}) {
    request.folder = folder;
    Find("needle");
    EXPECT_EQ(host.CountRows(), 0) << folder;
    EXPECT_EQ(host.summary->found, 0) << folder;
    EXPECT_EQ(host.pumps, 0) << folder;
  }
}

TEST_F(FolderSearchTest, ListsMatchingFilesOnly) {
  tree.AddFile("yes.txt", "a needle here");
  tree.AddFile("no.txt", "nothing");
  tree.AddFile("partial.txt", "needl");
  Find("needle");
  EXPECT_EQ(host.RowTexts(), std::vector<Text>{"yes.txt"});
  EXPECT_TRUE(host.count_writes.empty()) << "only the summary";
}

// Every entry that is not a directory, in the enumeration's order; the end closes the handle.
TEST_F(FolderSearchTest, FindEntryGivesEveryEntryThatIsNotADirectory) {
  tree.AddFile("a.txt");
  tree.AddFile(".b");
  tree.AddFolder("sub");
  FindHandle handle(SystemFolders());
  std::vector<Text> names;
  // The first call takes the pattern and opens the enumeration. Each later call passes an empty
  // text to go on, and an empty name means the end.
  for (Text name = FindEntry(tree.Root() + "*.*", handle); !name.empty(); name = FindEntry(Text(), handle)) {
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<Text>{".b", "a.txt"}));
  EXPECT_FALSE(handle.IsOpen()) << "the end closes the enumeration";
  // A call after the end, on the closed handle, gives an empty name again.
  EXPECT_EQ(FindEntry(Text(), handle), "");
}

}  // namespace
}  // namespace vantrel::testing
