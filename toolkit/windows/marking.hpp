// Text marking in text windows and boxes, and the drags that need more
// than a figure drawn between two points: marking text by dragging over
// it (with the view scrolling while the mouse is outside the text) and
// moving a rectangle the window's mouse procedure names.
//
// A marking runs from an anchor to an end, each a file line and column
// (from 0; the end's column is the first one not marked), in either
// order.  It is shown inverted: on the first and middle lines to the
// area's right edge, on the last line to its end column.  One marking is
// shown at a time.  Columns are found from the text extents of the line's
// characters in the view's font, so proportional fonts mark correctly.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/win/win.hpp"
#include "toolkit/windows/mouse.hpp"
#include "toolkit/windows/scroll_target.hpp"

namespace vk::ts {

struct FileSection {
  int anchor_line = 0, anchor_column = 0, end_line = 0, end_column = 0;
};

// The file line and column (from 0) under a point of the target's area:
// above the text the first line, below it the end of the last line;
// columns beyond a line's end its end.  False when the text cannot be
// measured ("GetTextExtent failed in PIXEL_TO_FILE_SECTION", reported).
bool PixelToFileSection(const ScrollTarget& target, vk::win::POINT point, int& line, int& column, int* stat = nullptr);
// The same for the caller: 1-based line and column.
void pixel_to_file_section(HWND window, std::uint32_t box, int x, int y, int* line, int* column, int* stat = nullptr);
// The marked section, 1-based and in file order: first line and column,
// last line and the last column marked (first column - 1 when nothing
// is).  False, and zeros, when the window or box shows no marking.
bool get_file_section(HWND window, std::uint32_t box, int* first_line, int* first_column, int* last_line,
                      int* last_column, int* stat = nullptr);
// Marks a section (anchor and end from 0) of a window's or box's text.
bool set_file_section(HWND window, std::uint32_t box, const FileSection& section, int* stat = nullptr);
// Removes the marking of a window (or of one of its boxes).
void cancel_drag_mark(HWND window, int* stat = nullptr);
void CancelWinMarkText(HWND window);
// Removes whatever marking is shown.
void cancel_text_marking();

// Moves the marking's end, inverting only the rows that change.
void NewDragText(const ScrollTarget& target, int line, int column);
// Inverts the rows between two markings of a view (their difference).
void InvertDragTextLines(vk::win::HDC dc, const ScrollTarget& target, const FileSection* before,
                         const FileSection* after);
// Inverts the whole marking of a view.
void InvertDragMark(vk::win::HDC dc, const ScrollTarget& target);
vk::win::RECT PointsToRect(vk::win::POINT a, vk::win::POINT b);

// The window procedure's hooks: a text paint's input line and marking
// drawn again, and the drag auto-scroll timer (id 5).
void after_text_paint(HWND window, std::uint32_t box, vk::win::HDC dc);
void drag_scroll_timer(HWND window);

// The mouse procedure's hooks for marking and moving-rectangle drags.
// A move of a confirmed drag: false ends the capture (no rectangle to
// move, no text to mark).
bool extended_drag_move(HWND window, std::uint32_t figure, vk::win::POINT begin, vk::win::POINT point,
                        vk::win::WPARAM w, vk::win::LPARAM l, int keys, const std::function<void(MouseEvent&)>& ask);
// The button-up of a drag: the entity and rectangle to report; the
// marking stays shown, a moved rectangle's figure goes.
void extended_drag_end(std::uint32_t figure, MouseEvent& event);
// The drag ended otherwise: with release, its marking or figure goes.
void extended_drag_cancel(bool release);
// Any move: the auto-scroll timer stops.
void stop_drag_scroll(HWND window);
void reset_marking();  // tests

}  // namespace vk::ts
