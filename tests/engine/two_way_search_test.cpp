/*
 * Checks TwoWaySearch::Find against std::string_view::find, first on named edge cases and then on
 * every needle of up to ten bytes over two letters. The plain find defines the expected answer:
 * npos when there is no match, and 0 for an empty needle.
 */
#include "bytes/two_way_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace vantrel {
namespace {

TEST(TwoWaySearch, FindsTheFirstOccurrence) {
  struct Case {
    const char* name;
    std::string haystack;
    std::string needle;
  };
  const Case cases[] = {
      {"empty needle", "abc", ""},
      {"haystack shorter than needle", "ab", "abc"},
      {"at the start", "abcabc", "abc"},
      {"at the end", "xxxxabc", "abc"},
      {"overlapping occurrences", "aaaaab", "aab"},
      {"high bytes ordered as unsigned", "\x7F\x80\xFF\x80\xFF\x01", "\x80\xFF\x01"},
      {"zero bytes", std::string("\0\0\1\0\0\0\1", 7), std::string("\0\0\0\1", 4)},
      {"periodic needle, shifted by a period", "abaabaabaabab", "abaabab"},
      {"a run one byte short", std::string(99, 'a') + "b" + std::string(99, 'a'), std::string(100, 'a')},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TwoWaySearch(c.needle).Find(c.haystack), std::string_view(c.haystack).find(c.needle)) << c.name;
  }
}

// Every needle of up to 10 bytes over two letters (periodic ones, ones with borders, runs),
// against random haystacks on the same letters, one letter a high byte so that the byte
// order's sign matters.
TEST(TwoWaySearch, AgreesWithAPlainSearchOnEveryShortNeedle) {
  // A fixed seed makes every run use the same haystacks, so a failure repeats.
  std::mt19937 random(777);
  for (const std::string_view letters : {std::string_view("ab"), std::string_view("a\xFF")}) {
    for (int length = 1; length <= 10; ++length) {
      for (int bits = 0; bits < (1 << length); ++bits) {
        std::string needle;
        // Bit i of bits picks letter i, so the loop over bits builds each of the 2^length needles
        // once.
        for (int i = 0; i < length; ++i) needle += letters[static_cast<std::size_t>((bits >> i) & 1)];
        const TwoWaySearch search(needle);
        for (int round = 0; round < 12; ++round) {
          // Haystacks are 0 to 59 bytes long, some shorter than the needle.
          std::string haystack(random() % 60, ' ');
          for (char& c : haystack) c = letters[random() % 2];
          // Every third round plants the needle at a random position, so matches are tested as
          // well as misses that random text would mostly give.
          if (round % 3 == 0 && haystack.size() >= needle.size())
            haystack.replace(random() % (haystack.size() - needle.size() + 1), needle.size(), needle);
          ASSERT_EQ(search.Find(haystack), std::string_view(haystack).find(needle))
              << "needle " << needle << ", haystack " << haystack;
        }
      }
    }
  }
}

}  // namespace
}  // namespace vantrel
