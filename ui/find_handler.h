#pragma once
// The find button: the folder box gives the folder, then the engine runs the whole search.

#include "search/search_request.h"

namespace vantrel::ui {

class MainWindow;

void OnFindClicked(MainWindow& window);

// The controls as they stand, as the request of a search of `folder`: the pattern of the
// selected mode's box and the selected settings.
SearchRequest ReadSearchRequest(const MainWindow& window, Text folder);

}  // namespace vantrel::ui
