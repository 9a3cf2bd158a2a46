// The spreadsheet of dialogs, its module side: the column items bound to
// the caller's arrays, the spreadsheet item, bringing an open spreadsheet
// up to date, and the grid's item, scroll and paint procedures.
//
// A spreadsheet is a DLG_SPREADSHEET item followed directly by its column
// items; each column shows one of the caller's arrays (one row per
// element), which the grid reads and writes in place while the dialog
// runs: an accepted cell edit goes straight into the array.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/ftext.hpp"
#include "toolkit/dialogs.hpp"
#include "toolkit/windows/spreadsheet.hpp"
#include "toolkit/windows/ups.hpp"

namespace vk::tessel {

// The optional arguments of the column forms: the integer form reads the
// int_ limits, the real form the real_ ones, the double form the double_
// ones; the text form has neither limits nor format.
struct SpreadsheetItemArgs {
  std::optional<std::uint32_t> flags{};
  std::optional<std::string> text{};
  std::optional<std::vector<std::string>> list{};
  std::optional<int> width{}, height{};
  std::optional<int> int_max{}, int_min{}, int_increment{};
  std::optional<float> real_max{}, real_min{}, real_increment{};
  std::optional<double> double_max{}, double_min{}, double_increment{};
  std::optional<int> id{}, kind{};
  std::optional<std::string> format{};
  ts::DialogProcedure callback{};
  std::optional<std::uint32_t> font{};
  std::optional<int> data_type{};
  std::optional<std::uint32_t> background_brush{}, text_colour{}, style{};
  std::optional<bool> keep{};
};
void set_spreadsheet_item_i(dialog_t& item, std::span<std::int32_t> data, const SpreadsheetItemArgs& a = {},
                            int* stat = nullptr);
void set_spreadsheet_item_r(dialog_t& item, std::span<float> data, const SpreadsheetItemArgs& a = {},
                            int* stat = nullptr);
void set_spreadsheet_item_d(dialog_t& item, std::span<double> data, const SpreadsheetItemArgs& a = {},
                            int* stat = nullptr);
// A text array: `count` elements of `length` characters from `first`.
void set_spreadsheet_item_text(dialog_t& item, char* first, int count, int length, const SpreadsheetItemArgs& a = {},
                               int* stat = nullptr);
template <int N>
void set_spreadsheet_item_c(dialog_t& item, std::span<Ftext<N>> data, const SpreadsheetItemArgs& a = {},
                            int* stat = nullptr) {
  static_assert(sizeof(Ftext<N>) == N, "a text array is its characters, one element after the other");
  set_spreadsheet_item_text(item, data.empty() ? nullptr : data[0].data(), static_cast<int>(data.size()), N, a, stat);
}

struct SpreadsheetArgs {
  std::optional<std::uint32_t> flags{};
  std::optional<int> id{}, x{}, y{}, width{}, height{};
  std::optional<std::uint32_t> font{}, background_brush{}, text_colour{}, style{};
  std::optional<bool> keep{};
  std::optional<std::string> text{};
  std::optional<int> heading_column_width{}, row_height{}, heading_height{};
  std::optional<int> current_row{}, current_column{};
  ts::DialogProcedure callback{};
};
// The item set as a spreadsheet (set_dialog_item with kind
// DLG_SPREADSHEET, `keep` as there): its current row as given, else 1
// unless kept, its current column as given, else 1, its row and heading
// sizes.
void set_spreadsheet_parameters(dialog_t& item, const SpreadsheetArgs& a = {}, int* stat = nullptr);
// The current cell's row and column, into the places given.
void get_spreadsheet_parameters(const dialog_t& item, int* current_row, int* current_column, int* stat = nullptr);
// After the caller changed the arrays, columns or current cell of an open
// spreadsheet (index: the spreadsheet item's 1-based position).
void update_spreadsheet(HWND dialog, std::span<dialog_t> items, int index, std::optional<std::uint32_t> flags = {},
                        std::optional<int> current_row = {}, std::optional<int> current_column = {},
                        int* stat = nullptr);

// The grid's procedures.
int dlg_do_spreadsheet(HWND window, std::span<dialog_t> items, int index);
int spreadsheet_scroll_proc(HWND window, int code, int position, int thumb);
void spreadsheet_paint_proc(ts::Ups& ups);

// The layout's step for a spreadsheet item: the class registered and its
// item procedure installed.
void prepare_spreadsheet(dialog_t& item, int* stat = nullptr);

}  // namespace vk::tessel
