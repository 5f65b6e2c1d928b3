/*
 * Checks a search against files whose pattern sits at awkward places: around 1 KiB chunk
 * boundaries, around the end of a file's first read, past 4 GiB, and at the very end. Each case
 * writes files into the fixture's tree, sets the chunk-size index on the fixture's `request`,
 * calls `Find` and compares the host's rows. The fixture's `SetUp` picks 1 KiB chunks first, and a
 * test may pick another size before its `Find`. It also checks how `ResultText` strips the search
 * folder, and that files which cannot be opened or read are left out without the search hanging.
 */
#include <gtest/gtest.h>

#include <string>

#include "scan/file_scan.h"
#include "scan/shared_scan.h"
#include "search_fixture.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/win_handle.h"
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vantrel::testing {
namespace {

// A file of `size` filler bytes with the pattern written at `offset` (0-based).
std::string FileWith(std::size_t size, std::size_t offset, const std::string& pattern) {
  // The '.' filler never occurs in a `PatternOf` pattern, so the only match is the one written
  // here; `offset` must not exceed `size`, and `offset + pattern.size() <= size` keeps the file
  // exactly `size` bytes long.
  std::string bytes(size, '.');
  bytes.replace(offset, pattern.size(), pattern);
  return bytes;
}

// Letters cycle through 'a' to 'z', so length 3 gives "abc" and length 28 gives "abc…zab"; long
// patterns repeat, but the filler never does.
std::string PatternOf(std::size_t length) {
  std::string pattern;
  for (std::size_t i = 0; i < length; ++i) pattern.push_back(static_cast<char>('a' + i % 26));
  return pattern;
}

class ScanTest : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    // Runs after the base setup, so every test here starts with 1024-byte chunks unless it picks
    // another size before calling `Find`.
    request.chunk_size_index = kChunk1K;
  }
};

struct ChunkCase {
  const char* name;
  std::size_t pattern_length;
  std::size_t file_size;
  std::size_t offset;
};

// With 1024-byte chunks: occurrences inside a chunk, ending on its last byte, spanning a
// boundary, and patterns as long as or longer than a chunk.
TEST_F(ScanTest, FindsEveryOccurrenceWhateverTheChunkBoundaries) {
  // With 1024-byte chunks the offsets trace the edges: offset 1021 and length 3 cover bytes
  // 1021–1023, the first chunk's last byte; offset 1022 covers 1022–1024 across the boundary; 4095
  // in a 5000-byte file crosses the boundary at 4096; and offset 2997 ends on byte 2999, the last
  // byte of the file. A 2500-byte pattern at 3001 covers bytes 3001–5500 and so crosses three
  // boundaries (3072, 4096 and 5120).
  const ChunkCase cases[] = {
      {"inside the first chunk", 3, 3000, 10},
      {"ends on the chunk's last byte", 3, 3000, 1021},
      {"spans the first boundary", 3, 3000, 1022},
      {"starts on the second chunk's first byte", 3, 3000, 1024},
      {"spans a later boundary", 3, 5000, 4095},
      {"at the very end", 3, 3000, 2997},
      {"one byte", 1, 3000, 2048},
      {"pattern of chunk length - 1 across a boundary", 1023, 4000, 1500},
      {"pattern of chunk length", 1024, 4000, 1},
      {"pattern longer than a chunk", 2500, 8000, 3001},
      {"pattern longer than a chunk, whole file", 2500, 2500, 0},
      // Large enough for idle workers to help: the rest is read in pieces from many places.
      {"large file, across a piece boundary", 3, 3 << 20, (2 << 20) + 1022},
      {"large file, at the very end", 12, 3 << 20, (3 << 20) - 12},
      {"large file, long pattern across pieces", 2500, 3 << 20, (2 << 20) + 100},
  };
  for (const auto& c : cases) {
    const std::string pattern = PatternOf(c.pattern_length);
    // Every case writes the same name, so the rows must name that one file whatever earlier cases
    // left.
    tree.AddFile("target.bin", FileWith(c.file_size, c.offset, pattern));
    Find(pattern);
    EXPECT_EQ(host.RowTexts(), std::vector<Text>{"target.bin"}) << c.name;
  }
}

// With 10M chunks a file's first read still asks for 256 KiB only; the rest comes in chunks.
TEST_F(ScanTest, FindsOccurrencesAroundTheEndOfTheFirstRead) {
  constexpr std::size_t kFirstRead = 256 * 1024;
  // With kFirstRead at 262144: offset 262138 and length 6 end on byte 262143; offset 262141 covers
  // 262141–262146 across the end of the first read; offset 262145 lies wholly after it.
  const ChunkCase cases[] = {
      {"ends on the first read's last byte", 6, 1 << 20, kFirstRead - 6},
      {"spans the end of the first read", 6, 1 << 20, kFirstRead - 3},
      {"just after the first read", 6, 1 << 20, kFirstRead + 1},
      {"a file exactly one first read long", 6, kFirstRead, kFirstRead - 6},
      {"at the end of a file shared from the first read on", 6, 3 << 20, (3 << 20) - 6},
  };
  request.chunk_size_index = kChunk10M;
  for (const auto& c : cases) {
    const std::string pattern = PatternOf(c.pattern_length);
    tree.AddFile("target.bin", FileWith(c.file_size, c.offset, pattern));
    Find(pattern);
    EXPECT_EQ(host.RowTexts(), std::vector<Text>{"target.bin"}) << c.name;
  }
}

TEST_F(ScanTest, ALargeFileWithoutThePatternIsNotListed) {
  std::string bytes(3 << 20, '.');
  // Every 1024 bytes from offset 1000 there is "abd", which shares its first two bytes with the
  // pattern; the `at + 3 < size` bound keeps each write inside the 3 MiB buffer.
  for (std::size_t at = 1000; at + 3 < bytes.size(); at += 1024) bytes.replace(at, 3, "abd");  // near misses
  tree.AddFile("large.bin", bytes);
  tree.AddFile("small.txt", "abc");
  Find("abc");
  EXPECT_EQ(host.RowTexts(), std::vector<Text>{"small.txt"});
}

TEST_F(ScanTest, ListsAFileOnceHoweverOftenItHoldsThePattern) {
  std::string bytes;
  // 2000 back-to-back copies make 6000 bytes of overlapping chances to match, yet one row is
  // expected.
  for (int i = 0; i < 2000; ++i) bytes += "abc";
  tree.AddFile("many.txt", bytes);
  Find("abc");
  EXPECT_EQ(host.RowTexts(), std::vector<Text>{"many.txt"});
}

TEST_F(ScanTest, EmptyFilesAndEmptyPatternsNeverMatch) {
  tree.AddFile("empty.txt");
  tree.AddFile("full.txt", "abc");
  Find("");
  EXPECT_TRUE(host.RowTexts().empty());
  // An empty pattern lists nothing and reports a summary of 0 ms and 0 found; the second search
  // shows the empty file is not listed for a real pattern either.
  EXPECT_EQ(host.summary, (Summary{0, 0}));
  Find("abc");
  EXPECT_EQ(host.RowTexts(), std::vector<Text>{"full.txt"});
}

// A text pattern is its code page's bytes: a file holding the UTF-8 form is not listed.
TEST_F(ScanTest, ChineseTextIsSearchedAsItsGbkBytes) {
  struct Case {
    const char* pattern;
    std::string gbk;
    std::string utf8;
  };
  // Each case pairs a pattern with two byte forms of it: the code-page form written to gbk.txt and
  // the UTF-8 form written to utf8.txt.
  const Case cases[] = {
      {"查找", "\xB2\xE9\xD5\xD2", "\xE6\x9F\xA5\xE6\x89\xBE"},
      {"中文", "\xD6\xD0\xCE\xC4", "\xE4\xB8\xAD\xE6\x96\x87"},
  };
  for (const auto& c : cases) {
    tree.AddFile("gbk.txt", "prefix " + c.gbk + " suffix");
    tree.AddFile("utf8.txt", "prefix " + c.utf8 + " suffix");
    Find(c.pattern);
    EXPECT_EQ(host.RowTexts(), std::vector<Text>{"gbk.txt"}) << c.pattern;
  }
}

// Five gigabytes of zeros with the pattern near the end: sizes and positions are 64-bit.
TEST_F(ScanTest, ReadsFilesOfFourGigabytesAndMoreToTheirEnd) {
  // 5 GiB is past the range of 32-bit sizes; the 17-byte pattern starts 100 bytes before the end,
  // so it is only found if reads go on beyond 4 GiB.
  constexpr uint64_t kSize = 5ull << 30;
  tree.AddSparseFile("huge.bin", kSize, kSize - 100, "needle at the end");
  // 10 MiB chunks keep the number of reads over the sparse file down.
  request.chunk_size_index = kChunk10M;
  Find("needle at the end");
  EXPECT_EQ(host.RowTexts(), std::vector<Text>{"huge.bin"});
}

TEST(ResultText, RemovesTheSearchFolderOnceFromTheStart) {
  struct Case {
    const char* name;
    const char* folder;
    const char* expected;
  };
  // The folder is matched only as a prefix and only once, and ASCII letters match in either case
  // ("/DATA/", "aB" against "Ab"), while "Ä" and "ä" are not treated as the same. An empty folder
  // or an empty name leaves the name as it is.
  const Case cases[] = {
      {"a.txt", "/data/", "a.txt"},
      {"/data/sub/a.txt", "/data/", "sub/a.txt"},
      {"/data/sub/data/a.txt", "/data/", "sub/data/a.txt"},
      {"/data/a.txt", "/DATA/", "a.txt"},
      {"/a/b.txt", "/", "a/b.txt"},
      {"/other/data/a.txt", "/data/", "/other/data/a.txt"},
      {"/data/a.txt", "", "/data/a.txt"},
      {"", "/data/", ""},
      {"/数据/Ab/x.txt", "/数据/aB/", "x.txt"},
      {"/数据/x/数据/y.txt", "/数据/", "x/数据/y.txt"},
      {"/한글/😀/x.txt", "/한글/", "😀/x.txt"},
      {"/Ärger/x.txt", "/ärger/", "/Ärger/x.txt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResultText(EnginePath(c.name), EnginePath(c.folder)), EnginePath(c.expected))
        << c.name << " in " << c.folder;
  }
}

#ifdef _WIN32

// Wine opens a device such as /dev/zero (and a link to one in a tree) as a file of length 0
// whose reads never end: it is read no further than its length, so the scan ends.
TEST_F(ScanTest, AFileWhoseReadsNeverEndIsReadOnlyToItsLength) {
  const Text device = "Z:\\dev\\zero";
  if (!platform::ReadOnlyFile().Open(device)) GTEST_SKIP() << device << " is not there: only Wine maps it";
  class NeverStops final : public BetweenChunks {
    // Always going on means that only the file's length can end this scan.
    bool GoOn() override { return true; }
  } between;
  const NeedleSet finder({"needle"});
  HelperBuffers helper_buffers;
  const PieceProbe no_probe;
  const FileScanner scanner{finder, *workers, helper_buffers, between, no_probe};
  ChunkBuffer buffer = ChunkBuffer::Allocate(256 * 1024, 5);
  // Returns, and finds nothing.
  EXPECT_EQ(ScanFile(device, scanner, buffer, between, true).needle, kNotFound);
}

TEST_F(ScanTest, AFileHeldWithoutReadSharingIsSkipped) {
  const Text locked = tree.AddFile("locked.txt", "needle");
  const Text shared = tree.AddFile("shared.txt", "needle");
  // A share mode of 0 refuses every other open of locked.txt; the writer on shared.txt allows read
  // sharing, so the search can still read that file.
  const UniqueFileHandle exclusive(CreateFileW(platform::SystemPath(locked).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                               nullptr, OPEN_EXISTING, 0, nullptr));
  const UniqueFileHandle writer(CreateFileW(platform::SystemPath(shared).c_str(), GENERIC_WRITE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(exclusive && writer);
  Find("needle");
  EXPECT_EQ(host.RowTexts(), std::vector<Text>{"shared.txt"});
}

#else

TEST_F(ScanTest, AFifoNeitherHangsNorMatches) {
  // The search must not block on opening or reading the FIFO, which no process writes to.
  ASSERT_EQ(mkfifo(platform::SystemPath(tree.Path("pipe")).c_str(), 0644), 0);
  tree.AddFile("plain.txt", "needle");
  Find("needle");
  EXPECT_EQ(host.RowTexts(), std::vector<Text>{"plain.txt"});
}

TEST_F(ScanTest, AnUnreadableFileIsSkipped) {
  // The file's mode is set to 0 below, which root reads anyway.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const Text path = tree.AddFile("secret.txt", "needle");
  ASSERT_EQ(chmod(platform::SystemPath(path).c_str(), 0), 0);
  tree.AddFile("open.txt", "needle");
  Find("needle");
  EXPECT_EQ(host.RowTexts(), std::vector<Text>{"open.txt"});
}

#endif

}  // namespace
}  // namespace vantrel::testing
