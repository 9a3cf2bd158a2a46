// Message units: a file channel bound to a text window or box.  The unit's
// output is appended to the view's scroll file, its input lines are typed
// in the view's window (input_line.hpp).
#include <string>

#include "base/text.hpp"
#include "platform/host.hpp"
#include "toolkit/windows/boxes.hpp"
#include "toolkit/windows/errors.hpp"
#include "toolkit/windows/input_line.hpp"
#include "toolkit/windows/scroll_file.hpp"
#include "toolkit/windows/text_windows.hpp"

namespace vk::ts {

using namespace vk::win;

namespace {

// Reserved for 64 units at the first, so the records never move.
std::vector<MessageUnitData> g_units;

}  // namespace

// ---- the table of units -------------------------------------------------------------------

MessageUnitData* NewMessageUnitData(int unit) {
  std::vector<MessageUnitData>& units = g_units;
  if (units.size() >= 64) {
    TESSELERROR("Maximum number of Message Box Units exceeded");
    return nullptr;
  }
  if (units.capacity() < 64) units.reserve(64);
  units.push_back(MessageUnitData{unit, 0, {}});
  return &units.back();
}
MessageUnitData* FindMessageUnitData(int unit) {
  for (MessageUnitData& m : g_units)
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
void reset_message_units() { g_units = std::vector<MessageUnitData>(); }

namespace {

// The view the unit writes to (its output binding, else its input one).
bool unit_target(int unit, ScrollTarget& t, bool input) {
  HWND window;
  std::uint32_t box = 0;
  ScrollView* v = input ? FindScrollInputUnit(unit, &window, &box) : FindScrollOutputUnit(unit, &window, &box);
  if (v == nullptr || unit <= 0) return false;
  return scroll_target_again(window, box, t);
}

void unbind(int unit) {
  HWND window;
  std::uint32_t box = 0;
  while (ScrollView* v = FindScrollOutputUnit(unit, &window, &box)) v->output_unit = 0;
  while (ScrollView* v = FindScrollInputUnit(unit, &window, &box)) v->input_unit = 0;
}

}  // namespace

bool bind_message_unit(int unit, HWND window, std::uint32_t box, std::string_view title, int* stat) {
  InitStat(stat);
  ScrollTarget t;
  if (!find_scroll_target(window, box, t, stat, "BIND_MESSAGE_UNIT")) return false;
  if (unit <= 0) {
    TesselStat2(stat, "Invalid unit in BIND_MESSAGE_UNIT");
    return false;
  }
  if (!(t.paint_code & 0x800)) {
    TesselStat2(stat, "BIND_MESSAGE_UNIT requires SCROLL_...TEXT paint_code");
    return false;
  }
  MessageUnitData* m = FindMessageUnitData(unit);
  if (m == nullptr && (m = NewMessageUnitData(unit)) == nullptr) return false;
  m->title = std::string(title.substr(0, 256));
  ScrollView& v = *t.view;
  if (v.name.empty()) {
    if (CreateScrollFile(stat, v) == 0) return false;
    if (!(v.flags & 0x2)) CloseAFile(nullptr, v);
  }
  unbind(unit);
  v.input_unit = v.output_unit = unit;
  return true;
}

void ts_scroll_write(int unit, std::string_view text, bool advance, int* stat) {
  InitStat(stat);
  ScrollTarget t;
  if (!unit_target(unit, t, false)) {
    TesselStat2(stat, "Message unit not bound in TS_SCROLL_WRITE");
    return;
  }
  ScrollView& v = *t.view;
  if (!(advance ? AppendScrollLine(stat, v, text) : AppendScrollText(stat, v, text))) return;
  UpdateFileStats(v);
  // The last whole line and the open one below it in sight.
  EnsureScreenLines(t, advance ? 0 : 1);
  const int row = v.line_count - (advance ? 1 : 0) - v.first_line;
  const RECT changed{t.area.left, t.area.top + row * t.line_height, t.area.right,
                     t.area.top + (row + 1) * t.line_height};
  InvalidateRect(t.window, &changed, true);
  if (t.box == 0) {
    if (WindowData* r = FindWindowData(t.window)) SetWinScrollbars(*r);
  } else {
    move_scroll_bars(t);
  }
  if (!(v.flags & 0x2)) CloseAFile(nullptr, v);
}

int ts_scroll_read(int unit, std::string& line, int size, int* stat) {
  InitStat(stat);
  line.clear();
  ScrollTarget t;
  if (!unit_target(unit, t, true)) {
    TesselStat2(stat, "Message unit not bound in TS_SCROLL_READ");
    return -1;
  }
  return ReadScrollLine(t, line, size, stat);
}

void change_message_unit(int unit, std::string_view name, int* stat) {
  InitStat(stat);
  ScrollTarget t;
  if (!unit_target(unit, t, false) && !unit_target(unit, t, true)) {
    TesselStat2(stat, "Message unit not bound in CHANGE_MESSAGE_UNIT");
    return;
  }
  std::string n(rtrim(name));
  if (n.empty()) {
    TesselStat2(stat, "Invalid file name in CHANGE_MESSAGE_UNIT");
    return;
  }
  if (!RenameScrollFile(*t.view, host_path(n))) TesselStat(stat, "Unable to CHANGE_MESSAGE_UNIT");
}

void C_CLOSE_MESSAGE_UNIT(int unit) {
  if (unit <= 0) return;
  unbind(unit);
  DeleteMessageUnitData(unit);
}

}  // namespace vk::ts
