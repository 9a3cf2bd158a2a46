#include "toolkit/tessel_windows.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "toolkit/tessel.hpp"
#include "toolkit/windows/boxes.hpp"
#include "toolkit/windows/status_bar.hpp"
#include "toolkit/windows/text_windows.hpp"
#include "toolkit/windows/window_procedure.hpp"

namespace vk::tessel {

using namespace vk::win;

namespace {

struct WindowsState {
  std::vector<StatusItem> main_items;
  HWND debug_window;
};
WindowsState& W() {
  static WindowsState s;
  return s;
}

float portion(const std::optional<float>& p) { return p ? std::clamp(*p, 0.0f, 1.0f) : -1.0f; }

ts::BoxArgs box_args(const BoxDefinition& d) {
  ts::BoxArgs b;
  b.paint_code = d.paint_code.value_or(-1);
  b.scroll_file = d.scroll_file.value_or("");
  b.x = portion(d.x);
  b.y = portion(d.y);
  b.width = portion(d.width);
  b.height = portion(d.height);
  b.pixel_x = d.pixel_x.value_or(-1);
  b.pixel_y = d.pixel_y.value_or(-1);
  b.pixel_width = d.pixel_width.value_or(-1);
  b.pixel_height = d.pixel_height.value_or(-1);
  b.background_brush = d.background_brush ? static_cast<std::int64_t>(*d.background_brush) : -1;
  b.text_colour = d.text_colour ? static_cast<std::int64_t>(*d.text_colour) : -1;
  b.font = d.font ? static_cast<std::int64_t>(*d.font) : -1;
  b.border = d.border ? static_cast<std::int64_t>(*d.border) : -1;
  b.paint_procedure = d.paint_procedure;
  b.scroll_procedure = d.scroll_procedure;
  b.bitmap = d.bitmap.value_or(0);
  return b;
}

}  // namespace

// ---- boxes -----------------------------------------------------------------------------------

std::uint32_t define_box(HWND window, const BoxDefinition& d, int* stat) {
  ts::InitStat(stat);
  if (d.unit) {
    // Boxes bound to file channels do not exist on this platform.
    tessel_error2(stat, "UNIT specifiers are not allowed in this version of Tessel");
    return 0;
  }
  const HWND w = window ? window : ts::get_main_hwnd();
  ts::BoxArgs b = box_args(d);
  if (!d.paint_code && d.scroll_file) b.paint_code = 0x6800;
  return ts::c_define_box(w, b, stat);
}

void redefine_box(std::uint32_t box, const BoxDefinition& d, int* stat) {
  ts::InitStat(stat);
  ts::BoxArgs b = box_args(d);
  if (d.unit) {
    tessel_error2(stat, "UNIT specifiers are not allowed in this version of Tessel");
    b.unit = *d.unit;
  }
  ts::c_redefine_box(box, b, d.no_paint_procedure.value_or(false), d.no_scroll_procedure.value_or(false), stat);
}

void destroy_box(std::uint32_t& box, int* stat) {
  ts::InitStat(stat);
  ts::c_destroy_box(box, stat);
}

// ---- status bar items --------------------------------------------------------------------------

void set_status_item(StatusItem& item, std::optional<int> kind, std::optional<float> width,
                     std::optional<std::string> text) {
  initialize_tessel();
  if (item.type_tag != ts::kRecordTypeTag) {
    item.type_tag = ts::kRecordTypeTag;
    item.kind = 0;
    item.text.clear();
    item.width = 0;
  }
  if (kind) item.kind = *kind;
  if (text) item.text = text->substr(0, std::min<std::size_t>(text->size(), 256));
  if (width) item.width = *width;
}

void set_status_bar(std::span<const StatusItem> items, std::optional<bool> update, std::optional<std::uint32_t> font,
                    HWND window, int* stat) {
  ts::InitStat(stat);
  if (font) ts::c_set_status_font(*font, window);
  int field = 0;
  for (const StatusItem& item : items) {
    if (item.kind == 0) continue;
    ts::c_set_status_bar(item.width, item.kind, item.text, field, 0, stat);
    ++field;
  }
  const HWND w = window ? window : ts::get_main_hwnd();
  if (!window || w == ts::get_main_hwnd()) W().main_items.assign(items.begin(), items.end());
  if (update.value_or(true)) ts::update_status_bar(window, stat);
}

std::vector<StatusItem>& main_status_items() { return W().main_items; }

// ---- the main window's steps -------------------------------------------------------------------

bool main_box_mode(const WindowArgs& a) {
  return a.paint_code ? (*a.paint_code & 0x6000) != 0 : a.scroll_file.has_value();
}

WindowArgs main_window_content(const WindowArgs& a) {
  if (!main_box_mode(a)) return a;
  WindowArgs data = a;
  data.paint_procedure = nullptr;
  data.paint_code = 0;
  data.scroll_file.reset();
  data.scroll_procedure = nullptr;
  data.bitmap.reset();
  return data;
}

void main_status_step(HWND window, const WindowArgs& a, int* stat) {
  if (!a.status_items) return;
  set_status_bar(*a.status_items, false, {}, window, stat);
  W().main_items = *a.status_items;  // the window is not yet known as the main one
}

void main_box_step(HWND window, const WindowArgs& a, int* stat) {
  if (!main_box_mode(a)) return;
  BoxDefinition d;
  d.paint_code = a.paint_code;
  d.scroll_file = a.scroll_file;
  d.x = 0;
  d.y = 0;
  d.width = 1;
  d.height = 1;
  d.background_brush = a.background_brush;
  d.text_colour = a.text_colour;
  d.font = a.font;
  d.border = 0;
  d.paint_procedure = a.paint_procedure;
  d.scroll_procedure = a.scroll_procedure;
  d.bitmap = a.bitmap;
  define_box(window, d, stat);
}

// ---- debug messages ----------------------------------------------------------------------------

void ts_write_debug(std::string_view text, std::string_view pause) {
  WindowsState& s = W();
  if (!IsWindow(s.debug_window)) {
    WindowArgs a;
    a.title = "Tessel messages";
    a.x = 0.01f;
    a.y = 0.5f;
    a.width = 0.98f;
    a.height = 0.43f;
    a.paint_code = 0x6800;
    s.debug_window = create_window(a, nullptr);
  }
  if (IsWindow(s.debug_window)) {
    std::size_t from = 0;
    for (std::size_t lf; (lf = text.find('\n', from)) != std::string_view::npos; from = lf + 1)
      ts::write_scroll_line(s.debug_window, 0, text.substr(from, lf - from));
    std::string rest(rtrim(text.substr(from)));
    ts::write_scroll_line(s.debug_window, 0, rest);
  }
  if (!pause.empty() && (pause[0] == 'Y' || pause[0] == 'y')) {
    if (!ts::process_messages()) exit();
  }
}

}  // namespace vk::tessel
