// The windowed program's port, as far as the toolkit alone can serve it:
// boxes and questions in the toolkit's message box, the caption on the main
// window, status fields 3 to 5 on the main window's status bar, the open
// and save file dialogs and the colour chooser as the toolkit's, boxes,
// brushes and text windows on the main window, and the message pump; item
// dialogs as toolkit dialogs and the pop-up menu as the toolkit's; panels
// through the panel runner the program installs (the panel engines, which
// lay a panel out and show it as an item dialog of this port).  The drawing
// calls, the please-wait dialogs and printing, which need the program's
// drawing context and settings, are the windowed program's own port
// (derived from this one).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ui_port.hpp"

namespace vk::tessel {

class ToolkitUi : public HeadlessUi {
 public:
  using PanelRunner = std::function<int(PanelCall&, UiPort&)>;
  ToolkitUi() { echo = false; }
  // Panels go to the runner; without one they answer as the headless port.
  void set_panel_runner(PanelRunner runner) { runner_ = std::move(runner); }
  int panel(PanelCall& call) override;
  // The items set up as toolkit dialog items (the edit font the stock
  // system font, the ARIAL fonts made anew for each dialog that asks for them) and
  // run modal at call.x of the main window's width and call.y dialog units
  // on the dialog brush; the answer as the toolkit gives it.
  int item_dialog(ItemDialogCall& call) override;
  // A toolkit pop-up menu at x 0.98 of the screen's width for side 1, 0.1
  // otherwise, and y 0.15.
  int pop_menu(const std::vector<int>& ids, const std::vector<std::string>& captions, int side) override;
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

 protected:
  // A picture window that a panel may stand beside (the pressure viewers):
  // while a panel runs, the picture takes no input, so a window manager
  // that hands it the focus (it was mapped last) has the focus handed back
  // to the panel, which it raises above the picture.
  void keep_behind_panels(std::uint32_t window);

 private:
  PanelRunner runner_;
  std::vector<std::uint32_t> pictures_;
  std::array<std::uint32_t, 4> arial_fonts_{};  // ARIAL 10, 8, 10 bold, 12 bold
};

}  // namespace vk::tessel
