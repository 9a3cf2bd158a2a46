// A toolkit in a fresh headless platform: the run's end and an exhausted
// input script throw instead of leaving the test program, and every
// message box shown is remembered with the button the script pressed.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win/win.hpp"
#include "toolkit/tessel.hpp"
#include "toolkit/windows/autopaint.hpp"
#include "toolkit/windows/errors.hpp"
#include "toolkit/windows/window_record.hpp"
#include "toolkit/windows/boxes.hpp"
#include "toolkit/windows/input_line.hpp"
#include "toolkit/windows/window_operations.hpp"
#include "toolkit/windows/window_procedure.hpp"

namespace vk::test {

struct ProgramEnd : std::runtime_error {
  explicit ProgramEnd(int c) : std::runtime_error("end " + std::to_string(c)), code(c) {}
  int code;
};
struct ScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Box {
  std::string title, text;
  unsigned style = 0;
};

class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("TESSEL_SCRIPT");
    unsetenv("TESSEL_CALL_LOG");
    win::reset_platform();
    ts::reset_toolkit_lower();
    tessel::reset_module();
    ts::set_exit_hook([](int code) { throw ProgramEnd(code); });
    win::set_exhausted_hook([](std::string_view t) { throw ScriptExhausted(std::string(t)); });
    win::set_idle_hook([this](win::HWND) {
      const win::HWND a = win::GetActiveWindow();
      if (a && a != last_box_ && !win::message_box_text(a).empty()) {
        last_box_ = a;
        boxes.push_back(Box{win::GetWindowTextA(a), win::message_box_text(a), win::message_box_style(a)});
      }
    });
  }
  void TearDown() override {
    ts::set_exit_hook({});
    win::reset_platform();
    ts::reset_toolkit_lower();
    tessel::reset_module();
  }
  void answer(std::vector<std::string> steps) { win::set_input_script(steps); }

  std::vector<Box> boxes;

 private:
  win::HWND last_box_;
};

}  // namespace vk::test
