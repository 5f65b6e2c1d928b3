#pragma once
// The form in which Windows takes a path of any length, "\\?\C:\dir\name" or
// "\\?\UNC\server\share\dir\name". Such a path reaches the file system exactly as written: a
// name keeps a trailing dot or space, and no limit of 260 characters applies. Nothing is
// normalised in it either, so the forming does what the system would otherwise do to the
// path's own text, and nothing more: '/' becomes '\', empty and "." components go, ".." takes
// away the component before it, and a relative path is taken from the current directory.
// Listed names hold no separator and are never "." or "..", so they pass unchanged; the
// system's own normalising (GetFullPathNameW) would cut a trailing dot or space off them.

#include <string>
#include <string_view>

namespace vantrel::platform {

// The current directory as GetCurrentDirectoryW gives it; asked for only by a path that is
// not absolute.
using CurrentDirectorySource = std::wstring (*)();

// A path already in a system form ("\\?\", "\??\", "\\.\") is returned as it is, and so is a
// path whose folder cannot be told (a current directory in no form known here). A drive-relative
// path ("D:x") is taken from the current directory when it lies on that drive, else from the
// drive's root. A trailing separator is kept.
std::wstring LongPathForm(std::wstring_view path, CurrentDirectorySource current_directory);

}  // namespace vantrel::platform
