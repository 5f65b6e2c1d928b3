#pragma once
// The byte strings a request's patterns stand for: each text pattern in each of the request's
// forms, or each hex pattern's bytes.

#include <cstddef>
#include <optional>
#include <vector>

#include "search/search_request.h"
#include "text/text.h"

namespace vantrel {

struct Needle {
  ByteString bytes;
  std::size_t pattern = 0;  // its pattern's place in the request
  // The form it is of: an encoding, or none for a text's bytes as given and for hex.
  std::optional<Encoding> encoding;
};

struct Needles {
  std::vector<Needle> needles;  // by pattern, then by form; empty when refused
  // A pattern that a form asked for by name cannot hold (a text with a character the code page
  // has no form for, a text that is no UTF-8), or that none of the forms can (`form` is then
  // none): nothing is searched.
  struct Refusal {
    std::size_t pattern;
    std::optional<PatternForm> form;
  };
  std::optional<Refusal> refused;
  // Forms brought in with others that a pattern cannot hold, so they were left out for it.
  struct LeftOut {
    std::size_t pattern;
    Encoding encoding;
  };
  std::vector<LeftOut> left_out;

  // The needles' bytes, in their order, as a search takes them.
  std::vector<ByteString> Bytes() const;
};

// Hex: each pattern's bytes, read from its digits by the hex parser. Text: each pattern in each
// form, in the request's order.
Needles ReadNeedles(const SearchRequest& request);

}  // namespace vantrel
