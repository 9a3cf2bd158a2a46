#include "toolkit/toolkit_ui.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "toolkit/file_dialogs.hpp"
#include "toolkit/tessel.hpp"
#include "toolkit/windows/autopaint.hpp"
#include "toolkit/windows/bitmaps.hpp"
#include "toolkit/windows/common_dialogs.hpp"
#include "toolkit/windows/services.hpp"
#include "toolkit/windows/window_procedure.hpp"

namespace vk::tessel {

void ToolkitUi::error_box(std::string_view caption, std::string_view text) { message(caption, text, kBoxStop); }

void ToolkitUi::info_box(std::string_view caption, std::string_view text) { message(caption, text, kBoxInformation); }

bool ToolkitUi::yes_no(std::string_view caption, std::string_view text, bool default_yes) {
  // Yes/No with the question mark; the second button is the default when
  // the caller's default answer is No.
  return message(caption, text, default_yes ? kBoxYesNo : kBoxYesNoNoDefault) == kAnswerYes;
}

int ToolkitUi::message(std::string_view caption, std::string_view text, int style) {
  return message_box(text, MessageBoxArgs{std::string(caption), style, {}});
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
  name = padded(name, 255);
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
  name = rtrim(name);
  call.name = name;
  return true;
}

std::int64_t ToolkitUi::choose_colour(std::string_view title, bool parent_main) {
  return ts::choose_color(parent_main ? ts::get_main_hwnd() : vk::win::HWND{}, std::string(title));
}

std::uint32_t ToolkitUi::box_open(const BoxCall& call) {
  BoxDefinition d;
  d.x = call.x;
  d.y = call.y;
  d.width = call.right;
  d.height = call.bottom;
  if (call.brush != 0) d.background_brush = call.brush;
  return define_box(ts::get_main_hwnd(), d);
}

void ToolkitUi::box_close(std::uint32_t box) {
  if (ts::box_exists(box)) destroy_box(box);
}

std::uint32_t ToolkitUi::solid_brush(std::uint32_t colour) { return ts::create_brush(colour); }

void ToolkitUi::main_background(std::uint32_t brush) {
  const vk::win::HWND main = ts::get_main_hwnd();
  if (!vk::win::IsWindow(main)) return;
  ts::RedefineArgs a;
  a.background_brush = brush;
  redefine_window(main, a);
}

bool ToolkitUi::save_main_picture(std::string_view path) {
  const vk::win::HWND main = ts::get_main_hwnd();
  if (!vk::win::IsWindow(main)) return false;
  int stat = 0;
  ts::LoadBitmapArgs a;
  a.window = main;
  const std::uint32_t bitmap = ts::load_bitmap(a, &stat);
  if (bitmap == 0 || stat != 0) return false;
  const std::uint32_t dib = ts::bitmap_to_dib(bitmap, nullptr, nullptr, &stat);
  const bool ok = dib != 0 && stat == 0 && ts::save_dib(dib, path, &stat) && stat == 0;
  if (dib != 0) vk::win::GlobalFree(vk::win::HGLOBAL{dib});
  ts::delete_object(bitmap);
  return ok;
}

std::uint32_t ToolkitUi::text_window(const TextWindowCall& call) {
  WindowArgs a;
  a.title = call.title;
  a.x = call.x;
  a.y = call.y;
  a.width = call.width;
  a.height = call.height;
  a.paint_code = 0x6800;
  if (!call.file.empty()) a.scroll_file = call.file;
  if (call.brush != 0) a.background_brush = call.brush;
  if (call.owned) a.parent = ts::get_main_hwnd();
  return create_window(a).id;
}

void ToolkitUi::close_window(std::uint32_t window) {
  const vk::win::HWND w{window};
  if (ts::window_exists(w)) ts::destroy_window(w);
  std::erase(pictures_, window);
}

void ToolkitUi::keep_behind_panels(std::uint32_t window) {
  if (window != 0) pictures_.push_back(window);
}

bool ToolkitUi::pump() { return ts::process_messages(); }

}  // namespace vk::tessel

namespace vk::tessel {

int ToolkitUi::panel(PanelCall& call) { return runner_ ? runner_(call, *this) : HeadlessUi::panel(call); }

int ToolkitUi::item_dialog(ItemDialogCall& call) {
  Module& m = module();
  if (call.item_gap) m.item_gap = *call.item_gap;
  if (call.default_item_height) m.default_item_height = *call.default_item_height;
  // The dialog brush: the program's, else one of the dialog colour made
  // for this dialog.
  const std::uint32_t own_brush = call.background_brush == 0 ? ts::create_brush(call.background_colour) : 0;
  const std::uint32_t brush = call.background_brush != 0 ? call.background_brush : own_brush;
  std::uint32_t edit_font = 0;
  if (std::any_of(call.items.begin(), call.items.end(),
                  [](const DialogItem& it) { return it.font == DialogItem::Font::system; })) {
    SelectFontArgs f;
    f.points = 7;
    edit_font = select_font(f);
  }
  // The ARIAL fonts the items ask for, made anew for each dialog; the
  // fonts of the dialog before go when the next are made.
  struct Arial {
    DialogItem::Font font;
    int points;
    bool bold;
  };
  constexpr Arial kArial[] = {{DialogItem::Font::arial10, 10, false},
                              {DialogItem::Font::arial8, 8, false},
                              {DialogItem::Font::arial10_bold, 10, true},
                              {DialogItem::Font::arial12_bold, 12, true}};
  static_assert(std::size(kArial) == std::tuple_size_v<decltype(arial_fonts_)>);
  for (std::size_t k = 0; k < std::size(kArial); ++k) {
    if (std::none_of(call.items.begin(), call.items.end(),
                     [&](const DialogItem& it) { return it.font == kArial[k].font; }))
      continue;
    if (arial_fonts_[k] != 0) ts::delete_object(arial_fonts_[k]);
    SelectFontArgs f;
    f.name = "ARIAL";
    f.points = kArial[k].points;
    if (kArial[k].bold) f.bold = true;
    arial_fonts_[k] = select_font(f);
  }
  const auto font_of = [&](DialogItem::Font font) -> std::uint32_t {
    if (font == DialogItem::Font::system) return edit_font;
    for (std::size_t k = 0; k < std::size(kArial); ++k)
      if (kArial[k].font == font) return arial_fonts_[k];
    return 0;
  };
  std::vector<dialog_t> items(call.items.size());
  for (std::size_t k = 0; k < items.size(); ++k) {
    const DialogItem& it = call.items[k];
    // The texts made with the arguments rather than assigned after: an
    // assignment to an empty optional string is read by GCC's flow
    // analysis (at -O2 under the sanitizers) as a use of unset memory.
    DialogItemArgs a{.kind = it.kind,
                     .text = it.text,
                     .value_text = it.value_text,
                     .state = it.state,
                     .x = it.x,
                     .y = it.y,
                     .width = it.width,
                     .height = it.height};
    if (it.id != 0) a.id = it.id;
    if (!it.list.empty()) a.list = it.list;
    if (const std::uint32_t font = font_of(it.font); font != 0) a.font = font;
    if (it.flags != 0) a.flags = it.flags;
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
  if (call.y_portion > 0.0f) d.y = call.y_portion;
  d.width = call.width;
  d.height = call.height;
  d.background_brush = brush;
  // The pictures beside the panel take no input while it runs (as its
  // owner takes none): the focus stays with the panel, above them.
  std::erase_if(pictures_, [](std::uint32_t w) { return !ts::window_exists(vk::win::HWND{w}); });
  std::vector<vk::win::HWND> held;
  for (const std::uint32_t w : pictures_)
    if (vk::win::IsWindowEnabled(vk::win::HWND{w})) {
      vk::win::EnableWindow(vk::win::HWND{w}, false);
      held.push_back(vk::win::HWND{w});
    }
  const int answer = static_cast<int>(dialog_box(items, d));
  for (const vk::win::HWND w : held)
    if (ts::window_exists(w)) vk::win::EnableWindow(w, true);
  if (own_brush != 0) ts::delete_object(own_brush);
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
