// Device contexts, drawing objects and output over cairo, with the pixel
// rules the toolkit was written against: right and bottom edges are
// exclusive, LineTo leaves its end pixel, cosmetic lines are aliased and
// R2_NOT inverts.  Text through FreeType with a private fontconfig set-up
// that knows only the Liberation fonts.
#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

#include "platform/win/win_internal.hpp"
#include "platform/win/win_print_internal.hpp"

namespace vk::win {

namespace detail {
namespace {

struct Font {
  cairo_font_face_t* face = nullptr;
  cairo_scaled_font_t* scaled = nullptr;
  TEXTMETRIC tm;
};

struct Gdi {
  int type = 0;
  bool stock = false;
  int pen_style = PS_SOLID, pen_width = 1;
  COLORREF colour = 0;
  LOGBRUSH brush;
  LOGFONT font;
  std::shared_ptr<Font> realized;
  cairo_surface_t* surface = nullptr;  // bitmaps
  int selected = 0;                    // memory contexts holding the bitmap
};

struct Dc {
  HWND window;
  bool memory = false;
  std::uint32_t printer = 0;  // the print job record of a printer context
  HGDIOBJ bitmap, first_bitmap;
  HGDIOBJ pen, brush, font;
  COLORREF text = 0, bk = 0xFFFFFF;
  int bkmode = OPAQUE, rop = R2_COPYPEN;
  POINT pos;
  UINT align = TA_LEFT;
  bool paint = false;
  RECT paint_clip;
};

struct GdiState {
  HandleTable<Gdi> objects;
  HandleTable<Dc> dcs;
  HGDIOBJ stock[18];
  cairo_surface_t* screen = nullptr;
  FcConfig* fonts = nullptr;
  HGDIOBJ default_bitmap;
  std::map<std::uint32_t, Gdi> printer_stock;  // the stock fonts at the printer's density, by stock handle
};
GdiState* g = nullptr;

GdiState& G() {
  if (g == nullptr) {
    g = new GdiState;
    auto add = [](Gdi o) { o.stock = true; return HGDIOBJ{g->objects.add(std::move(o))}; };
    auto brush = [&](COLORREF c, UINT style) { Gdi o; o.type = OBJ_BRUSH; o.brush = LOGBRUSH{style, c, 0}; return add(o); };
    auto pen = [&](COLORREF c, int style) { Gdi o; o.type = OBJ_PEN; o.colour = c; o.pen_style = style; return add(o); };
    auto font = [&](const char* face, int height, int weight) {
      Gdi o; o.type = OBJ_FONT; o.font.lfHeight = height; o.font.lfWeight = weight; o.font.lfFaceName = face;
      return add(o);
    };
    g->stock[WHITE_BRUSH] = brush(0xFFFFFF, BS_SOLID);
    g->stock[LTGRAY_BRUSH] = brush(0xC0C0C0, BS_SOLID);
    g->stock[GRAY_BRUSH] = brush(0x808080, BS_SOLID);
    g->stock[DKGRAY_BRUSH] = brush(0x404040, BS_SOLID);
    g->stock[BLACK_BRUSH] = brush(0, BS_SOLID);
    g->stock[NULL_BRUSH] = brush(0, BS_NULL);
    g->stock[WHITE_PEN] = pen(0xFFFFFF, PS_SOLID);
    g->stock[BLACK_PEN] = pen(0, PS_SOLID);
    g->stock[NULL_PEN] = pen(0, PS_NULL);
    g->stock[OEM_FIXED_FONT] = font("Courier New", 12, 400);
    g->stock[ANSI_FIXED_FONT] = font("Courier New", 13, 400);
    g->stock[ANSI_VAR_FONT] = font("Arial", 13, 400);
    g->stock[SYSTEM_FONT] = font("Arial", 16, 700);
    g->stock[DEFAULT_GUI_FONT] = font("Arial", -11, 400);
    Gdi bm; bm.type = OBJ_BITMAP; bm.surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    g->default_bitmap = add(bm);
  }
  return *g;
}

Gdi* obj(HGDIOBJ h) { return G().objects.get(h.id); }

int clamp_int(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }
Dc* dc_of(HDC h) { return G().dcs.get(h.id); }

std::uint32_t to_pixel(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
COLORREF from_pixel(std::uint32_t p) {
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

// Where a context draws: a surface, the context's origin in it and the
// clip (surface coordinates).
struct Target {
  cairo_surface_t* surface = nullptr;
  int ox = 0, oy = 0;
  RECT clip;
};

Target target(Dc& d) {
  Target t;
  if (d.printer) {
    t.surface = printer_page_surface(d.printer);
  } else if (d.memory) {
    Gdi* b = obj(d.bitmap);
    t.surface = b ? b->surface : nullptr;
  } else if (!d.window) {
    t.surface = screen_surface();
  } else {
    const HWND top = top_level(d.window, &t.ox, &t.oy);
    Window* tw = window(top);
    t.surface = tw ? tw->surface : nullptr;
    if (Window* w = window(d.window)) {
      const RECT c = client_rect(*w);
      t.clip = RECT{t.ox, t.oy, t.ox + c.right, t.oy + c.bottom};
      // A child is clipped by every parent's client area.
      HWND h = d.window;
      int px = t.ox, py = t.oy;
      while (Window* cw = window(h)) {
        if (!(cw->style & WS_CHILD) || !cw->parent) break;
        px -= cw->rect.left + ((cw->style & WS_BORDER) ? 1 : 0);
        py -= cw->rect.top + ((cw->style & WS_BORDER) ? 1 : 0);
        h = cw->parent;
        if (Window* pw = window(h)) {
          const RECT pc = client_rect(*pw);
          t.clip = RECT{std::max(t.clip.left, px), std::max(t.clip.top, py), std::min(t.clip.right, px + pc.right),
                        std::min(t.clip.bottom, py + pc.bottom)};
        }
      }
      if (d.paint) {
        t.clip = RECT{std::max(t.clip.left, t.ox + d.paint_clip.left), std::max(t.clip.top, t.oy + d.paint_clip.top),
                      std::min(t.clip.right, t.ox + d.paint_clip.right), std::min(t.clip.bottom, t.oy + d.paint_clip.bottom)};
      }
      return t;
    }
  }
  if (t.surface) t.clip = RECT{0, 0, cairo_image_surface_get_width(t.surface), cairo_image_surface_get_height(t.surface)};
  return t;
}

// Pixel access with the context's mix.
class Pixels {
 public:
  Pixels(Dc& d) : d_(d), t_(target(d)) {
    if (t_.surface) {
      cairo_surface_flush(t_.surface);
      data_ = cairo_image_surface_get_data(t_.surface);
      stride_ = cairo_image_surface_get_stride(t_.surface);
      const int w = cairo_image_surface_get_width(t_.surface), h = cairo_image_surface_get_height(t_.surface);
      t_.clip = RECT{std::max(t_.clip.left, 0), std::max(t_.clip.top, 0), std::min(t_.clip.right, w), std::min(t_.clip.bottom, h)};
    }
  }
  ~Pixels() { if (t_.surface) cairo_surface_mark_dirty(t_.surface); }
  // The pixels that may change, in the context's coordinates (the origin
  // taken off the clip), in 64 bits so that no coordinate overflows.
  struct Bounds {
    long long left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    bool empty() const { return left >= right || top >= bottom; }
  };
  Bounds bounds() const {
    if (!data_) return {};
    return Bounds{static_cast<long long>(t_.clip.left) - t_.ox, static_cast<long long>(t_.clip.top) - t_.oy,
                  static_cast<long long>(t_.clip.right) - t_.ox, static_cast<long long>(t_.clip.bottom) - t_.oy};
  }
  void put(int x0, int y0, COLORREF c, int rop) {
    const long long x = static_cast<long long>(x0) + t_.ox, y = static_cast<long long>(y0) + t_.oy;
    if (!data_ || x < t_.clip.left || x >= t_.clip.right || y < t_.clip.top || y >= t_.clip.bottom) return;
    auto* p = reinterpret_cast<std::uint32_t*>(data_ + y * stride_) + x;
    const std::uint32_t v = to_pixel(c);
    switch (rop) {
      case R2_NOT: *p = (~*p) & 0xFFFFFF; break;
      case R2_XORPEN: *p = (*p ^ v) & 0xFFFFFF; break;
      case R2_BLACK: *p = 0; break;
      case R2_WHITE: *p = 0xFFFFFF; break;
      default: *p = v; break;
    }
  }
  void put(int x, int y, COLORREF c) { put(x, y, c, d_.rop); }
  bool get(int x0, int y0, COLORREF& c) const {
    const long long x = static_cast<long long>(x0) + t_.ox, y = static_cast<long long>(y0) + t_.oy;
    if (!data_ || x < t_.clip.left || x >= t_.clip.right || y < t_.clip.top || y >= t_.clip.bottom) return false;
    c = from_pixel(*(reinterpret_cast<const std::uint32_t*>(data_ + y * stride_) + x));
    return true;
  }
  // Only the part of r that can change is walked, however far r reaches.
  void fill(RECT r, COLORREF c, int rop) {
    const Bounds b = bounds();
    const long long left = std::max<long long>(r.left, b.left), right = std::min<long long>(r.right, b.right);
    const long long top = std::max<long long>(r.top, b.top), bottom = std::min<long long>(r.bottom, b.bottom);
    for (long long y = top; y < bottom; ++y)
      for (long long x = left; x < right; ++x) put(static_cast<int>(x), static_cast<int>(y), c, rop);
  }

 private:
  Dc& d_;
  Target t_;
  unsigned char* data_ = nullptr;
  int stride_ = 0;
};

// A cairo context on the target, clipped, with the context's origin.
cairo_t* cairo_for(Dc& d) {
  Target t = target(d);
  if (!t.surface) return nullptr;
  cairo_t* cr = cairo_create(t.surface);
  cairo_rectangle(cr, t.clip.left, t.clip.top, std::max(0, t.clip.right - t.clip.left), std::max(0, t.clip.bottom - t.clip.top));
  cairo_clip(cr);
  cairo_translate(cr, t.ox, t.oy);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  return cr;
}
void set_colour(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
}

Gdi& pen_of(Dc& d) { Gdi* p = obj(d.pen); return p ? *p : *obj(G().stock[BLACK_PEN]); }
Gdi& brush_of(Dc& d) { Gdi* b = obj(d.brush); return b ? *b : *obj(G().stock[WHITE_BRUSH]); }
bool pen_null(Dc& d) { return (pen_of(d).pen_style & 0xF) == PS_NULL; }
bool brush_null(Dc& d) { return brush_of(d).brush.lbStyle == BS_NULL; }
bool cosmetic(Dc& d) { const Gdi& p = pen_of(d); return p.pen_width <= 1; }

// The dash pattern of a cosmetic pen, in pixels on and off.
std::vector<int> dashes(int style) {
  switch (style & 0xF) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    default: return {};
  }
}

// The steps of a line's walk whose pixels can change: [begin, end).
struct StepRange {
  long long begin = 0, end = 0;
};

// A cosmetic line from (x0, y0) up to, not including, (x1, y1), walked as
// Bresenham's: n = max(|dx|, |dy|) steps, each one pixel along the major
// axis; after k steps the minor axis has moved floor((2 m k + M) / (2 M))
// pixels (M and m the major and minor extents; a tie moves it).  Only the
// steps whose pixels lie in the target are walked, so far-off ends cost
// nothing: the walk starts at the first visible step with the error term
// it has there, and the dash pattern counts from the line's own start, so
// the pixels are those of the whole walk.  All in 64 bits: the extents of
// two ints reach 2^32.
void cosmetic_line(Dc& d, Pixels& px, int x0, int y0, int x1, int y1) {
  const Pixels::Bounds box = px.bounds();
  if (box.empty()) return;
  const long long dx = std::llabs(static_cast<long long>(x1) - x0), dy = -std::llabs(static_cast<long long>(y1) - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  const long long n = std::max(dx, -dy);
  if (n == 0) return;
  const bool x_major = dx >= -dy;
  const auto big = static_cast<std::uint64_t>(n), small = static_cast<std::uint64_t>(x_major ? -dy : dx);
  // The minor axis's move after k steps, and the error term there.  m k
  // stays below 2^64; the remainder r decides the tie.
  struct Minor {
    long long moved, err;
  };
  auto minor = [&](long long k) {
    const std::uint64_t p = small * static_cast<std::uint64_t>(k), q = p / big, r = p % big;
    const bool up = 2 * r >= big;
    const auto moved = static_cast<long long>(q + (up ? 1 : 0)), rest = static_cast<long long>(r);
    // err = dx + dy + (x steps) dy + (y steps) dx, reduced by q M = m k - r.
    const long long err = x_major ? dx + dy + (up ? dx : 0) - rest : dx + dy + rest + (up ? dy : 0);
    return Minor{moved, err};
  };
  auto x_at = [&](long long k) { return x0 + sx * (x_major ? k : minor(k).moved); };
  auto y_at = [&](long long k) { return y0 + sy * (x_major ? minor(k).moved : k); };
  // The first step in [0, n) that passes a test false at first and true
  // from some step on (n when none does).
  auto first = [&](auto&& passes) {
    long long lo = 0, hi = n;
    while (lo < hi) {
      const long long mid = lo + (hi - lo) / 2;
      if (passes(mid)) hi = mid;
      else lo = mid + 1;
    }
    return lo;
  };
  // The steps on one axis inside [low, high): from entering to leaving.
  auto inside = [&](auto&& at, int s, long long low, long long high) {
    const long long in = first([&](long long k) { return s > 0 ? at(k) >= low : at(k) < high; });
    const long long out = first([&](long long k) { return s > 0 ? at(k) >= high : at(k) < low; });
    return StepRange{in, out};
  };
  const StepRange across = inside(x_at, sx, box.left, box.right), down = inside(y_at, sy, box.top, box.bottom);
  const long long begin = std::max(across.begin, down.begin), end = std::min(across.end, down.end);
  if (begin >= end) return;

  const Gdi& pen = pen_of(d);
  const std::vector<int> pattern = dashes(pen.pen_style);
  long long period = 0;
  for (int v : pattern) period += v;
  const Minor at = minor(begin);
  long long x = x_at(begin), y = y_at(begin), err = at.err;
  for (long long step = begin; step < end; ++step) {
    bool on = true;
    if (period > 0) {
      long long k = step % period;
      std::size_t i = 0;
      while (k >= pattern[i]) { k -= pattern[i]; ++i; }
      on = (i % 2) == 0;
    }
    if (on) px.put(static_cast<int>(x), static_cast<int>(y), pen.colour);
    else if (d.bkmode == OPAQUE) px.put(static_cast<int>(x), static_cast<int>(y), d.bk);
    const long long e2 = 2 * err;
    if (e2 >= dy) { err += dy; x += sx; }
    if (e2 <= dx) { err += dx; y += sy; }
  }
}

// Cairo holds device coordinates in 24.8 fixed point, which wraps round
// beyond 2^23: a figure reaching that far would be drawn as garbage.  Such
// a figure is cut, before cairo sees it, to a guard box 2^20 pixels round
// the target, one side after another (Sutherland and Hodgman): the edges
// the cut adds run along the box's sides, far outside what can be seen,
// and every point inside keeps its winding, so the visible pixels are the
// whole figure's.  A figure within reach is handed on as it is.
struct PointD {
  double x, y;
};
std::vector<PointD> guarded(const Target& t, const std::vector<POINT>& pts, bool closed) {
  std::vector<PointD> out;
  for (const POINT& p : pts) out.push_back(PointD{static_cast<double>(p.x), static_cast<double>(p.y)});
  if (!t.surface) return out;
  constexpr double kReach = 4194304, kGuard = 1048576;  // 2^22, 2^20
  bool far = false;
  for (const PointD& p : out) far = far || std::abs(p.x + t.ox) > kReach || std::abs(p.y + t.oy) > kReach;
  if (!far) return out;
  // The guard box in the context's coordinates.
  const double left = -t.ox - kGuard, top = -t.oy - kGuard;
  const double right = cairo_image_surface_get_width(t.surface) - t.ox + kGuard;
  const double bottom = cairo_image_surface_get_height(t.surface) - t.oy + kGuard;
  // One side: keep what lies on the inner side of x (or y) = edge.
  auto cut = [&](const std::vector<PointD>& in, bool on_x, double edge, bool keep_above) {
    auto inside = [&](const PointD& p) { const double v = on_x ? p.x : p.y; return keep_above ? v >= edge : v <= edge; };
    auto crossing = [&](const PointD& a, const PointD& b) {
      const double f = ((on_x ? edge - a.x : edge - a.y)) / (on_x ? b.x - a.x : b.y - a.y);
      return on_x ? PointD{edge, a.y + f * (b.y - a.y)} : PointD{a.x + f * (b.x - a.x), edge};
    };
    std::vector<PointD> kept;
    const std::size_t n = in.size();
    for (std::size_t i = 0; i < n; ++i) {
      // The edge into point i: from the one before it, or for a closed
      // figure from the last point.
      if (i > 0 || (closed && n > 1)) {
        const PointD& prev = in[i > 0 ? i - 1 : n - 1];
        if (inside(prev) != inside(in[i])) kept.push_back(crossing(prev, in[i]));
      }
      if (inside(in[i])) kept.push_back(in[i]);
    }
    return kept;
  };
  out = cut(out, true, left, true);
  out = cut(out, true, right, false);
  out = cut(out, false, top, true);
  out = cut(out, false, bottom, false);
  return out;
}

// A wide pen's stroke through the pixel centres, with round caps and joins;
// the context is used up.
void stroke_wide(cairo_t* cr, const Gdi& pen, const std::vector<PointD>& pts, bool close) {
  cairo_set_line_width(cr, pen.pen_width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (std::size_t i = 0; i < pts.size(); ++i) {
    if (i == 0) cairo_move_to(cr, pts[i].x + 0.5, pts[i].y + 0.5);
    else cairo_line_to(cr, pts[i].x + 0.5, pts[i].y + 0.5);
  }
  if (close) cairo_close_path(cr);
  cairo_stroke(cr);
  cairo_destroy(cr);
}

void wide_line_mixed(Dc& d, const std::vector<POINT>& pts, bool close);

void wide_line(Dc& d, const std::vector<POINT>& pts, bool close) {
  if (d.rop != R2_COPYPEN) {
    wide_line_mixed(d, pts, close);
    return;
  }
  cairo_t* cr = cairo_for(d);
  if (!cr) return;
  const Gdi& pen = pen_of(d);
  set_colour(cr, pen.colour);
  stroke_wide(cr, pen, guarded(target(d), pts, close), close);
}

// A wide line under a mix other than copying (an XOR figure drawn and
// taken away again): the stroke's pixels found in a mask, each then mixed
// once, so that drawing it twice restores the picture.
void wide_line_mixed(Dc& d, const std::vector<POINT>& pts, bool close) {
  const Target t = target(d);
  if (!t.surface || pts.empty()) return;
  const int w = cairo_image_surface_get_width(t.surface), h = cairo_image_surface_get_height(t.surface);
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  cairo_t* cr = cairo_create(mask);
  cairo_translate(cr, t.ox, t.oy);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  const Gdi& pen = pen_of(d);
  stroke_wide(cr, pen, guarded(t, pts, close), close);
  cairo_surface_flush(mask);
  const unsigned char* m = cairo_image_surface_get_data(mask);
  const int stride = cairo_image_surface_get_stride(mask);
  Pixels px(d);
  for (int y = std::max(t.clip.top, 0); y < std::min(t.clip.bottom, h); ++y)
    for (int x = std::max(t.clip.left, 0); x < std::min(t.clip.right, w); ++x)
      if (m[y * stride + x] >= 128) px.put(x - t.ox, y - t.oy, pen.colour);
  cairo_surface_destroy(mask);
}

void outline(Dc& d, const std::vector<POINT>& pts, bool close) {
  if (pen_null(d) || pts.size() < 2) return;
  if (!cosmetic(d)) { wide_line(d, pts, close); return; }
  Pixels px(d);
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) cosmetic_line(d, px, pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y);
  if (close) cosmetic_line(d, px, pts.back().x, pts.back().y, pts.front().x, pts.front().y);
}

// Fills the current cairo path with the brush (not for a null brush).
void fill_path(Dc& d, cairo_t* cr) {
  const Gdi& b = brush_of(d);
  if (b.brush.lbStyle == BS_NULL) { cairo_new_path(cr); return; }
  set_colour(cr, b.brush.lbColor);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(cr);
}

void stroke_path(Dc& d, cairo_t* cr) {
  if (pen_null(d)) { cairo_new_path(cr); return; }
  const Gdi& pen = pen_of(d);
  set_colour(cr, pen.colour);
  cairo_set_line_width(cr, std::max(pen.pen_width, 1));
  const std::vector<int> pattern = dashes(pen.pen_style);
  if (!pattern.empty() && pen.pen_width <= 1) {
    std::vector<double> v(pattern.begin(), pattern.end());
    cairo_set_dash(cr, v.data(), static_cast<int>(v.size()), 0);
  }
  cairo_stroke(cr);
}

std::string fmt_points(const POINT* p, int n) {
  std::ostringstream o;
  o << n;
  for (int i = 0; i < n; ++i) o << ' ' << p[i].x << ' ' << p[i].y;
  return o.str();
}

// ---- fonts -------------------------------------------------------------------------

const char* kFontDirs[] = {"/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/liberation"};

FcConfig* font_config() {
  GdiState& s = G();
  if (s.fonts == nullptr) {
    // A configuration of its own, empty, and never the system's: loading
    // that (FcInit) reads the system's configuration files, which costs
    // memory never given back, and would let them change the fonts.
    s.fonts = FcConfigCreate();
    // fontconfig keeps its patterns by offsets a leak check cannot follow,
    // so a configuration still held when the process ends reads as a leak:
    // give it back at exit when nothing has reset the platform before.
    struct ReleasedAtExit {
      ~ReleasedAtExit() {
        if (g != nullptr && g->fonts != nullptr) {
          FcConfigDestroy(g->fonts);
          g->fonts = nullptr;
        }
      }
    };
    static ReleasedAtExit released_at_exit;
    // Files one by one: no font cache is read or written.
    for (const char* dir : kFontDirs) {
      std::error_code ec;
      for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string path = entry.path().string();
        if (path.size() > 4 && path.compare(path.size() - 4, 4, ".ttf") == 0)
          FcConfigAppFontAddFile(s.fonts, reinterpret_cast<const FcChar8*>(path.c_str()));
      }
    }
  }
  return s.fonts;
}

std::string family_for(const std::string& face) {
  std::string l;
  for (char c : face) l += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (l == "times new roman" || l == "liberation serif" || l == "times") return "Liberation Serif";
  if (l == "courier new" || l == "liberation mono" || l == "courier") return "Liberation Mono";
  return "Liberation Sans";
}

std::shared_ptr<Font> realize(Gdi& f) {
  if (f.realized) return f.realized;
  auto font = std::make_shared<Font>();
  const LOGFONT& lf = f.font;
  FcPattern* pat = FcPatternCreate();
  const std::string family = family_for(lf.lfFaceName);
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pat, FC_WEIGHT, lf.lfWeight > 550 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, lf.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(font_config(), pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(font_config(), pat, &result);
  FcPatternDestroy(pat);
  if (match == nullptr) return nullptr;
  FcPatternDel(match, FC_ANTIALIAS);
  FcPatternDel(match, FC_HINTING);
  FcPatternDel(match, FC_HINT_STYLE);
  FcPatternDel(match, FC_RGBA);
  FcPatternAddBool(match, FC_ANTIALIAS, FcTrue);
  FcPatternAddBool(match, FC_HINTING, FcTrue);
  FcPatternAddInteger(match, FC_HINT_STYLE, FC_HINT_SLIGHT);
  FcPatternAddInteger(match, FC_RGBA, FC_RGBA_NONE);
  font->face = cairo_ft_font_face_create_for_pattern(match);
  FcPatternDestroy(match);
  cairo_font_options_t* opt = cairo_font_options_create();
  cairo_font_options_set_antialias(opt, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_ON);
  cairo_font_options_set_subpixel_order(opt, CAIRO_SUBPIXEL_ORDER_DEFAULT);
  // The em size from the height: negative is the character height (the em),
  // positive the cell height (ascent plus descent of the font's tables).
  cairo_matrix_t m, id;
  cairo_matrix_init_identity(&id);
  cairo_matrix_init_scale(&m, 16, 16);
  cairo_scaled_font_t* probe = cairo_scaled_font_create(font->face, &m, &id, opt);
  FT_Face ft = cairo_ft_scaled_font_lock_face(probe);
  double upem = 2048, win_asc = 1854, win_desc = 434, avg = 1100, line_gap = 67, hhea_asc = 1854, hhea_desc = -434, maxw = 2000;
  bool fixed = false;
  if (ft != nullptr) {
    upem = ft->units_per_EM;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2))) {
      win_asc = os2->usWinAscent;
      win_desc = os2->usWinDescent;
      avg = os2->xAvgCharWidth;
    }
    if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA))) {
      line_gap = hhea->Line_Gap;
      hhea_asc = hhea->Ascender;
      hhea_desc = hhea->Descender;
      maxw = hhea->advance_Width_Max;
    }
    if (auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(ft, FT_SFNT_POST))) fixed = post->isFixedPitch != 0;
    cairo_ft_scaled_font_unlock_face(probe);
  }
  cairo_scaled_font_destroy(probe);
  double em;
  if (lf.lfHeight < 0) em = -lf.lfHeight;
  else if (lf.lfHeight > 0) em = lf.lfHeight * upem / (win_asc + win_desc);
  else em = 16 * upem / (win_asc + win_desc);
  const int ascent = static_cast<int>(std::lround(win_asc * em / upem));
  const int descent = static_cast<int>(std::lround(win_desc * em / upem));
  const int avg_px = std::max(1, static_cast<int>(std::lround(avg * em / upem)));
  double xscale = 1.0;
  if (lf.lfWidth > 0) xscale = static_cast<double>(lf.lfWidth) / avg_px;
  cairo_matrix_init_scale(&m, em * xscale, em);
  if (lf.lfEscapement != 0) {
    cairo_matrix_t r;
    cairo_matrix_init_rotate(&r, -lf.lfEscapement * M_PI / 1800.0);
    cairo_matrix_multiply(&m, &m, &r);
  }
  font->scaled = cairo_scaled_font_create(font->face, &m, &id, opt);
  cairo_font_options_destroy(opt);
  TEXTMETRIC& tm = font->tm;
  tm.tmAscent = ascent;
  tm.tmDescent = descent;
  tm.tmHeight = ascent + descent;
  tm.tmInternalLeading = tm.tmHeight - static_cast<int>(std::lround(em));
  const double ext = line_gap - ((win_asc + win_desc) - (hhea_asc - hhea_desc));
  tm.tmExternalLeading = std::max(0, static_cast<int>(std::lround(ext * em / upem)));
  tm.tmAveCharWidth = lf.lfWidth > 0 ? lf.lfWidth : avg_px;
  tm.tmMaxCharWidth = static_cast<int>(std::lround(maxw * em * xscale / upem));
  tm.tmWeight = lf.lfWeight == 0 ? 400 : lf.lfWeight;
  tm.tmPitchAndFamily = fixed ? 0 : TMPF_FIXED_PITCH;
  f.realized = font;
  return font;
}

// The stock fonts are given in pixels of the screen (96 to the inch).  On
// a printer's page a pixel is a dot of the printer: there a stock font is
// the size it has on the screen, its height scaled to the printer's
// density, not as many printer dots as it has screen pixels (the system
// font would print 16 dots high, under 4 points).
Gdi& font_of(Dc& d) {
  Gdi* f = obj(d.font);
  if (f == nullptr) f = obj(G().stock[SYSTEM_FONT]);
  if (!f->stock || d.printer == 0) return *f;
  const std::uint32_t id = obj(d.font) ? d.font.id : G().stock[SYSTEM_FONT].id;
  auto [at, made] = G().printer_stock.try_emplace(id);
  if (made) {
    at->second.type = OBJ_FONT;
    at->second.stock = true;
    at->second.font = f->font;
    at->second.font.lfHeight = f->font.lfHeight * kPrinterDpi / 96;
  }
  return at->second;
}

// The 8-bit text as UTF-8 (the upper half read as Latin-1).
std::string utf8(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x80) out += static_cast<char>(c);
    else { out += static_cast<char>(0xC0 | (c >> 6)); out += static_cast<char>(0x80 | (c & 0x3F)); }
  }
  return out;
}

// Advances of each character (whole pixels, hinted metrics).
std::vector<int> advances(Font& f, std::string_view text) {
  std::vector<int> out;
  out.reserve(text.size());
  for (char c : text) {
    const std::string u = utf8(std::string_view(&c, 1));
    cairo_text_extents_t e;
    cairo_scaled_font_text_extents(f.scaled, u.c_str(), &e);
    // Along the text's direction: a turned font advances in x and y.
    out.push_back(static_cast<int>(std::lround(std::hypot(e.x_advance, e.y_advance))));
  }
  return out;
}

int text_width(Font& f, std::string_view text) {
  int w = 0;
  for (int a : advances(f, text)) w += a;
  return w;
}

}  // namespace

cairo_surface_t* screen_surface() {
  GdiState& s = G();
  if (s.screen == nullptr) s.screen = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  return s.screen;
}

bool dc_view(HDC dc, SurfaceView& out) {
  Dc* d = dc_of(dc);
  if (d == nullptr) return false;
  const Target t = target(*d);
  out = SurfaceView{t.surface, t.ox, t.oy, t.clip, !d->memory && !d->window};
  return t.surface != nullptr;
}
cairo_surface_t* bitmap_surface(HGDIOBJ bitmap) {
  Gdi* o = obj(bitmap);
  return o && o->type == OBJ_BITMAP ? o->surface : nullptr;
}
HBITMAP add_bitmap(cairo_surface_t* surface) {
  Gdi o;
  o.type = OBJ_BITMAP;
  o.surface = surface;
  return HBITMAP{G().objects.add(std::move(o))};
}
COLORREF dc_brush_colour(HDC dc) {
  Dc* d = dc_of(dc);
  return d ? brush_of(*d).brush.lbColor : 0xFFFFFF;
}

void reset_gdi() {
  reset_bitmaps();
  reset_metafiles();
  if (g == nullptr) return;
  for (std::uint32_t id : g->objects.ids()) {
    Gdi* o = g->objects.get(id);
    if (o && o->surface) cairo_surface_destroy(o->surface);
  }
  if (g->screen) cairo_surface_destroy(g->screen);
  if (g->fonts) FcConfigDestroy(g->fonts);
  reset_printers();
  delete g;
  g = nullptr;
}

}  // namespace detail

using namespace detail;

// ---- contexts -------------------------------------------------------------------------

namespace {
HDC new_dc(Dc d) {
  GdiState& s = G();
  d.pen = s.stock[BLACK_PEN];
  d.brush = s.stock[WHITE_BRUSH];
  d.font = s.stock[SYSTEM_FONT];
  return HDC{s.dcs.add(std::move(d))};
}
}  // namespace

HDC GetDC(HWND h) {
  if (h && window(h) == nullptr) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return {}; }
  Dc d;
  d.window = h;
  return new_dc(d);
}

int ReleaseDC(HWND, HDC dc) {
  Dc* d = dc_of(dc);
  if (d == nullptr || d->memory) return 0;
  G().dcs.remove(dc.id);
  return 1;
}

HDC detail::new_printer_dc(std::uint32_t job) {
  Dc d;
  d.printer = job;
  return new_dc(d);
}

HDC CreateCompatibleDC(HDC) {
  Dc d;
  d.memory = true;
  d.bitmap = d.first_bitmap = G().default_bitmap;
  return new_dc(d);
}

bool DeleteDC(HDC dc) {
  Dc* d = dc_of(dc);
  if (d == nullptr) { SetLastError(ERROR_INVALID_HANDLE); return false; }
  if (d->printer) printer_dc_deleted(d->printer);
  if (d->memory) if (Gdi* b = obj(d->bitmap)) b->selected = std::max(0, b->selected - 1);
  G().dcs.remove(dc.id);
  return true;
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
  if (width <= 0 || height <= 0) { SetLastError(ERROR_INVALID_PARAMETER); return {}; }
  Gdi o;
  o.type = OBJ_BITMAP;
  o.surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  if (cairo_surface_status(o.surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(o.surface);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return {};
  }
  return HBITMAP{G().objects.add(std::move(o))};
}

int GetDeviceCaps(HDC dc, int index) {
  Dc* d = dc_of(dc);
  if (dc && d == nullptr) { SetLastError(ERROR_INVALID_HANDLE); return 0; }  // a stale context
  if (d && d->printer) return printer_device_caps(d->printer, index);
  int w = screen_size().cx, h = screen_size().cy;
  if (d && d->memory) if (Gdi* b = obj(d->bitmap)) { w = cairo_image_surface_get_width(b->surface); h = cairo_image_surface_get_height(b->surface); }
  switch (index) {
    case LOGPIXELSX: case LOGPIXELSY: return 96;
    case HORZRES: return w;
    case VERTRES: return h;
    case HORZSIZE: return static_cast<int>(std::lround(w * 25.4 / 96));
    case VERTSIZE: return static_cast<int>(std::lround(h * 25.4 / 96));
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case RASTERCAPS: return RC_STRETCHBLT;
    case SIZEPALETTE: return 0;
    case NUMCOLORS: return -1;
    case ASPECTX: case ASPECTY: return 36;
    case TECHNOLOGY: return 1;
    default: return 0;
  }
}

// ---- objects -----------------------------------------------------------------------------

HPEN ExtCreatePen(int style, int width, const LOGBRUSH& brush) {
  Gdi o;
  o.type = (style & PS_GEOMETRIC) ? OBJ_EXTPEN : OBJ_PEN;
  o.pen_style = style & 0xF;
  o.pen_width = std::max(width, 1);
  o.colour = brush.lbColor & 0xFFFFFF;
  return HPEN{G().objects.add(std::move(o))};
}
HPEN CreatePen(int style, int width, COLORREF colour) {
  return ExtCreatePen(style, width, LOGBRUSH{BS_SOLID, colour, 0});
}
HBRUSH CreateBrushIndirect(const LOGBRUSH& b) {
  if (b.lbStyle > BS_HATCHED) { SetLastError(ERROR_INVALID_PARAMETER); return {}; }
  Gdi o;
  o.type = OBJ_BRUSH;
  o.brush = b;
  o.brush.lbColor &= 0xFFFFFF;
  return HBRUSH{G().objects.add(std::move(o))};
}
HBRUSH CreateSolidBrush(COLORREF colour) { return CreateBrushIndirect(LOGBRUSH{BS_SOLID, colour, 0}); }
HFONT CreateFontIndirectA(const LOGFONT& f) {
  if (f.lfFaceName.size() > 31) { SetLastError(ERROR_INVALID_PARAMETER); return {}; }
  Gdi o;
  o.type = OBJ_FONT;
  o.font = f;
  return HFONT{G().objects.add(std::move(o))};
}
HGDIOBJ GetStockObject(int index) {
  if (index < 0 || index >= 18) return {};
  return G().stock[index];
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ h) {
  Dc* d = dc_of(dc);
  Gdi* o = obj(h);
  if (d == nullptr || o == nullptr) { SetLastError(ERROR_INVALID_HANDLE); return {}; }
  HGDIOBJ old;
  switch (o->type) {
    case OBJ_PEN: case OBJ_EXTPEN: old = d->pen; d->pen = h; break;
    case OBJ_BRUSH: old = d->brush; d->brush = h; break;
    case OBJ_FONT: old = d->font; d->font = h; break;
    case OBJ_BITMAP:
      if (!d->memory || (o->selected > 0 && d->bitmap != h)) { SetLastError(ERROR_INVALID_PARAMETER); return {}; }
      old = d->bitmap;
      if (Gdi* ob = obj(old)) ob->selected = std::max(0, ob->selected - 1);
      d->bitmap = h;
      if (h != G().default_bitmap) ++o->selected;
      break;
    default: SetLastError(ERROR_INVALID_HANDLE); return {};
  }
  return old;
}

HGDIOBJ GetCurrentObject(HDC dc, int type) {
  Dc* d = dc_of(dc);
  if (d == nullptr) return {};
  switch (type) {
    case OBJ_PEN: return d->pen;
    case OBJ_BRUSH: return d->brush;
    case OBJ_FONT: return d->font;
    case OBJ_BITMAP: return d->bitmap;
    default: return {};
  }
}

bool DeleteObject(HGDIOBJ h) {
  Gdi* o = obj(h);
  if (o == nullptr) { SetLastError(ERROR_INVALID_HANDLE); return false; }
  if (o->stock) return true;
  if (o->selected > 0) { SetLastError(ERROR_INVALID_PARAMETER); return false; }
  if (o->surface) cairo_surface_destroy(o->surface);
  if (o->realized) {
    if (o->realized->scaled) cairo_scaled_font_destroy(o->realized->scaled);
    if (o->realized->face) cairo_font_face_destroy(o->realized->face);
  }
  G().objects.remove(h.id);
  return true;
}

int GetObjectType(HGDIOBJ h) { Gdi* o = obj(h); return o ? o->type : 0; }
bool GetLogFont(HFONT h, LOGFONT& out) {
  Gdi* o = obj(h);
  if (o == nullptr || o->type != OBJ_FONT) { SetLastError(ERROR_INVALID_HANDLE); return false; }
  out = o->font;
  return true;
}
bool GetLogBrush(HBRUSH h, LOGBRUSH& out) {
  Gdi* o = obj(h);
  if (o == nullptr || o->type != OBJ_BRUSH) { SetLastError(ERROR_INVALID_HANDLE); return false; }
  out = o->brush;
  return true;
}
bool GetBitmapSize(HBITMAP h, SIZE& out) {
  Gdi* o = obj(h);
  if (o == nullptr || o->type != OBJ_BITMAP) { SetLastError(ERROR_INVALID_HANDLE); return false; }
  out = SIZE{cairo_image_surface_get_width(o->surface), cairo_image_surface_get_height(o->surface)};
  return true;
}

COLORREF GetSysColor(int index) {
  switch (index) {
    case COLOR_WINDOW: case COLOR_HIGHLIGHTTEXT: case COLOR_3DHILIGHT: return 0xFFFFFF;
    case COLOR_BTNFACE: return RGB(192, 192, 192);
    case COLOR_HIGHLIGHT: return RGB(0, 0, 128);
    case COLOR_GRAYTEXT: case COLOR_3DSHADOW: return RGB(128, 128, 128);
    default: return 0;  // window text, frame, button text
  }
}

// ---- state ----------------------------------------------------------------------------------

COLORREF SetTextColor(HDC dc, COLORREF c) {
  Dc* d = dc_of(dc);
  if (d == nullptr) return CLR_INVALID;
  std::swap(d->text, c);
  return c;
}
COLORREF SetBkColor(HDC dc, COLORREF c) {
  Dc* d = dc_of(dc);
  if (d == nullptr) return CLR_INVALID;
  std::swap(d->bk, c);
  return c;
}
int SetBkMode(HDC dc, int mode) {
  Dc* d = dc_of(dc);
  if (d == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  std::swap(d->bkmode, mode);
  return mode;
}
int SetROP2(HDC dc, int mode) {
  Dc* d = dc_of(dc);
  if (d == nullptr || mode < 1 || mode > 16) return 0;
  std::swap(d->rop, mode);
  return mode;
}
int GetROP2(HDC dc) { Dc* d = dc_of(dc); return d ? d->rop : 0; }
UINT SetTextAlign(HDC dc, UINT align) {
  Dc* d = dc_of(dc);
  if (d == nullptr) return 0xFFFFFFFF;
  std::swap(d->align, align);
  return align;
}

bool MoveToEx(HDC dc, int x, int y, POINT* previous) {
  Dc* d = dc_of(dc);
  if (d == nullptr) { SetLastError(ERROR_INVALID_HANDLE); return false; }
  if (previous) *previous = d->pos;
  d->pos = POINT{x, y};
  log_draw(dc, "MoveToEx " + std::to_string(x) + " " + std::to_string(y));
  return true;
}
bool GetCurrentPositionEx(HDC dc, POINT& out) {
  Dc* d = dc_of(dc);
  if (d == nullptr) return false;
  out = d->pos;
  return true;
}

// ---- output -------------------------------------------------------------------------------------

bool LineTo(HDC dc, int x, int y) {
  Dc* d = dc_of(dc);
  if (d == nullptr) { SetLastError(ERROR_INVALID_HANDLE); return false; }
  log_draw(dc, "LineTo " + std::to_string(x) + " " + std::to_string(y));
  outline(*d, {d->pos, POINT{x, y}}, false);
  d->pos = POINT{x, y};
  return true;
}

bool Rectangle(HDC dc, int l, int t, int r, int b) {
  Dc* d = dc_of(dc);
  if (d == nullptr) { SetLastError(ERROR_INVALID_HANDLE); return false; }
  log_draw(dc, "Rectangle " + std::to_string(l) + " " + std::to_string(t) + " " + std::to_string(r) + " " + std::to_string(b));
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  Pixels px(*d);
  // Without a pen the filled area is one pixel smaller.
  if (!brush_null(*d)) {
    const RECT f = pen_null(*d) ? RECT{l, t, r - 1, b - 1} : RECT{l, t, r, b};
    px.fill(f, brush_of(*d).brush.lbColor, d->rop);
  }
  if (!pen_null(*d) && r > l && b > t) {
    if (cosmetic(*d)) {
      cosmetic_line(*d, px, l, t, r - 1, t);
      cosmetic_line(*d, px, r - 1, t, r - 1, b - 1);
      cosmetic_line(*d, px, r - 1, b - 1, l, b - 1);
      cosmetic_line(*d, px, l, b - 1, l, t);
    } else {
      wide_line(*d, {POINT{l, t}, POINT{r - 1, t}, POINT{r - 1, b - 1}, POINT{l, b - 1}}, true);
    }
  }
  return true;
}

namespace {
void ellipse_path(cairo_t* cr, double l, double t, double r, double b) {
  const double cx = (l + r) / 2.0, cy = (t + b) / 2.0, rx = (r - l) / 2.0, ry = (b - t) / 2.0;
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}
}  // namespace

bool RoundRect(HDC dc, int l, int t, int r, int b, int w, int h) {
  Dc* d = dc_of(dc);
  if (d == nullptr) { SetLastError(ERROR_INVALID_HANDLE); return false; }
  log_draw(dc, "RoundRect " + std::to_string(l) + " " + std::to_string(t) + " " + std::to_string(r) + " " +
           std::to_string(b) + " " + std::to_string(w) + " " + std::to_string(h));
  cairo_t* cr = cairo_for(*d);
  if (!cr) return true;
  // In double: the corners of a far-off rectangle overflow int when subtracted.
  const double rx = std::min(w / 2.0, (static_cast<double>(r) - l) / 2.0);
  const double ry = std::min(h / 2.0, (static_cast<double>(b) - t) / 2.0);
  auto path = [&](double inset) {
    const double L = l + inset, T = t + inset, R = r - inset, B = b - inset;
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, R - rx, T + ry); cairo_scale(cr, rx, ry); cairo_arc(cr, 0, 0, 1, -M_PI / 2, 0); cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, R - rx, B - ry); cairo_scale(cr, rx, ry); cairo_arc(cr, 0, 0, 1, 0, M_PI / 2); cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, L + rx, B - ry); cairo_scale(cr, rx, ry); cairo_arc(cr, 0, 0, 1, M_PI / 2, M_PI); cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, L + rx, T + ry); cairo_scale(cr, rx, ry); cairo_arc(cr, 0, 0, 1, M_PI, 1.5 * M_PI); cairo_restore(cr);
    cairo_close_path(cr);
  };
  if (rx > 0 && ry > 0) {
    path(0);
    fill_path(*d, cr);
    path(0.5);
    stroke_path(*d, cr);
  }
  cairo_destroy(cr);
  return true;
}

bool Ellipse(HDC dc, int l, int t, int r, int b) {
  Dc* d = dc_of(dc);
  if (d == nullptr) { SetLastError(ERROR_INVALID_HANDLE); return false; }
  log_draw(dc, "Ellipse " + std::to_string(l) + " " + std::to_string(t) + " " + std::to_string(r) + " " + std::to_string(b));
  cairo_t* cr = cairo_for(*d);
  if (!cr) return true;
  ellipse_path(cr, l, t, r, b);
  fill_path(*d, cr);
  ellipse_path(cr, l + 0.5, t + 0.5, r - 0.5, b - 0.5);
  stroke_path(*d, cr);
  cairo_destroy(cr);
  return true;
}

namespace {
bool arc_like(const char* name, HDC dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2, bool chord) {
  Dc* d = dc_of(dc);
  if (d == nullptr) { SetLastError(ERROR_INVALID_HANDLE); return false; }
  std::ostringstream o;
  o << name << ' ' << l << ' ' << t << ' ' << r << ' ' << b << ' ' << x1 << ' ' << y1 << ' ' << x2 << ' ' << y2;
  log_draw(dc, o.str());
  cairo_t* cr = cairo_for(*d);
  if (!cr) return true;
  // In double: the corners of a far-off arc overflow int when added.
  const double cx = (static_cast<double>(l) + r) / 2.0, cy = (static_cast<double>(t) + b) / 2.0;
  const double rx = (static_cast<double>(r) - l) / 2.0 - 0.5, ry = (static_cast<double>(b) - t) / 2.0 - 0.5;
  if (rx > 0 && ry > 0) {
    // Counter-clockwise on the screen from the start ray to the end ray.
    const double a1 = std::atan2((y1 - cy) / ry, (x1 - cx) / rx);
    double a2 = std::atan2((y2 - cy) / ry, (x2 - cx) / rx);
    if (a2 >= a1) a2 -= 2 * M_PI;
    auto path = [&] {
      cairo_new_path(cr);
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_scale(cr, rx, ry);
      cairo_arc_negative(cr, 0, 0, 1, a1, a2);
      cairo_restore(cr);
      if (chord) cairo_close_path(cr);
    };
    if (chord) { path(); fill_path(*d, cr); }
    path();
    stroke_path(*d, cr);
  }
  cairo_destroy(cr);
  return true;
}
}  // namespace

bool Arc(HDC dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return arc_like("Arc", dc, l, t, r, b, x1, y1, x2, y2, false);
}
bool Chord(HDC dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return arc_like("Chord", dc, l, t, r, b, x1, y1, x2, y2, true);
}

bool Polygon(HDC dc, const POINT* p, int n) {
  Dc* d = dc_of(dc);
  if (d == nullptr || n < 2) { SetLastError(d ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE); return false; }
  log_draw(dc, "Polygon " + fmt_points(p, n));
  if (!brush_null(*d)) {
    if (cairo_t* cr = cairo_for(*d)) {
      const std::vector<PointD> pts = guarded(target(*d), std::vector<POINT>(p, p + n), true);
      for (std::size_t i = 0; i < pts.size(); ++i)
        i == 0 ? cairo_move_to(cr, pts[i].x, pts[i].y) : cairo_line_to(cr, pts[i].x, pts[i].y);
      cairo_close_path(cr);
      fill_path(*d, cr);
      cairo_destroy(cr);
    }
  }
  outline(*d, std::vector<POINT>(p, p + n), true);
  return true;
}

bool Polyline(HDC dc, const POINT* p, int n) {
  Dc* d = dc_of(dc);
  if (d == nullptr || n < 2) { SetLastError(d ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE); return false; }
  log_draw(dc, "Polyline " + fmt_points(p, n));
  outline(*d, std::vector<POINT>(p, p + n), false);
  return true;
}

bool PolyBezier(HDC dc, const POINT* p, int n) {
  Dc* d = dc_of(dc);
  if (d == nullptr || n < 4 || (n - 1) % 3 != 0) { SetLastError(d ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE); return false; }
  log_draw(dc, "PolyBezier " + fmt_points(p, n));
  if (cairo_t* cr = cairo_for(*d)) {
    cairo_move_to(cr, p[0].x + 0.5, p[0].y + 0.5);
    for (int i = 1; i + 2 < n; i += 3)
      cairo_curve_to(cr, p[i].x + 0.5, p[i].y + 0.5, p[i + 1].x + 0.5, p[i + 1].y + 0.5, p[i + 2].x + 0.5, p[i + 2].y + 0.5);
    stroke_path(*d, cr);
    cairo_destroy(cr);
  }
  return true;
}

bool SetPixelV(HDC dc, int x, int y, COLORREF c) {
  Dc* d = dc_of(dc);
  if (d == nullptr) { SetLastError(ERROR_INVALID_HANDLE); return false; }
  std::ostringstream o;
  o << "SetPixel " << x << ' ' << y << " 0x" << std::hex << c;
  log_draw(dc, o.str());
  Pixels px(*d);
  px.put(x, y, c & 0xFFFFFF, R2_COPYPEN);
  return true;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  Dc* d = dc_of(dc);
  if (d == nullptr) return CLR_INVALID;
  Pixels px(*d);
  COLORREF c;
  return px.get(x, y, c) ? c : CLR_INVALID;
}

int FillRect(HDC dc, const RECT& r, HBRUSH brush) {
  Dc* d = dc_of(dc);
  Gdi* b = obj(brush);
  if (d == nullptr || b == nullptr || b->type != OBJ_BRUSH) { SetLastError(ERROR_INVALID_HANDLE); return 0; }
  log_draw(dc, "FillRect " + std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
           std::to_string(r.bottom));
  if (b->brush.lbStyle == BS_NULL) return 1;
  Pixels px(*d);
  px.fill(r, b->brush.lbColor, R2_COPYPEN);
  return 1;
}

int FrameRect(HDC dc, const RECT& r, HBRUSH brush) {
  Dc* d = dc_of(dc);
  Gdi* b = obj(brush);
  if (d == nullptr || b == nullptr || b->type != OBJ_BRUSH) { SetLastError(ERROR_INVALID_HANDLE); return 0; }
  log_draw(dc, "FrameRect " + std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
           std::to_string(r.bottom));
  if (b->brush.lbStyle == BS_NULL || r.right <= r.left || r.bottom <= r.top) return 1;
  Pixels px(*d);
  const COLORREF c = b->brush.lbColor;
  px.fill(RECT{r.left, r.top, r.right, r.top + 1}, c, R2_COPYPEN);
  px.fill(RECT{r.left, r.bottom - 1, r.right, r.bottom}, c, R2_COPYPEN);
  px.fill(RECT{r.left, r.top, r.left + 1, r.bottom}, c, R2_COPYPEN);
  px.fill(RECT{r.right - 1, r.top, r.right, r.bottom}, c, R2_COPYPEN);
  return 1;
}

// ---- text -------------------------------------------------------------------------------------------

namespace {
void draw_glyphs(Dc& d, Font& f, int x, int y, std::string_view text, const RECT* clip) {
  cairo_t* cr = cairo_for(d);
  if (!cr) return;
  if (clip) {
    cairo_rectangle(cr, clip->left, clip->top, std::max(0.0, static_cast<double>(clip->right) - clip->left),
                    std::max(0.0, static_cast<double>(clip->bottom) - clip->top));
    cairo_clip(cr);
  }
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
  cairo_set_scaled_font(cr, f.scaled);
  set_colour(cr, d.text);
  const std::vector<int> adv = advances(f, text);
  std::vector<cairo_glyph_t> glyphs;
  std::string utf8_text;
  std::vector<cairo_text_cluster_t> clusters;
  cairo_matrix_t m;
  cairo_scaled_font_get_font_matrix(f.scaled, &m);
  const double angle = std::atan2(-m.yx, m.xx);  // the text's direction (0: horizontal)
  double pen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string u = utf8(text.substr(i, 1));
    cairo_glyph_t* gl = nullptr;
    int n = 0;
    if (cairo_scaled_font_text_to_glyphs(f.scaled, 0, 0, u.c_str(), static_cast<int>(u.size()), &gl, &n, nullptr,
                                         nullptr, nullptr) == CAIRO_STATUS_SUCCESS) {
      for (int k = 0; k < n; ++k) {
        cairo_glyph_t g = gl[k];
        const double bx = pen, by = f.tm.tmAscent;
        // The baseline sits tmAscent below the cell top, turned with the text.
        g.x = x + bx * std::cos(angle) + by * std::sin(angle);
        g.y = y - bx * std::sin(angle) + by * std::cos(angle);
        glyphs.push_back(g);
      }
      cairo_glyph_free(gl);
      utf8_text += u;
      clusters.push_back(cairo_text_cluster_t{static_cast<int>(u.size()), n});
    }
    pen += adv[i];
  }
  cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
  cairo_destroy(cr);
  if (d.printer) {
    PrintedText t{f.scaled, glyphs, utf8_text, clusters};
    if (clip) {
      t.clipped = true;
      t.clip_x = clip->left, t.clip_y = clip->top;
      t.clip_width = std::max(0.0, static_cast<double>(clip->right) - clip->left);
      t.clip_height = std::max(0.0, static_cast<double>(clip->bottom) - clip->top);
    }
    printed_text(d.printer, std::move(t));
  }
}
}  // namespace

bool ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, std::string_view text) {
  Dc* d = dc_of(dc);
  if (d == nullptr) { SetLastError(ERROR_INVALID_HANDLE); return false; }
  std::shared_ptr<Font> f = realize(font_of(*d));
  if (!f) { SetLastError(ERROR_INVALID_HANDLE); return false; }
  if (d->align & TA_UPDATECP) { x = d->pos.x; y = d->pos.y; }
  const int width = text_width(*f, text);
  // Positions held at the ends of int: a far-off text is off the target.
  if ((d->align & TA_CENTER) == TA_CENTER) x = clamp_int(static_cast<long long>(x) - width / 2);
  else if (d->align & TA_RIGHT) x = clamp_int(static_cast<long long>(x) - width);
  if ((d->align & TA_BASELINE) == TA_BASELINE) y = clamp_int(static_cast<long long>(y) - f->tm.tmAscent);
  else if (d->align & TA_BOTTOM) y = clamp_int(static_cast<long long>(y) - f->tm.tmHeight);
  std::ostringstream o;
  o << "ExtTextOut " << x << ' ' << y;
  if (rect) o << " [" << rect->left << ' ' << rect->top << ' ' << rect->right << ' ' << rect->bottom << ']';
  o << ' ' << quoted(text);
  log_draw(dc, o.str());
  if ((options & ETO_OPAQUE) && rect) {
    Pixels px(*d);
    px.fill(*rect, d->bk, R2_COPYPEN);
  }
  const RECT* clip = (options & ETO_CLIPPED) ? rect : nullptr;
  const bool rotated = font_of(*d).font.lfEscapement != 0;
  if (d->bkmode == OPAQUE && !rotated) {
    RECT cell{x, y, clamp_int(static_cast<long long>(x) + width), clamp_int(static_cast<long long>(y) + f->tm.tmHeight)};
    if (clip) cell = RECT{std::max(cell.left, clip->left), std::max(cell.top, clip->top), std::min(cell.right, clip->right),
                          std::min(cell.bottom, clip->bottom)};
    Pixels px(*d);
    px.fill(cell, d->bk, R2_COPYPEN);
  }
  draw_glyphs(*d, *f, x, y, text, clip);
  if (d->align & TA_UPDATECP) d->pos.x = clamp_int(static_cast<long long>(x) + width);
  return true;
}

bool TextOutA(HDC dc, int x, int y, std::string_view text) { return ExtTextOutA(dc, x, y, 0, nullptr, text); }

bool GetTextExtentPoint32A(HDC dc, std::string_view text, SIZE& size) {
  Dc* d = dc_of(dc);
  if (d == nullptr) { SetLastError(ERROR_INVALID_HANDLE); return false; }
  std::shared_ptr<Font> f = realize(font_of(*d));
  if (!f) return false;
  size = SIZE{text_width(*f, text), f->tm.tmHeight};
  return true;
}

bool GetTextExtentExPointA(HDC dc, std::string_view text, int max_width, int* fit, std::vector<int>* extents, SIZE& size) {
  Dc* d = dc_of(dc);
  if (d == nullptr) { SetLastError(ERROR_INVALID_HANDLE); return false; }
  std::shared_ptr<Font> f = realize(font_of(*d));
  if (!f) return false;
  const std::vector<int> adv = advances(*f, text);
  int sum = 0, n = 0;
  bool counting = true;
  if (extents) extents->clear();
  for (int a : adv) {
    sum += a;
    if (extents) extents->push_back(sum);
    if (counting && sum <= max_width) ++n;
    else counting = false;
  }
  if (fit) *fit = n;
  size = SIZE{sum, f->tm.tmHeight};
  return true;
}

bool GetTextMetricsA(HDC dc, TEXTMETRIC& tm) {
  Dc* d = dc_of(dc);
  if (d == nullptr) { SetLastError(ERROR_INVALID_HANDLE); return false; }
  std::shared_ptr<Font> f = realize(font_of(*d));
  if (!f) return false;
  tm = f->tm;
  return true;
}

int DrawTextA(HDC dc, std::string_view text, RECT& rect, UINT format) {
  Dc* d = dc_of(dc);
  if (d == nullptr) { SetLastError(ERROR_INVALID_HANDLE); return 0; }
  std::shared_ptr<Font> f = realize(font_of(*d));
  if (!f) return 0;
  const int lh = f->tm.tmHeight;
  // A far-off rectangle: sizes and positions worked in 64 bits and held at
  // the ends of int, where the text is off any target.
  auto held = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
  const int width = held(static_cast<long long>(rect.right) - rect.left);
  // Lines: broken at line feeds, and with word breaking at the last blank
  // that fits (or after the characters that fit).
  std::vector<std::string> lines;
  auto expand = [&](std::string s) {
    if (!(format & DT_EXPANDTABS)) return s;
    std::string out;
    for (char c : s) out += c == '\t' ? std::string(8 - out.size() % 8, ' ') : std::string(1, c);
    return out;
  };
  if (format & DT_SINGLELINE) {
    std::string s;
    for (char c : text) if (c != '\r' && c != '\n') s += c;
    lines.push_back(expand(s));
  } else {
    std::string cur;
    std::vector<std::string> paras;
    for (char c : text) {
      if (c == '\n') { paras.push_back(cur); cur.clear(); }
      else if (c != '\r') cur += c;
    }
    paras.push_back(cur);
    for (std::string p : paras) {
      p = expand(p);
      if (!(format & DT_WORDBREAK)) { lines.push_back(p); continue; }
      while (!p.empty()) {
        int fit = 0;
        SIZE sz;
        GetTextExtentExPointA(dc, p, width, &fit, nullptr, sz);
        if (fit >= static_cast<int>(p.size())) { lines.push_back(p); break; }
        std::size_t cut = p.rfind(' ', static_cast<std::size_t>(fit));
        if (cut == std::string::npos || cut == 0) cut = static_cast<std::size_t>(std::max(fit, 1));
        lines.push_back(p.substr(0, cut));
        p = p.substr(cut);
        while (!p.empty() && p[0] == ' ') p.erase(0, 1);
      }
      if (p.empty() && lines.empty()) lines.push_back("");
    }
  }
  const int height = held(static_cast<long long>(lh) * static_cast<long long>(lines.size()));
  if (format & DT_CALCRECT) {
    int w = 0;
    for (const auto& l : lines) w = std::max(w, text_width(*f, l));
    rect.right = held(static_cast<long long>(rect.left) + w);
    rect.bottom = held(static_cast<long long>(rect.top) + height);
    return height;
  }
  std::ostringstream o;
  o << "DrawText " << rect.left << ' ' << rect.top << ' ' << rect.right << ' ' << rect.bottom << ' ' << quoted(text);
  log_draw(dc, o.str());
  long long y = rect.top;
  if (format & DT_SINGLELINE) {
    if (format & DT_BOTTOM) y = static_cast<long long>(rect.bottom) - lh;
    else if (format & DT_VCENTER) y = rect.top + (static_cast<long long>(rect.bottom) - rect.top - lh) / 2;
  }
  const UINT align = d->align;
  d->align = TA_LEFT;
  for (const auto& l : lines) {
    const int w = text_width(*f, l);
    long long x = rect.left;
    if (format & DT_CENTER) x = rect.left + (static_cast<long long>(width) - w) / 2;
    else if (format & DT_RIGHT) x = static_cast<long long>(rect.right) - w;
    if (d->bkmode == OPAQUE) {
      Pixels px(*d);
      px.fill(RECT{held(x), held(y), held(x + w), held(y + lh)}, d->bk, R2_COPYPEN);
    }
    draw_glyphs(*d, *f, held(x), held(y), l, (format & DT_NOCLIP) ? nullptr : &rect);
    y += lh;
  }
  d->align = align;
  return height;
}

bool StretchBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
  Dc* d = dc_of(dest);
  Dc* s = dc_of(src);
  if (own_blt(dest, rop, src)) return raster_blt(dest, x, y, w, h, src, sx, sy, sw, sh, rop);
  if (d == nullptr || s == nullptr) { SetLastError(ERROR_INVALID_HANDLE); return false; }
  std::ostringstream o;
  o << "StretchBlt " << x << ' ' << y << ' ' << w << ' ' << h << ' ' << sx << ' ' << sy << ' ' << sw << ' ' << sh;
  log_call(o.str());
  Target st = target(*s);
  cairo_t* cr = cairo_for(*d);
  if (!cr || !st.surface || sw == 0 || sh == 0) { if (cr) cairo_destroy(cr); return true; }
  cairo_surface_flush(st.surface);
  cairo_rectangle(cr, std::min(x, x + w), std::min(y, y + h), std::abs(w), std::abs(h));
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, static_cast<double>(w) / sw, static_cast<double>(h) / sh);
  cairo_set_source_surface(cr, st.surface, -(sx + st.ox), -(sy + st.oy));
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_destroy(cr);
  return true;
}

bool BitBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  return StretchBlt(dest, x, y, w, h, src, sx, sy, w, h, rop);
}

bool MessageBeep(UINT type) {
  log_call("MessageBeep " + std::to_string(type));
  return true;
}

// ---- painting ----------------------------------------------------------------------------------------

HDC BeginPaint(HWND h, PAINTSTRUCT& ps) {
  Window* w = window(h);
  if (w == nullptr) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return {}; }
  ps = PAINTSTRUCT{};
  ps.rcPaint = w->has_invalid ? w->invalid : RECT{};
  const bool erase = w->erase;
  paint_nonclient(h);
  w->has_invalid = false;
  w->erase = false;
  Dc d;
  d.window = h;
  d.paint = true;
  d.paint_clip = ps.rcPaint;
  ps.hdc = new_dc(d);
  if (erase) ps.fErase = SendMessageA(h, WM_ERASEBKGND, ps.hdc.id, 0) == 0;
  return ps.hdc;
}

bool EndPaint(HWND, const PAINTSTRUCT& ps) {
  G().dcs.remove(ps.hdc.id);
  return true;
}

}  // namespace vk::win
