// tessel-scene: the spreadsheet of dialogs.  A column binds a declared
// int, real or double array (data=NAME): the grid writes an accepted cell
// straight into it, so the printout after dialog_box shows the elements
// the user changed (data(1) = 77); a text column binds a declared textN
// array the same way.  Items are named as for the dialog operations:
// items(2).
#include <algorithm>
#include <deque>
#include <iostream>

#include "tools/scene/scene.hpp"
#include "toolkit/spreadsheet.hpp"

namespace vk::scene {
namespace {

using ts::dialog_t;

dialog_t* item_of(const Args& a, const std::string& k, std::vector<dialog_t>** array = nullptr) {
  std::size_t i = 0;
  std::vector<dialog_t>* all = dialog_items_of(a, k, &i);
  if (all == nullptr) return nullptr;
  if (array) *array = all;
  return &(*all)[i];
}

Var* data_of(const Args& a) {
  const std::string* v = a.get("data");
  if (v == nullptr) return nullptr;
  auto it = vars.find(*v);
  return it == vars.end() ? nullptr : &it->second;
}

ts::DialogProcedure procedure(const Args& a, const std::string& k) {
  if (!logs(a, k)) return nullptr;
  return [](win::HWND d, std::span<dialog_t> items, int index) {
    const dialog_t& it = items[static_cast<std::size_t>(index - 1)];
    std::cout << "callback dialog=" << d.id << " index=" << index << " event=" << it.event_code
              << " row=" << it.value_length << " column=" << it.list_source_stride << std::endl;
    return 1;
  };
}

// A text column's block: the characters of a declared text array, one
// element after the other, which the grid reads and writes in place.  It
// lives as long as the run (a dialog item may point into it), and is lent
// the variable's texts around every operation (Lending).
struct TextBlock {
  std::string name;
  std::size_t width = 0, count = 0;
  std::vector<char> chars, lent;  // the block, and what it held when lent
};
std::deque<TextBlock>& text_blocks() {
  static std::deque<TextBlock> blocks;
  return blocks;
}
// The variable's block while it has the block's shape (a variable declared
// again with another leaves its old block unused).
Var* shaped(const TextBlock& b) {
  auto it = vars.find(b.name);
  if (it == vars.end() || it->second.kind != Var::Text) return nullptr;
  Var& v = it->second;
  return static_cast<std::size_t>(v.width) == b.width && v.texts.size() == b.count ? &v : nullptr;
}
void lend_texts() {
  for (TextBlock& b : text_blocks())
    if (const Var* v = shaped(b)) {
      for (std::size_t k = 0; k < b.count; ++k) {
        const std::string t = padded(v->texts[k], b.width);
        std::copy(t.begin(), t.end(), b.chars.begin() + static_cast<long>(k * b.width));
      }
      b.lent = b.chars;
    }
}
void take_texts_back() {
  for (TextBlock& b : text_blocks())
    if (Var* v = shaped(b))
      for (std::size_t k = 0; k < b.count; ++k) {
        const auto at = b.chars.begin() + static_cast<long>(k * b.width);
        if (!std::equal(at, at + static_cast<long>(b.width), b.lent.begin() + static_cast<long>(k * b.width)))
          v->texts[k].assign(at, at + static_cast<long>(b.width));
      }
}
TextBlock& text_block(const std::string& name, const Var& v) {
  for (TextBlock& b : text_blocks())
    if (b.name == name && shaped(b) == &v) return b;
  if (text_blocks().empty()) lendings().push_back(Lending{lend_texts, take_texts_back});
  const std::size_t width = static_cast<std::size_t>(v.width);
  TextBlock& b = text_blocks().emplace_back(TextBlock{name, width, v.texts.size(), {}, {}});
  b.chars.assign(width * b.count, ' ');
  lend_texts();
  return b;
}

tessel::SpreadsheetItemArgs column_args(const Args& a) {
  tessel::SpreadsheetItemArgs c;
  c.flags = ou32(a, "flags");
  c.text = otext(a, "text");
  c.width = oint(a, "width");
  c.height = oint(a, "height");
  c.int_max = oint(a, "int_max");
  c.int_min = oint(a, "int_min");
  c.int_increment = oint(a, "int_increment");
  c.real_max = oreal(a, "real_max");
  c.real_min = oreal(a, "real_min");
  c.real_increment = oreal(a, "real_increment");
  c.double_max = number(a, "double_max");
  c.double_min = number(a, "double_min");
  c.double_increment = number(a, "double_increment");
  c.id = oint(a, "id");
  c.kind = oint(a, "kind");
  c.format = otext(a, "format");
  c.callback = procedure(a, "callback");
  c.font = ou32(a, "font");
  c.data_type = oint(a, "data_type");
  c.background_brush = ou32(a, "background_brush");
  c.text_colour = ou32(a, "text_colour");
  c.style = ou32(a, "style");
  c.keep = obool(a, "keep");
  return c;
}


const RegisterOps reg([](OpTable& ops) {
  ops["set_spreadsheet_parameters"] = [](const Args& a, int* s) -> Result {
    dialog_t* it = item_of(a, "item");
    if (it == nullptr) return "false";
    tessel::SpreadsheetArgs p;
    p.flags = ou32(a, "flags");
    p.id = oint(a, "id");
    p.x = oint(a, "x");
    p.y = oint(a, "y");
    p.width = oint(a, "width");
    p.height = oint(a, "height");
    p.font = ou32(a, "font");
    p.background_brush = ou32(a, "background_brush");
    p.text_colour = ou32(a, "text_colour");
    p.style = ou32(a, "style");
    p.keep = obool(a, "keep");
    p.text = otext(a, "text");
    p.heading_column_width = oint(a, "heading_column_width");
    p.row_height = oint(a, "row_height");
    p.heading_height = oint(a, "heading_height");
    p.current_row = oint(a, "current_row");
    p.current_column = oint(a, "current_column");
    p.callback = procedure(a, "callback");
    tessel::set_spreadsheet_parameters(*it, p, s);
    return {};
  };
  // The column forms over a declared array of their type.
  ops["set_spreadsheet_item_i"] = [](const Args& a, int* s) -> Result {
    dialog_t* it = item_of(a, "item");
    Var* d = data_of(a);
    if (it == nullptr || d == nullptr || d->kind != Var::Int) return "false";
    tessel::set_spreadsheet_item_i(*it, d->ints, column_args(a), s);
    return {};
  };
  ops["set_spreadsheet_item_r"] = [](const Args& a, int* s) -> Result {
    dialog_t* it = item_of(a, "item");
    Var* d = data_of(a);
    if (it == nullptr || d == nullptr || d->kind != Var::Real) return "false";
    tessel::set_spreadsheet_item_r(*it, d->reals, column_args(a), s);
    return {};
  };
  ops["set_spreadsheet_item_d"] = [](const Args& a, int* s) -> Result {
    dialog_t* it = item_of(a, "item");
    Var* d = data_of(a);
    if (it == nullptr || d == nullptr || d->kind != Var::Double) return "false";
    tessel::set_spreadsheet_item_d(*it, d->doubles, column_args(a), s);
    return {};
  };
  // A text column over a declared textN array, N characters a cell.
  ops["set_spreadsheet_item_c"] = [](const Args& a, int* s) -> Result {
    dialog_t* it = item_of(a, "item");
    Var* d = data_of(a);
    if (it == nullptr || d == nullptr || d->kind != Var::Text) return "false";
    TextBlock& b = text_block(*a.get("data"), *d);
    tessel::set_spreadsheet_item_text(*it, b.chars.data(), static_cast<int>(b.count), static_cast<int>(b.width),
                                      column_args(a), s);
    return {};
  };
  // The rows the grid holds (its longest column), as the spreadsheet item
  // counts them when its dialog opens or update_spreadsheet runs.
  ops["spreadsheet_rows"] = [](const Args& a, int*) -> Result {
    const dialog_t* it = item_of(a, "item");
    return it ? i(it->bound_count) : "false";
  };
  ops["get_spreadsheet_parameters"] = [](const Args& a, int* s) -> Result {
    dialog_t* it = item_of(a, "item");
    if (it == nullptr) return "false";
    int row = 0, column = 0;
    tessel::get_spreadsheet_parameters(*it, &row, &column, s);
    store_number(a, "current_row", row);
    store_number(a, "current_column", column);
    return {};
  };
  ops["update_spreadsheet"] = [](const Args& a, int* s) -> Result {
    std::vector<dialog_t>* items = nullptr;
    if (item_of(a, "items", &items) == nullptr) return "false";
    tessel::update_spreadsheet(owin(a, "dialog"), *items, oint(a, "index").value_or(1), ou32(a, "flags"),
                               oint(a, "current_row"), oint(a, "current_column"), s);
    return {};
  };
  ops["spreadsheet_scroll_proc"] = [](const Args& a, int*) -> Result {
    return i(tessel::spreadsheet_scroll_proc(owin(a, "window"), oint(a, "code").value_or(0),
                                             oint(a, "position").value_or(0), oint(a, "thumb").value_or(0)));
  };
  // The element readers: false (and the value untouched) outside the array.
  ops["ts_get_element_i"] = [](const Args& a, int*) -> Result {
    dialog_t* it = item_of(a, "item");
    std::int32_t v = 0;
    if (it == nullptr || !ts::ts_get_element_i(*it, oint(a, "row").value_or(0), v)) return "false";
    store_number(a, "value", v);
    return "true";
  };
  ops["ts_get_element_r"] = [](const Args& a, int*) -> Result {
    dialog_t* it = item_of(a, "item");
    float v = 0;
    if (it == nullptr || !ts::ts_get_element_r(*it, oint(a, "row").value_or(0), v)) return "false";
    store_number(a, "value", v);
    return "true";
  };
  ops["ts_get_element_d"] = [](const Args& a, int*) -> Result {
    dialog_t* it = item_of(a, "item");
    double v = 0;
    if (it == nullptr || !ts::ts_get_element_d(*it, oint(a, "row").value_or(0), v)) return "false";
    store_number(a, "value", v);
    return "true";
  };
});

}  // namespace
}  // namespace vk::scene
