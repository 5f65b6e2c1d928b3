#pragma once
// How common a byte is in the files people search (text, source, documents, binaries): higher
// is more common. Rough by design: it only has to steer a finder's first choice of the bytes it
// tests away from bytes that occur everywhere; what a finder sees in the data corrects it.

#include <array>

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

}  // namespace vantrel
