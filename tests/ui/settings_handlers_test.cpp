// The hints, the mode switch, the folder browse and the subfolder warning, driven as a user
// drives them.

#include <string>

#include "named_rows.h"
#include "window_fixture.h"

namespace vantrel::testing {
namespace {

using testing::PrintTo;

using enum ControlId;

// The hints are compared byte for byte, including their two leading spaces.
constexpr char kTextBoxHint[] = "  在此输入你希望查找的内容，比如 Lumora";
constexpr char kHexBoxHint[] = "  在此输入你希望查找的内容的16进制，比如 4C756D6F7261";
constexpr char kTextModeHint[] = "  请在查找内容-文本之后输入你需要查找的内容";
constexpr char kHexModeHint[] = "  请在查找内容-16进制之后输入你需要查找的内容";
constexpr char kSubfolderHint[] = "  选中，搜索包括子目录下文件。警告！文件多的情况下非常慢！";

TEST_F(WindowTest, HexModeSwapsTheBoxesAndTextModeSwapsThemBack) {
  // Both boxes get text before the switch, so the test can show that switching leaves both texts
  // as typed.
  Type(文本查找框, "abc");
  Type(进制查找框, "616263");

  Click(单选框_16进制);
  // ExpectMode is given false after the 单选框_16进制 click and true after the 单选框_文本 click.
  ExpectMode(false, "after 16进制");
  EXPECT_EQ(StatusText(0), kHexModeHint);

  Click(单选框_文本);
  ExpectMode(true, "after 文本");
  EXPECT_EQ(StatusText(0), kTextModeHint);

  EXPECT_EQ(WindowText(文本查找框), "abc") << "switching never touches the texts";
  EXPECT_EQ(WindowText(进制查找框), "616263");
}

TEST_F(WindowTest, ClickingTheSelectedModeAgainShowsItsHintAgain) {
  // Text mode is the starting mode, so this click leaves the mode unchanged and must still write
  // its hint.
  SetFocus(Control(编辑框_目录路径));
  Click(单选框_文本);
  EXPECT_EQ(StatusText(0), kTextModeHint);
  EXPECT_TRUE(IsEnabled(文本查找框));
  EXPECT_FALSE(IsEnabled(进制查找框));
}

struct PressCase {
  const char* name;
  bool hex_mode;
  ControlId box;
  const char* expected_status;  // the start hint when the press must change nothing
};

class PatternBoxPressTest : public WindowTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PatternBoxPressTest, ShowsTheHintOfAnEnabledBoxOnly) {
  const PressCase& press = GetParam();
  if (press.hex_mode) Click(单选框_16进制);
  // Written first, so a press that changes nothing leaves this text in place.
  window->SetPartText(0, "  before");
  PressLeft(press.box);
  EXPECT_EQ(StatusText(0), press.expected_status);
}

INSTANTIATE_TEST_SUITE_P(Boxes, PatternBoxPressTest,
                         ::testing::Values(PressCase{"TextBoxInTextMode", false, 文本查找框, kTextBoxHint},
                                           PressCase{"DisabledHexBoxInTextMode", false, 进制查找框, "  before"},
                                           PressCase{"HexBoxInHexMode", true, 进制查找框, kHexBoxHint},
                                           PressCase{"DisabledTextBoxInHexMode", true, 文本查找框, "  before"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(WindowTest, TheBoxStillHandlesThePressAfterTheHint) {
  SetFocus(Control(编辑框_目录路径));
  PressLeft(文本查找框);
  // After writing the hint, the press still moves focus into the box.
  EXPECT_EQ(GetFocus(), Control(文本查找框));
}

TEST_F(WindowTest, TickingAndClearingSubfoldersBothWarn) {
  Click(选择框_含子目录);
  EXPECT_TRUE(IsChecked(选择框_含子目录));
  EXPECT_EQ(StatusText(0), kSubfolderHint);
  // Replaced between the clicks, so the second warning must be written anew.
  window->SetPartText(0, "  other");
  Click(选择框_含子目录);
  EXPECT_FALSE(IsChecked(选择框_含子目录));
  EXPECT_EQ(StatusText(0), kSubfolderHint);
}

struct BrowseCase {
  const char* name;
  Text picked;  // what the dialog gives; empty: cancelled or not a file-system item
  Text expected_box;
  Text expected_status;
};

class BrowseTest : public WindowTest, public ::testing::WithParamInterface<BrowseCase> {};

TEST_P(BrowseTest, FillsTheFolderBoxAndEchoesTheFolder) {
  const BrowseCase& browse = GetParam();
  Type(编辑框_目录路径, "D:\\before");
  window->SetPartText(0, "  before");
  // The fake shell returns this folder from the browse and records each browse request.
  shell.picked_folder = browse.picked;
  Click(按钮_目录);

  ASSERT_EQ(shell.browses.size(), 1u);
  EXPECT_EQ(shell.browses[0].title, "Please choose a catalogue");
  EXPECT_EQ(shell.browses[0].owner, Main());
  // The box gets the picked path as it is.
  EXPECT_EQ(WindowText(编辑框_目录路径), browse.expected_box);
  EXPECT_EQ(StatusText(0), browse.expected_status);
  EXPECT_TRUE(window->ListedFolder().empty()) << "only a search takes the folder from the box";
}

INSTANTIATE_TEST_SUITE_P(Picks, BrowseTest,
                         ::testing::Values(BrowseCase{"Folder", "D:\\data", "D:\\data", "D:\\data\\"},
                                           BrowseCase{"DriveRoot", "C:\\", "C:\\", "C:\\"},
                                           BrowseCase{"ChineseFolder", "C:\\资料", "C:\\资料", "C:\\资料\\"},
                                           // Its GBK form ends in 0x5C, the byte of a backslash: still a
                                           // folder that needs its separator.
                                           BrowseCase{"FolderWhoseGbkFormEndsIn5C", "C:\\乗", "C:\\乗", "C:\\乗\\"},
                                           BrowseCase{"OutsideTheCodePage", "C:\\한글😀", "C:\\한글😀", "C:\\한글😀\\"},
                                           BrowseCase{"Cancelled", "", "D:\\before", "  before"}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace vantrel::testing
