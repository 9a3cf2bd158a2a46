// Window behaviour of the toolkit's lower layer: a window's stacking order
// (the window keeps its place and size), the wait cursor while a command
// runs and the normal one inside a modal box, the drag cursor, the palette
// realized when a window comes to the front, the global dialog hook, the
// combo box's Enter, and the dialog editor's path of dialog_box.
#include <gtest/gtest.h>

#include "tests/toolkit/toolkit_fixture.hpp"
#include "toolkit/dialog_editor.hpp"
#include "toolkit/dialogs.hpp"
#include "toolkit/windows/bitmaps.hpp"
#include "toolkit/windows/dialog.hpp"
#include "toolkit/windows/mouse.hpp"
#include "toolkit/windows/window_behaviour.hpp"
#include "toolkit/windows/window_procedure.hpp"

namespace vk::ts {
namespace {

using namespace vk::win;
using namespace vk::win::dlgv;
using namespace vk::tessel;
using tessel::dialog_box;
using tessel::set_dialog_item;

constexpr std::uint32_t kWait = IDC_WAIT, kCross = IDC_CROSS, kArrow = IDC_ARROW;

class WindowBehaviour : public test::ToolkitTest {
 protected:
  HWND window(const std::string& title) {
    tessel::WindowArgs a;
    a.title = title;
    a.pixel_width = 300;
    a.pixel_height = 200;
    a.x = 0;
    a.y = 0;
    return tessel::create_window(a);
  }
  static std::uint32_t cursor() { return GetCursor().id; }
  static std::uint32_t class_cursor(HWND h) { return GetClassCursor(h) ? GetClassCursor(h).id : kArrow; }
};

// ---- the stacking order --------------------------------------------------------------------------

TEST_F(WindowBehaviour, SetWindowOrderChangesTheOrderOnly) {
  const HWND a = window("A"), b = window("B");
  RECT before;
  GetWindowRect(b, before);
  ASSERT_EQ(GetActiveWindow(), b);
  int stat = -1;
  EXPECT_TRUE(set_window_order(b, HWND_BOTTOM, &stat));
  EXPECT_EQ(stat, 0);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  // Neither moved to the corner nor shrunk to nothing, nor activated.
  RECT after;
  GetWindowRect(b, after);
  EXPECT_EQ(after, before);
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_TRUE(set_window_order(b, a, &stat));
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_TRUE(set_window_order(b, HWND_TOPMOST, &stat));
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
  // A window that is gone: the platform's error code.
  DestroyWindow(a);
  EXPECT_FALSE(set_window_order(a, HWND_TOP, &stat));
  EXPECT_EQ(stat, static_cast<int>(ERROR_INVALID_WINDOW_HANDLE));
}

// ---- cursors ---------------------------------------------------------------------------------------

TEST_F(WindowBehaviour, TheWaitCursorWhileACommandRunsAndNotInsideAModalBox) {
  const HWND h = window("Main");
  std::vector<std::uint32_t> seen;
  std::uint32_t in_box = 0;
  set_idle_hook([&](HWND) {
    if (!message_box_text(GetActiveWindow()).empty()) in_box = cursor();
  });
  set_ts_control([&](int code, HWND w, std::uintptr_t, std::intptr_t) {
    if (code != 0x300) return false;
    seen.push_back(cursor());
    seen.push_back(static_cast<std::uint32_t>(SendMessageA(w, WM_SETCURSOR, w.id, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE))));
    seen.push_back(cursor());
    answer({"key Return"});
    tessel::message_box("Go on?");
    seen.push_back(cursor());
    return true;
  });
  SetCursor(HCURSOR{kCross});
  SendMessageA(h, WM_COMMAND, 0x300, 0);
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{kWait, 1, kWait, kWait}));
  EXPECT_EQ(in_box, class_cursor(h));  // the box: the normal cursor
  // The command over: the class cursor, and WM_SETCURSOR is default again.
  EXPECT_EQ(cursor(), class_cursor(h));
  SetCursor(HCURSOR{kCross});
  SendMessageA(h, WM_SETCURSOR, h.id, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(cursor(), GetClassCursor(h) ? class_cursor(h) : kCross);
}

TEST_F(WindowBehaviour, TheDragCursorShowsFromTheConfirmedDragToItsEnd) {
  const HWND h = window("Drag");
  struct Case { const char* name; std::uint32_t mask, drag_cursor; std::uint32_t during; };
  for (const Case& c : {Case{"a rubber band with a drag cursor", kMouseLeftRectangle, kCross, kCross},
                        Case{"no drag cursor", kMouseLeftRectangle, 0, kArrow},
                        Case{"clicks only: no drag to show", kMouseLeftClick, kCross, kArrow}}) {
    SCOPED_TRACE(c.name);
    capture_mouse_events(h, [](MouseEvent&) {}, c.mask, c.drag_cursor);
    SetCursor(HCURSOR{kArrow});
    SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_EQ(cursor(), kArrow);  // not yet a drag
    SendMessageA(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 50));
    EXPECT_EQ(cursor(), c.during);
    SetCursor(HCURSOR{kArrow});
    SendMessageA(h, WM_SETCURSOR, h.id, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(cursor(), c.during == kCross ? kCross : class_cursor(h));
    SetCursor(HCURSOR{kArrow});
    SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(60, 50));
    EXPECT_EQ(cursor(), kArrow);  // the kept cursor back
    EXPECT_EQ(drag_cursor_window(), HWND{});
    release_mouse_events(h);
  }
}

// ---- palettes ---------------------------------------------------------------------------------------

TEST_F(WindowBehaviour, ANewPaletteRepaintsTheWindowsSharingIt) {
  std::vector<std::string> realized;
  set_call_log_sink([&](const std::string& l) {
    if (l == "RealizePalette") realized.push_back(l);
  });
  PaletteData p;
  init_palette(p);
  p.count = 21;
  p.entries[10] = 0x336699;
  const std::uint8_t px[4] = {10, 0, 10, 255};
  const std::uint32_t bitmap = c_array_i1_to_bitmap(px, 2, 2, &p);
  ASSERT_NE(bitmap, 0u);
  const HWND a = window("A"), b = window("B"), plain = window("Plain");
  FindWindowData(a)->bitmap = bitmap;
  FindWindowData(b)->bitmap = bitmap;
  auto validate = [&] {
    for (HWND h : {a, b, plain}) ValidateRect(h, nullptr);
  };
  auto invalid = [&] {
    std::string out;
    RECT r;
    for (auto [h, n] : {std::pair{a, 'a'}, std::pair{b, 'b'}, std::pair{plain, 'p'}})
      if (GetUpdateRect(h, &r)) out += n;
    return out;
  };
  PaletteData* own = GetBitmapPalette(bitmap);
  ASSERT_NE(own, nullptr);
  struct Case { const char* name; HWND window; bool changed; std::string repainted; std::size_t realized; };
  for (const Case& c : {Case{"the own palette changed: the windows sharing it", a, true, "ab", 1},
                        Case{"unchanged: nothing", b, false, "", 2},
                        Case{"no own palette, no shared one on true colour", plain, true, "", 2}}) {
    SCOPED_TRACE(c.name);
    validate();
    if (c.changed) own->flags |= kPaletteChanged;
    EXPECT_EQ(SendMessageA(c.window, WM_QUERYNEWPALETTE, 0, 0), 0);  // no entry realized on true colour
    EXPECT_EQ(invalid(), c.repainted);
    EXPECT_EQ(realized.size(), c.realized);
    if (c.window != plain) {
      EXPECT_EQ(own->flags & kPaletteChanged, 0u);
    }
    own->flags &= ~kPaletteChanged;
  }
  validate();
  EXPECT_EQ(SendMessageA(a, WM_PALETTECHANGED, b.id, 0), 0);
  EXPECT_EQ(invalid(), "");
}

// ---- dialogs ---------------------------------------------------------------------------------------------

TEST_F(WindowBehaviour, TheDialogHookSeesEveryMessageFirstAndCanTakeIt) {
  std::vector<dialog_t> items(2);
  set_dialog_item(items[0], {.kind = DLG_OK});
  set_dialog_item(items[1], {.kind = DLG_CANCEL});
  int inits = 0, oks = 0;
  set_dialog_callback([&](HWND, unsigned m, std::uintptr_t w, std::intptr_t, std::intptr_t& result) {
    EXPECT_EQ(result, 0);
    if (m == WM_INITDIALOG) ++inits;
    if (m == WM_COMMAND && (w & 0xFFFF) == IDOK) {
      ++oks;
      result = 1;
      return 1;  // taken: OK does not end the dialog
    }
    return 0;
  });
  answer({"click_item 1", "click_item 1", "click_item 2"});
  EXPECT_EQ(dialog_box(items, {.title = "Hooked"}), 2);
  EXPECT_EQ(inits, 1);
  EXPECT_EQ(oks, 2);
  EXPECT_EQ(items[0].state, 0);
  remove_dialog_callback();
  answer({"click_item 1"});
  EXPECT_EQ(dialog_box(items, {.title = "Free"}), 1);
  EXPECT_EQ(oks, 2);
}

TEST_F(WindowBehaviour, EnterInAComboBoxValidatesBeforeTheDefaultButton) {
  const std::vector<std::string> entries = {"Alpha", "Beta"};
  struct Case {
    const char* name;
    std::uint32_t style;  // 0: the item's own (a drop-down with an edit field)
    std::vector<std::string> script;
    std::intptr_t result;
    int state;
    int validations;
  };
  const std::vector<Case> cases = {
      {"a typed value the procedure refuses keeps the dialog open", 0,
       {"type zz", "key Return", "key Down", "key Return"}, 1, 1, 2},
      {"an accepted value presses the default button", 0, {"key Down", "key Down", "key Return"}, 1, 2, 1},
      {"Enter with the list down only takes the list up", 0,
       {"key F4", "key Down", "key Return", "key Return"}, 1, 1, 1},
      {"a drop-down list: Enter in the box itself", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST,
       {"key Return", "key Down", "key Return"}, 1, 1, 2},
      {"Escape still cancels without validating", 0, {"type zz", "key Escape"}, 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<dialog_t> items(3);
    int validations = 0;
    set_dialog_item(items[0], {.kind = DLG_COMBOBOX, .list = entries,
                               .callback = [&](HWND, std::span<dialog_t> it, int i) {
                                 const dialog_t& d = it[static_cast<std::size_t>(i - 1)];
                                 if (d.event_code != 0x1000) return 1;
                                 ++validations;
                                 return d.state != 0 ? 1 : 0;  // only an entry of the list
                               }});
    if (c.style) items[0].style = c.style;
    set_dialog_item(items[1], {.kind = DLG_OK, .flags = 0x400000});
    set_dialog_item(items[2], {.kind = DLG_CANCEL});
    answer(c.script);
    EXPECT_EQ(dialog_box(items, {.title = "Combo"}), c.result);
    EXPECT_EQ(validations, c.validations);
    if (c.result == 1) {
      EXPECT_EQ(items[0].state, c.state);
    }
  }
}

TEST_F(WindowBehaviour, TheDialogEditorPath) {
  auto items_of = [] {
    std::vector<dialog_t> items(2);
    set_dialog_item(items[0], {.kind = DLG_EDIT, .value_text = "abc"});
    set_dialog_item(items[1], {.kind = DLG_OK});
    return items;
  };
  EXPECT_EQ(tessel::ts_dialog_tool({}), 1);
  {
    SCOPED_TRACE("the switch off: no question");
    std::vector<dialog_t> items = items_of();
    answer({"click_item 1"});
    EXPECT_EQ(dialog_box(items, {.title = "Settings"}), 1);
    EXPECT_TRUE(boxes.empty());
  }
  tessel::module().dialog_editor = 1;
  {
    SCOPED_TRACE("Yes: the copy runs, the hook answers 1, the copy runs again");
    std::vector<dialog_t> items = items_of();
    answer({"key Return", "click_item 1", "key End", "type d", "click_item 1"});
    EXPECT_EQ(dialog_box(items, {.title = "Settings  "}), 1);
    ASSERT_EQ(boxes.size(), 1u);  // no report of the spare items
    EXPECT_EQ(boxes[0].title, "Tessel Dialog Editor");
    EXPECT_EQ(boxes[0].text, "Do you want to edit the 'Settings' dialog box?");
    // The values the dialog closed with reach the caller's items.
    EXPECT_EQ(items[0].value_text.rtrim(), "abcd");
    EXPECT_EQ(items[1].state, 1);
    EXPECT_EQ(tessel::module().dialog_editor_active, 0);
  }
  {
    SCOPED_TRACE("No: the dialog runs as it is");
    boxes.clear();
    std::vector<dialog_t> items = items_of();
    answer({"key Right", "key Return", "click_item 1"});
    EXPECT_EQ(dialog_box(items, {.title = "Settings"}), 1);
    EXPECT_EQ(boxes.size(), 1u);
  }
  {
    SCOPED_TRACE("modeless: no question, the items are the caller's");
    boxes.clear();
    std::vector<dialog_t> items = items_of();
    const std::intptr_t d = dialog_box(items, {.title = "Wait", .modeless = 1});
    EXPECT_TRUE(IsWindow(HWND{static_cast<std::uint32_t>(d)}));
    EXPECT_TRUE(boxes.empty());
    DestroyWindow(HWND{static_cast<std::uint32_t>(d)});
  }
}

}  // namespace
}  // namespace vk::ts
