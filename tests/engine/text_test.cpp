/*
 * Checks the engine's text helpers one case at a time. Separator searches go byte by byte,
 * including over multi-byte UTF-8 characters. Prefix comparison folds only ASCII letters. A folder
 * gets exactly one trailing separator. Number reading and double truncation wrap to 32 bits.
 * Blanks are trimmed at both ends.
 */
#include "text/text.h"

#include <gtest/gtest.h>

#include <limits>

namespace vantrel {
namespace {

// The engine's separator, so that a case reads the same on every platform.
Text Separated(std::string_view slashed) {
  // Each '/' is turned into kPathSeparator, so "a/b" has its separator at byte 1 on every
  // platform.
  Text text(slashed);
  for (char& c : text) {
    if (c == '/') c = kPathSeparator;
  }
  return text;
}

struct SeparatorCase {
  const char* name;
  Text text;
  std::size_t first;
  std::size_t last;
};

// A UTF-8 character never holds a separator byte: 乗 is 0x81 0x5C in GBK, but E4 B9 97 here.
TEST(Text, SeparatorsAreFoundByteByByte) {
  // Offsets count bytes: 乗 takes three, so "乗/x" has its separator at 3. 𠀀 and 😀 take four each,
  // so "𠀀/😀/x" has separators at 4 and 4 + 1 + 4 = 9.
  const SeparatorCase cases[] = {
      {"none", "abc", kNotFound, kNotFound},
      {"one", Separated("a/b"), 1, 1},
      {"several", Separated("/a/b/"), 0, 4},
      {"a character whose GBK form ends in 0x5C", "乗.txt", kNotFound, kNotFound},
      {"after such a character", Separated("乗/x"), 3, 3},
      {"four-byte characters", Separated("𠀀/😀/x"), 4, 9},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindFirstSeparator(c.text), c.first) << c.name;
    EXPECT_EQ(FindLastSeparator(c.text), c.last) << c.name;
  }
}

#ifndef _WIN32
TEST(Text, ABackslashIsPartOfAPosixName) {
  EXPECT_EQ(FindFirstSeparator("x\\y.txt"), kNotFound);
  EXPECT_EQ(WithTrailingSeparator("/data\\"), "/data\\/");
}
#endif

TEST(Text, PrefixComparisonFoldsOnlyAsciiLetters) {
  EXPECT_TRUE(StartsWithIgnoringAsciiCase("C:\\DATA\\a.txt", "c:\\data\\"));
  EXPECT_TRUE(StartsWithIgnoringAsciiCase("abc", ""));
  EXPECT_FALSE(StartsWithIgnoringAsciiCase("ab", "abc"));
  EXPECT_FALSE(StartsWithIgnoringAsciiCase("Ä", "ä")) << "only ASCII letters are folded";
  EXPECT_TRUE(StartsWithIgnoringAsciiCase("C:\\数据\\a.txt", "c:\\数据\\"));
}

TEST(Text, AFolderGetsOneTrailingSeparator) {
  const std::pair<Text, Text> cases[] = {
      {"", Separated("/")},
      {Separated("/data"), Separated("/data/")},
      {Separated("/data/"), Separated("/data/")},
      // Whatever its last character's GBK form ends in: the folder 乗 is entered.
      {Separated("/乗"), Separated("/乗/")},
      {Separated("/中文"), Separated("/中文/")},
  };
  for (const auto& [folder, expected] : cases) EXPECT_EQ(WithTrailingSeparator(folder), expected) << folder;
}

TEST(Text, WholeNumbers) {
  // 4294967297 is 2^32 + 1, so keeping the low 32 bits gives 1. Reading stops at the first
  // non-digit, so "+7x" gives 7, and "x7", which starts with one, gives 0.
  const std::pair<std::string_view, int32_t> cases[] = {
      {"", 0}, {"210", 210}, {"  -31", -31}, {"+7x", 7}, {"x7", 0}, {"4294967297", 1},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ReadWholeNumber(text), value) << text;
}

TEST(Text, TruncationKeepsTheLowThirtyTwoBits) {
  // 2147483648 is 2^31, whose low 32 bits read as the int32 minimum. -4294967306 is -(2^32 + 10),
  // so it gives -10. Infinity and NaN give 0.
  const std::pair<double, int32_t> cases[] = {
      {37.9, 37},
      {-37.9, -37},
      {4294967296.0 + 5, 5},
      {2147483648.0, std::numeric_limits<int32_t>::min()},
      {-4294967306.0, -10},
      {std::numeric_limits<double>::infinity(), 0},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(TruncateToInt32(value), expected) << value;
}

TEST(Text, TrimBlanks) {
  EXPECT_EQ(TrimBlanks("  C:\\data \t"), "C:\\data");
  // A text of blanks only trims to the empty text.
  EXPECT_EQ(TrimBlanks("   "), "");
}

}  // namespace
}  // namespace vantrel
