// Edit fields: scripts of typing, keys and clicks; the text, the selection
// and the notifications the parent sees; limits, alignment and scrolling;
// the class procedure replaced for every edit.
#include <cstring>

#include "tests/platform/win/controls_fixture.hpp"

namespace vk::win::test {
namespace {

class EditTest : public Controls {
 protected:
  HWND field(DWORD style = ES_AUTOHSCROLL, int width = 200, int height = 24) {
    edit = make("Edit", "", WS_BORDER | WS_TABSTOP | style, 10, 10, width, height, 7);
    SetFocus(edit);
    seen.clear();
    return edit;
  }
  std::pair<int, int> selection() {
    DWORD a = 99, b = 99;
    const LRESULT r = SendMessageA(edit, EM_GETSEL, ptr_param(&a) , ptr_param(&b));
    EXPECT_EQ(r, static_cast<LRESULT>(a | (b << 16)));
    return {static_cast<int>(a), static_cast<int>(b)};
  }
  // The leftmost and rightmost columns with dark pixels in the field.
  std::pair<int, int> ink() {
    RECT r;
    GetClientRect(edit, r);
    int first = -1, last = -1;
    HDC dc = GetDC(edit);
    for (int x = 0; x < r.right; ++x)
      for (int y = 0; y < r.bottom; ++y)
        if ((GetPixel(dc, x, y) & 0xFF) < 0x60) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    ReleaseDC(edit, dc);
    return {first, last};
  }
  HWND edit;
};

TEST_F(EditTest, ScriptsOfKeys) {
  const struct Case {
    const char* what;
    DWORD style;
    std::vector<std::string> steps;
    const char* text;
    int sel_start, sel_end;
  } cases[] = {
      {"typing", ES_AUTOHSCROLL, {"type hello"}, "hello", 5, 5},
      {"backspace", ES_AUTOHSCROLL, {"type hello", "key back back"}, "hel", 3, 3},
      {"delete at the start", ES_AUTOHSCROLL, {"type hello", "key home delete"}, "ello", 0, 0},
      {"shift and arrows select", ES_AUTOHSCROLL, {"type hello", "key home shift+right shift+right"}, "hello", 0, 2},
      {"typing replaces the selection", ES_AUTOHSCROLL, {"type hello", "key home shift+right shift+right", "type X"}, "Xllo", 1, 1},
      {"backspace deletes the selection", ES_AUTOHSCROLL, {"type hello", "key shift+left shift+left back"}, "hel", 3, 3},
      {"left collapses from the caret", ES_AUTOHSCROLL, {"type hello", "key shift+home left"}, "hello", 0, 0},
      {"word moves", ES_AUTOHSCROLL, {"type one two three", "key ctrl+left ctrl+left", "type X"}, "one Xtwo three", 5, 5},
      {"shift+end selects to the end", ES_AUTOHSCROLL, {"type abc", "key home right shift+end"}, "abc", 1, 3},
      {"return and tab are not text in one line", ES_AUTOHSCROLL, {"type ab", "key return tab"}, "ab", 2, 2},
      {"up and down move in one line", ES_AUTOHSCROLL, {"type abc", "key up up down"}, "abc", 2, 2},
      {"upper case", ES_AUTOHSCROLL | ES_UPPERCASE, {"type aBc"}, "ABC", 3, 3},
      {"read-only takes nothing", ES_AUTOHSCROLL | ES_READONLY, {"type abc", "key back delete"}, "", 0, 0},
      {"multi-line return", ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, {"type ab", "key return", "type cd"}, "ab\r\ncd", 6, 6},
      {"backspace joins lines", ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, {"type ab", "key return", "key back"}, "ab", 2, 2},
      {"delete joins lines", ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, {"type ab", "key return", "type c", "key up end delete"}, "abc", 2, 2},
      {"home and end of a line", ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, {"type ab", "key return", "type cd", "key home shift+end"}, "ab\r\ncd", 4, 6},
      {"ctrl+home", ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, {"type ab", "key return", "type cd", "key ctrl+shift+home"}, "ab\r\ncd", 0, 6},
      {"left over a line break", ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, {"type ab", "key return", "key left", "type X"}, "abX\r\n", 3, 3},
      {"undo", ES_AUTOHSCROLL, {"type ab", "key ctrl+z"}, "a", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    field(c.style);
    run(c.steps);
    EXPECT_EQ(GetWindowTextA(edit), c.text);
    EXPECT_EQ(text_of(edit), c.text);
    EXPECT_EQ(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0), static_cast<LRESULT>(std::strlen(c.text)));
    EXPECT_EQ(selection(), std::make_pair(c.sel_start, c.sel_end));
    DestroyWindow(edit);
  }
}

TEST_F(EditTest, EachChangeIsUpdateThenChange) {
  field();
  run({"type ab", "key left", "key back"});
  EXPECT_EQ(codes_of(7), (std::vector<int>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
  for (const Seen& s : commands()) EXPECT_EQ(s.from, edit.id);
  EXPECT_EQ(SendMessageA(edit, EM_GETMODIFY, 0, 0), 1);
  // Keys that change nothing say nothing.
  seen.clear();
  run({"key home back left"});
  EXPECT_TRUE(commands().empty());
}

TEST_F(EditTest, SettingTheText) {
  field();
  SetWindowTextA(edit, "12.5");
  EXPECT_EQ(codes_of(7), (std::vector<int>{EN_UPDATE, EN_CHANGE}));
  EXPECT_EQ(selection(), std::make_pair(0, 0));
  EXPECT_EQ(SendMessageA(edit, EM_GETMODIFY, 0, 0), 0);
  SendMessageA(edit, WM_SETTEXT, 0, text_param("7"));
  EXPECT_EQ(GetWindowTextA(edit), "7");
  // A multi-line field is set silently.
  DestroyWindow(edit);
  field(ES_MULTILINE | ES_AUTOHSCROLL);
  SetWindowTextA(edit, "a\r\nb");
  EXPECT_TRUE(commands().empty());
  EXPECT_EQ(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, 1, 0), 3);
  EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, 2, 0), -1);
  EXPECT_EQ(SendMessageA(edit, EM_LINELENGTH, 3, 0), 1);
  EXPECT_EQ(SendMessageA(edit, EM_LINEFROMCHAR, 4, 0), 1);
  char line[8] = {};
  line[0] = sizeof line;
  EXPECT_EQ(SendMessageA(edit, EM_GETLINE, 1, ptr_param(line)), 1);
  EXPECT_EQ(line[0], 'b');
}

TEST_F(EditTest, SelectionMessages) {
  field();
  SetWindowTextA(edit, "abcdef");
  const struct { int start, end; int a, b; } cases[] = {
      {0, -1, 0, 6},   // all
      {2, 4, 2, 4},
      {4, 2, 2, 4},    // the caret at 2, the anchor at 4
      {-1, 0, 2, 2},   // deselects where the caret is
      {3, 100, 3, 6},  // cut to the text
  };
  for (const auto& c : cases) {
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(c.start), c.end);
    EXPECT_EQ(selection(), std::make_pair(c.a, c.b)) << c.start << ',' << c.end;
  }
  // Replacing the selection notifies as typing does; EM_UNDO takes it back.
  SendMessageA(edit, EM_SETSEL, 1, 3);
  seen.clear();
  SendMessageA(edit, EM_REPLACESEL, 1, text_param("XYZ"));
  EXPECT_EQ(GetWindowTextA(edit), "aXYZdef");
  EXPECT_EQ(selection(), std::make_pair(4, 4));
  EXPECT_EQ(codes_of(7), (std::vector<int>{EN_UPDATE, EN_CHANGE}));
  EXPECT_EQ(SendMessageA(edit, EM_CANUNDO, 0, 0), 1);
  SendMessageA(edit, EM_UNDO, 0, 0);
  EXPECT_EQ(GetWindowTextA(edit), "abcdef");
  EXPECT_EQ(selection(), std::make_pair(1, 3));
}

TEST_F(EditTest, LimitsOfTheText) {
  field();
  SendMessageA(edit, EM_LIMITTEXT, 3, 0);
  EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 3);
  run({"type abcde"});
  EXPECT_EQ(GetWindowTextA(edit), "abc");
  EXPECT_EQ(codes_of(7), (std::vector<int>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE,
                                           EN_MAXTEXT, EN_MAXTEXT}));
  // A replacement takes what fits.
  SendMessageA(edit, EM_SETSEL, 1, 2);
  SendMessageA(edit, EM_REPLACESEL, 0, text_param("XYZ"));
  EXPECT_EQ(GetWindowTextA(edit), "aXc");
  // Without automatic scrolling a field takes what it can show.
  DestroyWindow(edit);
  field(0, 40);
  run({"type WWWWWWWWWWWWWWWWWWWW"});
  const std::string shown = GetWindowTextA(edit);
  EXPECT_GT(shown.size(), 0u);
  EXPECT_LT(shown.size(), 20u);
  EXPECT_EQ(codes_of(7).back(), EN_MAXTEXT);
  // With it, the field scrolls and keeps the caret in sight.
  DestroyWindow(edit);
  field(ES_AUTOHSCROLL, 40);
  run({"type WWWWWWWWWWWWWWWWWWWW"});
  EXPECT_EQ(GetWindowTextA(edit).size(), 20u);
  settle();
  const auto [first, last] = ink();
  EXPECT_LE(first, 6);   // text up to the left edge (scrolled)
  EXPECT_GE(last, 34);   // and the caret at the right
  // A one-line multi-line field without automatic vertical scrolling
  // refuses a second line.
  DestroyWindow(edit);
  field(ES_MULTILINE | ES_AUTOHSCROLL, 100, 20);
  run({"type 12", "key return", "type 3"});
  EXPECT_EQ(GetWindowTextA(edit), "123");
}

TEST_F(EditTest, AlignmentAndCaret) {
  const struct { DWORD style; bool right; } cases[] = {
      {ES_MULTILINE | ES_AUTOHSCROLL | ES_RIGHT, true},
      {ES_AUTOHSCROLL | ES_RIGHT, true},
      {ES_AUTOHSCROLL, false},
  };
  for (const auto& c : cases) {
    field(c.style, 100);
    SetWindowTextA(edit, "42");
    SetFocus(host);  // no caret
    settle();
    const auto [first, last] = ink();
    if (c.right) {
      EXPECT_GE(last, 92) << c.style;
      EXPECT_GT(first, 70) << c.style;
    } else {
      EXPECT_LE(first, 4) << c.style;
      EXPECT_LT(last, 30) << c.style;
    }
    DestroyWindow(edit);
  }
  // The caret: a bar at the text's start in an empty focused field.
  field(ES_AUTOHSCROLL, 100);
  settle();
  EXPECT_EQ(ink().first, 2);
  SetFocus(host);
  settle();
  EXPECT_EQ(ink().first, -1);
}

TEST_F(EditTest, SelectionIsHighlightedWhileFocused) {
  field(ES_AUTOHSCROLL, 100);
  SetWindowTextA(edit, "MMMM");
  SendMessageA(edit, EM_SETSEL, 0, -1);
  settle();
  // Below the capitals' baseline the highlight shows unbroken.
  RECT f;
  SendMessageA(edit, EM_GETRECT, 0, ptr_param(&f));
  const int y = f.bottom - 2;
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  int blue = 0;
  for (int x = 0; x < 40; ++x) blue += pixel(edit, x, y) == highlight;
  EXPECT_GT(blue, 20);
  SetFocus(host);
  settle();
  blue = 0;
  for (int x = 0; x < 40; ++x) blue += pixel(edit, x, y) == highlight;
  EXPECT_EQ(blue, 0);
}

TEST_F(EditTest, MouseSetsTheCaretAndDragsTheSelection) {
  field(ES_AUTOHSCROLL, 200);
  SetWindowTextA(edit, "one two");
  SetFocus(host);
  seen.clear();
  // A click at the far left puts the caret at 0 and takes the focus.
  run({"click 13 20"});
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(selection(), std::make_pair(0, 0));
  EXPECT_EQ(codes_of(7), std::vector<int>{EN_SETFOCUS});
  // A drag to beyond the end selects everything.
  SendMessageA(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 5));
  SendMessageA(edit, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(190, 5));
  SendMessageA(edit, WM_LBUTTONUP, 0, MAKELPARAM(190, 5));
  EXPECT_EQ(selection(), std::make_pair(0, 7));
  EXPECT_FALSE(GetCapture());
  // A double click selects the word.
  run({"dclick 200 20"});
  EXPECT_EQ(selection(), std::make_pair(4, 7));
  SetFocus(host);
  EXPECT_EQ(codes_of(7).back(), EN_KILLFOCUS);
}

TEST_F(EditTest, DialogCodes) {
  field();
  const LRESULT base = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  EXPECT_EQ(SendMessageA(edit, WM_GETDLGCODE, 0, 0), base);
  MSG ret{edit, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  EXPECT_EQ(SendMessageA(edit, WM_GETDLGCODE, VK_RETURN, ptr_param(&ret)), base);
  DestroyWindow(edit);
  field(ES_MULTILINE | ES_WANTRETURN);
  EXPECT_EQ(SendMessageA(edit, WM_GETDLGCODE, VK_RETURN, ptr_param(&ret)), base | DLGC_WANTMESSAGE);
}

TEST_F(EditTest, ClassProcedureReplacedForEveryField) {
  // What a toolkit does: a hidden field, its class procedure replaced; the
  // new procedure takes Return and hands the rest to the old one.
  const HWND hidden = CreateWindowExA(0, "EDIT", "Hidden", WS_CHILD, 0, 0, 0, 0, host, {}, 99);
  ASSERT_TRUE(hidden);
  int returns = 0;
  WNDPROC old;
  old = SetClassProc(hidden, [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_CHAR && w == '\r') { ++returns; return 0; }
    return CallWindowProcA(old, h, m, w, l);
  });
  ASSERT_TRUE(static_cast<bool>(old));
  field(ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL);
  run({"type 12", "key return", "type 3"});
  EXPECT_EQ(GetWindowTextA(edit), "123");
  EXPECT_EQ(returns, 1);
  // Given back, the field takes Return again.
  SetClassProc(hidden, old);
  run({"key return"});
  EXPECT_EQ(GetWindowTextA(edit), "123\r\n");
}

}  // namespace
}  // namespace vk::win::test
