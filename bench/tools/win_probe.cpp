// win_probe: what the system itself costs, as a floor for the Windows build's times.
//
//   win_probe walk FOLDER
//       lists the folder's tree with FindFirstFileW / FindNextFileW, nothing else
//   win_probe scan [--threads 1|2] HEX_PATTERN FOLDER
//       the same walk, and every file opened (CreateFileW), read in 256 KiB pieces (ReadFile)
//       until the pattern is found, and closed (CloseHandle); prints the files that hold it,
//       relative to FOLDER. One thread scans each file as it is listed; with two, the walking
//       thread hands the files to two scanning threads as it lists them.
//
// Both print "elapsed_us=N folders=N files=N" on stderr: the time from the first listing to
// the last close, measured inside the process, so the program's own start is not in it.
// Links to folders (reparse points) are not entered. Exit status 0, or 2 on a usage error.

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console_out.h"

namespace {

constexpr DWORD kPieceSize = 256 * 1024;

// A handle that `Close` closes when it goes.
template <BOOL(WINAPI* Close)(HANDLE)>
class UniqueHandle {
 public:
  explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
  ~UniqueHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) Close(handle_);
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};
using FileHandle = UniqueHandle<CloseHandle>;
using FindHandle = UniqueHandle<FindClose>;

struct Counts {
  long long folders = 0;
  long long files = 0;
};

// Depth first, each folder listed once; on_file gets each file's full path.
void Walk(const std::wstring& folder, Counts& counts, const std::function<void(std::wstring)>& on_file) {
  WIN32_FIND_DATAW entry;
  const FindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &entry));
  if (find.get() == INVALID_HANDLE_VALUE) return;
  std::vector<std::wstring> subfolders;
  do {
    const std::wstring_view name(entry.cFileName);
    if (name == L"." || name == L"..") continue;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      ++counts.folders;
      if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        subfolders.push_back(folder + L"\\" + entry.cFileName);
    } else {
      ++counts.files;
      if (on_file) on_file(folder + L"\\" + entry.cFileName);
    }
  } while (FindNextFileW(find.get(), &entry));
  for (const auto& subfolder : subfolders) Walk(subfolder, counts, on_file);
}

class Scanner {
 public:
  explicit Scanner(std::string pattern) : pattern_(std::move(pattern)), searcher_(pattern_.begin(), pattern_.end()) {}

  // Whether the file holds the pattern; a file that cannot be opened or read holds nothing.
  bool Holds(const std::wstring& path, std::vector<char>& buffer) const {
    const FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) return false;
    const std::size_t keep = pattern_.size() - 1;
    buffer.resize(keep + kPieceSize);
    std::size_t kept = 0;
    for (;;) {
      DWORD read = 0;
      if (!ReadFile(file.get(), buffer.data() + kept, kPieceSize, &read, nullptr) || read == 0) return false;
      const auto end = buffer.begin() + static_cast<std::ptrdiff_t>(kept + read);
      if (std::search(buffer.begin(), end, searcher_) != end) return true;
      const std::size_t filled = kept + read;
      kept = std::min(keep, filled);
      std::copy(buffer.begin() + static_cast<std::ptrdiff_t>(filled - kept), end, buffer.begin());
    }
  }

 private:
  std::string pattern_;
  std::boyer_moore_horspool_searcher<std::string::const_iterator> searcher_;
};

// Files handed from the walking thread to the scanning threads.
class FileQueue {
 public:
  void Push(std::wstring path) {
    {
      std::lock_guard lock(mutex_);
      paths_.push_back(std::move(path));
    }
    ready_.notify_one();
  }
  void Close() {
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
    }
    ready_.notify_all();
  }
  // The next file, or nothing once the queue is closed and empty.
  std::optional<std::wstring> Pop() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return closed_ || !paths_.empty(); });
    if (paths_.empty()) return std::nullopt;
    std::wstring path = std::move(paths_.front());
    paths_.pop_front();
    return path;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::wstring> paths_;
  bool closed_ = false;
};

std::optional<std::string> BytesFromHex(std::wstring_view hex) {
  if (hex.empty() || hex.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const std::wstring pair(hex.substr(i, 2));
    wchar_t* end = nullptr;
    const long value = std::wcstol(pair.c_str(), &end, 16);
    if (end != pair.c_str() + 2) return std::nullopt;
    bytes.push_back(static_cast<char>(value));
  }
  return bytes;
}

int Usage() {
  std::fprintf(stderr, "usage: win_probe walk FOLDER\n       win_probe scan [--threads 1|2] HEX_PATTERN FOLDER\n");
  return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::wstring> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  const std::wstring mode = args[0];
  args.erase(args.begin());
  int threads = 1;
  if (mode == L"scan" && args.size() >= 2 && args[0] == L"--threads") {
    threads = _wtoi(args[1].c_str());
    args.erase(args.begin(), args.begin() + 2);
  }
  if (threads != 1 && threads != 2) return Usage();

  Counts counts;
  std::vector<std::wstring> found;
  LARGE_INTEGER start;
  if (mode == L"walk" && args.size() == 1) {
    QueryPerformanceCounter(&start);
    Walk(args[0], counts, nullptr);
  } else if (mode == L"scan" && args.size() == 2) {
    const auto pattern = BytesFromHex(args[0]);
    if (!pattern) return Usage();
    const std::wstring root = args[1];
    const Scanner scanner(*pattern);
    std::mutex found_mutex;
    auto scan = [&](const std::wstring& path, std::vector<char>& buffer) {
      if (!scanner.Holds(path, buffer)) return;
      std::lock_guard lock(found_mutex);
      found.push_back(path.substr(root.size() + 1));
    };
    QueryPerformanceCounter(&start);
    if (threads == 1) {
      std::vector<char> buffer;
      Walk(root, counts, [&](std::wstring path) { scan(path, buffer); });
    } else {
      FileQueue queue;
      std::vector<std::thread> scanners;
      for (int i = 0; i < threads; ++i) {
        scanners.emplace_back([&] {
          std::vector<char> buffer;
          while (const auto path = queue.Pop()) scan(*path, buffer);
        });
      }
      Walk(root, counts, [&](std::wstring path) { queue.Push(std::move(path)); });
      queue.Close();
      for (auto& scanner_thread : scanners) scanner_thread.join();
    }
  } else {
    return Usage();
  }
  const long long elapsed = MicrosecondsSince(start);
  for (const auto& path : found) PrintUtf8Line(path);
  std::fflush(stdout);
  std::fprintf(stderr, "elapsed_us=%lld folders=%lld files=%lld\n", elapsed, counts.folders, counts.files);
  return 0;
}
