// The worker pool: no job is lost, whatever the interleaving and however thread starts fail,
// and whole searches list every matching file every time.

#include "workers/worker_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "search_fixture.h"
#include "thread_seams.h"

namespace vantrel::testing {
namespace {

// Jobs published straight to a pool record their number here.
class JobLog {
 public:
  std::function<void()> Job(int32_t number) {
    return [this, number] { Ran(number); };
  }
  void Ran(int32_t number) {
    {
      const std::lock_guard<std::mutex> guard(mutex_);
      ran_.push_back(number);
    }
    changed_.notify_all();
  }
  void WaitFor(int32_t number) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return std::find(ran_.begin(), ran_.end(), number) != ran_.end(); });
  }
  std::vector<int32_t> Ran() {
    const std::lock_guard<std::mutex> guard(mutex_);
    return ran_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<int32_t> ran_;
};

// A wait with nothing of its own to do, that counts how often it came by.
class CountingDuties final : public WaitDuties {
 public:
  bool WorkMeanwhile() override { return false; }
  void ComeBy(bool) override { ++visits; }
  bool WakesForInput() const override { return false; }
  int visits = 0;
};

// The interleaving that can lose a file: the pool's only thread has run its job, found nothing
// more and is on its way to park, when the next jobs are published and no further thread can be
// started. The first takes the thread that is looking again without a wake; the second asks for
// a thread of its own, which fails. Neither may be withdrawn: both wait for that thread.
TEST(WorkerPoolTest, AJobPublishedWhileTheOnlyThreadGoesIdleIsTaken) {
  JobLog log;
  Gate going_idle;
  Gate go_on;
  std::atomic<int> idle_times{0};
  ScriptedStarter starter([](int attempt) { return attempt > 1; });
  {
    WorkerPool pool(starter.Starter(), 2, [&](PoolPoint point) {
      if (point != PoolPoint::kGoingIdle || idle_times.fetch_add(1) != 0) return;
      going_idle.Open();
      go_on.Wait();
    });
    Batch batch(pool);
    ASSERT_TRUE(batch.Publish(log.Job(1)));
    going_idle.Wait();
    const bool published = batch.Publish(log.Job(2));
    const int attempts_first = starter.Attempts();
    const bool published_too = batch.Publish(log.Job(3));
    const int attempts = starter.Attempts();
    go_on.Open();
    EXPECT_TRUE(published) << "withdrawn while its thread was on its way to park";
    EXPECT_EQ(attempts_first, 1) << "the thread looking again takes it without a start";
    EXPECT_TRUE(published_too) << "withdrawn while its thread was on its way to park";
    EXPECT_EQ(attempts, 2) << "the third job asked for a thread of its own";
    CountingDuties duties;
    batch.Wait(duties);
  }
  EXPECT_EQ(log.Ran(), (std::vector<int32_t>{1, 2, 3}));
}

TEST(WorkerPoolTest, AJobNoThreadCanRunIsWithdrawnAndTheNextStartsAThread) {
  JobLog log;
  ScriptedStarter starter([](int attempt) { return attempt == 1; });
  {
    WorkerPool pool(starter.Starter(), 1);
    Batch batch(pool);
    EXPECT_FALSE(batch.Publish(log.Job(1)));
    EXPECT_TRUE(batch.Publish(log.Job(2)));
    CountingDuties duties;
    batch.Wait(duties);  // does not wait for the withdrawn job
  }
  EXPECT_EQ(log.Ran(), std::vector<int32_t>{2});
}

// One runner is busy with a job that reads nothing until its gate opens, as a reader stuck on a
// slow disk: the wait sees little being read and gives each job waiting behind it a thread of
// its own.
TEST(WorkerPoolTest, JobsWaitingBehindAStuckReaderGetThreadsOfTheirOwn) {
  JobLog log;
  Gate disk;
  {
    WorkerPool pool(platform::StartThread, 1);
    Batch stuck(pool);
    Batch behind(pool);
    ASSERT_TRUE(stuck.Publish([&] {
      disk.Wait();
      log.Ran(1);
    }));
    ASSERT_TRUE(behind.Publish(log.Job(2)));
    ASSERT_TRUE(behind.Publish(log.Job(3)));
    // Returns only once jobs 2 and 3 have run, while job 1 is still stuck.
    CountingDuties duties;
    behind.Wait(duties);
    EXPECT_GE(duties.visits, 1);
    disk.Open();
    stuck.Wait(duties);
  }
  EXPECT_EQ(log.Ran(), (std::vector<int32_t>{2, 3, 1}));
}

// A wait returns only once its own batch's jobs have run, whatever other batches do; every
// job of a batch has finished when its wait returns.
TEST(WorkerPoolTest, EachWaitEndsWithItsOwnBatch) {
  constexpr int kRounds = 200;
  WorkerPool pool(platform::StartThread, 3);
  std::atomic<int> done_a{0};
  std::atomic<int> done_b{0};
  const auto waiter = [&pool](std::atomic<int>& done) {
    for (int round = 1; round <= kRounds; ++round) {
      Batch batch(pool);
      for (int job = 0; job < 3; ++job) ASSERT_TRUE(batch.Publish([&done] { done.fetch_add(1); }));
      CountingDuties duties;
      batch.Wait(duties);
      ASSERT_EQ(done.load(), 3 * round);
    }
  };
  std::thread other(waiter, std::ref(done_b));
  waiter(done_a);
  other.join();
}

class PoolSearchTest : public SearchTest {
 protected:
  // Files f1 ... fN holding the pattern, and one that does not.
  void AddFiles(int matching) {
    for (int i = 1; i <= matching; ++i) tree.AddFile("f" + std::to_string(i) + ".txt", "needle");
    tree.AddFile("other.txt", "no");
  }

  std::vector<Text> SortedRows() const {
    std::vector<Text> rows = host.RowTexts();
    std::sort(rows.begin(), rows.end());
    return rows;
  }
};

struct StartCase {
  const char* name;
  ScriptedStarter::Rule fails;
  int on_main;        // how many of the first jobs published no thread could take; -1: all
  bool held = false;  // threads wait until the batch's wait has begun
};

// Single folder: the first file on the main thread, then a batch of five and one of one.
// Subfolders: a batch of five, then the final one of two. Only while no thread exists can a job
// find no thread: every failed start before the first that succeeds sends its file to the main
// thread, later ones nothing. Every matching file is listed whatever fails.
TEST_F(PoolSearchTest, FilesNoThreadCouldTakeAreScannedOnTheMainThread) {
  AddFiles(7);
  const std::vector<Text> order = [&] {
    std::vector<Text> names = ListFiles(tree.Root());
    names.erase(std::find(names.begin(), names.end(), "other.txt"));
    return names;
  }();
  std::vector<Text> every = order;
  std::sort(every.begin(), every.end());
  request.thread_count_index = kFiveSlots;
  const StartCase cases[] = {
      {"every start succeeds", nullptr, 0},
      {"the first start fails", [](int attempt) { return attempt == 1; }, 1},
      {"every second start fails", [](int attempt) { return attempt % 2 == 0; }, 0},
      {"every odd start fails", [](int attempt) { return attempt % 2 == 1; }, 1},
      {"every start fails", [](int) { return true; }, -1},
      {"the first thread starts late, no other starts", [](int attempt) { return attempt > 1; }, 0, true},
  };
  for (const StartCase& c : cases) {
    for (const bool subfolders : {false, true}) {
      ScriptedStarter starter(c.fails);
      Gate begun;
      if (c.held) starter.HoldThreadsAt(begun);
      workers = std::make_unique<WorkerPool>(starter.Starter(), 2);
      request.subfolders = subfolders;
      host.on_pump = [&, pumps = 0]() mutable {
        if (++pumps == 6) begun.Open();
      };
      Find("needle");
      host.on_pump = nullptr;
      begun.Open();

      // Published in enumeration order, but for the single folder's first file.
      const std::size_t first_job = subfolders ? 0 : 1;
      const std::size_t on_main = c.on_main < 0 ? order.size() - first_job : static_cast<std::size_t>(c.on_main);
      std::vector<Text> expected_on_main(order.begin(),
                                         order.begin() + static_cast<std::ptrdiff_t>(first_job + on_main));
      std::sort(expected_on_main.begin(), expected_on_main.end());
      std::vector<Text> rows_on_main;
      for (const Row& row : host.Rows()) {
        if (row.from_main_thread) rows_on_main.push_back(row.text);
      }
      std::sort(rows_on_main.begin(), rows_on_main.end());
      EXPECT_EQ(SortedRows(), every) << c.name << ", subfolders " << subfolders;
      EXPECT_EQ(rows_on_main, expected_on_main) << c.name << ", subfolders " << subfolders;
      EXPECT_FALSE(host.Searching()) << c.name << ", subfolders " << subfolders;
      search.reset();
      workers.reset();
    }
  }
}

struct StressCase {
  const char* name;
  int32_t thread_count_index;
  int32_t runners;
};

// Many small searches, each listing every matching file; run under ThreadSanitizer in CI.
TEST_F(PoolSearchTest, EveryMatchingFileIsListedInEverySearch) {
  constexpr int kSearches = 30;
  AddFiles(24);
  tree.AddFile("sub/g.txt", "needle");
  std::vector<Text> in_folder;
  for (int i = 1; i <= 24; ++i) in_folder.push_back("f" + std::to_string(i) + ".txt");
  std::sort(in_folder.begin(), in_folder.end());
  std::vector<Text> in_tree = in_folder;
  in_tree.push_back(EnginePath("sub/g.txt"));

  const StressCase cases[] = {
      {"1 slot", 0, WorkerPool::ProcessorCount()},
      {"2 slots", 1, WorkerPool::ProcessorCount()},
      {"20 slots", 4, WorkerPool::ProcessorCount()},
      {"20 slots, 20 threads", 4, 20},
  };
  for (const StressCase& c : cases) {
    ScriptedStarter starter;
    workers = std::make_unique<WorkerPool>(starter.Starter(), c.runners);
    request.thread_count_index = c.thread_count_index;
    for (int round = 0; round < kSearches; ++round) {
      const bool subfolders = round % 2 == 1;
      request.subfolders = subfolders;
      Find("needle");
      const std::vector<Text>& expected = subfolders ? in_tree : in_folder;
      ASSERT_EQ(SortedRows(), expected) << c.name << ", search " << round << ", subfolders " << subfolders;
    }
    search.reset();
    workers.reset();
    EXPECT_LE(starter.Started(), WorkerPool::kMaxThreads) << c.name;
  }
}

}  // namespace
}  // namespace vantrel::testing
