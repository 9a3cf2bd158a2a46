// Menus in use under the headless backend: the bar entered by Alt, F10,
// Alt+letter or a click, pop-up menus tracked by keys and the mouse, the
// notifications the owner gets on the way, TrackPopupMenuEx, and
// accelerator tables.
#include <gtest/gtest.h>

#include <cairo.h>

#include <stdexcept>

#include "platform/win/win.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::win {
namespace {

struct ScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

constexpr WPARAM kClosed = static_cast<WPARAM>(0xFFFF) << 16;
WPARAM select(UINT item, UINT flags) { return (item & 0xFFFF) | (static_cast<WPARAM>(flags) << 16); }

class Menus : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("TESSEL_SCRIPT");
    unsetenv("TESSEL_CALL_LOG");
    reset_platform();
    seen.clear();
    calls.clear();
    set_exhausted_hook([](std::string_view title) { throw ScriptExhausted(std::string(title)); });
    set_call_log_sink([this](const std::string& line) { calls.push_back(line); });
    // File: Open (Ctrl+O), Save, a separator, Recent > (One, Two), Exit
    // greyed; Edit: Copy, Paste greyed; Fish && Chips: Cod; Help: a command
    // on the bar itself.
    recent = CreatePopupMenu();
    AppendMenuA(recent, MF_STRING, 111, "&One");
    AppendMenuA(recent, MF_STRING, 112, "&Two");
    file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 101, "&Open\tCtrl+O");
    AppendMenuA(file, MF_STRING, 102, "&Save");
    AppendMenuA(file, MF_SEPARATOR, 0, "");
    AppendMenuA(file, MF_POPUP, recent.id, "&Recent");
    AppendMenuA(file, MF_GRAYED, 103, "E&xit");
    edit = CreatePopupMenu();
    AppendMenuA(edit, MF_STRING, 201, "&Copy");
    AppendMenuA(edit, MF_GRAYED, 202, "&Paste");
    fish = CreatePopupMenu();
    AppendMenuA(fish, MF_STRING, 401, "C&od");
    bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, file.id, "&File");
    AppendMenuA(bar, MF_POPUP, edit.id, "&Edit");
    AppendMenuA(bar, MF_POPUP, fish.id, "Fish && &Chips");
    AppendMenuA(bar, MF_STRING, 301, "&Help");
    WNDCLASS c;
    c.lpszClassName = "MenuOwner";
    c.hbrBackground = GetStockObject(WHITE_BRUSH);
    c.lpfnWndProc = [this](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == WM_MENUSELECT || m == WM_INITMENUPOPUP || m == WM_COMMAND || m == WM_INITMENU)
        seen.push_back(Seen{m, w, l});
      if (m == WM_DESTROY) PostQuitMessage(0);
      return DefWindowProcA(h, m, w, l);
    };
    RegisterClassA(c);
    owner = CreateWindowExA(0, "MenuOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 50, 500, 400, {}, bar);
  }
  void TearDown() override {
    set_call_log_sink({});
    reset_platform();
  }
  void run(std::vector<std::string> script) {
    script.push_back("close");
    set_input_script(script);
    MSG m;
    while (GetMessageA(m)) DispatchMessageA(m);
  }
  std::vector<WPARAM> selects() const {
    std::vector<WPARAM> out;
    for (const Seen& s : seen)
      if (s.message == WM_MENUSELECT) out.push_back(s.w);
    return out;
  }
  std::vector<WPARAM> commands() const {
    std::vector<WPARAM> out;
    for (const Seen& s : seen)
      if (s.message == WM_COMMAND) out.push_back(s.w);
    return out;
  }
  // The client point at the middle of an item of the bar or of an open
  // pop-up menu.
  std::string click_at(HMENU menu, UINT position) {
    RECT r;
    EXPECT_TRUE(GetMenuItemRect(owner, menu, position, r));
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ScreenToClient(owner, p);
    return "click " + std::to_string(p.x) + " " + std::to_string(p.y);
  }
  int beeps() const {
    int n = 0;
    for (const std::string& c : calls) n += c.rfind("MessageBeep", 0) == 0;
    return n;
  }

  struct Seen {
    UINT message;
    WPARAM w;
    LPARAM l;
  };
  std::vector<Seen> seen;
  std::vector<std::string> calls;
  HMENU bar, file, edit, fish, recent;
  HWND owner;
};

TEST_F(Menus, KeyboardTracksTheBar) {
  const UINT P = MF_POPUP | MF_HILITE, H = MF_HILITE;
  struct Case {
    std::vector<std::string> keys;
    std::vector<WPARAM> commands;
    std::vector<WPARAM> selects;
  };
  const Case cases[] = {
      // Alt highlights the first bar item; Down opens it on its first item.
      {{"key alt", "key down", "key down", "key return"},
       {102},
       {select(0, P), select(101, H), select(102, H), kClosed}},
      // Alt+letter opens the item with that mnemonic; a letter picks.
      {{"key alt+f", "key s"}, {102}, {select(0, P), select(101, H), select(102, H), kClosed}},
      // F10 enters too; Right moves along the bar keeping the menu open.
      {{"key F10", "key right", "key down", "key return"},
       {201},
       {select(0, P), select(1, P), select(201, H), kClosed}},
      // Escape closes one level at a time and gives no command.
      {{"key alt", "key down", "key escape", "key escape"},
       {},
       {select(0, P), select(101, H), select(0, P), kClosed}},
      // A submenu by its mnemonic, then Down and Return in it; Up wraps
      // over the separator.
      {{"key alt+f", "key r", "key down", "key return"},
       {112},
       {select(0, P), select(101, H), select(3, P), select(111, H), select(112, H), kClosed}},
      {{"key alt+f", "key up", "key up", "key up", "key return"},
       {102},
       {select(0, P), select(101, H), select(103, H | MF_GRAYED), select(3, P), select(102, H), kClosed}},
      // Return on a greyed item does nothing; Left goes back to the bar's
      // previous item (wrapping to the last, a command on the bar itself).
      {{"key alt+e", "key down", "key return", "key escape", "key left", "key left", "key return"},
       {301},
       {select(1, P), select(201, H), select(202, H | MF_GRAYED), select(1, P), select(0, P), select(301, H),
        kClosed}},
      // "&&" is an ampersand, the mnemonic is the letter after the single &.
      {{"key alt+c", "key return"}, {401}, {select(2, P), select(401, H), kClosed}},
      // Alt again leaves the bar.
      {{"key alt", "key alt"}, {}, {select(0, P), kClosed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys.front() + " " + c.keys.back());
    SetUp();
    run(c.keys);
    EXPECT_EQ(commands(), c.commands);
    EXPECT_EQ(selects(), c.selects);
    for (const Seen& s : seen)
      if (s.message == WM_MENUSELECT && (s.w >> 16) != 0xFFFF) {
        const HMENU menu{static_cast<std::uint32_t>(s.l)};
        EXPECT_TRUE(menu == bar || menu == file || menu == edit || menu == fish || menu == recent);
      }
    EXPECT_FALSE(menu_loop_active());
    TearDown();
  }
}

// Two bar items sharing a mnemonic: Alt+letter opens the first, and the
// letter then picks in its menu.
TEST_F(Menus, AltLetterOpensTheFirstOfTwoBarItemsSharingIt) {
  const HMENU fill = CreatePopupMenu();
  AppendMenuA(fill, MF_STRING, 501, "&Depth");
  AppendMenuA(bar, MF_POPUP, fill.id, "&Fill");
  DrawMenuBar(owner);
  run({"key alt+f", "key s"});
  EXPECT_EQ(commands(), std::vector<WPARAM>{102});
  EXPECT_EQ(selects().front(), select(0, MF_POPUP | MF_HILITE));
}

TEST_F(Menus, NotificationsNameTheMenus) {
  run({"key alt+f", "key r", "key return"});
  // WM_INITMENU for the bar, then each pop-up before it shows with its
  // position in the parent; highlights carry the menu holding the item.
  std::vector<std::pair<UINT, std::pair<WPARAM, LPARAM>>> got;
  for (const Seen& s : seen) got.push_back({s.message, {s.w, s.l}});
  const std::vector<std::pair<UINT, std::pair<WPARAM, LPARAM>>> expected = {
      {WM_INITMENU, {bar.id, 0}},
      {WM_MENUSELECT, {select(0, MF_POPUP | MF_HILITE), bar.id}},
      {WM_INITMENUPOPUP, {file.id, 0}},
      {WM_MENUSELECT, {select(101, MF_HILITE), file.id}},
      {WM_MENUSELECT, {select(3, MF_POPUP | MF_HILITE), file.id}},
      {WM_INITMENUPOPUP, {recent.id, 3}},
      {WM_MENUSELECT, {select(111, MF_HILITE), recent.id}},
      {WM_MENUSELECT, {kClosed, 0}},
      {WM_COMMAND, {111, 0}}};
  EXPECT_EQ(got, expected);
}

TEST_F(Menus, MnemonicsThatMatchNothingBeep) {
  run({"key alt+q", "key alt", "key down", "key q", "key escape", "key escape"});
  EXPECT_EQ(beeps(), 2);  // on the bar without entering it, then in the open menu
  EXPECT_TRUE(commands().empty());
}

TEST_F(Menus, MouseOnTheBarAndInThePopup) {
  // A click on the bar opens its menu; a click on an item picks it.
  std::vector<std::string> steps;
  set_idle_hook([&](HWND) {
    if (menu_popup_window(0) && steps.empty()) {
      steps.push_back(click_at(file, 1));
      queue_input_step(steps.back());
    }
  });
  run({click_at(bar, 0)});
  EXPECT_EQ(commands(), std::vector<WPARAM>{102});
  const std::vector<WPARAM> s = selects();
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(s.front(), select(0, MF_POPUP | MF_HILITE | MF_MOUSESELECT));
  EXPECT_EQ(s.back(), kClosed);

  // A click outside every menu closes it without a command; a click on
  // the bar's command item picks it.
  SetUp();
  steps.clear();
  set_idle_hook([&](HWND) {
    if (menu_popup_window(0) && steps.empty()) {
      steps.push_back("click 400 300");
      queue_input_step(steps.back());
    }
  });
  run({click_at(bar, 1), click_at(bar, 3)});
  EXPECT_EQ(commands(), std::vector<WPARAM>{301});
}

// The script's `menu ID` picks as the mouse does: every highlight on the
// way down (mouse-selected), each pop-up initialised, the command posted
// once the menu has closed; a greyed item, a disabled window and a command
// of the bar itself behave as the mouse's pick.
TEST_F(Menus, TheScriptPicksAMenuCommandThroughItsSubmenus) {
  const UINT M = MF_HILITE | MF_MOUSESELECT, P = MF_POPUP | M;
  run({"menu 112"});
  std::vector<std::pair<UINT, std::pair<WPARAM, LPARAM>>> got;
  for (const Seen& s : seen) got.push_back({s.message, {s.w, s.l}});
  const std::vector<std::pair<UINT, std::pair<WPARAM, LPARAM>>> expected = {
      {WM_INITMENU, {bar.id, 0}},
      {WM_MENUSELECT, {select(0, P), bar.id}},
      {WM_INITMENUPOPUP, {file.id, 0}},
      {WM_MENUSELECT, {select(3, P), file.id}},
      {WM_INITMENUPOPUP, {recent.id, 3}},
      {WM_MENUSELECT, {select(112, M), recent.id}},
      {WM_MENUSELECT, {kClosed, 0}},
      {WM_COMMAND, {112, 0}}};
  EXPECT_EQ(got, expected);
  EXPECT_FALSE(menu_loop_active());

  struct Case {
    const char* step;
    std::vector<WPARAM> commands;
  };
  const Case cases[] = {{"menu 301", {301}}, {"menu 103", {}}, {"menu 401", {401}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    SetUp();
    run({c.step});
    EXPECT_EQ(commands(), c.commands);
    TearDown();
  }
  SetUp();
  EnableWindow(owner, false);
  run({"menu 102", "wait 10"});
  EXPECT_TRUE(commands().empty());
}

TEST_F(Menus, NoBarForADisabledWindow) {
  EnableWindow(owner, false);
  SendMessageA(owner, WM_SYSCOMMAND, SC_KEYMENU, 'f');
  PostMessageA(owner, WM_NCLBUTTONDOWN, HTMENU, MAKELPARAM(110, 60));
  MSG m;
  while (PeekMessageA(m, {}, PM_REMOVE)) DispatchMessageA(m);
  for (const Seen& s : seen) EXPECT_NE(s.message, WM_INITMENU);
}

TEST_F(Menus, TrackPopupMenuExReturnsOrPostsTheCommand) {
  struct Case {
    UINT flags;
    std::vector<std::string> keys;
    int result;
    std::vector<WPARAM> posted;
  };
  const Case cases[] = {
      {TPM_RETURNCMD, {"key down", "key down", "key return"}, 102, {}},
      {TPM_RETURNCMD, {"key escape"}, 0, {}},
      {TPM_RETURNCMD, {"key s"}, 102, {}},
      {TPM_RETURNCMD, {"click 5 5"}, 0, {}},  // outside the menu
      {0, {"key down", "key return"}, 1, {101}},
      {0, {"key escape"}, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys.front());
    set_input_script(c.keys);
    seen.clear();
    EXPECT_EQ(TrackPopupMenuEx(file, c.flags, 300, 200, owner, nullptr), c.result);
    EXPECT_FALSE(menu_loop_active());
    MSG m;
    while (PeekMessageA(m, {}, PM_REMOVE)) DispatchMessageA(m);
    EXPECT_EQ(commands(), c.posted);
    EXPECT_EQ(selects().back(), kClosed);
  }
  EXPECT_EQ(TrackPopupMenuEx(HMENU{12345}, TPM_RETURNCMD, 0, 0, owner, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
}

TEST_F(Menus, PopupPlacesAndPicksByMouse) {
  // At (300, 200) the pop-up's corner is there; an item is picked by a
  // click on it; near the screen's corner the menu stays on the screen;
  // off an excluded rectangle it goes to its right.
  RECT placed{};
  bool clicked = false;
  set_idle_hook([&](HWND) {
    if (HWND p = menu_popup_window(0); p && !clicked) {
      clicked = true;
      GetWindowRect(p, placed);
      queue_input_step(click_at(file, 0));
    }
  });
  EXPECT_EQ(TrackPopupMenuEx(file, TPM_RETURNCMD, 300, 200, owner, nullptr), 101);
  EXPECT_EQ(placed.left, 300);
  EXPECT_EQ(placed.top, 200);

  auto place = [&](int x, int y, UINT flags, const TPMPARAMS* p) {
    set_input_script({"key escape"});
    set_idle_hook([&](HWND) {
      if (HWND w = menu_popup_window(0)) GetWindowRect(w, placed);
    });
    TrackPopupMenuEx(file, flags | TPM_RETURNCMD, x, y, owner, p);
    set_idle_hook({});
    return placed;
  };
  const RECT corner = place(1279, 1023, 0, nullptr);
  EXPECT_EQ(corner.right, 1280);
  EXPECT_EQ(corner.bottom, 1024);
  const RECT centred = place(640, 512, TPM_CENTERALIGN | TPM_VCENTERALIGN, nullptr);
  EXPECT_EQ((centred.left + centred.right) / 2, 640);
  EXPECT_EQ((centred.top + centred.bottom) / 2, 512);
  TPMPARAMS avoid;
  avoid.rcExclude = RECT{250, 150, 400, 260};
  const RECT beside = place(300, 200, 0, &avoid);
  EXPECT_EQ(beside.left, 400);
}

TEST_F(Menus, OnlyOneMenuIsTrackedAtATime) {
  int nested = -1;
  DWORD error = 0;
  WNDCLASS c;
  c.lpszClassName = "Nester";
  c.lpfnWndProc = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_INITMENUPOPUP && nested < 0) {
      nested = TrackPopupMenuEx(edit, TPM_RETURNCMD, 0, 0, h, nullptr);
      error = GetLastError();
    }
    return DefWindowProcA(h, m, w, l);
  };
  RegisterClassA(c);
  const HWND n = CreateWindowExA(0, "Nester", "N", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200, {}, {});
  set_input_script({"key escape"});
  EXPECT_EQ(TrackPopupMenuEx(file, TPM_RETURNCMD, 10, 10, n, nullptr), 0);
  EXPECT_EQ(nested, 0);
  EXPECT_EQ(error, ERROR_POPUP_ALREADY_ACTIVE);
}

TEST_F(Menus, BarAndPopupPictures) {
  // The bar: button face, the item being tracked in the highlight colour,
  // its text drawn from x 7 with the mnemonic underlined.
  test::TempDir dir;
  const std::string plain = (dir.path() / "bar.png").string(), hot = (dir.path() / "hot.png").string();
  ASSERT_TRUE(menu_bar_screenshot(plain, owner));
  COLORREF popup_row = 0, popup_face = 0;
  bool taken = false;
  set_idle_hook([&](HWND) {
    if (HWND p = menu_popup_window(0); p && !taken) {
      taken = true;
      menu_bar_screenshot(hot, owner);
      UpdateWindow(p);
      const HDC dc = GetDC(p);
      RECT r;
      GetMenuItemRect(owner, file, 0, r);
      RECT w;
      GetWindowRect(p, w);
      popup_row = GetPixel(dc, r.right - w.left - 2, r.top - w.top + 1);
      popup_face = GetPixel(dc, r.right - w.left - 2, r.bottom - w.top + 1);
      ReleaseDC(p, dc);
      queue_input_step("key escape");
      queue_input_step("key escape");
    }
  });
  run({"key alt+f"});
  EXPECT_EQ(popup_row, GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(popup_face, GetSysColor(COLOR_BTNFACE));
  auto pixel = [](const std::string& file_name, int x, int y) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(file_name.c_str());
    EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(s), 500);
    EXPECT_EQ(cairo_image_surface_get_height(s), 20);
    cairo_surface_flush(s);
    const std::uint32_t v = *reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                                    y * cairo_image_surface_get_stride(s) + x * 4);
    cairo_surface_destroy(s);
    return RGB(static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255), static_cast<int>(v & 255));
  };
  EXPECT_EQ(pixel(plain, 2, 2), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(pixel(hot, 2, 2), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(pixel(hot, 499, 2), GetSysColor(COLOR_BTNFACE));
  bool file_text = false;
  for (const std::string& c : calls) file_text = file_text || c.rfind("ExtTextOut 7 ", 0) == 0;
  EXPECT_TRUE(file_text);
}

// ---- accelerators ------------------------------------------------------------------------

class Accelerators : public Menus {
 protected:
  // The steps given, then the window closed.
  void run_translated(HACCEL table, const std::vector<std::string>& steps) {
    std::vector<std::string> script(steps.begin(), steps.end());
    script.emplace_back("close");
    set_input_script(script);
    MSG m;
    while (GetMessageA(m))
      if (!TranslateAcceleratorA(m.hwnd, table, m)) {
        if (m.message == WM_CHAR || m.message == WM_KEYDOWN) keys.push_back(m.wParam);
        DispatchMessageA(m);
      }
  }
  std::vector<WPARAM> keys;
};

TEST_F(Accelerators, TablesAreMadeCopiedAndDestroyed) {
  const ACCEL entries[] = {{FVIRTKEY | FSHIFT | FCONTROL, 'R', 0x4003}, {FVIRTKEY, 0x74, 5}};
  const HACCEL t = CreateAcceleratorTableA(entries, 2);
  ASSERT_TRUE(t);
  EXPECT_EQ(CopyAcceleratorTableA(t, nullptr, 0), 2);
  ACCEL out[3];
  EXPECT_EQ(CopyAcceleratorTableA(t, out, 1), 1);
  EXPECT_EQ(out[0].cmd, 0x4003);
  EXPECT_EQ(CopyAcceleratorTableA(t, out, 3), 2);
  EXPECT_EQ(out[1].key, 0x74);
  EXPECT_TRUE(DestroyAcceleratorTable(t));
  EXPECT_FALSE(DestroyAcceleratorTable(t));
  EXPECT_EQ(CopyAcceleratorTableA(t, nullptr, 0), 0);
  EXPECT_FALSE(CreateAcceleratorTableA(entries, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(Accelerators, KeysBecomeCommandsWithTheirModifiersExactly) {
  const ACCEL entries[] = {{FVIRTKEY | FSHIFT | FCONTROL, 'R', 0x4003},
                           {FVIRTKEY | FALT, 'X', 7},
                           {FVIRTKEY, 0x74, 5},
                           {0, 'q', 9}};
  const HACCEL t = CreateAcceleratorTableA(entries, 4);
  struct Case {
    std::string key;
    std::vector<WPARAM> commands;
  };
  const Case cases[] = {
      {"key ctrl+shift+r", {0x14003}},  // high word 1: from an accelerator
      {"key ctrl+r", {}},
      {"key shift+r", {}},
      {"key alt+x", {0x10007}},  // a system key
      {"key F5", {0x10005}},
      {"key shift+F5", {}},
      {"key q", {0x10009}},  // a character entry
      {"key x", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    seen.clear();
    keys.clear();
    owner = CreateWindowExA(0, "MenuOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300, {}, {});
    run_translated(t, {c.key});
    EXPECT_EQ(commands(), c.commands);
    // The key that became a command leaves no character behind.
    if (!c.commands.empty()) {
      for (WPARAM k : keys) EXPECT_NE(k, static_cast<WPARAM>(0x12));
    }
  }
}

TEST_F(Accelerators, NoCommandForAGreyedItemOrADisabledWindow) {
  const ACCEL entries[] = {{FVIRTKEY, 0x74, 103}, {FVIRTKEY, 0x75, 101}};  // F5: Exit (greyed); F6: Open
  const HACCEL t = CreateAcceleratorTableA(entries, 2);
  run_translated(t, {"key F5", "key F6"});
  EXPECT_EQ(commands(), std::vector<WPARAM>{0x10065});

  SetUp();
  const HACCEL t2 = CreateAcceleratorTableA(entries, 2);
  PostMessageA(owner, WM_KEYDOWN, 0x75, 1);
  MSG m;
  ASSERT_TRUE(PeekMessageA(m, {}, PM_REMOVE));
  EnableWindow(owner, false);
  EXPECT_EQ(TranslateAcceleratorA(owner, t2, m), 0);
  EnableWindow(owner, true);
  EXPECT_EQ(TranslateAcceleratorA(owner, t2, m), 1);
}

TEST_F(Accelerators, CommandsWaitWhileAModalLoopRuns) {
  // A command posted to the owner while its message box runs is not
  // handed to it inside the box's loop, but after the box has closed.
  bool posted = false;
  std::size_t commands_in_box = 0;
  set_idle_hook([&](HWND) {
    if (!posted && !IsWindowEnabled(owner)) {
      posted = true;
      PostMessageA(owner, WM_COMMAND, 0x4003, 0);
      queue_input_step("key return");
    }
  });
  EXPECT_EQ(MessageBoxA(owner, "Busy", "Box", MB_OK), IDOK);
  commands_in_box = commands().size();
  set_idle_hook({});
  EXPECT_TRUE(posted);
  EXPECT_EQ(commands_in_box, 0u);
  run({});
  EXPECT_EQ(commands(), std::vector<WPARAM>{0x4003});
}

}  // namespace
}  // namespace vk::win
