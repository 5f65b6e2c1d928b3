#pragma once
// What a search is asked to do: a value that each front-end fills once (the window from its
// controls, the console tool from its options, a test from a literal) and hands to the engine as
// it is. Nothing here is checked yet: the engine reads the patterns (needles.h) and maps the two
// indexes through the settings table when the search is prepared.

#include <cstdint>
#include <optional>
#include <vector>

#include "search/settings_table.h"
#include "text/text.h"
#include "text/text_encoding.h"

namespace vantrel {

// One form a text pattern is searched in.
struct PatternForm {
  // The text's bytes in an encoding; none: the text's own bytes as given (the console tool
  // outside Windows, whose user types the bytes meant).
  std::optional<Encoding> encoding;
  // Asked for by name: a text this form cannot hold refuses the whole search. A form that was
  // only brought in with others ("all") is left out for such a text instead.
  bool required = true;
};

struct SearchRequest {
  // SearchFolder: searched as given, so the front-ends give it with a trailing separator. An empty
  // folder is the current folder, or with subfolders the root of the current drive.
  Text folder;
  bool hex = false;  // the patterns are hex digit pairs, not text
  // A file is listed when any of them occurs in it, in any of its forms: texts (UTF-8), or the
  // hex digits as typed. The window gives one.
  std::vector<Text> patterns;
  // The forms each text pattern is searched in, in this order: the ANSI code page unless said.
  std::vector<PatternForm> forms{{Encoding::kAnsi, true}};
  bool subfolders = false;                              // the whole tree below the folder, not only the files in it
  int32_t thread_count_index = kThreadCountStartIndex;  // into kThreadCountChoices
  int32_t chunk_size_index = kChunkSizeStartIndex;      // into kChunkSizeChoices
};

}  // namespace vantrel
