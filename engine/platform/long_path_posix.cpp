#include "platform/long_path_posix.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string_view>
#include <utility>

namespace vantrel::platform {
namespace {

// A folder held only to resolve names in it: no read right is needed, as for a path's folders.
#ifdef O_PATH
constexpr int kFolderOnly = O_PATH | O_DIRECTORY;
#else
constexpr int kFolderOnly = O_RDONLY | O_DIRECTORY;
#endif

// The links one resolution follows at most, as Linux allows (MAXSYMLINKS).
constexpr int kMostLinks = 40;

int At(const UniqueFd& folder) { return folder.IsValid() ? folder.Get() : AT_FDCWD; }

// The components of a path in order, without empty ones and ".".
void AppendComponents(std::string_view path, std::deque<std::string>& components) {
  while (!path.empty()) {
    const std::size_t end = std::min(path.find('/'), path.size());
    const std::string_view name = path.substr(0, end);
    if (!name.empty() && name != ".") components.emplace_back(name);
    path.remove_prefix(std::min(end + 1, path.size()));
  }
}

std::optional<std::string> ReadLink(int folder, const std::string& name) {
  std::string target(PATH_MAX, '\0');
  for (;;) {
    const ssize_t length = readlinkat(folder, name.c_str(), target.data(), target.size());
    if (length < 0) return std::nullopt;
    if (static_cast<std::size_t>(length) < target.size()) {
      target.resize(static_cast<std::size_t>(length));
      return target;
    }
    target.resize(target.size() * 2);
  }
}

std::optional<std::string> CurrentFolder() {
  const std::unique_ptr<char, decltype(&std::free)> current(getcwd(nullptr, 0), &std::free);
  if (!current) return std::nullopt;
  return std::string(current.get());
}

}  // namespace

UniqueFd::~UniqueFd() { Reset(); }

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) Reset(other.Release());
  return *this;
}

int UniqueFd::Release() { return std::exchange(fd_, -1); }

// Keeps errno: a descriptor closed on the way out of a failed call must not change its reason.
void UniqueFd::Reset(int fd) {
  if (fd_ >= 0) {
    const int saved = errno;
    close(fd_);
    errno = saved;
  }
  fd_ = fd;
}

int OpenAnyLength(const std::string& path, int flags) {
  if (path.size() < PATH_MAX) return open(path.c_str(), flags | kEveryOpen);
  return OpenInStretches(path, flags, PATH_MAX - 1);
}

int OpenInStretches(const std::string& path, int flags, std::size_t longest) {
  UniqueFd folder;  // none: the current folder
  std::size_t from = 0;
  while (path.size() - from > longest) {
    // The stretch ends at the last separator that leaves it short enough; a root's separator is
    // a stretch of its own.
    const std::size_t cut = path.rfind('/', from + longest);
    if (cut == std::string::npos || cut < from) {
      errno = ENAMETOOLONG;  // one name longer than a stretch
      return -1;
    }
    const std::string stretch = cut == 0 ? std::string("/") : path.substr(from, cut - from);
    const int next = openat(At(folder), stretch.c_str(), kFolderOnly | kEveryOpen);
    if (next < 0) return -1;
    folder.Reset(next);
    // A name follows; a separator here would make the rest absolute.
    from = path.find_first_not_of('/', cut + 1);
    if (from == std::string::npos) from = path.size();
  }
  const std::string rest = from == path.size() ? std::string(".") : path.substr(from);
  return openat(At(folder), rest.c_str(), flags | kEveryOpen);
}

std::optional<std::string> RealFolderPath(const std::string& path) {
  std::deque<std::string> rest;
  if (!path.starts_with('/')) {
    const std::optional<std::string> current = CurrentFolder();
    if (!current) return std::nullopt;
    AppendComponents(*current, rest);
  }
  AppendComponents(path, rest);

  std::string resolved;  // "/a/b"; empty for the root
  UniqueFd folder(open("/", kFolderOnly | kEveryOpen));
  if (!folder.IsValid()) return std::nullopt;
  int links = 0;
  while (!rest.empty()) {
    const std::string name = std::move(rest.front());
    rest.pop_front();
    if (name == "..") {
      // The folder reached has no link in its path, so its parent is the path without its end.
      if (resolved.empty()) continue;
      resolved.resize(resolved.rfind('/'));
      const int parent = openat(folder.Get(), "..", kFolderOnly | kEveryOpen);
      if (parent < 0) return std::nullopt;
      folder.Reset(parent);
      continue;
    }
    struct stat info {};
    if (fstatat(folder.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    if (S_ISLNK(info.st_mode)) {
      if (++links > kMostLinks) {
        errno = ELOOP;
        return std::nullopt;
      }
      const std::optional<std::string> target = ReadLink(folder.Get(), name);
      if (!target) return std::nullopt;
      std::deque<std::string> expanded;
      AppendComponents(*target, expanded);
      rest.insert(rest.begin(), expanded.begin(), expanded.end());
      if (target->starts_with('/')) {
        resolved.clear();
        folder.Reset(open("/", kFolderOnly | kEveryOpen));
        if (!folder.IsValid()) return std::nullopt;
      }
      continue;
    }
    if (!S_ISDIR(info.st_mode)) {
      errno = ENOTDIR;
      return std::nullopt;
    }
    const int next = openat(folder.Get(), name.c_str(), kFolderOnly | O_NOFOLLOW | kEveryOpen);
    if (next < 0) return std::nullopt;
    folder.Reset(next);
    resolved += '/';
    resolved += name;
  }
  return resolved.empty() ? std::string("/") : resolved;
}

}  // namespace vantrel::platform
