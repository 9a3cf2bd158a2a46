// What a test sees of the dialogs an input script drives: the stop when the
// script runs out, the message boxes shown and the items of a list.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win.hpp"

namespace vk::win::test {

// Thrown by a test's exhausted hook: the script ran out while a dialog waited.
struct ScriptDone : std::runtime_error {
  using std::runtime_error::runtime_error;
};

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
