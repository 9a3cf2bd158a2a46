// The X11 backend's input translation, without a display: keysyms to
// virtual keys, the messages of a key event (the ones the input script
// posts for the same key), pointer buttons and flags, double clicks, and
// the clipboard's text conversions.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include "platform/win/win_x11_input.hpp"

namespace vk::win::x11 {
namespace {

TEST(X11Input, KeysymsGiveTheVirtualKeys) {
  const struct { unsigned long keysym; int vk; } cases[] = {
      {XK_a, 'A'}, {XK_z, 'Z'}, {XK_Q, 'Q'}, {XK_0, '0'}, {XK_9, '9'}, {XK_F1, 0x70}, {XK_F10, 0x79},
      {XK_F12, 0x7B}, {XK_Return, VK_RETURN}, {XK_KP_Enter, VK_RETURN}, {XK_BackSpace, VK_BACK},
      {XK_Tab, VK_TAB}, {XK_ISO_Left_Tab, VK_TAB}, {XK_Escape, VK_ESCAPE}, {XK_space, VK_SPACE},
      {XK_Prior, VK_PRIOR}, {XK_Next, VK_NEXT}, {XK_Home, VK_HOME}, {XK_End, VK_END}, {XK_Left, VK_LEFT},
      {XK_Up, VK_UP}, {XK_Right, VK_RIGHT}, {XK_Down, VK_DOWN}, {XK_Insert, VK_INSERT},
      {XK_Delete, VK_DELETE}, {XK_Shift_L, VK_SHIFT}, {XK_Shift_R, VK_SHIFT}, {XK_Control_R, VK_CONTROL},
      {XK_Alt_L, VK_MENU}, {XK_Caps_Lock, VK_CAPITAL}, {XK_Num_Lock, VK_NUMLOCK},
      {XK_Scroll_Lock, VK_SCROLL}, {XK_KP_0, 0x60}, {XK_KP_9, 0x69}, {XK_KP_Decimal, 0x6E},
      {XK_KP_Add, 0x6B}, {XK_KP_Home, VK_HOME}, {XK_KP_Delete, VK_DELETE}, {XK_comma, 0xBC},
      {XK_minus, 0xBD}, {XK_period, 0xBE}, {XK_slash, 0xBF}, {XK_semicolon, 0xBA},
      {XK_eacute, 0}, {XK_VoidSymbol, 0}};
  for (const auto& c : cases) EXPECT_EQ(virtual_key(c.keysym), c.vk) << std::hex << c.keysym;
}

TEST(X11Input, AKeyIsNamedByItsUnshiftedKeysymExceptOnTheKeypad) {
  const struct { unsigned long unshifted, looked_up; int vk; } cases[] = {
      {XK_1, XK_exclam, '1'},          // Shift+1 is still the key 1
      {XK_a, XK_A, 'A'},               // Caps Lock or Shift
      {XK_KP_Home, XK_KP_7, 0x67},     // Num Lock on: VK_NUMPAD7
      {XK_KP_Home, XK_KP_Home, VK_HOME},  // off: the cursor key
      {XK_KP_Delete, XK_KP_Decimal, 0x6E},
      {XK_eacute, XK_Eacute, 0}};
  for (const auto& c : cases) EXPECT_EQ(event_virtual_key(c.unshifted, c.looked_up), c.vk) << std::hex << c.unshifted;
}

TEST(X11Input, AKeyEventMakesTheMessagesTheScriptPosts) {
  constexpr LPARAM down = 1, up = static_cast<LPARAM>(0xC0000001u), again = 0x40000001;
  const struct {
    const char* what;
    int vk;
    bool press, repeat, ctrl, alt;
    std::string chars;
    std::vector<KeyMessage> messages;
  } cases[] = {
      {"a pressed", 'A', true, false, false, false, "a", {{WM_KEYDOWN, 'A', down}, {WM_CHAR, 'a', down}}},
      {"a released", 'A', false, false, false, false, "", {{WM_KEYUP, 'A', up}}},
      {"a held", 'A', true, true, false, false, "a", {{WM_KEYDOWN, 'A', again}, {WM_CHAR, 'a', again}}},
      {"Shift+b", 'B', true, false, false, false, "B", {{WM_KEYDOWN, 'B', down}, {WM_CHAR, 'B', down}}},
      {"Ctrl+a", 'A', true, false, true, false, "\x01", {{WM_KEYDOWN, 'A', down}, {WM_CHAR, 1, down}}},
      {"Alt+f", 'F', true, false, false, true, "f", {{WM_SYSKEYDOWN, 'F', down}, {WM_SYSCHAR, 'f', down}}},
      {"Alt+f released", 'F', false, false, false, true, "", {{WM_SYSKEYUP, 'F', up}}},
      {"Alt pressed (its own state not yet in)", VK_MENU, true, false, false, false, "", {{WM_SYSKEYDOWN, VK_MENU, down}}},
      {"Alt released", VK_MENU, false, false, false, true, "", {{WM_SYSKEYUP, VK_MENU, up}}},
      {"Ctrl+Alt pressed", VK_MENU, true, false, true, false, "", {{WM_KEYDOWN, VK_MENU, down}}},
      {"Ctrl+Alt+q", 'Q', true, false, true, true, "q", {{WM_KEYDOWN, 'Q', down}}},
      {"F10", 0x79, true, false, false, false, "", {{WM_SYSKEYDOWN, 0x79, down}}},
      {"F10 released", 0x79, false, false, false, false, "", {{WM_SYSKEYUP, 0x79, up}}},
      {"Return", VK_RETURN, true, false, false, false, "\r", {{WM_KEYDOWN, VK_RETURN, down}, {WM_CHAR, '\r', down}}},
      {"Delete types nothing", VK_DELETE, true, false, false, false, "\x7f", {{WM_KEYDOWN, VK_DELETE, down}}},
      {"e acute (Latin-1)", 0, true, false, false, false, "\xe9", {{WM_CHAR, 0xE9, down}}},
      {"a key without a code, released", 0, false, false, false, false, "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(key_messages(c.vk, c.press, c.repeat, c.ctrl, c.alt, c.chars), c.messages) << c.what;
}

// A modifier whose release a window manager took (Alt+F4, Alt+Tab) is let
// go at the next key whose state word says it is up; the modifier's own
// event and a modifier the state still holds are left alone.
TEST(X11Input, AModifierTheStateSaysIsUpIsLetGo) {
  struct Case {
    const char* what;
    unsigned state;
    int vk;
    bool held[3];
    std::vector<int> let_go;
  };
  const Case cases[] = {
      {"n after Alt+F4: Alt let go", 0, 'N', {false, false, true}, {VK_MENU}},
      {"Alt still held: Alt+N", kMod1Mask, 'N', {false, false, true}, {}},
      {"Alt pressed again: its own event", 0, VK_MENU, {false, false, true}, {}},
      {"Shift and Control lost too", kMod1Mask, 'S', {true, true, true}, {VK_SHIFT, VK_CONTROL}},
      {"nothing held", 0, 'A', {false, false, false}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(modifiers_let_go(c.state, c.vk, c.held), c.let_go) << c.what;
}

TEST(X11Input, PointerButtonsAndTheirFlags) {
  EXPECT_EQ(button_message(1, true, false), WM_LBUTTONDOWN);
  EXPECT_EQ(button_message(1, true, true), WM_LBUTTONDBLCLK);
  EXPECT_EQ(button_message(1, false, false), WM_LBUTTONUP);
  EXPECT_EQ(button_message(2, true, false), WM_MBUTTONDOWN);
  EXPECT_EQ(button_message(3, true, true), WM_RBUTTONDBLCLK);
  EXPECT_EQ(button_message(3, false, false), WM_RBUTTONUP);
  EXPECT_EQ(button_message(4, true, false), 0u);  // the wheel
  // The state word is from before the event: a press adds its button, a
  // release takes it away.
  EXPECT_EQ(mouse_flags(0, 1, true), MK_LBUTTON);
  EXPECT_EQ(mouse_flags(kButton1Mask, 1, false), 0u);
  EXPECT_EQ(mouse_flags(kButton1Mask | kShiftMask | kControlMask, 0, false), MK_LBUTTON | MK_SHIFT | MK_CONTROL);
  EXPECT_EQ(mouse_flags(kButton3Mask, 0, false), WPARAM{0x0002});
  EXPECT_EQ(mouse_flags(0, 2, true), WPARAM{0x0010});
}

TEST(X11Input, DoubleClicksWithinTimeAndDistance) {
  const struct { unsigned button; std::uint32_t window; int x, y; unsigned long t; bool dbl; } presses[] = {
      {1, 7, 100, 100, 1000, false},
      {1, 7, 103, 96, 1500, true},     // 500 ms and 4 pixels: still a double click
      {1, 7, 103, 96, 1600, false},    // the press after a double click starts afresh
      {1, 7, 103, 96, 2101, false},    // 501 ms
      {1, 7, 108, 96, 2200, false},    // 5 pixels
      {3, 7, 108, 96, 2300, false},    // another button
      {3, 8, 108, 96, 2400, false},    // another window
      {3, 8, 108, 96, 2500, true},
  };
  ClickTracker clicks;
  for (const auto& p : presses) EXPECT_EQ(clicks.press(p.button, p.window, p.x, p.y, p.t), p.dbl) << p.t;
}

// Only the windows that stand for a moment where the program puts them
// bypass the window manager; a dialog is stacked and focused by it.
TEST(X11Input, MenusDropListsAndTooltipsAloneBypassTheWindowManager) {
  for (const char* cls : {"TesselMenuPopup", "ComboLBox", "tooltips_class32"}) EXPECT_TRUE(transient_popup(cls)) << cls;
  for (const char* cls : {"#32770", "TesselWindow", "", "combolbox"}) EXPECT_FALSE(transient_popup(cls)) << cls;
}

TEST(X11Input, ClipboardTextBetweenLatin1AndUtf8) {
  EXPECT_EQ(latin1_from_utf8("A\xc3\x84z"), "A\xc4z");           // Ä
  EXPECT_EQ(latin1_from_utf8("\xe2\x82\xac 5"), "? 5");           // the euro sign is not Latin-1
  EXPECT_EQ(latin1_from_utf8("a\xff" "b\xc3"), "a?b?");           // broken sequences
  EXPECT_EQ(utf8_from_latin1("\xc4\xe9x"), "\xc3\x84\xc3\xa9x");
  EXPECT_EQ(latin1_from_utf8(utf8_from_latin1("\xa0\xff\x7f")), "\xa0\xff\x7f");
  EXPECT_EQ(crlf_from_lf("one\ntwo\r\nthree\n"), "one\r\ntwo\r\nthree\r\n");
  EXPECT_EQ(lf_from_crlf("one\r\ntwo\rthree\r\n"), "one\ntwo\rthree\n");
}

}  // namespace
}  // namespace vk::win::x11
