#include "bytes/needle_set.h"

#include <algorithm>
#include <bit>
#include <span>

#include "bytes/byte_rarity.h"
#include "bytes/gear_measures.h"
#include "bytes/match_length.h"

namespace vantrel {
namespace {

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

using namespace gears;  // the measures ByteFinder changes gear by too

constexpr std::size_t kBuckets = 8;

void AddToTables(NibbleTables& tables, unsigned char byte, uint8_t bit) {
  tables.low[byte & 15] |= bit;
  tables.high[byte >> 4] |= bit;
}

void LetEveryByteThrough(NibbleTables& tables, uint8_t bit) {
  for (int half = 0; half < 16; ++half) {
    tables.low[half] |= bit;
    tables.high[half] |= bit;
  }
}

// Each needle's rarest byte by `rarity` (lower is rarer), or with `pairs` its rarest pair (the
// product of its two bytes' rarities stands for how often they come together); ties go to the
// later offset.
template <class Rarity>
NeedlePicks Pick(std::span<const SetNeedle> needles, bool pairs, const Rarity& rarity) {
  NeedlePicks picks;
  picks.offsets.resize(needles.size());
  for (std::size_t d = 0; d < needles.size(); ++d) {
    const SetNeedle& needle = needles[d];
    const std::string_view bytes = needle.bytes;
    const auto bit = static_cast<uint8_t>(1u << (d % kBuckets));
    const auto score = [&](uint32_t offset) {
      return pairs ? uint64_t{rarity(Byte(bytes[offset]))} * rarity(Byte(bytes[offset + 1]))
                   : rarity(Byte(bytes[offset]));
    };
    uint32_t best = 0;
    uint64_t best_score = UINT64_MAX;
    const auto consider = [&](uint32_t offset) {
      const uint64_t offset_score = score(offset);
      if (offset_score < best_score || (offset_score == best_score && offset > best)) {
        best = offset;
        best_score = offset_score;
      }
    };
    for (const uint32_t last : needle.last_offsets) {
      if (!pairs) {
        consider(last);
        continue;
      }
      // The pairs on either side of the byte.
      if (last + 1 < bytes.size()) consider(last);
      if (last > 0) consider(last - 1);
    }
    picks.offsets[d] = best;
    picks.max_offset = std::max<std::size_t>(picks.max_offset, best);
    AddToTables(picks.buckets.first, Byte(bytes[best]), bit);
    if (pairs && bytes.size() > 1) {
      AddToTables(picks.buckets.second, Byte(bytes[best + 1]), bit);
    } else {
      LetEveryByteThrough(picks.buckets.second, bit);
      picks.any_second |= bit;
    }
  }
  return picks;
}

template <class Rarity>
SetPicks PickBoth(std::span<const SetNeedle> needles, const Rarity& rarity) {
  return {Pick(needles, false, rarity), Pick(needles, true, rarity)};
}

// One call's scan of one haystack: the picks, the gear, the leftmost occurrence so far and the
// work done.
class SetScan {
 public:
  enum class Outcome { kDone, kTooCostly };

  SetScan(std::span<const SetNeedle> needles, const SetPicks& picks, std::string_view haystack,
          const BucketScans& scans)
      : needles_(needles), picks_(&picks), haystack_(haystack), scans_(scans) {}

  // Scans from position p; `best` is the leftmost occurrence found. On kTooCostly, p is the
  // first position whose candidates were not all compared under the picks in use.
  Outcome Run(std::size_t& p, NeedleMatch& best) {
    std::size_t since = p;
    std::size_t hits = 0;
    const std::size_t share = std::min(needles_.size(), kBuckets);  // each needle's share of hits
    while (p + kBlock <= Positions() && p <= Limit(best)) {
      const BlockHits block = pairs_ ? scans_.pair(haystack_.data(), p, Positions(), Picks().buckets)
                                     : scans_.byte(haystack_.data(), p, Positions(), Picks().buckets);
      if (block.hits == 0) {
        p = block.start;
        break;
      }
      p = block.start + kBlock;
      hits += static_cast<std::size_t>(std::popcount(block.hits));
      if (Check(block.start, block.hits, best) == Verdict::kTooCostly) {
        p = failed_at_;
        if (!Repick(p)) return Outcome::kTooCostly;
        work_ = 0;
        work_from_ = p;
        since = p;
        hits = 0;
        continue;
      }
      const std::size_t scanned = p - since;
      if (!pairs_ && hits > share * scanned / kRareOneIn + kGrace) {
        Use(*picks_, true, p);
        since = p;
        hits = 0;
      } else if (pairs_ && hits > share * scanned / kPairOneIn + kGrace) {
        Repick(p);
        since = p;
        hits = 0;
      }
    }
    // What is left: fewer positions than a block, and with pairs the last, which has no byte
    // after it.
    for (; p < haystack_.size() && p <= Limit(best); ++p) {
      if (CheckAt(p, BucketsAt(p), best) == Verdict::kTooCostly) {
        p = failed_at_;
        return Outcome::kTooCostly;
      }
    }
    return Outcome::kDone;
  }

 private:
  enum class Verdict { kGoOn, kTooCostly };

  const NeedlePicks& Picks() const { return pairs_ ? picks_->pairs : picks_->bytes; }

  // The positions the block scan may test: a pair needs the byte after it.
  std::size_t Positions() const { return pairs_ ? haystack_.size() - 1 : haystack_.size(); }

  // Past this position nothing picked can start an occurrence left of the best one.
  std::size_t Limit(const NeedleMatch& best) const {
    return best.Found() ? best.start + Picks().max_offset : haystack_.size();
  }

  uint8_t BucketsAt(std::size_t p) const {
    const NeedlePicks& picks = Picks();
    const uint8_t first = FirstBuckets(picks.buckets, Byte(haystack_[p]));
    return p + 1 < haystack_.size() ? first & SecondBuckets(picks.buckets, Byte(haystack_[p + 1]))
                                    : first & picks.any_second;
  }

  // Compares the candidates at the positions of `hits` (bit i: block + i).
  Verdict Check(std::size_t block, uint64_t hits, NeedleMatch& best) {
    for (; hits != 0; hits &= hits - 1) {
      const std::size_t p = block + static_cast<std::size_t>(std::countr_zero(hits));
      if (p > Limit(best)) break;
      if (CheckAt(p, BucketsAt(p), best) == Verdict::kTooCostly) return Verdict::kTooCostly;
    }
    return Verdict::kGoOn;
  }

  // Compares each needle of the hit buckets whose picked byte would be at p, where it would
  // start no later than the best occurrence so far.
  Verdict CheckAt(std::size_t p, uint8_t buckets, NeedleMatch& best) {
    const NeedlePicks& picks = Picks();
    for (; buckets != 0; buckets &= buckets - 1) {
      for (std::size_t d = static_cast<std::size_t>(std::countr_zero(buckets)); d < needles_.size(); d += kBuckets) {
        const ByteString& needle = needles_[d].bytes;
        const std::size_t offset = picks.offsets[d];
        std::size_t same = 0;
        // A candidate that cannot start here, or only after the best, costs too: runs of its
        // byte would otherwise be scanned for nothing at every rescan.
        if (p >= offset && p - offset + needle.size() <= haystack_.size() &&
            (!best.Found() || p - offset <= best.start) && haystack_[p] == needle[offset]) {
          // A bucket of several needles is also hit by the others' bytes, and where their
          // halves mix.
          const std::size_t start = p - offset;
          same = MatchLength(haystack_.data() + start, needle.data(), needle.size());
          const NeedleMatch match{start, needles_[d].place};
          if (same == needle.size() && (!best.Found() || match.Before(best))) best = match;
        }
        work_ += same + kCandidateCost;
        // A rescan after new picks may start before work_from_: those positions earn nothing.
        const std::size_t scanned = p > work_from_ ? p - work_from_ : 0;
        if (work_ > kWorkPerPosition * scanned + kWorkSlack) {
          failed_at_ = p;
          return Verdict::kTooCostly;
        }
      }
    }
    return Verdict::kGoOn;
  }

  // Goes on with `picks` in the gear of single bytes or of pairs. A needle's new byte may lie
  // before its old one, so p goes back by the most any did: the positions from there on are
  // scanned again, and no start is left out.
  void Use(const SetPicks& picks, bool pairs, std::size_t& p) {
    const NeedlePicks& before = Picks();
    const NeedlePicks& after = pairs ? picks.pairs : picks.bytes;
    std::size_t back = 0;
    for (std::size_t d = 0; d < needles_.size(); ++d) {
      if (before.offsets[d] > after.offsets[d])
        back = std::max<std::size_t>(back, before.offsets[d] - after.offsets[d]);
    }
    p = p > back ? p - back : 0;
    picks_ = &picks;
    pairs_ = pairs;
  }

  // Picks again from the bytes around p and goes on with single bytes; whether any pick changed.
  bool Repick(std::size_t& p) {
    if (repicks_left_ == 0) return false;
    --repicks_left_;
    const std::array<uint32_t, 256> rarity = SeenRarity(haystack_, p, kSample);
    SetPicks picks = PickBoth(needles_, [&](unsigned char b) { return rarity[b]; });
    if (picks.bytes.offsets == picks_->bytes.offsets && picks.pairs.offsets == picks_->pairs.offsets) return false;
    Use(picks, false, p);  // before the picks in use, which may be repicked_, are replaced
    repicked_ = std::move(picks);
    picks_ = &repicked_;
    return true;
  }

  std::span<const SetNeedle> needles_;
  const SetPicks* picks_;  // the set's own, or repicked_
  bool pairs_ = false;     // the gear: single bytes or pairs
  SetPicks repicked_;
  std::string_view haystack_;
  const BucketScans& scans_;
  std::size_t work_ = 0;  // bytes compared (and candidate costs) since work_from_
  std::size_t work_from_ = 0;
  std::size_t failed_at_ = 0;
  int repicks_left_ = kRepicks;
};

// Each byte value's last offset in the needle.
std::vector<uint32_t> LastOffsets(std::string_view needle) {
  std::vector<uint32_t> offsets;
  std::array<bool, 256> seen{};
  for (std::size_t i = needle.size(); i-- > 0;) {
    if (seen[Byte(needle[i])]) continue;
    seen[Byte(needle[i])] = true;
    offsets.push_back(static_cast<uint32_t>(i));
  }
  return offsets;
}

}  // namespace

NeedleSet::NeedleSet(const std::vector<ByteString>& needles, bool wide_blocks) {
  std::vector<SetNeedle> distinct;
  for (std::size_t place = 0; place < needles.size(); ++place) {
    const ByteString& needle = needles[place];
    longest_ = std::max(longest_, needle.size());
    if (needle.empty()) continue;
    if (std::any_of(distinct.begin(), distinct.end(), [&](const SetNeedle& d) { return d.bytes == needle; })) continue;
    shortest_ = distinct.empty() ? needle.size() : std::min(shortest_, needle.size());
    distinct.push_back({needle, place, LastOffsets(needle)});
  }
  if (distinct.size() == 1) {
    single_place_ = distinct[0].place;
    single_ = ByteFinder(distinct[0].bytes, wide_blocks);
    return;
  }
  if (distinct.empty()) return;
  needles_ = std::move(distinct);
  picks_ = PickBoth(needles_, [](unsigned char b) { return uint32_t{kCommonness[b]}; });
  scans_ = ChooseBucketScans(wide_blocks);
  linear_ = NeedleAutomaton(needles);
}

std::size_t NeedleSet::FirstIn(std::string_view haystack) const {
  if (single_place_ != kNotFound) return single_.FoundIn(haystack) ? single_place_ : kNotFound;
  if (needles_.empty() || haystack.size() < shortest_) return kNotFound;
  SetScan scan(needles_, picks_, haystack, scans_);
  NeedleMatch best;
  std::size_t p = 0;
  if (scan.Run(p, best) == SetScan::Outcome::kTooCostly) {
    // Every occurrence left to find has its pair at p or later, so it starts at most
    // longest - 1 bytes before p.
    const std::size_t from = p > longest_ - 1 ? p - (longest_ - 1) : 0;
    NeedleMatch rest = linear_.Find(haystack.substr(from));
    if (rest.Found()) {
      rest.start += from;
      if (!best.Found() || rest.Before(best)) best = rest;
    }
  }
  return best.Found() ? best.needle : kNotFound;
}

}  // namespace vantrel
