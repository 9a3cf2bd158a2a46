// The toolbar control and its tooltip pop-up (see win_toolbar.hpp).
#include "platform/win/win_toolbar.hpp"

#include <cmath>
#include <map>
#include <utility>

#include "platform/win/win_internal.hpp"

namespace vk::win {

namespace {

// A reference held on a strip's surface, given back when the holder goes
// (a toolbar destroyed, or left when the program ends).
class StripRef {
 public:
  StripRef() = default;
  explicit StripRef(cairo_surface_t* held) : s_(held) {}
  StripRef(const StripRef& o) : s_(o.s_ ? cairo_surface_reference(o.s_) : nullptr) {}
  StripRef(StripRef&& o) noexcept : s_(std::exchange(o.s_, nullptr)) {}
  StripRef& operator=(StripRef o) noexcept {
    std::swap(s_, o.s_);
    return *this;
  }
  ~StripRef() {
    if (s_) cairo_surface_destroy(s_);
  }
  cairo_surface_t* get() const { return s_; }

 private:
  cairo_surface_t* s_ = nullptr;
};

struct Image {
  StripRef strip;
  int index = 0, width = 16, height = 15;
};

struct Toolbar {
  int struct_size = 0;
  SIZE bitmap{16, 15};
  SIZE button{23, 22};
  std::vector<Image> images;
  std::vector<TBBUTTON> buttons;
  int pressed = -1;  // the button under a held mouse button
  int hover = -1;    // the button the pointer rests on
  HWND tip;          // the tooltip pop-up while it shows
  std::string tip_text;
};

std::map<std::uint32_t, Toolbar>& bars() {
  static std::map<std::uint32_t, Toolbar> b;
  return b;
}
Toolbar* bar(HWND h) {
  auto it = bars().find(h.id);
  return it == bars().end() ? nullptr : &it->second;
}
void release(Toolbar& t) {
  t.images.clear();
  if (t.tip) DestroyWindow(t.tip);
  t.tip = {};
}

// ---- the standard strips, drawn here -----------------------------------------------

void line(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
}
void page(cairo_t* cr) {
  line(cr, 0.25, 0.1, 0.6, 0.1);
  line(cr, 0.6, 0.1, 0.75, 0.25);
  line(cr, 0.75, 0.25, 0.75, 0.9);
  line(cr, 0.75, 0.9, 0.25, 0.9);
  cairo_close_path(cr);
}
void folder(cairo_t* cr) {
  cairo_move_to(cr, 0.1, 0.3);
  cairo_line_to(cr, 0.35, 0.3);
  cairo_line_to(cr, 0.45, 0.4);
  cairo_line_to(cr, 0.9, 0.4);
  cairo_line_to(cr, 0.9, 0.85);
  cairo_line_to(cr, 0.1, 0.85);
  cairo_close_path(cr);
}
void arrow(cairo_t* cr, bool left) {
  const double s = left ? 1 : -1, c = 0.5;
  cairo_arc(cr, c, 0.6, 0.28, M_PI, 2 * M_PI);
  line(cr, c - 0.28 * s, 0.6, c - 0.28 * s - 0.12, 0.45);
  line(cr, c - 0.28 * s, 0.6, c - 0.28 * s + 0.12, 0.45);
}
void magnifier(cairo_t* cr, double x, double y, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  line(cr, x + r * 0.7, y + r * 0.7, x + r * 1.8, y + r * 1.8);
}
void squares(cairo_t* cr, int n, double size) {
  for (int k = 0; k < n; ++k) {
    const double x = 0.12 + (k % 2) * 0.42, y = 0.12 + (k / 2) * (n > 4 ? 0.27 : 0.42);
    cairo_rectangle(cr, x, y, size, size);
  }
}
void rows(cairo_t* cr, bool columns) {
  for (int k = 0; k < 4; ++k) {
    const double y = 0.2 + k * 0.2;
    cairo_rectangle(cr, 0.1, y - 0.05, 0.1, 0.1);
    line(cr, 0.3, y, 0.9, y);
    if (columns) line(cr, 0.6, y - 0.06, 0.6, y + 0.06);
  }
}
void sort_bars(cairo_t* cr, int kind) {
  for (int k = 0; k < 4; ++k) {
    const double len = kind == 1 ? 0.2 + k * 0.2 : kind == 2 ? 0.8 - k * 0.15 : 0.3 + (k % 2) * 0.4;
    line(cr, 0.1, 0.2 + k * 0.2, 0.1 + len, 0.2 + k * 0.2);
  }
  if (kind == 0) line(cr, 0.75, 0.2, 0.75, 0.8);
  if (kind == 3) cairo_rectangle(cr, 0.7, 0.15, 0.2, 0.2);
}

// One picture in the unit square.  Standard strip: 0 cut, 1 copy, 2 paste,
// 3 undo, 4 redo, 5 delete, 6 new, 7 open, 8 save, 9 print preview,
// 10 properties, 11 help, 12 find, 13 replace, 14 print.  View strip (+100):
// large icons, small icons, list, details, sort by name, size, date, type,
// parent folder, connect, disconnect, new folder.
void picture(cairo_t* cr, int which) {
  switch (which) {
    case 0:  // two blades and two rings
      line(cr, 0.3, 0.1, 0.6, 0.65);
      line(cr, 0.7, 0.1, 0.4, 0.65);
      cairo_new_sub_path(cr); cairo_arc(cr, 0.3, 0.78, 0.12, 0, 2 * M_PI);
      cairo_new_sub_path(cr); cairo_arc(cr, 0.7, 0.78, 0.12, 0, 2 * M_PI);
      break;
    case 1: cairo_rectangle(cr, 0.1, 0.1, 0.5, 0.55); cairo_rectangle(cr, 0.4, 0.35, 0.5, 0.55); break;
    case 2: cairo_rectangle(cr, 0.15, 0.15, 0.55, 0.75); cairo_rectangle(cr, 0.3, 0.08, 0.25, 0.12); cairo_rectangle(cr, 0.5, 0.45, 0.4, 0.45); break;
    case 3: arrow(cr, true); break;
    case 4: arrow(cr, false); break;
    case 5: line(cr, 0.2, 0.2, 0.8, 0.8); line(cr, 0.8, 0.2, 0.2, 0.8); break;
    case 6: page(cr); break;
    case 7: folder(cr); line(cr, 0.55, 0.1, 0.8, 0.25); break;
    case 8: cairo_rectangle(cr, 0.12, 0.12, 0.76, 0.76); cairo_rectangle(cr, 0.3, 0.12, 0.4, 0.28); cairo_rectangle(cr, 0.25, 0.55, 0.5, 0.33); break;
    case 9: page(cr); magnifier(cr, 0.45, 0.5, 0.15); break;
    case 10: page(cr); line(cr, 0.35, 0.4, 0.65, 0.4); line(cr, 0.35, 0.55, 0.65, 0.55); line(cr, 0.35, 0.7, 0.65, 0.7); break;
    case 11:
      cairo_arc(cr, 0.5, 0.33, 0.18, M_PI, 2.4 * M_PI);
      line(cr, 0.55, 0.5, 0.5, 0.62);
      cairo_rectangle(cr, 0.46, 0.75, 0.08, 0.08);
      break;
    case 12: magnifier(cr, 0.4, 0.4, 0.22); break;
    case 13: magnifier(cr, 0.3, 0.3, 0.17); line(cr, 0.5, 0.8, 0.9, 0.8); line(cr, 0.9, 0.8, 0.78, 0.7); break;
    case 14: cairo_rectangle(cr, 0.1, 0.4, 0.8, 0.35); cairo_rectangle(cr, 0.28, 0.12, 0.44, 0.28); cairo_rectangle(cr, 0.28, 0.62, 0.44, 0.28); break;
    case 100: squares(cr, 4, 0.32); break;
    case 101: squares(cr, 6, 0.2); break;
    case 102: rows(cr, false); break;
    case 103: rows(cr, true); break;
    case 104: sort_bars(cr, 0); break;
    case 105: sort_bars(cr, 1); break;
    case 106: sort_bars(cr, 2); break;
    case 107: sort_bars(cr, 3); break;
    case 108: folder(cr); line(cr, 0.5, 0.8, 0.5, 0.5); line(cr, 0.5, 0.5, 0.4, 0.6); line(cr, 0.5, 0.5, 0.6, 0.6); break;
    case 109: cairo_rectangle(cr, 0.1, 0.4, 0.3, 0.2); cairo_rectangle(cr, 0.6, 0.4, 0.3, 0.2); line(cr, 0.4, 0.5, 0.6, 0.5); break;
    case 110: cairo_rectangle(cr, 0.05, 0.4, 0.3, 0.2); cairo_rectangle(cr, 0.65, 0.4, 0.3, 0.2); line(cr, 0.45, 0.3, 0.55, 0.7); break;
    case 111: folder(cr); line(cr, 0.75, 0.05, 0.75, 0.3); line(cr, 0.62, 0.18, 0.88, 0.18); break;
    default: break;
  }
}

// A standard strip: count pictures of w x h on grey, black strokes, with
// each picture's frame line in a colour of its own so that neighbours differ.
cairo_surface_t* standard_strip(UINT id, int& count, int& w, int& h) {
  const bool view = id == IDB_VIEW_SMALL_COLOR || id == IDB_VIEW_LARGE_COLOR;
  const bool large = id == IDB_STD_LARGE_COLOR || id == IDB_VIEW_LARGE_COLOR;
  count = view ? 12 : 15;
  w = large ? 24 : 16;
  h = large ? 24 : 15;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w * count, h);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 192 / 255.0, 192 / 255.0, 192 / 255.0);
  cairo_paint(cr);
  for (int k = 0; k < count; ++k) {
    cairo_save(cr);
    cairo_translate(cr, k * w, 0);
    cairo_scale(cr, w, h);
    picture(cr, (view ? 100 : 0) + k);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0, 0, 0.5);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(s);
  return s;
}

// ---- layout and painting ------------------------------------------------------------

constexpr int kTop = 2, kSeparator = 8;

std::vector<RECT> layout(const Toolbar& t) {
  std::vector<RECT> out;
  int x = 0;
  for (const TBBUTTON& b : t.buttons) {
    if (b.fsState & TBSTATE_HIDDEN) { out.push_back(RECT{}); continue; }
    const int w = (b.fsStyle & TBSTYLE_SEP) ? kSeparator : t.button.cx;
    out.push_back(RECT{x, kTop, x + w, kTop + t.button.cy});
    x += w;
  }
  return out;
}
int button_at(const Toolbar& t, POINT p) {
  const std::vector<RECT> r = layout(t);
  for (std::size_t k = 0; k < r.size(); ++k)
    if (!(t.buttons[k].fsStyle & TBSTYLE_SEP) && p.x >= r[k].left && p.x < r[k].right && p.y >= r[k].top &&
        p.y < r[k].bottom)
      return static_cast<int>(k);
  return -1;
}
int by_command(const Toolbar& t, WPARAM command) {
  for (std::size_t k = 0; k < t.buttons.size(); ++k)
    if (t.buttons[k].idCommand == static_cast<int>(command)) return static_cast<int>(k);
  return -1;
}

void paint(HWND h, Toolbar& t) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(h, ps);
  RECT c;
  GetClientRect(h, c);
  FillRect(dc, c, GetStockObject(LTGRAY_BRUSH));
  detail::SurfaceView v;
  if (detail::dc_view(dc, v)) {
    cairo_t* cr = cairo_create(v.surface);
    cairo_rectangle(cr, v.clip.left, v.clip.top, v.clip.right - v.clip.left, v.clip.bottom - v.clip.top);
    cairo_clip(cr);
    cairo_translate(cr, v.ox, v.oy);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1);
    const std::vector<RECT> r = layout(t);
    for (std::size_t k = 0; k < r.size(); ++k) {
      const TBBUTTON& b = t.buttons[k];
      if ((b.fsState & TBSTATE_HIDDEN) || (b.fsStyle & TBSTYLE_SEP)) continue;
      const RECT& q = r[k];
      const bool down = (b.fsState & (TBSTATE_PRESSED | TBSTATE_CHECKED)) || t.pressed == static_cast<int>(k);
      // A raised or sunken edge: light on the top-left, dark on the bottom-right.
      const double light = down ? 0.5 : 1.0, dark = down ? 1.0 : 0.5;
      cairo_set_source_rgb(cr, light, light, light);
      line(cr, q.left + 0.5, q.bottom - 0.5, q.left + 0.5, q.top + 0.5);
      cairo_line_to(cr, q.right - 0.5, q.top + 0.5);
      cairo_stroke(cr);
      cairo_set_source_rgb(cr, dark, dark, dark);
      line(cr, q.right - 0.5, q.top + 0.5, q.right - 0.5, q.bottom - 0.5);
      cairo_line_to(cr, q.left + 0.5, q.bottom - 0.5);
      cairo_stroke(cr);
      if (b.iBitmap >= 0 && b.iBitmap < static_cast<int>(t.images.size())) {
        const Image& im = t.images[b.iBitmap];
        const int x = q.left + (q.right - q.left - im.width) / 2 + (down ? 1 : 0);
        const int y = q.top + (q.bottom - q.top - im.height) / 2 + (down ? 1 : 0);
        cairo_save(cr);
        cairo_rectangle(cr, x, y, im.width, im.height);
        cairo_clip(cr);
        cairo_set_source_surface(cr, im.strip.get(), x - im.index * im.width, y);
        if (b.fsState & TBSTATE_ENABLED) cairo_paint(cr);
        else cairo_paint_with_alpha(cr, 0.35);  // greyed
        cairo_restore(cr);
      }
    }
    cairo_destroy(cr);
  }
  EndPaint(h, ps);
}

// ---- tooltips ------------------------------------------------------------------------

constexpr std::uintptr_t kTipTimer = 0x7417;

LRESULT tip_proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(h, ps);
    RECT c;
    GetClientRect(h, c);
    const HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 225));
    FillRect(dc, c, yellow);
    DeleteObject(yellow);
    FrameRect(dc, c, GetStockObject(BLACK_BRUSH));
    SetBkMode(dc, TRANSPARENT);
    RECT t{c.left + 3, c.top + 1, c.right - 3, c.bottom - 1};
    DrawTextA(dc, GetWindowTextA(h), t, DT_LEFT | DT_SINGLELINE);
    EndPaint(h, ps);
    return 0;
  }
  return DefWindowProcA(h, msg, w, l);
}

void hide_tip(Toolbar& t) {
  if (t.tip) DestroyWindow(t.tip);
  t.tip = {};
  t.tip_text.clear();
}

void show_tip(HWND h, Toolbar& t) {
  hide_tip(t);
  if (t.hover < 0 || t.hover >= static_cast<int>(t.buttons.size())) return;
  NMTTDISPINFO info;
  info.hdr = NMHDR{h, static_cast<std::uintptr_t>(t.buttons[t.hover].idCommand), TTN_NEEDTEXT};
  SendMessageA(GetParent(h), WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID(h)), reinterpret_cast<LPARAM>(&info));
  if (info.text.empty()) return;
  if (!GetClassInfoA(TOOLTIPS_CLASS, nullptr)) {
    WNDCLASS c;
    c.lpszClassName = TOOLTIPS_CLASS;
    c.lpfnWndProc = tip_proc;
    RegisterClassA(c);
  }
  // Below the button, in screen coordinates, as wide as its text.
  const RECT r = layout(t)[static_cast<std::size_t>(t.hover)];
  POINT at{r.left, r.bottom + 2};
  ClientToScreen(h, at);
  const HDC dc = GetDC({});
  SIZE size;
  GetTextExtentPoint32A(dc, info.text, size);
  ReleaseDC({}, dc);
  t.tip_text = info.text;
  // Disabled, so that it never takes the activation or the input.
  t.tip = CreateWindowExA(0, TOOLTIPS_CLASS, info.text, WS_POPUP | WS_VISIBLE | WS_DISABLED | WS_BORDER, at.x, at.y,
                          size.cx + 8, size.cy + 4, GetParent(h), {});
}

// ---- the procedure -------------------------------------------------------------------------

LRESULT toolbar_proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_CREATE) {
    if (Toolbar* old = bar(h)) release(*old);
    bars()[h.id] = Toolbar{};
    return 0;
  }
  Toolbar* t = bar(h);
  if (t == nullptr) return DefWindowProcA(h, msg, w, l);
  switch (msg) {
    case WM_NCDESTROY: {
      release(*t);
      bars().erase(h.id);
      return 0;
    }
    case WM_PAINT: paint(h, *t); return 0;
    case TB_BUTTONSTRUCTSIZE: t->struct_size = static_cast<int>(w); return 0;
    case TB_SETBITMAPSIZE:
    case TB_SETBUTTONSIZE: {
      const SIZE s{LOWORD(static_cast<std::uintptr_t>(l)), HIWORD(static_cast<std::uintptr_t>(l))};
      if (s.cx <= 0 || s.cy <= 0) return 0;
      (msg == TB_SETBITMAPSIZE ? t->bitmap : t->button) = s;
      return 1;
    }
    case TB_GETBUTTONSIZE: return MAKELPARAM(t->button.cx, t->button.cy);
    case TB_ADDBITMAP: {
      const TBADDBITMAP* a = reinterpret_cast<const TBADDBITMAP*>(l);
      if (a == nullptr) return -1;
      const int first = static_cast<int>(t->images.size());
      int count = static_cast<int>(w), iw = t->bitmap.cx, ih = t->bitmap.cy;
      cairo_surface_t* s = nullptr;
      if (a->standard) {
        if (a->id != IDB_STD_SMALL_COLOR && a->id != IDB_STD_LARGE_COLOR && a->id != IDB_VIEW_SMALL_COLOR &&
            a->id != IDB_VIEW_LARGE_COLOR)
          return -1;
        s = standard_strip(a->id, count, iw, ih);
      } else {
        cairo_surface_t* b = detail::bitmap_surface(a->bitmap);
        if (b == nullptr || count <= 0) return -1;
        s = cairo_surface_reference(b);
      }
      const StripRef strip(s);
      for (int k = 0; k < count; ++k) t->images.push_back(Image{strip, k, iw, ih});
      return first;
    }
    case TB_ADDBUTTONS: {
      const TBBUTTON* b = reinterpret_cast<const TBBUTTON*>(l);
      if (b == nullptr && w > 0) return 0;
      t->buttons.insert(t->buttons.end(), b, b + w);
      InvalidateRect(h, nullptr, true);
      return 1;
    }
    case TB_BUTTONCOUNT: return static_cast<LRESULT>(t->buttons.size());
    case TB_AUTOSIZE: {
      RECT pc;
      GetClientRect(GetParent(h), pc);
      MoveWindow(h, 0, 0, pc.right, t->button.cy + 2 * kTop + 2, true);
      return 0;
    }
    case TB_GETITEMRECT: {
      RECT* out = reinterpret_cast<RECT*>(l);
      if (w >= t->buttons.size() || out == nullptr) return 0;
      *out = layout(*t)[w];
      return 1;
    }
    case TB_ENABLEBUTTON:
    case TB_CHECKBUTTON:
    case TB_PRESSBUTTON:
    case TB_HIDEBUTTON: {
      const int k = by_command(*t, w);
      if (k < 0) return 0;
      const std::uint8_t bit = msg == TB_ENABLEBUTTON ? TBSTATE_ENABLED
                               : msg == TB_CHECKBUTTON ? TBSTATE_CHECKED
                               : msg == TB_PRESSBUTTON ? TBSTATE_PRESSED : TBSTATE_HIDDEN;
      std::uint8_t& s = t->buttons[static_cast<std::size_t>(k)].fsState;
      s = static_cast<std::uint8_t>(LOWORD(static_cast<std::uintptr_t>(l)) ? (s | bit) : (s & ~bit));
      InvalidateRect(h, nullptr, true);
      return 1;
    }
    case TB_GETSTATE: {
      const int k = by_command(*t, w);
      return k < 0 ? -1 : t->buttons[static_cast<std::size_t>(k)].fsState;
    }
    case WM_MOUSEMOVE: {
      const int k = button_at(*t, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
      if (k != t->hover) {
        hide_tip(*t);
        t->hover = k;
        KillTimer(h, kTipTimer);
        if (k >= 0 && (GetWindowStyle(h) & TBSTYLE_TOOLTIPS)) SetTimer(h, kTipTimer, kToolTipDelay);
      }
      return 0;
    }
    case WM_TIMER:
      if (w == kTipTimer) {
        KillTimer(h, kTipTimer);
        show_tip(h, *t);
      }
      return 0;
    case WM_LBUTTONDOWN: {
      hide_tip(*t);
      const int k = button_at(*t, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
      if (k >= 0 && (t->buttons[static_cast<std::size_t>(k)].fsState & TBSTATE_ENABLED)) {
        t->pressed = k;
        InvalidateRect(h, nullptr, true);
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      const int was = t->pressed;
      t->pressed = -1;
      if (was < 0) return 0;
      InvalidateRect(h, nullptr, true);
      if (button_at(*t, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}) != was) return 0;  // released elsewhere
      TBBUTTON& b = t->buttons[static_cast<std::size_t>(was)];
      if (b.fsStyle & TBSTYLE_CHECK) b.fsState ^= TBSTATE_CHECKED;
      SendMessageA(GetParent(h), WM_COMMAND, static_cast<WPARAM>(b.idCommand & 0xFFFF),
                   static_cast<LPARAM>(h.id));
      return 0;
    }
    default:
      return DefWindowProcA(h, msg, w, l);
  }
}

}  // namespace

void InitCommonControls() {
  if (GetClassInfoA(TOOLBARCLASSNAME, nullptr)) return;
  WNDCLASS c;
  c.lpszClassName = TOOLBARCLASSNAME;
  c.lpfnWndProc = toolbar_proc;
  c.hbrBackground = GetStockObject(LTGRAY_BRUSH);
  RegisterClassA(c);
}

std::string toolbar_tooltip_text(HWND toolbar) {
  const Toolbar* t = bar(toolbar);
  return t && t->tip && IsWindow(t->tip) ? t->tip_text : std::string();
}

bool hover_point(HWND window, int id) {
  for (HWND c : child_windows(window)) {
    if (GetDlgCtrlID(c) == id) {
      RECT r;
      GetClientRect(c, r);
      PostMessageA(c, WM_MOUSEMOVE, 0, MAKELPARAM(r.right / 2, r.bottom / 2));
      return true;
    }
    if (const Toolbar* t = bar(c)) {
      const int k = by_command(*t, static_cast<WPARAM>(id));
      if (k >= 0) {
        const RECT r = layout(*t)[static_cast<std::size_t>(k)];
        if (r.right > r.left) {
          PostMessageA(c, WM_MOUSEMOVE, 0, MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
          return true;
        }
      }
    }
    if (hover_point(c, id)) return true;
  }
  return false;
}

}  // namespace vk::win
