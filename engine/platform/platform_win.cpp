#include "platform/platform.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/long_path_win.h"
#include "platform/win_handle.h"
#include "text/text_encoding.h"

namespace vantrel::platform {

struct FolderEnumeration::State {
  UniqueFindHandle handle;
};

namespace {

// A reparse point that stands for another name (a junction, a symbolic link, a mounted volume)
// leads elsewhere; other reparse points (files kept in the cloud, deduplicated ones) are
// ordinary folders. Wine gives no tag (0) for the Unix links it shows as reparse points.
bool IsLink(const WIN32_FIND_DATAW& data) {
  const DWORD tag = data.dwReserved0;
  return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
         (tag == 0 || IsReparseTagNameSurrogate(tag));
}

// A link to a file is listed as the file it leads to. Listings hold no devices but where a
// file system says so (FILE_ATTRIBUTE_DEVICE).
EntryKind KindOf(DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return EntryKind::kFolder;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return EntryKind::kOther;
  return EntryKind::kFile;
}

DirEntry ToEntry(const WIN32_FIND_DATAW& data) {
  return DirEntry{Utf8FromWide(data.cFileName), data.dwFileAttributes, IsLink(data), KindOf(data.dwFileAttributes)};
}

void Report(SystemError* error, DWORD code) {
  if (error != nullptr) *error = SystemErrorFor(code);
}

void Clear(SystemError* error) {
  if (error != nullptr) *error = SystemError{};
}

// What ends a listing rather than breaks it: no entry (left) to give.
bool IsEndOfListing(DWORD code) { return code == ERROR_NO_MORE_FILES || code == ERROR_FILE_NOT_FOUND; }

std::wstring CurrentDirectory() {
  const DWORD size = GetCurrentDirectoryW(0, nullptr);
  std::wstring directory(size, L'\0');
  const DWORD length = size == 0 ? 0 : GetCurrentDirectoryW(size, directory.data());
  directory.resize(length < size ? length : 0);
  return directory;
}

}  // namespace

SystemError SystemErrorFor(uint32_t code) {
  wchar_t words[512] = {};
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, words,
                                static_cast<DWORD>(std::size(words)), nullptr);
  // A message ends in a line break, which a line of the console's own must not hold.
  while (length > 0 && (words[length - 1] == L'\n' || words[length - 1] == L'\r' || words[length - 1] == L' '))
    --length;
  if (length == 0) return SystemError{code, "error " + std::to_string(code)};
  return SystemError{code, Utf8FromWide(std::wstring_view(words, length))};
}

// The C runtime's words are its own, in ASCII.
SystemError CLibraryError(int number) {
  char words[256] = {};
  if (strerror_s(words, sizeof words, number) != 0)
    return SystemError{static_cast<uint32_t>(number), "error " + std::to_string(number)};
  return SystemError{static_cast<uint32_t>(number), words};
}

FolderEnumeration::FolderEnumeration() = default;
FolderEnumeration::~FolderEnumeration() = default;
FolderEnumeration::FolderEnumeration(FolderEnumeration&&) noexcept = default;
FolderEnumeration& FolderEnumeration::operator=(FolderEnumeration&&) noexcept = default;

bool FolderEnumeration::Start(const std::string& pattern, DirEntry& first, SystemError* error) {
  Close();
  Clear(error);
  WIN32_FIND_DATAW data{};
  const HANDLE handle = FindFirstFileW(SystemPath(pattern).c_str(), &data);
  if (handle == INVALID_HANDLE_VALUE) {
    // A folder that is not there is ERROR_PATH_NOT_FOUND; ERROR_FILE_NOT_FOUND is a folder (a
    // drive's root) without an entry the pattern names.
    if (const DWORD code = GetLastError(); !IsEndOfListing(code)) Report(error, code);
    return false;
  }
  state_ = std::make_unique<State>(UniqueFindHandle(handle));
  first = ToEntry(data);
  return true;
}

bool FolderEnumeration::Next(DirEntry& entry, SystemError* error) {
  Clear(error);
  if (!state_) return false;
  WIN32_FIND_DATAW data{};
  if (!FindNextFileW(state_->handle.Get(), &data)) {
    if (const DWORD code = GetLastError(); !IsEndOfListing(code)) Report(error, code);
    return false;
  }
  entry = ToEntry(data);
  return true;
}

void FolderEnumeration::Close() { state_.reset(); }

bool FolderEnumeration::IsOpen() const { return state_ != nullptr; }

namespace {

HANDLE AsHandle(intptr_t value) { return reinterpret_cast<HANDLE>(value); }

}  // namespace

ReadOnlyFile::~ReadOnlyFile() {
  if (IsOpen()) CloseHandle(AsHandle(handle_));
}

bool ReadOnlyFile::Open(const std::string& path, SystemError* error) {
  Clear(error);
  const HANDLE handle = CreateFileW(SystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    Report(error, GetLastError());
    return false;
  }
  handle_ = reinterpret_cast<intptr_t>(handle);
  return true;
}

int64_t ReadOnlyFile::Read(char* buffer, uint32_t count, SystemError* error) {
  Clear(error);
  DWORD got = 0;
  if (!ReadFile(AsHandle(handle_), buffer, count, &got, nullptr)) {
    Report(error, GetLastError());
    return -1;
  }
  return got;
}

std::optional<uint64_t> ReadOnlyFile::Size(SystemError* error) const {
  Clear(error);
  if (!IsOpen()) return std::nullopt;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(AsHandle(handle_), &size)) {
    Report(error, GetLastError());
    return std::nullopt;
  }
  return static_cast<uint64_t>(size.QuadPart);
}

// Moves the file pointer and reads, rather than reading with an offset: each thread reads
// through a handle of its own, and under Wine an offset read was measured a third slower.
int64_t ReadOnlyFile::ReadAt(char* buffer, uint32_t count, uint64_t offset, SystemError* error) {
  LARGE_INTEGER at{};
  at.QuadPart = static_cast<LONGLONG>(offset);
  if (!SetFilePointerEx(AsHandle(handle_), at, nullptr, FILE_BEGIN)) {
    Report(error, GetLastError());
    return -1;
  }
  return Read(buffer, count, error);
}

void ReadOnlyFile::ExpectLongRead() {}  // the open's sequential-scan flag already says so

namespace {

DWORD WINAPI RunThread(LPVOID raw) {
  const std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(raw));
  (*body)();
  return 0;
}

}  // namespace

struct Thread::State {
  UniqueKernelHandle thread;
};

Thread::Thread() = default;
Thread::~Thread() { Join(); }
Thread::Thread(Thread&&) noexcept = default;
Thread& Thread::operator=(Thread&& other) noexcept {
  Join();
  state_ = std::move(other.state_);
  return *this;
}

void Thread::Join() {
  if (!state_) return;
  WaitForSingleObject(state_->thread.Get(), INFINITE);
  state_.reset();
}

std::optional<Thread> StartThread(std::function<void()> body, int32_t priority) {
  auto start = std::make_unique<std::function<void()>>(std::move(body));
  UniqueKernelHandle handle(CreateThread(nullptr, 0, RunThread, start.get(), 0, nullptr));
  if (!handle) return std::nullopt;
  start.release();  // the thread owns it now
  if (priority != 0) SetThreadPriority(handle.Get(), priority);
  Thread thread;
  thread.state_ = std::make_unique<Thread::State>(std::move(handle));
  return thread;
}

static_assert(sizeof(SRWLOCK) <= 64 && sizeof(CONDITION_VARIABLE) <= 64);

Mutex::Mutex() { InitializeSRWLock(new (storage_) SRWLOCK{}); }
Mutex::~Mutex() = default;  // an SRW lock holds no resource
void Mutex::lock() { AcquireSRWLockExclusive(reinterpret_cast<SRWLOCK*>(storage_)); }
void Mutex::unlock() { ReleaseSRWLockExclusive(reinterpret_cast<SRWLOCK*>(storage_)); }

Condition::Condition() { InitializeConditionVariable(new (storage_) CONDITION_VARIABLE{}); }
Condition::~Condition() = default;
void Condition::Wait(std::unique_lock<Mutex>& lock) {
  SleepConditionVariableSRW(reinterpret_cast<CONDITION_VARIABLE*>(storage_),
                            reinterpret_cast<SRWLOCK*>(lock.mutex()->storage_), INFINITE, 0);
}
void Condition::NotifyOne() { WakeConditionVariable(reinterpret_cast<CONDITION_VARIABLE*>(storage_)); }
void Condition::NotifyAll() { WakeAllConditionVariable(reinterpret_cast<CONDITION_VARIABLE*>(storage_)); }

struct WakeEvent::State {
  UniqueKernelHandle event{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
};

WakeEvent::WakeEvent() : state_(std::make_unique<State>()) {}
WakeEvent::~WakeEvent() = default;

void WakeEvent::Set() { SetEvent(state_->event.Get()); }

bool WakeEvent::Wait(int32_t milliseconds, bool or_input) {
  const HANDLE event = state_->event.Get();
  const DWORD timeout = milliseconds < 0 ? 0 : static_cast<DWORD>(milliseconds);
  if (!or_input) {
    WaitForSingleObject(event, timeout);
    return false;
  }
  // MWMO_INPUTAVAILABLE: also input that was already seen but not yet handled.
  return MsgWaitForMultipleObjectsEx(1, &event, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE) == WAIT_OBJECT_0 + 1;
}

int32_t TickCountMs() { return static_cast<int32_t>(GetTickCount()); }

// The tick count moves in steps of up to 16 ms; the performance counter does not, and under
// Wine it is read without a call to the server.
int64_t MonotonicMicroseconds() {
  static const int64_t frequency = [] {
    LARGE_INTEGER value{};
    QueryPerformanceFrequency(&value);
    return value.QuadPart;
  }();
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return now.QuadPart / frequency * 1000000 + now.QuadPart % frequency * 1000000 / frequency;
}

int64_t ProcessCpuMicroseconds() {
  FILETIME created{};
  FILETIME ended{};
  FILETIME kernel{};
  FILETIME user{};
  if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user)) return 0;
  const auto ticks = [](const FILETIME& time) {
    return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
  };
  return (ticks(kernel) + ticks(user)) / 10;  // 100-nanosecond units
}

std::optional<std::string> LocateFolder(const std::string& path, SystemError* error) {
  Clear(error);
  // Backup semantics are what let CreateFileW open a directory; no access right is needed to
  // read where it is. A link is followed, so the answer is its target's.
  const UniqueFileHandle folder(CreateFileW(SystemPath(path).c_str(), 0,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!folder) {
    Report(error, GetLastError());
    return std::nullopt;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(folder.Get(), &info)) {
    Report(error, GetLastError());
    return std::nullopt;
  }
  if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    Report(error, ERROR_DIRECTORY);
    return std::nullopt;
  }
  // The path within the volume, as the file system holds it: no drive letter or mount folder
  // that could name the volume in more than one way, and no link left in it.
  std::wstring within(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFinalPathNameByHandleW(folder.Get(), within.data(), static_cast<DWORD>(within.size()),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_NONE);
    if (length == 0) {
      Report(error, GetLastError());
      return std::nullopt;
    }
    if (length < within.size()) {
      within.resize(length);
      break;
    }
    within.resize(length);
  }
  char serial[16];
  std::snprintf(serial, sizeof serial, "%08lx:", static_cast<unsigned long>(info.dwVolumeSerialNumber));
  std::string location = serial + Utf8FromWide(within);
  if (!location.ends_with('\\')) location += '\\';
  return location;
}

SystemText SystemPath(std::string_view path) { return LongPathForm(WideFromUtf8(path), CurrentDirectory); }

}  // namespace vantrel::platform
