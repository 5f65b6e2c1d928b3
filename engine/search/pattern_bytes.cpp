#include "search/pattern_bytes.h"

#include "bytes/hex_pattern.h"
#include "text/text_encoding.h"

namespace vantrel {
namespace {

std::optional<ByteString> TextBytes(const Text& text, TextForm form) {
  if (form == TextForm::kAsGiven) return text;
  return CodePageBytes(text);
}

}  // namespace

std::optional<ByteString> ReadPatternBytes(const SearchRequest& request) {
  if (!request.hex) return TextBytes(request.pattern, request.text_form);
  // Digit pairs are read from the text's code-page bytes, so that a character other than a digit
  // takes as many places as its code-page form; a text without that form is read as it is.
  return HexTextToBytes(TextBytes(request.pattern, request.text_form).value_or(request.pattern));
}

}  // namespace vantrel
