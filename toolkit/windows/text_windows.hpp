// Scrolling of text windows and boxes: the window procedure's scroll
// messages, the scroll position and range operations, and lines written
// to a text window's scroll file.
//
// Positions are 1-based for the caller and 0-based in the scroll view.
// The main window's operations act on its first box when it has boxes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "toolkit/windows/window_record.hpp"

namespace vk::ts {

// WM_HSCROLL / WM_VSCROLL of a window (l 0) or of one of its boxes' bars.
void scroll_message(HWND window, bool vertical, std::uintptr_t w, std::intptr_t l);

void set_scroll_position(HWND window, std::uint32_t box, std::optional<int> line, std::optional<int> column,
                         int* stat = nullptr);
void get_scroll_position(HWND window, std::uint32_t box, int* line, int* column, int* stat = nullptr);
void set_scroll_range(HWND window, std::uint32_t box, std::optional<int> lines, std::optional<int> columns,
                      std::optional<int> visible_lines, std::optional<int> visible_columns, int* stat = nullptr);
void get_scroll_range(HWND window, std::uint32_t box, int* lines, int* columns, int* visible_lines,
                      int* visible_columns, int* stat = nullptr);
void write_scroll_line(HWND window, std::uint32_t box, std::string_view text, int* stat = nullptr);
// Deletes lines first to last (1-based) by copying the others into a new
// scratch file, which the window then shows; a named file stays as it is.
void delete_scroll_lines(HWND window, std::uint32_t box, int first, int last, int* stat = nullptr);

// Clamps the new first line (column), moves the area's bits by the
// difference (a repaint when it reaches visible lines - 2, vertically) and
// stores it.
void FinishVScroll(ScrollView& view, int position, HWND window, const vk::win::RECT& area, int step);
void FinishHScroll(ScrollView& view, int position, HWND window, const vk::win::RECT& area, int step);
// The first line that shows the last full page: max(lines - visible, 0).
int last_page_line(const ScrollView& view);

}  // namespace vk::ts
