#include "toolkit/toolkit_ui.hpp"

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

}  // namespace vk::tessel
