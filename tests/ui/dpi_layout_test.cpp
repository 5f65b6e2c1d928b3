// The window on a scaled display: every length of the 96-DPI design scaled to the window's DPI.
// The Wine prefix's DPI (LogPixels) is the display's; the suite runs once per prefix DPI, and
// VANTREL_TEST_DPI names the DPI the window must find (96 when unset).
//
// The rule checked, written here on its own: a length L becomes round(L x dpi / 96), halves
// away from zero; a rectangle's four edges are scaled, not its size.

#include <windows.h>
// commctrl.h needs the types of windows.h first.
#include <commctrl.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "dpi_scale.h"
#include "ui_colours.h"
#include "window_fixture.h"

namespace vantrel::testing {
namespace {

using enum ControlId;

int Scaled(int length, UINT dpi) { return static_cast<int>((static_cast<long long>(length) * dpi + 48) / 96); }

// A font height (negative: the character height) from one DPI to another, by the same rule.
LONG ScaledHeight(LONG height, UINT from_dpi, UINT to_dpi) {
  const long long magnitude =
      (static_cast<long long>(height < 0 ? -height : height) * to_dpi + from_dpi / 2) / from_dpi;
  return static_cast<LONG>(height < 0 ? -magnitude : magnitude);
}

UINT PrefixDpi() {
  const char* value = std::getenv("VANTREL_TEST_DPI");
  return value == nullptr ? 96 : static_cast<UINT>(std::atoi(value));
}

UINT ScreenDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return static_cast<UINT>(dpi);
}

LONG StockFontHeight() {
  LOGFONTW font{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
  return font.lfHeight;
}

// The per-monitor calls, which the headers declare only for newer targets than the program's.
template <class Call>
Call User32Call(const char* name) {
  return reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

UINT SystemsDpiForWindow(HWND window) {
  const auto get_dpi_for_window = User32Call<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
  return get_dpi_for_window == nullptr ? 0 : get_dpi_for_window(window);
}

// The window frame's thickness at a DPI, as Windows reports it.
SIZE FrameSize(HWND window, UINT dpi) {
  const auto adjust = User32Call<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
  RECT frame{};
  if (adjust != nullptr) {
    adjust(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
           static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)), dpi);
  }
  return {frame.right - frame.left, frame.bottom - frame.top};
}

using Place = std::array<LONG, 4>;  // left, top, right, bottom

RECT ExpectedRect(const ui::ControlRow& row, UINT dpi) {
  return {Scaled(row.x, dpi), Scaled(row.y, dpi), Scaled(row.x + row.width, dpi), Scaled(row.y + row.height, dpi)};
}

class ScaledDisplayTest : public WindowTest {
 protected:
  HWND Container(const ui::ControlRow& row) const {
    return row.container == ui::kMainWindow ? Main() : Control(row.container);
  }

  // The control's rectangle in its container's client area.
  RECT PlaceOf(const ui::ControlRow& row) const {
    RECT place{};
    GetWindowRect(Control(row.id), &place);
    MapWindowPoints(nullptr, Container(row), reinterpret_cast<POINT*>(&place), 2);
    return place;
  }

  // Every control, its font, the frames' outline, the lists' height and the status bar, as the
  // design scaled to dpi. `when` names the moment in a failure.
  void ExpectLaidOutFor(UINT dpi, const std::string& when) const {
    SCOPED_TRACE(when + " at " + std::to_string(dpi) + " DPI");
    EXPECT_EQ(window->Dpi(), dpi);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(Control(文本查找框), WM_GETFONT, 0, 0));
    LOGFONTW font_form{};
    ASSERT_NE(GetObjectW(font, sizeof(font_form), &font_form), 0);
    EXPECT_EQ(font_form.lfHeight, ScaledHeight(StockFontHeight(), ScreenDpi(), dpi)) << "the GUI font made for the DPI";
    if (dpi == ScreenDpi()) {
      EXPECT_EQ(font, GetStockObject(DEFAULT_GUI_FONT)) << "the stock font is the system DPI's own";
    }

    for (const ui::ControlRow& row : ui::ControlTable()) {
      const std::string name = std::to_string(static_cast<int>(row.id)) + " " + row.text;
      if (row.kind != ui::ControlKind::kFrame) {
        EXPECT_EQ(SendMessageW(Control(row.id), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font)) << name;
      }
      if (row.kind == ui::ControlKind::kStatusBar) continue;
      const RECT expected = ExpectedRect(row, dpi);
      const RECT actual = PlaceOf(row);
      EXPECT_EQ(actual.left, expected.left) << name;
      EXPECT_EQ(actual.top, expected.top) << name;
      EXPECT_EQ(actual.right, expected.right) << name;
      if (row.kind == ui::ControlKind::kDropDownList) {
        // Collapsed, a list is as tall as its field; its height is the room for the field and
        // the opened list together.
        RECT dropped{};
        SendMessageW(Control(row.id), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        const LONG room = (dropped.bottom - dropped.top) + (actual.bottom - actual.top);
        EXPECT_EQ(room, expected.bottom - expected.top) << name << ": the room for the field and the opened list"
                                                        << " (dropped " << dropped.top << "-" << dropped.bottom
                                                        << ", field " << actual.top << "-" << actual.bottom << ")";
      } else {
        EXPECT_EQ(actual.bottom, expected.bottom) << name;
      }
    }

    EXPECT_EQ(SendMessageW(Control(超级列表框_结果列表), LVM_GETCOLUMNWIDTH, 0, 0), Scaled(128, dpi))
        << "the result list's columns";

    const int outline = Scaled(1, dpi);
    for (const ControlId frame : {外形框1, 外形框2, 外形框3}) {
      const Snapshot pixels(Control(frame));
      for (int inset = 0; inset < outline; ++inset) {
        EXPECT_EQ(pixels.At(inset, inset), ui::kFrameGreen) << static_cast<int>(frame) << " inset " << inset;
        EXPECT_EQ(pixels.At(pixels.Width() - 1 - inset, pixels.Height() / 2), ui::kFrameGreen)
            << static_cast<int>(frame) << " right edge, inset " << inset;
      }
      EXPECT_EQ(pixels.At(outline, outline), ui::kWhite) << static_cast<int>(frame) << ": inside the outline";
    }

    const HWND bar = Control(状态条1);
    RECT client{};
    RECT bar_place{};
    GetClientRect(Main(), &client);
    GetWindowRect(bar, &bar_place);
    MapWindowPoints(nullptr, Main(), reinterpret_cast<POINT*>(&bar_place), 2);
    EXPECT_EQ(bar_place.left, 0);
    EXPECT_EQ(bar_place.right, client.right);
    EXPECT_EQ(bar_place.bottom, client.bottom);
    int edges[2] = {};
    SendMessageW(bar, SB_GETPARTS, 2, reinterpret_cast<LPARAM>(edges));
    EXPECT_EQ(edges[0], Scaled(ui::kStatusPart0Right, dpi));
  }

  // The window's client area is its 96-DPI one scaled.
  void ExpectWindowSizedFor(UINT dpi) const {
    const SIZE design_frame = FrameSize(Main(), 96);
    const SIZE frame = FrameSize(Main(), dpi);
    RECT bounds{};
    GetWindowRect(Main(), &bounds);
    EXPECT_EQ(bounds.right - bounds.left, Scaled(353 - design_frame.cx, dpi) + frame.cx) << dpi << " DPI";
    EXPECT_EQ(bounds.bottom - bounds.top, Scaled(411 - design_frame.cy, dpi) + frame.cy) << dpi << " DPI";
  }

  void ChangeDpi(UINT dpi, RECT suggested) {
    SendMessageW(Main(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
  }

  std::vector<Place> Places() const {
    std::vector<Place> places;
    for (const ui::ControlRow& row : ui::ControlTable()) {
      const RECT place = PlaceOf(row);
      places.push_back({place.left, place.top, place.right, place.bottom});
    }
    return places;
  }

  Place Bounds() const {
    RECT bounds{};
    GetWindowRect(Main(), &bounds);
    return {bounds.left, bounds.top, bounds.right, bounds.bottom};
  }
};

TEST_F(ScaledDisplayTest, OpensLaidOutForTheDisplaysDpi) {
  const UINT dpi = PrefixDpi();
  ASSERT_EQ(SystemsDpiForWindow(Main()), dpi) << "the Wine prefix's LogPixels";
  ExpectLaidOutFor(dpi, "at start");
  ExpectWindowSizedFor(dpi);
  RECT bounds{};
  GetWindowRect(Main(), &bounds);
  EXPECT_EQ(bounds.left, std::max(0L, (GetSystemMetrics(SM_CXSCREEN) - (bounds.right - bounds.left)) / 2));
  EXPECT_EQ(bounds.top, std::max(0L, (GetSystemMetrics(SM_CYSCREEN) - (bounds.bottom - bounds.top)) / 2))
      << "centred, the caption kept on a screen smaller than the window";
}

// Windows sends WM_DPICHANGED when the window moves to a monitor of another scale; Wine has one
// monitor whose scale never changes, so the test sends it as Windows would.
TEST_F(ScaledDisplayTest, FollowsAMoveToAMonitorOfAnotherScale) {
  const UINT start = window->Dpi();
  const std::vector<Place> start_places = Places();
  const auto start_font = SendMessageW(Control(标签1), WM_GETFONT, 0, 0);
  for (const UINT dpi : {96u, 120u, 144u, 192u, 72u}) {
    if (dpi == start) continue;
    ChangeDpi(dpi, {40, 30, 41, 31});
    ExpectLaidOutFor(dpi, "after a change");
    ExpectWindowSizedFor(dpi);
    RECT bounds{};
    GetWindowRect(Main(), &bounds);
    EXPECT_EQ(bounds.left, 40) << "at the place suggested";
    EXPECT_EQ(bounds.top, 30);

    SIZE asked{};
    EXPECT_TRUE(SendMessageW(Main(), ui::kGetDpiScaledSizeMessage, dpi, reinterpret_cast<LPARAM>(&asked)));
    EXPECT_EQ(asked.cx, bounds.right - bounds.left) << "the size Windows is told before the move";
    EXPECT_EQ(asked.cy, bounds.bottom - bounds.top);
  }
  ChangeDpi(start, {40, 30, 41, 31});
  ExpectLaidOutFor(start, "back");
  EXPECT_EQ(Places(), start_places) << "back to the very same places";
  EXPECT_EQ(SendMessageW(Control(标签1), WM_GETFONT, 0, 0), start_font);
}

TEST_F(ScaledDisplayTest, AFaultyDpiChangeChangesNothing) {
  const UINT start = window->Dpi();
  const std::vector<Place> places = Places();
  const Place bounds = Bounds();
  ChangeDpi(0, {0, 0, 10, 10});
  ChangeDpi(5000, {0, 0, 10, 10});
  SendMessageW(Main(), WM_DPICHANGED, MAKEWPARAM(144, 144), 0);
  SIZE asked{};
  EXPECT_FALSE(SendMessageW(Main(), ui::kGetDpiScaledSizeMessage, 0, reinterpret_cast<LPARAM>(&asked)));
  EXPECT_FALSE(SendMessageW(Main(), ui::kGetDpiScaledSizeMessage, 144, 0));
  EXPECT_EQ(window->Dpi(), start);
  EXPECT_EQ(Places(), places);
  EXPECT_EQ(Bounds(), bounds);
}

// The rule on its own, at the values where rounding decides.
TEST(ScaleToDpiTest, RoundsHalvesAwayFromZero) {
  struct Case {
    int length;
    UINT dpi;
    int expected;
  };
  const Case cases[] = {{1, 96, 1},      {1, 120, 1}, {1, 144, 2},   {1, 192, 2},     {3, 144, 5}, {2, 120, 3},
                        {331, 144, 497}, {7, 120, 9}, {-1, 144, -2}, {-12, 120, -15}, {0, 192, 0}, {450, 120, 563}};
  for (const Case& c : cases) {
    EXPECT_EQ(ui::ScaleToDpi(c.length, c.dpi), c.expected) << c.length << " at " << c.dpi << " DPI";
  }
}

}  // namespace
}  // namespace vantrel::testing
