/*
 * Words the console's lines about forms. A refusal's wording depends on whether the pattern is
 * valid UTF-8 and whether one form was named. A left-out line names each encoding a pattern was
 * not searched in, and labels join the pattern's number and its form name.
 */
#include "pattern_forms.h"

#include "text/encoding_list.h"

namespace vantrel::cli {
namespace {

// Hex overrides the encoding; a needle without an encoding is the text's own bytes.
std::string FormName(const std::optional<Encoding>& encoding, bool hex) {
  if (hex) return "hex";
  return encoding ? std::string(EncodingName(*encoding)) : "bytes";
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) about a literal + string + literal.
std::string Quoted(const Text& pattern) {
  std::string quoted = "'";
  quoted += pattern;
  quoted += "'";
  return quoted;
}

}  // namespace

std::string RefusalLine(const SearchRequest& request, const Needles::Refusal& refusal) {
  const Text& pattern = request.patterns[refusal.pattern];
  const bool utf8 = IsValidUtf8(pattern);
  // A UTF-8 pattern refused for the ANSI form gets the window's own message instead of the English
  // line.
  if (utf8 && refusal.form && refusal.form->encoding == Encoding::kAnsi) return kUnsearchablePattern;
  std::string line = "vantrel-find: PATTERN ";
  line += Quoted(pattern);
  if (!refusal.form) {
    line +=
        utf8 ? " has a character that none of the forms can hold" : " is no UTF-8 text, so it has none of the forms";
  } else if (!utf8) {
    line += " is no UTF-8 text, so it has no ";
    line += FormName(refusal.form->encoding, false);
    line += " form";
  } else {
    line += " has a character that ";
    line += FormName(refusal.form->encoding, false);
    line += " cannot hold";
  }
  return line;
}

std::vector<std::string> LeftOutLines(const SearchRequest& request, const std::vector<Needles::LeftOut>& left_out) {
  std::vector<std::string> lines;
  for (const Needles::LeftOut& out : left_out) {
    std::string line = "vantrel-find: PATTERN ";
    line += Quoted(request.patterns[out.pattern]);
    line += " has no ";
    line += EncodingName(out.encoding);
    line += " form: searched in the others";
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> NeedleLabels(const SearchRequest& request, const std::vector<Needle>& needles) {
  const bool several_patterns = request.patterns.size() > 1;
  // Hex patterns count as one form, so their labels never take a colon.
  const bool several_forms = !request.hex && request.forms.size() > 1;
  std::vector<std::string> labels;
  for (const Needle& needle : needles) {
    const std::string form = FormName(needle.encoding, request.hex);
    if (!several_patterns) {
      labels.push_back(form);
    } else {
      // Numbered from 1: the first pattern searched in utf-8 and gbk gives "1:utf-8" and "1:gbk".
      std::string label = std::to_string(needle.pattern + 1);
      if (several_forms) label += ":" + form;
      labels.push_back(std::move(label));
    }
  }
  return labels;
}

}  // namespace vantrel::cli
