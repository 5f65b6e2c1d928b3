#include "text/text_encoding.h"

#include <windows.h>

namespace vantrel {

std::optional<ByteString> CodePageBytes(std::string_view utf8) {
  if (utf8.empty()) return ByteString();
  const std::wstring wide = WideFromUtf8(utf8);
  // A system whose ANSI code page is UTF-8 takes neither the best-fit flag nor the default
  // character's report; there only a lone surrogate has no form, and it fails the call.
  const bool utf8_system = GetACP() == CP_UTF8;
  const DWORD flags = utf8_system ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL used_default = FALSE;
  BOOL* const report = utf8_system ? nullptr : &used_default;
  const int units = static_cast<int>(wide.size());
  const int size = WideCharToMultiByte(CP_ACP, flags, wide.data(), units, nullptr, 0, nullptr, report);
  if (size <= 0 || used_default) return std::nullopt;
  ByteString bytes(static_cast<std::size_t>(size), '\0');
  if (WideCharToMultiByte(CP_ACP, flags, wide.data(), units, bytes.data(), size, nullptr, report) != size ||
      used_default)
    return std::nullopt;
  return bytes;
}

}  // namespace vantrel
