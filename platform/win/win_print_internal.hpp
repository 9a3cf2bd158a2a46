// The printer's side of a device context, shared by the drawing code and
// the printing code only.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

#include "platform/win/win_print.hpp"

namespace vk::win::detail {

// A context on the printer job record `job`.
HDC new_printer_dc(std::uint32_t job);
// The page being drawn, or nullptr outside a page and after an abort.
cairo_surface_t* printer_page_surface(std::uint32_t job);
int printer_device_caps(std::uint32_t job, int index);
// The context goes: an unfinished job is aborted.
void printer_dc_deleted(std::uint32_t job);
// Where a job's file goes: TESSEL_PRINT_DIR, else the current directory.
std::string print_directory();
// Every job aborted and forgotten (the platform's reset).
void reset_printers();

}  // namespace vk::win::detail
