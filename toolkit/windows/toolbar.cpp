#include "toolkit/windows/toolbar.hpp"

#include <algorithm>
#include <map>

#include "toolkit/windows/boxes.hpp"
#include "toolkit/windows/errors.hpp"

namespace vk::ts {

using namespace vk::win;

namespace {

constexpr int kToolbarId = 0x535;

// One record per window that has a toolbar, by the window's handle.
std::map<std::uint32_t, ToolbarData>& bars() {
  static std::map<std::uint32_t, ToolbarData> b;
  return b;
}

HWND owner_of(HWND window) { return window ? window : get_main_hwnd(); }

// The drawing area moved: boxes and scroll views measured again, the
// window painted afresh.
void relayout(HWND owner) {
  if (!IsWindow(owner)) return;
  if (WindowData* r = FindWindowData(owner)) {
    SetBoxSizes(owner);
    if ((r = FindWindowData(owner)) != nullptr && (r->paint_code & 0x1800)) r->scroll.flags |= 0x10;
  }
  InvalidateRect(owner, nullptr, true);
}

// Drops the record and its control; true when there was one.
bool destroy(HWND owner) {
  auto it = bars().find(owner.id);
  if (it == bars().end()) return false;
  const HWND control = it->second.control;
  bars().erase(it);
  if (WindowData* r = FindWindowData(owner)) r->toolbar = 0;
  if (IsWindow(control)) DestroyWindow(control);
  return true;
}

LPARAM size_word(const std::array<int, 2>& s) { return MAKELPARAM(s[0] & 0xFFFF, s[1] & 0xFFFF); }

}  // namespace

int standard_strip_size(int id) {
  switch (id) {
    case IDB_STD_SMALL_COLOR: case IDB_STD_LARGE_COLOR: return 15;
    case IDB_VIEW_SMALL_COLOR: case IDB_VIEW_LARGE_COLOR: return 12;
    default: return 0;
  }
}

ToolbarData* c_start_toolbar(HWND window, std::span<ToolbarItem> items, std::optional<std::array<int, 2>> bitmap_size,
                             std::optional<std::array<int, 2>> button_size, int* stat) {
  InitStat(stat);
  const HWND owner = owner_of(window);
  // Records of windows that went without a toolkit record to forget them.
  std::erase_if(bars(), [](const auto& e) { return !IsWindow(e.second.owner); });
  if (WindowData* r = FindWindowData(owner)) {
    // A scroll view scrolls the client area as a whole: a toolbar in it
    // would scroll away.  The main window scrolls such content in a box.
    if (owner != get_main_hwnd() && (r->paint_code & 0x1800)) {
      TesselStat2(stat, "Toolbar not allowed on a secondary window with scrolling");
      return nullptr;
    }
  }
  const bool had = destroy(owner);
  InitCommonControls();
  const HWND control = CreateWindowExA(0, TOOLBARCLASSNAME, "", WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS | CCS_TOP,
                                       0, 0, 0, 0, owner, {}, kToolbarId);
  if (!control) {
    TesselStat(stat, "Cannot create the ToolBar Window");
    if (had) relayout(owner);  // the old one is gone
    return nullptr;
  }
  ToolbarData& t = bars()[owner.id];
  t.owner = owner;
  t.control = control;
  t.items = items;
  t.buttons.assign(items.size(), TBBUTTON{});
  if (WindowData* r = FindWindowData(owner)) r->toolbar = control.id;
  SendMessageA(control, TB_BUTTONSTRUCTSIZE, 20, 0);
  if (bitmap_size) {
    const std::array<int, 2> picture{(*bitmap_size)[0] & 0xFFFF, (*bitmap_size)[1] & 0xFFFF};
    SendMessageA(control, TB_SETBITMAPSIZE, 0, size_word(picture));
    SendMessageA(control, TB_SETBUTTONSIZE, 0,
                 size_word(button_size.value_or(std::array<int, 2>{picture[0] + 8, picture[1] + 7})));
  } else if (button_size) {
    SendMessageA(control, TB_SETBUTTONSIZE, 0, size_word(*button_size));
  }
  return &t;
}

bool c_set_tool_bitmap(ToolBitmap& strip, ToolbarData& bar, int* stat) {
  InitStat(stat);
  if (strip.type_tag != kRecordTypeTag) {
    TesselStat2(stat, "Uninitialized tool_bitmap_t item passed to SET_TOOLBAR");
    return false;
  }
  TBADDBITMAP add;
  int count = strip.image_count;
  HBITMAP loaded;
  if (standard_strip_size(strip.id) > 0) {
    add.standard = true;
    add.id = static_cast<UINT>(strip.id);
    count = standard_strip_size(strip.id);
  } else if (strip.id == -1) {
    if (strip.bitmap == kNoToolBitmap || strip.bitmap == 0) {
      TesselStat2(stat, "No bitmap specified for SET_TOOL_BITMAP_ITEM");
      return false;
    }
    add.bitmap = HBITMAP{strip.bitmap};
  } else {
    loaded = LoadBitmapA(true, strip.id);
    add.bitmap = loaded;
  }
  const LRESULT first = SendMessageA(bar.control, TB_ADDBITMAP, static_cast<WPARAM>(std::max(count, 0)),
                                     reinterpret_cast<LPARAM>(&add));
  if (loaded) DeleteObject(loaded);  // the toolbar holds its own reference to the pictures
  if (first < 0) {
    TesselStat(stat, "Unable to add bitmap to the toolbar");
    return false;
  }
  strip.first_index = static_cast<std::int32_t>(first);
  return true;
}

bool c_set_toolbar_item(ToolbarData& bar, int index, const ToolbarItem& item, int first_index) {
  if (index < 1 || index > static_cast<int>(bar.buttons.size())) return false;
  TBBUTTON& b = bar.buttons[static_cast<std::size_t>(index - 1)];
  b.iBitmap = first_index + item.image;
  b.idCommand = item.command;
  b.fsStyle = static_cast<std::uint8_t>(item.style);
  b.fsState = static_cast<std::uint8_t>(item.state);
  return true;
}

bool c_finish_toolbar(ToolbarData& bar, int count, int* stat) {
  InitStat(stat);
  const int n = std::clamp(count, 0, static_cast<int>(bar.buttons.size()));
  bool ok = true;
  if (SendMessageA(bar.control, TB_ADDBUTTONS, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(bar.buttons.data())) == 0) {
    TesselStat(stat, "Unable to add buttons to the toolbar");
    ok = false;
  }
  SendMessageA(bar.control, TB_AUTOSIZE, 0, 0);
  RECT c;
  GetClientRect(bar.control, c);
  bar.height = c.bottom - c.top;
  relayout(bar.owner);
  return ok;
}

bool c_update_toolbar_item(const ToolbarItem& item, HWND window, int state) {
  const ToolbarData* t = find_toolbar(owner_of(window));
  if (t == nullptr) return false;
  const WPARAM command = static_cast<WPARAM>(item.command);
  const auto on = [&](int bit) { return MAKELPARAM((state & bit) ? 1 : 0, 0); };
  bool ok = SendMessageA(t->control, TB_ENABLEBUTTON, command, on(TBSTATE_ENABLED)) != 0;
  ok = SendMessageA(t->control, TB_HIDEBUTTON, command, on(TBSTATE_HIDDEN)) != 0 && ok;
  ok = SendMessageA(t->control, TB_CHECKBUTTON, command, on(TBSTATE_CHECKED)) != 0 && ok;
  return ok;
}

void c_remove_toolbar(HWND window) {
  const HWND owner = owner_of(window);
  if (destroy(owner)) relayout(owner);
}

ToolbarData* find_toolbar(HWND window) {
  auto it = bars().find(window.id);
  if (it == bars().end() || !IsWindow(it->second.control)) return nullptr;
  return &it->second;
}

int toolbar_height(HWND window) {
  const ToolbarData* t = find_toolbar(window);
  return t ? t->height : 0;
}

int toolbar_count() { return static_cast<int>(bars().size()); }

std::intptr_t toolbar_notify(HWND window, std::intptr_t l) {
  auto* info = reinterpret_cast<NMTTDISPINFO*>(l);
  if (info == nullptr || info->hdr.code != TTN_NEEDTEXT) return 0;
  const ToolbarData* t = find_toolbar(window);
  if (t == nullptr) return 0;
  for (const ToolbarItem& item : t->items)
    if (static_cast<std::uintptr_t>(static_cast<std::uint32_t>(item.command)) == info->hdr.idFrom) {
      info->text = std::string(item.tooltip.rtrim());
      break;
    }
  return 0;
}

void size_toolbar(HWND window) {
  ToolbarData* t = find_toolbar(window);
  if (t == nullptr) return;
  SendMessageA(t->control, TB_AUTOSIZE, 0, 0);
  RECT c;
  GetClientRect(t->control, c);
  t->height = c.bottom - c.top;
}

void forward_to_toolbar(HWND window, unsigned message, std::uintptr_t w, std::intptr_t l) {
  if (const ToolbarData* t = find_toolbar(window)) SendMessageA(t->control, message, w, l);
}

void forget_toolbar(HWND window) { bars().erase(window.id); }

void reset_toolbars() { bars().clear(); }

namespace {
// Its height above a window's drawing area (window_record.hpp).
[[maybe_unused]] const bool kAreaHooks = (window_area_hooks().toolbar_height = toolbar_height, true);
}  // namespace

}  // namespace vk::ts
