/*
 * Routes the window's control events to their handlers. RaiseClicked, RaiseMenuCommand and
 * RaiseListNotification turn a control id, a menu command id or a list notification into one
 * handler call. HookPressEvents subclasses the two pattern boxes and the result list so that their
 * presses reach handlers before the controls act. Each subclass procedure finds the MainWindow
 * through its reference data, removes itself on WM_NCDESTROY, and passes every message on to
 * DefSubclassProc.
 */
#include "event_bindings.h"

#include <windows.h>
// commctrl.h needs the types of windows.h first.
#include <commctrl.h>

#include "control_table.h"
#include "find_handler.h"
#include "main_window.h"
#include "result_menu.h"
#include "row_copy.h"
#include "settings_handlers.h"

namespace vantrel::ui {
namespace {

// Both pattern boxes share this procedure, so the box's handle picks the handler; the reference
// data is the MainWindow address given by HookPressEvents.
LRESULT CALLBACK PatternBoxProc(HWND box, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR subclass_id,
                                DWORD_PTR window) {
  // Real input never reaches a disabled box; a message sent to it directly must not either.
  if (message == WM_LBUTTONDOWN && IsWindowEnabled(box)) {
    MainWindow& main_window = *reinterpret_cast<MainWindow*>(window);
    if (box == main_window.Control(ControlId::文本查找框)) OnTextBoxPressed(main_window);
    if (box == main_window.Control(ControlId::进制查找框)) OnHexBoxPressed(main_window);
  } else if (message == WM_NCDESTROY) {
    // Removing the subclass as the box is destroyed keeps it from outliving the control; the
    // message still goes on to the default procedure below.
    RemoveWindowSubclass(box, PatternBoxProc, subclass_id);
  }
  return DefSubclassProc(box, message, wparam, lparam);
}

LRESULT CALLBACK ResultListProc(HWND list, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR subclass_id,
                                DWORD_PTR window) {
  // The handler runs before DefSubclassProc, so before the list itself reacts to the right press.
  if (message == WM_RBUTTONDOWN) {
    OnResultRightPressed(*reinterpret_cast<MainWindow*>(window));
  } else if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(list, ResultListProc, subclass_id);
  }
  return DefSubclassProc(list, message, wparam, lparam);
}

}  // namespace

void RaiseClicked(MainWindow& window, int control_id) {
  // An id without a case here, such as a control with no click handler, falls to default and does
  // nothing.
  switch (static_cast<ControlId>(control_id)) {
    case ControlId::按钮_目录:
      OnBrowseClicked(window);
      break;
    case ControlId::选择框_含子目录:
      OnSubfoldersClicked(window);
      break;
    case ControlId::按钮_停止:
      OnStopClicked(window);
      break;
    case ControlId::按钮_查找:
      OnFindClicked(window);
      break;
    case ControlId::单选框_16进制:
      OnHexModeClicked(window);
      break;
    case ControlId::单选框_文本:
      OnTextModeClicked(window);
      break;
    default:
      break;
  }
}

// A command id outside the three MenuCommand values matches no case and is ignored.
void RaiseMenuCommand(MainWindow& window, int command_id) {
  switch (static_cast<MenuCommand>(command_id)) {
    case MenuCommand::kOpenFile:
      OnOpenFileSelected(window);
      break;
    case MenuCommand::kEditFile:
      OnEditFileSelected(window);
      break;
    case MenuCommand::kOpenFolder:
      OnOpenFolderSelected(window);
      break;
  }
}

void RaiseListNotification(MainWindow& window, const NMHDR& header) {
  // NM_CLICK comes after the list has updated its selection, on a row or on empty space.
  if (header.code == static_cast<UINT>(NM_CLICK)) OnResultClicked(window);
  // For LVN_KEYDOWN the header begins an NMLVKEYDOWN, so the cast reads the pressed key from it.
  if (header.code == static_cast<UINT>(LVN_KEYDOWN) &&
      IsCopyKeystroke(reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey)) {
    OnResultCopyPressed(window);
  }
}

void HookPressEvents(MainWindow& window) {
  // The window's address travels as reference data, so the MainWindow object must stay alive as
  // long as these controls exist.
  const auto data = reinterpret_cast<DWORD_PTR>(&window);
  SetWindowSubclass(window.Control(ControlId::文本查找框), PatternBoxProc, 1, data);
  SetWindowSubclass(window.Control(ControlId::进制查找框), PatternBoxProc, 1, data);
  SetWindowSubclass(window.Control(ControlId::超级列表框_结果列表), ResultListProc, 1, data);
}

}  // namespace vantrel::ui
