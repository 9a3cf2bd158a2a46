// The printer's side of a device context, shared by the drawing code and
// the printing code only.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/win_print.hpp"

namespace vk::win::detail {

// A context on the printer job record `job`.
HDC new_printer_dc(std::uint32_t job);
// The page being drawn, or nullptr outside a page and after an abort.
cairo_surface_t* printer_page_surface(std::uint32_t job);
int printer_device_caps(std::uint32_t job, int index);
// A text drawn on the page: its glyphs where the page image has them (page
// pixels), the font, the clip, and the text itself (UTF-8, one cluster
// per character).  The page keeps its texts as text too.
struct PrintedText {
  cairo_scaled_font_t* font = nullptr;  // a reference the page holds
  std::vector<cairo_glyph_t> glyphs;
  std::string utf8;
  std::vector<cairo_text_cluster_t> clusters;
  bool clipped = false;
  double clip_x = 0, clip_y = 0, clip_width = 0, clip_height = 0;
};
void printed_text(std::uint32_t job, PrintedText text);
// The context goes: an unfinished job is aborted.
void printer_dc_deleted(std::uint32_t job);
// Where a job's file goes: TESSEL_PRINT_DIR, else the current directory.
std::string print_directory();
// Every job aborted and forgotten (the platform's reset).
void reset_printers();

}  // namespace vk::win::detail
