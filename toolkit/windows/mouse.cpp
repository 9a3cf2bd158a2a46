// Mouse events and drags.
#include "toolkit/windows/mouse.hpp"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "toolkit/windows/errors.hpp"
#include "toolkit/windows/window_behaviour.hpp"
#include "toolkit/windows/marking.hpp"
#include "toolkit/windows/window_record.hpp"

namespace vk::ts {

using namespace vk::win;

namespace {

constexpr std::uint32_t kLeftDrags = 0x878200, kRightDrags = 0x800 | 0x80000 | 0x100000 | 0x200000 | 0x400000 | 0x1000000,
                        kMiddleDrags = 0x400;

struct Watched {
  MouseEventProcedure procedure;
  std::uint32_t mask = 0, cursor = 0;
};

enum Button { kLeft, kRight, kMiddle };

struct Capture {
  HWND window;
  int keys = 0;
  POINT begin, end;
  bool confirmed = false, drawn = false;
  Button button = kLeft;
};

struct MouseState {
  std::map<std::uint32_t, Watched> windows;
  Capture capture;
  int watch_count = 0;
  int drag_x = 0, drag_y = 0;
};
MouseState& S() {
  static MouseState s;
  return s;
}

std::uint32_t drags_of(Button b) { return b == kLeft ? kLeftDrags : b == kRight ? kRightDrags : kMiddleDrags; }
// The drag figure a button's mask asks for: rectangle, line or only the
// end point (marking and moving rectangles follow the end point here).
std::uint32_t figure(Button b, std::uint32_t mask) {
  const std::uint32_t rect = b == kLeft ? kMouseLeftRectangle : kMouseRightRectangle;
  const std::uint32_t line = b == kLeft ? kMouseLeftLine : kMouseRightLine;
  const std::uint32_t mark = b == kLeft ? kMouseLeftMark : kMouseRightMark;
  const std::uint32_t end = b == kLeft ? kMouseLeftEndPoint : kMouseRightEndPoint;
  const std::uint32_t moving = b == kLeft ? kMouseLeftMovingRectangle : kMouseRightMovingRectangle;
  if (b == kMiddle) return 0;
  for (std::uint32_t bit : {rect, line, mark, end, moving})
    if (mask & bit) return bit;
  return 0;
}
std::uint32_t click_of(Button b) { return b == kLeft ? kMouseLeftClick : b == kRight ? kMouseRightClick : kMouseMiddleClick; }

std::array<int, 4> normalised(POINT a, POINT b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The figure between begin and end, drawn (or removed: the same again) in XOR.
void draw_figure(const Capture& c, std::uint32_t fig) {
  if (fig != kMouseLeftRectangle && fig != kMouseRightRectangle && fig != kMouseLeftLine && fig != kMouseRightLine) return;
  HDC dc = GetDC(c.window);
  if (!dc) return;
  const int rop = SetROP2(dc, R2_NOT);
  const HGDIOBJ brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  if (fig == kMouseLeftRectangle || fig == kMouseRightRectangle) {
    const std::array<int, 4> r = normalised(c.begin, c.end);
    Rectangle(dc, r[0], r[1], r[2], r[3]);
  } else {
    MoveToEx(dc, c.begin.x, c.begin.y, nullptr);
    LineTo(dc, c.end.x, c.end.y);
  }
  SelectObject(dc, brush);
  SetROP2(dc, rop);
  ReleaseDC(c.window, dc);
}

void call(HWND window, MouseEvent& e) {
  auto it = S().windows.find(window.id);
  if (it == S().windows.end() || !it->second.procedure) return;
  const MouseEventProcedure p = it->second.procedure;
  p(e);
}

void drag_distance() {
  MouseState& s = S();
  if (s.drag_x > 0) return;
  constexpr int kSmCxDrag = 68, kSmCyDrag = 69;
  s.drag_x = GetSystemMetrics(kSmCxDrag);
  s.drag_y = GetSystemMetrics(kSmCyDrag);
  // The platform's usual distance where it names none.
  if (s.drag_x <= 0) s.drag_x = 4;
  if (s.drag_y <= 0) s.drag_y = 4;
}

}  // namespace

void capture_mouse_events(HWND window, MouseEventProcedure procedure, std::uint32_t mask, std::uint32_t drag_cursor,
                          int* stat) {
  InitStat(stat);
  if (!IsWindow(window)) {
    TesselStat2(stat, "Invalid Window handle in CAPTURE_MOUSE_EVENTS");
    return;
  }
  MouseState& s = S();
  Watched& w = s.windows[window.id];
  const bool watched = (w.mask & kMouseMove) != 0;
  if ((mask & kMouseMove) && !watched) ++s.watch_count;
  if (!(mask & kMouseMove) && watched) --s.watch_count;
  w.mask = mask;
  w.cursor = drag_cursor;
  if (procedure) w.procedure = std::move(procedure);
  if (WindowData* r = FindWindowData(window)) {
    r->mouse_mask = mask;
    r->drag_cursor = drag_cursor;
  }
  if (mask == 0) {
    if (s.capture.window == window) CancelCapture(true);
    s.windows.erase(window.id);
  }
}

void release_mouse_events(HWND window, int* stat) {
  InitStat(stat);
  if (!IsWindow(window)) {
    TesselStat2(stat, "Invalid Window handle in RELEASE_MOUSE_EVENTS");
    return;
  }
  MouseState& s = S();
  auto it = s.windows.find(window.id);
  if (it != s.windows.end()) {
    if (it->second.mask & kMouseMove) --s.watch_count;
    s.windows.erase(it);
  }
  if (WindowData* r = FindWindowData(window)) r->mouse_mask = 0;
  if (s.capture.window == window) CancelCapture(true);
}

void ReportMouseEvent(HWND window, int keys, std::array<int, 2> point, int event) {
  MouseEvent e;
  e.event = event;
  e.point = point;
  e.entity = window;
  e.keys = keys;
  call(window, e);
}

void CancelCapture(bool release) {
  extended_drag_cancel(release);
  MouseState& s = S();
  Capture& c = s.capture;
  end_drag_cursor();
  if (release && c.window) {
    if (GetCapture() == c.window) ReleaseCapture();
    if (c.drawn) {
      auto it = s.windows.find(c.window.id);
      if (it != s.windows.end()) draw_figure(c, figure(c.button, it->second.mask));
    }
  }
  c = Capture{};
}

int mouse_watch_count() { return S().watch_count; }
void reset_mouse_state() { S() = MouseState{}; }

bool mouse_message(HWND h, UINT msg, WPARAM w, LPARAM l) {
  MouseState& s = S();
  auto it = s.windows.find(h.id);
  if (it == s.windows.end()) return false;
  const std::uint32_t mask = it->second.mask;
  const POINT pt{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
  const int keys = static_cast<int>(w & 0xFFFF);
  Capture& c = s.capture;
  auto report = [&](std::uint32_t bit) {
    if (mask & bit) ReportMouseEvent(h, keys, {pt.x, pt.y}, static_cast<int>(bit));
  };
  switch (msg) {
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN: {
      const Button b = msg == WM_LBUTTONDOWN ? kLeft : msg == WM_RBUTTONDOWN ? kRight : kMiddle;
      if (b == kLeft) CancelCapture(true);
      cancel_text_marking();
      if (mask & drags_of(b)) {
        drag_distance();
        CancelCapture(true);
        SetCapture(h);
        c.window = h;
        c.keys = keys;
        c.begin = c.end = pt;
        c.button = b;
      }
      report(b == kLeft ? kMouseLeftDown : b == kRight ? kMouseRightDown : kMouseMiddleDown);
      return true;
    }
    case WM_MOUSEMOVE: {
      stop_drag_scroll(h);
      report(kMouseMove);
      if (c.window != h) return true;
      if (keys != c.keys) {
        CancelCapture(true);
        return true;
      }
      if (!c.confirmed) {
        if (std::abs(pt.x - c.begin.x) < s.drag_x && std::abs(pt.y - c.begin.y) < s.drag_y) return true;
        c.confirmed = true;
        if (figure(c.button, mask)) show_drag_cursor(h);
      }
      const std::uint32_t fig = figure(c.button, mask);
      if (fig & (kMouseLeftMark | kMouseRightMark | kMouseLeftMovingRectangle | kMouseRightMovingRectangle)) {
        // Marking text and moving a rectangle follow the mouse themselves.
        if (!extended_drag_move(h, fig, c.begin, pt, w, l, c.keys, [&](MouseEvent& e) { call(h, e); })) {
          CancelCapture(true);
          return true;
        }
        c.end = pt;
        return true;
      }
      if (c.drawn) draw_figure(c, fig);
      c.end = pt;
      draw_figure(c, fig);
      c.drawn = true;
      return true;
    }
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP: {
      const Button b = msg == WM_LBUTTONUP ? kLeft : msg == WM_RBUTTONUP ? kRight : kMiddle;
      const Capture was = c;
      const bool ours = was.window == h && was.button == b;
      MouseEvent finished;
      finished.entity = h;
      finished.rectangle = normalised(was.begin, was.end);
      if (ours && was.confirmed) extended_drag_end(figure(b, mask), finished);
      if (ours) CancelCapture(true);
      report(b == kLeft ? kMouseLeftUp : b == kRight ? kMouseRightUp : kMouseMiddleUp);
      if (!ours) return true;
      MouseEvent e;
      e.entity = h;
      if (was.confirmed) {
        e.event = static_cast<int>(figure(b, mask));
        e.point = {was.begin.x, was.begin.y};
        e.end = {was.end.x, was.end.y};
        e.entity = finished.entity;
        e.rectangle = finished.rectangle;
        e.keys = was.keys;
        if (e.event != 0) call(h, e);
      } else if (mask & click_of(b)) {
        e.event = static_cast<int>(click_of(b));
        e.point = {pt.x, pt.y};
        e.keys = keys;
        call(h, e);
      }
      return true;
    }
    case WM_LBUTTONDBLCLK: report(kMouseLeftDouble); return true;
    case WM_RBUTTONDBLCLK: report(kMouseRightDouble); return true;
    case WM_MBUTTONDBLCLK: report(kMouseMiddleDouble); return true;
    default:
      return false;
  }
}

}  // namespace vk::ts
