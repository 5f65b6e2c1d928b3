/*
 * Turns a WM_DROPFILES drop into a folder choice: the first item's path is read, checked to exist,
 * reduced to its folder, then handed to ChooseFolder.
 */
#include "folder_drop.h"

#include <optional>
#include <string>

#include "folder_choice.h"
#include "main_window.h"
#include "platform/platform.h"
#include "text/text_encoding.h"
#include "ui_handles.h"

namespace vantrel::ui {
namespace {

// Passed as the index, this makes DragQueryFileW return the number of dropped items instead of a
// path.
constexpr UINT kCountItems = 0xFFFFFFFF;

std::optional<Text> FirstDroppedItem(HDROP drop) {
  if (DragQueryFileW(drop, kCountItems, nullptr, 0) == 0) return std::nullopt;
  // Asked for its length first: a path may be far longer than 260 characters.
  const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
  if (length == 0) return std::nullopt;
  // One extra character holds the terminating null; the resize then drops it, since the call
  // returns the length without the null.
  std::wstring path(static_cast<std::size_t>(length) + 1, L'\0');
  path.resize(DragQueryFileW(drop, 0, path.data(), length + 1));
  return Utf8FromWide(path);
}

}  // namespace

void OnFilesDropped(MainWindow& window, HDROP drop) {
  if (drop == nullptr) return;
  // Holding the drop here releases it on every return below.
  const UniqueDrop release(drop);
  const std::optional<Text> item = FirstDroppedItem(drop);
  if (!item) return;
  const DWORD attributes = GetFileAttributesW(platform::SystemPath(*item).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  ChooseFolder(window, FolderOfDroppedItem(*item, (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0));
}

Text FolderOfDroppedItem(const Text& path, bool is_folder) {
  if (is_folder) return path;
  const std::size_t last = FindLastSeparator(path);
  if (last == kNotFound) return Text();
  Text folder = path.substr(0, last);
  // A file such as "C:\x" cut at its separator leaves "C:", so the separator is put back to name
  // the root.
  if (folder.size() == 2 && folder[1] == ':') folder.push_back(kPathSeparator);
  return folder;
}

}  // namespace vantrel::ui
