#include "text/text_encoding.h"

#include <gtest/gtest.h>

#include <optional>

#include "checks/fatal_error.h"

namespace vantrel {
namespace {

struct Utf16Case {
  const char* name;
  std::u16string utf16;
  Text utf8;
};

// Each row both ways: UTF-16 to UTF-8 and back.
TEST(TextEncoding, Utf16AndUtf8RoundTrip) {
  const Utf16Case cases[] = {
      {"empty", u"", ""},
      {"ASCII", u"a.txt", "a.txt"},
      {"Chinese", u"中文", "中文"},
      {"Korean", u"한글", "한글"},
      {"two bytes", u"äñçß", "äñçß"},
      {"emoji, a surrogate pair", u"😀", "😀"},
      {"CJK Extension B", u"𠀀", "𠀀"},
      // An NTFS name may hold a lone surrogate: its three bytes carry it through unchanged.
      {"lone high surrogate", std::u16string{u'a', char16_t(0xD83D), u'b'},
       "a\xED\xA0\xBD"
       "b"},
      {"lone low surrogate", std::u16string{char16_t(0xDE00)}, "\xED\xB8\x80"},
      {"low before high", std::u16string{char16_t(0xDE00), char16_t(0xD83D)}, "\xED\xB8\x80\xED\xA0\xBD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8) << c.name;
    EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16) << c.name;
  }
}

TEST(TextEncoding, BytesThatAreNoUtf8BecomeReplacementCharacters) {
  const std::pair<const char*, Text> cases[] = {
      {"a GBK character", "\xD6\xD0"},
      {"a cut-off character", "\xE4\xB8"},
      {"an overlong slash", "\xC0\xAF"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
  };
  for (const auto& [name, bytes] : cases) {
    const std::u16string utf16 = Utf16FromUtf8("<" + bytes + ">");
    ASSERT_GE(utf16.size(), 3u) << name;
    EXPECT_EQ(utf16.front(), u'<') << name;
    EXPECT_EQ(utf16.back(), u'>') << name;
    for (std::size_t i = 1; i + 1 < utf16.size(); ++i) EXPECT_EQ(utf16[i], u'\uFFFD') << name;
  }
}

struct CodePageCase {
  const char* name;
  Text text;
  std::optional<ByteString> bytes;  // nothing: no form in code page 936
};

TEST(TextEncoding, TextPatternsTakeTheirCodePageBytesOrNone) {
  const CodePageCase cases[] = {
      {"empty", "", ""},
      {"ASCII", "Lumora", "Lumora"},
      {"Chinese", "中文", "\xD6\xD0\xCE\xC4"},
      {"second byte 0x5C", "乗", "\x81\x5C"},
      {"pinyin letter", "ü", "\xA8\xB9"},
      {"euro sign", "€", "\x80"},
      {"Korean", "한글", std::nullopt},
      {"German letter", "ä", std::nullopt},
      {"Spanish letter in a word", "año", std::nullopt},
      {"emoji", "😀", std::nullopt},
      {"CJK Extension B", "𠀀", std::nullopt},
      {"lone surrogate", "\xED\xA0\xBD", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(CodePageBytes(c.text), c.bytes) << c.name;
}

// Every text the engine shows, against its spelling in GBK: a text whose UTF-8 source drifts
// from it fails here.
TEST(TextEncoding, TheEnginesTextsSpellAsEverInGbk) {
  const std::pair<Text, ByteString> cases[] = {
      {kRuntimeErrorStart, "\xB7\xA2\xC9\xFA\xD4\xCB\xD0\xD0\xCA\xB1\xB4\xED\xCE\xF3 "},
      {kRuntimeErrorEnd, "\xA3\xAC\xB3\xCC\xD0\xF2\xBD\xAB\xCD\xCB\xB3\xF6\xA1\xA3"},
      {kOutOfMemory, "\xB7\xD6\xC5\xE4\xC4\xDA\xB4\xE6\xCA\xA7\xB0\xDC!"},
      {kOutOfMemoryStart, "\xB7\xD6\xC5\xE4 "},
      {kOutOfMemoryEnd, " \xD7\xD6\xBD\xDA\xC4\xDA\xB4\xE6\xCA\xA7\xB0\xDC!"},
  };
  for (const auto& [text, gbk] : cases) EXPECT_EQ(CodePageBytes(text), gbk) << text;
}

}  // namespace
}  // namespace vantrel
