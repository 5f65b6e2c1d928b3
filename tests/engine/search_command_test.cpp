/*
 * Checks the search command's setup and its ends. The settings tables map a list index to a chunk
 * size or a slot count, and an index outside a table, or a host with nothing selected, ends the
 * process with kFatalExitCode and a numbered message. `OneBasedArray` checks every access the same
 * way. `PrepareSearch` sizes the global slot state and clears the list and stop flag; a text
 * pattern is turned into code-page bytes and a hex pattern is parsed. A pattern that cannot be
 * encoded starts nothing, and `ReportSummary` writes elapsed time and row count once.
 */
#include <gtest/gtest.h>

#include "bytes/hex_pattern.h"
#include "search/scan_worker.h"
#include "search_fixture.h"
#include "search/settings_table.h"

namespace vantrel::testing {
namespace {

TEST(SettingsTables, MapSelectedIndexes) {
  // Index 5 is the smallest size, 1024 bytes, even though it comes last; 6 is the first index
  // outside the chunk table, and 5 the first outside the slot table.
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

TEST(SettingsTablesDeathTest, AHostWithNoSelectedItemEndsTheProcess) {
  RecordingHost host;
  host.chunk_size_index = -1;
  // An index of -1 stands for a list with no selected item; both the chunk index and the thread
  // index are checked, each on its own.
  EXPECT_EXIT(PrepareSearch(host, "abc"), ::testing::ExitedWithCode(kFatalExitCode), "运行时错误 9");
  host.chunk_size_index = 0;
  host.thread_count_index = -1;
  EXPECT_EXIT(PrepareSearch(host, "abc"), ::testing::ExitedWithCode(kFatalExitCode), "运行时错误 9");
}

TEST(OneBasedArrayDeathTest, EveryAccessIsChecked) {
  OneBasedArray<Text> slots;
  // Two elements make 1 and 2 the only valid indexes; an index below the range, one above it and a
  // negative count each expect their own numbered message.
  slots.Reset(2);
  EXPECT_EXIT(slots.At(0), ::testing::ExitedWithCode(kFatalExitCode), "运行时错误 4");
  EXPECT_EXIT(slots.At(3), ::testing::ExitedWithCode(kFatalExitCode), "运行时错误 1");
  EXPECT_EXIT(slots.Reset(-1), ::testing::ExitedWithCode(kFatalExitCode), "运行时错误 10");
}

TEST(OneBasedArrayDeathTest, AWorkerGivenASlotBeyondTheSearchEndsTheProcess) {
  RecordingHost host;
  host.thread_count_index = 1;
  // Thread index 1 maps to 2 slots, so slot 3 is one beyond the last.
  PrepareSearch(host, "abc");
  EXPECT_EXIT(ScanSlotFile(3), ::testing::ExitedWithCode(kFatalExitCode), "运行时错误 1");
  FreeGlobals();
}

class PrepareSearchTest : public SearchTest {};

TEST_F(PrepareSearchTest, ReplacesTheSlotsOfThePreviousSearch) {
  host.thread_count_index = 3;
  PrepareSearch(host, "abc");
  EXPECT_EQ(SlotCount, 10);
  EXPECT_EQ(SlotBuffers.Count(), 10);

  // Going from 10 slots down to 2 shows the arrays are resized, not kept at their larger size, and
  // a slot's file starts out empty.
  host.thread_count_index = 1;
  host.chunk_size_index = kChunk1K;
  PrepareSearch(host, "abc");
  EXPECT_EQ(SlotCount, 2);
  EXPECT_EQ(ChunkSize, 1024);
  EXPECT_EQ(SlotBuffers.Count(), 2);
  EXPECT_EQ(SlotFiles.Count(), 2);
  EXPECT_EQ(SlotFiles.At(2), "");
}

TEST_F(PrepareSearchTest, TextPatternsAreTheirCodePageBytes) {
  const std::pair<Text, ByteString> cases[] = {
      {"abc", "\x61\x62\x63"},
      {"中", "\xD6\xD0"},  // the GBK form of U+4E2D
      {"乗", "\x81\x5C"},
      {"", ""},
  };
  for (const auto& [text, bytes] : cases) {
    host.text_pattern = text;
    EXPECT_EQ(ReadPatternBytes(host), bytes) << text;
  }
}

TEST_F(PrepareSearchTest, HexModeReadsTheHexBox) {
  host.text_mode = false;
  // Text mode would refuse this pattern, so the result shows hex mode never reads the text box.
  host.text_pattern = "한글";  // never read in hex mode, so never refused
  // Hex digits may be in either case: 4c 75 6D gives "Lum". In the other two cases, the places the
  // non-digit character takes come out as zero bytes.
  const std::pair<Text, ByteString> cases[] = {
      {"4c756D", "Lum"},
      // A character other than a digit takes its GBK bytes' places, as it always has.
      {"中4C75", std::string("\0\x4C\x75", 3)},
      {"한4C", std::string("\0\0", 2)},
  };
  for (const auto& [hex, bytes] : cases) {
    host.hex_pattern = hex;
    EXPECT_EQ(ReadPatternBytes(host), bytes) << hex;
  }
}

// Nothing is lost: no button changes, the list keeps its rows and the state of the last
// search stays; only part 0 says why.
TEST_F(PrepareSearchTest, ATextPatternOutsideTheCodePageStartsNothing) {
  tree.AddFile("a.txt", "한글");
  host.AppendResult("earlier.txt");
  for (const Text pattern : {"한글", "😀", "año", "中文𠀀"}) {
    host.text_pattern = pattern;
    EXPECT_FALSE(RunFindCommand(host)) << pattern;
    EXPECT_TRUE(host.searching_history.empty()) << pattern;
    EXPECT_EQ(host.clears, 0) << pattern;
    EXPECT_EQ(host.RowTexts(), std::vector<Text>{"earlier.txt"}) << pattern;
    EXPECT_EQ(host.StatusText(0), kUnsearchablePatternHint) << pattern;
    // PrepareSearch leaves SlotFiles sized to the slot count, so a count of 0 shows it never ran.
    EXPECT_EQ(SlotFiles.Count(), 0) << pattern << ": the search state is untouched";
  }
}

TEST_F(PrepareSearchTest, StartsSearchingWithAnEmptyListAndALateStopForgotten) {
  host.AppendResult("left over");
  // A stop pressed after the last search ended must not end the next one at once, so PrepareSearch
  // clears it.
  StopRequested = 1;
  PrepareSearch(host, "abc");
  EXPECT_TRUE(host.searching);
  EXPECT_EQ(host.CountResults(), 0);
  EXPECT_EQ(StopRequested, 0);
  EXPECT_EQ(FinishedCount, 0);
}

TEST(ReportSummary, WritesElapsedTimeAndRowCountInPartZero) {
  struct Case {
    const char* name;
    int32_t t0;
    int32_t t1;
    int rows;
    Text expected;
  };
  const Text head = "  搜索完毕，总耗时";
  const Text middle = "毫秒。找到文件总数";
  const Case cases[] = {
      {"37 ms, 5 rows", 100, 137, 5, head + "37" + middle + "5"},
      {"nothing found at once", 100, 100, 0, head + "0" + middle + "0"},
      {"across the tick counter's wrap", 2147483640, -2147483646, 1, head + "10" + middle + "1"},
  };
  for (const auto& c : cases) {
    RecordingHost host;
    for (int i = 0; i < c.rows; ++i) host.AppendResult("row");
    host.next_tick = c.t1;
    ReportSummary(c.t0, host);
    EXPECT_EQ(host.StatusText(0), c.expected) << c.name;
    EXPECT_EQ(host.beeps, 1) << c.name;
    EXPECT_EQ(host.status_writes.size(), 1u) << c.name << ": part 1 untouched";
  }
}

}  // namespace
}  // namespace vantrel::testing
