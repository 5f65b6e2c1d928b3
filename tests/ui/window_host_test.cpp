// The window as a search sees it: rows from worker threads, the summary, the message pump, and
// the request read from the controls.

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "find_handler.h"
#include "message_pump.h"
#include "search/search_stop.h"
#include "window_fixture.h"

namespace vantrel::testing {
namespace {

using enum ControlId;

// Workers append rows from their threads without waiting for the main thread, which here
// handles no message at all until they are done; counting the rows then finds every one, once.
TEST_F(WindowTest, RowsFromWorkersNeverWaitForTheMainThreadAndAreAllCounted) {
  constexpr int kWorkers = 8;
  constexpr int kRowsEach = 25;
  std::atomic<int> finished{0};
  const HANDLE all_done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::vector<std::thread> worker_threads;
  for (int w = 0; w < kWorkers; ++w) {
    worker_threads.emplace_back([&, w] {
      for (int r = 0; r < kRowsEach; ++r) window->Host().Matched("w" + std::to_string(w) + "-" + std::to_string(r), 0);
      if (++finished == kWorkers) SetEvent(all_done);
    });
  }
  EXPECT_EQ(WaitForSingleObject(all_done, 20000), WAIT_OBJECT_0) << "a worker waited for the main thread";
  while (finished.load() < kWorkers) window->Host().PumpMessages();  // frees them when they do wait
  for (std::thread& worker : worker_threads) worker.join();
  CloseHandle(all_done);

  EXPECT_EQ(CountRows(), kWorkers * kRowsEach);
  std::vector<Text> expected;
  for (int w = 0; w < kWorkers; ++w) {
    for (int r = 0; r < kRowsEach; ++r) expected.push_back("w" + std::to_string(w) + "-" + std::to_string(r));
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(SortedRows(), expected);
}

// Rows a worker appends show up while the main thread handles its messages, also when they
// come faster than the list is redrawn (the second group waits for the list's next redraw).
TEST_F(WindowTest, RowsFromAWorkerAppearWhileTheMainThreadHandlesItsMessages) {
  std::vector<Text> expected;
  for (const char* group : {"first", "second"}) {
    std::thread worker([&] {
      for (int r = 0; r < 3; ++r) window->Host().Matched(Text(group) + std::to_string(r), 0);
    });
    worker.join();
    for (int r = 0; r < 3; ++r) expected.push_back(Text(group) + std::to_string(r));
    // Bounded: a row that never comes fails the test instead of hanging it.
    for (int round = 0; round < 100 && Rows().size() < expected.size(); ++round) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      window->Host().PumpMessages();
    }
    EXPECT_EQ(Rows(), expected) << group;
  }
}

TEST_F(WindowTest, ARowFromAWorkerAfterTheWindowIsGoneIsDropped) {
  DestroyWindow(Main());
  std::thread worker([&] { window->Host().Matched("late.txt", 0); });
  worker.join();  // returns: nothing waits for a window that is gone
  EXPECT_EQ(CountRows(), 0);
}

TEST_F(WindowTest, PumpHandlesWhatIsPendingAndLeavesTheQuitMessageQueued) {
  PostMessageA(Control(选择框_含子目录), BM_CLICK, 0, 0);
  PostQuitMessage(3);
  window->Host().PumpMessages();
  EXPECT_TRUE(IsChecked(选择框_含子目录)) << "the click before the quit message was handled";
  MSG quit{};
  ASSERT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "still queued for the loop";
  EXPECT_EQ(quit.wParam, 3u);
}

TEST_F(WindowTest, PumpWithAQuitMessageAlreadyPendingHandlesNothingMore) {
  PostQuitMessage(0);
  window->Host().PumpMessages();
  window->Host().PumpMessages();
  MSG quit{};
  EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(WindowTest, ClearingEmptiesTheListAndLeavesNoSelection) {
  for (const char* text : {"a", "b"}) window->Host().Matched(text, 0);
  ClickList(RowPoint(1));
  window->ClearRows();
  window->ClearRows();
  EXPECT_EQ(CountRows(), 0);
  EXPECT_EQ(SelectedRow(), -1);
}

TEST_F(WindowTest, LongRowsAreReadWhole) {
  const Text long_row = std::string(3000, 'x') + "汉字.txt";
  window->Host().Matched(long_row, 0);
  ClickList(RowPoint(0));
  EXPECT_EQ(StatusText(0), long_row);
}

TEST_F(WindowTest, SearchingSwapsTheFindAndStopButtons) {
  SearchStop stop;
  window->Host().Begin(stop);
  EXPECT_FALSE(IsEnabled(按钮_查找));
  EXPECT_TRUE(IsEnabled(按钮_停止));
  Click(按钮_停止);
  EXPECT_TRUE(stop.Requested()) << "Stop reaches the search that began";
  window->EndSearch();
  EXPECT_TRUE(IsEnabled(按钮_查找));
  EXPECT_FALSE(IsEnabled(按钮_停止));
}

TEST_F(WindowTest, TheSummaryIsWrittenInPartZeroAfterEveryRow) {
  struct Case {
    const char* name;
    int32_t elapsed;
    int32_t found;
    Text expected;
  };
  const Text head = "  搜索完毕，总耗时";
  const Text middle = "毫秒。找到文件总数";
  const Case cases[] = {
      {"37 ms, 5 rows", 37, 5, head + "37" + middle + "5"},
      {"nothing found at once", 0, 0, head + "0" + middle + "0"},
      {"a negative time", -10, 1, head + "-10" + middle + "1"},
  };
  for (const Case& c : cases) {
    window->SetPartText(1, "12");
    std::thread worker([&] {
      for (int32_t row = 0; row < c.found; ++row) window->Host().Matched("row" + std::to_string(row), 0);
    });
    worker.join();
    window->Host().Finish(c.elapsed, c.found);
    EXPECT_EQ(StatusText(0), c.expected) << c.name;
    EXPECT_EQ(static_cast<int32_t>(Rows().size()), c.found) << c.name << ": every row listed first";
    EXPECT_EQ(StatusText(1), "12") << c.name << ": part 1 untouched";
    window->ClearRows();
  }
}

TEST_F(WindowTest, TheRequestIsReadFromTheControls) {
  SearchRequest request = ui::ReadSearchRequest(*window, "C:\\data\\");
  EXPECT_EQ(request.folder, "C:\\data\\");
  EXPECT_EQ(request.chunk_size_index, 0);
  EXPECT_EQ(request.thread_count_index, 4);
  EXPECT_FALSE(request.hex);
  EXPECT_FALSE(request.subfolders);
  EXPECT_EQ(request.forms.size(), 1u);
  EXPECT_EQ(request.forms.front().encoding, Encoding::kAnsi) << "the code page's bytes";

  SendMessageA(Control(组合框_单线内存), CB_SETCURSEL, 5, 0);
  SendMessageA(Control(组合框_最大线程组), CB_SETCURSEL, 1, 0);
  Type(文本查找框, "文本");
  Type(进制查找框, "4C75");
  EXPECT_EQ(ui::ReadSearchRequest(*window, "C:\\").patterns, std::vector<Text>{"文本"}) << "the text mode's box";
  Click(单选框_16进制);
  Click(选择框_含子目录);
  request = ui::ReadSearchRequest(*window, "C:\\");
  EXPECT_EQ(request.chunk_size_index, 5);
  EXPECT_EQ(request.thread_count_index, 1);
  EXPECT_TRUE(request.hex);
  EXPECT_TRUE(request.subfolders);
  EXPECT_EQ(request.patterns, std::vector<Text>{"4C75"}) << "the hex mode's box";
}

}  // namespace
}  // namespace vantrel::testing
