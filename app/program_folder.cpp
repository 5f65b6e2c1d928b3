#include "program_folder.h"

#include <windows.h>

#include <string>

#include "text/text_encoding.h"

namespace vantrel::app {
namespace {

constexpr std::size_t kLongestPath = 32768;  // UTF-16 units, the zero included

}  // namespace

std::optional<Text> FolderOfProgram(const Text& module_path) {
  const std::size_t last = FindLastSeparator(module_path);
  if (last == kNotFound) return std::nullopt;
  Text folder = module_path.substr(0, last);
  if (folder.size() == 2 && folder[1] == ':') folder.push_back('\\');
  return folder;
}

void MakeProgramFolderCurrent() {
  // The path may be longer than 260 characters: the buffer grows until the path fits, since a
  // truncated path names no folder of ours.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return;
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    if (path.size() >= kLongestPath) return;
    path.resize(path.size() * 2);
  }
  if (const auto folder = FolderOfProgram(Utf8FromWide(path))) SetCurrentDirectoryW(WideFromUtf8(*folder).c_str());
}

}  // namespace vantrel::app
