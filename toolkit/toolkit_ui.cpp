#include "toolkit/toolkit_ui.hpp"

#include <algorithm>

#include "toolkit/file_dialogs.hpp"
#include "toolkit/tessel.hpp"
#include "toolkit/windows/autopaint.hpp"
#include "toolkit/windows/services.hpp"

namespace vk::tessel {

void ToolkitUi::error_box(std::string_view caption, std::string_view text) {
  message_box(text, MessageBoxArgs{std::string(caption), 16, {}});
}

void ToolkitUi::info_box(std::string_view caption, std::string_view text) {
  message_box(text, MessageBoxArgs{std::string(caption), 64, {}});
}

bool ToolkitUi::yes_no(std::string_view caption, std::string_view text, bool default_yes) {
  // Yes/No with the question mark; the second button is the default when
  // the caller's default answer is No.
  return message_box(text, MessageBoxArgs{std::string(caption), default_yes ? 36 : 292, {}}) == vk::win::IDYES;
}

void ToolkitUi::caption(std::string_view text) {
  HeadlessUi::caption(text);
  const vk::win::HWND main = ts::get_main_hwnd();
  if (!vk::win::IsWindow(main)) return;
  ts::RedefineArgs a;
  a.title = std::string(text);
  redefine_window(main, a);
}

void ToolkitUi::status(int field, std::string_view text) {
  HeadlessUi::status(field, text);
  // Fields 3 to 5 (units, title or progress, analysis type) are the main
  // window's status items of those numbers.
  std::vector<StatusItem>& items = main_status_items();
  if (field < 3 || field > 5 || static_cast<std::size_t>(field) > items.size()) return;
  if (!vk::win::IsWindow(ts::get_main_hwnd())) return;
  items[static_cast<std::size_t>(field) - 1].text = std::string(text.substr(0, std::min<std::size_t>(text.size(), 256)));
  const std::vector<StatusItem> copy = items;
  set_status_bar(copy);
}

bool ToolkitUi::file_dialog(FileDialogCall& call) {
  std::string name = call.name;
  name.resize(255, ' ');
  FileDialogOptions o;
  o.filters = std::vector<std::string>{call.save ? "Current Files" : "Available Files", call.pattern};
  int flags = call.save ? 0xA : 0x1008;
  o.flags = &flags;
  o.directory = call.directory;
  // "*.ves" proposes "ves".
  o.extension = call.pattern.size() > 2 ? call.pattern.substr(2, 3) : std::string();
  // A failure (a path longer than the field) is reported in the error
  // box; Cancel says nothing.
  const bool ok = call.save ? get_save_file_name(name, o) : get_open_file_name(name, o);
  if (!ok) return false;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  call.name = name;
  return true;
}

}  // namespace vk::tessel

namespace vk::tessel {

int ToolkitUi::panel(PanelCall& call) { return runner_ ? runner_(call, *this) : HeadlessUi::panel(call); }

int ToolkitUi::item_dialog(ItemDialogCall& call) {
  Module& m = module();
  if (call.item_gap) m.item_gap = *call.item_gap;
  if (call.default_item_height) m.default_item_height = *call.default_item_height;
  // The dialog brush: the program's, else one of the dialog colour, made
  // once and kept while the colour stays.
  std::uint32_t brush = call.background_brush;
  if (brush == 0) {
    if (brush_ == 0 || brush_colour_ != call.background_colour) {
      brush_ = ts::create_brush(call.background_colour);
      brush_colour_ = call.background_colour;
    }
    brush = brush_;
  }
  std::uint32_t edit_font = 0;
  const bool arial = std::any_of(call.items.begin(), call.items.end(),
                                 [](const DialogItem& it) { return it.font == DialogItem::Font::arial10; });
  if (std::any_of(call.items.begin(), call.items.end(),
                  [](const DialogItem& it) { return it.font == DialogItem::Font::system; })) {
    SelectFontArgs f;
    f.points = 7;
    edit_font = select_font(f);
  }
  if (arial) {
    // The font of the dialog before goes when the next is made.
    if (arial_font_ != 0) ts::delete_object(arial_font_);
    SelectFontArgs f;
    f.name = "ARIAL";
    f.points = 10;
    arial_font_ = select_font(f);
  }
  std::vector<dialog_t> items(call.items.size());
  for (std::size_t k = 0; k < items.size(); ++k) {
    const DialogItem& it = call.items[k];
    DialogItemArgs a;
    a.kind = it.kind;
    if (it.id != 0) a.id = it.id;
    a.x = it.x;
    a.y = it.y;
    a.width = it.width;
    a.height = it.height;
    a.text = it.text;
    a.value_text = it.value_text;
    a.state = it.state;
    if (it.font == DialogItem::Font::system) a.font = edit_font;
    if (it.font == DialogItem::Font::arial10) a.font = arial_font_;
    if (it.coloured) {
      a.background_brush = brush;
      a.text_colour = it.text_colour;
    }
    set_dialog_item(items[k], a);
  }
  DialogBoxArgs d;
  d.title = call.title;
  d.x = call.x;
  d.y_du = call.y;
  d.width = call.width;
  d.height = call.height;
  d.background_brush = brush;
  const int answer = static_cast<int>(dialog_box(items, d));
  for (std::size_t k = 0; k < items.size(); ++k) {
    call.items[k].state = items[k].state;
    call.items[k].value_text = std::string(items[k].value_text.rtrim());
  }
  return answer;
}

int ToolkitUi::pop_menu(const std::vector<int>& ids, const std::vector<std::string>& captions, int side) {
  const std::size_t n = std::min(ids.size(), captions.size());
  if (n == 0) return 0;
  std::vector<MenuItem> menu(n);
  for (std::size_t k = 0; k < n; ++k) {
    MenuItemArgs a;
    a.text = captions[k].substr(0, std::min<std::size_t>(captions[k].size(), 70));
    a.help = std::string();
    a.id = ids[k];
    set_menu_item(menu[k], a);
  }
  PopUpMenuArgs p;
  p.x = side == 1 ? 0.98f : 0.1f;
  p.y = 0.15f;
  const int choice = pop_up_menu(menu, p);
  destroy_menu(menu);
  return choice;
}

}  // namespace vk::tessel
