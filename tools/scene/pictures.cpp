// tessel-scene: the drawing layer of the pictures, the dimension lines and
// number labels, the test loads and section properties, and the sheets'
// texts, under their routines' names and in page units:
//
//   startdrawing
//   set_newpen i=3
//   draw_plot x=0 y=0 ipen=3
//   plottext text="2.400" x=1 y=2 angle=0 points=9 pen=3     (n: the text's length unless given)
//   horizdimen x1=0 y1=0 x2=2400 y2=0 s=0.003 x_offset=0 y_offset=-0.3 value=2.4 decimals=3 pen=1
//   placrea label="Fill (kN/m3) = " value=18 x=6 line=4
//   shapeprop x=0,1,1,0,0 y=0,0,1,1,0                         (prints its outputs)
//   enddrawing
//
// The first of them makes the program's main window (when none is made
// yet) with the line styles of the vesprint.def in the working directory,
// and draws on it through the windowed program's port.
#include "records/lstpos.hpp"
#include "shell/colours.hpp"
#include "shell/dimensions.hpp"
#include "shell/drawing.hpp"
#include "shell/hooks.hpp"
#include "shell/printing.hpp"
#include "shell/sheet_texts.hpp"
#include "shell/template_module.hpp"
#include "shell/test_loads.hpp"
#include "tools/scene/scene.hpp"

namespace vk::scene {
namespace {

// The main window the pictures draw on, with the settings' line styles.
void ensure_main_window() {
  if (template_module.main_window != 0) return;
  ShellHooks h = shell_hooks();
  if (h.kind_path == nullptr) {
    // Without a system file every kind's directory is the working one.
    h.kind_path = [](std::string_view name, int) { return std::string(name); };
    set_shell_hooks(h);
  }
  getcolors(0);
  tessel::WindowArgs a;
  a.title = "VESKARO for Windows";
  a.background_brush = template_module.background_brush(1);
  a.show = 3;  // maximised
  template_module.main_window = tessel::create_main_window(a).id;
}

float r(const Args& a, const char* k) { return oreal(a, k).value_or(0.0f); }
int n(const Args& a, const char* k) { return oint(a, k).value_or(0); }
std::string t(const Args& a, const char* k) { return otext(a, k).value_or(""); }
std::vector<float> reals(const Args& a, const char* k) { return oreals(a, k).value_or(std::vector<float>{}); }

// An operation that draws: the main window made first.
Op drawing(std::function<Result(const Args&)> f) {
  return [f](const Args& a, int*) -> Result {
    ensure_main_window();
    return f(a);
  };
}
Op drawing(std::function<void(const Args&)> f) {
  return drawing(std::function<Result(const Args&)>([f](const Args& a) -> Result {
    f(a);
    return {};
  }));
}

// A text routine's arguments: text, its length n (the whole text unless
// given), x, y, angle, points and pen.
void text_call(void (*routine)(std::string_view, int, float, float, float, int, int), const Args& a) {
  const std::string text = t(a, "text");
  routine(text, oint(a, "n").value_or(static_cast<int>(text.size())), r(a, "x"), r(a, "y"), r(a, "angle"),
          n(a, "points"), n(a, "pen"));
}

const RegisterOps reg([](OpTable& ops) {
  using V = std::function<void(const Args&)>;
  using R = std::function<Result(const Args&)>;
  // The layer.
  ops["startdrawing"] = drawing(V([](const Args&) { startdrawing(); }));
  ops["enddrawing"] = drawing(V([](const Args&) { enddrawing(); }));
  ops["startdirectdraw"] = drawing(V([](const Args&) { startdirectdraw(); }));
  ops["enddirectdraw"] = drawing(V([](const Args&) { enddirectdraw(); }));
  ops["start_snap"] = drawing(V([](const Args&) { start_snap(); }));
  ops["end_snap"] = drawing(V([](const Args&) { end_snap(); }));
  ops["redraw_all"] = drawing(V([](const Args&) { redraw_all(); }));
  ops["set_newpen"] = drawing(V([](const Args& a) { set_newpen(n(a, "i")); }));
  ops["newbrush"] = drawing(V([](const Args& a) { newbrush(n(a, "i")); }));
  ops["qvgpen"] = drawing(V([](const Args& a) { qvgpen(n(a, "ipen")); }));
  ops["draw_plot"] = drawing(V([](const Args& a) { draw_plot(r(a, "x"), r(a, "y"), n(a, "ipen")); }));
  ops["drawcircle"] = drawing(V([](const Args& a) { drawcircle(r(a, "x"), r(a, "y"), r(a, "r")); }));
  ops["setpix"] = drawing(V([](const Args& a) { setpix(r(a, "x"), r(a, "y"), n(a, "i")); }));
  ops["draw_new_line"] =
      drawing(V([](const Args& a) { draw_new_line(r(a, "x1"), r(a, "y1"), r(a, "x2"), r(a, "y2")); }));
  ops["plt_xxx"] = drawing(V([](const Args& a) { plt_xxx(r(a, "x"), r(a, "y"), n(a, "ipen")); }));
  auto polygon = [](void (*f)(const float*, const float*), std::size_t corners) {
    return drawing(V([f, corners](const Args& a) {
      std::vector<float> x = reals(a, "x"), y = reals(a, "y");
      x.resize(corners, 0.0f);
      y.resize(corners, 0.0f);
      f(x.data(), y.data());
    }));
  };
  ops["fillrect"] = polygon(fillrect, 4);
  ops["filltri"] = polygon(filltri, 3);
  ops["cad_fill"] = drawing(V([](const Args& a) {
    const std::vector<float> x = reals(a, "x"), y = reals(a, "y");
    const int count = std::min({oint(a, "n").value_or(static_cast<int>(x.size())), static_cast<int>(x.size()),
                                static_cast<int>(y.size())});
    cad_fill(count, x.data(), y.data());
  }));
  ops["plottext"] = drawing(V([](const Args& a) { text_call(plottext, a); }));
  ops["plot_text"] = drawing(V([](const Args& a) { text_call(plot_text, a); }));
  ops["draw_text"] = drawing(V([](const Args& a) { text_call(draw_text, a); }));
  ops["plottexte"] = drawing(R([](const Args& a) -> Result {
    const std::string text = t(a, "text");
    float width = 0.0f;
    plottexte(text, oint(a, "n").value_or(static_cast<int>(text.size())), r(a, "x"), r(a, "y"), r(a, "angle"),
              n(a, "points"), n(a, "pen"), width);
    return "width=" + num(width);
  }));

  // Dimension lines, arrow heads and number labels.
  auto dimension = [](void (*f)(float, float, float, float, float, float, float, float, int, int)) {
    return drawing(V([f](const Args& a) {
      f(r(a, "x1"), r(a, "y1"), r(a, "x2"), r(a, "y2"), r(a, "s"), r(a, "x_offset"), r(a, "y_offset"), r(a, "value"),
        n(a, "decimals"), n(a, "pen"));
    }));
  };
  ops["horizdimen"] = dimension(horizdimen);
  ops["vertidimen"] = dimension(vertidimen);
  ops["horizarrow"] =
      drawing(V([](const Args& a) { horizarrow(r(a, "x"), r(a, "y"), r(a, "direction"), n(a, "tick")); }));
  ops["vertiarrow"] =
      drawing(V([](const Args& a) { vertiarrow(r(a, "x"), r(a, "y"), r(a, "direction"), n(a, "tick")); }));
  ops["placenumber"] = drawing(V([](const Args& a) {
    placenumber(r(a, "value"), r(a, "x"), r(a, "y"), n(a, "tag"), n(a, "decimals"), n(a, "pen"), n(a, "points"),
                r(a, "angle"));
  }));
  ops["placeinteger"] =
      drawing(V([](const Args& a) { placeinteger(n(a, "n"), r(a, "x"), r(a, "y"), n(a, "pen"), n(a, "points")); }));

  // Test loads and section properties.
  ops["shapeprop"] = [](const Args& a, int*) -> Result {
    const ShapeProperties p = shapeprop(reals(a, "x"), reals(a, "y"));
    return "area=" + num(p.area) + " ixx=" + num(p.ixx) + " iyy=" + num(p.iyy) + " xbar=" + num(p.xbar) +
           " ybar=" + num(p.ybar);
  };
  ops["calcvol"] = [](const Args& a, int*) -> Result {
    calcvol(reals(a, "x"), reals(a, "y"), r(a, "a"), r(a, "b"));
    return "unit_weight=" + num(lstpos.unit_weight);
  };
  ops["rescale"] = [](const Args& a, int*) -> Result {
    float X = 0, Y = 0;
    rescale(r(a, "x"), r(a, "y"), X, Y, r(a, "s"));
    return "X=" + num(X) + " Y=" + num(Y);
  };
  ops["displayproof"] =
      drawing(V([](const Args& a) { displayproof(r(a, "s"), r(a, "width"), r(a, "height"), r(a, "size")); }));
  ops["dispproof"] = drawing(V([](const Args& a) {
    dispproof(n(a, "kind"), r(a, "force"), r(a, "distance"), r(a, "s"), r(a, "width"), r(a, "height"), n(a, "pen"),
              n(a, "label"));
  }));

  // The sheets' texts.
  ops["placetext"] = drawing(V([](const Args& a) { placetext(t(a, "text"), r(a, "x"), n(a, "line")); }));
  ops["placetext10"] = drawing(V([](const Args& a) { placetext10(t(a, "text"), r(a, "x"), n(a, "line")); }));
  ops["placetexty"] = drawing(V([](const Args& a) { placetexty(t(a, "text"), r(a, "x"), r(a, "y")); }));
  ops["placetextyh"] = drawing(V([](const Args& a) { placetextyh(t(a, "text"), r(a, "x"), r(a, "y")); }));
  ops["twotext"] =
      drawing(V([](const Args& a) { twotext(t(a, "label"), t(a, "value"), r(a, "x"), n(a, "line")); }));
  ops["twotexty"] = drawing(V([](const Args& a) { twotexty(t(a, "label"), t(a, "value"), r(a, "x"), r(a, "y")); }));
  ops["twotexth"] = drawing(
      V([](const Args& a) { twotexth(t(a, "label"), t(a, "value"), r(a, "x"), n(a, "line"), n(a, "pen")); }));
  ops["twoint"] = drawing(
      V([](const Args& a) { twoint(t(a, "label"), n(a, "ivalue"), r(a, "x1"), r(a, "x2"), n(a, "line")); }));
  auto number = [](void (*f)(std::string_view, float, float, int)) {
    return drawing(V([f](const Args& a) { f(t(a, "label"), r(a, "value"), r(a, "x"), n(a, "line")); }));
  };
  ops["placrea0"] = number(placrea0);
  ops["placrea"] = number(placrea);
  ops["placrea1"] = number(placrea1);
  ops["placrea3"] = number(placrea3);
  ops["placint"] =
      drawing(V([](const Args& a) { placint(t(a, "label"), n(a, "ivalue"), r(a, "x"), n(a, "line")); }));
  ops["placrea33"] = drawing(V([](const Args& a) {
    placrea33(t(a, "label"), r(a, "first"), r(a, "last"), r(a, "step"), r(a, "x"), n(a, "line"));
  }));
  ops["ejectpage"] = [](const Args&, int*) -> Result {
    ejectpage();
    return {};
  };
});

}  // namespace
}  // namespace vk::scene
