#pragma once
// Texts are UTF-8: paths, names and everything the program shows. A separator byte never
// occurs inside a UTF-8 character, so separators are found byte by byte. Only the needles of a
// search are byte strings of other kinds: a text pattern in the forms it is searched in
// (text_encoding.h), or a hex pattern's bytes (search/needles.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

using Text = std::string;        // zero-free UTF-8
using ByteString = std::string;  // counted bytes, zeros allowed

inline constexpr std::size_t kNotFound = std::string_view::npos;

// The separator of the engine's paths: the system's own, so that a Linux name holding a
// backslash is never read as two.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// 0-based position of the first / last separator, or kNotFound.
std::size_t FindFirstSeparator(std::string_view text);
std::size_t FindLastSeparator(std::string_view text);

// Only the ASCII letters are folded; every other byte must be equal.
bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix);
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// A folder ready for a name to follow: one separator appended unless it already ends in one.
// An empty text becomes the separator alone, the root.
Text WithTrailingSeparator(Text text);

// Leading blanks, an optional sign, then decimal digits up to the first other character.
// An empty or non-numeric text reads as 0; values beyond 32 bits keep their low 32 bits.
int32_t ReadWholeNumber(std::string_view text);

// Truncates toward zero and keeps the low 32 bits, as a conversion from a double to a
// 32-bit integer does on the platform; NaN and infinities give 0 instead of undefined behaviour.
int32_t TruncateToInt32(double value);

// The blanks: spaces and tabs.
bool IsBlank(char c);
// Blanks removed from both ends.
Text TrimBlanks(std::string_view text);

}  // namespace vantrel
