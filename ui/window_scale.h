#pragma once
// The window at its DPI: the controls' places and sizes, their font, the frames' outline, the
// drop-down lists' height and the status bar's part, all scaled from the 96-DPI design by the
// rule of dpi_scale.h; and the window's own size, its 96-DPI client area scaled inside the
// frame Windows draws at that DPI.

#include <windows.h>

#include "dpi_scale.h"
#include "ui_handles.h"

namespace vantrel::ui {

class MainWindow;

// WM_DPICHANGED's companion from Windows 10 1703 on, which asks a per-monitor window for its
// size at the new DPI before the move; the headers name it only for newer targets.
inline constexpr UINT kGetDpiScaledSizeMessage = 0x02E4;

// The outer size of a window of this style at dpi, whose outer size at 96 DPI is design_size.
SIZE WindowSizeAtDpi(SIZE design_size, DWORD style, DWORD ex_style, UINT dpi);

// The main window's outer size at dpi, for its style.
SIZE MainWindowSizeAtDpi(HWND handle, UINT dpi);

// False for a DPI beyond kLowestDpi to kHighestDpi.
bool IsFollowedDpi(UINT dpi);

// The stock GUI font for a window at dpi: null while the stock font, made for the system's DPI,
// is that font; else a copy of it scaled from the system's DPI to dpi.
UniqueGdiObject GuiFontForDpi(UINT dpi);

class WindowScale {
 public:
  UINT Dpi() const { return dpi_; }

  // Lays every existing control out for dpi. At 96 DPI on a 96-DPI system that is what the
  // control table says, with the stock GUI font.
  void LayOut(MainWindow& window, UINT dpi);

  // WM_DPICHANGED: the window moved to a monitor of another scale (or the scale changed). The
  // controls follow, and the window takes its size at the new DPI where Windows suggests. A
  // DPI beyond kLowestDpi to kHighestDpi, or no suggestion, changes nothing.
  void FollowDpiChange(MainWindow& window, UINT dpi, const RECT* suggested);

  // WM_GETMINMAXINFO: the window may take its whole size at its DPI even on a screen smaller
  // than that, rather than be cut short under the controls' fixed places.
  void AllowWholeSize(HWND handle, MINMAXINFO& limits) const;

 private:
  UINT dpi_ = kDesignDpi;
  UniqueGdiObject font_;  // null while the stock GUI font is the one for dpi_
};

}  // namespace vantrel::ui
