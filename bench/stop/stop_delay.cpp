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

#include "search/search.h"
#include "text/text.h"
#include "walk/find_entry.h"
#include "workers/worker_pool.h"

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

// A search's sink and main thread: rows are counted, and the click on Stop is delivered by the
// first PumpMessages after its time, as a real click is.
class ClickingHost : public vantrel::SearchSink, public vantrel::MainThread {
 public:
  void Begin(vantrel::SearchStop& stop) override {
    stop_ = &stop;
    rows_ = 0;
  }
  bool Matched(const Text&, std::size_t) override {
    ++rows_;
    return true;
  }
  void Failed(const Text&, const Text&) override {}
  void FilesMet(int32_t) override {}
  void Finish(int32_t, int32_t) override {}

  void PumpMessages() override {
    if (!clicked_ && NowMs() >= click_at_) {
      stop_->Request();
      clicked_ = true;
    }
  }
  bool HandlesInput() const override { return false; }
  void Beep() override {}

  // Returns the milliseconds from the click to the end of the search, or -1 when the search
  // ended before the click. A search that never handles its messages meanwhile sees the click
  // only after it has ended.
  double Run(vantrel::WorkerPool& workers, const vantrel::SearchRequest& request) {
    clicked_ = false;
    click_at_ = NowMs() + kClickAfterMs;
    vantrel::RunFindCommand(request, {workers, *this, *this});
    const double end = NowMs();
    return end >= click_at_ ? end - click_at_ : -1;
  }

  int32_t Rows() const { return rows_; }

 private:
  std::atomic<int32_t> rows_{0};
  vantrel::SearchStop* stop_ = nullptr;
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
  vantrel::WorkerPool workers;

  const Text first = EngineFolder(argv[1]);
  const Text batch = EngineFolder(argv[2]);
  {
    vantrel::FindHandle handle(vantrel::SystemFolders());
    if (vantrel::FindEntry(batch + "*.*", handle).find("huge") != Text::npos) {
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
        vantrel::SearchRequest request;
        request.folder = c.folder;
        request.patterns = {"needle"};
        request.subfolders = c.subfolders;
        request.chunk_size_index = chunk_index;  // with 20 threads, as the window starts
        ClickingHost host;
        const double delay = host.Run(workers, request);
        if (delay < 0) {
          std::fprintf(stderr, "stop_delay: %s ended before the click\n", c.name);
          return 1;
        }
        delays.push_back(delay);
        rows = host.Rows();
      }
      if (std::getenv("STOP_DELAY_EACH") != nullptr) {
        for (const double d : delays) std::fprintf(stderr, "%s %s: %.1f\n", c.name, chunk_name, d);
      }
      std::sort(delays.begin(), delays.end());
      std::printf("| %s | %s | %.1f | %.1f | %d |\n", c.name, chunk_name, delays[delays.size() / 2], delays.back(),
                  rows);
    }
  }
  return 0;
}
