// The lower layer's one-call wrappers: menus, windows, device contexts,
// icons and the caption flash, each on a live and on a stale handle.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "toolkit_fixture.hpp"
#include "toolkit/windows/services.hpp"

namespace vk::test {
namespace {

using namespace vk::win;

class Wrappers : public ToolkitTest {
 protected:
  HWND main_window() {
    tessel::WindowArgs a;
    a.title = "Main";
    return tessel::create_main_window(a);
  }
};

TEST_F(Wrappers, MenuItemFlags) {
  struct Case {
    unsigned flags;
    DWORD state;  // check mark and greyed/disabled bits afterwards
  };
  const Case cases[] = {{9, MF_CHECKED | MF_GRAYED}, {0, 0}, {8, MF_CHECKED}, {2, MF_DISABLED},
                        {3, MF_GRAYED | MF_DISABLED}, {0x13, MF_GRAYED | MF_DISABLED}};
  const HMENU bar = ts::low_create_menu();
  const HMENU popup = ts::low_create_popup_menu();
  ASSERT_TRUE(bar);
  ASSERT_TRUE(popup);
  ASSERT_TRUE(ts::low_append_menu(popup, MF_STRING, 101, "&Open   "));
  ASSERT_TRUE(ts::low_append_menu(bar, MF_POPUP, popup.id, "&File  "));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    ts::low_enable_menu_item(bar, 101, c.flags);  // found in the submenu
    EXPECT_EQ(GetMenuState(bar, 101, MF_BYCOMMAND) & (MF_CHECKED | MF_GRAYED | MF_DISABLED), c.state);
  }
  // The result is the enable call's: the previous greyed/disabled bits.
  EXPECT_EQ(ts::low_enable_menu_item(bar, 101, 1), DWORD{MF_GRAYED | MF_DISABLED});
  EXPECT_EQ(ts::low_enable_menu_item(bar, 999, 1), MENU_NO_ITEM);
}

TEST_F(Wrappers, StaleMenusAreRefused) {
  const HMENU bar = ts::low_create_menu();
  const HMENU popup = ts::low_create_popup_menu();
  ASSERT_TRUE(ts::low_append_menu(bar, MF_POPUP, popup.id, "&Edit"));
  EXPECT_FALSE(ts::low_append_menu(bar, MF_POPUP, bar.id, "Itself"));  // a menu cannot hold itself
  EXPECT_TRUE(ts::low_destroy_menu(bar));
  EXPECT_FALSE(IsMenu(popup));  // the submenu went with it
  struct Case {
    const char* what;
    bool ok;
  };
  SetLastError(0);
  const Case cases[] = {
      {"append", ts::low_append_menu(bar, MF_STRING, 1, "x")},
      {"append to submenu", ts::low_append_menu(popup, MF_STRING, 1, "x")},
      {"destroy again", ts::low_destroy_menu(bar)},
      {"enable", ts::low_enable_menu_item(popup, 1, 0) != MENU_NO_ITEM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(c.ok);
  }
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
  // A new menu in the freed slot does not answer to the old id.
  const HMENU again = ts::low_create_menu();
  EXPECT_NE(again.id, bar.id);
  EXPECT_FALSE(ts::low_append_menu(bar, MF_STRING, 1, "x"));
  EXPECT_EQ(GetMenuItemCount(again), 0);
}

TEST_F(Wrappers, WindowsAndDevices) {
  const HWND w = main_window();
  ASSERT_TRUE(w);
  RECT desk;
  ASSERT_TRUE(ts::low_get_client_rect(ts::low_get_desktop_window(), desk));
  EXPECT_EQ(desk, (RECT{0, 0, screen_size().cx, screen_size().cy}));

  // Class name and title go to the system without their trailing blanks.
  const HWND second = ts::low_create_window_ex(0, "tessel_MAIN_CLASS     ", "Second    ", WS_OVERLAPPED, 10, 20, 300,
                                               200, {}, {});
  ASSERT_TRUE(second);
  EXPECT_EQ(GetWindowTextA(second), "Second");
  EXPECT_FALSE(ts::low_show_window(second, SW_SHOW));  // was hidden
  EXPECT_TRUE(ts::low_show_window(second, SW_HIDE));   // was visible
  RECT c;
  ASSERT_TRUE(ts::low_get_client_rect(second, c));
  EXPECT_EQ(c, (RECT{0, 0, 300, 200}));  // no frame or caption of ours

  SetLastError(0);
  EXPECT_FALSE(ts::low_create_window_ex(0, "no such class", "", WS_OVERLAPPED, 0, 0, 10, 10, {}, {}));
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);

  const HDC screen = ts::low_get_dc({});
  ASSERT_TRUE(screen);
  struct Cap {
    int index, value;
  };
  for (const Cap& k : {Cap{LOGPIXELSX, 96}, Cap{LOGPIXELSY, 96}, Cap{HORZRES, screen_size().cx},
                       Cap{VERTRES, screen_size().cy}}) {
    SCOPED_TRACE(k.index);
    EXPECT_EQ(ts::low_get_device_caps(screen, k.index), k.value);
  }
  ReleaseDC({}, screen);

  // Stale handles: the window destroyed, the context released.
  const HDC dc = ts::low_get_dc(second);
  ASSERT_TRUE(dc);
  ReleaseDC(second, dc);
  ASSERT_TRUE(DestroyWindow(second));
  struct Stale {
    const char* what;
    bool ok;
    DWORD error;
  };
  SetLastError(0);
  const bool rect_ok = ts::low_get_client_rect(second, c);
  const DWORD rect_error = GetLastError();
  SetLastError(0);
  const bool caps_ok = ts::low_get_device_caps(dc, LOGPIXELSX) != 0;
  const DWORD caps_error = GetLastError();
  SetLastError(0);
  const bool dc_ok = bool(ts::low_get_dc(second));
  const DWORD dc_error = GetLastError();
  SetLastError(0);
  const bool bar_ok = ts::low_draw_menu_bar(second);
  const DWORD bar_error = GetLastError();
  for (const Stale& s : {Stale{"client rect", rect_ok, rect_error}, Stale{"device caps", caps_ok, caps_error},
                         Stale{"get dc", dc_ok, dc_error}, Stale{"draw menu bar", bar_ok, bar_error}}) {
    SCOPED_TRACE(s.what);
    EXPECT_FALSE(s.ok);
    EXPECT_NE(s.error, 0u);
  }
  EXPECT_EQ(rect_error, ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(caps_error, ERROR_INVALID_HANDLE);
  EXPECT_TRUE(ts::low_draw_menu_bar(w));
}

TEST_F(Wrappers, Icons) {
  struct Case {
    bool program;
    std::optional<std::string> name;
    std::optional<int> id;
    bool loads;
  };
  const Case cases[] = {
      {false, {}, IDI_APPLICATION, true},  {false, {}, IDI_QUESTION, true},
      {false, {}, 100, false},             {true, {}, IDI_APPLICATION, false},
      {true, std::string("APPICON  "), {}, false}, {false, {}, {}, false},  // no name and no id
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id.value_or(-1));
    int stat = -1;
    const HICON icon = ts::low_load_icon(c.program, c.name, c.id, &stat);
    EXPECT_EQ(bool(icon), c.loads);
    EXPECT_EQ(stat, c.loads ? 0 : static_cast<int>(ERROR_RESOURCE_NAME_NOT_FOUND));
  }
  // The module keeps the last icon loaded and returns it when a load fails.
  int stat = 0;
  EXPECT_EQ(tessel::load_icon({}, IDI_QUESTION, &stat), static_cast<std::uint32_t>(IDI_QUESTION));
  EXPECT_EQ(stat, 0);
  EXPECT_EQ(tessel::load_icon(std::string("APPICON"), {}, &stat), static_cast<std::uint32_t>(IDI_QUESTION));
  EXPECT_NE(stat, 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Wrappers, FlashWindow) {
  const HWND w = main_window();
  ASSERT_TRUE(w);
  SetActiveWindow(w);
  SetFocus(w);
  struct Case {
    std::optional<int> invert, only_if_inactive;
    bool result;  // the caption was highlighted before
  };
  const Case cases[] = {
      {1, 1, true},    // focused: nothing happens
      {1, {}, true},   // highlighted, now inverted
      {1, 0, false},   // inverted, now highlighted again
      {1, {}, true},   // inverted once more
      {0, {}, false},  // restored
      {0, {}, true},
  };
  for (const Case& c : cases) {
    int stat = -1;
    EXPECT_EQ(ts::flash_window({}, c.invert, c.only_if_inactive, &stat), c.result);  // the main window
    EXPECT_EQ(stat, 0);
  }
  // A window that is gone: false with the system's code, not a silent false.
  const HWND gone = ts::low_create_window_ex(0, "tessel_MAIN_CLASS", "Gone", WS_OVERLAPPED, 0, 0, 50, 50, {}, {});
  ASSERT_TRUE(DestroyWindow(gone));
  int stat = 0;
  EXPECT_FALSE(ts::flash_window(gone, 1, {}, &stat));
  EXPECT_EQ(stat, static_cast<int>(ERROR_INVALID_WINDOW_HANDLE));
  stat = 0;
  EXPECT_FALSE(ts::flash_window(gone, 1, 1, &stat));  // not focused, so it is tried
  EXPECT_EQ(stat, static_cast<int>(ERROR_INVALID_WINDOW_HANDLE));
}

// The rectangle and palette dumps go to the self-diagnose file as plain
// lines; a palette line longer than 999 characters is continued on the next.
TEST_F(Wrappers, DiagnosticDumps) {
  char dir[] = "/tmp/tsdumpXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  ts::set_self_diagnose(0);
  ts::DisplayPalette("Quiet", ts::PaletteDump{0x300, {1, 2}});  // word 0: nothing at all
  EXPECT_FALSE(std::filesystem::exists("ts_self.tmp"));

  ts::set_self_diagnose(0x4000);
  ts::DisplayRC("Box", RECT{1, -2, 300, 40});
  ts::PaletteDump p;
  for (std::uint32_t i = 0; i < 100; ++i) p.entries.push_back(0x00FF0000u | i);
  ts::DisplayPalette("Pal", p);
  ts::reset_error_state();  // closes the file
  std::ifstream in("ts_self.tmp");
  std::stringstream got;
  got << in.rdbuf();
  // Each entry is "i:ff00ii, ": 10 characters up to 9, 11 from 10 on; the
  // head "Pal:: Version: 300  NumEntries:  100; " is 38.
  std::string first = "Pal:: Version: 300  NumEntries:  100; ", second;
  char buf[32];
  for (int i = 0; i < 100; ++i) {
    std::snprintf(buf, sizeof buf, "%d:%6.6x, ", i, 0xFF0000 | i);
    (first.size() > 999 ? second : first) += buf;
  }
  EXPECT_EQ(got.str(), "Box:: rc.left:    1  rc.top:   -2  rc.right:  300  rc.bottom:   40\r\n" + first + "\r\n" +
                           second + "\r\n");
  EXPECT_GT(first.size(), 999u);
  EXPECT_FALSE(second.empty());
  std::filesystem::current_path(old);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vk::test
