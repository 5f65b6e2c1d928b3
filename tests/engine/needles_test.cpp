// A request's patterns become needles: each text in each form, each hex pattern's bytes; and a
// search finds a text in every form it is stored in, in one read of each file, with the needle
// found first reported.

#include "search/needles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "search_fixture.h"

namespace vantrel::testing {
namespace {

// 中文 in each form it may be stored in.
const ByteString kGbk = "\xD6\xD0\xCE\xC4";
const ByteString kUtf8 = "\xE4\xB8\xAD\xE6\x96\x87";
const ByteString kUtf16Le = std::string("\x2D\x4E\x87\x65", 4);
const ByteString kUtf16Be = std::string("\x4E\x2D\x65\x87", 4);

const std::vector<PatternForm> kEveryForm = {{Encoding::kAnsi, false},
                                             {Encoding::kGbk, false},
                                             {Encoding::kUtf8, false},
                                             {Encoding::kUtf16Le, false},
                                             {Encoding::kUtf16Be, false}};

std::vector<ByteString> BytesOf(const Needles& needles) { return needles.Bytes(); }

TEST(ReadNeedles, EachTextInEachFormInTheRequestsOrder) {
  SearchRequest request = WindowRequest("");
  request.patterns = {"中文", "ab"};
  request.forms = {{Encoding::kUtf16Le, true}, {Encoding::kGbk, true}};
  const Needles needles = ReadNeedles(request);
  ASSERT_FALSE(needles.refused);
  EXPECT_EQ(BytesOf(needles), (std::vector<ByteString>{kUtf16Le, kGbk, std::string("a\0b\0", 4), "ab"}));
  ASSERT_EQ(needles.needles.size(), 4u);
  EXPECT_EQ(needles.needles[2].pattern, 1u);
  EXPECT_EQ(needles.needles[2].encoding, Encoding::kUtf16Le);
  EXPECT_TRUE(needles.left_out.empty());
}

struct FormCase {
  const char* name;
  Text text;
  std::vector<PatternForm> forms;
  std::vector<ByteString> bytes;  // when searched
  bool refused;
  std::size_t left_out;
};

// A form named by the user that cannot hold the text refuses the search; one brought in with the
// others ("all") is left out for it.
TEST(ReadNeedles, AFormThatCannotHoldTheTextRefusesOrIsLeftOut) {
  const FormCase cases[] = {
      {"中文 in every form", "中文", kEveryForm, {kGbk, kGbk, kUtf8, kUtf16Le, kUtf16Be}, false, 0},
      {"Korean, code pages left out", "한", kEveryForm, {"\xED\x95\x9C", "\x5C\xD5", "\xD5\x5C"}, false, 2},
      {"Korean, gbk named", "한", {{Encoding::kGbk, true}}, {}, true, 0},
      {"no UTF-8: no form left, refused", "\xFF", kEveryForm, {}, true, 0},
      {"no UTF-8, utf-16le named", "\xFF", {{Encoding::kUtf16Le, true}}, {}, true, 0},
      {"no UTF-8, as given", "\xFF", {{std::nullopt, true}}, {"\xFF"}, false, 0},
  };
  for (const FormCase& c : cases) {
    SearchRequest request = WindowRequest("");
    request.patterns = {c.text};
    request.forms = c.forms;
    const Needles needles = ReadNeedles(request);
    EXPECT_EQ(needles.refused.has_value(), c.refused) << c.name;
    EXPECT_EQ(BytesOf(needles), c.bytes) << c.name;
    EXPECT_EQ(needles.left_out.size(), c.left_out) << c.name;
  }
}

TEST(ReadNeedles, HexPatternsAreTheirBytesWhateverTheForms) {
  SearchRequest request = WindowRequest("");
  request.hex = true;
  request.patterns = {"4C75", "00FF"};
  request.forms = kEveryForm;
  EXPECT_EQ(BytesOf(ReadNeedles(request)), (std::vector<ByteString>{"Lu", std::string("\0\xFF", 2)}));
}

class SeveralNeedlesTest : public SearchTest {
 protected:
  std::vector<std::pair<Text, std::size_t>> SortedRows() const {
    std::vector<std::pair<Text, std::size_t>> rows;
    for (const Row& row : host.Rows()) rows.emplace_back(row.text, row.needle);
    std::sort(rows.begin(), rows.end());
    return rows;
  }
};

// 中文 stored in each form in a file of its own, in none, and in two forms (UTF-16 first): every
// file that holds a form is listed once, with the needle found first in it.
TEST_F(SeveralNeedlesTest, ATextIsFoundInEveryFormItIsStoredIn) {
  tree.AddFile("gbk.txt", "x " + kGbk + " x");
  tree.AddFile("utf8.txt", "x " + kUtf8 + " x");
  tree.AddFile("utf16le.txt", "x" + kUtf16Le + "x");
  tree.AddFile("utf16be.txt", "x" + kUtf16Be + "x");
  tree.AddFile("none.txt", "中 文 nothing");
  tree.AddFile("two.txt", kUtf16Be + std::string(3000, '.') + kUtf8);
  request.forms = {
      {Encoding::kGbk, true}, {Encoding::kUtf8, true}, {Encoding::kUtf16Le, true}, {Encoding::kUtf16Be, true}};
  for (const int32_t chunk : {kChunk1K, 0}) {
    request.chunk_size_index = chunk;
    Find("中文");
    const std::vector<std::pair<Text, std::size_t>> expected = {
        {"gbk.txt", 0}, {"two.txt", 3}, {"utf16be.txt", 3}, {"utf16le.txt", 2}, {"utf8.txt", 1}};
    EXPECT_EQ(SortedRows(), expected) << "chunk index " << chunk;
  }
}

struct BoundaryCase {
  const char* name;
  std::vector<ByteString> needles;
  std::size_t stored;  // the needle written into the file
};

// Needles that overlap, that are prefixes of each other and of different lengths, each written
// across the boundary of the first two reads at every chunk size the window offers: found, and
// the needle reported is one that starts where the stored one does.
TEST_F(SeveralNeedlesTest, NeedlesAcrossAChunkBoundaryAtEveryChunkSize) {
  const BoundaryCase cases[] = {
      {"prefixes, the longest stored", {"abc", "abcdef", "ab"}, 1},
      {"prefixes, the shortest stored", {"abcdef", "abcd", "ab"}, 2},
      {"overlapping", {"xyzzy", "zzyx", "yzz"}, 1},
      {"lengths 1 to 40", {"Q", std::string(40, 'r') + "!", "tt"}, 1},
      {"the same needle twice", {"dup", "dup"}, 0},
  };
  for (std::size_t index = 0; index < kChunkSizeChoices.size(); ++index) {
    const auto chunk = static_cast<std::size_t>(kChunkSizeChoices[index].value);
    // The first read of a file asks for at most 256 KiB; the boundary after it is where the
    // carried tail matters.
    const std::size_t boundary = std::min<std::size_t>(chunk, 256 * 1024);
    for (const BoundaryCase& c : cases) {
      const ByteString& stored = c.needles[c.stored];
      for (const std::size_t before : {std::size_t{1}, stored.size() - 1}) {
        if (before == 0 || before >= stored.size()) continue;
        std::string bytes(boundary + 4096, '.');
        bytes.replace(boundary - before, stored.size(), stored);
        tree.AddFile("across.bin", bytes);
        request.chunk_size_index = static_cast<int32_t>(index);
        request.hex = false;
        request.forms = {{std::nullopt, true}};
        request.patterns = c.needles;
        RunRequest();
        const std::vector<Row> rows = host.Rows();
        ASSERT_EQ(rows.size(), 1u) << c.name << ", chunk " << chunk << ", " << before << " bytes before";
        const ByteString& reported = c.needles[rows.front().needle];
        EXPECT_TRUE(bytes.compare(boundary - before, reported.size(), reported) == 0)
            << c.name << ", chunk " << chunk << ": reported " << reported;
      }
    }
  }
}

}  // namespace
}  // namespace vantrel::testing
