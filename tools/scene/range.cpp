// tessel-scene operations of the range items (up-down, trackbar, progress
// bar, scroll bar) of an open dialog, whose control is named by its id:
//
//   range_position dialog=D id=1025   the control's position as it shows it now
//   step_progress dialog=D id=1026    a progress bar one step on (PBM_STEPIT); the position before
//   range_ticks dialog=D id=1025      the ticks a trackbar shows, its ends included
#include "toolkit/windows/dialog.hpp"
#include "toolkit/windows/range_items.hpp"
#include "tools/scene/scene.hpp"

namespace {

using namespace vk;
using namespace vk::scene;
using namespace vk::win;

// The control and the kind of its item; kind 0 when it is no range item.
int range_control(const Args& a, HWND& control) {
  control = GetDlgItem(owin(a, "dialog"), oint(a, "id").value_or(0));
  HWND dialog;
  std::span<ts::dialog_t> items;
  int index = -1;
  if (!control || !ts::GetDialogData(control, dialog, items, index)) return 0;
  const int kind = items[static_cast<std::size_t>(index)].kind & 0xFFFF;
  return ts::is_range_item(kind) ? kind : 0;
}

const RegisterOps reg([](OpTable& ops) {
  ops["range_position"] = [](const Args& a, int*) -> Result {
    HWND c;
    switch (range_control(a, c)) {
      case 23: return i(SendMessageA(c, UDM_GETPOS32, 0, 0));
      case 24: return i(SendMessageA(c, TBM_GETPOS, 0, 0));
      case 25: return i(SendMessageA(c, PBM_GETPOS, 0, 0));
      case 26: return i(SendMessageA(c, SBM_GETPOS, 0, 0));
      default: return "none";
    }
  };
  ops["step_progress"] = [](const Args& a, int*) -> Result {
    HWND c;
    return range_control(a, c) == 25 ? i(SendMessageA(c, PBM_STEPIT, 0, 0)) : "none";
  };
  ops["range_ticks"] = [](const Args& a, int*) -> Result {
    HWND c;
    return range_control(a, c) == 24 ? i(SendMessageA(c, TBM_GETNUMTICS, 0, 0)) : "none";
  };
});

}  // namespace
