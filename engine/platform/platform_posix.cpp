#include "platform/platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#include "text/text.h"

namespace vantrel::platform {
namespace {

// Directory 16, everything else archive 32, a leading dot hidden 2 ("." and ".." aside, as
// on Windows). Links are followed as Windows follows them, and a link to a folder is marked as
// one; a link that leads nowhere is not listed. The entry's own type spares a stat call for all
// but links and unknown types.
std::optional<DirEntry> EntryOf(const std::string& folder, const dirent& entry) {
  const char* const name = entry.d_name;
  bool directory = entry.d_type == DT_DIR;
  bool link = entry.d_type == DT_LNK;
  if (link || entry.d_type == DT_UNKNOWN) {
    struct stat info {};
    const std::string path = folder.ends_with('/') ? folder + name : folder + "/" + name;
    if (entry.d_type == DT_UNKNOWN) {
      if (lstat(path.c_str(), &info) != 0) return std::nullopt;
      link = S_ISLNK(info.st_mode);
    }
    if (stat(path.c_str(), &info) != 0) return std::nullopt;
    directory = S_ISDIR(info.st_mode);
  }
  uint32_t attributes = directory ? kAttributeDirectory : kAttributeArchive;
  const std::string_view view(name);
  if (view.starts_with('.') && view != "." && view != "..") attributes |= kAttributeHidden;
  return DirEntry{name, attributes, link && directory};
}

}  // namespace

// The whole folder is read at Start and sorted by name, which gives the stable order that
// NTFS gives on Windows.
struct FolderEnumeration::State {
  std::vector<DirEntry> entries;
  std::size_t next = 0;
};

FolderEnumeration::FolderEnumeration() = default;
FolderEnumeration::~FolderEnumeration() = default;
FolderEnumeration::FolderEnumeration(FolderEnumeration&&) noexcept = default;
FolderEnumeration& FolderEnumeration::operator=(FolderEnumeration&&) noexcept = default;

bool FolderEnumeration::Start(const std::string& pattern, DirEntry& first) {
  Close();
  const std::size_t cut = FindLastSeparator(pattern);
  const std::string folder =
      SystemPath(cut == kNotFound ? std::string_view() : std::string_view(pattern).substr(0, cut + 1));
  const std::string mask = cut == kNotFound ? pattern : pattern.substr(cut + 1);
  const bool everything = mask == "*.*" || mask == "*";

  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return false;
  auto state = std::make_unique<State>();
  while (const dirent* entry = readdir(dir)) {
    if (!everything && mask != entry->d_name) continue;
    if (auto listed = EntryOf(folder, *entry)) state->entries.push_back(std::move(*listed));
  }
  closedir(dir);
  if (state->entries.empty()) return false;
  std::sort(state->entries.begin(), state->entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  state_ = std::move(state);
  return Next(first);
}

bool FolderEnumeration::Next(DirEntry& entry) {
  if (!state_ || state_->next >= state_->entries.size()) return false;
  entry = state_->entries[state_->next++];
  return true;
}

void FolderEnumeration::Close() { state_.reset(); }

bool FolderEnumeration::IsOpen() const { return state_ != nullptr; }

ReadOnlyFile::~ReadOnlyFile() {
  if (IsOpen()) close(static_cast<int>(handle_));
}

bool ReadOnlyFile::Open(const std::string& path) {
  // Non-blocking, so that a FIFO in the tree cannot hang the open; only regular files are kept.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return false;
  }
  handle_ = fd;
  return true;
}

int64_t ReadOnlyFile::Read(char* buffer, uint32_t count) {
  for (;;) {
    const ssize_t got = read(static_cast<int>(handle_), buffer, count);
    if (got >= 0) return got;
    if (errno != EINTR) return -1;
  }
}

std::optional<uint64_t> ReadOnlyFile::Size() const {
  struct stat info {};
  if (!IsOpen() || fstat(static_cast<int>(handle_), &info) != 0) return std::nullopt;
  return static_cast<uint64_t>(info.st_size);
}

int64_t ReadOnlyFile::ReadAt(char* buffer, uint32_t count, uint64_t offset) {
  for (;;) {
    const ssize_t got = pread(static_cast<int>(handle_), buffer, count, static_cast<off_t>(offset));
    if (got >= 0) return got;
    if (errno != EINTR) return -1;
  }
}

void ReadOnlyFile::ExpectLongRead() { posix_fadvise(static_cast<int>(handle_), 0, 0, POSIX_FADV_SEQUENTIAL); }

namespace {

void* RunThread(void* raw) {
  const std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(raw));
  (*body)();
  return nullptr;
}

}  // namespace

bool StartThread(std::function<void()> body, int32_t /*priority*/) {
  auto start = std::make_unique<std::function<void()>>(std::move(body));
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  pthread_t thread;
  const int result = pthread_create(&thread, &attributes, RunThread, start.get());
  pthread_attr_destroy(&attributes);
  if (result != 0) return false;
  start.release();  // the thread owns it now
  return true;
}

static_assert(sizeof(pthread_mutex_t) <= 64 && alignof(pthread_mutex_t) <= 16);
static_assert(sizeof(pthread_cond_t) <= 64 && alignof(pthread_cond_t) <= 16);

Mutex::Mutex() { pthread_mutex_init(new (storage_) pthread_mutex_t, nullptr); }
Mutex::~Mutex() { pthread_mutex_destroy(reinterpret_cast<pthread_mutex_t*>(storage_)); }
void Mutex::lock() { pthread_mutex_lock(reinterpret_cast<pthread_mutex_t*>(storage_)); }
void Mutex::unlock() { pthread_mutex_unlock(reinterpret_cast<pthread_mutex_t*>(storage_)); }

Condition::Condition() { pthread_cond_init(new (storage_) pthread_cond_t, nullptr); }
Condition::~Condition() { pthread_cond_destroy(reinterpret_cast<pthread_cond_t*>(storage_)); }
void Condition::Wait(std::unique_lock<Mutex>& lock) {
  pthread_cond_wait(reinterpret_cast<pthread_cond_t*>(storage_),
                    reinterpret_cast<pthread_mutex_t*>(lock.mutex()->storage_));
}
void Condition::NotifyOne() { pthread_cond_signal(reinterpret_cast<pthread_cond_t*>(storage_)); }
void Condition::NotifyAll() { pthread_cond_broadcast(reinterpret_cast<pthread_cond_t*>(storage_)); }

struct WakeEvent::State {
  std::mutex mutex;
  std::condition_variable changed;
  bool set = false;
};

WakeEvent::WakeEvent() : state_(std::make_unique<State>()) {}
WakeEvent::~WakeEvent() = default;

void WakeEvent::Set() {
  {
    const std::lock_guard<std::mutex> guard(state_->mutex);
    state_->set = true;
  }
  state_->changed.notify_one();
}

bool WakeEvent::Wait(int32_t milliseconds, bool /*or_input*/) {
  std::unique_lock<std::mutex> lock(state_->mutex);
  state_->changed.wait_for(lock, std::chrono::milliseconds(std::max(milliseconds, 0)), [this] { return state_->set; });
  state_->set = false;
  return false;  // no window, so no input
}

int32_t TickCountMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

int64_t MonotonicMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

SystemText SystemPath(std::string_view path) { return path.empty() ? SystemText(".") : SystemText(path); }

std::optional<std::string> LocateFolder(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> real(realpath(SystemPath(path).c_str(), nullptr), &std::free);
  struct stat info {};
  if (!real || stat(real.get(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
  std::string location(real.get());
  if (!location.ends_with('/')) location += '/';
  return location;
}

}  // namespace vantrel::platform
