#pragma once
// Files and folders dropped on the window (from Explorer, or any program that drops files).

#include <windows.h>
// shellapi.h needs the types of windows.h first.
#include <shellapi.h>

#include "text/text.h"

namespace vantrel::ui {

class MainWindow;

// WM_DROPFILES, wherever on the window the drop fell: the first item dropped becomes the folder
// searched, exactly as if browsed to (folder_choice.h). An item that no longer exists, or a
// drop without items, changes nothing. The drop is released in every case.
void OnFilesDropped(MainWindow& window, HDROP drop);

// The folder a dropped item stands for: a folder itself, a file the folder that holds it (a
// drive's root keeps its separator, since "C:" alone means the drive's current folder). Empty
// for a file path without a separator.
Text FolderOfDroppedItem(const Text& path, bool is_folder);

}  // namespace vantrel::ui
