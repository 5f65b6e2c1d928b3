/*
 * Checks CheckPattern, which turns the PATTERN argument into the text the engine searches for, or
 * into the lines of a refusal. An accepted pattern fills check.pattern and leaves refusal empty; a
 * refused one leaves pattern unset and fills refusal. Plain text passes through unchanged, even
 * when it is all blanks or looks like bad hex. Only with hex set are blanks stripped and the
 * digits checked.
 */
#include "pattern_check.h"

#include <gtest/gtest.h>

namespace vantrel::cli {
namespace {

// engine_pattern is what check.pattern must equal: the text itself, or the hex digits without
// blanks.
struct AcceptedCase {
  const char* name;
  std::string pattern;
  bool hex;
  Text engine_pattern;
};

TEST(PatternCheck, WhatIsAcceptedReachesTheEngineInItsForm) {
  const AcceptedCase cases[] = {
      {"a text", "needle", false, "needle"},
      {"a text of blanks", "  ", false, "  "},
      {"a text that looks like hex", "6G", false, "6G"},
      {"hex pairs", "4C75", true, "4C75"},
      {"hex pairs with blanks", " 4C 75\t", true, "4C75"},
  };
  for (const AcceptedCase& c : cases) {
    const PatternCheck check = CheckPattern(c.pattern, c.hex);
    EXPECT_EQ(check.pattern, c.engine_pattern) << c.name;
    EXPECT_TRUE(check.refusal.empty()) << c.name;
  }
}

struct RefusedCase {
  const char* name;
  std::string pattern;
  bool hex;
  std::vector<std::string> lines;
};

// The pattern is shown as given, control characters escaped so the lines stay two; the caret
// stands under the first bad character, a tab before it copied so it lines up.
TEST(PatternCheck, ARefusalShowsThePatternAndPointsAtTheFault) {
  // Empty patterns give one line, with nothing to point at; other refusals add the pattern
  // indented by two spaces, then a caret line. For "61\t62 z3": two spaces, two for "61", the
  // copied tab, three for "62 ", then the caret under z. The line break shows as \x0A on both
  // lines, with the caret under its first column.
  const RefusedCase cases[] = {
      {"an empty text", "", false, {"vantrel-find: PATTERN is empty: there is nothing to search for"}},
      {"an empty hex pattern",
       "",
       true,
       {"vantrel-find: --hex PATTERN holds no hex digits: there is nothing to search for"}},
      {"blanks only", "  ", true, {"vantrel-find: --hex PATTERN holds no hex digits: there is nothing to search for"}},
      {"a letter beyond F",
       "6G",
       true,
       {"vantrel-find: --hex PATTERN: 'G' is not a hex digit (0-9, a-f, A-F)", "  6G", "   ^"}},
      {"a fault after pairs and a tab",
       "61\t62 z3",
       true,
       {"vantrel-find: --hex PATTERN: 'z' is not a hex digit (0-9, a-f, A-F)", "  61\t62 z3", "    \t   ^"}},
      {"a Chinese character, whole",
       "61中",
       true,
       {"vantrel-find: --hex PATTERN: '中' is not a hex digit (0-9, a-f, A-F)", "  61中", "    ^"}},
      {"a line break, escaped",
       "61\n62",
       true,
       {"vantrel-find: --hex PATTERN: '\\x0A' is not a hex digit (0-9, a-f, A-F)", "  61\\x0A62", "    ^"}},
      {"a byte that is no UTF-8, escaped",
       "\xFF"
       "61",
       true,
       {"vantrel-find: --hex PATTERN: '\\xFF' is not a hex digit (0-9, a-f, A-F)",
        "  \xFF"
        "61",
        "  ^"}},
      {"a UTF-8 lead byte cut short",
       "\xE4\xB8",
       true,
       {"vantrel-find: --hex PATTERN: '\\xE4' is not a hex digit (0-9, a-f, A-F)", "  \xE4\xB8", "  ^"}},
      {"a blank inside a pair",
       "61 6 2",
       true,
       {"vantrel-find: --hex PATTERN: a blank splits a pair of hex digits", "  61 6 2", "      ^"}},
      {"an odd number of digits",
       "616",
       true,
       {"vantrel-find: --hex PATTERN: an odd number of hex digits: this one has no partner", "  616", "    ^"}},
  };
  for (const RefusedCase& c : cases) {
    const PatternCheck check = CheckPattern(c.pattern, c.hex);
    // No engine pattern may come back when the check refuses.
    EXPECT_FALSE(check.pattern) << c.name;
    EXPECT_EQ(check.refusal, c.lines) << c.name;
  }
}

}  // namespace
}  // namespace vantrel::cli
