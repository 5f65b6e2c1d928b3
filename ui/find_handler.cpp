#include "find_handler.h"

#include <utility>

#include "main_window.h"
#include "search/search_command.h"
#include "search/search_globals.h"
#include "ui_texts.h"

namespace vantrel::ui {

// The folder is read at each press, so the search looks where the window says it will; an
// empty box starts nothing and repeats the start hint. SearchFolder changes only when a search
// starts, so the menu commands always join the folder of the search that listed the rows;
// a pattern the engine refuses starts none.
void OnFindClicked(MainWindow& window) {
  const Text folder = TrimBlanks(window.ReadText(ControlId::编辑框_目录路径));
  if (folder.empty()) {
    window.SetPartText(0, kStartHint);
    return;
  }
  Text previous = std::exchange(SearchFolder, WithTrailingSeparator(folder));
  window.BeginSearch();
  if (!RunFindCommand(window.Host())) SearchFolder = std::move(previous);
  window.EndSearch();  // may destroy the window, when it was closed during the search
}

}  // namespace vantrel::ui
