// The windowed program's port: boxes and questions in the toolkit's
// message box, the caption on the main window, status fields 3 to 5 on
// the main window's status bar; the open and save file dialogs as the
// toolkit's; panels, menus, drawing calls and the please-wait message are
// logged as the headless port does until the toolkit has them.
#pragma once

#include "platform/ui_port.hpp"

namespace vk::tessel {

class ToolkitUi : public HeadlessUi {
 public:
  ToolkitUi() { echo = false; }
  void error_box(std::string_view caption, std::string_view text) override;
  void info_box(std::string_view caption, std::string_view text) override;
  bool yes_no(std::string_view caption, std::string_view text, bool default_yes) override;
  void caption(std::string_view text) override;
  void status(int field, std::string_view text) override;
  // Open: one filter "Available Files" with the pattern, the file must
  // exist; save: "Current Files", overwriting asked; both leave the
  // current directory alone and propose the pattern's extension.
  bool file_dialog(FileDialogCall& call) override;
};

}  // namespace vk::tessel
