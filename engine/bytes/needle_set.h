#pragma once
// Finding any of several needles in a chunk in one pass. Positions are tested 64 at a time for
// every needle's rarest byte at once (needle_blocks.h), or for a rare pair of adjacent bytes of
// each once single bytes hit too often, and a needle is compared whole only where its byte or
// pair is. Which bytes are rare comes first from a table of what files usually hold and then
// from the chunk itself, when the chosen ones turn out common there. Where candidates keep
// failing late (runs of one byte, periodic data) the rest of the chunk goes to an Aho-Corasick
// automaton, so a chunk never costs more than a constant times its length, whatever the
// needles. A set of one needle is ByteFinder's, at its speed.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "bytes/byte_search.h"
#include "bytes/needle_automaton.h"
#include "bytes/needle_blocks.h"
#include "text/text.h"

namespace vantrel {

// One needle of a set of several, each distinct: the first listed of equal ones stands for all.
// The d-th of them has bit d % kBuckets in the block scans' tables.
struct SetNeedle {
  ByteString bytes;
  std::size_t place;  // in the list the set was made from
  // Each byte value's last offset in it, where its byte, or a pair next to it, may be chosen:
  // so picking again costs the same for every needle length.
  std::vector<uint32_t> last_offsets;
};

// What each needle is looked for by in one gear: its byte at offsets[d] alone, or with the byte
// after it (a needle of one byte: that byte followed by any), and the tables that find them.
struct NeedlePicks {
  std::vector<uint32_t> offsets;
  PairBuckets buckets;     // for single bytes the second tables let every byte through
  uint8_t any_second = 0;  // the buckets whose second tables let every byte through
  std::size_t max_offset = 0;
};

struct SetPicks {
  NeedlePicks bytes;
  NeedlePicks pairs;
};

class NeedleSet {
 public:
  NeedleSet() = default;
  // Blocks tested with 32-byte vectors where the processor has AVX2 and `wide_blocks` allows
  // them (tests turn them off to try the 16-byte ones that older processors use).
  explicit NeedleSet(const std::vector<ByteString>& needles, bool wide_blocks = true);

  // Which needle occurs in haystack, as its place in the list: the one whose occurrence starts
  // leftmost, and of those that start at the same byte the one listed first; kNotFound when
  // none does. An empty needle never occurs. What the scan learns about the data lives in the
  // call, so threads may share one set.
  std::size_t FirstIn(std::string_view haystack) const;
  bool FoundIn(std::string_view haystack) const { return FirstIn(haystack) != kNotFound; }

  // The longest needle's length.
  std::size_t LongestNeedle() const { return longest_; }
  // What a scan keeps of each chunk in front of the next, so that an occurrence across the two is
  // found: the longest needle's length less one byte.
  std::size_t CarriedBytes() const { return longest_ == 0 ? 0 : longest_ - 1; }

 private:
  std::size_t longest_ = 0;
  std::size_t shortest_ = 0;  // of the needles that are not empty
  // A set of one needle (listed once or more): its place, and the finder that looks for it.
  std::size_t single_place_ = kNotFound;
  ByteFinder single_;
  // A set of several.
  std::vector<SetNeedle> needles_;
  SetPicks picks_;  // the rarest in the files people usually search
  BucketScans scans_{};
  NeedleAutomaton linear_;
};

}  // namespace vantrel
