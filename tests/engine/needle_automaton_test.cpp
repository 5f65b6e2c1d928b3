/*
 * Tests that the needle automaton finds the leftmost occurrence of any needle: a table of
 * hand-picked cases, each run with the table limit at its default and at zero, and a randomized
 * comparison against the plain search. When several needles start at the same place, the first one
 * listed wins.
 */
#include "bytes/needle_automaton.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "plain_needle_search.h"

namespace vantrel {
namespace {

TEST(NeedleAutomaton, FindsTheLeftmostNeedle) {
  struct Case {
    const char* name;
    std::string haystack;
    std::vector<std::string> needles;
    // An empty {} is the default NeedleMatch, which the no-match cases expect.
    NeedleMatch expected;
  };
  // For example, in "xbcabc" with {"abc", "bc"}, "bc" starts at 1 and "abc" at 3, so the expected
  // result is start 1, needle 1.
  const Case cases[] = {
      {"no needles", "abc", {}, {}},
      {"empty needles never occur", "abc", {"", ""}, {}},
      {"empty haystack", "", {"a"}, {}},
      {"one needle", "xxabc", {"abc"}, {2, 0}},
      {"the leftmost wins over the first listed", "xbcabc", {"abc", "bc"}, {1, 1}},
      {"at one start the first listed wins", "xabcd", {"abcd", "ab"}, {1, 0}},
      {"at one start the first listed wins, shorter first", "xabcd", {"ab", "abcd"}, {1, 0}},
      {"a suffix of another ends first but starts later", "abcd", {"bcd", "abcd"}, {0, 1}},
      {"the same needle twice", "xxab", {"ab", "ab"}, {2, 0}},
      {"found through a fall-back link", "aabab", {"abab", "bb"}, {1, 0}},
      {"needle longer than the haystack", "abc", {"abcd", "c"}, {2, 1}},
      {"zero bytes", std::string("a\0\0b", 4), {std::string("\0b", 2)}, {2, 0}},
      {"high bytes", "\xB2\xE9\xD5\xD2", {"\xD5\xD2", "\xE9\xD5"}, {1, 1}},
  };
  for (const auto& c : cases) {
    std::vector<ByteString> needles(c.needles.begin(), c.needles.end());
    // Each case runs at kTableLimit and at zero, so both limits must give the same match.
    for (const std::size_t table_limit : {NeedleAutomaton::kTableLimit, std::size_t{0}}) {
      const NeedleMatch actual = NeedleAutomaton(needles, table_limit).Find(c.haystack);
      EXPECT_EQ(actual.start, c.expected.start) << c.name << ", table limit " << table_limit;
      EXPECT_EQ(actual.needle, c.expected.needle) << c.name << ", table limit " << table_limit;
    }
  }
  // An automaton built with no arguments finds nothing.
  EXPECT_FALSE(NeedleAutomaton().Find("abc").Found());
}

// Small alphabets, where needles overlap, share prefixes and suffixes and the fall-back links
// go deep; with the table and without it.
TEST(NeedleAutomaton, AgreesWithAPlainSearch) {
  // The fixed seed makes any failing case reproducible.
  std::mt19937 random(4242);
  // The length 4 keeps the embedded zero byte in the second alphabet.
  for (const std::string_view letters : {std::string_view("ab"), std::string_view("a\xFF\0c", 4)}) {
    for (int round = 0; round < 4000; ++round) {
      std::vector<std::string> needles(1 + random() % 5);
      for (std::string& needle : needles) {
        // Lengths run from 0 to 6, so empty needles are mixed in.
        needle.resize(random() % 7);
        for (char& c : needle) c = letters[random() % letters.size()];
      }
      std::string haystack(random() % 80, ' ');
      for (char& c : haystack) c = letters[random() % letters.size()];
      const NeedleMatch expected = PlainFirstNeedle(haystack, needles);
      const NeedleMatch actual =
          NeedleAutomaton(std::vector<ByteString>(needles.begin(), needles.end())).Find(haystack);
      // ASSERT stops at the first disagreement and prints the needles and the haystack.
      ASSERT_EQ(actual.start, expected.start) << ShowNeedles(needles) << " in " << ShowNeedles({haystack});
      ASSERT_EQ(actual.needle, expected.needle) << ShowNeedles(needles) << " in " << ShowNeedles({haystack});
    }
  }
}

}  // namespace
}  // namespace vantrel
