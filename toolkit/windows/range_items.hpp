// The dialog engine's range items: the up-down control on its own, the
// trackbar, the progress bar and the scroll bar.  Their position is the
// item's `state`, kept current while the dialog runs: every WM_HSCROLL or
// WM_VSCROLL from one of them sets the state (within the item's range)
// and hands the request code (0 .. 8) to the item's procedure as its event.
#pragma once

#include <span>

#include "platform/win/win.hpp"
#include "toolkit/windows/dialog.hpp"

namespace vk::ts {

// True for the kinds 23 to 26.
bool is_range_item(int kind);
// Sets the control from its item: range, position and, by kind, the step
// (trackbar page and ticks, progress step).
void init_range_item(HWND control, const dialog_t& item);
// A scroll message the dialog received: true when it came from a range
// item, whose state and procedure have then been served.
bool range_item_scroll(HWND dialog, std::span<dialog_t> items, vk::win::UINT message, vk::win::WPARAM w,
                       vk::win::LPARAM l);
// The state a scroll-bar item's request leads to (`track` is the thumb's
// place for SB_THUMBPOSITION), within the item's range.
int scroll_bar_item_state(const dialog_t& item, int request, int track);

}  // namespace vk::ts
