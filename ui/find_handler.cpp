#include "find_handler.h"

#include "main_window.h"
#include "search/search.h"
#include "ui_texts.h"

namespace vantrel::ui {

// Read once when Find is pressed; the search reads nothing of the controls later.
SearchRequest ReadSearchRequest(const MainWindow& window, Text folder) {
  SearchRequest request;
  request.folder = std::move(folder);
  request.hex = !window.IsChecked(ControlId::单选框_文本);
  request.patterns = {window.ReadText(request.hex ? ControlId::进制查找框 : ControlId::文本查找框)};
  request.forms = {{Encoding::kAnsi, true}};
  request.subfolders = window.IsChecked(ControlId::选择框_含子目录);
  request.chunk_size_index = window.SelectedIndex(ControlId::组合框_单线内存);
  request.thread_count_index = window.SelectedIndex(ControlId::组合框_最大线程组);
  return request;
}

// The folder is read at each press, so the search looks where the window says it will; an
// empty box starts nothing and repeats the start hint. The listed folder changes only when a
// search starts, so the menu commands always join the folder of the search that listed the
// rows; a pattern the engine refuses starts none, and the list and the buttons stay as they are.
void OnFindClicked(MainWindow& window) {
  const Text folder = TrimBlanks(window.ReadText(ControlId::编辑框_目录路径));
  if (folder.empty()) {
    window.SetPartText(0, kStartHint);
    return;
  }
  const SearchRequest request = ReadSearchRequest(window, WithTrailingSeparator(folder));
  Text previous = window.ExchangeListedFolder(request.folder);
  if (RunFindCommand(request, window.Services()) == FindOutcome::kUnsearchablePattern) {
    window.ExchangeListedFolder(std::move(previous));
    window.SetPartText(0, kUnsearchablePatternHint);
    return;
  }
  window.EndSearch();  // may destroy the window, when it was closed during the search
}

}  // namespace vantrel::ui
