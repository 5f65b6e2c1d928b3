// The file system half of platform.h on POSIX: listing folders, reading files, locating folders
// and the system's words for a failure.

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/long_path_posix.h"
#include "platform/platform.h"
#include "text/text.h"

namespace vantrel::platform {
namespace {

// glibc's strerror_r returns its words (which may lie elsewhere than the buffer); the POSIX one
// returns 0 and fills the buffer.
[[maybe_unused]] const char* WordsOf(const char* words, const char*) { return words; }
[[maybe_unused]] const char* WordsOf(int result, const char* buffer) { return result == 0 ? buffer : ""; }

void Report(SystemError* error, int number) {
  if (error != nullptr) *error = SystemErrorFor(static_cast<uint32_t>(number));
}

void Clear(SystemError* error) {
  if (error != nullptr) *error = SystemError{};
}

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};
using UniqueDir = std::unique_ptr<DIR, DirCloser>;

EntryKind KindOfMode(mode_t mode) {
  if (S_ISDIR(mode)) return EntryKind::kFolder;
  if (S_ISREG(mode)) return EntryKind::kFile;
  return EntryKind::kOther;
}

// What the entry's own type tells; nothing for a link or a type the file system leaves unknown.
std::optional<EntryKind> KindOfType(unsigned char type) {
  switch (type) {
    case DT_DIR:
      return EntryKind::kFolder;
    case DT_REG:
      return EntryKind::kFile;
    case DT_FIFO:
    case DT_SOCK:
    case DT_CHR:
    case DT_BLK:
      return EntryKind::kOther;
    default:
      return std::nullopt;
  }
}

// A link that leads nowhere (or round), or an entry gone since it was read, is not listed, as
// Windows lists neither.
bool LeadsNowhere(int number) { return number == ENOENT || number == ELOOP || number == ENOTDIR; }

// Directory 16, everything else archive 32, a leading dot hidden 2 ("." and ".." aside, as on
// Windows). Links are followed as Windows follows them, and a link to a folder is marked as one.
// Only links and unknown types cost a stat, made relative to the open folder, so that a path of
// any length costs the same and nothing is opened to tell what an entry is.
std::optional<DirEntry> EntryOf(int folder, const dirent& entry) {
  const char* const name = entry.d_name;
  std::optional<EntryKind> kind = KindOfType(entry.d_type);
  bool link = entry.d_type == DT_LNK;
  if (!kind) {
    struct stat info {};
    int failed = 0;
    if (!link) {
      if (fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0) failed = errno;
      link = failed == 0 && S_ISLNK(info.st_mode);
    }
    if (link && fstatat(folder, name, &info, 0) != 0) failed = errno;
    errno = 0;
    if (failed != 0 && LeadsNowhere(failed)) return std::nullopt;
    kind = failed != 0 ? EntryKind::kFile : KindOfMode(info.st_mode);
  }
  const bool directory = *kind == EntryKind::kFolder;
  uint32_t attributes = directory ? kAttributeDirectory : kAttributeArchive;
  const std::string_view view(name);
  if (view.starts_with('.') && view != "." && view != "..") attributes |= kAttributeHidden;
  return DirEntry{name, attributes, link && directory, *kind};
}

// opendir's own open takes only a directory (O_DIRECTORY, non-blocking), so it can neither wait
// on a FIFO nor take a terminal; a path too long for it is opened in stretches and handed over.
// fdopendir would cost two more calls per folder.
DIR* OpenFolder(const std::string& folder) {
  if (folder.size() < PATH_MAX) return opendir(folder.c_str());
  UniqueFd descriptor(OpenAnyLength(folder, O_RDONLY | O_DIRECTORY | O_NONBLOCK));
  if (!descriptor.IsValid()) return nullptr;
  DIR* const dir = fdopendir(descriptor.Get());
  if (dir != nullptr) descriptor.Release();  // the DIR owns it now
  return dir;
}

}  // namespace

SystemError SystemErrorFor(uint32_t code) {
  char buffer[256] = {};
  return SystemError{code, WordsOf(strerror_r(static_cast<int>(code), buffer, sizeof buffer), buffer)};
}

SystemError CLibraryError(int number) { return SystemErrorFor(static_cast<uint32_t>(number)); }

// The whole folder is read at Start and sorted by name, which gives the stable order that
// NTFS gives on Windows. A read that fails part way keeps the entries read before it; Next tells
// the failure after them.
struct FolderEnumeration::State {
  std::vector<DirEntry> entries;
  std::size_t next = 0;
  int broke_off = 0;  // errno of the read that failed
};

FolderEnumeration::FolderEnumeration() = default;
FolderEnumeration::~FolderEnumeration() = default;
FolderEnumeration::FolderEnumeration(FolderEnumeration&&) noexcept = default;
FolderEnumeration& FolderEnumeration::operator=(FolderEnumeration&&) noexcept = default;

bool FolderEnumeration::Start(const std::string& pattern, DirEntry& first, SystemError* error) {
  Close();
  Clear(error);
  const std::size_t cut = FindLastSeparator(pattern);
  const std::string folder =
      SystemPath(cut == kNotFound ? std::string_view() : std::string_view(pattern).substr(0, cut + 1));
  const std::string mask = cut == kNotFound ? pattern : pattern.substr(cut + 1);
  const bool everything = mask == "*.*" || mask == "*";

  const UniqueDir dir(OpenFolder(folder));
  if (!dir) {
    Report(error, errno);
    return false;
  }
  auto state = std::make_unique<State>();
  const int descriptor = dirfd(dir.get());
  // readdir ends and fails alike with nothing, a failure setting errno; only a stat in EntryOf
  // may set it between two reads, and that puts it back.
  errno = 0;
  for (;;) {
    const dirent* entry = readdir(dir.get());
    if (entry == nullptr) {
      state->broke_off = errno;
      break;
    }
    if (!everything && mask != entry->d_name) continue;
    if (auto listed = EntryOf(descriptor, *entry)) state->entries.push_back(std::move(*listed));
  }
  if (state->entries.empty()) {
    if (state->broke_off != 0) Report(error, state->broke_off);
    return false;
  }
  std::sort(state->entries.begin(), state->entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  state_ = std::move(state);
  return Next(first, error);
}

bool FolderEnumeration::Next(DirEntry& entry, SystemError* error) {
  Clear(error);
  if (!state_) return false;
  if (state_->next >= state_->entries.size()) {
    if (state_->broke_off != 0) Report(error, state_->broke_off);
    return false;
  }
  entry = std::move(state_->entries[state_->next++]);
  return true;
}

void FolderEnumeration::Close() { state_.reset(); }

bool FolderEnumeration::IsOpen() const { return state_ != nullptr; }

ReadOnlyFile::~ReadOnlyFile() {
  if (IsOpen()) close(static_cast<int>(handle_));
}

bool ReadOnlyFile::Open(const std::string& path, SystemError* error) {
  Clear(error);
  UniqueFd fd(OpenAnyLength(path, O_RDONLY | O_NONBLOCK));
  if (!fd.IsValid()) {
    Report(error, errno);
    return false;
  }
  struct stat info {};
  if (fstat(fd.Get(), &info) != 0) {
    Report(error, errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) return false;
  handle_ = fd.Release();
  return true;
}

int64_t ReadOnlyFile::Read(char* buffer, uint32_t count, SystemError* error) {
  Clear(error);
  for (;;) {
    const ssize_t got = read(static_cast<int>(handle_), buffer, count);
    if (got >= 0) return got;
    if (errno == EINTR) continue;
    Report(error, errno);
    return -1;
  }
}

std::optional<uint64_t> ReadOnlyFile::Size(SystemError* error) const {
  Clear(error);
  if (!IsOpen()) return std::nullopt;
  struct stat info {};
  if (fstat(static_cast<int>(handle_), &info) != 0) {
    Report(error, errno);
    return std::nullopt;
  }
  return static_cast<uint64_t>(info.st_size);
}

int64_t ReadOnlyFile::ReadAt(char* buffer, uint32_t count, uint64_t offset, SystemError* error) {
  Clear(error);
  for (;;) {
    const ssize_t got = pread(static_cast<int>(handle_), buffer, count, static_cast<off_t>(offset));
    if (got >= 0) return got;
    if (errno == EINTR) continue;
    Report(error, errno);
    return -1;
  }
}

void ReadOnlyFile::ExpectLongRead() { posix_fadvise(static_cast<int>(handle_), 0, 0, POSIX_FADV_SEQUENTIAL); }

SystemText SystemPath(std::string_view path) { return path.empty() ? SystemText(".") : SystemText(path); }

std::optional<std::string> LocateFolder(const std::string& path, SystemError* error) {
  Clear(error);
  const std::string system = SystemPath(path);
  std::optional<std::string> real;
  if (const std::unique_ptr<char, decltype(&std::free)> found(realpath(system.c_str(), nullptr), &std::free); found) {
    struct stat info {};
    if (stat(found.get(), &info) != 0) {
      Report(error, errno);
      return std::nullopt;
    }
    if (!S_ISDIR(info.st_mode)) {
      Report(error, ENOTDIR);
      return std::nullopt;
    }
    real = found.get();
  } else if (errno == ENAMETOOLONG) {
    real = RealFolderPath(system);
  }
  if (!real) {
    Report(error, errno);
    return std::nullopt;
  }
  if (!real->ends_with('/')) *real += '/';
  return real;
}

}  // namespace vantrel::platform
