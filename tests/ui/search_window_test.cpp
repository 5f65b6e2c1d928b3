// Whole searches started from the window: the folder box, the pattern boxes and the settings
// go in, rows and the summary come back in the real list and status bar.

#include <windows.h>
// commctrl.h needs the types of windows.h first.
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "named_rows.h"
#include "ui_texts.h"
#include "window_fixture.h"

namespace vantrel::testing {
namespace {

using testing::PrintTo;

using enum ControlId;
using ui::kSummaryMiddle;
using ui::kSummaryStart;
using ui::kUnsearchablePatternHint;

// Status text expected after a search that never started; it is compared byte for byte, leading
// spaces included.
constexpr char kStartHint[] = "  请先选择需要查找的目录，进行相应设置后点击查找按钮。";

// The summary's file count, after checking the text around the two numbers; -1 when the
// text is no summary.
int SummaryCount(const Text& status) {
  if (!status.starts_with(kSummaryStart)) return -1;
  const std::size_t middle = status.find(kSummaryMiddle);
  if (middle == Text::npos) return -1;
  // The elapsed part runs from the end of kSummaryStart to kSummaryMiddle. The -1 drops the
  // terminating null that sizeof counts for a character array. For kSummaryStart + "0.5" +
  // kSummaryMiddle + "3", elapsed is "0.5" and count is "3".
  const Text elapsed = status.substr(sizeof(kSummaryStart) - 1, middle - (sizeof(kSummaryStart) - 1));
  const Text count = status.substr(middle + sizeof(kSummaryMiddle) - 1);
  // Only a non-empty elapsed part and a count made of digits alone reach std::stoi. A count of
  // "3x" or "3 " gives -1 rather than 3.
  if (elapsed.empty() || count.empty() || count.find_first_not_of("0123456789") != Text::npos) return -1;
  return std::stoi(count);
}

// The tree holds seven files on three levels: four in the root, two in sub and one in sub\deep.
// Five of them hold the pattern: a.txt, b.bin, 文件.txt, sub\d.txt and sub\deep\e.txt. Three of
// those five lie in the root.
class SearchWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    tree.AddFile("a.txt", "xx needle yy");
    // The length is given so the leading zero byte is kept; built from the literal alone, the
    // string would end at that zero. The eight bytes are two bytes followed by six letters.
    tree.AddFile("b.bin", std::string("\x00\x01needle", 8));
    tree.AddFile("c.txt", "nothing here");
    tree.AddFile("文件.txt", "needle \xBA\xBA\xD7\xD6");  // 汉字 in GBK
    tree.AddFile("sub\\d.txt", "needle");
    // f.txt holds no pattern, so a search of sub alone lists only d.txt.
    tree.AddFile("sub\\f.txt", "no");
    tree.AddFile("sub\\deep\\e.txt", "\xBA\xBA\xD7\xD6 needle");
  }

  // n files that all hold the pattern, in their own folder.
  Text FolderOfMatchingFiles(int count) {
    // Names run from m100 upward, so every number up to this helper's use has three digits. The
    // returned path ends in a backslash.
    for (int i = 0; i < count; ++i) tree.AddFile("many\\m" + std::to_string(100 + i) + ".txt", "needle");
    return tree.Path("many\\");
  }
};

// The name becomes the test's name through the instantiation's lambda, so it must be usable as a
// test name.
struct SearchCase {
  const char* name;
  bool subfolders;
  bool hex;
  Text pattern;
  std::vector<Text> expected_rows;  // sorted
};

class SearchCasesTest : public SearchWindowTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(SearchCasesTest, ListsTheMatchingFilesAndSummarises) {
  const SearchCase& search = GetParam();
  // The box starts unchecked, so one click ticks it.
  if (search.subfolders) Click(选择框_含子目录);
  // The mode is switched before typing, since the hex box is enabled only in hex mode.
  if (search.hex) {
    Click(单选框_16进制);
    Type(进制查找框, search.pattern);
  } else {
    Type(文本查找框, search.pattern);
  }
  Type(编辑框_目录路径, tree.Root());
  Click(按钮_查找);

  EXPECT_EQ(SortedRows(), search.expected_rows);
  // The summary counts the listed rows; TextInTheTree expects 5.
  EXPECT_EQ(SummaryCount(StatusText(0)), static_cast<int>(search.expected_rows.size())) << StatusText(0);
  EXPECT_TRUE(IsEnabled(按钮_查找));
  EXPECT_FALSE(IsEnabled(按钮_停止));
  // Rows are relative to the listed folder, so sub\d.txt means tree.Root() followed by sub\d.txt.
  EXPECT_EQ(window->ListedFolder(), tree.Root());
  if (search.subfolders) {
    // The second status part counts every file visited, matching or not. It is 7 here, the whole
    // tree, and is checked only when subfolders were searched.
    EXPECT_EQ(StatusText(1), "7") << "the files met in the whole tree";
  }
}

// ChineseTextIsSearchedAsGbk matches file contents holding the GBK bytes, not the file names.
// HexWithAZeroByte's pattern starts with a zero byte, as b.bin does, and only b.bin matches.
// HexInTheTree expects the same five rows as TextInTheTree.
INSTANTIATE_TEST_SUITE_P(
    Patterns, SearchCasesTest,
    ::testing::Values(
        SearchCase{"TextInTheFolder", false, false, "needle", {"a.txt", "b.bin", "文件.txt"}},
        SearchCase{
            "TextInTheTree", true, false, "needle", {"a.txt", "b.bin", "sub\\d.txt", "sub\\deep\\e.txt", "文件.txt"}},
        SearchCase{"ChineseTextIsSearchedAsGbk", true, false, "汉字", {"sub\\deep\\e.txt", "文件.txt"}},
        SearchCase{"HexWithAZeroByte", false, true, "00016E", {"b.bin"}},
        SearchCase{"HexInTheTree",
                   true,
                   true,
                   "6E6565646C65",
                   {"a.txt", "b.bin", "sub\\d.txt", "sub\\deep\\e.txt", "文件.txt"}},
        SearchCase{"NothingMatches", true, false, "absent", {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(SearchWindowTest, TheFolderBoxIsTrimmedAndGetsItsBackslash) {
  // Root ends in a backslash; dropping it and padding with spaces and a tab shows that the box is
  // trimmed and the separator is added back.
  Text typed = tree.Root();
  typed.pop_back();
  FindText("  " + typed + "\t ", "needle");
  EXPECT_EQ(window->ListedFolder(), tree.Root());
  EXPECT_EQ(SortedRows(), (std::vector<Text>{"a.txt", "b.bin", "文件.txt"}));
}

TEST_F(SearchWindowTest, AnEmptyFolderBoxStartsNoSearch) {
  // An earlier folder and row are set first, so a search that starts by mistake shows as a changed
  // folder or list.
  window->ExchangeListedFolder("D:\\earlier\\");
  window->Host().Matched("earlier.txt", 0);
  for (const Text& box : {Text(), Text("  \t ")}) {
    // Rewritten on each pass, so each box must write the start hint itself.
    window->SetPartText(0, "  before");
    FindText(box, "needle");
    EXPECT_EQ(StatusText(0), kStartHint);
    EXPECT_EQ(Rows(), (std::vector<Text>{"earlier.txt"}));
    EXPECT_EQ(window->ListedFolder(), "D:\\earlier\\");
    EXPECT_TRUE(IsEnabled(按钮_查找));
  }
}

TEST_F(SearchWindowTest, EachSearchEmptiesTheListFirst) {
  FindText(tree.Root(), "needle");
  FindText(tree.Path("sub\\"), "needle");
  // Only d.txt remains: the root rows of the first search are gone. The second search is not
  // recursive, so sub\deep\e.txt is not listed.
  EXPECT_EQ(Rows(), (std::vector<Text>{"d.txt"}));
}

struct StopCase {
  const char* name;
  bool subfolders;
  bool huge_first;  // the folder holds one four-tebibyte file, which the main thread reads first
};

class StopTest : public SearchWindowTest, public ::testing::WithParamInterface<StopCase> {};

// The stop click is queued before the search starts, so it arrives at the first moment the
// search handles messages: in the wait for a batch, or between two chunks of the first file.
TEST_P(StopTest, StopEndsTheSearchEarly) {
  Text folder;
  if (GetParam().huge_first) {
    // 4 << 40 is 4,398,046,511,104 bytes. The pattern is written into the file's last six bytes,
    // so only a read to the very end can match it.
    constexpr uint64_t kHugeSize = 4ull << 40;
    tree.AddSparseFile("huge\\huge.bin", kHugeSize, kHugeSize - 6, "needle");
    folder = tree.Path("huge\\");
  } else {
    // Twelve matching files: a full scan would report 12.
    folder = FolderOfMatchingFiles(12);
  }
  if (GetParam().subfolders) Click(选择框_含子目录);
  SendMessageA(Control(组合框_最大线程组), CB_SETCURSEL, 0, 0);  // one thread
  PostMessageA(Control(按钮_停止), BM_CLICK, 0, 0);
  FindText(folder, "needle");

  const int count = SummaryCount(StatusText(0));
  if (GetParam().huge_first) {
    // The only match lies at the huge file's end, so a count of 0 shows its read was cut short.
    EXPECT_EQ(count, 0) << "the huge file was read to its end";
  } else {
    // At least one file was handled before the stop, and not all twelve.
    EXPECT_GE(count, 1);
    EXPECT_LT(count, 12);
  }
  EXPECT_EQ(static_cast<int>(Rows().size()), count);
  EXPECT_TRUE(IsEnabled(按钮_查找));
  EXPECT_FALSE(IsEnabled(按钮_停止));
  // The stop belonged to that search: the next one is not stopped.
  Click(选择框_含子目录);
  FindText(tree.Path("sub\\"), "needle");
  EXPECT_EQ(SummaryCount(StatusText(0)), GetParam().subfolders ? 1 : 2) << StatusText(0);
}

INSTANTIATE_TEST_SUITE_P(Drivers, StopTest,
                         ::testing::Values(StopCase{"FolderOnly", false, false}, StopCase{"Subfolders", true, false},
                                           StopCase{"FolderOnlyHugeFirstFile", false, true}),
                         [](const auto& test) { return std::string(test.param.name); });

// What the status bar and the list are told, and when the window goes.
std::vector<std::string>* g_events = nullptr;

// Records, in order, each text set on the status bar, each insert or clear of the list, and each
// destruction. It records nothing while g_events is null.
LRESULT CALLBACK RecordingProc(HWND control, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id, DWORD_PTR) {
  if (g_events != nullptr) {
    if (message == SB_SETTEXTW) g_events->push_back("status " + Utf8FromWide(reinterpret_cast<const wchar_t*>(lparam)));
    if (message == LVM_INSERTITEMW || message == LVM_DELETEALLITEMS) g_events->push_back("list");
    if (message == WM_DESTROY) g_events->push_back("destroyed");
  }
  // WM_NCDESTROY is the last message a window gets, so the subclass is removed here before the
  // window goes.
  if (message == WM_NCDESTROY) RemoveWindowSubclass(control, RecordingProc, id);
  return DefSubclassProc(control, message, wparam, lparam);
}

TEST_F(SearchWindowTest, ClosingDuringASearchStopsItAndClosesAfterIt) {
  const Text folder = FolderOfMatchingFiles(12);
  SendMessageA(Control(组合框_最大线程组), CB_SETCURSEL, 0, 0);
  std::vector<std::string> events;
  g_events = &events;
  // Both controls use the same subclass id. This is allowed because the subclass is keyed per
  // window.
  SetWindowSubclass(Control(状态条1), RecordingProc, 7, 0);
  SetWindowSubclass(Control(超级列表框_结果列表), RecordingProc, 7, 0);
  const HWND main = Main();
  // Posted before the search, so the close is only seen once the search handles messages.
  PostMessageA(main, WM_CLOSE, 0, 0);
  FindText(folder, "needle");
  // Cleared so that later messages, such as those during teardown, are no longer recorded.
  g_events = nullptr;

  EXPECT_FALSE(IsWindow(main)) << "closed once the search had returned";
  const auto destroyed = std::find(events.begin(), events.end(), "destroyed");
  ASSERT_NE(destroyed, events.end());
  // Something must have been written before the destruction, namely the summary.
  ASSERT_NE(destroyed, events.begin());
  // Both controls record a destruction, so every event from the first "destroyed" onward must be
  // one.
  EXPECT_TRUE(std::all_of(destroyed, events.end(), [](const std::string& e) { return e == "destroyed"; }))
      << "nothing is written to a control once the window is going";
  // The summary is the last thing written before that.
  const std::string& summary = *(destroyed - 1);
  ASSERT_TRUE(summary.starts_with("status ")) << summary;
  // The "status " prefix that RecordingProc added is stripped before parsing.
  const int count = SummaryCount(summary.substr(std::string("status ").size()));
  EXPECT_GE(count, 1) << summary;
  EXPECT_LT(count, 12) << "the search stopped instead of scanning on";
  MSG quit{};
  // The close ends by posting a quit with code 0; it is removed here from the test thread's queue.
  EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(quit.wParam, 0u);
}

TEST_F(SearchWindowTest, ClickingARowEchoesItsPathAndEmptySpaceEmptiesTheEcho) {
  Click(选择框_含子目录);
  FindText(tree.Root(), "needle");
  const std::vector<Text> rows = Rows();
  ASSERT_EQ(rows.size(), 5u);
  // Row 3, then row 0: each click moves the selection and echoes that row's path.
  for (const int row : {3, 0}) {
    ClickList(RowPoint(row));
    EXPECT_EQ(SelectedRow(), row);
    EXPECT_EQ(StatusText(0), rows[static_cast<std::size_t>(row)]);
  }
  // A click below the rows clears both the selection and the echo.
  ClickList(EmptyListPoint());
  EXPECT_EQ(SelectedRow(), -1);
  EXPECT_EQ(StatusText(0), "");
}

TEST_F(SearchWindowTest, NamesOutsideTheCodePageAreListedAndEchoedByTheirRealNames) {
  const Text folder = tree.AddFolder("한글");
  for (const char* name : {"😀.txt", "𠀀.txt", "Präsentation año.txt", "乗\\x.txt"})
    tree.AddFile(Text("한글\\") + name, "needle");
  Click(选择框_含子目录);
  FindText(folder, "needle");
  // Sorted at run time rather than written in order, because the byte order of these UTF-8 names
  // is not obvious at a glance.
  std::vector<Text> expected{"Präsentation año.txt", "乗\\x.txt", "𠀀.txt", "😀.txt"};
  std::sort(expected.begin(), expected.end());
  ASSERT_EQ(SortedRows(), expected);
  for (int row = 0; row < 4; ++row) {
    ClickList(RowPoint(row));
    // Compared against Rows() in list order, since RowPoint(row) is a position in the list as
    // shown.
    EXPECT_EQ(StatusText(0), Rows()[static_cast<std::size_t>(row)]) << "the click echoes the real name";
  }
}

// 乗's GBK form ends in 0x5C, the byte of a backslash: the folder typed without its separator
// still gets one, and is entered.
TEST_F(SearchWindowTest, FoldersAreEnteredWhateverTheirLastCharacter) {
  for (const char* name : {"乗", "中文"}) {
    tree.AddFile(Text(name) + "\\inner.txt", "needle");
    for (const bool subfolders : {false, true}) {
      // The checkbox is clicked only when its state differs, so each pass runs with the wanted
      // setting whatever the previous pass left.
      if (IsChecked(选择框_含子目录) != subfolders) Click(选择框_含子目录);
      FindText(tree.Path(name), "needle");
      EXPECT_EQ(Rows(), std::vector<Text>{"inner.txt"}) << name << ", subfolders " << subfolders;
      // The path was typed without a trailing backslash; the listed folder gets one.
      EXPECT_EQ(window->ListedFolder(), tree.Path(name) + "\\") << name;
    }
  }
}

TEST_F(SearchWindowTest, ListsFilesBelowPathsLongerThan260Characters) {
  Text deep;
  while (tree.Path(deep).size() <= 600) deep += std::string(60, 'd') + "\\";
  tree.AddFile(deep + "深.txt", "needle");
  Click(选择框_含子目录);
  FindText(tree.Root(), "needle");
  const std::vector<Text> rows = SortedRows();
  EXPECT_NE(std::find(rows.begin(), rows.end(), deep + "深.txt"), rows.end());
  // 6 is the five matching files from SetUp plus the deep one.
  EXPECT_EQ(SummaryCount(StatusText(0)), 6) << StatusText(0);
}

// The folder box's relative folder is taken from the current directory, the program's own.
TEST_F(SearchWindowTest, ARelativeFolderIsTakenFromTheCurrentDirectory) {
  wchar_t before[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, before);
  ASSERT_TRUE(SetCurrentDirectoryW(WideFromUtf8(tree.Root()).c_str()));
  FindText("sub", "needle");
  const std::vector<Text> first = SortedRows();
  FindText(".\\sub\\deep\\..\\", "needle");
  const std::vector<Text> second = SortedRows();
  // Restored before the checks so the following tests start in the original directory.
  SetCurrentDirectoryW(before);
  EXPECT_EQ(first, std::vector<Text>{"d.txt"});
  EXPECT_EQ(second, std::vector<Text>{"d.txt"});
}

// Nothing is lost: the rows, the folder their menu commands join and the buttons stay.
TEST_F(SearchWindowTest, ATextPatternOutsideTheCodePageStartsNothing) {
  FindText(tree.Root(), "needle");
  const std::vector<Text> rows = Rows();
  // Three root rows, which the refused search must leave as they are.
  ASSERT_EQ(rows.size(), 3u);
  // 한글 has no GBK form, so this text pattern cannot be searched.
  FindText(tree.Path("sub\\"), "needle 한글");
  EXPECT_EQ(StatusText(0), kUnsearchablePatternHint);
  EXPECT_EQ(Rows(), rows);
  EXPECT_EQ(window->ListedFolder(), tree.Root());
  EXPECT_EQ(WindowText(文本查找框), "needle 한글") << "the box keeps the text";
  EXPECT_TRUE(IsEnabled(按钮_查找));
  EXPECT_FALSE(IsEnabled(按钮_停止));
}

TEST_F(SearchWindowTest, MovingTheSelectionByKeyboardEchoesNothing) {
  FindText(tree.Root(), "needle");
  ClickList(RowPoint(0));
  // Set after the click's echo, so any echo caused by the key would replace it.
  window->SetPartText(0, "  before");
  SetFocus(Control(超级列表框_结果列表));
  PressKey(Control(超级列表框_结果列表), VK_DOWN);
  EXPECT_EQ(SelectedRow(), 1);
  EXPECT_EQ(StatusText(0), "  before");
}

}  // namespace
}  // namespace vantrel::testing
