/*
 * Builds the result list's menu and maps its three commands to shell actions on the selected row.
 * Each command goes through ExecuteOnSelectedRow, which asks SelectedRowPath for the row's path by
 * a PathForRow function and hands it, with a verb, to the window's Shell; a null verb opens with
 * the type's default.
 */
#include "result_menu.h"

#include "main_window.h"
#include "shell_seam.h"
#include "text/text_encoding.h"
#include "ui_texts.h"

namespace vantrel::ui {
namespace {

void ExecuteOnSelectedRow(MainWindow& window, const char* verb, PathForRow path_for_row) {
  if (const std::optional<Text> path = SelectedRowPath(window, path_for_row))
    window.DesktopShell().Execute(verb, *path);
}

void AddItem(HMENU menu, MenuCommand command, const char* text) {
  AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(command), WideFromUtf8(text).c_str());
}

}  // namespace

UniqueMenu CreateResultMenuBar() {
  UniqueMenu bar(CreateMenu());
  const HMENU popup = CreatePopupMenu();
  // On any failure the pop-up, not yet owned by the bar, is destroyed here, and the bar's own
  // owner destroys the bar.
  if (!bar || popup == nullptr) {
    if (popup != nullptr) DestroyMenu(popup);
    return UniqueMenu();
  }
  AddItem(popup, MenuCommand::kOpenFile, kOpenFileItem);
  AddItem(popup, MenuCommand::kEditFile, kEditFileItem);
  AddItem(popup, MenuCommand::kOpenFolder, kOpenFolderItem);
  // From here the bar owns the pop-up and destroys it with itself.
  AppendMenuW(bar.Get(), MF_POPUP, reinterpret_cast<UINT_PTR>(popup), WideFromUtf8(kResultMenuCaption).c_str());
  return bar;
}

Text FilePathForRow(const Text& folder, const Text& row) { return folder + row; }

Text FolderPathForRow(const Text& folder, const Text& row) {
  const std::size_t last = FindLastSeparator(row);
  return last == kNotFound ? folder : folder + row.substr(0, last + 1);
}

std::optional<Text> SelectedRowPath(const MainWindow& window, PathForRow path_for_row) {
  const int32_t row = window.SelectedRow();
  if (row < 0) return std::nullopt;
  return path_for_row(window.ListedFolder(), window.RowText(row));
}

void OnOpenFileSelected(MainWindow& window) { ExecuteOnSelectedRow(window, nullptr, FilePathForRow); }

void OnEditFileSelected(MainWindow& window) { ExecuteOnSelectedRow(window, "edit", FilePathForRow); }

void OnOpenFolderSelected(MainWindow& window) { ExecuteOnSelectedRow(window, "explore", FolderPathForRow); }

}  // namespace vantrel::ui
