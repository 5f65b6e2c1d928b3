#pragma once
// The frame: a child window that paints itself white with a FrameGreen outline (one pixel wide
// at 96 DPI) and holds controls. Its controls report to it, so it hands their notifications and
// colour questions on to the main window, where the handlers are.

#include <windows.h>

namespace vantrel::ui {

inline constexpr wchar_t kFrameClassName[] = L"VantrelFrame";

// Idempotent; false when the class can be neither registered nor found.
bool RegisterFrameClass(HINSTANCE instance);

// The outline's width in pixels: 1 at 96 DPI, scaled with the window.
void SetFrameOutline(HWND frame, int width);

// Paints a frame's own area (not its controls) into dc: white inside, the outline on its edge.
void PaintFrame(HWND frame, HDC dc);

}  // namespace vantrel::ui
