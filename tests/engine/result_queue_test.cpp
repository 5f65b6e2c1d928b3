// Rows handed from worker threads to the list's owner: each row taken exactly once, each
// putter's rows in its own order, and a wake asked for exactly when a take has work to do.
// Run under ThreadSanitizer in CI.

#include "search/result_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace vantrel::testing {
namespace {

TEST(ResultQueueTest, EveryRowIsTakenOnceAndEachTakeFollowsOneWake) {
  constexpr int kPutters = 4;
  constexpr int kRowsEach = 2000;
  ResultQueue queue;
  std::atomic<int> wakes{0};
  std::atomic<int> putters_done{0};
  std::vector<std::thread> putters;
  for (int p = 0; p < kPutters; ++p) {
    putters.emplace_back([&, p] {
      for (int r = 0; r < kRowsEach; ++r) {
        if (queue.Put(std::to_string(p) + ":" + std::to_string(r))) wakes.fetch_add(1);
      }
      putters_done.fetch_add(1);
    });
  }
  std::map<int, int> next_row;  // by putter
  int rows = 0;
  int takes_with_rows = 0;
  for (bool last = false; !last;) {
    last = putters_done.load() == kPutters;  // read before the take: no row can follow it
    const std::vector<Text> taken = queue.TakeAll();
    if (!taken.empty()) ++takes_with_rows;
    for (const Text& row : taken) {
      const std::size_t colon = row.find(':');
      const int putter = std::stoi(row.substr(0, colon));
      ASSERT_EQ(std::stoi(row.substr(colon + 1)), next_row[putter]++) << "putter " << putter;
      ++rows;
    }
  }
  for (std::thread& putter : putters) putter.join();
  EXPECT_EQ(rows, kPutters * kRowsEach);
  EXPECT_TRUE(queue.TakeAll().empty());
  EXPECT_EQ(wakes.load(), takes_with_rows) << "one wake for each take that found rows";
}

}  // namespace
}  // namespace vantrel::testing
