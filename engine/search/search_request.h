#pragma once
// What a search is asked to do: a value that each front-end fills once (the window from its
// controls, the console tool from its options, a test from a literal) and hands to the engine as
// it is. Nothing here is checked yet: the engine reads the pattern (pattern_bytes.h) and maps the
// two indexes through the settings table when the search is prepared.

#include <cstdint>

#include "search/settings_table.h"
#include "text/text.h"

namespace vantrel {

// What the bytes of a text pattern are.
enum class TextForm {
  kCodePage,  // the text in the system's ANSI code page: the window, and the console tool on Windows
  kAsGiven,   // the text's own bytes: the console tool elsewhere, whose user types the bytes meant
};

struct SearchRequest {
  // SearchFolder: searched as given, so the front-ends give it with a trailing separator. An empty
  // folder is the current folder, or with subfolders the root of the current drive.
  Text folder;
  bool hex = false;  // the pattern is hex digit pairs, not text
  Text pattern;      // the text (UTF-8), or the hex digits as typed
  TextForm text_form = TextForm::kCodePage;
  bool subfolders = false;  // the whole tree below the folder, not only the files in it
  int32_t thread_count_index = kThreadCountStartIndex;  // into kThreadCountChoices
  int32_t chunk_size_index = kChunkSizeStartIndex;      // into kChunkSizeChoices
};

}  // namespace vantrel
