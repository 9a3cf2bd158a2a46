// The spreadsheet control's window class and procedure, cell cursor and
// cell editor.
#include "toolkit/windows/spreadsheet.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "toolkit/windows/autopaint.hpp"
#include "toolkit/windows/errors.hpp"
#include "toolkit/windows/text_windows.hpp"
#include "toolkit/windows/window_procedure.hpp"

namespace vk::ts {

using namespace vk::win;
using namespace vk::win::dlgv;

namespace {

constexpr const char* kClassName = "TS_SPREADSHEET";
constexpr int kSpinnerWidth = 16;

// The spreadsheet window's own record: the dialog, its items and the
// spreadsheet item's 0-based index.
struct Sheet {
  HWND window, dialog;
  std::span<dialog_t> items;
  int index = 0;
};

struct SheetState {
  std::map<std::uint32_t, Sheet> sheets;
  std::uint32_t brush = 0;
  bool registered = false;
};
SheetState& S() {
  static SheetState s;
  return s;
}

Sheet* sheet_of(HWND h) {
  auto it = S().sheets.find(h.id);
  return it == S().sheets.end() ? nullptr : &it->second;
}

dialog_t& sheet_item(Sheet& s) { return s.items[static_cast<std::size_t>(s.index)]; }
int column_count(Sheet& s) {
  return std::clamp(sheet_item(s).state, 0, static_cast<int>(s.items.size()) - s.index - 1);
}
// Column k (1-based).
dialog_t& column(Sheet& s, int k) { return s.items[static_cast<std::size_t>(s.index + k)]; }
bool is_static(const dialog_t& c) { return (c.kind & 0xFFFF) == 20; }

void warn() { MessageBeep(MB_ICONEXCLAMATION); }

// The next column of the row that the cursor may take, after (or before)
// k; 0 when there is none.
int next_column(Sheet& s, int k, int step) {
  const int n = column_count(s);
  for (int c = k + step; c >= 1 && c <= n; c += step)
    if (!is_static(column(s, c))) return c;
  return 0;
}

// The second procedure of the spreadsheet item with the event, under the
// item's lock.
void notify(Sheet& s, int event) {
  dialog_t& it = sheet_item(s);
  it.event_code = event;
  if (!LockDialogProc2(s.items, s.index)) return;
  CallDialogProc2(s.dialog, s.items, s.index);
  UnlockDialogProc2(s.items, s.index);
}

int pixels_x(HWND dialog, int du) {
  int x = du, unused = 0;
  dialog_units_to_pixel(dialog, {}, &x, &unused, nullptr, nullptr);
  return x;
}
int pixels_y(HWND dialog, int du) {
  int unused = 0, y = du;
  dialog_units_to_pixel(dialog, {}, &unused, &y, nullptr, nullptr);
  return y;
}

HWND editor_of(const dialog_t& c) { return HWND{c.image}; }
HWND spinner_of(Sheet& s, const dialog_t& c) {
  return (c.data_type & 0x10000) ? GetDlgItem(s.window, c.id + 0x4000) : HWND{};
}

void hide_editor(Sheet& s, const dialog_t& c) {
  const HWND e = editor_of(c);
  if (GetFocus() == e) SetFocus(s.window);
  for (HWND h : {e, spinner_of(s, c)}) {
    if (!h) continue;
    ShowWindow(h, SW_HIDE);
    EnableWindow(h, false);
  }
}

// The editor over the current cell when it is visible, else hidden (the
// cell stays in editing).
void place_editor(Sheet& s) {
  const int k = sheet_current_column(sheet_item(s));
  if (k < 1 || k > column_count(s)) return;
  dialog_t& c = column(s, k);
  const SheetGeometry g = spreadsheet_geometry(s.window, s.items, s.index);
  const HWND e = editor_of(c), spin = spinner_of(s, c);
  const int x = g.x[static_cast<std::size_t>(k - 1)], w = g.width[static_cast<std::size_t>(k - 1)];
  if (x < 0 || g.row_y < 0) {
    for (HWND h : {e, spin})
      if (h) ShowWindow(h, SW_HIDE);
    return;
  }
  const int sw = spin ? kSpinnerWidth : 0;
  MoveWindow(e, x + 1, g.row_y + 1, std::max(w - 1 - sw, 1), std::max(g.row_height - 1, 1), true);
  if (spin) MoveWindow(spin, x + w - sw, g.row_y + 1, sw, std::max(g.row_height - 1, 1), true);
  for (HWND h : {e, spin}) {
    if (!h) continue;
    EnableWindow(h, true);
    ShowWindow(h, SW_SHOW);
  }
}

// Rows and columns scrolled so that the current cell is visible.
void show_cell(Sheet& s) {
  WindowData* r = FindWindowData(s.window);
  if (r == nullptr) return;
  dialog_t& it = sheet_item(s);
  const int row = sheet_current_row(it), k = sheet_current_column(it);
  SheetGeometry g = spreadsheet_geometry(s.window, s.items, s.index);
  const int was_row = g.first_row, was_column = g.first_column;
  int r0 = g.first_row, c0 = g.first_column;
  if (row >= 1) {
    if (row < r0) r0 = row;
    else if (row > r0 + std::max(g.visible_rows, 1) - 1) r0 = row - std::max(g.visible_rows, 1) + 1;
  }
  RECT client;
  GetClientRect(s.window, client);
  const int n = column_count(s);
  if (k >= 1 && k <= n) {
    for (int guard = 0; guard <= n; ++guard) {
      r->scroll.first_column = c0 - 1;
      g = spreadsheet_geometry(s.window, s.items, s.index);
      const int x = g.x[static_cast<std::size_t>(k - 1)];
      if (x < 0 && c0 > 1) --c0;
      else if (x >= 0 && x + g.width[static_cast<std::size_t>(k - 1)] > client.right && c0 < n && x > g.heading_width + 1) ++c0;
      else break;
    }
  }
  // Columns were tried on the view itself: back to where it was, then
  // moved as a whole with its bars.
  r->scroll.first_column = was_column - 1;
  if (r0 != was_row || c0 != was_column) set_scroll_position(s.window, 0, r0, c0);
  InvalidateRect(s.window, nullptr, true);
}

bool editing(Sheet& s) { return (sheet_item(s).flags & kSpreadsheetEditing) != 0; }

bool finish(Sheet& s, bool keep, int* stat) {
  dialog_t& it = sheet_item(s);
  if (!(it.flags & kSpreadsheetEditing)) return true;
  const int k = sheet_current_column(it);
  if (k < 1 || k > column_count(s)) {
    TesselStat2(stat, "Spreadsheet edit confused", k);
    return false;
  }
  const int ci = s.index + k;
  dialog_t& c = column(s, k);
  const HWND e = editor_of(c);
  if (c.event_code & 0x400000) {
    c.event_code = kEventChanged;
    return false;
  }
  if (keep && !(c.event_code & kEventRestored) && IsWindow(e)) {
    c.event_code = kEventValidate;
    if (!EnterKeyEditCallback(s.items, ci, s.dialog, e)) return false;
    // A column without a procedure of its own keeps the edit's text.
    if (!c.callback) SetDialogItemData(e, s.items, ci);
    UpdateSpreadsheet(s.items, ci, stat);
  }
  hide_editor(s, c);
  c.event_code = 1024;
  sheet_item(s).flags &= ~kSpreadsheetEditing;
  InvalidateRect(s.window, nullptr, true);
  return true;
}

bool start_edit(Sheet& s) {
  dialog_t& it = sheet_item(s);
  const int k = sheet_current_column(it), row = sheet_current_row(it);
  if (k < 1 || k > column_count(s) || is_static(column(s, k)) || row < 1 || row > column(s, k).bound_count ||
      !editor_of(column(s, k))) {
    warn();
    return false;
  }
  dialog_t& c = column(s, k);
  c.cell_row = row;
  switch (c.bound_length) {
    case -1: case -4: ts_get_element_i(c, row, c.state); break;
    case -2: ts_get_element_r(c, row, c.real_value); break;
    case -3: ts_get_element_d(c, row, c.double_value); break;
    default: {
      char text[256];
      if (ts_get_element_c(c, row, text)) c.value_text = std::string_view(text, sizeof text);
      break;
    }
  }
  it.flags |= kSpreadsheetEditing;
  place_editor(s);
  c.event_code = kEventInitialise;
  c_update_dialog_item(c, s.dialog, 0x2000000u | 0x8000000u | 0x20000000u);
  c.event_code = 1024;
  const HWND e = editor_of(c);
  SetFocus(e);
  SendMessageA(e, EM_SETSEL, 0, -1);
  return true;
}

bool move(Sheet& s, int direction, int count) {
  const bool was_editing = editing(s);
  if (!finish(s, true, nullptr)) return false;
  dialog_t& it = sheet_item(s);
  const int rows = it.bound_count;
  int row = std::max(sheet_current_row(it), 1);
  int k = sheet_current_column(it);
  if (k < 1 || k > column_count(s) || is_static(column(s, k))) k = std::max(next_column(s, 0, 1), 1);
  for (int i = 0; i < count; ++i) {
    if (direction == kSheetRight) {
      const int next = next_column(s, k, 1);
      if (next != 0) k = next;
      else if (row < rows) { ++row; k = std::max(next_column(s, 0, 1), 1); }
      else { warn(); break; }
    } else if (direction == kSheetLeft) {
      const int prev = next_column(s, k, -1);
      if (prev != 0) k = prev;
      else if (row > 1) { --row; k = std::max(next_column(s, column_count(s) + 1, -1), 1); }
      else { warn(); break; }
    } else if (direction == kSheetDown) {
      if (row < rows) ++row;
      else { warn(); break; }
    } else if (direction == kSheetUp) {
      if (row > 1) --row;
      else break;
    }
  }
  sheet_current_row(it) = row;
  sheet_current_column(it) = k;
  show_cell(s);
  if (was_editing) start_edit(s);
  return true;
}

// Ends the cell and hands the focus to the dialog's next (or previous)
// control.
void tab_out(Sheet& s, bool backwards, bool keep) {
  if (!finish(s, keep, nullptr)) return;
  const HWND next = GetNextDlgTabItem(s.dialog, s.window, backwards);
  if (next && next != s.window) SetFocus(next);
}

bool shift_down() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }
bool ctrl_down() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

LRESULT key_down(Sheet& s, WPARAM w, LPARAM l) {
  const int count = std::max(static_cast<int>(l & 0xFFFF), 1);
  const bool shift = shift_down();
  int direction = 0;
  switch (static_cast<int>(w)) {
    case VK_TAB:
      if (ctrl_down()) {
        tab_out(s, shift, true);
        return 0;
      }
      direction = shift ? kSheetLeft : kSheetRight;
      break;
    case VK_RETURN: direction = shift ? kSheetUp : kSheetDown; break;
    case VK_RIGHT: direction = kSheetRight; break;
    case VK_LEFT: direction = kSheetLeft; break;
    case VK_DOWN: direction = kSheetDown; break;
    case VK_UP: direction = kSheetUp; break;
    case VK_ESCAPE:
      tab_out(s, shift, false);
      return 0;
    case VK_F1 + 1:
      if (editing(s)) finish(s, true, nullptr);
      else start_edit(s);
      return 0;
    case VK_INSERT: notify(s, shift ? kSheetShiftInsert : kSheetInsert); return 0;
    case VK_DELETE: notify(s, shift ? kSheetShiftDelete : kSheetDelete); return 0;
    default:
      return TesselProc(s.window, WM_KEYDOWN, w, l);
  }
  move(s, direction, count);
  if (sheet_of(s.window) != nullptr) notify(s, kSheetMoved);
  return 0;
}

// A column's spinner: the step through the column's first procedure, its
// second procedure with 0x2000, the text refreshed and the value written.
LRESULT spinner(Sheet& s, const NMUPDOWN& n) {
  const int id = static_cast<int>(n.hdr.idFrom) - 0x4000;
  for (int k = 1; k <= column_count(s); ++k) {
    dialog_t& c = column(s, k);
    if (c.id != id) continue;
    const int ci = s.index + k;
    const HWND e = editor_of(c);
    c.event_code = kEventSpinner + (n.iDelta & 0x1FF);
    SetDialogItemData(e, s.items, ci);
    if (LockDialogProc(s.items, ci)) {
      CallDialogProc(s.dialog, s.items, ci);
      UnlockDialogProc(s.items, ci);
    }
    c.event_code = kEventAccepted;
    if (LockDialogProc2(s.items, ci)) {
      CallDialogProc2(s.dialog, s.items, ci);
      UnlockDialogProc2(s.items, ci);
    }
    SetDialogControlText(e, s.items, ci);
    UpdateSpreadsheet(s.items, ci);
    // The cell under the editor shows the new value when the edit ends;
    // a procedure that changed more asks for the whole grid.
    if (c.event_code & 0x20000) InvalidateRect(s.window, nullptr, true);
    return 1;
  }
  return 0;
}

bool is_column_edit(Sheet& s, HWND control) {
  for (int k = 1; k <= column_count(s); ++k)
    if (editor_of(column(s, k)) == control) return true;
  return false;
}

}  // namespace

// ---- the class ---------------------------------------------------------------------------------

std::uint32_t spreadsheet_brush() {
  if (S().brush == 0) S().brush = CreateSolidBrush(kSpreadsheetColour).id;
  return S().brush;
}

bool c_ensure_spreadsheet_class(int* stat) {
  InitStat(stat);
  if (GetClassInfoA(kClassName, nullptr)) return true;
  WNDCLASS c;
  c.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  c.lpfnWndProc = SpreadsheetWndProc;
  c.hCursor = LoadCursorA(false, {}, IDC_ARROW);
  c.hbrBackground = HBRUSH{spreadsheet_brush()};
  c.lpszClassName = kClassName;
  if (!RegisterClassA(c)) {
    TesselStat(stat, "Unable to register spreadsheet class");
    return false;
  }
  return true;
}

SheetGeometry spreadsheet_geometry(HWND window, std::span<const dialog_t> items, int index) {
  SheetGeometry g;
  if (index < 0 || index >= static_cast<int>(items.size())) return g;
  const dialog_t& it = items[static_cast<std::size_t>(index)];
  const HWND dialog = GetParent(window);
  const int n = std::clamp(it.state, 0, static_cast<int>(items.size()) - index - 1);
  int rh = it.int_min;
  if (rh <= 0 && n >= 1) rh = items[static_cast<std::size_t>(index + 1)].height;
  g.heading_height = pixels_y(dialog, it.int_max);
  g.heading_width = pixels_x(dialog, it.int_increment);
  g.row_height = std::max(pixels_y(dialog, rh), 1);
  if (const WindowData* r = FindWindowData(window)) {
    g.first_row = r->scroll.first_line + 1;
    g.first_column = r->scroll.first_column + 1;
  }
  RECT c;
  GetClientRect(window, c);
  g.visible_rows = std::max((c.bottom - c.top - g.heading_height) / g.row_height, 0);
  int x = c.left + g.heading_width, c0 = g.first_column;
  bool fixed_before = false, doubled = false;
  for (int k = 1; k <= n; ++k) {
    const dialog_t& col = items[static_cast<std::size_t>(index + k)];
    const int cw = pixels_x(dialog, col.width);
    g.width.push_back(cw);
    const bool fixed = (col.flags & kSpreadsheetFixed) != 0;
    if (k < c0 && !fixed) {
      g.x.push_back(-1);
      continue;
    }
    if (k < c0) ++c0;
    if (fixed) fixed_before = true;
    else if (fixed_before && !doubled) {
      ++x;
      doubled = true;
    }
    if (x > c.right) {
      g.x.push_back(-1);
      continue;
    }
    g.x.push_back(x);
    if (x + cw <= c.right) g.last_full_column = k;
    x += cw;
  }
  const int row = it.value_length;  // the current row
  if (row >= g.first_row && row < g.first_row + g.visible_rows) g.row_y = c.top + g.heading_height + (row - g.first_row) * g.row_height;
  return g;
}

// ---- the window procedure ------------------------------------------------------------------------

LRESULT SpreadsheetWndProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  Sheet* s = sheet_of(h);
  switch (msg) {
    case WM_DESTROY:
      if (s != nullptr) {
        // The cell's text is kept only while its editor still exists.
        const int k = sheet_current_column(sheet_item(*s));
        const bool alive = k >= 1 && k <= column_count(*s) && IsWindow(editor_of(column(*s, k)));
        finish(*s, alive, nullptr);
        S().sheets.erase(h.id);
      }
      return TesselProc(h, msg, w, l);
    case WM_CLOSE:
      if (s != nullptr) finish(*s, false, nullptr);
      return 0;
    case WM_GETDLGCODE:
      return DefWindowProcA(h, msg, w, l) | DLGC_WANTALLKEYS;
    case WM_NOTIFY: {
      const auto* n = reinterpret_cast<const NMUPDOWN*>(l);
      if (s != nullptr && n != nullptr && n->hdr.code == UDN_DELTAPOS && (n->hdr.idFrom & 0x4000)) return spinner(*s, *n);
      return 0;
    }
    case WM_KEYDOWN:
      if (s == nullptr) return TesselProc(h, msg, w, l);
      return key_down(*s, w, l);
    case WM_KEYUP: case WM_CHAR:
      return 0;
    case WM_COMMAND: {
      // A cell editor losing the focus is no leave of a field: the grid
      // finishes the cell itself.
      const HWND control{static_cast<std::uint32_t>(l)};
      if (s != nullptr && HIWORD(w) == EN_KILLFOCUS && is_column_edit(*s, control)) return 0;
      return SendMessageA(GetParent(h), msg, w, l);
    }
    case WM_CTLCOLOREDIT: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC: case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
      return SendMessageA(GetParent(h), msg, w, l);
    case WM_HSCROLL: case WM_VSCROLL:
      if (l != 0) return DefWindowProcA(h, msg, w, l);
      TesselProc(h, msg, w, l);
      if ((s = sheet_of(h)) != nullptr) {
        if (editing(*s)) place_editor(*s);
        else SetFocus(h);
      }
      InvalidateRect(h, nullptr, true);
      return 0;
    default:
      return TesselProc(h, msg, w, l);
  }
}

// ---- operations ------------------------------------------------------------------------------------

void ts_spreadsheet_move(HWND window, int direction, int count, std::span<dialog_t> items, int index1, int* stat) {
  InitStat(stat);
  Sheet* s = sheet_of(window);
  if (s == nullptr || index1 - 1 != s->index || items.data() != s->items.data()) {
    TesselStat2(stat, "Invalid spreadsheet window handle in TS_SPREADSHEET_MOVE");
    return;
  }
  move(*s, direction, count);
}

bool ts_finish_spreadsheet_cell(HWND window, bool keep, int* stat) {
  InitStat(stat);
  Sheet* s = sheet_of(window);
  if (s == nullptr) return true;
  return finish(*s, keep, stat);
}

bool start_spreadsheet_edit(HWND window) {
  Sheet* s = sheet_of(window);
  return s != nullptr && start_edit(*s);
}

bool UpdateSpreadsheet(std::span<dialog_t> items, int ci, int* stat) {
  if (ci < 0 || ci >= static_cast<int>(items.size())) return false;
  dialog_t& c = items[static_cast<std::size_t>(ci)];
  const int row = c.cell_row;
  if (c.bound_data == nullptr || row < 1 || row > c.bound_count) {
    TesselStat2(stat, "Internal Tessel Error");
    return false;
  }
  char* p = c.bound_data + static_cast<std::ptrdiff_t>(row - 1) * c.bound_stride;
  switch (c.bound_length) {
    case -1: std::memcpy(p, &c.state, 4); break;
    case -2: std::memcpy(p, &c.real_value, 4); break;
    case -3: std::memcpy(p, &c.double_value, 8); break;
    case -4: {
      const std::int32_t v = c.state != 0 ? 1 : 0;
      std::memcpy(p, &v, 4);
      break;
    }
    default: {
      const std::size_t n = static_cast<std::size_t>(std::max(c.bound_length, 0));
      for (std::size_t i = 0; i < n; ++i) p[i] = i < 256 ? c.value_text.view()[i] : ' ';
      break;
    }
  }
  return true;
}

void ts_spreadsheet_mouse_handler(MouseEvent& e) {
  if (e.event != 4 && e.event != 0x200) return;
  Sheet* s = sheet_of(e.entity);
  if (s == nullptr) return;
  dialog_t& it = sheet_item(*s);
  if (!editing(*s)) SetFocus(s->window);
  const SheetGeometry g = spreadsheet_geometry(s->window, s->items, s->index);
  RECT c;
  GetClientRect(s->window, c);
  const int px = e.point[0], py = e.point[1];
  int k = 0;
  for (int i = 0; i < static_cast<int>(g.x.size()); ++i) {
    const int x = g.x[static_cast<std::size_t>(i)];
    if (x >= 0 && px >= x && px < x + g.width[static_cast<std::size_t>(i)]) k = i + 1;
  }
  const int row = py < c.top + g.heading_height ? -1 : g.first_row + (py - c.top - g.heading_height) / g.row_height;
  if (row == -1) {
    // The heading row: the whole column.
    if (!finish(*s, true, nullptr)) return;
    if (k >= 1 && !is_static(column(*s, k))) {
      sheet_current_row(it) = -1;
      sheet_current_column(it) = k;
    }
  } else if (px < c.left + g.heading_width) {
    // The heading column: the whole row.
    if (row > it.bound_count || !finish(*s, true, nullptr)) return;
    sheet_current_row(it) = row;
    sheet_current_column(it) = -1;
  } else {
    if (k < 1 || row > it.bound_count) return;
    const bool same = row == sheet_current_row(it) && k == sheet_current_column(it);
    if (same && editing(*s)) return;
    if (!finish(*s, true, nullptr)) return;
    // A static column is never the cursor's: its row only is taken.
    sheet_current_row(it) = row;
    if (!is_static(column(*s, k))) sheet_current_column(it) = k;
    else if (sheet_current_column(it) < 1 || is_static(column(*s, sheet_current_column(it))))
      sheet_current_column(it) = std::max(next_column(*s, 0, 1), 1);
    show_cell(*s);
    if ((e.event == 4 || same) && !is_static(column(*s, k))) start_edit(*s);
  }
  InvalidateRect(s->window, nullptr, true);
  if (sheet_of(e.entity) != nullptr) notify(*s, kSheetMoved);
}

// ---- arrays and elements -----------------------------------------------------------------------------

namespace {
void bind(dialog_t& c, void* first, void* second, int size) {
  c.bound_data = static_cast<char*>(first);
  c.bound_stride = second != nullptr ? static_cast<int>(static_cast<char*>(second) - static_cast<char*>(first)) : size;
}

template <class T>
bool element(const dialog_t& c, int row, T& value, bool type_ok) {
  if (!type_ok || c.bound_data == nullptr || row < 1 || row > c.bound_count) return false;
  std::memcpy(&value, c.bound_data + static_cast<std::ptrdiff_t>(row - 1) * c.bound_stride, sizeof(T));
  return true;
}
}  // namespace

void ts_set_spreadsheet_i(dialog_t& c, std::int32_t* first, std::int32_t* second) { bind(c, first, second, 4); }
void ts_set_spreadsheet_r(dialog_t& c, float* first, float* second) { bind(c, first, second, 4); }
void ts_set_spreadsheet_d(dialog_t& c, double* first, double* second) { bind(c, first, second, 8); }
void ts_set_spreadsheet_c(dialog_t& c, char* first, char* second, int length) { bind(c, first, second, length); }
void TS_SET_SPREADSHEET_L(dialog_t& c, std::int32_t* first, std::int32_t* second) { bind(c, first, second, 4); }

bool ts_get_element_i(const dialog_t& c, int row, std::int32_t& value) {
  return element(c, row, value, c.bound_length == -1 || c.bound_length == -4);
}
bool ts_get_element_r(const dialog_t& c, int row, float& value) { return element(c, row, value, c.bound_length == -2); }
bool ts_get_element_d(const dialog_t& c, int row, double& value) { return element(c, row, value, c.bound_length == -3); }
bool ts_get_element_c(const dialog_t& c, int row, std::span<char> value) {
  if (c.bound_length < 0 || c.bound_data == nullptr || row < 1 || row > c.bound_count) return false;
  const char* p = c.bound_data + static_cast<std::ptrdiff_t>(row - 1) * c.bound_stride;
  const std::size_t n = std::min({static_cast<std::size_t>(c.bound_length), std::size_t{256}, value.size()});
  std::copy_n(p, n, value.begin());
  std::fill(value.begin() + static_cast<std::ptrdiff_t>(n), value.end(), ' ');
  return true;
}

bool ts_get_spreadsheet_dialog(HWND window, dialog_t& item, int offset, int* stat) {
  InitStat(stat);
  Sheet* s = sheet_of(window);
  const int i = s ? s->index + offset : -1;
  if (s == nullptr || i < 0 || i >= static_cast<int>(s->items.size())) {
    TesselStat2(stat, "Spreadsheet dialog not available");
    return false;
  }
  item = s->items[static_cast<std::size_t>(i)];
  return true;
}

bool ts_put_spreadsheet_dialog(HWND window, const dialog_t& item, int offset, int* stat) {
  InitStat(stat);
  Sheet* s = sheet_of(window);
  const int i = s ? s->index + offset : -1;
  if (s == nullptr || i < 0 || i >= static_cast<int>(s->items.size())) {
    TesselStat2(stat, "Spreadsheet dialog not available");
    return false;
  }
  s->items[static_cast<std::size_t>(i)] = item;
  return true;
}

HWND get_parent(HWND window, int* stat) {
  InitStat(stat);
  const HWND p = GetParent(window);
  if (!p) TesselStat2(stat, "No parent available in GET_PARENT");
  return p;
}

// ---- the dialog engine's hooks ----------------------------------------------------------------------

bool init_spreadsheet_column(HWND dialog, std::span<dialog_t> items, int index) {
  dialog_t& c = items[static_cast<std::size_t>(index)];
  if (!(c.flags & kSpreadsheetColumn)) return false;
  if (is_static(c)) return true;
  const int owner = c.spreadsheet_index - 1;
  const HWND grid = owner >= 0 && owner < static_cast<int>(items.size())
                        ? GetDialoghWnd(dialog, items[static_cast<std::size_t>(owner)])
                        : HWND{};
  int x = 0, y = 0, w = c.width, h = c.height;
  dialog_units_to_pixel(dialog, {}, &x, &y, &w, &h);
  const DWORD style = (c.style | WS_CHILD | WS_DISABLED) & ~WS_VISIBLE;
  const HWND e = grid ? CreateWindowExA(0, GetControlClassName(c.kind), "", style, 0, 0, w, h, grid, {}, c.id) : HWND{};
  if (!e) {
    char text[80];
    std::snprintf(text, sizeof text, "Unable to create Spreadsheet control %i with flags %8x", index + 1, c.flags);
    TESSELERROR(text);
    return true;
  }
  c.image = e.id;
  if (c.font != 0) SendMessageA(e, WM_SETFONT, c.font, 0);
  else if (const WindowData* r = FindWindowData(dialog); r && r->font) SendMessageA(e, WM_SETFONT, r->font, 0);
  if (c.data_type & 0x10000) {
    const DWORD ud_style = WS_CHILD | WS_BORDER | WS_DISABLED | UDS_ARROWKEYS | ((c.flags & 0x800000) ? UDS_HORZ : 0u);
    const HWND ud = CreateWindowExA(0, "msctls_updown32", "", ud_style, 0, 0, kSpinnerWidth, h, grid, {}, c.id + 0x4000);
    if (!ud) {
      TESSELERROR("Unable to create updown for Spinner");
    } else {
      SendMessageA(ud, UDM_SETRANGE, 0, MAKELPARAM(0x7FFF, 0));
    }
  }
  return true;
}

void init_spreadsheet_item(HWND control, HWND dialog, std::span<dialog_t> items, int index, bool update) {
  dialog_t& it = items[static_cast<std::size_t>(index)];
  if (it.background_brush == 0) {
    it.background_brush = spreadsheet_brush();
    it.background_colour = kSpreadsheetColour;
  }
  if (!update) {
    S().sheets[control.id] = Sheet{control, dialog, items, index};
    WindowData* r = FindWindowData(control);
    if (r == nullptr) r = NewWindowData(control);
    if (r != nullptr) r->flags |= 0x40;
    if (it.font == 0)
      if (const WindowData* d = FindWindowData(dialog)) it.font = d->font;
    if (sheet_current_row(it) == 0) sheet_current_row(it) = 1;
    if (sheet_current_column(it) == 0) sheet_current_column(it) = 1;
  }
  if (LockDialogProc(items, index)) {
    CallDialogProc(control, items, index);
    UnlockDialogProc(items, index);
  }
  if (LockDialogProc2(items, index)) {
    CallDialogProc2(dialog, items, index);
    UnlockDialogProc2(items, index);
  }
}

bool spreadsheet_edit_key(HWND edit, UINT msg, WPARAM w, LPARAM, LRESULT& result) {
  if (msg != WM_KEYDOWN && msg != WM_CHAR && msg != WM_GETDLGCODE) return false;
  Sheet* s = sheet_of(GetParent(edit));
  if (s == nullptr || !is_column_edit(*s, edit)) return false;
  if (msg == WM_GETDLGCODE) {
    result = DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_HASSETSEL;
    return true;
  }
  if (msg == WM_CHAR) {
    // Tab, Return and Escape were keys of the grid.
    if (w == '\t' || w == '\r' || w == 27) {
      result = 0;
      return true;
    }
    return false;
  }
  switch (static_cast<int>(w)) {
    case VK_TAB: case VK_RETURN: case VK_ESCAPE: case VK_UP: case VK_DOWN: case VK_F1 + 1:
      result = SendMessageA(s->window, WM_KEYDOWN, w, 1);
      return true;
    default:
      return false;
  }
}

void reset_spreadsheets() {
  S().sheets.clear();
  S().brush = 0;
}

}  // namespace vk::ts
