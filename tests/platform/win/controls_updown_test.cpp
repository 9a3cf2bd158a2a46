// The up-down control beside an edit field: clicks on its halves and the
// arrow keys in the buddy, UDN_DELTAPOS offered to the parent (which may
// refuse), the position within its range, the buddy's text.
#include "tests/platform/win/controls_fixture.hpp"

namespace vk::win::test {
namespace {

class UpDownTest : public Controls {
 protected:
  // An edit at (10, 10), 80 x 24, with an up-down 16 wide at its right.
  void spinner(DWORD style, int lower, int upper, int pos) {
    edit = make("Edit", "", WS_BORDER | ES_AUTOHSCROLL, 10, 10, 80, 24, 50);
    spin = make("msctls_updown32", "", style | UDS_ALIGNRIGHT, 0, 0, 16, 0, 51);
    SendMessageA(spin, UDM_SETBUDDY, edit.id, 0);
    SendMessageA(spin, UDM_SETRANGE32, static_cast<WPARAM>(lower), upper);
    SendMessageA(spin, UDM_SETPOS32, 0, pos);
    SetFocus(edit);
    seen.clear();
  }
  int pos() { return static_cast<int>(SendMessageA(spin, UDM_GETPOS32, 0, 0)); }
  // The deltas offered and the positions reported, in order.
  std::vector<std::pair<int, int>> offers() const {
    std::vector<std::pair<int, int>> out;
    for (const Seen& s : seen)
      if (s.message == WM_NOTIFY) out.emplace_back(s.pos, s.delta);
    return out;
  }
  std::vector<int> scrolls(int code) const {
    std::vector<int> out;
    for (const Seen& s : seen)
      if ((s.message == WM_VSCROLL || s.message == WM_HSCROLL) && s.code == code) out.push_back(s.pos);
    return out;
  }
  const char* up = "click 82 13";    // the upper half
  const char* down = "click 82 30";  // the lower half
  HWND edit, spin;
};

TEST_F(UpDownTest, SitsAtTheBuddysRightEdge) {
  spinner(UDS_SETBUDDYINT | UDS_ARROWKEYS, 0, 10, 5);
  RECT e, s;
  GetWindowRect(edit, e);
  GetWindowRect(spin, s);
  EXPECT_EQ(e, (RECT{10, 10, 74, 34}));
  EXPECT_EQ(s, (RECT{74, 10, 90, 34}));
  EXPECT_EQ(SendMessageA(spin, UDM_GETBUDDY, 0, 0), static_cast<LRESULT>(edit.id));
  EXPECT_EQ(GetWindowTextA(edit), "5");
}

TEST_F(UpDownTest, StepsByClicksAndKeys) {
  const struct Case {
    const char* what;
    DWORD style;
    int lower, upper, start;
    std::vector<std::string> steps;
    int end;
    std::vector<std::pair<int, int>> offers;
    const char* text;
  } cases[] = {
      {"up", UDS_SETBUDDYINT, 0, 10, 5, {"click 82 13"}, 6, {{5, 1}}, "6"},
      {"down", UDS_SETBUDDYINT, 0, 10, 5, {"click 82 30"}, 4, {{5, -1}}, "4"},
      {"keys in the buddy", UDS_SETBUDDYINT | UDS_ARROWKEYS, 0, 10, 5, {"key up up down"}, 6,
       {{5, 1}, {6, 1}, {7, -1}}, "6"},
      {"keys without UDS_ARROWKEYS", UDS_SETBUDDYINT, 0, 10, 5, {"key up"}, 5, {}, "5"},
      {"stops at the top, offered all the same", UDS_SETBUDDYINT, 0, 10, 10, {"click 82 13"}, 10, {{10, 1}}, "10"},
      {"stops at the bottom", UDS_SETBUDDYINT, 0, 10, 0, {"click 82 30"}, 0, {{0, -1}}, "0"},
      {"wraps", UDS_SETBUDDYINT | UDS_WRAP, 0, 10, 10, {"click 82 13"}, 0, {{10, 1}}, "0"},
      {"reads the buddy first", UDS_SETBUDDYINT, 0, 10, 5, {"key end back", "type 8", "click 82 13"}, 9, {{8, 1}}, "9"},
      {"a reversed range goes down going up", UDS_SETBUDDYINT, 10, 0, 5, {"click 82 13"}, 4, {{5, -1}}, "4"},
      {"thousands", UDS_SETBUDDYINT, 0, 5000, 1233, {"click 82 13"}, 1234, {{1233, 1}}, "1,234"},
      {"no thousands", UDS_SETBUDDYINT | UDS_NOTHOUSANDS, 0, 5000, 1233, {"click 82 13"}, 1234, {{1233, 1}}, "1234"},
      {"without UDS_SETBUDDYINT the text stays", 0, 0, 10, 5, {"click 82 13"}, 6, {{5, 1}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    spinner(c.style, c.lower, c.upper, c.start);
    run(c.steps);
    EXPECT_EQ(pos(), c.end);
    EXPECT_EQ(offers(), c.offers);
    EXPECT_EQ(GetWindowTextA(edit), c.text);
    for (const Seen& s : seen)
      if (s.message == WM_NOTIFY) {
        EXPECT_EQ(s.id, 51);
        EXPECT_EQ(s.code, UDN_DELTAPOS);
        EXPECT_EQ(s.from, spin.id);
      }
    // Each accepted step is reported with its new position.
    EXPECT_EQ(scrolls(SB_THUMBPOSITION).size(), c.offers.size());
    if (!c.offers.empty()) {
      EXPECT_EQ(scrolls(SB_THUMBPOSITION).back(), c.end);
    }
    DestroyWindow(spin);
    DestroyWindow(edit);
  }
}

TEST_F(UpDownTest, TheParentMayRefuse) {
  spinner(UDS_SETBUDDYINT | UDS_ARROWKEYS, 0, 10, 5);
  refuse_delta = 1;
  run({up, "key down"});
  EXPECT_EQ(offers(), (std::vector<std::pair<int, int>>{{5, 1}, {5, -1}}));
  EXPECT_EQ(pos(), 5);
  EXPECT_EQ(GetWindowTextA(edit), "5");
  EXPECT_TRUE(scrolls(SB_THUMBPOSITION).empty());
  // The press still ends.
  EXPECT_EQ(scrolls(SB_ENDSCROLL).size(), 2u);
  EXPECT_FALSE(GetCapture());
}

TEST_F(UpDownTest, HorizontalAndTheRanges) {
  const HWND h = make("msctls_updown32", "", UDS_HORZ, 100, 100, 30, 16, 52);
  // A new control runs from 100 (bottom) to 0 (top).
  EXPECT_EQ(SendMessageA(h, UDM_GETRANGE, 0, 0), MAKELPARAM(0, 100));
  SendMessageA(h, UDM_SETRANGE, 0, MAKELPARAM(20, -5));
  int lower = 0, upper = 0;
  SendMessageA(h, UDM_GETRANGE32, ptr_param(&lower), ptr_param(&upper));
  EXPECT_EQ(lower, -5);
  EXPECT_EQ(upper, 20);
  EXPECT_EQ(SendMessageA(h, UDM_SETPOS, 0, MAKELPARAM(30, 0)), 0);  // the old position
  EXPECT_EQ(SendMessageA(h, UDM_GETPOS, 0, 0), 20);                 // held to the range
  run({"click 105 108"});  // the left half steps down
  EXPECT_EQ(SendMessageA(h, UDM_GETPOS32, 0, 0), 19);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().message, WM_HSCROLL);
  EXPECT_EQ(seen.back().code, SB_ENDSCROLL);
  EXPECT_EQ(SendMessageA(h, UDM_SETBASE, 16, 0), 10);
  EXPECT_EQ(SendMessageA(h, UDM_SETBASE, 7, 0), 0);
  EXPECT_EQ(SendMessageA(h, UDM_GETBASE, 0, 0), 16);
  // A buddy whose text is no number is an error for UDM_GETPOS.
  const HWND e = make("Edit", "abc", 0, 10, 150, 60, 20, 53);
  SetWindowStyle(h, GetWindowStyle(h) | UDS_SETBUDDYINT);
  SendMessageA(h, UDM_SETBUDDY, e.id, 0);
  SetWindowTextA(e, "zz");
  EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(SendMessageA(h, UDM_GETPOS, 0, 0))), 1);
  SetWindowTextA(e, "0x000A");
  EXPECT_EQ(SendMessageA(h, UDM_GETPOS32, 0, 0), 10);
}

TEST_F(UpDownTest, HoldingRepeats) {
  spinner(UDS_SETBUDDYINT, 0, 100, 0);
  // Pressed and held: one step at once, then after half a second one each
  // tenth of a second.
  SendMessageA(spin, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 2));
  EXPECT_EQ(pos(), 1);
  advance_clock(499);
  EXPECT_EQ(pos(), 1);
  advance_clock(301);  // 500, 600, 700, 800
  EXPECT_EQ(pos(), 5);
  SendMessageA(spin, WM_LBUTTONUP, 0, MAKELPARAM(8, 2));
  advance_clock(1000);
  EXPECT_EQ(pos(), 5);
  EXPECT_EQ(GetWindowTextA(edit), "5");
}

}  // namespace
}  // namespace vk::win::test
