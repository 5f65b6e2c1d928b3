#include "bytes/byte_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "bytes/byte_rarity.h"
#include "bytes/gear_measures.h"
#include "bytes/match_length.h"

namespace vantrel {
namespace {

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

using namespace gears;

// The needle's two rarest positions by `rarity` of their bytes (lower is rarer); ties go to the
// later position, which spreads the two apart. Found from each byte's last two positions, so
// picking again costs the same for every needle length.
template <class Rarity>
Pair RarestPair(const NeedleBytes& positions, const Rarity& rarity) {
  constexpr std::size_t kNone = NeedleBytes::kNone;
  // Whether position i (of byte b) comes before `best` (of byte best_byte) in the choice.
  const auto better = [&](std::size_t i, int b, std::size_t best, int best_byte) {
    if (best == kNone) return true;
    const auto r = rarity(b);
    const auto best_r = rarity(best_byte);
    return r < best_r || (r == best_r && i > best);
  };
  std::size_t rare1 = kNone;
  int byte1 = 0;
  for (int b = 0; b < 256; ++b) {
    const std::size_t i = positions.last[static_cast<std::size_t>(b)];
    if (i != kNone && better(i, b, rare1, byte1)) {
      rare1 = i;
      byte1 = b;
    }
  }
  std::size_t rare2 = positions.before_last[static_cast<std::size_t>(byte1)];
  int byte2 = byte1;
  for (int b = 0; b < 256; ++b) {
    const std::size_t i = positions.last[static_cast<std::size_t>(b)];
    if (b != byte1 && i != kNone && better(i, b, rare2, byte2)) {
      rare2 = i;
      byte2 = b;
    }
  }
  return {rare1, rare2};
}

// One call's scan of one haystack: the gear, the pair and the work done so far.
class ChunkScan {
 public:
  enum class Outcome { kFound, kAbsent, kTooCostly };

  ChunkScan(std::string_view needle, const NeedleBytes& bytes, std::string_view haystack, Pair pair,
            const BlockScans& scans)
      : needle_(needle),
        bytes_(bytes),
        haystack_(haystack),
        starts_(haystack.size() - needle.size() + 1),
        scans_(scans) {
    Use(pair);
  }

  // Scans from start s; on kTooCostly, s is where the rest is left to the linear search.
  Outcome Run(std::size_t& s) {
    bool both = false;  // the gear: the rarest byte alone, or both
    std::size_t since = s;
    std::size_t hits = 0;
    while (s + kBlock <= starts_) {
      const BlockHits block = both ? scans_.pair(At(pair_.rare1), At(pair_.rare2), s, starts_, byte1_, byte2_)
                                   : scans_.byte(At(pair_.rare1), s, starts_, byte1_);
      if (block.hits == 0) {
        s = block.start;
        break;
      }
      s = block.start + kBlock;
      hits += static_cast<std::size_t>(std::popcount(block.hits));
      const Verdict verdict = Check(block.start, block.hits);
      if (verdict == Verdict::kFound) return Outcome::kFound;
      if (verdict == Verdict::kTooCostly) {
        s = failed_at_;
        if (!Repick(s)) return Outcome::kTooCostly;
        work_ = 0;
        work_from_ = s;
        both = false;
        since = s;
        hits = 0;
        continue;
      }
      const std::size_t scanned = s - since;
      if (!both && hits > scanned / kRareOneIn + kGrace) {
        both = true;
        since = s;
        hits = 0;
      } else if (both && hits > scanned / kPairOneIn + kGrace) {
        if (Repick(s)) both = false;
        since = s;
        hits = 0;
      }
    }
    for (; s < starts_; ++s) {  // fewer starts than a block
      const Verdict verdict = Check(s, 1);
      if (verdict == Verdict::kFound) return Outcome::kFound;
      if (verdict == Verdict::kTooCostly) {
        s = failed_at_;
        return Outcome::kTooCostly;
      }
    }
    return Outcome::kAbsent;
  }

 private:
  enum class Verdict { kFound, kGoOn, kTooCostly };

  const char* At(std::size_t offset) const { return haystack_.data() + offset; }

  void Use(Pair pair) {
    pair_ = pair;
    byte1_ = needle_[pair.rare1];
    byte2_ = needle_[pair.rare2];
  }

  // Compares the needle at the starts of `hits` (bit i: block + i) whose rare bytes match.
  Verdict Check(std::size_t block, uint64_t hits) {
    for (; hits != 0; hits &= hits - 1) {
      const std::size_t s = block + static_cast<std::size_t>(std::countr_zero(hits));
      if (haystack_[s + pair_.rare1] != byte1_ || haystack_[s + pair_.rare2] != byte2_) continue;
      const std::size_t same = MatchLength(At(s), needle_.data(), needle_.size());
      if (same == needle_.size()) return Verdict::kFound;
      work_ += same + kCandidateCost;
      if (work_ > kWorkPerPosition * (s - work_from_) + kWorkSlack) {
        failed_at_ = s;
        return Verdict::kTooCostly;
      }
    }
    return Verdict::kGoOn;
  }

  // Picks the pair again from the bytes around s; whether it changed.
  bool Repick(std::size_t s) {
    if (repicks_left_ == 0) return false;
    --repicks_left_;
    const std::array<uint32_t, 256> rarity = SeenRarity(haystack_, s, kSample);
    const Pair pair = RarestPair(bytes_, [&](int b) { return rarity[static_cast<std::size_t>(b)]; });
    const bool same = (pair.rare1 == pair_.rare1 && pair.rare2 == pair_.rare2) ||
                      (pair.rare1 == pair_.rare2 && pair.rare2 == pair_.rare1);
    if (same) return false;
    Use(pair);
    return true;
  }

  std::string_view needle_;
  const NeedleBytes& bytes_;
  std::string_view haystack_;
  std::size_t starts_;  // the candidate starts are 0 .. starts_ - 1
  const BlockScans& scans_;
  Pair pair_{};
  char byte1_ = 0;
  char byte2_ = 0;
  std::size_t work_ = 0;  // bytes compared (and candidate costs) since work_from_
  std::size_t work_from_ = 0;
  std::size_t failed_at_ = 0;
  int repicks_left_ = kRepicks;
};

}  // namespace

ByteFinder::ByteFinder(std::string_view needle, bool wide_blocks)
    : needle_(needle), scans_(ChooseBlockScans(wide_blocks)), linear_(needle) {
  if (needle_.size() < 2) return;  // a single byte is both of its own rare bytes
  bytes_.last.fill(NeedleBytes::kNone);
  bytes_.before_last.fill(NeedleBytes::kNone);
  for (std::size_t i = 0; i < needle_.size(); ++i) {
    const unsigned char b = Byte(needle_[i]);
    bytes_.before_last[b] = bytes_.last[b];
    bytes_.last[b] = i;
  }
  pair_ = RarestPair(bytes_, [](int b) { return kCommonness[static_cast<std::size_t>(b)]; });
}

bool ByteFinder::FoundIn(std::string_view haystack) const {
  const std::size_t m = needle_.size();
  if (m == 0 || haystack.size() < m) return false;
  if (m == 1) {
    const BlockHits block = scans_.byte(haystack.data(), 0, haystack.size(), needle_[0]);
    return block.hits != 0 || haystack.find(needle_[0], block.start) != std::string_view::npos;
  }
  ChunkScan scan(needle_, bytes_, haystack, pair_, scans_);
  std::size_t s = 0;
  switch (scan.Run(s)) {
    case ChunkScan::Outcome::kFound:
      return true;
    case ChunkScan::Outcome::kAbsent:
      return false;
    case ChunkScan::Outcome::kTooCostly:
      break;
  }
  return linear_.Find(haystack.substr(s)) != std::string_view::npos;
}

}  // namespace vantrel
