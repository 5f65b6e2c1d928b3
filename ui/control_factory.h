#pragma once
// Makes one control from its row of the control table.

#include <windows.h>

#include "control_table.h"

namespace vantrel::ui {

// The control as a child of parent, at its 96-DPI place, with the default GUI font and its
// start items; null when Windows refuses it.
HWND CreateControl(const ControlRow& row, HWND parent, HINSTANCE instance);

// Gives the control the font, with what depends on it. The font must outlive the control's use of it.
void SetControlFont(HWND control, const ControlRow& row, HFONT font);

}  // namespace vantrel::ui
