// List boxes and combo boxes: selections by clicks and keys, the LBN_ and
// CBN_ notifications in their order, the list messages, several columns,
// scrolling, and a combo box's drop list opened, chosen from and closed.
#include "tests/platform/win/controls_fixture.hpp"

namespace vk::win::test {
namespace {

class ListTest : public Controls {
 protected:
  // A list at (10, 10) in the host, 1-pixel border, so item i's middle is
  // at host y 11 + i * height + height / 2.
  HWND list(DWORD style, const std::vector<const char*>& items, int width = 120, int height = 102) {
    box = make("ListBox", "", WS_BORDER | WS_TABSTOP | style, 10, 10, width, height, 30);
    for (const char* s : items) SendMessageA(box, LB_ADDSTRING, 0, text_param(s));
    ih = static_cast<int>(SendMessageA(box, LB_GETITEMHEIGHT, 0, 0));
    seen.clear();
    return box;
  }
  std::string click_on(int i) { return "click 30 " + std::to_string(11 + i * ih + ih / 2); }
  std::vector<int> selected() {
    std::vector<int> out(static_cast<std::size_t>(SendMessageA(box, LB_GETCOUNT, 0, 0)));
    const LRESULT n = SendMessageA(box, LB_GETSELITEMS, static_cast<WPARAM>(out.size()), ptr_param(out.data()));
    out.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return out;
  }
  HWND box;
  int ih = 0;
};

const std::vector<const char*> kGreek = {"alpha", "beta", "gamma", "delta", "epsilon"};

TEST_F(ListTest, SingleSelectionByScript) {
  const struct Case {
    const char* what;
    DWORD style;
    std::vector<int> items;  // the steps by item, -1 a key step below
    std::vector<std::string> keys;
    int sel;
    std::vector<int> codes;
  } cases[] = {
      {"a click", LBS_NOTIFY, {1}, {}, 1, {LBN_SELCHANGE}},
      {"down from a click", LBS_NOTIFY, {1}, {"key down"}, 2, {LBN_SELCHANGE, LBN_SELCHANGE}},
      {"end and home", LBS_NOTIFY, {}, {"key end", "key home"}, 0, {LBN_SELCHANGE, LBN_SELCHANGE}},
      {"down at the end says nothing", LBS_NOTIFY, {}, {"key end", "key down"}, 4, {LBN_SELCHANGE}},
      {"first down selects the first", LBS_NOTIFY, {}, {"key down"}, 0, {LBN_SELCHANGE}},
      {"a letter finds its item", LBS_NOTIFY, {}, {"key d"}, 3, {LBN_SELCHANGE}},
      {"a letter again finds the next", LBS_NOTIFY, {}, {"key e", "key E"}, 4, {LBN_SELCHANGE}},
      {"no notifications without LBS_NOTIFY", 0, {2}, {"key down"}, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list(c.style, kGreek);
    SetFocus(box);
    seen.clear();
    std::vector<std::string> steps;
    for (int i : c.items) steps.push_back(click_on(i));
    for (const std::string& k : c.keys) steps.push_back(k);
    run(steps);
    EXPECT_EQ(SendMessageA(box, LB_GETCURSEL, 0, 0), c.sel);
    EXPECT_EQ(codes_of(30), c.codes);
    for (const Seen& s : commands()) EXPECT_EQ(s.from, box.id);
    DestroyWindow(box);
  }
}

TEST_F(ListTest, DoubleClickAfterTheSelection) {
  list(LBS_NOTIFY, kGreek);
  run({"dclick 30 " + std::to_string(11 + 2 * ih + 2)});
  EXPECT_EQ(SendMessageA(box, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(codes_of(30), (std::vector<int>{LBN_SETFOCUS, LBN_SELCHANGE, LBN_DBLCLK}));
  EXPECT_EQ(GetFocus(), box);
  EXPECT_FALSE(GetCapture());
}

TEST_F(ListTest, MultipleAndExtendedSelections) {
  list(LBS_MULTIPLESEL | LBS_NOTIFY, kGreek);
  run({click_on(0), click_on(2), click_on(4), click_on(0)});
  EXPECT_EQ(selected(), (std::vector<int>{2, 4}));
  EXPECT_EQ(SendMessageA(box, LB_GETSELCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageA(box, LB_GETCARETINDEX, 0, 0), 0);
  EXPECT_EQ(SendMessageA(box, LB_GETCURSEL, 0, 0), 0);  // the caret's item
  run({"key down space"});  // moves the caret to 1 and selects it
  EXPECT_EQ(selected(), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(SendMessageA(box, LB_SETCURSEL, 1, 0), LB_ERR);
  SendMessageA(box, LB_SETSEL, 0, -1);
  EXPECT_TRUE(selected().empty());
  DestroyWindow(box);

  list(LBS_EXTENDEDSEL | LBS_NOTIFY, kGreek);
  run({click_on(1)});
  SendMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(20, 3 * ih + 2));
  SendMessageA(box, WM_LBUTTONUP, 0, MAKELPARAM(20, 3 * ih + 2));
  EXPECT_EQ(selected(), (std::vector<int>{1, 2, 3}));
  SendMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(20, 2));
  SendMessageA(box, WM_LBUTTONUP, 0, MAKELPARAM(20, 2));
  EXPECT_EQ(selected(), (std::vector<int>{0, 1, 2, 3}));
  run({"key down"});  // a plain key selects the one item alone
  EXPECT_EQ(selected(), (std::vector<int>{1}));
  run({"key shift+down shift+down"});
  EXPECT_EQ(selected(), (std::vector<int>{1, 2, 3}));
  // A drag selects from the anchor to the item under the mouse.
  SendMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 2));
  SendMessageA(box, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 2 * ih + 2));
  SendMessageA(box, WM_LBUTTONUP, 0, MAKELPARAM(20, 2 * ih + 2));
  EXPECT_EQ(selected(), (std::vector<int>{0, 1, 2}));
  // A single-selection list refuses the multiple-selection messages.
  DestroyWindow(box);
  list(0, kGreek);
  EXPECT_EQ(SendMessageA(box, LB_GETSELCOUNT, 0, 0), LB_ERR);
  EXPECT_EQ(SendMessageA(box, LB_GETSELITEMS, 5, 0), LB_ERR);
  EXPECT_EQ(SendMessageA(box, LB_SETSEL, 1, 0), LB_ERR);
}

TEST_F(ListTest, Messages) {
  list(LBS_SORT, {"pear", "Apple", "fig"});
  char buf[32];
  EXPECT_EQ(SendMessageA(box, LB_GETTEXT, 0, ptr_param(buf)), 5);
  EXPECT_EQ(std::string(buf), "Apple");
  EXPECT_EQ(SendMessageA(box, LB_GETTEXT, 2, ptr_param(buf)), 4);
  EXPECT_EQ(std::string(buf), "pear");
  EXPECT_EQ(SendMessageA(box, LB_ADDSTRING, 0, text_param("banana")), 1);
  DestroyWindow(box);

  list(0, kGreek);
  EXPECT_EQ(SendMessageA(box, LB_GETCOUNT, 0, 0), 5);
  EXPECT_EQ(SendMessageA(box, LB_GETCURSEL, 0, 0), LB_ERR);  // nothing selected
  EXPECT_EQ(SendMessageA(box, LB_INSERTSTRING, 1, text_param("zeta")), 1);
  EXPECT_EQ(SendMessageA(box, LB_INSERTSTRING, 9, text_param("x")), LB_ERR);
  EXPECT_EQ(SendMessageA(box, LB_INSERTSTRING, static_cast<WPARAM>(-1), text_param("eta")), 6);
  EXPECT_EQ(SendMessageA(box, LB_GETTEXTLEN, 6, 0), 3);
  EXPECT_EQ(SendMessageA(box, LB_GETTEXTLEN, 7, 0), LB_ERR);
  EXPECT_EQ(SendMessageA(box, LB_DELETESTRING, 1, 0), 6);
  EXPECT_EQ(SendMessageA(box, LB_DELETESTRING, 6, 0), LB_ERR);
  // Finding: by beginning, ignoring case, after the start, round the end.
  EXPECT_EQ(SendMessageA(box, LB_FINDSTRING, static_cast<WPARAM>(-1), text_param("E")), 4);
  EXPECT_EQ(SendMessageA(box, LB_FINDSTRING, 4, text_param("e")), 5);
  EXPECT_EQ(SendMessageA(box, LB_FINDSTRING, 5, text_param("e")), 4);
  EXPECT_EQ(SendMessageA(box, LB_FINDSTRING, static_cast<WPARAM>(-1), text_param("q")), LB_ERR);
  EXPECT_EQ(SendMessageA(box, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), text_param("ET")), LB_ERR);
  EXPECT_EQ(SendMessageA(box, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), text_param("ETA")), 5);
  EXPECT_EQ(SendMessageA(box, LB_SELECTSTRING, static_cast<WPARAM>(-1), text_param("gam")), 2);
  EXPECT_EQ(SendMessageA(box, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(SendMessageA(box, LB_GETSEL, 2, 0), 1);
  // Selections by number; one out of range clears it.
  EXPECT_EQ(SendMessageA(box, LB_SETCURSEL, 3, 0), 3);
  EXPECT_EQ(SendMessageA(box, LB_SETCURSEL, 9, 0), LB_ERR);
  EXPECT_EQ(SendMessageA(box, LB_GETCURSEL, 0, 0), LB_ERR);
  // Deleting before the selection moves it; deleting it clears it.
  SendMessageA(box, LB_SETCURSEL, 3, 0);
  SendMessageA(box, LB_DELETESTRING, 0, 0);
  EXPECT_EQ(SendMessageA(box, LB_GETCURSEL, 0, 0), 2);
  SendMessageA(box, LB_DELETESTRING, 2, 0);
  EXPECT_EQ(SendMessageA(box, LB_GETCURSEL, 0, 0), LB_ERR);
  // Item data, as the toolkit stores each entry's index.
  EXPECT_EQ(SendMessageA(box, LB_SETITEMDATA, 1, 41), 0);
  EXPECT_EQ(SendMessageA(box, LB_GETITEMDATA, 1, 0), 41);
  EXPECT_TRUE(commands().empty());  // nothing the program does is notified
  SendMessageA(box, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessageA(box, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ListTest, ColumnsAndScrolling) {
  // Three rows a column (client height 3 items), columns 50 wide, two seen.
  const HWND probe = make("ListBox", "", 0, 0, 0, 10, 10, 1);
  const int h = static_cast<int>(SendMessageA(probe, LB_GETITEMHEIGHT, 0, 0));
  DestroyWindow(probe);
  list(LBS_MULTICOLUMN | LBS_NOTIFY, {"a0", "a1", "a2", "b0", "b1", "b2", "c0", "c1", "c2", "d0"}, 102, 3 * h + 2);
  SendMessageA(box, LB_SETCOLUMNWIDTH, 50, 0);
  RECT r;
  SendMessageA(box, LB_GETITEMRECT, 4, ptr_param(&r));
  EXPECT_EQ(r, (RECT{50, ih, 100, 2 * ih}));
  SetFocus(box);
  run({"key down right"});  // 0, then one column on: 3
  EXPECT_EQ(SendMessageA(box, LB_GETCURSEL, 0, 0), 3);
  run({"click 70 " + std::to_string(11 + 2 * ih + 1)});
  EXPECT_EQ(SendMessageA(box, LB_GETCURSEL, 0, 0), 5);
  run({"key end"});  // item 9 is in the fourth column: the view moves two columns on
  EXPECT_EQ(SendMessageA(box, LB_GETTOPINDEX, 0, 0), 6);
  SendMessageA(box, WM_HSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(SendMessageA(box, LB_GETTOPINDEX, 0, 0), 3);
  DestroyWindow(box);

  // One column of 20 items, five seen.
  std::vector<const char*> many;
  static const char* names[20] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                  "10", "11", "12", "13", "14", "15", "16", "17", "18", "19"};
  for (const char* n : names) many.push_back(n);
  list(LBS_NOTIFY, many, 100, 5 * h + 2);
  SetFocus(box);
  run({"key end"});
  EXPECT_EQ(SendMessageA(box, LB_GETTOPINDEX, 0, 0), 15);
  run({"key prior"});  // a page is the visible rows less one
  EXPECT_EQ(SendMessageA(box, LB_GETCURSEL, 0, 0), 15);
  SendMessageA(box, WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(SendMessageA(box, LB_GETTOPINDEX, 0, 0), 14);
  SendMessageA(box, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(SendMessageA(box, LB_GETTOPINDEX, 0, 0), 0);
  SendMessageA(box, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(SendMessageA(box, LB_GETTOPINDEX, 0, 0), 15);
  SendMessageA(box, LB_SETTOPINDEX, 3, 0);
  EXPECT_EQ(SendMessageA(box, LB_GETTOPINDEX, 0, 0), 3);
  // The item on screen at the top row is the top index.
  EXPECT_EQ(SendMessageA(box, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 1)), 3);
  EXPECT_EQ(SendMessageA(box, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, -3)) >> 16, 1);
}

TEST_F(ListTest, SelectionColoursAndTheParentsBrush) {
  list(0, kGreek);
  SendMessageA(box, LB_SETCURSEL, 1, 0);
  settle();
  EXPECT_EQ(pixel(box, 100, ih + ih / 2), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(pixel(box, 100, ih / 2), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(colour_questions, std::vector<UINT>{WM_CTLCOLORLISTBOX});
  ctl_brush = CreateSolidBrush(RGB(255, 255, 0));
  InvalidateRect(box, nullptr, true);
  settle();
  EXPECT_EQ(pixel(box, 100, ih / 2), RGB(255, 255, 0));
  DeleteObject(ctl_brush);
  ctl_brush = {};
  // The focus rectangle inverts the selected item's edge.
  SetFocus(box);
  settle();
  EXPECT_EQ(pixel(box, 0, ih), GetSysColor(COLOR_HIGHLIGHT) ^ 0xFFFFFF);
}

class ComboTest : public Controls {
 protected:
  HWND combo(DWORD kind, int height = 120) {
    box = make("ComboBox", "", kind | WS_TABSTOP | WS_VSCROLL, 10, 10, 150, height, 40);
    for (const char* s : kGreek) SendMessageA(box, CB_ADDSTRING, 0, text_param(s));
    ih = static_cast<int>(SendMessageA(box, CB_GETITEMHEIGHT, 0, 0));
    seen.clear();
    return box;
  }
  HWND drop_list() {
    COMBOBOXINFO info;
    EXPECT_EQ(SendMessageA(box, CB_GETCOMBOBOXINFO, 0, ptr_param(&info)), 1);
    return info.hwndList;
  }
  // A click on item i of the dropped list, in the host's client pixels.
  std::string click_item(int i) {
    RECT wr;
    GetWindowRect(box, wr);
    return "click 40 " + std::to_string(wr.bottom + 1 + i * ih + ih / 2);
  }
  HWND box;
  int ih = 0;
};

TEST_F(ComboTest, DropListOpenChooseClose) {
  combo(CBS_DROPDOWNLIST);
  RECT wr;
  GetWindowRect(box, wr);
  EXPECT_LT(wr.bottom - wr.top, 120);  // the field only; the rest is the list's
  EXPECT_EQ(wr.bottom - wr.top, ih + 6);
  run({"click_item 40"});
  EXPECT_EQ(SendMessageA(box, CB_GETDROPPEDSTATE, 0, 0), 1);
  EXPECT_EQ(GetCapture(), box);
  EXPECT_EQ(GetActiveWindow(), host);  // the list never takes the activation
  EXPECT_EQ(GetFocus(), box);
  EXPECT_EQ(codes_of(40), (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN}));
  seen.clear();
  run({click_item(2)});
  EXPECT_EQ(SendMessageA(box, CB_GETDROPPEDSTATE, 0, 0), 0);
  EXPECT_FALSE(GetCapture());
  EXPECT_EQ(SendMessageA(box, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(GetWindowTextA(box), "gamma");
  EXPECT_EQ(codes_of(40), (std::vector<int>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
  EXPECT_EQ(GetFocus(), box);
  // A click away from the list takes it up and chooses nothing.
  run({"click_item 40"});
  seen.clear();
  run({"click 300 250"});
  EXPECT_EQ(SendMessageA(box, CB_GETDROPPEDSTATE, 0, 0), 0);
  EXPECT_EQ(codes_of(40), (std::vector<int>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
  EXPECT_EQ(SendMessageA(box, CB_GETCURSEL, 0, 0), 2);
}

TEST_F(ComboTest, DropListByKeys) {
  const struct Case {
    const char* what;
    std::vector<std::string> keys;
    int sel;
    std::vector<int> codes;
  } cases[] = {
      {"down without the list", {"key down down"}, 1, {CBN_SELCHANGE, CBN_SELCHANGE}},
      {"f4, down, return", {"key f4 down down return"}, 1,
       {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}},
      {"alt+down, escape goes back", {"key down", "key alt+down down down escape"}, 0,
       {CBN_SELCHANGE, CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_SELCHANGE}},
      {"a letter", {"key e"}, 4, {CBN_SELCHANGE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    combo(CBS_DROPDOWNLIST);
    SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SetFocus(box);
    seen.clear();
    run(c.keys);
    EXPECT_EQ(SendMessageA(box, CB_GETDROPPEDSTATE, 0, 0), 0);
    EXPECT_EQ(SendMessageA(box, CB_GETCURSEL, 0, 0), c.sel);
    EXPECT_EQ(codes_of(40), c.codes);
    DestroyWindow(box);
  }
}

TEST_F(ComboTest, DropDownWithItsEditField) {
  combo(CBS_DROPDOWN);
  const HWND edit = GetDlgItem(box, kComboEditId);
  ASSERT_TRUE(edit);
  SetFocus(box);
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(codes_of(40), std::vector<int>{CBN_SETFOCUS});
  seen.clear();
  run({"type be"});
  EXPECT_EQ(GetWindowTextA(box), "be");
  EXPECT_EQ(text_of(box), "be");
  EXPECT_EQ(SendMessageA(box, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_EQ(codes_of(40), (std::vector<int>{CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE}));
  // Down in the field chooses from the list and shows the choice.
  seen.clear();
  run({"key down"});
  EXPECT_EQ(SendMessageA(box, CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(GetWindowTextA(box), "alpha");
  EXPECT_EQ(codes_of(40), std::vector<int>{CBN_SELCHANGE});
  // The program's choice is shown without edit notifications.
  seen.clear();
  EXPECT_EQ(SendMessageA(box, CB_SELECTSTRING, static_cast<WPARAM>(-1), text_param("DEL")), 3);
  EXPECT_EQ(GetWindowTextA(edit), "delta");
  EXPECT_EQ(GetWindowTextA(box), "delta");
  SendMessageA(box, CB_SETCURSEL, 1, 0);
  EXPECT_EQ(GetWindowTextA(box), "beta");
  EXPECT_TRUE(commands().empty());
  char buf[16];
  EXPECT_EQ(SendMessageA(box, CB_GETLBTEXT, 4, ptr_param(buf)), 7);
  EXPECT_EQ(std::string(buf), "epsilon");
  // The button drops the list; an item chosen there fills the field.
  RECT cr;
  GetWindowRect(box, cr);
  run({"click 155 " + std::to_string((cr.top + cr.bottom) / 2)});
  EXPECT_EQ(SendMessageA(box, CB_GETDROPPEDSTATE, 0, 0), 1);
  EXPECT_EQ(GetFocus(), edit);
  // While down, typing highlights the first item the text begins.
  SendMessageA(edit, EM_SETSEL, 0, -1);
  run({"type g"});
  EXPECT_EQ(SendMessageA(box, CB_GETCURSEL, 0, 0), 2);
  run({"key return"});
  EXPECT_EQ(SendMessageA(box, CB_GETDROPPEDSTATE, 0, 0), 0);
  // Leaving the field is the combo box's focus loss.
  seen.clear();
  SetFocus(host);
  EXPECT_EQ(codes_of(40), std::vector<int>{CBN_KILLFOCUS});
  // Emptied with the list.
  SendMessageA(box, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(GetWindowTextA(box), "");
  EXPECT_EQ(SendMessageA(box, CB_GETCOUNT, 0, 0), 0);
}

TEST_F(ComboTest, DroppedListIsDrawnUnderTheField) {
  combo(CBS_DROPDOWNLIST, 200);
  SendMessageA(box, CB_SETCURSEL, 1, 0);
  SendMessageA(box, CB_SHOWDROPDOWN, 1, 0);
  settle();
  RECT wr, lr;
  GetWindowRect(box, wr);
  SendMessageA(box, CB_GETDROPPEDCONTROLRECT, 0, ptr_param(&lr));
  EXPECT_EQ(lr.top, wr.top);
  const HWND popup = drop_list();
  ASSERT_TRUE(IsWindowVisible(popup));
  EXPECT_FALSE(GetWindowStyle(popup) & WS_CHILD);
  RECT pr;
  GetWindowRect(popup, pr);
  EXPECT_EQ(pr.top, wr.bottom);
  EXPECT_EQ(pr.left, wr.left);
  // The five items fit in the 200 pixels asked for less the field: the
  // list is as tall as they are, with its frame.
  EXPECT_EQ(pr.bottom - pr.top, 5 * ih + 2);
  EXPECT_EQ(pixel(popup, 0, 0), RGB(0, 0, 0));
  // The selected item is highlighted.
  EXPECT_EQ(pixel(popup, 100, 1 + ih + ih / 2), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(pixel(popup, 100, 1 + ih / 2), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(pixel(popup, 149, 1 + ih + ih / 2), RGB(0, 0, 0));
  SendMessageA(box, CB_SHOWDROPDOWN, 0, 0);
  EXPECT_FALSE(IsWindowVisible(popup));
  // Destroying the combo box takes its list with it.
  DestroyWindow(box);
  EXPECT_FALSE(IsWindow(popup));
}

TEST_F(ComboTest, ClassProceduresReplacedForEveryCombo) {
  const HWND hidden = CreateWindowExA(0, "ComboBox", "Hidden", WS_CHILD, 0, 0, 0, 0, host, {}, 98);
  ASSERT_TRUE(hidden);
  int keys = 0;
  WNDPROC old;
  old = SetClassProc(hidden, [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_KEYDOWN) ++keys;
    return CallWindowProcA(old, h, m, w, l);
  });
  combo(CBS_DROPDOWNLIST);
  SetFocus(box);
  run({"key down"});
  EXPECT_EQ(keys, 1);
  EXPECT_EQ(SendMessageA(box, CB_GETCURSEL, 0, 0), 0);
  SetClassProc(hidden, old);
}

}  // namespace
}  // namespace vk::win::test
