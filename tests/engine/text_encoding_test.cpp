/*
 * Checks the engine's text conversions. It covers UTF-16 to UTF-8 and back, with lone surrogates
 * carried through as three-byte sequences, and malformed UTF-8 decoding to U+FFFD. It also checks
 * code page 936 bytes for patterns and the five stored forms from TextInEncoding, where any form
 * that cannot hold the text gives nothing. The user's comma-separated encoding list and the GBK
 * spelling of the engine's fixed messages are tested too.
 */
#include "text/text_encoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checks/fatal_error.h"
#include "text/encoding_list.h"

namespace vantrel {
namespace {

// One text in both Unicode forms, so a single row can be checked in each direction.
struct Utf16Case {
  const char* name;
  std::u16string utf16;
  Text utf8;
};

// Each row both ways: UTF-16 to UTF-8 and back.
TEST(TextEncoding, Utf16AndUtf8RoundTrip) {
  // The surrogate rows show the encoder packs a lone unit as three bytes, e.g. 0xD83D gives 0xED
  // 0xA0 0xBD. A low unit followed by a high one is not a pair, so it stays two three-byte
  // sequences rather than becoming one four-byte character.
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
  // Checking both directions proves the UTF-8 form is reversible, which the lone-surrogate rows
  // depend on.
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8) << c.name;
    EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16) << c.name;
  }
}

// Each bad sequence is wrapped in '<' and '>' to prove the decoder consumes no neighbouring valid
// byte. The number of U+FFFD units is not fixed, only that everything between the brackets is
// U+FFFD.
TEST(TextEncoding, BytesThatAreNoUtf8BecomeReplacementCharacters) {
  const std::pair<const char*, Text> cases[] = {
      {"a GBK character", "\xD6\xD0"},
      {"a cut-off character", "\xE4\xB8"},
      {"an overlong slash", "\xC0\xAF"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
  };
  for (const auto& [name, bytes] : cases) {
    const std::u16string utf16 = Utf16FromUtf8("<" + bytes + ">");
    // At least three units means at least one replacement, and ASSERT stops the case before
    // front() and back() are read on too short a result.
    ASSERT_GE(utf16.size(), 3u) << name;
    EXPECT_EQ(utf16.front(), u'<') << name;
    EXPECT_EQ(utf16.back(), u'>') << name;
    for (std::size_t i = 1; i + 1 < utf16.size(); ++i) EXPECT_EQ(utf16[i], u'\uFFFD') << name;
  }
}

// Expected bytes of a text pattern in code page 936.
struct CodePageCase {
  const char* name;
  Text text;
  std::optional<ByteString> bytes;  // nothing: no form in code page 936
};

// The 0x5C row has a trail byte equal to the ASCII backslash, which must be kept and not treated
// as a separator. The euro sign is a single byte.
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

// One text in every form it may be stored in, byte for byte: a form that cannot hold the text
// gives nothing, and a text that is not UTF-8 proper has no form at all.
TEST(TextEncoding, TextsInEveryEncoding) {
  using Bytes = std::optional<ByteString>;
  constexpr auto kNone = std::nullopt;
  // One text with its expected bytes in each of the five forms, or nothing for a form that cannot
  // hold it.
  struct Case {
    const char* name;
    Text text;
    Bytes ansi, gbk, utf8, utf16le, utf16be;
  };
  using namespace std::string_literals;
  // The "s" literals are std::string, so the embedded zero bytes of the UTF-16 forms are kept; a
  // plain char pointer would end at the first zero. The UTF-16 forms carry no byte-order mark. A
  // U+FFFD present in the text survives in the Unicode forms, while malformed input gives nothing
  // in every form, so the two cannot be confused.
  const Case cases[] = {
      {"Chinese", "中文", "\xD6\xD0\xCE\xC4", "\xD6\xD0\xCE\xC4", "\xE4\xB8\xAD\xE6\x96\x87", "\x2D\x4E\x87\x65",
       "\x4E\x2D\x65\x87"},
      {"ASCII", "Lumora", "Lumora", "Lumora", "Lumora", "L\0u\0m\0o\0r\0a\0"s, "\0L\0u\0m\0o\0r\0a"s},
      {"empty", "", "", "", "", "", ""},
      {"second byte 0x5C", "乗", "\x81\x5C", "\x81\x5C", "\xE4\xB9\x97", "\x57\x4E", "\x4E\x57"},
      {"euro sign", "€", "\x80", "\x80", "\xE2\x82\xAC", "\xAC\x20", "\x20\xAC"},
      {"a letter GBK lacks", "ä", kNone, kNone, "\xC3\xA4", "\xE4\0"s, "\0\xE4"s},
      {"Korean", "한", kNone, kNone, "\xED\x95\x9C", "\x5C\xD5", "\xD5\x5C"},
      {"emoji, a surrogate pair", "😀", kNone, kNone, "\xF0\x9F\x98\x80", "\x3D\xD8\x00\xDE"s, "\xD8\x3D\xDE\x00"s},
      {"replacement character written out", "\xEF\xBF\xBD", kNone, kNone, "\xEF\xBF\xBD", "\xFD\xFF", "\xFF\xFD"},
      {"GBK bytes, no UTF-8", "\xD6\xD0\xCE\xC4", kNone, kNone, kNone, kNone, kNone},
      {"cut-off character", "a\xE4\xB8", kNone, kNone, kNone, kNone, kNone},
      {"overlong slash", "\xC0\xAF", kNone, kNone, kNone, kNone, kNone},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", kNone, kNone, kNone, kNone, kNone},
      {"lone surrogate", "a\xED\xA0\xBD", kNone, kNone, kNone, kNone, kNone},
  };
  // Prints bytes as upper-case hex so a failure shows both sides readably.
  const auto show = [](const Bytes& bytes) {
    if (!bytes) return std::string("nothing");
    std::string hex;
    for (const char c : *bytes) {
      // The mask makes a negative char still give its nibble: byte 0xD6 is -42, shifted gives -3,
      // and masking gives 0xD, the digit 'D'.
      hex += "0123456789ABCDEF"[(c >> 4) & 0xF];
      hex += "0123456789ABCDEF"[c & 0xF];
    }
    return hex;
  };
  for (const auto& c : cases) {
    // Each entry refers to the case's own field, which lives for the whole loop body.
    const std::pair<Encoding, const Bytes&> forms[] = {{Encoding::kAnsi, c.ansi},
                                                       {Encoding::kGbk, c.gbk},
                                                       {Encoding::kUtf8, c.utf8},
                                                       {Encoding::kUtf16Le, c.utf16le},
                                                       {Encoding::kUtf16Be, c.utf16be}};
    for (const auto& [encoding, expected] : forms) {
      const Bytes actual = TextInEncoding(c.text, encoding);
      EXPECT_EQ(actual, expected) << c.name << " in " << EncodingName(encoding) << ": expected " << show(expected)
                                  << ", got " << show(actual);
    }
  }
}

// One list as typed, the entries it should yield, and part of any refusal message.
struct ListCase {
  const char* name;
  std::string_view list;
  std::vector<ListedEncoding> encodings;
  // When this is not empty the expected entries are empty, since a refused list yields none.
  std::string_view error;  // a part of the message; empty when the list is taken
};

// "all" appends every form not yet listed in the fixed order ansi, gbk, utf-8, utf-16le, utf-16be.
// A name written after "all" keeps the place "all" gave it but is marked named. Names ignore
// letter case, but blanks are not trimmed and a missing hyphen is not accepted.
TEST(TextEncoding, EncodingListsAsTheUserWritesThem) {
  constexpr bool kNamed = true;
  constexpr bool kByAll = false;
  const ListCase cases[] = {
      {"one name", "gbk", {{Encoding::kGbk, kNamed}}, ""},
      {"names in the list's order", "utf-16be,ansi", {{Encoding::kUtf16Be, kNamed}, {Encoding::kAnsi, kNamed}}, ""},
      {"all",
       "all",
       {{Encoding::kAnsi, kByAll},
        {Encoding::kGbk, kByAll},
        {Encoding::kUtf8, kByAll},
        {Encoding::kUtf16Le, kByAll},
        {Encoding::kUtf16Be, kByAll}},
       ""},
      {"a name with all stays named",
       "utf-8,all",
       {{Encoding::kUtf8, kNamed},
        {Encoding::kAnsi, kByAll},
        {Encoding::kGbk, kByAll},
        {Encoding::kUtf16Le, kByAll},
        {Encoding::kUtf16Be, kByAll}},
       ""},
      {"a name after all is named where all put it",
       "all,utf-16le",
       {{Encoding::kAnsi, kByAll},
        {Encoding::kGbk, kByAll},
        {Encoding::kUtf8, kByAll},
        {Encoding::kUtf16Le, kNamed},
        {Encoding::kUtf16Be, kByAll}},
       ""},
      {"a name twice counts once", "gbk,utf-8,gbk", {{Encoding::kGbk, kNamed}, {Encoding::kUtf8, kNamed}}, ""},
      {"any letter case",
       "UTF-16LE,Gbk,ALL",
       {{Encoding::kUtf16Le, kNamed},
        {Encoding::kGbk, kNamed},
        {Encoding::kAnsi, kByAll},
        {Encoding::kUtf8, kByAll},
        {Encoding::kUtf16Be, kByAll}},
       ""},
      {"unknown name", "gbk,latin1", {}, "unknown encoding 'latin1'"},
      {"a name without its hyphen", "utf8", {}, "unknown encoding 'utf8'"},
      {"blank around a name", "gbk, utf-8", {}, "unknown encoding ' utf-8'"},
      {"empty list", "", {}, "empty"},
      {"empty name between", "gbk,,utf-8", {}, "empty name"},
      {"trailing comma", "gbk,", {}, "empty name"},
      {"leading comma", ",gbk", {}, "empty name"},
  };
  // Compares through a printed form, so a mismatch shows which entries and flags differ.
  const auto show = [](const std::vector<ListedEncoding>& encodings) {
    std::string text;
    for (const auto& e : encodings) text += std::string(EncodingName(e.encoding)) + (e.named ? "(named) " : " ");
    return text;
  };
  for (const auto& c : cases) {
    const EncodingList parsed = ParseEncodingList(c.list);
    EXPECT_EQ(show(parsed.encodings), show(c.encodings)) << c.name;
    if (c.error.empty()) {
      EXPECT_EQ(parsed.error, "") << c.name;
    } else {
      // Only a substring is required, so the wording around the named reason may change.
      EXPECT_NE(parsed.error.find(c.error), std::string::npos) << c.name << ": " << parsed.error;
      // Every refusal names the forms the list may hold.
      EXPECT_NE(parsed.error.find("utf-16be"), std::string::npos) << c.name << ": " << parsed.error;
    }
  }
}

// Every text the engine shows, against its spelling in GBK: a text whose UTF-8 source drifts
// from it fails here.
TEST(TextEncoding, TheEnginesTextsSpellAsEverInGbk) {
  // Compares each message constant with fixed GBK bytes, so any change to the UTF-8 source text is
  // caught.
  const std::pair<Text, ByteString> cases[] = {
      {kRuntimeErrorStart, "\xB7\xA2\xC9\xFA\xD4\xCB\xD0\xD0\xCA\xB1\xB4\xED\xCE\xF3 "},
      {kRuntimeErrorEnd, "\xA3\xAC\xB3\xCC\xD0\xF2\xBD\xAB\xCD\xCB\xB3\xF6\xA1\xA3"},
      {kOutOfMemory, "\xB7\xD6\xC5\xE4\xC4\xDA\xB4\xE6\xCA\xA7\xB0\xDC!"},
      {kOutOfMemoryStart, "\xB7\xD6\xC5\xE4 "},
      {kOutOfMemoryEnd, " \xD7\xD6\xBD\xDA\xC4\xDA\xB4\xE6\xCA\xA7\xB0\xDC!"},
  };
  // A text with no code page form gives nothing, which also fails this comparison.
  for (const auto& [text, gbk] : cases) EXPECT_EQ(CodePageBytes(text), gbk) << text;
}

}  // namespace
}  // namespace vantrel
