#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "entry_view.h"
#include "search_fixture.h"
#include "thread_seams.h"

namespace vantrel::testing {
namespace {

class SubfolderSearchTest : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    request.subfolders = true;
  }

  // The counts of files met in the order handed over (status part 1 in the window), with the
  // rows listed at each.
  std::vector<std::pair<Text, std::size_t>> Part1Writes() const {
    std::vector<std::pair<Text, std::size_t>> writes;
    for (const CountWrite& write : host.count_writes) {
      writes.emplace_back(std::to_string(write.count), write.rows_at_write);
    }
    return writes;
  }
};

// With one slot, rows come in the order files are handed out, which shows the walk.
TEST_F(SubfolderSearchTest, WalksDepthFirstTakingTheLastSubfolderFirst) {
  for (const char* file : {"r.txt", "A/a.txt", "A/A1/a1.txt", "B/b.txt", "B/B1/b1.txt", "B/B2/b2.txt"}) {
    tree.AddFile(file, "needle");
  }
  request.thread_count_index = kOneSlot;
  Find("needle");
  EXPECT_EQ(host.RowTexts(),
            (std::vector<Text>{"r.txt", EnginePath("B/b.txt"), EnginePath("B/B2/b2.txt"), EnginePath("B/B1/b1.txt"),
                               EnginePath("A/a.txt"), EnginePath("A/A1/a1.txt")}));
}

TEST_F(SubfolderSearchTest, FillsEverySlotBeforeABatchStarts) {
  for (int i = 1; i <= 7; ++i) tree.AddFile("f" + std::to_string(i) + ".txt", "needle");
  request.thread_count_index = kFiveSlots;
  Find("needle");
  // The sixth file starts the first batch of five; the sixth and seventh go to the final one.
  const std::vector<std::pair<Text, std::size_t>> expected = {{"1", 0}, {"2", 0}, {"3", 0}, {"4", 0},
                                                              {"5", 0}, {"6", 5}, {"7", 5}};
  EXPECT_EQ(Part1Writes(), expected);
  EXPECT_EQ(host.CountRows(), 7);
  EXPECT_EQ(host.summary->found, 7);
}

TEST_F(SubfolderSearchTest, OneSlotScansEachFileWhenTheNextIsMet) {
  for (int i = 1; i <= 4; ++i) tree.AddFile("f" + std::to_string(i) + ".txt", "needle");
  request.thread_count_index = kOneSlot;
  Find("needle");
  const std::vector<std::pair<Text, std::size_t>> expected = {{"1", 0}, {"2", 1}, {"3", 2}, {"4", 3}};
  EXPECT_EQ(Part1Writes(), expected);
  EXPECT_EQ(host.CountRows(), 4);
}

TEST_F(SubfolderSearchTest, ListsPathsBelowTheSearchFolder) {
  tree.AddFile("sub/deep/a.txt", "needle");
  tree.AddFile("sub/b.txt", "other");
  tree.AddFile(".hidden/c.txt", "needle");
  Find("needle");
  std::vector<Text> texts = host.RowTexts();
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<Text>{EnginePath(".hidden/c.txt"), EnginePath("sub/deep/a.txt")}));
}

TEST_F(SubfolderSearchTest, AFolderWithoutItsBackslashIsCompleted) {
  tree.AddFile("sub/a.txt", "needle");
  request.folder = tree.Root().substr(0, tree.Root().size() - 1);
  Find("needle");
  // The folder's own text is removed from the listed path, so the row joins back onto it.
  EXPECT_EQ(host.RowTexts(), std::vector<Text>{EnginePath("/sub/a.txt")});
}

TEST_F(SubfolderSearchTest, FoldersWithoutFilesStartNoWorker) {
  tree.AddFolder("a/b/c");
  tree.AddFolder("d");
  Find("needle");
  EXPECT_EQ(host.CountRows(), 0);
  EXPECT_TRUE(Part1Writes().empty());
  EXPECT_EQ(host.summary->found, 0);
  EXPECT_EQ(host.pumps, 5) << "one per folder: the root, a, a/b, a/b/c and d";
}

TEST_F(SubfolderSearchTest, AMissingFolderFindsNothing) {
  request.folder = tree.Path("missing/");
  Find("needle");
  EXPECT_EQ(host.CountRows(), 0);
  EXPECT_EQ(host.summary->found, 0);
}

TEST_F(SubfolderSearchTest, StopEndsTheWalkButScansTheFilesAlreadyPlaced) {
  for (int i = 1; i <= 7; ++i) tree.AddFile("f" + std::to_string(i) + ".txt", "needle");
  tree.AddFile("later/g.txt", "needle");
  request.thread_count_index = kFiveSlots;
  // Pressed while the first batch runs, which is once the fifth file has been met.
  host.on_pump = [&] {
    if (host.LastCount() == 5) host.PressStop();
  };
  Find("needle");
  // The batch of five, then the sixth file in slot 1; the seventh is fetched and dropped.
  EXPECT_EQ(host.CountRows(), 6);
  EXPECT_EQ(host.LastCount(), 6);
  EXPECT_FALSE(search->Stop().Requested());
  EXPECT_EQ(host.summary->found, 6);
}

// Links lead the walk to folders it walks anyway, or round in a loop: every file is still
// listed exactly once. A link into the searched tree is not followed (its target is listed under
// its own path); a link out of it is, once.
struct LinkCase {
  const char* name;
  std::vector<Text> files;                                // in the searched tree, all holding the pattern
  std::vector<Text> files_elsewhere;                      // in a tree outside it
  std::vector<std::pair<Text, Text>> links;               // in the searched tree: path, target in it
  std::vector<std::pair<Text, Text>> links_out;           // in the searched tree: path, target elsewhere
  std::vector<std::pair<Text, Text>> links_from_outside;  // elsewhere: path, target in the searched tree
  Text start;                                             // the folder searched, in the tree
  std::vector<Text> expected;
};

TEST_F(SubfolderSearchTest, EveryFileIsListedOnceWhateverTheLinksLeadTo) {
  const LinkCase cases[] = {
      {"a link back to the start", {"a.txt", "sub/b.txt"}, {}, {{"sub/loop", ""}}, {}, {}, "", {"a.txt", "sub/b.txt"}},
      {"a link to a folder walked after it", {"z/z.txt"}, {}, {{"a_link", "z"}}, {}, {}, "", {"z/z.txt"}},
      {"a link to a folder walked before it", {"a/a.txt"}, {}, {{"z_link", "a"}}, {}, {}, "", {"a/a.txt"}},
      {"a link to a folder elsewhere", {"a.txt"}, {"c.txt"}, {}, {{"out", ""}}, {}, "", {"a.txt", "out/c.txt"}},
      {"two links to one folder elsewhere", {}, {"c.txt"}, {}, {{"l1", ""}, {"l2", ""}}, {}, "", {"l2/c.txt"}},
      {"a loop inside the folder elsewhere",
       {},
       {"c.txt", "d/d.txt"},
       {},
       {{"out", ""}},
       {{"d/back", ""}},
       "",
       {"out/c.txt", "out/d/d.txt"}},
      {"a link from elsewhere back into the tree",
       {"sub/b.txt"},
       {"c.txt"},
       {},
       {{"out", ""}},
       {{"in", "<tree>sub"}},
       "",
       {"out/c.txt", "sub/b.txt"}},
      {"a link to the parent of the start",
       {"start/s.txt", "other.txt"},
       {},
       {{"start/up", ""}},
       {},
       {},
       "start",
       {"s.txt", "up/other.txt"}},
  };
  for (const LinkCase& c : cases) {
    TempTree searched;
    TempTree elsewhere;
    bool made = true;
    for (const Text& file : c.files) searched.AddFile(file, "needle");
    for (const Text& file : c.files_elsewhere) elsewhere.AddFile(file, "needle");
    for (const auto& [path, target] : c.links) made = made && searched.AddFolderLink(path, searched.Path(target));
    for (const auto& [path, target] : c.links_out) made = made && searched.AddFolderLink(path, elsewhere.Path(target));
    for (const auto& [path, target] : c.links_from_outside) {
      const Text in_tree = "<tree>";
      const Text to =
          target.starts_with(in_tree) ? searched.Path(target.substr(in_tree.size())) : elsewhere.Path(target);
      made = made && elsewhere.AddFolderLink(path, to);
    }
    if (!made) GTEST_SKIP() << "this system cannot make folder links";
    request.folder = searched.Path(c.start.empty() ? Text() : c.start + "/");
    Find("needle");
    std::vector<Text> texts = host.RowTexts();
    std::sort(texts.begin(), texts.end());
    std::vector<Text> expected;
    for (const Text& path : c.expected) expected.push_back(EnginePath(path));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(texts, expected) << c.name;
  }
}

// Folders are listed once each: the walk takes a folder's subfolders and files from one listing.
TEST_F(SubfolderSearchTest, ListsEachFolderOnce) {
  for (const char* file : {"r.txt", "A/a.txt", "A/A1/a1.txt", "B/b.txt", "B/B2/b2.txt"}) tree.AddFile(file, "needle");
  tree.AddFolder("C");
  std::map<Text, int> seen;
  EntryView count([&](const platform::DirEntry& entry) { ++seen[entry.name]; });
  const SeenThrough seen_through(*this, count);
  Find("needle");
  for (const char* name : {"r.txt", "A", "a.txt", "A1", "a1.txt", "B", "b.txt", "B2", "b2.txt", "C"}) {
    EXPECT_EQ(seen[name], 1) << name;
  }
  EXPECT_EQ(host.CountRows(), 5);
}

// The count of files met in part 1 is written at most every few milliseconds of the host's
// clock, and its last value is the number of files met, whatever the clock does.
TEST_F(SubfolderSearchTest, ThePart1CountEndsExactWhateverTheClock) {
  for (int folder = 0; folder < 3; ++folder) {
    for (int file = 0; file < 12; ++file) {
      tree.AddFile("d" + std::to_string(folder) + "/f" + std::to_string(file) + ".txt", "needle");
    }
  }
  request.thread_count_index = kFiveSlots;
  for (const int64_t step : {int64_t{0}, int64_t{1000}, int64_t{1000000}}) {
    host.micros_step = step;
    host.count_writes.clear();
    host.pumps = 0;
    Find("needle");
    EXPECT_EQ(host.LastCount(), 36) << "a clock step of " << step << " us";
    EXPECT_EQ(host.CountRows(), 36) << "a clock step of " << step << " us";
    if (step == 0) {
      // A clock that stands still: the first file is shown, then only the last count.
      EXPECT_EQ(Part1Writes(), (std::vector<std::pair<Text, std::size_t>>{{"1", 0}, {"36", 35}}));
      EXPECT_EQ(host.pumps, 1);
    }
  }
}

// While a batch's workers are held, the walk lists the files of the next batches, and the
// batch's wait comes by the window meanwhile.
TEST_F(SubfolderSearchTest, ListsAheadWhileABatchScans) {
  std::vector<Text> names;
  for (int i = 1; i <= 6; ++i) names.push_back("f" + std::to_string(i) + ".txt");
  for (int i = 1; i <= 4; ++i) names.push_back("g" + std::to_string(i) + ".txt");
  for (const Text& name : names) tree.AddFile((name.starts_with("g") ? "sub/" : "") + name, "needle");
  names.push_back("sub");
  std::set<Text> seen;
  EntryView count([&](const platform::DirEntry& entry) { seen.insert(entry.name); });
  const SeenThrough seen_through(*this, count);
  Gate scan;
  ScriptedStarter starter;
  starter.HoldThreadsAt(scan);
  workers = std::make_unique<WorkerPool>(starter.Starter(), 2);
  request.thread_count_index = kFiveSlots;
  bool listed_ahead = false;
  host.on_pump = [&, pumps = 0]() mutable {
    if (scan.IsOpen()) return;
    listed_ahead = std::all_of(names.begin(), names.end(), [&](const Text& name) { return seen.contains(name); });
    // Without listing ahead the wait would only sleep: let the batch go after a while anyway.
    if (listed_ahead || ++pumps == 200) scan.Open();
  };
  Find("needle");
  EXPECT_TRUE(listed_ahead) << "the whole tree was listed while the first batch was held";
  EXPECT_EQ(host.CountRows(), 10);
  EXPECT_EQ(host.LastCount(), 10);
  // Before the starter and the gate go.
  search.reset();
  workers.reset();
}

TEST(FolderLocation, NamesTheFolderNotThePath) {
  TempTree tree;
  tree.AddFolder("sub");
  const auto root = platform::LocateFolder(tree.Root());
  ASSERT_TRUE(root.has_value());
  EXPECT_TRUE(root->ends_with(kPathSeparator)) << *root;
  EXPECT_EQ(platform::LocateFolder(tree.Path("sub/../")), root);
  EXPECT_EQ(platform::LocateFolder(tree.Path("sub")), *root + "sub" + kPathSeparator) << "an ordinary subfolder";
  EXPECT_EQ(platform::LocateFolder(tree.Path("missing/")), std::nullopt);
  EXPECT_EQ(platform::LocateFolder(tree.AddFile("file.txt")), std::nullopt);
  if (tree.AddFolderLink("link", tree.Path("sub"))) {
    EXPECT_EQ(platform::LocateFolder(tree.Path("link")), platform::LocateFolder(tree.Path("sub"))) << "the target's";
  }
}

// A folder that cannot be listed is named with its reason, once, and the walk goes on; in the
// single-folder mode the folder searched is named.
TEST_F(SubfolderSearchTest, FoldersThatCannotBeListedAreNamed) {
  tree.AddFile("open/a.txt", "needle");
  tree.AddFile("shut/b.txt", "needle");
  tree.AddFile("c.txt", "needle");
  RefusingView view([](const Text& pattern) { return pattern.find("shut") != Text::npos; });
  const SeenThrough seen_through(*this, view);
  Find("needle");
  EXPECT_EQ(host.CountRows(), 2);
  using Failures = std::vector<std::pair<Text, Text>>;
  EXPECT_EQ(host.failures, (Failures{{tree.Path("shut/"), "refused by the test"}}));

  host.failures.clear();
  request.subfolders = false;
  request.folder = tree.Path("shut/");
  Find("needle");
  EXPECT_EQ(host.CountRows(), 0);
  EXPECT_EQ(host.failures, (Failures{{tree.Path("shut/"), "refused by the test"}}));
}

TEST_F(SubfolderSearchTest, ALateStopDoesNotEndTheNextSearch) {
  tree.AddFile("a.txt", "needle");
  tree.AddFile("b.txt", "needle");
  // Pressed during the final batch, after the driver's last test for a request.
  host.on_pump = [&] {
    if (host.LastCount() == 2) host.PressStop();
  };
  Find("needle");
  EXPECT_EQ(host.CountRows(), 2);
  EXPECT_TRUE(search->Stop().Requested()) << "no driver looked at it again";
  host.on_pump = nullptr;
  Find("needle");
  EXPECT_EQ(host.CountRows(), 2);
}

}  // namespace
}  // namespace vantrel::testing
