#include "toolkit/windows/menus.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "base/text.hpp"
#include "toolkit/windows/errors.hpp"
#include "toolkit/windows/window_record.hpp"

namespace vk::ts {

using namespace vk::win;

namespace {

struct MenuState {
  std::vector<MenuDesc> helps;
  // A copy of the text on show: an entry removed while its text shows
  // leaves nothing dangling.
  std::optional<std::string> shown;
  HACCEL accel;
  std::function<void(HWND)> listener;
};
MenuState& M() {
  static MenuState s;
  return s;
}

int trunc_int(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}

}  // namespace

// ---- menu help ---------------------------------------------------------------------------

void set_menu_desc(std::optional<std::string_view> help, std::optional<int> id, std::uint32_t menu, int* stat) {
  MenuState& s = M();
  if (!id) return;
  if (static_cast<int>(s.helps.size()) >= kMaxMenuHelps) {
    char message[64];
    std::snprintf(message, sizeof message, "Tessel supports only %d menu items", kMaxMenuHelps);
    TesselStat2(stat, message);
    return;
  }
  MenuDesc d;
  d.id = *id;
  d.menu = menu;
  if (help && !help->empty() && (*help)[0] != '\0') {
    d.help = rtrim(*help);
  }
  s.helps.push_back(std::move(d));
}

void c_delete_menu_desc(int id, std::uint32_t menu) {
  std::vector<MenuDesc>& h = M().helps;
  auto it = std::find_if(h.begin(), h.end(), [&](const MenuDesc& d) { return d.id == id && d.menu == menu; });
  if (it != h.end()) h.erase(it);
}

void C_EMPTY_MENU_DESC() { M().helps.clear(); }
int MenuDescCount() { return static_cast<int>(M().helps.size()); }
const MenuDesc* menu_desc(int index) {
  const std::vector<MenuDesc>& h = M().helps;
  return index >= 0 && index < static_cast<int>(h.size()) ? &h[static_cast<std::size_t>(index)] : nullptr;
}

const std::string* MenuHelpText() { return M().shown ? &*M().shown : nullptr; }

int OnMenuSelect(HWND, std::uint32_t menu, std::uintptr_t wparam) {
  MenuState& s = M();
  const unsigned flags = static_cast<unsigned>(HIWORD(wparam));
  const int item = LOWORD(wparam);
  // The system-menu bit: a system menu, or the 0xFFFF of a menu closing.
  if (flags & MF_SYSMENU) {
    s.shown.reset();
    return 1;
  }
  const bool submenu = (flags & MF_POPUP) != 0;
  for (const MenuDesc& d : s.helps)
    if (submenu ? (d.id == item + 1 && d.menu == menu) : (d.id == item && d.menu == 0)) {
      s.shown = d.help;
      return 1;
    }
  return 0;
}

void set_menu_help_listener(std::function<void(HWND)> listener) { M().listener = std::move(listener); }

std::intptr_t menu_select_message(HWND window, std::uintptr_t w, std::intptr_t l) {
  if (OnMenuSelect(window, static_cast<std::uint32_t>(l), w) != 0 && window == get_main_hwnd() && M().listener)
    M().listener(window);
  return 0;
}

// ---- accelerators --------------------------------------------------------------------------

void c_set_accelerators(std::span<const ACCEL> table, int count, int* stat) {
  MenuState& s = M();
  InitTSSystem();
  if (s.accel) {
    DestroyAcceleratorTable(s.accel);
    s.accel = {};
  }
  count = std::min(count, static_cast<int>(table.size()));
  if (count <= 0) return;
  s.accel = CreateAcceleratorTableA(table.data(), count);
  if (!s.accel) TesselStat(stat, "Unable to create Accelerator table");
}

HACCEL accelerator_handle() { return M().accel; }

void destroy_accelerators() {
  if (M().accel) DestroyAcceleratorTable(M().accel);
  M().accel = {};
}

bool translate_accelerator(const MSG& msg) {
  const HACCEL a = M().accel;
  if (!a || !msg.hwnd) return false;
  const HWND main = get_main_hwnd();
  if (IsWindow(main) && !IsWindowEnabled(main)) return false;  // a modal loop runs over it
  return TranslateAcceleratorA(msg.hwnd, a, msg) != 0;
}

// ---- pop-up menus ------------------------------------------------------------------------------

int c_pop_up_menu(HMENU menu, const PopUpArgs& a, int* stat) {
  const HWND waiting = save_waiter();
  const HWND owner = a.window ? a.window : get_main_hwnd();
  const unsigned flags = a.flags.value_or(TPM_RETURNCMD | TPM_RIGHTBUTTON);
  TPMPARAMS params;
  if (a.exclude) params.rcExclude = RECT{(*a.exclude)[0], (*a.exclude)[1], (*a.exclude)[2], (*a.exclude)[3]};
  RECT desktop;
  GetClientRect(GetDesktopWindow(), desktop);
  auto place = [](std::optional<int> pixel, std::optional<float> portion, int low, int high) {
    if (pixel) return *pixel;
    if (portion) return trunc_int(low + static_cast<double>(high - low) * static_cast<double>(*portion));
    return 0;
  };
  const int x = place(a.pixel_x, a.x, desktop.left, desktop.right);
  const int y = place(a.pixel_y, a.y, desktop.top, desktop.bottom);
  const int result = TrackPopupMenuEx(menu, flags, x, y, owner, a.exclude ? &params : nullptr);
  if (result == 0 && !(flags & TPM_RETURNCMD)) TesselStat(stat, "Unable to process popup menu");
  restore_waiter(waiting, owner);
  return result;
}

void reset_menus() {
  MenuState& s = M();
  auto listener = std::move(s.listener);
  s = MenuState{};
  s.listener = std::move(listener);
}

}  // namespace vk::ts
