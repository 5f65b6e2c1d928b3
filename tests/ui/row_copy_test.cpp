// Ctrl+C in the result list puts the selected row's whole path on the clipboard.

#include <windows.h>
// commctrl.h needs the types of windows.h first.
#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "named_rows.h"
#include "window_fixture.h"

namespace vantrel::testing {
namespace {

using testing::PrintTo;

using enum ControlId;

constexpr char kEarlierClipboard[] = "earlier text";

// The clipboard's Unicode text; nullopt when it holds none.
std::optional<Text> ClipboardText() {
  if (!OpenClipboard(nullptr)) return std::nullopt;
  std::optional<Text> text;
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = Utf8FromWide(wide);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

void SetClipboardText(const Text& text) {
  const std::wstring wide = WideFromUtf8(text);
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
  std::memcpy(GlobalLock(memory), wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(memory);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
}

// Holds the modifier keys down for the thread's keyboard state, as the user's fingers would,
// and lets them go again.
class HeldKeys {
 public:
  explicit HeldKeys(const std::vector<int>& keys) {
    GetKeyboardState(before_);
    BYTE held[256];
    std::memcpy(held, before_, sizeof(held));
    for (const int key : keys) held[key] |= 0x80;
    SetKeyboardState(held);
  }
  ~HeldKeys() { SetKeyboardState(before_); }
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;

 private:
  BYTE before_[256] = {};
};

class RowCopyTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    tree.AddFile("a.txt", "needle");
    tree.AddFile("sub/deep/b.txt", "needle");
    tree.AddFile("한글/😀 ä.txt", "needle");
    while (tree.Path(deep_).size() <= 300) deep_ += std::string(60, 'd') + "/";
    tree.AddFile(deep_ + "深.txt", "needle");
    Click(选择框_含子目录);
    FindText(tree.Root(), "needle");
    SetClipboardText(kEarlierClipboard);
  }

  void Select(const Text& row_text) {
    const std::vector<Text> rows = Rows();
    const auto row = std::find(rows.begin(), rows.end(), row_text) - rows.begin();
    ASSERT_LT(static_cast<std::size_t>(row), rows.size()) << row_text;
    ClickList(RowPoint(static_cast<int>(row)));
    ASSERT_EQ(SelectedRow(), row);
  }

  // The key C pressed in the list, which has the focus, with these keys held.
  void PressC(const std::vector<int>& held) {
    const HWND list = Control(超级列表框_结果列表);
    SetFocus(list);
    const HeldKeys keys(held);
    PressKey(list, 'C');
  }

  Text deep_;
};

struct CopyCase {
  const char* name;
  std::optional<Text> row;  // relative to the searched folder; nullopt: no row selected
  std::vector<int> held;
  bool copies;
};

class CopyCasesTest : public RowCopyTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(CopyCasesTest, PutsTheSelectedRowsWholePathOnTheClipboard) {
  const CopyCase& copy = GetParam();
  Text row;
  if (copy.row) {
    row = copy.row->starts_with("DEEP/") ? EnginePath(deep_) + copy.row->substr(5) : *copy.row;
    Select(row);
  } else {
    ClickList(EmptyListPoint());
    ASSERT_EQ(SelectedRow(), -1);
  }
  PressC(copy.held);
  EXPECT_EQ(ClipboardText(),
            copy.copies ? std::optional<Text>(tree.Root() + row) : std::optional<Text>(kEarlierClipboard));
  EXPECT_EQ(Rows().size(), 4u) << "the list keeps its rows";
}

INSTANTIATE_TEST_SUITE_P(Keys, CopyCasesTest,
                         ::testing::Values(CopyCase{"InTheFolder", "a.txt", {VK_CONTROL}, true},
                                           CopyCase{"InASubfolder", "sub\\deep\\b.txt", {VK_CONTROL}, true},
                                           // The clipboard gets the real Unicode path, not the code page's '?' for it.
                                           CopyCase{"OutsideTheCodePage", "한글\\😀 ä.txt", {VK_CONTROL}, true},
                                           CopyCase{"BeyondTheOld260Characters", "DEEP/深.txt", {VK_CONTROL}, true},
                                           CopyCase{"NoRowSelected", std::nullopt, {VK_CONTROL}, false},
                                           CopyCase{"CWithoutCtrl", "a.txt", {}, false},
                                           // Ctrl+Alt is AltGr on many keyboards: it types, it does not copy.
                                           CopyCase{"CtrlAltC", "a.txt", {VK_CONTROL, VK_MENU}, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// The copy joins the folder of the search that listed the rows, as the menu's commands do,
// whatever folder has been chosen since.
TEST_F(RowCopyTest, CopiesWithTheFolderOfTheSearchThatListedTheRows) {
  shell.picked_folder = "D:\\elsewhere";
  Click(按钮_目录);
  Select("a.txt");
  PressC({VK_CONTROL});
  EXPECT_EQ(ClipboardText(), tree.Root() + "a.txt");
}

}  // namespace
}  // namespace vantrel::testing
