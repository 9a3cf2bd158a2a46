// The module's bitmap arrays, over the lower layer's conversions.
#include "toolkit/bitmaps.hpp"

#include <algorithm>
#include <vector>

#include "toolkit/windows/bitmaps.hpp"
#include "toolkit/windows/errors.hpp"

namespace vk::tessel {

namespace {

ts::PaletteData to_data(const PaletteRecord& p) {
  ts::PaletteData d;
  d.palette = p.palette;
  d.flags = p.flags;
  d.version = static_cast<std::uint16_t>(p.version);
  d.count = static_cast<std::uint16_t>(std::min<std::size_t>(p.entries.size(), 256));
  std::copy_n(p.entries.begin(), d.count, d.entries.begin());
  return d;
}

// Reads the whole bitmap, then copies the part both cover.
template <class T, class Convert>
bool to_array(std::uint32_t bitmap, std::span<T> array, int width, int height, int* stat, Convert convert) {
  ts::InitStat(stat);
  vk::win::SIZE size;
  if (!vk::win::GetBitmapSize(vk::win::HGDIOBJ{bitmap}, size)) {
    vk::win::SetLastError(vk::win::ERROR_INVALID_HANDLE);
    ts::TesselStat(stat, "Unable to convert bitmap to an array");
    return false;
  }
  std::vector<T> whole(static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy));
  if (!convert(std::span<T>(whole), size.cx, size.cy)) return false;
  const int w = std::min(width, size.cx), h = std::min(height, size.cy);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
      if (at < array.size()) array[at] = whole[static_cast<std::size_t>(y) * static_cast<std::size_t>(size.cx) + static_cast<std::size_t>(x)];
    }
  return true;
}

}  // namespace

std::uint32_t array_i1_to_bitmap(std::span<const std::uint8_t> array, int width, int height, PaletteRecord* palette,
                                 const ts::Ups* ups, int* stat) {
  ts::PaletteData d;
  if (palette) d = to_data(*palette);
  else ts::init_palette(d);
  return ts::c_array_i1_to_bitmap(array, width, height, &d, ups, stat);
}
std::uint32_t array_i2_to_bitmap(std::span<const std::uint16_t> array, int width, int height, const ts::Ups* ups,
                                 int* stat) {
  return ts::c_array_i2_to_bitmap(array, width, height, ups, stat);
}
std::uint32_t array_i4_to_bitmap(std::span<const std::uint32_t> array, int width, int height, const ts::Ups* ups,
                                 int* stat) {
  return ts::c_array_i4_to_bitmap(array, width, height, ups, stat);
}

bool bitmap_to_array_i1(std::uint32_t bitmap, std::span<std::uint8_t> array, int width, int height,
                        const PaletteRecord* palette, const ts::Ups* ups, int* stat) {
  ts::PaletteData d;
  if (palette) d = to_data(*palette);
  return to_array(bitmap, array, width, height, stat, [&](std::span<std::uint8_t> all, int w, int h) {
    return ts::c_bitmap_to_array_i1(bitmap, all, w, h, palette ? &d : nullptr, ups, stat);
  });
}
bool bitmap_to_array_i2(std::uint32_t bitmap, std::span<std::uint16_t> array, int width, int height,
                        const PaletteRecord*, const ts::Ups* ups, int* stat) {
  return to_array(bitmap, array, width, height, stat, [&](std::span<std::uint16_t> all, int w, int h) {
    return ts::c_bitmap_to_array_i2(bitmap, all, w, h, nullptr, ups, stat);
  });
}
bool bitmap_to_array_i4(std::uint32_t bitmap, std::span<std::uint32_t> array, int width, int height,
                        const PaletteRecord*, const ts::Ups* ups, int* stat) {
  return to_array(bitmap, array, width, height, stat, [&](std::span<std::uint32_t> all, int w, int h) {
    return ts::c_bitmap_to_array_i4(bitmap, all, w, h, nullptr, ups, stat);
  });
}

}  // namespace vk::tessel
