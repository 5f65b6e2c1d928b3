// The walk the subfolder driver takes: reading ahead changes nothing of what the driver sees.

#include "walk/folder_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "temp_tree.h"

namespace vantrel::testing {
namespace {

using Step = FolderWalk::Step;
using Steps = std::vector<std::pair<Step, Text>>;

// Every step of a walk, reading `ahead` steps ahead before each (0: never).
Steps WalkOf(const Text& start, std::size_t ahead) {
  FolderWalk walk(start, SystemFolders(), [](const Text&, const platform::SystemError&) {});
  Steps steps;
  for (;;) {
    // Reads ahead up to ahead times and stops early at the first false from ReadAhead. The loop
    // has no body.
    for (std::size_t i = 0; i < ahead && walk.ReadAhead(); ++i) {
    }
    Text path;
    const Step step = walk.Next(path);
    // Folder and done steps are recorded with an empty path, so walks are compared by kind and
    // order, with paths only for files.
    steps.emplace_back(step, step == Step::kFile ? path : Text());
    if (step == Step::kDone) return steps;
  }
}

TEST(FolderWalkTest, ReadingAheadGivesTheSameStepsInTheSameOrder) {
  TempTree tree;
  for (const char* file : {"r1.txt", "r2.txt", "A/a.txt", "A/A1/a1.txt", "B/b1.txt", "B/b2.txt", "B/B2/b.txt"}) {
    tree.AddFile(file);
  }
  tree.AddFolder("C/C1");
  const Steps plain = WalkOf(tree.Root(), 0);
  ASSERT_EQ(std::count_if(plain.begin(), plain.end(), [](const auto& step) { return step.first == Step::kFile; }), 7);
  // There are seven folder steps: the root, A, A/A1, B, B/B2, C and the empty C/C1.
  ASSERT_EQ(std::count_if(plain.begin(), plain.end(), [](const auto& step) { return step.first == Step::kFolder; }), 7);
  // kMaxAhead + 10 asks for more than the walk will hold, so the cap itself is tested.
  for (const std::size_t ahead : {std::size_t{1}, std::size_t{2}, std::size_t{5}, FolderWalk::kMaxAhead + 10}) {
    EXPECT_EQ(WalkOf(tree.Root(), ahead), plain) << ahead << " steps ahead";
  }
}

TEST(FolderWalkTest, ReadsAheadAFewBatchesAtMost) {
  TempTree tree;
  for (std::size_t i = 0; i < FolderWalk::kMaxAhead + 5; ++i) tree.AddFile("f" + std::to_string(i));
  FolderWalk walk(tree.Root(), SystemFolders(), [](const Text&, const platform::SystemError&) {});
  std::size_t taken = 0;
  while (walk.ReadAhead()) ++taken;
  // kMaxAhead + 5 files sit in one folder, so only the cap stops ReadAhead.
  EXPECT_EQ(taken, FolderWalk::kMaxAhead);
  Text path;
  // The first step is the start folder itself, and taking it frees room for one more read ahead.
  EXPECT_EQ(walk.Next(path), Step::kFolder);
  EXPECT_TRUE(walk.ReadAhead()) << "room again";
}

}  // namespace
}  // namespace vantrel::testing
