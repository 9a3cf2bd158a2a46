// Boxes: child areas of a toolkit window that paint and scroll like small
// windows of their own (their scroll bars are SCROLLBAR controls of id
// 10), their layout whenever the window changes size, and the scroll
// ranges of a window's own bars.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/windows/window_record.hpp"

namespace vk::ts {

// -1 (-1.0 for portions) means "not given" (define) or "keep" (redefine).
struct BoxArgs {
  int paint_code = -1;
  std::string scroll_file;
  int unit = -1;
  float x = -1, y = -1, width = -1, height = -1;  // left, top, right, bottom as portions
  int pixel_x = -1, pixel_y = -1, pixel_width = -1, pixel_height = -1;  // the same edges in pixels
  std::int64_t background_brush = -1, text_colour = -1, font = -1, border = -1;
  PaintProcedure paint_procedure;
  ScrollProcedure scroll_procedure;
  std::uint32_t bitmap = 0;
};

std::uint32_t c_define_box(HWND window, const BoxArgs& args, int* stat = nullptr);
bool c_redefine_box(std::uint32_t box, const BoxArgs& args, bool drop_paint_procedure, bool drop_scroll_procedure,
                    int* stat = nullptr);
// Sets the caller's handle to 0; true when the box was unlinked.
bool c_destroy_box(std::uint32_t& box, int* stat = nullptr);
bool update_box(std::uint32_t box, int* stat = nullptr);

// A window's list of boxes: head is its record's first-box word.  A box
// not in the list is "Trying to destroy a box that doesn't exist!" and 0.
void AppendToList(std::uint32_t& head, std::uint32_t box);
int DeleteFromList(std::uint32_t& head, std::uint32_t box);

// The window's reference rectangle: its client area less the status bar.
vk::win::RECT reference_rect(HWND window);
void SetBoxSizes(HWND window);
void SetBoxSize(std::uint32_t box);
void SetHorizScrollbar(BoxData& box, bool leave_corner);
void SetVertScrollbar(BoxData& box, bool leave_corner);
void DestroyBoxScrollbars(BoxData& box);
void DestroyBoxVScrollbar(BoxData& box);
void DestroyBoxHScrollbar(BoxData& box);
void SetWinScrollbars(WindowData& record);
void SetBitmapScrollbars(WindowData& record);
void DestroyScrollbars(WindowData& record);
// Closes a box's file, bars and objects (the record stays).
void release_box(BoxData& box);

}  // namespace vk::ts
