#pragma once
// The exit statuses of vantrel-find, as grep's, which scripts read: 0 a file was found, 1 none
// was, 2 something went wrong, whether or not files were found.

#include <cstdint>

namespace vantrel::cli {

inline constexpr int kExitFound = 0;
inline constexpr int kExitNoneFound = 1;
inline constexpr int kExitTrouble = 2;

// `trouble`: a file or folder that could not be read, or output that could not be written.
constexpr int SearchExitStatus(int32_t found, bool trouble) {
  if (trouble) return kExitTrouble;
  return found > 0 ? kExitFound : kExitNoneFound;
}

}  // namespace vantrel::cli
