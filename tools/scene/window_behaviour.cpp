// tessel-scene operations of window behaviour: the stacking order, the
// cursor, the global window and dialog hooks, messages sent to a window
// and the dialog editor's switch.
//
//   set_window_order window=w insert_after=top|bottom|topmost|notopmost|WINDOW
//   window_order                      (the top-level windows' titles, front first)
//   get_cursor                        (the cursor's id: 32512 arrow, 32514 wait ...)
//   set_dialog_callback message=273 wparam=1 answer=1   (prints each such
//                                     message; a nonzero answer takes those of
//                                     that wparam, or all without wparam=)
//   remove_dialog_callback, set_window_callback ..., remove_window_callback
//   send_message window=w message=783 wparam=0 lparam=0
//   set_dialog_editor on=1
#include "toolkit/windows/window_behaviour.hpp"
#include "toolkit/windows/window_procedure.hpp"
#include "tools/scene/scene.hpp"

namespace {

using namespace vk;
using namespace vk::scene;

win::HWND place(const Args& a) {
  const std::string* v = a.get("insert_after");
  if (v == nullptr || *v == "top") return win::HWND_TOP;
  if (*v == "bottom") return win::HWND_BOTTOM;
  if (*v == "topmost") return win::HWND_TOPMOST;
  if (*v == "notopmost") return win::HWND_NOTOPMOST;
  return owin(a, "insert_after");
}

// A hook that prints the messages of one number and answers as told (only
// those whose wparam's low word is `wparam`, when that is given).
ts::WindowCallback printing_hook(const std::string& name, const Args& a) {
  const unsigned message = static_cast<unsigned>(oint(a, "message").value_or(-1));
  const int answer = oint(a, "answer").value_or(0);
  const std::optional<int> only = oint(a, "wparam");
  return [=](win::HWND h, unsigned m, std::uintptr_t w, std::intptr_t, std::intptr_t& result) {
    if (m != message) return 0;
    std::cout << name << " window=" << h.id << " message=" << m << " wparam=" << w << std::endl;
    if (only && static_cast<int>(w & 0xFFFF) != *only) return 0;
    result = answer;
    return answer;
  };
}

const RegisterOps reg([](OpTable& ops) {
  ops["set_window_order"] = [](const Args& a, int* s) -> Result {
    return i(ts::set_window_order(owin(a, "window"), place(a), s) ? 1 : 0);
  };
  ops["window_order"] = [](const Args&, int*) -> Result {
    std::string out;
    const win::HWND any = win::GetActiveWindow();
    for (win::HWND h = any ? win::GetWindow(any, win::GW_HWNDFIRST) : win::HWND{}; h; h = win::GetWindow(h, win::GW_HWNDNEXT))
      if (win::IsWindowVisible(h)) out += (out.empty() ? "" : " ") + quote(win::GetWindowTextA(h));
    return out;
  };
  ops["get_cursor"] = [](const Args&, int*) -> Result { return i(win::GetCursor().id); };
  ops["set_dialog_callback"] = [](const Args& a, int*) -> Result {
    ts::set_dialog_callback(printing_hook("dialog_callback", a));
    return {};
  };
  ops["remove_dialog_callback"] = [](const Args&, int*) -> Result {
    ts::remove_dialog_callback();
    return {};
  };
  ops["set_window_callback"] = [](const Args& a, int*) -> Result {
    ts::set_window_callback(printing_hook("window_callback", a));
    return {};
  };
  ops["remove_window_callback"] = [](const Args&, int*) -> Result {
    ts::remove_window_callback();
    return {};
  };
  ops["send_message"] = [](const Args& a, int*) -> Result {
    return i(win::SendMessageA(owin(a, "window"), static_cast<win::UINT>(oint(a, "message").value_or(0)),
                               static_cast<win::WPARAM>(oint(a, "wparam").value_or(0)),
                               static_cast<win::LPARAM>(oint(a, "lparam").value_or(0))));
  };
  ops["set_dialog_editor"] = [](const Args& a, int*) -> Result {
    tessel::module().dialog_editor = oint(a, "on").value_or(1);
    return {};
  };
});

}  // namespace
