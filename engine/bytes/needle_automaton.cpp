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

template <class Next>
NeedleMatch NeedleAutomaton::FindWith(std::string_view haystack, const Next& next) const {
  NeedleMatch best;
  uint32_t node = kRoot;
  for (std::size_t i = 0; i < haystack.size(); ++i) {
    // Past here every occurrence starts after the best one.
    if (best.Found() && i >= best.start + longest_) break;
    node = next(node, static_cast<unsigned char>(haystack[i]));
    const uint32_t ends = nodes_[node].ends;
    if (ends == kNone) continue;
    const NeedleMatch match{i + 1 - lengths_[ends], ends};
    if (!best.Found() || match.Before(best)) best = match;
  }
  return best;
}

NeedleMatch NeedleAutomaton::Find(std::string_view haystack) const {
  if (nodes_.empty()) return {};
  if (table_.empty()) return FindWith(haystack, [this](uint32_t node, unsigned char byte) { return Step(node, byte); });
  return FindWith(haystack, [this](uint32_t node, unsigned char byte) { return table_[node * kinds_ + kind_[byte]]; });
}

}  // namespace vantrel
