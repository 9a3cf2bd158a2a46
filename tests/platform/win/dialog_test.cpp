// The dialog manager under the headless backend: templates read byte for
// byte, the layout in dialog units, modal and modeless runs driven by
// input scripts (Tab, arrows, Return, Escape, mnemonics, the close box).
#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>

#include "platform/win/win.hpp"

namespace vk::win {
namespace {

using namespace dlgv;

struct ScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Item {
  ATOM atom = 0x80;
  DWORD style = 0;
  int x = 0, y = 0, cx = 40, cy = 12;
  int id = 0;
  std::string title{};
  std::string class_name{};  // with atom 0
};

// An extended template, written the way the layout lays it down.
class Bytes {
 public:
  void u16(unsigned v) { b.push_back(static_cast<std::uint8_t>(v)); b.push_back(static_cast<std::uint8_t>(v >> 8)); }
  void u32(DWORD v) { u16(v & 0xFFFF); u16(v >> 16); }
  void wide(const std::string& s) {
    for (char c : s) u16(static_cast<unsigned char>(c));
    u16(0);
  }
  void align() { while (b.size() % 4) b.push_back(0); }
  std::vector<std::uint8_t> b;
};

std::vector<std::uint8_t> make_template(const std::vector<Item>& items, DWORD style = 0x80C80084 | DS_SETFONT,
                                        int cx = 160, int cy = 80, int x = 10, int y = 5) {
  Bytes t;
  t.u16(1);
  t.u16(0xFFFF);
  t.u32(0);
  t.u32(0);
  t.u32(style);
  t.u16(static_cast<unsigned>(items.size()));
  t.u16(static_cast<unsigned>(x));
  t.u16(static_cast<unsigned>(y));
  t.u16(static_cast<unsigned>(cx));
  t.u16(static_cast<unsigned>(cy));
  t.u16(0);
  t.u16(0);
  t.wide("Test dialog");
  if (style & DS_SETFONT) {
    t.u16(8);
    t.u16(400);
    t.b.push_back(0);
    t.b.push_back(0);
    t.wide("Arial");
  }
  for (const Item& i : items) {
    t.align();
    t.u32(0);
    t.u32(0);
    t.u32(i.style | WS_CHILD | WS_VISIBLE);
    t.u16(static_cast<unsigned>(i.x));
    t.u16(static_cast<unsigned>(i.y));
    t.u16(static_cast<unsigned>(i.cx));
    t.u16(static_cast<unsigned>(i.cy));
    t.u32(static_cast<DWORD>(i.id));
    if (i.atom) {
      t.u16(0xFFFF);
      t.u16(i.atom);
    } else {
      t.wide(i.class_name);
    }
    t.wide(i.title);
    t.u16(0);
  }
  return t.b;
}

constexpr ATOM kButton = 0x80, kEdit = 0x81, kStatic = 0x82;
const Item kEditField{kEdit, WS_TABSTOP | WS_GROUP | WS_BORDER, 7, 7, 80, 12, 10, ""};
const Item kOk{kButton, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 7, 40, 40, 12, IDOK, "OK"};
const Item kCancel{kButton, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 60, 40, 40, 12, IDCANCEL, "&Cancel"};

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("TESSEL_SCRIPT");
    unsetenv("TESSEL_CALL_LOG");
    reset_platform();
    set_exhausted_hook([](std::string_view title) { throw ScriptExhausted(std::string(title)); });
    WNDCLASS c;
    c.lpszClassName = "Owner";
    c.lpfnWndProc = [this](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == WM_KEYDOWN || m == WM_COMMAND) owner_input.push_back(m);
      return DefWindowProcA(h, m, w, l);
    };
    RegisterClassA(c);
    owner = CreateWindowExA(0, "Owner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 50, 640, 480, {}, {});
  }
  void TearDown() override { reset_platform(); }

  // Ends the dialog on a push button (or a command without a control);
  // records every command.
  DLGPROC proc() {
    return [this](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == WM_INITDIALOG) {
        if (init) init(h);
        return 1;
      }
      if (m == WM_COMMAND) {
        const int id = LOWORD(w);
        commands.push_back(id);
        const HWND c{static_cast<std::uint32_t>(l)};
        const DWORD kind = GetWindowStyle(c) & 0xF;
        const bool push = !c || (HIWORD(w) == BN_CLICKED && (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON) &&
                                 GetDlgCtrlID(c) != 10 && GetDlgCtrlID(c) != 11);
        if (push) {
          seen_edit = GetDlgItemTextA(h, 10);
          for (int r : {21, 22, 23, 20}) seen_checks[r] = static_cast<int>(IsDlgButtonChecked(h, r));
          EndDialog(h, id);
        }
        return 1;
      }
      return 0;
    };
  }
  LRESULT run(const std::vector<Item>& items, std::vector<std::string> script) {
    set_input_script(script);
    const std::vector<std::uint8_t> t = make_template(items);
    return DialogBoxIndirectParamA(t.data(), t.size(), owner, proc(), 0);
  }

  HWND owner;
  std::vector<UINT> owner_input;
  std::vector<int> commands;
  std::function<void(HWND)> init;
  std::string seen_edit;
  std::map<int, int> seen_checks;
};

TEST_F(Dialogs, TemplateReadsEveryFieldAndRefusesEveryShortenedCopy) {
  const std::vector<std::uint8_t> t =
      make_template({kEditField, Item{0, WS_TABSTOP, 1, 2, 3, 4, 0x4005, "", "msctls_updown32"}, kCancel});
  DialogTemplate d;
  ASSERT_TRUE(read_dialog_template(t.data(), t.size(), d));
  EXPECT_EQ(d.style, 0x80C80084u | DS_SETFONT);
  EXPECT_EQ(d.title, "Test dialog");
  EXPECT_TRUE(d.has_font);
  EXPECT_EQ(d.point_size, 8);
  EXPECT_EQ(d.face, "Arial");
  EXPECT_EQ(d.x, 10);
  EXPECT_EQ(d.cy, 80);
  ASSERT_EQ(d.items.size(), 3u);
  EXPECT_EQ(d.items[0].class_atom, 0x81);
  EXPECT_EQ(d.items[1].class_atom, 0);
  EXPECT_EQ(d.items[1].class_name, "msctls_updown32");
  EXPECT_EQ(d.items[1].id, 0x4005u);
  EXPECT_EQ(d.items[1].cy, 4);
  EXPECT_EQ(d.items[2].title, "&Cancel");
  EXPECT_EQ(dialog_class_name(0x83), "ListBox");
  for (std::size_t n = 0; n < t.size(); ++n) {
    // The last item's padding-free end is its extra count: any copy cut
    // short of it is refused.
    EXPECT_FALSE(read_dialog_template(t.data(), n, d)) << n;
  }
}

// The one codec: what it writes is the layout written out by hand above,
// byte for byte, and reads back as the same header and items; a fixed
// buffer of the sizes it states is filled exactly, and one a word short
// (more than an item's padding) counts what did not fit instead of
// writing past its end.
TEST_F(Dialogs, TemplateCodecWritesTheLayoutAndReadsBackTheSameItems) {
  const std::vector<Item> items = {kEditField, Item{0, WS_TABSTOP, -3, 2, 3, 4, 0x4005, "", "msctls_updown32"},
                                   kCancel, Item{kStatic, 0, 1, 1, 9, 9, 0xFFFF, "A\xE9 long enough text", ""}};
  DialogTemplate t;
  t.style = 0x80C80084 | DS_SETFONT;
  t.x = 10;
  t.y = 5;
  t.cx = 160;
  t.cy = 80;
  t.title = "Test dialog";
  t.point_size = 8;
  t.weight = 400;
  t.face = "Arial";
  for (const Item& i : items) {
    DialogItemTemplate e;
    e.style = i.style | WS_CHILD | WS_VISIBLE;
    e.x = i.x;
    e.y = i.y;
    e.cx = i.cx;
    e.cy = i.cy;
    e.id = static_cast<DWORD>(i.id);
    e.class_atom = i.atom;
    e.class_name = i.class_name;
    e.title = i.title;
    t.items.push_back(e);
  }
  const std::vector<std::uint8_t> bytes = dialog_template_bytes(t);
  EXPECT_EQ(bytes, make_template(items));

  DialogTemplate back;
  ASSERT_TRUE(read_dialog_template(bytes.data(), bytes.size(), back));
  EXPECT_EQ(std::tie(back.style, back.x, back.y, back.cx, back.cy, back.title, back.point_size, back.weight, back.face),
            std::tie(t.style, t.x, t.y, t.cx, t.cy, t.title, t.point_size, t.weight, t.face));
  EXPECT_TRUE(back.has_font);
  ASSERT_EQ(back.items.size(), t.items.size());
  for (std::size_t k = 0; k < t.items.size(); ++k) {
    const DialogItemTemplate &a = t.items[k], &b = back.items[k];
    EXPECT_EQ(std::tie(b.style, b.x, b.y, b.cx, b.cy, b.id, b.class_atom, b.class_name, b.title),
              std::tie(a.style, a.x, a.y, a.cx, a.cy, a.id, a.class_atom, a.class_name, a.title))
        << k;
  }

  // Written piece by piece into a buffer of the stated sizes.
  std::size_t size = template_header_size(t);
  for (const DialogItemTemplate& e : t.items) size += template_item_size(e);
  for (const std::size_t room : {size, size - 4}) {
    std::vector<std::uint8_t> fixed(room, 0xAA);
    std::size_t position = 0, excess = 0;
    TemplateWriter w(fixed, position, excess);
    write_template_header(w, t, t.items.size());
    for (const DialogItemTemplate& e : t.items) write_template_item(w, e);
    w.align4();
    EXPECT_EQ(fixed.size(), room);
    EXPECT_EQ(position, room);
    if (room == size) {
      EXPECT_EQ(excess, 0u);
      ASSERT_TRUE(read_dialog_template(fixed.data(), fixed.size(), back));
      EXPECT_EQ(back.items.size(), t.items.size());
    } else {
      EXPECT_GT(excess, 0u);
    }
  }
}

TEST_F(Dialogs, LayoutInDialogUnitsOfTheTemplateFont) {
  // The base units are the 8-point Arial's average width and height.
  LOGFONT lf;
  lf.lfHeight = -11;  // 8 points at 96 dpi: 8 * 96 / 72 = 10.67, rounded
  lf.lfWeight = 400;
  lf.lfFaceName = "Arial";
  const HFONT f = CreateFontIndirectA(lf);
  HDC dc = GetDC({});
  SelectObject(dc, f);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetricsA(dc, tm));
  ReleaseDC({}, dc);
  const auto muldiv = [](int a, int b, int c) { return (a * b + c / 2) / c; };

  const std::vector<std::uint8_t> t = make_template({kEditField, kOk}, 0x80C80084 | DS_SETFONT | WS_VISIBLE);
  const HWND d = CreateDialogIndirectParamA(t.data(), t.size(), owner, proc(), 0);
  ASSERT_TRUE(d);
  const SIZE base = dialog_base_units(d);
  EXPECT_EQ(base.cx, tm.tmAveCharWidth);
  EXPECT_EQ(base.cy, tm.tmHeight);
  RECT c;
  GetClientRect(d, c);
  EXPECT_EQ(c.right, muldiv(160, base.cx, 4));
  EXPECT_EQ(c.bottom, muldiv(80, base.cy, 8));
  RECT w;
  GetWindowRect(d, w);
  // Placed in the owner's client area: (100, 50) plus 10 x 5 units.
  EXPECT_EQ(w.left, 100 + muldiv(10, base.cx, 4));
  EXPECT_EQ(w.top, 50 + muldiv(5, base.cy, 8));
  RECT ok;
  GetWindowRect(GetDlgItem(d, IDOK), ok);
  RECT du{7, 40, 47, 52};
  ASSERT_TRUE(MapDialogRect(d, du));
  EXPECT_EQ(ok.left - w.left, du.left);
  EXPECT_EQ(ok.top - w.top, du.top);
  EXPECT_EQ(ok.right - ok.left, du.right - du.left);
  EXPECT_EQ(ok.bottom - ok.top, du.bottom - du.top);
  // WM_INITDIALOG answered true: the first tab stop has the focus.
  EXPECT_EQ(GetFocus(), GetDlgItem(d, 10));
  EXPECT_EQ(SendMessageA(d, DM_GETDEFID, 0, 0), static_cast<LRESULT>(0x534B0001));
  DestroyWindow(d);
}

struct KeyRun {
  const char* name;
  std::vector<Item> items;
  std::vector<std::string> script;
  LRESULT result;
  std::string edit;           // the text of edit 10 when the dialog ended
  std::map<int, int> checks;  // check states when it ended
};

TEST_F(Dialogs, KeyboardRuns) {
  const Item go{kButton, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 60, 20, 40, 12, 5, "&Go"};
  const Item label{kStatic, WS_GROUP, 7, 60, 40, 8, 30, "&Name"};
  const Item edit11{kEdit, WS_TABSTOP | WS_GROUP | WS_BORDER, 60, 60, 80, 12, 11, ""};
  const Item wide{kButton, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 7, 7, 60, 12, 20, "&Wide"};
  const Item ra{kButton, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 7, 7, 60, 8, 21, "A"};
  const Item rb{kButton, BS_AUTORADIOBUTTON, 7, 17, 60, 8, 22, "B"};
  const Item rc{kButton, BS_AUTORADIOBUTTON, 7, 27, 60, 8, 23, "C"};
  const Item no_default_ok{kButton, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 7, 40, 40, 12, IDOK, "OK"};
  const std::vector<KeyRun> runs = {
      {"Return in an edit presses the default button", {kEditField, kOk, kCancel}, {"type ab", "key Return"}, 1, "ab", {}},
      {"Escape sends Cancel", {kEditField, kOk, kCancel}, {"type ab", "key Escape"}, 2, "ab", {}},
      {"the close box is Cancel", {kEditField, kOk, kCancel}, {"close"}, 2, "", {}},
      {"Return without a default button is IDOK, item 1 or not", {kEditField, go}, {"key Return"}, 1, "", {}},
      {"Return presses the focused push button", {kEditField, go, kOk}, {"key Tab", "key Return"}, 5, "", {}},
      {"Shift+Tab wraps to the last tab stop", {kEditField, kOk, kCancel}, {"key shift+Tab", "key Return"}, 2, "", {}},
      {"Tab skips what has no tab stop", {kEditField, label, edit11, no_default_ok},
       {"key Tab", "type x", "key Tab", "key Tab", "type y", "key Return"}, 1, "y", {}},
      {"a plain letter outside an edit is a mnemonic", {wide, kCancel, kOk}, {"key c"}, 2, "", {{20, 0}}},
      {"a plain letter in an edit is typed", {kEditField, kCancel, kOk}, {"key c", "key Return"}, 1, "c", {}},
      {"Alt and a letter is a mnemonic in an edit too", {kEditField, kCancel, kOk}, {"key alt+c"}, 2, "", {}},
      {"a label's mnemonic moves to the field after it", {label, kEditField, edit11, kOk},
       {"key Tab", "key alt+n", "type x", "key Return"}, 1, "x", {}},
      {"a check box's mnemonic checks it", {wide, kCancel, kOk}, {"key w", "key Return"}, 1, "", {{20, 1}}},
      {"arrows move and check inside a radio group", {ra, rb, rc, kOk}, {"key Down", "key Down", "key Return"}, 1, "",
       {{21, 0}, {22, 0}, {23, 1}}},
      {"arrows wrap inside the group, never into the next", {ra, rb, rc, kOk},
       {"key Down", "key Down", "key Down", "key Return"}, 1, "", {{21, 1}, {22, 0}, {23, 0}}},
      {"Up goes back around the group", {ra, rb, rc, kOk}, {"key Up", "key Return"}, 1, "", {{21, 0}, {23, 1}}},
  };
  for (const KeyRun& r : runs) {
    SCOPED_TRACE(r.name);
    TearDown();
    SetUp();
    EXPECT_EQ(run(r.items, r.script), r.result);
    EXPECT_EQ(seen_edit, r.edit);
    for (const auto& [id, state] : r.checks) EXPECT_EQ(seen_checks[id], state) << id;
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_TRUE(owner_input.empty());
  }
}

TEST_F(Dialogs, DefaultIdMovesWithDmSetdefid) {
  const Item go{kButton, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 60, 20, 40, 12, 5, "&Go"};
  init = [](HWND h) { SendMessageA(h, DM_SETDEFID, 5, 0); };
  EXPECT_EQ(run({kEditField, kOk, go}, {"key Return"}), 5);
}

TEST_F(Dialogs, ModalDisablesItsOwnerAndKeepsItsInputAway) {
  int idle = 0;
  set_idle_hook([&](HWND) {
    if (idle++ == 0) {
      EXPECT_FALSE(IsWindowEnabled(owner));
      PostMessageA(owner, WM_KEYDOWN, 'X', 0);
      PostMessageA(owner, WM_CHAR, 'x', 0);
    }
  });
  EXPECT_EQ(run({kEditField, kOk, kCancel}, {"key Return"}), 1);
  EXPECT_TRUE(owner_input.empty());
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(Dialogs, ModelessRunsThroughTheProgramsLoop) {
  const std::vector<std::uint8_t> t = make_template({kEditField, kOk, kCancel}, 0x90C80004 | DS_SETFONT);
  HWND d;
  DLGPROC p = [&](HWND h, UINT m, WPARAM w, LPARAM) -> LRESULT {
    if (m == WM_COMMAND && LOWORD(w) <= 2) {
      seen_edit = GetDlgItemTextA(h, 10);
      DestroyWindow(h);
      PostQuitMessage(static_cast<int>(LOWORD(w)));
      return 1;
    }
    return m == WM_INITDIALOG;
  };
  d = CreateDialogIndirectParamA(t.data(), t.size(), owner, p, 0);
  ASSERT_TRUE(d);
  EXPECT_TRUE(IsWindowVisible(d));
  EXPECT_TRUE(IsWindowEnabled(owner));
  set_input_script({"type 42", "key Return"});
  MSG m;
  while (GetMessageA(m))
    if (!IsWindow(d) || !IsDialogMessageA(d, m)) DispatchMessageA(m);
  EXPECT_EQ(m.wParam, 1u);
  EXPECT_EQ(seen_edit, "42");
  EXPECT_FALSE(IsWindow(d));
}

TEST_F(Dialogs, TabAndGroupOrderAndTheItemCalls) {
  Item hidden = kEditField;
  hidden.id = 12;
  const Item disabled{kEdit, WS_TABSTOP | WS_GROUP | WS_DISABLED, 7, 30, 80, 12, 13, ""};
  const Item ra{kButton, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 7, 7, 60, 8, 21, "A"};
  const Item rb{kButton, BS_AUTORADIOBUTTON | WS_DISABLED, 7, 17, 60, 8, 22, "B"};
  const Item rc{kButton, BS_AUTORADIOBUTTON, 7, 27, 60, 8, 23, "C"};
  const std::vector<std::uint8_t> t =
      make_template({kEditField, disabled, ra, rb, rc, kOk}, 0x90C80004 | DS_SETFONT);
  const HWND d = CreateDialogIndirectParamA(t.data(), t.size(), owner, proc(), 0);
  ASSERT_TRUE(d);
  const HWND e = GetDlgItem(d, 10), a = GetDlgItem(d, 21), c = GetDlgItem(d, 23), ok = GetDlgItem(d, IDOK);
  EXPECT_EQ(GetNextDlgTabItem(d, e, false), a);  // the disabled edit is skipped
  EXPECT_EQ(GetNextDlgTabItem(d, ok, false), e);
  EXPECT_EQ(GetNextDlgTabItem(d, e, true), ok);
  EXPECT_EQ(GetNextDlgTabItem(d, {}, false), e);
  EXPECT_EQ(GetNextDlgGroupItem(d, a, false), c);  // the disabled radio is skipped
  EXPECT_EQ(GetNextDlgGroupItem(d, c, false), a);
  EXPECT_EQ(GetNextDlgGroupItem(d, a, true), c);
  EXPECT_EQ(GetNextDlgGroupItem(d, ok, false), ok);  // a group of one

  SendMessageA(d, WM_NEXTDLGCTL, 0, 0);
  EXPECT_EQ(GetFocus(), a);
  SendMessageA(d, WM_NEXTDLGCTL, 1, 0);
  EXPECT_EQ(GetFocus(), e);
  SendMessageA(d, WM_NEXTDLGCTL, ok.id, 1);
  EXPECT_EQ(GetFocus(), ok);

  EXPECT_TRUE(SetDlgItemTextA(d, 10, "3.25"));
  EXPECT_EQ(GetDlgItemTextA(d, 10), "3.25");
  EXPECT_FALSE(SetDlgItemTextA(d, 99, "x"));
  EXPECT_TRUE(CheckDlgButton(d, 23, BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(d, 23), 1u);
  EXPECT_EQ(SendDlgItemMessageA(d, 21, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(GetDlgCtrlID(c), 23);
  EXPECT_TRUE(EndDialog(d, 7));
  EXPECT_FALSE(IsWindowVisible(d));  // a modeless dialog is hidden, not destroyed
  DestroyWindow(d);
  EXPECT_FALSE(EndDialog(d, 7));
}

TEST_F(Dialogs, AControlOfNoClassFailsTheDialog) {
  const std::vector<std::uint8_t> t = make_template({kEditField, Item{0, 0, 0, 0, 10, 10, 3, "", "NoSuchClass"}});
  EXPECT_EQ(DialogBoxIndirectParamA(t.data(), t.size(), owner, proc(), 0), -1);
  EXPECT_TRUE(IsWindowEnabled(owner));
  const std::vector<std::uint8_t> cut(t.begin(), t.begin() + 20);
  EXPECT_EQ(DialogBoxIndirectParamA(cut.data(), cut.size(), owner, proc(), 0), -1);
}

}  // namespace
}  // namespace vk::win
