// The progress bar ("msctls_progress32"): a range, a position in it and a
// step.  The bar is filled from its start (the bottom with PBS_VERTICAL) to
// the position, in blocks two thirds as long as the bar is thick with
// 2-pixel gaps, or smoothly with PBS_SMOOTH.  PBM_STEPIT past the end
// starts over from the beginning (before the start: from the end); every
// other move stops at the ends.  Sums are worked in 64 bits.
#include <algorithm>
#include <cstdint>

#include "platform/win/win_controls_internal.hpp"
#include "platform/win/win_internal.hpp"
#include "platform/win/win_range.hpp"

namespace vk::win::detail {

namespace {

struct Progress {
  int min = 0, max = 100, pos = 0, step = 10;
  COLORREF bar = CLR_DEFAULT, back = CLR_DEFAULT;
};
ControlRecords<Progress>& progresses() {
  static ControlRecords<Progress> r;
  return r;
}

int clamp_pos(const Progress& p, long long v) {
  return static_cast<int>(std::clamp<long long>(v, std::min(p.min, p.max), std::max(p.min, p.max)));
}

// The position after one step: past the end the count starts over from
// the beginning (a step of 30 from 90 in 0..100 gives 20).
int stepped(const Progress& p) {
  const long long lo = std::min(p.min, p.max), hi = std::max(p.min, p.max);
  const long long span = hi - lo;
  long long v = static_cast<long long>(p.pos) + p.step;
  if (span == 0) return static_cast<int>(lo);
  if (v > hi) v = lo + (v - lo) % span;
  else if (v < lo) v = hi - (lo - v) % span;
  return static_cast<int>(v);
}

LRESULT range_word(const Progress& p) {
  return MAKELRESULT(p.min, p.max);
}

void paint(HWND h, const Progress& p) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(h, ps);
  RECT r;
  GetClientRect(h, r);
  fill_solid(dc, r, p.back == CLR_DEFAULT ? GetSysColor(COLOR_BTNFACE) : p.back);
  const bool vert = (GetWindowStyle(h) & PBS_VERTICAL) != 0;
  // One pixel of background round the bar.
  const RECT in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  const int length = vert ? in.bottom - in.top : in.right - in.left;
  const int thickness = vert ? in.right - in.left : in.bottom - in.top;
  const long long span = static_cast<long long>(p.max) - p.min;
  if (length > 0 && thickness > 0 && span != 0) {
    const long long at = static_cast<long long>(clamp_pos(p, p.pos)) - p.min;
    const int filled = static_cast<int>(at * length / span);
    const COLORREF colour = p.bar == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : p.bar;
    // The piece [a, b) of the bar, counted from its start.
    auto piece = [&](int a, int b) {
      b = std::min(b, length);
      if (b <= a) return;
      fill_solid(dc, vert ? RECT{in.left, in.bottom - b, in.right, in.bottom - a} : RECT{in.left + a, in.top, in.left + b, in.bottom},
                 colour);
    };
    if (GetWindowStyle(h) & PBS_SMOOTH) {
      piece(0, filled);
    } else {
      const int block = std::max(thickness * 2 / 3, 1), gap = 2;
      for (int a = 0; a < filled; a += block + gap) piece(a, a + block);
    }
  }
  EndPaint(h, ps);
  draw_child_border(h);
}

LRESULT progress_proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_NCDESTROY) {
    progresses().erase(h);
    return 0;
  }
  auto pr = progresses().get(h);
  if (!pr) pr = progresses().make(h);
  Progress& p = *pr;
  auto moved = [&](int old) {
    if (p.pos != old) InvalidateRect(h, nullptr, true);
    return static_cast<LRESULT>(old);
  };
  switch (msg) {
    case PBM_SETRANGE: case PBM_SETRANGE32: {
      const LRESULT old = range_word(p);
      if (msg == PBM_SETRANGE) {
        p.min = LOWORD(static_cast<std::uintptr_t>(l));
        p.max = HIWORD(static_cast<std::uintptr_t>(l));
      } else {
        p.min = wparam_int(w);
        p.max = lparam_int(l);
      }
      p.pos = clamp_pos(p, p.pos);
      InvalidateRect(h, nullptr, true);
      return old;
    }
    case PBM_GETRANGE:
      if (l != 0) {
        auto* out = reinterpret_cast<PBRANGE*>(l);
        out->iLow = p.min;
        out->iHigh = p.max;
      }
      return w != 0 ? p.min : p.max;
    case PBM_SETPOS: {
      const int old = p.pos;
      p.pos = clamp_pos(p, wparam_int(w));
      return moved(old);
    }
    case PBM_DELTAPOS: {
      const int old = p.pos;
      p.pos = clamp_pos(p, static_cast<long long>(p.pos) + wparam_int(w));
      return moved(old);
    }
    case PBM_SETSTEP: {
      const int old = p.step;
      p.step = wparam_int(w);
      return old;
    }
    case PBM_STEPIT: {
      const int old = p.pos;
      p.pos = stepped(p);
      return moved(old);
    }
    case PBM_GETPOS:
      return p.pos;
    case PBM_SETBARCOLOR: case PBM_SETBKCOLOR: {
      COLORREF& c = msg == PBM_SETBARCOLOR ? p.bar : p.back;
      const COLORREF old = c;
      c = static_cast<COLORREF>(l);
      InvalidateRect(h, nullptr, true);
      return static_cast<LRESULT>(old);
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      paint(h, p);
      return 0;
    default:
      return DefWindowProcA(h, msg, w, l);
  }
}

}  // namespace

void register_progress_class() {
  progresses().clear();
  WNDCLASS c;
  c.lpszClassName = PROGRESS_CLASS;
  c.lpfnWndProc = progress_proc;
  RegisterClassA(c);
}

}  // namespace vk::win::detail
