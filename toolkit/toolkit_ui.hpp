// The windowed program's port, as far as the toolkit alone can serve it:
// boxes and questions in the toolkit's message box, the caption on the main
// window, status fields 3 to 5 on the main window's status bar, the open
// and save file dialogs and the colour chooser as the toolkit's, boxes,
// brushes and text windows on the main window, and the message pump.
// Panels and menus are logged as the headless port does until the toolkit
// has them; the drawing calls, the please-wait dialogs and printing, which
// need the program's drawing context and settings, are the windowed
// program's own port (derived from this one).
#pragma once

#include "platform/ui_port.hpp"

namespace vk::tessel {

class ToolkitUi : public HeadlessUi {
 public:
  ToolkitUi() { echo = false; }
  void error_box(std::string_view caption, std::string_view text) override;
  void info_box(std::string_view caption, std::string_view text) override;
  bool yes_no(std::string_view caption, std::string_view text, bool default_yes) override;
  // The toolkit's message box with that style, owned by the main window.
  int message(std::string_view caption, std::string_view text, int style) override;
  void caption(std::string_view text) override;
  void status(int field, std::string_view text) override;
  // Open: one filter "Available Files" with the pattern, the file must
  // exist; save: "Current Files", overwriting asked; both leave the
  // current directory alone and propose the pattern's extension.
  bool file_dialog(FileDialogCall& call) override;
  std::int64_t choose_colour(std::string_view title, bool parent_main) override;
  std::uint32_t box_open(const BoxCall& call) override;
  void box_close(std::uint32_t box) override;
  std::uint32_t solid_brush(std::uint32_t colour) override;
  void main_background(std::uint32_t brush) override;
  bool save_main_picture(std::string_view path) override;
  // A secondary window with paint code 0x6800 (the file as scrolling text
  // with both scroll bars).
  std::uint32_t text_window(const TextWindowCall& call) override;
  void close_window(std::uint32_t window) override;
  bool pump() override;
};

}  // namespace vk::tessel
