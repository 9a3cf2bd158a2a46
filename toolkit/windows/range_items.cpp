// The range items of the dialog engine.  Ranges and positions go to the
// controls as 32-bit values (a 16-bit range would turn the items' default
// range, the whole of the integers, into -1 .. 1), and a step is worked in
// 64 bits before it is held to the item's range, so a page from near the
// largest integer stops at it instead of wrapping round.
#include "toolkit/windows/range_items.hpp"

#include <algorithm>
#include <cstdint>

namespace vk::ts {

using namespace vk::win;

bool is_range_item(int kind) {
  const int k = kind & 0xFFFF;
  return k >= 23 && k <= 26;
}

void init_range_item(HWND control, const dialog_t& it) {
  switch (it.kind & 0xFFFF) {
    case 23:
      SendMessageA(control, UDM_SETRANGE32, static_cast<WPARAM>(static_cast<std::uint32_t>(it.int_min)), it.int_max);
      SendMessageA(control, UDM_SETPOS32, 0, it.state);
      break;
    case 24:
      SendMessageA(control, TBM_SETRANGEMIN, 0, it.int_min);
      SendMessageA(control, TBM_SETRANGEMAX, 0, it.int_max);
      SendMessageA(control, TBM_SETPOS, 1, it.state);
      SendMessageA(control, TBM_SETPAGESIZE, 0, it.int_increment);
      SendMessageA(control, TBM_SETTICFREQ, static_cast<WPARAM>(static_cast<std::uint32_t>(it.int_increment)), 0);
      break;
    case 25:
      SendMessageA(control, PBM_SETRANGE32, static_cast<WPARAM>(static_cast<std::uint32_t>(it.int_min)), it.int_max);
      SendMessageA(control, PBM_SETPOS, static_cast<WPARAM>(static_cast<std::uint32_t>(it.state)), 0);
      SendMessageA(control, PBM_SETSTEP, static_cast<WPARAM>(static_cast<std::uint32_t>(it.int_increment)), 0);
      break;
    case 26:
      SendMessageA(control, SBM_SETRANGE, static_cast<WPARAM>(static_cast<std::uint32_t>(it.int_min)), it.int_max);
      SendMessageA(control, SBM_SETPOS, static_cast<WPARAM>(static_cast<std::uint32_t>(it.state)), 1);
      break;
    default:
      break;
  }
}

namespace {
int within(const dialog_t& it, long long v) {
  return static_cast<int>(std::clamp<long long>(v, std::min(it.int_min, it.int_max), std::max(it.int_min, it.int_max)));
}
}  // namespace

int scroll_bar_item_state(const dialog_t& it, int request, int track) {
  const long long state = it.state;
  switch (request) {
    case SB_LINEUP: return within(it, state - 1);
    case SB_LINEDOWN: return within(it, state + 1);
    case SB_PAGEUP: return within(it, state - it.int_increment);
    case SB_PAGEDOWN: return within(it, state + it.int_increment);
    case SB_THUMBPOSITION: return within(it, track);
    // The top is the start of the range, as the bottom is its end.
    case SB_TOP: return within(it, it.int_min);
    case SB_BOTTOM: return within(it, it.int_max);
    default: return within(it, state);  // thumb tracking and the end of a scroll leave it
  }
}

bool range_item_scroll(HWND dialog, std::span<dialog_t> items, UINT, WPARAM w, LPARAM l) {
  const HWND control{static_cast<std::uint32_t>(l)};
  if (!control || GetParent(control) != dialog) return false;
  const int index = FindDialogID(items, GetDlgCtrlID(control));
  if (index < 0) return false;
  dialog_t& it = items[static_cast<std::size_t>(index)];
  const int kind = it.kind & 0xFFFF;
  if (kind != 23 && kind != 24 && kind != 26) return false;
  const int request = LOWORD(w);
  switch (kind) {
    case 23: {
      const int pos = static_cast<int>(SendMessageA(control, UDM_GETPOS32, 0, 0));
      it.state = within(it, pos);
      if (it.state != pos) SendMessageA(control, UDM_SETPOS32, 0, it.state);
      break;
    }
    case 24: {
      const int pos = static_cast<int>(SendMessageA(control, TBM_GETPOS, 0, 0));
      it.state = within(it, pos);
      if (it.state != pos) SendMessageA(control, TBM_SETPOS, 1, it.state);
      break;
    }
    default: {
      // The thumb's whole 32-bit place while the bar still tracks it; the
      // message's high word carries 16 bits of it.
      SCROLLINFO si;
      si.fMask = SIF_TRACKPOS;
      const int track = GetScrollInfo(control, SB_CTL, si) ? si.nTrackPos : static_cast<std::int16_t>(HIWORD(w));
      it.state = scroll_bar_item_state(it, request, track);
      SetScrollPos(control, SB_CTL, it.state, true);
      break;
    }
  }
  it.event_code = request;
  if (LockDialogProc(items, index)) {
    CallDialogProc(dialog, items, index);
    UnlockDialogProc(items, index);
  }
  return true;
}

}  // namespace vk::ts
