/*
 * Holds the toolkit's state in one RecordState: window records chained through blocks of 16, boxes
 * in a map by id, drawing objects in a growing vector, and the screen values. A zero handle marks
 * a free window record or object entry, so the look-up that finds a handle also finds room for a
 * new one when it is given zero. Window records keep their address until the reset, but object
 * entries may move when their table grows. The screen values are measured once, on first use, and
 * other modules plug in through the area hooks.
 */
#include "toolkit/windows/window_record.hpp"

#include <array>
#include <map>
#include <memory>

#include "toolkit/windows/errors.hpp"

namespace vk::ts {

using namespace vk::win;

namespace {

struct RecordState {
  // Held by pointer, so that growth of the vector moves the pointers and not the records that the
  // chain links to.
  std::vector<std::unique_ptr<std::array<WindowData, 16>>> blocks;
  WindowData* head = nullptr;
  WindowData* main = nullptr;
  std::string main_name;
  std::vector<ObjectData> objects;
  std::uint32_t signature = 0;
  std::map<std::uint32_t, BoxData> boxes;
  // Counts up from 1 and does not step back when a box is freed, so a stale id does not find a
  // newer box.
  std::uint32_t next_box = 1;
  bool system_ready = false;
  SystemValues system;
};
// Built on the first call, so it is ready even when another source file's static initialiser calls
// in.
RecordState& R() {
  static RecordState s;
  return s;
}

}  // namespace

// ---- boxes -------------------------------------------------------------------------------

std::uint32_t new_box(BoxData box) {
  const std::uint32_t id = R().next_box++;
  R().boxes[id] = std::move(box);
  return id;
}
BoxData* find_box(std::uint32_t id) {
  auto it = R().boxes.find(id);
  return it == R().boxes.end() ? nullptr : &it->second;
}
bool free_box(std::uint32_t id) { return R().boxes.erase(id) != 0; }

// ---- window records ----------------------------------------------------------------------

WindowData* FindWindowData(HWND window) {
  for (WindowData* r = R().head; r != nullptr; r = r->next)
    if (r->window == window.id) return r;
  return nullptr;
}

// Does not look for a record the window already has: the null handle makes FindWindowData return
// the first free one.
WindowData* NewWindowData(HWND window, int* stat) {
  (void)stat;
  RecordState& s = R();
  WindowData* r = FindWindowData({});
  if (r == nullptr) {
    auto block = std::make_unique<std::array<WindowData, 16>>();
    // Links slot 0 to 1 and so on up to 15, whose next is the old head, so the new block goes in
    // front and its first record is taken.
    for (std::size_t i = 0; i + 1 < 16; ++i) (*block)[i].next = &(*block)[i + 1];
    (*block)[15].next = s.head;
    s.head = &(*block)[0];
    s.blocks.push_back(std::move(block));
    r = s.head;
  }
  r->window = window.id;
  return r;
}

int window_data_blocks() { return static_cast<int>(R().blocks.size()); }

WindowData* FirstWindowData() {
  for (WindowData* r = R().head; r != nullptr; r = r->next)
    if (r->window != 0) return r;
  return nullptr;
}
WindowData* NextWindowData(WindowData* record) {
  for (WindowData* r = record ? record->next : nullptr; r != nullptr; r = r->next)
    if (r->window != 0) return r;
  return nullptr;
}

void FreeWindowData(WindowData& r) {
  // The slot also keeps its window handle, so it still matches look-ups and is not given to
  // another window.
  if (&r == R().main) return;  // readable until the program ends
  // Saved first, because clearing the record would cut off the rest of the chain.
  WindowData* next = r.next;
  r = WindowData{};
  r.next = next;
}

void SetWindowBitmap(WindowData& r, std::uint32_t bitmap) {
  r.bitmap = bitmap;
  // Removing the bitmap leaves the paint code, extents and scroll flags as they were.
  if (bitmap == 0) {
    r.palette = 0;
    return;
  }
  if (r.paint_code == 0) r.paint_code = 0x7000;
  SIZE size;
  // Extents are in pixels here: a 640 by 480 bitmap gives longest_line 640 and line_count 480. On
  // failure the old extents stay.
  if (GetBitmapSize(HGDIOBJ{bitmap}, size)) {
    r.scroll.longest_line = size.cx;
    r.scroll.line_count = size.cy;
  }
  r.scroll.flags |= 0x10;
  const ObjectData* e = FindObjectData(bitmap);
  r.palette = e ? e->data : 0;
  r.scroll.flags &= ~0x40u;
}

WindowData& GetMainWindowData() {
  static WindowData empty;
  return R().main ? *R().main : (empty = WindowData{});
}
WindowData* main_window_record() { return R().main; }
void set_main_window(WindowData& record, std::string name) {
  R().main = &record;
  R().main_name = std::move(name);
}
HWND get_main_hwnd() { return R().main ? HWND{R().main->window} : HWND{}; }
std::string main_window_name() { return R().main_name; }

// ---- object table ------------------------------------------------------------------------

ObjectData* NewObjectData(std::uint32_t handle, int type) {
  RecordState& s = R();
  ObjectData* e = FindObjectData(0);
  if (e == nullptr) {
    const std::size_t n = s.objects.size();
    // With 20 entries in use, the table becomes 40 long and entry 20 is taken. The resize may move
    // the entries, so ObjectData pointers fetched earlier must not be kept across this call.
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
  for (ObjectData& e : R().objects)
    if (e.handle == handle) return &e;
  return nullptr;
}
void FreeObjectData(ObjectData* e) { if (e) *e = ObjectData{}; }
ObjectData* DeleteObjectData(std::uint32_t handle) {
  // Zero is kept out because it would match a free entry. The entry returned is already cleared,
  // so it only tells that the handle was there.
  ObjectData* e = handle ? FindObjectData(handle) : nullptr;
  FreeObjectData(e);
  return e;
}
void SET_OBJECT_SIGNATURE(std::uint32_t value) { R().signature = value; }
int GET_OBJECT_COUNT() {
  int n = 0;
  for (const ObjectData& e : R().objects) n += e.handle != 0;
  return n;
}
// Packs four words per used entry, so `words` needs room for 4 * max; the second object fills
// words 4 to 7.
int c_get_object_data(std::uint32_t* words, int max) {
  int n = 0;
  for (const ObjectData& e : R().objects) {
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
int object_table_entries() { return static_cast<int>(R().objects.size()); }

// ---- what other modules keep of a window ------------------------------------------------

WindowAreaHooks& window_area_hooks() {
  static WindowAreaHooks h;
  return h;
}
int window_toolbar_height(HWND window) {
  const WindowAreaHooks& h = window_area_hooks();
  return h.toolbar_height ? h.toolbar_height(window) : 0;
}
int window_status_bar_height(HWND window) {
  const WindowAreaHooks& h = window_area_hooks();
  return h.status_bar_height ? h.status_bar_height(window) : 0;
}
void window_page_area(Ups& ups, RECT& area) {
  if (const WindowAreaHooks& h = window_area_hooks(); h.page_area) h.page_area(ups, area);
}
void window_print_cancel(int* stat, const Ups& ups) {
  if (const WindowAreaHooks& h = window_area_hooks(); h.check_print_cancel) h.check_print_cancel(stat, ups);
}

// ---- system values -----------------------------------------------------------------------

void InitTSSystem() {
  RecordState& s = R();
  if (s.system_ready) return;
  s.system_ready = true;
  SystemValues& v = s.system;
  HDC dc = GetDC({});
  v.need_palette = (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) && GetDeviceCaps(dc, SIZEPALETTE) != 0;
  v.log_pixels_x = GetDeviceCaps(dc, LOGPIXELSX);
  v.log_pixels_y = GetDeviceCaps(dc, LOGPIXELSY);
  v.screen = RECT{0, 0, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
  // Selected first so that the metrics below are those of the system font.
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm;
  GetTextMetricsA(dc, tm);
  v.system_font_height = tm.tmHeight;
  // Inches per millimetre times pixels per inch: 96 gives about 3.78 pixels per millimetre.
  v.mm_pixels_x = static_cast<float>(v.log_pixels_x * 0.03937007874015748f);
  v.mm_pixels_y = static_cast<float>(v.log_pixels_y * 0.03937007874015748f);
  v.base_unit_x = tm.tmAveCharWidth;
  v.base_unit_y = tm.tmHeight;
  ReleaseDC({}, dc);
}

const SystemValues& system_values() {
  InitTSSystem();
  return R().system;
}

bool window_exists(HWND window) { return window.id != 0 && (FindWindowData(window) != nullptr || IsWindow(window)); }
bool box_exists(std::uint32_t box) {
  const BoxData* b = find_box(box);
  return b != nullptr && b->type_tag == kRecordTypeTag;
}
bool menu_exists(std::uint32_t menu) { return IsMenu(HMENU{menu}); }
int get_windows_instance() { return 1; }

// Walks free records too, so `finish` must accept a view that was never opened. The assignment
// then frees every block and box, so it has to come last.
void reset_window_records(const std::function<void(ScrollView&)>& finish) {
  RecordState& s = R();
  for (auto& [id, box] : s.boxes) finish(box.scroll);
  for (WindowData* r = s.head; r != nullptr; r = r->next) finish(r->scroll);
  s = RecordState{};
}

namespace {
// The error box's owner and the set-up that the first set_self_diagnose
// runs (errors.hpp).
[[maybe_unused]] const bool kErrorHooks = [] {
  error_hooks().start_up = InitTSSystem;
  error_hooks().main_window = get_main_hwnd;
  return true;
}();
}  // namespace

}  // namespace vk::ts
