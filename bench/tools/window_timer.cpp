// window_timer: times the real window's own search, driving a running Vantrel.exe from outside
// as a person would: the folder box, the text (or hex) box, the subfolder box, then 查找.
//
//   window_timer wait                  waits up to a minute for the window
//   window_timer search [--hex] [--threads N] [--minutes N] FOLDER PATTERN
//                                      searches FOLDER's tree (subfolders ticked; N, one of
//                                      the items of 最大线程, picked there when given) and waits
//                                      for the summary in part 0 of the status bar; prints the rows
//                                      of the result list on stdout (UTF-8), then on stderr
//                                      "summary_ms=N count=N rows=N click_us=N": the window's own
//                                      milliseconds and count, the rows read back, and the time
//                                      from the click to the summary as seen from here
//   window_timer close                 closes the window
//
// Exit status 0, 1 when the window or the summary did not turn up in time or the thread list
// has no item N, 2 on a usage error.
//
// Only messages the system carries between processes for an ANSI and a Unicode window alike
// are sent (WM_SETTEXT, WM_GETTEXT, BM_CLICK, BM_GETCHECK, LVM_GETITEMCOUNT; CB_GETCOUNT,
// CB_GETITEMDATA and CB_SETCURSEL for the thread list, whose items carry their number as item
// data); the list's rows are read through a buffer placed in the window's process, as
// LVM_GETITEMTEXTW needs.

#include <windows.h>
// After windows.h, whose types it uses.
#include <commctrl.h>

#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console_out.h"
#include "control_table.h"
#include "program_controls.h"

namespace {

using vantrel::testing::FindProgramControl;
using vantrel::ui::ControlId;

constexpr std::wstring_view kSummaryStart = L"  搜索完毕，总耗时";
constexpr std::wstring_view kSummaryMiddle = L"毫秒。找到文件总数";

// The top-level window that holds both the find button and the status bar.
HWND FindMainWindow() {
  HWND found = nullptr;
  EnumWindows(
      [](HWND window, LPARAM raw) -> BOOL {
        if (!IsWindowVisible(window)) return TRUE;
        if (FindProgramControl(window, ControlId::按钮_查找) == nullptr) return TRUE;
        if (FindProgramControl(window, ControlId::状态条1) == nullptr) return TRUE;
        *reinterpret_cast<HWND*>(raw) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

HWND WaitForMainWindow() {
  for (int attempt = 0; attempt < 600; ++attempt) {
    if (const HWND main = FindMainWindow()) return main;
    Sleep(100);
  }
  return nullptr;
}

std::wstring TextOf(HWND control) {
  std::wstring text(4096, L'\0');
  const LRESULT length =
      SendMessageW(control, WM_GETTEXT, static_cast<WPARAM>(text.size()), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

void SetText(HWND control, const std::wstring& text) {
  SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void EnsureChecked(HWND button) {
  if (SendMessageW(button, BM_GETCHECK, 0, 0) != BST_CHECKED) SendMessageW(button, BM_CLICK, 0, 0);
}

// Selects the item whose number is `threads`, as a person picking it would leave the list; the
// window reads the selection when 查找 is pressed. False when no item has that number.
bool SelectThreadCount(HWND list, int threads) {
  const auto items = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
  for (int item = 0; item < items; ++item) {
    if (SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(item), 0) != threads) continue;
    return SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(item), 0) == item;
  }
  return false;
}

struct Summary {
  long long milliseconds;
  long long count;
};

// "  搜索完毕，总耗时<ms>毫秒。找到文件总数<n>", or nothing for any other text.
std::optional<Summary> ParseSummary(std::wstring_view text) {
  if (!text.starts_with(kSummaryStart)) return std::nullopt;
  text.remove_prefix(kSummaryStart.size());
  const std::size_t middle = text.find(kSummaryMiddle);
  if (middle == std::wstring_view::npos) return std::nullopt;
  const std::wstring ms(text.substr(0, middle));
  const std::wstring count(text.substr(middle + kSummaryMiddle.size()));
  wchar_t* end = nullptr;
  Summary summary{};
  summary.milliseconds = std::wcstoll(ms.c_str(), &end, 10);
  if (ms.empty() || *end != L'\0') return std::nullopt;
  summary.count = std::wcstoll(count.c_str(), &end, 10);
  if (count.empty() || *end != L'\0') return std::nullopt;
  return summary;
}

// Memory in another process, for the messages whose buffers the system does not carry over.
class RemoteBuffer {
 public:
  RemoteBuffer(HWND window, std::size_t size) : size_(size) {
    DWORD process_id = 0;
    GetWindowThreadProcessId(window, &process_id);
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process_id);
    if (process_ != nullptr) address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
  }
  ~RemoteBuffer() {
    if (address_ != nullptr) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    if (process_ != nullptr) CloseHandle(process_);
  }
  RemoteBuffer(const RemoteBuffer&) = delete;
  RemoteBuffer& operator=(const RemoteBuffer&) = delete;

  bool ok() const { return address_ != nullptr; }
  char* address() const { return static_cast<char*>(address_); }
  bool Write(std::size_t offset, const void* data, std::size_t size) const {
    return WriteProcessMemory(process_, address() + offset, data, size, nullptr) != 0;
  }
  bool Read(std::size_t offset, void* data, std::size_t size) const {
    return ReadProcessMemory(process_, address() + offset, data, size, nullptr) != 0;
  }

 private:
  std::size_t size_;
  HANDLE process_ = nullptr;
  void* address_ = nullptr;
};

// The first column of every row of the result list, or nothing when they cannot be read.
std::optional<std::vector<std::wstring>> ReadRows(HWND list) {
  constexpr int kTextCapacity = 32768;
  const RemoteBuffer remote(list, sizeof(LVITEMW) + kTextCapacity * sizeof(wchar_t));
  if (!remote.ok()) return std::nullopt;
  const auto rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  std::vector<std::wstring> texts;
  std::wstring text(kTextCapacity, L'\0');
  for (int row = 0; row < rows; ++row) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.pszText = reinterpret_cast<wchar_t*>(remote.address() + sizeof(LVITEMW));
    item.cchTextMax = kTextCapacity;
    if (!remote.Write(0, &item, sizeof item)) return std::nullopt;
    const auto length = static_cast<std::size_t>(
        SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(remote.address())));
    if (!remote.Read(sizeof(LVITEMW), text.data(), length * sizeof(wchar_t))) return std::nullopt;
    texts.emplace_back(text.data(), length);
  }
  return texts;
}

struct SearchOptions {
  bool hex = false;
  int threads = 0;  // 0: the list's selection as it is
  DWORD minutes = 30;
};

int Search(HWND main, const SearchOptions& options, const std::wstring& folder, const std::wstring& pattern) {
  const HWND status = FindProgramControl(main, ControlId::状态条1);
  const HWND find = FindProgramControl(main, ControlId::按钮_查找);
  if (options.threads != 0 &&
      !SelectThreadCount(FindProgramControl(main, ControlId::组合框_最大线程组), options.threads)) {
    std::fprintf(stderr, "window_timer: the thread list has no item %d\n", options.threads);
    return 1;
  }
  SetText(FindProgramControl(main, ControlId::编辑框_目录路径), folder);
  if (options.hex) {
    EnsureChecked(FindProgramControl(main, ControlId::单选框_16进制));
    SetText(FindProgramControl(main, ControlId::进制查找框), pattern);
  } else {
    EnsureChecked(FindProgramControl(main, ControlId::单选框_文本));
    SetText(FindProgramControl(main, ControlId::文本查找框), pattern);
  }
  EnsureChecked(FindProgramControl(main, ControlId::选择框_含子目录));
  // An old summary must not pass for this search's (WM_SETTEXT sets a status bar's part 0).
  SetText(status, L"");

  LARGE_INTEGER start;
  QueryPerformanceCounter(&start);
  const DWORD limit_ms = options.minutes * 60 * 1000;
  DWORD_PTR ignored = 0;
  // Today the whole search runs inside the click; should it ever run on after the click
  // returns, the summary and the re-enabled button still mark its end.
  SendMessageTimeoutW(find, BM_CLICK, 0, 0, SMTO_NORMAL, limit_ms, &ignored);
  std::optional<Summary> summary;
  for (;;) {
    summary = ParseSummary(TextOf(status));
    if (summary && IsWindowEnabled(find)) break;
    if (MicrosecondsSince(start) / 1000 > limit_ms) {
      std::fprintf(stderr, "window_timer: no summary within %lu minutes\n", options.minutes);
      return 1;
    }
    Sleep(20);
  }
  const long long click_us = MicrosecondsSince(start);

  const auto rows = ReadRows(FindProgramControl(main, ControlId::超级列表框_结果列表));
  if (!rows) {
    std::fprintf(stderr, "window_timer: could not read the result list's rows\n");
    return 1;
  }
  for (const auto& row : *rows) PrintUtf8Line(row);
  std::fflush(stdout);
  std::fprintf(stderr, "summary_ms=%lld count=%lld rows=%zu click_us=%lld\n", summary->milliseconds, summary->count,
               rows->size(), click_us);
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: window_timer wait | close | search [--hex] [--threads N] [--minutes N] FOLDER PATTERN\n");
  return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::wstring> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  const std::wstring mode = args[0];
  args.erase(args.begin());
  SearchOptions options;
  while (!args.empty() && args[0].starts_with(L"--")) {
    if (args[0] == L"--hex") {
      options.hex = true;
      args.erase(args.begin());
    } else if (args[0] == L"--threads" && args.size() >= 2 && _wtoi(args[1].c_str()) > 0) {
      options.threads = _wtoi(args[1].c_str());
      args.erase(args.begin(), args.begin() + 2);
    } else if (args[0] == L"--minutes" && args.size() >= 2) {
      options.minutes = static_cast<DWORD>(_wtoi(args[1].c_str()));
      args.erase(args.begin(), args.begin() + 2);
    } else {
      return Usage();
    }
  }
  if (!(mode == L"search" ? args.size() == 2 : args.empty())) return Usage();
  if (mode != L"wait" && mode != L"close" && mode != L"search") return Usage();

  const HWND main = WaitForMainWindow();
  if (main == nullptr) {
    std::fprintf(stderr, "window_timer: no Vantrel window appeared\n");
    return 1;
  }
  if (mode == L"close") PostMessageW(main, WM_CLOSE, 0, 0);
  if (mode == L"search") return Search(main, options, args[0], args[1]);
  return 0;
}
