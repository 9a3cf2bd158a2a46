#include "toolkit/windows/window_data.hpp"
#include "base/text.hpp"
#include "toolkit/windows/bitmaps.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "platform/host.hpp"
#include "toolkit/windows/autopaint.hpp"
#include "toolkit/windows/boxes.hpp"
#include "toolkit/windows/dialog.hpp"
#include "toolkit/windows/errors.hpp"
#include "toolkit/windows/scroll_file.hpp"
#include "toolkit/windows/status_bar.hpp"
#include "toolkit/windows/window_procedure.hpp"
#include "toolkit/windows/menus.hpp"
#include "toolkit/windows/help.hpp"
#include "toolkit/windows/input_line.hpp"
#include "toolkit/windows/marking.hpp"
#include "toolkit/windows/toolbar.hpp"

namespace vk::ts {

using namespace vk::win;

namespace {

struct LowerState {
  std::vector<std::unique_ptr<std::array<WindowData, 16>>> blocks;
  WindowData* head = nullptr;
  WindowData* main = nullptr;
  std::string main_name;
  std::vector<ObjectData> objects;
  std::uint32_t signature = 0;
  std::vector<MessageUnitData> units;
  std::map<std::uint32_t, BoxData> boxes;
  std::uint32_t next_box = 1;
  bool system_ready = false;
  SystemValues system;
  int highest_class = -1;
  ControlHook control;
  int fix_calls = 0;
};
LowerState& L() {
  static LowerState s;
  return s;
}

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

// ---- boxes -------------------------------------------------------------------------------

std::uint32_t new_box(BoxData box) {
  const std::uint32_t id = L().next_box++;
  L().boxes[id] = std::move(box);
  return id;
}
BoxData* find_box(std::uint32_t id) {
  auto it = L().boxes.find(id);
  return it == L().boxes.end() ? nullptr : &it->second;
}
bool free_box(std::uint32_t id) { return L().boxes.erase(id) != 0; }

// ---- window records ----------------------------------------------------------------------

WindowData* FindWindowData(HWND window) {
  for (WindowData* r = L().head; r != nullptr; r = r->next)
    if (r->window == window.id) return r;
  return nullptr;
}

WindowData* NewWindowData(HWND window, int* stat) {
  (void)stat;
  LowerState& s = L();
  WindowData* r = FindWindowData({});
  if (r == nullptr) {
    auto block = std::make_unique<std::array<WindowData, 16>>();
    for (std::size_t i = 0; i + 1 < 16; ++i) (*block)[i].next = &(*block)[i + 1];
    (*block)[15].next = s.head;
    s.head = &(*block)[0];
    s.blocks.push_back(std::move(block));
    r = s.head;
  }
  r->window = window.id;
  return r;
}

int window_data_blocks() { return static_cast<int>(L().blocks.size()); }

WindowData* FirstWindowData() {
  for (WindowData* r = L().head; r != nullptr; r = r->next)
    if (r->window != 0) return r;
  return nullptr;
}
WindowData* NextWindowData(WindowData* record) {
  for (WindowData* r = record ? record->next : nullptr; r != nullptr; r = r->next)
    if (r->window != 0) return r;
  return nullptr;
}

void SetWindowBitmap(WindowData& r, std::uint32_t bitmap) {
  r.bitmap = bitmap;
  if (bitmap == 0) {
    r.palette = 0;
    return;
  }
  if (r.paint_code == 0) r.paint_code = 0x7000;
  SIZE size;
  if (GetBitmapSize(HGDIOBJ{bitmap}, size)) {
    r.scroll.longest_line = size.cx;
    r.scroll.line_count = size.cy;
  }
  r.scroll.flags |= 0x10;
  const ObjectData* e = FindObjectData(bitmap);
  r.palette = e ? e->data : 0;
  r.scroll.flags &= ~0x40u;
}

WindowData* c_set_window_data(HWND window, const WindowDataArgs& a, int* stat) {
  LowerState& s = L();
  WindowData* r = NewWindowData(window, stat);
  if (r == nullptr) return nullptr;
  r->paint_procedure = a.paint_procedure;
  r->paint_code = a.paint_code ? *a.paint_code : (a.paint_procedure ? 1 : 0);
  r->close_procedure = a.close_procedure;
  if (a.scroll_file && !a.scroll_file->empty()) {
    std::string name = *a.scroll_file;
    name = rtrim(name);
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
      s.main = r;
      s.main_name = t;
    } else if (s.main == nullptr) {
      s.main = r;
      s.main_name = t;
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

void DeleteWindowData(HWND window) {
  LowerState& s = L();
  WindowData* r = FindWindowData(window);
  if (r == nullptr) return;
  help_window_destroyed(window);
  forget_toolbar(window);
  while (r->first_box != 0) {
    const std::uint32_t b = r->first_box;
    if (BoxData* box = find_box(b)) release_box(*box);
    if (DeleteFromList(r->first_box, b) == 0) break;
    free_box(b);
  }
  if ((r->flags & 0x10) && r->bitmap != 0) {
    DeleteObjectData(r->bitmap);
    DeleteObject(HGDIOBJ{r->bitmap});
    r->bitmap = 0;
  }
  r->autopaint = AutopaintRecord{};
  FinishFile(nullptr, r->scroll);
  r->scroll = ScrollView{};
  if (r == s.main) return;  // readable until the program ends
  WindowData* next = r->next;
  *r = WindowData{};
  r->next = next;
}

WindowData& GetMainWindowData() {
  static WindowData empty;
  return L().main ? *L().main : (empty = WindowData{});
}
HWND get_main_hwnd() { return L().main ? HWND{L().main->window} : HWND{}; }
std::string main_window_name() { return L().main_name; }

void AppendToList(std::uint32_t& head, std::uint32_t box) {
  std::uint32_t* link = &head;
  while (*link != 0) {
    BoxData* b = find_box(*link);
    if (b == nullptr) break;
    link = &b->next;
  }
  *link = box;
  if (BoxData* b = find_box(box)) b->next = 0;
}

int DeleteFromList(std::uint32_t& head, std::uint32_t box) {
  std::uint32_t* link = &head;
  while (*link != 0) {
    if (*link == box) {
      BoxData* b = find_box(box);
      *link = b ? b->next : 0;
      return 1;
    }
    BoxData* b = find_box(*link);
    if (b == nullptr) break;
    link = &b->next;
  }
  SetLastError(0);
  TESSELERROR1("Trying to destroy a box that doesn't exist!", kInvalidArgument);
  return 0;
}

// ---- object table ------------------------------------------------------------------------

ObjectData* NewObjectData(std::uint32_t handle, int type) {
  LowerState& s = L();
  ObjectData* e = FindObjectData(0);
  if (e == nullptr) {
    const std::size_t n = s.objects.size();
    s.objects.resize(n + 20);
    e = &s.objects[n];
  }
  e->handle = handle;
  e->type = type;
  e->data = 0;
  e->signature = s.signature;
  return e;
}
ObjectData* FindObjectData(std::uint32_t handle) {
  for (ObjectData& e : L().objects)
    if (e.handle == handle) return &e;
  return nullptr;
}
void FreeObjectData(ObjectData* e) { if (e) *e = ObjectData{}; }
ObjectData* DeleteObjectData(std::uint32_t handle) {
  ObjectData* e = handle ? FindObjectData(handle) : nullptr;
  FreeObjectData(e);
  return e;
}
void SET_OBJECT_SIGNATURE(std::uint32_t value) { L().signature = value; }
int GET_OBJECT_COUNT() {
  int n = 0;
  for (const ObjectData& e : L().objects) n += e.handle != 0;
  return n;
}
int c_get_object_data(std::uint32_t* words, int max) {
  int n = 0;
  for (const ObjectData& e : L().objects) {
    if (e.handle == 0) continue;
    if (n >= max) break;
    words[4 * n] = e.handle;
    words[4 * n + 1] = static_cast<std::uint32_t>(e.type);
    words[4 * n + 2] = e.data;
    words[4 * n + 3] = e.signature;
    ++n;
  }
  return n;
}
int object_table_entries() { return static_cast<int>(L().objects.size()); }

// ---- message units -----------------------------------------------------------------------

MessageUnitData* NewMessageUnitData(int unit) {
  LowerState& s = L();
  if (s.units.size() >= 64) {
    TESSELERROR("Maximum number of Message Box Units exceeded");
    return nullptr;
  }
  if (s.units.capacity() < 64) s.units.reserve(64);
  s.units.push_back(MessageUnitData{unit, 0, {}});
  return &s.units.back();
}
MessageUnitData* FindMessageUnitData(int unit) {
  for (MessageUnitData& m : L().units)
    if (m.unit == unit) return &m;
  return nullptr;
}
MessageUnitData* DeleteMessageUnitData(int unit) {
  MessageUnitData* m = FindMessageUnitData(unit);
  if (m) m->unit = 0;
  return m;
}

namespace {
ScrollView* find_unit(int unit, HWND* window, std::uint32_t* box, bool input) {
  if (window) *window = {};
  if (box) *box = 0;
  for (WindowData* r = FirstWindowData(); r; r = NextWindowData(r)) {
    if ((input ? r->scroll.input_unit : r->scroll.output_unit) == unit) {
      if (window) *window = HWND{r->window};
      return &r->scroll;
    }
    for (std::uint32_t b = r->first_box; b != 0;) {
      BoxData* bd = find_box(b);
      if (bd == nullptr) break;
      if ((input ? bd->scroll.input_unit : bd->scroll.output_unit) == unit) {
        if (box) *box = b;
        return &bd->scroll;
      }
      b = bd->next;
    }
  }
  return nullptr;
}
}  // namespace
ScrollView* FindScrollInputUnit(int unit, HWND* window, std::uint32_t* box) { return find_unit(unit, window, box, true); }
ScrollView* FindScrollOutputUnit(int unit, HWND* window, std::uint32_t* box) { return find_unit(unit, window, box, false); }

// ---- system values and classes ---------------------------------------------------------

void InitTSSystem() {
  LowerState& s = L();
  if (s.system_ready) return;
  s.system_ready = true;
  SystemValues& v = s.system;
  HDC dc = GetDC({});
  v.need_palette = (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) && GetDeviceCaps(dc, SIZEPALETTE) != 0;
  v.log_pixels_x = GetDeviceCaps(dc, LOGPIXELSX);
  v.log_pixels_y = GetDeviceCaps(dc, LOGPIXELSY);
  v.screen = RECT{0, 0, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm;
  GetTextMetricsA(dc, tm);
  v.system_font_height = tm.tmHeight;
  v.mm_pixels_x = static_cast<float>(v.log_pixels_x * 0.03937007874015748f);
  v.mm_pixels_y = static_cast<float>(v.log_pixels_y * 0.03937007874015748f);
  v.base_unit_x = tm.tmAveCharWidth;
  v.base_unit_y = tm.tmHeight;
  ReleaseDC({}, dc);
}

const SystemValues& system_values() {
  InitTSSystem();
  return L().system;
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
  LowerState& s = L();
  std::string name = class_name;
  name = rtrim(name);
  if (!name.empty() && GetClassInfoA(name, nullptr)) return true;
  if (name.empty()) {
    for (int i = 0; i <= s.highest_class + 1; ++i) {
      const std::string candidate = "TESSEL_CLASS" + std::to_string(i);
      if (!GetClassInfoA(candidate, nullptr)) {
        name = candidate;
        s.highest_class = std::max(s.highest_class, i);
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
  ++L().fix_calls;
  MoveWindow(window, w.left, w.top, width + (w.right - w.left) - (c.right - c.left),
             height + (w.bottom - w.top) - (c.bottom - c.top), true);
}
int fix_window_size_calls() { return L().fix_calls; }

bool destroy_window(HWND window, int* stat) {
  InitStat(stat);
  if (window.id == 0 || window.id == 0xFFFFFFFFu) return true;
  SendMessageA(window, WM_CLOSE, 0, 0);
  return true;
}

bool update_window(HWND window, bool erase, const RECT* rect, int* stat) {
  InitStat(stat);
  if (!InvalidateRect(window, rect, erase) || !UpdateWindow(window)) {
    TesselStat(stat, "Unable to UPDATE_WINDOW");
    return false;
  }
  return true;
}

bool window_exists(HWND window) { return window.id != 0 && (FindWindowData(window) != nullptr || IsWindow(window)); }
bool box_exists(std::uint32_t box) {
  const BoxData* b = find_box(box);
  return b != nullptr && b->type_tag == kRecordTypeTag;
}
bool menu_exists(std::uint32_t menu) { return IsMenu(HMENU{menu}); }
int get_windows_instance() { return 1; }

// ---- the window procedure ---------------------------------------------------------------------

void set_ts_control(ControlHook hook) { L().control = std::move(hook); }
bool ts_control(int code, HWND window, std::uintptr_t w, std::intptr_t l) {
  return L().control ? L().control(code, window, w, l) : false;
}

void reset_toolkit_lower() {
  LowerState& s = L();
  for (auto& [id, box] : s.boxes) FinishFile(nullptr, box.scroll);
  for (WindowData* r = s.head; r != nullptr; r = r->next) FinishFile(nullptr, r->scroll);
  s = LowerState{};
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
