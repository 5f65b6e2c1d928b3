#pragma once
// The bytes a request's pattern stands for.

#include <optional>

#include "search/search_request.h"
#include "text/text.h"

namespace vantrel {

// Hex mode: the hex parser's bytes of the pattern's digits. Text mode: the text in the code page
// (nothing when a character of it has no form there), or its own bytes (TextForm::kAsGiven).
std::optional<ByteString> ReadPatternBytes(const SearchRequest& request);

}  // namespace vantrel
