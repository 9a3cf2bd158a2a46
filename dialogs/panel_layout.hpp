// The two panel engines: the row panel, which lays rows out by their type
// codes in a fixed order of passes, and the position panel, whose items
// stand where the caller put them.  Each is a layout (rows in, dialog items
// out: a pure function the tests check) and a run through the UI port,
// which shows the items and gives back the pressed button and the values;
// the engine then copies the answers back into the caller's value texts.
//
// Texts are blank-padded to the character width (45 or 85); a type code is
// the whole field ("54" is "54" followed by blanks, a blank field is a code
// of its own).  Rows and items are numbered from 1.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui_port.hpp"

namespace vk {

// The row panel's row types: the codes its type texts hold, each named
// once.  The layout places the rows of each type in a fixed order of
// passes (panel_layout.cpp).
namespace row_type {
inline constexpr std::string_view field = "1";                     // an edit with its prompt on the right, in the column of the last 13 or 14
inline constexpr std::string_view centred_button = "2";            // a centred button, 70 wide
inline constexpr std::string_view wide_value_button = "3";         // a button captioned by its value, 44 wide, with the prompt beside it
inline constexpr std::string_view check_box = "4";                 // a check box (after the value-captioned buttons)
inline constexpr std::string_view wide_radio = "5";                // a radio button across the panel (group boxes pass)
inline constexpr std::string_view wide_group = "6";                // a group box across the panel
inline constexpr std::string_view note = "7";                      // a note
inline constexpr std::string_view radio_under_group = "8";         // a radio button under the last column group box
inline constexpr std::string_view column_group = "9";              // a group box in two columns
inline constexpr std::string_view text_entry = "10";               // a text entry under its prompt
inline constexpr std::string_view short_field = "11";              // a short edit (50) with its prompt beside it
inline constexpr std::string_view small_button = "12";             // a small centred button
inline constexpr std::string_view field_right = "13";              // an edit starting the right-hand column
inline constexpr std::string_view field_left = "14";               // an edit starting a new left-hand column
inline constexpr std::string_view radio = "15";                    // a radio button (group boxes pass)
inline constexpr std::string_view half_button = "16";              // a button half the panel wide, two a line
inline constexpr std::string_view third_button = "17";             // a button 30 wide at a third, two a line
inline constexpr std::string_view small_note = "18";               // a note a small step down
inline constexpr std::string_view top_note = "19";                 // a small note from the top
inline constexpr std::string_view three_button_small = "20";       // a button 32 wide, three a line
inline constexpr std::string_view centred_wide_button = "21";      // a centred button the panel wide less 20
inline constexpr std::string_view radio_column_first = "22";       // a radio button of a row of columns, first column
inline constexpr std::string_view radio_column_next = "23";        // a radio button starting the next column
inline constexpr std::string_view centred_button_spaced = "24";    // a centred button, 70 wide, more space after
inline constexpr std::string_view value_button = "25";             // a button captioned by its value, 34 wide, with the prompt beside it
inline constexpr std::string_view three_button_wide = "26";        // a button 60 wide, three a line
inline constexpr std::string_view four_button_small = "27";        // a button 32 wide, four a line
inline constexpr std::string_view button_above_foot = "28";        // a wide button above the last line
inline constexpr std::string_view narrow_field = "29";             // a narrow edit (34) with its prompt beside it
inline constexpr std::string_view value_button_note = "30";        // a value-captioned button with a note
inline constexpr std::string_view check_box_first = "31";          // a check box (before the line across)
inline constexpr std::string_view indented_radio = "32";           // a radio button in an indented group
inline constexpr std::string_view indented_group = "33";           // an indented group box
inline constexpr std::string_view group_radio = "34";              // a radio button of the group
inline constexpr std::string_view group = "35";                    // the group box of 34
inline constexpr std::string_view line = "36";                     // a line across the panel
inline constexpr std::string_view four_button_wide = "37";         // a button 60 wide, four a line
inline constexpr std::string_view foot_third_button = "38";        // a button 30 wide at a third at the foot, two a line
inline constexpr std::string_view three_button_third = "39";       // a button a third of the panel wide, three a line
inline constexpr std::string_view wide_field = "40";               // a wider edit (40) with its prompt beside it
inline constexpr std::string_view check_box_columns = "41";        // a check box in two columns
inline constexpr std::string_view heading_columns = "42";          // a heading in two columns
inline constexpr std::string_view arial_note = "43";               // a note in Arial 10
inline constexpr std::string_view middle_note = "44";              // a note from the middle
inline constexpr std::string_view centred_button_130 = "45";       // a centred button, 130 wide
inline constexpr std::string_view value_button_note_close = "46";  // a value-captioned button with a note, less space after
inline constexpr std::string_view check_column_first = "47";       // a check box of a row of columns, first column
inline constexpr std::string_view check_column_next = "48";        // a check box starting the next column
inline constexpr std::string_view spacer = "49";                   // a little space among the fields
inline constexpr std::string_view subheading = "50";               // a sub-heading among the fields
inline constexpr std::string_view centred_note = "51";             // a centred note
inline constexpr std::string_view foot_button = "52";              // a full-width button at the foot, never the default
inline constexpr std::string_view indented_short_field = "53";     // a short edit, indented
inline constexpr std::string_view heading = "54";                  // a heading across the panel
inline constexpr std::string_view column_radio = "55";             // a radio button of a group in two columns
inline constexpr std::string_view column_group_box = "56";         // a group box in two columns (of 55)
inline constexpr std::string_view half_button_spaced = "57";       // a button half the panel wide, two a line, space before
inline constexpr std::string_view margin_button = "58";            // a button within a margin (the value, else 5)
inline constexpr std::string_view three_button_spread = "59";      // a button 42 wide, three a line, spread
inline constexpr std::string_view full_width_button = "";          // a full-width button (a blank type field)
}  // namespace row_type

struct PanelLayout {
  std::vector<DialogItem> items;  // item k at index k-1, id 1024 + k (1 for kind 1)
  std::vector<int> owner;         // the row (panel item) that made each item
  int default_button = 0;         // the item given kind 1 last, 0 none
  int ok_row = 0;                 // the last row whose prompt is exactly "OK"
};

// The row panel's items for the first `rows` rows.  W of 0 or less is
// taken as 200 (45 characters) or 300 (85).
PanelLayout row_panel_layout(std::span<const std::string> prompt, std::span<const std::string> value,
                             std::span<const std::string> type, int rows, int charw, int width);

// Runs a row panel of rows2/2 rows: the pressed button's row, the default
// button's row (or the OK row, or 0) for Enter, 999 when closed or
// escaped.  The values come back per code (edits their text, boxes and
// radio buttons "1" or "0").  nitems is the caller's count of the items
// the rows make; the engine sizes its tables by what they do make.  The
// field of row `focus` (1-based, 0 none) takes the focus, its text selected.
int cad_getinp(std::string_view title, std::span<const std::string> prompt, std::span<std::string> value,
               std::span<const std::string> type, int rows2, int nitems, int charw, int width, int left,
               UiPort& port = ui(), float top = 0.0f, int focus = 0);

// The position panel's items for the first `count` items.
PanelLayout position_panel_layout(std::span<const std::string> label, std::span<const std::string> value,
                                  std::span<const std::string> type, std::span<const int> x, std::span<const int> y,
                                  std::span<const int> item_width, int count, int charw, int width);

// Runs a position panel of items2/2 items, W by H, its title the first
// title_length characters: the pressed button's item, 0 for Enter (no item
// is a default button), 999 when closed or escaped.  The field of item
// `focus` (1-based, 0 none) takes the focus, its text selected.
int cad_panel(std::span<const std::string> label, std::span<std::string> value, std::span<const std::string> type,
              int items2, int nitems, int charw, int width, int height, std::span<const int> x,
              std::span<const int> y, std::span<const int> item_width, std::string_view title, int title_length,
              int left, UiPort& port = ui(), int focus = 0);

}  // namespace vk
