// The spreadsheet's module side: column and spreadsheet items, updates of
// an open grid, and its item, scroll and paint procedures.
#include "toolkit/spreadsheet.hpp"

#include <algorithm>
#include <cstring>
#include <set>

#include "base/text.hpp"
#include "toolkit/tessel.hpp"
#include "toolkit/windows/autopaint.hpp"
#include "toolkit/windows/mouse.hpp"
#include "toolkit/windows/text_windows.hpp"
#include "toolkit/windows/window_operations.hpp"
#include "toolkit/windows/window_record.hpp"

namespace vk::tessel {

using namespace vk::win;
using namespace vk::win::dlgv;

namespace {

enum class Element { Integer, Real, Double, Text };

// The steps every column form shares; `data`, `stride`, `count` and
// `length` describe the caller's array.
void set_column(dialog_t& item, Element type, char* data, int stride, int count, int length,
                const SpreadsheetItemArgs& a, int* stat) {
  const bool reset = !a.keep.value_or(false) || item.type_tag != ts::kRecordTypeTag;
  const Module& m = module();
  DialogItemArgs d;
  d.flags = a.flags;
  d.text = a.text;
  d.id = a.id;
  d.width = a.width;
  d.height = a.height;
  d.list = a.list;
  d.callback = a.callback;
  d.font = a.font;
  d.background_brush = a.background_brush;
  d.text_colour = a.text_colour;
  d.style = a.style;
  d.keep = !reset;
  if (type != Element::Text) d.format = a.format;
  switch (type) {
    case Element::Integer: d.int_max = a.int_max; d.int_min = a.int_min; d.int_increment = a.int_increment; break;
    case Element::Real: d.real_max = a.real_max; d.real_min = a.real_min; d.real_increment = a.real_increment; break;
    case Element::Double:
      d.double_max = a.double_max; d.double_min = a.double_min; d.double_increment = a.double_increment;
      break;
    case Element::Text: break;
  }
  if (reset) {
    d.kind = a.kind.value_or(DLG_EDIT);
    d.x = 0;
    d.y = 0;
    // Numbers are right-aligned unless the caller says otherwise.
    if (!a.flags && type != Element::Text) d.flags = 0x10000u;
    if (a.data_type && *a.data_type != 0) {
      d.data_type = a.data_type;
    } else if (type == Element::Text) {
      d.data_type = kDataCharacter;
    } else if (*d.kind == DLG_EDIT) {
      const bool step = type == Element::Integer ? a.int_increment.has_value()
                        : type == Element::Real  ? a.real_increment.has_value()
                                                 : a.double_increment.has_value();
      const int base = type == Element::Integer ? kDataInteger : type == Element::Real ? kDataReal : kDataDouble;
      d.data_type = base | (step ? kDataSpinner : 0);
    }
  } else {
    d.kind = a.kind;
    d.data_type = a.data_type;
  }
  set_dialog_item(item, d, stat);
  item.bound_data = data;
  item.bound_stride = stride;
  item.bound_count = std::max(count, 0);
  item.bound_length = type == Element::Integer ? -1 : type == Element::Real ? -2 : type == Element::Double ? -3 : length;
  item.flags |= ts::kSpreadsheetColumn;
  item.style = (item.style | WS_DISABLED) & ~static_cast<std::uint32_t>(WS_VISIBLE);
  if ((item.kind & 0xFFFF) == DLG_EDIT) item.style |= ES_MULTILINE;
  if (a.width) item.width = *a.width;
  else if (reset) {
    switch (type) {
      case Element::Integer: item.width = m.spreadsheet_column_widths[0]; break;
      case Element::Real: item.width = m.spreadsheet_column_widths[1]; break;
      case Element::Double: item.width = m.spreadsheet_column_widths[2]; break;
      case Element::Text: item.width = (17 * length) / 4 + 1; break;
    }
  }
  if (a.height) item.height = *a.height;
  else if (reset) item.height = 12;
}

template <class T>
char* first_of(std::span<T> data) {
  return data.empty() ? nullptr : reinterpret_cast<char*>(data.data());
}
template <class T>
int stride_of(std::span<T> data) {
  return data.size() >= 2 ? static_cast<int>(reinterpret_cast<char*>(&data[1]) - reinterpret_cast<char*>(&data[0]))
                          : static_cast<int>(sizeof(T));
}

}  // namespace

void set_spreadsheet_item_i(dialog_t& item, std::span<std::int32_t> data, const SpreadsheetItemArgs& a, int* stat) {
  set_column(item, Element::Integer, first_of(data), stride_of(data), static_cast<int>(data.size()), 0, a, stat);
}
void set_spreadsheet_item_r(dialog_t& item, std::span<float> data, const SpreadsheetItemArgs& a, int* stat) {
  set_column(item, Element::Real, first_of(data), stride_of(data), static_cast<int>(data.size()), 0, a, stat);
}
void set_spreadsheet_item_d(dialog_t& item, std::span<double> data, const SpreadsheetItemArgs& a, int* stat) {
  set_column(item, Element::Double, first_of(data), stride_of(data), static_cast<int>(data.size()), 0, a, stat);
}
void set_spreadsheet_item_text(dialog_t& item, char* first, int count, int length, const SpreadsheetItemArgs& a,
                               int* stat) {
  set_column(item, Element::Text, first, length, count, length, a, stat);
}

void set_spreadsheet_parameters(dialog_t& item, const SpreadsheetArgs& a, int* stat) {
  const bool reset = !a.keep.value_or(false) || item.type_tag != ts::kRecordTypeTag;
  DialogItemArgs d;
  d.kind = DLG_SPREADSHEET;
  d.flags = a.flags;
  d.text = a.text;
  d.id = a.id;
  d.x = a.x;
  d.y = a.y;
  d.width = a.width;
  d.height = a.height;
  d.font = a.font;
  d.int_increment = a.heading_column_width;
  d.int_max = a.heading_height;
  d.background_brush = a.background_brush;
  d.text_colour = a.text_colour;
  d.style = a.style;
  d.keep = a.keep;
  set_dialog_item(item, d, stat);
  if (a.current_row) ts::sheet_current_row(item) = *a.current_row;
  else if (reset) ts::sheet_current_row(item) = 1;
  ts::sheet_current_column(item) = a.current_column.value_or(1);
  item.int_min = a.row_height.value_or(-1);
  if (a.callback) item.user_callback = a.callback;
}

void get_spreadsheet_parameters(const dialog_t& item, int* current_row, int* current_column, int* stat) {
  init_stat(stat);
  if (current_row) *current_row = item.value_length;
  if (current_column) *current_column = item.list_source_stride;
}

void prepare_spreadsheet(dialog_t& item, int* stat) {
  ts::c_ensure_spreadsheet_class(stat);
  item.callback = dlg_do_spreadsheet;
}

void update_spreadsheet(HWND dialog, std::span<dialog_t> items, int index, std::optional<std::uint32_t> flags,
                        std::optional<int> current_row, std::optional<int> current_column, int* stat) {
  init_stat(stat);
  if (index < 1 || index > static_cast<int>(items.size())) {
    tessel_error(stat, "Invalid dialog item in UPDATE_DIALOG_ITEM");
    return;
  }
  dialog_t& sheet = items[static_cast<std::size_t>(index - 1)];
  const HWND window = ts::get_dialog_item_window(dialog, sheet, stat);
  if (!window) return;
  ts::ts_finish_spreadsheet_cell(window, false);
  if (current_row) ts::sheet_current_row(sheet) = *current_row;
  if (current_column) ts::sheet_current_column(sheet) = *current_column;
  sheet.state = 0;
  sheet.bound_count = 0;
  for (std::size_t i = static_cast<std::size_t>(index); i < items.size() && (items[i].flags & ts::kSpreadsheetColumn); ++i) {
    sheet.state += 1;
    sheet.bound_count = std::max(sheet.bound_count, items[i].bound_count);
    items[i].spreadsheet_index = index;
  }
  if (flags) {
    sheet.event_code = ts::kEventInitialise;
    ts::c_update_dialog_item(sheet, dialog, *flags, stat);
  } else {
    ts::set_scroll_range(window, 0, sheet.bound_count, sheet.state, {}, {});
  }
  ts::ts_spreadsheet_move(window, ts::kSheetDown, 0, items, index, stat);
}

// ---- the grid's procedures ---------------------------------------------------------------------

int dlg_do_spreadsheet(HWND window, std::span<dialog_t> items, int index) {
  if (index < 1 || index > static_cast<int>(items.size())) return 1;
  dialog_t& it = items[static_cast<std::size_t>(index - 1)];
  switch (it.event_code) {
    case ts::kEventInitialise: {
      ts::RedefineArgs r;
      r.paint_code = 1 | 0x2000 | 0x4000;
      r.text_colour = it.text_colour;
      if (it.background_brush != 0) r.background_brush = it.background_brush;
      r.paint_procedure = spreadsheet_paint_proc;
      r.scroll_procedure = spreadsheet_scroll_proc;
      ts::c_redefine_window(window, r);
      if (it.font != 0) {
        ts::RedefineArgs f;
        f.font = it.font;
        ts::c_redefine_window(window, f);
      }
      ts::set_scroll_range(window, 0, it.bound_count, it.state, {}, {});
      ts::capture_mouse_events(
          window, [](ts::MouseEvent& e) { ts::ts_spreadsheet_mouse_handler(e); },
          ts::kMouseLeftClick | ts::kMouseLeftDouble);
      return 1;
    }
    case ts::kEventAccepted:
      return ts::ts_finish_spreadsheet_cell(window, false) ? 1 : 0;
    default:
      return 1;
  }
}

int spreadsheet_scroll_proc(HWND window, int code, int position, int thumb) {
  int rows = 0, columns = 0, visible_rows = 0, visible_columns = 0, quiet = 0;
  ts::get_scroll_range(window, 0, &rows, &columns, &visible_rows, &visible_columns, &quiet);
  const bool vertical = code < 0x100;
  const int range = vertical ? rows : columns;
  const int page = std::max(vertical ? visible_rows : visible_columns, 1);
  // The last first position that still fills a page.
  const int last = std::max(range - page + 1, 1);
  int result;
  switch (vertical ? code : code - 0x100) {
    case 0: result = position - 1; break;
    case 1: result = position + 1; break;
    case 2: result = std::max(position - page + 1, 1); break;
    // A page down never goes up: past the last page it stays.
    case 3: result = std::max(std::min(position + page - 1, last), position); break;
    case 4: result = -1; break;
    case 5: result = thumb; break;
    case 6: result = 1; break;
    case 7: result = last; break;
    default: result = -1; break;
  }
  return result == position ? -1 : result;
}

namespace {

// The module's two scratch copies the paint procedure works on.
dialog_t& scratch_sheet() {
  static dialog_t d;
  return d;
}
dialog_t& scratch_column() {
  static dialog_t d;
  return d;
}

std::set<std::pair<std::uint32_t, int>>& logical_reported() {
  static std::set<std::pair<std::uint32_t, int>> s;
  return s;
}

constexpr COLORREF kHeadingGrey = 0x00A4A0A0;  // RGB(160, 160, 164)

class Painter {
 public:
  Painter(HDC dc) : dc_(dc) {
    grey_ = CreateSolidBrush(kHeadingGrey);
    normal_ = GetCurrentObject(dc, OBJ_FONT);
    LOGFONT lf;
    if (normal_ && GetLogFont(normal_, lf)) {
      lf.lfWeight = 700;
      bold_ = CreateFontIndirectA(lf);
    }
    SelectObject(dc, GetStockObject(BLACK_PEN));
  }
  ~Painter() {
    SelectObject(dc_, GetStockObject(BLACK_PEN));
    SelectObject(dc_, GetStockObject(WHITE_BRUSH));
    if (normal_) SelectObject(dc_, normal_);
    DeleteObject(grey_);
    if (bold_) DeleteObject(bold_);
    if (cell_) DeleteObject(cell_);
  }
  void cell_colour(COLORREF c) {
    cell_colour_ = c;
    cell_ = CreateSolidBrush(c);
  }
  void line(int x1, int y1, int x2, int y2) {
    MoveToEx(dc_, x1, y1, nullptr);
    LineTo(dc_, x2, y2);
  }
  void fill_grey(int l, int t, int r, int b) { FillRect(dc_, RECT{l, t, r, b}, grey_); }
  void fill_cell(int l, int t, int r, int b) { FillRect(dc_, RECT{l, t, r, b}, cell_); }
  // A heading cell drawn raised, one pixel inside it.
  void raised(int l, int t, int r, int b) {
    SelectObject(dc_, GetStockObject(WHITE_PEN));
    line(l + 1, b - 1, l + 1, t + 1);
    line(l + 1, t + 1, r - 1, t + 1);
    SelectObject(dc_, GetStockObject(BLACK_PEN));
    line(r - 1, t + 1, r - 1, b - 1);
    line(r - 1, b - 1, l + 1, b - 1);
  }
  void bold(bool on) {
    if (on && bold_) SelectObject(dc_, bold_);
    else if (normal_) SelectObject(dc_, normal_);
  }
  void text(const std::string& s, int l, int t, int r, int b, UINT format, bool on_grey) {
    SetBkMode(dc_, OPAQUE);
    SetBkColor(dc_, on_grey ? kHeadingGrey : cell_colour_);
    RECT rc{l, t, r, b};
    DrawTextA(dc_, s, rc, format);
  }
  void outline(int l, int t, int r, int b, int width) {
    const HPEN pen = CreatePen(PS_SOLID, width, 0);
    const HGDIOBJ old = SelectObject(dc_, pen);
    SelectObject(dc_, GetStockObject(NULL_BRUSH));
    Rectangle(dc_, l, t, r, b);
    SelectObject(dc_, old);
    DeleteObject(pen);
  }

 private:
  HDC dc_;
  HBRUSH grey_, cell_;
  HGDIOBJ normal_;
  HFONT bold_;
  COLORREF cell_colour_ = ts::kSpreadsheetColour;
};

UINT alignment(std::uint32_t flags) {
  if (flags & 0x80000) return DT_VCENTER | DT_SINGLELINE;
  if (flags & 0x10000) return DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
  if (flags & 0x20000) return DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  return DT_VCENTER | DT_SINGLELINE;
}

// A cell's text (at most 64 characters); false for a logical column.
bool cell_text(dialog_t& col, int row, std::string& out) {
  const bool own = (col.data_type & 0x80) != 0;
  auto through_procedure = [&] {
    col.event_code = ts::kEventInitialise;
    if (col.callback) {
      const ts::DialogProcedure p = col.callback;
      p(HWND{}, std::span<dialog_t>(&col, 1), 1);
    }
    out = std::string(col.value_text.view().substr(0, 64));
  };
  auto format_or = [&](const char* def) {
    const std::string f(col.format.rtrim());
    return f.empty() ? std::string(def) : f;
  };
  switch (col.bound_length) {
    case -1: {
      std::int32_t v = 0;
      if (!ts::ts_get_element_i(col, row, v)) return true;
      if (own) { col.state = v; through_procedure(); }
      else out = write_integer(v, format_or("(i10)"));
      return true;
    }
    case -2: {
      float v = 0;
      if (!ts::ts_get_element_r(col, row, v)) return true;
      if (own) { col.real_value = v; through_procedure(); }
      else out = write_real(v, format_or("(g12.5)"));
      return true;
    }
    case -3: {
      double v = 0;
      if (!ts::ts_get_element_d(col, row, v)) return true;
      if (own) { col.double_value = v; through_procedure(); }
      else out = write_real(v, format_or("(g17.10)"));
      return true;
    }
    case -4:
      return false;
    default: {
      char text[256];
      if (!ts::ts_get_element_c(col, row, text)) return true;
      if (own) { col.value_text = std::string_view(text, sizeof text); through_procedure(); }
      else out = std::string(text, 64);
      return true;
    }
  }
}

std::string row_number(const dialog_t& sheet, int r) {
  const std::string f(sheet.text.rtrim());
  if (f.empty()) return std::to_string(r);  // plain decimal, no blanks
  return std::string(rtrim(write_integer(r, f)));
}

}  // namespace

void spreadsheet_paint_proc(ts::Ups& u) {
  const HWND window{u.window};
  dialog_t& sheet = scratch_sheet();
  dialog_t& col = scratch_column();
  int quiet = 0;
  if (!ts::ts_get_spreadsheet_dialog(window, sheet, 0, &quiet) || !ts::ts_get_spreadsheet_dialog(window, col, 1, &quiet))
    return;
  const HWND dialog = GetParent(window);
  const HDC dc{u.device_context};
  int r0 = 1, c0 = 1;
  ts::get_scroll_position(window, 0, &r0, &c0, &quiet);
  int hw = sheet.int_increment, hh = sheet.int_max, unused = 0, rh = sheet.int_min > 0 ? sheet.int_min : col.height;
  ts::dialog_units_to_pixel(dialog, {}, &hw, &hh, nullptr, nullptr);
  ts::dialog_units_to_pixel(dialog, {}, &unused, &rh, nullptr, nullptr);
  rh = std::max(rh, 1);
  RECT c;
  GetClientRect(window, c);
  const int nv = std::max((c.bottom - c.top - hh) / rh, 0);
  const int current_row = ts::sheet_current_row(sheet), current_column = ts::sheet_current_column(sheet);
  Painter p(dc);
  p.cell_colour(sheet.background_colour);

  // The heading column.
  const int rl = std::min(col.bound_count, r0 + nv - 1);
  p.fill_grey(c.left, c.top, c.left + hw, c.bottom);
  int y = c.top + hh;
  const bool numbers = sheet.text.rtrim() != "()";
  for (int r = r0; r <= rl; ++r, y += rh) {
    if (r == current_row) {
      p.raised(c.left, y, c.left + hw, y + rh);
      p.bold(true);
    }
    p.line(c.left, y, c.left + hw, y);
    if (numbers) p.text(row_number(sheet, r), c.left + 3, y, c.left + hw - 1, y + rh, DT_CENTER | DT_VCENTER | DT_SINGLELINE, true);
    p.bold(false);
  }
  p.line(c.left, y, c.left + hw, y);
  p.line(c.left + hw, c.top, c.left + hw, c.bottom);

  // The selection outline's sides as the columns and rows find them.
  int ol = 0, ot = 0, orr = 0, ob = 0;
  if (current_row == -1) {
    ot = c.top + hh;
    ob = c.bottom;
  } else if (current_column == -1) {
    ol = c.left + hw;
    orr = c.right;
  }

  int x = c.left + hw;
  bool fixed_seen = false, doubled = false, past = false;
  for (int k = 1; k <= sheet.state; ++k) {
    if (!ts::ts_get_spreadsheet_dialog(window, col, k, &quiet)) break;
    const bool fixed = (col.flags & ts::kSpreadsheetFixed) != 0;
    if (past || (k < c0 && !fixed)) {
      // Scrolled past on the left, or beyond the right edge.
      col.x = col.y = -1;
      ts::ts_put_spreadsheet_dialog(window, col, k, &quiet);
      continue;
    }
    if (k < c0) ++c0;
    if (fixed) {
      fixed_seen = true;
    } else if (fixed_seen && !doubled) {
      ++x;
      doubled = true;
      p.line(x, c.top, x, c.bottom);
    }
    int cw = col.width, none = 0;
    ts::dialog_units_to_pixel(dialog, {}, &cw, &none, nullptr, nullptr);
    col.x = x;
    col.y = c.top + hh;
    p.fill_grey(x + 1, c.top, x + cw, c.top + hh);
    if (k == current_column) {
      p.raised(x, c.top, x + cw, c.top + hh);
      p.bold(true);
      ol = x;
      orr = x + cw;
    }
    p.text(std::string(col.text.rtrim()), x + 3, c.top + 1, x + cw - 1, c.top + hh - 1, DT_CENTER | DT_WORDBREAK,
           true);
    p.bold(false);
    const UINT align = alignment(col.flags);
    ts::ts_put_spreadsheet_dialog(window, col, k, &quiet);
    y = c.top + hh;
    const int last = std::min(col.bound_count, r0 + nv - 1);
    for (int r = r0; r <= last; ++r, y += rh) {
      p.line(x, y, x + cw, y);
      col.cell_row = r;
      std::string text;
      if (!cell_text(col, r, text)) {
        // Said once for the column of this grid, at its first visible row:
        // the box's own closing repaints the grid, and a report at every
        // paint would never let the user out.
        if (logical_reported().insert({window.id, k}).second)
          tessel_error1(nullptr, "LOGICAL spreadsheet item not implemented", r);
        break;
      }
      p.fill_cell(x + 1, y + 1, x + cw, y + rh);
      p.text(std::string(rtrim(text)), x + 3, y, x + cw, y + rh, align, false);
      if (r == current_row) {
        ot = y;
        ob = y + rh;
      }
    }
    if (y < c.bottom) p.fill_cell(x + 1, y + 1, x + cw, c.bottom);
    p.line(x, y, x + cw, y);
    x += cw;
    if (x > c.right) past = true;
    else p.line(x, c.top, x, c.bottom);
  }
  if (x <= c.right) {
    p.fill_grey(x + 1, c.top, c.right, c.top + hh);
    p.fill_cell(x + 1, c.top + hh + 1, c.right, c.bottom);
  }
  // The outline only round a cursor that is on view.
  if (ol != 0 && ot != 0 && orr != 0 && ob != 0)
    p.outline(ol, ot, orr, ob, std::max(ts::system_values().log_pixels_x / 32, 1));
  ts::set_scroll_range(window, 0, {}, {}, nv, 3);
}

}  // namespace vk::tessel
