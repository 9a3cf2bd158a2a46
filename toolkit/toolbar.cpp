#include "toolkit/toolbar.hpp"

#include <algorithm>
#include <vector>

#include "base/fortran.hpp"
#include "toolkit/tessel.hpp"
#include "toolkit/windows/autopaint.hpp"
#include "toolkit/windows/bitmaps.hpp"
#include "toolkit/windows/window_procedure.hpp"

namespace vk::tessel {

using namespace vk::win;

namespace {

struct ToolbarModule {
  bool made = false;
  std::array<ToolBitmap, 4> standard;
};
ToolbarModule& T() {
  static ToolbarModule t;
  return t;
}

// A call of the lower layer with a status word of its own: the caller's
// keeps the first failure of the whole operation.
struct FirstFailure {
  explicit FirstFailure(int* stat) : caller(stat) {}
  int* word() { return caller ? (local = 0, &local) : nullptr; }
  void keep() {
    if (caller && *caller == 0) *caller = local;
  }
  int* caller;
  int local = 0;
};

// How many pictures the strip holds.
int strip_size(const ToolBitmap& s) {
  const int standard = ts::standard_strip_size(s.id);
  return standard > 0 ? standard : s.image_count;
}

}  // namespace

void set_tool_bitmap_item(ToolBitmap& item, const ToolBitmapArgs& a, int* stat) {
  initialize_tessel();
  ts::InitStat(stat);
  item.type_tag = ts::kRecordTypeTag;
  item.first_index = -1;
  item.id = -1;
  item.bitmap = ts::kNoToolBitmap;
  item.image_count = a.image_count.value_or(1);
  const int sources = int{a.resource.has_value()} + int{a.id.has_value()} + int{a.bitmap.has_value()};
  if (sources != 1) {
    // Nothing is loaded for a record that is refused.
    tessel_error2(stat, "You must specify exactly one of id, bitmap, or resource to SET_TOOL_BITMAP_ITEM");
    return;
  }
  if (a.resource) {
    ts::LoadBitmapArgs load;
    load.resource_name = *a.resource;
    item.bitmap = ts::load_bitmap(load, stat);
  } else if (a.id) {
    item.id = *a.id;
  } else {
    item.bitmap = *a.bitmap;
  }
}

void set_toolbar_item(ToolbarItem& item, const ToolbarItemArgs& a, int* stat) {
  initialize_tessel();
  ts::InitStat(stat);
  item.type_tag = ts::kRecordTypeTag;
  ensure_windows_bitmaps();
  item.tool_bitmap = a.tool_bitmap;
  item.image = a.image ? *a.image - 1 : 0;
  item.command = a.command.value_or(0);
  item.style = a.style.value_or(0);
  item.state = a.state.value_or(TBSTATE_ENABLED);
  item.tooltip = a.tooltip.value_or("");
}

void set_toolbar(std::span<ToolbarItem> items, const ToolbarArgs& a, int* stat) {
  ts::InitStat(stat);
  FirstFailure f(stat);
  // Each strip is added afresh to the new toolbar.
  for (ToolbarItem& e : items)
    if (e.type_tag == ts::kRecordTypeTag && e.tool_bitmap) e.tool_bitmap->first_index = -1;
  ts::ToolbarData* bar = ts::c_start_toolbar(a.window, items, a.bitmap_size, a.button_size, f.word());
  f.keep();
  if (bar == nullptr) return;
  std::vector<const ToolBitmap*> failed;
  const int n = static_cast<int>(items.size());
  for (int e = 1; e <= n; ++e) {
    ToolbarItem& item = items[static_cast<std::size_t>(e - 1)];
    if (item.type_tag != ts::kRecordTypeTag) {
      tessel_error2(f.word(), "Toolbar item" + fio::i(e, 4) + " passed to SET_TOOLBAR was never initialized by SET_TOOLBAR_ITEM");
      f.keep();
      ToolbarItem hidden;
      hidden.image = -1;
      hidden.state = TBSTATE_HIDDEN;
      ts::c_set_toolbar_item(*bar, e, hidden, 0);
      continue;
    }
    ToolbarItem shown = item;
    int first = 0;
    if (ToolBitmap* s = item.tool_bitmap) {
      if (s->first_index == -1 && std::find(failed.begin(), failed.end(), s) == failed.end()) {
        if (!ts::c_set_tool_bitmap(*s, *bar, f.word())) failed.push_back(s);
        f.keep();
      }
      // A strip that is not on the toolbar, or a picture beyond it, shows
      // none rather than a neighbouring strip's.
      if (s->first_index < 0 || item.image < 0 || item.image >= strip_size(*s)) shown.image = -1;
      else first = s->first_index;
    }
    item.position = e;
    ts::c_set_toolbar_item(*bar, e, shown, first);
  }
  ts::c_finish_toolbar(*bar, n, f.word());
  f.keep();
  if (a.update.value_or(true)) ts::update_window(bar->owner);
}

void update_toolbar_item(ToolbarItem& item, HWND window, std::optional<int> state, std::optional<std::string> tooltip,
                         int* stat) {
  ts::InitStat(stat);
  if (item.type_tag != ts::kRecordTypeTag) {
    tessel_error2(stat, "Toolbar item passed to UPDATE_TOOLBAR_ITEM was never initialized by SET_TOOLBAR_ITEM");
    return;
  }
  if (state) {
    ts::c_update_toolbar_item(item, window, *state);
    item.state = *state;
  }
  if (tooltip) item.tooltip = *tooltip;
}

void ensure_windows_bitmaps() {
  ToolbarModule& t = T();
  if (t.made) return;
  t.made = true;
  const std::array<std::pair<int, int>, 4> strips{{{IDB_STD_LARGE_COLOR, 15}, {IDB_VIEW_LARGE_COLOR, 12},
                                                  {IDB_STD_SMALL_COLOR, 15}, {IDB_VIEW_SMALL_COLOR, 12}}};
  for (std::size_t k = 0; k < strips.size(); ++k) {
    ToolBitmapArgs a;
    a.id = static_cast<int>(strips[k].first);
    a.image_count = strips[k].second;
    set_tool_bitmap_item(t.standard[k], a);
  }
}

std::array<ToolBitmap, 4>& standard_tool_bitmaps() { return T().standard; }

void window_toolbar_step(HWND window, const std::optional<std::span<ToolbarItem>>& items, int* stat) {
  if (!items || items->empty()) return;  // an empty list makes no toolbar
  FirstFailure f(stat);
  ToolbarArgs a;
  a.window = window;
  a.update = false;
  set_toolbar(*items, a, f.word());
  f.keep();
}

void reset_toolbar_module() { T() = ToolbarModule{}; }

}  // namespace vk::tessel
