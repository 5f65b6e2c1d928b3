/*
 * Checks that ReadHexArgument either accepts a --hex pattern, handing back its digits with every
 * blank removed, or refuses it with a fault kind and the byte offset of that fault. Accepted
 * digits are also fed to HexTextToBytes, so the two readers are held to the same pairing. Blanks,
 * which here are spaces and tabs, count only between pairs: inside a pair, or as the sole content,
 * they are faults. Refused cases must return no digits at all, so a bad pattern can never reach
 * the search as some other bytes.
 */
#include "hex_argument.h"

#include <gtest/gtest.h>

#include "bytes/hex_pattern.h"

namespace vantrel::cli {
namespace {

// One accepted pattern: the text as typed, the digits that should come back with its blanks gone,
// and the bytes those digits stand for.
struct GoodCase {
  const char* name;
  const char* pattern;
  const char* digits;
  ByteString bytes;
};

// The digits go to the engine's own parser, which must read them as the same pairs.
TEST(HexArgument, PairsWithBlanksBetweenThemAreTheirBytes) {
  // Worked case: "61 62 63" loses its spaces to give "616263", read as the pairs 61, 62 and 63,
  // the bytes "abc". Letter case is kept in the digits and ignored in the bytes, as "4c75 6D6f"
  // shows.
  const GoodCase cases[] = {
      {"one pair", "61", "61", "a"},
      {"pairs", "616263", "616263", "abc"},
      {"pasted with spaces", "61 62 63", "616263", "abc"},
      {"blanks around", "  61 62\t", "6162", "ab"},
      {"tabs and runs of blanks", "61\t\t62   63", "616263", "abc"},
      {"either letter case", "4c75 6D6f", "4c756D6f", "Lumo"},
      {"zeros", "00 00", "0000", ByteString(2, '\0')},
      {"every digit", "0123456789abcdefABCDEF", "0123456789abcdefABCDEF",
       "\x01\x23\x45\x67\x89\xAB\xCD\xEF\xAB\xCD\xEF"},
  };
  for (const GoodCase& c : cases) {
    const HexArgument read = ReadHexArgument(c.pattern);
    // ASSERT rather than EXPECT, because the next lines dereference read.digits; the offset shows
    // where a wrongly refused pattern stopped.
    ASSERT_TRUE(read.digits) << c.name << ": refused at " << read.at;
    EXPECT_EQ(*read.digits, c.digits) << c.name;
    EXPECT_EQ(HexTextToBytes(*read.digits), c.bytes) << c.name;
  }
}

// One refused pattern, with the fault expected and its offset, counted in bytes of the pattern
// rather than in characters.
struct BadCase {
  const char* name;
  std::string pattern;
  HexFault fault;
  std::size_t at;
};

// Each of these the engine's lenient parser would search for as other bytes, or as none.
TEST(HexArgument, AnythingElseIsRefusedAtItsFirstFault) {
  // Traced: in "61 6 2" the 6 at offset 3 opens a pair and the blank at 4 splits it, so
  // kBlankInPair at 4. "61 6" leaves that 6 unpaired at 3, and trailing blanks do not change this.
  // But in "61 6 x" the non-digit at 5 is the fault reported. The zero-byte case gives its length,
  // 5, so the NUL stays inside the pattern.
  const BadCase cases[] = {
      {"a letter beyond F", "6G", HexFault::kNotADigit, 1},
      {"letters beyond F only", "zz", HexFault::kNotADigit, 0},
      {"a fault after good pairs", "61 62 6x", HexFault::kNotADigit, 7},
      {"the first of two faults", "61gg 6", HexFault::kNotADigit, 2},
      {"a prefix", "0x41", HexFault::kNotADigit, 1},
      {"a minus sign", "-41", HexFault::kNotADigit, 0},
      {"a comma between pairs", "61,62", HexFault::kNotADigit, 2},
      {"a line break between pairs", "61\n62", HexFault::kNotADigit, 2},
      {"a zero byte",
       std::string("61\0"
                   "62",
                   5),
       HexFault::kNotADigit, 2},
      {"a full-width digit", "６１", HexFault::kNotADigit, 0},
      {"an ideographic space", "61\u300062", HexFault::kNotADigit, 2},
      {"a non-breaking space", "61\u00A062", HexFault::kNotADigit, 2},
      {"a byte that is no UTF-8", "61\xFF", HexFault::kNotADigit, 2},
      {"a blank inside a pair", "6 1 6 2", HexFault::kBlankInPair, 1},
      {"a blank inside a later pair", "61 6 2", HexFault::kBlankInPair, 4},
      {"a tab inside a pair", "6\t1", HexFault::kBlankInPair, 1},
      {"an odd digit at the end", "616", HexFault::kUnpaired, 2},
      {"an odd digit after a blank", "61 6", HexFault::kUnpaired, 3},
      {"one digit", "6", HexFault::kUnpaired, 0},
      {"one digit among blanks", "  6 ", HexFault::kUnpaired, 2},
      {"an odd digit before trailing blanks", "61 6 \t", HexFault::kUnpaired, 3},
      {"an odd digit before a fault", "61 6 x", HexFault::kNotADigit, 5},
      // Each blank looked ahead again would take minutes.
      {"a long run of blanks after an odd digit", "6" + std::string(200000, ' ') + "x", HexFault::kNotADigit, 200001},
      {"empty", "", HexFault::kNoDigits, 0},
      {"blanks only", " \t ", HexFault::kNoDigits, 0},
  };
  for (const BadCase& c : cases) {
    const HexArgument read = ReadHexArgument(c.pattern);
    // value_or prints the digits of a pattern that was wrongly accepted.
    EXPECT_FALSE(read.digits) << c.name << ": " << read.digits.value_or("");
    EXPECT_EQ(read.fault, c.fault) << c.name;
    EXPECT_EQ(read.at, c.at) << c.name;
  }
}

}  // namespace
}  // namespace vantrel::cli
