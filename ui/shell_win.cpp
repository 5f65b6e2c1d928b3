#include <windows.h>
// The shell headers need the types of windows.h first.
#include <shellapi.h>
#include <shlobj.h>

#include <string>

#include "shell_seam.h"
#include "text/text_encoding.h"

namespace vantrel::ui {
namespace {

// The dialog's item identifier belongs to the shell's allocator, not to the C runtime.
class ShellItemId {
 public:
  explicit ShellItemId(LPITEMIDLIST id) : id_(id) {}
  ~ShellItemId() {
    IMalloc* allocator = nullptr;
    if (id_ != nullptr && SUCCEEDED(SHGetMalloc(&allocator))) {
      allocator->Free(id_);
      allocator->Release();
    }
  }
  ShellItemId(const ShellItemId&) = delete;
  ShellItemId& operator=(const ShellItemId&) = delete;
  LPCITEMIDLIST Get() const { return id_; }

 private:
  LPITEMIDLIST id_;
};

// The longest path Windows knows, in UTF-16 units with the terminating zero.
constexpr DWORD kLongestPath = 32768;

class SystemShellImpl final : public Shell {
 public:
  Text BrowseFolder(HWND owner, const Text& title) override {
    wchar_t display_name[MAX_PATH] = {};
    const std::wstring wide_title = WideFromUtf8(title);
    BROWSEINFOW info{};
    info.hwndOwner = owner;
    info.pszDisplayName = display_name;
    info.lpszTitle = wide_title.c_str();
    info.ulFlags = BIF_EDITBOX;
    const ShellItemId picked(SHBrowseForFolderW(&info));
    if (picked.Get() == nullptr) return Text();
    // The Ex form takes a buffer of any size, so a folder deeper than 260 characters is given whole.
    std::wstring path(kLongestPath, L'\0');
    if (!SHGetPathFromIDListEx(picked.Get(), path.data(), kLongestPath, GPFIDL_DEFAULT)) return Text();
    path.resize(path.find(L'\0'));
    return Utf8FromWide(path);
  }

  void Execute(const char* verb, const Text& path) override {
    const std::wstring wide_verb = verb == nullptr ? std::wstring() : WideFromUtf8(verb);
    ShellExecuteW(nullptr, verb == nullptr ? nullptr : wide_verb.c_str(), WideFromUtf8(path).c_str(), nullptr, L"",
                  SW_SHOWNORMAL);
  }

  void TrackMenu(HMENU menu, HWND owner, POINT at) override {
    // Without the foreground the menu would stay open after a click elsewhere; the WM_NULL
    // afterwards is the documented way to let the menu close properly on every version.
    SetForegroundWindow(owner);
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr);
    PostMessageW(owner, WM_NULL, 0, 0);
  }
};

}  // namespace

Shell& SystemShell() {
  static SystemShellImpl shell;
  return shell;
}

}  // namespace vantrel::ui
