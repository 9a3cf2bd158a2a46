// The module layer's dialogs: setting up dialog items, laying them out and
// running them, changing and reading them while they run, the numeric
// fields' scan procedures and range checks, and the Modify/Restore box.
//
// Every argument but the item (or the items) is optional: an absent one
// takes its documented default or, for an item set with `keep`, leaves the
// field as it is.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/win.hpp"
#include "toolkit/windows/dialog.hpp"

namespace vk::tessel {

using ts::dialog_t;
using vk::win::HWND;

// Item kinds.
enum DialogItemKind : int {
  DLG_OK = 1, DLG_CANCEL = 2, DLG_ABORT = 3, DLG_RETRY = 4, DLG_IGNORE = 5, DLG_YES = 6, DLG_NO = 7,
  DLG_GROUPBOX = 8, DLG_PUSHBUTTON = 9, DLG_DEFPUSHBUTTON = 10, DLG_RADIOBUTTON = 11, DLG_CHECKBOX = 12,
  DLG_EDIT = 15, DLG_LISTBOX = 16, DLG_COMBOBOX = 17, DLG_STATIC = 20, DLG_FRAME = 21, DLG_RECTANGLE = 22,
  DLG_UPDOWN = 23, DLG_TRACKBAR = 24, DLG_PROGRESS = 25, DLG_SCROLLBAR = 26, DLG_SPREADSHEET = 27
};
// Data types of edit items (bit 0x10000 adds a spinner).
constexpr int kDataInteger = 1, kDataHex = 2, kDataReal = 16, kDataDouble = 32, kDataCharacter = 64,
              kDataCallback = 128, kDataSpinner = 0x10000;

struct DialogItemArgs {
  std::optional<int> kind{};
  std::optional<std::uint32_t> flags{};
  std::optional<std::string> text{}, value_text{};
  std::optional<int> id{}, state{}, x{}, y{}, width{}, height{};
  std::optional<std::vector<std::string>> list{};
  int list_length = 0;  // the text length of the list's entries (0: the longest entry)
  ts::DialogProcedure callback{};
  std::optional<std::uint32_t> font{};
  std::optional<int> data_type{}, int_max{}, int_min{}, int_increment{};
  std::optional<float> real_value{}, real_max{}, real_min{}, real_increment{};
  std::optional<double> double_value{}, double_max{}, double_min{}, double_increment{};
  std::optional<std::string> format{};
  std::optional<std::uint32_t> background_brush{}, text_colour{}, icon{}, bitmap{}, style{};
  char* bound_text = nullptr;
  int bound_length = 0;
  std::optional<bool> keep{};
};
// The item set from the arguments: every field not given back to its
// default (kind 9, a push button), or with `keep` left as it is; fresh
// memory (no record tag) is always set whole.
void set_dialog_item(dialog_t& item, const DialogItemArgs& a = {}, int* stat = nullptr);

struct DialogBoxArgs {
  std::optional<std::string> title{};
  HWND parent{};
  std::optional<float> x{}, y{};
  std::optional<int> x_du{}, y_du{}, width{}, height{}, modeless{};
  std::optional<std::uint32_t> font{};
  std::optional<int> style{};
  std::optional<std::uint32_t> background_brush{}, text_colour{};
  ts::WindowProcedure window_procedure{};
};
// Modal: the closing id (1024 + position for an automatic id), 0 when the
// dialog cannot be built or opened; modeless: the dialog window's id.
std::intptr_t dialog_box(std::span<dialog_t> items, const DialogBoxArgs& a = {}, int* stat = nullptr);
// The layout alone (positions, automatic groups, ids): the dialog's
// extent in dialog units, as dialog_box computes it before building the
// template.
struct DialogLayout {
  int width = 0, height = 0;
  int controls = 0;
  std::size_t template_size = 0;
};
DialogLayout layout_dialog(std::span<dialog_t> items, int* stat = nullptr);

// One item alone as a modeless child dialog of the parent (the main
// window), at position 1 with id 1024 when it has none; the dialog window,
// null when it cannot be made.
HWND dialog_one_item(dialog_t& item, HWND parent = {}, std::optional<float> x = {}, std::optional<float> y = {},
                     std::optional<int> x_du = {}, std::optional<int> y_du = {},
                     std::optional<std::uint32_t> background_brush = {},
                     std::optional<std::uint32_t> text_colour = {}, int* stat = nullptr);
// False when the user chose "&Modify".
bool modify_restore_box(HWND parent, std::string_view title, std::string_view message);
// The table of dialogs kept by the caller: an entry (from 1) for the items,
// the entry given up, and how many are held.
int save_dialog(std::span<dialog_t> items, int* stat = nullptr);
void delete_save_dialog(int entry);
int saved_dialog_count();

// ---- values and updates ------------------------------------------------------------------------

struct UpdateItemArgs {
  HWND dialog{};
  std::optional<std::uint32_t> flags{};
  std::optional<std::string> text{}, value_text{};
  std::optional<int> state{};
  std::optional<std::vector<std::string>> list{};
  int list_length = 0;
  ts::DialogProcedure callback{};
  std::optional<std::uint32_t> font{};
  std::optional<int> data_type{}, int_max{}, int_min{}, int_increment{};
  std::optional<float> real_value{}, real_max{}, real_min{}, real_increment{};
  std::optional<double> double_value{}, double_max{}, double_min{}, double_increment{};
  std::optional<std::string> format{};
  std::optional<std::uint32_t> background_brush{}, text_colour{}, icon{}, bitmap{};
  std::optional<std::uint32_t> update_flags{};
  HWND window{};
};
// The fields given changed (a state clears the value text), the update
// flags' enabling and showing applied, and the control in the dialog
// refreshed when the dialog runs.
void update_dialog_item_s(dialog_t& item, const UpdateItemArgs& a = {}, int* stat = nullptr);
// The same for the item at the position (from 1) or with the id ("Can't
// find ID in update_dialog_item"); the first item when neither is given.
void update_dialog_item_a(std::span<dialog_t> items, std::optional<int> position, std::optional<int> id,
                          const UpdateItemArgs& a = {}, int* stat = nullptr);
// The item's list copy (ts::c_list_box): each entry without trailing
// blanks, cut to entry_length characters.
void set_list_box(const std::vector<std::string>& list, int entry_length, dialog_t& item, int* stat = nullptr);
// The item's data type with its scan procedure and format (the type's own
// when none is given).
void set_dialog_item_custom(dialog_t& item, int data_type, std::optional<std::string> format = {});

struct DialogValue {
  std::string* text = nullptr;
  int* int_value = nullptr;
  float* real_value = nullptr;
  double* double_value = nullptr;
  std::vector<int>* list_select = nullptr;
};
// The values of the item at the position or with the id ("Can't find ID in
// get_dialog_value") into the places given: its value text, state, real
// and double values, and a list box's selection flags.
void get_dialog_value(std::span<const dialog_t> items, std::optional<int> position, std::optional<int> id,
                      const DialogValue& out, int* stat = nullptr);
// One of them as the answer (0 or empty when the item is not found).
int get_dialog_integer(std::span<const dialog_t> items, std::optional<int> position = {}, std::optional<int> id = {},
                       int* stat = nullptr);
float get_dialog_real(std::span<const dialog_t> items, std::optional<int> position = {}, std::optional<int> id = {},
                      int* stat = nullptr);
double get_dialog_double(std::span<const dialog_t> items, std::optional<int> position = {},
                         std::optional<int> id = {}, int* stat = nullptr);
std::string get_dialog_text(std::span<const dialog_t> items, std::optional<int> position = {},
                            std::optional<int> id = {}, int* stat = nullptr);

// ---- numeric fields ---------------------------------------------------------------------------

// The scan procedures of the item at `index` (from 1) by its event code:
// at the start the stored value written into the text; a spinner step
// from the value shown, held to the range with a beep; a keystroke that
// breaks the number taken back (a beep); at validation the range check.
// 1 to go on, 0 to keep the dialog open.  Characters need no scan (1).
int dlg_scan_integer(HWND dialog, std::span<dialog_t> items, int index);
int dlg_scan_hex(HWND dialog, std::span<dialog_t> items, int index);
int dlg_scan_real(HWND dialog, std::span<dialog_t> items, int index);
int dlg_scan_double(HWND dialog, std::span<dialog_t> items, int index);
int dlg_scan_character(HWND dialog, std::span<dialog_t> items, int index);
// A value read (status 0) within the item's range is stored, true;
// otherwise the Modify/Restore question ("Conversion Error", "Range Check
// Error" with the limit): Restore writes the stored value back (true),
// Modify leaves the limit in the text (false).
bool check_integer_range(HWND dialog, int status, dialog_t& item, int value);
bool check_real_range(HWND dialog, int status, dialog_t& item, float value);
bool check_double_range(HWND dialog, int status, dialog_t& item, double value);
// The older checks: a message box instead of the question, the limit
// stored for a value out of range; true only for a value within it.
bool old_check_integer_range(HWND dialog, int status, dialog_t& item, int value);
bool old_check_real_range(HWND dialog, int status, dialog_t& item, float value);
bool old_check_double_range(HWND dialog, int status, dialog_t& item, double value);
// Whether the item's text so far can still become a real number: blanks,
// a sign, digits, a point, digits, an exponent letter (e or d), a sign,
// digits, then only blanks.
bool real_syntax_ok(const dialog_t& item);
// The spinner's step in an event code's low 9 bits, -256 to 255.
int updown_increment(int event_code);
// The edit formats and reading forms of the fields: "(iW.M)", "(zW.M)",
// "(gW.D)", "(a)"; a text of exactly W characters (asterisks when the
// value does not fit), empty for a format that does not suit the value.
std::string write_integer(int value, std::string_view format);
std::string write_real(double value, std::string_view format);
// Reading: blanks ignored, all blank is zero; nullopt for a read failure.
std::optional<int> read_integer_field(std::string_view text);      // (I30)
std::optional<int> read_hex_field(std::string_view text);          // (z20), at most 8 significant digits
std::optional<double> read_real_field(std::string_view text);      // (g30.0)

}  // namespace vk::tessel
