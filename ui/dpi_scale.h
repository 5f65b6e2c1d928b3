#pragma once
// The window is designed at 96 DPI (the control table, the window's size, the status bar's
// part, the frames' outline); on a scaled display every such length is scaled to the window's
// DPI by one rule:
//
//   a length L becomes round(L x dpi / 96), halves rounded away from zero, and a rectangle is
//   scaled by its four edges (left, top, right = left + width, bottom = top + height), not by
//   its size, so that rectangles which touch or line up at 96 DPI still do.
//
// At 96 DPI every length is what the table says, so the window is exactly its unscaled self.

#include <windows.h>

#include "control_table.h"

namespace vantrel::ui {

inline constexpr UINT kDesignDpi = 96;
// A DPI outside these bounds is taken for a faulty message and not followed (Windows itself
// offers 96 to 480).
inline constexpr UINT kLowestDpi = 48;
inline constexpr UINT kHighestDpi = 960;

int ScaleToDpi(int length, UINT dpi);
// The same rule from another DPI than 96; from_dpi 0 leaves the length as it is.
int ScaleBetweenDpis(int length, UINT from_dpi, UINT to_dpi);
// The row's rectangle in its container at dpi.
RECT ScaledRect(const ControlRow& row, UINT dpi);

// The DPI the window is drawn at: its monitor's on systems that give each window its own,
// otherwise the system's.
UINT WindowDpi(HWND window);
// The DPI the system's stock GUI font is made for: the screen's logical DPI.
UINT SystemDpi();
// The thickness of the frame (caption and borders) that a window of this style has at dpi,
// as the rectangle AdjustWindowRectEx adds around an empty client area.
RECT FrameAtDpi(DWORD style, DWORD ex_style, UINT dpi);

}  // namespace vantrel::ui
