#pragma once
// Owners for the window-side handles, on the engine's UniqueHandle: one owner each, copying
// deleted, closed by the function Windows pairs with their creation.

#include <windows.h>
// shellapi.h needs the types of windows.h first.
#include <shellapi.h>

#include "platform/win_handle.h"

namespace vantrel::ui {

// Brushes, pens and fonts we create; stock objects and GetSysColorBrush results are never
// deleted, so they are never put in one of these.
struct GdiObjectTraits {
  using Handle = HGDIOBJ;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle handle) { DeleteObject(handle); }
};
using UniqueGdiObject = UniqueHandle<GdiObjectTraits>;

// DestroyMenu also destroys every submenu still attached to the menu.
struct MenuTraits {
  using Handle = HMENU;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle handle) { DestroyMenu(handle); }
};
using UniqueMenu = UniqueHandle<MenuTraits>;

// The receiver of WM_DROPFILES owns the drop and must release it.
struct DropTraits {
  using Handle = HDROP;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle handle) { DragFinish(handle); }
};
using UniqueDrop = UniqueHandle<DropTraits>;

// Memory for the clipboard, ours until SetClipboardData takes it.
struct GlobalMemoryTraits {
  using Handle = HGLOBAL;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle handle) { GlobalFree(handle); }
};
using UniqueGlobalMemory = UniqueHandle<GlobalMemoryTraits>;

}  // namespace vantrel::ui
