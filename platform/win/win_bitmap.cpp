// Device-independent bitmaps, raster operations, global memory, the
// program's bitmap resources and the system cursors.
//
// Every bitmap is a true-colour cairo image (0x00RRGGBB words, rows
// top-down); DIBs of 1 to 32 bits per pixel are converted on the way in and
// out.  A DIB's header is checked against the bytes given before a row is
// read, in 64-bit arithmetic, so a lying header is refused instead of
// being followed past the data.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>

#include "platform/win/win_internal.hpp"

namespace vk::win {

namespace detail {
namespace {

struct Resource {
  std::string name;  // upper case; empty: by number only
  int id = 0;
  std::vector<std::uint8_t> dib;
};

struct BitmapState {
  HandleTable<std::vector<std::uint8_t>> globals;
  std::vector<Resource> resources;
  cairo_surface_t* composed = nullptr;  // the screen as the windows show it
};
BitmapState* b = nullptr;
BitmapState& B() {
  if (b == nullptr) b = new BitmapState;
  return *b;
}

// The largest side of a bitmap made here (cairo's own limit).
constexpr std::int64_t kMaxSide = 32767;

std::uint32_t* row_of(cairo_surface_t* s, int y) {
  return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s) + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(s));
}

cairo_surface_t* new_surface(int width, int height) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return s;
}

std::uint32_t quad_pixel(const RGBQUAD& q) {
  return (static_cast<std::uint32_t>(q.rgbRed) << 16) | (static_cast<std::uint32_t>(q.rgbGreen) << 8) | q.rgbBlue;
}

// How many colour-table entries a header uses.
std::uint64_t colours_used(const BITMAPINFOHEADER& h) {
  if (h.biClrUsed != 0) return h.biClrUsed;
  return h.biBitCount <= 8 ? (1u << h.biBitCount) : 0;
}

// The header describes rows this code can read, and rows holds all of them.
bool readable(const BITMAPINFOHEADER& h, std::size_t rows_size) {
  if (h.biSize != 40 || h.biPlanes != 1 || h.biCompression != BI_RGB) return false;
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biWidth > kMaxSide) return false;
  const std::int64_t height = std::abs(static_cast<std::int64_t>(h.biHeight));
  if (height > kMaxSide) return false;
  switch (h.biBitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
  }
  return dib_image_bytes(h) <= rows_size;
}

// One pixel of a DIB row.  Indexes beyond the colour table read black.
std::uint32_t dib_pixel(const std::uint8_t* row, int x, int bpp, std::span<const RGBQUAD> colours) {
  auto indexed = [&](unsigned i) { return i < colours.size() ? quad_pixel(colours[i]) : 0u; };
  switch (bpp) {
    case 1: return indexed((row[x >> 3] >> (7 - (x & 7))) & 1);
    case 4: return indexed((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF);
    case 8: return indexed(row[x]);
    case 16: {
      const unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
      auto five = [](unsigned c) { return (c << 3) | (c >> 2); };
      return (five((v >> 10) & 31) << 16) | (five((v >> 5) & 31) << 8) | five(v & 31);
    }
    case 24: return (static_cast<std::uint32_t>(row[3 * x + 2]) << 16) | (row[3 * x + 1] << 8) | row[3 * x];
    default: return (static_cast<std::uint32_t>(row[4 * x + 2]) << 16) | (row[4 * x + 1] << 8) | row[4 * x];
  }
}

// Copies DIB scan lines [start, start + lines) (counted from the bottom of a
// bottom-up DIB, from the top of a top-down one) into the surface.  The
// header has been checked against the rows.
int put_rows(cairo_surface_t* s, const BITMAPINFOHEADER& h, UINT start, UINT lines, std::span<const std::uint8_t> rows,
             std::span<const RGBQUAD> colours) {
  const int width = std::min(h.biWidth, cairo_image_surface_get_width(s));
  const int height = cairo_image_surface_get_height(s);
  const int dib_height = static_cast<int>(std::abs(static_cast<std::int64_t>(h.biHeight)));
  const std::uint64_t stride = dib_row_bytes(h.biWidth, h.biBitCount);
  cairo_surface_flush(s);
  int done = 0;
  for (std::uint64_t line = start; line < static_cast<std::uint64_t>(start) + lines && line < static_cast<std::uint64_t>(dib_height); ++line) {
    // The surface row this scan line lands on.
    const int y = h.biHeight > 0 ? height - 1 - static_cast<int>(line) : static_cast<int>(line);
    const std::uint64_t offset = (line - start) * stride;
    if (offset + stride > rows.size()) break;
    if (y >= 0 && y < height) {
      std::uint32_t* out = row_of(s, y);
      const std::uint8_t* in = rows.data() + offset;
      for (int x = 0; x < width; ++x) out[x] = dib_pixel(in, x, h.biBitCount, colours);
    }
    ++done;
  }
  cairo_surface_mark_dirty(s);
  return done;
}

// The nearest entry of a colour table (squared distance).
unsigned nearest(std::uint32_t p, const std::vector<std::uint32_t>& table) {
  unsigned best = 0;
  long best_d = -1;
  for (unsigned i = 0; i < table.size(); ++i) {
    const long dr = static_cast<long>((p >> 16) & 255) - static_cast<long>((table[i] >> 16) & 255);
    const long dg = static_cast<long>((p >> 8) & 255) - static_cast<long>((table[i] >> 8) & 255);
    const long db = static_cast<long>(p & 255) - static_cast<long>(table[i] & 255);
    const long d = dr * dr + dg * dg + db * db;
    if (best_d < 0 || d < best_d) { best = i; best_d = d; }
  }
  return best;
}

// The screen as the windows show it: the desktop's white, then each
// visible top-level window's client area from the back to the front.
cairo_surface_t* composed_screen() {
  BitmapState& st = B();
  const SIZE size = screen_size();
  if (st.composed && (cairo_image_surface_get_width(st.composed) != size.cx || cairo_image_surface_get_height(st.composed) != size.cy)) {
    cairo_surface_destroy(st.composed);
    st.composed = nullptr;
  }
  if (st.composed == nullptr) st.composed = new_surface(size.cx, size.cy);
  if (st.composed == nullptr) return nullptr;
  cairo_t* cr = cairo_create(st.composed);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  const std::vector<HWND> order = P().z_order;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Window* w = window(*it);
    if (w == nullptr || !w->visible || w->surface == nullptr) continue;
    POINT origin;
    ClientToScreen(*it, origin);
    cairo_surface_flush(w->surface);
    cairo_set_source_surface(cr, w->surface, origin.x, origin.y);
    cairo_paint(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(st.composed);
  return st.composed;
}

// Applies a ternary raster operation to whole words.
std::uint32_t rop3(std::uint32_t p, std::uint32_t s, std::uint32_t d, unsigned table) {
  std::uint32_t r = 0;
  for (unsigned i = 0; i < 8; ++i)
    if (table & (1u << i)) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  return r & 0xFFFFFF;
}
bool uses_source(unsigned t) { return ((t >> 2) & 0x33) != (t & 0x33); }
std::uint32_t to_px(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

std::string hex_rop(DWORD rop) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", rop);
  return buf;
}

// Draws |w| x |h| destination pixels, each from the nearest source pixel
// (mirrored when the signs differ) under the operation.
bool blit_pixels(HDC dest, int x, int y, int w, int h, const SurfaceView* src, int sx, int sy, int sw, int sh,
                 DWORD rop) {
  SurfaceView dv;
  if (!dc_view(dest, dv)) { SetLastError(ERROR_INVALID_HANDLE); return false; }
  const unsigned table = (rop >> 16) & 0xFF;
  const std::uint32_t pattern = to_px(dc_brush_colour(dest));
  const int aw = std::abs(w), ah = std::abs(h), asw = std::abs(sw), ash = std::abs(sh);
  if (aw == 0 || ah == 0 || (src && (asw == 0 || ash == 0))) return true;
  const int dx0 = std::min(x, x + w), dy0 = std::min(y, y + h);
  const int sx0 = std::min(sx, sx + sw), sy0 = std::min(sy, sy + sh);
  const bool flip_x = (w < 0) != (sw < 0), flip_y = (h < 0) != (sh < 0);
  const int dw = cairo_image_surface_get_width(dv.surface), dh = cairo_image_surface_get_height(dv.surface);
  const RECT clip{std::max(dv.clip.left, 0), std::max(dv.clip.top, 0), std::min(dv.clip.right, dw), std::min(dv.clip.bottom, dh)};
  int src_w = 0, src_h = 0;
  if (src) {
    cairo_surface_flush(src->surface);
    src_w = cairo_image_surface_get_width(src->surface);
    src_h = cairo_image_surface_get_height(src->surface);
  }
  // A copy of the source, so that a blit within one surface reads what was
  // there before it started.
  std::vector<std::uint32_t> source;
  if (src) {
    source.assign(static_cast<std::size_t>(asw) * static_cast<std::size_t>(ash), 0xFFFFFFFFu);
    for (int j = 0; j < ash; ++j) {
      const int py = sy0 + j + src->oy;
      if (py < 0 || py >= src_h) continue;
      const std::uint32_t* r = row_of(src->surface, py);
      for (int i = 0; i < asw; ++i) {
        const int px = sx0 + i + src->ox;
        if (px >= 0 && px < src_w) source[static_cast<std::size_t>(j) * asw + i] = r[px] & 0xFFFFFF;
      }
    }
  }
  cairo_surface_flush(dv.surface);
  for (int j = 0; j < ah; ++j) {
    const int py = dy0 + j + dv.oy;
    if (py < clip.top || py >= clip.bottom) continue;
    std::uint32_t* r = row_of(dv.surface, py);
    int sj = static_cast<int>((2LL * j + 1) * ash / (2LL * ah));
    if (flip_y) sj = ash - 1 - sj;
    for (int i = 0; i < aw; ++i) {
      const int px = dx0 + i + dv.ox;
      if (px < clip.left || px >= clip.right) continue;
      std::uint32_t s = 0;
      if (src) {
        int si = static_cast<int>((2LL * i + 1) * asw / (2LL * aw));
        if (flip_x) si = asw - 1 - si;
        s = source[static_cast<std::size_t>(sj) * asw + si];
        if (s == 0xFFFFFFFFu) continue;  // outside the source
      }
      r[px] = rop3(pattern, s, r[px] & 0xFFFFFF, table);
    }
  }
  cairo_surface_mark_dirty(dv.surface);
  return true;
}

}  // namespace

bool own_blt(HDC dest, DWORD rop, HDC src) {
  if (rop != SRCCOPY) return true;
  SurfaceView v;
  (void)dest;
  return dc_view(src, v) && v.screen;
}

bool raster_blt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
  std::ostringstream o;
  o << "StretchBlt " << x << ' ' << y << ' ' << w << ' ' << h << ' ' << sx << ' ' << sy << ' ' << sw << ' ' << sh
    << ' ' << hex_rop(rop);
  log_call(o.str());
  const unsigned table = (rop >> 16) & 0xFF;
  if (!uses_source(table)) return blit_pixels(dest, x, y, w, h, nullptr, 0, 0, 0, 0, rop);
  SurfaceView sv;
  if (!dc_view(src, sv)) { SetLastError(ERROR_INVALID_HANDLE); return false; }
  if (sv.screen) {
    sv.surface = composed_screen();
    if (sv.surface == nullptr) return false;
    sv.ox = sv.oy = 0;
  }
  return blit_pixels(dest, x, y, w, h, &sv, sx, sy, sw, sh, rop);
}

void reset_bitmaps() {
  if (b == nullptr) return;
  if (b->composed) cairo_surface_destroy(b->composed);
  delete b;
  b = nullptr;
}

}  // namespace detail

using namespace detail;

// ---- global memory --------------------------------------------------------------------

HGLOBAL GlobalAlloc(UINT, std::size_t size) {
  return HGLOBAL{B().globals.add(std::vector<std::uint8_t>(size, 0))};
}
HGLOBAL GlobalReAlloc(HGLOBAL block, std::size_t size, UINT) {
  std::vector<std::uint8_t>* v = B().globals.get(block.id);
  if (v == nullptr) { SetLastError(ERROR_INVALID_HANDLE); return {}; }
  v->resize(size, 0);
  return block;
}
std::uint8_t* GlobalLock(HGLOBAL block) {
  std::vector<std::uint8_t>* v = B().globals.get(block.id);
  if (v == nullptr) { SetLastError(ERROR_INVALID_HANDLE); return nullptr; }
  static std::uint8_t empty = 0;
  return v->empty() ? &empty : v->data();
}
bool GlobalUnlock(HGLOBAL block) { return B().globals.get(block.id) != nullptr; }
std::size_t GlobalSize(HGLOBAL block) {
  const std::vector<std::uint8_t>* v = B().globals.get(block.id);
  return v ? v->size() : 0;
}
HGLOBAL GlobalFree(HGLOBAL block) {
  if (!B().globals.remove(block.id)) { SetLastError(ERROR_INVALID_HANDLE); return block; }
  return {};
}

// ---- headers ------------------------------------------------------------------------------

namespace {
std::uint32_t get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
void put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
}  // namespace

BITMAPINFOHEADER read_info_header(const std::uint8_t* p) {
  BITMAPINFOHEADER h;
  h.biSize = get32(p);
  h.biWidth = static_cast<std::int32_t>(get32(p + 4));
  h.biHeight = static_cast<std::int32_t>(get32(p + 8));
  h.biPlanes = get16(p + 12);
  h.biBitCount = get16(p + 14);
  h.biCompression = get32(p + 16);
  h.biSizeImage = get32(p + 20);
  h.biXPelsPerMeter = static_cast<std::int32_t>(get32(p + 24));
  h.biYPelsPerMeter = static_cast<std::int32_t>(get32(p + 28));
  h.biClrUsed = get32(p + 32);
  h.biClrImportant = get32(p + 36);
  return h;
}
void write_info_header(const BITMAPINFOHEADER& h, std::uint8_t* p) {
  put32(p, h.biSize);
  put32(p + 4, static_cast<std::uint32_t>(h.biWidth));
  put32(p + 8, static_cast<std::uint32_t>(h.biHeight));
  put16(p + 12, h.biPlanes);
  put16(p + 14, h.biBitCount);
  put32(p + 16, h.biCompression);
  put32(p + 20, h.biSizeImage);
  put32(p + 24, static_cast<std::uint32_t>(h.biXPelsPerMeter));
  put32(p + 28, static_cast<std::uint32_t>(h.biYPelsPerMeter));
  put32(p + 32, h.biClrUsed);
  put32(p + 36, h.biClrImportant);
}

std::uint64_t dib_row_bytes(std::int64_t width, int bpp) {
  if (width < 0 || bpp <= 0 || bpp > 32) return 0;
  return ((static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bpp) + 31) / 32) * 4;
}
std::uint64_t dib_image_bytes(const BITMAPINFOHEADER& h) {
  return dib_row_bytes(h.biWidth, h.biBitCount) * static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(h.biHeight)));
}

// ---- DIB conversions --------------------------------------------------------------------------------

HBITMAP CreateDIBitmap(HDC, const BITMAPINFOHEADER& h, DWORD init, std::span<const std::uint8_t> rows,
                       std::span<const RGBQUAD> colours, UINT usage) {
  if (!readable(h, (init & CBM_INIT) ? rows.size() : SIZE_MAX) || usage != DIB_RGB_COLORS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return {};
  }
  cairo_surface_t* s = new_surface(h.biWidth, static_cast<int>(std::abs(static_cast<std::int64_t>(h.biHeight))));
  if (s == nullptr) return {};
  if (init & CBM_INIT) put_rows(s, h, 0, static_cast<UINT>(cairo_image_surface_get_height(s)), rows, colours);
  return add_bitmap(s);
}

int SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, std::span<const std::uint8_t> rows,
              const BITMAPINFOHEADER& h, std::span<const RGBQUAD> colours, UINT usage) {
  cairo_surface_t* s = bitmap_surface(bitmap);
  if (s == nullptr) { SetLastError(ERROR_INVALID_HANDLE); return 0; }
  // Only the lines asked for need to be there.
  BITMAPINFOHEADER part = h;
  const std::int64_t height = std::abs(static_cast<std::int64_t>(h.biHeight));
  const std::int64_t n = std::max<std::int64_t>(0, std::min<std::int64_t>(lines, height - static_cast<std::int64_t>(start)));
  part.biHeight = static_cast<std::int32_t>(n);
  if (!readable(h, SIZE_MAX) || (n > 0 && !readable(part, rows.size())) || usage != DIB_RGB_COLORS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (n == 0) return 0;
  return put_rows(s, h, start, static_cast<UINT>(n), rows, colours);
}

int GetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, std::span<std::uint8_t> rows, BITMAPINFOHEADER& h,
              std::span<RGBQUAD> colours, UINT usage) {
  cairo_surface_t* s = bitmap_surface(bitmap);
  if (s == nullptr) { SetLastError(ERROR_INVALID_HANDLE); return 0; }
  if (usage != DIB_RGB_COLORS || h.biSize != 40) { SetLastError(ERROR_INVALID_PARAMETER); return 0; }
  const int width = cairo_image_surface_get_width(s), height = cairo_image_surface_get_height(s);
  if (h.biWidth == 0 && h.biHeight == 0) {
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    if (h.biBitCount == 0) h.biBitCount = 32;
  }
  h.biSizeImage = static_cast<DWORD>(dib_image_bytes(h));
  if (rows.empty()) return height;
  const int bpp = h.biBitCount;
  if (!readable(h, rows.size())) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The colour table: colours in order of first appearance, then nearest.
  std::vector<std::uint32_t> table;
  const std::size_t table_size = bpp <= 8 ? std::min<std::size_t>(colours.size(), 1u << bpp) : 0;
  if (bpp <= 8 && table_size == 0) { SetLastError(ERROR_INVALID_PARAMETER); return 0; }
  cairo_surface_flush(s);
  const int dib_height = static_cast<int>(std::abs(static_cast<std::int64_t>(h.biHeight)));
  const std::uint64_t stride = dib_row_bytes(h.biWidth, bpp);
  int done = 0;
  for (std::uint64_t line = start; line < static_cast<std::uint64_t>(start) + lines && line < static_cast<std::uint64_t>(dib_height); ++line) {
    const std::uint64_t offset = (line - start) * stride;
    if (offset + stride > rows.size()) break;
    const int y = h.biHeight > 0 ? dib_height - 1 - static_cast<int>(line) : static_cast<int>(line);
    std::uint8_t* out = rows.data() + offset;
    std::memset(out, 0, stride);
    const std::uint32_t* in = (y >= 0 && y < height) ? row_of(s, y) : nullptr;
    for (int x = 0; x < h.biWidth; ++x) {
      const std::uint32_t p = (in && x < width) ? (in[x] & 0xFFFFFF) : 0;
      switch (bpp) {
        case 1: case 4: case 8: {
          unsigned index;
          auto it = std::find(table.begin(), table.end(), p);
          if (it != table.end()) index = static_cast<unsigned>(it - table.begin());
          else if (table.size() < table_size) { index = static_cast<unsigned>(table.size()); table.push_back(p); }
          else index = nearest(p, table);
          if (bpp == 8) out[x] = static_cast<std::uint8_t>(index);
          else if (bpp == 4) out[x >> 1] |= static_cast<std::uint8_t>(index << ((x & 1) ? 0 : 4));
          else out[x >> 3] |= static_cast<std::uint8_t>(index << (7 - (x & 7)));
          break;
        }
        case 16: {
          const unsigned v = (((p >> 19) & 31) << 10) | (((p >> 11) & 31) << 5) | ((p >> 3) & 31);
          out[2 * x] = static_cast<std::uint8_t>(v);
          out[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
          break;
        }
        case 24:
          out[3 * x] = static_cast<std::uint8_t>(p);
          out[3 * x + 1] = static_cast<std::uint8_t>(p >> 8);
          out[3 * x + 2] = static_cast<std::uint8_t>(p >> 16);
          break;
        default:
          out[4 * x] = static_cast<std::uint8_t>(p);
          out[4 * x + 1] = static_cast<std::uint8_t>(p >> 8);
          out[4 * x + 2] = static_cast<std::uint8_t>(p >> 16);
          out[4 * x + 3] = 0;
          break;
      }
    }
    ++done;
  }
  for (std::size_t i = 0; i < table_size; ++i) {
    const std::uint32_t p = i < table.size() ? table[i] : 0;
    colours[i] = RGBQUAD{static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p >> 16), 0};
  }
  return done;
}

int StretchDIBits(HDC dc, int x, int y, int width, int height, int sx, int sy, int swidth, int sheight,
                  std::span<const std::uint8_t> rows, const BITMAPINFOHEADER& h, std::span<const RGBQUAD> colours,
                  UINT usage, DWORD rop) {
  const HBITMAP bm = CreateDIBitmap(dc, h, CBM_INIT, rows, colours, usage);
  if (!bm) return 0;
  const HDC mem = CreateCompatibleDC(dc);
  const HGDIOBJ old = SelectObject(mem, bm);
  const bool ok = StretchBlt(dc, x, y, width, height, mem, sx, sy, swidth, sheight, rop);
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(bm);
  return ok ? std::abs(height) : 0;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFOHEADER& h, UINT usage, std::uint8_t** bits) {
  if (bits) *bits = nullptr;
  if (!readable(h, SIZE_MAX) || h.biBitCount != 32 || h.biHeight >= 0 || usage != DIB_RGB_COLORS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return {};
  }
  cairo_surface_t* s = new_surface(h.biWidth, -h.biHeight);
  if (s == nullptr) return {};
  std::memset(cairo_image_surface_get_data(s), 0, static_cast<std::size_t>(cairo_image_surface_get_stride(s)) * static_cast<std::size_t>(-h.biHeight));
  cairo_surface_mark_dirty(s);
  if (bits) *bits = cairo_image_surface_get_data(s);
  return add_bitmap(s);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bpp, std::span<const std::uint8_t> rows) {
  const UINT depth = planes * bpp;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || (depth != 1 && depth != 32)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return {};
  }
  const std::uint64_t stride = depth == 1 ? ((static_cast<std::uint64_t>(width) + 15) / 16) * 2 : static_cast<std::uint64_t>(width) * 4;
  if (!rows.empty() && rows.size() < stride * static_cast<std::uint64_t>(height)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return {};
  }
  cairo_surface_t* s = new_surface(width, height);
  if (s == nullptr) return {};
  cairo_surface_flush(s);
  for (int y = 0; y < height; ++y) {
    std::uint32_t* out = row_of(s, y);
    const std::uint8_t* in = rows.empty() ? nullptr : rows.data() + stride * static_cast<std::uint64_t>(y);
    for (int x = 0; x < width; ++x) {
      if (in == nullptr) out[x] = 0;
      else if (depth == 1) out[x] = ((in[x >> 3] >> (7 - (x & 7))) & 1) ? 0xFFFFFF : 0;
      else out[x] = get32(in + 4 * x) & 0xFFFFFF;
    }
  }
  cairo_surface_mark_dirty(s);
  return add_bitmap(s);
}

bool GetObjectBitmap(HBITMAP bitmap, BITMAP& out) {
  cairo_surface_t* s = bitmap_surface(bitmap);
  if (s == nullptr) { SetLastError(ERROR_INVALID_HANDLE); return false; }
  out = BITMAP{cairo_image_surface_get_width(s), cairo_image_surface_get_height(s), cairo_image_surface_get_width(s) * 4, 1, 32};
  return true;
}

UINT GetSystemPaletteEntries(HDC, UINT start, UINT count, std::span<std::uint32_t> entries) {
  static constexpr std::uint32_t low[10] = {RGB(0, 0, 0),     RGB(128, 0, 0),   RGB(0, 128, 0),     RGB(128, 128, 0),
                                            RGB(0, 0, 128),   RGB(128, 0, 128), RGB(0, 128, 128),   RGB(192, 192, 192),
                                            RGB(192, 220, 192), RGB(166, 202, 240)};
  static constexpr std::uint32_t high[10] = {RGB(255, 251, 240), RGB(160, 160, 164), RGB(128, 128, 128), RGB(255, 0, 0),
                                             RGB(0, 255, 0),     RGB(255, 255, 0),   RGB(0, 0, 255),     RGB(255, 0, 255),
                                             RGB(0, 255, 255),   RGB(255, 255, 255)};
  UINT n = 0;
  for (UINT i = start; i < start + count && i < 256 && n < entries.size(); ++i, ++n)
    entries[n] = i < 10 ? low[i] : i >= 246 ? high[i - 246] : 0;
  return n;
}

bool PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  if ((((rop >> 16) & 0xFF) >> 2 & 0x33) != (((rop >> 16) & 0xFF) & 0x33)) {
    SetLastError(ERROR_INVALID_PARAMETER);  // the operation needs a source
    return false;
  }
  return raster_blt(dc, x, y, width, height, HDC{}, 0, 0, 0, 0, rop);
}

// ---- resources and cursors ----------------------------------------------------------------------------

namespace {
std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

void add_bitmap_resource(std::string_view name, int id, std::vector<std::uint8_t> dib) {
  B().resources.push_back(Resource{upper(name), id, std::move(dib)});
}

const std::vector<std::uint8_t>* FindBitmapResource(std::string_view name, int id) {
  const std::string key = upper(name);
  for (const Resource& r : B().resources)
    if (key.empty() ? (r.id == id && id != 0) : r.name == key) return &r.dib;
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return nullptr;
}

HBITMAP LoadBitmapA(bool program_instance, int id) {
  const std::vector<std::uint8_t>* dib = program_instance ? FindBitmapResource("", id) : nullptr;
  if (dib == nullptr || dib->size() < 40) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return {};
  }
  const BITMAPINFOHEADER h = read_info_header(dib->data());
  const std::uint64_t table = colours_used(h) * 4;
  if (h.biSize != 40 || table > dib->size() - 40) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return {};
  }
  std::vector<RGBQUAD> colours(static_cast<std::size_t>(table / 4));
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const std::uint8_t* q = dib->data() + 40 + 4 * i;
    colours[i] = RGBQUAD{q[0], q[1], q[2], q[3]};
  }
  const std::span<const std::uint8_t> rows(dib->data() + 40 + table, dib->size() - 40 - table);
  return CreateDIBitmap({}, h, CBM_INIT, rows, colours, DIB_RGB_COLORS);
}

HCURSOR LoadCursorA(bool program_instance, std::string_view name, int id) {
  constexpr int known[] = {IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_UPARROW, IDC_SIZENWSE, IDC_SIZENESW,
                           IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL, IDC_NO, IDC_HAND, IDC_APPSTARTING, IDC_HELP};
  if (program_instance || !name.empty() || std::find(std::begin(known), std::end(known), id) == std::end(known)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return {};
  }
  return HCURSOR{static_cast<std::uint32_t>(id)};  // drawn by the window manager
}

}  // namespace vk::win
