// The combo box's class procedures: Enter validates a dialog's combo item.
#include "toolkit/windows/combo_procedure.hpp"

#include <span>

#include "toolkit/windows/dialog.hpp"
#include "toolkit/windows/errors.hpp"

namespace vk::ts {

using namespace vk::win;

namespace {

struct ComboState {
  HWND combo_hidden, list_hidden;
  WNDPROC combo_proc, list_proc;
};
ComboState& S() {
  static ComboState s;
  return s;
}

bool enter_key(const MSG* m) { return m != nullptr && m->message == WM_KEYDOWN && m->wParam == VK_RETURN; }
bool dropped(HWND combo) { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }

// The combo box of a toolkit dialog with its list up: Enter is its own.
bool dialog_combo(HWND combo, HWND& dialog, std::span<dialog_t>& items, int& index) {
  return GetDialogData(combo, dialog, items, index) && !dropped(combo);
}

// Enter in the combo box (focus in the box or in its edit field): the item
// is validated; only an accepted value presses the default button (else
// OK), as Enter in an edit field does.
void enter(HWND combo, HWND dialog, std::span<dialog_t> items, int index) {
  items[static_cast<std::size_t>(index)].event_code = kEventValidate;
  if (!EnterKeyEditCallback(items, index, dialog, combo)) return;
  int id = IDOK;
  const LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
  if (HIWORD(static_cast<std::uintptr_t>(def)) == DC_HASDEFID) id = LOWORD(static_cast<std::uintptr_t>(def));
  const HWND button = GetDlgItem(dialog, id);
  if (!button || IsWindowEnabled(button))
    SendMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(id & 0xFFFF), static_cast<LPARAM>(button.id));
}

// What the combo box (or its field) answers the dialog manager and does
// with the Return key; false: not its to take.
bool enter_message(HWND combo, HWND target, const WNDPROC& previous, UINT msg, WPARAM w, LPARAM l, LRESULT& result) {
  HWND dialog;
  std::span<dialog_t> items;
  int index = -1;
  if (msg == WM_GETDLGCODE) {
    if (!enter_key(reinterpret_cast<const MSG*>(l)) || !dialog_combo(combo, dialog, items, index)) return false;
    result = CallWindowProcA(previous, target, msg, w, l) | DLGC_WANTALLKEYS;
    return true;
  }
  if (msg != WM_KEYDOWN || w != VK_RETURN || !dialog_combo(combo, dialog, items, index)) return false;
  enter(combo, dialog, items, index);
  result = 0;
  return true;
}

}  // namespace

void EnsureComboBoxProc(int* stat) {
  InitStat(stat);
  ComboState& s = S();
  if (!IsWindow(s.combo_hidden)) {
    s.combo_hidden = CreateWindowExA(0, "ComboBox", "Hidden", 0, 0, 0, 0, 0, {}, {});
    if (!s.combo_hidden) {
      TesselStat(stat, "Unable to subclass the ComboBox class");
      return;
    }
    s.combo_proc = SetClassProc(s.combo_hidden, TSComboBoxProc);
  }
  if (!IsWindow(s.list_hidden)) {
    s.list_hidden = CreateWindowExA(0, "ComboLBox", "Hidden", 0, 0, 0, 0, 0, {}, {});
    if (!s.list_hidden) {
      TesselStat(stat, "Unable to subclass the ComboLBox class");
      return;
    }
    s.list_proc = SetClassProc(s.list_hidden, TSComboLBoxProc);
  }
}

void DestroyComboBoxProc() {}

LRESULT TSComboBoxProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  const WNDPROC previous = S().combo_proc;
  if (LRESULT r = 0; enter_message(h, h, previous, msg, w, l, r)) return r;
  return CallWindowProcA(previous, h, msg, w, l);
}

// The drop list keeps its own behaviour in dialogs.
LRESULT TSComboLBoxProc(HWND h, UINT msg, WPARAM w, LPARAM l) { return CallWindowProcA(S().list_proc, h, msg, w, l); }

bool combo_edit_procedure(HWND edit, const WNDPROC& previous, UINT msg, WPARAM w, LPARAM l, LRESULT& result) {
  if (msg != WM_GETDLGCODE && msg != WM_KEYDOWN) return false;
  const HWND combo = GetParent(edit);
  COMBOBOXINFO info;
  if (!combo || SendMessageA(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)) == 0 || info.hwndItem != edit)
    return false;
  return enter_message(combo, edit, previous, msg, w, l, result);
}

}  // namespace vk::ts
