#include "toolkit/toolkit_ui.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "toolkit/file_dialogs.hpp"
#include "toolkit/tessel.hpp"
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
}

bool ToolkitUi::pump() { return ts::process_messages(); }

}  // namespace vk::tessel
