/*
 * Copies the selected row's whole path to the clipboard as UTF-16 text on Ctrl+C in the result
 * list. The text goes into movable global memory first; only then is the clipboard opened by
 * OpenedClipboard, which retries briefly and closes it when it goes out of scope.
 */
#include "row_copy.h"

#include <cstring>
#include <optional>
#include <string>

#include "main_window.h"
#include "result_menu.h"
#include "text/text_encoding.h"
#include "ui_handles.h"

namespace vantrel::ui {
namespace {

// Another program may hold the clipboard for a moment (clipboard managers read each change);
// a few short tries get past that without the user noticing.
constexpr int kOpenTries = 5;
constexpr DWORD kOpenRetryMs = 10;

class OpenedClipboard {
 public:
  explicit OpenedClipboard(HWND owner) {
    // At most five tries with four 10 ms sleeps between them, so a busy clipboard costs about 40
    // ms before giving up.
    for (int attempt = 0; attempt < kOpenTries && !open_; ++attempt) {
      if (attempt > 0) Sleep(kOpenRetryMs);
      open_ = OpenClipboard(owner) != FALSE;
    }
  }
  ~OpenedClipboard() {
    if (open_) CloseClipboard();
  }
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;
  bool IsOpen() const { return open_; }

 private:
  bool open_ = false;
};

bool IsDown(int virtual_key) { return (GetKeyState(virtual_key) & 0x8000) != 0; }

}  // namespace

bool IsCopyKeystroke(WORD virtual_key) { return virtual_key == 'C' && IsDown(VK_CONTROL) && !IsDown(VK_MENU); }

void OnResultCopyPressed(MainWindow& window) {
  if (const std::optional<Text> path = SelectedRowPath(window)) PutTextOnClipboard(window.Handle(), *path);
}

bool PutTextOnClipboard(HWND owner, const Text& text) {
  const std::wstring wide = WideFromUtf8(text);
  // The count includes the terminating zero: "ab" gives (2 + 1) × 2 = 6 bytes.
  const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  UniqueGlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
  if (!memory) return false;
  void* const target = GlobalLock(memory.Get());
  if (target == nullptr) return false;
  std::memcpy(target, wide.c_str(), bytes);
  GlobalUnlock(memory.Get());

  const OpenedClipboard clipboard(owner);
  // On a failure from here the clipboard is closed first, then the memory is freed by its owner.
  if (!clipboard.IsOpen() || !EmptyClipboard()) return false;
  if (SetClipboardData(CF_UNICODETEXT, memory.Get()) == nullptr) return false;
  memory.Release();  // the system's now
  return true;
}

}  // namespace vantrel::ui
