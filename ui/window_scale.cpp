#include "window_scale.h"

#include <windows.h>
// commctrl.h needs the types of windows.h first.
#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "control_factory.h"
#include "frame_control.h"
#include "main_window.h"

namespace vantrel::ui {

SIZE WindowSizeAtDpi(SIZE design_size, DWORD style, DWORD ex_style, UINT dpi) {
  const RECT design_frame = FrameAtDpi(style, ex_style, kDesignDpi);
  const RECT frame = FrameAtDpi(style, ex_style, dpi);
  const LONG client_width = design_size.cx - (design_frame.right - design_frame.left);
  const LONG client_height = design_size.cy - (design_frame.bottom - design_frame.top);
  return {ScaleToDpi(client_width, dpi) + (frame.right - frame.left),
          ScaleToDpi(client_height, dpi) + (frame.bottom - frame.top)};
}

UniqueGdiObject GuiFontForDpi(UINT dpi) {
  const UINT system_dpi = SystemDpi();
  if (dpi == system_dpi) return UniqueGdiObject();
  LOGFONTW font{};
  if (GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font) == 0) return UniqueGdiObject();
  font.lfHeight = ScaleBetweenDpis(font.lfHeight, system_dpi, dpi);
  font.lfWidth = ScaleBetweenDpis(font.lfWidth, system_dpi, dpi);
  return UniqueGdiObject(CreateFontIndirectW(&font));
}

void WindowScale::LayOut(MainWindow& window, UINT dpi) {
  UniqueGdiObject font = GuiFontForDpi(dpi);
  const auto used_font = static_cast<HFONT>(font ? font.Get() : GetStockObject(DEFAULT_GUI_FONT));
  for (const ControlRow& row : ControlTable()) {
    const HWND control = window.Control(row.id);
    if (control == nullptr) continue;
    // The font first: a drop-down list measures its field by it, and takes the height given
    // afterwards as the room for the field and the opened list together.
    SetControlFont(control, row, used_font);
    if (row.kind == ControlKind::kStatusBar) {
      const int edges[] = {ScaleToDpi(kStatusPart0Right, dpi), -1};
      SendMessageW(control, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
      SendMessageW(control, WM_SIZE, 0, 0);  // docks itself, at the height of its new font
      continue;
    }
    const RECT place = ScaledRect(row, dpi);
    SetWindowPos(control, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (row.kind == ControlKind::kFrame) SetFrameOutline(control, ScaleToDpi(1, dpi));
    if (row.kind == ControlKind::kListView) {
      // Left alone, the list keeps that width whatever its font, so rows would be cut shorter
      // at a higher DPI than at 96.
      SendMessageW(control, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(ScaleToDpi(kResultColumnWidth, dpi), 0));
    }
  }
  dpi_ = dpi;
  // Only now that no control uses it any more may the previous font go.
  font_ = std::move(font);
  if (const HWND handle = window.Handle()) {
    RedrawWindow(handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  }
}

void WindowScale::FollowDpiChange(MainWindow& window, UINT dpi, const RECT* suggested) {
  const HWND handle = window.Handle();
  if (handle == nullptr || suggested == nullptr || !IsFollowedDpi(dpi)) return;
  LayOut(window, dpi);
  // Windows' suggestion gives the place; the size is the window's own at that DPI, which is
  // what Windows suggests too once it has asked kGetDpiScaledSizeMessage.
  const SIZE size = MainWindowSizeAtDpi(handle, dpi);
  SetWindowPos(handle, nullptr, suggested->left, suggested->top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void WindowScale::AllowWholeSize(HWND handle, MINMAXINFO& limits) const {
  const SIZE size = MainWindowSizeAtDpi(handle, dpi_);
  limits.ptMaxTrackSize.x = std::max(limits.ptMaxTrackSize.x, size.cx);
  limits.ptMaxTrackSize.y = std::max(limits.ptMaxTrackSize.y, size.cy);
}

bool IsFollowedDpi(UINT dpi) { return dpi >= kLowestDpi && dpi <= kHighestDpi; }

SIZE MainWindowSizeAtDpi(HWND handle, UINT dpi) {
  return WindowSizeAtDpi({kWindowWidth, kWindowHeight}, static_cast<DWORD>(GetWindowLongPtrW(handle, GWL_STYLE)),
                         static_cast<DWORD>(GetWindowLongPtrW(handle, GWL_EXSTYLE)), dpi);
}

}  // namespace vantrel::ui
