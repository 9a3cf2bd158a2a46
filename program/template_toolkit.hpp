// The fields of template_module (shell/template_module.hpp) that are
// toolkit records: the menu tree, the drawing contexts, the status items
// and the please-wait dialogs' items.  They live beside the windowed
// program that uses them; template_module keeps the plain fields, and
// the two together are the shell's one record.
#pragma once

#include <cstdint>
#include <list>

#include "base/array1.hpp"
#include "toolkit/tessel.hpp"
#include "toolkit/windows/ups.hpp"

namespace vk {

// A please-wait dialog and its text item, which the toolkit reads while
// the dialog is open: it stays in place until the dialog closes.
struct WaitItem {
  tessel::dialog_t item;
  std::uint32_t dialog = 0;
};

struct TemplateToolkit {
  // The menu tree: records 1-15 the menu bar, every submenu a slice.
  Array1<tessel::MenuItem, 128> menu_items;
  // All screen drawing, recording and printing of the shell.
  ts::Ups drawing_context;
  // The lower message box's text.
  ts::Ups text_box_context;
  // The main window's status bar.
  Array1<tessel::StatusItem, 5> status_items;
  // The open please-wait dialogs, oldest first.
  std::list<WaitItem> wait_items;
};

extern TemplateToolkit template_toolkit;

}  // namespace vk
