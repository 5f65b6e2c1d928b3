#include "search/needles.h"

#include "bytes/hex_pattern.h"
#include "text/text_encoding.h"

namespace vantrel {
namespace {

std::optional<ByteString> InForm(const Text& text, const std::optional<Encoding>& encoding) {
  if (!encoding) return text;
  return TextInEncoding(text, *encoding);
}

// Digit pairs are read from the text's code-page bytes, so that a character other than a digit
// takes as many places as its code-page form; a text without that form is read as it is.
ByteString HexBytes(const Text& digits) { return HexTextToBytes(CodePageBytes(digits).value_or(digits)); }

Needles Refused(std::size_t pattern, std::optional<PatternForm> form) {
  Needles refused;
  refused.refused = Needles::Refusal{pattern, form};
  return refused;
}

}  // namespace

std::vector<ByteString> Needles::Bytes() const {
  std::vector<ByteString> bytes;
  bytes.reserve(needles.size());
  for (const Needle& needle : needles) bytes.push_back(needle.bytes);
  return bytes;
}

Needles ReadNeedles(const SearchRequest& request) {
  Needles read;
  for (std::size_t pattern = 0; pattern < request.patterns.size(); ++pattern) {
    const Text& text = request.patterns[pattern];
    if (request.hex) {
      read.needles.push_back({HexBytes(text), pattern, std::nullopt});
      continue;
    }
    const std::size_t before = read.needles.size();
    for (const PatternForm& form : request.forms) {
      std::optional<ByteString> bytes = InForm(text, form.encoding);
      if (bytes) {
        read.needles.push_back({std::move(*bytes), pattern, form.encoding});
      } else if (form.required) {
        return Refused(pattern, form);
      } else {
        read.left_out.push_back({pattern, *form.encoding});
      }
    }
    // Searched in no form, the pattern would quietly find nothing.
    if (read.needles.size() == before) return Refused(pattern, std::nullopt);
  }
  return read;
}

}  // namespace vantrel
