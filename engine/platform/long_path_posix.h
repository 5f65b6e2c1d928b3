#pragma once
// Paths longer than POSIX calls take whole (PATH_MAX, 4,096 bytes with the final zero on Linux).
// The system still resolves such a path when it is handed over in stretches: each stretch, whole
// components and short enough, opened relative to the folder the stretch before it reached.
// Names, links and ".." then resolve as they would in one call, and only a single name longer
// than NAME_MAX is refused (ENAMETOOLONG).

#include <fcntl.h>

#include <cstddef>
#include <optional>
#include <string>

namespace vantrel::platform {

// Added to every open the platform makes: a terminal never becomes the controlling one, and no
// descriptor leaks into a program started meanwhile.
inline constexpr int kEveryOpen = O_NOCTTY | O_CLOEXEC;

// A file descriptor with one owner, closed on destruction.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd();
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;

  int Get() const { return fd_; }
  bool IsValid() const { return fd_ >= 0; }
  int Release();
  void Reset(int fd = -1);

 private:
  int fd_ = -1;
};

// open(2) for a path of any length, with kEveryOpen added to `flags`: the descriptor, or -1 with
// errno set. A path shorter than PATH_MAX goes to the system in one call.
int OpenAnyLength(const std::string& path, int flags);
// The same in stretches of at most `longest` bytes whatever the path's length, which lets a
// test try the stretches on short paths.
int OpenInStretches(const std::string& path, int flags, std::size_t longest);

// realpath(3) for a folder path of any length, relative ones taken from the current folder:
// absolute, without links, "." or "..", ending without a separator except for the root. None,
// with errno set, when a component is missing or not a folder, or links go round.
std::optional<std::string> RealFolderPath(const std::string& path);

}  // namespace vantrel::platform
