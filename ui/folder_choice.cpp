/*
 * Puts a chosen folder into the folder box and echoes it, separator-ended, in status part 0.
 */
#include "folder_choice.h"

#include "main_window.h"

namespace vantrel::ui {

void ChooseFolder(MainWindow& window, const Text& folder) {
  if (folder.empty()) return;
  window.SetText(ControlId::编辑框_目录路径, folder);
  window.SetPartText(0, WithTrailingSeparator(folder));
}

}  // namespace vantrel::ui
