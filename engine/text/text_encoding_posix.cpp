#include "text/text_encoding.h"

#include <iconv.h>

#include <algorithm>

namespace vantrel {
namespace {

class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
  ~Converter() {
    if (IsOpen()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool IsOpen() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t Get() const { return handle_; }

 private:
  iconv_t handle_;
};

}  // namespace

// Asked for no transliteration, iconv stops with EILSEQ at a character that has no form in the
// code page, and at bytes that are no UTF-8, instead of putting anything in their place.
std::optional<ByteString> GbkBytes(std::string_view utf8) {
  const Converter converter("CP936", "UTF-8");
  if (!converter.IsOpen()) {
    // No conversion tables: ASCII is the same in every code page, anything else is refused.
    const bool ascii =
        std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? std::optional<ByteString>(utf8) : std::nullopt;
  }
  // A GBK character never takes more bytes than its UTF-8 form.
  ByteString bytes(utf8.size(), '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t in_left = utf8.size();
  char* out = bytes.data();
  std::size_t out_left = bytes.size();
  if (iconv(converter.Get(), &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1)) return std::nullopt;
  bytes.resize(bytes.size() - out_left);
  return bytes;
}

// Code page 936 stands for the ANSI code page of the systems this tool serves.
std::optional<ByteString> CodePageBytes(std::string_view utf8) { return GbkBytes(utf8); }

}  // namespace vantrel
