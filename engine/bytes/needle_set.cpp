#include "bytes/needle_set.h"

#include <algorithm>
#include <bit>
#include <span>

#include "bytes/byte_rarity.h"
#include "bytes/match_length.h"

namespace vantrel {
namespace {

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

constexpr std::size_t kBlock = 64;
constexpr std::size_t kBuckets = 8;
// Pairs that hit more than one position in kPairOneIn are picked again from the data; kGrace
// hits are free. The same measures as ByteFinder's.
constexpr std::size_t kPairOneIn = 64;
constexpr std::size_t kGrace = 16;
// Pairs are picked again from this many bytes of the data, at most kRepicks times a call.
constexpr std::size_t kSample = 1024;
constexpr int kRepicks = 2;
// Candidates may cost, in compared bytes, kWorkPerPosition a position scanned plus kWorkSlack
// before the automaton takes over; each costs kCandidateCost besides its bytes.
constexpr std::size_t kWorkPerPosition = 2;
constexpr std::size_t kWorkSlack = 4096;
constexpr std::size_t kCandidateCost = 8;

void AddToTables(NibbleTables& tables, unsigned char byte, uint8_t bit) {
  tables.low[byte & 15] |= bit;
  tables.high[byte >> 4] |= bit;
}

// Each needle's pair by `rarity` of its two bytes (lower is rarer; the product stands for how
// often both come together); ties go to the later pair.
template <class Rarity>
PairChoice ChoosePairs(std::span<const SetNeedle> needles, const Rarity& rarity) {
  PairChoice choice;
  choice.offsets.resize(needles.size());
  for (std::size_t d = 0; d < needles.size(); ++d) {
    const SetNeedle& needle = needles[d];
    const auto bit = static_cast<uint8_t>(1u << needle.bucket);
    if (needle.bytes.size() == 1) {
      AddToTables(choice.buckets.first, Byte(needle.bytes[0]), bit);
      for (int half = 0; half < 16; ++half) {
        choice.buckets.second.low[half] |= bit;
        choice.buckets.second.high[half] |= bit;
      }
      continue;
    }
    uint32_t best = 0;
    uint64_t best_score = UINT64_MAX;
    for (const uint32_t offset : needle.pair_offsets) {
      const uint64_t score = uint64_t{rarity(Byte(needle.bytes[offset]))} * rarity(Byte(needle.bytes[offset + 1]));
      if (score < best_score || (score == best_score && offset > best)) {
        best = offset;
        best_score = score;
      }
    }
    choice.offsets[d] = best;
    choice.max_offset = std::max<std::size_t>(choice.max_offset, best);
    AddToTables(choice.buckets.first, Byte(needle.bytes[best]), bit);
    AddToTables(choice.buckets.second, Byte(needle.bytes[best + 1]), bit);
  }
  return choice;
}

// One call's scan of one haystack: the pairs, the leftmost occurrence so far and the work done.
class SetScan {
 public:
  enum class Outcome { kDone, kTooCostly };

  SetScan(std::span<const SetNeedle> needles, const PairChoice& pairs, uint8_t one_byte_buckets,
          std::string_view haystack, PairBucketScan scan)
      : needles_(needles),
        pairs_(&pairs),
        one_byte_buckets_(one_byte_buckets),
        haystack_(haystack),
        positions_(haystack.size() - 1),
        scan_(scan) {}

  // Scans from position p; `best` is the leftmost occurrence found. On kTooCostly, p is the
  // first position whose candidates were not all compared.
  Outcome Run(std::size_t& p, NeedleMatch& best) {
    std::size_t since = p;
    std::size_t hits = 0;
    while (p + kBlock <= positions_ && p <= Limit(best)) {
      const BlockHits block = scan_(haystack_.data(), p, positions_, pairs_->buckets);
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
      if (hits > (p - since) / kPairOneIn + kGrace) {
        Repick(p);
        since = p;
        hits = 0;
      }
    }
    // Fewer positions than a block, and the last, where only a needle of one byte fits.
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

  // Past this position no pair can start an occurrence left of the best one.
  std::size_t Limit(const NeedleMatch& best) const {
    return best.Found() ? best.start + pairs_->max_offset : haystack_.size();
  }

  uint8_t BucketsAt(std::size_t p) const {
    const uint8_t first = FirstBuckets(pairs_->buckets, Byte(haystack_[p]));
    return p + 1 < haystack_.size() ? first & SecondBuckets(pairs_->buckets, Byte(haystack_[p + 1]))
                                    : first & one_byte_buckets_;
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

  // Compares each needle of the hit buckets whose pair would be at p, where it would start
  // no later than the best occurrence so far.
  Verdict CheckAt(std::size_t p, uint8_t buckets, NeedleMatch& best) {
    for (; buckets != 0; buckets &= buckets - 1) {
      for (std::size_t d = static_cast<std::size_t>(std::countr_zero(buckets)); d < needles_.size(); d += kBuckets) {
        const ByteString& needle = needles_[d].bytes;
        const std::size_t offset = pairs_->offsets[d];
        if (p < offset || p - offset + needle.size() > haystack_.size()) continue;
        const std::size_t start = p - offset;
        if (best.Found() && start > best.start) continue;
        std::size_t same = 0;
        // A bucket of several pairs is also hit where their halves mix.
        if (haystack_[p] == needle[offset] && (needle.size() == 1 || haystack_[p + 1] == needle[offset + 1])) {
          same = MatchLength(haystack_.data() + start, needle.data(), needle.size());
          const NeedleMatch match{start, needles_[d].place};
          if (same == needle.size() && (!best.Found() || match.Before(best))) best = match;
        }
        work_ += same + kCandidateCost;
        if (work_ > kWorkPerPosition * (p - work_from_) + kWorkSlack) {
          failed_at_ = p;
          return Verdict::kTooCostly;
        }
      }
    }
    return Verdict::kGoOn;
  }

  // Picks the pairs again from the bytes around p; whether any changed. A needle's new pair may
  // lie before its old one, so p goes back by the most any did: the positions from there on are
  // scanned again with the new pairs, and no start is left out.
  bool Repick(std::size_t& p) {
    if (repicks_left_ == 0) return false;
    --repicks_left_;
    const std::size_t from = haystack_.size() > kSample ? std::min(p, haystack_.size() - kSample) : 0;
    const std::size_t to = std::min(haystack_.size(), from + kSample);
    std::array<uint32_t, 256> seen{};
    for (std::size_t i = from; i < to; ++i) ++seen[Byte(haystack_[i])];
    PairChoice choice = ChoosePairs(needles_, [&](unsigned char b) { return seen[b] * 256u + kCommonness[b]; });
    if (choice.offsets == pairs_->offsets) return false;
    std::size_t back = 0;
    for (std::size_t d = 0; d < needles_.size(); ++d) {
      if (pairs_->offsets[d] > choice.offsets[d])
        back = std::max<std::size_t>(back, pairs_->offsets[d] - choice.offsets[d]);
    }
    p = p > back ? p - back : 0;
    repicked_ = std::move(choice);
    pairs_ = &repicked_;
    return true;
  }

  std::span<const SetNeedle> needles_;
  const PairChoice* pairs_;  // the set's own, or repicked_
  PairChoice repicked_;
  uint8_t one_byte_buckets_;
  std::string_view haystack_;
  std::size_t positions_;  // the positions that have a byte after them are 0 .. positions_ - 1
  PairBucketScan scan_;
  std::size_t work_ = 0;  // bytes compared (and candidate costs) since work_from_
  std::size_t work_from_ = 0;
  std::size_t failed_at_ = 0;
  int repicks_left_ = kRepicks;
};

// Each byte value's last occurrence, and a pair on either side of it.
std::vector<uint32_t> PairOffsets(std::string_view needle) {
  std::vector<uint32_t> offsets;
  if (needle.size() < 2) return offsets;
  std::array<bool, 256> seen{};
  for (std::size_t i = needle.size(); i-- > 0;) {
    if (seen[Byte(needle[i])]) continue;
    seen[Byte(needle[i])] = true;
    if (i + 1 < needle.size()) offsets.push_back(static_cast<uint32_t>(i));
    if (i > 0) offsets.push_back(static_cast<uint32_t>(i - 1));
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
    const auto bucket = static_cast<uint8_t>(distinct.size() % kBuckets);
    distinct.push_back({needle, place, bucket, PairOffsets(needle)});
  }
  if (distinct.size() == 1) {
    single_place_ = distinct[0].place;
    single_ = ByteFinder(distinct[0].bytes, wide_blocks);
    return;
  }
  if (distinct.empty()) return;
  needles_ = std::move(distinct);
  for (const SetNeedle& needle : needles_) {
    if (needle.bytes.size() == 1) one_byte_buckets_ |= static_cast<uint8_t>(1u << needle.bucket);
  }
  pairs_ = ChoosePairs(needles_, [](unsigned char b) { return uint32_t{kCommonness[b]}; });
  scan_ = ChoosePairBucketScan(wide_blocks);
  linear_ = NeedleAutomaton(needles);
}

std::size_t NeedleSet::FirstIn(std::string_view haystack) const {
  if (single_place_ != kNotFound) return single_.FoundIn(haystack) ? single_place_ : kNotFound;
  if (needles_.empty() || haystack.size() < shortest_) return kNotFound;
  SetScan scan(needles_, pairs_, one_byte_buckets_, haystack, scan_);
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
