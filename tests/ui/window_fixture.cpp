/*
 * Test fixture that creates the real main window, with a recording shell and a worker pool, and
 * drives it the way a user would. Input is sent or posted as window messages to controls looked up
 * by ControlId, and Pump then handles whatever is still queued. State is read back through
 * list-view, status-bar and window-text messages, and the UTF-16 results are converted to UTF-8.
 * Snapshot copies the pixels a window paints into a 32-bit buffer, which lets BoxBackground and
 * ExpectMode check the colours actually shown on screen.
 */
#include "window_fixture.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>

#include "message_pump.h"
#include "startup.h"
#include "ui_colours.h"

namespace vantrel::testing {

Snapshot::Snapshot(HWND window) {
  RECT bounds{};
  GetWindowRect(window, &bounds);
  width_ = bounds.right - bounds.left;
  height_ = bounds.bottom - bounds.top;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width_;
  // A negative height stores the rows top-down, so At can index row y directly as y * width + x.
  info.bmiHeader.biHeight = -height_;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ previous = SelectObject(memory, bitmap);
  // PrintWindow with flags 0 has the window draw itself, frame included, into the memory DC. This
  // works even when the window is covered, and the result matches the GetWindowRect size.
  PrintWindow(window, memory, 0);
  // GdiFlush finishes any batched GDI drawing before the bits are read.
  GdiFlush();
  const auto* first = static_cast<const uint32_t*>(bits);
  // The size_t casts keep the width times height product out of int arithmetic. For example, a 331
  // by 191 list gives 63221 pixels.
  pixels_.assign(first, first + static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  // The original bitmap is selected back into the DC before the DIB section is deleted, because
  // GDI will not delete a bitmap that is still selected into a DC.
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

COLORREF Snapshot::At(int x, int y) const {
  // A point outside the capture returns CLR_INVALID. Its top byte is set, so it can never equal a
  // colour built with RGB.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
  const uint32_t pixel =
      pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
  // DIB pixels are 0x00RRGGBB, while COLORREF keeps red in the low byte. For example, 0x00FF8000
  // becomes RGB(0xFF, 0x80, 0x00), which is 0x000080FF.
  return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

void DiscardQueuedMessages() {
  MSG message{};
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
}

void WindowTest::SetUp() {
  window = ui::MainWindow::Create(GetModuleHandleA(nullptr), shell, workers, app::OnWindowCreated);
  ASSERT_TRUE(window) << "the main window could not be created";
  // Messages queued while the window was being created are dropped, so a test starts from an empty
  // queue.
  DiscardQueuedMessages();
}

void WindowTest::TearDown() {
  // The window is destroyed before the drain, so messages posted during destruction are discarded
  // as well.
  window.reset();
  DiscardQueuedMessages();
}

void WindowTest::PressLeft(ControlId id) {
  // The point (4, 4) is in client coordinates, just inside the control's corner. Only the press
  // carries MK_LBUTTON, because no button is held at the release.
  SendMessageA(Control(id), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
  SendMessageA(Control(id), WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
}

// The list may follow a press with its own little message loop, waiting for the release, so
// the release is queued before the press is sent; whatever is left is then handled.
void WindowTest::ClickList(POINT at) {
  const HWND list = Control(ControlId::超级列表框_结果列表);
  PostMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  Pump();
}

void WindowTest::RightPressList(POINT at) {
  const HWND list = Control(ControlId::超级列表框_结果列表);
  // This uses the same order as ClickList: the release is already queued when the press's own loop
  // starts waiting for it.
  PostMessageA(list, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  SendMessageA(list, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
  Pump();
}

POINT WindowTest::RowPoint(int row) const {
  // In list mode a row is hit on its text, not across its whole column: aim at the text's start.
  RECT label{};
  // LVM_GETITEMRECT reads which part of the row to measure from rect.left on input.
  label.left = LVIR_LABEL;
  SendMessageA(Control(ControlId::超级列表框_结果列表), LVM_GETITEMRECT, static_cast<WPARAM>(row),
               reinterpret_cast<LPARAM>(&label));
  // The point is 4 pixels into the label, at half its height. For example, a label from top 17 to
  // bottom 33 gives y = 25.
  return {label.left + 4, (label.top + label.bottom) / 2};
}

POINT WindowTest::EmptyListPoint() const {
  RECT client{};
  GetClientRect(Control(ControlId::超级列表框_结果列表), &client);
  // Six pixels in from the client area's bottom-right corner keeps the point clear of the list's
  // edge.
  return {client.right - 6, client.bottom - 6};
}

void WindowTest::PressKey(HWND focus, WPARAM key) {
  const UINT scan = MapVirtualKeyA(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
  PostMessageA(focus, WM_KEYDOWN, key, static_cast<LPARAM>(1 | (scan << 16)));
  // Bits 0 to 15 hold the repeat count 1 and bits 16 to 23 the scan code. The key-up also sets bit
  // 30 (the key was down) and bit 31 (it is being released), which together are 3u << 30.
  PostMessageA(focus, WM_KEYUP, key, static_cast<LPARAM>(1 | (scan << 16) | (3u << 30)));
  Pump();
}

void WindowTest::Pump() { ui::PumpPendingMessages(Main()); }

int WindowTest::CountRows() {
  // AddQueuedRows first moves the rows that worker threads have queued into the list, so the count
  // includes them.
  window->AddQueuedRows();
  return window->CountRows();
}

void WindowTest::FindText(const Text& folder, const Text& pattern) {
  Type(ControlId::编辑框_目录路径, folder);
  Type(ControlId::文本查找框, pattern);
  Click(ControlId::按钮_查找);
}

Text WindowTest::StatusText(int part) const {
  const HWND bar = Control(ControlId::状态条1);
  // SB_GETTEXTW takes no buffer size: the length comes first.
  const auto length = LOWORD(SendMessageW(bar, SB_GETTEXTLENGTHW, static_cast<WPARAM>(part), 0));
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(bar, SB_GETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text.data()));
  // The buffer is cut back at the first null, dropping the terminator and the spare room.
  text.resize(text.find(L'\0'));
  return Utf8FromWide(text);
}

std::vector<Text> WindowTest::Rows() const {
  const HWND list = Control(ControlId::超级列表框_结果列表);
  const auto count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  std::vector<Text> rows;
  for (int row = 0; row < count; ++row) {
    // Each row is read into 2048 wide characters, so at most 2047 characters of a row come back.
    wchar_t buffer[2048] = {};
    LVITEMW item{};
    item.pszText = buffer;
    item.cchTextMax = static_cast<int>(std::size(buffer));
    // The zeroed LVITEMW leaves iSubItem at 0, so the row's own text is read.
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    rows.push_back(Utf8FromWide(buffer));
  }
  return rows;
}

// Sorting lets a test compare the rows regardless of the order in which the worker threads added
// them.
std::vector<Text> WindowTest::SortedRows() const {
  std::vector<Text> rows = Rows();
  std::sort(rows.begin(), rows.end());
  return rows;
}

int WindowTest::SelectedRow() const {
  // The search starts at -1, meaning from the start of the list. The result is the first selected
  // row, or -1 when nothing is selected.
  return static_cast<int>(
      SendMessageA(Control(ControlId::超级列表框_结果列表), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

Text WindowTest::WindowText(ControlId id) const {
  wchar_t buffer[2048] = {};
  GetWindowTextW(Control(id), buffer, static_cast<int>(std::size(buffer)));
  return Utf8FromWide(buffer);
}

COLORREF WindowTest::BoxBackground(ControlId box) const {
  const Snapshot pixels(Control(box));
  // The pixel is taken 4 pixels from the right edge, at half the height. For an 18-pixel-tall box
  // that is row 9.
  return pixels.At(pixels.Width() - 4, pixels.Height() / 2);
}

void WindowTest::ExpectMode(bool text_mode, const char* when) const {
  const ControlId in_use = text_mode ? ControlId::文本查找框 : ControlId::进制查找框;
  const ControlId unused = text_mode ? ControlId::进制查找框 : ControlId::文本查找框;
  EXPECT_EQ(IsChecked(ControlId::单选框_文本), text_mode) << when;
  EXPECT_EQ(IsChecked(ControlId::单选框_16进制), !text_mode) << when;
  EXPECT_TRUE(IsEnabled(in_use)) << when;
  EXPECT_FALSE(IsEnabled(unused)) << when;
  // The pattern box in use must paint white and the unused one grey, which checks the colours the
  // window really draws and not only its enabled state.
  EXPECT_EQ(BoxBackground(in_use), ui::kWhite) << when;
  EXPECT_EQ(BoxBackground(unused), ui::kInactiveGrey) << when;
}

}  // namespace vantrel::testing
