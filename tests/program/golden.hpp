// PNG goldens: a picture compared pixel by pixel with its golden file
// (tests/program/golden/), which was looked at by a person before it
// was kept.  With VK_UPDATE_GOLDENS=1 in the environment the picture
// replaces its golden instead (look at it before committing it).
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace vk::test {

// Loads both PNGs through cairo and counts the pixels whose colour differs; there is no tolerance,
// so a single one fails the match. In update mode it returns before anything is loaded or
// compared. Otherwise each return goes through one lambda, which frees both surfaces and, on a
// mismatch, leaves a copy of the picture in the temp directory.
inline ::testing::AssertionResult matches_golden(const std::filesystem::path& picture, const std::string& golden) {
  const std::filesystem::path kept = std::filesystem::path(VK_SOURCE_DIR) / "tests/program/golden" / golden;
  const char* update = std::getenv("VK_UPDATE_GOLDENS");
  if (update != nullptr && std::string(update) == "1") {
    std::filesystem::copy_file(picture, kept, std::filesystem::copy_options::overwrite_existing);
    return ::testing::AssertionSuccess() << "golden " << golden << " written";
  }
  // Cairo returns an error surface rather than null when loading fails, so the status tells, and
  // destroying it is still valid.
  cairo_surface_t* a = cairo_image_surface_create_from_png(picture.c_str());
  cairo_surface_t* b = cairo_image_surface_create_from_png(kept.c_str());
  auto done = [&](::testing::AssertionResult r) {
    cairo_surface_destroy(a);
    cairo_surface_destroy(b);
    if (!r) {
      const std::filesystem::path seen = std::filesystem::temp_directory_path() / ("seen-" + golden);
      std::filesystem::copy_file(picture, seen, std::filesystem::copy_options::overwrite_existing);
      r << " (the picture drawn is " << seen.string() << ")";
    }
    return r;
  };
  if (cairo_surface_status(a) != CAIRO_STATUS_SUCCESS) return done(::testing::AssertionFailure() << picture << " unreadable");
  if (cairo_surface_status(b) != CAIRO_STATUS_SUCCESS) return done(::testing::AssertionFailure() << kept << " unreadable");
  const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
  // The loop below walks both images with one width and height, so they must agree first.
  if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b))
    return done(::testing::AssertionFailure() << "size " << w << "x" << h << ", golden "
                                              << cairo_image_surface_get_width(b) << "x"
                                              << cairo_image_surface_get_height(b));
  // Cairo requires a flush before the pixel memory is read directly.
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  const unsigned char* pa = cairo_image_surface_get_data(a);
  const unsigned char* pb = cairo_image_surface_get_data(b);
  const int sa = cairo_image_surface_get_stride(a), sb = cairo_image_surface_get_stride(b);
  long differ = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The stride is in bytes and may exceed 4 * w, so the row is found on the byte pointer and x
      // added after the cast, in pixels.
      const auto* qa = reinterpret_cast<const std::uint32_t*>(pa + y * sa) + x;
      const auto* qb = reinterpret_cast<const std::uint32_t*>(pb + y * sb) + x;
      // The mask drops the top byte, alpha or unused: 0xFF102030 and 0x00102030 count as equal.
      differ += (*qa & 0xFFFFFF) != (*qb & 0xFFFFFF);
    }
  if (differ != 0) return done(::testing::AssertionFailure() << differ << " pixels differ from " << golden);
  return done(::testing::AssertionSuccess());
}

}  // namespace vk::test
