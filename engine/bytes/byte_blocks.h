#pragma once
// The vector loops under ByteFinder: candidate starts tested 64 at a time for one byte, or for
// two bytes at a fixed distance, with the widest vectors the processor has. They run until a
// block has a hit and leave the decisions to the caller.

#include <cstddef>
#include <cstdint>

namespace vantrel {

// A block of 64 starts from `start`: bit i of `hits` stands for start + i. With no hits,
// `start` is the first start that was not scanned (fewer than 64 were left).
struct BlockHits {
  std::size_t start;
  uint64_t hits;
};

// Each scans whole blocks of the starts from `from` to `starts` - 1 and returns the first block
// with a hit. Start s is a hit of `byte` when at[s] equals it, of `pair` when also at2[s]
// equals byte2; every at[s] and at2[s] below `starts` must be readable.
struct BlockScans {
  BlockHits (*byte)(const char* at, std::size_t from, std::size_t starts, char byte);
  BlockHits (*pair)(const char* at, const char* at2, std::size_t from, std::size_t starts, char byte, char byte2);
};

// 32-byte vectors where the processor has AVX2 and `wide` allows them, 16-byte ones otherwise
// (plain bytes on processors without SSE2).
BlockScans ChooseBlockScans(bool wide);

}  // namespace vantrel
