// The result list's pop-up menu: where it appears, what it holds, and what its commands
// hand to the shell.

#include <windows.h>
// commctrl.h needs the types of windows.h first.
#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "named_rows.h"
#include "result_menu.h"
#include "window_fixture.h"

namespace vantrel::testing {
namespace {

using testing::PrintTo;

using enum ControlId;

// The searched folder ends in a backslash and the row is relative to it. The file path is their
// join, and the folder path runs up to and including the row's last backslash: "D:\data\" with
// "sub\deep\a.txt" gives "D:\data\sub\deep\".
struct PathCase {
  const char* name;
  Text folder;
  Text row;
  Text expected_file;
  Text expected_folder;
};

class ResultPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(ResultPathTest, JoinsTheSearchedFolderAndTheRow) {
  const PathCase& path = GetParam();
  EXPECT_EQ(ui::FilePathForRow(path.folder, path.row), path.expected_file);
  EXPECT_EQ(ui::FolderPathForRow(path.folder, path.row), path.expected_folder);
}

// NoSearchYet: with an empty folder, the file path is the row itself, and a row with no backslash
// has an empty folder.
INSTANTIATE_TEST_SUITE_P(
    Rows, ResultPathTest,
    ::testing::Values(PathCase{"InTheFolder", "D:\\data\\", "a.txt", "D:\\data\\a.txt", "D:\\data\\"},
                      PathCase{"InASubfolder", "D:\\data\\", "sub\\deep\\a.txt", "D:\\data\\sub\\deep\\a.txt",
                               "D:\\data\\sub\\deep\\"},
                      // 乗's GBK form ends in 0x5C: in UTF-8 no byte of it is a backslash.
                      PathCase{"FolderWhoseGbkFormEndsIn5C", "D:\\", "乗\\b乗.txt", "D:\\乗\\b乗.txt", "D:\\乗\\"},
                      PathCase{"OutsideTheCodePage", "D:\\데이터\\", "한글\\😀\\𠀀.txt", "D:\\데이터\\한글\\😀\\𠀀.txt",
                               "D:\\데이터\\한글\\😀\\"},
                      PathCase{"NoSearchYet", "", "a.txt", "a.txt", ""}),
    [](const auto& test) { return std::string(test.param.name); });

class ResultMenuTest : public WindowTest {
 protected:
  // The check box starts unchecked, so it is clicked before the search to include the nested and
  // non-ASCII files. The rows then hold paths relative to the root, separated by backslashes.
  void SetUp() override {
    WindowTest::SetUp();
    tree.AddFile("a.txt", "needle");
    tree.AddFile("sub\\deep\\b.txt", "needle");
    tree.AddFile("한글\\😀 ä.txt", "needle");
    Click(选择框_含子目录);
    FindText(tree.Root(), "needle");
  }

  void Select(const Text& row_text) {
    const std::vector<Text> rows = Rows();
    // When the text is missing, the distance equals rows.size(), which the next assertion rejects.
    const auto row = std::find(rows.begin(), rows.end(), row_text) - rows.begin();
    ASSERT_LT(static_cast<std::size_t>(row), rows.size()) << row_text;
    ClickList(RowPoint(static_cast<int>(row)));
    ASSERT_EQ(SelectedRow(), row);
  }

  // Chooses the menu's item at this position, as the menu does once it has closed.
  void Choose(int item) {
    // The command is looked up by position and posted as a WM_COMMAND with notification code 0, as
    // a menu's is. Pump then delivers it through the queue.
    const UINT command = GetMenuItemID(window->ResultMenu(), item);
    PostMessageA(Main(), WM_COMMAND, MAKEWPARAM(command, 0), 0);
    Pump();
  }
};

// The cursor is read before the press, and the menu must open 3 pixels right of and below it: a
// cursor at (500, 400) gives (503, 403). The three items are compared in order, and none may be
// grayed, disabled or checked.
TEST_F(ResultMenuTest, RightPressShowsTheMenuJustOffThePointer) {
  POINT cursor{};
  GetCursorPos(&cursor);
  RightPressList(RowPoint(0));
  ASSERT_EQ(shell.menus.size(), 1u);
  EXPECT_EQ(shell.menus[0].owner, Main());
  EXPECT_EQ(shell.menus[0].at.x, cursor.x + 3);
  EXPECT_EQ(shell.menus[0].at.y, cursor.y + 3);

  const HMENU menu = shell.menus[0].menu;
  std::vector<std::string> items;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t text[64] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
    items.push_back(Utf8FromWide(text));
    EXPECT_EQ(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED), 0u);
  }
  EXPECT_EQ(items, (std::vector<std::string>{"默认方式打开", "默认编辑器打开", "浏览所在文件夹"}));
}

// The menu opens even with no rows, but choosing each of its three positions reaches the shell
// with nothing.
TEST_F(ResultMenuTest, RightPressOnAnEmptyListStillShowsTheMenu) {
  SendMessageA(Control(超级列表框_结果列表), LVM_DELETEALLITEMS, 0, 0);
  RightPressList(EmptyListPoint());
  EXPECT_EQ(shell.menus.size(), 1u);
  for (int item = 0; item < 3; ++item) Choose(item);
  EXPECT_TRUE(shell.executions.empty()) << "nothing to act on";
}

// A verb of nullopt is the shell's default open. An explore case's relative path is the folder of
// the row, so "" names the searched folder itself.
struct CommandCase {
  const char* name;
  int item;                 // position in the menu
  std::optional<Text> row;  // nullopt: no row selected
  std::optional<Text> verb;
  Text relative_path;  // to the searched folder
};

class MenuCommandTest : public ResultMenuTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(MenuCommandTest, HandsThePathAndVerbToTheShell) {
  const CommandCase& command = GetParam();
  if (command.row) {
    Select(*command.row);
  } else {
    // Clicking an empty spot leaves no row selected, so the command must do nothing.
    ClickList(EmptyListPoint());
  }
  Choose(command.item);
  if (!command.row) {
    EXPECT_TRUE(shell.executions.empty());
    return;
  }
  ASSERT_EQ(shell.executions.size(), 1u);
  EXPECT_EQ(shell.executions[0].verb, command.verb);
  EXPECT_EQ(shell.executions[0].path, tree.Root() + command.relative_path);
}

INSTANTIATE_TEST_SUITE_P(
    Items, MenuCommandTest,
    ::testing::Values(CommandCase{"OpenWithNoRow", 0, std::nullopt, std::nullopt, ""},
                      CommandCase{"EditWithNoRow", 1, std::nullopt, std::nullopt, ""},
                      CommandCase{"ExploreWithNoRow", 2, std::nullopt, std::nullopt, ""},
                      CommandCase{"OpenInFolder", 0, "a.txt", std::nullopt, "a.txt"},
                      CommandCase{"EditInFolder", 1, "a.txt", "edit", "a.txt"},
                      CommandCase{"ExploreInFolder", 2, "a.txt", "explore", ""},
                      CommandCase{"OpenInSubfolder", 0, "sub\\deep\\b.txt", std::nullopt, "sub\\deep\\b.txt"},
                      CommandCase{"EditInSubfolder", 1, "sub\\deep\\b.txt", "edit", "sub\\deep\\b.txt"},
                      CommandCase{"ExploreInSubfolder", 2, "sub\\deep\\b.txt", "explore", "sub\\deep\\"},
                      // The shell gets the real Unicode path, not the code page's '?' for it.
                      CommandCase{"OpenOutsideTheCodePage", 0, "한글\\😀 ä.txt", std::nullopt, "한글\\😀 ä.txt"},
                      CommandCase{"EditOutsideTheCodePage", 1, "한글\\😀 ä.txt", "edit", "한글\\😀 ä.txt"},
                      CommandCase{"ExploreOutsideTheCodePage", 2, "한글\\😀 ä.txt", "explore", "한글\\"}),
    [](const auto& test) { return std::string(test.param.name); });

// The folder is the one of the search that listed the rows, whatever the box shows since.
TEST_F(ResultMenuTest, CommandsKeepTheFolderOfTheSearchThatListedTheRows) {
  // The browse button picks "D:\elsewhere" and the box is then typed over, yet the executed path
  // still joins the root searched in SetUp.
  shell.picked_folder = "D:\\elsewhere";
  Click(按钮_目录);
  Type(编辑框_目录路径, "E:\\typed");
  Select("a.txt");
  Choose(0);
  ASSERT_EQ(shell.executions.size(), 1u);
  EXPECT_EQ(shell.executions[0].path, tree.Root() + "a.txt");
}

}  // namespace
}  // namespace vantrel::testing
