#include "bytes/needle_blocks.h"

#include "bytes/block_lines.h"

// The shuffles need SSSE3 or AVX2, both chosen at run time, so GCC's per-function target
// attribute is needed to build them.
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define VANTREL_HAVE_SHUFFLES 1
#endif

namespace vantrel {
namespace {

using blocks::Aligned;
using blocks::kBlock;

uint64_t PlainByteHits(const char* at, std::size_t s, const PairBuckets& buckets) {
  uint64_t hits = 0;
  for (std::size_t i = 0; i < kBlock; ++i)
    hits |= static_cast<uint64_t>(FirstBuckets(buckets, static_cast<unsigned char>(at[s + i])) != 0) << i;
  return hits;
}

BlockHits PlainByteBlocks(const char* at, std::size_t s, std::size_t positions, const PairBuckets& buckets) {
  for (; s + kBlock <= positions; s += kBlock) {
    if (const uint64_t hits = PlainByteHits(at, s, buckets); hits != 0) return {s, hits};
  }
  return {s, 0};
}

uint64_t PlainPairHits(const char* at, std::size_t s, const PairBuckets& buckets) {
  uint64_t hits = 0;
  for (std::size_t i = 0; i < kBlock; ++i) {
    const auto byte = static_cast<unsigned char>(at[s + i]);
    const auto next = static_cast<unsigned char>(at[s + i + 1]);
    hits |= static_cast<uint64_t>((FirstBuckets(buckets, byte) & SecondBuckets(buckets, next)) != 0) << i;
  }
  return hits;
}

BlockHits PlainPairBlocks(const char* at, std::size_t s, std::size_t positions, const PairBuckets& buckets) {
  for (; s + kBlock <= positions; s += kBlock) {
    if (const uint64_t hits = PlainPairHits(at, s, buckets); hits != 0) return {s, hits};
  }
  return {s, 0};
}

#ifdef VANTREL_HAVE_SHUFFLES
bool HasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}

__attribute__((target("ssse3"))) inline __m128i Load16(const std::array<uint8_t, 16>& table) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(table.data()));
}

// The buckets of the 16 bytes from `at`, each byte's two halves looked up.
__attribute__((target("ssse3"))) inline __m128i Bytes16(const char* at, __m128i low, __m128i high, __m128i nibble) {
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  return _mm_and_si128(_mm_shuffle_epi8(low, _mm_and_si128(x, nibble)),
                       _mm_shuffle_epi8(high, _mm_and_si128(_mm_srli_epi16(x, 4), nibble)));
}

// The buckets of the 16 pairs from `at`: both bytes'.
__attribute__((target("ssse3"))) inline __m128i Pairs16(const char* at, __m128i low1, __m128i high1, __m128i low2,
                                                        __m128i high2, __m128i nibble) {
  return _mm_and_si128(Bytes16(at, low1, high1, nibble), Bytes16(at + 1, low2, high2, nibble));
}

__attribute__((target("ssse3"))) inline uint64_t Hits16(__m128i buckets, int shift) {
  const int misses = _mm_movemask_epi8(_mm_cmpeq_epi8(buckets, _mm_setzero_si128()));
  return static_cast<uint64_t>(static_cast<uint32_t>(~misses & 0xFFFF)) << shift;
}

__attribute__((target("ssse3"))) BlockHits ByteBlocks16(const char* at, std::size_t s, std::size_t positions,
                                                        const PairBuckets& buckets) {
  const __m128i low = Load16(buckets.first.low);
  const __m128i high = Load16(buckets.first.high);
  const __m128i nibble = _mm_set1_epi8(0x0F);
  for (; s + kBlock <= positions; s += kBlock) {
    const char* const p = at + s;
    const __m128i b0 = Bytes16(p, low, high, nibble);
    const __m128i b1 = Bytes16(p + 16, low, high, nibble);
    const __m128i b2 = Bytes16(p + 32, low, high, nibble);
    const __m128i b3 = Bytes16(p + 48, low, high, nibble);
    const __m128i any = _mm_or_si128(_mm_or_si128(b0, b1), _mm_or_si128(b2, b3));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) == 0xFFFF) continue;
    return {s, Hits16(b0, 0) | Hits16(b1, 16) | Hits16(b2, 32) | Hits16(b3, 48)};
  }
  return {s, 0};
}

__attribute__((target("ssse3"))) BlockHits PairBlocks16(const char* at, std::size_t s, std::size_t positions,
                                                        const PairBuckets& buckets) {
  const __m128i low1 = Load16(buckets.first.low);
  const __m128i high1 = Load16(buckets.first.high);
  const __m128i low2 = Load16(buckets.second.low);
  const __m128i high2 = Load16(buckets.second.high);
  const __m128i nibble = _mm_set1_epi8(0x0F);
  for (; s + kBlock <= positions; s += kBlock) {
    const char* const p = at + s;
    const __m128i b0 = Pairs16(p, low1, high1, low2, high2, nibble);
    const __m128i b1 = Pairs16(p + 16, low1, high1, low2, high2, nibble);
    const __m128i b2 = Pairs16(p + 32, low1, high1, low2, high2, nibble);
    const __m128i b3 = Pairs16(p + 48, low1, high1, low2, high2, nibble);
    const __m128i any = _mm_or_si128(_mm_or_si128(b0, b1), _mm_or_si128(b2, b3));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) == 0xFFFF) continue;
    return {s, Hits16(b0, 0) | Hits16(b1, 16) | Hits16(b2, 32) | Hits16(b3, 48)};
  }
  return {s, 0};
}

// Always inlined, so that no 32-byte vector is passed through the stack: 64-bit Windows does
// not align the stack for them.
__attribute__((target("avx2"), always_inline)) inline __m256i Load32(const std::array<uint8_t, 16>& table) {
  return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(table.data())));
}

// The buckets of 32 bytes, each byte's two halves looked up; a shuffle looks up within each
// 16-byte lane, so each table is in both.
__attribute__((target("avx2"), always_inline)) inline __m256i Buckets32(__m256i x, __m256i low, __m256i high,
                                                                        __m256i nibble) {
  return _mm256_and_si256(_mm256_shuffle_epi8(low, _mm256_and_si256(x, nibble)),
                          _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(x, 4), nibble)));
}

__attribute__((target("avx2"), always_inline)) inline __m256i Bytes32(const char* at, __m256i low, __m256i high,
                                                                      __m256i nibble) {
  return Buckets32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), low, high, nibble);
}

__attribute__((target("avx2"), always_inline)) inline __m256i BytesAligned32(const char* at, __m256i low, __m256i high,
                                                                             __m256i nibble) {
  return Buckets32(_mm256_load_si256(reinterpret_cast<const __m256i*>(at)), low, high, nibble);
}

// The buckets of the 32 pairs from `at`: both bytes'.
__attribute__((target("avx2"), always_inline)) inline __m256i Pairs32(const char* at, __m256i low1, __m256i high1,
                                                                      __m256i low2, __m256i high2, __m256i nibble) {
  return _mm256_and_si256(Bytes32(at, low1, high1, nibble), Bytes32(at + 1, low2, high2, nibble));
}

__attribute__((target("avx2"), always_inline)) inline uint64_t Hits64(__m256i low, __m256i high) {
  const __m256i zero = _mm256_setzero_si256();
  const uint64_t misses =
      static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, zero)))) |
      static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, zero)))) << 32;
  return ~misses;
}

// Asks for the cache lines kAhead bytes past a round, one for each of its `lines` blocks: with
// a dozen vector operations a block, the processor's own prefetch does not keep a stream from
// memory flowing (measured with needle_bench: the pairs' loop over random bytes from memory
// about 40% faster, the single bytes' loop over text as fast, both in the caches no slower).
constexpr std::size_t kAhead = 2048;
inline void Prefetch(const char* p, int lines) {
  for (int line = 0; line < lines; ++line) _mm_prefetch(p + kAhead + line * kBlock, _MM_HINT_T0);
}

// As ByteFinder's byte scan: a block as it lies; then rounds of four blocks, tested together so
// that a round without a hit costs one branch, whose loads are aligned; then what is left,
// block by block.
__attribute__((target("avx2"))) BlockHits ByteBlocks32(const char* at, std::size_t s, std::size_t positions,
                                                       const PairBuckets& buckets) {
  const __m256i low = Load32(buckets.first.low);
  const __m256i high = Load32(buckets.first.high);
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  if (s + kBlock > positions) return {s, 0};
  if (const uint64_t hits = Hits64(Bytes32(at + s, low, high, nibble), Bytes32(at + s + 32, low, high, nibble));
      hits != 0)
    return {s, hits};
  for (s = Aligned(at, s + 32); s + 4 * kBlock <= positions; s += 4 * kBlock) {
    const char* const p = at + s;
    Prefetch(p, 4);
    const __m256i b0 = BytesAligned32(p, low, high, nibble);
    const __m256i b1 = BytesAligned32(p + 32, low, high, nibble);
    const __m256i b2 = BytesAligned32(p + 64, low, high, nibble);
    const __m256i b3 = BytesAligned32(p + 96, low, high, nibble);
    const __m256i b4 = BytesAligned32(p + 128, low, high, nibble);
    const __m256i b5 = BytesAligned32(p + 160, low, high, nibble);
    const __m256i b6 = BytesAligned32(p + 192, low, high, nibble);
    const __m256i b7 = BytesAligned32(p + 224, low, high, nibble);
    const __m256i any = _mm256_or_si256(_mm256_or_si256(_mm256_or_si256(b0, b1), _mm256_or_si256(b2, b3)),
                                        _mm256_or_si256(_mm256_or_si256(b4, b5), _mm256_or_si256(b6, b7)));
    if (_mm256_testz_si256(any, any)) continue;
    if (const uint64_t hits = Hits64(b0, b1); hits != 0) return {s, hits};
    if (const uint64_t hits = Hits64(b2, b3); hits != 0) return {s + kBlock, hits};
    if (const uint64_t hits = Hits64(b4, b5); hits != 0) return {s + 2 * kBlock, hits};
    return {s + 3 * kBlock, Hits64(b6, b7)};
  }
  for (; s + kBlock <= positions; s += kBlock) {
    if (const uint64_t hits = Hits64(Bytes32(at + s, low, high, nibble), Bytes32(at + s + 32, low, high, nibble));
        hits != 0)
      return {s, hits};
  }
  return {s, 0};
}

// Rounds of two blocks, tested together so that a round without a hit costs one branch; then
// what is left, block by block. Two, not four as for one byte: the five tables and four
// results stay in registers.
__attribute__((target("avx2"))) BlockHits PairBlocks32(const char* at, std::size_t s, std::size_t positions,
                                                       const PairBuckets& buckets) {
  const __m256i low1 = Load32(buckets.first.low);
  const __m256i high1 = Load32(buckets.first.high);
  const __m256i low2 = Load32(buckets.second.low);
  const __m256i high2 = Load32(buckets.second.high);
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  for (; s + 2 * kBlock <= positions; s += 2 * kBlock) {
    const char* const p = at + s;
    Prefetch(p, 2);
    const __m256i b0 = Pairs32(p, low1, high1, low2, high2, nibble);
    const __m256i b1 = Pairs32(p + 32, low1, high1, low2, high2, nibble);
    const __m256i b2 = Pairs32(p + 64, low1, high1, low2, high2, nibble);
    const __m256i b3 = Pairs32(p + 96, low1, high1, low2, high2, nibble);
    const __m256i any = _mm256_or_si256(_mm256_or_si256(b0, b1), _mm256_or_si256(b2, b3));
    if (_mm256_testz_si256(any, any)) continue;
    if (const uint64_t hits = Hits64(b0, b1); hits != 0) return {s, hits};
    return {s + kBlock, Hits64(b2, b3)};
  }
  for (; s + kBlock <= positions; s += kBlock) {
    const __m256i b0 = Pairs32(at + s, low1, high1, low2, high2, nibble);
    const __m256i b1 = Pairs32(at + s + 32, low1, high1, low2, high2, nibble);
    if (const uint64_t hits = Hits64(b0, b1); hits != 0) return {s, hits};
  }
  return {s, 0};
}
#endif

}  // namespace

BucketScans ChooseBucketScans([[maybe_unused]] bool wide) {
#ifdef VANTREL_HAVE_SHUFFLES
  if (wide && blocks::HasAvx2()) return {ByteBlocks32, PairBlocks32};
  if (HasSsse3()) return {ByteBlocks16, PairBlocks16};
#endif
  return {PlainByteBlocks, PlainPairBlocks};
}

}  // namespace vantrel
