#pragma once
// The vector loops under NeedleSet: positions tested 64 at a time for a byte, or a pair of bytes
// (the byte there and the one after it), that one of up to eight buckets of needles holds. A
// byte's bucket bits come from two 16-entry tables, one for its low half and one for its high
// half, looked up 32 or 16 at once with a byte shuffle: a position costs the same whatever the
// needles. They run until a block has a hit and leave the decisions to the caller.

#include <array>
#include <cstddef>
#include <cstdint>

#include "bytes/byte_blocks.h"

namespace vantrel {

// Position p is a hit of bucket b when bit b is set in first.low[at[p] & 15],
// first.high[at[p] >> 4], second.low[at[p + 1] & 15] and second.high[at[p + 1] >> 4]. A bucket
// of one pair of bytes is hit exactly where that pair is; one of several pairs also where its
// bytes' halves mix.
struct NibbleTables {
  alignas(16) std::array<uint8_t, 16> low{};
  alignas(16) std::array<uint8_t, 16> high{};
};
struct PairBuckets {
  NibbleTables first;
  NibbleTables second;
};

// The buckets that `byte` hits as the first byte of a pick, and as the byte after it.
inline uint8_t FirstBuckets(const PairBuckets& buckets, unsigned char byte) {
  return buckets.first.low[byte & 15] & buckets.first.high[byte >> 4];
}
inline uint8_t SecondBuckets(const PairBuckets& buckets, unsigned char byte) {
  return buckets.second.low[byte & 15] & buckets.second.high[byte >> 4];
}

// Each scans whole blocks of the positions from `from` to `positions` - 1 and returns the first
// block with a hit (BlockHits as for ByteFinder's scans). Position p is a hit of `byte` when
// the first tables give at[p] a bucket, of `pair` when all four give at[p] and at[p + 1] the
// same one; every at[p] (and at[p + 1]) for p below `positions` must be readable.
struct BucketScans {
  BlockHits (*byte)(const char* at, std::size_t from, std::size_t positions, const PairBuckets& buckets);
  BlockHits (*pair)(const char* at, std::size_t from, std::size_t positions, const PairBuckets& buckets);
};

// 32-byte vectors where the processor has AVX2 and `wide` allows them, 16-byte ones where it
// has SSSE3, plain table lookups otherwise.
BucketScans ChooseBucketScans(bool wide);

}  // namespace vantrel
