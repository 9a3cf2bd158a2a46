// tessel-scene operations of toolbars.  Button and strip records are
// declared as `var tb toolbar_t N` and `var bm tool_bitmap_t N`; the
// module's standard strips are `standard(1)` to `standard(4)`.
//
//   set_tool_bitmap_item item=bm(1) resource="TOOLS" | id=0 | bitmap=H image_count=3
//   set_toolbar_item item=tb(1) tool_bitmap=standard(3) image=1 command=101 tooltip="Cut"
//   set_toolbar items=tb window=W bitmap_size=16,15 button_size=24,22 update=false
//   update_toolbar_item item=tb(1) window=W state=4 tooltip="Cut it"
//   ensure_windows_bitmaps
//   toolbar window=W              its height, the drawing area below it and the buttons
//                                 (command:picture:state); "none" without one
//   show_tooltips window=W        from now on prints each tooltip as it shows
#include "tools/scene/scene.hpp"
#include "toolkit/windows/toolbar.hpp"

namespace {

using namespace vk;
using namespace vk::scene;

// Keeps toolbar buttons and picture strips under their script names and offers the operations that
// fill, show and inspect them. Both stores are function-local static maps: a var declaration
// creates the records through record_types, the operations reach them as slices, and the field
// writers list them as text so that changes can be printed. A button refers to its strip by
// address, which ties the two stores together. The last two operations look at the live toolbar of
// a window instead of the records.
std::map<std::string, std::vector<tessel::ToolbarItem>>& buttons() {
  static std::map<std::string, std::vector<tessel::ToolbarItem>> r;
  return r;
}
// Buttons hold the addresses of strips kept here. A std::map leaves its nodes in place, so
// declaring a strip under another name does not disturb those addresses; making an existing vector
// grow would.
std::map<std::string, std::vector<tessel::ToolBitmap>>& strips() {
  static std::map<std::string, std::vector<tessel::ToolBitmap>> r;
  return r;
}

// The span is a view of the stored buttons, not a copy, so what the toolkit writes into an item
// stays in the script's record.
std::optional<std::span<tessel::ToolbarItem>> items(const Args& a, const std::string& k) { return record_slice(buttons(), a.get(k)); }

// Finds the strip an argument names: a standard one first, else the first element of a declared
// slice. The result is null when the argument is missing, the standard number is out of range or
// the slice has no elements.
tessel::ToolBitmap* strip(const Args& a, const std::string& k) {
  const std::string* v = a.get(k);
  if (!v) return nullptr;
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  if (v->rfind("standard(", 0) == 0) {
    // 8 is the length of "standard", so the range is read from the parenthesis on. Scripts count
    // from 1 and the array from 0: standard(3) gives n = 2, and standard(5) gives 4, which the
    // next line turns into null.
    const std::size_t n = element_range(*v, 8).first;
    return n < 4 ? &tessel::standard_tool_bitmaps()[n] : nullptr;
  }
  auto s = record_slice(strips(), v);
  return s && !s->empty() ? &s->front() : nullptr;
}

// The name a strip pointer is shown by.
std::string strip_name(const tessel::ToolBitmap* p) {
  // The search goes by address and not by contents, so two strips with equal fields still show
  // under their own names.
  if (p == nullptr) return "null";
  for (std::size_t k = 0; k < 4; ++k)
    if (p == &tessel::standard_tool_bitmaps()[k]) return "standard(" + std::to_string(k + 1) + ")";
  for (const auto& [name, list] : strips())
    for (std::size_t k = 0; k < list.size(); ++k)
      if (p == &list[k]) return name + "(" + std::to_string(k + 1) + ")";
  // Reached when the address is neither a standard strip nor an element now in the store.
  return "?";
}

// The prefix n already carries the record name and its dot: "bm(1)." gives the keys "bm(1).id",
// "bm(1).bitmap" and so on.
void strip_fields(std::map<std::string, std::string>& out, const std::string& n, const tessel::ToolBitmap& s) {
  out[n + "id"] = std::to_string(s.id);
  // Shown as a signed 32-bit number, so a handle with its top bit set prints as negative:
  // 0xFFFFFFFF becomes -1.
  out[n + "bitmap"] = std::to_string(static_cast<std::int32_t>(s.bitmap));
  out[n + "image_count"] = std::to_string(s.image_count);
  out[n + "first_index"] = std::to_string(s.first_index);
  out[n + "type_tag"] = std::to_string(s.type_tag);
}

void button_fields(std::map<std::string, std::string>& out) {
  for (const auto& [name, list] : buttons())
    for (std::size_t i = 0; i < list.size(); ++i) {
      const tessel::ToolbarItem& b = list[i];
      // Indexes are shown from 1, as scripts write them: element 0 of tb is "tb(1).".
      const std::string n = name + "(" + std::to_string(i + 1) + ").";
      out[n + "tooltip"] = quote(b.tooltip.str());
      out[n + "image"] = std::to_string(b.image);
      out[n + "command"] = std::to_string(b.command);
      out[n + "style"] = std::to_string(b.style);
      out[n + "state"] = std::to_string(b.state);
      out[n + "position"] = std::to_string(b.position);
      out[n + "type_tag"] = std::to_string(b.type_tag);
      // The strip is shown by name because a raw address would differ between runs and spoil a
      // comparison of their output.
      out[n + "tool_bitmap"] = strip_name(b.tool_bitmap);
    }
}

void all_strip_fields(std::map<std::string, std::string>& out) {
  for (const auto& [name, list] : strips())
    for (std::size_t i = 0; i < list.size(); ++i) strip_fields(out, name + "(" + std::to_string(i + 1) + ").", list[i]);
  // The standard strips are listed without being declared, so a call that fills one of them shows
  // up among the changed fields.
  for (std::size_t k = 0; k < 4; ++k)
    strip_fields(out, "standard(" + std::to_string(k + 1) + ").", tessel::standard_tool_bitmaps()[k]);
}

// Only a list of exactly two numbers counts. "16,15" gives a pair, while "16" or "16,15,1" is
// treated like a missing argument.
std::optional<std::array<int, 2>> size_pair(const Args& a, const std::string& k) {
  const auto v = oints(a, k);
  if (!v || v->size() != 2) return {};
  return std::array<int, 2>{(*v)[0], (*v)[1]};
}

void add(OpTable& ops) {
  // Declaring a name again replaces its vector, so the records start over with default values.
  record_types()["toolbar_t"] = RecordType{
      [](const std::string& name, std::size_t n) { buttons()[name] = std::vector<tessel::ToolbarItem>(n); },
      button_fields};
  record_types()["tool_bitmap_t"] = RecordType{
      [](const std::string& name, std::size_t n) { strips()[name] = std::vector<tessel::ToolBitmap>(n); },
      all_strip_fields};
  // Lets the window operations read toolbar= as a slice of buttons without knowing this file's
  // store.
  toolbar_items_arg() = items;

  ops["set_tool_bitmap_item"] = [](const Args& a, int* s) -> Result {
    auto item = record_slice(strips(), a.get("item"));
    // With no record to write to, the toolkit is not called and the status word keeps its starting
    // value.
    if (!item || item->empty()) return {};
    tessel::ToolBitmapArgs t;
    // These stay empty optionals when not given, which keeps "absent" distinct from an explicit 0
    // or "".
    t.resource = otext(a, "resource");
    t.id = oint(a, "id");
    t.bitmap = ou32(a, "bitmap");
    t.image_count = oint(a, "image_count");
    tessel::set_tool_bitmap_item(item->front(), t, s);
    return {};
  };
  ops["set_toolbar_item"] = [](const Args& a, int* s) -> Result {
    auto item = items(a, "item");
    if (!item || item->empty()) return {};
    tessel::ToolbarItemArgs t;
    // This is the address of the strip itself, not a copy, so a later change to the strip is
    // visible through the button.
    t.tool_bitmap = strip(a, "tool_bitmap");
    t.image = oint(a, "image");
    t.command = oint(a, "command");
    t.style = oint(a, "style");
    t.state = oint(a, "state");
    t.tooltip = otext(a, "tooltip");
    tessel::set_toolbar_item(item->front(), t, s);
    return {};
  };
  ops["set_toolbar"] = [](const Args& a, int* s) -> Result {
    auto list = items(a, "items");
    // Only an unresolved slice stops here; a slice with no elements is still passed on, unlike in
    // the single-item operations.
    if (!list) return {};
    tessel::ToolbarArgs t;
    t.window = owin(a, "window");
    t.reserved = oint(a, "reserved");
    t.update = obool(a, "update");
    t.bitmap_size = size_pair(a, "bitmap_size");
    t.button_size = size_pair(a, "button_size");
    tessel::set_toolbar(*list, t, s);
    return {};
  };
  ops["update_toolbar_item"] = [](const Args& a, int* s) -> Result {
    auto item = items(a, "item");
    if (!item || item->empty()) return {};
    tessel::update_toolbar_item(item->front(), owin(a, "window"), oint(a, "state"), otext(a, "tooltip"), s);
    return {};
  };
  ops["ensure_windows_bitmaps"] = [](const Args&, int*) -> Result {
    tessel::ensure_windows_bitmaps();
    return {};
  };
  ops["toolbar"] = [](const Args& a, int*) -> Result {
    const win::HWND w = owin(a, "window");
    // Without window= the main window's toolbar is looked up.
    const ts::ToolbarData* t = ts::find_toolbar(w ? w : ts::get_main_hwnd());
    if (t == nullptr) return std::string("none");
    win::RECT area;
    ts::GetWindowRectangle(t->owner, area);
    std::string out = "height " + i(t->height) + ", area " + i(area.left) + " " + i(area.top) + " " + i(area.right) +
                      " " + i(area.bottom) + ", buttons";
    for (std::size_t k = 0; k < t->buttons.size(); ++k) {
      const win::TBBUTTON& b = t->buttons[k];
      // The state is asked of the live control by command number, while the command and picture
      // come from the stored button, so the output shows what the control really holds. A button
      // with command 101, picture 1 and state 4 adds " 101:1:4".
      const win::LRESULT state = win::SendMessageA(t->control, win::TB_GETSTATE, static_cast<win::WPARAM>(b.idCommand), 0);
      out += " " + i(b.idCommand) + ":" + i(b.iBitmap) + ":" + i(state);
    }
    return out;
  };
  ops["show_tooltips"] = [](const Args& a, int*) -> Result {
    const win::HWND w = owin(a, "window");
    const win::HWND owner = w ? w : ts::get_main_hwnd();
    // The closure is mutable so that last survives from one idle call to the next. The toolbar is
    // looked up anew each time, because it may be created, replaced or removed after this
    // operation has returned.
    win::set_idle_hook([owner, last = std::string()](win::HWND) mutable {
      const ts::ToolbarData* t = ts::find_toolbar(owner);
      const std::string text = t ? win::toolbar_tooltip_text(t->control) : std::string();
      if (!text.empty() && text != last) std::cout << "tooltip " << quote(text) << std::endl;
      // Remembered even when empty, so a tooltip that disappears and comes back is printed again:
      // "Cut", "", "Cut" prints two lines, while "Cut", "Cut" prints one.
      last = text;
    });
    return {};
  };
}

const RegisterOps reg(add);

}  // namespace
