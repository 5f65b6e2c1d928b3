/*
 * Converts between UTF-8 and UTF-16 and builds a text's bytes in each searchable form. DecodeAt
 * reads one code point at a time for both conversion directions and for the validity check. The
 * templates let char16_t and wchar_t strings share one path. Surrogate code points pass through
 * either way, one unit for three bytes, while IsValidUtf8, and so TextInEncoding, refuse them.
 */
#include "text/text_encoding.h"

#include <cstdint>

namespace vantrel {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The code point that starts at utf8[at], and its length in bytes; an invalid sequence is
// one byte long and gives the replacement character. Surrogate code points are accepted.
std::pair<char32_t, std::size_t> DecodeAt(std::string_view utf8, std::size_t at) {
  const auto lead = static_cast<unsigned char>(utf8[at]);
  if (lead < 0x80) return {lead, 1};
  // The sequence's length, the bits its lead byte carries and the smallest code point it may
  // hold: a longer form than needed is invalid.
  std::size_t length = 0;
  char32_t code = 0;
  char32_t smallest = 0;
  // 0xC0 and 0xC1 cannot lead a sequence: they could only start an overlong two-byte form of
  // ASCII. Continuation bytes (0x80 to 0xBF) and 0xF5 and above fall to the replacement.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
    smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    smallest = 0x10000;
  } else {
    return {kReplacement, 1};
  }
  // A sequence cut off by the end of the text is invalid. Only its lead byte is used up, so
  // decoding resumes at the next byte.
  if (utf8.size() - at < length) return {kReplacement, 1};
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(utf8[at + k]);
    if ((next & 0xC0) != 0x80) return {kReplacement, 1};
    code = (code << 6) | (next & 0x3F);
  }
  // Example: E0 80 80 decodes to 0, below 0x800, so it is overlong; F4 90 80 80 decodes to
  // 0x110000, past the last code point.
  if (code < smallest || code > 0x10FFFF) return {kReplacement, 1};
  return {code, length};
}

template <class String>
void AppendUtf16(std::string_view utf8, String& out) {
  using Unit = typename String::value_type;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto [code, length] = DecodeAt(utf8, at);
    at += length;
    // Below 0x10000, surrogates included, one unit. Otherwise 0x1F600 less 0x10000 is 0xF600; its
    // top ten bits 0x3D give 0xD83D and its low ten bits 0x200 give 0xDE00.
    if (code < 0x10000) {
      out.push_back(static_cast<Unit>(code));
    } else {
      out.push_back(static_cast<Unit>(0xD800 + ((code - 0x10000) >> 10)));
      out.push_back(static_cast<Unit>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    }
  }
}

void AppendCodePoint(char32_t code, Text& out) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

template <class Unit>
Text FromUtf16(std::basic_string_view<Unit> utf16) {
  Text out;
  out.reserve(utf16.size());
  for (std::size_t at = 0; at < utf16.size(); ++at) {
    // Through uint16_t, so a signed or wider unit type still gives 0 to 0xFFFF. Past the end, next
    // is 0, which is no low surrogate.
    const auto unit = static_cast<char32_t>(static_cast<uint16_t>(utf16[at]));
    const char32_t next = at + 1 < utf16.size() ? static_cast<uint16_t>(utf16[at + 1]) : 0;
    if (IsHighSurrogate(unit) && IsLowSurrogate(next)) {
      // 0xD83D then 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the low unit is
      // used up as well.
      AppendCodePoint(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00), out);
      ++at;
    } else {
      AppendCodePoint(unit, out);  // a lone surrogate as its own three bytes
    }
  }
  return out;
}

}  // namespace

std::u16string Utf16FromUtf8(std::string_view utf8) {
  std::u16string out;
  AppendUtf16(utf8, out);
  return out;
}

Text Utf8FromUtf16(std::u16string_view utf16) { return FromUtf16(utf16); }

std::size_t Utf8CharacterLength(std::string_view bytes, std::size_t at) {
  const auto [code, length] = DecodeAt(bytes, at);
  // A replacement character of one byte stands for an invalid sequence; its own three bytes are
  // valid.
  if ((code == kReplacement && length == 1) || IsHighSurrogate(code) || IsLowSurrogate(code)) return 0;
  return length;
}

bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = Utf8CharacterLength(bytes, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::optional<ByteString> TextInEncoding(std::string_view utf8, Encoding encoding) {
  if (!IsValidUtf8(utf8)) return std::nullopt;
  switch (encoding) {
    case Encoding::kAnsi:
      return CodePageBytes(utf8);
    case Encoding::kGbk:
      return GbkBytes(utf8);
    case Encoding::kUtf8:
      return ByteString(utf8);
    case Encoding::kUtf16Le:
    case Encoding::kUtf16Be: {
      const bool little = encoding == Encoding::kUtf16Le;
      ByteString bytes;
      for (const char16_t unit : Utf16FromUtf8(utf8)) {
        const auto low = static_cast<char>(unit & 0xFF);
        const auto high = static_cast<char>(unit >> 8);
        // Each unit goes out as two bytes in the chosen order: 0x4E2D becomes 2D 4E in
        // little-endian and 4E 2D in big-endian.
        bytes += little ? low : high;
        bytes += little ? high : low;
      }
      return bytes;
    }
  }
  return std::nullopt;
}

#ifdef _WIN32

std::wstring WideFromUtf8(std::string_view utf8) {
  std::wstring out;
  AppendUtf16(utf8, out);
  return out;
}

Text Utf8FromWide(std::wstring_view wide) { return FromUtf16(wide); }

#endif

}  // namespace vantrel
