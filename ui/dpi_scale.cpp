#include "dpi_scale.h"

#include <cstdint>

namespace vantrel::ui {
namespace {

// The per-monitor calls exist from Windows 10 1607 on; looked up by name so that the program
// still starts on older systems, where it is system-aware and the system's DPI is every
// window's.
using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiCall = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

template <class Call>
Call User32Call(const char* name) {
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return user32 == nullptr ? nullptr : reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

}  // namespace

int ScaleBetweenDpis(int length, UINT from_dpi, UINT to_dpi) {
  if (from_dpi == 0) return length;
  const int64_t scaled = static_cast<int64_t>(length) * to_dpi;
  const int64_t half = from_dpi / 2;
  return static_cast<int>(scaled >= 0 ? (scaled + half) / from_dpi : -((-scaled + half) / from_dpi));
}

int ScaleToDpi(int length, UINT dpi) { return ScaleBetweenDpis(length, kDesignDpi, dpi); }

RECT ScaledRect(const ControlRow& row, UINT dpi) {
  return {ScaleToDpi(row.x, dpi), ScaleToDpi(row.y, dpi), ScaleToDpi(row.x + row.width, dpi),
          ScaleToDpi(row.y + row.height, dpi)};
}

UINT WindowDpi(HWND window) {
  static const auto get_dpi_for_window = User32Call<GetDpiForWindowCall>("GetDpiForWindow");
  if (get_dpi_for_window != nullptr && window != nullptr) {
    if (const UINT dpi = get_dpi_for_window(window); dpi != 0) return dpi;
  }
  return SystemDpi();
}

UINT SystemDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = screen == nullptr ? 0 : GetDeviceCaps(screen, LOGPIXELSY);
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : kDesignDpi;
}

RECT FrameAtDpi(DWORD style, DWORD ex_style, UINT dpi) {
  static const auto adjust_for_dpi = User32Call<AdjustWindowRectExForDpiCall>("AdjustWindowRectExForDpi");
  RECT frame{};
  if (adjust_for_dpi != nullptr && adjust_for_dpi(&frame, style, FALSE, ex_style, dpi)) return frame;
  // Without the call the metrics are the system DPI's; scaled from there, they are close.
  frame = {};
  AdjustWindowRectEx(&frame, style, FALSE, ex_style);
  const UINT system = SystemDpi();
  const auto at_dpi = [&](LONG edge) { return static_cast<LONG>(ScaleBetweenDpis(edge, system, dpi)); };
  return {at_dpi(frame.left), at_dpi(frame.top), at_dpi(frame.right), at_dpi(frame.bottom)};
}

}  // namespace vantrel::ui
