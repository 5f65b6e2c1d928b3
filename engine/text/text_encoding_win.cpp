#include "text/text_encoding.h"

#include <windows.h>

namespace vantrel {
namespace {

// The text in `code_page`, or nothing when a character has no form there. A code page of
// UTF-8 takes neither the best-fit flag nor the default character's report; there only a lone
// surrogate has no form, and it fails the call.
std::optional<ByteString> BytesInCodePage(UINT code_page, bool utf8_page, std::string_view utf8) {
  if (utf8.empty()) return ByteString();
  const std::wstring wide = WideFromUtf8(utf8);
  const DWORD flags = utf8_page ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL used_default = FALSE;
  BOOL* const report = utf8_page ? nullptr : &used_default;
  const int units = static_cast<int>(wide.size());
  const int size = WideCharToMultiByte(code_page, flags, wide.data(), units, nullptr, 0, nullptr, report);
  if (size <= 0 || used_default) return std::nullopt;
  ByteString bytes(static_cast<std::size_t>(size), '\0');
  if (WideCharToMultiByte(code_page, flags, wide.data(), units, bytes.data(), size, nullptr, report) != size ||
      used_default)
    return std::nullopt;
  return bytes;
}

constexpr UINT kGbkCodePage = 936;

}  // namespace

std::optional<ByteString> CodePageBytes(std::string_view utf8) {
  return BytesInCodePage(CP_ACP, GetACP() == CP_UTF8, utf8);
}

std::optional<ByteString> GbkBytes(std::string_view utf8) { return BytesInCodePage(kGbkCodePage, false, utf8); }

}  // namespace vantrel
