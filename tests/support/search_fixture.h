#pragma once
// A fixture for whole searches: a fresh tree to search, a request as the window starts, a
// recording host and a pool of threads of the fixture's own.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "recording_host.h"
#include "search/search.h"
#include "temp_tree.h"
#include "workers/worker_pool.h"

namespace vantrel::testing {

// A request as the window starts (256K, 20 threads, text mode, no subfolders) for `folder`.
SearchRequest WindowRequest(const Text& folder);

class SearchTest : public ::testing::Test {
 protected:
  // Runs the find command with the request's settings and the text pattern given.
  FindOutcome Find(const Text& pattern) {
    request.patterns = {pattern};
    return RunRequest();
  }
  // Runs the request as it stands, as the find command does, and keeps the search in `search`,
  // where the test can look at it (also from on_pump, while it runs).
  FindOutcome RunRequest();
  SearchServices Services() {
    SearchServices services{*workers, host, host, *folders};
    services.piece_probe = piece_probe;
    return services;
  }

  // The search lists its folders through `view` while this lives.
  class SeenThrough {
   public:
    SeenThrough(SearchTest& test, FolderSource& view) : test_(test) { test_.folders = &view; }
    ~SeenThrough() { test_.folders = &SystemFolders(); }
    SeenThrough(const SeenThrough&) = delete;
    SeenThrough& operator=(const SeenThrough&) = delete;

   private:
    SearchTest& test_;
  };

  // The names the folder's enumeration gives, in its order, as the single-folder driver takes them.
  std::vector<Text> ListFiles(const Text& folder) const;

  TempTree tree;
  RecordingHost host;
  SearchRequest request = WindowRequest(tree.Root());
  std::unique_ptr<WorkerPool> workers = std::make_unique<WorkerPool>();
  FolderSource* folders = &SystemFolders();
  PieceProbe piece_probe;
  std::unique_ptr<Search> search;  // the last search run
};

inline constexpr int32_t kChunk1K = 5;
inline constexpr int32_t kChunk10M = 4;
inline constexpr int32_t kOneSlot = 0;
inline constexpr int32_t kFiveSlots = 2;

// The exit code of a fatal run-time error: -1 on Windows, its low byte elsewhere.
#ifdef _WIN32
inline constexpr int kFatalExitCode = -1;
#else
inline constexpr int kFatalExitCode = 255;
#endif

}  // namespace vantrel::testing
