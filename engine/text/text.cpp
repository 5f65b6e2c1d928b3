/*
 * Small text helpers for the engine's paths and settings: separator search, ASCII-only case
 * folding, trimming of blanks, and number conversions that keep the low 32 bits instead of
 * failing.
 */
#include "text/text.h"

#include <cmath>

namespace vantrel {
namespace {

// Bytes of 0x80 and above stay as they are, so the bytes of a UTF-8 character always compare
// exactly.
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::size_t FindFirstSeparator(std::string_view text) { return text.find(kPathSeparator); }

std::size_t FindLastSeparator(std::string_view text) { return text.rfind(kPathSeparator); }

bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (FoldAscii(text[i]) != FoldAscii(prefix[i])) return false;
  }
  return true;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  // Equal sizes make the prefix test cover every byte: "GBK" equals "gbk", but "gbk " does not.
  return a.size() == b.size() && StartsWithIgnoringAsciiCase(a, b);
}

Text WithTrailingSeparator(Text text) {
  if (text.empty() || text.back() != kPathSeparator) text.push_back(kPathSeparator);
  return text;
}

int32_t ReadWholeNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint32_t value = 0;  // unsigned, so that overflow wraps instead of being undefined
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10u + static_cast<uint32_t>(text[i] - '0');
  }
  // The sign is applied in unsigned arithmetic too. "4294967297" wraps to 1. "-2147483648" reads
  // as 2147483648, and the bits of its negation are the smallest int32.
  return static_cast<int32_t>(negative ? 0u - value : value);
}

int32_t TruncateToInt32(double value) {
  if (!std::isfinite(value)) return 0;
  // Example: -1.5 truncates to -1, fmod keeps the sign, and -1 as uint32 is 0xFFFFFFFF, which
  // gives -1; 4294967301.7 gives 5.
  const double low = std::fmod(std::trunc(value), 4294967296.0);  // exact for every finite double
  const auto bits = static_cast<int64_t>(low);                    // |low| < 2^32: always representable
  return static_cast<int32_t>(static_cast<uint32_t>(bits));
}

Text TrimBlanks(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return Text(text.substr(begin, end - begin));
}

}  // namespace vantrel
