#pragma once
// The measures by which both finders (byte_search.h for one needle, needle_set.h for several)
// change gear: from the rarest byte to a pair of bytes, from the table's picks to the data's, and
// from candidates to the linear search. One set, so the two finders behave alike on the same data.

#include <cstddef>

namespace vantrel::gears {

// Positions tested at once by the block scans.
inline constexpr std::size_t kBlock = 64;
// A rare byte is tested alone while it hits at most one position in kRareOneIn, and a pair that
// hits more than one in kPairOneIn is picked again from the data; kGrace hits are free.
inline constexpr std::size_t kRareOneIn = 1024;
inline constexpr std::size_t kPairOneIn = 64;
inline constexpr std::size_t kGrace = 16;
// Picks are made again from this many bytes of the data, at most kRepicks times a call.
inline constexpr std::size_t kSample = 1024;
inline constexpr int kRepicks = 2;
// Candidates that fail may cost, in compared bytes, kWorkPerPosition a position scanned plus
// kWorkSlack before the linear search takes over; each costs kCandidateCost besides its bytes.
inline constexpr std::size_t kWorkPerPosition = 2;
inline constexpr std::size_t kWorkSlack = 4096;
inline constexpr std::size_t kCandidateCost = 8;

}  // namespace vantrel::gears
