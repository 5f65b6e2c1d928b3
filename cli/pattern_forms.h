#pragma once
// The console's words for the forms its patterns are searched in: why a pattern cannot be
// searched in a form it was asked for, which forms were left out for a pattern, and the label
// --show-encoding prints after a path for the needle found in it.

#include <string>
#include <vector>

#include "search/needles.h"
#include "search/search_request.h"

namespace vantrel::cli {

// What the tool says to a text pattern with a character the ANSI code page cannot hold.
inline constexpr char kUnsearchablePattern[] = "查找内容中有系统代码页无法表示的字符，无法查找。";

// The line that refuses the search.
std::string RefusalLine(const SearchRequest& request, const Needles::Refusal& refusal);

// One line for each form left out for a pattern.
std::vector<std::string> LeftOutLines(const SearchRequest& request, const std::vector<Needles::LeftOut>& left_out);

// The label of each needle, by its place: its form (ansi, gbk, utf-8, utf-16le, utf-16be, hex or
// bytes, for a text's own bytes); with several patterns the pattern's number, 1 for the first,
// and, when the patterns are searched in several forms, the form after a colon.
std::vector<std::string> NeedleLabels(const SearchRequest& request, const std::vector<Needle>& needles);

}  // namespace vantrel::cli
