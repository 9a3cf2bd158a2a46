// The toolbar control under the headless backend: sizes and layout from
// its messages, the standard strips, clicks to the owner, states, and the
// tooltip asked for after the pointer rests 500 ms on a button.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "platform/win/win.hpp"

namespace vk::win {
namespace {

struct ScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Toolbars : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("TESSEL_SCRIPT");
    unsetenv("TESSEL_CALL_LOG");
    reset_platform();
    set_exhausted_hook([](std::string_view title) { throw ScriptExhausted(std::string(title)); });
    WNDCLASS c;
    c.lpszClassName = "ToolOwner";
    c.hbrBackground = GetStockObject(WHITE_BRUSH);
    c.lpfnWndProc = [this](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == WM_COMMAND) {
        commands.push_back(LOWORD(w));
        states.push_back(static_cast<int>(SendMessageA(bar, TB_GETSTATE, LOWORD(w), 0)));
      }
      if (m == WM_NOTIFY) {
        auto* info = reinterpret_cast<NMTTDISPINFO*>(l);
        if (info->hdr.code == TTN_NEEDTEXT) {
          asked.emplace_back(static_cast<int>(info->hdr.idFrom), GetTickCount());
          info->text = tips[static_cast<int>(info->hdr.idFrom)];
        }
      }
      if (m == WM_DESTROY) PostQuitMessage(0);
      return DefWindowProcA(h, m, w, l);
    };
    RegisterClassA(c);
    owner = CreateWindowExA(0, "ToolOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 50, 500, 400, {}, {});
    InitCommonControls();
    bar = CreateWindowExA(0, TOOLBARCLASSNAME, "", WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS | CCS_TOP, 0, 0, 0, 0,
                          owner, {}, 0x535);
    SendMessageA(bar, TB_BUTTONSTRUCTSIZE, 20, 0);
    SendMessageA(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(16, 15));
    SendMessageA(bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(24, 22));
    TBADDBITMAP std_small{true, IDB_STD_SMALL_COLOR, {}};
    TBADDBITMAP view_small{true, IDB_VIEW_SMALL_COLOR, {}};
    first_std = SendMessageA(bar, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&std_small));
    first_view = SendMessageA(bar, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&view_small));
    // Cut, a separator, Save (a check button), Details.
    const TBBUTTON buttons[] = {{0, 101, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0},
                                {0, 0, 0, TBSTYLE_SEP, 0, 0},
                                {8, 102, TBSTATE_ENABLED, TBSTYLE_CHECK, 0, 0},
                                {static_cast<int>(first_view) + 3, 103, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0}};
    EXPECT_EQ(SendMessageA(bar, TB_ADDBUTTONS, 4, reinterpret_cast<LPARAM>(buttons)), 1);
    SendMessageA(bar, TB_AUTOSIZE, 0, 0);
    tips = {{101, "Cut"}, {102, "Save"}};
  }
  void TearDown() override { reset_platform(); }
  void run(std::vector<std::string> script) {
    script.push_back("close");
    set_input_script(script);
    MSG m;
    while (GetMessageA(m)) DispatchMessageA(m);
  }

  HWND owner, bar;
  LRESULT first_std = -2, first_view = -2;
  std::vector<int> commands, states;
  std::vector<std::pair<int, DWORD>> asked;
  std::map<int, std::string> tips;
};

TEST_F(Toolbars, StripsSizesAndLayout) {
  EXPECT_EQ(first_std, 0);    // 15 standard pictures ...
  EXPECT_EQ(first_view, 15);  // ... then the 12 view pictures
  EXPECT_EQ(GetDlgCtrlID(bar), 0x535);
  EXPECT_EQ(SendMessageA(bar, TB_BUTTONCOUNT, 0, 0), 4);
  EXPECT_EQ(SendMessageA(bar, TB_GETBUTTONSIZE, 0, 0), MAKELPARAM(24, 22));
  // Autosized across the owner's client area, the buttons' height and 2 + 4 pixels.
  RECT c, o;
  GetClientRect(bar, c);
  GetClientRect(owner, o);
  EXPECT_EQ(c.right, o.right);
  EXPECT_EQ(c.bottom, 28);
  // Buttons side by side from the left, a separator 8 wide.
  const std::pair<int, RECT> rects[] = {{0, {0, 2, 24, 24}}, {1, {24, 2, 32, 24}}, {2, {32, 2, 56, 24}}, {3, {56, 2, 80, 24}}};
  for (const auto& [k, want] : rects) {
    RECT r;
    EXPECT_EQ(SendMessageA(bar, TB_GETITEMRECT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&r)), 1);
    EXPECT_EQ(r, want) << k;
  }
  // Painted: each button shows its own picture, centred (16 x 15 in 24 x 22 at x + 4, y + 3).
  UpdateWindow(owner);
  UpdateWindow(bar);
  const HDC dc = GetDC(bar);
  auto picture = [&](int left) {
    std::vector<COLORREF> px;
    for (int y = 5; y < 5 + 15; ++y)
      for (int x = left + 4; x < left + 4 + 16; ++x) px.push_back(GetPixel(dc, x, y));
    return px;
  };
  const std::vector<COLORREF> cut = picture(0), save = picture(32), details = picture(56);
  ReleaseDC(bar, dc);
  const COLORREF grey = RGB(192, 192, 192);
  for (const auto* p : {&cut, &save, &details})
    EXPECT_GT(std::count_if(p->begin(), p->end(), [&](COLORREF c) { return c != grey; }), 10);
  EXPECT_NE(cut, save);
  EXPECT_NE(save, details);
  // Hiding Save closes the gap.
  SendMessageA(bar, TB_HIDEBUTTON, 102, MAKELPARAM(1, 0));
  RECT r;
  SendMessageA(bar, TB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.left, 32);
  // A strip that is not one of the four, or no bitmap, is refused.
  TBADDBITMAP bad{true, 2, {}};
  EXPECT_EQ(SendMessageA(bar, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&bad)), -1);
  TBADDBITMAP none{false, 0, {}};
  EXPECT_EQ(SendMessageA(bar, TB_ADDBITMAP, 3, reinterpret_cast<LPARAM>(&none)), -1);
}

TEST_F(Toolbars, ClicksReachTheOwnerOnlyFromEnabledButtons) {
  SendMessageA(bar, TB_ENABLEBUTTON, 103, MAKELPARAM(0, 0));
  // Cut, the separator, Save twice (a check button), the disabled Details.
  run({"click 12 13", "click 28 13", "click 44 13", "click 44 13", "click 68 13"});
  EXPECT_EQ(commands, (std::vector<int>{101, 102, 102}));
  // Save checked by the first click, unchecked by the second.
  EXPECT_EQ(states, (std::vector<int>{TBSTATE_ENABLED, TBSTATE_ENABLED | TBSTATE_CHECKED, TBSTATE_ENABLED}));
}

TEST_F(Toolbars, ATooltipIsAskedForAfterThePointerRests500Ms) {
  std::vector<std::string> shown;
  set_idle_hook([&](HWND) {
    const std::string t = toolbar_tooltip_text(bar);
    if (!t.empty() && (shown.empty() || shown.back() != t)) shown.push_back(t);
  });
  // Cut: asked at 500 ms, not before; Details has no text: asked, nothing shown;
  // Save: its text changed before it is asked for shows.
  run({"hover 101", "wait 499", "hover 101", "wait 1", "wait 100", "hover 103", "wait 600", "hover 102", "wait 600"});
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0], (std::pair<int, DWORD>{101, 500}));
  EXPECT_EQ(asked[1], (std::pair<int, DWORD>{103, 1100}));
  EXPECT_EQ(asked[2], (std::pair<int, DWORD>{102, 1700}));
  EXPECT_EQ(shown, (std::vector<std::string>{"Cut", "Save"}));
}

}  // namespace
}  // namespace vk::win
