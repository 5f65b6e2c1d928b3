// A search made from a request: the settings tables, the pattern's bytes, the state it prepares,
// and the numbers of its summary.

#include "search/search.h"

#include <gtest/gtest.h>

#include "search/needles.h"
#include "search/settings_table.h"
#include "search_fixture.h"

namespace vantrel::testing {
namespace {

TEST(SettingsTables, MapSelectedIndexes) {
  const std::pair<int32_t, int32_t> chunks[] = {{0, 262144},  {1, 524288},   {2, 1048576},
                                                {3, 2097152}, {4, 10485760}, {5, 1024}};
  for (const auto& [index, bytes] : chunks) EXPECT_EQ(ChunkSizeForIndex(index), bytes) << "chunk index " << index;
  const std::pair<int32_t, int32_t> slots[] = {{0, 1}, {1, 2}, {2, 5}, {3, 10}, {4, 20}};
  for (const auto& [index, count] : slots) EXPECT_EQ(SlotCountForIndex(index), count) << "thread index " << index;
}

TEST(SettingsTablesDeathTest, AnIndexOutsideATableIsRuntimeError9) {
  EXPECT_EXIT(ChunkSizeForIndex(6), ::testing::ExitedWithCode(kFatalExitCode), "运行时错误 9");
  EXPECT_EXIT(SlotCountForIndex(5), ::testing::ExitedWithCode(kFatalExitCode), "运行时错误 9");
}

class PrepareSearchTest : public SearchTest {
 protected:
  // A search prepared from the request, not run.
  std::unique_ptr<Search> Prepare(const ByteString& pattern) {
    return std::make_unique<Search>(request, std::vector<ByteString>{pattern}, Services());
  }

  // The bytes of the request's only needle, or none when it was refused.
  std::optional<ByteString> OnlyNeedle() const {
    const Needles needles = ReadNeedles(request);
    if (needles.refused || needles.needles.size() != 1) return std::nullopt;
    return needles.needles.front().bytes;
  }
};

using PrepareSearchDeathTest = PrepareSearchTest;

TEST_F(PrepareSearchDeathTest, ARequestWithNoSelectedItemEndsTheProcess) {
  request.chunk_size_index = -1;
  EXPECT_EXIT(Prepare("abc"), ::testing::ExitedWithCode(kFatalExitCode), "运行时错误 9");
  request.chunk_size_index = 0;
  request.thread_count_index = -1;
  EXPECT_EXIT(Prepare("abc"), ::testing::ExitedWithCode(kFatalExitCode), "运行时错误 9");
}

TEST(OneBasedArrayDeathTest, EveryAccessIsChecked) {
  OneBasedArray<Text> slots;
  slots.Reset(2);
  EXPECT_EXIT(slots.At(0), ::testing::ExitedWithCode(kFatalExitCode), "运行时错误 4");
  EXPECT_EXIT(slots.At(3), ::testing::ExitedWithCode(kFatalExitCode), "运行时错误 1");
  EXPECT_EXIT(slots.Reset(-1), ::testing::ExitedWithCode(kFatalExitCode), "运行时错误 10");
}

TEST_F(PrepareSearchDeathTest, ASlotBeyondTheSearchEndsTheProcess) {
  request.thread_count_index = 1;
  const std::unique_ptr<Search> prepared = Prepare("abc");
  EXPECT_EXIT(prepared->SlotFiles().At(3), ::testing::ExitedWithCode(kFatalExitCode), "运行时错误 1");
}

TEST_F(PrepareSearchTest, GivesEachSearchSlotsOfItsOwnSettings) {
  request.thread_count_index = 3;
  std::unique_ptr<Search> prepared = Prepare("abc");
  EXPECT_EQ(prepared->SlotCount(), 10);
  EXPECT_EQ(prepared->SlotBuffers().Count(), 10);

  request.thread_count_index = 1;
  request.chunk_size_index = kChunk1K;
  prepared = Prepare("abc");
  EXPECT_EQ(prepared->SlotCount(), 2);
  EXPECT_EQ(prepared->ChunkSize(), 1024);
  EXPECT_EQ(prepared->SlotBuffers().Count(), 2);
  EXPECT_EQ(prepared->SlotFiles().Count(), 2);
  EXPECT_EQ(prepared->SlotFiles().At(2), "");
  EXPECT_EQ(prepared->PatternBytes(), std::vector<ByteString>{"abc"});
  EXPECT_EQ(prepared->SearchFolder(), tree.Root());
}

TEST_F(PrepareSearchTest, TextPatternsAreTheirCodePageBytes) {
  const std::pair<Text, ByteString> cases[] = {
      {"abc", "\x61\x62\x63"},
      {"中", "\xD6\xD0"},  // the GBK form of U+4E2D
      {"乗", "\x81\x5C"},
      {"", ""},
  };
  for (const auto& [text, bytes] : cases) {
    request.patterns = {text};
    EXPECT_EQ(OnlyNeedle(), bytes) << text;
  }
}

// The console tool outside Windows: the bytes as the terminal gives them.
TEST_F(PrepareSearchTest, TextPatternsAsGivenAreTheirOwnBytes) {
  request.forms = {{std::nullopt, true}};
  for (const Text text : {"abc", "中文", "한글", ""}) {
    request.patterns = {text};
    EXPECT_EQ(OnlyNeedle(), text) << text;
  }
}

TEST_F(PrepareSearchTest, HexModeReadsTheHexDigits) {
  request.hex = true;
  const std::pair<Text, ByteString> cases[] = {
      {"4c756D", "Lum"},
      // A character other than a digit takes its GBK bytes' places.
      {"中4C75", std::string("\0\x4C\x75", 3)},
      {"한4C", std::string("\0\0", 2)},
  };
  for (const auto& [hex, bytes] : cases) {
    request.patterns = {hex};
    EXPECT_EQ(OnlyNeedle(), bytes) << hex;
  }
}

// Nothing is lost: the sink hears nothing, so no button changes and the list keeps its rows;
// the outcome says why.
TEST_F(PrepareSearchTest, ATextPatternOutsideTheCodePageStartsNothing) {
  tree.AddFile("a.txt", "한글");
  host.AddRow("earlier.txt");
  for (const Text pattern : {"한글", "😀", "año", "中文𠀀"}) {
    EXPECT_EQ(Find(pattern), FindOutcome::kUnsearchablePattern) << pattern;
    EXPECT_EQ(host.begins, 0) << pattern;
    EXPECT_EQ(host.RowTexts(), std::vector<Text>{"earlier.txt"}) << pattern;
    EXPECT_EQ(RunFindCommand(request, Services()), FindOutcome::kUnsearchablePattern) << pattern;
    EXPECT_EQ(search, nullptr) << pattern << ": no search was made";
  }
}

// Each search has its own stop state: one pressed too late for the last search does not reach
// the next, which starts with an empty list.
TEST_F(PrepareSearchTest, StartsWithAnEmptyListAndALateStopForgotten) {
  tree.AddFile("a.txt", "abc");
  Find("abc");
  host.PressStop();
  ASSERT_TRUE(search->Stop().Requested());
  host.AddRow("left over");
  Find("abc");
  EXPECT_FALSE(host.Searching());
  EXPECT_EQ(host.RowTexts(), std::vector<Text>{"a.txt"});
  EXPECT_FALSE(search->Stop().Requested());
}

// The summary's numbers: the milliseconds between the clock's readings at the start of the
// driver and at its end, and the number of files found. The window words them (its own test).
TEST_F(PrepareSearchTest, TheSummaryGivesTheElapsedTimeAndTheFilesFound) {
  struct Case {
    const char* name;
    int32_t t0;
    int32_t t1;
    int rows;
    Summary expected;
  };
  const Case cases[] = {
      {"37 ms, 5 rows", 100, 137, 5, {37, 5}},
      {"nothing found at once", 100, 100, 0, {0, 0}},
      {"across the tick counter's wrap", 2147483640, -2147483646, 1, {10, 1}},
  };
  request.patterns = {"needle"};
  for (const auto& c : cases) {
    TempTree case_tree;
    for (int i = 0; i < c.rows; ++i) case_tree.AddFile("f" + std::to_string(i) + ".txt", "needle");
    request.folder = case_tree.Root();
    RecordingHost case_host;
    case_host.next_tick = c.t0;
    case_host.tick_step = static_cast<int32_t>(static_cast<uint32_t>(c.t1) - static_cast<uint32_t>(c.t0));
    SearchServices services{*workers, case_host, case_host};
    ASSERT_EQ(RunFindCommand(request, services), FindOutcome::kSearched) << c.name;
    EXPECT_EQ(case_host.summary, c.expected) << c.name;
    EXPECT_EQ(case_host.beeps, 1) << c.name;
    EXPECT_TRUE(case_host.count_writes.empty()) << c.name << ": no count of files met";
  }
}

}  // namespace
}  // namespace vantrel::testing
