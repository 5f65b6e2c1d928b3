#pragma once
// Choosing the folder to search, with the browse button or by dropping it on the window.

#include "text/text.h"

namespace vantrel::ui {

class MainWindow;

// The folder box shows the folder as given and part 0 echoes it ready for a name, ending in a
// separator. A search takes its folder from the box when it starts, so a folder chosen during
// a search is the next one's. An empty folder (a cancelled dialog) changes nothing.
void ChooseFolder(MainWindow& window, const Text& folder);

}  // namespace vantrel::ui
