// What a test sees of the dialogs an input script drives: the stop when the
// script runs out, the message boxes shown and the items of a list.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/win.hpp"

namespace vk::win::test {

// Thrown by a test's exhausted hook: the script ran out while a dialog waited.
struct ScriptDone : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Runs a dialog call under the script's steps (the test's exhausted hook
// throws ScriptDone); nothing, and a test failure, when the steps ran out
// while the dialog still waited.
template <class Call>
std::optional<bool> run_scripted(const std::vector<std::string>& steps, Call call) {
  set_input_script(steps);
  try {
    return call();
  } catch (const ScriptDone&) {
    ADD_FAILURE() << "the dialog still waited";
    return std::nullopt;
  }
}

// The message boxes shown, as a test's idle hook sees them: each box's text
// once, in the order they came.
struct MessageBoxWatch {
  std::vector<std::string> boxes;
  HWND last_box{};

  // True when the active window `a` is a message box (its text taken the
  // first time it is seen).
  bool saw_message_box(HWND a) {
    std::string text = message_box_text(a);
    if (text.empty()) return false;
    if (a != last_box) boxes.push_back(std::move(text));
    last_box = a;
    return true;
  }
  void clear_boxes() {
    boxes.clear();
    last_box = {};
  }

  std::string title;  // of the last dialog seen waiting

  // A fresh platform (a dialog left waiting goes with it), the script's end
  // thrown as ScriptDone, and an idle hook that notes message boxes and
  // hands any other active window to `dialog`, its title kept in `title`.
  template <class Dialog>
  void restart_watching(Dialog dialog) {
    reset_platform();
    set_exhausted_hook([](std::string_view t) { throw ScriptDone(std::string(t)); });
    set_idle_hook([this, dialog](HWND) {
      const HWND a = GetActiveWindow();
      if (!a || saw_message_box(a)) return;
      title = GetWindowTextA(a);
      dialog(a);
    });
  }
};

// The items of a dialog's list box, or of its combo box.
inline std::vector<std::string> list_items(HWND dialog, int id, bool combo = false) {
  std::vector<std::string> out;
  const LRESULT n = SendDlgItemMessageA(dialog, id, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    char buf[512] = {};
    SendDlgItemMessageA(dialog, id, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i), ptr_param(buf));
    out.emplace_back(buf);
  }
  return out;
}

}  // namespace vk::win::test
