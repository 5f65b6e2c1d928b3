/*
 * Turns a comma-separated list of encoding names into the ordered encodings a text pattern is
 * searched in, or into a refusal whose message lists the accepted names. Each name is matched with
 * ASCII case ignored, and "all" adds every encoding in kEveryEncoding's order. A repeated encoding
 * keeps its first place, and it counts as named when any mention of it named it.
 */
#include "text/encoding_list.h"

#include <algorithm>
#include <array>
#include <optional>

namespace vantrel {
namespace {

constexpr std::array<Encoding, 5> kEveryEncoding = {Encoding::kAnsi, Encoding::kGbk, Encoding::kUtf8,
                                                    Encoding::kUtf16Le, Encoding::kUtf16Be};
constexpr std::string_view kAll = "all";
constexpr std::string_view kChoices = "ansi, gbk, utf-8, utf-16le, utf-16be or all";

std::optional<Encoding> EncodingNamed(std::string_view name) {
  for (const Encoding encoding : kEveryEncoding) {
    if (EqualsIgnoringAsciiCase(name, EncodingName(encoding))) return encoding;
  }
  return std::nullopt;
}

void Add(std::vector<ListedEncoding>& encodings, Encoding encoding, bool named) {
  const auto listed =
      std::find_if(encodings.begin(), encodings.end(), [&](const ListedEncoding& e) { return e.encoding == encoding; });
  if (listed == encodings.end()) {
    encodings.push_back({encoding, named});
  } else {
    // A repeat keeps its place, and named only ever turns on. For example, "all,gbk" leaves gbk in
    // second place, marked named.
    listed->named = listed->named || named;
  }
}

EncodingList Refused(Text why) { return {{}, std::move(why)}; }

}  // namespace

std::string_view EncodingName(Encoding encoding) {
  switch (encoding) {
    case Encoding::kAnsi:
      return "ansi";
    case Encoding::kGbk:
      return "gbk";
    case Encoding::kUtf8:
      return "utf-8";
    case Encoding::kUtf16Le:
      return "utf-16le";
    case Encoding::kUtf16Be:
      return "utf-16be";
  }
  return "";
}

EncodingList ParseEncodingList(std::string_view list) {
  if (list.empty()) return Refused("the encoding list is empty (" + Text(kChoices) + ", comma-separated)");
  std::vector<ListedEncoding> encodings;
  // The bound includes the size, so a trailing comma yields one more, empty name. For example,
  // "ansi," reads "ansi", then an empty name from position 5, and is refused. Capping a missing
  // comma at the size makes the last name run to the end.
  for (std::size_t from = 0; from <= list.size();) {
    const std::size_t comma = std::min(list.find(',', from), list.size());
    const std::string_view name = list.substr(from, comma - from);
    from = comma + 1;
    if (name.empty())
      return Refused("the encoding list '" + Text(list) + "' has an empty name (" + Text(kChoices) +
                     ", comma-separated)");
    if (EqualsIgnoringAsciiCase(name, kAll)) {
      for (const Encoding encoding : kEveryEncoding) Add(encodings, encoding, false);
    } else if (const auto encoding = EncodingNamed(name)) {
      Add(encodings, *encoding, true);
    } else {
      return Refused("unknown encoding '" + Text(name) + "' (" + Text(kChoices) + ", comma-separated)");
    }
  }
  return {std::move(encodings), ""};
}

}  // namespace vantrel
