#pragma once
// Finding a needle in time linear in the haystack whatever the bytes: Crochemore and Perrin's
// two-way algorithm, which needs only the needle's critical factorization, with a shift on the
// window's last byte that lets it skip ahead on ordinary data. The block scan of ByteFinder
// falls back to it where its candidates keep failing late (long runs of one byte, periodic
// data), which would otherwise cost the needle's length at every position.

#include <array>
#include <cstddef>
#include <string_view>

#include "text/text.h"

namespace vantrel {

class TwoWaySearch {
 public:
  TwoWaySearch() = default;
  explicit TwoWaySearch(std::string_view needle);

  // The first position of the needle in haystack, or npos; an empty needle is at 0. At most
  // about two byte comparisons per haystack byte, and no memory beyond this object.
  std::size_t Find(std::string_view haystack) const;

 private:
  ByteString needle_;
  std::size_t split_ = 0;                 // the needle's right half starts here
  std::size_t period_ = 1;                // the needle's period when periodic_, else a safe shift
  bool periodic_ = false;                 // whether the left half recurs one period later
  std::array<std::size_t, 256> shift_{};  // from the window's last byte: how far no match can start
};

}  // namespace vantrel
