#include "main_window.h"

#include <windows.h>
// commctrl.h needs the types of windows.h first.
#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "control_factory.h"
#include "event_bindings.h"
#include "folder_drop.h"
#include "frame_control.h"
#include "result_menu.h"
#include "text/text_encoding.h"
#include "ui_colours.h"
#include "ui_texts.h"

namespace vantrel::ui {
namespace {

// A fixed frame with a caption, a system menu and a minimise box, but no maximise box.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
// Files dropped on any of its controls come to the window, the nearest parent that accepts them.
constexpr DWORD kWindowExStyle = WS_EX_ACCEPTFILES;
constexpr int kProgramIconId = 1;

bool RegisterMainClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW main_class{};
  if (GetClassInfoExW(instance, kMainWindowClassName, &main_class)) return true;
  main_class.cbSize = sizeof(main_class);
  main_class.lpfnWndProc = procedure;
  main_class.hInstance = instance;
  main_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kProgramIconId));
  main_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  main_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  main_class.lpszClassName = kMainWindowClassName;
  return RegisterClassExW(&main_class) != 0;
}

// Centred on the primary screen; a window larger than the screen keeps its caption on it.
POINT CentredOnPrimaryScreen(SIZE size) {
  return {std::max(0, (GetSystemMetrics(SM_CXSCREEN) - static_cast<int>(size.cx)) / 2),
          std::max(0, (GetSystemMetrics(SM_CYSCREEN) - static_cast<int>(size.cy)) / 2)};
}

}  // namespace

std::unique_ptr<MainWindow> MainWindow::Create(HINSTANCE instance, Shell& shell, WorkerPool& workers,
                                               const CreatedHandler& on_created) {
  INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&classes);
  if (!RegisterFrameClass(instance) || !RegisterMainClass(instance, WindowProc)) return nullptr;

  std::unique_ptr<MainWindow> window(new MainWindow(instance, shell, workers));
  // Sized for the system's DPI, where a new window usually opens. WM_CREATE lays the controls
  // out for the window's own DPI, which is known only once the window exists, and the size
  // follows it: on another monitor's scale, or where the limits Windows sets before WM_CREATE
  // cut a window larger than the screen.
  const SIZE first_size = WindowSizeAtDpi({kWindowWidth, kWindowHeight}, kWindowStyle, kWindowExStyle, SystemDpi());
  const POINT first_place = CentredOnPrimaryScreen(first_size);
  const HWND handle =
      CreateWindowExW(kWindowExStyle, kMainWindowClassName, WideFromUtf8(kCaption).c_str(), kWindowStyle, first_place.x,
                      first_place.y, first_size.cx, first_size.cy, nullptr, nullptr, instance, window.get());
  if (handle == nullptr) return nullptr;
  const SIZE size = MainWindowSizeAtDpi(handle, window->Dpi());
  const POINT place = CentredOnPrimaryScreen(size);
  SetWindowPos(handle, nullptr, place.x, place.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  // Before the window is shown, so no user input can come first.
  if (on_created) on_created(*window);
  ShowWindow(handle, SW_SHOWNORMAL);
  UpdateWindow(handle);
  return window;
}

MainWindow::MainWindow(HINSTANCE instance, Shell& shell, WorkerPool& workers)
    : instance_(instance), shell_(shell), workers_(workers), host_(*this), menu_bar_(CreateResultMenuBar()) {
  box_backgrounds_[0] = {ControlId::文本查找框, kWhite, UniqueGdiObject(CreateSolidBrush(kWhite))};
  box_backgrounds_[1] = {ControlId::进制查找框, kInactiveGrey, UniqueGdiObject(CreateSolidBrush(kInactiveGrey))};
}

MainWindow::~MainWindow() {
  if (const HWND handle = Handle()) DestroyWindow(handle);
}

HWND MainWindow::Control(ControlId id) const {
  const int index = TableIndex(id);
  return index >= 0 && index < kControlCount ? controls_[static_cast<std::size_t>(index)] : nullptr;
}

LRESULT CALLBACK MainWindow::WindowProc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->handle_ = handle;
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(handle, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    // From here on the operations find no window and do nothing.
    SetWindowLongPtrW(handle, GWLP_USERDATA, 0);
    self->handle_ = nullptr;
    self->controls_.fill(nullptr);
    return DefWindowProcW(handle, message, wparam, lparam);
  }
  return self->HandleMessage(message, wparam, lparam);
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  const HWND handle = Handle();
  switch (message) {
    case WM_CREATE:
      if (!CreateControls()) return -1;
      scale_.LayOut(*this, WindowDpi(handle));
      return 0;
    case WM_COMMAND:
      if (lparam != 0) {
        if (HIWORD(wparam) == BN_CLICKED && IsWindowEnabled(reinterpret_cast<HWND>(lparam))) {
          RaiseClicked(*this, LOWORD(wparam));
        }
      } else if (LOWORD(wparam) == IDCANCEL) {
        OnCloseRequested();  // Esc, from whichever control has the focus
      } else if (HIWORD(wparam) == 0) {
        RaiseMenuCommand(*this, LOWORD(wparam));
      }
      return 0;
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(lparam);
      if (header.hwndFrom == Control(ControlId::超级列表框_结果列表)) RaiseListNotification(*this, header);
      return 0;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
      return ColourFor(reinterpret_cast<HWND>(lparam), reinterpret_cast<HDC>(wparam));
    case WM_SIZE:
      SendMessageW(Control(ControlId::状态条1), WM_SIZE, 0, 0);  // the bar docks itself
      return 0;
    case kRowsQueuedMessage:
      AddQueuedRowsWhenDue();
      return 0;
    case WM_TIMER:
      if (wparam != kRowsTimerId) return DefWindowProcW(handle, message, wparam, lparam);
      OnRowsTimer();
      return 0;
    case WM_GETMINMAXINFO:
      scale_.AllowWholeSize(handle, *reinterpret_cast<MINMAXINFO*>(lparam));
      return 0;
    case WM_DPICHANGED:
      scale_.FollowDpiChange(*this, LOWORD(wparam), reinterpret_cast<const RECT*>(lparam));
      return 0;
    case kGetDpiScaledSizeMessage: {
      auto* size = reinterpret_cast<SIZE*>(lparam);
      const auto dpi = static_cast<UINT>(wparam);
      if (size == nullptr || !IsFollowedDpi(dpi)) return FALSE;
      *size = MainWindowSizeAtDpi(handle, dpi);
      return TRUE;
    }
    case WM_DROPFILES:
      OnFilesDropped(*this, reinterpret_cast<HDROP>(wparam));
      return 0;
    case WM_CLOSE:
      OnCloseRequested();
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(handle, message, wparam, lparam);
  }
}

bool MainWindow::CreateControls() {
  const HWND handle = Handle();
  // Window-level controls first, in table order, then the frames' controls in table order:
  // each container's children then stack in the table's order.
  for (const bool in_frames : {false, true}) {
    for (const ControlRow& row : ControlTable()) {
      if ((row.container != kMainWindow) != in_frames) continue;
      const HWND parent = in_frames ? Control(row.container) : handle;
      const HWND control = CreateControl(row, parent, instance_);
      if (control == nullptr) return false;
      controls_[static_cast<std::size_t>(TableIndex(row.id))] = control;
    }
  }
  HookPressEvents(*this);
  return true;
}

void MainWindow::OnCloseRequested() {
  if (running_stop_ != nullptr) {
    // The search ends its files at their next chunk; the window goes when the search has
    // returned, so nothing writes to a control that no longer exists.
    running_stop_->Request();
    close_pending_ = true;
    return;
  }
  if (const HWND handle = Handle()) DestroyWindow(handle);
}

void MainWindow::BeginSearch(SearchStop& stop) {
  running_stop_ = &stop;
  SetEnabled(ControlId::按钮_停止, true);
  SetEnabled(ControlId::按钮_查找, false);
  ClearRows();
}

void MainWindow::EndSearch() {
  running_stop_ = nullptr;
  SetEnabled(ControlId::按钮_停止, false);
  SetEnabled(ControlId::按钮_查找, true);
  if (close_pending_) {
    close_pending_ = false;
    OnCloseRequested();
  }
}

void MainWindow::StopSearch() {
  if (running_stop_ != nullptr) running_stop_->Request();
}

Text MainWindow::ExchangeListedFolder(Text folder) { return std::exchange(listed_folder_, std::move(folder)); }

LRESULT MainWindow::ColourFor(HWND control, HDC dc) {
  const auto id = static_cast<ControlId>(GetDlgCtrlID(control));
  SetTextColor(dc, kBlack);
  for (const BoxBackground& box : box_backgrounds_) {
    if (box.id == id && control == Control(id)) {
      SetBkColor(dc, box.colour);
      return reinterpret_cast<LRESULT>(box.brush.Get());
    }
  }
  // The two frame captions lie on the window itself; everything else sits on a white frame.
  if (id == ControlId::标签1 || id == ControlId::标签4) {
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
  }
  SetBkColor(dc, kWhite);
  return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
}

}  // namespace vantrel::ui
