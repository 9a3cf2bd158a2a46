// Bitmaps, DIBs, .bmp files, pixel arrays and palette records.
#include "toolkit/windows/bitmaps.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "base/text.hpp"
#include "toolkit/windows/autopaint.hpp"
#include "toolkit/windows/errors.hpp"
#include "toolkit/windows/window_record.hpp"

namespace vk::ts {

using namespace vk::win;

namespace {

constexpr int kBitmapObject = 7;

struct BitmapsState {
  std::map<std::uint32_t, PaletteData> palettes;  // palette records of bitmaps, by id
  std::uint32_t next_palette = 1;
  int mode = 1;
  bool tessel_colours = true;
};
BitmapsState& S() {
  static BitmapsState s;
  return s;
}

std::string with_path(const char* format, std::string_view path) {
  std::string out(format);
  const auto p = out.find("%s");
  if (p != std::string::npos) out.replace(p, 2, path);
  return out;
}

// The device a bitmap is made for: the context's, unless it records or
// replays (or there is none), else the screen's.  owned: release it.
HDC device_of(const Ups* ups, bool& owned) {
  owned = false;
  if (ups && ups->type_tag == kRecordTypeTag && ups->autopaint_mode == 0 && ups->device_context != 0)
    return HDC{ups->device_context};
  owned = true;
  return GetDC({});
}
struct Device {
  explicit Device(const Ups* ups) : dc(device_of(ups, owned)) {}
  ~Device() { if (owned) ReleaseDC({}, dc); }
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;
  bool owned = false;
  HDC dc;
};

std::uint32_t get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
void put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::vector<RGBQUAD> quads(const std::uint8_t* p, std::size_t count) {
  std::vector<RGBQUAD> out(count);
  for (std::size_t i = 0; i < count; ++i) out[i] = RGBQUAD{p[4 * i], p[4 * i + 1], p[4 * i + 2], p[4 * i + 3]};
  return out;
}

// A packed DIB (header, colour table, rows) made into a bitmap, every size
// checked against the bytes there are.
HBITMAP packed_to_bitmap(std::span<const std::uint8_t> dib, HDC dc) {
  if (dib.size() < 40) return {};
  const BITMAPINFOHEADER h = read_info_header(dib.data());
  if (h.biSize != 40) return {};
  const std::uint64_t table = static_cast<std::uint64_t>(DibNumColors(h)) * 4;
  if (table > dib.size() - 40) return {};
  const std::vector<RGBQUAD> colours = quads(dib.data() + 40, static_cast<std::size_t>(table / 4));
  return CreateDIBitmap(dc, h, CBM_INIT, dib.subspan(40 + static_cast<std::size_t>(table)), colours, DIB_RGB_COLORS);
}

// Reads a whole file of at most limit bytes; false when it cannot.
bool read_file(const std::string& path, std::vector<std::uint8_t>& out, int& fd_error) {
  const int fd = open_file(path, O_RDONLY);
  if (fd < 0) { fd_error = static_cast<int>(GetLastError()); return false; }
  struct stat st{};
  constexpr off_t kLimit = 1 << 30;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kLimit;
  if (ok) {
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < out.size()) {
      const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    out.resize(got);
  }
  ::close(fd);
  fd_error = 0;
  return true;
}

// The bitmap of a .bmp file's bytes, or null when any size it states does
// not fit the file: the file size, the offset of the rows, the header and
// colour table sizes, and the image size against width, height and bits
// per pixel.  Nothing is read before it has been checked.
HBITMAP bmp_to_bitmap(const std::vector<std::uint8_t>& file, HDC dc) {
  const std::uint64_t length = file.size();
  const std::uint64_t declared = get32(&file[2]);
  const std::uint64_t rows_at = get32(&file[10]);
  if (declared > length || length < 14 + 40) return {};
  const BITMAPINFOHEADER h = read_info_header(&file[14]);
  if (h.biSize != 40) return {};
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biPlanes != 1 || h.biCompression != BI_RGB) return {};
  switch (h.biBitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return {};
  }
  const std::uint64_t colours = static_cast<std::uint64_t>(DibNumColors(h));
  if (h.biBitCount <= 8 && colours > (1u << h.biBitCount)) return {};
  const std::uint64_t table_end = 14 + 40 + colours * 4;
  const std::uint64_t image = dib_image_bytes(h);
  if (image == 0) return {};
  if (h.biSizeImage != 0 && h.biSizeImage < image) return {};  // smaller than its rows
  if (table_end > length || rows_at < table_end || rows_at > length || image > length - rows_at) return {};
  const std::vector<RGBQUAD> table = quads(&file[54], static_cast<std::size_t>(colours));
  const std::span<const std::uint8_t> rows(file.data() + rows_at, static_cast<std::size_t>(image));
  return CreateDIBitmap(dc, h, CBM_INIT, rows, table, DIB_RGB_COLORS);
}

// The rectangle to capture, in screen coordinates: the given one (window
// coordinates of the target) or the target's own.
bool capture_rect(const LoadBitmapArgs& a, RECT& out) {
  if (a.window) {
    RECT r;
    if ((a.capture_flags.value_or(0) & 1) && !a.rect) {
      if (!GetWindowRect(a.window, r)) return false;
      out = r;
      return true;
    }
    if (!GetWindowRectangle(a.window, r)) return false;
    if (a.rect) r = RECT{(*a.rect)[0], (*a.rect)[1], (*a.rect)[2], (*a.rect)[3]};
    POINT o;
    ClientToScreen(a.window, o);
    out = RECT{r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y};
    return true;
  }
  if (a.box) {
    BoxData* b = find_box(a.box);
    if (b == nullptr) return false;
    RECT r = b->inner;
    if (a.rect) r = RECT{(*a.rect)[0], (*a.rect)[1], (*a.rect)[2], (*a.rect)[3]};
    POINT o;
    ClientToScreen(HWND{b->window}, o);
    out = RECT{r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y};
    return true;
  }
  const SIZE s = screen_size();
  out = a.rect ? RECT{(*a.rect)[0], (*a.rect)[1], (*a.rect)[2], (*a.rect)[3]} : RECT{0, 0, s.cx, s.cy};
  return true;
}

std::uint32_t enter(ObjectData* entry, HBITMAP bitmap) {
  entry->handle = bitmap.id;
  return bitmap.id;
}

}  // namespace

// ---- palette records -----------------------------------------------------------------

PaletteData* GetBitmapPalette(std::uint32_t bitmap) {
  const ObjectData* e = bitmap ? FindObjectData(bitmap) : nullptr;
  if (e == nullptr || e->data == 0) return nullptr;
  auto it = S().palettes.find(e->data);
  return it == S().palettes.end() ? nullptr : &it->second;
}
bool get_bitmap_palette(std::uint32_t bitmap, PaletteData& out) {
  const PaletteData* p = GetBitmapPalette(bitmap);
  if (p == nullptr) return false;
  out = *p;
  return true;
}

void set_palette_mode(int mode, std::optional<bool> keep_colours) {
  S().mode = mode;
  S().tessel_colours = keep_colours.value_or(true);
}
int palette_mode() { return S().mode; }
bool palette_tessel_colours() { return S().tessel_colours; }

void init_palette(PaletteData& p, std::optional<std::uint32_t> flags, int* stat) {
  InitStat(stat);
  p = PaletteData{};
  p.flags = flags.value_or(0);
  p.count = 256;
  std::array<std::uint32_t, 20> reserved{};
  if (GetSystemPaletteEntries({}, 0, 10, std::span(reserved).first(10)) == 0 ||
      GetSystemPaletteEntries({}, 246, 10, std::span(reserved).subspan(10)) == 0) {
    if (stat) *stat = static_cast<int>(GetLastError());
    return;
  }
  for (int i = 0; i < 10; ++i) {
    p.entries[static_cast<std::size_t>(i)] = reserved[static_cast<std::size_t>(i)];
    p.entries[static_cast<std::size_t>(246 + i)] = reserved[static_cast<std::size_t>(10 + i)];
  }
}

// On a true-colour display there is no shared palette to return to.
void reset_rgb_palette() {}

void animate_palette(PaletteData& p, int first, int count, int* stat) {
  InitStat(stat);
  if (first < 0 || count < 0 || first + count > 256) {
    SetLastError(ERROR_INVALID_PARAMETER);
    TesselStat(stat, "Unable to animate the palette");
    return;
  }
  constexpr std::uint32_t kReserved = 0x01u << 24;  // PC_RESERVED
  for (int i = first; i < first + count; ++i) p.entries[static_cast<std::size_t>(i)] |= kReserved;
  // No palette device: the entries are marked; nothing is shown differently.
  p.flags |= kPaletteChanged;
}

void COMBINE_PALETTES(PaletteData& target, const PaletteData& source, int* stat) {
  InitStat(stat);
  auto free_slot = [&](std::size_t i) {
    const std::uint32_t c = target.entries[i] & 0xFFFFFF;
    return c == 0 || c == 0xFFFFFF;
  };
  std::size_t slot = 0;
  while (slot < 256 && !free_slot(slot)) ++slot;
  for (std::size_t k = 0; k < source.count && k < 256 && slot < 256; ++k) {
    const std::uint32_t c = source.entries[k];
    if (PaletteColorFound(target.entries, 256, c & 0xFFFFFF) >= 0) continue;
    if ((c & 0xFFFFFF) == 0 || (c & 0xFFFFFF) == 0xFFFFFF) continue;
    target.entries[slot] = c;
    target.flags |= kPaletteChanged;
    if (target.count < slot + 1) target.count = static_cast<std::uint16_t>(slot + 1);
    ++slot;
    while (slot < 256 && !free_slot(slot)) ++slot;
  }
}

int PaletteColorFound(std::span<const std::uint32_t> entries, int count, std::uint32_t colour) {
  colour &= 0xFFFFFF;
  if (colour == 0 || colour == 0xFFFFFF) return -1;
  const int n = std::min<int>(count, static_cast<int>(entries.size()));
  for (int i = 0; i < n; ++i)
    if ((entries[static_cast<std::size_t>(i)] & 0xFFFFFF) == colour) return i;
  return -1;
}

// ---- DIBs ---------------------------------------------------------------------------------

int DibNumColors(const BITMAPINFOHEADER& h) {
  if (h.biClrUsed != 0) return static_cast<int>(std::min<DWORD>(h.biClrUsed, 0x7FFFFFF));
  switch (h.biBitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}
int PaletteSize(const BITMAPINFOHEADER& h) { return DibNumColors(h) * (h.biSize == 12 ? 3 : 4); }

HGLOBAL BitmapToDIB(HBITMAP bitmap, std::uint32_t, HDC dc) {
  BITMAP bm;
  if (!GetObjectBitmap(bitmap, bm)) return {};
  const int depth = bm.bmPlanes * bm.bmBitsPixel;
  BITMAPINFOHEADER h;
  h.biWidth = bm.bmWidth;
  h.biHeight = bm.bmHeight;
  h.biBitCount = static_cast<std::uint16_t>(depth == 1 || depth == 4 || depth == 8 ? depth : 24);
  const int colours = DibNumColors(h);
  std::vector<RGBQUAD> table(static_cast<std::size_t>(colours));
  if (GetDIBits(dc, bitmap, 0, static_cast<UINT>(bm.bmHeight), {}, h, table, DIB_RGB_COLORS) == 0) return {};
  if (h.biSizeImage == 0) h.biSizeImage = static_cast<DWORD>(dib_image_bytes(h));
  const std::size_t head = 40 + static_cast<std::size_t>(colours) * 4;
  const HGLOBAL block = GlobalAlloc(GHND, head + h.biSizeImage);
  std::uint8_t* p = GlobalLock(block);
  if (p == nullptr) return {};
  const std::span<std::uint8_t> rows(p + head, h.biSizeImage);
  if (GetDIBits(dc, bitmap, 0, static_cast<UINT>(bm.bmHeight), rows, h, table, DIB_RGB_COLORS) == 0) {
    GlobalFree(block);
    return {};
  }
  write_info_header(h, p);
  for (std::size_t i = 0; i < table.size(); ++i) {
    p[40 + 4 * i] = table[i].rgbBlue;
    p[40 + 4 * i + 1] = table[i].rgbGreen;
    p[40 + 4 * i + 2] = table[i].rgbRed;
    p[40 + 4 * i + 3] = 0;
  }
  GlobalUnlock(block);
  return block;
}

HBITMAP DIBToBitmap(HGLOBAL dib, std::uint32_t, HDC dc) {
  if (!dc) return {};
  std::uint8_t* p = GlobalLock(dib);
  if (p == nullptr) return {};
  const HBITMAP bitmap = packed_to_bitmap(std::span<const std::uint8_t>(p, GlobalSize(dib)), dc);
  GlobalUnlock(dib);
  return bitmap;
}

int SaveDIB(HGLOBAL dib, std::string_view path) {
  if (!dib) return 20;
  const int fd = open_file(std::string(rtrim(path)), O_WRONLY | O_CREAT | O_TRUNC);
  if (fd < 0) return 4;
  std::uint8_t* p = GlobalLock(dib);
  const std::size_t size = GlobalSize(dib);
  if (p == nullptr) { ::close(fd); return 3; }
  if (size < 40 || get32(p) != 40) {
    GlobalUnlock(dib);
    ::close(fd);
    return 0;
  }
  BITMAPINFOHEADER h = read_info_header(p);
  if (h.biCompression != BI_RLE8 && h.biCompression != BI_RLE4) h.biSizeImage = static_cast<DWORD>(dib_image_bytes(h));
  const std::uint64_t table = static_cast<std::uint64_t>(PaletteSize(h));
  const std::uint64_t body = 40 + table + h.biSizeImage;
  // Only what the block holds is written: a header promising more than the
  // block has is not followed.
  if (body > size) {
    GlobalUnlock(dib);
    ::close(fd);
    SetLastError(ERROR_INVALID_PARAMETER);
    return 4;
  }
  std::vector<std::uint8_t> out(14 + static_cast<std::size_t>(body));
  out[0] = 'B';
  out[1] = 'M';
  put32(&out[2], static_cast<std::uint32_t>(14 + body));
  put32(&out[10], static_cast<std::uint32_t>(14 + 40 + table));
  std::memcpy(&out[14], p, static_cast<std::size_t>(body));
  write_info_header(h, &out[14]);
  GlobalUnlock(dib);
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::write(fd, out.data() + done, out.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  const bool ok = done == out.size();
  if (!ok) SetLastError(error_from_errno(errno));
  ::close(fd);
  return ok ? 0 : 4;
}

// ---- captures -----------------------------------------------------------------------------

HBITMAP CopyScreenToBitmap(const RECT& rect) {
  const SIZE s = screen_size();
  const RECT r{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, s.cx), std::min(rect.bottom, s.cy)};
  if (r.right <= r.left || r.bottom <= r.top) return {};
  const HDC screen = GetDC({});
  const HDC mem = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, r.right - r.left, r.bottom - r.top);
  if (bitmap) {
    const HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(mem, 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top, SRCCOPY);
    SelectObject(mem, old);
  }
  DeleteDC(mem);
  ReleaseDC({}, screen);
  return bitmap;
}

HGLOBAL CopyScreenToDIB(const RECT& rect) {
  const HBITMAP bitmap = CopyScreenToBitmap(rect);
  if (!bitmap) return {};
  const HDC screen = GetDC({});
  const HGLOBAL dib = BitmapToDIB(bitmap, 0, screen);
  ReleaseDC({}, screen);
  DeleteObject(bitmap);
  return dib;
}

HBITMAP CopyWindowToBitmap(HWND window, int kind, const RECT* rect) {
  RECT r;
  if (kind == 1) {
    if (!GetWindowRect(window, r)) return {};
  } else if (kind == 2) {
    if (!GetClientRect(window, r)) return {};
    POINT o;
    ClientToScreen(window, o);
    r = RECT{r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y};
  } else {
    return {};
  }
  if (rect) {
    RECT w;
    if (!GetWindowRect(window, w)) return {};
    r = RECT{rect->left + w.left, rect->top + w.top, rect->right + w.left, rect->bottom + w.top};
  }
  return CopyScreenToBitmap(r);
}

HGLOBAL CopyWindowToDIB(HWND window, int kind, const RECT* rect) {
  const HBITMAP bitmap = CopyWindowToBitmap(window, kind, rect);
  if (!bitmap) return {};
  const HDC screen = GetDC({});
  const HGLOBAL dib = BitmapToDIB(bitmap, 0, screen);
  ReleaseDC({}, screen);
  DeleteObject(bitmap);
  return dib;
}

int PalEntriesOnDevice(HDC dc) {
  if (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) return GetDeviceCaps(dc, SIZEPALETTE);
  const int n = GetDeviceCaps(dc, NUMCOLORS);
  return n <= 0 ? 256 : n;
}

// ---- the operations -------------------------------------------------------------------------

std::uint32_t load_bitmap(const LoadBitmapArgs& a, int* stat) {
  InitStat(stat);
  ObjectData* entry = NewObjectData(0xFFFFFFFFu, kBitmapObject);  // held until the bitmap is there
  auto fail = [&](const std::string& message, int code) -> std::uint32_t {
    FreeObjectData(entry);
    TesselStat1(stat, message.c_str(), code);
    return 0;
  };
  Device device(a.ups);
  if (a.file) {
    const std::string path(rtrim(*a.file));
    std::vector<std::uint8_t> file;
    int error = 0;
    if (!read_file(path, file, error)) return fail(with_path("Can't open bitmap file: %s", path), error ? error : kInvalidArgument);
    if (file.size() < 14 || file[0] != 'B' || file[1] != 'M')
      return fail(with_path("Unable to read a bitmap header for file: %s", path), kInvalidArgument);
    SetLastError(0);
    const HBITMAP bitmap = bmp_to_bitmap(file, device.dc);
    if (!bitmap) {
      const int e = static_cast<int>(GetLastError());
      return fail(with_path("Unable to create bitmap from bitmap file: %s", path), e ? e : kInvalidArgument);
    }
    return enter(entry, bitmap);
  }
  if (a.resource_name) {
    const std::string name(rtrim(*a.resource_name));
    const std::vector<std::uint8_t>* dib = FindBitmapResource(name, 0);
    const HBITMAP bitmap = dib ? packed_to_bitmap(*dib, device.dc) : HBITMAP{};
    if (!bitmap) return fail(with_path("Unable to create bitmap from bitmap resource: %s", name), kInvalidArgument);
    return enter(entry, bitmap);
  }
  if (a.resource_number) {
    const HBITMAP bitmap = LoadBitmapA(true, *a.resource_number);
    if (!bitmap)
      return fail(with_path("Unable to create bitmap from bitmap resource: %s", std::to_string(*a.resource_number)),
                  kInvalidArgument);
    return enter(entry, bitmap);
  }
  if (a.screen) {
    TESSELERROR1("bitmap", *a.screen);
    return fail("Unable to create bitmap in LOAD_BITMAP", kInvalidArgument);
  }
  RECT area;
  if (!capture_rect(a, area)) {
    if (a.window) return fail("Invalid window passed to LOAD_BITMAP", kInvalidArgument);
    return fail("Invalid box argument passed to: LOAD_BITMAP", kInvalidArgument);
  }
  const HWND target = a.window ? a.window : (a.box ? HWND{find_box(a.box)->window} : HWND{});
  const HWND previous = GetActiveWindow();
  if (target) {
    SetActiveWindow(target);
    UpdateWindow(target);
  }
  HBITMAP bitmap = CopyScreenToBitmap(area);
  if (target) {
    if (previous) SetActiveWindow(previous);
    if (previous) UpdateWindow(previous);
  }
  if (bitmap && a.ups && (a.ups->flags & 0x2)) {
    // A printer page: through a DIB, for the printer's device.
    const HGLOBAL dib = BitmapToDIB(bitmap, 0, device.dc);
    DeleteObject(bitmap);
    bitmap = dib ? DIBToBitmap(dib, 0, device.dc) : HBITMAP{};
    if (dib) GlobalFree(dib);
    if (!bitmap) return fail("Can't create bitmap from window in LOAD_BITMAP", kInvalidArgument);
  }
  if (!bitmap) return fail("Unable to create bitmap in LOAD_BITMAP", kInvalidArgument);
  return enter(entry, bitmap);
}

std::uint32_t create_bitmap(int width, int height, const Ups* ups, int* stat) {
  InitStat(stat);
  Device device(ups);
  const HBITMAP bitmap = CreateCompatibleBitmap(device.dc, width, height);
  if (!bitmap) {
    TesselStat(stat, "Unable to create a bitmap in CREATE_BITMAP");
    return 0;
  }
  const HDC mem = CreateCompatibleDC(device.dc);
  const HGDIOBJ old = SelectObject(mem, bitmap);
  const bool white = PatBlt(mem, 0, 0, width, height, WHITENESS);
  SelectObject(mem, old);
  DeleteDC(mem);
  if (!white) {
    DeleteObject(bitmap);
    TesselStat(stat, "Unable to BitBlt in CREATE_BITMAP");
    return 0;
  }
  NewObjectData(bitmap.id, kBitmapObject);
  return bitmap.id;
}

std::uint32_t bitmap_to_dib(std::uint32_t bitmap, const Ups* ups, PaletteData* palette, int* stat) {
  InitStat(stat);
  Device device(ups);
  if (palette) palette->flags &= ~kPaletteChanged;  // made current: nothing to realize on true colour
  SetLastError(0);
  const HGLOBAL dib = BitmapToDIB(HBITMAP{bitmap}, palette ? palette->palette : 0, device.dc);
  if (!dib) {
    TesselStat(stat, "Unable to create DIB in BITMAP_TO_DIB");
    return 0;
  }
  return dib.id;
}

std::uint32_t dib_to_bitmap(std::uint32_t dib, const Ups* ups, int* stat) {
  InitStat(stat);
  Device device(ups);
  SetLastError(0);
  const HBITMAP bitmap = DIBToBitmap(HGLOBAL{dib}, 0, device.dc);
  if (!bitmap) {
    TesselStat(stat, "Unable to create Bitmap in DIB_TO_Bitmap");
    return 0;
  }
  NewObjectData(bitmap.id, kBitmapObject);
  return bitmap.id;
}

bool save_dib(std::uint32_t dib, std::string_view file, int* stat) {
  InitStat(stat);
  SetLastError(0);
  if (SaveDIB(HGLOBAL{dib}, file) == 0) return true;
  if (stat) *stat = static_cast<int>(GetLastError());
  return false;
}

// ---- pixel arrays -------------------------------------------------------------------------

std::uint16_t pack_i2(std::uint32_t c) {
  const unsigned r = (c & 0xFF) >> 3, g = ((c >> 8) & 0xFF) >> 2, b = ((c >> 16) & 0xFF) >> 3;
  return static_cast<std::uint16_t>((b << 11) | (g << 5) | r);
}
std::uint32_t unpack_i2(std::uint16_t p) {
  const unsigned r = p & 31, g = (p >> 5) & 63, b = (p >> 11) & 31;
  return ((r << 3) | (r >> 2)) | (((g << 2) | (g >> 4)) << 8) | (((b << 3) | (b >> 2)) << 16);
}

namespace {

bool sizes_ok(int width, int height, std::size_t have) {
  return width > 0 && height > 0 && static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <= have;
}

// A bitmap from 32-bit rows (blue, green, red, unused), top-down.
HBITMAP from_rows32(const std::vector<std::uint8_t>& rows, int width, int height, HDC dc) {
  BITMAPINFOHEADER h;
  h.biWidth = width;
  h.biHeight = -height;
  h.biBitCount = 32;
  return CreateDIBitmap(dc, h, CBM_INIT, rows, {}, DIB_RGB_COLORS);
}

// The bitmap's pixels as colours (red in the low byte), top-down; false
// when its size differs from the array's.
bool to_colours(std::uint32_t bitmap, int width, int height, HDC dc, std::vector<std::uint32_t>& out, int* stat,
                const char* name) {
  BITMAP bm;
  if (!GetObjectBitmap(HBITMAP{bitmap}, bm)) {
    TesselStat2(stat, (std::string("Invalid Bitmap handle in ") + name).c_str());
    return false;
  }
  if (bm.bmWidth != width || bm.bmHeight != height) {
    TesselStat2(stat, (std::string("Bitmap size does not match array size in ") + name).c_str());
    return false;
  }
  BITMAPINFOHEADER h;
  h.biWidth = width;
  h.biHeight = -height;
  h.biBitCount = 24;
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(dib_image_bytes(h)));
  if (GetDIBits(dc, HBITMAP{bitmap}, 0, static_cast<UINT>(height), rows, h, {}, DIB_RGB_COLORS) == 0) {
    TesselStat(stat, "Unable to convert bitmap to an array");
    return false;
  }
  const std::size_t stride = static_cast<std::size_t>(dib_row_bytes(width, 24));
  out.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = &rows[static_cast<std::size_t>(y) * stride + 3 * static_cast<std::size_t>(x)];
      out[static_cast<std::size_t>(y) * width + x] = p[2] | (p[1] << 8) | (static_cast<std::uint32_t>(p[0]) << 16);
    }
  return true;
}

std::uint32_t array_bitmap(const std::vector<std::uint32_t>& colours, int width, int height, const Ups* ups,
                           int* stat, const char* message) {
  Device device(ups);
  std::vector<std::uint8_t> rows(colours.size() * 4);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    rows[4 * i] = static_cast<std::uint8_t>(colours[i] >> 16);
    rows[4 * i + 1] = static_cast<std::uint8_t>(colours[i] >> 8);
    rows[4 * i + 2] = static_cast<std::uint8_t>(colours[i]);
  }
  const HBITMAP bitmap = from_rows32(rows, width, height, device.dc);
  if (!bitmap) {
    TesselStat(stat, message);
    return 0;
  }
  NewObjectData(bitmap.id, kBitmapObject);
  return bitmap.id;
}

}  // namespace

std::uint32_t c_array_i1_to_bitmap(std::span<const std::uint8_t> pixels, int width, int height, PaletteData* palette,
                                   const Ups* ups, int* stat) {
  InitStat(stat);
  if (!sizes_ok(width, height, pixels.size()) || palette == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    TesselStat(stat, "Unable to create bitmap in ARRAY_TO_BITMAP");
    return 0;
  }
  std::vector<std::uint32_t> colours(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::size_t i = 0; i < colours.size(); ++i)
    colours[i] = pixels[i] < palette->count ? palette->entries[pixels[i]] & 0xFFFFFF : 0;
  const std::uint32_t bitmap = array_bitmap(colours, width, height, ups, stat, "Unable to create bitmap in ARRAY_TO_BITMAP");
  if (bitmap) {
    // The palette record becomes the bitmap's.
    const std::uint32_t id = S().next_palette++;
    PaletteData& kept = S().palettes[id];
    kept = *palette;
    kept.flags |= kPaletteOfBitmap;
    FindObjectData(bitmap)->data = id;
  }
  return bitmap;
}

namespace {

// What the 16- and 24-bit arrays both need: a display of true colour and
// sizes that the array holds.
bool colour_array_accepted(const char* depth_message, int width, int height, std::size_t size, int* stat) {
  InitStat(stat);
  if (system_values().need_palette) {
    TesselStat2(stat, depth_message);
    return false;
  }
  if (!sizes_ok(width, height, size)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    TesselStat(stat, "Unable to create bitmap in ARRAY_TO_BITMAP");
    return false;
  }
  return true;
}

}  // namespace

std::uint32_t c_array_i2_to_bitmap(std::span<const std::uint16_t> pixels, int width, int height, const Ups* ups,
                                   int* stat) {
  if (!colour_array_accepted("16-bit bitmap requires the display be set for at least 16-bit color", width, height,
                             pixels.size(), stat))
    return 0;
  std::vector<std::uint32_t> colours(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = unpack_i2(pixels[i]);
  return array_bitmap(colours, width, height, ups, stat, "Unable to create bitmap in ARRAY_TO_BITMAP");
}

std::uint32_t c_array_i4_to_bitmap(std::span<const std::uint32_t> pixels, int width, int height, const Ups* ups,
                                   int* stat) {
  if (!colour_array_accepted("24-bit bitmap requires the display be set for at least 16-bit color", width, height,
                             pixels.size(), stat))
    return 0;
  std::vector<std::uint32_t> colours(pixels.begin(), pixels.begin() + static_cast<long>(width) * height);
  for (std::uint32_t& c : colours) c &= 0xFFFFFF;
  return array_bitmap(colours, width, height, ups, stat, "Unable to create bitmap in ARRAY_TO_BITMAP");
}

bool c_bitmap_to_array_i4(std::uint32_t bitmap, std::span<std::uint32_t> pixels, int width, int height,
                          const PaletteData*, const Ups* ups, int* stat) {
  InitStat(stat);
  if (!sizes_ok(width, height, pixels.size())) {
    TesselStat2(stat, "Bitmap size does not match array size in C_BITMAP_TO_ARRAY_I4");
    return false;
  }
  Device device(ups);
  std::vector<std::uint32_t> colours;
  if (!to_colours(bitmap, width, height, device.dc, colours, stat, "C_BITMAP_TO_ARRAY_I4")) return false;
  std::copy(colours.begin(), colours.end(), pixels.begin());
  return true;
}

bool c_bitmap_to_array_i2(std::uint32_t bitmap, std::span<std::uint16_t> pixels, int width, int height,
                          const PaletteData*, const Ups* ups, int* stat) {
  InitStat(stat);
  if (!sizes_ok(width, height, pixels.size())) {
    TesselStat2(stat, "Bitmap size does not match array size in C_BITMAP_TO_ARRAY_I2");
    return false;
  }
  Device device(ups);
  std::vector<std::uint32_t> colours;
  if (!to_colours(bitmap, width, height, device.dc, colours, stat, "C_BITMAP_TO_ARRAY_I2")) return false;
  for (std::size_t i = 0; i < colours.size(); ++i) pixels[i] = pack_i2(colours[i]);
  return true;
}

bool c_bitmap_to_array_i1(std::uint32_t bitmap, std::span<std::uint8_t> pixels, int width, int height,
                          const PaletteData* palette, const Ups* ups, int* stat) {
  InitStat(stat);
  if (!sizes_ok(width, height, pixels.size())) {
    TesselStat2(stat, "Bitmap size does not match array size in C_BITMAP_TO_ARRAY_I1");
    return false;
  }
  const PaletteData* p = palette ? palette : GetBitmapPalette(bitmap);
  PaletteData system;
  if (p == nullptr) {
    init_palette(system);
    p = &system;
  }
  Device device(ups);
  std::vector<std::uint32_t> colours;
  if (!to_colours(bitmap, width, height, device.dc, colours, stat, "C_BITMAP_TO_ARRAY_I1")) return false;
  std::vector<std::uint32_t> table(p->entries.begin(), p->entries.begin() + std::max<int>(p->count, 1));
  for (std::size_t i = 0; i < colours.size(); ++i) {
    // The nearest entry, the first of equals (GetNearestPaletteIndex).
    std::size_t best = 0;
    long best_d = -1;
    for (std::size_t k = 0; k < table.size(); ++k) {
      const long dr = static_cast<long>(colours[i] & 255) - static_cast<long>(table[k] & 255);
      const long dg = static_cast<long>((colours[i] >> 8) & 255) - static_cast<long>((table[k] >> 8) & 255);
      const long db = static_cast<long>((colours[i] >> 16) & 255) - static_cast<long>((table[k] >> 16) & 255);
      const long d = dr * dr + dg * dg + db * db;
      if (best_d < 0 || d < best_d) { best = k; best_d = d; }
    }
    pixels[i] = static_cast<std::uint8_t>(best);
  }
  return true;
}

void reset_bitmaps() { S() = BitmapsState{}; }

}  // namespace vk::ts
