// The module's bitmap arrays: two-dimensional pixel arrays (width the first
// extent, height the second, so each row of width pixels follows the one
// above it) to bitmaps and back.
#pragma once

#include <cstdint>
#include <span>

#include "toolkit/tessel.hpp"

namespace vk::tessel {

// A new bitmap of the array's pixels (ts::c_array_i*_to_bitmap gives their
// forms): 1-byte pixels index the palette (the default one when none is
// given), 2- and 4-byte ones are colours.
std::uint32_t array_i1_to_bitmap(std::span<const std::uint8_t> array, int width, int height, PaletteRecord* palette,
                                 const ts::Ups* ups = nullptr, int* stat = nullptr);
std::uint32_t array_i2_to_bitmap(std::span<const std::uint16_t> array, int width, int height,
                                 const ts::Ups* ups = nullptr, int* stat = nullptr);
std::uint32_t array_i4_to_bitmap(std::span<const std::uint32_t> array, int width, int height,
                                 const ts::Ups* ups = nullptr, int* stat = nullptr);
// As many pixels as the array holds: the part of the bitmap the array
// covers; array pixels beyond the bitmap are left as they were.
bool bitmap_to_array_i1(std::uint32_t bitmap, std::span<std::uint8_t> array, int width, int height,
                        const PaletteRecord* palette = nullptr, const ts::Ups* ups = nullptr, int* stat = nullptr);
bool bitmap_to_array_i2(std::uint32_t bitmap, std::span<std::uint16_t> array, int width, int height,
                        const PaletteRecord* palette = nullptr, const ts::Ups* ups = nullptr, int* stat = nullptr);
bool bitmap_to_array_i4(std::uint32_t bitmap, std::span<std::uint32_t> array, int width, int height,
                        const PaletteRecord* palette = nullptr, const ts::Ups* ups = nullptr, int* stat = nullptr);

}  // namespace vk::tessel
