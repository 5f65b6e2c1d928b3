#include "hex_argument.h"

namespace vantrel::cli {
namespace {

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

std::size_t SkipBlanks(std::string_view pattern, std::size_t at) {
  while (at < pattern.size() && IsBlank(pattern[at])) ++at;
  return at;
}

HexArgument Refused(HexFault fault, std::size_t at) { return {std::nullopt, fault, at}; }

}  // namespace

HexArgument ReadHexArgument(std::string_view pattern) {
  Text digits;
  std::size_t pair_start = 0;  // of the digit waiting for its partner
  for (std::size_t at = 0; at < pattern.size(); ++at) {
    const char c = pattern[at];
    const bool in_pair = digits.size() % 2 == 1;
    if (IsHexDigit(c)) {
      if (!in_pair) pair_start = at;
      digits += c;
    } else if (!IsBlank(c)) {
      return Refused(HexFault::kNotADigit, at);
    } else if (in_pair) {
      // Blanks split a pair only where a digit follows them; before the end or another fault,
      // the digit before them is the one without a partner.
      const std::size_t next = SkipBlanks(pattern, at);
      if (next < pattern.size() && IsHexDigit(pattern[next])) return Refused(HexFault::kBlankInPair, at);
      at = next - 1;
    }
  }
  if (digits.empty()) return Refused(HexFault::kNoDigits, 0);
  if (digits.size() % 2 == 1) return Refused(HexFault::kUnpaired, pair_start);
  return {std::move(digits), HexFault::kNoDigits, 0};
}

}  // namespace vantrel::cli
