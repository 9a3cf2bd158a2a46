// The spreadsheet of dialogs: the column and spreadsheet items as set up,
// the cell cursor moved by keys (wrapping, beeping at the ends, never on a
// static column), the cell editor (Escape discards, Return writes into the
// caller's array), the grid as painted (page sizes, row numbers, a fixed
// column, the selection outline, a logical column), the scroll procedure's
// codes and the element readers' row check.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <sstream>

#include "tests/toolkit/toolkit_fixture.hpp"
#include "toolkit/spreadsheet.hpp"
#include "toolkit/windows/autopaint.hpp"
#include "toolkit/windows/text_windows.hpp"

namespace vk::tessel {
namespace {

using namespace vk::win;
using namespace vk::win::dlgv;

class Spreadsheet : public test::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    set_call_log_sink([this](const std::string& line) {
      if (line.rfind("MessageBeep", 0) == 0) ++beeps;
      log.push_back(line);
    });
  }
  // The dialog's spreadsheet window (the first item).
  HWND grid() const {
    const HWND d = GetActiveWindow();
    return d ? GetDlgItem(d, 1025) : HWND{};
  }
  // The lines drawn by the grid's last complete paint.
  std::vector<std::string> last_paint() const {
    std::vector<std::string> out;
    for (const std::string& l : log) {
      if (l.rfind("BeginPaint", 0) == 0) out.clear();
      out.push_back(l);
    }
    return out;
  }
  static int du_x(int du) {
    int x = du, y = 0;
    ts::dialog_units_to_pixel(GetParent(HWND{}), {}, &x, &y, nullptr, nullptr);
    return x;
  }
  int beeps = 0;
  std::vector<std::string> log;
};

// A spreadsheet of integer columns over the arrays, then OK; the grid takes
// the focus.
std::vector<dialog_t> sheet_of(std::vector<std::vector<std::int32_t>>& columns, int row = 1, int column = 1,
                               std::vector<int> kinds = {}) {
  std::vector<dialog_t> items(columns.size() + 2);
  set_spreadsheet_parameters(items[0], {.flags = 0x20000000u, .current_row = row, .current_column = column});
  for (std::size_t k = 0; k < columns.size(); ++k) {
    SpreadsheetItemArgs a;
    a.text = "C" + std::to_string(k + 1);
    if (k < kinds.size() && kinds[k] != 0) a.kind = kinds[k];
    set_spreadsheet_item_i(items[k + 1], columns[k], a);
  }
  set_dialog_item(items.back(), {.kind = DLG_OK});
  return items;
}

// ---- items --------------------------------------------------------------------------------------

TEST_F(Spreadsheet, ColumnsAsSetUp) {
  std::array<std::int32_t, 4> ints{};
  std::array<float, 4> reals{};
  std::array<double, 4> doubles{};
  std::array<Ftext<10>, 3> texts{};
  struct Case {
    const char* name;
    dialog_t item;
    int width, data_type, bound_length, stride, count;
    std::uint32_t flags;
  };
  std::vector<Case> cases(6);
  set_spreadsheet_item_i(cases[0].item, ints);
  cases[0] = {"integer", cases[0].item, 42, kDataInteger, -1, 4, 4, 0x18000};
  set_spreadsheet_item_i(cases[1].item, ints, {.int_increment = 2});
  cases[1] = {"integer with a step has a spinner", cases[1].item, 42, kDataInteger | kDataSpinner, -1, 4, 4, 0x18000};
  set_spreadsheet_item_r(cases[2].item, reals);
  cases[2] = {"real", cases[2].item, 51, kDataReal, -2, 4, 4, 0x18000};
  set_spreadsheet_item_d(cases[3].item, doubles);
  cases[3] = {"double", cases[3].item, 72, kDataDouble, -3, 8, 4, 0x18000};
  set_spreadsheet_item_c<10>(cases[4].item, texts);
  // (17 x 10) / 4 + 1 = 43; texts are left-aligned: no alignment flag.
  cases[4] = {"ten-character texts", cases[4].item, 43, kDataCharacter, 10, 10, 3, 0x8000};
  set_spreadsheet_item_i(cases[5].item, std::span<std::int32_t>(ints.data(), 1), {.flags = 0x80000u, .width = 30});
  cases[5] = {"one element, left-aligned, a width given", cases[5].item, 30, kDataInteger, -1, 4, 1, 0x88000};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.item.kind, DLG_EDIT);
    EXPECT_EQ(c.item.width, c.width);
    EXPECT_EQ(c.item.height, 12);
    EXPECT_EQ(c.item.data_type, c.data_type);
    EXPECT_EQ(c.item.bound_length, c.bound_length);
    EXPECT_EQ(c.item.bound_stride, c.stride);
    EXPECT_EQ(c.item.bound_count, c.count);
    EXPECT_EQ(c.item.flags, c.flags);
    EXPECT_TRUE(c.item.style & WS_DISABLED);
    EXPECT_FALSE(c.item.style & WS_VISIBLE);
    EXPECT_TRUE(c.item.style & ES_MULTILINE);
  }

  // The spreadsheet item: "()" takes the row numbers away and makes the
  // heading column 8 units wide.
  dialog_t plain, bare;
  set_spreadsheet_parameters(plain);
  set_spreadsheet_parameters(bare, {.text = "()"});
  EXPECT_EQ(plain.int_increment, 21);
  EXPECT_EQ(bare.int_increment, 8);
  EXPECT_EQ(plain.int_max, 12);
  EXPECT_EQ(plain.int_min, -1);
  int row = 0, column = 0;
  get_spreadsheet_parameters(plain, &row, &column);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(column, 1);
}

TEST_F(Spreadsheet, ElementReadersCheckTheRow) {
  std::array<std::int32_t, 3> ints{10, 20, 30};
  std::array<float, 3> reals{1.5f, 2.5f, 3.5f};
  std::array<double, 3> doubles{0.25, 0.5, 0.75};
  std::array<Ftext<4>, 3> texts{Ftext<4>("ab"), Ftext<4>("cd"), Ftext<4>("ef")};
  dialog_t ci, cr, cd, cc;
  set_spreadsheet_item_i(ci, ints);
  set_spreadsheet_item_r(cr, reals);
  set_spreadsheet_item_d(cd, doubles);
  set_spreadsheet_item_c<4>(cc, texts);
  struct Case { int row; bool reads; int i; float r; double d; const char* c; };
  for (const Case& k : {Case{1, true, 10, 1.5f, 0.25, "ab    "}, Case{3, true, 30, 3.5f, 0.75, "ef    "},
                        Case{0, false, -7, -7, -7, "xxxxxx"}, Case{4, false, -7, -7, -7, "xxxxxx"},
                        Case{-1, false, -7, -7, -7, "xxxxxx"}}) {
    SCOPED_TRACE(k.row);
    std::int32_t i = -7;
    float r = -7;
    double d = -7;
    char c[6];
    std::memset(c, 'x', sizeof c);
    EXPECT_EQ(ts::ts_get_element_i(ci, k.row, i), k.reads);
    EXPECT_EQ(ts::ts_get_element_r(cr, k.row, r), k.reads);
    EXPECT_EQ(ts::ts_get_element_d(cd, k.row, d), k.reads);
    EXPECT_EQ(ts::ts_get_element_c(cc, k.row, c), k.reads);
    EXPECT_EQ(i, k.i);
    EXPECT_EQ(r, k.r);
    EXPECT_EQ(d, k.d);
    EXPECT_EQ(std::string(c, 6), k.c);
  }
  // A reader of another type reads nothing either.
  float r = -7;
  EXPECT_FALSE(ts::ts_get_element_r(ci, 1, r));
  EXPECT_EQ(r, -7);

  // The write-back refuses a row outside the array and writes nothing.
  std::vector<dialog_t> items{ci};
  items[0].state = 99;
  for (int row : {0, 4}) {
    items[0].cell_row = row;
    int stat = 0;
    EXPECT_FALSE(ts::UpdateSpreadsheet(items, 0, &stat));
    EXPECT_NE(stat, 0);
  }
  items[0].cell_row = 2;
  EXPECT_TRUE(ts::UpdateSpreadsheet(items, 0));
  EXPECT_EQ(ints, (std::array<std::int32_t, 3>{10, 99, 30}));
}

TEST_F(Spreadsheet, LayoutCountsTheColumnsAndPlacesTheNextItemBelow) {
  std::array<std::int32_t, 5> a{};
  std::array<double, 9> b{};
  std::vector<dialog_t> items(4);
  set_spreadsheet_parameters(items[0]);
  set_spreadsheet_item_i(items[1], a, {.height = 14});
  set_spreadsheet_item_d(items[2], b);
  set_dialog_item(items[3], {.kind = DLG_OK});
  int stat = 0;
  const DialogLayout lay = layout_dialog(items, &stat);
  EXPECT_EQ(stat, 0);
  EXPECT_EQ(items[0].state, 2);         // columns
  EXPECT_EQ(items[0].bound_count, 9);   // rows: the longest array
  EXPECT_EQ(items[0].int_min, 14);      // no row height given: the first column's
  EXPECT_EQ(items[2].spreadsheet_index, 1);
  EXPECT_EQ(lay.controls, 2);           // the columns enter no template
  // The button goes below the grid (7 + 120 + 4), not over it at 0, 0.
  EXPECT_EQ(items[3].x, 7);
  EXPECT_EQ(items[3].y, 131);
  EXPECT_TRUE(items[0].callback);

  // A column without its spreadsheet before it is refused by position.
  std::vector<dialog_t> lone(2);
  set_dialog_item(lone[0], {.kind = DLG_OK});
  set_spreadsheet_item_i(lone[1], a);
  stat = 0;
  layout_dialog(lone, &stat);
  EXPECT_NE(stat, 0);
}

// ---- the cursor and the editor ------------------------------------------------------------------------

TEST_F(Spreadsheet, CursorMoves) {
  struct Case {
    const char* name;
    int row, column;
    std::vector<int> kinds;  // of the three columns (0: an edit)
    std::vector<std::string> keys;
    int end_row, end_column, beeps;
  };
  const std::vector<Case> cases = {
      {"right in the last column wraps to the next row", 1, 3, {}, {"key Right"}, 2, 1, 0},
      {"right in the last row's last column beeps and stays", 3, 3, {}, {"key Right"}, 3, 3, 1},
      {"tab is right, shift+tab left across a row", 2, 1, {}, {"key Shift+Tab"}, 1, 3, 0},
      {"left in the first cell beeps and stays", 1, 1, {}, {"key Left"}, 1, 1, 1},
      {"down in the last row beeps and stays", 3, 2, {}, {"key Down"}, 3, 2, 1},
      {"up in the first row stays without a beep", 1, 2, {}, {"key Up"}, 1, 2, 0},
      {"return is down, shift+return up", 2, 2, {}, {"key Return", "key Shift+Return", "key Shift+Return"}, 1, 2, 0},
      {"a static column is passed over to the right", 1, 1, {0, DLG_STATIC, 0}, {"key Right"}, 1, 3, 0},
      {"and to the left, wrapping", 2, 1, {0, 0, DLG_STATIC}, {"key Left"}, 1, 2, 0},
      {"a static current column is left for an editable one", 1, 2, {0, DLG_STATIC, 0}, {"key Down"}, 2, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    beeps = 0;
    std::vector<std::vector<std::int32_t>> data(3, std::vector<std::int32_t>{1, 2, 3});
    std::vector<dialog_t> items = sheet_of(data, c.row, c.column, c.kinds);
    std::vector<std::string> script = c.keys;
    script.push_back("close");
    answer(script);
    dialog_box(items, {.title = "Sheet"});
    EXPECT_EQ(ts::sheet_current_row(items[0]), c.end_row);
    EXPECT_EQ(ts::sheet_current_column(items[0]), c.end_column);
    EXPECT_EQ(beeps, c.beeps);
  }
}

TEST_F(Spreadsheet, CellEditor) {
  struct Case {
    const char* name;
    std::vector<std::string> script;
    std::intptr_t result;
    std::vector<std::int32_t> data;
    int end_row;
  };
  const std::vector<Case> cases = {
      // Return on OK ends the dialog: Escape gave the focus away from the grid.
      {"escape discards the typed text and leaves the grid", {"key F2", "type 99", "key Escape", "key Return"}, 1, {5, 6, 7}, 1},
      {"return writes the value and moves down", {"key F2", "type 99", "key Return", "close"}, 2, {99, 6, 7}, 2},
      {"F2 twice writes it and stays", {"key F2", "type 42", "key F2", "close"}, 2, {42, 6, 7}, 1},
      {"editing goes on in the next cell", {"key F2", "type 8", "key Down", "type 9", "key Tab", "close"}, 2, {8, 9, 7}, 3},
      {"a letter typed is refused, the digits kept", {"key F2", "type 3x", "key Return", "close"}, 2, {3, 6, 7}, 2},
      {"escape without editing leaves the grid", {"key Escape", "key Return"}, 1, {5, 6, 7}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::vector<std::int32_t>> data{{5, 6, 7}};
    std::vector<dialog_t> items = sheet_of(data);
    answer(c.script);
    EXPECT_EQ(dialog_box(items, {.title = "Sheet"}), c.result);
    EXPECT_EQ(data[0], c.data);
    EXPECT_EQ(ts::sheet_current_row(items[0]), c.end_row);
  }
}

TEST_F(Spreadsheet, NotificationsReachTheCaller) {
  std::vector<std::vector<std::int32_t>> data{{1, 2}};
  std::vector<dialog_t> items = sheet_of(data);
  std::vector<std::string> seen;
  items[0].user_callback = [&](HWND, std::span<dialog_t> it, int index) {
    const dialog_t& s = it[static_cast<std::size_t>(index - 1)];
    seen.push_back(std::to_string(s.event_code) + "@" + std::to_string(s.value_length));
    return 1;
  };
  answer({"key Down", "key Insert", "key Shift+Delete", "close"});
  dialog_box(items, {.title = "Sheet"});
  // The first call is the one at dialog start.
  EXPECT_EQ(seen, (std::vector<std::string>{"1024@1", "2048@2", "1048576@2", "524288@2"}));
}

TEST_F(Spreadsheet, MouseAndScrollingIntoView) {
  struct Case {
    const char* name;
    std::vector<int> kinds;
    int row, column;     // the cell clicked: row 0 the heading row, column 0 the heading column
    bool double_click;
    std::vector<std::string> then;
    int end_row, end_column;
    std::vector<std::int32_t> first;
  };
  const std::vector<Case> cases = {
      {"a double click edits the cell", {}, 2, 1, true, {"type 55", "key Return"}, 3, 1, {1, 55, 3}},
      {"a click on the current cell edits it", {}, 1, 1, false, {"type 4", "key Tab"}, 1, 2, {4, 2, 3}},
      {"a click selects without editing", {}, 3, 2, false, {"type 9"}, 3, 2, {1, 2, 3}},
      {"the heading column selects a whole row", {}, 2, 0, false, {}, 2, -1, {1, 2, 3}},
      {"the heading row selects a whole column", {}, 0, 2, false, {}, -1, 2, {1, 2, 3}},
      {"a static column takes the row only", {0, DLG_STATIC}, 3, 2, true, {}, 3, 1, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::vector<std::int32_t>> data(2, std::vector<std::int32_t>{1, 2, 3});
    std::vector<dialog_t> items = sheet_of(data, 1, 1, c.kinds);
    bool placed = false;
    set_idle_hook([&](HWND) {
      const HWND g = grid();
      if (placed || !g) return;
      UpdateWindow(g);
      placed = true;
      int hw = 21, hh = 12, rh = 12, unused = 0;
      ts::dialog_units_to_pixel(GetActiveWindow(), {}, &hw, &hh, nullptr, nullptr);
      ts::dialog_units_to_pixel(GetActiveWindow(), {}, &unused, &rh, nullptr, nullptr);
      POINT p{c.column == 0 ? hw / 2 : items[static_cast<std::size_t>(c.column)].x + 5,
              c.row == 0 ? hh / 2 : hh + (c.row - 1) * rh + rh / 2};
      ClientToScreen(g, p);
      ScreenToClient(GetActiveWindow(), p);
      queue_input_step(std::string(c.double_click ? "dclick " : "click ") + std::to_string(p.x) + " " + std::to_string(p.y));
      for (const std::string& step : c.then) queue_input_step(step);
      queue_input_step("close");
    });
    answer({});
    dialog_box(items, {.title = "Sheet"});
    EXPECT_EQ(ts::sheet_current_row(items[0]), c.end_row);
    EXPECT_EQ(ts::sheet_current_column(items[0]), c.end_column);
    EXPECT_EQ(data[0], c.first);
  }

  // Moving down past the page scrolls whole rows: the cursor's row is the
  // last one shown.
  std::vector<std::vector<std::int32_t>> long_data{std::vector<std::int32_t>(30, 0)};
  std::vector<dialog_t> items = sheet_of(long_data);
  int first = 0, visible = 0;
  set_idle_hook([&](HWND) {
    const HWND g = grid();
    if (!g) return;
    UpdateWindow(g);
    ts::get_scroll_position(g, 0, &first, nullptr);
    ts::get_scroll_range(g, 0, nullptr, nullptr, &visible, nullptr);
  });
  answer({"key Down", "key Down", "key Down", "key Down", "key Down", "key Down", "key Down", "key Down",
          "key Down", "key Down", "key Down", "key Down", "close"});
  dialog_box(items, {.title = "Sheet"});
  EXPECT_EQ(ts::sheet_current_row(items[0]), 13);
  ASSERT_GT(visible, 0);
  ASSERT_LT(visible, 13);
  EXPECT_EQ(first, 13 - visible + 1);
}

TEST_F(Spreadsheet, TheSpinnerStepsTheCellAndWritesItBack) {
  std::vector<std::int32_t> data{5, 6, 7};
  std::vector<dialog_t> items(3);
  set_spreadsheet_parameters(items[0], {.flags = 0x20000000u});
  set_spreadsheet_item_i(items[1], data, {.int_max = 20, .int_increment = 10});
  set_dialog_item(items[2], {.kind = DLG_OK});
  ASSERT_EQ(items[1].data_type, kDataInteger | kDataSpinner);
  bool placed = false;
  std::string shown;
  set_idle_hook([&](HWND) {
    const HWND g = grid();
    if (!g) return;
    const HWND spinner = GetDlgItem(g, items[1].id + 0x4000);
    if (spinner && IsWindowVisible(spinner) && !placed) {
      placed = true;
      RECT r;
      GetWindowRect(spinner, r);
      POINT o{0, 0};
      ClientToScreen(GetActiveWindow(), o);
      // Up twice: 15, then 25 beyond the largest value stops at 20.
      for (int k = 0; k < 2; ++k)
        queue_input_step("click " + std::to_string((r.left + r.right) / 2 - o.x) + " " + std::to_string(r.top + 1 - o.y));
      queue_input_step("key Escape");
      queue_input_step("key Escape");
    }
    if (HWND e{items[1].image}; e) shown = GetWindowTextA(e);
  });
  beeps = 0;
  answer({"key F2"});
  EXPECT_EQ(dialog_box(items, {.title = "Sheet"}), 2);
  EXPECT_TRUE(placed);
  EXPECT_EQ(shown, "20");
  EXPECT_EQ(beeps, 1);
  // Written at each step: Escape afterwards discards nothing of it.
  EXPECT_EQ(data, (std::vector<std::int32_t>{20, 6, 7}));
}

// ---- the grid as painted -------------------------------------------------------------------------------

TEST_F(Spreadsheet, PageSizesAndRowNumbers) {
  struct Case { const char* name; std::string text; int heading_width; bool numbers; };
  for (const Case& c : {Case{"plain decimal", "", 21, true}, Case{"no row numbers", "()", 8, false}}) {
    SCOPED_TRACE(c.name);
    log.clear();
    std::vector<std::int32_t> data(20, 0);
    std::vector<dialog_t> items(2);
    set_spreadsheet_parameters(items[0], {.height = 120, .text = c.text, .row_height = 12, .heading_height = 12});
    set_spreadsheet_item_i(items[1], data);
    int rows = 0, columns = 0, visible_rows = -1, visible_columns = -1, expected_rows = -2, left = -1;
    set_idle_hook([&](HWND) {
      const HWND g = grid();
      if (!g) return;
      UpdateWindow(g);
      ts::get_scroll_range(g, 0, &rows, &columns, &visible_rows, &visible_columns);
      RECT r;
      GetClientRect(g, r);
      int hw = c.heading_width, twelve = 12;
      ts::dialog_units_to_pixel(GetActiveWindow(), {}, &hw, &twelve, nullptr, nullptr);
      expected_rows = (r.bottom - r.top - twelve) / twelve;
      left = items[1].x;
      EXPECT_EQ(left, hw);
    });
    answer({"close"});
    dialog_box(items, {.title = "Sheet"});
    EXPECT_GT(expected_rows, 0);
    EXPECT_EQ(visible_rows, expected_rows);
    EXPECT_EQ(visible_columns, 3);
    EXPECT_EQ(rows, 20);
    EXPECT_EQ(columns, 1);
    // Row numbers are written without blanks, only when there are some.
    const std::vector<std::string> paint = last_paint();
    int numbers = 0;
    for (const std::string& l : paint)
      if (l.rfind("DrawText", 0) == 0 && l.find("\"1\"") != std::string::npos) ++numbers;
    EXPECT_EQ(numbers, c.numbers ? 1 : 0);
  }
}

TEST_F(Spreadsheet, AFixedColumnStaysWithADoubleLine) {
  std::vector<std::vector<std::int32_t>> data(3, std::vector<std::int32_t>{1, 2});
  std::vector<dialog_t> items = sheet_of(data);
  items[1].flags |= ts::kSpreadsheetFixed;
  std::array<int, 3> before{}, after{};
  int step = 0, hw = 21, cw = 42, none = 0;
  std::vector<std::string> scrolled;
  set_idle_hook([&](HWND) {
    const HWND g = grid();
    if (!g) return;
    UpdateWindow(g);
    if (step == 0) {
      ts::dialog_units_to_pixel(GetActiveWindow(), {}, &hw, &none, &cw, &none);
      for (int k = 0; k < 3; ++k) before[static_cast<std::size_t>(k)] = items[static_cast<std::size_t>(k + 1)].x;
      log.clear();
      SendMessageA(g, WM_HSCROLL, SB_LINEDOWN, 0);
      ++step;
    } else if (step == 1) {
      for (int k = 0; k < 3; ++k) after[static_cast<std::size_t>(k)] = items[static_cast<std::size_t>(k + 1)].x;
      scrolled = log;
      ++step;
    }
  });
  answer({"close"});
  dialog_box(items, {.title = "Sheet"});
  // The first column after a fixed one stands after a second line.
  EXPECT_EQ(before, (std::array<int, 3>{hw, hw + cw + 1, hw + 2 * cw + 1}));
  // Scrolled right by one: column 1 in place, column 2 hidden, column 3
  // beside it after the second line.
  EXPECT_EQ(after, (std::array<int, 3>{hw, -1, hw + cw + 1}));
  const std::string second = "MoveToEx " + std::to_string(hw + cw + 1) + " 0";
  EXPECT_NE(std::find(scrolled.begin(), scrolled.end(), second), scrolled.end()) << second;
}

TEST_F(Spreadsheet, SelectionOutline) {
  struct Case { const char* name; int row, column; };
  for (const Case& c : {Case{"a whole row", 2, -1}, Case{"a whole column", -1, 2}, Case{"a cell", 2, 2}}) {
    SCOPED_TRACE(c.name);
    log.clear();
    std::vector<std::vector<std::int32_t>> data(2, std::vector<std::int32_t>{1, 2, 3});
    std::vector<dialog_t> items = sheet_of(data, c.row, c.column);
    RECT client{};
    int hh = 12, hw = 21, rh = 12;
    set_idle_hook([&](HWND) {
      const HWND g = grid();
      if (!g) return;
      UpdateWindow(g);
      GetClientRect(g, client);
      int unused = 0;
      hh = 12; hw = 21; rh = 12;
      ts::dialog_units_to_pixel(GetActiveWindow(), {}, &hw, &hh, nullptr, nullptr);
      ts::dialog_units_to_pixel(GetActiveWindow(), {}, &unused, &rh, nullptr, nullptr);
    });
    answer({"close"});
    dialog_box(items, {.title = "Sheet"});
    const int x2 = items[2].x, cw = items[2].x - items[1].x;
    const int y2 = hh + rh;  // row 2's top
    std::string want;
    if (c.column == -1) want = "Rectangle " + std::to_string(hw) + " " + std::to_string(y2) + " " + std::to_string(client.right) + " " + std::to_string(y2 + rh);
    else if (c.row == -1) want = "Rectangle " + std::to_string(x2) + " " + std::to_string(hh) + " " + std::to_string(x2 + cw) + " " + std::to_string(client.bottom);
    else want = "Rectangle " + std::to_string(x2) + " " + std::to_string(y2) + " " + std::to_string(x2 + cw) + " " + std::to_string(y2 + rh);
    const std::vector<std::string> paint = last_paint();
    EXPECT_NE(std::find(paint.begin(), paint.end(), want), paint.end()) << want;
  }
}

TEST_F(Spreadsheet, ALogicalColumnIsReportedOnceAndShowsNoCells) {
  std::vector<std::int32_t> flags{1, 0, 1};
  std::vector<dialog_t> items(2);
  set_spreadsheet_parameters(items[0], {});
  set_spreadsheet_item_i(items[1], flags);
  items[1].bound_length = -4;
  int paints = 0, forced = 0;
  set_idle_hook([&](HWND) {
    const HWND a = GetActiveWindow();
    if (a && !message_box_text(a).empty()) boxes.push_back({GetWindowTextA(a), message_box_text(a), 0});
    const HWND g = grid();
    if (!g) return;
    if (forced < 3) {
      ++forced;
      log.clear();
      InvalidateRect(g, nullptr, true);
      UpdateWindow(g);
      for (const std::string& l : log) paints += l.rfind("DrawText", 0) == 0 && l.find("\"2\"") != std::string::npos;
    }
  });
  // One box, answered Yes; the grid painted again three times.
  answer({"key Return", "close"});
  dialog_box(items, {.title = "Sheet"});
  int reports = 0;
  for (const test::Box& b : boxes)
    if (b.text.find("LOGICAL spreadsheet item not implemented") != std::string::npos) ++reports;
  EXPECT_EQ(paints, 3);  // row number 2 drawn at each paint
  EXPECT_EQ(reports, 1);
  // No cell of the column: its values never reach a text.
  for (const std::string& l : log) EXPECT_EQ(l.find("DrawText") != std::string::npos && l.find("         1") != std::string::npos, false) << l;
}

// ---- the scroll procedure ---------------------------------------------------------------------------------

TEST_F(Spreadsheet, ScrollProcedureCodes) {
  const HWND w = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, {}, {});
  ts::c_redefine_window(w, {});
  // 20 rows, 8 on a page; 5 columns, 3 on a page.
  ts::set_scroll_range(w, 0, 20, 5, 8, 3);
  struct Case { int code, position, thumb, result; };
  for (const Case& c : {Case{0, 5, 0, 4}, Case{1, 5, 0, 6}, Case{1, 13, 0, 14},  // the window clamps it
                        Case{2, 3, 0, 1}, Case{2, 12, 0, 5}, Case{3, 5, 0, 12}, Case{3, 10, 0, 13},
                        Case{3, 13, 0, -1}, Case{3, 15, 0, -1},  // never up
                        Case{4, 5, 9, -1}, Case{5, 5, 9, 9}, Case{5, 9, 9, -1}, Case{6, 5, 0, 1}, Case{6, 1, 0, -1},
                        Case{7, 5, 0, 13}, Case{8, 5, 0, -1},
                        Case{0x100, 2, 0, 1}, Case{0x101, 2, 0, 3}, Case{0x103, 1, 0, 3}, Case{0x107, 1, 0, 3},
                        Case{0x102, 3, 0, 1}}) {
    SCOPED_TRACE(::testing::Message() << "code " << c.code << " at " << c.position);
    EXPECT_EQ(spreadsheet_scroll_proc(w, c.code, c.position, c.thumb), c.result);
  }
}

}  // namespace
}  // namespace vk::tessel
