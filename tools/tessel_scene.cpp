// tessel-scene FILE: runs toolkit calls under the headless backend, one a
// line, and prints what each call gave back.
//
//   var NAME TYPE [N] [= v,...]     declares a record (ups) or int, real,
//                                   double, textN, optionally an array
//   [NAME =] call OP name=value ... a toolkit operation; its result kept
//   OP name=value ...               the same without keeping the result
//   input STEP                      queues an input-script step at once
//   loop                            runs the message loop to its end
//
// Values: numbers, "texts" (\" escaped), short arrays 16,15, a declared
// name (passed by reference: out-arguments land there), an element
// items(3) or a slice m(2:3); stat=? passes a status word.  After each
// call: "= result", "stat = N" and every variable or field that changed.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include "dialogs/panels.hpp"
#include "program/program_ui.hpp"
#include "shell/template_module.hpp"
#include "tools/scene/scene.hpp"
#include "toolkit/toolkit_ui.hpp"
#include "toolkit/windows/autopaint.hpp"
#include "toolkit/windows/window_procedure.hpp"

namespace {

using namespace vk;
using namespace vk::scene;

// Runs a scene file line by line against the toolkit and prints what each call gave back. The
// table built here holds the basic window and drawing operations; the adders of the other files
// run last, so an entry of the same name would replace one set here. run_line sorts out the kind
// of line and, for a call, compares the variables before and after it. main prepares the toolkit's
// global state before the first line. The run ends with 0 when all lines are done, 1 when a call
// needs a person, and 2 for a refused line or an unreadable file.
std::map<std::string, Op> operations() {
  std::map<std::string, Op> ops;
  // Shared by both window-creating operations, so they accept the same arguments.
  auto window_args = [](const Args& a) {
    tessel::WindowArgs w;
    w.title = otext(a, "title");
    // The menu and toolbar readers are hooks set by other files, tested first because an unset
    // hook cannot be called. They are looked up when the operation runs, not when the table is
    // built, so the order in which the adders run does not matter.
    if (menu_items_arg()) w.menu = menu_items_arg()(a, "menu");
    if (toolbar_items_arg()) w.toolbar = toolbar_items_arg()(a, "toolbar");
    w.class_name = otext(a, "class_name");
    w.style = oint(a, "style");
    w.x = oreal(a, "x"); w.y = oreal(a, "y"); w.width = oreal(a, "width"); w.height = oreal(a, "height");
    w.pixel_width = oint(a, "pixel_width"); w.pixel_height = oint(a, "pixel_height");
    w.paint_code = oint(a, "paint_code");
    w.scroll_file = otext(a, "scroll_file");
    w.text_colour = ou32(a, "text_colour"); w.font = ou32(a, "font"); w.icon = ou32(a, "icon");
    w.cursor = ou32(a, "cursor"); w.background_brush = ou32(a, "background_brush");
    w.parent = owin(a, "parent");
    w.show = oint(a, "show");
    w.bitmap = ou32(a, "bitmap");
    // For the close and paint procedures the mere presence of the argument is enough, while the
    // scroll and window procedures below are set only if logs() accepts the value.
    if (a.has("close_procedure")) w.close_procedure = logged_close;
    if (a.has("paint_procedure")) w.paint_procedure = [](ts::Ups&) { std::cout << "paint_procedure\n"; };
    if (logs(a, "scroll_procedure")) w.scroll_procedure = logged<int, win::HWND, int, int, int>("scroll_procedure");
    if (logs(a, "window_procedure"))
      w.window_procedure = logged<void, win::HWND, unsigned, std::uintptr_t, std::intptr_t>("window_procedure");
    return w;
  };
  // window_args is copied into the operation, since the local lambda is gone once operations() has
  // returned and the table lives on. The window's id is the result, so a script can keep it and
  // pass it to later calls.
  ops["create_main_window"] = [=](const Args& a, int* s) -> Result { return i(tessel::create_main_window(window_args(a), s).id); };
  ops["create_window"] = [=](const Args& a, int* s) -> Result { return i(tessel::create_window(window_args(a), s).id); };
  ops["redefine_window"] = [](const Args& a, int* s) -> Result {
    ts::RedefineArgs r;
    r.title = otext(a, "title"); r.paint_code = oint(a, "paint_code");
    r.x = oreal(a, "x"); r.y = oreal(a, "y"); r.width = oreal(a, "width"); r.height = oreal(a, "height");
    r.pixel_x = oint(a, "pixel_x"); r.pixel_y = oint(a, "pixel_y");
    r.pixel_width = oint(a, "pixel_width"); r.pixel_height = oint(a, "pixel_height");
    r.text_colour = ou32(a, "text_colour"); r.font = ou32(a, "font"); r.cursor = ou32(a, "cursor");
    r.background_brush = ou32(a, "background_brush"); r.bitmap = ou32(a, "bitmap");
    r.show = oint(a, "show"); r.repaint = obool(a, "repaint");
    // The three drop flags can only take procedures away; this operation has no argument that
    // installs one.
    r.drop_paint_procedure = obool(a, "drop_paint_procedure");
    r.drop_scroll_procedure = obool(a, "drop_scroll_procedure");
    r.drop_window_procedure = obool(a, "drop_window_procedure");
    tessel::redefine_window(owin(a, "window"), r, s);
    return {};
  };
  ops["destroy_window"] = [](const Args& a, int* s) -> Result { return ts::destroy_window(owin(a, "window"), s) ? "true" : "false"; };
  ops["update_window"] = [](const Args& a, int* s) -> Result {
    // The erase flag is true unless the script says otherwise.
    return ts::update_window(owin(a, "window"), obool(a, "erase").value_or(true), nullptr, s) ? "true" : "false";
  };
  ops["message_box"] = [](const Args& a, int* s) -> Result {
    tessel::MessageBoxArgs m;
    m.title = otext(a, "title");
    m.style = oint(a, "style");
    m.window = owin(a, "window");
    return i(tessel::message_box(otext(a, "text").value_or(""), m, s));
  };
  ops["rgb"] = [](const Args& a, int*) -> Result {
    tessel::RgbArgs r;
    r.exact = obool(a, "exact");
    r.high_byte = oint(a, "high_byte");
    // A colour part that is left out counts as 0, so red=255 alone passes 255, 0, 0.
    return i(tessel::rgb(oint(a, "red").value_or(0), oint(a, "green").value_or(0), oint(a, "blue").value_or(0), r));
  };
  ops["darken"] = [](const Args& a, int*) -> Result { return i(tessel::darken(ou32(a, "colour").value_or(0), oint(a, "percent").value_or(0))); };
  ops["get_default_back_brush"] = [](const Args&, int*) -> Result { return i(tessel::get_default_back_brush()); };
  ops["select_font"] = [](const Args& a, int* s) -> Result {
    tessel::SelectFontArgs f;
    // Here a missing ups is passed on as a null pointer and the call is still made, unlike in the
    // drawing operations, which skip it.
    f.ups = oups(a, "ups");
    f.name = otext(a, "name"); f.points = oint(a, "points");
    f.italic = obool(a, "italic"); f.underline = obool(a, "underline");
    f.strikeout = obool(a, "strikeout"); f.bold = obool(a, "bold");
    f.angle = oreal(a, "angle"); f.width_divisor = oint(a, "width_divisor");
    return i(tessel::select_font(f, s));
  };
  // Builds one operation for each drawing function. The three functions share a signature, so only
  // the function pointer differs, and it is captured by value to outlive this scope.
  auto poly = [](void (*draw)(ts::Ups&, const tessel::PolygonArgs&, int*)) {
    return [draw](const Args& a, int* s) -> Result {
      tessel::PolygonArgs p;
      p.points = oreals(a, "points"); p.pixel_points = oints(a, "pixel_points");
      p.x_low = oreal(a, "x_low"); p.y_low = oreal(a, "y_low"); p.x_high = oreal(a, "x_high"); p.y_high = oreal(a, "y_high");
      // Without a ups record there is nothing to draw on: the toolkit is not called and the status
      // word stays 0.
      if (ts::Ups* u = oups(a, "ups")) draw(*u, p, s);
      return {};
    };
  };
  ops["draw_polygon"] = poly(tessel::draw_polygon);
  ops["draw_polyline"] = poly(tessel::draw_polyline);
  ops["draw_poly_bezier"] = poly(tessel::draw_poly_bezier);
  ops["julian_day"] = [](const Args& a, int*) -> Result {
    auto d = oints(a, "date").value_or(std::vector<int>{0, 0, 0});
    return i(tessel::julian_day({d[0], d[1], d[2]}));
  };
  ops["day_difference"] = [](const Args& a, int*) -> Result {
    auto f = oints(a, "from").value_or(std::vector<int>{0, 0, 0}), t = oints(a, "to").value_or(std::vector<int>{0, 0, 0});
    return i(tessel::day_difference({f[0], f[1], f[2]}, {t[0], t[1], t[2]}));
  };
  // Quoted so that blanks in the text can be seen. The leading quote also makes run_line treat the
  // result as a text when it is kept.
  ops["left_integer_text"] = [](const Args& a, int*) -> Result { return quote(tessel::left_integer_text(oint(a, "value").value_or(0))); };
  ops["hiword"] = [](const Args& a, int*) -> Result { return i(tessel::hiword(oint(a, "value").value_or(0))); };
  ops["loword"] = [](const Args& a, int*) -> Result { return i(tessel::loword(oint(a, "value").value_or(0))); };
  // Builds the upper and lower case operations from one body.
  auto casing = [](bool upper) {
    return [upper](const Args& a, int*) -> Result {
      const std::string* v = a.get("text");
      std::size_t f, n;
      Var* r = v ? ref(*v, f, n) : nullptr;
      if (r && r->kind == Var::Text) {
        // A reference to the script's own string, so the change is made in place and then reported
        // as a changed variable. For a slice, only its first element is converted.
        std::string& t = r->texts[f];
        // The functions work on a buffer of fixed length, so the text keeps its size.
        upper ? tessel::upper_case(t.data(), t.size()) : tessel::lower_case(t.data(), t.size());
      }
      return {};
    };
  };
  ops["upper_case"] = casing(true);
  ops["lower_case"] = casing(false);
  ops["tessel_knows_command"] = [](const Args& a, int*) -> Result { return tessel::tessel_knows_command(oint(a, "command").value_or(0)) ? "true" : "false"; };
  ops["start_autopaint"] = [](const Args& a, int* s) -> Result {
    if (ts::Ups* u = oups(a, "ups")) ts::start_autopaint(owin(a, "window"), ou32(a, "box").value_or(0), *u, s);
    return {};
  };
  ops["end_autopaint"] = [](const Args& a, int* s) -> Result {
    if (ts::Ups* u = oups(a, "ups")) ts::end_autopaint(*u, s);
    return {};
  };
  ops["write_text"] = [](const Args& a, int* s) -> Result {
    ts::WriteTextArgs w;
    w.x = oreal(a, "x"); w.y = oreal(a, "y"); w.pixel_x = oint(a, "pixel_x"); w.pixel_y = oint(a, "pixel_y");
    w.colour = ou32(a, "colour"); w.background = oint(a, "background"); w.font = ou32(a, "font");
    w.continue_line = obool(a, "continue_line"); w.format = oint(a, "format"); w.tab = oint(a, "tab");
    w.left_margin = oint(a, "left_margin"); w.right_margin = oint(a, "right_margin"); w.angle = oreal(a, "angle");
    std::array<int, 2> pos{}, end{};
    // Out-arguments of several numbers go through a local array. The pointer is null unless the
    // script gave the argument, and that pointer later decides whether anything is copied back.
    w.position = oref_ints(a, "position", pos);
    w.end_position = oref_ints(a, "end_position", end);
    // Single numbers need no local copy; the toolkit writes directly into the script variable.
    w.lines = oref_int(a, "lines");
    w.count = oref_int(a, "count");
    if (ts::Ups* u = oups(a, "ups")) ts::write_text(*u, otext(a, "text").value_or(""), w, s);
    // Copied back after the call, because only then does the local array hold the new position.
    if (w.position) store_ints(a, "position", pos);
    if (w.end_position) store_ints(a, "end_position", end);
    return {};
  };
  ops["new_pen"] = [](const Args& a, int* s) -> Result {
    ts::PenArgs p;
    // The width can be given in several units, each in its own optional, and new_pen is left to
    // choose among them.
    p.colour = ou32(a, "colour"); p.style = oint(a, "style"); p.width = oreal(a, "width");
    p.pixel_width = oint(a, "pixel_width"); p.width_inches = oreal(a, "width_inches"); p.width_mm = oreal(a, "width_mm");
    if (ts::Ups* u = oups(a, "ups")) ts::new_pen(*u, p, s);
    return {};
  };
  ops["new_brush"] = [](const Args& a, int* s) -> Result {
    ts::BrushArgs b;
    b.colour = ou32(a, "colour"); b.style = oint(a, "style"); b.hatch = oint(a, "hatch");
    if (ts::Ups* u = oups(a, "ups")) ts::new_brush(*u, b, s);
    return {};
  };
  ops["new_font"] = [](const Args& a, int* s) -> Result {
    ts::FontArgs f;
    f.name = otext(a, "name"); f.points = oint(a, "points"); f.italic = obool(a, "italic");
    f.underline = obool(a, "underline"); f.strikeout = obool(a, "strikeout"); f.bold = obool(a, "bold");
    f.angle = oreal(a, "angle"); f.chars_per_inch = oint(a, "chars_per_inch");
    if (ts::Ups* u = oups(a, "ups")) ts::new_font(*u, f, s);
    return {};
  };
  ops["draw_line"] = [](const Args& a, int* s) -> Result {
    ts::LineArgs l;
    l.x = oreal(a, "x"); l.y = oreal(a, "y"); l.from_x = oreal(a, "from_x"); l.from_y = oreal(a, "from_y");
    l.pixel_x = oint(a, "pixel_x"); l.pixel_y = oint(a, "pixel_y");
    l.pixel_from_x = oint(a, "pixel_from_x"); l.pixel_from_y = oint(a, "pixel_from_y");
    std::array<int, 2> from{}, to{};
    // Each point gets an array of its own, so a script can ask for either one or for both.
    l.from_point = oref_ints(a, "from_point", from);
    l.to_point = oref_ints(a, "to_point", to);
    if (ts::Ups* u = oups(a, "ups")) ts::draw_line(*u, l, s);
    if (l.from_point) store_ints(a, "from_point", from);
    if (l.to_point) store_ints(a, "to_point", to);
    return {};
  };
  ops["draw_circle"] = [](const Args& a, int* s) -> Result {
    ts::CircleArgs c;
    c.x = oreal(a, "x"); c.y = oreal(a, "y"); c.radius = oreal(a, "radius");
    c.pixel_x = oint(a, "pixel_x"); c.pixel_y = oint(a, "pixel_y"); c.pixel_radius = oint(a, "pixel_radius");
    std::array<int, 4> b{};
    c.bounds = oref_ints(a, "bounds", b);
    if (ts::Ups* u = oups(a, "ups")) ts::draw_circle(*u, c, s);
    if (c.bounds) store_ints(a, "bounds", b);
    return {};
  };
  // Rectangles and ellipses take the same arguments, so the flag only picks the toolkit call at
  // the end.
  auto rect = [](bool ellipse) {
    return [ellipse](const Args& a, int* s) -> Result {
      ts::RectArgs r;
      r.x1 = oreal(a, "x1"); r.y1 = oreal(a, "y1"); r.x2 = oreal(a, "x2"); r.y2 = oreal(a, "y2");
      r.corner = oreal(a, "corner");
      r.pixel_x1 = oint(a, "pixel_x1"); r.pixel_y1 = oint(a, "pixel_y1"); r.pixel_x2 = oint(a, "pixel_x2");
      r.pixel_y2 = oint(a, "pixel_y2"); r.pixel_corner = oint(a, "pixel_corner");
      std::array<int, 4> b{};
      r.bounds = oref_ints(a, "bounds", b);
      // Both calls get the full set of arguments, so a corner given for an ellipse is passed on
      // too.
      if (ts::Ups* u = oups(a, "ups")) ellipse ? ts::draw_ellipse(*u, r, s) : ts::draw_rectangle(*u, r, s);
      if (r.bounds) store_ints(a, "bounds", b);
      return {};
    };
  };
  ops["draw_rectangle"] = rect(false);
  ops["draw_ellipse"] = rect(true);
  ops["set_pixel"] = [](const Args& a, int* s) -> Result {
    ts::PixelArgs p;
    p.x = oreal(a, "x"); p.y = oreal(a, "y"); p.colour = ou32(a, "colour");
    p.pixel_x = oint(a, "pixel_x"); p.pixel_y = oint(a, "pixel_y");
    if (ts::Ups* u = oups(a, "ups")) ts::set_pixel(*u, p, s);
    return {};
  };
  ops["x_portion_to_pixel"] = [](const Args& a, int* s) -> Result {
    ts::Reference r;
    r.ups = oups(a, "ups"); r.window = owin(a, "window"); r.bitmap = ou32(a, "bitmap").value_or(0);
    // Without length_only= the value is converted as a position and not as a plain length; a
    // missing x counts as 0.
    return i(ts::x_portion_to_pixel(oreal(a, "x").value_or(0), r, obool(a, "length_only").value_or(false), s));
  };
  ops["y_portion_to_pixel"] = [](const Args& a, int* s) -> Result {
    ts::Reference r;
    r.ups = oups(a, "ups"); r.window = owin(a, "window"); r.bitmap = ou32(a, "bitmap").value_or(0);
    return i(ts::y_portion_to_pixel(oreal(a, "y").value_or(0), r, obool(a, "length_only").value_or(false), s));
  };
  // Arcs and chords share all eight coordinates and the three results, so one body serves both.
  auto arc = [](bool chord) {
    return [chord](const Args& a, int* s) -> Result {
      ts::ArcArgs r;
      r.x1 = oreal(a, "x1"); r.y1 = oreal(a, "y1"); r.x2 = oreal(a, "x2"); r.y2 = oreal(a, "y2");
      r.x3 = oreal(a, "x3"); r.y3 = oreal(a, "y3"); r.x4 = oreal(a, "x4"); r.y4 = oreal(a, "y4");
      r.pixel_x1 = oint(a, "pixel_x1"); r.pixel_y1 = oint(a, "pixel_y1"); r.pixel_x2 = oint(a, "pixel_x2");
      r.pixel_y2 = oint(a, "pixel_y2"); r.pixel_x3 = oint(a, "pixel_x3"); r.pixel_y3 = oint(a, "pixel_y3");
      r.pixel_x4 = oint(a, "pixel_x4"); r.pixel_y4 = oint(a, "pixel_y4");
      std::array<int, 4> b{};
      std::array<int, 2> st{}, en{};
      // The bounds, start and end are independent of each other; each is stored after the call
      // only if the script asked for it.
      r.bounds = oref_ints(a, "bounds", b);
      r.start = oref_ints(a, "start", st);
      r.end = oref_ints(a, "end", en);
      if (ts::Ups* u = oups(a, "ups")) chord ? ts::draw_chord(*u, r, s) : ts::draw_arc(*u, r, s);
      if (r.bounds) store_ints(a, "bounds", b);
      if (r.start) store_ints(a, "start", st);
      if (r.end) store_ints(a, "end", en);
      return {};
    };
  };
  ops["draw_arc"] = arc(false);
  ops["draw_chord"] = arc(true);
  ops["move_to"] = [](const Args& a, int* s) -> Result {
    // The coordinates go on as optionals, so portions and pixels can be mixed or left out.
    if (ts::Ups* u = oups(a, "ups")) ts::c_move_to(*u, oreal(a, "x"), oreal(a, "y"), oint(a, "pixel_x"), oint(a, "pixel_y"), s);
    return {};
  };
  ops["restart_autopaint"] = [](const Args& a, int* s) -> Result {
    if (ts::Ups* u = oups(a, "ups")) ts::restart_autopaint(owin(a, "window"), ou32(a, "box").value_or(0), *u, s);
    return {};
  };
  ops["get_text_extent"] = [](const Args& a, int* s) -> Result {
    // Both measures are requested, but only the whole-number size is handed to the script.
    std::array<float, 2> extent{};
    std::array<int, 2> size{};
    if (ts::Ups* u = oups(a, "ups")) ts::get_text_extent(*u, otext(a, "text").value_or(""), ou32(a, "font"), &extent, &size, s);
    // Stored whether or not a ups was found; without one the zeros from above are what arrives.
    store_ints(a, "size", size);
    return {};
  };
  ops["set_output_fit"] = [](const Args& a, int* s) -> Result {
    ts::FitArgs f;
    f.window = owin(a, "window"); f.fit = oint(a, "fit");
    f.x1 = oreal(a, "x1"); f.y1 = oreal(a, "y1"); f.x2 = oreal(a, "x2"); f.y2 = oreal(a, "y2");
    f.pixel_x1 = oint(a, "pixel_x1"); f.pixel_y1 = oint(a, "pixel_y1"); f.pixel_x2 = oint(a, "pixel_x2"); f.pixel_y2 = oint(a, "pixel_y2");
    if (ts::Ups* u = oups(a, "ups")) ts::set_output_fit(*u, f, s);
    return {};
  };
  ops["delete_object"] = [](const Args& a, int* s) -> Result { return ts::delete_object(ou32(a, "object").value_or(0), s) ? "true" : "false"; };
  // Colour, style and hatch are passed on as optionals. The result is the new brush's number, to
  // be kept for delete_object.
  ops["create_brush"] = [](const Args& a, int* s) -> Result { return i(ts::create_brush(ou32(a, "colour"), oint(a, "style"), oint(a, "hatch"), s)); };
  ops["point_in_rect"] = [](const Args& a, int*) -> Result {
    auto r = oints(a, "rect").value_or(std::vector<int>{0, 0, 0, 0});
    auto p = oints(a, "point").value_or(std::vector<int>{0, 0});
    return tessel::point_in_rect({r[0], r[1], r[2], r[3]}, {p[0], p[1]}) ? "true" : "false";
  };
  ops["send_command"] = [](const Args& a, int*) -> Result { return i(tessel::send_command(oint(a, "command").value_or(0), owin(a, "window"))); };
  // Operations of the other areas, registered in their own files.
  for (auto add : op_adders()) add(ops);
  return ops;
}

// Runs one line of the scene: -1 to go on, else the status the run ends
// with; a line it cannot take is refused (Refused).
int run_line(std::string line, const std::map<std::string, Op>& ops) {
  // getline removes only the newline. In a file with CRLF endings "loop" would arrive as "loop\r"
  // and match nothing.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::vector<std::string> w = words(line);
  // The emptiness test must come first, because the second test looks into the first word. Blank
  // lines and comments end here, before the echo.
  if (w.empty() || w[0][0] == '#') return -1;
  // endl flushes, so the line is already visible when its call starts and anything the call prints
  // follows it.
  std::cout << "> " << line << std::endl;
  if (w[0] == "var") {
    if (!declare(w)) throw Refused("bad declaration");
    return -1;
  }
  if (w[0] == "input") {
    if (w.size() < 2) throw Refused("no input step");
    // The step is cut from the raw line, which keeps its spacing. The search starts 5 characters
    // after "input" so that a step word is not found inside that word: in "input put 3" the search
    // begins at 5 and finds "put" at 6, not at 2, which gives "put 3".
    win::queue_input_step(line.substr(line.find(w[1], line.find("input") + 5)));
    return -1;
  }
  if (w[0] == "loop") {
    // The loop runs callbacks that may touch lent data, so it is bracketed by lend and take_back
    // just as a single call is.
    for (const Lending& l : lendings()) l.lend();
    ts::tessel_loop();
    for (const Lending& l : lendings()) l.take_back();
    return -1;
  }
  std::string keep;
  // Gives the position of the operation word and, for a "NAME = call OP" line, the name the result
  // is to be kept under.
  const std::size_t k = operation_at(w, &keep);
  // The bounds test guards the lookup after it, as a line may hold no operation word at all.
  if (k >= w.size() || !ops.count(w[k])) throw Refused("unknown operation");
  const Args args = arguments(w, k);
  int status = 0;
  // The call gets a null status pointer unless the line says stat=, so a scene can try both ways
  // of calling an operation.
  int* stat = args.raw.count("stat") ? &status : nullptr;
  // A copy of all values as text, taken before anything is lent, to compare with the state after
  // the call.
  const auto before = snapshot();
  Result r;
  try {
    for (const Lending& l : lendings()) l.lend();
    r = ops.at(w[k])(args, stat);
    // Must come before the second snapshot, or values changed while they were lent would not be
    // seen as changed.
    for (const Lending& l : lendings()) l.take_back();
  } catch (const NeedsPerson& e) {
    // The run stops here with status 1, so that a scene which cannot go on unattended can be told
    // from a refused line, which gives 2.
    std::cerr << "tessel-scene: " << e.what() << "\n";
    return 1;
  }
  // An operation without a value prints no "=" line, while one whose value is an empty text still
  // prints "= ".
  if (r) {
    std::cout << "= " << *r << "\n";
    if (!keep.empty()) {
      // A truth keeps 1 or 0, a text 0, a number its integer part.
      const bool text = r->empty() || *r == "false" || (*r)[0] == '"';
      // Refuses results that cannot become one number: "10,20,110,70" fails on its commas and
      // "none" on its letters. The result has already been printed by then.
      if (!text && *r != "true" && r->find_first_not_of("0123456789+-.eE") != std::string::npos)
        throw Refused("the result " + *r + " is no number to keep");
      Var v;
      v.ints.push_back(*r == "true" ? 1 : text ? 0 : to_int32(to_number(*r)));
      // The order list gets a name only once, so keeping several results under one name does not
      // repeat it.
      if (!vars.count(keep)) var_order.push_back(keep);
      // Replaces whatever the name held before, even a variable of another type. As the second
      // snapshot is taken later, the kept value is printed as a change.
      vars[keep] = v;
    }
  }
  if (stat) std::cout << "stat = " << status << "\n";
  const auto after = snapshot();
  // A name that is new since the first snapshot is printed as well as one whose value differs;
  // unchanged ones stay silent.
  for (const auto& [name, value] : after) {
    auto it = before.find(name);
    if (it == before.end() || it->second != value) std::cout << name << " = " << value << "\n";
  }
  // The lines above end in a plain newline, which does not flush, so the output is pushed out
  // before the next line runs.
  std::cout.flush();
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: tessel-scene FILE\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  // A folder opens, and reads as an empty scene that ran.
  std::error_code folder_ec;
  // The error_code form makes a failed folder test count as false instead of throwing.
  if (!in || std::filesystem::is_directory(argv[1], folder_ec)) {
    // The extra words appear only if the stream did open, since in that case the folder test is
    // what stopped the run.
    std::cerr << "tessel-scene: cannot read " << argv[1] << (in ? ": it is a folder" : "") << "\n";
    return 2;
  }
  // Installed before any line runs, so that control codes raised by the very first call are
  // printed too.
  ts::set_ts_control([](int code, win::HWND, std::uintptr_t w, std::intptr_t) {
    std::cout << "ts_control code=" << code << " wparam=" << w << std::endl;
    return false;
  });
  // The windowed program's port with its panel runner (the drawing layer's
  // calls drawn on its one drawing context), and the dialog
  // scale and colours the program sets for a main window as wide as the
  // screen (1280 pixels: factor 67) and the settings' defaults.
  static ProgramUi port;
  // set_ui is handed the port's address below, so the port has static storage and stays in place
  // for the whole run.
  port.set_panel_runner(run_panel);
  set_ui(&port);
  template_module.dialog_factor = 67.0f;
  // With the factor 67 the scale comes to about 0.00079. It is computed from the field just set,
  // so the order of these two lines matters.
  template_module.dialog_scale = template_module.dialog_factor * 1.1792453e-05f;
  template_module.background_colour(5) = tessel::rgb(200, 200, 200);
  template_module.dialog_text_colour = tessel::rgb(0, 0, 0);
  // Built once and then only read: run_line looks names up in it and never adds any.
  const std::map<std::string, Op> ops = operations();
  std::string line;
  int number_of_line = 0;
  while (std::getline(in, line)) {
    // Blank lines and comments are counted too, so the number in an error message matches the line
    // in the scene file.
    ++number_of_line;
    try {
      // Any value from 0 up ends the program with that status; -1 goes on to the next line.
      if (const int code = run_line(line, ops); code >= 0) return code;
    } catch (const Refused& e) {
      // Flushed first so that the error text comes after the output of the lines before it when
      // both streams go to one place.
      std::cout.flush();
      std::cerr << "tessel-scene: line " << number_of_line << ": " << e.what() << "\n";
      return 2;
    }
  }
  // Status words set by the calls are only printed; they do not affect this exit value.
  return 0;
}
