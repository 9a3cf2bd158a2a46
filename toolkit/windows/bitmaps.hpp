// Bitmaps, device-independent bitmaps (DIBs) in global memory, .bmp files,
// pixel arrays and palette records; and the drawing targets a context can
// be opened on besides painting: a window or box directly, a bitmap, or a
// memory context where drawing goes nowhere.
//
// Every bitmap made here is entered in the object table (type 7) with its
// palette record's id.  The display is true colour, so palettes are kept as
// records (for the array conversions and for callers that read them) but
// never realized.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/win/win.hpp"
#include "toolkit/windows/ups.hpp"

namespace vk::ts {

// ---- palette records -----------------------------------------------------------------

constexpr std::uint32_t kPaletteChanged = 0x2, kPaletteOfBitmap = 0x8;
// One palette: its handle (none until made), flags, and a logical palette
// whose entries are red | green << 8 | blue << 16 | flag << 24.
struct PaletteData {
  std::uint32_t palette = 0;
  std::uint32_t flags = 0;
  std::uint16_t version = 0x300;
  std::uint16_t count = 0;
  std::array<std::uint32_t, 256> entries{};
};
// The palette record kept with a bitmap (null when it has none).
PaletteData* GetBitmapPalette(std::uint32_t bitmap);
bool get_bitmap_palette(std::uint32_t bitmap, PaletteData& out);
// 1 merged into the shared palette, 2 the bitmap's own, 3 as 2, animated.
void set_palette_mode(int mode, std::optional<bool> keep_colours = {});
int palette_mode();
bool palette_tessel_colours();
// No handle, the flags, version 0x300 and the system palette's twenty
// reserved colours at entries 0-9 and 246-255.
void init_palette(PaletteData& palette, std::optional<std::uint32_t> flags = {}, int* stat = nullptr);
void reset_rgb_palette();
void animate_palette(PaletteData& palette, int first, int count, int* stat = nullptr);
void COMBINE_PALETTES(PaletteData& target, const PaletteData& source, int* stat = nullptr);
// The colour's index among the first count entries; -1 when absent, and
// always -1 for black and white.
int PaletteColorFound(std::span<const std::uint32_t> entries, int count, std::uint32_t colour);

// ---- DIBs ---------------------------------------------------------------------------------

// Colours of a DIB header (the used-colours field, else 2, 16 or 256 for
// 1, 4 or 8 bits per pixel, else 0) and the bytes of its colour table.
int DibNumColors(const vk::win::BITMAPINFOHEADER& header);
int PaletteSize(const vk::win::BITMAPINFOHEADER& header);
// A 24-bit (or 1, 4, 8 bits for bitmaps of that depth) DIB of the bitmap
// in a global memory block; null on failure.
vk::win::HGLOBAL BitmapToDIB(vk::win::HBITMAP bitmap, std::uint32_t palette, vk::win::HDC dc);
vk::win::HBITMAP DIBToBitmap(vk::win::HGLOBAL dib, std::uint32_t palette, vk::win::HDC dc);
// 0 when written; 20 no DIB, 4 not created or nothing written, 3 the
// block cannot be locked.  A header other than 40 bytes writes nothing.
int SaveDIB(vk::win::HGLOBAL dib, std::string_view path);

// ---- captures -----------------------------------------------------------------------------

// kind 1 the whole window, 2 its client area; rect in window coordinates.
vk::win::HBITMAP CopyWindowToBitmap(vk::win::HWND window, int kind, const vk::win::RECT* rect = nullptr);
vk::win::HGLOBAL CopyWindowToDIB(vk::win::HWND window, int kind, const vk::win::RECT* rect = nullptr);
vk::win::HBITMAP CopyScreenToBitmap(const vk::win::RECT& rect);
vk::win::HGLOBAL CopyScreenToDIB(const vk::win::RECT& rect);
int PalEntriesOnDevice(vk::win::HDC dc);

// ---- the operations -------------------------------------------------------------------------

struct LoadBitmapArgs {
  std::optional<std::string> resource_name;
  std::optional<int> resource_number;
  std::optional<std::string> file;
  vk::win::HWND window;
  std::uint32_t box = 0;
  std::optional<int> screen;
  std::optional<int> capture_flags;
  std::optional<std::array<int, 4>> rect;
  const Ups* ups = nullptr;
};
std::uint32_t load_bitmap(const LoadBitmapArgs& args, int* stat = nullptr);
std::uint32_t create_bitmap(int width, int height, const Ups* ups = nullptr, int* stat = nullptr);
std::uint32_t bitmap_to_dib(std::uint32_t bitmap, const Ups* ups = nullptr, PaletteData* palette = nullptr,
                            int* stat = nullptr);
std::uint32_t dib_to_bitmap(std::uint32_t dib, const Ups* ups = nullptr, int* stat = nullptr);
bool save_dib(std::uint32_t dib, std::string_view file, int* stat = nullptr);

// Pixel arrays, rows top-down, width pixels each.  1-byte pixels are
// palette indexes, 2-byte ones this toolkit's own packing (blue in bits
// 11-15, green 5-10, red 0-4), 4-byte ones red in the low byte, then green,
// then blue.
std::uint32_t c_array_i1_to_bitmap(std::span<const std::uint8_t> pixels, int width, int height,
                                   PaletteData* palette, const Ups* ups = nullptr, int* stat = nullptr);
std::uint32_t c_array_i2_to_bitmap(std::span<const std::uint16_t> pixels, int width, int height,
                                   const Ups* ups = nullptr, int* stat = nullptr);
std::uint32_t c_array_i4_to_bitmap(std::span<const std::uint32_t> pixels, int width, int height,
                                   const Ups* ups = nullptr, int* stat = nullptr);
bool c_bitmap_to_array_i4(std::uint32_t bitmap, std::span<std::uint32_t> pixels, int width, int height,
                          const PaletteData* palette = nullptr, const Ups* ups = nullptr, int* stat = nullptr);
bool c_bitmap_to_array_i2(std::uint32_t bitmap, std::span<std::uint16_t> pixels, int width, int height,
                          const PaletteData* palette = nullptr, const Ups* ups = nullptr, int* stat = nullptr);
bool c_bitmap_to_array_i1(std::uint32_t bitmap, std::span<std::uint8_t> pixels, int width, int height,
                          const PaletteData* palette = nullptr, const Ups* ups = nullptr, int* stat = nullptr);
std::uint16_t pack_i2(std::uint32_t colour);
std::uint32_t unpack_i2(std::uint16_t pixel);

// ---- drawing targets --------------------------------------------------------------------------

void start_direct_draw(vk::win::HWND window, std::uint32_t box, Ups& ups, int* stat = nullptr);
void end_direct_draw(Ups& ups, int* stat = nullptr);
void start_bitmap_draw(std::uint32_t bitmap, vk::win::HWND window, std::uint32_t box, Ups& ups,
                       int* stat = nullptr);
void end_bitmap_draw(Ups& ups, int* stat = nullptr);
void start_dummy_userpaint(Ups& ups, int* stat = nullptr);
void end_dummy_userpaint(Ups& ups, int* stat = nullptr);

// Everything back to the state before start-up (tests).
void reset_bitmaps();

}  // namespace vk::ts
