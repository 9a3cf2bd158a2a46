#include "toolkit/windows/boxes.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "platform/host.hpp"
#include "toolkit/windows/autopaint.hpp"
#include "toolkit/windows/errors.hpp"
#include "toolkit/windows/scroll_file.hpp"
#include "toolkit/windows/status_bar.hpp"
#include "toolkit/windows/toolbar.hpp"

namespace vk::ts {

using namespace vk::win;

namespace {

int round_half_up(double v) { return trunc_sat(v + 0.5); }

void box_font_metrics(BoxData& b) {
  const HDC dc = GetDC({});
  const HGDIOBJ old = SelectObject(dc, HGDIOBJ{b.font});
  TEXTMETRIC tm;
  if (GetTextMetricsA(dc, tm)) {
    b.char_width = tm.tmAveCharWidth;
    b.line_height = tm.tmHeight + tm.tmExternalLeading;
    if (tm.tmPitchAndFamily & TMPF_FIXED_PITCH) b.scroll.flags |= 0x40;
    else b.scroll.flags &= ~0x40u;
  }
  if (old) SelectObject(dc, old);
  ReleaseDC({}, dc);
}

void destroy_bar(std::uint32_t& bar) {
  if (bar != 0 && IsWindow(HWND{bar})) DestroyWindow(HWND{bar});
  bar = 0;
}

bool set_brush(BoxData& b, std::int64_t brush, int* stat, const char* message) {
  if (brush == -1) return true;
  LOGBRUSH lb;
  if (GetObjectType(HGDIOBJ{static_cast<std::uint32_t>(brush)}) != OBJ_BRUSH ||
      !GetLogBrush(HGDIOBJ{static_cast<std::uint32_t>(brush)}, lb)) {
    if (self_diagnose() != 0) {
      SetLastError(ERROR_INVALID_HANDLE);
      TesselStat2(stat, message);
      return false;
    }
  } else {
    b.background_colour = lb.lbColor;
  }
  if (b.owns_brush) DeleteObject(HGDIOBJ{b.background_brush});
  b.background_brush = static_cast<std::uint32_t>(brush);
  b.owns_brush = false;
  return true;
}

void set_border(BoxData& b, std::int64_t border) {
  if (b.owns_border) DeleteObject(HGDIOBJ{b.border_brush});
  b.owns_border = false;
  if (border == -1) {
    b.border_brush = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME)).id;
    b.owns_border = true;
  } else {
    b.border_brush = static_cast<std::uint32_t>(border);
  }
  b.has_border = border != 0 ? 1 : 0;
}

void set_font(BoxData& b, std::int64_t font) {
  if (b.owns_font) DeleteObject(HGDIOBJ{b.font});
  b.owns_font = false;
  if (font == -1) {
    LOGFONT lf;
    lf.lfHeight = system_values().system_font_height;
    lf.lfWeight = 400;
    lf.lfPitchAndFamily = 2 | 0x20;  // variable pitch, Swiss
    lf.lfFaceName = "Courier New";
    b.font = CreateFontIndirectA(lf).id;
    b.owns_font = true;
  } else {
    b.font = static_cast<std::uint32_t>(font);
  }
  box_font_metrics(b);
}

void measure_view(BoxData& b) {
  if (!(b.paint_code & 0x1800)) return;
  if (b.line_height > 0) b.scroll.visible_lines = (b.inner.bottom - b.inner.top) / b.line_height;
  if (b.char_width > 0) b.scroll.visible_columns = (b.inner.right - b.inner.left) / b.char_width;
}

void open_scroll_file(BoxData& b, const std::string& name, int* stat) {
  if (name.empty()) return;
  FinishFile(stat, b.scroll);
  std::string n(rtrim(name));
  b.scroll.name = host_path(n);
  if (b.paint_code & 0x800) {
    CreateScrollFile(stat, b.scroll);
    CloseAFile(stat, b.scroll);
  }
}

void set_bitmap(BoxData& b, std::uint32_t bitmap, WindowData* r) {
  b.bitmap = bitmap;
  if (b.paint_code == 0) b.paint_code = 0x7000;
  SIZE s;
  if (GetBitmapSize(HGDIOBJ{bitmap}, s)) {
    b.scroll.longest_line = s.cx;
    b.scroll.line_count = s.cy;
  }
  b.scroll.flags = (b.scroll.flags | 0x80) & ~0x40u;
  if (r && r->palette == 0)
    if (const ObjectData* e = FindObjectData(bitmap)) r->palette = e->data;
}

}  // namespace

RECT reference_rect(HWND window) {
  RECT r{};
  GetClientRect(window, r);
  r.bottom -= status_bar_height(window);
  r.top += toolbar_height(window);
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

std::uint32_t c_define_box(HWND window, const BoxArgs& a, int* stat) {
  BoxData b;
  b.x = a.x;
  b.y = a.y;
  b.width = a.width;
  b.height = a.height;
  b.pixel_x = a.pixel_x;
  b.pixel_y = a.pixel_y;
  b.pixel_width = a.pixel_width;
  b.pixel_height = a.pixel_height;
  b.window = window.id;
  int code = a.paint_code;
  if (code == -1) code = a.paint_procedure ? 1 : a.bitmap ? 0x7000 : (!a.scroll_file.empty() || a.unit != -1) ? 0x6800 : 0;
  b.paint_code = code;
  if (a.background_brush == -1) {
    b.background_colour = GetSysColor(COLOR_WINDOW);
    b.background_brush = CreateSolidBrush(b.background_colour).id;
    b.owns_brush = true;
  } else {
    set_brush(b, a.background_brush, stat, "Brush parameter to define_box is invalid");
  }
  b.text_colour = a.text_colour == -1 ? GetSysColor(COLOR_WINDOWTEXT) : static_cast<std::uint32_t>(a.text_colour);
  set_font(b, a.font);
  set_border(b, a.border);
  b.paint_procedure = a.paint_procedure;
  b.scroll_procedure = a.scroll_procedure;
  const std::uint32_t id = new_box(std::move(b));
  InvalidateRect(window, nullptr, true);
  WindowData* r = FindWindowData(window);
  if (r == nullptr) return id;  // unattached: never painted
  AppendToList(r->first_box, id);
  BoxData& box = *find_box(id);
  if (a.bitmap) set_bitmap(box, a.bitmap, r);
  SetBoxSize(id);
  measure_view(box);
  open_scroll_file(box, a.scroll_file, stat);
  return id;
}

bool c_redefine_box(std::uint32_t id, const BoxArgs& a, bool drop_paint, bool drop_scroll, int* stat) {
  InitStat(stat);
  if (CheckBoxdata(stat, id, "REDEFINE_BOX") != 0) return false;
  BoxData& b = *find_box(id);
  if (a.unit != -1) TesselStat2(stat, "UNIT argument not available with this platform");
  if (a.paint_code != -1) b.paint_code = a.paint_code;
  if (a.x >= 0) b.x = a.x;
  if (a.y >= 0) b.y = a.y;
  if (a.width >= 0) b.width = a.width;
  if (a.height >= 0) b.height = a.height;
  if (a.pixel_x != -1) b.pixel_x = a.pixel_x;
  if (a.pixel_y != -1) b.pixel_y = a.pixel_y;
  if (a.pixel_width != -1) b.pixel_width = a.pixel_width;
  if (a.pixel_height != -1) b.pixel_height = a.pixel_height;
  set_brush(b, a.background_brush, stat, "Brush parameter to redefine_box is invalid");
  if (a.text_colour != -1) b.text_colour = static_cast<std::uint32_t>(a.text_colour);
  if (a.font != -1) set_font(b, a.font);
  if (a.border != -1) set_border(b, a.border);
  if (a.paint_procedure) b.paint_procedure = a.paint_procedure;
  if (a.scroll_procedure) b.scroll_procedure = a.scroll_procedure;
  if (a.bitmap) set_bitmap(b, a.bitmap, FindWindowData(HWND{b.window}));
  SetBoxSize(id);
  BoxData& again = *find_box(id);
  measure_view(again);
  open_scroll_file(again, a.scroll_file, stat);
  if (drop_paint) again.paint_procedure = nullptr;
  if (drop_scroll) again.scroll_procedure = nullptr;
  return InvalidateRect(HWND{again.window}, nullptr, true);
}

void release_box(BoxData& b) {
  FinishFile(nullptr, b.scroll);
  DestroyBoxScrollbars(b);
  if (b.owns_brush) DeleteObject(HGDIOBJ{b.background_brush});
  if (b.owns_border) DeleteObject(HGDIOBJ{b.border_brush});
  if (b.owns_font) DeleteObject(HGDIOBJ{b.font});
  b.owns_brush = b.owns_border = b.owns_font = false;
}

bool c_destroy_box(std::uint32_t& id, int* stat) {
  InitStat(stat);
  if (CheckBoxdata(stat, id, "DESTROY_BOX") != 0) return false;
  BoxData& b = *find_box(id);
  release_box(b);
  const HWND window{b.window};
  InvalidateRect(window, nullptr, true);
  int unlinked = 0;
  if (WindowData* r = FindWindowData(window)) unlinked = DeleteFromList(r->first_box, id);
  free_box(id);
  id = 0;
  return unlinked != 0;
}

bool update_box(std::uint32_t id, int* stat) {
  InitStat(stat);
  if (CheckBoxdata(stat, id, "UPDATE_BOX") != 0) return false;
  const BoxData& b = *find_box(id);
  if (!InvalidateRect(HWND{b.window}, &b.outer, true) || !UpdateWindow(HWND{b.window})) {
    TesselStat(stat, "Unable to UPDATE_BOX");
    return false;
  }
  return true;
}

// ---- layout ----------------------------------------------------------------------------------

void SetBoxSizes(HWND window) {
  const WindowData* r = FindWindowData(window);
  for (std::uint32_t id = r ? r->first_box : 0; id != 0;) {
    const BoxData* b = find_box(id);
    if (b == nullptr) break;
    const std::uint32_t next = b->next;
    SetBoxSize(id);
    id = next;
  }
}

void SetBoxSize(std::uint32_t id) {
  BoxData* bp = find_box(id);
  if (bp == nullptr) return;
  BoxData& b = *bp;
  const HWND window{b.window};
  const RECT R = reference_rect(window);
  const int H = R.bottom - R.top;
  RECT o;
  o.left = b.x >= 0 ? round_half_up(static_cast<double>(R.right) * b.x)
           : (b.pixel_x != -1 && b.pixel_x >= R.left) ? b.pixel_x : R.left;
  o.right = b.width >= 0 ? round_half_up(static_cast<double>(R.right) * b.width)
            : (b.pixel_width != -1 && b.pixel_width <= R.right) ? b.pixel_width : R.right;
  o.top = b.y > 0 ? round_half_up(static_cast<double>(H) * b.y) + R.top
          : (b.pixel_y != -1 && b.pixel_y >= R.top) ? b.pixel_y : R.top;
  o.bottom = b.height > 0 ? round_half_up(static_cast<double>(H) * b.height) + R.top
             : (b.pixel_height != -1 && b.pixel_height <= R.bottom) ? b.pixel_height : R.bottom;
  b.outer = o;
  const int bw = b.has_border;
  b.inner = RECT{o.left + bw, o.top + bw, o.right - bw, o.bottom - bw};
  InvalidateRect(window, &b.outer, false);
  const int code = b.paint_code;
  const bool h_allowed = code & 0x2000, v_allowed = code & 0x4000;
  if (code & 0x1000) {
    b.scroll.visible_lines = (b.inner.bottom - b.inner.top) / 2;
    b.scroll.visible_columns = (b.inner.right - b.inner.left) / 2;
    const int bwid = b.scroll.longest_line, bh = b.scroll.line_count;
    const int iw = b.inner.right - b.inner.left, ih = b.inner.bottom - b.inner.top;
    bool need_h = false, need_v = false;
    if (iw < bwid && h_allowed) {
      need_h = true;
      need_v = v_allowed && ih - bh < GetSystemMetrics(SM_CYHSCROLL);
    } else if (ih >= bh || !v_allowed) {
      b.scroll.first_line = b.scroll.first_column = 0;
    } else {
      need_v = true;
      need_h = !(iw - bwid >= GetSystemMetrics(SM_CXVSCROLL) || !h_allowed);
    }
    if (need_h) SetHorizScrollbar(b, need_v);
    else DestroyBoxHScrollbar(b);
    if (need_v) SetVertScrollbar(b, need_h);
    else DestroyBoxVScrollbar(b);
  } else if (!h_allowed && !v_allowed) {
    DestroyBoxScrollbars(b);
  } else if (h_allowed && !v_allowed) {
    SetHorizScrollbar(b, false);
    DestroyBoxVScrollbar(b);
  } else if (h_allowed && v_allowed) {
    SetHorizScrollbar(b, true);
    SetVertScrollbar(b, true);
  } else {
    SetVertScrollbar(b, false);
    DestroyBoxHScrollbar(b);
  }
  b.scroll.flags |= 0x10;
}

namespace {
void place_bar(BoxData& b, std::uint32_t& bar, bool vertical, int x, int y, int w, int h, int range_max) {
  if (bar != 0 && IsWindow(HWND{bar})) {
    MoveWindow(HWND{bar}, x, y, w, h, false);
    InvalidateRect(HWND{bar}, nullptr, true);
  } else {
    bar = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | (vertical ? SBS_VERT : SBS_HORZ), x, y, w, h,
                          HWND{b.window}, {}, 10).id;
  }
  if (bar != 0) SetScrollRange(HWND{bar}, SB_CTL, 0, std::max(range_max, 0), true);
}
}  // namespace

void SetHorizScrollbar(BoxData& b, bool leave_corner) {
  const int h = GetSystemMetrics(SM_CYHSCROLL);
  b.inner.bottom -= h;
  const int bw = b.has_border;
  const int width = b.outer.right - b.outer.left - 2 * bw - (leave_corner ? GetSystemMetrics(SM_CXVSCROLL) : 0);
  const int range = (b.paint_code & 0x1000) ? b.scroll.longest_line - width : b.scroll.longest_line - 1;
  place_bar(b, b.horizontal_scrollbar, false, b.outer.left + bw, b.outer.bottom - bw - h, width, h, range);
}

void SetVertScrollbar(BoxData& b, bool leave_corner) {
  const int w = GetSystemMetrics(SM_CXVSCROLL);
  b.inner.right -= w;
  const int bw = b.has_border;
  const int height = b.outer.bottom - b.outer.top - 2 * bw - (leave_corner ? GetSystemMetrics(SM_CYHSCROLL) : 0);
  const int range = (b.paint_code & 0x1000) ? b.scroll.line_count - height : b.scroll.line_count - 1;
  place_bar(b, b.vertical_scrollbar, true, b.outer.right - bw - w, b.outer.top + bw, w, height, range);
}

void DestroyBoxScrollbars(BoxData& b) {
  DestroyBoxVScrollbar(b);
  DestroyBoxHScrollbar(b);
}
void DestroyBoxVScrollbar(BoxData& b) { destroy_bar(b.vertical_scrollbar); }
void DestroyBoxHScrollbar(BoxData& b) { destroy_bar(b.horizontal_scrollbar); }

void SetWinScrollbars(WindowData& r) {
  const HWND h{r.window};
  // Nothing to scroll disables a bar rather than hiding it: the client
  // area keeps its size while a file is empty or short.
  auto set = [&](int bar, int count, int first) {
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    si.nMax = std::max(count - 1, 0);
    SetScrollInfo(h, bar, si, false);
    SetScrollPos(h, bar, first, true);
  };
  if (r.paint_code & 0x4000) set(SB_VERT, r.scroll.line_count, r.scroll.first_line);
  if (r.paint_code & 0x2000) set(SB_HORZ, r.scroll.longest_line, r.scroll.first_column);
}

void SetBitmapScrollbars(WindowData& r) {
  if (!(r.paint_code & 0x6000)) return;
  const HWND h{r.window};
  r.flags |= 0x4;
  ShowScrollBar(h, SB_BOTH, false);
  RECT ref = reference_rect(h);
  r.scroll.visible_lines = (ref.bottom - ref.top) / 2;
  r.scroll.visible_columns = (ref.right - ref.left) / 2;
  const int bw = r.scroll.longest_line, bh = r.scroll.line_count;
  if (ref.right - ref.left < bw) {
    ShowScrollBar(h, SB_HORZ, true);
    ref = reference_rect(h);
    if (ref.bottom - ref.top < bh) ShowScrollBar(h, SB_VERT, true);
  } else if (ref.bottom - ref.top < bh) {
    ShowScrollBar(h, SB_VERT, true);
    ref = reference_rect(h);
    if (ref.right - ref.left < bw) ShowScrollBar(h, SB_HORZ, true);
  } else {
    r.scroll.first_line = r.scroll.first_column = 0;
  }
  SetWinScrollbars(r);
  r.flags &= ~0x4u;
}

void DestroyScrollbars(WindowData& r) {
  if (!(r.paint_code & 0x6000)) return;
  const HWND h{r.window};
  SetWindowStyle(h, GetWindowStyle(h) & ~(WS_HSCROLL | WS_VSCROLL));
}

// ---- box lists ----------------------------------------------------------------------------

void AppendToList(std::uint32_t& head, std::uint32_t box) {
  std::uint32_t* link = &head;
  while (*link != 0) {
    BoxData* b = find_box(*link);
    if (b == nullptr) break;
    link = &b->next;
  }
  *link = box;
  if (BoxData* b = find_box(box)) b->next = 0;
}

int DeleteFromList(std::uint32_t& head, std::uint32_t box) {
  std::uint32_t* link = &head;
  while (*link != 0) {
    if (*link == box) {
      BoxData* b = find_box(box);
      *link = b ? b->next : 0;
      return 1;
    }
    BoxData* b = find_box(*link);
    if (b == nullptr) break;
    link = &b->next;
  }
  SetLastError(0);
  TESSELERROR1("Trying to destroy a box that doesn't exist!", kInvalidArgument);
  return 0;
}

}  // namespace vk::ts
