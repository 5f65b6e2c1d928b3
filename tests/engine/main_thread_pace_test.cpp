// What the main thread does for the window while a search works is paced by its fine clock: the
// messages and the count of files met, each at most every few milliseconds, and the count's last
// value exact.

#include "search/main_thread_pace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording_host.h"

namespace vantrel::testing {
namespace {

constexpr int64_t kEvery = MainThreadPace::kEveryUs;

// What a test does to the pace, at the clock reading that comes with it.
enum class Act { kFile, kPump, kPumpNow, kShowCount };

struct PaceStep {
  Act act;
  int64_t at;  // microseconds
};

struct PaceCase {
  const char* name;
  std::vector<PaceStep> steps;
  std::vector<Text> counts_written;
  int pumps;
};

TEST(MainThreadPaceTest, HandsOverAndPumpsAtMostEveryFewMillisecondsAndEndsExact) {
  const PaceCase cases[] = {
      {"the first file is shown at once, the next ones once due",
       {{Act::kFile, 0}, {Act::kFile, 1000}, {Act::kFile, kEvery - 1}, {Act::kFile, kEvery}, {Act::kFile, kEvery + 1}},
       {"1", "4"},
       0},
      {"the end shows the exact count",
       {{Act::kFile, 0}, {Act::kFile, 10}, {Act::kFile, 20}, {Act::kShowCount, 30}},
       {"1", "3"},
       0},
      {"the end writes nothing when the count is shown already",
       {{Act::kFile, 0}, {Act::kShowCount, 10}, {Act::kShowCount, 20}},
       {"1"},
       0},
      {"no file, no count", {{Act::kPump, 0}, {Act::kShowCount, 10}}, {}, 1},
      {"pumps once due",
       {{Act::kPump, 0},
        {Act::kPump, 10},
        {Act::kPump, kEvery - 1},
        {Act::kPump, kEvery + 5},
        {Act::kPump, kEvery + 6}},
       {},
       2},
      {"input is handled at once, and the next pump waits from there",
       {{Act::kPump, 0},
        {Act::kPumpNow, 10},
        {Act::kPumpNow, 20},
        {Act::kPump, kEvery + 10},
        {Act::kPump, kEvery + 20}},
       {},
       4},
      {"a pump shows a count met meanwhile once due, so a wait never leaves it stale",
       {{Act::kFile, 0}, {Act::kFile, 10}, {Act::kPump, 20}, {Act::kPump, kEvery}, {Act::kPump, kEvery + 1}},
       {"1", "2"},
       1},
  };
  for (const PaceCase& c : cases) {
    RecordingHost host;
    MainThreadPace pace(host, host);
    host.micros_step = 0;
    for (const PaceStep& step : c.steps) {
      host.next_micros = step.at;
      switch (step.act) {
        case Act::kFile:
          pace.FileMet();
          break;
        case Act::kPump:
          pace.Pump();
          break;
        case Act::kPumpNow:
          pace.PumpNow();
          break;
        case Act::kShowCount:
          pace.ShowCount();
          break;
      }
    }
    std::vector<Text> written;
    for (const CountWrite& write : host.count_writes) written.push_back(std::to_string(write.count));
    EXPECT_EQ(written, c.counts_written) << c.name;
    EXPECT_EQ(host.pumps, c.pumps) << c.name;
  }
}

}  // namespace
}  // namespace vantrel::testing
