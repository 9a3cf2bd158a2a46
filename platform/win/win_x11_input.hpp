// The X11 backend's translation of keyboard and pointer input into window
// messages, kept apart from the connection so that it can be tested
// without a display: keysyms to virtual keys, the messages a key press or
// release makes, pointer buttons and modifier flags, double clicks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/win.hpp"

namespace vk::win::x11 {

// The X modifier bits this translation reads (ShiftMask ... Button3Mask).
constexpr unsigned kShiftMask = 1u << 0, kControlMask = 1u << 2, kMod1Mask = 1u << 3, kButton1Mask = 1u << 8,
                   kButton2Mask = 1u << 9, kButton3Mask = 1u << 10;

// Whether a top-level window of this class is one the window manager
// leaves alone (override-redirect): a pop-up menu, a combo box's drop list
// or a tooltip, which stand where the program puts them for the moment
// they are open.  Dialogs, message boxes and panels are not.
bool transient_popup(std::string_view class_name);

// The virtual key of a keysym; 0 when it has none.
int virtual_key(unsigned long keysym);
// The virtual key of a key event: a keypad key by the keysym the lock
// states chose (VK_NUMPAD7 with Num Lock, VK_HOME without), every other key
// by its unshifted keysym (so Shift+1 is still the key '1').
int event_virtual_key(unsigned long unshifted, unsigned long looked_up);

struct KeyMessage {
  UINT message = 0;
  WPARAM w = 0;
  LPARAM l = 0;
  friend bool operator==(const KeyMessage&, const KeyMessage&) = default;
};
// The messages of one key event, as the input script makes them: the key
// down (or up) and, on a press, the character typed (Latin-1, as
// XLookupString gave it).  Keys with Alt held (without Ctrl), Alt itself
// and F10 are system keys (WM_SYSKEYDOWN, WM_SYSCHAR); a repeat carries
// bit 30 of lParam.
std::vector<KeyMessage> key_messages(int vk, bool press, bool repeat, bool ctrl, bool alt, std::string_view chars);

// The modifier keys (VK_SHIFT, VK_CONTROL, VK_MENU) that the state word of
// a key event says are up although the program last saw them go down
// (`held` says which it holds down), leaving out the event's own key.  A
// window manager that takes a chord (Alt+F4, Alt+Tab) takes the modifier's
// release with it; the next key's own state word is the truth, so the
// program lets the modifier go before that key, and letters typed after
// Alt+F4 are letters, not Alt+letter.
std::vector<int> modifiers_let_go(unsigned state, int vk, const bool (&held)[3]);
// The virtual keys of the three modifiers, in the order `held` takes them.
constexpr int kModifierKeys[3] = {VK_SHIFT, VK_CONTROL, VK_MENU};

// The mouse messages of a pointer button: 1 left, 2 middle, 3 right, 0 for
// the others (the wheel).
UINT button_message(unsigned button, bool press, bool double_click);
// MK_ flags of an X state word, with the button an event presses or
// releases counted as it will be after the event.
WPARAM mouse_flags(unsigned state, unsigned button, bool press);

// Double clicks: a second press of the same button on the same window
// within 500 ms and 4 pixels of the first.  The press after a double click
// starts afresh.
class ClickTracker {
 public:
  bool press(unsigned button, std::uint32_t window, int x, int y, unsigned long time_ms);

 private:
  unsigned button_ = 0;
  std::uint32_t window_ = 0;
  int x_ = 0, y_ = 0;
  unsigned long time_ = 0;
  bool armed_ = false;
};

// Latin-1 text from UTF-8 (a character beyond Latin-1 becomes '?') and
// back; line ends between the clipboard's CR LF and the display's LF.
std::string latin1_from_utf8(std::string_view text);
std::string utf8_from_latin1(std::string_view text);
std::string crlf_from_lf(std::string_view text);
std::string lf_from_crlf(std::string_view text);

}  // namespace vk::win::x11
