// What the common dialogs share: their templates built in memory, the
// hook around their procedures and the one extended error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/win_commdlg.hpp"

namespace vk::win::detail {

// The error CommDlgExtendedError answers (kept with the print dialogs').
void set_dialog_error(DWORD code);

// A common dialog's template built control by control (dialog units): a
// centred modal frame in 8-point Arial, every item a child.
class DialogBuilder {
 public:
  DialogBuilder(std::string title, int cx, int cy);
  // class_atom 0x80 button ... 0x85 combo box, or 0 with class_name.
  void add(ATOM class_atom, DWORD style, int x, int y, int cx, int cy, int id, const std::string& title = {},
           const std::string& class_name = {});
  std::vector<std::uint8_t> bytes() const;

 private:
  DialogTemplate t_;
};
constexpr ATOM kButtonAtom = 0x80, kEditAtom = 0x81, kStaticAtom = 0x82, kListAtom = 0x83, kComboAtom = 0x85;

// A dialog's OK and Cancel commands: Cancel ends the dialog, OK ends it
// when `accept` takes the values shown.  True when `id` was one of them.
template <typename Accept>
bool ok_or_cancel(HWND h, int id, Accept&& accept) {
  if (id == IDCANCEL) {
    EndDialog(h, IDCANCEL);
    return true;
  }
  if (id != IDOK) return false;
  if (accept()) EndDialog(h, IDOK);
  return true;
}

// Runs a modal common dialog: the hook (may be empty) sees each message
// first; WM_INITDIALOG reaches it after `proc`.  The dialog's result, -1
// when it could not be made.
LRESULT run_common_dialog(const DialogBuilder& t, HWND owner, DLGPROC proc, const COMMDLGHOOKPROC& hook,
                          LPARAM init);

}  // namespace vk::win::detail
