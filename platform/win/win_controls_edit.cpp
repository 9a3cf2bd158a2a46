// The "Edit" class: a single- or multi-line text field with a caret and a
// selection, alignment, automatic scrolling, a length limit and the
// notifications EN_UPDATE, EN_CHANGE, EN_SETFOCUS, EN_KILLFOCUS and
// EN_MAXTEXT.  The text is the window's title (lines end in CR LF); the
// caret is drawn as a steady 1-pixel bar while the field has the focus.
#include <algorithm>
#include <cctype>

#include "platform/win/win_controls_internal.hpp"
#include "platform/win/win_internal.hpp"

namespace vk::win::detail {

namespace {

constexpr int kMargin = 2;  // left and right of the text
constexpr int kDefaultLimit = 32767;

// State kept per window beside the title. All positions are byte indices into the title, so code
// that replaces the title must also bring anchor and caret back into range. The anchor may lie
// after the caret; users of the selection take the min and max of the two.
struct Edit {
  HFONT font;
  int anchor = 0, caret = 0;  // the selection runs from the anchor to the caret
  // Changed by scroll_to_caret and EM_LINESCROLL. Painting and hit testing both subtract it from
  // the line's origin, so they must stay in step.
  int xoff = 0;               // pixels scrolled to the left
  int top = 0;                // the first visible line
  // Bounds what replace_selection may insert; lowering it does not shorten text already present.
  int limit = kDefaultLimit;
  bool modified = false;
  bool mouse_down = false;
  // Zero means the text is shown as it is.
  char password = 0;
  bool can_undo = false;
  // A single snapshot of the whole text, meaningful only while can_undo is set. EM_UNDO swaps it
  // with the current text.
  std::string undo_text;
  int undo_anchor = 0, undo_caret = 0;
};
ControlRecords<Edit>& edits() {
  static ControlRecords<Edit> r;
  return r;
}

std::string& text_of(HWND h) { return window(h)->title; }
DWORD style_of(HWND h) { return GetWindowStyle(h); }
bool multi(HWND h) { return (style_of(h) & ES_MULTILINE) != 0; }

// One line of the layout: characters [start, start + length) of the text,
// the line break not counted.
struct Line {
  int start = 0, length = 0;
};

// Computed afresh from the title, style, font and client size whenever it is needed and never
// cached, so no edit has to invalidate it.
struct Layout {
  std::vector<Line> lines;
  int line_height = 0;
  RECT format;  // where text stands (client minus margins)
  int visible = 1;  // whole lines that fit
};

// The masked string has the same length as the text, so indices, line starts and selection bounds
// fit both. Measuring and drawing must use this string, or widths would not match what is seen.
std::string shown(const Edit& e, const std::string& text) {
  return e.password && !(text.empty()) ? std::string(text.size(), e.password) : text;
}

// Splits the text into display lines and finds the rectangle they stand in. The result holds at
// least one line even for empty text, and callers index lines on the strength of that. It reads
// the text through the window title, which replace_selection uses to try out a text before
// accepting it.
Layout layout(HWND h, const Edit& e, const Measure& m) {
  Layout out;
  RECT c;
  GetClientRect(h, c);
  out.line_height = std::max(1, m.height());
  out.format = RECT{c.left + kMargin, c.top, c.right - kMargin, c.bottom};
  const std::string text = shown(e, text_of(h));
  const int n = static_cast<int>(text.size());
  if (!multi(h)) {
    // Centres the single line vertically: a client 24 high with a 16-pixel line gives a top of 4.
    // A client lower than the line starts at its top edge.
    out.format.top = c.top + std::max(0, (c.bottom - c.top - out.line_height) / 2);
    out.format.bottom = out.format.top + out.line_height;
    out.lines.push_back(Line{0, n});
    return out;
  }
  out.format.top = c.top + 1;
  // Only whole lines count: with 49 pixels below the top and 16-pixel lines this is 3. At least 1
  // is reported, so that paging and scrolling still move in a very low field.
  out.visible = std::max(1, (c.bottom - out.format.top) / out.line_height);
  // Horizontal scrolling and wrapping exclude each other.
  const bool wrap = !(style_of(h) & ES_AUTOHSCROLL);
  const int width = std::max(1, out.format.right - out.format.left);
  int start = 0;
  for (;;) {
    int end = start;
    while (end < n && text[static_cast<std::size_t>(end)] != '\n') ++end;
    int para_end = end;
    // The CR belongs to the break, not to the line. A lone LF ends a line as well.
    if (para_end > start && text[static_cast<std::size_t>(para_end - 1)] == '\r') --para_end;
    // Break the paragraph at blanks where it is too wide.
    int s = start;
    if (wrap) {
      while (para_end - s > 0) {
        const std::vector<int> ext = m.extents(std::string_view(text).substr(static_cast<std::size_t>(s), static_cast<std::size_t>(para_end - s)));
        int fit = 0;
        while (fit < static_cast<int>(ext.size()) && ext[static_cast<std::size_t>(fit)] <= width) ++fit;
        // The rest of the paragraph fits; it is added as the last line after the loop.
        if (fit >= para_end - s) break;
        // Go back from the first character that does not fit to a blank. In "hello world" with
        // room for 8 characters, fit is 8, cut falls to 5 and then passes the blank to 6, giving
        // lines {0, 6} and {6, 5}.
        int cut = fit;
        while (cut > 0 && text[static_cast<std::size_t>(s + cut)] != ' ') --cut;
        // No blank to break at: cut inside the word. At least one character is taken even if none
        // fits, since otherwise s would not advance and the loop would not end.
        if (cut == 0) cut = std::max(fit, 1);
        else while (s + cut < para_end && text[static_cast<std::size_t>(s + cut)] == ' ') ++cut;
        out.lines.push_back(Line{s, cut});
        s += cut;
      }
    }
    out.lines.push_back(Line{s, para_end - s});
    // Text that ends in a line break has end < n here, so one more round adds an empty line at n,
    // where the caret can stand after the break.
    if (end >= n) break;
    start = end + 1;
  }
  return out;
}

int line_of(const Layout& l, int index) {
  int found = 0;
  for (std::size_t i = 0; i < l.lines.size(); ++i)
    if (l.lines[i].start <= index) found = static_cast<int>(i);
  return found;
}

// The text width of the first k characters of a line.
int prefix_width(const Measure& m, const std::string& text, const Line& line, int k) {
  if (k <= 0) return 0;
  return m.width(std::string_view(text).substr(static_cast<std::size_t>(line.start), static_cast<std::size_t>(k)));
}

int line_width(const Measure& m, const std::string& text, const Line& line) {
  return prefix_width(m, text, line, line.length);
}

// Where a line's first character stands, before scrolling.
int align_offset(HWND h, const Layout& l, int width) {
  const int room = l.format.right - l.format.left;
  if (width >= room) return 0;
  const DWORD align = style_of(h) & (ES_CENTER | ES_RIGHT);
  // One pixel stays free at the right for the caret bar. With room 100 and width 40 the line
  // starts at 59, or at 30 when centred.
  if (align == ES_RIGHT) return room - width - 1;
  if (align == ES_CENTER) return (room - width) / 2;
  return 0;
}

// The caret's place in the format rectangle's coordinates (x without scrolling).
POINT caret_point(HWND h, const Edit& e, const Layout& l, const Measure& m) {
  const std::string text = shown(e, text_of(h));
  const int li = line_of(l, e.caret);
  const Line& line = l.lines[static_cast<std::size_t>(li)];
  // A caret past the line's characters, as on its break, is drawn at the line's end.
  const int k = std::min(e.caret - line.start, line.length);
  return POINT{align_offset(h, l, line_width(m, text, line)) + prefix_width(m, text, line, k), li};
}

// Brings xoff and top to values that show the caret. It must run after anything that changes the
// text, font, size or caret, because it also pulls old offsets back into range.
void scroll_to_caret(HWND h, Edit& e) {
  Measure m(h, e.font);
  const Layout l = layout(h, e, m);
  const POINT p = caret_point(h, e, l, m);
  const int room = l.format.right - l.format.left;
  int widest = 0;
  const std::string text = shown(e, text_of(h));
  for (const Line& line : l.lines) widest = std::max(widest, line_width(m, text, line));
  const bool scrolls = multi(h) || (style_of(h) & ES_AUTOHSCROLL);
  if (!scrolls) {
    e.xoff = 0;
  } else {
    // Scrolling goes a quarter of the width beyond the caret, so that typing at an edge does not
    // shift the text at each character. With room 100, xoff 0 and the caret at 150, xoff becomes
    // 150 - 99 + 25 = 76.
    if (p.x - e.xoff < 0) e.xoff = std::max(0, p.x - room / 4);
    if (p.x - e.xoff > room - 1) e.xoff = p.x - (room - 1) + room / 4;
    // Don't scroll past the widest line, keeping one pixel for the caret. If the widest line is
    // 150, the 76 above is cut to 51 and the caret stands at pixel 99.
    e.xoff = std::clamp(e.xoff, 0, std::max(0, std::max(widest, p.x) - room + 1));
  }
  if (multi(h)) {
    if (p.y < e.top) e.top = p.y;
    if (p.y >= e.top + l.visible) e.top = p.y - l.visible + 1;
    e.top = std::clamp(e.top, 0, std::max(0, static_cast<int>(l.lines.size()) - 1));
  } else {
    e.top = 0;
  }
}

// A position never splits a CR LF pair.
int settle_index(const std::string& text, int i) {
  i = std::clamp(i, 0, static_cast<int>(text.size()));
  if (i > 0 && i < static_cast<int>(text.size()) && text[static_cast<std::size_t>(i - 1)] == '\r' &&
      text[static_cast<std::size_t>(i)] == '\n')
    --i;
  return i;
}

// The character position nearest a client point.
int hit_index(HWND h, const Edit& e, int x, int y) {
  Measure m(h, e.font);
  const Layout l = layout(h, e, m);
  const std::string text = shown(e, text_of(h));
  int li = multi(h) ? e.top + (y - l.format.top) / l.line_height : 0;
  // Integer division rounds toward zero, so a point slightly above the text would count as the
  // first visible line. Choosing the line before it lets a drag above the field scroll upward.
  if (y < l.format.top && multi(h)) li = e.top - 1;
  li = std::clamp(li, 0, static_cast<int>(l.lines.size()) - 1);
  const Line& line = l.lines[static_cast<std::size_t>(li)];
  const int origin = l.format.left + align_offset(h, l, line_width(m, text, line)) - e.xoff;
  const std::vector<int> ext = m.extents(std::string_view(text).substr(static_cast<std::size_t>(line.start), static_cast<std::size_t>(line.length)));
  int k = 0, before = 0;
  for (; k < line.length; ++k) {
    const int after = ext[static_cast<std::size_t>(k)];
    // The boundary is the middle of the character. For one that spans 10 to 20, x 14 gives the
    // position before it and x 15 the one after it.
    if (x - origin < (before + after + 1) / 2) break;
    before = after;
  }
  return line.start + k;
}

void changed(HWND h) {
  notify_command(h, EN_UPDATE);
  // The parent may destroy the window while handling EN_UPDATE.
  if (IsWindow(h)) notify_command(h, EN_CHANGE);
}

void save_undo(Edit& e, HWND h) {
  e.undo_text = text_of(h);
  e.undo_anchor = e.anchor;
  e.undo_caret = e.caret;
  e.can_undo = true;
}

// Replaces the selection; false when nothing could be put in (the limit,
// or a field that does not scroll and is full).  Notifies when asked.
bool replace_selection(HWND h, Edit& e, std::string ins, bool notify, bool undoable) {
  const DWORD style = style_of(h);
  std::string text = text_of(h);
  if (!multi(h)) {
    // A single-line field takes only the first line of what is inserted.
    const auto cut = ins.find_first_of("\r\n");
    if (cut != std::string::npos) ins.resize(cut);
  }
  if (style & ES_UPPERCASE) for (char& c : ins) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (style & ES_LOWERCASE) for (char& c : ins) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const int a = std::min(e.anchor, e.caret), b = std::max(e.anchor, e.caret);
  // The selected characters are about to go, so they don't count against the limit. With limit 10,
  // 8 characters and 2 of them selected, 6 are kept and "hello" is cut to "hell".
  const int kept = static_cast<int>(text.size()) - (b - a);
  bool full = false;
  if (kept + static_cast<int>(ins.size()) > e.limit) {
    ins.resize(static_cast<std::size_t>(std::max(0, e.limit - kept)));
    full = true;
  }
  // The whole text as it would be with the first n inserted characters.
  auto candidate = [&](std::size_t n) {
    return text.substr(0, static_cast<std::size_t>(a)) + ins.substr(0, n) + text.substr(static_cast<std::size_t>(b));
  };
  // A field that does not scroll takes only what it can show.
  const bool bounded_width = !multi(h) && !(style & ES_AUTOHSCROLL);
  const bool bounded_height = multi(h) && !(style & ES_AUTOVSCROLL);
  if ((bounded_width || bounded_height) && !ins.empty()) {
    Measure m(h, e.font);
    RECT c;
    GetClientRect(h, c);
    const int room = c.right - c.left - 2 * kMargin;
    std::size_t n = ins.size();
    // Tries the full insertion first and drops characters from its end until the result fits. At n
    // == 0 it stops even if the existing text is already too large.
    for (;; --n) {
      bool fits;
      if (bounded_width) {
        fits = m.width(shown(e, candidate(n))) <= room - 1;
      } else {
        Edit probe = e;
        // layout reads the title, so the trial text is put there for the measurement and the old
        // text restored at once. Nothing may send a message or return between the two assignments.
        window(h)->title = candidate(n);
        const Layout l = layout(h, probe, m);
        window(h)->title = text;
        fits = static_cast<int>(l.lines.size()) <= l.visible;
      }
      if (fits || n == 0) break;
      // A line break goes in whole or not at all.
      if (n >= 2 && ins[n - 2] == '\r' && ins[n - 1] == '\n') --n;
    }
    if (n < ins.size()) {
      full = true;
      ins.resize(n);
    }
  }
  // With a selection present the work goes on even if nothing is left to insert: the selection is
  // still deleted.
  if (ins.empty() && a == b) {
    if (full) notify_command(h, EN_MAXTEXT);
    return false;
  }
  // Must come before the title and selection change, as it records both as they are now.
  if (undoable) save_undo(e, h);
  window(h)->title = candidate(ins.size());
  e.anchor = e.caret = a + static_cast<int>(ins.size());
  e.modified = true;
  scroll_to_caret(h, e);
  InvalidateRect(h, nullptr, true);
  if (notify) changed(h);
  // The handlers called by changed may have destroyed the window.
  if (full && IsWindow(h)) notify_command(h, EN_MAXTEXT);
  return true;
}

// Settles both ends, so callers may pass positions out of range or inside a CR LF pair. Equal ends
// mean no selection, only a caret.
void set_selection(HWND h, Edit& e, int anchor, int caret, bool scroll = true) {
  const std::string& text = text_of(h);
  e.anchor = settle_index(text, anchor);
  e.caret = settle_index(text, caret);
  if (scroll) scroll_to_caret(h, e);
  InvalidateRect(h, nullptr, true);
}

// Crosses a CR LF pair in one step, as step_right does: in "ab\r\ncd" 4 goes to 2, and step_right
// takes 2 to 4.
int step_left(const std::string& t, int i) {
  if (i <= 0) return 0;
  if (i >= 2 && t[static_cast<std::size_t>(i - 1)] == '\n' && t[static_cast<std::size_t>(i - 2)] == '\r') return i - 2;
  return i - 1;
}
int step_right(const std::string& t, int i) {
  const int n = static_cast<int>(t.size());
  if (i >= n) return n;
  if (t[static_cast<std::size_t>(i)] == '\r' && i + 1 < n && t[static_cast<std::size_t>(i + 1)] == '\n') return i + 2;
  return i + 1;
}
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// Skips blanks and then the word before them, ending at a word's start. In "one two" 7 goes to 4,
// then to 0. word_right skips in the opposite order, so it ends at the start of the next word.
int word_left(const std::string& t, int i) {
  while (i > 0 && blank(t[static_cast<std::size_t>(i - 1)])) --i;
  while (i > 0 && !blank(t[static_cast<std::size_t>(i - 1)])) --i;
  return i;
}
int word_right(const std::string& t, int i) {
  const int n = static_cast<int>(t.size());
  while (i < n && !blank(t[static_cast<std::size_t>(i)])) ++i;
  while (i < n && blank(t[static_cast<std::size_t>(i)])) ++i;
  return i;
}

// The character position on another line at the caret's x.
int vertical_move(HWND h, const Edit& e, int lines) {
  Measure m(h, e.font);
  const Layout l = layout(h, e, m);
  const POINT p = caret_point(h, e, l, m);
  const int target = p.y + lines;
  if (target < 0) return 0;
  if (target >= static_cast<int>(l.lines.size())) return static_cast<int>(text_of(h).size());
  const int x = l.format.left + p.x - e.xoff;
  const int y = l.format.top + (target - e.top) * l.line_height;
  return hit_index(h, e, x, y);
}

LRESULT key_down(HWND h, Edit& e, int vk) {
  const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  const std::string& t = text_of(h);
  const int n = static_cast<int>(t.size());
  int to = -1;
  switch (vk) {
    case VK_LEFT: to = ctrl ? word_left(t, e.caret) : step_left(t, e.caret); break;
    case VK_RIGHT: to = ctrl ? word_right(t, e.caret) : step_right(t, e.caret); break;
    case VK_UP: case VK_DOWN:
      if (!multi(h)) to = vk == VK_UP ? step_left(t, e.caret) : step_right(t, e.caret);
      else to = vertical_move(h, e, vk == VK_UP ? -1 : 1);
      break;
    case VK_PRIOR: case VK_NEXT: {
      if (!multi(h)) return 0;
      Measure m(h, e.font);
      const int page = std::max(1, layout(h, e, m).visible);
      to = vertical_move(h, e, vk == VK_PRIOR ? -page : page);
      break;
    }
    case VK_HOME: case VK_END: {
      if (ctrl || !multi(h)) { to = vk == VK_HOME ? 0 : n; break; }
      Measure m(h, e.font);
      const Layout l = layout(h, e, m);
      const Line& line = l.lines[static_cast<std::size_t>(line_of(l, e.caret))];
      to = vk == VK_HOME ? line.start : line.start + line.length;
      break;
    }
    case VK_DELETE: {
      if (style_of(h) & ES_READONLY) return 0;
      if (e.anchor == e.caret) {
        if (e.caret >= n) return 0;
        // Selects the next character, so that replace_selection removes it. The undo snapshot is
        // taken after this, so undo brings the character back selected.
        e.anchor = step_right(t, e.caret);
      }
      replace_selection(h, e, "", true, true);
      return 0;
    }
    default:
      return 0;
  }
  // Shift leaves the anchor where it is and so extends the selection; otherwise both ends move
  // together and it collapses.
  set_selection(h, e, shift ? e.anchor : to, to);
  return 0;
}

LRESULT key_char(HWND h, Edit& e, char c) {
  const DWORD style = style_of(h);
  const std::string& t = text_of(h);
  if (c == 26) {  // Ctrl+Z
    SendMessageA(h, EM_UNDO, 0, 0);
    return 0;
  }
  if (style & ES_READONLY) return 0;
  if (c == 8) {
    if (e.anchor == e.caret) {
      if (e.caret == 0) return 0;
      // As for Delete, the selection is stretched over the character, or the whole CR LF pair,
      // that is to go.
      e.anchor = step_left(t, e.caret);
    }
    replace_selection(h, e, "", true, true);
    return 0;
  }
  std::string ins(1, c);  // the character typed; Return gives CR LF
  if (c == '\r') {
    if (!multi(h)) return 0;
    ins += '\n';
  } else if (c == '\t') {
    if (!multi(h)) return 0;
  } else if (static_cast<unsigned char>(c) < 32) {
    return 0;
  } else if ((style & ES_NUMBER) && !std::isdigit(static_cast<unsigned char>(c))) {
    MessageBeep(0);
    return 0;
  }
  replace_selection(h, e, ins, true, true);
  return 0;
}

void paint(HWND h, Edit& e) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, ps);
  RECT c;
  GetClientRect(h, c);
  SelectObject(dc, font_or_default(e.font));
  const bool enabled = IsWindowEnabled(h);
  const bool read_only = (style_of(h) & ES_READONLY) != 0;
  const HBRUSH back = control_colours(h, dc, (!enabled || read_only) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
  FillRect(dc, c, back);
  // Comes after control_colours so that grey replaces whatever text colour was set there.
  if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  // SetTextColor returns the colour it replaces, so setting 0 and putting the old value back reads
  // the current colour. Selected runs restore it and the caret is drawn in it.
  const COLORREF text_colour = SetTextColor(dc, 0);
  SetTextColor(dc, text_colour);
  Measure m(h, e.font);
  const Layout l = layout(h, e, m);
  const std::string text = shown(e, text_of(h));
  const bool focused = GetFocus() == h;
  const bool show_sel = focused || (style_of(h) & ES_NOHIDESEL);
  const int sa = std::min(e.anchor, e.caret), sb = std::max(e.anchor, e.caret);
  const RECT clip = l.format;
  for (int li = e.top; li < static_cast<int>(l.lines.size()); ++li) {
    const int y = l.format.top + (li - e.top) * l.line_height;
    if (y >= c.bottom) break;
    const Line& line = l.lines[static_cast<std::size_t>(li)];
    const int x0 = l.format.left + align_offset(h, l, line_width(m, text, line)) - e.xoff;
    const int end = line.start + line.length;
    // Three runs: before, inside and after the selection.
    const int cuts[4] = {line.start, std::clamp(sa, line.start, end), std::clamp(sb, line.start, end), end};
    for (int run = 0; run < 3; ++run) {
      const int from = cuts[run], to = cuts[run + 1];
      if (to <= from) continue;
      const bool selected = run == 1 && show_sel;
      const int x = x0 + prefix_width(m, text, line, from - line.start);
      const std::string_view piece = std::string_view(text).substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
      if (selected) {
        // The highlight is the text background, which is filled only in opaque mode. Mode and
        // colours are put back for the runs that follow.
        const int old_mode = SetBkMode(dc, OPAQUE);
        const COLORREF old_bk = SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        ExtTextOutA(dc, x, y, ETO_CLIPPED, &clip, piece);
        SetTextColor(dc, text_colour);
        SetBkColor(dc, old_bk);
        SetBkMode(dc, old_mode);
      } else {
        ExtTextOutA(dc, x, y, ETO_CLIPPED, &clip, piece);
      }
    }
  }
  if (focused) {
    const POINT p = caret_point(h, e, l, m);
    const int x = l.format.left + p.x - e.xoff;
    const int y = l.format.top + (p.y - e.top) * l.line_height;
    // The view can be scrolled away from the caret, so it is drawn only if its line is at or below
    // the first visible one and its x is inside the client.
    if (x >= c.left && x < c.right && p.y >= e.top && y < c.bottom)
      fill_solid(dc, RECT{x, y, x + 1, std::min(y + l.line_height, c.bottom)}, text_colour);
  }
  EndPaint(h, ps);
  draw_child_border(h);
}

// Moves only the view, not the caret. The clamp lets the last line become the top one and absorbs
// oversized steps in either direction.
void scroll_lines(HWND h, Edit& e, int lines) {
  Measure m(h, e.font);
  const Layout l = layout(h, e, m);
  const int top = std::clamp(e.top + lines, 0, std::max(0, static_cast<int>(l.lines.size()) - 1));
  if (top != e.top) {
    e.top = top;
    InvalidateRect(h, nullptr, true);
  }
}

LRESULT edit_proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  // Handled before the lookup below, which would otherwise create a record for a window that is
  // going away.
  if (msg == WM_NCDESTROY) {
    edits().erase(h);
    return 0;
  }
  auto e = edits().get(h);
  // The record is made by the first message that finds none, so later cases can rely on e.
  if (!e) e = edits().make(h);
  switch (msg) {
    case WM_CREATE:
      return 0;
    case WM_SETTEXT: {
      LRESULT r = 0;
      title_message(h, msg, w, l, r);
      // The old positions may lie beyond the new text, and the undo snapshot belongs to the
      // replaced one. Both are reset before the parent is notified, since its handler may query
      // the field.
      e->anchor = e->caret = 0;
      e->xoff = e->top = 0;
      e->modified = false;
      e->can_undo = false;
      if (!multi(h)) changed(h);
      return 1;
    }
    case WM_GETTEXT: case WM_GETTEXTLENGTH: {
      LRESULT r = 0;
      title_message(h, msg, w, l, r);
      return r;
    }
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      const MSG* m = reinterpret_cast<const MSG*>(l);
      // The dialog manager passes the key it is about to handle. Asking for the message makes
      // Return or Escape come here instead of pressing a dialog button: Return in a multi-line
      // field with ES_WANTRETURN, both keys while the parent combo box is dropped down.
      if (m != nullptr && m->message == WM_KEYDOWN) {
        const int vk = static_cast<int>(m->wParam);
        if (vk == VK_RETURN && multi(h) && (style_of(h) & ES_WANTRETURN)) code |= DLGC_WANTMESSAGE;
        if ((vk == VK_RETURN || vk == VK_ESCAPE) && is_combo_box(GetParent(h)) &&
            SendMessageA(GetParent(h), CB_GETDROPPEDSTATE, 0, 0))
          code |= DLGC_WANTMESSAGE;
      }
      return code;
    }
    case WM_SETFONT:
      e->font = HFONT{static_cast<std::uint32_t>(w)};
      // Another font changes every width and the line breaks, so the old offsets may no longer
      // show the caret.
      scroll_to_caret(h, *e);
      if (LOWORD(static_cast<std::uintptr_t>(l))) InvalidateRect(h, nullptr, true);
      return 0;
    case WM_GETFONT:
      return static_cast<LRESULT>(e->font.id);
    case WM_SIZE:
      scroll_to_caret(h, *e);
      return 0;
    case WM_ENABLE:
      InvalidateRect(h, nullptr, true);
      return 0;
    case WM_SETFOCUS:
      // The caret, and usually the highlight, are painted only with the focus, so gaining or
      // losing it needs a repaint.
      InvalidateRect(h, nullptr, true);
      notify_command(h, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      if (e->mouse_down && GetCapture() == h) ReleaseCapture();
      e->mouse_down = false;
      InvalidateRect(h, nullptr, true);
      notify_command(h, EN_KILLFOCUS);
      return 0;
    case WM_KEYDOWN:
      // An enclosing combo box and an attached up-down control get the key first; one they consume
      // must not also move the caret.
      if (combo_edit_key(h, msg, w, l)) return 0;
      if (updown_buddy_key(h, static_cast<int>(w))) return 0;
      return key_down(h, *e, static_cast<int>(w));
    case WM_CHAR:
      if (combo_edit_key(h, msg, w, l)) return 0;
      return key_char(h, *e, static_cast<char>(w & 0xFF));
    case WM_SYSKEYDOWN:
      if (combo_edit_key(h, msg, w, l)) return 0;
      return DefWindowProcA(h, msg, w, l);
    case WM_LBUTTONDOWN: {
      if (GetFocus() != h) SetFocus(h);
      // Setting the focus runs notification handlers, which may destroy the window.
      if (!IsWindow(h)) return 0;
      const int at = settle_index(text_of(h), hit_index(h, *e, GET_X_LPARAM(l), GET_Y_LPARAM(l)));
      set_selection(h, *e, (w & MK_SHIFT) ? e->anchor : at, at);
      SetCapture(h);
      e->mouse_down = true;
      return 0;
    }
    case WM_MOUSEMOVE:
      if (e->mouse_down && GetCapture() == h) {
        // Settled before the comparison, so that it is compared with the kind of value stored in
        // caret, and a small mouse movement causes no repaint.
        const int at = settle_index(text_of(h), hit_index(h, *e, GET_X_LPARAM(l), GET_Y_LPARAM(l)));
        if (at != e->caret) set_selection(h, *e, e->anchor, at);
      }
      return 0;
    case WM_LBUTTONUP:
      if (e->mouse_down) {
        e->mouse_down = false;
        if (GetCapture() == h) ReleaseCapture();
      }
      return 0;
    case WM_LBUTTONDBLCLK: {
      const std::string& t = text_of(h);
      const int at = hit_index(h, *e, GET_X_LPARAM(l), GET_Y_LPARAM(l));
      int a = at, b = at;
      while (a > 0 && !blank(t[static_cast<std::size_t>(a - 1)])) --a;
      while (b < static_cast<int>(t.size()) && !blank(t[static_cast<std::size_t>(b)])) ++b;
      set_selection(h, *e, a, b);
      return 0;
    }
    case WM_VSCROLL: case EM_SCROLL: {
      if (!multi(h)) return 0;
      Measure m(h, e->font);
      const int page = std::max(1, layout(h, *e, m).visible);
      const int before = e->top;
      switch (LOWORD(w)) {
        case SB_LINEUP: scroll_lines(h, *e, -1); break;
        case SB_LINEDOWN: scroll_lines(h, *e, 1); break;
        case SB_PAGEUP: scroll_lines(h, *e, -page); break;
        case SB_PAGEDOWN: scroll_lines(h, *e, page); break;
        case SB_TOP: scroll_lines(h, *e, -e->top); break;
        case SB_BOTTOM: scroll_lines(h, *e, 1 << 20); break;
        // The thumb gives an absolute line, turned here into a step from the current top.
        case SB_THUMBPOSITION: case SB_THUMBTRACK: scroll_lines(h, *e, HIWORD(w) - e->top); break;
        default: break;
      }
      if (msg == WM_VSCROLL && e->top != before) notify_command(h, EN_VSCROLL);
      // EM_SCROLL reports the lines really moved in the low word. Scrolling up by 3 gives 0x1FFFD,
      // whose low word is -3 in 16 bits.
      return msg == EM_SCROLL ? static_cast<LRESULT>(0x10000 | ((e->top - before) & 0xFFFF)) : 0;
    }
    case EM_GETSEL: {
      const int a = std::min(e->anchor, e->caret), b = std::max(e->anchor, e->caret);
      if (w != 0) *reinterpret_cast<DWORD*>(w) = static_cast<DWORD>(a);
      if (l != 0) *reinterpret_cast<DWORD*>(l) = static_cast<DWORD>(b);
      // Positions that don't fit into 16 bits can't be packed; the caller then has to use the two
      // pointers.
      return (a > 0xFFFF || b > 0xFFFF) ? -1 : MAKELRESULT(a, b);
    }
    case EM_SETSEL: {
      const int n = static_cast<int>(text_of(h).size());
      int start = wparam_int(w), end = lparam_int(l);
      // A start of 0 with an end of -1 selects everything. The order is kept, so 5 and 2 leave the
      // caret at 2.
      if (start == -1) {
        start = end = e->caret;  // deselects, the caret staying
      } else {
        if (start < 0) start = n;
        if (end < 0) end = n;
      }
      set_selection(h, *e, std::min(start, n), std::min(end, n));
      return 0;
    }
    case EM_REPLACESEL: {
      const char* s = reinterpret_cast<const char*>(l);
      replace_selection(h, *e, s ? s : "", true, w != 0);
      return 0;
    }
    case EM_LIMITTEXT:
      // Zero asks for the largest limit; the cap keeps larger values within int.
      e->limit = w == 0 ? 0x7FFFFFFE : static_cast<int>(std::min<WPARAM>(w, 0x7FFFFFFE));
      return 0;
    case EM_GETLIMITTEXT:
      return e->limit;
    case EM_GETMODIFY:
      return e->modified ? 1 : 0;
    case EM_SETMODIFY:
      e->modified = w != 0;
      return 0;
    case EM_CANUNDO:
      return e->can_undo ? 1 : 0;
    case EM_EMPTYUNDOBUFFER:
      e->can_undo = false;
      return 0;
    case EM_UNDO: {
      if (!e->can_undo) return 0;
      std::string before = text_of(h);
      const int ba = e->anchor, bc = e->caret;
      window(h)->title = e->undo_text;
      // The replaced text and selection become the new snapshot and can_undo stays set, so a
      // second undo restores what the first one took away.
      e->undo_text = std::move(before);
      e->anchor = std::min(e->undo_anchor, static_cast<int>(text_of(h).size()));
      e->caret = std::min(e->undo_caret, static_cast<int>(text_of(h).size()));
      e->undo_anchor = ba;
      e->undo_caret = bc;
      e->modified = true;
      scroll_to_caret(h, *e);
      InvalidateRect(h, nullptr, true);
      changed(h);
      return 1;
    }
    case EM_SETREADONLY: {
      const DWORD style = style_of(h) & ~(WS_VISIBLE | WS_DISABLED);
      SetWindowStyle(h, w ? (style | ES_READONLY) : (style & ~ES_READONLY));
      return 1;
    }
    case EM_SETPASSWORDCHAR:
      if (!multi(h)) {
        e->password = static_cast<char>(w & 0xFF);
        InvalidateRect(h, nullptr, true);
      }
      return 0;
    case EM_GETRECT: {
      Measure m(h, e->font);
      if (l != 0) *reinterpret_cast<RECT*>(l) = layout(h, *e, m).format;
      return 0;
    }
    case EM_GETLINECOUNT: {
      Measure m(h, e->font);
      return static_cast<LRESULT>(layout(h, *e, m).lines.size());
    }
    case EM_GETFIRSTVISIBLELINE:
      // A multi-line field answers with a line number, a single-line one with the index of the
      // first character visible at the left margin.
      return multi(h) ? e->top : hit_index(h, *e, kMargin, 0);
    case EM_LINEINDEX: case EM_LINELENGTH: case EM_LINEFROMCHAR: case EM_GETLINE: {
      Measure m(h, e->font);
      const Layout lay = layout(h, *e, m);
      const int count = static_cast<int>(lay.lines.size());
      if (msg == EM_LINEFROMCHAR) {
        const int at = wparam_int(w) < 0 ? std::min(e->anchor, e->caret) : wparam_int(w);
        return line_of(lay, at);
      }
      if (msg == EM_LINELENGTH) {
        // The parameter is a character position, not a line number; a negative one means the
        // caret's line.
        const int at = wparam_int(w) < 0 ? e->caret : wparam_int(w);
        if (at > static_cast<int>(text_of(h).size())) return 0;
        return lay.lines[static_cast<std::size_t>(line_of(lay, at))].length;
      }
      const int li = (msg == EM_LINEINDEX && wparam_int(w) < 0) ? line_of(lay, e->caret) : wparam_int(w);
      if (li < 0 || li >= count) return msg == EM_LINEINDEX ? -1 : 0;
      const Line& line = lay.lines[static_cast<std::size_t>(li)];
      if (msg == EM_LINEINDEX) return line.start;
      // EM_GETLINE: the buffer's first 16-bit word holds its size; no terminator.
      char* out = reinterpret_cast<char*>(l);
      if (out == nullptr) return 0;
      // The size is stored low byte first: bytes 80 and 0 mean 80. Without the casts a byte of 128
      // or more could turn negative. It must be read before the copy overwrites it.
      const int room = static_cast<unsigned char>(out[0]) | (static_cast<unsigned char>(out[1]) << 8);
      const int n = std::min(room, line.length);
      std::copy_n(text_of(h).data() + line.start, n, out);
      return n;
    }
    case EM_SCROLLCARET:
      scroll_to_caret(h, *e);
      InvalidateRect(h, nullptr, true);
      return 1;
    case EM_LINESCROLL:
      if (!multi(h)) return 0;
      // The horizontal step is given in characters and becomes pixels by the average character
      // width.
      e->xoff = std::max(0, e->xoff + wparam_int(w) * std::max(1, Measure(h, e->font).metrics().tmAveCharWidth));
      scroll_lines(h, *e, lparam_int(l));
      // scroll_lines repaints only when top changes, so a purely horizontal scroll needs this.
      InvalidateRect(h, nullptr, true);
      return 1;
    case WM_ERASEBKGND:
      // paint fills the whole client area itself; erasing first would only make it flicker.
      return 1;
    case WM_PAINT:
      paint(h, *e);
      return 0;
    default:
      return DefWindowProcA(h, msg, w, l);
  }
}

}  // namespace

void register_edit_class() {
  // Drops records left from an earlier registration, so that a new window can't pick up old state
  // under a reused handle.
  edits().clear();
  WNDCLASS c;
  // Without this style the window gets no WM_LBUTTONDBLCLK, and selecting a word by double click
  // would not work.
  c.style = CS_DBLCLKS;
  c.lpszClassName = "Edit";
  c.lpfnWndProc = edit_proc;
  RegisterClassA(c);
}

}  // namespace vk::win::detail
