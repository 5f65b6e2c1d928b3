#include "bytes/needle_automaton.h"

#include <algorithm>

namespace vantrel {

NeedleAutomaton::NeedleAutomaton(std::span<const ByteString> needles, std::size_t table_limit) {
  // The trie first, each node's children unsorted; then sorted into one run of edges each.
  std::vector<std::vector<Edge>> children(1);
  nodes_.resize(1);
  for (std::size_t j = 0; j < needles.size(); ++j) {
    const ByteString& needle = needles[j];
    lengths_.push_back(needle.size());
    longest_ = std::max(longest_, needle.size());
    if (needle.empty()) continue;
    uint32_t node = kRoot;
    for (const char c : needle) {
      const auto byte = static_cast<unsigned char>(c);
      auto& edges = children[node];
      const auto edge = std::find_if(edges.begin(), edges.end(), [&](const Edge& e) { return e.byte == byte; });
      if (edge != edges.end()) {
        node = edge->to;
        continue;
      }
      const auto child = static_cast<uint32_t>(nodes_.size());
      edges.push_back({byte, child});
      nodes_.emplace_back();
      children.emplace_back();
      node = child;
    }
    if (nodes_[node].ends == kNone) nodes_[node].ends = static_cast<uint32_t>(j);  // the same needle again adds nothing
  }
  for (std::size_t node = 0; node < nodes_.size(); ++node) {
    auto& edges = children[node];
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.byte < b.byte; });
    if (node == kRoot) {
      for (const Edge& e : edges) root_[e.byte] = e.to;
      continue;
    }
    nodes_[node].first_edge = static_cast<uint32_t>(edges_.size());
    nodes_[node].edge_count = static_cast<uint32_t>(edges.size());
    edges_.insert(edges_.end(), edges.begin(), edges.end());
  }
  // Fall-back links breadth first: each from its parent's, which is shallower and so done.
  std::vector<uint32_t> order;  // the nodes breadth first, the root left out
  for (const Edge& e : children[kRoot]) order.push_back(e.to);
  for (std::size_t at = 0; at < order.size(); ++at) {
    const uint32_t node = order[at];
    for (const Edge& e : children[node]) {
      Node& child = nodes_[e.to];
      child.fall_back = Step(nodes_[node].fall_back, e.byte);
      if (child.ends == kNone) child.ends = nodes_[child.fall_back].ends;
      order.push_back(e.to);
    }
  }
  // The table: a byte no needle holds takes every node back to the root, so all such bytes are
  // one kind. Row by row breadth first, so that a node's fall-back row is there to copy from.
  std::array<bool, 256> held{};
  for (const ByteString& needle : needles) {
    for (const char c : needle) held[static_cast<unsigned char>(c)] = true;
  }
  std::vector<unsigned char> byte_of_kind(1, 0);
  for (int b = 0; b < 256; ++b) {
    if (!held[static_cast<std::size_t>(b)]) continue;
    kind_[static_cast<std::size_t>(b)] = static_cast<uint16_t>(byte_of_kind.size());
    byte_of_kind.push_back(static_cast<unsigned char>(b));
  }
  if (nodes_.size() * byte_of_kind.size() > table_limit) return;
  kinds_ = byte_of_kind.size();
  table_.assign(nodes_.size() * kinds_, kRoot);
  for (std::size_t k = 1; k < kinds_; ++k) table_[k] = root_[byte_of_kind[k]];
  for (const uint32_t node : order) {
    uint32_t* const row = &table_[node * kinds_];
    const uint32_t* const fall_back_row = &table_[nodes_[node].fall_back * kinds_];
    for (std::size_t k = 1; k < kinds_; ++k) row[k] = fall_back_row[k];
    for (const Edge& e : children[node]) row[kind_[e.byte]] = e.to;
  }
  // Rows rather than nodes: no multiplication between one lookup and the next.
  for (uint32_t& next : table_) {
    next = static_cast<uint32_t>(next * kinds_) | (nodes_[next].ends == kNone ? 0 : kEndsHere);
  }
}

uint32_t NeedleAutomaton::Step(uint32_t node, unsigned char byte) const {
  while (node != kRoot) {
    const Node& n = nodes_[node];
    const Edge* const first = edges_.data() + n.first_edge;
    const Edge* const last = first + n.edge_count;
    const Edge* const edge =
        std::lower_bound(first, last, byte, [](const Edge& e, unsigned char b) { return e.byte < b; });
    if (edge != last && edge->byte == byte) return edge->to;
    node = n.fall_back;
  }
  return root_[byte];
}

// `next` takes the automaton on by one byte and tells which needle ends there, if any. Up to
// the first occurrence the loop does nothing else; after it, only the bytes where a needle
// that starts further left may still end.
template <class Next>
NeedleMatch NeedleAutomaton::FindWith(std::string_view haystack, Next next) const {
  NeedleMatch best;
  std::size_t i = 0;
  const auto match_at = [&](std::size_t end, uint32_t ends) { return NeedleMatch{end + 1 - lengths_[ends], ends}; };
  for (; i < haystack.size(); ++i) {
    if (const uint32_t ends = next(static_cast<unsigned char>(haystack[i])); ends != kNone) {
      best = match_at(i++, ends);
      break;
    }
  }
  if (!best.Found()) return best;
  for (const std::size_t stop = std::min(haystack.size(), best.start + longest_); i < stop; ++i) {
    if (const uint32_t ends = next(static_cast<unsigned char>(haystack[i])); ends != kNone) {
      const NeedleMatch match = match_at(i, ends);
      if (match.Before(best)) best = match;
    }
  }
  return best;
}

NeedleMatch NeedleAutomaton::Find(std::string_view haystack) const {
  if (nodes_.empty()) return {};
  if (table_.empty()) {
    uint32_t node = kRoot;
    return FindWith(haystack, [&](unsigned char byte) {
      node = Step(node, byte);
      return nodes_[node].ends;
    });
  }
  uint32_t row = 0;  // the root's
  return FindWith(haystack, [&](unsigned char byte) {
    const uint32_t next = table_[row + kind_[byte]];
    row = next & ~kEndsHere;
    return (next & kEndsHere) == 0 ? kNone : nodes_[row / kinds_].ends;
  });
}

}  // namespace vantrel
