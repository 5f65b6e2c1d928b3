#pragma once
// Finding the pattern in a chunk. Candidate starts are tested 64 at a time for the needle's
// rarest byte alone, or for its two rarest bytes at their distance once one byte hits too
// often, and the whole needle is compared only where they match. Which bytes are rare comes
// first from a table of what files usually hold and then from the chunk itself, when the
// chosen ones turn out common there. Where candidates keep failing late (runs of one byte,
// periodic data) the rest of the chunk goes to a linear-time search, so a chunk never costs
// more than a constant times its length, whatever the pattern.

#include <array>
#include <cstddef>
#include <string_view>

#include "bytes/byte_blocks.h"
#include "text/text.h"
#include "bytes/two_way_search.h"

namespace vantrel {

// Two positions in the needle whose bytes the scan tests before comparing the rest.
struct Pair {
  std::size_t rare1;  // tested alone while its byte is rare enough in the data
  std::size_t rare2;
};

// Where each byte value occurs last in the needle, and last before that; kNone where it does not.
struct NeedleBytes {
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::array<std::size_t, 256> last;
  std::array<std::size_t, 256> before_last;
};

class ByteFinder {
 public:
  ByteFinder() = default;
  // Blocks tested with 32-byte vectors where the processor has AVX2 and `wide_blocks` allows
  // them (tests turn them off to try the 16-byte ones that older processors use).
  explicit ByteFinder(std::string_view needle, bool wide_blocks = true);

  // Whether the needle occurs in haystack as a plain byte sequence; an empty needle never does.
  // What the scan learns about the data lives in the call, so threads may share one finder.
  bool FoundIn(std::string_view haystack) const;

 private:
  ByteString needle_;
  NeedleBytes bytes_{};
  Pair pair_{};  // the rarest positions in the files people usually search
  BlockScans scans_{};
  TwoWaySearch linear_;
};

}  // namespace vantrel
