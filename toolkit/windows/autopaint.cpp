#include "toolkit/windows/autopaint.hpp"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>

#include "base/text.hpp"
#include "toolkit/windows/errors.hpp"
#include "toolkit/windows/window_record.hpp"

namespace vk::ts {

using namespace vk::win;

int trunc_sat(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}

namespace {
int clamp_int(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }
// A pixel position moved by an offset, held at the ends of int.
int add_sat(int position, long long offset) { return clamp_int(position + offset); }
}  // namespace

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const long long n = static_cast<long long>(a) * b;
  long long q = n / c, r = n % c;
  if (2 * std::llabs(r) >= std::llabs(c)) q += ((n < 0) != (c < 0)) ? -1 : 1;
  return static_cast<int>(q);
}

namespace {

enum Primitive : std::uint32_t {
  kWriteText = 1, kNewPen, kNewBrush, kNewFont, kDrawLine, kPolyline, kPolygon, kPolyBezier, kMoveTo,
  kSetPixel, kEllipse, kCircle, kArc, kChord, kRectangle
};

// The logical font new_font keeps between calls.
struct DrawingState {
  bool font_used = false;
  LOGFONT font;
};
DrawingState& D() {
  static DrawingState s;
  return s;
}

HDC dc_of(const Ups& u) { return HDC{u.device_context}; }

// The recording a replay reads from (it may run onto a device of another
// window, or of none).
AutopaintRecord* g_replaying = nullptr;

AutopaintRecord* record_for(const Ups& ups) {
  if (ups.autopaint_mode == 2 && g_replaying != nullptr) return g_replaying;
  return get_autopaint_struct(ups);
}

// ---- argument recording ------------------------------------------------------------

void put(AutopaintRecord& r, const void* bytes, std::size_t length) {
  if (r.capacity() - r.used < static_cast<std::int32_t>(length)) {
    const std::int32_t short_by = static_cast<std::int32_t>(length) + r.used - r.capacity();
    r.buffer.resize(static_cast<std::size_t>(r.capacity() + 1024 * ((short_by + 1023) / 1024)));
  }
  if (length > 0) std::memcpy(r.buffer.data() + r.used, bytes, length);
  r.used += static_cast<std::int32_t>(length);
}

std::uint32_t read_word(AutopaintRecord& r) {
  std::uint32_t v = kNoArg;
  if (r.read_position + 4 <= r.used) std::memcpy(&v, r.buffer.data() + r.read_position, 4);
  r.read_position += 4;
  return v;
}

template <class T>
std::uint32_t to_word(T v) {
  if constexpr (std::is_same_v<T, float>) return std::bit_cast<std::uint32_t>(v);
  else if constexpr (std::is_same_v<T, bool>) return v ? 1u : 0u;
  else return static_cast<std::uint32_t>(v);
}
template <class T>
T from_word(std::uint32_t w) {
  if constexpr (std::is_same_v<T, float>) return std::bit_cast<float>(w);
  else if constexpr (std::is_same_v<T, bool>) return w != 0;
  else return static_cast<T>(w);
}

template <class T>
void AP_4_byte_arg(Opt<T>& arg, AutopaintRecord& r) {
  if (r.mode == 1) {
    const std::uint32_t w = arg ? to_word(*arg) : kNoArg;
    put(r, &w, 4);
  } else {
    const std::uint32_t w = read_word(r);
    arg = w == kNoArg ? Opt<T>() : Opt<T>(from_word<T>(w));
  }
}

void AP_char_arg(std::string& text, AutopaintRecord& r) {
  if (r.mode == 1) {
    const std::uint32_t n = static_cast<std::uint32_t>(text.size());
    put(r, &n, 4);
    put(r, text.data(), text.size());
  } else {
    std::uint32_t n = read_word(r);
    if (n == kNoArg || r.read_position + static_cast<std::int32_t>(n) > r.used) n = 0;
    text.assign(reinterpret_cast<const char*>(r.buffer.data() + r.read_position), n);
    r.read_position += static_cast<std::int32_t>(n);
  }
}

template <class T>
void AP_array_arg(std::vector<T>& values, AutopaintRecord& r) {
  if (r.mode == 1) {
    const std::uint32_t n = static_cast<std::uint32_t>(values.size() * sizeof(T));
    put(r, &n, 4);
    put(r, values.data(), n);
  } else {
    std::uint32_t n = read_word(r);
    if (n == kNoArg || r.read_position + static_cast<std::int32_t>(n) > r.used) n = 0;
    values.resize(n / sizeof(T));
    if (n) std::memcpy(values.data(), r.buffer.data() + r.read_position, n);
    r.read_position += static_cast<std::int32_t>(n);
  }
}

template <class P>
void AP_output_arg(P*& out, AutopaintRecord& r) {
  if (r.mode == 1 && out != nullptr) {
    SetLastError(0);
    TESSELERROR1("Output arguments to auto-paint draw functions are not supported", kInvalidArgument);
    out = nullptr;
  }
}

void save_call(AutopaintRecord& r, Primitive id) {
  if (r.mode == 1) {
    const std::uint32_t v = id;
    put(r, &v, 4);
  }
}

// The prologue of every recordable primitive: the check, then recording
// or reading back.  Returns the record when arguments pass through it
// (null when drawing directly), and `stop` when nothing is to be drawn.
AutopaintRecord* prologue(int* stat, Ups& ups, const char* name, Primitive id, bool& stop) {
  stop = false;
  if (CheckPaint(stat, ups, name) != 0) {
    stop = true;
    return nullptr;
  }
  if (ups.autopaint_mode == 0) return nullptr;
  AutopaintRecord* r = record_for(ups);
  if (r == nullptr) {
    stop = true;
    return nullptr;
  }
  save_call(*r, id);
  if (ups.autopaint_mode == 1) stop = true;  // after the arguments
  return r;
}

// ---- geometry ------------------------------------------------------------------------

int px_x(const Ups& u, double p) { return trunc_sat(u.draw_left + static_cast<double>(u.draw_right - u.draw_left) * p); }
int px_y(const Ups& u, double p) { return trunc_sat(u.draw_top + static_cast<double>(u.draw_bottom - u.draw_top) * p); }

int line_height(HDC dc) {
  TEXTMETRIC tm;
  if (!GetTextMetricsA(dc, tm)) return 0;
  return tm.tmHeight + tm.tmExternalLeading;
}

int tenths(float degrees) {
  const int t = trunc_sat(static_cast<double>(degrees) * 10.0);
  return ((t % 3600) + 3600) % 3600;
}

}  // namespace

// ---- the context and the recording --------------------------------------------------

int CheckPaint(int* stat, const Ups& ups, const char* name) {
  if (ups.type_tag == kRecordTypeTag) {
    window_print_cancel(stat, ups);
    return 0;
  }
  TesselStat2(stat, (std::string("Invalid argument 'ups' passed to: ") + name).c_str());
  return 1;
}

int CheckBoxdata(int* stat, std::uint32_t box, const char* name) {
  const BoxData* b = find_box(box);
  if (b != nullptr && b->type_tag == kRecordTypeTag) return 0;
  TesselStat2(stat, (std::string("Invalid box argument passed to: ") + name).c_str());
  return 1;
}

AutopaintRecord* get_autopaint_struct(const Ups& ups) {
  if (ups.box != 0)
    if (BoxData* b = find_box(ups.box)) return &b->autopaint;
  if (ups.window == 0) return nullptr;
  if (WindowData* w = FindWindowData(HWND{ups.window})) return &w->autopaint;
  return nullptr;
}

namespace {
void start(HWND window, std::uint32_t box, Ups& ups, int* stat, bool restart) {
  InitStat(stat);
  if (!restart && ups.type_tag == kRecordTypeTag) TerminateUPS(ups);
  ups = Ups{};
  ups.type_tag = kRecordTypeTag;
  AutopaintRecord* r = nullptr;
  if (window) {
    WindowData* w = FindWindowData(window);
    if (w == nullptr) {
      TesselStat2(stat, "Trying to Auto-Paint an invalid Window");
      return;
    }
    if (!restart) {
      const DWORD style = GetWindowStyle(window);
      if (style & (WS_HSCROLL | WS_VSCROLL)) SetWindowStyle(window, style & ~(WS_HSCROLL | WS_VSCROLL));
      w->paint_code = 2;
    }
    ups.window = window.id;
    r = &w->autopaint;
  } else if (box != 0) {
    if (CheckBoxdata(stat, box, restart ? "RESTART_AUTOPAINT" : "START_AUTOPAINT") != 0) return;
    BoxData* b = find_box(box);
    b->paint_code = 2;
    ups.box = box;
    ups.window = b->window;
    r = &b->autopaint;
  } else {
    TesselStat2(stat, restart ? "Restart Auto-Paint must be passed a window or a box"
                              : "Start Auto-Paint must be passed a window or a box");
    return;
  }
  ups.autopaint_mode = 1;
  r->mode = 1;
  if (restart) {
    r->read_position = r->used;
  } else {
    r->used = 0;
    r->read_position = 0;
  }
  if (r->buffer.empty()) r->buffer.resize(1024);
}
}  // namespace

bool update_window(HWND window, bool erase, const RECT* rect, int* stat) {
  InitStat(stat);
  if (!InvalidateRect(window, rect, erase) || !UpdateWindow(window)) {
    TesselStat(stat, "Unable to UPDATE_WINDOW");
    return false;
  }
  return true;
}

void start_autopaint(HWND window, std::uint32_t box, Ups& ups, int* stat) { start(window, box, ups, stat, false); }
void restart_autopaint(HWND window, std::uint32_t box, Ups& ups, int* stat) { start(window, box, ups, stat, true); }

void end_autopaint(Ups& ups, int* stat) {
  InitStat(stat);
  if (CheckPaint(stat, ups, "END_AUTOPAINT") != 0) return;
  ups.type_tag = 0;
  if (ups.box != 0) {
    if (BoxData* b = find_box(ups.box)) {
      b->autopaint.mode = 0;
      b->autopaint.read_position = 0;
      update_window(HWND{b->window}, true, &b->outer, nullptr);
    }
  } else {
    WindowData* w = FindWindowData(HWND{ups.window});
    if (w == nullptr) {
      TesselStat2(stat, "Trying to Auto-Paint an invalid Window");
    } else {
      w->autopaint.mode = 0;
      w->autopaint.read_position = 0;
      update_window(HWND{ups.window}, true, nullptr, nullptr);
    }
  }
  ups.autopaint_mode = 0;
}

void call_autopaint(Ups& ups, AutopaintRecord& r) {
  const std::uint32_t id = read_word(r);
  switch (id) {
    case kWriteText: write_text(ups, {}, {}); break;
    case kNewPen: new_pen(ups, {}); break;
    case kNewBrush: new_brush(ups, {}); break;
    case kNewFont: new_font(ups, {}); break;
    case kDrawLine: draw_line(ups, {}); break;
    case kPolyline: c_draw_polyline(ups, {}); break;
    case kPolygon: c_draw_polygon(ups, {}); break;
    case kPolyBezier: c_draw_poly_bezier(ups, {}); break;
    case kMoveTo: c_move_to(ups, {}, {}, {}, {}); break;
    case kSetPixel: set_pixel(ups, {}); break;
    case kEllipse: draw_ellipse(ups, {}); break;
    case kCircle: draw_circle(ups, {}); break;
    case kArc: draw_arc(ups, {}); break;
    case kChord: draw_chord(ups, {}); break;
    case kRectangle: draw_rectangle(ups, {}); break;
    default: r.read_position = r.used; break;  // not a recording of this run
  }
}

void replay(Ups& ups, AutopaintRecord& r) {
  if (r.mode != 0) return;
  r.mode = 2;
  r.read_position = 0;
  ups.autopaint_mode = 2;
  ups.current_x = ups.line_x = ups.draw_left;
  ups.current_y = ups.line_y = ups.draw_top;
  AutopaintRecord* outer = g_replaying;
  g_replaying = &r;
  while (r.read_position < r.used) call_autopaint(ups, r);
  g_replaying = outer;
  r.mode = 0;
  r.read_position = 0;
}

Ups context_on_dc(HDC dc, RECT area) {
  Ups u;
  u.type_tag = kRecordTypeTag;
  u.device_context = dc.id;
  u.draw_left = area.left;
  u.draw_top = area.top;
  u.draw_right = area.right;
  u.draw_bottom = area.bottom;
  u.current_x = u.line_x = area.left;
  u.current_y = u.line_y = area.top;
  return u;
}

void TerminateUPS(Ups& ups) {
  HDC dc = dc_of(ups);
  if (dc) {
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
  }
  for (std::uint32_t* slot : {&ups.pen, &ups.brush, &ups.font}) {
    if (*slot != 0) DeleteObject(HGDIOBJ{*slot});
    *slot = 0;
  }
  D().font_used = false;
}

void reset_drawing_state() { D() = DrawingState{}; }

// ---- primitives ----------------------------------------------------------------------

void write_text(Ups& ups, std::string_view text_in, const WriteTextArgs& in, int* stat) {
  InitStat(stat);
  WriteTextArgs a = in;
  std::string text(text_in);
  if (CheckPaint(stat, ups, "WRITE_TEXT") != 0) {
    if (a.count) *a.count = static_cast<int>(text.size());
    return;
  }
  if (ups.autopaint_mode != 0) {
    AutopaintRecord* r = record_for(ups);
    if (r == nullptr) return;
    save_call(*r, kWriteText);
    AP_char_arg(text, *r);
    AP_4_byte_arg(a.x, *r); AP_4_byte_arg(a.y, *r); AP_4_byte_arg(a.pixel_x, *r); AP_4_byte_arg(a.pixel_y, *r);
    AP_4_byte_arg(a.colour, *r); AP_4_byte_arg(a.background, *r); AP_4_byte_arg(a.font, *r);
    AP_4_byte_arg(a.continue_line, *r); AP_4_byte_arg(a.format, *r); AP_4_byte_arg(a.tab, *r);
    AP_4_byte_arg(a.left_margin, *r); AP_4_byte_arg(a.right_margin, *r); AP_4_byte_arg(a.angle, *r);
    if (ups.autopaint_mode == 1) return;
    a.position = a.end_position = nullptr;
    a.lines = a.count = nullptr;
  }
  HDC dc = dc_of(ups);
  if (a.colour && SetTextColor(dc, *a.colour) == CLR_INVALID) TesselStat(stat, "Invalid Color argument to WRITE_TEXT");
  if (a.background) {
    if (*a.background == -1) SetBkMode(dc, TRANSPARENT);
    else if (SetBkColor(dc, static_cast<COLORREF>(*a.background)) == CLR_INVALID || !SetBkMode(dc, OPAQUE))
      TesselStat(stat, "Invalid background color specified to WRITE_TEXT");
  }
  if (a.continue_line.value_or(false)) {
    ups.current_x = ups.line_x;
    ups.current_y = ups.line_y;
  } else {
    if (a.x) ups.current_x = px_x(ups, *a.x);
    else if (a.pixel_x) ups.current_x = *a.pixel_x;
    if (a.y) ups.current_y = px_y(ups, *a.y);
    else if (a.pixel_y) ups.current_y = *a.pixel_y;
  }
  const int x0 = ups.current_x, y0 = ups.current_y;
  if (a.position) *a.position = {x0, y0};
  HGDIOBJ previous_font;
  HGDIOBJ rotated_font;
  bool rotated = false;
  if (a.angle) {
    // The font turned is the one given, else the context's current one
    // (a recorded picture can name no font handle: its fonts are made
    // again at every replay).
    const HGDIOBJ font = a.font ? HGDIOBJ{*a.font} : GetCurrentObject(dc, OBJ_FONT);
    LOGFONT lf;
    if (!font || !GetLogFont(font, lf)) {
      TesselStat(stat, "Invalid font in write_text");
      return;
    }
    lf.lfEscapement = lf.lfOrientation = tenths(*a.angle);
    rotated_font = CreateFontIndirectA(lf);
    previous_font = SelectObject(dc, rotated_font);
    rotated = lf.lfEscapement != 0;
  } else {
    if (a.font) SelectObject(dc, HGDIOBJ{*a.font});
    HGDIOBJ current = GetCurrentObject(dc, OBJ_FONT);
    if (!current) {
      TesselStat(stat, "Unable to determine the current Font in write_text");
      return;
    }
    LOGFONT lf;
    rotated = GetLogFont(current, lf) && lf.lfEscapement != 0;
  }
  if (a.end_position) {
    SetTextAlign(dc, TA_UPDATECP);
    MoveToEx(dc, x0, y0, nullptr);
  }
  const int lh = line_height(dc);
  int drawn_height = 0;
  if (text.empty()) {
    SIZE sz;
    GetTextExtentPoint32A(dc, "X", sz);
    ups.line_y = ups.current_y;
    ups.current_y += sz.cy;
    if (a.count) *a.count = 0;
  } else if (a.format) {
    int format = *a.format;
    if (rotated) TesselStat2(stat, "Format argument is not compatible with rotated fonts in WRITE_TEXT");
    if (format & (DT_BOTTOM | DT_VCENTER)) format |= DT_SINGLELINE;
    if (a.tab) format |= DT_TABSTOP | DT_EXPANDTABS;
    RECT r{ups.current_x + 8 * a.left_margin.value_or(0), ups.current_y, ups.draw_right - 8 * a.right_margin.value_or(0),
           ups.draw_bottom};
    const int h = DrawTextA(dc, text, r, static_cast<UINT>(format));
    drawn_height = h;
    if (a.count) *a.count = static_cast<int>(text.size());
    ups.current_x = ups.line_x = ups.draw_left;
    ups.current_y = ups.line_y = y0 + h;
  } else if (rotated) {
    ExtTextOutA(dc, x0, y0, 0, nullptr, text);
    if (a.count) *a.count = static_cast<int>(text.size());
    if (a.lines) *a.lines = 0;
  } else {
    const std::string measured = text.substr(0, std::min<std::size_t>(text.size(), 1024));
    int fit = 0;
    std::vector<int> extents;
    SIZE whole;
    if (x0 > ups.draw_right) {
      if (a.count) *a.count = 0;
    } else if (!GetTextExtentExPointA(dc, measured, ups.draw_right - x0, &fit, &extents, whole)) {
      TesselStat(stat, "Internal error calling GetTextExtentExPoint");
    } else {
      const RECT clip{x0, ups.draw_top, x0 + whole.cx, ups.draw_bottom};
      ExtTextOutA(dc, x0, y0, ETO_CLIPPED, &clip, std::string_view(text).substr(0, static_cast<std::size_t>(fit)));
      drawn_height = lh;
      if (fit < static_cast<int>(text.size())) {
        ups.current_x = ups.line_x = ups.draw_left;
        ups.current_y = ups.line_y = y0 + lh;
      } else {
        ups.current_x = ups.draw_left;
        ups.current_y = y0 + lh;
        ups.line_x = x0 + whole.cx;
        ups.line_y = y0;
      }
      if (a.count) *a.count = fit;
    }
  }
  if (a.lines && !rotated) *a.lines = lh > 0 ? drawn_height / lh : 0;
  if (a.end_position) {
    POINT p;
    GetCurrentPositionEx(dc, p);
    *a.end_position = {p.x, p.y};
    SetTextAlign(dc, TA_LEFT);
  }
  if (rotated_font) {
    SelectObject(dc, previous_font);
    DeleteObject(rotated_font);
  }
}

void get_text_extent(Ups& ups, std::string_view text, Opt<std::uint32_t> font, std::array<float, 2>* extent,
                     std::array<int, 2>* size, int* stat) {
  InitStat(stat);
  if (CheckPaint(stat, ups, "GET_TEXT_EXTENT") != 0) return;
  if (ups.autopaint_mode != 0) {
    TesselStat2(stat, "Autopaint is invalid for GET_TEXT_EXTENT");
    return;
  }
  HDC dc = dc_of(ups);
  if (font) SelectObject(dc, HGDIOBJ{*font});
  SIZE s;
  if (!GetTextExtentPoint32A(dc, text, s)) {
    TesselStat(stat, "Invalid arguments in GET_TEXT_EXTENT");
    return;
  }
  if (size) *size = {s.cx, s.cy};
  const int w = ups.draw_right - ups.draw_left, h = ups.draw_bottom - ups.draw_top;
  if (extent) {
    if (w == 0 || h == 0) *extent = {static_cast<float>(s.cx), static_cast<float>(s.cy)};
    else *extent = {static_cast<float>(s.cx) / static_cast<float>(w), static_cast<float>(s.cy) / static_cast<float>(h)};
  }
}

void new_pen(Ups& ups, const PenArgs& in, int* stat) {
  InitStat(stat);
  PenArgs a = in;
  bool stop;
  if (AutopaintRecord* r = prologue(stat, ups, "NEW_PEN", kNewPen, stop)) {
    AP_4_byte_arg(a.colour, *r); AP_4_byte_arg(a.style, *r); AP_4_byte_arg(a.width, *r);
    AP_4_byte_arg(a.pixel_width, *r); AP_4_byte_arg(a.width_inches, *r); AP_4_byte_arg(a.width_mm, *r);
  }
  if (stop) return;
  SetLogPixel(ups);
  const COLORREF colour = a.colour ? *a.colour : GetSysColor(COLOR_WINDOWTEXT);
  int width = 1;
  if (a.width) width = trunc_sat(static_cast<double>(*a.width) * (((ups.draw_right - ups.draw_left) + (ups.draw_bottom - ups.draw_top)) / 2));
  else if (a.pixel_width) width = *a.pixel_width;
  else if (a.width_inches) width = trunc_sat(static_cast<double>(*a.width_inches) * (ups.pixels_per_inch_x + ups.pixels_per_inch_y) / 2);
  else if (a.width_mm) width = trunc_sat(static_cast<double>(*a.width_mm) * ((ups.pixels_per_inch_x + ups.pixels_per_inch_y) / 2) * 0.03937007874015748);
  int style;
  if (a.style) {
    style = *a.style;
    if (style & (0x100 | 0x200 | 0x1000 | 0x2000)) style |= PS_GEOMETRIC;
    if (width != 1) style |= PS_GEOMETRIC;  // an NT-family system draws wide dashes
  } else {
    style = width == 1 ? 0 : PS_GEOMETRIC;
  }
  HPEN pen = ExtCreatePen(style, width, LOGBRUSH{BS_SOLID, colour, 0});
  if (!pen) {
    TesselStat(stat, "Unable to create a new pen");
    return;
  }
  if (!SelectObject(dc_of(ups), pen)) {
    DeleteObject(pen);
    TesselStat(stat, "Unable to select a new pen");
    return;
  }
  if (ups.pen != 0) DeleteObject(HGDIOBJ{ups.pen});
  ups.pen = pen.id;
}

void new_brush(Ups& ups, const BrushArgs& in, int* stat) {
  InitStat(stat);
  BrushArgs a = in;
  bool stop;
  if (AutopaintRecord* r = prologue(stat, ups, "NEW_BRUSH", kNewBrush, stop)) {
    AP_4_byte_arg(a.colour, *r); AP_4_byte_arg(a.style, *r); AP_4_byte_arg(a.hatch, *r);
  }
  if (stop) return;
  const LOGBRUSH lb{static_cast<UINT>(a.style.value_or(BS_SOLID)), a.colour ? *a.colour : GetSysColor(COLOR_WINDOW),
                    a.hatch.value_or(4)};
  HBRUSH b = CreateBrushIndirect(lb);
  if (!b || !SelectObject(dc_of(ups), b)) {
    if (b) DeleteObject(b);
    TesselStat(stat, "Unable to select a new brush");
    return;
  }
  if (ups.brush != 0) DeleteObject(HGDIOBJ{ups.brush});
  ups.brush = b.id;
}

void new_font(Ups& ups, const FontArgs& in, int* stat) {
  InitStat(stat);
  FontArgs a = in;
  std::string name = a.name.value_or("");
  bool stop;
  if (AutopaintRecord* r = prologue(stat, ups, "NEW_FONT", kNewFont, stop)) {
    AP_char_arg(name, *r);
    AP_4_byte_arg(a.points, *r); AP_4_byte_arg(a.italic, *r); AP_4_byte_arg(a.underline, *r);
    AP_4_byte_arg(a.strikeout, *r); AP_4_byte_arg(a.bold, *r); AP_4_byte_arg(a.angle, *r);
    AP_4_byte_arg(a.chars_per_inch, *r);
  }
  if (stop) return;
  SetLogPixel(ups);
  DrawingState& s = D();
  auto fresh = [&](int points) {
    s.font = LOGFONT{};
    s.font.lfHeight = MulDiv(-points, ups.pixels_per_inch_y, 72);
    s.font.lfWeight = 400;
  };
  if (!s.font_used) {
    fresh(10);
    s.font_used = true;
  }
  name = rtrim(name);
  std::string upper = name;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (!name.empty()) {
    const int stock = upper == "ANSI_FIXED_FONT" ? ANSI_FIXED_FONT : upper == "ANSI_VAR_FONT" ? ANSI_VAR_FONT
                      : upper == "SYSTEM_FONT" ? SYSTEM_FONT : -1;
    if (stock >= 0) {
      if (!GetLogFont(GetStockObject(stock), s.font)) TesselStat(stat, "Invalid font in NEW_FONT");
      if (a.points) {
        s.font.lfHeight = MulDiv(-*a.points, ups.pixels_per_inch_y, 72);
        s.font.lfWidth = 0;
      }
    } else {
      fresh(a.points.value_or(10));
      s.font.lfFaceName = name.substr(0, 31);
    }
  } else {
    HGDIOBJ current = GetCurrentObject(dc_of(ups), OBJ_FONT);
    if (!current || !GetLogFont(current, s.font)) {
      TesselStat(stat, "No current font is available in NEW_FONT");
      return;
    }
    if (a.points) s.font.lfHeight = MulDiv(-*a.points, ups.pixels_per_inch_y, 72);
  }
  if (a.angle) s.font.lfEscapement = s.font.lfOrientation = tenths(*a.angle);
  if (a.italic) s.font.lfItalic = *a.italic;
  if (a.underline) s.font.lfUnderline = *a.underline;
  if (a.strikeout) s.font.lfStrikeOut = *a.strikeout;
  if (a.bold) s.font.lfWeight = *a.bold ? 700 : 400;
  if (a.chars_per_inch && *a.chars_per_inch != 0) s.font.lfWidth = ups.pixels_per_inch_x / *a.chars_per_inch;
  HFONT f = CreateFontIndirectA(s.font);
  if (!f) {
    TesselStat(stat, "CreateFontIndirect failed");
    f = GetStockObject(SYSTEM_FONT);
  }
  if (!SelectObject(dc_of(ups), f)) {
    DeleteObject(f);
    TesselStat(stat, "Unable to select a new font");
    return;
  }
  if (ups.font != 0 && ups.font != f.id) DeleteObject(HGDIOBJ{ups.font});
  ups.font = GetObjectType(f) == OBJ_FONT && f != GetStockObject(SYSTEM_FONT) ? f.id : 0;
}

void draw_line(Ups& ups, const LineArgs& in, int* stat) {
  InitStat(stat);
  LineArgs a = in;
  bool stop;
  if (AutopaintRecord* r = prologue(stat, ups, "DRAW_LINE", kDrawLine, stop)) {
    AP_4_byte_arg(a.x, *r); AP_4_byte_arg(a.y, *r); AP_4_byte_arg(a.from_x, *r); AP_4_byte_arg(a.from_y, *r);
    AP_4_byte_arg(a.pixel_x, *r); AP_4_byte_arg(a.pixel_y, *r); AP_4_byte_arg(a.pixel_from_x, *r);
    AP_4_byte_arg(a.pixel_from_y, *r);
    AP_output_arg(a.from_point, *r);
    AP_output_arg(a.to_point, *r);
  }
  if (stop) return;
  HDC dc = dc_of(ups);
  if (a.pixel_from_x) ups.current_x = *a.pixel_from_x;
  else if (a.from_x) ups.current_x = px_x(ups, *a.from_x);
  if (a.pixel_from_y) ups.current_y = *a.pixel_from_y;
  else if (a.from_y) ups.current_y = px_y(ups, *a.from_y);
  if (a.pixel_from_x || a.from_x || a.pixel_from_y || a.from_y) MoveToEx(dc, ups.current_x, ups.current_y, nullptr);
  const int x = a.pixel_x ? *a.pixel_x : a.x ? px_x(ups, *a.x) : ups.current_x;
  const int y = a.pixel_y ? *a.pixel_y : a.y ? px_y(ups, *a.y) : ups.current_y;
  if (a.from_point) *a.from_point = {ups.current_x, ups.current_y};
  if (a.to_point) *a.to_point = {x, y};
  POINT cur;
  GetCurrentPositionEx(dc, cur);
  if (cur.x != ups.current_x || cur.y != ups.current_y) MoveToEx(dc, ups.current_x, ups.current_y, nullptr);
  if (!LineTo(dc, x, y)) TesselStat(stat, "Unable to draw a line");
  ups.current_x = x;
  ups.current_y = y;
}

namespace {
void poly(Ups& ups, const PolyArgs& in, int* stat, Primitive id, const char* name) {
  InitStat(stat);
  PolyArgs a = in;
  Opt<int> count = static_cast<int>((a.points_are_real ? a.points.size() : a.pixel_points.size()) / 2);
  Opt<bool> real = a.points_are_real;
  if (!a.points_are_real) a.points.clear();
  else a.pixel_points.clear();
  bool stop;
  if (AutopaintRecord* r = prologue(stat, ups, name, id, stop)) {
    AP_array_arg(a.points, *r);
    if (id == kPolygon) {
      AP_4_byte_arg(count, *r);
      AP_4_byte_arg(a.x_low, *r); AP_4_byte_arg(a.y_low, *r); AP_4_byte_arg(a.x_high, *r); AP_4_byte_arg(a.y_high, *r);
      AP_array_arg(a.pixel_points, *r);
      AP_4_byte_arg(real, *r);
    } else {
      AP_4_byte_arg(count, *r);
      AP_array_arg(a.pixel_points, *r);
      AP_4_byte_arg(a.x_low, *r); AP_4_byte_arg(a.y_low, *r); AP_4_byte_arg(a.x_high, *r); AP_4_byte_arg(a.y_high, *r);
      AP_4_byte_arg(real, *r);
    }
  }
  if (stop) return;
  const int n = count.value_or(0);
  if (n <= 0) return;
  std::vector<POINT> pts(static_cast<std::size_t>(n));
  if (real.value_or(true)) {
    const float xl = a.x_low.value_or(0.0f), yl = a.y_low.value_or(0.0f);
    const float xh = a.x_high.value_or(1.0f), yh = a.y_high.value_or(1.0f);
    // Equal bounds leave no scale: refused instead of dividing by zero.
    if (xh == xl || yh == yl || a.points.size() < 2 * static_cast<std::size_t>(n)) {
      TesselStat2(stat, (std::string("Invalid point range to ") + name).c_str());
      return;
    }
    const float W = static_cast<float>(ups.draw_right - ups.draw_left), H = static_cast<float>(ups.draw_bottom - ups.draw_top);
    for (int i = 0; i < n; ++i) {
      pts[static_cast<std::size_t>(i)].x = add_sat(trunc_sat(static_cast<double>(W / (xh - xl) * (a.points[2 * i] - xl))), ups.draw_left);
      pts[static_cast<std::size_t>(i)].y = add_sat(trunc_sat(static_cast<double>(H / (yh - yl) * (a.points[2 * i + 1] - yl))), ups.draw_top);
    }
  } else {
    if (a.pixel_points.size() < 2 * static_cast<std::size_t>(n)) return;
    for (int i = 0; i < n; ++i) pts[static_cast<std::size_t>(i)] = POINT{a.pixel_points[2 * i], a.pixel_points[2 * i + 1]};
  }
  HDC dc = dc_of(ups);
  if (id == kPolygon && !Polygon(dc, pts.data(), n)) TesselStat(stat, "Unable to draw a POLYGON");
  if (id == kPolyline && !Polyline(dc, pts.data(), n)) TesselStat(stat, "Unable to draw a POLYLINE");
  if (id == kPolyBezier && !PolyBezier(dc, pts.data(), n)) TesselStat(stat, "Unable to draw a POLY_BEZIER");
}
}  // namespace

void c_draw_polygon(Ups& ups, const PolyArgs& a, int* stat) { poly(ups, a, stat, kPolygon, "DRAW_POLYGON"); }
void c_draw_polyline(Ups& ups, const PolyArgs& a, int* stat) { poly(ups, a, stat, kPolyline, "DRAW_POLYLINE"); }
void c_draw_poly_bezier(Ups& ups, const PolyArgs& a, int* stat) { poly(ups, a, stat, kPolyBezier, "DRAW_POLY_BEZIER"); }

void set_pixel(Ups& ups, const PixelArgs& in, int* stat) {
  InitStat(stat);
  PixelArgs a = in;
  bool stop;
  if (AutopaintRecord* r = prologue(stat, ups, "SET_PIXEL", kSetPixel, stop)) {
    AP_4_byte_arg(a.x, *r); AP_4_byte_arg(a.y, *r); AP_4_byte_arg(a.colour, *r);
    AP_4_byte_arg(a.pixel_x, *r); AP_4_byte_arg(a.pixel_y, *r);
    AP_output_arg(a.point, *r);
  }
  if (stop) return;
  const int x = a.pixel_x ? *a.pixel_x : a.x ? px_x(ups, *a.x) : ups.current_x;
  const int y = a.pixel_y ? *a.pixel_y : a.y ? px_y(ups, *a.y) : ups.current_y;
  SetLastError(0);
  if (!SetPixelV(dc_of(ups), x, y, a.colour.value_or(0)) && GetLastError() != 0) TesselStat(stat, "Unable to set a pixel");
  if (a.point) *a.point = {x, y};
}

std::uint32_t get_pixel(Ups& ups, const PixelArgs& a, int* stat) {
  InitStat(stat);
  if (CheckPaint(stat, ups, "GET_PIXEL") != 0) return 0;
  if (ups.autopaint_mode != 0) TesselStat2(stat, "get_pixel is not compatible with auto-painting");
  const int x = a.pixel_x ? *a.pixel_x : a.x ? px_x(ups, *a.x) : ups.current_x;
  const int y = a.pixel_y ? *a.pixel_y : a.y ? px_y(ups, *a.y) : ups.current_y;
  if (a.point) *a.point = {x, y};
  return GetPixel(dc_of(ups), x, y);
}

void draw_circle(Ups& ups, const CircleArgs& in, int* stat) {
  InitStat(stat);
  CircleArgs a = in;
  bool stop;
  if (AutopaintRecord* r = prologue(stat, ups, "DRAW_CIRCLE", kCircle, stop)) {
    AP_4_byte_arg(a.x, *r); AP_4_byte_arg(a.y, *r); AP_4_byte_arg(a.radius, *r);
    AP_4_byte_arg(a.pixel_x, *r); AP_4_byte_arg(a.pixel_y, *r); AP_4_byte_arg(a.pixel_radius, *r);
    AP_output_arg(a.bounds, *r);
  }
  if (stop) return;
  SetLogPixel(ups);
  int cx, cy, rad;
  if (a.x) cx = px_x(ups, *a.x);
  else if (a.pixel_x) cx = *a.pixel_x;
  else { TesselStat2(stat, "You must specify x or pixel_x to DRAW_CIRCLE"); return; }
  if (a.y) cy = px_y(ups, *a.y);
  else if (a.pixel_y) cy = *a.pixel_y;
  else { TesselStat2(stat, "You must specify y or pixel_y to DRAW_CIRCLE"); return; }
  if (a.radius) rad = trunc_sat(static_cast<double>(ups.draw_right - ups.draw_left) * *a.radius);
  else if (a.pixel_radius) rad = *a.pixel_radius;
  else { TesselStat2(stat, "You must specify radius or pixel_radius to DRAW_CIRCLE"); return; }
  // In 64 bits, held at the ends of int: a far-off circle is off the target.
  const int ry = ups.pixels_per_inch_x ? clamp_int(static_cast<long long>(rad) * ups.pixels_per_inch_y / ups.pixels_per_inch_x) : rad;
  const int l = add_sat(cx, -static_cast<long long>(rad)), t = add_sat(cy, -static_cast<long long>(ry));
  const int r = add_sat(cx, rad), b = add_sat(cy, ry);
  if (a.bounds) *a.bounds = {l, t, r, b};
  if (!Ellipse(dc_of(ups), l, t, r, b)) TesselStat(stat, "Unable to draw the CIRCLE");
}

namespace {
void rect_like(Ups& ups, const RectArgs& in, int* stat, bool ellipse) {
  InitStat(stat);
  RectArgs a = in;
  bool stop;
  if (AutopaintRecord* r = prologue(stat, ups, ellipse ? "DRAW_ELLIPSE" : "DRAW_RECTANGLE", ellipse ? kEllipse : kRectangle, stop)) {
    AP_4_byte_arg(a.x1, *r); AP_4_byte_arg(a.y1, *r); AP_4_byte_arg(a.x2, *r); AP_4_byte_arg(a.y2, *r);
    if (!ellipse) AP_4_byte_arg(a.corner, *r);
    AP_4_byte_arg(a.pixel_x1, *r); AP_4_byte_arg(a.pixel_y1, *r); AP_4_byte_arg(a.pixel_x2, *r); AP_4_byte_arg(a.pixel_y2, *r);
    if (!ellipse) AP_4_byte_arg(a.pixel_corner, *r);
    AP_output_arg(a.bounds, *r);
  }
  if (stop) return;
  SetLogPixel(ups);
  const int l = a.x1 ? px_x(ups, *a.x1) : a.pixel_x1 ? *a.pixel_x1 : (ellipse ? 0 : ups.draw_left);
  const int t = a.y1 ? px_y(ups, *a.y1) : a.pixel_y1 ? *a.pixel_y1 : (ellipse ? 0 : ups.draw_top);
  Opt<int> r = a.x2 ? Opt<int>(px_x(ups, *a.x2)) : a.pixel_x2;
  Opt<int> b = a.y2 ? Opt<int>(px_y(ups, *a.y2)) : a.pixel_y2;
  const int hx = std::max(ups.pixels_per_inch_x, 1), hy = std::max(ups.pixels_per_inch_y, 1);
  if (!b) b = r ? add_sat(t, (static_cast<long long>(*r) - l) * hy / hx) : t;
  if (!r) r = add_sat(l, (static_cast<long long>(*b) - t) * hx / hy);
  HDC dc = dc_of(ups);
  if (a.bounds) *a.bounds = {l, t, *r, *b};
  if (ellipse) {
    if (!Ellipse(dc, l, t, *r, *b)) TesselStat(stat, "Unable to draw the ellipse");
    return;
  }
  const int corner = a.corner ? trunc_sat(static_cast<double>(ups.draw_right - ups.draw_left) * *a.corner)
                              : a.pixel_corner.value_or(0);
  const bool ok = corner != 0 ? RoundRect(dc, l, t, *r, *b, corner, corner) : Rectangle(dc, l, t, *r, *b);
  if (!ok) TesselStat(stat, "Unable to draw the Rectangle");
}
}  // namespace

void draw_rectangle(Ups& ups, const RectArgs& a, int* stat) { rect_like(ups, a, stat, false); }
void draw_ellipse(Ups& ups, const RectArgs& a, int* stat) { rect_like(ups, a, stat, true); }

namespace {
void arc_like(Ups& ups, const ArcArgs& in, int* stat, bool chord) {
  InitStat(stat);
  ArcArgs a = in;
  bool stop;
  if (AutopaintRecord* r = prologue(stat, ups, chord ? "DRAW_CHORD" : "DRAW_ARC", chord ? kChord : kArc, stop)) {
    for (Opt<float>* f : {&a.x1, &a.y1, &a.x2, &a.y2, &a.x3, &a.y3, &a.x4, &a.y4}) AP_4_byte_arg(*f, *r);
    for (Opt<int>* p : {&a.pixel_x1, &a.pixel_y1, &a.pixel_x2, &a.pixel_y2, &a.pixel_x3, &a.pixel_y3, &a.pixel_x4, &a.pixel_y4})
      AP_4_byte_arg(*p, *r);
    AP_output_arg(a.bounds, *r);
    AP_output_arg(a.start, *r);
    AP_output_arg(a.end, *r);
  }
  if (stop) return;
  auto X = [&](const Opt<float>& p, const Opt<int>& px) -> Opt<int> {
    if (chord) return px ? px : p ? Opt<int>(px_x(ups, *p)) : Opt<int>();
    return p ? Opt<int>(px_x(ups, *p)) : px;
  };
  auto Y = [&](const Opt<float>& p, const Opt<int>& px) -> Opt<int> {
    if (chord) return px ? px : p ? Opt<int>(px_y(ups, *p)) : Opt<int>();
    return p ? Opt<int>(px_y(ups, *p)) : px;
  };
  int x1 = X(a.x1, a.pixel_x1).value_or(0);
  const Opt<int> oy1 = Y(a.y1, a.pixel_y1);
  int y1 = oy1.value_or(0);
  if (chord && !oy1) x1 = 0;
  Opt<int> x2 = X(a.x2, a.pixel_x2), y2 = Y(a.y2, a.pixel_y2);
  if (!y2) y2 = x2 ? y1 + (*x2 - x1) : y1;
  if (!x2) x2 = x1 + (*y2 - y1);
  const int x3 = X(a.x3, a.pixel_x3).value_or(ups.draw_left);
  const int y3 = Y(a.y3, a.pixel_y3).value_or(ups.draw_top);
  // The end point takes its pixel argument first.
  const int x4 = a.pixel_x4 ? *a.pixel_x4 : a.x4 ? px_x(ups, *a.x4) : ups.draw_right;
  const int y4 = a.pixel_y4 ? *a.pixel_y4 : a.y4 ? px_y(ups, *a.y4) : ups.draw_bottom;
  RECT box{x1, y1, *x2, *y2};
  if (chord) ensure_rect(box, RECT{ups.draw_left, ups.draw_top, ups.draw_right, ups.draw_bottom});
  if (a.bounds) *a.bounds = {box.left, box.top, box.right, box.bottom};
  if (a.start) *a.start = {x3, y3};
  if (a.end) *a.end = {x4, y4};
  HDC dc = dc_of(ups);
  if (chord) {
    if (!Chord(dc, box.left, box.top, box.right, box.bottom, x3, y3, x4, y4)) TesselStat(stat, "Unable to draw the Chord");
  } else if (!Arc(dc, box.left, box.top, box.right, box.bottom, x3, y3, x4, y4)) {
    TesselStat(stat, "Unable to draw the Arc");
  }
}
}  // namespace

void draw_arc(Ups& ups, const ArcArgs& a, int* stat) { arc_like(ups, a, stat, false); }
void draw_chord(Ups& ups, const ArcArgs& a, int* stat) { arc_like(ups, a, stat, true); }

void draw_bitmap(Ups& ups, std::uint32_t bitmap, const BitmapArgs& a, int* stat) {
  InitStat(stat);
  if (CheckPaint(stat, ups, "DRAW_BITMAP") != 0) return;
  if (ups.autopaint_mode != 0) {
    SetLastError(0);
    TesselStat(stat, "DRAW_BITMAP does not work with AUTO_PAINT");
    return;
  }
  RECT t{ups.draw_left, ups.draw_top, ups.draw_right, ups.draw_bottom};
  if (a.x1) t.left = px_x(ups, *a.x1); else if (a.pixel_x1) t.left = *a.pixel_x1;
  if (a.y1) t.top = px_y(ups, *a.y1); else if (a.pixel_y1) t.top = *a.pixel_y1;
  if (a.x2) t.right = px_x(ups, *a.x2); else if (a.pixel_x2) t.right = *a.pixel_x2;
  if (a.y2) t.bottom = px_y(ups, *a.y2); else if (a.pixel_y2) t.bottom = *a.pixel_y2;
  HDC mem = CreateCompatibleDC(dc_of(ups));
  if (!mem) {
    TesselStat(stat, "Unable to create device context for draw_bitmap");
    return;
  }
  HGDIOBJ old = SelectObject(mem, HGDIOBJ{bitmap});
  if (!old) {
    DeleteDC(mem);
    TesselStat(stat, "Unable to select the bitmap in draw_bitmap");
    return;
  }
  SIZE size;
  GetBitmapSize(HGDIOBJ{bitmap}, size);
  const std::array<int, 4> src = a.source.value_or(std::array<int, 4>{0, 0, size.cx - 1, size.cy - 1});
  const RECT s{src[0], src[1], src[2], src[3]};
  if (a.fit) SetOutputRect(s, t, ups, *a.fit, system_values().log_pixels_x, system_values().log_pixels_y);
  if (!StretchBlt(dc_of(ups), t.left, t.top, t.right - t.left, t.bottom - t.top, mem, s.left, s.top,
                  s.right - s.left, s.bottom - s.top, SRCCOPY))
    TesselStat(stat, "StretchBlt failed in DRAW_BITMAP");
  SelectObject(mem, old);
  DeleteDC(mem);
}

void get_current_position(Ups& ups, int* x, int* y, int* stat) {
  InitStat(stat);
  if (CheckPaint(stat, ups, "GET_CURRENT_POSITION") != 0) return;
  if (ups.autopaint_mode != 0) {
    TesselStat2(stat, "Autopaint is invalid for GET_CURRENT_POSITION");
    return;
  }
  if (x) *x = ups.current_x;
  if (y) *y = ups.current_y;
}

void set_current_position(Ups& ups, Opt<int> x, Opt<int> y, int* stat) {
  InitStat(stat);
  if (CheckPaint(stat, ups, "SET_CURRENT_POSITION") != 0) return;
  if (ups.autopaint_mode != 0) {
    TesselStat2(stat, "Autopaint is invalid for SET_CURRENT_POSITION");
    return;
  }
  if (x) ups.current_x = ups.line_x = *x;
  if (y) ups.current_y = ups.line_y = *y;
}

void c_move_to(Ups& ups, Opt<float> x, Opt<float> y, Opt<int> pixel_x, Opt<int> pixel_y, int* stat) {
  InitStat(stat);
  bool stop;
  if (AutopaintRecord* r = prologue(stat, ups, "MOVE_TO", kMoveTo, stop)) {
    AP_4_byte_arg(x, *r); AP_4_byte_arg(y, *r); AP_4_byte_arg(pixel_x, *r); AP_4_byte_arg(pixel_y, *r);
  }
  if (stop) return;
  if (pixel_x) ups.current_x = *pixel_x;
  else if (x) ups.current_x = px_x(ups, *x);
  if (pixel_y) ups.current_y = *pixel_y;
  else if (y) ups.current_y = px_y(ups, *y);
  if (!MoveToEx(dc_of(ups), ups.current_x, ups.current_y, nullptr) && stat) *stat = static_cast<int>(GetLastError());
}

void set_rop(Ups& ups, int mode, int* stat) {
  InitStat(stat);
  if (CheckPaint(stat, ups, "SET_ROP") != 0) return;
  if (SetROP2(dc_of(ups), mode) == 0) TesselStat(stat, "Unable to SET_ROP");
}

int get_rop(Ups& ups, int* stat) {
  InitStat(stat);
  if (CheckPaint(stat, ups, "GET_ROP") != 0) return 0;
  const int r = GetROP2(dc_of(ups));
  if (r == 0) TesselStat(stat, "Unable to GET_ROP");
  return r;
}

// ---- fonts and colours ---------------------------------------------------------------

std::uint32_t c_select_font(std::string_view name, int stock, Opt<int> points, bool italic, bool underline, bool bold,
                            bool strikeout, int angle_tenths, const Ups* ups, Opt<int> width_divisor, int* stat) {
  InitStat(stat);
  if (stock != 0) return GetStockObject(stock).id;
  int ppi_y = system_values().log_pixels_y, ppi_x = system_values().log_pixels_x;
  if (ups && ups->device_context) {
    ppi_y = GetDeviceCaps(HDC{ups->device_context}, LOGPIXELSY);
    ppi_x = GetDeviceCaps(HDC{ups->device_context}, LOGPIXELSX);
  }
  LOGFONT lf;
  lf.lfHeight = -MulDiv(points.value_or(10), ppi_y, 72);
  lf.lfWidth = width_divisor && *width_divisor != 0 ? ppi_x / *width_divisor : 0;
  lf.lfEscapement = lf.lfOrientation = angle_tenths;
  lf.lfWeight = bold ? 700 : 400;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strikeout;
  std::string face(rtrim(name));
  lf.lfFaceName = face.substr(0, 31);
  HFONT f = CreateFontIndirectA(lf);
  if (!f) {
    TesselStat(stat, "CreateFontIndirect failed");
    return GetStockObject(SYSTEM_FONT).id;
  }
  return f.id;
}

bool get_font_data(std::uint32_t font, const Ups* ups, FontData& out, int* stat) {
  InitStat(stat);
  std::uint32_t f = font;
  if (ups && ups->device_context) f = GetCurrentObject(HDC{ups->device_context}, OBJ_FONT).id;
  LOGFONT lf;
  if (!GetLogFont(HGDIOBJ{f}, lf)) {
    TesselStat(stat, "Invalid font in GET_FONT_DATA");
    return false;
  }
  const int ppi = ups && ups->device_context ? GetDeviceCaps(HDC{ups->device_context}, LOGPIXELSY)
                                             : system_values().log_pixels_y;
  out.name = lf.lfFaceName;
  // Rounded as the height was made, so a 10-point font reads back 10.
  out.points = MulDiv(std::abs(lf.lfHeight), 72, ppi);
  out.italic = lf.lfItalic;
  out.underline = lf.lfUnderline;
  out.strikeout = lf.lfStrikeOut;
  out.bold = lf.lfWeight > 600;
  out.angle = static_cast<float>(lf.lfEscapement * 0.1);
  return true;
}

std::uint32_t c_ensure_color(std::uint32_t colour, const Ups*, Opt<bool> palette) {
  if (!palette.value_or(system_values().need_palette)) return colour;
  return colour & 0xFFFFFF;  // a true-colour display: the nearest colour is the colour
}
std::uint32_t C_NEAREST_COLOR(std::uint32_t colour, const Ups*) { return colour & 0xFFFFFF; }
bool EnsurePalette(std::uint32_t palette, HDC, int*) { return palette != 0 && false; }
std::uint32_t PaletteEntry(std::uint32_t colour) { return colour & 0xFFFFFF; }

bool delete_object(std::uint32_t object, int* stat) {
  InitStat(stat);
  DeleteObjectData(object);
  if (!DeleteObject(HGDIOBJ{object})) {
    TesselStat(stat, "Unable to DELETE_OBJECT");
    return false;
  }
  return true;
}

// ---- coordinates ---------------------------------------------------------------------------

bool GetWindowRectangle(HWND window, RECT& rect) {
  if (!window) return GetClientRect({}, rect);
  if (WindowData* w = FindWindowData(window)) {
    if (!GetClientRect(window, rect)) return false;
    rect.top += window_toolbar_height(window);
    rect.bottom = std::max(rect.top, rect.bottom - window_status_bar_height(window));
    w->client = rect;
    return true;
  }
  return GetClientRect(window, rect);
}

void ensure_rect(RECT& r, const RECT& limit) {
  r.left = std::max(r.left, limit.left);
  r.top = std::max(r.top, limit.top);
  r.right = std::min(r.right, limit.right);
  r.bottom = std::min(r.bottom, limit.bottom);
}

namespace {
// The reference rectangle of a conversion; false after a report.
bool reference(const Reference& ref, RECT& r, int* stat, const char* name, const char* window_message,
               const char* autopaint_message) {
  r = RECT{};
  GetClientRect({}, r);
  if (ref.ups) {
    if (CheckPaint(stat, *ref.ups, name) != 0) return false;
    if (ref.ups->autopaint_mode != 0) TesselStat2(stat, autopaint_message);
    r = RECT{ref.ups->draw_left, ref.ups->draw_top, ref.ups->draw_right, ref.ups->draw_bottom};
  }
  if (ref.box) {
    if (CheckBoxdata(stat, ref.box, name) != 0) return false;
    r = find_box(ref.box)->inner;
  } else if (ref.window) {
    if (!GetWindowRectangle(ref.window, r)) {
      TesselStat2(stat, window_message);
      return false;
    }
  }
  if (ref.bitmap) {
    SIZE s;
    if (!GetBitmapSize(HGDIOBJ{ref.bitmap}, s)) {
      TesselStat(stat, "Invalid Bitmap handle");
      return false;
    }
    r = RECT{0, 0, s.cx, s.cy};
  }
  return true;
}
float ratio(double v, int extent) { return extent == 0 ? 0.0f : static_cast<float>(v / extent); }
}  // namespace

void get_rect(const Reference& ref, int flags, RECT& rect, int* stat) {
  InitStat(stat);
  if (ref.ups) {
    if (CheckPaint(stat, *ref.ups, "GET_RECT") != 0) return;
    if (ref.ups->autopaint_mode != 0) TesselStat2(stat, "get_rect does not return useful values with AUTO_PAINT");
    rect = RECT{ref.ups->draw_left, ref.ups->draw_top, ref.ups->draw_right, ref.ups->draw_bottom};
  } else if (ref.bitmap) {
    SIZE s;
    if (!GetBitmapSize(HGDIOBJ{ref.bitmap}, s)) { TesselStat(stat, "Invalid Bitmap handle in GET_RECT"); return; }
    rect = RECT{0, 0, s.cx, s.cy};
  } else if (ref.window) {
    const bool ok = (flags & 1) ? GetWindowRect(ref.window, rect) : GetWindowRectangle(ref.window, rect);
    if (!ok) TesselStat2(stat, "Invalid Window passed to get_rect");
  } else if (ref.box) {
    if (CheckBoxdata(stat, ref.box, "GET_RECT") != 0) return;
    rect = find_box(ref.box)->inner;
  } else {
    GetClientRect({}, rect);
  }
}

void point_to_portion(const Reference& ref, std::array<int, 2> p, float& x, float& y, int* stat) {
  InitStat(stat);
  RECT r;
  if (!reference(ref, r, stat, "POINT_TO_PORTION", "Invalid Window passed to point_to_portion",
                 "point_to_portion does not return useful values with AUTO_PAINT"))
    return;
  x = ratio(p[0] - r.left, r.right - r.left);
  y = ratio(p[1] - r.top, r.bottom - r.top);
}

int x_portion_to_pixel(float x, const Reference& ref, bool length_only, int* stat) {
  InitStat(stat);
  RECT r;
  if (!reference(ref, r, stat, "X_PORTION_TO_PIXEL", "Invalid Window passed to X_PORTION_TO_PIXEL",
                 "portion_to_pixel does not return useful values with AUTO_PAINT"))
    return 0;
  return trunc_sat(static_cast<double>(r.right - r.left) * x + (length_only ? 0 : r.left));
}
int y_portion_to_pixel(float y, const Reference& ref, bool length_only, int* stat) {
  InitStat(stat);
  RECT r;
  if (!reference(ref, r, stat, "Y_PORTION_TO_PIXEL", "Invalid Window passed to Y_PORTION_TO_PIXEL",
                 "portion_to_pixel does not return useful values with AUTO_PAINT"))
    return 0;
  return trunc_sat(static_cast<double>(r.bottom - r.top) * y + (length_only ? 0 : r.top));
}
float x_pixel_to_portion(int pixel, const Reference& ref, bool length_only, int* stat) {
  InitStat(stat);
  RECT r;
  if (!reference(ref, r, stat, "X_PIXEL_TO_PORTION", "Invalid Window passed to X_PIXEL_TO_PORTION",
                 "point_to_portion does not return useful values with AUTO_PAINT"))
    return 0;
  return ratio(length_only ? pixel : pixel - r.left, r.right - r.left);
}
float y_pixel_to_portion(int pixel, const Reference& ref, bool length_only, int* stat) {
  InitStat(stat);
  RECT r;
  if (!reference(ref, r, stat, "Y_PIXEL_TO_PORTION", "Invalid Window passed to Y_PIXEL_TO_PORTION",
                 "Y_PIXEL_TO_PORTION does not return useful values with AUTO_PAINT"))
    return 0;
  return ratio(length_only ? pixel : pixel - r.top, r.bottom - r.top);
}

namespace {
// The resolution of the context's device (or the screen) after the
// context's checks; a recording context still answers, after its report.
bool resolution(Ups* ups, int* stat, const char* name, const char* autopaint_message, int& px, int& py, float& mx,
                float& my) {
  const SystemValues& v = system_values();
  px = v.log_pixels_x; py = v.log_pixels_y; mx = v.mm_pixels_x; my = v.mm_pixels_y;
  if (ups == nullptr) return true;
  if (CheckPaint(stat, *ups, name) != 0) return false;
  if (ups->autopaint_mode != 0) TesselStat2(stat, autopaint_message);
  SetLogPixel(*ups);
  px = ups->pixels_per_inch_x; py = ups->pixels_per_inch_y; mx = ups->pixels_per_mm_x; my = ups->pixels_per_mm_y;
  return true;
}
}  // namespace

float x_pixel_to_inches(int pixel, Ups* ups, int* stat) {
  InitStat(stat); int px, py; float mx, my;
  if (!resolution(ups, stat, "X_PIXEL_TO_INCHES", "pixel_to_inches does not return useful values with AUTO_PAINT", px, py, mx, my)) return 0;
  return ratio(pixel, px);
}
float y_pixel_to_inches(int pixel, Ups* ups, int* stat) {
  InitStat(stat); int px, py; float mx, my;
  if (!resolution(ups, stat, "Y_PIXEL_TO_INCHES", "pixel_to_inches does not return useful values with AUTO_PAINT", px, py, mx, my)) return 0;
  return ratio(pixel, py);
}
int x_inches_to_pixel(float inches, Ups* ups, int* stat) {
  InitStat(stat); int px, py; float mx, my;
  if (!resolution(ups, stat, "X_INCHES_TO_PIXEL", "inches_to_pixel does not return useful values with AUTO_PAINT", px, py, mx, my)) return 0;
  return trunc_sat(static_cast<double>(px) * inches);
}
int y_inches_to_pixel(float inches, Ups* ups, int* stat) {
  InitStat(stat); int px, py; float mx, my;
  if (!resolution(ups, stat, "Y_INCHES_TO_PIXEL", "inches_to_pixel does not return useful values with AUTO_PAINT", px, py, mx, my)) return 0;
  return trunc_sat(static_cast<double>(py) * inches);
}
float x_pixel_to_millimeters(int pixel, Ups* ups, int* stat) {
  InitStat(stat); int px, py; float mx, my;
  if (!resolution(ups, stat, "X_PIXEL_TO_MILLIMETERS", "X_PIXEL_TO_MILLIMETERS does not return useful values with AUTO_PAINT", px, py, mx, my)) return 0;
  return mx == 0 ? 0.0f : static_cast<float>(pixel) / mx;
}
float y_pixel_to_millimeters(int pixel, Ups* ups, int* stat) {
  InitStat(stat); int px, py; float mx, my;
  if (!resolution(ups, stat, "Y_PIXEL_TO_MILLIMETERS", "PIXEL_TO_MILLIMETERS does not return useful values with AUTO_PAINT", px, py, mx, my)) return 0;
  return my == 0 ? 0.0f : static_cast<float>(pixel) / my;
}
int x_millimeters_to_pixel(float mm, Ups* ups, int* stat) {
  InitStat(stat); int px, py; float mx, my;
  if (!resolution(ups, stat, "X_MILLIMETERS_TO_PIXEL", "X_MILLIMETERS_TO_PIXEL does not return useful values with AUTO_PAINT", px, py, mx, my)) return 0;
  return trunc_sat(static_cast<double>(mx) * mm);
}
int y_millimeters_to_pixel(float mm, Ups* ups, int* stat) {
  InitStat(stat); int px, py; float mx, my;
  if (!resolution(ups, stat, "Y_MILLIMETERS_TO_PIXEL", "MILLIMETERS_TO_PIXEL does not return useful values with AUTO_PAINT", px, py, mx, my)) return 0;
  return trunc_sat(static_cast<double>(my) * mm);
}

namespace {
bool base_units(HWND dialog, Opt<std::uint32_t> font, int& bx, int& by) {
  bx = by = 0;
  if (font) {
    HDC dc = GetDC({});
    HGDIOBJ old = SelectObject(dc, HGDIOBJ{*font});
    TEXTMETRIC tm;
    if (old && GetTextMetricsA(dc, tm)) { bx = tm.tmAveCharWidth; by = tm.tmHeight; }
    if (old) SelectObject(dc, old);
    ReleaseDC({}, dc);
  } else if (WindowData* w = FindWindowData(dialog); w && w->font) {
    return base_units({}, w->font, bx, by);
  } else {
    bx = system_values().base_unit_x;
    by = system_values().base_unit_y;
  }
  return bx != 0 || by != 0;
}
}  // namespace

void dialog_units_to_pixel(HWND dialog, Opt<std::uint32_t> font, int* x, int* y, int* width, int* height, int* stat) {
  InitStat(stat);
  int bx, by;
  if (!base_units(dialog, font, bx, by)) { TesselStat(stat, "Unable to compute dialog units"); return; }
  if (x) *x = bx * *x / 4;
  if (width) *width = bx * *width / 4;
  if (y) *y = by * *y / 8;
  if (height) *height = by * *height / 8;
}

void pixel_to_dialog_units(HWND dialog, Opt<std::uint32_t> font, int* x, int* y, int* width, int* height, int* stat) {
  InitStat(stat);
  int bx, by;
  if (!base_units(dialog, font, bx, by)) { TesselStat(stat, "Unable to compute dialog units"); return; }
  if (bx != 0) {
    if (x) *x = *x * 4 / bx;
    if (width) *width = *width * 4 / bx;
  }
  if (by != 0) {
    if (y) *y = *y * 8 / by;
    if (height) *height = *height * 8 / by;
  }
}

void screen_to_client_point(HWND window, std::array<int, 2>& point, int* stat) {
  InitStat(stat);
  POINT p{point[0], point[1]};
  if (!window || !ScreenToClient(window, p)) { TesselStat(stat, "Invalid argument to SCREEN_TO_CLIENT_POINT"); return; }
  point = {p.x, p.y};
}
void client_to_screen_point(HWND window, std::array<int, 2>& point, int* stat) {
  InitStat(stat);
  POINT p{point[0], point[1]};
  if (!window || !ClientToScreen(window, p)) { TesselStat(stat, "Invalid argument to CLIENT_TO_SCREEN_POINT"); return; }
  point = {p.x, p.y};
}

void SetLogPixel(Ups& ups) {
  if (ups.pixels_per_inch_x && ups.pixels_per_inch_y && ups.pixels_per_mm_x != 0 && ups.pixels_per_mm_y != 0) return;
  HDC dc{ups.device_context};
  ups.pixels_per_inch_x = dc ? GetDeviceCaps(dc, LOGPIXELSX) : system_values().log_pixels_x;
  ups.pixels_per_inch_y = dc ? GetDeviceCaps(dc, LOGPIXELSY) : system_values().log_pixels_y;
  ups.pixels_per_mm_x = static_cast<float>(ups.pixels_per_inch_x * 0.03937007874015748);
  ups.pixels_per_mm_y = static_cast<float>(ups.pixels_per_inch_y * 0.03937007874015748);
}

void SetOutputRect(const RECT& s, RECT& t, const Ups& ups, int fit, int rx, int ry) {
  Ups u = ups;
  SetLogPixel(u);
  const double px = u.pixels_per_inch_x, py = u.pixels_per_inch_y;
  switch (fit) {
    case 1: {
      // In double, so a 1000 x 1000 target at 300 dpi keeps a 960 x 480
      // source's proportions exactly (1000 x 500).
      const double sx = static_cast<double>(s.right - s.left) / rx, sy = static_cast<double>(s.bottom - s.top) / ry;
      const double hx = (t.right - t.left) / px / sx, hy = (t.bottom - t.top) / py / sy;
      if (hx > hy) t.right = t.left + trunc_sat(px * sx * hy);
      else if (hx < hy) t.bottom = t.top + trunc_sat(py * hx * sy);
      break;
    }
    case 2:
      t.right = std::min(t.right, trunc_sat(t.left + static_cast<double>(s.right - s.left) / rx * px));
      t.bottom = std::min(t.bottom, trunc_sat(t.top + static_cast<double>(s.bottom - s.top) / ry * py));
      break;
    case 3:
      t.right = t.left + (s.right - s.left);
      t.bottom = t.top + (s.bottom - s.top);
      break;
    default:
      break;
  }
}

void set_output_fit(Ups& ups, const FitArgs& a, int* stat) {
  InitStat(stat);
  if (CheckPaint(stat, ups, "SET_OUTPUT_FIT") != 0) return;
  if (ups.autopaint_mode != 0) {
    SetLastError(0);
    TesselStat(stat, "SET_OUTPUT_FIT does not work with AUTO_PAINT");
    return;
  }
  RECT area{ups.draw_left, ups.draw_top, ups.draw_right, ups.draw_bottom};
  if (ups.box) { if (BoxData* b = find_box(ups.box)) area = b->inner; }
  else if (ups.window) GetWindowRectangle(HWND{ups.window}, area);
  else if (ups.flags & 0x2) window_page_area(ups, area);
  ups.draw_left = area.left; ups.draw_top = area.top; ups.draw_right = area.right; ups.draw_bottom = area.bottom;
  RECT t = area;
  if (a.x1) t.left = px_x(ups, *a.x1); else if (a.pixel_x1) t.left = *a.pixel_x1;
  if (a.y1) t.top = px_y(ups, *a.y1); else if (a.pixel_y1) t.top = *a.pixel_y1;
  if (a.x2) t.right = px_x(ups, *a.x2); else if (a.pixel_x2) t.right = *a.pixel_x2;
  if (a.y2) t.bottom = px_y(ups, *a.y2); else if (a.pixel_y2) t.bottom = *a.pixel_y2;
  RECT s;
  bool have_source = true;
  if (a.window) {
    if (!GetWindowRectangle(a.window, s)) { TesselStat2(stat, "Invalid window passed to SET_OUTPUT_FIT"); return; }
  } else if (a.box) {
    if (CheckBoxdata(stat, a.box, "SET_OUTPUT_FIT") != 0) return;
    s = find_box(a.box)->inner;
  } else if (a.fit) {
    s = system_values().screen;
  } else {
    have_source = false;
  }
  if (a.fit && have_source) SetOutputRect(s, t, ups, *a.fit, system_values().log_pixels_x, system_values().log_pixels_y);
  ups.draw_left = t.left; ups.draw_top = t.top; ups.draw_right = t.right; ups.draw_bottom = t.bottom;
  ups.current_x = ups.line_x = t.left;
  ups.current_y = ups.line_y = t.top;
}

}  // namespace vk::ts
