#pragma once
// The names of the forms a text pattern may be searched in, and a comma-separated list of them
// as a user writes it: "gbk,utf-8", or "all" for every form.

#include <string_view>
#include <vector>

#include "text/text.h"
#include "text/text_encoding.h"

namespace vantrel {

// "ansi", "gbk", "utf-8", "utf-16le" or "utf-16be".
std::string_view EncodingName(Encoding encoding);

struct ListedEncoding {
  Encoding encoding;
  // Written in the list itself, not only brought in by "all": a form the user asked for by
  // name, whose failure to hold the text refuses the search rather than leaving the form out.
  bool named;
};

struct EncodingList {
  std::vector<ListedEncoding> encodings;  // in the list's order, each once; empty when refused
  Text error;                             // why the list was refused; empty when it was not
};

// Names are taken in any ASCII letter case; "all" stands for every form in Encoding's order.
// A name given twice counts once, where it first stands. An empty list, an empty name
// ("gbk,,utf-8") or an unknown one refuses the whole list.
EncodingList ParseEncodingList(std::string_view list);

}  // namespace vantrel
