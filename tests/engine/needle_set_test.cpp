#include "bytes/needle_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "adversarial_bytes.h"
#include "plain_needle_search.h"

namespace vantrel {
namespace {

constexpr std::size_t kDefaultChunk = 256 * 1024;

NeedleSet MakeSet(const std::vector<std::string>& needles, bool wide) {
  return NeedleSet(std::vector<ByteString>(needles.begin(), needles.end()), wide);
}

// As a scan reads a file: chunks of `chunk` bytes, each searched behind the last (longest
// needle - 1) bytes of the data before it; the needle found in the first chunk that has one.
std::size_t FirstInChunks(const NeedleSet& set, std::string_view data, std::size_t chunk) {
  const std::size_t tail = set.LongestNeedle() - 1;
  for (std::size_t at = 0; at < data.size(); at += chunk) {
    const std::size_t before = std::min(tail, at);
    const std::size_t end = std::min(data.size(), at + chunk);
    if (const std::size_t found = set.FirstIn(data.substr(at - before, end - at + before)); found != kNotFound)
      return found;
  }
  return kNotFound;
}

// The needle a chunked scan reports: of the first chunk (with its carried tail) that holds one
// whole, the leftmost there. From every occurrence, found once.
std::size_t PlainFirstInChunks(const std::vector<std::string>& needles, std::string_view data, std::size_t chunk) {
  const std::vector<NeedleMatch> occurrences = PlainOccurrences(data, needles);
  std::size_t longest = 0;
  for (const std::string& needle : needles) longest = std::max(longest, needle.size());
  for (std::size_t at = 0; at < data.size(); at += chunk) {
    const std::size_t from = at - std::min(longest - 1, at);
    const std::size_t end = std::min(data.size(), at + chunk);
    auto o = std::lower_bound(occurrences.begin(), occurrences.end(), from,
                              [](const NeedleMatch& m, std::size_t start) { return m.start < start; });
    for (; o != occurrences.end() && o->start < end; ++o) {
      if (o->start + needles[o->needle].size() <= end) return o->needle;
    }
  }
  return kNotFound;
}

TEST(NeedleSet, FindsTheLeftmostNeedle) {
  struct Case {
    const char* name;
    std::string haystack;
    std::vector<std::string> needles;
    std::size_t expected;  // its place in the list, or kNotFound
  };
  // Long enough for the vector loops, so that each case is run in a block and at the end.
  const std::string pad(150, '.');
  const std::string bs = "c" + std::string(40, 'b') + "QZ";  // its rarest pair lies far from its start
  const Case cases[] = {
      {"no needles", "abc", {}, kNotFound},
      {"only empty needles", "abc", {"", ""}, kNotFound},
      {"an empty needle never occurs", "abc", {"", "x", "y"}, kNotFound},
      {"empty haystack", "", {"a", "b"}, kNotFound},
      {"overlapping, the leftmost wins", "xbcdabc", {"abc", "bcd"}, 1},
      {"prefixes of each other, one start: the first listed", "xabcd", {"abcd", "ab"}, 0},
      {"prefixes of each other, shorter listed first", "xabcd", {"ab", "abcd"}, 0},
      {"a suffix of another ends first but starts later", "abcd", {"bcd", "abcd"}, 1},
      {"different lengths", "one two three", {"three", "o", "tw"}, 1},
      {"the same needle twice", "xxab", {"ab", "ab"}, 0},
      {"the same needle twice after another", "xxab", {"zz", "ab", "ab"}, 1},
      {"a needle longer than the haystack", "abcdef", {"abcdefgh", "cd"}, 1},
      {"every needle longer than the haystack", "abc", {"abcd", "abcde"}, kNotFound},
      {"one-byte needle at the last byte", "aaaq", {"q", "zz"}, 0},
      {"one-byte needle alone in a one-byte haystack", "q", {"zz", "q"}, 1},
      {"one-byte needles only", "abcdef", {"f", "e"}, 1},
      {"zero bytes", std::string("a\0\0b", 4), {"b\0", std::string("\0b", 2)}, 1},
      {"high bytes", "\xB2\xE9\xD5\xD2", {"\xD5\xD2", "\xE9\xD5"}, 1},
      {"pairs found late start early", pad + bs.substr(0, 5) + bs + pad, {"bbbbb", bs}, 1},
      {"pairs found late start early, at the end", pad + bs, {"bbbbb", bs}, 1},
      {"all absent", pad + pad, {"xyz", "zyx", "q"}, kNotFound},
      {"in the last positions of a block run", pad + "Xy", {"Xy", "yX"}, 0},
      {"one of nine needles, two sharing a bucket",
       pad + "n8" + pad,
       {"n0", "n1", "n2", "n3", "n4", "n5", "n6", "n7", "n8"},
       8},
      {"needles sharing a bucket, mixed halves only",
       pad + "\x12\x34" + pad,
       {"\x14\x32", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "\x32\x14"},
       kNotFound},
      {"the text in every form",
       pad + "\x2D\x4E\x87\x65" + pad + "\xD6\xD0\xCE\xC4",
       {"\xD6\xD0\xCE\xC4", "\xE4\xB8\xAD\xE6\x96\x87", "\x2D\x4E\x87\x65", "\x4E\x2D\x65\x87", "Lumora"},
       2},
  };
  for (const auto& c : cases) {
    for (const bool wide : {true, false}) {
      const NeedleSet set = MakeSet(c.needles, wide);
      EXPECT_EQ(set.FirstIn(c.haystack), c.expected) << c.name << ", wide " << wide;
      EXPECT_EQ(set.FoundIn(c.haystack), c.expected != kNotFound) << c.name << ", wide " << wide;
      // The oracle agrees with the table.
      EXPECT_EQ(PlainFirstNeedle(c.haystack, c.needles).needle, c.expected) << c.name;
    }
  }
}

TEST(NeedleSet, TellsTheLongestNeedle) {
  EXPECT_EQ(MakeSet({}, true).LongestNeedle(), 0u);
  EXPECT_EQ(MakeSet({"abc"}, true).LongestNeedle(), 3u);
  EXPECT_EQ(MakeSet({"ab", "", "abcde", "x"}, true).LongestNeedle(), 5u);
  EXPECT_EQ(MakeSet({"abcd", "abcd"}, true).LongestNeedle(), 4u);
}

// A set of one needle is ByteFinder's search, whatever else the list holds.
TEST(NeedleSet, OneNeedleIsSearchedAsAlone) {
  struct Case {
    const char* name;
    std::vector<std::string> needles;
    std::size_t place;
  };
  const Case cases[] = {
      {"alone", {"needle"}, 0},
      {"after an empty one", {"", "needle"}, 1},
      {"listed twice", {"needle", "", "needle"}, 0},
  };
  const std::string with = std::string(1000, 'x') + "needle" + std::string(100, 'y');
  const std::string without = std::string(1000, 'x') + "needl" + std::string(100, 'y');
  for (const auto& c : cases) {
    for (const bool wide : {true, false}) {
      const NeedleSet set = MakeSet(c.needles, wide);
      EXPECT_EQ(set.FirstIn(with), c.place) << c.name << ", wide " << wide;
      EXPECT_EQ(set.FirstIn(without), kNotFound) << c.name << ", wide " << wide;
    }
  }
}

// Data on which candidates fail late: the search must stay right (and linear, which the
// benchmark measures) at every chunk size a scan may use, windows starting with the previous
// chunk's carried tail.
TEST(NeedleSet, AdversarialDataAtEveryChunkSize) {
  struct Case {
    const char* name;
    std::string haystack;
    std::vector<std::string> needles;
  };
  const std::string zeros250(250, '\0');
  const std::string runs249 = Repeat(std::string(249, '\0') + '\1', 8);
  const std::string abab = Repeat("ab", 1500);
  const std::string ab250c = Repeat("ab", 250) + "c";
  const Case cases[] = {
      {"zero runs one byte short", runs249, {zeros250, std::string(200, '\0') + '\2'}},
      {"zero run long enough at the end", runs249 + zeros250, {std::string(100, '\0') + '\2', zeros250}},
      {"zero runs, needles prefixes of each other", runs249 + zeros250, {zeros250, std::string(240, '\0') + '\1'}},
      {"ab repeated, needles end in c and d", abab, {ab250c, Repeat("ab", 100) + "d"}},
      {"ab repeated, c at the very end", abab + "c", {Repeat("ab", 100) + "d", ab250c}},
      {"ab repeated, needles shifted by one", abab + "c", {ab250c, "b" + ab250c, Repeat("ba", 250)}},
      {"c planted past every candidate", abab + "ac" + abab, {Repeat("ab", 300) + "c", Repeat("ba", 300) + "c"}},
      {"runs with one odd byte", Repeat("a", 5000) + "b", {Repeat("a", 700) + "ba", Repeat("a", 600) + "c"}},
      {"near periods with a border", Repeat("aab", 3000), {Repeat("aab", 200) + "aac", Repeat("aba", 200) + "c"}},
      {"periodic needles over shifted copies",
       Repeat("abaab", 2000) + "abaababaab",
       {Repeat("abaab", 100) + "abaababaab", Repeat("abaab", 50) + "x"}},
      {"many one-byte hits", std::string(5000, 'a'), {"ab", "b", "ca"}},
  };
  for (const auto& c : cases) {
    const NeedleMatch whole = PlainFirstNeedle(c.haystack, c.needles);
    for (const bool wide : {true, false}) {
      const NeedleSet set = MakeSet(c.needles, wide);
      EXPECT_EQ(set.FirstIn(c.haystack), whole.needle) << c.name << ", whole, wide " << wide;
      const std::size_t m = set.LongestNeedle();
      for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, m - 1, m, kDefaultChunk}) {
        EXPECT_EQ(FirstInChunks(set, c.haystack, chunk), PlainFirstInChunks(c.needles, c.haystack, chunk))
            << c.name << ", chunk " << chunk << ", wide " << wide;
      }
    }
  }
}

// Where the scan picks its pairs again or hands over to the automaton, it must go on from the
// first position it has not ruled out, and still report the leftmost needle: with the window
// starting at every offset before the occurrence, each change falls at every distance from it.
TEST(NeedleSet, GoesOnWhereTheScanChangedCourse) {
  struct Case {
    const char* name;
    std::string before;  // the data in front of the needles
    std::vector<std::string> needles;
    std::string planted;  // what follows `before`
  };
  std::mt19937 random(99);
  std::string q_and_z(3000, 'Q');
  for (char& c : q_and_z) c = random() % 2 == 0 ? 'Q' : 'Z';
  const std::string zeros = Repeat(std::string(249, '\0') + '\1', 6);
  const std::string ab251 = Repeat("ab", 250) + "c";
  const Case cases[] = {
      {"automaton after zero runs", zeros, {std::string(250, '\0'), "\1\1"}, std::string(250, '\0')},
      {"automaton after zero runs, the later needle listed first",
       zeros,
       {std::string(20, '\0') + '\2', std::string(250, '\0')},
       std::string(250, '\0') + '\2'},
      {"pairs picked again after late failures", Repeat("ab", 1500), {ab251, "abd"}, ab251},
      {"pairs picked again after frequent hits", q_and_z, {"QZZQeQZ", "ZQQZfZQ"}, "ZQQZfZQ"},
      {"pairs picked again, occurrences overlapping", q_and_z, {"QZZQeQZ", "eQZ"}, "QZZQeQZ"},
  };
  for (const auto& c : cases) {
    const std::string haystack = c.before + c.planted + "tail";
    const std::vector<NeedleMatch> occurrences = PlainOccurrences(haystack, c.needles);
    for (const bool wide : {true, false}) {
      const NeedleSet set = MakeSet(c.needles, wide);
      const std::size_t from = c.before.size() > 1500 ? c.before.size() - 1500 : 0;
      for (std::size_t offset = from; offset <= c.before.size(); ++offset) {
        const auto first = std::find_if(occurrences.begin(), occurrences.end(),
                                        [&](const NeedleMatch& o) { return o.start >= offset; });
        ASSERT_EQ(set.FirstIn(std::string_view(haystack).substr(offset)),
                  first == occurrences.end() ? kNotFound : first->needle)
            << c.name << ", from " << offset << ", wide " << wide;
      }
      const std::string absent = c.before + c.planted.substr(0, c.planted.size() - 1);
      EXPECT_EQ(set.FirstIn(absent), PlainFirstNeedle(absent, c.needles).needle) << c.name << ", absent, wide " << wide;
    }
  }
}

// The set against the plain search over many random cases: alphabets of 2, 4 and 256 bytes,
// haystacks of every length around the 32- and 64-byte edges of the vector loops, sets of up
// to twelve needles (buckets shared past eight) of 1 to 12 bytes, planted near the end, at
// the start and across the edges, with the haystack starting at every alignment.
TEST(NeedleSet, AgreesWithAPlainSearch) {
  std::string every_byte;
  for (int b = 0; b < 256; ++b) every_byte += static_cast<char>(b);
  struct Mix {
    const char* name;
    std::string_view alphabet;
    int cases;
  };
  const Mix mixes[] = {
      {"two bytes", "ab", 4000},
      {"four bytes, zero and high among them", std::string_view("a\0\xFF\x80", 4), 4000},
      {"every byte", every_byte, 4000},
  };
  std::vector<std::size_t> lengths;
  for (std::size_t n = 0; n <= 300; ++n) lengths.push_back(n);
  for (std::size_t edge = 320; edge <= 1024; edge += 64) {
    for (std::size_t n = edge - 3; n <= edge + 3; ++n) lengths.push_back(n);
  }
  std::mt19937 random(12345);
  for (const auto& mix : mixes) {
    const auto letter = [&] { return mix.alphabet[random() % mix.alphabet.size()]; };
    for (int i = 0; i < mix.cases; ++i) {
      std::vector<std::string> needles(random() % 13);
      for (std::string& needle : needles) {
        needle.resize(random() % 8 == 0 ? 0 : 1 + random() % (random() % 4 == 0 ? 12 : 4));
        std::generate(needle.begin(), needle.end(), letter);
      }
      if (needles.size() >= 2 && random() % 4 == 0) needles[1] = needles[0];
      if (needles.size() >= 2 && random() % 4 == 0) needles[0] = needles[1].substr(0, needles[1].size() / 2 + 1);
      std::string haystack(lengths[random() % lengths.size()], ' ');
      std::generate(haystack.begin(), haystack.end(), letter);
      if (!needles.empty() && !haystack.empty() && random() % 2 == 0) {
        const std::string& needle = needles[random() % needles.size()];
        const std::size_t at = random() % 3 == 0
                                   ? random() % haystack.size()
                                   : haystack.size() - std::min<std::size_t>(haystack.size(), 1 + random() % 70);
        haystack.replace(at, needle.size(), needle);
      }
      const std::size_t align = random() % 32;
      const std::string padded = std::string(align, '\0') + haystack;
      const std::string_view window = std::string_view(padded).substr(align);
      const std::size_t expected = PlainFirstNeedle(window, needles).needle;
      for (const bool wide : {true, false}) {
        ASSERT_EQ(MakeSet(needles, wide).FirstIn(window), expected)
            << mix.name << ", case " << i << ", wide " << wide << ", needles " << ShowNeedles(needles)
            << ", haystack of " << window.size();
      }
    }
  }
}

// Gears the alphabets above seldom reach: runs of one byte and periodic data, where the
// automaton takes over, and data whose bytes the table thinks rare.
TEST(NeedleSet, AgreesWithAPlainSearchOnAdversarialData) {
  using Bytes = std::function<std::string(std::mt19937&)>;
  // Short ones too, so that the pairs are picked again near the planted needle.
  const Bytes q_and_z = [](std::mt19937& random) {
    std::string bytes(random() % (random() % 2 == 0 ? 8000 : 300), 'Q');
    for (char& c : bytes) c = "QZ9x"[random() % 4];
    return bytes;
  };
  const Bytes q_needle = [](std::mt19937& random) {
    std::string bytes(2 + random() % 9, 'Q');
    for (char& c : bytes) c = "QZ9xe"[random() % 5];
    return bytes;
  };
  struct Mix {
    const char* name;
    Bytes haystack;
    Bytes needle;
    int cases;
  };
  const Mix mixes[] = {
      {"runs of one byte", ZeroRuns, ZeroNeedle, 400},
      {"periodic", Abab, AbNeedle, 300},
      {"rare bytes of the table common here", q_and_z, q_needle, 800},
  };
  std::mt19937 random(777);
  for (const auto& mix : mixes) {
    for (int i = 0; i < mix.cases; ++i) {
      std::string haystack = mix.haystack(random);
      std::vector<std::string> needles(2 + random() % 4);
      for (std::string& needle : needles) needle = mix.needle(random);
      if (!haystack.empty() && random() % 2 == 0) {
        const std::string& needle = needles[random() % needles.size()];
        const std::size_t at = random() % 3 == 0
                                   ? random() % haystack.size()
                                   : haystack.size() - std::min<std::size_t>(haystack.size(), 1 + random() % 40);
        haystack.replace(at, needle.size(), needle);
      }
      const std::size_t expected = PlainFirstNeedle(haystack, needles).needle;
      for (const bool wide : {true, false}) {
        ASSERT_EQ(MakeSet(needles, wide).FirstIn(haystack), expected)
            << mix.name << ", case " << i << ", wide " << wide << ", needles " << ShowNeedles(needles);
      }
    }
  }
}

// Threads share a search's one set: what a scan learns must stay in its own call.
TEST(NeedleSet, ThreadsShareOneSet) {
  const std::vector<std::string> needles = {Repeat("ab", 100) + "c", Repeat("ba", 100) + "d"};
  const NeedleSet set = MakeSet(needles, true);
  const std::string with = Repeat("ab", 20000) + needles[1];
  const std::string without = Repeat("ab", 20000);
  std::size_t found[2] = {kNotFound, 0};
  std::thread other([&] { found[0] = set.FirstIn(with); });
  found[1] = set.FirstIn(without);
  other.join();
  EXPECT_EQ(found[0], 1u);
  EXPECT_EQ(found[1], kNotFound);
}

}  // namespace
}  // namespace vantrel
