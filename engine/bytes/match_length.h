#pragma once
// Comparing a candidate with the needle, a word at a time.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vantrel {

// How many leading bytes of a and b agree, up to n.
inline std::size_t MatchLength(const char* a, const char* b, std::size_t n) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x = 0;
    uint64_t y = 0;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x != y) {
      const int bit = std::endian::native == std::endian::little ? std::countr_zero(x ^ y) : std::countl_zero(x ^ y);
      return i + static_cast<std::size_t>(bit) / 8;
    }
  }
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

}  // namespace vantrel
