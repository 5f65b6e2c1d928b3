/*
 * Tests haystack starts in blocks of 64, either for one byte or for two bytes read through two
 * pointers, and returns the first block with any hit as a bitmask, leaving the full comparison to
 * the caller. There are three builds of the same contract: SSE2 with 16-byte vectors, a plain byte
 * loop where SSE2 is absent, and AVX2 with 32-byte vectors. The AVX2 build is picked at run time
 * by ChooseBlockScans, which hands out the only entry points as a pair of function pointers. Every
 * scan stops short of a final partial block and reports where it stopped.
 */
#include "bytes/byte_blocks.h"

#include "bytes/block_lines.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
// MSVC defines _M_X64 on x64, where SSE2 is always present, so that build takes the 16-byte path
// too.
#define VANTREL_HAVE_SSE2 1
#endif
// AVX2 is chosen at run time, so GCC's per-function target attribute is needed to build it.
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define VANTREL_HAVE_AVX2 1
#endif

namespace vantrel {
namespace {

using blocks::Aligned;
using blocks::kBlock;

#ifdef VANTREL_HAVE_SSE2
// Lane j becomes all ones where at[j] equals the broadcast byte; the load is unaligned, so `at`
// may point anywhere.
__m128i Equal16(const char* at, __m128i byte) {
  return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), byte);
}

// `shift` places the 16-bit lane mask at its line's offset in the block (0, 16, 32 or 48).
uint64_t Mask16(__m128i matches, int shift) {
  return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(matches))) << shift;
}

// One movemask of the OR of the four compares decides the block, so the 64-bit mask is built only
// for a block with a hit. For example, a match at at[s+37] is lane 5 of m2, which becomes bit 37.
BlockHits ByteBlocks16(const char* at, std::size_t s, std::size_t starts, char byte) {
  const __m128i want = _mm_set1_epi8(byte);
  for (; s + kBlock <= starts; s += kBlock) {
    const __m128i m0 = Equal16(at + s, want);
    const __m128i m1 = Equal16(at + s + 16, want);
    const __m128i m2 = Equal16(at + s + 32, want);
    const __m128i m3 = Equal16(at + s + 48, want);
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(m0, m1), _mm_or_si128(m2, m3))) == 0) continue;
    return {s, Mask16(m0, 0) | Mask16(m1, 16) | Mask16(m2, 32) | Mask16(m3, 48)};
  }
  // Fewer than 64 starts remain from s; they are not read, and the caller scans them.
  return {s, 0};
}

// at2 is read at the same offsets as at, so start s counts only where both at[s] == byte and
// at2[s] == byte2.
BlockHits PairBlocks16(const char* at, const char* at2, std::size_t s, std::size_t starts, char byte, char byte2) {
  const __m128i want = _mm_set1_epi8(byte);
  const __m128i want2 = _mm_set1_epi8(byte2);
  for (; s + kBlock <= starts; s += kBlock) {
    const __m128i m0 = _mm_and_si128(Equal16(at + s, want), Equal16(at2 + s, want2));
    const __m128i m1 = _mm_and_si128(Equal16(at + s + 16, want), Equal16(at2 + s + 16, want2));
    const __m128i m2 = _mm_and_si128(Equal16(at + s + 32, want), Equal16(at2 + s + 32, want2));
    const __m128i m3 = _mm_and_si128(Equal16(at + s + 48, want), Equal16(at2 + s + 48, want2));
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(m0, m1), _mm_or_si128(m2, m3))) == 0) continue;
    return {s, Mask16(m0, 0) | Mask16(m1, 16) | Mask16(m2, 32) | Mask16(m3, 48)};
  }
  return {s, 0};
}
#else
// Without SSE2 the same blocks and masks are produced one byte at a time.
BlockHits ByteBlocks16(const char* at, std::size_t s, std::size_t starts, char byte) {
  for (; s + kBlock <= starts; s += kBlock) {
    uint64_t hits = 0;
    for (std::size_t i = 0; i < kBlock; ++i) hits |= static_cast<uint64_t>(at[s + i] == byte) << i;
    if (hits != 0) return {s, hits};
  }
  return {s, 0};
}

BlockHits PairBlocks16(const char* at, const char* at2, std::size_t s, std::size_t starts, char byte, char byte2) {
  for (; s + kBlock <= starts; s += kBlock) {
    uint64_t hits = 0;
    for (std::size_t i = 0; i < kBlock; ++i)
      hits |= static_cast<uint64_t>(at[s + i] == byte && at2[s + i] == byte2) << i;
    if (hits != 0) return {s, hits};
  }
  return {s, 0};
}
#endif

#ifdef VANTREL_HAVE_AVX2
// Always inlined, so that no 32-byte vector is passed through the stack: 64-bit Windows does
// not align the stack for them.
__attribute__((target("avx2"), always_inline)) inline __m256i Equal32(const char* at, __m256i byte) {
  return _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), byte);
}

// `at` must be 32-byte aligned; the callers only pass addresses at or stepped from Aligned's
// result.
__attribute__((target("avx2"), always_inline)) inline __m256i EqualAligned32(const char* at, __m256i byte) {
  return _mm256_cmpeq_epi8(_mm256_load_si256(reinterpret_cast<const __m256i*>(at)), byte);
}

__attribute__((target("avx2"), always_inline)) inline uint64_t Mask64(__m256i low, __m256i high) {
  // A 32-lane movemask can set bit 31 and so come back as a negative int; casting to uint32_t
  // first keeps sign extension out of the high half.
  return static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(low))) |
         static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(high))) << 32;
}

// The first of the four blocks from s that has a hit, from their lines' matches; one has.
__attribute__((target("avx2"), always_inline)) inline BlockHits FirstOfFour(std::size_t s, __m256i m0, __m256i m1,
                                                                            __m256i m2, __m256i m3, __m256i m4,
                                                                            __m256i m5, __m256i m6, __m256i m7) {
  // The blocks are tested in order so that the earliest hit wins; the caller resumes after the
  // returned block, so the later blocks of the round are scanned again.
  if (const uint64_t hits = Mask64(m0, m1); hits != 0) return {s, hits};
  if (const uint64_t hits = Mask64(m2, m3); hits != 0) return {s + kBlock, hits};
  if (const uint64_t hits = Mask64(m4, m5); hits != 0) return {s + 2 * kBlock, hits};
  // This needs no test, since AnyOf has already shown that one of the four blocks has a hit.
  return {s + 3 * kBlock, Mask64(m6, m7)};
}

__attribute__((target("avx2"), always_inline)) inline bool AnyOf(__m256i m0, __m256i m1, __m256i m2, __m256i m3,
                                                                 __m256i m4, __m256i m5, __m256i m6, __m256i m7) {
  const __m256i any = _mm256_or_si256(_mm256_or_si256(_mm256_or_si256(m0, m1), _mm256_or_si256(m2, m3)),
                                      _mm256_or_si256(_mm256_or_si256(m4, m5), _mm256_or_si256(m6, m7)));
  // testz yields 1 only when every bit of `any` is zero.
  return !_mm256_testz_si256(any, any);
}

// A block as it lies; then rounds of four blocks, tested together so that a round without a
// hit costs one branch, whose loads at `at` are aligned (no line straddles a cache line); then
// what is left, block by block.
__attribute__((target("avx2"))) BlockHits ByteBlocks32(const char* at, std::size_t s, std::size_t starts, char byte) {
  const __m256i want = _mm256_set1_epi8(byte);
  if (s + kBlock > starts) return {s, 0};
  if (const uint64_t hits = Mask64(Equal32(at + s, want), Equal32(at + s + 32, want)); hits != 0) return {s, hits};
  // Aligning from s+32 rather than s+64 leaves no gap, because the result is at most s+63, inside
  // the block just found empty. For example, if at+s lies 5 bytes past a boundary, the next start
  // is s+59, and starts s+59 to s+63 are simply tested twice.
  for (s = Aligned(at, s + 32); s + 4 * kBlock <= starts; s += 4 * kBlock) {
    const char* const p = at + s;
    const __m256i m0 = EqualAligned32(p, want);
    const __m256i m1 = EqualAligned32(p + 32, want);
    const __m256i m2 = EqualAligned32(p + 64, want);
    const __m256i m3 = EqualAligned32(p + 96, want);
    const __m256i m4 = EqualAligned32(p + 128, want);
    const __m256i m5 = EqualAligned32(p + 160, want);
    const __m256i m6 = EqualAligned32(p + 192, want);
    const __m256i m7 = EqualAligned32(p + 224, want);
    if (AnyOf(m0, m1, m2, m3, m4, m5, m6, m7)) return FirstOfFour(s, m0, m1, m2, m3, m4, m5, m6, m7);
  }
  // Fewer than four whole blocks are left here, and they are scanned with unaligned loads.
  for (; s + kBlock <= starts; s += kBlock) {
    if (const uint64_t hits = Mask64(Equal32(at + s, want), Equal32(at + s + 32, want)); hits != 0) return {s, hits};
  }
  return {s, 0};
}

__attribute__((target("avx2"), always_inline)) inline __m256i BothEqual32(const char* at, __m256i byte, const char* at2,
                                                                          __m256i byte2) {
  return _mm256_and_si256(Equal32(at, byte), Equal32(at2, byte2));
}

__attribute__((target("avx2"), always_inline)) inline __m256i BothEqualAligned32(const char* at, __m256i byte,
                                                                                 const char* at2, __m256i byte2) {
  // Only the first load is aligned, because the alignment was computed from `at` and at2 lies at
  // another offset.
  return _mm256_and_si256(EqualAligned32(at, byte), Equal32(at2, byte2));
}

__attribute__((target("avx2"))) BlockHits PairBlocks32(const char* at, const char* at2, std::size_t s,
                                                       std::size_t starts, char byte, char byte2) {
  const __m256i want = _mm256_set1_epi8(byte);
  const __m256i want2 = _mm256_set1_epi8(byte2);
  if (s + kBlock > starts) return {s, 0};
  if (const uint64_t hits =
          Mask64(BothEqual32(at + s, want, at2 + s, want2), BothEqual32(at + s + 32, want, at2 + s + 32, want2));
      hits != 0)
    return {s, hits};
  for (s = Aligned(at, s + 32); s + 4 * kBlock <= starts; s += 4 * kBlock) {
    const char* const p = at + s;
    const char* const p2 = at2 + s;
    const __m256i m0 = BothEqualAligned32(p, want, p2, want2);
    const __m256i m1 = BothEqualAligned32(p + 32, want, p2 + 32, want2);
    const __m256i m2 = BothEqualAligned32(p + 64, want, p2 + 64, want2);
    const __m256i m3 = BothEqualAligned32(p + 96, want, p2 + 96, want2);
    const __m256i m4 = BothEqualAligned32(p + 128, want, p2 + 128, want2);
    const __m256i m5 = BothEqualAligned32(p + 160, want, p2 + 160, want2);
    const __m256i m6 = BothEqualAligned32(p + 192, want, p2 + 192, want2);
    const __m256i m7 = BothEqualAligned32(p + 224, want, p2 + 224, want2);
    if (AnyOf(m0, m1, m2, m3, m4, m5, m6, m7)) return FirstOfFour(s, m0, m1, m2, m3, m4, m5, m6, m7);
  }
  for (; s + kBlock <= starts; s += kBlock) {
    if (const uint64_t hits =
            Mask64(BothEqual32(at + s, want, at2 + s, want2), BothEqual32(at + s + 32, want, at2 + s + 32, want2));
        hits != 0)
      return {s, hits};
  }
  return {s, 0};
}
#endif

}  // namespace

// Both scans come from the same branch, so a finder never mixes vector widths. `wide` goes unused
// in builds without AVX2, which is why it carries the attribute.
BlockScans ChooseBlockScans([[maybe_unused]] bool wide) {
#ifdef VANTREL_HAVE_AVX2
  if (wide && blocks::HasAvx2()) return {ByteBlocks32, PairBlocks32};
#endif
  return {ByteBlocks16, PairBlocks16};
}

}  // namespace vantrel
