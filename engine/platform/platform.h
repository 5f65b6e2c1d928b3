#pragma once
// The operating-system services the engine uses, and nothing else. platform_win.cpp
// implements them with kernel32; platform_posix.cpp with POSIX calls, so that the engine and
// its tests also run natively. Paths and names are UTF-8 texts with the system's separator
// (kPathSeparator). The Windows side converts a path once, at the call, into the UTF-16 long
// form (long_path_win.h), so that every name is reached by its exact text, whatever its
// characters and however deep it lies; the POSIX side passes the bytes as they are, and opens a
// path longer than PATH_MAX a stretch at a time, each relative to the folder before it.
//
// Failures. A call that can fail takes an optional SystemError*: on return it holds why the call
// failed, or no error when it did not (or failed for a reason the call's comment names, such as
// the end of a listing). Nothing else keeps an error between calls.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::platform {

inline constexpr uint32_t kAttributeReadOnly = 1;
inline constexpr uint32_t kAttributeHidden = 2;
inline constexpr uint32_t kAttributeSystem = 4;
inline constexpr uint32_t kAttributeDirectory = 16;
inline constexpr uint32_t kAttributeArchive = 32;

// Why a call to the system failed: the system's error number (errno on POSIX, GetLastError on
// Windows), 0 for none, and the system's own words for it in UTF-8 (strerror, FormatMessageW).
struct SystemError {
  uint32_t code = 0;
  std::string message;
  explicit operator bool() const { return code != 0; }
};

// The system's words for one of its error numbers.
SystemError SystemErrorFor(uint32_t code);
// The C library's words for an errno value, as its stdio functions report a failed write. On
// POSIX the same as SystemErrorFor; the Windows C runtime numbers its errors apart from Windows.
SystemError CLibraryError(int number);

// What an entry is, told by the listing before anything opens it.
enum class EntryKind : uint8_t {
  kFolder,
  kFile,   // a regular file, or a link that leads to one
  kOther,  // a FIFO, a socket, a character or block device: opening it can block or act
};

struct DirEntry {
  std::string name;  // without its folder
  uint32_t attributes = 0;
  // A folder reached through a link (a junction, a symbolic link, a mounted volume): the only
  // kind of entry through which a walk can come back to a folder it has met.
  bool link = false;
  // On POSIX from the directory entry's type, and for a link or an unknown type from a stat of
  // what it leads to. An entry that cannot be stat'ed for another reason than leading nowhere
  // (no search right on its folder) counts as a file: opening it fails in the same way, and says
  // why, before it could reach anything. On Windows from the attributes, which tell a device
  // only where the file system does; Wine lists a Unix FIFO or device as a plain file.
  EntryKind kind = EntryKind::kFile;
};

// One open folder enumeration (FindFirstFileW / FindNextFileW), closed on destruction.
class FolderEnumeration {
 public:
  FolderEnumeration();
  ~FolderEnumeration();
  FolderEnumeration(const FolderEnumeration&) = delete;
  FolderEnumeration& operator=(const FolderEnumeration&) = delete;
  FolderEnumeration(FolderEnumeration&&) noexcept;
  FolderEnumeration& operator=(FolderEnumeration&&) noexcept;

  // Closes any open enumeration, then starts one on a pattern such as "C:\dir\*.*" (on POSIX
  // "/dir/*.*": "*.*" and "*" list every entry, any other last component only that name).
  // False (and closed) when the folder cannot be listed, *error saying why, or when it has no
  // entry the pattern names, with no error: an empty folder is no failure.
  bool Start(const std::string& pattern, DirEntry& first, SystemError* error = nullptr);
  // False at the end, with no error, or when the listing broke off, *error saying why; false
  // with no error when nothing is open. The enumeration stays open until Close.
  bool Next(DirEntry& entry, SystemError* error = nullptr);
  void Close();
  bool IsOpen() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// A file opened for reading only, others may go on reading and writing it; closed on
// destruction. Directories and other non-regular files do not open. On POSIX every open is
// non-blocking and takes no controlling terminal, so a path that turned into a FIFO or a
// terminal since it was listed cannot hang the search or seize a terminal.
class ReadOnlyFile {
 public:
  ReadOnlyFile() = default;
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // For reading from start to end, which the system may read ahead for. False with *error
  // saying why when the system refuses; false with no error when the path names something that
  // is not a regular file (on POSIX; a listing tells those apart before, see EntryKind).
  bool Open(const std::string& path, SystemError* error = nullptr);
  bool IsOpen() const { return handle_ != kInvalid; }
  std::optional<uint64_t> Size(SystemError* error = nullptr) const;
  // Bytes read (0 at the end), or -1 on a read error, *error saying why.
  int64_t Read(char* buffer, uint32_t count, SystemError* error = nullptr);
  // The same from a given offset; the file's position is not to be relied on afterwards.
  int64_t ReadAt(char* buffer, uint32_t count, uint64_t offset, SystemError* error = nullptr);
  // Tells the system that a file goes on beyond its first chunk.
  void ExpectLongRead();

 private:
  static constexpr intptr_t kInvalid = -1;  // INVALID_HANDLE_VALUE and a bad descriptor alike
  intptr_t handle_ = kInvalid;
};

// A started thread, which its owner joins: once Join has returned, the thread has ended whole,
// its runtime's own clean-up included, and can no longer be caught half-way by the end of the
// process. A thread neither joined nor moved from is joined on destruction.
class Thread {
 public:
  Thread();
  ~Thread();
  Thread(Thread&&) noexcept;
  Thread& operator=(Thread&&) noexcept;
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  void Join();

 private:
  friend std::optional<Thread> StartThread(std::function<void()> body, int32_t priority);
  struct State;
  std::unique_ptr<State> state_;
};

// Starts a thread running body(); priority 1 is the level above normal (ignored where an
// unprivileged process cannot raise it). None when no thread started.
std::optional<Thread> StartThread(std::function<void()> body, int32_t priority);

// A lock for short sections, and the condition its holder waits on: an SRW lock and a condition
// variable on Windows, which Wine serves inside the process (a critical section, an event or the
// threads library's condition may each cost a round trip to the Wine server); pthreads elsewhere.
// Never moved once created. Usable with std::unique_lock.
class Mutex {
 public:
  Mutex();
  ~Mutex();
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;
  void lock();
  void unlock();

 private:
  friend class Condition;
  alignas(16) unsigned char storage_[64];
};

class Condition {
 public:
  Condition();
  ~Condition();
  Condition(const Condition&) = delete;
  Condition& operator=(const Condition&) = delete;

  // Releases the lock while it waits; may return without a notification.
  void Wait(std::unique_lock<Mutex>& lock);
  template <class Predicate>
  void Wait(std::unique_lock<Mutex>& lock, Predicate done) {
    while (!done()) Wait(lock);
  }
  void NotifyOne();
  void NotifyAll();

 private:
  alignas(16) unsigned char storage_[64];
};

// An auto-reset signal from one thread to another.
class WakeEvent {
 public:
  WakeEvent();
  ~WakeEvent();
  WakeEvent(const WakeEvent&) = delete;
  WakeEvent& operator=(const WakeEvent&) = delete;

  void Set();
  // Returns when set (and then clears it), after `milliseconds`, or, when `or_input` and on
  // Windows, as soon as input for the calling thread's windows is waiting, so that a waiting main
  // thread can handle it at once: true then.
  bool Wait(int32_t milliseconds, bool or_input);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Milliseconds since the system started, as GetTickCount read as a signed 32-bit value.
int32_t TickCountMs();
// A fine clock for pacing: microseconds from a fixed start, never going back.
int64_t MonotonicMicroseconds();
// The processor time the whole process has used, user and system, in microseconds.
int64_t ProcessCpuMicroseconds();

// Where a folder really is, whatever path (and link) reaches it: a text that ends in the
// separator, the same for every path to the folder, such that the folder's subfolder N (not a
// link) is located at that text + N + separator. On Windows the volume's serial number and the
// path within the volume, long names in their stored case; elsewhere the real path, of any
// length. None when the path names no folder, *error saying why.
std::optional<std::string> LocateFolder(const std::string& path, SystemError* error = nullptr);

// The path as the system's own calls take it: on Windows its UTF-16 long form; elsewhere the
// bytes as they are, an empty path being the current folder.
#ifdef _WIN32
using SystemText = std::wstring;
#else
using SystemText = std::string;
#endif
SystemText SystemPath(std::string_view path);

}  // namespace vantrel::platform
