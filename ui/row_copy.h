#pragma once
// Ctrl+C in the result list: the selected row's whole path on the clipboard.

#include <windows.h>

#include "text/text.h"

namespace vantrel::ui {

class MainWindow;

// The key pressed in the list is the copy keystroke: C with Ctrl held and Alt not (Ctrl+Alt is
// AltGr on many keyboards, which types a character).
bool IsCopyKeystroke(WORD virtual_key);

// The selected row's whole path (result_menu.h) goes on the clipboard as Unicode text; with no
// row selected nothing happens. A clipboard that another program keeps open is left as it is.
void OnResultCopyPressed(MainWindow& window);

// Replaces the clipboard's content with the text as CF_UNICODETEXT, owner being the window
// that puts it there; false when the clipboard could not be had or written.
bool PutTextOnClipboard(HWND owner, const Text& text);

}  // namespace vantrel::ui
