#include "shell/wait.hpp"

#include <string>
#include <vector>

#include "platform/ui_port.hpp"
#include "shell/template_module.hpp"

namespace vk {
namespace {

// The open dialogs, oldest first; 0 stands for one the port could not make.
std::vector<std::uint32_t>& stack() {
  static std::vector<std::uint32_t> s;
  return s;
}

void open(WaitCall call) {
  const std::uint32_t dialog = ui().wait_open(call);
  stack().push_back(dialog);
  template_module.wait_dialog = dialog;
}

}  // namespace

// The dialog is as wide as the message's 200 units and their margin, so
// every word of the fixed message shows.
void waitmessageon() { open(WaitCall{"", "Please wait - bousinessque data is being updated", 210}); }

void waitmessagetext(std::string_view text) { open(WaitCall{std::string(text), std::string(text), 200}); }

void updatewaitmessagetext(std::string_view text) {
  if (template_module.wait_dialog != 0) ui().wait_text(template_module.wait_dialog, text);
}

void waitmessageoff() {
  if (stack().empty()) return;
  const std::uint32_t dialog = stack().back();
  stack().pop_back();
  if (dialog != 0) ui().wait_close(dialog);
  template_module.wait_dialog = stack().empty() ? 0 : stack().back();
}

void getkeyboard(int& key) {
  key = 0;
  if (ui().pump()) key = template_module.last_key;
}

void resetkeyboard() { template_module.last_key = 0; }

}  // namespace vk
