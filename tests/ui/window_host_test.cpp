// The window's side of SearchHost: rows from worker threads and the message pump.

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "message_pump.h"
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
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&, w] {
      for (int r = 0; r < kRowsEach; ++r)
        window->Host().AppendResult("w" + std::to_string(w) + "-" + std::to_string(r));
      if (++finished == kWorkers) SetEvent(all_done);
    });
  }
  EXPECT_EQ(WaitForSingleObject(all_done, 20000), WAIT_OBJECT_0) << "a worker waited for the main thread";
  while (finished.load() < kWorkers) window->Host().PumpMessages();  // frees them when they do wait
  for (std::thread& worker : workers) worker.join();
  CloseHandle(all_done);

  EXPECT_EQ(window->Host().CountResults(), kWorkers * kRowsEach);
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
      for (int r = 0; r < 3; ++r) window->Host().AppendResult(Text(group) + std::to_string(r));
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
  std::thread worker([&] { window->Host().AppendResult("late.txt"); });
  worker.join();  // returns: nothing waits for a window that is gone
  EXPECT_EQ(window->Host().CountResults(), 0);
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
  for (const char* text : {"a", "b"}) window->Host().AppendResult(text);
  ClickList(RowPoint(1));
  window->Host().ClearResults();
  window->Host().ClearResults();
  EXPECT_EQ(window->Host().CountResults(), 0);
  EXPECT_EQ(SelectedRow(), -1);
}

TEST_F(WindowTest, LongRowsAreReadWhole) {
  const Text long_row = std::string(3000, 'x') + "汉字.txt";
  window->Host().AppendResult(long_row);
  ClickList(RowPoint(0));
  EXPECT_EQ(StatusText(0), long_row);
}

TEST_F(WindowTest, SearchingSwapsTheFindAndStopButtons) {
  window->Host().SetSearching(true);
  EXPECT_FALSE(IsEnabled(按钮_查找));
  EXPECT_TRUE(IsEnabled(按钮_停止));
  window->Host().SetSearching(false);
  EXPECT_TRUE(IsEnabled(按钮_查找));
  EXPECT_FALSE(IsEnabled(按钮_停止));
}

TEST_F(WindowTest, SettingsAreReadFromTheControls) {
  SearchHost& host = window->Host();
  EXPECT_EQ(host.ReadChunkSizeIndex(), 0);
  EXPECT_EQ(host.ReadThreadCountIndex(), 4);
  EXPECT_TRUE(host.IsTextMode());
  EXPECT_FALSE(host.IsIncludeSubfolders());

  SendMessageA(Control(组合框_单线内存), CB_SETCURSEL, 5, 0);
  SendMessageA(Control(组合框_最大线程组), CB_SETCURSEL, 1, 0);
  Click(单选框_16进制);
  Click(选择框_含子目录);
  Type(文本查找框, "文本");
  Type(进制查找框, "4C75");
  EXPECT_EQ(host.ReadChunkSizeIndex(), 5);
  EXPECT_EQ(host.ReadThreadCountIndex(), 1);
  EXPECT_FALSE(host.IsTextMode());
  EXPECT_TRUE(host.IsIncludeSubfolders());
  EXPECT_EQ(host.ReadTextPattern(), "文本") << "a disabled box is still read";
  EXPECT_EQ(host.ReadHexPattern(), "4C75");
}

}  // namespace
}  // namespace vantrel::testing
