// The keyboard input line of text windows and boxes.
#include "toolkit/windows/input_line.hpp"

#include <algorithm>
#include <vector>

#include "platform/win/win_bitmap.hpp"
#include "toolkit/windows/boxes.hpp"
#include "toolkit/windows/errors.hpp"
#include "toolkit/windows/scroll_file.hpp"
#include "toolkit/windows/text_windows.hpp"
#include "toolkit/windows/window_procedure.hpp"

namespace vk::ts {

using namespace vk::win;

namespace {

// One open input line.  Lines opened while another is open (a command run
// from the inner loop) stack; characters go to the newest of the window.
struct InputLine {
  HWND window;
  std::uint32_t box = 0;
  std::string prompt, text;
  int size = 0;
  bool ended = false;
};

std::vector<InputLine*>& open_lines() {
  static std::vector<InputLine*> lines;
  return lines;
}

InputLine* line_of(HWND window) {
  auto& lines = open_lines();
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    if ((*it)->window == window) return *it;
  return nullptr;
}

// The target again (records may have moved); false when it went away.
bool target_of(const InputLine& l, ScrollTarget& t) { return scroll_target_again(l.window, l.box, t); }

// The text after a last line without its line end: the prompt.
std::string unended_line(ScrollView& v) {
  SetFileLine(nullptr, v, v.line_count);
  char buffer[1024];
  const int n = ReadALine(nullptr, v, buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

// Draws the prompt and the text typed on the input row, the caret under
// the next place unless the line has ended.
void RedrawLine(const InputLine& l, HDC given = {}) {
  ScrollTarget t;
  if (!target_of(l, t) || t.line_height <= 0) return;
  const ScrollView& v = *t.view;
  const int row = v.line_count - v.first_line;
  if (row < 0 || (v.visible_lines > 0 && row >= v.visible_lines)) return;  // scrolled out of sight
  const int top = t.area.top + row * t.line_height;
  const RECT rect{t.area.left, top, t.area.right, std::min(top + t.line_height, t.area.bottom)};
  if (rect.bottom <= rect.top) return;
  const HDC dc = given ? given : GetDC(t.window);
  if (!dc) return;
  std::uint32_t font = 0, text_colour = 0, background = 0xFFFFFF;
  if (t.box != 0) {
    const BoxData* b = find_box(t.box);
    font = b->font;
    text_colour = b->text_colour;
    background = b->background_colour;
  } else if (const WindowData* r = FindWindowData(t.window)) {
    font = r->font;
    text_colour = r->text_colour;
    background = r->background_colour;
  }
  const HGDIOBJ old_font = font ? SelectObject(dc, HGDIOBJ{font}) : HGDIOBJ{};
  SetTextColor(dc, text_colour);
  SetBkColor(dc, background);
  const std::string all = l.prompt + l.text;
  const std::string shown = all.substr(std::min<std::size_t>(static_cast<std::size_t>(v.first_column), all.size()));
  ExtTextOutA(dc, rect.left, rect.top, ETO_OPAQUE | ETO_CLIPPED, &rect, shown);
  if (!l.ended) {
    SIZE extent{};
    GetTextExtentPoint32A(dc, shown, extent);
    const int border = std::max(GetSystemMetrics(SM_CYBORDER), 1);
    const int x = rect.left + extent.cx;
    if (x < rect.right) PatBlt(dc, x, rect.bottom - border, std::max(t.char_width, 1), border, DSTINVERT);
  }
  if (old_font) SelectObject(dc, old_font);
  if (!given) ReleaseDC(t.window, dc);
}

bool alive(const InputLine& l) {
  ScrollTarget t;
  return target_of(l, t);
}

}  // namespace

void EnsureScreenLines(const ScrollTarget& t, int rows) {
  ScrollView& v = *t.view;
  if (t.line_height > 0 && v.visible_lines == 0) v.visible_lines = (t.area.bottom - t.area.top) / t.line_height;
  const int first = std::max(v.first_line, v.line_count + rows - v.visible_lines);
  if (first == v.first_line) return;
  FinishVScroll(v, first, t.window, whole_lines(t), t.line_height);
  move_scroll_bars(t);
}

bool GetInputLine(const ScrollTarget& t, std::string& out, int size) {
  InputLine l;
  l.window = t.window;
  l.box = t.box;
  l.size = std::max(size, 1);
  {
    ScrollView& v = *t.view;
    const bool was_open = v.file >= 0;
    if (EnsureFile(nullptr, v) != 0) {
      l.prompt = unended_line(v);
      if (!was_open && !(v.flags & 0x2)) CloseAFile(nullptr, v);
    }
  }
  if (GetFocus() != t.window) SetFocus(t.window);
  // Open from here until this call leaves, whichever way it leaves.
  struct Opened {
    InputLine* line;
    explicit Opened(InputLine* l) : line(l) { open_lines().push_back(l); }
    ~Opened() {
      auto& lines = open_lines();
      lines.erase(std::remove(lines.begin(), lines.end(), line), lines.end());
    }
  } opened(&l);
  RedrawLine(l);
  while (!l.ended) {
    if (!alive(l)) return false;
    MSG m;
    if (!GetMessageA(m)) {
      // The program is asked to end while it waits for a line.
      if (const HWND main = get_main_hwnd(); main && IsWindow(main)) DestroyWindow(main);
      end_program(static_cast<int>(m.wParam));
    }
    dispatch_message(m);
  }
  RedrawLine(l);  // without its caret
  out = l.text;
  return true;
}

bool input_line_char(HWND window, std::uintptr_t c) {
  InputLine* l = line_of(window);
  if (l == nullptr) return false;
  if (l->ended) return true;
  switch (c) {
    case '\r': l->ended = true; break;
    case '\b':
      if (!l->text.empty()) l->text.pop_back();
      break;
    case 0x1B: l->text.clear(); break;
    default:
      if (c < 0x20 || c > 0xFF) return true;  // other control characters are not text
      l->text += static_cast<char>(c);
      if (static_cast<int>(l->text.size()) >= l->size) l->ended = true;
      break;
  }
  RedrawLine(*l);
  return true;
}

void paint_input_line(HWND window, std::uint32_t box, HDC dc) {
  for (InputLine* l : open_lines())
    if (l->window == window && l->box == box) RedrawLine(*l, dc);
}

bool input_line_open(HWND window) { return line_of(window) != nullptr; }

void reset_input_lines() { open_lines().clear(); }

int read_scroll_line(HWND window, std::uint32_t box, std::string& line, int size, int* stat) {
  InitStat(stat);
  line.clear();
  ScrollTarget t;
  if (!find_scroll_target(window, box, t, stat, "READ_SCROLL_LINE")) return -1;
  return ReadScrollLine(t, line, size, stat);
}

int ReadScrollLine(const ScrollTarget& t, std::string& line, int size, int* stat) {
  line.clear();
  if (!(t.paint_code & 0x800)) {
    TesselStat2(stat, "READ_SCROLL_LINE requires SCROLL_...TEXT paint_code");
    return -1;
  }
  ScrollView& v = *t.view;
  if (v.name.empty() && CreateScrollFile(stat, v) == 0) return -1;
  if (EnsureFile(stat, v) == 0) return -1;
  UpdateFileStats(v);
  EnsureScreenLines(t, 1);
  if (!(v.flags & 0x2)) CloseAFile(nullptr, v);
  const HWND window = t.window;
  const std::uint32_t box = t.box;
  std::string typed;
  if (!GetInputLine(t, typed, size)) return -1;
  // The view again: the loop may have moved the records.
  ScrollTarget after;
  if (!scroll_target_again(window, box, after)) return -1;
  ScrollView& w = *after.view;
  if (!AppendScrollLine(stat, w, typed)) return -1;
  UpdateFileStats(w);
  EnsureScreenLines(after, 0);
  const int row = w.line_count - 1 - w.first_line;
  const RECT last{after.area.left, after.area.top + row * after.line_height, after.area.right,
                  after.area.top + (row + 1) * after.line_height};
  InvalidateRect(after.window, &last, true);
  if (after.box == 0) {
    if (WindowData* r = FindWindowData(after.window)) SetWinScrollbars(*r);
  } else {
    move_scroll_bars(after);
  }
  if (!(w.flags & 0x2)) CloseAFile(nullptr, w);
  line = typed;
  return static_cast<int>(typed.size());
}

}  // namespace vk::ts
