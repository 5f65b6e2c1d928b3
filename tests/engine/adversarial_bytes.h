#pragma once
// Data that drives the finders out of their usual gear, for the tests that hold them to a plain
// search: runs of one byte, and periodic bytes, each with needles they nearly hold.

#include <cstddef>
#include <random>
#include <string>
#include <string_view>

namespace vantrel {

inline std::string Repeat(std::string_view unit, std::size_t times) {
  std::string out;
  out.reserve(unit.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += unit;
  return out;
}

// Runs of zeros broken by a one now and then, and needles of zeros with a one in a quarter of
// them.
inline std::string ZeroRuns(std::mt19937& random) {
  std::string bytes(random() % 6000, '\0');
  for (char& c : bytes) c = random() % 300 == 0 ? '\1' : '\0';
  return bytes;
}
inline std::string ZeroNeedle(std::mt19937& random) {
  std::string bytes(1 + random() % 400, '\0');
  if (random() % 4 == 0) bytes[random() % bytes.size()] = '\1';
  return bytes;
}

// "abab...", a c in a third of them, and needles of ab or ba repeated that end in c or a.
inline std::string Abab(std::mt19937& random) {
  std::string bytes = Repeat("ab", random() % 4000);
  if (!bytes.empty() && random() % 3 == 0) bytes[random() % bytes.size()] = 'c';
  return bytes;
}
inline std::string AbNeedle(std::mt19937& random) {
  std::string bytes = Repeat(random() % 2 == 0 ? "ab" : "ba", random() % 300);
  return bytes + (random() % 2 == 0 ? "c" : "a");
}

}  // namespace vantrel
