// The dialog engine: the dialog item record, the in-memory template built
// from the items, the dialog procedure that sets every control from its
// item, hands control notifications to the items' procedures with an
// event code and copies the values back, the modeless list, and the edit
// procedure that makes Enter validate a field and press the default
// button.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/ftext.hpp"
#include "platform/win/win.hpp"
#include "toolkit/windows/window_record.hpp"

namespace vk::ts {

struct dialog_t;
// An item procedure: (dialog window, the dialog's items, 1-based index of
// the item); where a verdict is asked, 0 rejects the value.
using DialogProcedure = std::function<int(HWND, std::span<dialog_t>, int)>;

// Event codes an item's procedures read in `event_code`.
constexpr int kEventInitialise = 0x400, kEventChanged = 0x800, kEventValidate = 0x1000,
              kEventAccepted = 0x2000, kEventRejected = 0x400800, kEventRestored = 0x800000,
              kEventDoubleClick = 0x8000, kEventSpinner = 0x200, kEventMultiLineEnter = 0x10000;
// The dialog window procedure's events.
constexpr unsigned kDialogInitialised = 0x408, kDialogClosing = 0x409, kDialogClosed = 0x40A;
// The private message of a deferred change (wParam: the item's 0-based index).
constexpr unsigned kDeferredChange = 0x4C8;

// One dialog item, owned by the caller; texts blank-padded.
struct dialog_t {
  double double_value = 0, double_max = 0, double_min = 0, double_increment = 0;
  int kind = 0;
  std::uint32_t style = 0, flags = 0;
  int data_type = 0;
  int id = 0;
  int position = 0;
  int control_class = 0;
  int x = 0, y = 0, width = 0, height = 0;
  int value_length = 0;
  int list_entry_stride = 0, list_count = 0, list_source_stride = 0;
  std::vector<char> list_items;      // slots of list_entry_stride bytes, each zero-terminated
  std::vector<int> selection_flags;  // one per entry of a list box
  int state = 0;
  float real_value = 0;
  int int_max = 0, int_min = 0, int_increment = 0;
  float real_max = 0, real_min = 0, real_increment = 0;
  int event_code = 0;
  int procedure_lock = 0;
  DialogProcedure callback, user_callback;
  std::int32_t type_tag = 0;
  std::uint32_t font = 0, background_brush = 0, background_colour = 0, text_colour = 0, image = 0;
  int bound_count = 0;
  char* bound_data = nullptr;  // the caller's text variable of bound_length characters
  int bound_stride = 0, bound_length = 0;
  int spreadsheet_index = 0, cell_row = 0, reserved = 0;
  Ftext<256> text, value_text;
  Ftext<16> format;

  // Entry i (0-based) of the list copy.
  std::string_view list_entry(int i) const;
};

// ---- the template ---------------------------------------------------------------------

// A template being written: `bytes` is allocated with exactly the size the
// header and the items need, and a write never goes past it (`excess`
// counts what would have).
struct DialogTemplate {
  std::vector<std::uint8_t> bytes;
  std::size_t position = 0;
  std::size_t excess = 0;
  int controls = 0;
};

struct SetDialogArgs {
  std::string title;
  std::optional<float> x, y;       // portions of the parent's client area
  std::optional<int> x_du, y_du;   // dialog units, for a coordinate without a portion
  int width = 0, height = 0;
  int item_count = 0;
  bool modeless = false;
  HWND parent;
  std::optional<std::uint32_t> style;
  std::uint32_t font = 0;
};
// The bytes of the header and of one item entry (item entries start on
// 4-byte boundaries).
std::size_t dialog_header_size(std::string_view title, std::uint32_t font);
std::size_t dialog_item_size(const dialog_t& item);
// Allocates the header and `item_bytes` more, writes the header; false on
// failure ("Invalid font in DIALOG_BOX").
bool c_set_dialog(const SetDialogArgs& a, std::size_t item_bytes, DialogTemplate& t, int* stat = nullptr);
void c_dialog_item(const dialog_t& item, DialogTemplate& t);

struct RunDialogArgs {
  HWND parent;
  bool modeless = false;
  std::uint32_t background_brush = 0, text_colour = 0, font = 0;
  WindowProcedure window_procedure;
};
// Modal: the closing id (0 when the dialog cannot be opened); modeless:
// the dialog window's id (0 on failure).
std::intptr_t c_dialog_box(DialogTemplate& t, std::span<dialog_t> items, const RunDialogArgs& a, int* stat = nullptr);
vk::win::LRESULT TSDialogProc(HWND dialog, vk::win::UINT message, vk::win::WPARAM w, vk::win::LPARAM l);

// ---- items and controls ---------------------------------------------------------------------

bool init_dialog_item(HWND control, HWND dialog, std::span<dialog_t> items, int index, bool focus_taken, bool update,
                      int* stat = nullptr);
void c_update_dialog_item(dialog_t& item, HWND dialog, std::optional<std::uint32_t> flags, int* stat = nullptr);
void set_dialog_data(HWND dialog, std::span<dialog_t> items);
void SetDialogItemData(HWND control, std::span<dialog_t> items, int index);
void SetDialogControlText(HWND control, std::span<dialog_t> items, int index);
int FindDialogID(std::span<const dialog_t> items, int id);  // 0-based, -1 none
int c_find_dialog_id(std::span<const dialog_t> items, int id);  // 1-based, 0 none
HWND GetDialoghWnd(HWND dialog, const dialog_t& item);
HWND get_dialog_item_window(HWND dialog, const dialog_t& item, int* stat = nullptr);
int GetControlClass(int kind);
std::string GetControlClassName(int kind);
int control_class_length(int kind);
// Copies the entries trimmed and zero-terminated into slots of
// entry_length + 1 bytes (and zeroed flags for a list box).
void c_list_box(const std::vector<std::string>& entries, int entry_length, dialog_t& item, int* stat = nullptr);
void c_get_list_select(const dialog_t& item, int* flags, int n, int* stat = nullptr);

bool LockDialogProc(std::span<dialog_t> items, int index);
void UnlockDialogProc(std::span<dialog_t> items, int index);
int CallDialogProc(HWND dialog, std::span<dialog_t> items, int index);
bool LockDialogProc2(std::span<dialog_t> items, int index);
void UnlockDialogProc2(std::span<dialog_t> items, int index);
int CallDialogProc2(HWND dialog, std::span<dialog_t> items, int index);
int ts_call_dialog_proc(HWND dialog, std::span<dialog_t> items, int index1);

// The dialog and its items behind a control (false when it is in no
// toolkit dialog).
bool GetDialogData(HWND control, HWND& dialog, std::span<dialog_t>& items, int& index);
bool EnterKeyEditCallback(std::span<dialog_t> items, int index, HWND dialog, HWND control);

// ---- modeless dialogs and the edit procedure --------------------------------------------

void NewModeless(HWND dialog);
bool FindModeless(HWND dialog);
void DeleteModeless(HWND dialog);
int modeless_count();
int modeless_allocated();
// The active modeless dialog (the message loops offer it every message).
HWND& CurrentModeless();

void EnsureEditProc();
vk::win::LRESULT TSEditProc(HWND edit, vk::win::UINT message, vk::win::WPARAM w, vk::win::LPARAM l);

// Timers on the main window (the id reaches the application as a command)
// and a sleep.
void set_timer(float seconds, int id, int* stat = nullptr);
void destroy_timer(int id, int* stat = nullptr);
void sleep(float seconds);

// Everything back to the state before the first dialog, mouse events
// included (tests).
void reset_dialogs();

}  // namespace vk::ts
