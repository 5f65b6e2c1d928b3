#include "bytes/byte_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "adversarial_bytes.h"

namespace vantrel {
namespace {

constexpr std::size_t kDefaultChunk = 256 * 1024;

// As the scan worker reads a file: chunks of `chunk` bytes, each searched behind the last
// (pattern length - 1) bytes of the data before it.
bool FoundInChunks(const ByteFinder& finder, std::string_view data, std::size_t chunk, std::size_t pattern_length) {
  const std::size_t tail = pattern_length - 1;
  for (std::size_t at = 0; at < data.size(); at += chunk) {
    const std::size_t before = std::min(tail, at);
    const std::size_t end = std::min(data.size(), at + chunk);
    if (finder.FoundIn(data.substr(at - before, end - at + before))) return true;
  }
  return false;
}

TEST(ByteFinder, FindsPlainByteSequences) {
  struct Case {
    const char* name;
    std::string haystack;
    std::string needle;
    bool found;
  };
  const Case cases[] = {
      {"empty needle", "abc", "", false},
      {"empty haystack", "", "a", false},
      {"needle longer than haystack", "ab", "abc", false},
      {"whole haystack", "abc", "abc", true},
      {"single byte at the end", std::string(40, 'x') + "y", "y", true},
      {"single byte after many blocks", std::string(1000, 'x') + "y", "y", true},
      {"single byte absent", std::string(1000, 'x'), "y", false},
      {"zero bytes", std::string("a\0\0b", 4), std::string("\0b", 2), true},
      {"near miss", "needl needle", "needle!", false},
      {"high bytes", "\xB2\xE9\xD5\xD2", "\xE9\xD5", true},
      {"last position past a block", std::string(17, 'a') + "bc", "bc", true},
      {"last position past many blocks", std::string(1000, 'a') + "bc", "bc", true},
      {"rare bytes match, rest does not", std::string(64, 'q') + "zxq", "zxz", false},
  };
  for (const auto& c : cases) {
    for (const bool wide : {true, false}) {
      EXPECT_EQ(ByteFinder(c.needle, wide).FoundIn(c.haystack), c.found) << c.name << ", wide " << wide;
    }
  }
}

// Data on which every candidate fails late: the search must stay right (and linear, which the
// benchmark times) at every chunk size the scan worker may use, including windows that start
// with the previous chunk's carried tail.
TEST(ByteFinder, AdversarialDataAtEveryChunkSize) {
  struct Case {
    const char* name;
    std::string haystack;
    std::string needle;
  };
  const std::string zeros250(250, '\0');
  const std::string zeros4000(4000, '\0');
  const std::string runs249 = Repeat(std::string(249, '\0') + '\1', 8);
  const std::string runs3999 = Repeat(std::string(3999, '\0') + '\1', 2);
  const std::string abab = Repeat("ab", 1500);
  const std::string long_abab = Repeat("ab", 4500);
  const Case cases[] = {
      {"zero runs one byte short", runs249, zeros250},
      {"zero run long enough at the end", runs249 + zeros250, zeros250},
      {"long zero runs one byte short", runs3999, zeros4000},
      {"long zero run at the end", runs3999 + zeros4000, zeros4000},
      {"ab repeated, needle ends in c", abab, Repeat("ab", 250) + "c"},
      {"ab repeated, c at the very end", abab + "c", Repeat("ab", 250) + "c"},
      {"long ab needle, absent", long_abab, Repeat("ab", 2000) + "c"},
      {"long ab needle, at the end", long_abab + "c", Repeat("ab", 2000) + "c"},
      {"c planted past every candidate", abab + "ac" + abab, Repeat("ab", 300) + "c"},
      {"needle is a run with one odd byte", Repeat("a", 5000) + "b", Repeat("a", 700) + "ba"},
      {"near periods with a border", Repeat("aab", 3000), Repeat("aab", 200) + "aa" + "c"},
      {"periodic needle over shifted copies", Repeat("abaab", 2000) + "abaababaab",
       Repeat("abaab", 100) + "abaababaab"},
  };
  for (const auto& c : cases) {
    const bool expected = std::string_view(c.haystack).find(c.needle) != std::string_view::npos;
    const std::size_t m = c.needle.size();
    for (const bool wide : {true, false}) {
      const ByteFinder finder(c.needle, wide);
      EXPECT_EQ(finder.FoundIn(c.haystack), expected) << c.name << ", whole, wide " << wide;
      for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, m - 1, m, kDefaultChunk}) {
        EXPECT_EQ(FoundInChunks(finder, c.haystack, chunk, m), expected)
            << c.name << ", chunk " << chunk << ", wide " << wide;
      }
    }
  }
}

// Where the scan changes gear, picks its bytes again or hands over to the linear search, it
// must go on from the first start it has not ruled out: with the window starting at every
// offset before the occurrence, each change falls at every distance from it.
TEST(ByteFinder, GoesOnWhereTheScanChangedCourse) {
  struct Case {
    const char* name;
    std::string before;  // the data in front of the needle
    std::string needle;
  };
  std::mt19937 random(99);
  std::string q_and_z(3000, 'Q');
  for (char& c : q_and_z) c = random() % 2 == 0 ? 'Q' : 'Z';
  const Case cases[] = {
      {"linear search after zero runs", Repeat(std::string(249, '\0') + '\1', 6), std::string(250, '\0')},
      {"pair picked again after late failures", Repeat("ab", 1500), Repeat("ab", 250) + "c"},
      {"pair picked again after frequent hits", q_and_z, "QZZQeQZ"},
      {"both bytes after the first one hits often", std::string(2000, 'x'), "xxxxxxxxxy"},
  };
  for (const auto& c : cases) {
    const std::string haystack = c.before + c.needle + "tail";
    for (const bool wide : {true, false}) {
      const ByteFinder finder(c.needle, wide);
      const std::size_t from = c.before.size() > 1500 ? c.before.size() - 1500 : 0;
      for (std::size_t offset = from; offset <= c.before.size(); ++offset) {
        ASSERT_TRUE(finder.FoundIn(std::string_view(haystack).substr(offset)))
            << c.name << ", from " << offset << ", wide " << wide;
      }
      const std::string absent = c.before + c.needle.substr(0, c.needle.size() - 1);
      EXPECT_FALSE(finder.FoundIn(absent)) << c.name << ", absent, wide " << wide;
    }
  }
}

// The scan against the standard library's search over many random cases, on data chosen to
// drive it through each of its gears: one rare byte, both bytes (random bytes, where no byte
// is rare), a pair picked again from the data (its bytes common there, another absent), and
// the linear search (runs of one byte, periodic data), with the needle planted often near
// the end where the gears have switched.
TEST(ByteFinder, AgreesWithAPlainSearch) {
  using Bytes = std::function<std::string(std::mt19937&)>;
  const auto from = [](std::string_view alphabet, std::size_t min, std::size_t max) -> Bytes {
    return [=](std::mt19937& random) {
      std::string bytes(min + random() % (max - min + 1), '\0');
      for (char& c : bytes) c = alphabet[random() % alphabet.size()];
      return bytes;
    };
  };
  std::string every_byte;
  for (int b = 0; b < 256; ++b) every_byte += static_cast<char>(b);

  struct Mix {
    const char* name;
    Bytes haystack;
    Bytes needle;
    int cases;
  };
  const Mix mixes[] = {
      {"short, tiny alphabet", from(std::string_view("ab\0\xFF", 4), 0, 70),
       from(std::string_view("ab\0\xFF", 4), 1, 6), 20000},
      {"long, wide alphabet", from("abcdefghijklmnopqrstuvwxyz0123456789 Q", 0, 3000),
       from("abcdefghijklmnopqrstuvwxyz0123456789 Q", 1, 6), 3000},
      {"long, tiny alphabet", from("abQ", 0, 3000), from("abQ", 1, 6), 3000},
      {"random bytes", from(every_byte, 0, 40000), from(every_byte, 1, 12), 400},
      {"rare bytes of the table common here", from("QZ9x", 0, 8000), from("QZ9xe", 2, 10), 1500},
      {"runs of one byte", ZeroRuns, ZeroNeedle, 1500},
      {"periodic", Abab, AbNeedle, 800},
  };
  std::mt19937 random(12345);
  for (const auto& mix : mixes) {
    for (int i = 0; i < mix.cases; ++i) {
      std::string haystack = mix.haystack(random);
      const std::string needle = mix.needle(random);
      if (!haystack.empty() && random() % 2 == 0) {  // plant it somewhere, often near the end
        const std::size_t at = random() % 3 == 0 ? random() % haystack.size()
                                                 : std::min(haystack.size() - 1, haystack.size() - random() % 40);
        haystack.replace(at, needle.size(), needle);
      }
      const bool expected = haystack.find(needle) != std::string::npos;
      for (const bool wide : {true, false}) {
        ASSERT_EQ(ByteFinder(needle, wide).FoundIn(haystack), expected)
            << mix.name << ", case " << i << ", wide " << wide << ", needle length " << needle.size();
      }
    }
  }
}

// Threads share the search's one finder: what a scan learns must stay in its own call.
TEST(ByteFinder, ThreadsShareOneFinder) {
  const std::string needle = Repeat("ab", 100) + "c";
  const ByteFinder finder(needle);
  const std::string with = Repeat("ab", 20000) + needle;
  const std::string without = Repeat("ab", 20000);
  bool found[2] = {false, true};
  std::thread other([&] { found[0] = finder.FoundIn(with); });
  found[1] = finder.FoundIn(without);
  other.join();
  EXPECT_TRUE(found[0]);
  EXPECT_FALSE(found[1]);
}

}  // namespace
}  // namespace vantrel
