// Text marking, marking by drag with auto-scroll, and moving rectangles.
#include "toolkit/windows/marking.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <string>
#include <vector>

#include "platform/win/win_bitmap.hpp"
#include "toolkit/windows/boxes.hpp"
#include "toolkit/windows/errors.hpp"
#include "toolkit/windows/input_line.hpp"
#include "toolkit/windows/scroll_file.hpp"
#include "toolkit/windows/text_windows.hpp"

namespace vk::ts {

using namespace vk::win;

namespace {

constexpr std::uintptr_t kDragScrollTimer = 5;
constexpr UINT kDragScrollPeriod = 100;
constexpr std::uint32_t kMarkShown = 0x10000;

struct MarkState {
  // Where the one marking is shown.
  bool shown = false;
  HWND window;
  std::uint32_t box = 0;
  // A marking drag under way, and the move the auto-scroll timer repeats.
  bool marking_drag = false;
  bool timer = false;
  HWND timer_window;
  WPARAM saved_w = 0;
  LPARAM saved_l = 0;
  // A moving rectangle: asked for, and where its figure is drawn.
  bool asked = false, moving = false, drawn = false;
  RECT rect, at;
  HWND drag_window;
};
MarkState& S() {
  static MarkState s;
  return s;
}

struct Pos {
  int line = 0, column = 0;
};
bool before(Pos a, Pos b) { return a.line < b.line || (a.line == b.line && a.column < b.column); }
std::pair<Pos, Pos> ordered(const FileSection& s) {
  const Pos a{s.anchor_line, s.anchor_column}, e{s.end_line, s.end_column};
  return before(e, a) ? std::pair{e, a} : std::pair{a, e};
}

FileSection section_of(const ScrollView& v) {
  return {v.mark_anchor_line, v.mark_anchor_column, v.mark_end_line, v.mark_end_column};
}
void store(ScrollView& v, const FileSection& s) {
  v.mark_anchor_line = s.anchor_line;
  v.mark_anchor_column = s.anchor_column;
  v.mark_end_line = s.end_line;
  v.mark_end_column = s.end_column;
}

std::uint32_t font_of(const ScrollTarget& t) {
  if (t.box != 0) {
    const BoxData* b = find_box(t.box);
    return b ? b->font : 0;
  }
  const WindowData* r = FindWindowData(t.window);
  return r ? r->font : 0;
}

// A device context on the target's window with its font, released at the
// end of the scope (or one given, left as it is apart from the font).
struct TextDC {
  TextDC(const ScrollTarget& t, HDC given) : window(t.window), dc(given ? given : GetDC(t.window)), own(!given) {
    if (const std::uint32_t f = font_of(t); f && dc) old = SelectObject(dc, HGDIOBJ{f});
  }
  ~TextDC() {
    if (old && dc) SelectObject(dc, old);
    if (own && dc) ReleaseDC(window, dc);
  }
  TextDC(const TextDC&) = delete;
  TextDC& operator=(const TextDC&) = delete;
  HWND window;
  HDC dc;
  bool own;
  HGDIOBJ old;
};

int rows_of(const ScrollTarget& t) {
  const ScrollView& v = *t.view;
  if (v.visible_lines > 0) return v.visible_lines;
  return t.line_height > 0 ? (t.area.bottom - t.area.top) / t.line_height : 0;
}

// The texts of the lines from `first`, `count` of them (fewer at the end).
std::vector<std::string> line_texts(ScrollView& v, int first, int count) {
  std::vector<std::string> out;
  if (count <= 0 || first >= v.line_count) return out;
  const bool was_open = v.file >= 0;
  if (EnsureFile(nullptr, v) == 0) return out;
  SetFileLine(nullptr, v, first);
  std::vector<char> buffer(4096);
  for (int i = 0; i < count && first + i < v.line_count; ++i) {
    const int n = ReadALine(nullptr, v, buffer.data(), static_cast<int>(buffer.size()));
    out.emplace_back(n > 0 ? std::string(buffer.data(), static_cast<std::size_t>(n)) : std::string());
  }
  if (!was_open && !(v.flags & 0x2)) CloseAFile(nullptr, v);
  return out;
}

// The x of a column of a line as shown from the view's first column.
int column_x(HDC dc, const ScrollTarget& t, const std::string& text, int column) {
  const int first = t.view->first_column;
  column = std::min(column, static_cast<int>(text.size()));
  if (column <= first) return t.area.left;
  SIZE s{};
  if (!GetTextExtentPoint32A(dc, std::string_view(text).substr(static_cast<std::size_t>(first),
                                                               static_cast<std::size_t>(column - first)), s))
    s.cx = (column - first) * t.char_width;
  return std::min(t.area.left + s.cx, t.area.right);
}

// The pixels of a row that a section marks: [left, right), empty when none.
std::pair<int, int> span(HDC dc, const ScrollTarget& t, const FileSection* s, int line, const std::string& text) {
  if (s == nullptr) return {0, 0};
  const auto [a, e] = ordered(*s);
  if (line < a.line || line > e.line) return {0, 0};
  const int left = line == a.line ? column_x(dc, t, text, a.column) : t.area.left;
  const int right = line == e.line ? column_x(dc, t, text, e.column) : t.area.right;
  return right > left ? std::pair{left, right} : std::pair{0, 0};
}

void invert(HDC dc, int left, int right, int top, int height) {
  if (right > left) PatBlt(dc, left, top, right - left, height, DSTINVERT);
}

bool marked_target(ScrollTarget& t) {
  MarkState& s = S();
  if (!s.shown) return false;
  if (scroll_target_again(s.window, s.box, t)) return true;
  s.shown = false;  // its window or box went
  return false;
}

void stop_timer() {
  MarkState& s = S();
  if (s.timer) KillTimer(s.timer_window, kDragScrollTimer);
  s.timer = false;
}

// The moving rectangle's figure, drawn (or taken away: the same again) in XOR.
void draw_moving(HWND h, const RECT& r) {
  const HDC dc = GetDC(h);
  if (!dc) return;
  const int rop = SetROP2(dc, R2_NOT);
  const HPEN pen = CreatePen(PS_SOLID, 3, 0);
  const HGDIOBJ old_pen = SelectObject(dc, pen);
  const HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
  DeleteObject(pen);
  SetROP2(dc, rop);
  ReleaseDC(h, dc);
}

// The text target a marking drag from this point works on: the box under
// it whose paint code shows text, else the window's own text.
bool drag_target(HWND h, POINT p, ScrollTarget& t) {
  const WindowData* r = FindWindowData(h);
  if (r == nullptr) return false;
  for (std::uint32_t id = r->first_box; id != 0;) {
    const BoxData* b = find_box(id);
    if (b == nullptr) break;
    if ((b->paint_code & 0x800) && !(b->paint_code & 0x1000) && p.x >= b->inner.left && p.x < b->inner.right &&
        p.y >= b->inner.top && p.y < b->inner.bottom)
      return scroll_target_again(h, id, t);
    id = b->next;
  }
  if ((r->paint_code & 0x800) && !(r->paint_code & 0x1000)) return scroll_target_again(h, 0, t);
  return false;
}

// One line or column towards a point outside the visible text; true when
// the view moved.
bool scroll_towards(const ScrollTarget& t, POINT p) {
  ScrollView& v = *t.view;
  const int bottom = t.area.top + rows_of(t) * t.line_height;
  const int line = v.first_line, column = v.first_column;
  if (p.y < t.area.top && v.first_line > 0) FinishVScroll(v, v.first_line - 1, t.window, whole_lines(t), t.line_height);
  else if (p.y >= bottom && v.first_line < v.line_count - 1)
    FinishVScroll(v, v.first_line + 1, t.window, whole_lines(t), t.line_height);
  int to = v.first_column;
  if (p.x < t.area.left && v.first_column > 0) to = v.first_column - 1;
  else if (p.x >= t.area.right && v.first_column < v.longest_line - 1) to = v.first_column + 1;
  if (to != v.first_column) {
    if (v.flags & 0x40) {
      // Proportional columns do not line up: the area is drawn again.
      v.first_column = to;
      InvalidateRect(t.window, &t.area, true);
    } else {
      FinishHScroll(v, to, t.window, t.area, t.char_width);
    }
  }
  if (line == v.first_line && column == v.first_column) return false;
  move_scroll_bars(t);
  return true;
}

}  // namespace

RECT PointsToRect(POINT a, POINT b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool PixelToFileSection(const ScrollTarget& t, POINT p, int& line, int& column, int* stat) {
  ScrollView& v = *t.view;
  line = column = 0;
  if (t.line_height <= 0 || v.line_count <= 0) return true;
  const int dy = p.y - t.area.top;
  const int row = dy >= 0 ? dy / t.line_height : -((-dy + t.line_height - 1) / t.line_height);
  const int at = v.first_line + row;
  if (at < 0) return true;
  if (at > v.line_count - 1) {
    line = v.line_count - 1;
    const std::vector<std::string> last = line_texts(v, line, 1);
    column = last.empty() ? 0 : static_cast<int>(last[0].size());
    return true;
  }
  line = at;
  const std::vector<std::string> texts = line_texts(v, at, 1);
  const std::string text = texts.empty() ? std::string() : texts[0];
  const int length = static_cast<int>(text.size());
  const int dx = p.x - t.area.left;
  if (dx < 0) {
    column = std::min(std::max(v.first_column - 1, 0), length);
    return true;
  }
  if (v.first_column >= length) {
    column = length;
    return true;
  }
  TextDC dc(t, {});
  const std::string_view shown = std::string_view(text).substr(static_cast<std::size_t>(v.first_column));
  std::vector<int> extents;
  int fit = 0;
  SIZE size{};
  if (!dc.dc || !GetTextExtentExPointA(dc.dc, shown, INT_MAX, &fit, &extents, size)) {
    TesselStat(stat, "GetTextExtent failed in PIXEL_TO_FILE_SECTION");
    return false;
  }
  // The place between two characters nearest the point.
  int k = 0, left = 0;
  for (; k < static_cast<int>(extents.size()); ++k) {
    const int right = extents[static_cast<std::size_t>(k)];
    if (dx < (left + right + 1) / 2) break;
    left = right;
  }
  column = v.first_column + k;
  return true;
}

void pixel_to_file_section(HWND window, std::uint32_t box, int x, int y, int* line, int* column, int* stat) {
  InitStat(stat);
  ScrollTarget t;
  if (!find_scroll_target(window, box, t, stat, "PIXEL_TO_FILE_SECTION")) return;
  int l = 0, c = 0;
  if (!PixelToFileSection(t, POINT{x, y}, l, c, stat)) return;
  if (line) *line = l + 1;
  if (column) *column = c + 1;
}

bool get_file_section(HWND window, std::uint32_t box, int* first_line, int* first_column, int* last_line,
                      int* last_column, int* stat) {
  InitStat(stat);
  for (int* p : {first_line, first_column, last_line, last_column})
    if (p) *p = 0;
  ScrollTarget t;
  if (!find_scroll_target(window, box, t, stat, "GET_FILE_SECTION")) return false;
  if (!(t.view->flags & kMarkShown)) return false;
  const auto [a, e] = ordered(section_of(*t.view));
  if (first_line) *first_line = a.line + 1;
  if (first_column) *first_column = a.column + 1;
  if (last_line) *last_line = e.line + 1;
  // The end is the first column not marked: from 0 it is the last marked from 1.
  if (last_column) *last_column = e.column;
  return true;
}

bool set_file_section(HWND window, std::uint32_t box, const FileSection& section, int* stat) {
  InitStat(stat);
  ScrollTarget t;
  if (!find_scroll_target(window, box, t, stat, "SET_FILE_SECTION")) return false;
  cancel_text_marking();
  FileSection s = section;
  for (int* p : {&s.anchor_line, &s.anchor_column, &s.end_line, &s.end_column}) *p = std::max(*p, 0);
  store(*t.view, s);
  t.view->flags |= kMarkShown;
  MarkState& m = S();
  m.shown = true;
  m.window = t.window;
  m.box = t.box;
  TextDC dc(t, {});
  if (dc.dc) InvertDragMark(dc.dc, t);
  return true;
}

void InvertDragTextLines(HDC dc, const ScrollTarget& t, const FileSection* was, const FileSection* now) {
  ScrollView& v = *t.view;
  const int rows = rows_of(t);
  const std::vector<std::string> texts = line_texts(v, v.first_line, rows);
  for (int r = 0; r < static_cast<int>(texts.size()); ++r) {
    const int line = v.first_line + r;
    const int top = t.area.top + r * t.line_height;
    const int height = std::min(t.line_height, t.area.bottom - top);
    if (height <= 0) break;
    const auto [a0, b0] = span(dc, t, was, line, texts[static_cast<std::size_t>(r)]);
    const auto [a1, b1] = span(dc, t, now, line, texts[static_cast<std::size_t>(r)]);
    // Only the pixels one marking covers and the other does not change.
    std::array<int, 4> cuts{a0, b0, a1, b1};
    std::sort(cuts.begin(), cuts.end());
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
      const int l = cuts[k], rr = cuts[k + 1];
      if (rr <= l) continue;
      const bool in0 = l >= a0 && rr <= b0 && b0 > a0, in1 = l >= a1 && rr <= b1 && b1 > a1;
      if (in0 != in1) invert(dc, l, rr, top, height);
    }
  }
}

void InvertDragMark(HDC dc, const ScrollTarget& t) {
  const FileSection s = section_of(*t.view);
  InvertDragTextLines(dc, t, nullptr, &s);
}

void NewDragText(const ScrollTarget& t, int line, int column) {
  ScrollView& v = *t.view;
  const FileSection was = section_of(v);
  FileSection now = was;
  now.end_line = line;
  now.end_column = column;
  if (now.end_line == was.end_line && now.end_column == was.end_column) return;
  TextDC dc(t, {});
  if (dc.dc) InvertDragTextLines(dc.dc, t, &was, &now);
  store(v, now);
}

void cancel_text_marking() {
  MarkState& s = S();
  ScrollTarget t;
  if (marked_target(t)) {
    TextDC dc(t, {});
    if (dc.dc) InvertDragMark(dc.dc, t);
    t.view->flags &= ~kMarkShown;
  }
  s.shown = false;
  s.marking_drag = false;
}

void CancelWinMarkText(HWND window) {
  if (S().shown && S().window == window) cancel_text_marking();
}

void cancel_drag_mark(HWND window, int* stat) {
  InitStat(stat);
  if (!IsWindow(window)) {
    TesselStat2(stat, "Invalid window handle in CANCEL_DRAG_MARK");
    return;
  }
  CancelWinMarkText(window);
}

void after_text_paint(HWND window, std::uint32_t box, HDC dc) {
  paint_input_line(window, box, dc);
  MarkState& s = S();
  ScrollTarget t;
  if (s.shown && s.window == window && s.box == box && marked_target(t)) {
    // The paint drew the text plain: the marking goes over it again.
    TextDC on(t, dc);
    InvertDragMark(dc, t);
  }
}

void drag_scroll_timer(HWND window) {
  KillTimer(window, kDragScrollTimer);
  MarkState& s = S();
  if (!s.timer || s.timer_window != window) return;
  s.timer = false;
  SendMessageA(window, WM_MOUSEMOVE, s.saved_w, s.saved_l);
}

void stop_drag_scroll(HWND) { stop_timer(); }

bool extended_drag_move(HWND h, std::uint32_t figure, POINT begin, POINT p, WPARAM w, LPARAM l, int keys,
                        const std::function<void(MouseEvent&)>& ask) {
  MarkState& s = S();
  if (figure == kMouseLeftMovingRectangle || figure == kMouseRightMovingRectangle) {
    if (!s.asked) {
      s.asked = true;
      MouseEvent e;
      e.event = static_cast<int>(figure);
      e.point = {begin.x, begin.y};
      e.end = {p.x, p.y};
      e.entity = h;
      e.keys = keys;
      ask(e);
      if (e.rectangle[0] == e.rectangle[2]) return false;  // nothing to move
      s.rect = PointsToRect({e.rectangle[0], e.rectangle[1]}, {e.rectangle[2], e.rectangle[3]});
      s.moving = true;
      s.drag_window = h;
    }
    if (s.drawn) draw_moving(h, s.at);
    s.at = RECT{s.rect.left + p.x - begin.x, s.rect.top + p.y - begin.y, s.rect.right + p.x - begin.x,
                s.rect.bottom + p.y - begin.y};
    draw_moving(h, s.at);
    s.drawn = true;
    return true;
  }
  // Text marking.
  ScrollTarget t;
  if (!s.marking_drag) {
    if (!drag_target(h, begin, t)) return true;  // no text here: a plain drag
    cancel_text_marking();
    int line = 0, column = 0;
    if (!PixelToFileSection(t, begin, line, column)) return false;
    store(*t.view, FileSection{line, column, line, column});
    t.view->flags |= kMarkShown;
    s.shown = true;
    s.window = t.window;
    s.box = t.box;
    s.marking_drag = true;
  } else if (!marked_target(t)) {
    return false;
  }
  const bool moved = scroll_towards(t, p);
  int line = 0, column = 0;
  if (!PixelToFileSection(t, p, line, column)) return false;
  NewDragText(t, line, column);
  if (moved) {
    // The move again after a while, scrolling on while the mouse stays out.
    s.saved_w = w;
    s.saved_l = l;
    s.timer_window = h;
    s.timer = SetTimer(h, kDragScrollTimer, kDragScrollPeriod) != 0;
  }
  return true;
}

void extended_drag_end(std::uint32_t figure, MouseEvent& e) {
  MarkState& s = S();
  stop_timer();
  if (figure == kMouseLeftMovingRectangle || figure == kMouseRightMovingRectangle) {
    if (s.drawn) draw_moving(s.drag_window, s.at);
    if (s.moving) e.rectangle = {s.at.left, s.at.top, s.at.right, s.at.bottom};
    s.asked = s.moving = s.drawn = false;
    return;
  }
  if (s.marking_drag) {
    // The marking stays shown; a marking in a box names the box.
    if (s.box != 0) e.entity = HWND{s.box};
    s.marking_drag = false;
  }
}

void extended_drag_cancel(bool release) {
  MarkState& s = S();
  stop_timer();
  if (release) {
    if (s.marking_drag) cancel_text_marking();
    if (s.drawn) draw_moving(s.drag_window, s.at);
  }
  s.marking_drag = false;
  s.asked = s.moving = s.drawn = false;
}

void reset_marking() { S() = MarkState{}; }

}  // namespace vk::ts
