// Bitmaps beyond the compatible ones: device-independent bitmaps (DIBs)
// and their conversions, raster operations, movable global memory (where a
// DIB lives), the program's compiled-in bitmap resources and the system
// cursors.  Included by win.hpp.
//
// Every call that reads a caller's pixel rows is given their size and never
// reads past it: rows whose header promises more bytes than were given
// are refused with ERROR_INVALID_PARAMETER.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vk::win {

// ---- movable global memory -------------------------------------------------------------

using HGLOBAL = Handle<struct GlobalTag>;
constexpr UINT GMEM_FIXED = 0, GMEM_MOVEABLE = 2, GMEM_ZEROINIT = 0x40, GHND = 0x42;
HGLOBAL GlobalAlloc(UINT flags, std::size_t size);
// Keeps the contents up to the smaller size; new bytes are zero.
HGLOBAL GlobalReAlloc(HGLOBAL block, std::size_t size, UINT flags);
// The bytes of the block, valid until it is resized or freed; null for a
// stale block.
std::uint8_t* GlobalLock(HGLOBAL block);
bool GlobalUnlock(HGLOBAL block);
std::size_t GlobalSize(HGLOBAL block);  // 0 for a stale block
HGLOBAL GlobalFree(HGLOBAL block);      // null on success, else the block

// ---- device-independent bitmaps ---------------------------------------------------------

constexpr DWORD BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3;
constexpr UINT DIB_RGB_COLORS = 0, DIB_PAL_COLORS = 1;
constexpr DWORD CBM_INIT = 4;

// The 40-byte information header, little-endian in files and blocks.
struct BITMAPINFOHEADER {
  DWORD biSize = 40;
  std::int32_t biWidth = 0, biHeight = 0;  // a negative height: rows top-down
  std::uint16_t biPlanes = 1, biBitCount = 0;
  DWORD biCompression = BI_RGB, biSizeImage = 0;
  std::int32_t biXPelsPerMeter = 0, biYPelsPerMeter = 0;
  DWORD biClrUsed = 0, biClrImportant = 0;
};
struct RGBQUAD {
  std::uint8_t rgbBlue = 0, rgbGreen = 0, rgbRed = 0, rgbReserved = 0;
};
// Reads and writes the header in its 40-byte little-endian form.
BITMAPINFOHEADER read_info_header(const std::uint8_t* bytes);
void write_info_header(const BITMAPINFOHEADER& header, std::uint8_t* bytes);

// Bytes of one row (padded to 4) and of the whole image, computed in 64
// bits; 0 for a negative width or more than 32 bits per pixel.
std::uint64_t dib_row_bytes(std::int64_t width, int bits_per_pixel);
std::uint64_t dib_image_bytes(const BITMAPINFOHEADER& header);

// Makes a bitmap of the header's size; with CBM_INIT its pixels are set
// from rows (uncompressed 1, 4, 8, 16, 24 or 32 bits per pixel; the colour
// table for 8 bits and below).  Null and ERROR_INVALID_PARAMETER for a
// header it cannot read or rows shorter than the header says.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER& header, DWORD init, std::span<const std::uint8_t> rows,
                       std::span<const RGBQUAD> colours, UINT usage);
// Sets rows of a bitmap from a DIB (start: the first scan line counted from
// the bottom, lines: how many).  Result: the lines set, 0 on failure.
int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, std::span<const std::uint8_t> rows,
              const BITMAPINFOHEADER& header, std::span<const RGBQUAD> colours, UINT usage);
// Reads a bitmap into a DIB of header's format (1, 4, 8, 24 or 32 bits).
// With rows empty it only completes the header: the bitmap's size when
// the header gives none, the image size.  The colour table (for 8 bits and
// below) is filled with the colours found, nearest first come.  Result: the
// lines written (or the bitmap's height when only the header is asked for),
// 0 on failure.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, std::span<std::uint8_t> rows,
              BITMAPINFOHEADER& header, std::span<RGBQUAD> colours, UINT usage);
// Stretches a DIB's source rectangle (DIB coordinates, top-left origin)
// onto the context with a raster operation.  Result: the lines drawn, 0 on
// failure.
int StretchDIBits(HDC dc, int x, int y, int width, int height, int sx, int sy, int swidth, int sheight,
                  std::span<const std::uint8_t> rows, const BITMAPINFOHEADER& header,
                  std::span<const RGBQUAD> colours, UINT usage, DWORD rop);
// A bitmap whose pixels the caller writes directly: only 32 bits per pixel
// with rows top-down (negative height), laid out as blue, green, red and a
// byte left unused.  *bits receives the first row.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFOHEADER& header, UINT usage, std::uint8_t** bits);
// A device-dependent bitmap: planes x bits of 1 (black and white) or 32
// (0x00RRGGBB words); rows are given top-down, a monochrome row padded to
// 2 bytes.  Null rows: black.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, std::span<const std::uint8_t> rows);
// Planes and bits per pixel of a bitmap (every bitmap here: 1 and 32).
struct BITMAP {
  int bmWidth = 0, bmHeight = 0, bmWidthBytes = 0;
  int bmPlanes = 1, bmBitsPixel = 32;
};
bool GetObjectBitmap(HBITMAP bitmap, BITMAP& out);

// The display's system palette: the twenty reserved colours at entries 0-9
// and 246-255 (red | green << 8 | blue << 16), black between.  Result: the
// entries copied.
UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, std::span<std::uint32_t> entries);

// ---- raster operations ------------------------------------------------------------------------

// Ternary raster operations: the high word's low byte is the truth table of
// pattern, source and destination (index 4P + 2S + D).
constexpr DWORD SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6, SRCINVERT = 0x00660046,
                SRCERASE = 0x00440328, NOTSRCCOPY = 0x00330008, NOTSRCERASE = 0x001100A6,
                MERGECOPY = 0x00C000CA, MERGEPAINT = 0x00BB0226, PATCOPY = 0x00F00021,
                PATPAINT = 0x00FB0A09, PATINVERT = 0x005A0049, DSTINVERT = 0x00550009,
                BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062;
// Fills a rectangle with the context's brush under a raster operation
// that takes no source.
bool PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);

// ---- the program's resources --------------------------------------------------------------------

constexpr std::uintptr_t RT_BITMAP = 2;
// The program's bitmap resources: each a packed DIB (information header,
// colour table, rows), by name or by number.  None are compiled in; a
// program (or a test) adds its own before looking them up.
void add_bitmap_resource(std::string_view name, int id, std::vector<std::uint8_t> packed_dib);
// The packed DIB of a resource, or null (ERROR_RESOURCE_NAME_NOT_FOUND).
const std::vector<std::uint8_t>* FindBitmapResource(std::string_view name, int id);
// By number, as a bitmap; null when there is none or it cannot be read.
HBITMAP LoadBitmapA(bool program_instance, int id);

// The system's cursors (drawn by the window manager); the program compiles
// none of its own.
constexpr int IDC_ARROW = 32512, IDC_IBEAM = 32513, IDC_WAIT = 32514, IDC_CROSS = 32515,
              IDC_UPARROW = 32516, IDC_SIZENWSE = 32642, IDC_SIZENESW = 32643, IDC_SIZEWE = 32644,
              IDC_SIZENS = 32645, IDC_SIZEALL = 32646, IDC_NO = 32648, IDC_HAND = 32649,
              IDC_APPSTARTING = 32650, IDC_HELP = 32651;
// program_instance false: the system's cursors (by id), else the
// program's (none): null and ERROR_RESOURCE_NAME_NOT_FOUND.
HCURSOR LoadCursorA(bool program_instance, std::string_view name, int id);

}  // namespace vk::win
