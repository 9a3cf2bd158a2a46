// The X11 backend on a virtual display (Xvfb): tessel-scene and veskaro
// run with TESSEL_BACKEND=x11 and are driven by xdotool as a person would
// drive them; this program reads a window's pixels from the display and
// sends WM_DELETE_WINDOW as a window manager's close button does.  The
// same scenes run headless with an input script give the outputs and
// pictures to compare.  Without Xvfb or xdotool the test is skipped (exit
// code 77).
#include <gtest/gtest.h>  // before Xlib, whose macros (None, Bool) it would meet

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/process.hpp"
#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto kTimeout = std::chrono::seconds(10);

// The program's path on PATH, "" when it is not there.
std::string which(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "";
  std::size_t at = 0;
  while (at <= p.size()) {
    const std::size_t end = p.find(':', at);
    const std::string dir = p.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return dir + "/" + program;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return {};
}

// Waits for a child with a deadline; a child still running then is killed.
int wait_exit(pid_t pid, std::chrono::seconds limit = kTimeout) {
  const auto until = Clock::now() + limit;
  int status = 0;
  while (Clock::now() < until) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return -2;
}

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // xRGB
  bool operator==(const Picture&) const = default;
};

Picture read_png(const fs::path& file) {
  Picture p;
  cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    p.width = cairo_image_surface_get_width(s);
    p.height = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        p.pixels.push_back(*reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF);
  }
  cairo_surface_destroy(s);
  return p;
}

void write_png(const Picture& p, const fs::path& file) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, p.width, p.height);
  const int stride = cairo_image_surface_get_stride(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      *reinterpret_cast<std::uint32_t*>(data + y * stride + x * 4) = p.pixels[static_cast<std::size_t>(y * p.width + x)];
  cairo_surface_mark_dirty(s);
  cairo_surface_write_to_png(s, file.c_str());
  cairo_surface_destroy(s);
}

// One virtual display for the whole program, on the first free number
// (Xvfb -displayfd writes the number it took).
class VirtualDisplay : public ::testing::Environment {
 public:
  void SetUp() override {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    logs_ = fs::temp_directory_path() / ("xvfb-" + std::to_string(::getpid()));
    pid_ = vk::test::start_process({which("Xvfb"), "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                                    "-nolisten", "tcp", "-noreset"},
                                   {}, logs_);
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c;
    while (::poll(&p, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb gave no display number: " << vk::test::slurp(logs_.string() + ".err");
    name = ":" + number;
    x = XOpenDisplay(name.c_str());
    ASSERT_NE(x, nullptr);
  }
  void TearDown() override {
    if (x) XCloseDisplay(x);
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      wait_exit(pid_);
    }
    fs::remove(logs_.string() + ".out");
    fs::remove(logs_.string() + ".err");
  }
  std::string name;
  ::Display* x = nullptr;

 private:
  pid_t pid_ = -1;
  fs::path logs_;
};
VirtualDisplay* g_display = nullptr;
fs::path g_artefacts;  // where the screenshots of failed sessions are kept

::Display* X() { return g_display->x; }

std::vector<std::string> env_x11() {
  return {"DISPLAY=" + g_display->name, "TESSEL_BACKEND=x11", "TESSEL_SCRIPT", "TESSEL_CALL_LOG", "TESSEL_CLOCK"};
}

std::string title_of(::Window w) {
  char* name = nullptr;
  std::string t;
  if (XFetchName(X(), w, &name) && name) {
    t = name;
    XFree(name);
  }
  return t;
}

// The viewable top-level window with this title, waited for; `meanwhile`
// runs at every look.
::Window find_window(const std::string& title, const std::function<void()>& meanwhile = {}) {
  const auto until = Clock::now() + kTimeout;
  while (Clock::now() < until) {
    if (meanwhile) meanwhile();
    ::Window root, parent, *children = nullptr;
    unsigned n = 0;
    if (XQueryTree(X(), DefaultRootWindow(X()), &root, &parent, &children, &n)) {
      ::Window found = 0;
      for (unsigned i = 0; i < n && !found; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(X(), children[i], &a) || a.map_state != IsViewable) continue;
        if (title_of(children[i]) == title) {
          found = children[i];
          continue;
        }
        // Under a window manager the program's window is inside its frame.
        ::Window r2, p2, *inner = nullptr;
        unsigned m = 0;
        if (XQueryTree(X(), children[i], &r2, &p2, &inner, &m))
          for (unsigned j = 0; j < m && !found; ++j)
            if (XGetWindowAttributes(X(), inner[j], &a) && a.map_state == IsViewable && title_of(inner[j]) == title)
              found = inner[j];
        if (inner) XFree(inner);
      }
      if (children) XFree(children);
      if (found) return found;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return 0;
}

// Without a window manager the backend gives its window the focus itself.
bool wait_focus(::Window w) {
  const auto until = Clock::now() + kTimeout;
  while (Clock::now() < until) {
    ::Window f;
    int revert;
    XGetInputFocus(X(), &f, &revert);
    if (f == w) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// A window manager that names its active window (openbox) closes that
// one on Alt+F4: under load it may take the window as active only some
// while after the focus the program gave it, and the chord would close
// nothing.  (The name outlives the manager on the root window: asked only
// while one runs.)
bool wait_active(::Window w) {
  const Atom active = XInternAtom(X(), "_NET_ACTIVE_WINDOW", False);
  const auto until = Clock::now() + kTimeout;
  while (Clock::now() < until) {
    Atom type = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(X(), DefaultRootWindow(X()), active, 0, 1, False, XA_WINDOW, &type, &format, &n, &after,
                           &data) != Success)
      return true;
    const bool named = type == XA_WINDOW && n == 1 && data != nullptr;
    const ::Window is = named ? static_cast<::Window>(*reinterpret_cast<unsigned long*>(data)) : 0;
    if (data) XFree(data);
    if (is == w) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

Picture grab(::Window w) {
  Picture p;
  XWindowAttributes a;
  if (!XGetWindowAttributes(X(), w, &a)) return p;
  XImage* img = XGetImage(X(), w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
  if (img == nullptr) return p;
  p.width = a.width;
  p.height = a.height;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) p.pixels.push_back(static_cast<std::uint32_t>(XGetPixel(img, x, y)) & 0xFFFFFF);
  XDestroyImage(img);
  return p;
}

// The window's pixels once they equal the expected picture (the program
// draws at its own pace); the last grab is kept in `seen` on failure.
bool shows(::Window w, const Picture& expected, const fs::path& seen) {
  const auto until = Clock::now() + kTimeout;
  Picture p;
  while (Clock::now() < until) {
    if ((p = grab(w)) == expected) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  write_png(p, seen);
  return false;
}

// As a window manager's close button: WM_PROTOCOLS with WM_DELETE_WINDOW.
void send_delete(::Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(X(), "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(X(), "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(X(), w, False, NoEventMask, &e);
  XFlush(X());
}

void xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv{which("xdotool")};
  argv.insert(argv.end(), args.begin(), args.end());
  const vk::test::Ran r = vk::test::run_process(argv, {}, {"DISPLAY=" + g_display->name});
  ASSERT_EQ(r.status, 0) << r.err;
}

// Waits until a file holds a text (a running program's output).
bool file_has(const fs::path& file, const std::string& text) {
  const auto until = Clock::now() + kTimeout;
  while (Clock::now() < until) {
    if (vk::test::slurp(file).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

vk::test::Ran headless(const fs::path& dir, const std::string& scene, const std::string& script) {
  std::ofstream(dir / "s.scene") << scene;
  std::ofstream(dir / "script.txt") << script;
  return vk::test::run_process({VK_SCENE_BIN, "s.scene"}, dir,
                               {"TESSEL_BACKEND=headless", "TESSEL_SCRIPT=script.txt", "TESSEL_CALL_LOG", "DISPLAY"});
}

// The top-level window of the root holding `w` (a window manager's frame,
// or the window itself on a bare server).
::Window frame_of(::Window w) {
  for (;;) {
    ::Window root, parent, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(X(), w, &root, &parent, &children, &n)) return w;
    if (children) XFree(children);
    if (parent == root || parent == 0) return w;
    w = parent;
  }
}

// The viewable top-level windows (frames under a window manager).
std::vector<::Window> viewable_tops() {
  std::vector<::Window> found;
  ::Window root, parent, *children = nullptr;
  unsigned n = 0;
  if (XQueryTree(X(), DefaultRootWindow(X()), &root, &parent, &children, &n))
    for (unsigned i = 0; i < n; ++i) {
      XWindowAttributes a;
      if (XGetWindowAttributes(X(), children[i], &a) && a.map_state == IsViewable) found.push_back(children[i]);
    }
  if (children) XFree(children);
  return found;
}
std::vector<::Window> g_manager_windows;  // the manager's own (twm's icon manager), not the program's

// Whether the display still answers another client: a window manager that
// grabs the server (twm placing a window by hand) stops every other one.
bool display_answers() {
  const fs::path logs = fs::temp_directory_path() / ("answers-" + std::to_string(::getpid()));
  const pid_t probe = vk::test::start_process({which("xdotool"), "getmouselocation"}, {}, logs,
                                              {"DISPLAY=" + g_display->name});
  const bool answered = wait_exit(probe, std::chrono::seconds(5)) != -2;  // not killed at the deadline
  fs::remove(logs.string() + ".out");
  fs::remove(logs.string() + ".err");
  return answered;
}

enum class Manager { none, openbox, twm };

// Every session runs three times: on the bare server, under openbox (an
// EWMH window manager that maximises) and under twm with its own
// configuration (no EWMH, and a window it cannot place from its hints it
// asks the user to place, holding the server meanwhile); the fixture
// starts and stops the manager by its pid.  A screenshot of the whole
// screen is kept beside the test (x11-artefacts/) whenever a check fails.
class WindowManaged : public ::testing::TestWithParam<Manager> {
 protected:
  void SetUp() override {
    g_manager_windows.clear();
    if (GetParam() == Manager::none) return;
    const bool twm = GetParam() == Manager::twm;
    const std::string program = which(twm ? "twm" : "openbox");
    if (program.empty()) GTEST_SKIP() << (twm ? "twm" : "openbox") << " is not installed";
    forget_manager();
    wm_logs_ = wm_dir_.path() / "manager";
    // HOME without a .twmrc: twm reads its system configuration.
    const std::vector<std::string> env{"DISPLAY=" + g_display->name, "HOME=" + wm_dir_.path().string()};
    wm_ = twm ? vk::test::start_process({program}, wm_dir_.path(), wm_logs_, env)
              : vk::test::start_process({program, "--sm-disable"}, wm_dir_.path(), wm_logs_, env);
    // Up once openbox names itself on the root window and has set the
    // client list, the last of its start, or once twm redirects the
    // root's children (and has made its own windows): a window mapped
    // before then may be missed (seen as a window never shown).
    const auto until = Clock::now() + kTimeout;
    bool up = false;
    while (!up && Clock::now() < until) {
      up = twm ? redirected() : root_has("_NET_SUPPORTING_WM_CHECK") && root_has("_NET_CLIENT_LIST");
      if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(up) << vk::test::slurp(wm_logs_.string() + ".err");
    // twm's own windows (the icon manager) made and shown.
    if (twm) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    g_manager_windows = viewable_tops();
    // A display that stops answering (a manager asking for a click holds
    // the server) would hang the test's own requests: a watchdog ends the
    // manager then, which lets the server go, and the test fails.
    watching_ = true;
    watchdog_ = std::thread([this] {
      while (watching_) {
        if (!display_answers() && !display_answers()) {
          held_ = true;
          ::kill(wm_, SIGKILL);
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
      }
    });
  }
  void TearDown() override {
    watching_ = false;
    if (watchdog_.joinable()) watchdog_.join();
    EXPECT_FALSE(held_) << "the window manager held the display (it asked for a click to place a window)";
    if (HasFailure()) {
      const fs::path keep = g_artefacts;
      fs::create_directories(keep);
      const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
      std::string name = std::string(t->test_suite_name()) + "-" + t->name();
      for (char& c : name)
        if (c == '/') c = '-';
      write_png(grab(DefaultRootWindow(X())), keep / (name + ".png"));
    }
    if (pid > 0) wait_exit(pid, std::chrono::seconds(0));
    if (wm_ > 0) {
      ::kill(wm_, SIGTERM);
      wait_exit(wm_);
      forget_manager();
    }
  }
  bool managed() const { return GetParam() != Manager::none; }
  // Whether the root window holds the property.
  static bool root_has(const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    const bool has = XGetWindowProperty(X(), DefaultRootWindow(X()), XInternAtom(X(), name, False), 0, 1, False,
                                        AnyPropertyType, &type, &format, &n, &after, &data) == Success &&
                     type != 0;
    if (data) XFree(data);
    return has;
  }
  // Whether a client (the window manager) redirects the root's children,
  // once the manager's own windows are made.
  static bool redirected() {
    XWindowAttributes a;
    if (!XGetWindowAttributes(X(), DefaultRootWindow(X()), &a) || !(a.all_event_masks & SubstructureRedirectMask))
      return false;
    ::Window root, parent, *children = nullptr;
    unsigned n = 0;
    XQueryTree(X(), DefaultRootWindow(X()), &root, &parent, &children, &n);
    if (children) XFree(children);
    return n > 1;
  }
  // The root's properties that tell a manager is up go with the manager.
  static void forget_manager() {
    for (const char* name : {"_NET_SUPPORTING_WM_CHECK", "_NET_CLIENT_LIST"})
      XDeleteProperty(X(), DefaultRootWindow(X()), XInternAtom(X(), name, False));
    XSync(X(), False);
  }
  pid_t pid = -1;  // the program under test, ended at the latest here

 private:
  vk::test::TempDir wm_dir_;
  pid_t wm_ = -1;
  fs::path wm_logs_;
  std::thread watchdog_;
  std::atomic<bool> watching_{false}, held_{false};
};

class X11Session : public WindowManaged {};

TEST_P(X11Session, KeysReachTheCommandRoutineAsUnderTheScript) {
  vk::test::TempDir dir;
  const std::string scene =
      "w = call create_main_window title=\"Keys\" pixel_width=400 pixel_height=300\n"
      "loop\n";
  const vk::test::Ran want = headless(dir.path(), scene, "key a\nkey shift+b\nkey return\nkey f5\nclose\n");
  ASSERT_EQ(want.status, 0) << want.err;
  ASSERT_NE(want.out.find("ts_control code=16642 wparam=66"), std::string::npos) << want.out;  // 'B'

  const fs::path logs = dir.path() / "x11";
  const pid_t pid = vk::test::start_process({VK_SCENE_BIN, "s.scene"}, dir.path(), logs, env_x11());
  const ::Window w = find_window("Keys");
  ASSERT_NE(w, 0u) << vk::test::slurp(logs.string() + ".err");
  ASSERT_TRUE(wait_focus(w));
  // Shift held round b as the script holds it (xdotool's shift+b lets go
  // of Shift first).
  xdotool({"key", "a", "keydown", "shift", "key", "b", "keyup", "shift", "key", "Return", "F5"});
  // The last key's release is in before the close is sent.
  EXPECT_TRUE(file_has(logs.string() + ".out", "ts_control code=16641 wparam=116"));
  send_delete(w);
  EXPECT_EQ(wait_exit(pid), 0) << vk::test::slurp(logs.string() + ".err");
  EXPECT_EQ(vk::test::slurp(logs.string() + ".out"), want.out);
}

TEST_P(X11Session, TheDialogGivesTheSameItemsAndPixels) {
  vk::test::TempDir dir;
  const std::string scene =
      "w = call create_main_window title=\"Owner\" pixel_width=400 pixel_height=300\n"
      "var items dialog_t 4\n"
      "set_dialog_item item=items(1) kind=20 text=\"Depth (m)\"\n"
      "set_dialog_item item=items(2) kind=15 value_text=\"3.25\" data_type=16\n"
      "set_dialog_item item=items(3) kind=12 text=\"Traffic\"\n"
      "set_dialog_item item=items(4) kind=1\n"
      "n = call dialog_box items=items title=\"Values\"\n";
  const vk::test::Ran want =
      headless(dir.path(), scene, "shot before.png\nkey end\nkey back\nkey 7\nkey tab\nkey space\nshot after.png\nkey return\n");
  ASSERT_EQ(want.status, 0) << want.err;
  const Picture before = read_png(dir.path() / "before.png"), after = read_png(dir.path() / "after.png");
  ASSERT_GT(before.width, 0);
  ASSERT_NE(before, after);

  const fs::path logs = dir.path() / "x11";
  const pid_t pid = vk::test::start_process({VK_SCENE_BIN, "s.scene"}, dir.path(), logs, env_x11());
  const ::Window d = find_window("Values");
  ASSERT_NE(d, 0u) << vk::test::slurp(logs.string() + ".err");
  // An owned window: transient for its owner's window.
  ::Window owner = 0;
  EXPECT_TRUE(XGetTransientForHint(X(), d, &owner));
  EXPECT_EQ(owner, find_window("Owner"));
  ASSERT_TRUE(wait_focus(d));
  EXPECT_TRUE(shows(d, before, dir.path() / "x11-before.png")) << "the display's picture is x11-before.png";
  xdotool({"key", "End", "BackSpace", "7", "Tab", "space"});
  EXPECT_TRUE(shows(d, after, dir.path() / "x11-after.png")) << "the display's picture is x11-after.png";
  xdotool({"key", "Return"});
  EXPECT_EQ(wait_exit(pid), 0) << vk::test::slurp(logs.string() + ".err");
  EXPECT_EQ(vk::test::slurp(logs.string() + ".out"), want.out);
}

// The clipboard's text is the display's CLIPBOARD selection both ways:
// pasted from another program's (UTF-8, read as Latin-1) and served to it
// once copied.
TEST_P(X11Session, TheClipboardIsTheDisplaysSelection) {
  vk::test::TempDir dir;
  ::Display* x = X();
  const Atom clipboard = XInternAtom(x, "CLIPBOARD", False), utf8 = XInternAtom(x, "UTF8_STRING", False),
             property = XInternAtom(x, "SESSION_TEST", False);
  const ::Window mine = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(x, clipboard, mine, CurrentTime);
  ASSERT_EQ(XGetSelectionOwner(x, clipboard), mine);
  const std::string offered = "Fill \xc3\xa4 2.5 m";  // a-umlaut in UTF-8
  auto serve = [&] {
    XEvent ev;
    while (XCheckTypedWindowEvent(x, mine, SelectionRequest, &ev)) {
      const XSelectionRequestEvent& r = ev.xselectionrequest;
      XEvent reply{};
      reply.xselection.type = SelectionNotify;
      reply.xselection.requestor = r.requestor;
      reply.xselection.selection = r.selection;
      reply.xselection.target = r.target;
      reply.xselection.time = r.time;
      reply.xselection.property = None;
      if (r.target == utf8) {
        XChangeProperty(x, r.requestor, r.property, utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered.data()), static_cast<int>(offered.size()));
        reply.xselection.property = r.property;
      }
      XSendEvent(x, r.requestor, False, 0, &reply);
      XFlush(x);
    }
  };
  std::ofstream(dir.path() / "s.scene") << "var t text20\n"
                                           "call paste_from_clipboard text=t\n"
                                           "w = call create_main_window title=\"Clip\" pixel_width=200 pixel_height=100\n"
                                           "copy_to_clipboard text=\"Cover 600 mm\"\n"
                                           "loop\n";
  const fs::path logs = dir.path() / "x11";
  const pid_t pid = vk::test::start_process({VK_SCENE_BIN, "s.scene"}, dir.path(), logs, env_x11());
  const ::Window w = find_window("Clip", serve);
  if (w == 0) wait_exit(pid, std::chrono::seconds(0));
  ASSERT_NE(w, 0u) << vk::test::slurp(logs.string() + ".out") << vk::test::slurp(logs.string() + ".err");
  EXPECT_NE(vk::test::slurp(logs.string() + ".out").find("t = \"Fill \xe4 2.5 m"), std::string::npos)
      << vk::test::slurp(logs.string() + ".out");
  // The program owns the selection now and serves its text.
  ASSERT_TRUE(file_has(logs.string() + ".out", "> loop"));
  XConvertSelection(x, clipboard, utf8, property, mine, CurrentTime);
  XFlush(x);
  XEvent ev;
  bool got = false;
  const auto until = Clock::now() + kTimeout;
  while (!(got = XCheckTypedWindowEvent(x, mine, SelectionNotify, &ev)) && Clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(got);
  ASSERT_EQ(ev.xselection.property, property);
  Atom type;
  int format;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  ASSERT_EQ(XGetWindowProperty(x, mine, property, 0, 1024, True, AnyPropertyType, &type, &format, &n, &after, &data), Success);
  EXPECT_EQ(type, utf8);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), n), "Cover 600 mm");
  XFree(data);
  send_delete(w);
  EXPECT_EQ(wait_exit(pid), 0) << vk::test::slurp(logs.string() + ".err");
  XDestroyWindow(x, mine);
}

// The window's rectangle on the screen.
struct Placed {
  int x = 0, y = 0, width = 0, height = 0;
};
Placed placed(::Window w) {
  Placed p;
  XWindowAttributes a;
  if (!XGetWindowAttributes(X(), w, &a)) return p;
  ::Window child;
  XTranslateCoordinates(X(), w, DefaultRootWindow(X()), 0, 0, &p.x, &p.y, &child);
  p.width = a.width;
  p.height = a.height;
  return p;
}

// A viewable top-level window besides `other` larger than a pixel (the
// start dialog over the main window), waited for; 0 when none came.
::Window another_window(::Window other) {
  const auto until = Clock::now() + kTimeout;
  while (Clock::now() < until) {
    ::Window root, parent, *children = nullptr;
    unsigned n = 0;
    ::Window found = 0;
    if (XQueryTree(X(), DefaultRootWindow(X()), &root, &parent, &children, &n)) {
      for (unsigned i = 0; i < n && !found; ++i) {
        XWindowAttributes a;
        if (children[i] != other && XGetWindowAttributes(X(), children[i], &a) && a.map_state == IsViewable &&
            a.width > 1 && a.height > 1 &&
            std::find(g_manager_windows.begin(), g_manager_windows.end(), children[i]) == g_manager_windows.end())
          found = children[i];
      }
      if (children) XFree(children);
    }
    if (found) return found;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return 0;
}

// veskaro in a start-in directory of an installation, its work file the
// highway job.
void lay_out(const vk::test::TempDir& dir) {
  dir.install_data();
  fs::create_directories(dir.path() / "jobs");
  dir.write("veskaro.dat", dir.read("Default_Design_Data_Highway.def"));
}

// veskaro started there; true once its start dialog stands over the
// maximised main window with the display's focus (a dialog of the main
// window, which a window manager stacks and focuses alike; there the
// dialog is inside its frame, and the focus on the dialog itself).
bool start_veskaro(const vk::test::TempDir& dir, const fs::path& logs, pid_t& pid) {
  pid = vk::test::start_process({VK_VESKARO_BIN}, dir.path(), logs, env_x11());
  const ::Window main = find_window("VESKARO for Windows");
  const ::Window dialog = main != 0 ? another_window(frame_of(main)) : 0;
  if (dialog == 0) return false;
  const auto until = Clock::now() + kTimeout;
  while (Clock::now() < until) {
    ::Window f = 0;
    int revert;
    XGetInputFocus(X(), &f, &revert);
    if (f > PointerRoot && frame_of(f) == dialog) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST_P(X11Session, EscapeOnTheStartDialogEndsVeskaro) {
  vk::test::TempDir dir;
  lay_out(dir);
  const fs::path logs = dir.path() / "veskaro";
  pid_t pid = -1;
  if (!start_veskaro(dir, logs, pid)) {
    wait_exit(pid, std::chrono::seconds(0));
    FAIL() << "no start dialog: " << vk::test::slurp(logs.string() + ".err");
  }
  xdotool({"key", "Escape"});
  EXPECT_EQ(wait_exit(pid), 0) << vk::test::slurp(logs.string() + ".err");
  EXPECT_EQ(dir.read("veskaro.dat"), dir.read("Default_Design_Data_Highway.def"));
}

TEST_P(X11Session, ReturnOpensTheRecentJobAndAltFXEndsVeskaro) {
  vk::test::TempDir dir;
  lay_out(dir);
  dir.write("jobs/unit7.ves", dir.read("Default_Design_Data_Railway.def"));
  dir.write("jobs/lastfiles.txt", (dir.path() / "jobs/unit7.ves").string() + "\n");
  const fs::path logs = dir.path() / "veskaro";
  pid_t pid = -1;
  if (!start_veskaro(dir, logs, pid)) {
    wait_exit(pid, std::chrono::seconds(0));
    FAIL() << "no start dialog: " << vk::test::slurp(logs.string() + ".err");
  }
  xdotool({"key", "Return"});
  // The job drawn: the caption names the version and the job's file.
  const ::Window w = find_window("VESKARO Version 2.101 : unit7");
  ASSERT_NE(w, 0u) << vk::test::slurp(logs.string() + ".err");
  ASSERT_TRUE(wait_focus(w));
  // No window manager: maximised is the screen's size; under one, the
  // screen less the frame's borders and title.  The status bar is drawn
  // along the bottom.
  XWindowAttributes a;
  ASSERT_TRUE(XGetWindowAttributes(X(), w, &a));
  if (!managed()) {
    EXPECT_EQ(a.width, 1280);
    EXPECT_EQ(a.height, 1024);
  } else {
    // Maximised by the manager, or (twm) fitted to the screen with its
    // frame: the whole window, the status bar with it, on the screen.
    EXPECT_GE(a.width, 1200);
    EXPECT_GE(a.height, 900);
    const Placed on = placed(w);
    EXPECT_GE(on.x, 0);
    EXPECT_GE(on.y, 0);
    EXPECT_LE(on.x + on.width, 1280);
    EXPECT_LE(on.y + on.height, 1024);
  }
  ASSERT_GT(a.width, 0);
  ASSERT_GT(a.height, 14);
  const std::size_t status = static_cast<std::size_t>((a.height - 14) * a.width + a.width / 2);
  const auto until = Clock::now() + kTimeout;
  Picture p;
  while (Clock::now() < until && ((p = grab(w)).pixels.size() <= status || p.pixels[status] != 0xC0C0C0))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(p.pixels.size() <= status ? 0u : p.pixels[status], 0xC0C0C0u);
  write_png(p, dir.path() / "veskaro.png");
  xdotool({"key", "alt+f", "x"});
  EXPECT_EQ(wait_exit(pid), 0) << vk::test::slurp(logs.string() + ".err");
}

// ---- on a bare server and under a window manager -------------------------------------------

// Whether `upper` stands above `lower` in the server's stacking order.
bool stacked_above(::Window upper, ::Window lower) {
  const ::Window a = frame_of(upper), b = frame_of(lower);
  ::Window root, parent, *children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(X(), DefaultRootWindow(X()), &root, &parent, &children, &n)) return false;
  int ia = -1, ib = -1;
  for (unsigned i = 0; i < n; ++i) {  // bottom to top
    if (children[i] == a) ia = static_cast<int>(i);
    if (children[i] == b) ib = static_cast<int>(i);
  }
  if (children) XFree(children);
  return ia >= 0 && ib >= 0 && ia > ib;
}

// Whether the window lies within the screen, waited for (a window
// manager's frame may push it past an edge, and the program moves it back).
bool lies_within_screen(::Window w) {
  const auto until = Clock::now() + kTimeout;
  for (;;) {
    const Placed p = placed(w);
    if (p.x >= 0 && p.y >= 0 && p.x + p.width <= 1280 && p.y + p.height <= 1024) return true;
    if (Clock::now() >= until) {
      ADD_FAILURE() << "placed at " << p.x << "," << p.y << " " << p.width << "x" << p.height;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// The rows of text in a picture: runs of pixel rows holding a dark pixel.
int text_rows(const Picture& p) {
  int rows = 0;
  bool in_row = false;
  for (int y = 0; y < p.height; ++y) {
    bool dark = false;
    for (int x = 0; x < p.width && !dark; ++x) {
      const std::uint32_t c = p.pixels[static_cast<std::size_t>(y * p.width + x)];
      dark = ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * 0x50;
    }
    if (dark && !in_row) ++rows;
    in_row = dark;
  }
  return rows;
}

// Whether the window is still viewable, waited for until it is not.
bool gone_within(::Window w, std::chrono::milliseconds limit) {
  const auto until = Clock::now() + limit;
  while (Clock::now() < until) {
    XWindowAttributes a;
    XSync(X(), False);
    if (!XGetWindowAttributes(X(), w, &a) || a.map_state != IsViewable) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class Desktop : public WindowManaged {
 protected:
  // veskaro with the script's steps taken first (the job reloaded, a
  // command picked), then driven by xdotool.
  void start(const std::string& script, const std::string& job = {}) {
    lay_out(dir);
    if (!job.empty()) dir.write("veskaro.dat", job);
    dir.write("script.txt", script);
    std::vector<std::string> env = env_x11();
    env.erase(std::remove(env.begin(), env.end(), std::string("TESSEL_SCRIPT")), env.end());
    env.push_back("TESSEL_SCRIPT=script.txt");
    logs = dir.path() / "veskaro";
    pid = vk::test::start_process({VK_VESKARO_BIN}, dir.path(), logs, env);
  }
  // Analysis > Display detailed results on the reloaded job: the listing
  // window and its panel, both waited for.
  void open_listing(::Window& panel, ::Window& listing) {
    start("click_item 1029\nmenu 163\n");
    panel = find_window("Output Viewer");
    ASSERT_NE(panel, 0u) << vk::test::slurp(logs.string() + ".err");
    listing = find_window("Veskaro analysis results");
    ASSERT_NE(listing, 0u);
  }
  vk::test::TempDir dir;
  fs::path logs;
};

TEST_P(Desktop, TheStartDialogStandsAboveTheMainWindowAndTakesTheKeys) {
  lay_out(dir);
  logs = dir.path() / "veskaro";
  pid = vk::test::start_process({VK_VESKARO_BIN}, dir.path(), logs, env_x11());
  const ::Window main = find_window("VESKARO for Windows");
  ASSERT_NE(main, 0u) << vk::test::slurp(logs.string() + ".err");
  const ::Window dialog = another_window(frame_of(main));
  ASSERT_NE(dialog, 0u);
  // The dialog (in its frame under a window manager) above the main
  // window, and a dialog of it.
  ::Window client = dialog;
  ::Window owner = 0;
  if (!XGetTransientForHint(X(), dialog, &owner)) {
    ::Window root, parent, *children = nullptr;
    unsigned n = 0;
    if (XQueryTree(X(), dialog, &root, &parent, &children, &n))
      for (unsigned i = 0; i < n; ++i)
        if (XGetTransientForHint(X(), children[i], &owner)) client = children[i];
    if (children) XFree(children);
  }
  EXPECT_TRUE(stacked_above(client, main));
  owner = 0;
  EXPECT_TRUE(XGetTransientForHint(X(), client, &owner));
  EXPECT_EQ(owner, main);
  // A name of its own, which a manager that frames it (twm) shows.
  EXPECT_EQ(title_of(client), "VESKARO");
  xdotool({"key", "Escape"});
  EXPECT_EQ(wait_exit(pid), 0) << vk::test::slurp(logs.string() + ".err");
  pid = -1;
}

// The listing window and its panel: the listing shown a row a line, the
// panel's OK answered at once (no event loop spins, with or without a
// window manager), the main window given the focus again.
TEST_P(Desktop, TheListingShowsItsRowsAndOkAnswersWithinASecond) {
  ::Window panel = 0, listing = 0;
  ASSERT_NO_FATAL_FAILURE(open_listing(panel, listing));
  EXPECT_TRUE(stacked_above(panel, listing));
  // Its rows drawn (the program draws at its own pace).
  int rows = 0;
  const auto until = Clock::now() + kTimeout;
  while ((rows = text_rows(grab(listing))) <= 20 && Clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_GT(rows, 20);
  ASSERT_TRUE(wait_focus(panel));
  xdotool({"key", "Return"});
  EXPECT_TRUE(gone_within(panel, std::chrono::seconds(1))) << "the panel's OK was not answered within a second";
  EXPECT_TRUE(gone_within(listing, std::chrono::seconds(1)));
  // The focus back with the main window, the panel's owner.
  std::string focused;
  const auto back = Clock::now() + kTimeout;
  while (focused.rfind("VESKARO Version", 0) != 0 && Clock::now() < back) {
    ::Window f = 0;
    int revert;
    XGetInputFocus(X(), &f, &revert);
    focused = f > PointerRoot ? title_of(f) : std::string();
    if (focused.rfind("VESKARO Version", 0) != 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(focused.rfind("VESKARO Version", 0), 0u) << focused;
}

// The wheel over the listing scrolls it down and back up, as its scroll
// bar's arrows do: the rows move, and a notch back shows the first rows
// again.
TEST_P(Desktop, TheWheelScrollsTheListing) {
  ::Window panel = 0, listing = 0;
  ASSERT_NO_FATAL_FAILURE(open_listing(panel, listing));
  // Its first rows drawn and settled (a window manager may still place
  // the windows round it).
  Picture top, before;
  const auto until = Clock::now() + kTimeout;
  while ((text_rows(top = grab(listing)) <= 20 || top != before) && Clock::now() < until) {
    before = top;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_GT(text_rows(top), 20);
  const Placed p = placed(listing);
  xdotool({"mousemove", std::to_string(p.x + p.width / 2), std::to_string(p.y + p.height / 2), "click", "5"});
  Picture moved;
  const auto scrolled = Clock::now() + kTimeout;
  while ((moved = grab(listing)) == top && Clock::now() < scrolled)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_NE(moved, top) << "the wheel did not scroll the listing";
  xdotool({"click", "4"});
  EXPECT_TRUE(shows(listing, top, dir.path() / "wheel-back.png")) << "a notch up did not show the first rows again";
  ASSERT_TRUE(wait_focus(panel));
  xdotool({"key", "Return"});
  EXPECT_TRUE(gone_within(panel, std::chrono::seconds(1)));
}

// Analysis > Graphs > Dead Load: the results chooser, after the start
// dialog and the menus have come and gone at once, is placed without a
// click (twm asks for one for a window it cannot place from its hints),
// a dialog of the main window named as its own, and its Cancel answers.
TEST_P(Desktop, TheGraphsChooserComesWithoutAClick) {
  start("click_item 1029\nmenu 23\n");
  const ::Window chooser = find_window("Select results to display");
  ASSERT_NE(chooser, 0u) << vk::test::slurp(logs.string() + ".err");
  ::Window owner = 0;
  EXPECT_TRUE(XGetTransientForHint(X(), chooser, &owner));
  EXPECT_EQ(title_of(owner), "VESKARO Version 2.101 : Untitled");
  EXPECT_TRUE(lies_within_screen(chooser));
  ASSERT_TRUE(wait_focus(chooser));
  xdotool({"key", "Escape"});
  EXPECT_TRUE(gone_within(chooser, std::chrono::seconds(1)));
  EXPECT_TRUE(display_answers());
}

// Design > Check bending: the envelope chooser lies within the screen and
// its Cancel answers.
TEST_P(Desktop, TheEnvelopeChooserLiesWithinTheScreen) {
  start("click_item 1029\nmenu 255\n");
  const ::Window chooser = find_window("Select an envelope to include in the Bending check");
  ASSERT_NE(chooser, 0u) << vk::test::slurp(logs.string() + ".err");
  EXPECT_TRUE(lies_within_screen(chooser));
  ASSERT_TRUE(wait_focus(chooser));
  xdotool({"key", "Escape"});
  EXPECT_TRUE(gone_within(chooser, std::chrono::seconds(1)));
  EXPECT_TRUE(display_answers());
}

// A new job whose height is changed in Dimensions, the script's last step
// leaving a trace once the dialog is closed: the title is set before the
// dialog opens, and a chord sent while it is up would close the dialog.
constexpr const char* kChangedUntitledJob =
    "click_item 1029\nmenu 253\nclick_item 1025\nkey end\nkey shift+home\ntype 3\nbutton OK\nwindows ready.txt\n";

// Alt+F4 on a changed job (a window manager takes the chord, and with it
// Alt's release): "Save changes to model?" answered with Return (Yes),
// then a name typed into Save As holding n and s (the field's and Save's
// shortcuts) is taken whole, as typed letters, not as Alt+letter.
TEST_P(Desktop, AfterAltF4ANameIsTypedWhole) {
  start(kChangedUntitledJob);
  const ::Window main = find_window("VESKARO Version 2.101 : Untitled");
  ASSERT_NE(main, 0u) << vk::test::slurp(logs.string() + ".err");
  ASSERT_TRUE(file_has(dir.path() / "ready.txt", "screen ")) << vk::test::slurp(logs.string() + ".err");
  ASSERT_TRUE(wait_focus(main));
  if (GetParam() == Manager::openbox) {
    ASSERT_TRUE(wait_active(main));
  }
  xdotool({"key", "alt+F4"});
  const ::Window question = find_window("Veskaro WARNING");
  ASSERT_NE(question, 0u) << vk::test::slurp(logs.string() + ".err");
  xdotool({"key", "Return"});
  const ::Window save_as = find_window("Save As");
  ASSERT_NE(save_as, 0u) << vk::test::slurp(logs.string() + ".err");
  xdotool({"type", "--delay", "30", "crownbase27x18"});
  xdotool({"key", "Return"});
  EXPECT_EQ(wait_exit(pid), 0) << vk::test::slurp(logs.string() + ".err");
  pid = -1;
  EXPECT_TRUE(fs::exists(dir.path() / "jobs" / "crownbase27x18.ves"));
  std::vector<std::string> saved;
  for (const auto& e : fs::directory_iterator(dir.path() / "jobs"))
    if (e.path().extension() == ".ves") saved.push_back(e.path().filename().string());
  EXPECT_EQ(saved.size(), 1u) << ::testing::PrintToString(saved);
}

// Alt+F4, Yes, a name that exists typed into Save As, No to the replace
// question: Escape then closes Save As (an Alt the program still thought
// held made Escape a mnemonic key), and the program stays.
TEST_P(Desktop, EscapeClosesSaveAsAfterNoToReplace) {
  dir.write("jobs/taken.ves", "kept\n");
  start(kChangedUntitledJob);
  const ::Window main = find_window("VESKARO Version 2.101 : Untitled");
  ASSERT_NE(main, 0u) << vk::test::slurp(logs.string() + ".err");
  ASSERT_TRUE(file_has(dir.path() / "ready.txt", "screen ")) << vk::test::slurp(logs.string() + ".err");
  ASSERT_TRUE(wait_focus(main));
  if (GetParam() == Manager::openbox) {
    ASSERT_TRUE(wait_active(main));
  }
  xdotool({"key", "alt+F4"});
  ASSERT_NE(find_window("Veskaro WARNING"), 0u) << vk::test::slurp(logs.string() + ".err");
  xdotool({"key", "Return"});
  const ::Window save_as = find_window("Save As");
  ASSERT_NE(save_as, 0u) << vk::test::slurp(logs.string() + ".err");
  xdotool({"type", "--delay", "30", "taken"});
  xdotool({"key", "Return"});
  const ::Window replace = find_window("Save As", [] {});
  ASSERT_NE(replace, 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  xdotool({"key", "Return"});  // No, the question's default
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  xdotool({"key", "Escape"});
  EXPECT_TRUE(gone_within(save_as, std::chrono::seconds(3))) << "Escape did not close Save As";
  EXPECT_EQ(dir.read("jobs/taken.ves"), "kept\n");
  ::kill(pid, SIGTERM);
}

// Loadings > Loading Options > View compacted fill horizontal pressures:
// the picture over the screen and its panel in front of it with the
// keyboard focus, so that Escape closes both.
TEST_P(Desktop, ThePressureViewersPanelStandsInFrontWithTheFocus) {
  // The button pressed once the display has shown the dialog (at once, the
  // windows open before the display has taken the dialog up).
  start("click_item 1029\nmenu 15\nwait 1000\nbutton View compacted fill horizontal pressures\n");
  const ::Window panel = find_window("View compacted fill horizontal press");
  ASSERT_NE(panel, 0u) << vk::test::slurp(logs.string() + ".err");
  const ::Window picture = find_window("Select Parametric Option");
  ASSERT_NE(picture, 0u);
  EXPECT_TRUE(wait_focus(panel)) << "the panel has not the keyboard focus";
  // Settled: a window manager may still hand the focus about.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(wait_focus(panel)) << "the panel lost the keyboard focus";
  EXPECT_TRUE(stacked_above(panel, picture));
  xdotool({"key", "Escape"});
  EXPECT_TRUE(gone_within(panel, std::chrono::seconds(2)));
  EXPECT_TRUE(gone_within(picture, std::chrono::seconds(2)));
  ::kill(pid, SIGTERM);
}

// Design > Print design reports on a job whose basic stress range is out
// of its range: both fatigue checks end early, each with its box, between
// which the please-wait window shows the next check.  Each box takes the
// keys as it comes (under openbox the second box was mapped while the
// manager still answered the request for the please-wait window's focus,
// which then kept the focus, Return going to it and the box waiting for a
// click), and so does the verdict after them.
TEST_P(Desktop, EachBoxOfTheDesignReportsTakesTheKeys) {
  lay_out(dir);
  std::string job = dir.read("veskaro.dat");
  const std::size_t at = job.find(" User route factor and stress base");
  ASSERT_NE(at, std::string::npos);
  const std::size_t value = job.find('\n', at) + 1;
  const std::size_t end = job.find_first_of("\r\n", value);
  ASSERT_NE(end, std::string::npos);
  job.replace(value, end - value, " 0.5 5000.0");
  start("click_item 1029\nmenu 267\n", job);
  // Each waited for over the checks' runs before it.
  const auto shown = [&](const std::string& title) {
    ::Window w = 0;
    for (int tries = 0; tries < 6 && w == 0; ++tries) w = find_window(title);
    return w;
  };
  for (const char* box : {"Basic stress range", "Basic stress range", "Design checks: not shown to pass"}) {
    SCOPED_TRACE(box);
    const ::Window w = shown(box);
    ASSERT_NE(w, 0u) << vk::test::slurp(logs.string() + ".err");
    EXPECT_TRUE(wait_focus(w)) << "the box has not the keyboard focus";
    xdotool({"key", "Return"});
    ASSERT_TRUE(gone_within(w, std::chrono::seconds(3))) << "Return did not close the box";
  }
  const ::Window panel = shown("Design reports");
  ASSERT_NE(panel, 0u);
  EXPECT_TRUE(wait_focus(panel));
  ::kill(pid, SIGTERM);
}

const auto kServerName = [](const ::testing::TestParamInfo<Manager>& info) {
  return std::string(info.param == Manager::openbox ? "UnderOpenbox" : info.param == Manager::twm ? "UnderTwm" : "Bare");
};
const auto kServers = ::testing::Values(Manager::none, Manager::openbox, Manager::twm);
INSTANTIATE_TEST_SUITE_P(Servers, X11Session, kServers, kServerName);
INSTANTIATE_TEST_SUITE_P(Servers, Desktop, kServers, kServerName);

}  // namespace

int main(int argc, char** argv) {
  if (which("Xvfb").empty() || which("xdotool").empty()) {
    std::cout << "Xvfb or xdotool not installed: the X11 session is skipped\n";
    return 77;
  }
  ::testing::InitGoogleTest(&argc, argv);
  g_artefacts = fs::current_path() / "x11-artefacts";
  // A window that went between two requests is no failure of the test.
  XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
  g_display = new VirtualDisplay;
  ::testing::AddGlobalTestEnvironment(g_display);
  return RUN_ALL_TESTS();
}
