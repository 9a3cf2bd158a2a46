// The spreadsheet control of dialogs, its lower side: the window class
// "TS_SPREADSHEET" and its procedure, the cell cursor moved by keys and
// the mouse, the cell editor (the column item's own edit control moved over
// the cell), the write-back of an edited value into the caller's array and
// the element readers the grid's paint procedure uses.
//
// A spreadsheet is a dialog item of kind 27 followed by its column items
// (flag 0x8000), each bound to one of the caller's arrays: `bound_data`
// the first element, `bound_stride` the distance in bytes to the next,
// `bound_count` the elements, `bound_length` -1 integer, -2 real,
// -3 double, -4 logical or the length of a text.  The spreadsheet item keeps
// its current row in `value_length` and its current column (1-based column
// position after the spreadsheet item; -1: a whole row) in
// `list_source_stride`; a current row of -1 selects a whole column.
#pragma once

#include <cstdint>
#include <span>

#include "platform/win/win.hpp"
#include "toolkit/windows/dialog.hpp"
#include "toolkit/windows/mouse.hpp"

namespace vk::ts {

constexpr std::uint32_t kSpreadsheetColumn = 0x8000, kSpreadsheetFixed = 0x200000, kSpreadsheetEditing = 0x4000;
// Events of the spreadsheet item's second procedure.
constexpr int kSheetMoved = 0x800, kSheetDelete = 0x40000, kSheetShiftDelete = 0x80000, kSheetInsert = 0x100000,
              kSheetShiftInsert = 0x200000;
// Directions of a cursor move.
constexpr int kSheetRight = 1, kSheetDown = 2, kSheetLeft = 3, kSheetUp = 4;
// The cell background of a spreadsheet without a brush of its own.
constexpr std::uint32_t kSpreadsheetColour = 0xC0C0C0;

inline int& sheet_current_row(dialog_t& sheet) { return sheet.value_length; }
inline int& sheet_current_column(dialog_t& sheet) { return sheet.list_source_stride; }

// Registers the class once; false (and "Unable to register spreadsheet
// class") when it cannot.
bool c_ensure_spreadsheet_class(int* stat = nullptr);
std::uint32_t spreadsheet_brush();
vk::win::LRESULT SpreadsheetWndProc(HWND window, vk::win::UINT message, vk::win::WPARAM w, vk::win::LPARAM l);

// The grid's geometry in the spreadsheet window's pixels, as the paint
// procedure lays it out: per column its left edge (-1 while scrolled out of
// view) and width, the current row's top (-1 when not visible).
struct SheetGeometry {
  int heading_height = 0, heading_width = 0, row_height = 1;
  int first_row = 1, first_column = 1, visible_rows = 1;
  std::vector<int> x, width;  // per column, 0-based
  int row_y = -1;
  int last_full_column = 0;  // 1-based, 0 none
};
// The window's dialog units in pixels (heading height, heading width, row
// height) with the parent dialog's font.
SheetGeometry spreadsheet_geometry(HWND window, std::span<const dialog_t> items, int index);

// ---- operations of the module layer ------------------------------------------------------

// Moves the cursor by count (direction 1 right, 2 down, 3 left, 4 up):
// finishes the cell being edited (nothing moves when that is refused),
// wraps right past the last column to the next row, beeps and stays at the
// end; scrolls the cell into view and restarts editing when it was editing.
void ts_spreadsheet_move(HWND window, int direction, int count, std::span<dialog_t> items, int index1,
                         int* stat = nullptr);
// Ends editing of the current cell: keep true validates the edit as Enter
// would and writes an accepted value into the array; false discards it.
// True when no cell is left in editing.
bool ts_finish_spreadsheet_cell(HWND window, bool keep, int* stat = nullptr);
// Writes the column item's edited value into element `cell_row` of its
// array (0-based column index into items); false ("Internal Tessel Error")
// for a row outside the array.
bool UpdateSpreadsheet(std::span<dialog_t> items, int column, int* stat = nullptr);
// Starts editing the current cell; false (a beep) on a static column or a
// row beyond the column's data.
bool start_spreadsheet_edit(HWND window);
void ts_spreadsheet_mouse_handler(MouseEvent& event);

// The column's array: its first element and its second (none for a
// one-element array); the module layer sets the type code.
void ts_set_spreadsheet_i(dialog_t& column, std::int32_t* first, std::int32_t* second);
void ts_set_spreadsheet_r(dialog_t& column, float* first, float* second);
void ts_set_spreadsheet_d(dialog_t& column, double* first, double* second);
void ts_set_spreadsheet_c(dialog_t& column, char* first, char* second, int length);
void TS_SET_SPREADSHEET_L(dialog_t& column, std::int32_t* first, std::int32_t* second);

// Element `row` (1-based) of the column's array.  A row outside
// 1..bound_count, or a column without data or of another type, reads
// nothing: false and the value left as it was.
bool ts_get_element_i(const dialog_t& column, int row, std::int32_t& value);
bool ts_get_element_r(const dialog_t& column, int row, float& value);
bool ts_get_element_d(const dialog_t& column, int row, double& value);
// At most 256 characters, blank-padded to the whole of `value`.
bool ts_get_element_c(const dialog_t& column, int row, std::span<char> value);

// Copies of the dialog item at the spreadsheet's index + offset, out of
// and into the dialog's array ("Spreadsheet dialog not available").
bool ts_get_spreadsheet_dialog(HWND window, dialog_t& item, int offset, int* stat = nullptr);
bool ts_put_spreadsheet_dialog(HWND window, const dialog_t& item, int offset, int* stat = nullptr);
// The dialog window of a spreadsheet ("No parent available in GET_PARENT").
HWND get_parent(HWND window, int* stat = nullptr);

// ---- the dialog engine's hooks ------------------------------------------------------------------

// A column item at dialog start: its edit control (and spinner) made
// hidden over the spreadsheet window; true when the item was a column.
bool init_spreadsheet_column(HWND dialog, std::span<dialog_t> items, int index);
// The spreadsheet item's set-up (kind 27 of init_dialog_item).
void init_spreadsheet_item(HWND control, HWND dialog, std::span<dialog_t> items, int index, bool update);
// Keys of a cell editor that belong to the grid; true with the result when
// the edit is a spreadsheet's and the key was taken.
bool spreadsheet_edit_key(HWND edit, vk::win::UINT message, vk::win::WPARAM w, vk::win::LPARAM l,
                          vk::win::LRESULT& result);
void reset_spreadsheets();  // tests

}  // namespace vk::ts
