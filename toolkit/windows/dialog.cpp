// The dialog engine of the lower layer.
#include "toolkit/windows/dialog.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <thread>

#include "base/text.hpp"
#include "toolkit/windows/autopaint.hpp"
#include "toolkit/windows/combo_procedure.hpp"
#include "toolkit/windows/errors.hpp"
#include "toolkit/windows/mouse.hpp"
#include "toolkit/windows/range_items.hpp"
#include "toolkit/windows/services.hpp"
#include "toolkit/windows/window_procedure.hpp"
#include "toolkit/windows/spreadsheet.hpp"

namespace vk::ts {

using namespace vk::win;
using namespace vk::win::dlgv;

namespace {

// A dialog's run: made before its window exists, attached at WM_INITDIALOG.
struct DialogRun {
  std::span<dialog_t> items;
  WindowProcedure window_procedure;
  std::uint32_t font = 0, brush = 0, text_colour = 0;
  bool modeless = false;
  bool initialising = false;
  HWND window;
};

struct DialogState {
  std::map<std::uint32_t, DialogRun> pending;  // by serial number, until WM_INITDIALOG
  std::map<std::uint32_t, DialogRun> runs;     // by dialog window
  std::uint32_t serial = 0;
  std::uint32_t back_brush = 0, back_colour = 0;
  std::vector<HWND> modeless;
  int modeless_allocated = 0;
  HWND current_modeless;
  HWND edit_hidden;
  WNDPROC edit_proc;
};
DialogState& D() {
  static DialogState s;
  return s;
}

DialogRun* run_of(HWND h) {
  auto it = D().runs.find(h.id);
  return it == D().runs.end() ? nullptr : &it->second;
}


void call_window_procedure(const DialogRun& r, HWND h, unsigned event) {
  if (r.window_procedure) r.window_procedure(h, event, 0, 0);
}

// The template is written into its buffer of the size its parts need.
TemplateWriter writer(DialogTemplate& t) { return TemplateWriter(t.bytes, t.position, t.excess); }

std::string font_face(std::uint32_t font) {
  LOGFONT lf;
  return font != 0 && GetLogFont(HFONT{font}, lf) ? lf.lfFaceName : std::string();
}

bool font_base_units(std::uint32_t font, int& bx, int& by) {
  HDC dc = GetDC({});
  HGDIOBJ old = SelectObject(dc, font ? HGDIOBJ{font} : GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm;
  const bool ok = old && GetTextMetricsA(dc, tm);
  if (old) SelectObject(dc, old);
  ReleaseDC({}, dc);
  bx = ok ? tm.tmAveCharWidth : 0;
  by = ok ? tm.tmHeight : 0;
  return ok && bx > 0 && by > 0;
}

// The header's font part: the font's face (empty for none).
win::DialogTemplate header_of(std::string_view title, std::uint32_t font) {
  win::DialogTemplate h;
  h.title = std::string(title);
  if (font != 0) {
    h.style = DS_SETFONT;
    h.face = font_face(font);
  }
  return h;
}

// An item's entry: its class by atom, else by name; its text without
// trailing blanks.
win::DialogItemTemplate item_of(const dialog_t& item) {
  win::DialogItemTemplate e;
  e.style = item.style;
  e.x = item.x;
  e.y = item.y;
  e.cx = item.width;
  e.cy = item.height;
  e.id = static_cast<std::uint32_t>(item.id);
  const int atom = item.control_class != 0 ? item.control_class : GetControlClass(item.kind);
  e.class_atom = static_cast<ATOM>(atom);
  if (atom == 0) e.class_name = GetControlClassName(item.kind);
  e.title = std::string(item.text.rtrim());
  return e;
}

}  // namespace

std::string_view dialog_t::list_entry(int i) const {
  if (i < 0 || i >= list_count || list_entry_stride <= 0) return {};
  const std::size_t at = static_cast<std::size_t>(i) * static_cast<std::size_t>(list_entry_stride);
  if (at >= list_items.size()) return {};
  const char* p = list_items.data() + at;
  const char* end = p + std::min(static_cast<std::size_t>(list_entry_stride), list_items.size() - at);
  return std::string_view(p, static_cast<std::size_t>(std::find(p, end, '\0') - p));
}

// ---- the template -------------------------------------------------------------------------

std::size_t dialog_header_size(std::string_view title, std::uint32_t font) {
  return template_header_size(header_of(title, font));
}

std::size_t dialog_item_size(const dialog_t& item) { return template_item_size(item_of(item)); }

bool c_set_dialog(const SetDialogArgs& a, std::size_t item_bytes, DialogTemplate& t, int* stat) {
  if (stat != nullptr && *stat != 0) return false;
  InitStat(stat);
  LOGFONT lf;
  if (a.font != 0 && !GetLogFont(HFONT{a.font}, lf)) {
    TesselStat(stat, "Invalid font in DIALOG_BOX");
    return false;
  }
  std::string title(rtrim(a.title));
  t = DialogTemplate{};
  t.bytes.assign(dialog_header_size(title, a.font) + item_bytes, 0);
  std::uint32_t style = a.style ? *a.style : (a.modeless ? 0x90C80004u : 0x80C80084u);
  if (a.font != 0) style |= DS_SETFONT;
  else style &= ~DS_SETFONT;
  // The position: portions of the parent's client area in the dialog's
  // base units, else dialog units, else 0.
  int x = a.x_du.value_or(0), y = a.y_du.value_or(0);
  if ((a.x && *a.x != 0) || (a.y && *a.y != 0)) {
    int bx = 0, by = 0;
    RECT r;
    if (font_base_units(a.font, bx, by) && GetClientRect(a.parent, r)) {
      if (a.x && *a.x != 0) x = static_cast<int>((r.left + (r.right - r.left) * static_cast<double>(*a.x)) * 4 / bx);
      if (a.y && *a.y != 0) y = static_cast<int>((r.top + (r.bottom - r.top) * static_cast<double>(*a.y)) * 8 / by);
    }
  }
  win::DialogTemplate header = header_of(title, a.font);
  header.style = style;
  header.x = x;
  header.y = y;
  header.cx = a.width;
  header.cy = a.height;
  if (a.font != 0) {
    header.point_size = MulDiv(std::abs(lf.lfHeight), 72, system_values().log_pixels_y);
    header.weight = lf.lfWeight;
    header.italic = lf.lfItalic;
  }
  TemplateWriter w = writer(t);
  write_template_header(w, header, static_cast<std::size_t>(a.item_count));
  w.align4();
  return true;
}

void c_dialog_item(const dialog_t& item, DialogTemplate& t) {
  TemplateWriter w = writer(t);
  write_template_item(w, item_of(item));
  w.align4();
  ++t.controls;
}

// ---- classes ---------------------------------------------------------------------------------

int GetControlClass(int kind) {
  switch (kind & 0xFFFF) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12: return 0x80;
    case 15: return 0x81;
    case 16: return 0x83;
    case 17: return 0x85;
    case 20: case 21: case 22: return 0x82;  // texts, frames and filled rectangles
    case 26: return 0x84;
    default: return 0;
  }
}

std::string GetControlClassName(int kind) {
  switch (kind & 0xFFFF) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12: return "Button";
    case 15: return "Edit";
    case 16: return "Listbox";
    case 17: return "ComboBox";
    case 20: case 21: case 22: return "Static";
    case 23: return "msctls_updown32";
    case 24: return "msctls_trackbar32";
    case 25: return "msctls_progress32";
    case 26: return "Scrollbar";
    case 27: return "TS_SPREADSHEET";
    default: return "";
  }
}

int control_class_length(int kind) {
  return GetControlClass(kind) != 0 ? 0 : static_cast<int>(GetControlClassName(kind).size());
}

// ---- lists ---------------------------------------------------------------------------------

void c_list_box(const std::vector<std::string>& entries, int entry_length, dialog_t& item, int* stat) {
  InitStat(stat);
  item.list_items.clear();
  item.selection_flags.clear();
  const int n = static_cast<int>(entries.size());
  item.list_source_stride = n > 1 ? entry_length : 0;
  if (n == 0) return;
  const int stride = entry_length + 1;
  item.list_items.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(stride), '\0');
  for (int i = 0; i < n; ++i) {
    std::string_view entry = entries[static_cast<std::size_t>(i)];
    const std::string e(rtrim(entry.substr(0, std::min<std::size_t>(entry.size(), static_cast<std::size_t>(entry_length)))));
    std::copy(e.begin(), e.end(), item.list_items.begin() + static_cast<std::ptrdiff_t>(i) * stride);
  }
  if ((item.kind & 0xFFFF) == 16) item.selection_flags.assign(static_cast<std::size_t>(n), 0);
}

void c_get_list_select(const dialog_t& item, int* flags, int n, int* stat) {
  InitStat(stat);
  if (item.selection_flags.empty()) {
    TesselStat2(stat, "Dialog item has not been set");
    return;
  }
  const int m = std::min(n, static_cast<int>(item.selection_flags.size()));
  for (int i = 0; i < m; ++i) flags[i] = item.selection_flags[static_cast<std::size_t>(i)];
}

// ---- item procedures ----------------------------------------------------------------------

bool LockDialogProc(std::span<dialog_t> items, int index) {
  dialog_t& it = items[static_cast<std::size_t>(index)];
  if (!it.callback || it.procedure_lock != 0) return false;
  it.procedure_lock = 1;
  return true;
}
void UnlockDialogProc(std::span<dialog_t> items, int index) { items[static_cast<std::size_t>(index)].procedure_lock = 0; }
int CallDialogProc(HWND dialog, std::span<dialog_t> items, int index) {
  DialogProcedure p = items[static_cast<std::size_t>(index)].callback;  // a copy: the procedure may reset its item
  return p ? p(dialog, items, index + 1) : 0;
}
bool LockDialogProc2(std::span<dialog_t> items, int index) {
  dialog_t& it = items[static_cast<std::size_t>(index)];
  if (!it.user_callback || it.procedure_lock != 0) return false;
  it.procedure_lock = 1;
  return true;
}
void UnlockDialogProc2(std::span<dialog_t> items, int index) { UnlockDialogProc(items, index); }
int CallDialogProc2(HWND dialog, std::span<dialog_t> items, int index) {
  DialogProcedure p = items[static_cast<std::size_t>(index)].user_callback;
  return p ? p(dialog, items, index + 1) : 0;
}
int ts_call_dialog_proc(HWND dialog, std::span<dialog_t> items, int index1) {
  if (index1 < 1 || index1 > static_cast<int>(items.size())) return 0;
  DialogProcedure p = items[static_cast<std::size_t>(index1 - 1)].callback;
  return p ? p(dialog, items, index1) : 0;
}

namespace {
// The first procedure under the item's lock; `missing` when it has none
// or is busy.
int locked_call(HWND dialog, std::span<dialog_t> items, int index, int missing) {
  if (!LockDialogProc(items, index)) return missing;
  const int r = CallDialogProc(dialog, items, index);
  UnlockDialogProc(items, index);
  return r;
}
void locked_call2(HWND dialog, std::span<dialog_t> items, int index) {
  if (!LockDialogProc2(items, index)) return;
  CallDialogProc2(dialog, items, index);
  UnlockDialogProc2(items, index);
}
}  // namespace

// ---- finding items and controls ------------------------------------------------------------

int FindDialogID(std::span<const dialog_t> items, int id) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].id == id) return static_cast<int>(i);
  return -1;
}
int c_find_dialog_id(std::span<const dialog_t> items, int id) { return FindDialogID(items, id) + 1; }

HWND GetDialoghWnd(HWND dialog, const dialog_t& item) {
  if ((item.flags & 0x8000) && item.image != 0) return HWND{item.image};
  return GetDlgItem(dialog, item.id);
}

HWND get_dialog_item_window(HWND dialog, const dialog_t& item, int* stat) {
  InitStat(stat);
  const HWND h = GetDialoghWnd(dialog, item);
  if (!h) TesselStat(stat, "Failure in GET_DIALOG_ITEM_WINDOW");
  return h;
}

bool GetDialogData(HWND control, HWND& dialog, std::span<dialog_t>& items, int& index) {
  for (HWND p = GetParent(control); p; p = (GetWindowStyle(p) & WS_CHILD) ? GetParent(p) : HWND{}) {
    if (DialogRun* r = run_of(p)) {
      dialog = p;
      items = r->items;
      index = FindDialogID(items, GetDlgCtrlID(control));
      return index >= 0;
    }
  }
  return false;
}

// ---- values between items and controls ------------------------------------------------------

void SetDialogControlText(HWND control, std::span<dialog_t> items, int index) {
  const dialog_t& it = items[static_cast<std::size_t>(index)];
  if (it.bound_data != nullptr && !(it.flags & 0x8000)) {
    SetWindowTextA(control, rtrim(std::string_view(it.bound_data, static_cast<std::size_t>(std::max(it.bound_length, 0)))));
  } else {
    SetWindowTextA(control, it.value_text.rtrim());
  }
}

namespace {
void copy_edit_text(HWND control, dialog_t& it) {
  std::string t = GetWindowTextA(control);
  if (it.bound_data != nullptr && !(it.flags & 0x8000)) {
    const std::size_t n = std::min(t.size(), static_cast<std::size_t>(std::max(it.bound_length, 0)));
    std::fill(it.bound_data, it.bound_data + std::max(it.bound_length, 0), ' ');
    std::copy_n(t.data(), n, it.bound_data);
    it.value_length = static_cast<int>(n);
    return;
  }
  // Up to the whole 256-character field.
  if (t.size() > 256) t.resize(256);
  it.value_text = t;
  it.value_length = static_cast<int>(t.size());
}

std::string list_text(HWND control, UINT get_len, UINT get_text, int i) {
  const LRESULT n = SendMessageA(control, get_len, static_cast<WPARAM>(i), 0);
  if (n < 0) return {};
  std::string buf(static_cast<std::size_t>(n) + 1, '\0');
  const LRESULT got = SendMessageA(control, get_text, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf.data()));
  buf.resize(got < 0 ? 0 : std::min(static_cast<std::size_t>(got), static_cast<std::size_t>(n)));
  return buf;
}
}  // namespace

void SetDialogItemData(HWND control, std::span<dialog_t> items, int index) {
  dialog_t& it = items[static_cast<std::size_t>(index)];
  switch (it.kind & 0xFFFF) {
    case 11: case 12:
      it.state = static_cast<int>(SendMessageA(control, BM_GETCHECK, 0, 0));
      break;
    case 16: {
      const bool multi = (it.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
      int sel = -1;
      if (multi) {
        const int n = static_cast<int>(SendMessageA(control, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
          const bool on = SendMessageA(control, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0;
          if (on && sel < 0) sel = i;
          if (static_cast<std::size_t>(i) < it.selection_flags.size()) it.selection_flags[static_cast<std::size_t>(i)] = on ? 1 : 0;
        }
      } else {
        sel = static_cast<int>(SendMessageA(control, LB_GETCURSEL, 0, 0));
      }
      if (sel < 0) {
        it.state = 0;
        if (multi) { it.value_text.blank(); it.value_length = 0; }
        else it.value_length = -1;
      } else {
        const std::string t = list_text(control, LB_GETTEXTLEN, LB_GETTEXT, sel);
        it.state = sel + 1;
        it.value_text = t;
        it.value_length = static_cast<int>(std::min<std::size_t>(t.size(), 256));
      }
      break;
    }
    case 17: {
      const LRESULT sel = SendMessageA(control, CB_GETCURSEL, 0, 0);
      it.state = sel < 0 ? 0 : static_cast<int>(sel) + 1;
      copy_edit_text(control, it);
      break;
    }
    case 15:
      copy_edit_text(control, it);
      break;
    default:
      break;
  }
}

void set_dialog_data(HWND dialog, std::span<dialog_t> items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    const HWND c = GetDialoghWnd(dialog, items[i]);
    if (c) SetDialogItemData(c, items, static_cast<int>(i));
  }
}

// ---- setting a control from its item ----------------------------------------------------------

namespace {
void fill_list(HWND control, const dialog_t& it, UINT reset, UINT add) {
  SendMessageA(control, reset, 0, 0);
  for (int i = 0; i < it.list_count && !it.list_items.empty(); ++i) {
    const std::string e(it.list_entry(i));
    const LRESULT at = SendMessageA(control, add, 0, reinterpret_cast<LPARAM>(e.c_str()));
    if (add == LB_ADDSTRING && at >= 0) SendMessageA(control, LB_SETITEMDATA, static_cast<WPARAM>(at), i);
  }
}
}  // namespace

bool init_dialog_item(HWND control, HWND dialog, std::span<dialog_t> items, int index, bool focus_taken, bool update,
                      int* stat) {
  InitStat(stat);
  DialogState& s = D();
  dialog_t& it = items[static_cast<std::size_t>(index)];
  const int kind = it.kind & 0xFFFF;
  if (it.text_colour != 0 && it.background_brush == 0 && kind != 27) {
    if (kind == 15 || kind == 16 || kind == 17) {
      it.background_brush = GetStockObject(WHITE_BRUSH).id;
      it.background_colour = 0xFFFFFF;
    } else {
      it.background_brush = s.back_brush;
      it.background_colour = s.back_colour;
    }
  }
  if (it.font != 0) SendMessageA(control, WM_SETFONT, it.font, 1);
  auto caption = [&] {
    if (it.bound_data != nullptr && !(it.flags & 0x8000)) SetDialogControlText(control, items, index);
    else if (update) SetWindowTextA(control, it.text.rtrim());
  };
  switch (kind) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7:
      it.state = 0;
      caption();
      break;
    case 8: case 20:
      caption();
      break;
    case 9: case 10:
      it.state = 0;
      if (it.image != 0 && (it.style & (BS_BITMAP | BS_ICON)))
        SendMessageA(control, BM_SETIMAGE, (it.style & BS_ICON) ? 1 : 0, it.image);
      if (update) SetWindowTextA(control, it.text.rtrim());
      break;
    case 11: case 12:
      if (it.state != 0 || update) SendMessageA(control, BM_SETCHECK, static_cast<WPARAM>(it.state), 0);
      if (update) SetWindowTextA(control, it.text.rtrim());
      break;
    case 15: {
      if ((it.data_type & 0x10000) && !update && !GetDlgItem(dialog, it.id + 0x4000)) {
        DWORD style = WS_CHILD | WS_BORDER | UDS_ALIGNRIGHT | UDS_ARROWKEYS;
        style |= it.style & (WS_VISIBLE | WS_DISABLED);
        if (it.flags & 0x800000) style |= UDS_HORZ;
        RECT r;
        GetWindowRect(control, r);
        POINT p{r.right, r.top};
        ScreenToClient(dialog, p);
        const HWND ud = CreateWindowExA(0, "msctls_updown32", "", style, p.x, p.y, 16, r.bottom - r.top, dialog, {},
                                        it.id + 0x4000);
        if (!ud) {
          TESSELERROR("Unable to create updown for Spinner");
        } else {
          SendMessageA(ud, UDM_SETRANGE, 0, MAKELPARAM(0x7FFF, 0));
          SendMessageA(ud, UDM_SETBUDDY, control.id, 0);
        }
      }
      locked_call(dialog, items, index, 1);
      SetDialogControlText(control, items, index);
      break;
    }
    case 16: {
      if (it.style & LBS_MULTICOLUMN) {
        int w = it.int_increment, unused = 0;
        dialog_units_to_pixel(dialog, {}, &w, &unused, nullptr, nullptr, nullptr);
        SendMessageA(control, LB_SETCOLUMNWIDTH, static_cast<WPARAM>(w), 0);
      }
      fill_list(control, it, LB_RESETCONTENT, LB_ADDSTRING);
      if (it.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) {
        if (it.state != 0) SendMessageA(control, LB_SETSEL, 1, it.state - 1);
        else SendMessageA(control, LB_SETSEL, 0, -1);
      } else {
        SendMessageA(control, LB_SETCURSEL, static_cast<WPARAM>(it.state - 1), 0);
      }
      break;
    }
    case 17: {
      fill_list(control, it, CB_RESETCONTENT, CB_ADDSTRING);
      locked_call(dialog, items, index, 1);
      if (!it.value_text.is_blank()) {
        const std::string v(it.value_text.rtrim());
        SendMessageA(control, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(v.c_str()));
      } else if (it.state != 0 || update) {
        SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(it.state - 1), 0);
      }
      break;
    }
    case 27:
      init_spreadsheet_item(control, dialog, items, index, update);
      break;
    case 23: case 24: case 25: case 26:
      init_range_item(control, it);
      break;
    default:
      break;
  }
  if (!update && (it.flags & 0x20000000)) {
    SetFocus(control);
    if (kind == 15) SendMessageA(control, EM_SETSEL, 0, -1);
    return true;
  }
  return focus_taken;
}

void c_update_dialog_item(dialog_t& item, HWND dialog, std::optional<std::uint32_t> flags, int* stat) {
  InitStat(stat);
  DialogRun* r = run_of(dialog);
  const HWND c = GetDialoghWnd(dialog, item);
  if (!c || r == nullptr) {
    TesselStat2(stat, "Invalid dialog item in UPDATE_DIALOG_ITEM");
    return;
  }
  const std::uint32_t f = flags.value_or(0);
  const HWND spinner = (item.data_type & 0x10000) ? GetDlgItem(dialog, item.id + 0x4000) : HWND{};
  for (HWND h : {c, spinner}) {
    if (!h) continue;
    if (f & 0x1000000) EnableWindow(h, false);
    if (f & 0x2000000) EnableWindow(h, true);
    if (f & 0x4000000) ShowWindow(h, SW_HIDE);
    if (f & 0x8000000) ShowWindow(h, SW_SHOW);
  }
  if (f & 0x20000000) SetFocus(c);
  // The dialog's own item at the item's position.
  const int index = item.position - 1;
  if (index < 0 || index >= static_cast<int>(r->items.size())) {
    TesselStat2(stat, "Invalid dialog item in UPDATE_DIALOG_ITEM");
    return;
  }
  init_dialog_item(c, dialog, r->items, index, false, true);
}

// ---- the dialog procedure ---------------------------------------------------------------------

namespace {

void close_dialog(HWND h, int id) {
  DialogRun* r = run_of(h);
  if (r == nullptr) return;
  if (r->modeless) {
    destroy_window(h);
    return;
  }
  const DialogRun copy = *r;
  call_window_procedure(copy, h, kDialogClosing);
  call_window_procedure(copy, h, kDialogClosed);
  DeleteWindowData(h);
  D().runs.erase(h.id);
  EndDialog(h, id);
}

void numeric_change(HWND h, DialogRun& r, int index, HWND control) {
  dialog_t& it = r.items[static_cast<std::size_t>(index)];
  SetDialogItemData(control, r.items, index);
  if (locked_call(h, r.items, index, 1) == 0) {
    // The rejected keystroke goes: the item's text, the caret at its end.
    SetDialogControlText(control, r.items, index);
    SendMessageA(control, EM_SETSEL, static_cast<WPARAM>(it.value_length), it.value_length);
  }
}

void validate_on_leave(HWND h, DialogRun& r, int index, HWND control) {
  dialog_t& it = r.items[static_cast<std::size_t>(index)];
  if (it.event_code == kEventRejected) it.event_code = kEventChanged;
  // Only a changed item with a procedure is validated: an item without
  // one keeps its value until the dialog ends, so Cancel leaves it.
  if (!(it.event_code & kEventChanged) || !it.callback) return;
  if (it.procedure_lock != 0) return;
  it.event_code = kEventValidate;
  SetDialogItemData(control, r.items, index);
  const std::span<dialog_t> items = r.items;
  if (locked_call(h, items, index, 1) == 0) {
    it.event_code = kEventRejected;
    SetDialogControlText(control, items, index);
    SendMessageA(control, EM_SETSEL, 0, -1);
    SetFocus(control);
  } else {
    SetDialogControlText(control, items, index);
    it.event_code = kEventAccepted;
  }
  locked_call2(h, items, index);
}

LRESULT on_command(HWND h, WPARAM w, LPARAM l) {
  const int id = LOWORD(w), code = HIWORD(w);
  if (l == 0 && code == 0 && (id == 0 || id > 9)) {
    // A menu or accelerator command reaching the dialog.
    ts_control(id, h, w, l);
    return 1;
  }
  DialogRun* r = run_of(h);
  if (r == nullptr || r->initialising) return 1;
  const std::span<dialog_t> items = r->items;
  const int index = FindDialogID(items, id);
  const HWND control{static_cast<std::uint32_t>(l)};
  switch (code) {
    case 0: {
      if (index < 0) {
        if (id == IDOK) set_dialog_data(h, items);
        close_dialog(h, id);
        return 1;
      }
      dialog_t& it = items[static_cast<std::size_t>(index)];
      const int kind = it.kind & 0xFFFF;
      if (id == IDCANCEL) {
        for (dialog_t& other : items)
          if (other.id == IDCANCEL) other.state = 1;
        close_dialog(h, IDCANCEL);
        return 1;
      }
      if ((id >= 1 && id <= 7) || kind == 9 || kind == 10) {
        set_dialog_data(h, items);
        it.state = 1;
        if (LockDialogProc(items, index)) {
          CallDialogProc(h, items, index);
          UnlockDialogProc(items, index);
        } else {
          close_dialog(h, id);
        }
        return 1;
      }
      it.event_code = kEventChanged;
      if (it.callback) PostMessageA(h, kDeferredChange, static_cast<WPARAM>(index), 0);
      return 1;
    }
    case 0x300: case 1: case 5: {
      if (index < 0) return 1;
      dialog_t& it = items[static_cast<std::size_t>(index)];
      if (code == 5 && (it.kind & 0xFFFF) == 16) return 1;
      it.event_code = kEventChanged;
      if (!it.callback) return 1;
      if (it.data_type == 0) PostMessageA(h, kDeferredChange, static_cast<WPARAM>(index), 0);
      else numeric_change(h, *r, index, control ? control : GetDialoghWnd(h, it));
      return 1;
    }
    case 2: {
      if (index < 0) return 1;
      dialog_t& it = items[static_cast<std::size_t>(index)];
      it.event_code |= kEventDoubleClick;
      if (it.callback) {
        set_dialog_data(h, items);
        locked_call(h, items, index, 0);
      } else if (it.flags & 0x80000000u) {
        const LRESULT def = SendMessageA(h, DM_GETDEFID, 0, 0);
        if (HIWORD(static_cast<std::uintptr_t>(def)) == DC_HASDEFID) {
          const int d = LOWORD(static_cast<std::uintptr_t>(def));
          SendMessageA(h, WM_COMMAND, MAKEWPARAM(d, 0), static_cast<LPARAM>(GetDlgItem(h, d).id));
        }
      }
      return 1;
    }
    case 4: case 0x200:
      if (index >= 0) validate_on_leave(h, *r, index, control ? control : GetDialoghWnd(h, items[static_cast<std::size_t>(index)]));
      return 1;
    default:
      return 1;
  }
}

LRESULT on_init(HWND h, LPARAM l) {
  DialogState& s = D();
  if (s.back_brush == 0) {
    s.back_colour = GetSysColor(COLOR_BTNFACE);
    s.back_brush = CreateSolidBrush(s.back_colour).id;
  }
  auto p = s.pending.find(static_cast<std::uint32_t>(l));
  if (p == s.pending.end()) {
    TESSELERROR1("Internal Tessel error in dialog box", kInvalidArgument);
    return 1;
  }
  DialogRun run = std::move(p->second);
  s.pending.erase(p);
  run.window = h;
  WindowData* wd = NewWindowData(h);
  if (wd != nullptr) {
    wd->dialog = true;
    wd->dialog_item_count = static_cast<int>(run.items.size());
    wd->font = run.font;
    wd->window_procedure = run.window_procedure;
    wd->text_colour = run.text_colour;
    if (run.brush == 0) {
      run.brush = s.back_brush;
      wd->background_colour = s.back_colour;
    } else {
      LOGBRUSH lb;
      if (GetLogBrush(HBRUSH{run.brush}, lb)) wd->background_colour = lb.lbColor;
    }
    wd->background_brush = run.brush;
  }
  if (run.font != 0) SendMessageA(h, WM_SETFONT, run.font, 0);
  s.runs[h.id] = run;
  DialogRun& r = s.runs[h.id];
  r.initialising = true;
  const std::span<dialog_t> items = r.items;
  bool focus_taken = false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    dialog_t& it = items[i];
    if (it.background_brush != 0 && it.background_colour == 0) {
      LOGBRUSH lb;
      if (GetLogBrush(HBRUSH{it.background_brush}, lb)) it.background_colour = lb.lbColor;
    }
    if (init_spreadsheet_column(h, items, static_cast<int>(i))) continue;
    const HWND c = GetDialoghWnd(h, it);
    if (!c) continue;
    focus_taken = init_dialog_item(c, h, items, static_cast<int>(i), focus_taken, false);
  }
  if (DialogRun* again = run_of(h)) {
    call_window_procedure(*again, h, kDialogInitialised);
    if (DialogRun* still = run_of(h)) still->initialising = false;
  }
  return focus_taken ? 0 : 1;
}

LRESULT on_color(HWND h, UINT msg, WPARAM w, LPARAM l) {
  DialogRun* r = run_of(h);
  if (msg == WM_CTLCOLORDLG) return r ? static_cast<LRESULT>(r->brush) : static_cast<LRESULT>(D().back_brush);
  if (r == nullptr) return 0;
  const HWND control{static_cast<std::uint32_t>(l)};
  const int index = FindDialogID(r->items, GetDlgCtrlID(control));
  if (index < 0) return 0;
  const dialog_t& it = r->items[static_cast<std::size_t>(index)];
  const HDC dc{static_cast<std::uint32_t>(w)};
  if (it.background_colour != 0) SetBkColor(dc, it.background_colour);
  if (it.text_colour != 0) SetTextColor(dc, it.text_colour);
  return static_cast<LRESULT>(it.background_brush);
}

}  // namespace

LRESULT TSDialogProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (LRESULT r = 0; dialog_callback() && dialog_callback()(h, msg, w, l, r) != 0) return r;  // the global hook
  switch (msg) {
    case WM_INITDIALOG:
      return on_init(h, l);
    case WM_COMMAND:
      return on_command(h, w, l);
    case kDeferredChange: {
      DialogRun* r = run_of(h);
      const int index = static_cast<int>(w);
      if (r == nullptr || index < 0 || index >= static_cast<int>(r->items.size())) return 1;
      const std::span<dialog_t> items = r->items;
      set_dialog_data(h, items);
      locked_call(h, items, index, 0);
      return 1;
    }
    case WM_NOTIFY: {
      DialogRun* r = run_of(h);
      const auto* n = reinterpret_cast<const NMUPDOWN*>(l);
      if (r == nullptr || n == nullptr || n->hdr.code != UDN_DELTAPOS || !(n->hdr.idFrom & 0x4000)) return 0;
      const int index = FindDialogID(r->items, static_cast<int>(n->hdr.idFrom) - 0x4000);
      if (index < 0) return 0;
      const std::span<dialog_t> items = r->items;
      dialog_t& it = items[static_cast<std::size_t>(index)];
      const HWND edit = GetDialoghWnd(h, it);
      it.event_code = kEventSpinner + (n->iDelta & 0x1FF);
      SetDialogItemData(edit, items, index);
      locked_call(h, items, index, 0);
      it.event_code = kEventAccepted;
      locked_call2(h, items, index);
      SetDialogControlText(edit, items, index);
      return 1;
    }
    case WM_HSCROLL: case WM_VSCROLL:
      return run_of(h) && range_item_scroll(h, run_of(h)->items, msg, w, l) ? 1 : 0;
    case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC:
      return on_color(h, msg, w, l);
    case WM_ACTIVATE:
      if (w != 0) CurrentModeless() = h;
      else if (CurrentModeless() == h) CurrentModeless() = {};
      return 0;
    case WM_CLOSE: {
      DialogRun* r = run_of(h);
      if (r == nullptr) return 0;
      if (r->modeless) {
        const DialogRun copy = *r;
        call_window_procedure(copy, h, kDialogClosing);
        DestroyWindow(h);
        call_window_procedure(copy, h, kDialogClosed);
      } else {
        DeleteWindowData(h);
        D().runs.erase(h.id);
        EndDialog(h, IDCANCEL);
      }
      return 1;
    }
    case WM_DESTROY:
      DeleteWindowData(h);
      DeleteModeless(h);
      if (CurrentModeless() == h) CurrentModeless() = {};
      D().runs.erase(h.id);
      return 0;
    case WM_SETFONT:
      return 1;
    default:
      return 0;
  }
}

std::intptr_t c_dialog_box(DialogTemplate& t, std::span<dialog_t> items, const RunDialogArgs& a, int* stat) {
  InitStat(stat);
  const HWND waiter = save_waiter();
  EnsureEditProc();
  EnsureComboBoxProc(stat);
  // Self-diagnose bits 0x4000 and 0x10000 together: the template in
  // readable form first.
  if ((self_diagnose() & 0x14000u) == 0x14000u) DisplayDialog(t.bytes, t.controls);
  DialogState& s = D();
  const std::uint32_t serial = ++s.serial;
  DialogRun run;
  run.items = items;
  run.window_procedure = a.window_procedure;
  run.font = a.font;
  run.brush = a.background_brush;
  run.text_colour = a.text_colour;
  run.modeless = a.modeless;
  s.pending[serial] = run;
  const HWND parent = a.parent ? a.parent : get_main_hwnd();
  std::intptr_t result = 0;
  if (a.modeless) {
    const HWND d = CreateDialogIndirectParamA(t.bytes.data(), t.bytes.size(), parent, TSDialogProc, serial);
    if (d) {
      NewModeless(d);
      result = static_cast<std::intptr_t>(d.id);
    } else {
      TesselStat(stat, "Cannot open this dialog box");
    }
  } else {
    const LRESULT r = DialogBoxIndirectParamA(t.bytes.data(), t.bytes.size(), parent, TSDialogProc, serial);
    if (r == -1) TesselStat(stat, "Cannot open this dialog box");
    else result = r;
  }
  s.pending.erase(serial);
  t = DialogTemplate{};
  restore_waiter(waiter, parent);
  return result;
}

// ---- the edit procedure -------------------------------------------------------------------------

bool EnterKeyEditCallback(std::span<dialog_t> items, int index, HWND dialog, HWND control) {
  dialog_t& it = items[static_cast<std::size_t>(index)];
  if (!it.callback) return true;
  if (it.procedure_lock != 0) return false;
  SetDialogItemData(control, items, index);
  if (locked_call(dialog, items, index, 1) == 0) {
    SetDialogControlText(control, items, index);
    SendMessageA(control, EM_SETSEL, 0, -1);
    SetFocus(control);
    it.event_code = kEventChanged;
    return false;
  }
  // The accepted value shown as the item holds it (a real in its format).
  SetDialogControlText(control, items, index);
  if (!(it.event_code & kEventRestored)) {
    it.event_code = kEventAccepted;
    locked_call2(dialog, items, index);
  }
  return true;
}

LRESULT TSEditProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  const WNDPROC previous = D().edit_proc;
  if (LRESULT r = 0; combo_edit_procedure(h, previous, msg, w, l, r)) return r;  // Enter in a combo box's field
  if (LRESULT taken = 0; spreadsheet_edit_key(h, msg, w, l, taken)) return taken;
  HWND dialog;
  std::span<dialog_t> items;
  int index = -1;
  const bool enter = (msg == WM_CHAR && w == '\r') || (msg == WM_KEYDOWN && w == VK_RETURN);
  if ((enter || msg == WM_GETDLGCODE) && GetDialogData(h, dialog, items, index)) {
    dialog_t& it = items[static_cast<std::size_t>(index)];
    const bool multi = (it.flags & 0x10000000) != 0;
    if (msg == WM_GETDLGCODE) {
      LRESULT code = CallWindowProcA(previous, h, msg, w, l);
      const MSG* m = reinterpret_cast<const MSG*>(l);
      // The field takes Return itself: it validates before the button.
      if (m != nullptr && ((m->message == WM_KEYDOWN && m->wParam == VK_RETURN) || (m->message == WM_CHAR && m->wParam == '\r')))
        code |= DLGC_WANTALLKEYS;
      return code;
    }
    if (msg == WM_KEYDOWN) return 0;
    if (multi && (GetWindowStyle(h) & ES_WANTRETURN)) {
      it.event_code = kEventMultiLineEnter;
      return CallWindowProcA(previous, h, msg, w, l);
    }
    it.event_code = multi ? kEventMultiLineEnter : kEventValidate;
    if (EnterKeyEditCallback(items, index, dialog, h)) {
      int id = IDOK;
      const LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
      if (HIWORD(static_cast<std::uintptr_t>(def)) == DC_HASDEFID) id = LOWORD(static_cast<std::uintptr_t>(def));
      const HWND button = GetDlgItem(dialog, id);
      if (!button || IsWindowEnabled(button))
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, 0), static_cast<LPARAM>(button.id));
    }
    return 0;
  }
  return CallWindowProcA(previous, h, msg, w, l);
}

void EnsureEditProc() {
  DialogState& s = D();
  if (IsWindow(s.edit_hidden)) return;
  s.edit_hidden = CreateWindowExA(0, "EDIT", "Hidden", 0, 0, 0, 0, 0, {}, {});
  if (!s.edit_hidden) return;
  s.edit_proc = SetClassProc(s.edit_hidden, TSEditProc);
}

// ---- modeless dialogs ------------------------------------------------------------------------------

void NewModeless(HWND dialog) {
  DialogState& s = D();
  if (static_cast<int>(s.modeless.size()) == s.modeless_allocated) s.modeless_allocated += 16;
  s.modeless.push_back(dialog);
}
bool FindModeless(HWND dialog) {
  const auto& m = D().modeless;
  return std::find(m.begin(), m.end(), dialog) != m.end();
}
void DeleteModeless(HWND dialog) {
  auto& m = D().modeless;
  m.erase(std::remove(m.begin(), m.end(), dialog), m.end());
}
int modeless_count() { return static_cast<int>(D().modeless.size()); }
int modeless_allocated() { return D().modeless_allocated; }
HWND& CurrentModeless() { return D().current_modeless; }

// ---- timers ------------------------------------------------------------------------------------------

void set_timer(float seconds, int id, int* stat) {
  InitStat(stat);
  const double ms = std::trunc(static_cast<double>(seconds) * 1000.0);
  const UINT period = ms <= 0 || !std::isfinite(ms) ? 0 : ms >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<UINT>(ms);
  if (SetTimer(get_main_hwnd(), static_cast<std::uintptr_t>(id), period) == 0)
    TesselStat(stat, "Unable to create a timer in SET_TIMER");
}

void destroy_timer(int id, int* stat) {
  InitStat(stat);
  if (!KillTimer(get_main_hwnd(), static_cast<std::uintptr_t>(id))) TesselStat(stat, "Unable to DESTROY_TIMER");
}

void sleep(float seconds) {
  if (seconds > 0 && std::isfinite(seconds))
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0f)));
}

void reset_dialogs() {
  D() = DialogState{};
  reset_mouse_state();
  reset_spreadsheets();
}

}  // namespace vk::ts
