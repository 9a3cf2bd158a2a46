// Menus of the toolkit: the help texts of highlighted items, accelerator
// texts and the accelerator table, menu bars built and taken apart again,
// pop-up menus, the main window's menu and accelerators reaching the
// application, and no command reaching it while a modal loop runs.
#include <array>

#include "tests/toolkit/toolkit_fixture.hpp"
#include "toolkit/windows/menus.hpp"
#include "toolkit/windows/services.hpp"

namespace vk::test {
namespace {

using namespace vk::tessel;
using win::HWND;
using win::HMENU;

std::uintptr_t select(unsigned item, unsigned flags) { return (item & 0xFFFF) | (static_cast<std::uintptr_t>(flags) << 16); }

MenuItemArgs args(std::string text, std::string help = "", std::string accelerator = "",
                  std::optional<std::span<MenuItem>> submenu = {}, int id = 0) {
  MenuItemArgs a;
  a.text = std::move(text);
  a.help = std::move(help);
  a.accelerator = std::move(accelerator);
  a.submenu = submenu;
  a.id = id;
  return a;
}

class Menus : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    initialize_tessel();
    ts::set_ts_control([this](int code, HWND, std::uintptr_t, std::intptr_t) {
      codes.push_back(code);
      if (in_box) codes_in_box.push_back(code);
      return code < 0x4100;  // keys go on to the default processing
    });
  }
  void TearDown() override {
    ts::set_ts_control({});
    ToolkitTest::TearDown();
  }

  // The bar: File (Open, Save, Recent > (One, Two)) and Help.
  void fill_menu(std::string_view two_accelerator = "SHIFT+F12") {
    std::span<MenuItem> all(items);
    set_menu_item(items[0], args("&File", "File commands", "", all.subspan(2, 3)));
    set_menu_item(items[1], args("&Help", "Help", "CNTRL+H", {}, 301));
    set_menu_item(items[2], args("&Open", "Open a job", "CNTRL+O", {}, 101));
    set_menu_item(items[3], args("&Save", "Save the job", "CTRL+S", {}, 102));
    set_menu_item(items[4], args("&Recent", "Recent jobs", "", all.subspan(5, 2)));
    set_menu_item(items[5], args("One", "", "", {}, 111));
    set_menu_item(items[6], args("Two", "", std::string(two_accelerator), {}, 112));
  }
  std::span<MenuItem> bar() { return std::span<MenuItem>(items).first(2); }

  int run_loop(std::vector<std::string> script) {
    script.push_back("close");
    answer(script);
    win::MSG m;
    while (win::GetMessageA(m))
      if (!ts::translate_accelerator(m)) win::DispatchMessageA(m);
    return static_cast<int>(m.wParam);
  }
  bool saw(int code) const { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

  std::array<MenuItem, 7> items;
  std::vector<int> codes, codes_in_box;
  bool in_box = false;
};

// ---- menu help -------------------------------------------------------------------------------

TEST_F(Menus, HelpLookupsByIdAndByPosition) {
  ts::set_menu_desc("Open a job   ", 101, 0);
  ts::set_menu_desc(std::nullopt, 102, 0);      // no text
  ts::set_menu_desc("Recent jobs", 4, 77);      // the submenu at position 4 (item 3) of menu 77
  ts::set_menu_desc("Other recent", 4, 78);
  ts::set_menu_desc("nothing", std::nullopt, 0);  // no id: nothing added
  EXPECT_EQ(ts::MenuDescCount(), 4);
  const HWND w;
  struct Step {
    std::uintptr_t wparam;
    std::uint32_t menu;
    int changed;
    const char* shown;  // null: no help on show
  };
  const Step steps[] = {
      {select(101, win::MF_HILITE), 5, 1, "Open a job"},
      {select(999, win::MF_HILITE), 5, 0, "Open a job"},  // no entry: the text stays
      {select(3, win::MF_POPUP | win::MF_HILITE), 77, 1, "Recent jobs"},
      {select(3, win::MF_POPUP | win::MF_HILITE), 78, 1, "Other recent"},
      {select(3, win::MF_POPUP | win::MF_HILITE), 79, 0, "Other recent"},
      {select(4, win::MF_POPUP | win::MF_HILITE), 77, 0, "Other recent"},
      {select(102, win::MF_HILITE), 5, 1, nullptr},
      {select(101, win::MF_HILITE | win::MF_MOUSESELECT), 0, 1, "Open a job"},
      {select(0, 0xFFFF), 0, 1, nullptr},  // the menu closed
      {select(101, win::MF_HILITE), 5, 1, "Open a job"},
      {select(7, win::MF_SYSMENU | win::MF_HILITE), 9, 1, nullptr},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(ts::OnMenuSelect(w, s.menu, s.wparam), s.changed) << std::hex << s.wparam;
    const std::string* shown = ts::MenuHelpText();
    if (s.shown == nullptr) {
      EXPECT_EQ(shown, nullptr);
    } else if (shown == nullptr) {
      ADD_FAILURE() << "no help shown for " << s.shown;
    } else {
      EXPECT_EQ(*shown, s.shown);
    }
  }
  ts::OnMenuSelect(w, 0, select(101, win::MF_HILITE));
  ts::c_delete_menu_desc(101, 0);
  ASSERT_NE(ts::MenuHelpText(), nullptr);
  EXPECT_EQ(*ts::MenuHelpText(), "Open a job");  // a copy: nothing dangles
  EXPECT_EQ(ts::OnMenuSelect(w, 0, select(101, win::MF_HILITE)), 0);
  EXPECT_EQ(ts::MenuDescCount(), 3);
  ts::C_EMPTY_MENU_DESC();
  EXPECT_EQ(ts::MenuDescCount(), 0);
}

TEST_F(Menus, The1025thHelpEntryIsRefused) {
  int stat = 0;
  for (int i = 1; i <= ts::kMaxMenuHelps; ++i) ts::set_menu_desc("h", i, 0, &stat);
  EXPECT_EQ(stat, 0);
  ts::set_menu_desc("one too many", 5000, 0, &stat);
  EXPECT_EQ(stat, 0x10000);
  EXPECT_EQ(ts::MenuDescCount(), 1024);
  answer({"key Return"});
  ts::set_menu_desc("one too many", 5000, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Tessel supports only 1024 menu items ... Continue?");
  EXPECT_EQ(ts::MenuDescCount(), 1024);
  // A menu built past the limit still has its items, without help.
  ts::c_delete_menu_desc(1, 0);
  fill_menu();
  stat = 0;
  const std::uint32_t h = create_menu(bar(), false, &stat);
  EXPECT_EQ(stat, 0x10000);
  EXPECT_EQ(win::GetMenuItemCount(HMENU{h}), 2);
}

// ---- accelerators ------------------------------------------------------------------------

TEST_F(Menus, AcceleratorTexts) {
  struct Case {
    const char* text;
    bool valid;
    int flags, key;
  };
  const Case cases[] = {
      {"ctrl+shift+f12", true, 0x0D, 0x7B}, {"F5", true, 0x01, 0x74},       {"  cntrl+s ", true, 0x09, 'S'},
      {"shift+alt+3", true, 0x15, '3'},     {"F10", true, 0x01, 0x79},      {"F24", true, 0x01, 0x87},
      {"ALT+F4", true, 0x11, 0x73},         {"ALT+", false, 0, 0},          {"CONTROL+A", false, 0, 0},
      {"F25", false, 0, 0},                 {"F0", false, 0, 0},            {"AB", false, 0, 0},
      {"+", false, 0, 0},
  };
  for (const Case& c : cases) {
    Accel e;
    int stat = 0;
    EXPECT_EQ(finish_accelerator(c.text, e, 42, "Open", 3, &stat), c.valid) << c.text;
    EXPECT_EQ(stat, c.valid ? 0 : 0x10000) << c.text;
    if (c.valid) {
      EXPECT_EQ(e, (Accel{c.flags, c.key, 42})) << c.text;
    }
  }
  // The messages name the item by its position numbers, innermost first.
  answer({"key Return", "key Return"});
  Accel e;
  finish_accelerator("ALT+", e, 1, "Open  ", 3, nullptr);
  finish_accelerator("CONTROL+A", e, 1, "Two", (1 * 64 + 3) * 64 + 2, nullptr);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Invalid accelerator key for:Open:'ALT+' (3) ... Continue?");
  EXPECT_EQ(boxes[1].text, "Invalid accelerator for:Two:'CONTROL+A' (2, 3, 1) ... Continue?");
}

TEST_F(Menus, AcceleratorsAddedAndDeleted) {
  const int before = module().accelerator_count;
  const Accel e{0x09, 'Q', 7};
  EXPECT_EQ(find_accelerator(e), 0);
  fill_menu();
  create_menu(bar());
  const int built = module().accelerator_count;
  EXPECT_EQ(built, before + 4);
  EXPECT_EQ(find_accelerator(Accel{0x09, 'O', 101}), 2);
  EXPECT_EQ(find_accelerator(Accel{0x05, 0x7B, 112}), 4);
  delete_accelerator(Accel{0x09, 'O', 101});
  EXPECT_EQ(module().accelerator_count, built - 1);
  EXPECT_EQ(find_accelerator(Accel{0x09, 'S', 102}), 2);  // the later ones moved up
  delete_accelerator(e);                                   // not there: nothing
  EXPECT_EQ(module().accelerator_count, built - 1);
  EXPECT_EQ(module().accelerator_table[0], (Accel{0x0D, 'R', 0x4003}));
}

// ---- building menus -----------------------------------------------------------------------

TEST_F(Menus, BuildingABarRecordsHelpAndAccelerators) {
  fill_menu();
  int stat = -1;
  const HMENU h{create_menu(bar(), false, &stat)};
  EXPECT_EQ(stat, 0);
  ASSERT_TRUE(win::IsMenu(h));
  EXPECT_EQ(win::GetMenuItemCount(h), 2);
  const HMENU file = win::GetSubMenu(h, 0);
  const HMENU recent = win::GetSubMenu(file, 2);
  EXPECT_EQ(static_cast<std::uint32_t>(items[0].id), file.id);  // a submenu's id is its handle
  EXPECT_EQ(static_cast<std::uint32_t>(items[4].id), recent.id);
  EXPECT_EQ(items[0].menu_handle, h.id);
  EXPECT_EQ(items[2].menu_handle, file.id);
  EXPECT_EQ(items[6].menu_handle, recent.id);
  EXPECT_EQ(win::GetMenuStringA(file, 0, win::MF_BYPOSITION), "&Open\tCNTRL+O");
  EXPECT_EQ(win::GetMenuStringA(recent, 0, win::MF_BYPOSITION), "One");
  EXPECT_EQ(win::GetMenuStringA(h, 1, win::MF_BYPOSITION), "&Help\tCNTRL+H");
  // Help entries: commands by id with menu 0, submenus by position + 1
  // with the menu holding them.
  struct Entry {
    int id;
    std::uint32_t menu;
    const char* help;
  };
  const Entry expected[] = {{101, 0, "Open a job"},          {102, 0, "Save the job"}, {111, 0, nullptr},
                            {112, 0, nullptr},               {3, file.id, "Recent jobs"}, {1, h.id, "File commands"},
                            {301, 0, "Help"}};
  ASSERT_EQ(ts::MenuDescCount(), 7);
  for (int i = 0; i < 7; ++i) {
    const ts::MenuDesc* d = ts::menu_desc(i);
    EXPECT_EQ(d->id, expected[i].id) << i;
    EXPECT_EQ(d->menu, expected[i].menu) << i;
    EXPECT_EQ(d->help.has_value(), expected[i].help != nullptr) << i;
    if (d->help && expected[i].help) {
      EXPECT_EQ(*d->help, expected[i].help);
    }
  }
  EXPECT_EQ(module().accelerator_count, 5);

  // Built again: the old one is taken apart first, nothing is doubled.
  const HMENU again{create_menu(bar(), false, &stat)};
  EXPECT_FALSE(win::IsMenu(h));
  EXPECT_TRUE(win::IsMenu(again));
  EXPECT_EQ(ts::MenuDescCount(), 7);
  EXPECT_EQ(module().accelerator_count, 5);

  // Taken apart: no help, no accelerator but Ctrl+Shift+R, and the table
  // handed to the message loop again.
  destroy_menu(bar(), &stat);
  EXPECT_EQ(stat, 0);
  EXPECT_FALSE(win::IsMenu(again));
  EXPECT_EQ(ts::MenuDescCount(), 0);
  EXPECT_EQ(module().accelerator_count, 1);
  EXPECT_EQ(items[0].menu_handle, 0u);
  EXPECT_EQ(items[6].menu_handle, 0u);
  EXPECT_EQ(win::CopyAcceleratorTableA(ts::accelerator_handle(), nullptr, 0), 1);
}

TEST_F(Menus, BadRecordsAndTextsAreReportedAndSkipped) {
  fill_menu("SHIFT+F99");
  items[3] = MenuItem{};  // never filled
  answer({"key Return", "key Return"});
  const HMENU h{create_menu(bar())};
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Menu item (2) in &File has not been initialized ... Continue?");
  EXPECT_EQ(boxes[1].text, "Invalid accelerator key for:Two:'SHIFT+F99' (2, 3, 1) ... Continue?");
  const HMENU file = win::GetSubMenu(h, 0);
  EXPECT_EQ(win::GetMenuItemCount(file), 2);  // Open and Recent
  // The bad accelerator is shown but not in the table.
  EXPECT_EQ(win::GetMenuStringA(win::GetSubMenu(file, 1), 1, win::MF_BYPOSITION), "Two\tSHIFT+F99");
  EXPECT_EQ(module().accelerator_count, 3);  // Ctrl+Shift+R, CNTRL+O, CNTRL+H
}

TEST_F(Menus, ItemStates) {
  fill_menu();
  answer({"key Return", "key Return"});
  MenuItem never;
  update_menu_item(never, 1);
  update_menu_item(items[2], 1);  // filled but never built
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Call set_menu_item before update_menu_item ... Continue?");
  EXPECT_EQ(boxes[1].text.rfind("Cannot find menu item &Open#", 0), 0u) << boxes[1].text;
  const HMENU h{create_menu(bar())};
  int stat = -1;
  update_menu_item(items[3], 0x8 | 0x1 | 0x100, &stat);
  EXPECT_EQ(stat, 0);
  EXPECT_EQ(items[3].flags, 0x9);
  EXPECT_EQ(win::GetMenuState(h, 102, win::MF_BYCOMMAND), 0x9u);
  change_menu_item_enable(items[3], 0);
  EXPECT_EQ(win::GetMenuState(h, 102, win::MF_BYCOMMAND), 0u);
}

// ---- pop-up menus ----------------------------------------------------------------------------

TEST_F(Menus, PopUpMenuAtTheMiddleOfTheScreen) {
  WindowArgs a;
  a.title = "Main";
  const HWND main = create_main_window(a);
  fill_menu();
  ts::set_waiting_for_paint(main);
  win::RECT placed{};
  HWND popup_owner, waiting_during;
  bool seen_popup = false;
  win::set_idle_hook([&](HWND) {
    if (HWND p = win::menu_popup_window(0); p && !seen_popup) {
      seen_popup = true;
      win::GetWindowRect(p, placed);
      popup_owner = win::GetParent(p);
      waiting_during = ts::waiting_for_paint();
    }
  });
  PopUpMenuArgs at;
  at.x = 0.5f;
  at.y = 0.5f;
  answer({"key escape"});
  EXPECT_EQ(pop_up_menu(std::span<MenuItem>(items).subspan(2, 3), at), 0);  // closed without a pick
  EXPECT_EQ(placed.left, 640);
  EXPECT_EQ(placed.top, 512);
  EXPECT_EQ(popup_owner, main);  // no window given: the main window's
  EXPECT_EQ(waiting_during, HWND{});
  EXPECT_EQ(ts::waiting_for_paint(), main);  // the busy state is back
  // Picked by keys; its help entries stay until the menu is taken apart.
  answer({"key down", "key down", "key return"});
  PopUpMenuArgs pixels;
  pixels.pixel_x = 10;
  pixels.pixel_y = 20;
  EXPECT_EQ(ts::MenuDescCount(), 5);  // Open, Save, One, Two, Recent
  EXPECT_EQ(pop_up_menu(std::span<MenuItem>(items).subspan(2, 3), pixels), 102);
  EXPECT_EQ(ts::MenuDescCount(), 5);  // shown again: not recorded twice
  destroy_menu(std::span<MenuItem>(items).subspan(2, 3));
  EXPECT_EQ(ts::MenuDescCount(), 0);
  EXPECT_TRUE(codes.empty());  // a returned command is not posted
}

TEST_F(Menus, ABarsSubmenuShownAsAPopUpIsLeftAsItWas) {
  fill_menu();
  WindowArgs a;
  a.title = "Main";
  a.menu = bar();
  create_main_window(a);
  const std::array<MenuItem, 7> before = items;
  answer({"key down", "key return"});
  EXPECT_EQ(pop_up_menu(std::span<MenuItem>(items).subspan(2, 3)), 101);
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].menu_handle, before[i].menu_handle) << i;
    EXPECT_EQ(items[i].id, before[i].id) << i;
  }
  EXPECT_EQ(ts::MenuDescCount(), 7);
  int stat = -1;
  update_menu_item(items[3], 1, &stat);
  EXPECT_EQ(stat, 0);
  run_loop({"key alt+f", "key down", "key return", "key escape", "key escape"});  // Save is grey now
  EXPECT_FALSE(saw(102));
}

// ---- the main window ------------------------------------------------------------------------

TEST_F(Menus, MainWindowMenuAndAcceleratorsReachTheApplication) {
  fill_menu();
  WindowArgs a;
  a.title = "Main";
  a.menu = bar();
  int stat = -1;
  const HWND main = create_main_window(a, &stat);
  EXPECT_EQ(stat, 0);
  EXPECT_EQ(win::GetMenu(main).id, items[0].menu_handle);
  ASSERT_TRUE(module().main_menu.has_value());
  EXPECT_EQ(module().main_menu->data(), items.data());
  win::RECT c;
  win::GetClientRect(main, c);
  EXPECT_EQ(c.bottom, 1024 * 3 / 4 - 20);  // the bar's strip is outside the client area
  EXPECT_EQ(win::CopyAcceleratorTableA(ts::accelerator_handle(), nullptr, 0), 5);

  std::vector<std::string> helps;
  ts::set_menu_help_listener([&](HWND) {
    const std::string* t = ts::MenuHelpText();
    helps.push_back(t ? *t : "(none)");
  });
  run_loop({"key ctrl+shift+r", "key alt", "key down", "key down", "key return", "key ctrl+s", "key alt+f", "key r",
            "key escape", "key escape", "key escape"});
  ts::set_menu_help_listener({});
  // Ctrl+Shift+R gives 0x4003, the menu's pick and its accelerator 102.
  std::vector<int> commands;
  for (int code : codes)
    if (code < 0x4100) commands.push_back(code);
  EXPECT_EQ(commands, (std::vector<int>{0x4003, 102, 102}));
  const std::vector<std::string> expected = {"File commands", "Open a job", "Save the job", "(none)",
                                             "File commands", "Open a job", "Recent jobs",  "(none)",
                                             "Recent jobs",   "File commands", "(none)"};
  EXPECT_EQ(helps, expected);
}

TEST_F(Menus, NoCommandWhileAMessageBoxRuns) {
  fill_menu();
  set_menu_item(items[5], args("One", "", "F5", {}, 111));
  WindowArgs a;
  a.title = "Main";
  a.menu = bar();
  const HWND main = create_main_window(a);
  const win::MSG f5{main, win::WM_KEYDOWN, 0x74, 1, 0, {}};
  bool translated_in_box = true;
  // While the box runs: Ctrl+Shift+R typed, a command posted to the main
  // window, Alt pressed.  None reaches the application in the box; the
  // posted one arrives once the box has closed.
  bool posted = false;
  win::set_idle_hook([&](HWND) {
    if (!posted && !win::IsWindowEnabled(main)) {
      posted = true;
      win::PostMessageA(main, win::WM_COMMAND, 102, 0);
      win::SendMessageA(main, win::WM_SYSCOMMAND, win::SC_KEYMENU, 'f');
      translated_in_box = ts::translate_accelerator(f5);  // as a loop polling inside the box would
    }
  });
  answer({"key ctrl+shift+r", "key alt", "key return"});
  in_box = true;
  EXPECT_EQ(message_box("Busy"), 1);
  in_box = false;
  EXPECT_TRUE(posted);
  EXPECT_TRUE(codes_in_box.empty());
  EXPECT_FALSE(translated_in_box);
  EXPECT_FALSE(win::menu_loop_active());
  EXPECT_TRUE(ts::translate_accelerator(f5));  // the box has gone
  EXPECT_EQ(codes, std::vector<int>{111});
  codes.clear();
  run_loop({});
  EXPECT_EQ(codes, std::vector<int>{102});
}

TEST_F(Menus, RedefiningTheMenuHandsTheTableAgain) {
  WindowArgs a;
  a.title = "Main";
  const HWND main = create_main_window(a);
  EXPECT_FALSE(win::GetMenu(main));
  EXPECT_EQ(win::CopyAcceleratorTableA(ts::accelerator_handle(), nullptr, 0), 1);
  fill_menu();
  int stat = -1;
  redefine_window(main, ts::RedefineArgs{}, bar(), &stat);
  EXPECT_EQ(stat, 0);
  EXPECT_EQ(win::GetMenu(main).id, items[0].menu_handle);
  EXPECT_EQ(win::CopyAcceleratorTableA(ts::accelerator_handle(), nullptr, 0), 5);
  // A secondary window's own bar.
  std::array<MenuItem, 1> own;
  set_menu_item(own[0], args("&Close", "", "F4", {}, 9));
  WindowArgs s;
  s.title = "Second";
  s.menu = std::span<MenuItem>(own);
  const HWND second = create_window(s);
  EXPECT_EQ(win::GetMenu(second).id, own[0].menu_handle);
  EXPECT_EQ(win::CopyAcceleratorTableA(ts::accelerator_handle(), nullptr, 0), 6);
}

}  // namespace
}  // namespace vk::test
