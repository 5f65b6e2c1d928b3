#include "platform/long_path_win.h"

#include <algorithm>
#include <optional>

namespace vantrel::platform {
namespace {

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }
bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }
bool HasDrive(std::wstring_view path) { return path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == L':'; }

bool IsSystemForm(std::wstring_view path) {
  return path.starts_with(kLongPrefix) || path.starts_with(L"\\??\\") || path.starts_with(L"\\\\.\\");
}

// What ".." never climbs above, in its long form (ending in a separator), and where the
// components after it start in the path.
struct Root {
  std::wstring long_form;
  std::size_t rest = 0;
};

std::size_t NextSeparator(std::wstring_view path, std::size_t from) {
  while (from < path.size() && !IsSeparator(path[from])) ++from;
  return from;
}

// Nothing for a path that is not absolute.
std::optional<Root> AbsoluteRoot(std::wstring_view path) {
  if (HasDrive(path) && path.size() >= 3 && IsSeparator(path[2])) {
    return Root{std::wstring(kLongPrefix) + std::wstring(path.substr(0, 2)) + L"\\", 3};
  }
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    const std::size_t server_end = NextSeparator(path, 2);
    const std::size_t share_end = NextSeparator(path, server_end + 1);
    if (server_end == 2 || server_end >= path.size() || share_end == server_end + 1) return std::nullopt;
    return Root{std::wstring(kLongUncPrefix) + std::wstring(path.substr(2, server_end - 2)) + L"\\" +
                    std::wstring(path.substr(server_end + 1, share_end - server_end - 1)) + L"\\",
                share_end};
  }
  return std::nullopt;
}

// The current directory in its ordinary form, should it have been set in the long one.
std::wstring OrdinaryForm(std::wstring directory) {
  if (directory.starts_with(kLongUncPrefix)) return L"\\\\" + directory.substr(kLongUncPrefix.size());
  if (directory.starts_with(kLongPrefix)) return directory.substr(kLongPrefix.size());
  return directory;
}

// The absolute path a relative one stands for; nothing when the current directory is of no
// known form.
std::optional<std::wstring> Absolute(std::wstring_view path, CurrentDirectorySource current_directory) {
  const std::wstring current = OrdinaryForm(current_directory());
  const std::optional<Root> base = AbsoluteRoot(current);
  if (!base) return std::nullopt;
  if (!path.empty() && IsSeparator(path[0])) {
    return current.substr(0, base->rest) + L"\\" + std::wstring(path);  // rooted: on the current drive
  }
  if (HasDrive(path)) {
    const bool same_drive = HasDrive(current) && (current[0] | 0x20) == (path[0] | 0x20);
    const std::wstring folder = same_drive ? current : std::wstring(path.substr(0, 2)) + L"\\";
    return folder + L"\\" + std::wstring(path.substr(2));
  }
  return path.empty() ? current : current + L"\\" + std::wstring(path);
}

}  // namespace

std::wstring LongPathForm(std::wstring_view path, CurrentDirectorySource current_directory) {
  if (IsSystemForm(path)) return std::wstring(path);
  std::optional<Root> root = AbsoluteRoot(path);
  const bool share_like = path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
  if (!root && share_like) return std::wstring(path);  // no server or share: the system says what it is
  std::wstring absolute;
  if (!root) {
    const std::optional<std::wstring> resolved = Absolute(path, current_directory);
    if (!resolved) return std::wstring(path);
    absolute = *resolved;
    path = absolute;
    root = AbsoluteRoot(path);
    if (!root) return std::wstring(path);
  }

  // Components joined by single separators after the root, which ends in one.
  std::wstring result = std::move(root->long_form);
  const std::size_t floor = result.size();
  for (std::size_t at = root->rest; at < path.size();) {
    const std::size_t end = NextSeparator(path, at);
    const std::wstring_view component = path.substr(at, end - at);
    at = end + 1;
    if (component.empty() || component == L".") continue;
    if (component == L"..") {
      if (result.size() > floor) result.resize(std::max(result.rfind(L'\\'), floor));
      continue;
    }
    if (result.size() > floor) result.push_back(L'\\');
    result.append(component);
  }
  if (result.size() > floor && IsSeparator(path.back())) result.push_back(L'\\');
  return result;
}

}  // namespace vantrel::platform
