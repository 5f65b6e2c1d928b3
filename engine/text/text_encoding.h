#pragma once
// Every conversion of text the program makes: UTF-8, the engine's texts, to and from UTF-16,
// which the Windows W functions speak, and UTF-8 to each form a text pattern may be searched
// in (the ANSI code page, GBK, UTF-8, UTF-16 of either byte order). text_encoding.cpp holds
// the portable part; the code pages are the platform's (text_encoding_win.cpp,
// text_encoding_posix.cpp).
//
// An NTFS name may hold a lone surrogate, which UTF-8 proper cannot carry. Such a unit is
// written as the three bytes its code point would take (the form known as WTF-8), so a name
// the system lists comes back to the system unchanged, and its file is opened and searched.

#include <optional>
#include <string>
#include <string_view>

#include "text/text.h"

namespace vantrel {

// Bytes that are no UTF-8 become U+FFFD, one for each byte; surrogates written as above come
// back as the units they were.
std::u16string Utf16FromUtf8(std::string_view utf8);
// A valid pair becomes one four-byte character, a lone surrogate its three bytes.
Text Utf8FromUtf16(std::u16string_view utf16);

#ifdef _WIN32
// The same for wchar_t, which is UTF-16 on Windows.
std::wstring WideFromUtf8(std::string_view utf8);
Text Utf8FromWide(std::wstring_view wide);
#endif

// The text in the system's ANSI code page, or nothing when a character of it has no form there
// (no best-fit letter, no '?' is put in its place). Windows uses its ANSI code page (936, GBK,
// on the systems this tool serves); elsewhere code page 936 is modelled, so that the engine's
// tests see what they see under Windows.
std::optional<ByteString> CodePageBytes(std::string_view utf8);

// The text in code page 936 (GBK) whatever the system's code page, or nothing when a character
// of it has no form there; no best-fit letter either.
std::optional<ByteString> GbkBytes(std::string_view utf8);

// Whether the bytes are UTF-8 proper: no invalid or overlong sequence, no surrogate.
bool IsValidUtf8(std::string_view bytes);
// The length of the character of UTF-8 proper that starts at bytes[at]; 0 where none does.
std::size_t Utf8CharacterLength(std::string_view bytes, std::size_t at);

// The forms a text may be stored in, in the order `all` lists them.
enum class Encoding { kAnsi, kGbk, kUtf8, kUtf16Le, kUtf16Be };

// The text's bytes in `encoding`, or nothing when that form cannot hold it. A text that is not
// UTF-8 proper has no form at all. kAnsi is CodePageBytes, kGbk GbkBytes, kUtf8 the text's own
// bytes; the UTF-16 forms carry no byte-order mark.
std::optional<ByteString> TextInEncoding(std::string_view utf8, Encoding encoding);

}  // namespace vantrel
