// Keysyms to virtual keys, key and pointer events to window messages.
#include "platform/win/win_x11_input.hpp"

#include <X11/keysym.h>

#include <cstdlib>

namespace vk::win::x11 {

namespace {
// A gap of exactly 500 ms, or of exactly 4 pixels, still counts as a double click, since
// ClickTracker::press compares with <=.
constexpr WPARAM kMkRButton = 0x0002, kMkMButton = 0x0010;
constexpr int kDoubleClickMs = 500, kDoubleClickDistance = 4;

struct KeyEntry {
  unsigned long keysym;
  int vk;
};
// The keys that are neither letters, digits, function keys nor on the
// keypad.  The punctuation keys carry the codes of the US layout.
constexpr KeyEntry kKeys[] = {
    {XK_BackSpace, VK_BACK}, {XK_Tab, VK_TAB}, {XK_ISO_Left_Tab, VK_TAB}, {XK_Return, VK_RETURN},
    {XK_Pause, 0x13}, {XK_Escape, VK_ESCAPE}, {XK_space, VK_SPACE}, {XK_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT}, {XK_End, VK_END}, {XK_Home, VK_HOME}, {XK_Left, VK_LEFT}, {XK_Up, VK_UP},
    {XK_Right, VK_RIGHT}, {XK_Down, VK_DOWN}, {XK_Select, 0x29}, {XK_Print, 0x2C},
    {XK_Execute, 0x2B}, {XK_Insert, VK_INSERT}, {XK_Delete, VK_DELETE}, {XK_Help, 0x2F},
    {XK_Shift_L, VK_SHIFT}, {XK_Shift_R, VK_SHIFT}, {XK_Control_L, VK_CONTROL},
    {XK_Control_R, VK_CONTROL}, {XK_Alt_L, VK_MENU}, {XK_Alt_R, VK_MENU}, {XK_Meta_L, VK_MENU},
    {XK_Meta_R, VK_MENU}, {XK_ISO_Level3_Shift, VK_MENU}, {XK_Caps_Lock, VK_CAPITAL},
    {XK_Num_Lock, VK_NUMLOCK}, {XK_Scroll_Lock, VK_SCROLL}, {XK_Super_L, 0x5B}, {XK_Super_R, 0x5C},
    {XK_Menu, 0x5D}, {XK_semicolon, 0xBA}, {XK_equal, 0xBB}, {XK_comma, 0xBC}, {XK_minus, 0xBD},
    {XK_period, 0xBE}, {XK_slash, 0xBF}, {XK_grave, 0xC0}, {XK_bracketleft, 0xDB},
    {XK_backslash, 0xDC}, {XK_bracketright, 0xDD}, {XK_apostrophe, 0xDE}, {XK_less, 0xE2},
    // The keypad: with Num Lock its digits and point, without it the
    // cursor keys it doubles as.
    {XK_KP_0, 0x60}, {XK_KP_1, 0x61}, {XK_KP_2, 0x62}, {XK_KP_3, 0x63}, {XK_KP_4, 0x64},
    {XK_KP_5, 0x65}, {XK_KP_6, 0x66}, {XK_KP_7, 0x67}, {XK_KP_8, 0x68}, {XK_KP_9, 0x69},
    {XK_KP_Multiply, 0x6A}, {XK_KP_Add, 0x6B}, {XK_KP_Separator, 0x6C}, {XK_KP_Subtract, 0x6D},
    {XK_KP_Decimal, 0x6E}, {XK_KP_Divide, 0x6F}, {XK_KP_Enter, VK_RETURN}, {XK_KP_Space, VK_SPACE},
    {XK_KP_Tab, VK_TAB}, {XK_KP_Home, VK_HOME}, {XK_KP_Left, VK_LEFT}, {XK_KP_Up, VK_UP},
    {XK_KP_Right, VK_RIGHT}, {XK_KP_Down, VK_DOWN}, {XK_KP_Prior, VK_PRIOR}, {XK_KP_Next, VK_NEXT},
    {XK_KP_End, VK_END}, {XK_KP_Begin, 0x0C}, {XK_KP_Insert, VK_INSERT}, {XK_KP_Delete, VK_DELETE},
    {XK_KP_Equal, 0xBB},
};

// The range takes in Enter, Tab, the operators and the cursor keysyms of the keypad as well as its
// digits. XK_KP_Equal lies above XK_KP_9, so it takes the path of an ordinary key.
bool keypad(unsigned long keysym) { return keysym >= XK_KP_Space && keysym <= XK_KP_9; }
}  // namespace

// Both letter cases give the capital's code, so 'a' and 'A' are one key. The ranges are
// contiguous, so an offset is enough: XK_F10 gives VK_F1 + 9, the value key_messages tests for.
// Anything else is searched for in kKeys.
int virtual_key(unsigned long k) {
  if (k >= XK_a && k <= XK_z) return static_cast<int>(k - XK_a) + 'A';
  if (k >= XK_A && k <= XK_Z) return static_cast<int>(k - XK_A) + 'A';
  if (k >= XK_0 && k <= XK_9) return static_cast<int>(k - XK_0) + '0';
  if (k >= XK_F1 && k <= XK_F24) return VK_F1 + static_cast<int>(k - XK_F1);
  for (const KeyEntry& e : kKeys)
    if (e.keysym == k) return e.vk;
  return 0;
}

int event_virtual_key(unsigned long unshifted, unsigned long looked_up) {
  if (keypad(looked_up)) return virtual_key(looked_up);
  const int vk = virtual_key(unshifted);
  // The looked-up keysym is the fallback for a key whose unshifted keysym has no virtual key; 0
  // remains when neither has one.
  return vk != 0 ? vk : virtual_key(looked_up);
}

// The key message comes first and the characters follow in order. With vk 0 a press still delivers
// its characters, while a release gives an empty list.
std::vector<KeyMessage> key_messages(int vk, bool press, bool repeat, bool ctrl, bool alt, std::string_view chars) {
  std::vector<KeyMessage> out;
  // Alt pressed reads Mod1 only from the next event on: the key itself
  // counts as held.
  const bool alt_held = alt || vk == VK_MENU;
  // Ctrl held with Alt makes the key an ordinary one again, but F10 stays a system key whatever is
  // held.
  const bool sys = (alt_held && !ctrl) || vk == VK_F1 + 9;
  if (!press) {
    // Bits 30 and 31 mark a key that was down and is now going up; the low 1 is the repeat count.
    if (vk != 0) out.push_back({sys ? WM_SYSKEYUP : WM_KEYUP, static_cast<WPARAM>(vk), static_cast<LPARAM>(0xC0000001u)});
    return out;
  }
  if (vk != 0) out.push_back({sys ? WM_SYSKEYDOWN : WM_KEYDOWN, static_cast<WPARAM>(vk), repeat ? 0x40000001 : 1});
  if (vk == VK_DELETE) return out;  // the display types DEL; the key types nothing
  for (char c : chars) {
    if (alt_held && ctrl) break;  // Ctrl+Alt types nothing, as AltGr is not a modifier here
    // Going through unsigned char keeps a Latin-1 byte such as 0xE9 from being sign-extended into
    // a huge WPARAM.
    out.push_back({alt_held ? WM_SYSCHAR : WM_CHAR, static_cast<unsigned char>(c), repeat ? 0x40000001 : 1});
  }
  return out;
}

// The masks, `held` and kModifierKeys share one index, so their order must change together. With
// only Alt held, state 0 and vk 'A', the result is {VK_MENU}. The event's own key is skipped
// because X reports the state before the event, so a modifier's own press does not show in it yet.
std::vector<int> modifiers_let_go(unsigned state, int vk, const bool (&held)[3]) {
  constexpr unsigned masks[3] = {kShiftMask, kControlMask, kMod1Mask};
  std::vector<int> out;
  for (int i = 0; i < 3; ++i)
    if (held[i] && !(state & masks[i]) && vk != kModifierKeys[i]) out.push_back(kModifierKeys[i]);
  return out;
}

// A release ignores double_click.
UINT button_message(unsigned button, bool press, bool double_click) {
  switch (button) {
    case 1: return press ? (double_click ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP;
    case 2: return press ? (double_click ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN) : WM_MBUTTONUP;
    case 3: return press ? (double_click ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP;
    default: return 0;
  }
}

WPARAM mouse_flags(unsigned state, unsigned button, bool press) {
  if (button >= 1 && button <= 3) {
    // Button 3 shifts kButton1Mask by 2, from bit 8 to bit 10, which is kButton3Mask. The range
    // check above keeps wheel buttons from touching the state.
    const unsigned mask = kButton1Mask << (button - 1);
    state = press ? (state | mask) : (state & ~mask);
  }
  WPARAM f = 0;
  if (state & kButton1Mask) f |= MK_LBUTTON;
  // X numbers the middle button 2 and the right one 3.
  if (state & kButton2Mask) f |= kMkMButton;
  if (state & kButton3Mask) f |= kMkRButton;
  if (state & kShiftMask) f |= MK_SHIFT;
  if (state & kControlMask) f |= MK_CONTROL;
  return f;
}

bool ClickTracker::press(unsigned button, std::uint32_t window, int x, int y, unsigned long time_ms) {
  const bool dbl = armed_ && button == button_ && window == window_ && time_ms - time_ <= kDoubleClickMs &&
                   std::abs(x - x_) <= kDoubleClickDistance && std::abs(y - y_) <= kDoubleClickDistance;
  // A double click disarms the tracker, so four quick presses on one spot answer false, true,
  // false, true. A press that does not match becomes the new first press.
  armed_ = !dbl;
  button_ = button;
  window_ = window;
  x_ = x;
  y_ = y;
  time_ = time_ms;
  return dbl;
}

// The lead byte gives the length and the first bits, and each continuation byte adds six. C3 A9
// becomes 0xE9; E2 82 AC becomes 0x20AC, beyond Latin-1, and so a single '?'.
std::string latin1_from_utf8(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    unsigned cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    // The length is checked before the loop so that a sequence cut off at the end is never read
    // past it.
    bool ok = len == 1 ? c < 0x80 : i + static_cast<std::size_t>(len) <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((d & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // A malformed sequence uses up only its first byte, as one '?', and decoding resumes at the
    // next byte.
    if (!ok) len = 1;
    out += ok && cp <= 0xFF ? static_cast<char>(cp) : '?';
    i += static_cast<std::size_t>(len);
  }
  return out;
}

// Each byte from 0x80 up becomes two: 0xE9 gives C3 (its top two bits) and A9 (its low six).
std::string utf8_from_latin1(std::string_view s) {
  std::string out;
  for (char ch : s) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string crlf_from_lf(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A line feed already preceded by a carriage return is left alone, so converting the text
    // twice changes nothing more.
    if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) out += '\r';
    out += s[i];
  }
  return out;
}

// Only a carriage return directly before a line feed is dropped; a lone one, even at the end,
// stays.
std::string lf_from_crlf(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) out += s[i];
  return out;
}

// The match is exact, including case.
bool transient_popup(std::string_view class_name) {
  return class_name == "TesselMenuPopup" || class_name == "ComboLBox" || class_name == "tooltips_class32";
}

}  // namespace vk::win::x11
