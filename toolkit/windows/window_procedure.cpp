#include "toolkit/windows/window_procedure.hpp"

#include <algorithm>
#include <string>

#include "toolkit/windows/autopaint.hpp"
#include "toolkit/windows/boxes.hpp"
#include "toolkit/windows/errors.hpp"
#include "toolkit/windows/help.hpp"
#include "toolkit/windows/input_line.hpp"
#include "toolkit/windows/marking.hpp"
#include "toolkit/windows/menus.hpp"
#include "toolkit/windows/mouse.hpp"
#include "toolkit/windows/scroll_file.hpp"
#include "toolkit/windows/status_bar.hpp"
#include "toolkit/windows/text_windows.hpp"
#include "toolkit/windows/toolbar.hpp"
#include "toolkit/windows/window_behaviour.hpp"

namespace vk::ts {

using namespace vk::win;

namespace {

ControlHook g_control;

struct ProcedureState {
  MessageFilters filters;
  WindowCallback window_callback;
  DialogCallback dialog_callback;
  HWND focus;
};
ProcedureState& S() {
  static ProcedureState s;
  return s;
}

bool keyboard(UINT m) { return m >= WM_KEYDOWN && m <= 0x0108; }

void window_event(WindowData& r, HWND h, unsigned event) {
  if (r.window_procedure) r.window_procedure(h, event, 0, 0);
}

}  // namespace

MessageFilters& message_filters() { return S().filters; }
void set_window_callback(WindowCallback hook) { S().window_callback = std::move(hook); }
void remove_window_callback() { S().window_callback = nullptr; }
void set_dialog_callback(DialogCallback hook) { S().dialog_callback = std::move(hook); }
void remove_dialog_callback() { S().dialog_callback = nullptr; }
const DialogCallback& dialog_callback() { return S().dialog_callback; }
HWND focus_window() { return S().focus; }
void reset_window_procedure() { S() = ProcedureState{}; reset_window_behaviour(); }

void set_ts_control(ControlHook hook) { g_control = std::move(hook); }
bool ts_control(int code, HWND window, std::uintptr_t w, std::intptr_t l) {
  return g_control ? g_control(code, window, w, l) : false;
}


bool destroy_window(HWND window, int* stat) {
  InitStat(stat);
  if (window.id == 0 || window.id == 0xFFFFFFFFu) return true;
  SendMessageA(window, WM_CLOSE, 0, 0);
  return true;
}

void DeleteWindowData(HWND window) {
  WindowData* r = FindWindowData(window);
  if (r == nullptr) return;
  help_window_destroyed(window);
  forget_toolbar(window);
  while (r->first_box != 0) {
    const std::uint32_t b = r->first_box;
    if (BoxData* box = find_box(b)) release_box(*box);
    if (DeleteFromList(r->first_box, b) == 0) break;
    free_box(b);
  }
  if ((r->flags & 0x10) && r->bitmap != 0) {
    DeleteObjectData(r->bitmap);
    DeleteObject(HGDIOBJ{r->bitmap});
    r->bitmap = 0;
  }
  r->autopaint = AutopaintRecord{};
  FinishFile(nullptr, r->scroll);
  r->scroll = ScrollView{};
  FreeWindowData(*r);
}


// ---- the loops --------------------------------------------------------------------------

void dispatch_message(MSG& m) {
  // The modeless dialog, then the accelerators, take what is theirs.
  if (S().filters.modeless_dialog && S().filters.modeless_dialog(m)) return;
  if (translate_accelerator(m)) return;
  TranslateMessage(m);
  DispatchMessageA(m);
}

int tessel_loop() {
  MSG m;
  while (GetMessageA(m)) dispatch_message(m);
  return static_cast<int>(m.wParam);
}

bool process_messages() {
  MSG m;
  // Posted messages first, then the paints and timers that are due.
  while (PeekMessageA(m, {}, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));
      return false;
    }
    dispatch_message(m);
  }
  return true;
}

bool PROCESS_WINDOW_MESSAGES(HWND window) {
  MSG m;
  while (PeekMessageA(m, window, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));
      return false;
    }
    dispatch_message(m);
  }
  return true;
}

bool IsQuitPending() {
  MSG m;
  return PeekMessageA(m, {}, PM_NOREMOVE) && m.message == WM_QUIT;
}

bool WAIT_FOR_INPUT() {
  MSG m;
  while (PeekMessageA(m, {}, PM_NOREMOVE) && keyboard(m.message)) {
    PeekMessageA(m, {}, PM_REMOVE);
    dispatch_message(m);
  }
  return true;
}

// ---- commands and the end --------------------------------------------------------------------

std::intptr_t ProcessUserCommand(HWND h, unsigned message, std::uintptr_t w, std::intptr_t l) {
  restore_waiter(h, h);  // busy: the wait cursor shows
  const int code = static_cast<int>(w & 0xFFFF);
  const bool handled = ts_control(code, h, w, l);
  restore_waiter({}, h);  // the class cursor again
  if (handled) return 0;
  switch (code) {
    case 0x4001: SendMessageA(get_main_hwnd(), WM_CLOSE, 0, 0); return 0;
    case 0x4002: help_on_help(h); return 0;
    // The tool command, nothing, and the copy of a text window: the tool
    // and the copy are empty routines of the module.
    case 0x4003: case 0x4004: case 0x4005: return 0;
    default: return DefWindowProcA(h, message, w, l);
  }
}

void ProcessDestroyMsg(HWND h) {
  if (h == get_main_hwnd()) {
    KillSecondTimer(h);
    KillMinuteTimer(h);
    for (WindowData* o = FirstWindowData(); o; o = NextWindowData(o))
      if (o->window != h.id && IsWindow(HWND{o->window})) DestroyWindow(HWND{o->window});
    DeleteWindowData(h);
    std::uint32_t words[4];
    while (c_get_object_data(words, 1) == 1) {
      DeleteObjectData(words[0]);
      DeleteObject(HGDIOBJ{words[0]});
    }
    destroy_accelerators();
    PostQuitMessage(0);
  } else {
    DeleteWindowData(h);
  }
}

// ---- the window procedure ----------------------------------------------------------------------

std::intptr_t TesselProc(HWND h, unsigned msg, std::uintptr_t w, std::intptr_t l) {
  if (S().window_callback) {
    std::intptr_t result = 0;
    if (S().window_callback(h, msg, w, l, result) != 0) return result;
  }
  WindowData* r = FindWindowData(h);
  switch (msg) {
    case WM_DESTROY:
      ProcessDestroyMsg(h);
      return 0;
    case WM_MOVE:
      if (r) window_event(*r, h, 0x405);
      return 0;
    case WM_SIZE:
      if (r == nullptr || (r->flags & 0x4)) return 0;
      if (GetCapture() == h) ReleaseCapture();
      window_event(*r, h, static_cast<unsigned>(w));
      S().focus = h;
      size_toolbar(h);
      InvalidateRect(h, nullptr, true);
      SetBoxSizes(h);
      if ((r = FindWindowData(h)) == nullptr) return 0;
      if (r->paint_code & 0x1800) r->scroll.flags |= 0x10;
      if (h == get_main_hwnd()) SetStatusBarSize(h);
      if (r->paint_code & 0x1000) SetBitmapScrollbars(*r);
      return 0;
    case WM_SETFOCUS:
      S().focus = h;
      if (r) window_event(*r, h, 0x406);
      if (h == get_main_hwnd()) PaintStatusBarOnly(h);
      return DefWindowProcA(h, msg, w, l);
    case WM_KILLFOCUS:
      if (r) window_event(*r, h, 0x407);
      return DefWindowProcA(h, msg, w, l);
    case WM_PAINT:
      if (PaintWindow(h) == 0) return DefWindowProcA(h, msg, w, l);
      return 0;
    case WM_CLOSE:
      if (r && r->close_procedure && !r->close_procedure(h)) return 0;
      DeleteWindowData(h);
      return DefWindowProcA(h, msg, w, l);
    case WM_ERASEBKGND:
      if (r && r->background_brush) {
        RECT c;
        GetClientRect(h, c);
        FillRect(HDC{static_cast<std::uint32_t>(w)}, c, HGDIOBJ{r->background_brush});
        return 1;
      }
      return DefWindowProcA(h, msg, w, l);
    case WM_GETMINMAXINFO:
      return 0;
    case WM_NOTIFY:
      return toolbar_notify(h, l);
    case WM_SYSCOLORCHANGE:
      forward_to_toolbar(h, msg, w, l);
      return DefWindowProcA(h, msg, w, l);
    case WM_HELP:
      SendMessageA(h, WM_COMMAND, 0x4002, 0);
      return 0;
    case WM_KEYDOWN:
      if (w == static_cast<std::uintptr_t>(VK_CAPITAL) || w == static_cast<std::uintptr_t>(VK_NUMLOCK) ||
          w == static_cast<std::uintptr_t>(VK_SCROLL))
        PaintStatusBarOnly(get_main_hwnd());
      if (ts_control(0x4000 + WM_KEYDOWN, h, w, l)) return 0;
      if (w == static_cast<std::uintptr_t>(VK_F1)) return SendMessageA(h, WM_COMMAND, 0x4002, 0);
      return DefWindowProcA(h, msg, w, l);
    case WM_KEYUP: case WM_CHAR:
      if (msg == WM_CHAR && input_line_char(h, w)) return 0;
      if (ts_control(static_cast<int>(0x4000 + msg), h, w, l)) return 0;
      return DefWindowProcA(h, msg, w, l);
    case WM_COMMAND:
      return ProcessUserCommand(h, msg, w, l);
    case WM_TIMER:
      if (w >= 0x2000) {
        // Only ids with both 0x2000 and 0x4000 repeat.
        if ((w & 0x6000) != 0x6000) KillTimer(h, w);
        ts_control(static_cast<int>(w), h, w, l);
      } else if (w >= 1 && w <= 4) {
        status_bar_timer(h, static_cast<unsigned>(w));
      } else if (w == 5) {
        drag_scroll_timer(h);
      }
      return 0;
    case WM_HSCROLL: case WM_VSCROLL:
      if (r) scroll_message(h, msg == WM_VSCROLL, w, l);
      return 0;
    case WM_MENUSELECT:
      return menu_select_message(h, w, l);
    case WM_MOUSEMOVE: case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: case WM_RBUTTONDBLCLK: case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MBUTTONDBLCLK:
      // Mouse events and drags of a window that asked for them.
      if (mouse_message(h, msg, w, l)) return 0;
      return DefWindowProcA(h, msg, w, l);
    case WM_SETCURSOR:
      return toolkit_set_cursor(h, w, l);
    case WM_QUERYNEWPALETTE:
      return QueryNewPalette(h);
    case WM_PALETTECHANGED:
      return 0;
    default:
      return DefWindowProcA(h, msg, w, l);
  }
}

// ---- painting ---------------------------------------------------------------------------------

namespace {

// A fresh drawing context for a paint procedure or a replay.
Ups paint_context(HWND h, std::uint32_t box, HDC dc, const RECT& area, int mode) {
  Ups u = context_on_dc(dc, area);
  u.window = h.id;
  u.box = box;
  u.paint_struct = 1;
  u.autopaint_mode = mode;
  SetLogPixel(u);
  return u;
}

void replay_record(Ups& u, AutopaintRecord& record) {
  if (record.mode != 0) return;
  replay(u, record);
}

// The bitmap at natural size over `area`: all of it after a reset, else
// only the update rectangle's part.
void natural_bitmap(HDC dc, std::uint32_t bitmap, ScrollView& v, const RECT& area, const PAINTSTRUCT& ps) {
  const HDC mem = CreateCompatibleDC(dc);
  const HGDIOBJ old = SelectObject(mem, HGDIOBJ{bitmap});
  if (old || GetObjectType(HGDIOBJ{bitmap}) == OBJ_BITMAP) {
    if (v.flags & 0x10) {
      v.visible_lines = area.bottom - area.top;
      v.visible_columns = area.right - area.left;
      BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, mem, v.first_column, v.first_line,
             SRCCOPY);
      v.flags &= ~0x10u;
    } else {
      const RECT u{std::max(ps.rcPaint.left, area.left), std::max(ps.rcPaint.top, area.top),
                   std::min(ps.rcPaint.right, area.right), std::min(ps.rcPaint.bottom, area.bottom)};
      if (u.right > u.left && u.bottom > u.top)
        BitBlt(dc, u.left, u.top, u.right - u.left, u.bottom - u.top, mem, v.first_column + u.left - area.left,
               v.first_line + u.top - area.top, SRCCOPY);
    }
    SelectObject(mem, old);
  }
  DeleteDC(mem);
}

// Scroll text paints only with a scroll-bar bit: 0x800 alone paints none.
bool text_code(int code) { return (code & 0x800) && (code & 0x6000) && !(code & 0x1000); }

// The counts and ranges again when the file changed, was written to or
// the view was reset; a first line of -1 becomes the last full page.
bool refresh_view(ScrollView& v) {
  const bool changed = UpdateFileStats(v) != 0;
  if (((v.flags & 0x6) == 0x6) || changed || (v.flags & 0x10)) {
    if (v.first_line == -1) v.first_line = last_page_line(v);
    v.first_line = std::clamp(v.first_line, 0, std::max(v.line_count - 1, 0));
    v.flags &= ~(0x4u | 0x10u);
    return true;
  }
  return false;
}

}  // namespace

void PaintScrollRect(HDC dc, ScrollView& v, const PAINTSTRUCT&, int h, const RECT& area) {
  v.flags &= ~0x8u;
  if (h <= 0) return;
  SetFileLine(nullptr, v, v.first_line);
  const int rows = std::min(v.visible_lines, v.line_count - v.first_line + 1);
  char line[1024];
  for (int i = 0; i < rows; ++i) {
    const RECT row{area.left, area.top + i * h, area.right, area.top + (i + 1) * h};
    const int n = ReadALine(nullptr, v, line, sizeof line);
    const std::string shown = n > 0 ? expand_tabs(std::string_view(line, static_cast<std::size_t>(n))) : std::string();
    std::string_view text;
    if (static_cast<int>(shown.size()) > v.first_column) text = std::string_view(shown).substr(static_cast<std::size_t>(v.first_column));
    ExtTextOutA(dc, row.left, row.top, ETO_OPAQUE | ETO_CLIPPED, &row, text);
  }
}

void PaintBox(std::uint32_t id, HDC dc, const PAINTSTRUCT& ps) {
  BoxData* b = find_box(id);
  if (b == nullptr) return;
  const RECT& in = b->inner;
  if (std::max(in.left, ps.rcPaint.left) >= std::min(in.right, ps.rcPaint.right) ||
      std::max(in.top, ps.rcPaint.top) >= std::min(in.bottom, ps.rcPaint.bottom))
    return;
  if (b->has_border && b->border_brush) FrameRect(dc, b->outer, HGDIOBJ{b->border_brush});
  if (b->background_brush) FillRect(dc, in, HGDIOBJ{b->background_brush});
  if (b->font) SelectObject(dc, HGDIOBJ{b->font});
  SetBkColor(dc, b->background_colour);
  SetTextColor(dc, b->text_colour);
  const int code = b->paint_code;
  const HWND h{b->window};
  if ((code & 0xFFF) == 1) {
    Ups u = paint_context(h, id, dc, in, 0);
    if (b->paint_procedure) b->paint_procedure(u);
    TerminateUPS(u);
  } else if (code == 2) {
    Ups u = paint_context(h, id, dc, in, 2);
    replay_record(u, b->autopaint);
    TerminateUPS(u);
  }
  if ((b = find_box(id)) == nullptr) return;
  if ((code == 0x6800 || code == 0x7000) && b->horizontal_scrollbar && b->vertical_scrollbar) {
    const int bw = b->has_border;
    const RECT corner{b->outer.right - bw - GetSystemMetrics(SM_CXVSCROLL), b->outer.bottom - bw - GetSystemMetrics(SM_CYHSCROLL),
                      b->outer.right - bw, b->outer.bottom - bw};
    const HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRect(dc, corner, face);
    DeleteObject(face);
  }
  if ((code & 0x1000) && b->bitmap) {
    natural_bitmap(dc, b->bitmap, b->scroll, b->inner, ps);
  } else if (text_code(code)) {
    ScrollView& v = b->scroll;
    if (EnsureFile(nullptr, v) == 0) return;
    if (refresh_view(v)) {
      if (b->vertical_scrollbar) {
        SetScrollRange(HWND{b->vertical_scrollbar}, SB_CTL, 0, std::max(v.line_count - 1, 0), false);
        SetScrollPos(HWND{b->vertical_scrollbar}, SB_CTL, v.first_line, true);
      }
      if (b->horizontal_scrollbar) {
        SetScrollRange(HWND{b->horizontal_scrollbar}, SB_CTL, 0, std::max(v.longest_line - 1, 0), false);
        SetScrollPos(HWND{b->horizontal_scrollbar}, SB_CTL, v.first_column, true);
      }
    }
    if (b->line_height > 0) v.visible_lines = (b->inner.bottom - b->inner.top) / b->line_height;
    if (b->char_width > 0) v.visible_columns = (b->inner.right - b->inner.left) / b->char_width;
    PaintScrollRect(dc, v, ps, b->line_height, b->inner);
    if (!(v.flags & 0x2)) CloseAFile(nullptr, v);
    after_text_paint(h, id, dc);
  }
}

int PaintWindow(HWND h) {
  WindowData* r = FindWindowData(h);
  if (r == nullptr) return 0;
  if (r->paint_state & 0x1) {
    r->paint_state |= 0x4;
    return 0;
  }
  r->paint_state = 0x1;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, ps);
  SetBkColor(dc, r->background_colour);
  if (r->font) SelectObject(dc, HGDIOBJ{r->font});
  SetTextColor(dc, r->text_colour);
  const RECT area = reference_rect(h);
  const int code = r->paint_code;
  if ((code & 0xFFF) == 1) {
    if (r->paint_procedure) {
      Ups u = paint_context(h, 0, dc, area, 0);
      const PaintProcedure proc = r->paint_procedure;  // the procedure may redefine the window
      proc(u);
      TerminateUPS(u);
    }
  } else if (code == 2) {
    Ups u = paint_context(h, 0, dc, area, 2);
    if (r->autopaint.mode == 0) replay_record(u, r->autopaint);
    TerminateUPS(u);
  } else if (code == 4 && r->bitmap) {
    const HDC mem = CreateCompatibleDC(dc);
    const HGDIOBJ old = SelectObject(mem, HGDIOBJ{r->bitmap});
    SIZE s;
    if (old && GetBitmapSize(HGDIOBJ{r->bitmap}, s)) {
      r->scroll.visible_lines = area.bottom - area.top;
      r->scroll.visible_columns = area.right - area.left;
      StretchBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, mem, 0, 0, s.cx, s.cy, SRCCOPY);
      r->scroll.flags &= ~0x10u;
      SelectObject(mem, old);
    }
    DeleteDC(mem);
  } else if ((code & 0x1000) && r->bitmap) {
    natural_bitmap(dc, r->bitmap, r->scroll, area, ps);
  } else if (text_code(code)) {
    ScrollView& v = r->scroll;
    if (EnsureFile(nullptr, v) != 0) {
      if (r->line_height > 0) v.visible_lines = (area.bottom - area.top) / r->line_height;
      if (r->char_width > 0) v.visible_columns = (area.right - area.left) / r->char_width;
      if (refresh_view(v)) SetWinScrollbars(*r);
      if ((r = FindWindowData(h)) != nullptr) {
        PaintScrollRect(dc, r->scroll, ps, r->line_height, area);
        if (!(r->scroll.flags & 0x2)) CloseAFile(nullptr, r->scroll);
        after_text_paint(h, 0, dc);
      }
    }
  }
  if ((r = FindWindowData(h)) == nullptr) {
    EndPaint(h, ps);
    return 1;
  }
  for (std::uint32_t id = r->first_box; id != 0;) {
    const BoxData* b = find_box(id);
    if (b == nullptr) break;
    const std::uint32_t next = b->next;
    PaintBox(id, dc, ps);
    id = next;
  }
  if ((r = FindWindowData(h)) == nullptr) {
    EndPaint(h, ps);
    return 1;
  }
  if (r->paint_state & 0x4) {
    // A paint came while this one ran: paint again once this one is over.
    InvalidateRect(h, nullptr, true);
  } else if (status_bar_height(h) > 0) {
    if (r->paint_state & 0x2) {
      EndPaint(h, ps);
      dc = BeginPaint(h, ps);
    }
    PaintStatusBar(h, dc);
  }
  r->paint_state = 0;
  EndPaint(h, ps);
  return 1;
}

}  // namespace vk::ts
