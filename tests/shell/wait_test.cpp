// The please-wait dialogs as a stack and the keyboard polling, on a port
// that records which dialog each call reaches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui_port.hpp"
#include "shell/template_module.hpp"
#include "shell/wait.hpp"

namespace vk {
namespace {

// Records "open N title|text|width", "text N message" and "close N".
class WaitLog : public HeadlessUi {
 public:
  WaitLog() {
    echo = false;
    previous_ = set_ui(this);
  }
  ~WaitLog() override { set_ui(previous_); }
  std::uint32_t wait_open(const WaitCall& c) override {
    const std::uint32_t h = next_handle();
    calls.push_back("open " + std::to_string(h) + " " + c.title + "|" + c.text + "|" + std::to_string(c.width));
    return h;
  }
  void wait_text(std::uint32_t d, std::string_view t) override {
    calls.push_back("text " + std::to_string(d) + " " + std::string(t));
  }
  void wait_close(std::uint32_t d) override { calls.push_back("close " + std::to_string(d)); }
  bool pump() override { return !quitting; }
  std::vector<std::string> calls;
  bool quitting = false;

 private:
  UiPort* previous_;
};

TEST(PleaseWait, DialogsFormAStack) {
  WaitLog ui;
  // Design-all's dialog, then a profile update's inside it.
  waitmessagetext("Processing design report");
  waitmessageon();
  updatewaitmessagetext("Processing shear report");
  waitmessageoff();  // the profile's
  updatewaitmessagetext("Processing crack width report");
  waitmessageoff();  // design-all's
  waitmessageoff();  // none open: nothing
  updatewaitmessagetext("nowhere");
  const std::vector<std::string> expected = {
      "open 1 Processing design report|Processing design report|200",
      "open 2 |Please wait - bousinessque data is being updated|210",
      "text 2 Processing shear report",
      "close 2",
      "text 1 Processing crack width report",
      "close 1"};
  EXPECT_EQ(ui.calls, expected);
  EXPECT_EQ(template_module.wait_dialog, 0u);
}

TEST(PleaseWait, AnEmptyTextGivesAnEmptyMessageAndTitle) {
  WaitLog ui;
  waitmessagetext("");
  EXPECT_EQ(ui.calls.at(0), "open 1 ||200");
  EXPECT_EQ(template_module.wait_dialog, 1u);
  waitmessageoff();
}

TEST(Keyboard, TheLastKeyStaysUntilReset) {
  WaitLog ui;
  int key = -1;
  resetkeyboard();
  getkeyboard(key);
  EXPECT_EQ(key, 0);
  template_module.last_key = 27;  // Escape went down meanwhile
  getkeyboard(key);
  EXPECT_EQ(key, 27);
  getkeyboard(key);
  EXPECT_EQ(key, 27);
  ui.quitting = true;  // a program that is quitting reports no key
  getkeyboard(key);
  EXPECT_EQ(key, 0);
  ui.quitting = false;
  resetkeyboard();
  getkeyboard(key);
  EXPECT_EQ(key, 0);
}

}  // namespace
}  // namespace vk
