#pragma once
// Finding the first of several needles in time linear in the haystack whatever the bytes: an
// Aho-Corasick automaton, the needles' trie with a fall-back link from each node to the longest
// suffix of its path that is also in the trie. Where it fits, every node's next node for every
// byte is worked out beforehand into one table, so a byte costs one lookup; otherwise the links
// are followed as the bytes come. NeedleSet's block scan hands the rest of a chunk to it where
// its candidates keep failing late (runs of one byte, periodic data), as ByteFinder does to
// TwoWaySearch.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "text/text.h"

namespace vantrel {

// An occurrence of the needle numbered `needle` (its place in the list) at byte `start`.
struct NeedleMatch {
  std::size_t start = kNotFound;
  std::size_t needle = kNotFound;

  bool Found() const { return start != kNotFound; }
  // The leftmost occurrence first, at equal starts the needle listed first.
  bool Before(const NeedleMatch& other) const {
    return start < other.start || (start == other.start && needle < other.needle);
  }
};

class NeedleAutomaton {
 public:
  // The most entries the table may have: nodes times the kinds of byte (each byte the needles
  // hold, and all the others as one), 4 bytes each.
  static constexpr std::size_t kTableLimit = std::size_t{1} << 21;

  NeedleAutomaton() = default;
  // Empty needles never occur. Without the table, memory grows with the needles' total length.
  explicit NeedleAutomaton(std::span<const ByteString> needles, std::size_t table_limit = kTableLimit);

  // The leftmost occurrence of any needle in haystack; at equal starts the needle listed first.
  // With the table one lookup per haystack byte; without it one step down the trie per byte,
  // and in all no more fall-backs than steps down.
  NeedleMatch Find(std::string_view haystack) const;

 private:
  static constexpr uint32_t kRoot = 0;
  static constexpr uint32_t kNone = static_cast<uint32_t>(-1);

  // A node's children, as a run of edges_ sorted by byte; only the root has a full table.
  struct Node {
    uint32_t first_edge = 0;
    uint32_t edge_count = 0;
    uint32_t fall_back = kRoot;
    // The longest needle that ends the node's path, the first listed among equal ones: where
    // needles end at the same byte, it starts leftmost.
    uint32_t ends = kNone;
  };
  struct Edge {
    unsigned char byte;
    uint32_t to;
  };

  uint32_t Step(uint32_t node, unsigned char byte) const;
  template <class Next>
  NeedleMatch FindWith(std::string_view haystack, Next next) const;

  std::vector<std::size_t> lengths_;  // of each needle, by its place in the list
  std::size_t longest_ = 0;
  std::array<uint32_t, 256> root_{};  // the root's child for each byte, or the root itself
  std::vector<Node> nodes_;
  std::vector<Edge> edges_;
  // The table, when it fits: the next node of node n for byte b at n * kinds_ + kind_[b], as
  // the start of that node's own row, with kEndsHere set where a needle ends at the node.
  static constexpr uint32_t kEndsHere = uint32_t{1} << 31;
  std::array<uint16_t, 256> kind_{};
  std::size_t kinds_ = 0;
  std::vector<uint32_t> table_;
};

}  // namespace vantrel
