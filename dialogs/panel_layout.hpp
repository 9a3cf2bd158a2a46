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
// the rows make; the engine sizes its tables by what they do make.
int cad_getinp(std::string_view title, std::span<const std::string> prompt, std::span<std::string> value,
               std::span<const std::string> type, int rows2, int nitems, int charw, int width, int left,
               UiPort& port = ui());

// The position panel's items for the first `count` items.
PanelLayout position_panel_layout(std::span<const std::string> label, std::span<const std::string> value,
                                  std::span<const std::string> type, std::span<const int> x, std::span<const int> y,
                                  std::span<const int> item_width, int count, int charw, int width);

// Runs a position panel of items2/2 items, W by H, its title the first
// title_length characters: the pressed button's item, 0 for Enter (no item
// is a default button), 999 when closed or escaped.
int cad_panel(std::span<const std::string> label, std::span<std::string> value, std::span<const std::string> type,
              int items2, int nitems, int charw, int width, int height, std::span<const int> x,
              std::span<const int> y, std::span<const int> item_width, std::string_view title, int title_length,
              int left, UiPort& port = ui());

}  // namespace vk
