// The combo box's procedures for the whole class: Enter in a combo box of
// a toolkit dialog validates its item as Enter in an edit field does (the
// item's first procedure with 0x1000; a rejected value keeps the focus in
// the box), and only an accepted value presses the dialog's default
// button.  With the list down, Enter only takes the list up.
#pragma once

#include "platform/win/win.hpp"
#include "toolkit/windows/window_record.hpp"

namespace vk::ts {

// Once per run: hidden "ComboBox" and "ComboLBox" windows titled "Hidden"
// have their class procedures replaced by TSComboBoxProc and
// TSComboLBoxProc; failures "Unable to subclass the ComboBox class",
// "Unable to subclass the ComboLBox class".
void EnsureComboBoxProc(int* stat = nullptr);
// Nothing while the hidden windows exist (the replacement lasts the run).
void DestroyComboBoxProc();
vk::win::LRESULT TSComboBoxProc(HWND combo, vk::win::UINT message, vk::win::WPARAM w, vk::win::LPARAM l);
vk::win::LRESULT TSComboLBoxProc(HWND list, vk::win::UINT message, vk::win::WPARAM w, vk::win::LPARAM l);
// The edit field of a drop-down combo box: Enter there is the combo box's
// (the edit procedure's hook).  True when it took the message.
bool combo_edit_procedure(HWND edit, const vk::win::WNDPROC& previous, vk::win::UINT message, vk::win::WPARAM w,
                          vk::win::LPARAM l, vk::win::LRESULT& result);

}  // namespace vk::ts
