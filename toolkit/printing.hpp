// Print jobs of the module layer: the printer (dialog or default) and the
// "Spooling Print Job:" dialog whose Cancel cancels the job.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win/win.hpp"
#include "toolkit/windows/printing.hpp"
#include "toolkit/windows/ups.hpp"

namespace vk::tessel {

// One item of the spooling dialog, in dialog units.
struct SpoolingItem {
  int kind = 0;   // 20 static text, 2 the Cancel button (id 2)
  int flags = 0;  // 0x20000 centred
  std::string text;
  int x = 0, y = 0, width = 0;
};
// The three items for a job title: width 4 x (max(trimmed length, 20) + 3).
std::array<SpoolingItem, 3> spooling_items(std::string_view title);

// Shows the spooling dialog (modeless) and closes it.  cancel_state is
// the Cancel item's state: 1 once it was pressed; it lives until close.
// The default, until the dialog engine draws it, shows nothing: the job
// runs to its end unless the caller sets the state.
struct SpoolingDialog {
  std::function<vk::win::HWND(const std::array<SpoolingItem, 3>& items, int& cancel_state)> open;
  std::function<void(vk::win::HWND)> close;
};
void set_spooling_dialog(SpoolingDialog dialog);  // empty functions: the default
// The Cancel item's state of the job running (tests press Cancel with it).
int& spooling_cancel_state();

// flags: PrintDlg flags, -1 the default printer without a dialog.
bool start_print(ts::Ups& ups, int* flags = nullptr, vk::win::HWND window = {},
                 std::optional<std::string> job_name = {}, std::optional<bool> landscape = {},
                 int* stat = nullptr);
// The job ended (ts::low_end_print) and the spooling dialog closed.
void end_print(ts::Ups& ups, int* stat = nullptr);

}  // namespace vk::tessel
