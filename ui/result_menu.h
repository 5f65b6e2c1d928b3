#pragma once
// The result list's pop-up menu "操作" and its three commands, which hand the selected row's
// file, or the folder holding it, to the shell.

#include <optional>

#include "text/text.h"
#include "ui_handles.h"

namespace vantrel::ui {

class MainWindow;

// A hidden top-level menu whose one pop-up, "操作", holds the three commands.
UniqueMenu CreateResultMenuBar();

// A row is the file's path relative to the searched folder, which ends in a backslash.
Text FilePathForRow(const Text& folder, const Text& row);
// The folder plus the row up to its last separator.
Text FolderPathForRow(const Text& folder, const Text& row);

using PathForRow = Text (*)(const Text& folder, const Text& row);

// The selected row's path, made by path_for_row from the folder its search listed it under and
// the row's text: the one place where the menu's commands and the copy (row_copy.h) learn that
// folder. Nothing while no row is selected.
std::optional<Text> SelectedRowPath(const MainWindow& window, PathForRow path_for_row = FilePathForRow);

// Each does nothing while no row is selected.
void OnOpenFileSelected(MainWindow& window);
void OnEditFileSelected(MainWindow& window);
void OnOpenFolderSelected(MainWindow& window);

}  // namespace vantrel::ui
