// Two searches at the same time in one process, on one pool of threads: each has its own
// request, sink, folder and stop state, and lists exactly its own files. Run under
// ThreadSanitizer in CI.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "recording_host.h"
#include "search/search.h"
#include "search_fixture.h"
#include "temp_tree.h"
#include "workers/worker_pool.h"

namespace vantrel::testing {
namespace {

// `count` files holding `mine`, and as many holding only the other search's pattern, spread over
// a few folders; returns the paths of the first kind as a search of the tree lists them.
std::vector<Text> AddFiles(TempTree& tree, int count, const Text& mine, const Text& theirs) {
  std::vector<Text> listed;
  for (int i = 0; i < count; ++i) {
    const Text folder = "d" + std::to_string(i % 4) + "/";
    tree.AddFile(folder + "m" + std::to_string(i) + ".txt", "x " + mine + " x");
    tree.AddFile(folder + "t" + std::to_string(i) + ".txt", "x " + theirs + " x");
    listed.push_back(EnginePath(folder + "m" + std::to_string(i) + ".txt"));
  }
  std::sort(listed.begin(), listed.end());
  return listed;
}

std::vector<Text> Sorted(std::vector<Text> texts) {
  std::sort(texts.begin(), texts.end());
  return texts;
}

TEST(ReentrancyTest, TwoSearchesAtOnceEachListTheirOwnFiles) {
  constexpr int kFiles = 40;
  constexpr int kStopAfter = 7;  // files met by the stopped search when Stop is pressed
  TempTree alpha_tree;
  TempTree beta_tree;
  const std::vector<Text> alpha_files = AddFiles(alpha_tree, kFiles, "alpha", "beta");
  const std::vector<Text> beta_files = AddFiles(beta_tree, kFiles, "beta", "alpha");
  WorkerPool workers(platform::StartThread, 3);

  for (int round = 0; round < 10; ++round) {
    SearchRequest alpha = WindowRequest(alpha_tree.Root());
    alpha.patterns = {"alpha"};
    alpha.subfolders = true;
    alpha.thread_count_index = kFiveSlots;
    SearchRequest beta = WindowRequest(beta_tree.Root());
    beta.patterns = {"beta"};
    beta.subfolders = true;
    beta.thread_count_index = kOneSlot;

    RecordingHost alpha_host;
    RecordingHost beta_host;
    beta_host.on_pump = [&beta_host] {
      if (beta_host.LastCount() == kStopAfter) beta_host.PressStop();
    };
    std::thread beta_thread([&] { RunFindCommand(beta, {workers, beta_host, beta_host}); });
    RunFindCommand(alpha, {workers, alpha_host, alpha_host});
    beta_thread.join();

    EXPECT_EQ(Sorted(alpha_host.RowTexts()), alpha_files) << "round " << round;
    EXPECT_EQ(alpha_host.summary, (Summary{alpha_host.summary->elapsed_ms, kFiles})) << "round " << round;
    // Stopped half-way: some of its own files, and only those.
    const std::vector<Text> beta_rows = Sorted(beta_host.RowTexts());
    EXPECT_FALSE(beta_rows.empty()) << "round " << round;
    EXPECT_LT(beta_rows.size(), beta_files.size()) << "round " << round;
    EXPECT_TRUE(std::includes(beta_files.begin(), beta_files.end(), beta_rows.begin(), beta_rows.end()))
        << "round " << round << ": only its own files";
    EXPECT_EQ(beta_host.summary->found, static_cast<int32_t>(beta_rows.size())) << "round " << round;
  }
}

}  // namespace
}  // namespace vantrel::testing
