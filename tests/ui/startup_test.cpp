// Start-up and shutdown: the program folder, the priority, a window that cannot be made, and
// the built program run as a process of its own.

#include "startup.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "main_window.h"
#include "named_rows.h"
#include "program_controls.h"
#include "program_entry.h"
#include "program_folder.h"
#include "search_fixture.h"
#include "temp_tree.h"
#include "text/text_encoding.h"
#include "workers/worker_pool.h"

namespace vantrel::testing {
namespace {

using testing::PrintTo;

struct FolderCase {
  const char* name;
  Text module_path;
  std::optional<Text> expected;
};

class FolderOfProgramTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(FolderOfProgramTest, CutsBeforeTheLastBackslash) {
  EXPECT_EQ(app::FolderOfProgram(GetParam().module_path), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, FolderOfProgramTest,
                         ::testing::Values(FolderCase{"Plain", "C:\\tools\\Vantrel.exe", "C:\\tools"},
                                           FolderCase{"Chinese", "C:\\工具\\查找\\Vantrel.exe", "C:\\工具\\查找"},
                                           // 乗's GBK form ends in 0x5C, which never mattered to UTF-8.
                                           FolderCase{"FolderWhoseGbkFormEndsIn5C", "C:\\乗\\Vantrel.exe", "C:\\乗"},
                                           FolderCase{"OutsideTheCodePage", "C:\\한글\\😀\\Vantrel.exe", "C:\\한글\\😀"},
                                           FolderCase{"DriveRootKeepsItsBackslash", "C:\\Vantrel.exe", "C:\\"},
                                           FolderCase{"NoBackslash", "Vantrel.exe", std::nullopt},
                                           FolderCase{"Empty", "", std::nullopt}),
                         [](const auto& test) { return std::string(test.param.name); });

Text CurrentDirectory() {
  wchar_t buffer[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, buffer);
  return Utf8FromWide(buffer);
}

TEST(StartupTest, TheProgramsOwnFolderBecomesCurrent) {
  const Text before = CurrentDirectory();
  TempTree elsewhere;
  ASSERT_TRUE(SetCurrentDirectoryW(WideFromUtf8(elsewhere.AddFolder("한글")).c_str()));
  app::MakeProgramFolderCurrent();
  const Text now = CurrentDirectory();
  SetCurrentDirectoryW(WideFromUtf8(before).c_str());

  wchar_t module[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, module, MAX_PATH);
  EXPECT_EQ(now, *app::FolderOfProgram(Utf8FromWide(module)));
}

struct PriorityCase {
  const char* name;
  uint32_t asked;
  DWORD expected;
};

class PriorityTest : public ::testing::TestWithParam<PriorityCase> {
 protected:
  void TearDown() override { SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS); }
};

TEST_P(PriorityTest, ZeroStandsForRealTime) {
  app::SetProcessPriority(GetParam().asked);
  EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Classes, PriorityTest,
                         ::testing::Values(PriorityCase{"Zero", 0, REALTIME_PRIORITY_CLASS},
                                           PriorityCase{"RealTime", REALTIME_PRIORITY_CLASS, REALTIME_PRIORITY_CLASS},
                                           PriorityCase{"StartClass", app::kStartPriorityClass, HIGH_PRIORITY_CLASS}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(StartupTest, AWindowThatCannotBeCreatedIsFatal) {
  EXPECT_EXIT(app::ProgramEntry([](WorkerPool&) { return std::unique_ptr<ui::MainWindow>(); }),
              ::testing::ExitedWithCode(kFatalExitCode), "载入启动窗口失败");
}

// ------------------------------------------------- the built program as a process ----

// The program's path as Windows sees it: under Wine the build's Unix path lies on Z:.
Text ProgramPath() {
  Text path = VANTREL_EXE_PATH;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  if (path.starts_with("\\")) path = "Z:" + path;
  return path;
}

class RunningProgram {
 public:
  // Started from `folder`, with no handles of ours inherited.
  explicit RunningProgram(const Text& folder) {
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    Text command = "\"" + ProgramPath() + "\"";
    started_ = CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                              &process_) != FALSE;
  }
  ~RunningProgram() {
    if (!started_) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 99);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  bool Started() const { return started_; }

  // The program's main window, once it has one; null when the process ended without.
  HWND MainWindow() {
    WaitForInputIdle(process_.hProcess, INFINITE);
    for (;;) {
      Search search{process_.dwProcessId, nullptr};
      EnumWindows(FindMain, reinterpret_cast<LPARAM>(&search));
      if (search.found != nullptr) return search.found;
      if (WaitForSingleObject(process_.hProcess, 10) == WAIT_OBJECT_0) return nullptr;
    }
  }

  DWORD WaitForExitCode() { return *WaitForExitCode(INFINITE); }

  // None when the process still runs after `milliseconds`.
  std::optional<DWORD> WaitForExitCode(DWORD milliseconds) {
    if (WaitForSingleObject(process_.hProcess, milliseconds) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
  }

 private:
  struct Search {
    DWORD process_id;
    HWND found;
  };
  static BOOL CALLBACK FindMain(HWND window, LPARAM raw) {
    auto& search = *reinterpret_cast<Search*>(raw);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t class_name[64] = {};
    GetClassNameW(window, class_name, 64);
    if (owner != search.process_id || std::wstring_view(class_name) != ui::kMainWindowClassName ||
        !IsWindowVisible(window)) {
      return TRUE;
    }
    search.found = window;
    return FALSE;
  }

  PROCESS_INFORMATION process_{};
  bool started_ = false;
};

TEST(ProgramProcessTest, StartsFromAnotherFolderAndExitsWithZeroWhenClosed) {
  TempTree elsewhere;
  RunningProgram program(elsewhere.Root());
  ASSERT_TRUE(program.Started()) << ProgramPath();
  const HWND main = program.MainWindow();
  ASSERT_NE(main, nullptr) << "the program ended without showing its window";
  wchar_t caption[128] = {};
  GetWindowTextW(main, caption, 128);
  EXPECT_TRUE(Utf8FromWide(caption).starts_with("Vantrel-作者Ombrin QQ：")) << Utf8FromWide(caption);
  PostMessageA(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.WaitForExitCode(), 0u);
}

struct CloseCase {
  const char* name;
  bool subfolders;
  bool huge_file;  // a file far too large to be read before the test gives up
};

class ProgramProcessSearchTest : public ::testing::TestWithParam<CloseCase> {};

// The close arrives at the search's first look at its messages, while it still has most of the
// tree to walk, or is reading a four-tebibyte file: as the first file on the main thread, or in
// a worker's batch. Reading that file takes many minutes, so a program that ends within the
// minute allowed has stopped its search early.
TEST_P(ProgramProcessSearchTest, ClosingDuringASearchExitsWithZero) {
  constexpr uint64_t kHugeSize = 4ull << 40;
  constexpr DWORD kAllowedMs = 60000;
  TempTree tree;
  if (GetParam().huge_file) tree.AddSparseFile("huge.bin", kHugeSize, kHugeSize - 6, "needle");
  if (GetParam().subfolders) {
    for (int folder = 0; folder < 20; ++folder) {
      for (int file = 0; file < 20; ++file) {
        tree.AddFile("d" + std::to_string(folder) + "\\f" + std::to_string(file) + ".txt", "needle");
      }
    }
  }
  RunningProgram program(tree.Root());
  ASSERT_TRUE(program.Started()) << ProgramPath();
  const HWND main = program.MainWindow();
  ASSERT_NE(main, nullptr);
  const std::wstring root = WideFromUtf8(tree.Root());
  SendMessageW(FindProgramControl(main, ui::ControlId::编辑框_目录路径), WM_SETTEXT, 0,
               reinterpret_cast<LPARAM>(root.c_str()));
  SendMessageA(FindProgramControl(main, ui::ControlId::文本查找框), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("needle"));
  SendMessageA(FindProgramControl(main, ui::ControlId::组合框_最大线程组), CB_SETCURSEL, 0, 0);
  if (GetParam().subfolders) {
    SendMessageA(FindProgramControl(main, ui::ControlId::选择框_含子目录), BM_SETCHECK, BST_CHECKED, 0);
  }
  PostMessageA(FindProgramControl(main, ui::ControlId::按钮_查找), BM_CLICK, 0, 0);
  PostMessageA(main, WM_CLOSE, 0, 0);
  const std::optional<DWORD> code = program.WaitForExitCode(kAllowedMs);
  ASSERT_TRUE(code.has_value()) << "still searching a minute after the close";
  EXPECT_EQ(*code, 0u);
}

INSTANTIATE_TEST_SUITE_P(Searches, ProgramProcessSearchTest,
                         ::testing::Values(CloseCase{"SubfoldersOfSmallFiles", true, false},
                                           CloseCase{"AHugeFirstFile", false, true},
                                           CloseCase{"AHugeFileInTheBatch", true, true}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace vantrel::testing
