// The main window's menu tree: 128 records in template_toolkit.menu_items,
// records 1-15 the menu bar, every submenu a slice of the same array.  No
// item has an accelerator and none is ever greyed or checked; the help
// text of the highlighted item shows across the status bar.
#pragma once

namespace vk {

// Fills the 128 records.
void tab_main_menu();

}  // namespace vk
