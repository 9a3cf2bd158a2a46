#include "toolkit/windows/window_operations.hpp"

#include <algorithm>
#include <cmath>

#include "base/text.hpp"
#include "platform/host.hpp"
#include "toolkit/windows/autopaint.hpp"
#include "toolkit/windows/bitmaps.hpp"
#include "toolkit/windows/dialog.hpp"
#include "toolkit/windows/errors.hpp"
#include "toolkit/windows/input_line.hpp"
#include "toolkit/windows/marking.hpp"
#include "toolkit/windows/menus.hpp"
#include "toolkit/windows/scroll_file.hpp"
#include "toolkit/windows/status_bar.hpp"
#include "toolkit/windows/toolbar.hpp"
#include "toolkit/windows/window_procedure.hpp"

namespace vk::ts {

using namespace vk::win;

namespace {

int g_highest_class = -1;  // the highest "TESSEL_CLASS%i" registered
int g_fix_calls = 0;

int trunc_int(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}

void font_metrics(std::uint32_t font, int& char_width, int& line_height, std::uint32_t& flags) {
  HDC dc = GetDC({});
  HGDIOBJ old = SelectObject(dc, HGDIOBJ{font});
  TEXTMETRIC tm;
  if (GetTextMetricsA(dc, tm)) {
    char_width = tm.tmAveCharWidth;
    line_height = tm.tmHeight + tm.tmExternalLeading;
    if (tm.tmPitchAndFamily & TMPF_FIXED_PITCH) flags |= 0x40;
    else flags &= ~0x40u;
  }
  if (old) SelectObject(dc, old);
  ReleaseDC({}, dc);
}

}  // namespace

WindowData* c_set_window_data(HWND window, const WindowDataArgs& a, int* stat) {
  WindowData* r = NewWindowData(window, stat);
  if (r == nullptr) return nullptr;
  r->paint_procedure = a.paint_procedure;
  r->paint_code = a.paint_code ? *a.paint_code : (a.paint_procedure ? 1 : 0);
  r->close_procedure = a.close_procedure;
  if (a.scroll_file && !a.scroll_file->empty()) {
    std::string name(rtrim(*a.scroll_file));
    r->scroll.name = host_path(name);
  }
  const std::uint32_t brush = a.background_brush.value_or(0);
  if (brush == 0) {
    r->background_colour = 0xFFFFFF;
  } else {
    LOGBRUSH lb;
    if (GetObjectType(HGDIOBJ{brush}) != OBJ_BRUSH || !GetLogBrush(HGDIOBJ{brush}, lb)) {
      if (self_diagnose() != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        TesselStat(stat, "Brush parameter to create_window... is invalid");
      }
    } else {
      r->background_colour = lb.lbColor;
      r->background_brush = brush;
    }
  }
  r->text_colour = a.text_colour ? *a.text_colour : GetSysColor(COLOR_WINDOWTEXT);
  if (a.bitmap != 0) {
    SetWindowBitmap(*r, a.bitmap);
  } else {
    if (a.font != 0) {
      r->font = a.font;
    } else {
      LOGFONT lf;
      lf.lfHeight = system_values().system_font_height;
      lf.lfWeight = 400;
      lf.lfPitchAndFamily = 2 | 0x20;  // VARIABLE_PITCH | FF_SWISS
      lf.lfFaceName = "Courier New";
      r->font = CreateFontIndirectA(lf).id;
    }
    font_metrics(r->font, r->char_width, r->line_height, r->scroll.flags);
  }
  if (a.title) {
    std::string t = *a.title;
    if (t.size() > 128) t.resize(128);
    if (a.status_bar.value_or(false)) {
      r->status_bar = true;
      set_main_window(*r, t);
    } else if (main_window_record() == nullptr) {
      set_main_window(*r, t);
    }
  }
  if (a.scroll_procedure) r->scroll_procedure = a.scroll_procedure;
  if (a.window_procedure) r->window_procedure = a.window_procedure;
  // A text window's file (a scratch file when it has no name) is made now.
  if (r->paint_code & 0x800) {
    CreateScrollFile(stat, r->scroll);
    CloseAFile(stat, r->scroll);
  }
  if (r->status_bar) InitStatusBar(window);
  return r;
}

namespace {
bool register_one(const std::string& name, std::uint32_t icon, std::uint32_t cursor, std::uint32_t brush) {
  WNDCLASS c;
  c.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_BYTEALIGNCLIENT | CS_BYTEALIGNWINDOW;
  c.lpfnWndProc = TesselProc;
  c.hIcon = HICON{icon};
  c.hCursor = HCURSOR{cursor};
  c.hbrBackground = HGDIOBJ{brush};
  c.lpszClassName = name;
  return RegisterClassA(c) != 0;
}
}  // namespace

bool register_main_class(std::string_view class_name, std::uint32_t icon, std::uint32_t cursor,
                         std::uint32_t background_brush, int* stat) {
  const std::string name(class_name);
  bool ok = GetClassInfoA(name, nullptr) || register_one(name, icon, cursor, background_brush);
  if (!ok) TesselStat(stat, "Unable to register the main class");
  InitTSSystem();
  return ok;
}

bool register_class(std::string& class_name, std::uint32_t icon, std::uint32_t cursor,
                    std::uint32_t background_brush, int* stat) {
  std::string name(rtrim(class_name));
  if (!name.empty() && GetClassInfoA(name, nullptr)) return true;
  if (name.empty()) {
    for (int i = 0; i <= g_highest_class + 1; ++i) {
      const std::string candidate = "TESSEL_CLASS" + std::to_string(i);
      if (!GetClassInfoA(candidate, nullptr)) {
        name = candidate;
        g_highest_class = std::max(g_highest_class, i);
        break;
      }
    }
  }
  if (!register_one(name, icon, cursor, background_brush)) {
    TesselStat(stat, "Unable to register class");
    return false;
  }
  class_name = name;
  return true;
}

void c_redefine_window(HWND window, const RedefineArgs& a, int* stat) {
  InitStat(stat);
  WindowData* r = FindWindowData(window);
  if (r == nullptr) {
    if (!IsWindow(window)) {
      TesselStat2(stat, "Invalid window argument in REDEFINE_WINDOW");
      return;
    }
    r = NewWindowData(window, stat);
  }
  if (a.title) SetWindowTextA(window, *a.title);
  if (a.paint_code) r->paint_code = *a.paint_code;
  if (a.text_colour) r->text_colour = *a.text_colour;
  if (a.scroll_procedure) r->scroll_procedure = a.scroll_procedure;
  if (a.window_procedure) r->window_procedure = a.window_procedure;
  if (a.bitmap) SetWindowBitmap(*r, *a.bitmap);
  if (a.font) {
    r->font = *a.font;
    font_metrics(r->font, r->char_width, r->line_height, r->scroll.flags);
  }
  if (a.background_brush) {
    LOGBRUSH lb;
    if (GetLogBrush(HGDIOBJ{*a.background_brush}, lb)) r->background_colour = lb.lbColor;
    r->background_brush = *a.background_brush;
    SetClassBackground(window, HGDIOBJ{*a.background_brush});
  }
  if (a.paint_procedure) {
    r->paint_procedure = a.paint_procedure;
    if (!a.paint_code) r->paint_code = 1;
  }
  if (a.menu && !SetMenu(window, HMENU{*a.menu})) TesselStat(stat, "Unable to replace the window menu");
  if (a.drop_scroll_procedure.value_or(false)) r->scroll_procedure = nullptr;
  if (a.drop_window_procedure.value_or(false)) r->window_procedure = nullptr;
  if (a.drop_paint_procedure.value_or(false)) r->paint_procedure = nullptr;
  if (a.x || a.y || a.width || a.height || a.pixel_x || a.pixel_y || a.pixel_width || a.pixel_height) {
    const RECT sc = system_values().screen;
    RECT w;
    GetWindowRect(window, w);
    const int sw = sc.right - sc.left, sh = sc.bottom - sc.top;
    const int x = a.pixel_x ? *a.pixel_x : a.x ? sc.left + trunc_int(static_cast<double>(*a.x) * sw) : w.left;
    const int y = a.pixel_y ? *a.pixel_y : a.y ? sc.top + trunc_int(static_cast<double>(*a.y) * sh) : w.top;
    const int width = a.pixel_width ? *a.pixel_width : a.width ? trunc_int(static_cast<double>(*a.width) * sw) : w.right - w.left;
    const int height = a.pixel_height ? *a.pixel_height : a.height ? trunc_int(static_cast<double>(*a.height) * sh) : w.bottom - w.top;
    MoveWindow(window, x, y, width, height, true);
  }
  if (a.show) ShowWindow(window, *a.show);
  if (a.cursor) SetClassCursor(window, HCURSOR{*a.cursor});
  if (a.repaint.value_or(true)) update_window(window, true, nullptr, nullptr);
}

WNDPROC TS_IMPORT_WINDOW(HWND window, int* stat) {
  InitStat(stat);
  if (!IsWindow(window)) {
    TesselStat2(stat, "Invalid window argument in TS_IMPORT_WINDOW");
    return {};
  }
  WindowData* r = FindWindowData(window);
  if (r == nullptr) r = NewWindowData(window, stat);
  r->flags |= 0x80;
  WNDPROC previous = SetClassProc(window, TesselProc);
  r->previous_class_procedure = previous;
  return previous;
}

void c_fix_window_size(HWND window, int width, int height) {
  RECT c, w;
  if (!GetClientRect(window, c) || !GetWindowRect(window, w)) return;
  if (c.right - c.left == width && c.bottom - c.top == height) return;
  ++g_fix_calls;
  MoveWindow(window, w.left, w.top, width + (w.right - w.left) - (c.right - c.left),
             height + (w.bottom - w.top) - (c.bottom - c.top), true);
}
int fix_window_size_calls() { return g_fix_calls; }

void reset_toolkit_lower() {
  reset_window_records([](ScrollView& v) { FinishFile(nullptr, v); });
  g_highest_class = -1;
  g_fix_calls = 0;
  set_ts_control({});
  reset_message_units();
  reset_status_bar();
  reset_window_procedure();
  reset_error_state();
  reset_drawing_state();
  reset_menus();
  reset_bitmaps();
  reset_dialogs();
  reset_input_lines();
  reset_marking();
  reset_toolbars();
}

}  // namespace vk::ts
