// stop_delay FOLDER_FIRST FOLDER_BATCH [RUNS]: how long Stop takes while a huge file is read.
//
// FOLDER_FIRST holds only a huge file (with the pattern "needle" at its very end), FOLDER_BATCH
// the same file among small ones. A search runs through the engine as the window runs it; a
// click on Stop is simulated 250 ms after the search began, and delivered by the next
// PumpMessages, as a real click is. Printed per case: the median and the largest time from the
// click to the end of the search (the summary written), in milliseconds.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "walk/find_entry.h"
#include "search/search_command.h"
#include "search/search_globals.h"
#include "search/search_host.h"
#include "text/text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#endif

namespace {

using vantrel::Text;

double NowMs() {
#ifdef _WIN32
  LARGE_INTEGER now{};
  LARGE_INTEGER frequency{};
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
#else
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
#endif
}

constexpr double kClickAfterMs = 250;

class ClickingHost : public vantrel::SearchHost {
 public:
  ClickingHost(bool subfolders, int32_t chunk_index) : subfolders_(subfolders), chunk_index_(chunk_index) {}

  int32_t ReadChunkSizeIndex() override { return chunk_index_; }
  int32_t ReadThreadCountIndex() override { return 4; }  // 20 threads, as the window starts
  bool IsTextMode() override { return true; }
  Text ReadTextPattern() override { return "needle"; }
  Text ReadHexPattern() override { return Text(); }
  bool IsIncludeSubfolders() override { return subfolders_; }
  void SetSearching(bool) override {}
  void SetStatusText(int32_t, const Text&) override {}
  void ClearResults() override { rows_ = 0; }
  void AppendResult(const Text&) override { ++rows_; }  // workers: a plain count suffices here
  int32_t CountResults() override { return rows_; }
  void PumpMessages() override {
    if (!clicked_ && NowMs() >= click_at_) {
      vantrel::StopRequested = 1;
      clicked_ = true;
    }
  }
  void Beep() override {}
  int32_t TickCount() override { return 0; }
  void SleepMs(int32_t) override {}

  // Returns the milliseconds from the click to the end of the search, or -1 when the search
  // ended before the click. A search that never handles its messages meanwhile sees the click
  // only after it has ended.
  double Run() {
    clicked_ = false;
    click_at_ = NowMs() + kClickAfterMs;
    vantrel::RunFindCommand(*this);
    const double end = NowMs();
    return end >= click_at_ ? end - click_at_ : -1;
  }

 private:
  const bool subfolders_;
  const int32_t chunk_index_;
  std::atomic<int32_t> rows_{0};
  bool clicked_ = false;
  double click_at_ = 0;
};

// With the system's separator, so that a Windows folder given with '/' is the same folder.
Text EngineFolder(std::string folder) {
  if (vantrel::kPathSeparator == '\\') std::replace(folder.begin(), folder.end(), '/', '\\');
  return vantrel::WithTrailingSeparator(folder);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: stop_delay FOLDER_FIRST FOLDER_BATCH [RUNS]\n");
    return 2;
  }
  const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
  vantrel::InitGlobals();
  vantrel::CounterLock = vantrel::CreateCounterLock();

  const Text first = EngineFolder(argv[1]);
  const Text batch = EngineFolder(argv[2]);
  {
    vantrel::FindHandle handle;
    if (vantrel::FindEntry(batch + "*.*", vantrel::kNonDirectoryEntries, handle).find("huge") != Text::npos) {
      std::fprintf(stderr, "stop_delay: the huge file comes first in %s; the batch case would not be one\n",
                   batch.c_str());
    }
  }
  struct Case {
    const char* name;
    Text folder;
    bool subfolders;
  };
  const Case cases[] = {
      {"single folder, huge first file (main thread)", first, false},
      {"single folder, huge file in a batch", batch, false},
      {"subfolders, huge file in a batch", batch, true},
  };
  std::printf("| case | chunk | median ms | max ms | rows listed |\n|---|---|---:|---:|---:|\n");
  for (const auto& [chunk_index, chunk_name] : {std::pair{0, "256K"}, std::pair{4, "10M"}}) {
    for (const Case& c : cases) {
      std::vector<double> delays;
      int32_t rows = 0;
      for (int r = 0; r < runs; ++r) {
        vantrel::SearchFolder = c.folder;
        ClickingHost host(c.subfolders, chunk_index);
        const double delay = host.Run();
        if (delay < 0) {
          std::fprintf(stderr, "stop_delay: %s ended before the click\n", c.name);
          return 1;
        }
        delays.push_back(delay);
        rows = host.CountResults();
      }
      if (std::getenv("STOP_DELAY_EACH") != nullptr) {
        for (const double d : delays) std::fprintf(stderr, "%s %s: %.1f\n", c.name, chunk_name, d);
      }
      std::sort(delays.begin(), delays.end());
      std::printf("| %s | %s | %.1f | %.1f | %d |\n", c.name, chunk_name, delays[delays.size() / 2], delays.back(),
                  rows);
    }
  }
  vantrel::FreeGlobals();
  return 0;
}
