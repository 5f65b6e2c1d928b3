#include "pattern_check.h"

#include <cstdio>
#include <string_view>

#include "hex_argument.h"
#include "text/text_encoding.h"

namespace vantrel::cli {
namespace {

constexpr std::string_view kIndent = "  ";

std::string ByteEscape(unsigned char byte) {
  char escape[5];
  std::snprintf(escape, sizeof escape, "\\x%02X", byte);
  return escape;
}

bool IsControl(unsigned char byte) { return (byte < 0x20 && byte != '\t') || byte == 0x7F; }

// The pattern as a line: control characters, which would move the terminal's cursor, escaped.
std::string Shown(std::string_view pattern) {
  std::string shown;
  for (const char c : pattern) {
    const auto byte = static_cast<unsigned char>(c);
    shown += IsControl(byte) ? ByteEscape(byte) : std::string(1, c);
  }
  return shown;
}

// The character at `at`, whole when it is UTF-8, else its byte escaped.
std::string CharacterAt(std::string_view pattern, std::size_t at) {
  const auto lead = static_cast<unsigned char>(pattern[at]);
  const std::size_t length = Utf8CharacterLength(pattern, at);
  if (length == 0 || IsControl(lead)) return ByteEscape(lead);
  return std::string(pattern.substr(at, length));
}

// Under the shown pattern, a caret at `at`. Everything before a fault is digits and blanks, one
// column each; a tab is kept so that it spans what it spans above.
std::string CaretLine(std::string_view pattern, std::size_t at) {
  std::string line(kIndent);
  for (std::size_t i = 0; i < at; ++i) line += pattern[i] == '\t' ? '\t' : ' ';
  return line + "^";
}

std::vector<std::string> Pointed(std::string why, std::string_view pattern, std::size_t at) {
  return {"vantrel-find: --hex PATTERN: " + why, std::string(kIndent) + Shown(pattern), CaretLine(pattern, at)};
}

}  // namespace

PatternCheck CheckPattern(const Text& pattern, bool hex) {
  if (!hex) {
    if (pattern.empty()) return {std::nullopt, {"vantrel-find: PATTERN is empty: there is nothing to search for"}};
    return {pattern, {}};
  }
  HexArgument read = ReadHexArgument(pattern);
  if (read.digits) return {std::move(read.digits), {}};
  switch (read.fault) {
    case HexFault::kNoDigits:
      return {std::nullopt, {"vantrel-find: --hex PATTERN holds no hex digits: there is nothing to search for"}};
    case HexFault::kNotADigit: {
      // Built by appending: GCC 12 warns falsely (-Wrestrict) about a literal + string + literal.
      std::string why = "'";
      why += CharacterAt(pattern, read.at);
      why += "' is not a hex digit (0-9, a-f, A-F)";
      return {std::nullopt, Pointed(std::move(why), pattern, read.at)};
    }
    case HexFault::kBlankInPair:
      return {std::nullopt, Pointed("a blank splits a pair of hex digits", pattern, read.at)};
    case HexFault::kUnpaired:
      return {std::nullopt, Pointed("an odd number of hex digits: this one has no partner", pattern, read.at)};
  }
  return {std::nullopt, {}};
}

}  // namespace vantrel::cli
