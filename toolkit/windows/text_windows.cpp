#include "toolkit/windows/text_windows.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <unistd.h>
#include <string>

#include "toolkit/windows/autopaint.hpp"
#include "toolkit/windows/boxes.hpp"
#include "toolkit/windows/errors.hpp"
#include "toolkit/windows/scroll_file.hpp"
#include "toolkit/windows/scroll_target.hpp"
#include "toolkit/windows/status_bar.hpp"

namespace vk::ts {

using namespace vk::win;

ScrollTarget scroll_target_of_box(std::uint32_t id) {
  ScrollTarget t;
  BoxData& b = *find_box(id);
  t.view = &b.scroll;
  t.window = HWND{b.window};
  t.box = id;
  t.area = b.inner;
  t.char_width = b.char_width;
  t.line_height = b.line_height;
  t.paint_code = b.paint_code;
  t.procedure = b.scroll_procedure;
  return t;
}

ScrollTarget scroll_target_of_window(WindowData& r) {
  if (HWND{r.window} == get_main_hwnd() && r.first_box != 0 && find_box(r.first_box) != nullptr)
    return scroll_target_of_box(r.first_box);
  ScrollTarget t;
  t.view = &r.scroll;
  t.window = HWND{r.window};
  t.area = reference_rect(t.window);
  t.char_width = r.char_width;
  t.line_height = r.line_height;
  t.paint_code = r.paint_code;
  t.procedure = r.scroll_procedure;
  return t;
}

bool find_scroll_target(HWND window, std::uint32_t box, ScrollTarget& t, int* stat, const std::string& name) {
  if (box != 0) {
    if (CheckBoxdata(stat, box, name.c_str()) != 0) return false;
    t = scroll_target_of_box(box);
    return true;
  }
  if (!window) {
    TesselStat2(stat, ("You must supply a window or box to " + name).c_str());
    return false;
  }
  WindowData* r = FindWindowData(window);
  if (r == nullptr) {
    TesselStat2(stat, ("Invalid window parameter in " + name).c_str());
    return false;
  }
  t = scroll_target_of_window(*r);
  return true;
}

bool scroll_target_again(HWND window, std::uint32_t box, ScrollTarget& t) {
  if (box != 0) {
    if (find_box(box) == nullptr) return false;
    t = scroll_target_of_box(box);
    return true;
  }
  WindowData* r = FindWindowData(window);
  if (r == nullptr || !IsWindow(window)) return false;
  t = ScrollTarget{};
  t.view = &r->scroll;
  t.window = window;
  t.area = reference_rect(window);
  t.char_width = r->char_width;
  t.line_height = r->line_height;
  t.paint_code = r->paint_code;
  t.procedure = r->scroll_procedure;
  return true;
}

RECT whole_lines(const ScrollTarget& t) {
  RECT a = t.area;
  if (t.line_height > 0) a.bottom = a.top + (a.bottom - a.top) / t.line_height * t.line_height;
  return a;
}

void move_scroll_bars(const ScrollTarget& t) {
  if (t.box != 0) {
    const BoxData* b = find_box(t.box);
    if (b == nullptr) return;
    if (b->vertical_scrollbar) SetScrollPos(HWND{b->vertical_scrollbar}, SB_CTL, t.view->first_line, true);
    if (b->horizontal_scrollbar) SetScrollPos(HWND{b->horizontal_scrollbar}, SB_CTL, t.view->first_column, true);
    return;
  }
  const DWORD style = GetWindowStyle(t.window);
  if (style & WS_VSCROLL) SetScrollPos(t.window, SB_VERT, t.view->first_line, true);
  if (style & WS_HSCROLL) SetScrollPos(t.window, SB_HORZ, t.view->first_column, true);
}

namespace {

void show_position(const ScrollView& v) { set_status_position(v.first_line + 1, v.first_column + 1); }

int clamp_to(int pos, int count) { return std::clamp(pos, 0, std::max(count - 1, 0)); }

}  // namespace

int last_page_line(const ScrollView& v) { return std::max(v.line_count - v.visible_lines, 0); }

void FinishVScroll(ScrollView& v, int pos, HWND window, const RECT& area, int step) {
  pos = clamp_to(pos, v.line_count);
  const int diff = pos - v.first_line;
  if (diff == 0) return;
  if (std::abs(diff) < v.visible_lines - 2) {
    if (ScrollWindowEx(window, 0, -diff * step, &area, &area, nullptr, SW_INVALIDATE | SW_ERASE) == ERROR_REGION) {
      TESSELERROR("Unable to scroll Window bits");
      return;  // the old picture stays
    }
  } else {
    InvalidateRect(window, &area, true);
  }
  v.first_line = pos;
}

void FinishHScroll(ScrollView& v, int pos, HWND window, const RECT& area, int step) {
  pos = clamp_to(pos, v.longest_line);
  const int diff = pos - v.first_column;
  if (diff == 0) return;
  if (std::abs(diff) >= v.visible_columns ||
      ScrollWindowEx(window, -diff * step, 0, &area, &area, nullptr, SW_INVALIDATE | SW_ERASE) == ERROR_REGION) {
    InvalidateRect(window, &area, true);
  }
  v.first_column = pos;
}

void scroll_message(HWND h, bool vertical, std::uintptr_t w, std::intptr_t l) {
  WindowData* r = FindWindowData(h);
  if (r == nullptr) return;
  ScrollTarget t;
  if (l != 0) {
    std::uint32_t found = 0;
    for (std::uint32_t id = r->first_box; id != 0 && found == 0;) {
      const BoxData* b = find_box(id);
      if (b == nullptr) break;
      if ((vertical ? b->vertical_scrollbar : b->horizontal_scrollbar) == static_cast<std::uint32_t>(l)) found = id;
      id = b->next;
    }
    if (found == 0) {
      TESSELERROR2("Couldn't find the box for this scroll message");
      return;
    }
    t = scroll_target_of_box(found);
  } else {
    t = scroll_target_of_window(*r);
    t.view = &r->scroll;  // the window's own bars scroll the window's own view
    t.box = 0;
    t.area = reference_rect(h);
    t.paint_code = r->paint_code;
    t.char_width = r->char_width;
    t.line_height = r->line_height;
    t.procedure = r->scroll_procedure;
  }
  ScrollView& v = *t.view;
  const int code = LOWORD(w), thumb = HIWORD(w);
  const int count = vertical ? v.line_count : v.longest_line;
  const bool bitmap = (t.paint_code & 0x1000) != 0;
  int page = vertical ? std::max(v.visible_lines - 1, 1) : 8;
  int step = vertical ? t.line_height : t.char_width;
  if (bitmap) {
    page = 20;
    step = 1;
    if (GetCapture() == h) ReleaseCapture();
  }
  const int current = vertical ? v.first_line : v.first_column;
  int pos = current;
  if (t.procedure) {
    int c = code + (vertical ? 0 : 0x100);
    int p = current + 1;
    int th = (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) ? thumb + 1 : 0;
    const int result = t.procedure(h, c, p, th);
    if (code <= SB_ENDSCROLL && result >= (vertical ? 0 : 1)) pos = result - 1;
  } else {
    switch (code) {
      case SB_LINEUP: pos -= 1; break;
      case SB_LINEDOWN: pos += 1; break;
      case SB_PAGEUP: pos -= page; break;
      case SB_PAGEDOWN: pos += page; break;
      case SB_TOP: pos = 0; break;
      case SB_BOTTOM: pos = count - 1; break;
      case SB_THUMBTRACK:
        if (count <= 0xFFFF) pos = thumb;
        break;
      case SB_THUMBPOSITION: {
        // Past 16 bits the message's position is cut: the bar holds it whole.
        pos = thumb;
        if (count > 0xFFFF) {
          SCROLLINFO si;
          si.fMask = SIF_TRACKPOS;
          const HWND bar = t.box != 0 ? HWND{vertical ? find_box(t.box)->vertical_scrollbar : find_box(t.box)->horizontal_scrollbar} : h;
          if (GetScrollInfo(bar, t.box != 0 ? SB_CTL : (vertical ? SB_VERT : SB_HORZ), si)) pos = si.nTrackPos;
        }
        break;
      }
      default: break;
    }
  }
  pos = clamp_to(pos, count);
  if (pos == current) return;
  const bool repaint = (r->flags & 0x40) || (t.paint_code & 0xFFF) == 1 || (!vertical && (v.flags & 0x40));
  if (repaint) {
    InvalidateRect(h, &t.area, (r->flags & 0x40) == 0);
    (vertical ? v.first_line : v.first_column) = pos;
  } else if (vertical) {
    FinishVScroll(v, pos, h, whole_lines(t), step);
  } else {
    FinishHScroll(v, pos, h, t.area, step);
  }
  move_scroll_bars(t);
  show_position(v);
}

void set_scroll_position(HWND window, std::uint32_t box, std::optional<int> line, std::optional<int> column, int* stat) {
  InitStat(stat);
  ScrollTarget t;
  if (!find_scroll_target(window, box, t, stat, "SET_SCROLL_POSITION")) return;
  ScrollView& v = *t.view;
  if ((line && column) || (column && (v.flags & 0x40))) {
    if (line) v.first_line = clamp_to(*line - 1, v.line_count);
    v.first_column = clamp_to(*column - 1, v.longest_line);
    InvalidateRect(t.window, &t.area, true);
  } else {
    if (line) FinishVScroll(v, *line - 1, t.window, whole_lines(t), t.line_height);
    if (column) FinishHScroll(v, *column - 1, t.window, t.area, t.char_width);
  }
  move_scroll_bars(t);
  show_position(v);
}

void get_scroll_position(HWND window, std::uint32_t box, int* line, int* column, int* stat) {
  InitStat(stat);
  ScrollTarget t;
  if (!find_scroll_target(window, box, t, stat, "GET_SCROLL_POSITION")) return;
  if (line) *line = t.view->first_line + 1;
  if (column) *column = t.view->first_column + 1;
}

void set_scroll_range(HWND window, std::uint32_t box, std::optional<int> lines, std::optional<int> columns,
                      std::optional<int> visible_lines, std::optional<int> visible_columns, int* stat) {
  InitStat(stat);
  ScrollTarget t;
  if (!find_scroll_target(window, box, t, stat, "SET_SCROLL_RANGE")) return;
  ScrollView& v = *t.view;
  if (lines) v.line_count = *lines;
  if (columns) v.longest_line = *columns;
  if (visible_lines) v.visible_lines = *visible_lines;
  if (visible_columns) v.visible_columns = *visible_columns;
  if (t.box == 0) {
    if (WindowData* r = FindWindowData(t.window)) SetWinScrollbars(*r);
    return;
  }
  const BoxData* b = find_box(t.box);
  const int less = (b->paint_code & 0x1000) ? 20 : 1;
  if (b->vertical_scrollbar) SetScrollRange(HWND{b->vertical_scrollbar}, SB_CTL, 0, std::max(v.line_count - less, 0), true);
  if (b->horizontal_scrollbar)
    SetScrollRange(HWND{b->horizontal_scrollbar}, SB_CTL, 0, std::max(v.longest_line - less, 0), true);
}

void get_scroll_range(HWND window, std::uint32_t box, int* lines, int* columns, int* visible_lines, int* visible_columns,
                      int* stat) {
  InitStat(stat);
  ScrollTarget t;
  if (!find_scroll_target(window, box, t, stat, "GET_SCROLL_RANGE")) return;
  if (lines) *lines = t.view->line_count;
  if (columns) *columns = t.view->longest_line;
  if (visible_lines) *visible_lines = t.view->visible_lines;
  if (visible_columns) *visible_columns = t.view->visible_columns;
}

void write_scroll_line(HWND window, std::uint32_t box, std::string_view text, int* stat) {
  InitStat(stat);
  ScrollTarget t;
  if (!find_scroll_target(window, box, t, stat, "WRITE_SCROLL_LINE")) return;
  if (!(t.paint_code & 0x800)) {
    TesselStat2(stat, "WRITE_SCROLL_LINE requires SCROLL_...TEXT paint_code");
    return;
  }
  ScrollView& v = *t.view;
  if (v.name.empty() && CreateScrollFile(stat, v) == 0) return;
  if (!AppendScrollLine(stat, v, text)) return;
  UpdateFileStats(v);
  if (t.line_height > 0 && v.visible_lines == 0) v.visible_lines = (t.area.bottom - t.area.top) / t.line_height;
  // Show the end: the new line on the last row when it is below the page.
  const int first = std::max(v.first_line, v.line_count - v.visible_lines);
  if (first != v.first_line) FinishVScroll(v, first, t.window, whole_lines(t), t.line_height);
  const int row = v.line_count - 1 - v.first_line;
  const RECT last{t.area.left, t.area.top + row * t.line_height, t.area.right, t.area.top + (row + 1) * t.line_height};
  InvalidateRect(t.window, &last, true);
  if (t.box == 0) {
    if (WindowData* r = FindWindowData(t.window)) SetWinScrollbars(*r);
  } else {
    move_scroll_bars(t);
  }
  if (!(v.flags & 0x2)) CloseAFile(stat, v);
}

void delete_scroll_lines(HWND window, std::uint32_t box, int first, int last, int* stat) {
  InitStat(stat);
  ScrollTarget t;
  if (!find_scroll_target(window, box, t, stat, "DELETE_SCROLL_LINES")) return;
  ScrollView& v = *t.view;
  if (v.name.empty()) {
    TesselStat2(stat, "No scroll file in DELETE_SCROLL_LINES");
    return;
  }
  if (last < first) {
    TesselStat2(stat, "Delete range is backward in DELETE_SCROLL_LINES");
    return;
  }
  if (EnsureFile(stat, v) == 0) return;
  // The file's bytes, line by line (each with its line end), the range
  // left out.
  std::string kept, line;
  RewindFile(stat, v);
  int number = 1;
  for (int c; (c = GetAByte(stat, v)) >= 0;) {
    line += static_cast<char>(c);
    if (c != '\r' && c != '\n') continue;
    if (c == '\r') {
      const int next = GetAByte(stat, v);
      if (next == '\n') line += '\n';
      else if (next >= 0) --v.read_position;  // a CR alone: the byte begins the next line
    }
    if (number < first || number > last) kept += line;
    line.clear();
    ++number;
  }
  if (number < first || number > last) kept += line;  // a last line without its end
  ScrollView fresh;
  fresh.flags = v.flags & 0x42u;
  if (CreateScrollFile(stat, fresh) == 0) return;
  std::size_t done = 0;
  while (done < kept.size()) {
    const ssize_t n = ::write(fresh.file, kept.data() + done, kept.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done != kept.size()) {
    SetLastError(error_from_errno(errno));
    TesselStat(stat, "Can't Write the scroll file");
    FinishFile(nullptr, fresh);
    return;
  }
  const int first_line = v.first_line, first_column = v.first_column, visible = v.visible_lines,
            columns = v.visible_columns;
  FinishFile(stat, v);  // a scratch file shown before goes
  v = std::move(fresh);
  v.first_line = first_line;
  v.first_column = first_column;
  v.visible_lines = visible;
  v.visible_columns = columns;
  v.file_time = v.file_size = -1;
  UpdateFileStats(v);
  v.first_line = clamp_to(v.first_line, v.line_count);
  v.flags |= 0x10;
  if (!(v.flags & 0x2)) CloseAFile(stat, v);
  if (t.box == 0) {
    if (WindowData* r = FindWindowData(t.window)) SetWinScrollbars(*r);
  } else {
    move_scroll_bars(t);
  }
  InvalidateRect(t.window, &t.area, true);
}

}  // namespace vk::ts
