/*
 * Makes and removes the folder trees tests search, with one set of helpers per platform behind the
 * same names. TempTree makes a fresh root on construction, creates any parent folders before each
 * file, folder or link, and removes the whole root on destruction. Any failure to create something
 * throws, so a test cannot run on a tree it did not get.
 */
#include "temp_tree.h"

#include <stdexcept>
#include <string>

#include "platform/platform.h"
#include "text/text_encoding.h"

#ifdef _WIN32
#include <windows.h>
#include <winioctl.h>
#else
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#endif

namespace vantrel::testing {
namespace {

// Throwing lets a failed setup end the test with the call and the path named.
void Fail(const std::string& what, const Text& path) { throw std::runtime_error(what + " failed: " + path); }

#ifdef _WIN32

// Every path goes through the engine's own long form, so names outside the code page, names
// ending in a dot or a space and paths of any length are made as the engine will look for them.
std::wstring System(const Text& path) { return platform::SystemPath(path); }

Text MakeTempRoot() {
  wchar_t base[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, base);
  // The name joins process id, tick count and attempt; a collision tries the next attempt, and
  // after 102 failed tries it throws.
  for (unsigned attempt = 0;; ++attempt) {
    const Text root = Utf8FromWide(base) + "vantrel-" + std::to_string(GetCurrentProcessId()) + "-" +
                      std::to_string(GetTickCount()) + "-" + std::to_string(attempt);
    if (CreateDirectoryW(System(root).c_str(), nullptr)) return root + "\\";
    if (attempt > 100) Fail("CreateDirectoryW", root);
  }
}

void MakeFolder(const Text& path) {
  // An existing folder is no failure, so MakeParents may create the same parent again for every
  // file beneath it.
  if (!CreateDirectoryW(System(path).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    Fail("CreateDirectoryW", path);
}

void RemoveTree(const Text& folder) {
  WIN32_FIND_DATAW data{};
  const HANDLE find = FindFirstFileW(System(folder + "*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const Text name = Utf8FromWide(data.cFileName);
      if (name == "." || name == "..") continue;
      const std::wstring path = System(folder + name);
      const bool is_link = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
      // A folder link is removed as itself, not entered, so the folder it points to keeps its
      // contents.
      if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !is_link) {
        RemoveTree(folder + name + "\\");
      } else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveDirectoryW(path.c_str());
      } else {
        // Read-only files cannot be deleted, so their attributes are reset first.
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path.c_str());
      }
    } while (FindNextFileW(find, &data));
    FindClose(find);
  }
  RemoveDirectoryW(System(folder).c_str());
}

void WriteWholeFile(const Text& path, uint64_t size, uint64_t offset, std::string_view content) {
  const HANDLE file =
      CreateFileW(System(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) Fail("CreateFileW", path);
  DWORD ignored = 0;
  // Marked sparse only when zeros surround the content, so a plain AddFile makes a plain file.
  if (size > content.size()) DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ignored, nullptr);
  LARGE_INTEGER at{};
  at.QuadPart = static_cast<LONGLONG>(size);
  // The end is set to `size` first, then the content is written at `offset`: size 10, offset 5 and
  // "hello" give five zero bytes followed by "hello".
  SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
  SetEndOfFile(file);
  at.QuadPart = static_cast<LONGLONG>(offset);
  SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
  DWORD written = 0;
  const bool ok =
      content.empty() || WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
  CloseHandle(file);
  if (!ok) Fail("WriteFile", path);
}

// Wine reports success without making the link, so its existence is checked too.
bool MakeFolderLink(const Text& link, const Text& target) {
  return CreateSymbolicLinkW(System(link).c_str(), WideFromUtf8(target).c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY) != 0 &&
         GetFileAttributesW(System(link).c_str()) != INVALID_FILE_ATTRIBUTES;
}

#else

Text MakeTempRoot() {
  std::string pattern = "/tmp/vantrel-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) Fail("mkdtemp", pattern);
  return pattern + "/";
}

void MakeFolder(const Text& path) {
  if (mkdir(platform::SystemPath(path).c_str(), 0755) != 0 && errno != EEXIST) Fail("mkdir", path);
}

void RemoveTree(const Text& folder) {
  nftw(
      platform::SystemPath(folder).c_str(),
      [](const char* path, const struct stat*, int, FTW*) { return remove(path); }, 16, FTW_DEPTH | FTW_PHYS);
}

void WriteWholeFile(const Text& path, uint64_t size, uint64_t offset, std::string_view content) {
  const int fd = open(platform::SystemPath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail("open", path);
  const bool ok =
      ftruncate(fd, static_cast<off_t>(size)) == 0 &&
      pwrite(fd, content.data(), content.size(), static_cast<off_t>(offset)) == static_cast<ssize_t>(content.size());
  close(fd);
  if (!ok) Fail("write", path);
}

bool MakeFolderLink(const Text& link, const Text& target) {
  return symlink(platform::SystemPath(target).c_str(), platform::SystemPath(link).c_str()) == 0;
}

#endif

// Creates the folder before each separator in `relative`: "a\b\c.txt" makes root+"a", then
// root+"a\b", but never the last name.
void MakeParents(const Text& root, std::string_view relative) {
  for (std::size_t from = 0;;) {
    // The cut is counted from `from`, so `from + cut` is its place in the whole path.
    const std::size_t cut = FindFirstSeparator(std::string_view(relative).substr(from));
    if (cut == kNotFound) return;
    MakeFolder(root + Text(relative.substr(0, from + cut)));
    from += cut + 1;
  }
}

}  // namespace

Text EnginePath(std::string_view slashed) {
  Text path(slashed);
  for (char& c : path) {
    if (c == '/') c = kPathSeparator;
  }
  return path;
}

TempTree::TempTree() : root_(MakeTempRoot()) {}

// Removal errors are not reported, so a destructor never throws.
TempTree::~TempTree() { RemoveTree(root_); }

Text TempTree::AddFile(std::string_view relative, std::string_view content) {
  return AddSparseFile(relative, content.size(), 0, content);
}

Text TempTree::AddFolder(std::string_view relative) {
  // The trailing separator makes MakeParents create the last folder too.
  const Text folder = WithTrailingSeparator(EnginePath(relative));
  MakeParents(root_, folder);
  return root_ + folder;
}

Text TempTree::AddSparseFile(std::string_view relative, uint64_t size, uint64_t offset, std::string_view content) {
  MakeParents(root_, EnginePath(relative));
  const Text path = Path(relative);
  WriteWholeFile(path, size, offset, content);
  return path;
}

bool TempTree::AddFolderLink(std::string_view relative, const Text& target_path) {
  MakeParents(root_, EnginePath(relative));
  return MakeFolderLink(Path(relative), target_path);
}

}  // namespace vantrel::testing
