#include "bytes/needle_blocks.h"

// The shuffles need SSSE3 or AVX2, both chosen at run time, so GCC's per-function target
// attribute is needed to build them.
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define VANTREL_HAVE_SHUFFLES 1
#endif

namespace vantrel {
namespace {

constexpr std::size_t kBlock = 64;

uint64_t PlainHits(const char* at, std::size_t s, const PairBuckets& buckets) {
  uint64_t hits = 0;
  for (std::size_t i = 0; i < kBlock; ++i) {
    const auto byte = static_cast<unsigned char>(at[s + i]);
    const auto next = static_cast<unsigned char>(at[s + i + 1]);
    hits |= static_cast<uint64_t>((FirstBuckets(buckets, byte) & SecondBuckets(buckets, next)) != 0) << i;
  }
  return hits;
}

BlockHits PlainBlocks(const char* at, std::size_t s, std::size_t positions, const PairBuckets& buckets) {
  for (; s + kBlock <= positions; s += kBlock) {
    if (const uint64_t hits = PlainHits(at, s, buckets); hits != 0) return {s, hits};
  }
  return {s, 0};
}

#ifdef VANTREL_HAVE_SHUFFLES
bool HasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

__attribute__((target("ssse3"))) inline __m128i Load16(const std::array<uint8_t, 16>& table) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(table.data()));
}

// The buckets of the 16 pairs from `at`: each byte's two halves looked up, and both bytes'.
__attribute__((target("ssse3"))) inline __m128i Pairs16(const char* at, __m128i low1, __m128i high1, __m128i low2,
                                                        __m128i high2, __m128i nibble) {
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
  const __m128i first = _mm_and_si128(_mm_shuffle_epi8(low1, _mm_and_si128(x, nibble)),
                                      _mm_shuffle_epi8(high1, _mm_and_si128(_mm_srli_epi16(x, 4), nibble)));
  const __m128i second = _mm_and_si128(_mm_shuffle_epi8(low2, _mm_and_si128(y, nibble)),
                                       _mm_shuffle_epi8(high2, _mm_and_si128(_mm_srli_epi16(y, 4), nibble)));
  return _mm_and_si128(first, second);
}

__attribute__((target("ssse3"))) inline uint64_t Hits16(__m128i buckets, int shift) {
  const int misses = _mm_movemask_epi8(_mm_cmpeq_epi8(buckets, _mm_setzero_si128()));
  return static_cast<uint64_t>(static_cast<uint32_t>(~misses & 0xFFFF)) << shift;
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

// The buckets of the 32 pairs from `at`; a shuffle looks up within each 16-byte lane, so each
// table is in both.
__attribute__((target("avx2"), always_inline)) inline __m256i Pairs32(const char* at, __m256i low1, __m256i high1,
                                                                      __m256i low2, __m256i high2, __m256i nibble) {
  const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
  const __m256i first = _mm256_and_si256(_mm256_shuffle_epi8(low1, _mm256_and_si256(x, nibble)),
                                         _mm256_shuffle_epi8(high1, _mm256_and_si256(_mm256_srli_epi16(x, 4), nibble)));
  const __m256i second =
      _mm256_and_si256(_mm256_shuffle_epi8(low2, _mm256_and_si256(y, nibble)),
                       _mm256_shuffle_epi8(high2, _mm256_and_si256(_mm256_srli_epi16(y, 4), nibble)));
  return _mm256_and_si256(first, second);
}

__attribute__((target("avx2"), always_inline)) inline uint64_t Hits64(__m256i low, __m256i high) {
  const __m256i zero = _mm256_setzero_si256();
  const uint64_t misses =
      static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, zero)))) |
      static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, zero)))) << 32;
  return ~misses;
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

PairBucketScan ChoosePairBucketScan([[maybe_unused]] bool wide) {
#ifdef VANTREL_HAVE_SHUFFLES
  if (wide && HasAvx2()) return PairBlocks32;
  if (HasSsse3()) return PairBlocks16;
#endif
  return PlainBlocks;
}

}  // namespace vantrel
