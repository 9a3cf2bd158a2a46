#include "toolkit/printing.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "toolkit/tessel.hpp"

namespace vk::tessel {

using vk::win::HWND;

namespace {

struct Spooling {
  SpoolingDialog dialog;
  int cancel_state = 0;
  HWND window;
};
Spooling& S() {
  static Spooling s;
  return s;
}

HWND open_dialog(const std::array<SpoolingItem, 3>& items) {
  if (S().dialog.open) return S().dialog.open(items, S().cancel_state);
  return {};
}

void close_dialog() {
  const HWND w = S().window;
  S().window = {};
  if (S().dialog.close) S().dialog.close(w);
  else if (w && vk::win::IsWindow(w)) vk::win::DestroyWindow(w);
}

}  // namespace

std::array<SpoolingItem, 3> spooling_items(std::string_view title) {
  const std::string t(rtrim(title));
  const int length = static_cast<int>(std::min<std::size_t>(t.size(), 60));
  const Module& m = module();
  const int w = 4 * (std::max(length, 20) + 3);
  std::array<SpoolingItem, 3> items;
  items[0] = SpoolingItem{20, 0x20000, "Spooling Print Job:", m.dialog_margin, 7, w};
  items[1] = SpoolingItem{20, 0x20000, t.substr(0, 60), m.dialog_margin, 18, w};
  items[2] = SpoolingItem{2, 0, "Cancel", (w - m.button_width) / 2 + m.dialog_margin,
                          18 + m.static_height + m.item_gap, m.button_width};
  return items;
}

void set_spooling_dialog(SpoolingDialog dialog) { S().dialog = std::move(dialog); }

int& spooling_cancel_state() { return S().cancel_state; }

bool start_print(ts::Ups& ups, int* flags, HWND window, std::optional<std::string> job_name,
                 std::optional<bool> landscape, int* stat) {
  init_stat(stat);
  if (!ts::low_print_dialog(ups, flags, window, job_name, landscape, stat)) return false;
  const std::string title = job_name ? std::string(rtrim(*job_name)) : module().main_title;
  S().cancel_state = 0;
  S().window = open_dialog(spooling_items(title));
  if (!ts::low_start_print(ups, S().window, S().cancel_state, stat)) {
    close_dialog();
    return false;
  }
  return true;
}

void end_print(ts::Ups& ups, int* stat) {
  init_stat(stat);
  ts::low_end_print(ups, stat);
  close_dialog();
}

}  // namespace vk::tessel
