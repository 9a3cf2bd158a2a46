#include "program/program_ui.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "dialogs/dialog_offset.hpp"
#include "platform/win/win_winpos.hpp"
#include "program/template_toolkit.hpp"
#include "shell/template_module.hpp"
#include "toolkit/printing.hpp"
#include "toolkit/tessel.hpp"
#include "toolkit/windows/autopaint.hpp"
#include "toolkit/windows/bitmaps.hpp"
#include "toolkit/windows/common_dialogs.hpp"
#include "toolkit/windows/printing.hpp"

namespace vk {
namespace {

ts::Ups& dc() { return template_toolkit.drawing_context; }
win::HWND main_window() { return win::HWND{template_module.main_window}; }
win::HWND handle(double id) { return win::HWND{static_cast<std::uint32_t>(id)}; }
int whole(double v) { return static_cast<int>(v); }

// The pen plotter's position (portions) and the colour of the last pen of
// the 17-colour table: both outlive the brackets.
struct PlotState {
  float x = 0, y = 0;
  std::uint32_t table_colour = 0;
};
PlotState& plot_state() {
  static PlotState s;
  return s;
}

constexpr std::array<std::uint32_t, 17> kPenTable{0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                                  0x008080, 0xA4A0A0, 0x808080, 0xF0CAA6, 0xCCDCC0, 0xFFFF00,
                                                  0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF, 0x008080};

bool style_index(double i) { return i >= 0 && i <= 33; }
std::size_t at(double i) { return static_cast<std::size_t>(i); }

void pen(std::uint32_t colour, int width, int style = 0) {
  ts::PenArgs p;
  p.colour = colour;
  p.style = style;
  p.pixel_width = width;
  ts::new_pen(dc(), p);
  template_module.current_pen_colour = colour;
}

void pen_and_brush(std::uint32_t colour) {
  ts::PenArgs p;
  p.colour = colour;
  ts::new_pen(dc(), p);
  ts::BrushArgs b;
  b.colour = colour;
  b.style = 0;  // solid
  ts::new_brush(dc(), b);
  template_module.current_pen_colour = colour;
}

void line(float x1, float y1, float x2, float y2) {
  ts::LineArgs l;
  l.from_x = x1;
  l.from_y = y1;
  l.x = x2;
  l.y = y2;
  ts::draw_line(dc(), l);
}

// A text at a portion of the drawing area, in a colour when one is given.
void text_at(ts::Ups& ups, const std::string& text, float x, float y, std::optional<std::uint32_t> colour = {},
             std::optional<std::uint32_t> font = {}) {
  ts::WriteTextArgs w;
  w.x = x;
  w.y = y;
  w.colour = colour;
  w.font = font;
  ts::write_text(ups, text, w);
}

// The frame of a printed page, in portions.
void page_frame() {
  line(0.0f, 0.0f, 0.999f, 0.0f);
  line(0.999f, 0.0f, 0.999f, 0.999f);
  line(0.999f, 0.999f, 0.0f, 0.999f);
  line(0.0f, 0.999f, 0.0f, 0.0f);
}

// Sample units: x 0 to 11 across, y 0 to s upward.
std::array<float, 2> sample_portion(double x, double y, double s) {
  return {static_cast<float>(x) / 11.0f, 1.0f - static_cast<float>(y) / static_cast<float>(s)};
}

// Line style i's colour; black outside the table.
std::uint32_t style_colour(double i) { return style_index(i) ? template_module.pen_colour[at(i)] : 0u; }

// The pen of line style i, black while printing in black (set_newpen).
void style_pen(double i) {
  if (!style_index(i)) return;  // no such line style: the pen stays
  const std::size_t k = at(i);
  pen(template_module.all_pens_black == 1 ? 0u : template_module.pen_colour[k], template_module.pen_thickness[k],
      template_module.pen_type[k]);
}

// A polygon of page points (x, y pairs), filled with the current brush.
void page_polygon(const std::vector<double>& a) {
  std::vector<float> points;
  for (std::size_t k = 0; k + 1 < a.size(); k += 2) {
    const std::array<float, 2> p = page_to_portion(static_cast<float>(a[k]), static_cast<float>(a[k + 1]));
    points.insert(points.end(), p.begin(), p.end());
  }
  tessel::PolygonArgs polygon;
  polygon.points = points;
  tessel::draw_polygon(dc(), polygon);
}

// plottext and plottexte: a new Arial font of the size, the text at the
// page point in the style's colour (black while printing in black).
void page_text(const DrawCall& c, float* width) {
  const auto& a = c.args;
  ts::FontArgs f;
  f.name = "ARIAL";
  f.points = static_cast<int>(a[3]);
  ts::new_font(dc(), f);
  const std::array<float, 2> p = page_to_portion(static_cast<float>(a[0]), static_cast<float>(a[1]));
  ts::WriteTextArgs w;
  w.x = p[0];
  w.y = p[1];
  w.colour = template_module.all_pens_black == 1 ? 0u : style_colour(a[4]);
  w.angle = static_cast<float>(a[2]);
  // Only a text drawn at once has a place to measure; a recording gives
  // none back.
  std::array<int, 2> start{}, end{};
  const bool measure = width != nullptr && dc().autopaint_mode == 0;
  if (measure) {
    w.position = &start;
    w.end_position = &end;
  }
  ts::write_text(dc(), c.text, w);
  if (measure) {
    const ts::Reference ref{.window = main_window()};
    float x0 = 0, x1 = 0, y = 0;
    ts::point_to_portion(ref, start, x0, y);
    ts::point_to_portion(ref, end, x1, y);
    *width = x1 - x0;
  }
}

// The font the toolkit selects for a size (plot_text and draw_text).
std::uint32_t sized_font(double points) {
  tessel::SelectFontArgs f;
  f.ups = &dc();
  f.points = static_cast<int>(points);
  return tessel::select_font(f);
}

// Coordinates that are not numbers have no place on the page.
bool finite_args(const std::vector<double>& a) {
  return std::all_of(a.begin(), a.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

std::array<float, 2> page_to_portion(float x, float y) { return {x * 0.0952381f, 1.0f - y * 0.1176471f}; }

void run_draw_call(const DrawCall& c) {
  const std::string& op = c.op;
  const std::vector<double>& a = c.args;
  auto arg = [&](std::size_t k) { return k < a.size() ? a[k] : 0.0; };
  if (op == "startdrawing") {
    ts::start_autopaint(main_window(), 0, dc());
  } else if (op == "startdrawingdisp") {
    ts::start_autopaint(handle(arg(0)), 0, dc());
  } else if (op == "start_box_drawing") {
    ts::start_autopaint(main_window(), static_cast<std::uint32_t>(arg(0)), dc());
  } else if (op == "enddrawing") {
    ts::end_autopaint(dc());
  } else if (op == "startdirectdraw") {
    ts::start_direct_draw(main_window(), 0, dc());
  } else if (op == "enddirectdraw") {
    ts::end_direct_draw(dc());
  } else if (!finite_args(a)) {
    return;
  } else if (op == "set_newpen") {
    style_pen(arg(0));
  } else if (op == "newbrush") {
    if (style_index(arg(0))) pen_and_brush(template_module.pen_colour[at(arg(0))]);
  } else if (op == "qvgpen") {
    const int ipen = whole(arg(0));
    const int index = ipen <= 15 ? ipen : ipen - 15;
    if (index >= 0 && index <= 16) plot_state().table_colour = kPenTable[static_cast<std::size_t>(index)];
    pen(plot_state().table_colour, ipen <= 15 ? 1 : 2);
  } else if (op == "blackbrush") {
    pen_and_brush(0);
  } else if (op == "bluebrush") {
    pen_and_brush(tessel::rgb(0, 0, 256));
  } else if (op == "invertpen") {
    pen(template_module.background_colour(1), whole(arg(0)));
  } else if (op == "mainbrush") {
    pen_and_brush(template_module.background_colour(1));
  } else if (op == "blackpen") {
    pen(0, 5);
  } else if (op == "blackdashpen") {
    pen(0, 5, 2);
  } else if (op == "draw_plot") {
    const std::array<float, 2> q = page_to_portion(static_cast<float>(arg(0)), static_cast<float>(arg(1)));
    PlotState& s = plot_state();
    if (whole(arg(2)) != 3) line(s.x, s.y, q[0], q[1]);
    s.x = q[0];
    s.y = q[1];
  } else if (op == "drawcircle") {
    const std::array<float, 2> p = page_to_portion(static_cast<float>(arg(0)), static_cast<float>(arg(1)));
    ts::CircleArgs circle;
    circle.x = p[0];
    circle.y = p[1];
    circle.radius = 0.5f * static_cast<float>(arg(2));
    ts::draw_circle(dc(), circle);
  } else if (op == "setpix") {
    const std::array<float, 2> p = page_to_portion(static_cast<float>(arg(0)), static_cast<float>(arg(1)));
    ts::PixelArgs pixel;
    pixel.x = p[0];
    pixel.y = p[1];
    pixel.colour = style_colour(arg(2));
    ts::set_pixel(dc(), pixel);
  } else if (op == "draw_new_line") {
    line(static_cast<float>(arg(0)), 1.0f - static_cast<float>(arg(1)), static_cast<float>(arg(2)),
         1.0f - static_cast<float>(arg(3)));
  } else if (op == "plt_xxx") {
    const float x = static_cast<float>(arg(0)), y = 1.0f - static_cast<float>(arg(1));
    if (whole(arg(2)) == 3) {
      ts::c_move_to(dc(), x, y, std::nullopt, std::nullopt);
    } else {
      ts::LineArgs l;
      l.x = x;
      l.y = y;
      ts::draw_line(dc(), l);
    }
  } else if (op == "cad_fill" || op == "fillrect" || op == "filltri") {
    page_polygon(a);
  } else if (op == "plottext" || op == "plottexte") {
    if (a.size() >= 5) page_text(c, nullptr);
  } else if (op == "plot_text" || op == "draw_text") {
    if (a.size() < 5) return;
    style_pen(arg(4));
    const bool page = op == "plot_text";
    const std::array<float, 2> p = page ? page_to_portion(static_cast<float>(arg(0)), static_cast<float>(arg(1)))
                                        : std::array<float, 2>{static_cast<float>(arg(0)), 1.0f - static_cast<float>(arg(1))};
    ts::WriteTextArgs w;
    w.x = p[0];
    w.y = p[1];
    w.font = sized_font(arg(3));
    w.angle = static_cast<float>(arg(2));
    if (page) {
      w.colour = style_colour(arg(4));
    } else {
      w.colour = template_module.current_pen_colour;
      w.background = static_cast<int>(template_module.background_colour(1));
    }
    ts::write_text(dc(), c.text, w);
  } else if (op == "drawbreak") {
    pen(0, 5);
    line(0.0f, static_cast<float>(arg(0)), 0.999f, static_cast<float>(arg(0)));
  } else if (op == "drawborder") {
    pen(0, 10);
    page_frame();
  } else if (op == "cfillrect") {
    std::vector<float> points;
    for (std::size_t k = 0; k + 1 < a.size(); k += 2) {
      const std::array<float, 2> p = sample_portion(a[k], a[k + 1], 8.5);
      points.insert(points.end(), p.begin(), p.end());
    }
    tessel::PolygonArgs polygon;
    polygon.points = points;
    tessel::draw_polygon(dc(), polygon);
  } else if (op == "writetext" || op == "writetextf") {
    const std::array<float, 2> p = sample_portion(arg(0), arg(1), arg(2));
    std::optional<std::uint32_t> font;
    if (op == "writetextf" && template_module.text_font != 0) font = template_module.text_font;
    text_at(dc(), c.text, p[0], p[1], std::nullopt, font);
  } else if (op == "write_text") {
    text_at(dc(), c.text, static_cast<float>(arg(0)), static_cast<float>(arg(1)), static_cast<std::uint32_t>(arg(2)));
  } else if (op == "c_print") {
    ts::Ups& box = template_toolkit.text_box_context;
    ts::start_autopaint(main_window(), static_cast<std::uint32_t>(arg(0)), box);
    text_at(box, c.text, 0.0f, 0.0f, style_index(arg(1)) ? template_module.pen_colour[at(arg(1))] : 0u);
    ts::end_autopaint(box);
  }
}

void ProgramUi::draw(const DrawCall& call) { run_draw_call(call); }

double ProgramUi::draw_measured(const DrawCall& call) {
  if (call.op != "plottexte" || call.args.size() < 5 || !finite_args(call.args)) {
    run_draw_call(call);
    return 0.0;
  }
  float width = 0.0f;
  page_text(call, &width);
  return width;
}

namespace {
// The pop-up window "Select Parametric Option" at a place on the screen,
// drawn from its recording, which starts here.
std::uint32_t parametric_window(float x, float y, float width, float height, std::uint32_t brush) {
  tessel::WindowArgs w;
  w.title = "Select Parametric Option";
  w.style = static_cast<int>(0x80040000u);
  w.x = x;
  w.y = y;
  w.width = width;
  w.height = height;
  w.parent = main_window();
  w.background_brush = brush;
  w.paint_procedure = [](ts::Ups&) {};  // drawn from its recording
  const win::HWND window = tessel::create_window(w);
  if (window) ts::start_autopaint(window, 0, dc());
  return window.id;
}
}  // namespace

std::uint32_t ProgramUi::drawing_window(int placement) {
  struct Place { float x, y, width, height; };
  const Place p = placement == 0 ? Place{0.01f, 0.01f, 0.99f, 0.99f}
                  : placement == 2 ? Place{0.44f, 0.2f, 0.55f, 0.55f}
                                   : Place{0.01f, 0.2f, 0.2f, 0.6f};
  return parametric_window(p.x, p.y, p.width, p.height, template_module.background_brush(2));
}

std::uint32_t ProgramUi::stored_drawing_window(float width) {
  return parametric_window((1.03f - width) / 2.0f, 0.01f, width, 0.99f, solid_brush(0));
}

namespace {
// The loop a please-wait dialog stands over pumps no messages: the dialog
// and its text are painted at once.
void paint_now(win::HWND dialog) {
  win::UpdateWindow(dialog);
  for (win::HWND c = win::GetWindow(dialog, win::GW_CHILD); c; c = win::GetWindow(c, win::GW_HWNDNEXT))
    win::UpdateWindow(c);
}
}  // namespace

std::uint32_t ProgramUi::wait_open(const WaitCall& call) {
  WaitItem& w = template_toolkit.wait_items.emplace_back();
  const std::uint32_t brush = template_module.background_brush(5);
  tessel::set_dialog_item(w.item, {.kind = tessel::DLG_STATIC, .text = call.text, .x = 5, .y = 5, .width = 200,
                                   .background_brush = brush});
  tessel::DialogBoxArgs d;
  if (!call.title.empty()) d.title = call.title;
  d.x = dialogoffset(130);
  d.y_du = 50;
  d.width = call.width;
  d.height = 20;
  d.modeless = 1;
  d.background_brush = brush;
  w.dialog = static_cast<std::uint32_t>(tessel::dialog_box(std::span<tessel::dialog_t>(&w.item, 1), d));
  if (w.dialog == 0) {
    template_toolkit.wait_items.pop_back();
    return 0;
  }
  paint_now(win::HWND{w.dialog});
  return w.dialog;
}

namespace {
std::list<WaitItem>::iterator find_wait(std::uint32_t dialog) {
  return std::find_if(template_toolkit.wait_items.begin(), template_toolkit.wait_items.end(),
                      [&](const WaitItem& w) { return w.dialog == dialog; });
}
}  // namespace

void ProgramUi::wait_text(std::uint32_t dialog, std::string_view text) {
  const auto w = find_wait(dialog);
  if (w == template_toolkit.wait_items.end() || !ts::window_exists(win::HWND{dialog})) return;
  tessel::update_dialog_item_s(w->item, {.dialog = win::HWND{dialog}, .text = std::string(text)});
  paint_now(win::HWND{dialog});
}

void ProgramUi::wait_close(std::uint32_t dialog) {
  const auto w = find_wait(dialog);
  if (ts::window_exists(win::HWND{dialog})) ts::destroy_window(win::HWND{dialog});
  if (w != template_toolkit.wait_items.end()) template_toolkit.wait_items.erase(w);
}

bool ProgramUi::start_print(const PrintJob& job) {
  int flags = 0;
  if (!tessel::start_print(dc(), &flags, main_window(), job.name, job.landscape)) return false;
  if (!job.choose_font) return true;
  ts::ChooseFontArgs f;
  f.window = main_window();
  f.ups = &dc();
  // Offered first: a fixed-pitch font whose 80 columns fill the printable
  // width of an A4 page and whose lines fit the reports' line step.
  f.first_face = "Courier New";
  f.first_points = 10;
  const std::uint32_t font = ts::choose_font(f);
  if (font != 0) {
    template_module.print_font = font;
    chosen_font_current_ = true;
    return true;
  }
  // No font, no printout: the job is abandoned and leaves no document.
  tessel::spooling_cancel_state() = 1;
  ts::AbortPrint(dc());
  tessel::end_print(dc());
  return false;
}

void ProgramUi::print(const PrintCall& call) {
  if (call.op == "printtext") {
    struct Font { int points; bool italic, bold, underline; };
    static constexpr Font fonts[6] = {{8, false, false, false}, {8, true, false, false}, {8, false, true, false},
                                      {8, true, true, false},   {14, false, true, false}, {8, true, true, true}};
    std::optional<std::uint32_t> chosen;
    if (call.style >= 0 && call.style <= 5) {
      chosen_font_current_ = false;
      const Font& f = fonts[call.style];
      ts::FontArgs a;
      a.name = "Arial";
      a.points = f.points;
      a.italic = f.italic;
      a.underline = f.underline;
      a.strikeout = false;
      a.bold = f.bold;
      ts::new_font(dc(), a);
    } else if (chosen_font_current_ && template_module.print_font != 0) {
      chosen = template_module.print_font;  // the font kept is the one chosen for the job
    }
    text_at(dc(), call.text, static_cast<float>(call.x), static_cast<float>(call.y), std::nullopt, chosen);
  } else if (call.op == "fonttext") {
    std::optional<std::uint32_t> font;
    if (template_module.print_font != 0) font = template_module.print_font;
    text_at(dc(), call.text, static_cast<float>(call.x), static_cast<float>(call.y), std::nullopt, font);
  } else if (call.op == "ejectpage") {
    ts::next_print_page(dc());
  } else if (call.op == "endprinting") {
    tessel::end_print(dc());
  } else if (call.op == "setup_page") {
    ts::page_setup_dialog(nullptr, main_window(), false);
  } else if (call.op == "initial_margins") {
    ts::SetPageArgs margins;
    margins.millimetres = true;  // hundredths of a millimetre
    margins.margins = std::array<int, 4>{2000, 2000, 2000, 2000};
    ts::set_page_data(nullptr, margins);
  }
}

int ProgramUi::print_lines() {
  if (!(dc().flags & 0x2)) return 0;
  ts::PageData p;
  ts::get_page_data(&dc(), template_module.print_font != 0 ? std::optional<std::uint32_t>(template_module.print_font)
                                                          : std::nullopt,
                    p);
  return p.lines_per_page;
}

std::array<int, 2> ProgramUi::print_extent(std::string_view text) {
  std::array<int, 2> size{0, 0};
  if (dc().flags & 0x2) ts::get_text_extent(dc(), text, std::nullopt, nullptr, &size);
  return size;
}

}  // namespace vk
