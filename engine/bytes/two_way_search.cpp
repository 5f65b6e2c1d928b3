#include "bytes/two_way_search.h"

#include <algorithm>
#include <cstring>

namespace vantrel {
namespace {

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

struct MaximalSuffix {
  std::size_t start;
  std::size_t period;
};

// The needle's lexicographically greatest suffix under the byte order, or under its reverse,
// and that suffix's period.
MaximalSuffix GreatestSuffix(std::string_view x, bool reverse_order) {
  const auto m = static_cast<std::ptrdiff_t>(x.size());
  std::ptrdiff_t best = -1;  // the suffix starts after this position
  std::ptrdiff_t j = 0;
  std::ptrdiff_t k = 1;
  std::ptrdiff_t period = 1;
  while (j + k < m) {
    const unsigned char a = Byte(x[static_cast<std::size_t>(j + k)]);
    const unsigned char b = Byte(x[static_cast<std::size_t>(best + k)]);
    if (reverse_order ? a > b : a < b) {
      j += k;
      k = 1;
      period = j - best;
    } else if (a == b) {
      if (k != period) {
        ++k;
      } else {
        j += period;
        k = 1;
      }
    } else {
      best = j++;
      k = period = 1;
    }
  }
  return {static_cast<std::size_t>(best + 1), static_cast<std::size_t>(period)};
}

}  // namespace

TwoWaySearch::TwoWaySearch(std::string_view needle) : needle_(needle) {
  const std::size_t m = needle.size();
  if (m == 0) return;
  // The later of the two greatest suffixes starts a critical factorization.
  const MaximalSuffix forward = GreatestSuffix(needle, false);
  const MaximalSuffix reverse = GreatestSuffix(needle, true);
  const MaximalSuffix& critical = forward.start >= reverse.start ? forward : reverse;
  split_ = critical.start;
  periodic_ = std::memcmp(needle.data(), needle.data() + critical.period, split_) == 0;
  period_ = periodic_ ? critical.period : std::max(split_, m - split_) + 1;
  shift_.fill(m);
  for (std::size_t i = 0; i < m; ++i) shift_[Byte(needle[i])] = m - 1 - i;
}

std::size_t TwoWaySearch::Find(std::string_view haystack) const {
  const std::size_t m = needle_.size();
  const std::size_t n = haystack.size();
  if (m == 0) return 0;
  if (n < m) return std::string_view::npos;
  const char* const x = needle_.data();
  const char* const y = haystack.data();
  // A window is worth comparing only when its last byte is the needle's last byte; the right
  // half is compared forwards from the split (its last byte is known), then the left half
  // backwards. `known` counts bytes at the window's start that a periodic needle's previous
  // window already matched.
  std::size_t known = 0;
  for (std::size_t j = 0; j <= n - m;) {
    std::size_t shift = shift_[Byte(y[j + m - 1])];
    if (shift > 0) {
      // A periodic needle whose previous window matched up to its last period cannot start
      // again before that window's mismatch.
      if (known != 0 && shift < period_) shift = m - period_;
      known = 0;
      j += shift;
      continue;
    }
    std::size_t i = std::max(split_, known);
    while (i < m - 1 && x[i] == y[j + i]) ++i;
    if (i < m - 1) {
      j += i - split_ + 1;
      known = 0;
      continue;
    }
    std::size_t left = split_;
    while (left > known && x[left - 1] == y[j + left - 1]) --left;
    if (left <= known) return j;
    j += period_;
    known = periodic_ ? m - period_ : 0;
  }
  return std::string_view::npos;
}

}  // namespace vantrel
