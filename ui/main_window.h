#pragma once
// The program's one window: its controls, the events they raise and the operations the rest
// of the program performs on them. It holds no logic of its own; the handlers do.

#include <windows.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "control_table.h"
#include "search/result_queue.h"
#include "search/search.h"
#include "text/text.h"
#include "ui_handles.h"
#include "window_host.h"
#include "window_scale.h"

namespace vantrel {
class WorkerPool;
}

namespace vantrel::ui {

class Shell;

inline constexpr wchar_t kMainWindowClassName[] = L"VantrelMainWindow";
inline constexpr int kWindowWidth = 353;
inline constexpr int kWindowHeight = 411;

// The pop-up menu's commands, as WM_COMMAND ids.
enum class MenuCommand : int { kOpenFile = 101, kEditFile, kOpenFolder };

// Rows from other threads (queued_rows.cpp): the wake posted for the first row queued, the
// timer that adds the rows once the list may be redrawn again, and how often it may be.
inline constexpr UINT kRowsQueuedMessage = WM_APP + 1;
inline constexpr UINT_PTR kRowsTimerId = 1;
inline constexpr int64_t kRowsEveryUs = 100000;

class MainWindow {
 public:
  using CreatedHandler = std::function<void(MainWindow&)>;

  // Creates the window centred on the primary screen with every control in its start state,
  // runs on_created once, then shows it. Null when the window cannot be created. Its searches
  // run on `workers`, which outlives it.
  static std::unique_ptr<MainWindow> Create(HINSTANCE instance, Shell& shell, WorkerPool& workers,
                                            const CreatedHandler& on_created);

  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Null once the window has been destroyed.
  HWND Handle() const { return handle_.load(); }
  HWND Control(ControlId id) const;
  Shell& DesktopShell() { return shell_; }
  // The DPI the controls are laid out for (window_scale.h).
  UINT Dpi() const { return scale_.Dpi(); }
  WindowHost& Host() { return host_; }
  // What a search started from this window reports to and runs on.
  SearchServices Services() { return {workers_, host_, host_}; }

  // The operations on the controls; all on the main thread unless said otherwise.
  void SetEnabled(ControlId id, bool enabled);
  void SetBoxBackground(ControlId box, COLORREF colour);
  Text ReadText(ControlId id) const;
  void SetText(ControlId id, const Text& text);
  bool IsChecked(ControlId id) const;
  int32_t SelectedIndex(ControlId list) const;
  void SetPartText(int32_t part, const Text& text);  // a part outside 0 to 1 changes nothing
  int32_t SelectedRow() const;                       // -1 when no row is selected
  Text RowText(int32_t row) const;                   // empty for a row that does not exist
  int32_t CountRows() const;
  int32_t AppendRow(const Text& text);
  // From any thread, without waiting for the main thread (queued_rows.cpp): from the main thread
  // the row is added at once, from another thread it is queued for the main thread. Does
  // nothing once the window is gone.
  void AppendRowFromAnyThread(const Text& text);
  // Adds every queued row now, in one go.
  void AddQueuedRows();
  void ClearRows();  // queued rows included
  void ShowResultMenu();
  HMENU ResultMenu() const;

  // A search runs inside the find handler; closing the window meanwhile stops it and is deferred
  // to its end. BeginSearch (the search's start): Stop enabled, Find disabled, the list emptied,
  // and `stop` is what Stop and closing reach until EndSearch (after the search has returned):
  // the buttons back, and a close asked for meanwhile carried out.
  void BeginSearch(SearchStop& stop);
  void EndSearch();
  // Stops the running search, if any.
  void StopSearch();

  // The folder of the search that listed the rows: the result menu joins a row onto it.
  const Text& ListedFolder() const { return listed_folder_; }
  // Sets it, and returns the one before.
  Text ExchangeListedFolder(Text folder);

 private:
  // A pattern box's background, kept whether the box is enabled or disabled.
  struct BoxBackground {
    ControlId id{};
    COLORREF colour = 0;
    UniqueGdiObject brush;
  };

  MainWindow(HINSTANCE instance, Shell& shell, WorkerPool& workers);
  static LRESULT CALLBACK WindowProc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  bool CreateControls();
  void OnCloseRequested();
  LRESULT ColourFor(HWND control, HDC dc);
  void AddQueuedRowsWhenDue();
  void OnRowsTimer();

  HINSTANCE instance_;
  Shell& shell_;
  WorkerPool& workers_;
  WindowHost host_;
  // Atomic: a worker reads it to carry its row over, while the main thread may clear it.
  std::atomic<HWND> handle_{nullptr};
  std::array<HWND, kControlCount> controls_{};
  UniqueMenu menu_bar_;
  WindowScale scale_;
  std::array<BoxBackground, 2> box_backgrounds_;
  SearchStop* running_stop_ = nullptr;  // while a search runs
  bool close_pending_ = false;
  Text listed_folder_;
  // Rows from the workers, and when they were last added (main thread), so that the list is
  // redrawn at most every kRowsEveryUs.
  DWORD thread_id_ = GetCurrentThreadId();
  ResultQueue queued_rows_;
  std::optional<int64_t> rows_added_us_;
  bool rows_timer_ = false;
};

}  // namespace vantrel::ui
