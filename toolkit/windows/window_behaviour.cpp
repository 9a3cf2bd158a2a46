// A window's stacking order, the wait and drag cursors, and the palette
// realized when a window comes to the front.
#include "toolkit/windows/window_behaviour.hpp"

#include "toolkit/windows/bitmaps.hpp"
#include "toolkit/windows/errors.hpp"
#include "toolkit/windows/window_record.hpp"

namespace vk::ts {

using namespace vk::win;

namespace {

struct CursorState {
  HCURSOR hour_glass;
  HWND drag_window;  // the window whose drag shows its drag cursor
  HCURSOR drag_saved;
};
CursorState& C() {
  static CursorState s;
  return s;
}

HCURSOR arrow() { return HCURSOR{static_cast<std::uint32_t>(IDC_ARROW)}; }

}  // namespace

bool set_window_order(HWND window, HWND insert_after, int* stat) {
  InitStat(stat);
  // Only the order changes: a call with position, size and flags all 0
  // would also move the window to the corner and shrink it to nothing.
  if (SetWindowPos(window, insert_after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE)) return true;
  TesselStat(stat, "Unable to SET_WINDOW_ORDER");
  return false;
}

// ---- cursors ------------------------------------------------------------------------------

HCURSOR hour_glass() {
  CursorState& s = C();
  if (!s.hour_glass) s.hour_glass = LoadCursorA(false, "", IDC_WAIT);
  return s.hour_glass;
}

void show_busy_cursor(HWND state, HWND window) {
  if (state) {
    SetCursor(hour_glass());
    return;
  }
  const HWND w = window ? window : get_main_hwnd();
  const HCURSOR c = w ? GetClassCursor(w) : HCURSOR{};
  SetCursor(c ? c : arrow());
}

LRESULT toolkit_set_cursor(HWND h, WPARAM w, LPARAM l) {
  CursorState& s = C();
  if (s.drag_window == h) {
    const WindowData* r = FindWindowData(h);
    if (r && r->drag_cursor) {
      SetCursor(HCURSOR{r->drag_cursor});
      return 1;
    }
  }
  if (waiting_for_paint() == h) {
    SetCursor(hour_glass());
    return 1;
  }
  return DefWindowProcA(h, WM_SETCURSOR, w, l);
}

void show_drag_cursor(HWND window) {
  CursorState& s = C();
  const WindowData* r = FindWindowData(window);
  if (r == nullptr || r->drag_cursor == 0 || s.drag_window) return;
  s.drag_window = window;
  s.drag_saved = SetCursor(HCURSOR{r->drag_cursor});
}

void end_drag_cursor() {
  CursorState& s = C();
  if (!s.drag_window) return;
  SetCursor(s.drag_saved);
  s.drag_window = {};
  s.drag_saved = {};
}

HWND drag_cursor_window() { return C().drag_window; }

// ---- palettes ------------------------------------------------------------------------------

LRESULT QueryNewPalette(HWND h) {
  const WindowData* r = FindWindowData(h);
  PaletteData* own = r ? GetBitmapPalette(r->bitmap) : nullptr;
  // Without a palette of its own a window uses the shared one, which a
  // true-colour display never makes: then there is nothing to realize.
  UINT realized = 0;
  if (own != nullptr) {
    const HDC dc = GetDC(h);
    realized = RealizePalette(dc);
    ReleaseDC(h, dc);
  }
  if (realized > 0 || (own != nullptr && (own->flags & kPaletteChanged))) {
    for (WindowData* o = FirstWindowData(); o; o = NextWindowData(o))
      if (o->window != 0 && GetBitmapPalette(o->bitmap) == own) InvalidateRect(HWND{o->window}, nullptr, true);
    if (own != nullptr) own->flags &= ~kPaletteChanged;
  }
  return static_cast<LRESULT>(realized);
}

void reset_window_behaviour() { C() = CursorState{}; }

namespace {
// The cursor around the error box and modal windows (errors.hpp).
[[maybe_unused]] const bool kErrorHooks = (error_hooks().show_busy_cursor = show_busy_cursor, true);
}  // namespace

}  // namespace vk::ts
