// tessel-scene operations of boxes, text windows, the status bar and the
// message pumps.
#include "base/text.hpp"
#include "tools/scene/scene.hpp"
#include "toolkit/windows/autopaint.hpp"
#include "toolkit/windows/boxes.hpp"
#include "toolkit/windows/status_bar.hpp"
#include "toolkit/windows/text_windows.hpp"
#include "toolkit/windows/window_procedure.hpp"

namespace {

using namespace vk;
using namespace vk::scene;

// Connects scripts to boxes, scrolling text, the status bar and the message pumps. Creating and
// redefining a box share one reader of arguments, after which a box is known by its unsigned
// number, with 0 standing in when box= is missing. The scroll operations take a window and a box
// together; their getters write straight into script variables and return nothing. The inspecting
// operations read the toolkit's own records, so they show the state it holds and not what the
// script asked for.
tessel::BoxDefinition box_definition(const Args& a) {
  // An argument missing from the line stays an empty optional, so a redefinition can tell "not
  // given" from "set to 0".
  tessel::BoxDefinition d;
  d.paint_code = oint(a, "paint_code");
  d.scroll_file = otext(a, "scroll_file");
  d.unit = oint(a, "unit");
  d.x = oreal(a, "x");
  d.y = oreal(a, "y");
  d.width = oreal(a, "width");
  d.height = oreal(a, "height");
  d.pixel_x = oint(a, "pixel_x");
  d.pixel_y = oint(a, "pixel_y");
  d.pixel_width = oint(a, "pixel_width");
  d.pixel_height = oint(a, "pixel_height");
  d.background_brush = ou32(a, "background_brush");
  d.text_colour = ou32(a, "text_colour");
  d.font = ou32(a, "font");
  d.border = ou32(a, "border");
  d.bitmap = ou32(a, "bitmap");
  d.no_paint_procedure = obool(a, "no_paint_procedure");
  d.no_scroll_procedure = obool(a, "no_scroll_procedure");
  // Only the presence of paint_procedure= matters here, not its value. The procedure draws nothing
  // and prints the box number it was called for.
  if (a.has("paint_procedure")) d.paint_procedure = [](ts::Ups& u) { std::cout << "paint_procedure box=" << u.box << "\n"; };
  return d;
}

std::string rect_text(const win::RECT& r) {
  return i(r.left) + "," + i(r.top) + "," + i(r.right) + "," + i(r.bottom);
}

void add(OpTable& ops) {
  ops["define_box"] = [](const Args& a, int* s) -> Result {
    return i(tessel::define_box(owin(a, "window"), box_definition(a), s));
  };
  ops["redefine_box"] = [](const Args& a, int* s) -> Result {
    // The same reader as for define_box, so both operations accept the same argument names.
    tessel::redefine_box(ou32(a, "box").value_or(0), box_definition(a), s);
    return {};
  };
  ops["destroy_box"] = [](const Args& a, int* s) -> Result {
    // destroy_box is given a variable and not a plain value, so it can change the number; the
    // local copy receives that change.
    std::uint32_t box = ou32(a, "box").value_or(0);
    tessel::destroy_box(box, s);
    // Written back only if box= names a script variable; a literal number has no place to store
    // it.
    if (int* ref = oref_int(a, "box")) *ref = static_cast<int>(box);
    return {};
  };
  ops["update_box"] = [](const Args& a, int* s) -> Result {
    return ts::update_box(ou32(a, "box").value_or(0), s) ? "true" : "false";
  };
  // The box's outer and inner rectangles, "left,top,right,bottom".
  ops["get_box_rectangles"] = [](const Args& a, int*) -> Result {
    const ts::BoxData* b = ts::find_box(ou32(a, "box").value_or(0));
    if (b == nullptr) return "none";
    return "outer " + rect_text(b->outer) + " inner " + rect_text(b->inner);
  };
  // The rectangle "left,top,right,bottom" of the first given of a drawing
  // context, a bitmap, a window (flags=1: the whole window on the screen,
  // else its drawing area) or a box; also into rect= (an int array).
  ops["get_rect"] = [](const Args& a, int* s) -> Result {
    // Every source given is passed on, and get_rect itself picks which one counts. A missing box
    // or bitmap is passed as 0.
    ts::Reference r;
    r.ups = oups(a, "ups");
    r.window = owin(a, "window");
    r.box = ou32(a, "box").value_or(0);
    r.bitmap = ou32(a, "bitmap").value_or(0);
    // Starts as all zeros, so a call that leaves the rectangle alone prints 0,0,0,0.
    win::RECT rect{};
    ts::get_rect(r, oint(a, "flags").value_or(0), rect, s);
    store_ints(a, "rect", std::array<int, 4>{rect.left, rect.top, rect.right, rect.bottom});
    return rect_text(rect);
  };
  ops["set_scroll_position"] = [](const Args& a, int* s) -> Result {
    // Line and column are separate optionals, so a script can move one and leave the other out.
    ts::set_scroll_position(owin(a, "window"), ou32(a, "box").value_or(0), oint(a, "line"), oint(a, "column"), s);
    return {};
  };
  ops["get_scroll_position"] = [](const Args& a, int* s) -> Result {
    // An argument that names no variable gives no place to write to, so a script can ask for the
    // line alone.
    ts::get_scroll_position(owin(a, "window"), ou32(a, "box").value_or(0), oref_int(a, "line"), oref_int(a, "column"), s);
    return {};
  };
  ops["set_scroll_range"] = [](const Args& a, int* s) -> Result {
    ts::set_scroll_range(owin(a, "window"), ou32(a, "box").value_or(0), oint(a, "lines"), oint(a, "columns"),
                         oint(a, "visible_lines"), oint(a, "visible_columns"), s);
    return {};
  };
  ops["get_scroll_range"] = [](const Args& a, int* s) -> Result {
    ts::get_scroll_range(owin(a, "window"), ou32(a, "box").value_or(0), oref_int(a, "lines"), oref_int(a, "columns"),
                         oref_int(a, "visible_lines"), oref_int(a, "visible_columns"), s);
    return {};
  };
  ops["write_scroll_line"] = [](const Args& a, int* s) -> Result {
    ts::write_scroll_line(owin(a, "window"), ou32(a, "box").value_or(0), otext(a, "text").value_or(""), s);
    return {};
  };
  ops["delete_scroll_lines"] = [](const Args& a, int* s) -> Result {
    // The fallbacks are first=1 and last=0, passed on as they are.
    ts::delete_scroll_lines(owin(a, "window"), ou32(a, "box").value_or(0), oint(a, "first").value_or(1),
                            oint(a, "last").value_or(0), s);
    return {};
  };
  // kinds=9,5,12 widths=0,0,0.5 texts=NAME (a declared text array).
  ops["set_status_bar"] = [](const Args& a, int* s) -> Result {
    // The number of kinds sets the number of fields; widths and texts only fill them in.
    const std::vector<int> kinds = oints(a, "kinds").value_or(std::vector<int>{});
    const std::vector<float> widths = oreals(a, "widths").value_or(std::vector<float>{});
    std::vector<std::string> texts;
    std::size_t f = 0, n = 0;
    // ref turns the name into a start index f and a count n. For the slice m(2:3) that is f = 1
    // and n = 2, so elements 1 and 2 are copied. A name that is not a text array leaves the list
    // empty.
    if (const std::string* t = a.get("texts"))
      if (Var* v = ref(*t, f, n); v && v->kind == Var::Text) texts.assign(v->texts.begin() + static_cast<long>(f), v->texts.begin() + static_cast<long>(f + n));
    std::vector<tessel::StatusItem> items(kinds.size());
    // Shorter lists are padded and longer ones cut. With kinds=9,5,12 and widths=0,0.5 the third
    // field gets width 0. A field beyond the texts gets no text at all, which differs from a blank
    // text, trimmed to "".
    for (std::size_t k = 0; k < kinds.size(); ++k)
      tessel::set_status_item(items[k], kinds[k], k < widths.size() ? widths[k] : 0.0f,
                              k < texts.size() ? std::optional<std::string>(rtrim(texts[k])) : std::nullopt);
    tessel::set_status_bar(items, obool(a, "update"), ou32(a, "font"), owin(a, "window"), s);
    return {};
  };
  ops["update_status_bar"] = [](const Args& a, int* s) -> Result {
    ts::update_status_bar(owin(a, "window"), s);
    return {};
  };
  // Each field: "kind left width text".
  ops["get_status_fields"] = [](const Args&, int*) -> Result {
    // Reads the one shared status bar record, so it needs no window argument.
    const ts::StatusBarPntData& bar = ts::status_bar_data();
    std::string out;
    // field_count bounds the loop, not the size of the fields container, so entries beyond the
    // count are not shown.
    for (int k = 0; k < bar.field_count; ++k) {
      const ts::StatusField& f = bar.fields[static_cast<std::size_t>(k)];
      // The separator goes before each field but the first, so the text neither starts nor ends
      // with "; ".
      out += (k ? "; " : "") + i(f.kind) + " " + i(f.left) + " " + i(f.pixel_width) + " " + quote(f.text);
    }
    return out;
  };
  ops["ts_write_debug"] = [](const Args& a, int*) -> Result {
    // Without pause= the call gets "N".
    tessel::ts_write_debug(otext(a, "text").value_or(""), otext(a, "pause").value_or("N"));
    return {};
  };
  ops["process_messages"] = [](const Args&, int*) -> Result { return ts::process_messages() ? "true" : "false"; };
  ops["IsQuitPending"] = [](const Args&, int*) -> Result { return ts::IsQuitPending() ? "true" : "false"; };
  ops["GET_OBJECT_COUNT"] = [](const Args&, int*) -> Result { return i(ts::GET_OBJECT_COUNT()); };
  // Prints the value the loop ends with, which the scene's plain "loop" line discards.
  ops["tessel_loop"] = [](const Args&, int*) -> Result { return i(ts::tessel_loop()); };
}

const RegisterOps reg(add);

}  // namespace
