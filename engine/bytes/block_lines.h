#pragma once
// What both block scans (byte_blocks.cpp for one needle, needle_blocks.cpp for several) ask of
// the processor and of the data's alignment.

#include <cstddef>
#include <cstdint>

#include "bytes/gear_measures.h"

namespace vantrel::blocks {

using gears::kBlock;

#if defined(__GNUC__) && defined(__x86_64__)
// Whether the processor has AVX2: asked once, as it never changes.
inline bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

// The first start from s on whose byte at `at` begins a 32-byte line, for aligned loads:
// lines never straddle a cache line.
inline std::size_t Aligned(const char* at, std::size_t s) {
  return s + ((32 - reinterpret_cast<uintptr_t>(at + s) % 32) % 32);
}

}  // namespace vantrel::blocks
