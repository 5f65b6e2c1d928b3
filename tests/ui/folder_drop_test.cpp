// Folders and files dropped on the window: a real WM_DROPFILES carrying a Unicode HDROP, as
// Explorer sends it, chooses the folder searched exactly as the browse button does.

#include <windows.h>
// shlobj.h and commctrl.h need the types of windows.h first.
#include <commctrl.h>
#include <shlobj.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "folder_drop.h"
#include "named_rows.h"
#include "ui_texts.h"
#include "window_fixture.h"

namespace vantrel::testing {
namespace {

using testing::PrintTo;

using enum ControlId;

// A drop as the shell makes it: a DROPFILES header, then the paths as UTF-16, each ended by a
// zero, and one more zero. The receiver of WM_DROPFILES frees it (DragFinish).
HGLOBAL MakeDrop(const std::vector<Text>& paths) {
  std::wstring names;
  for (const Text& path : paths) names += WideFromUtf8(path) + L'\0';
  names += L'\0';
  const std::size_t bytes = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
  const HGLOBAL memory = GlobalAlloc(GHND, bytes);
  auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
  header->pFiles = sizeof(DROPFILES);
  header->pt = {20, 20};
  header->fNC = FALSE;
  header->fWide = TRUE;
  std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), names.data(), names.size() * sizeof(wchar_t));
  GlobalUnlock(memory);
  return memory;
}

// Without its trailing separator, as the shell names a folder.
Text AsDropped(Text folder) {
  if (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
  return folder;
}

class FolderDropTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    tree.AddFile("资料/a.txt", "needle");
    tree.AddFile("资料/b.txt", "needle");
    tree.AddFile("한글😀/ä ñ 𠀀.txt", "needle");
    while (tree.Path(deep_).size() <= 300) deep_ += std::string(60, 'd') + "/";
    tree.AddFile(deep_ + "深.txt", "needle");
  }

  // The window takes the drop as the system hands it over.
  void Drop(const std::vector<Text>& paths) {
    PostMessageW(Main(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(paths)), 0);
    Pump();
  }

  Text deep_;
};

struct DropCase {
  const char* name;
  std::vector<Text> items;     // relative to the tree, or absolute when starting with '|'
  std::optional<Text> chosen;  // the folder chosen, relative to the tree; nullopt: nothing changes
};

class DropCasesTest : public FolderDropTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropCasesTest, ChoosesTheFolderAsBrowsingDoes) {
  const DropCase& drop = GetParam();
  Type(编辑框_目录路径, "D:\\before");
  window->SetPartText(0, "  before");
  std::vector<Text> paths;
  for (const Text& item : drop.items) {
    Text relative = item;
    if (relative.starts_with("DEEP/")) relative = deep_ + relative.substr(5);
    paths.push_back(item.starts_with("|") ? item.substr(1) : AsDropped(tree.Path(relative)));
  }
  Drop(paths);

  if (!drop.chosen) {
    EXPECT_EQ(WindowText(编辑框_目录路径), "D:\\before");
    EXPECT_EQ(StatusText(0), "  before");
    return;
  }
  Text chosen = *drop.chosen;
  if (chosen.starts_with("DEEP/")) chosen = deep_ + chosen.substr(5);
  const Text folder = AsDropped(tree.Path(chosen));
  EXPECT_EQ(WindowText(编辑框_目录路径), folder) << "as the shell names it, as after browsing";
  EXPECT_EQ(StatusText(0), folder + "\\") << "echoed ready for a name, as after browsing";
  EXPECT_TRUE(window->ListedFolder().empty()) << "only a search takes the folder from the box";
}

INSTANTIATE_TEST_SUITE_P(
    Items, DropCasesTest,
    ::testing::Values(DropCase{"AFolder", {"资料/"}, "资料/"},
                      DropCase{"AFileStandsForItsFolder", {"资料/a.txt"}, "资料/"},
                      DropCase{"AFolderOutsideTheCodePage", {"한글😀/"}, "한글😀/"},
                      DropCase{"AFileOutsideTheCodePage", {"한글😀/ä ñ 𠀀.txt"}, "한글😀/"},
                      DropCase{"AFolderBeyond260Characters", {"DEEP/"}, "DEEP/"},
                      DropCase{"AFileBeyond260Characters", {"DEEP/深.txt"}, "DEEP/"},
                      DropCase{"OfSeveralTheFirstCounts", {"资料/b.txt", "한글😀/", "DEEP/深.txt"}, "资料/"},
                      DropCase{"AFolderFirstOfSeveral", {"한글😀/", "资料/a.txt"}, "한글😀/"},
                      DropCase{"AnItemThatIsGone", {"资料/gone.txt"}, std::nullopt},
                      DropCase{"NoItems", {}, std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

// Windows hands a drop to the nearest window, from the one under the pointer up through its
// parents, that accepts files: on every control, the folder box and the result list included,
// that must be the main window, and no control may take the drop for itself.
TEST_F(FolderDropTest, EveryControlHandsTheDropToTheWindow) {
  EXPECT_TRUE(GetWindowLongPtrW(Main(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  std::vector<HWND> inside;
  EnumChildWindows(
      Main(),
      [](HWND child, LPARAM list) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&inside));
  ASSERT_GE(inside.size(), static_cast<std::size_t>(ui::kControlCount));
  for (const HWND child : inside) {
    HWND receiver = child;
    while (receiver != nullptr && !(GetWindowLongPtrW(receiver, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)) {
      receiver = GetParent(receiver);
    }
    wchar_t class_name[64] = {};
    GetClassNameW(child, class_name, 64);
    EXPECT_EQ(receiver, Main()) << "control " << GetDlgCtrlID(child) << " of class " << Utf8FromWide(class_name);
  }
}

TEST_F(FolderDropTest, TheNextSearchLooksInTheDroppedFolder) {
  Drop({tree.Path("资料/a.txt")});
  FindText(WindowText(编辑框_目录路径), "needle");
  EXPECT_EQ(window->ListedFolder(), tree.Path("资料/"));
  EXPECT_EQ(SortedRows(), (std::vector<Text>{"a.txt", "b.txt"}));
}

// What part 0 is told, in order, into the vector the subclass was given.
LRESULT CALLBACK StatusRecorder(HWND bar, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id, DWORD_PTR said) {
  if (message == SB_SETTEXTW && LOWORD(wparam) == 0) {
    reinterpret_cast<std::vector<Text>*>(said)->push_back(Utf8FromWide(reinterpret_cast<const wchar_t*>(lparam)));
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(bar, StatusRecorder, id);
  return DefSubclassProc(bar, message, wparam, lparam);
}

// The drop is queued before the search starts, so it arrives at the first moment the search
// handles messages, while it waits for its workers.
TEST_F(FolderDropTest, ADropDuringASearchIsTheNextSearchsFolder) {
  for (int i = 0; i < 12; ++i) tree.AddFile("many/m" + std::to_string(100 + i) + ".txt", "needle");
  SendMessageW(Control(组合框_最大线程组), CB_SETCURSEL, 0, 0);  // one thread: several batches
  std::vector<Text> status;
  SetWindowSubclass(Control(状态条1), StatusRecorder, 9, reinterpret_cast<DWORD_PTR>(&status));
  PostMessageW(Main(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({AsDropped(tree.Path("资料/"))})), 0);
  FindText(tree.Path("many/"), "needle");
  RemoveWindowSubclass(Control(状态条1), StatusRecorder, 9);

  EXPECT_EQ(window->ListedFolder(), tree.Path("many/")) << "the running search keeps its folder";
  EXPECT_EQ(Rows().size(), 12u);
  EXPECT_EQ(WindowText(编辑框_目录路径), AsDropped(tree.Path("资料/")));
  ASSERT_GE(status.size(), 2u);
  EXPECT_EQ(status[status.size() - 2], tree.Path("资料/")) << "echoed during the search";
  EXPECT_TRUE(status.back().starts_with(ui::kSummaryStart)) << "then the summary, as after browsing";

  Click(按钮_查找);
  EXPECT_EQ(window->ListedFolder(), tree.Path("资料/"));
  EXPECT_EQ(SortedRows(), (std::vector<Text>{"a.txt", "b.txt"}));
}

struct FolderOfCase {
  const char* name;
  Text path;
  bool is_folder;
  Text expected;
};

class FolderOfDroppedItemTest : public ::testing::TestWithParam<FolderOfCase> {};

TEST_P(FolderOfDroppedItemTest, IsTheFolderOrTheFileFolder) {
  EXPECT_EQ(ui::FolderOfDroppedItem(GetParam().path, GetParam().is_folder), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FolderOfDroppedItemTest,
    ::testing::Values(FolderOfCase{"Folder", "D:\\data", true, "D:\\data"},
                      FolderOfCase{"DriveRoot", "C:\\", true, "C:\\"},
                      FolderOfCase{"FileInAFolder", "D:\\data\\a.txt", false, "D:\\data"},
                      FolderOfCase{"FileInADriveRoot", "C:\\a.txt", false, "C:\\"},
                      FolderOfCase{"FileOnAShare", "\\\\server\\share\\a.txt", false, "\\\\server\\share"},
                      // 乗's GBK form ends in 0x5C: in UTF-8 no byte of it is a backslash.
                      FolderOfCase{"FileInAFolderWhoseGbkFormEndsIn5C", "D:\\乗\\b乗.txt", false, "D:\\乗"},
                      FolderOfCase{"FileWithoutASeparator", "a.txt", false, ""}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace vantrel::testing
