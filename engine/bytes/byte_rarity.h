#pragma once
// How common a byte is in the files people search (text, source, documents, binaries): higher
// is more common. Rough by design: it only has to steer a finder's first choice of the bytes it
// tests away from bytes that occur everywhere; what a finder sees in the data corrects it.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vantrel {

constexpr std::array<unsigned char, 256> MakeCommonness() {
  std::array<unsigned char, 256> rank{};
  for (int b = 0; b < 256; ++b) rank[b] = b >= 0x80 ? 60 : 40;  // other high bytes, controls
  for (int b = 0x21; b < 0x7F; ++b) rank[b] = 100;              // printable ASCII
  for (int b = '0'; b <= '9'; ++b) rank[b] = 130;
  for (int b = 'A'; b <= 'Z'; ++b) rank[b] = 120;
  for (int b = 'a'; b <= 'z'; ++b) rank[b] = 170;
  // The most frequent letters of English text, most frequent last.
  const char* letters = "pgfywmculdrhsniaote";
  for (int i = 0; letters[i] != '\0'; ++i)
    rank[static_cast<unsigned char>(letters[i])] = static_cast<unsigned char>(180 + 3 * i);
  for (const char c : {'.', ',', '/', '_', '-', '=', '"', ';', ':', '(', ')', '<', '>'})
    rank[static_cast<unsigned char>(c)] = 160;
  for (const char c : {'\t', '\r', '\n'}) rank[static_cast<unsigned char>(c)] = 200;
  rank[0xFF] = 190;
  rank[' '] = 250;
  rank[0x00] = 255;
  return rank;
}

inline constexpr std::array<unsigned char, 256> kCommonness = MakeCommonness();

// How common each byte is in the `sample` bytes of the data from about `at` on (fewer where the
// data is shorter), the rough rank above only parting bytes seen as often: what a finder picks
// by again once its first picks hit too often.
inline std::array<uint32_t, 256> SeenRarity(std::string_view data, std::size_t at, std::size_t sample) {
  const std::size_t from = data.size() > sample ? std::min(at, data.size() - sample) : 0;
  const std::size_t to = std::min(data.size(), from + sample);
  std::array<uint32_t, 256> seen{};
  for (std::size_t i = from; i < to; ++i) ++seen[static_cast<unsigned char>(data[i])];
  for (std::size_t b = 0; b < 256; ++b) seen[b] = seen[b] * 256u + kCommonness[b];
  return seen;
}

}  // namespace vantrel
