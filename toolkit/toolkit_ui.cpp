#include "toolkit/toolkit_ui.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "toolkit/file_dialogs.hpp"
#include "toolkit/tessel.hpp"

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

}  // namespace vk::tessel
