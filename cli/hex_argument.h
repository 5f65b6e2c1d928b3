#pragma once
// The console's --hex PATTERN, read strictly: pairs of hex digits (0-9, a-f, A-F), with blanks
// (spaces, tabs) allowed between pairs and ignored, so that a pasted "61 62 63" works. Anything
// else is refused with the place of the first fault, so the user is shown it rather than a
// search for other bytes. The window's hex box keeps the engine's lenient reading
// (bytes/hex_pattern.h).

#include <cstddef>
#include <optional>
#include <string_view>

#include "text/text.h"

namespace vantrel::cli {

enum class HexFault {
  kNoDigits,     // empty, or blanks only
  kNotADigit,    // a character that is neither a hex digit nor a blank
  kBlankInPair,  // a blank between the two digits of a pair
  kUnpaired,     // an odd number of digits: the last one has no partner
};

struct HexArgument {
  // The digits alone, as typed: the engine's parser reads them as the same pairs. None when the
  // pattern is refused.
  std::optional<Text> digits;
  HexFault fault = HexFault::kNoDigits;
  std::size_t at = 0;  // the byte where the fault lies (kNotADigit, kBlankInPair, kUnpaired)
};

HexArgument ReadHexArgument(std::string_view pattern);

}  // namespace vantrel::cli
