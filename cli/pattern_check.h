#pragma once
// PATTERN checked before anything is searched. An empty pattern, text or hex, has nothing a file
// could hold; a hex pattern must be digit pairs (hex_argument.h). A refusal is worded for the
// console: what is wrong, then the pattern and a caret under its first bad character.

#include <optional>
#include <string>
#include <vector>

#include "text/text.h"

namespace vantrel::cli {

struct PatternCheck {
  // What the engine is given: the text as it is, or the hex digits without their blanks. None
  // when the pattern is refused.
  std::optional<Text> pattern;
  std::vector<std::string> refusal;  // the lines that say why, without line ends
};

PatternCheck CheckPattern(const Text& pattern, bool hex);

}  // namespace vantrel::cli
