#pragma once
// The tests' oracle for several needles: every start in turn, every needle in list order.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "bytes/needle_automaton.h"

namespace vantrel {

inline NeedleMatch PlainFirstNeedle(std::string_view haystack, const std::vector<std::string>& needles) {
  for (std::size_t start = 0; start < haystack.size(); ++start) {
    for (std::size_t place = 0; place < needles.size(); ++place) {
      if (!needles[place].empty() && haystack.substr(start).starts_with(needles[place])) return {start, place};
    }
  }
  return {};
}

// Every occurrence of every needle, by start and then place.
inline std::vector<NeedleMatch> PlainOccurrences(std::string_view haystack, const std::vector<std::string>& needles) {
  std::vector<NeedleMatch> occurrences;
  for (std::size_t start = 0; start < haystack.size(); ++start) {
    for (std::size_t place = 0; place < needles.size(); ++place) {
      if (!needles[place].empty() && haystack.substr(start).starts_with(needles[place]))
        occurrences.push_back({start, place});
    }
  }
  return occurrences;
}

// The needles as a C++ literal would spell them, for failure messages.
inline std::string ShowNeedles(const std::vector<std::string>& needles) {
  std::string text;
  for (const std::string& needle : needles) {
    text += text.empty() ? "{\"" : ", \"";
    if (needle.size() > 40) {
      text += "<" + std::to_string(needle.size()) + " bytes>";
    } else {
      for (const char c : needle) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && c != '\\' && c != '"') {
          text += c;
        } else {
          text += "\\x";
          text += "0123456789ABCDEF"[b >> 4];
          text += "0123456789ABCDEF"[b & 15];
        }
      }
    }
    text += "\"";
  }
  return text + "}";
}

}  // namespace vantrel
