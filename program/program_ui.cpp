/*
 * Carries out the program's drawing and printing calls on the toolkit's windows and printer.
 * run_draw_call turns a DrawOp into pens, brushes, lines and texts on the shared drawing context;
 * the ProgramUi methods add measured text, pop-up drawing windows, please-wait dialogs and print
 * jobs. Coordinates come in page units, sample units or portions and end as portions of the area
 * with y running down. Pens, brushes and fonts stay set for the calls after them, so the order of
 * calls matters, and drawing belongs between a start call and its end call.
 */
#include "program/program_ui.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <string>

#include "dialogs/dialog_offset.hpp"
#include "platform/host.hpp"
#include "platform/win/win_print.hpp"
#include "platform/win/win_winpos.hpp"
#include "program/template_toolkit.hpp"
#include "records/lstpos.hpp"
#include "shell/template_module.hpp"
#include "toolkit/printing.hpp"
#include "toolkit/tessel.hpp"
#include "toolkit/windows/autopaint.hpp"
#include "toolkit/windows/bitmaps.hpp"
#include "toolkit/windows/common_dialogs.hpp"
#include "toolkit/windows/printing.hpp"

namespace vk {
namespace {

// Screen drawing and printing share this one context: start_print opens the job on it, and the
// same pen, line and text calls then go to the page.
ts::Ups& dc() { return template_toolkit.drawing_context; }
win::HWND main_window() { return win::HWND{template_module.main_window}; }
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

// PlotterPen picks the entry: pens 0 to 15 by their number, higher pens by their number less 15,
// so pen 16 takes entry 1 and pen 31 entry 16.
constexpr std::array<std::uint32_t, 17> kPenTable{0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                                  0x008080, 0xA4A0A0, 0x808080, 0xF0CAA6, 0xCCDCC0, 0xFFFF00,
                                                  0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF, 0x008080};

// Guards the pen arrays of template_module, which are indexed 0 to 33. Callers test it before
// at(), since the cast would turn a negative index into a huge one.
bool style_index(int i) { return i >= 0 && i <= 33; }
std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Also notes the colour in current_pen_colour, from which sized_text takes the colour of texts
// placed by portion. A pen made around this function would leave that note out of date.
void pen(std::uint32_t colour, int width, int style = 0) {
  ts::PenArgs p;
  p.colour = colour;
  p.style = style;
  p.pixel_width = width;
  ts::new_pen(dc(), p);
  template_module.current_pen_colour = colour;
}

// Pen and brush get the same colour, so the outline of a filled shape does not stand out from its
// filling. The pen of the last SetNewPen is replaced as well, and lines drawn afterwards need
// their style set again.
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

// Both ends are given, so the line does not depend on where the last one stopped; PlotterLine,
// which does, fills LineArgs itself.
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
  // 0.999 instead of 1 keeps the right and bottom lines just inside the area.
  line(0.0f, 0.0f, 0.999f, 0.0f);
  line(0.999f, 0.0f, 0.999f, 0.999f);
  line(0.999f, 0.999f, 0.0f, 0.999f);
  line(0.0f, 0.999f, 0.0f, 0.0f);
}

// Sample units: x 0 to 11 across, y 0 to s upward.
std::array<float, 2> sample_portion(float x, float y, float s) { return {x / 11.0f, 1.0f - y / s}; }

// Line style i's colour; black outside the table.
std::uint32_t style_colour(int i) { return style_index(i) ? template_module.pen_colour[at(i)] : 0u; }

// The pen of line style i, black while printing in black (set_newpen).
void style_pen(int i) {
  if (!style_index(i)) return;  // no such line style: the pen stays
  // Printing in black replaces the colour alone; thickness and dash type still come from the
  // style, so styles stay distinguishable on paper.
  const std::size_t k = at(i);
  pen(template_module.all_pens_black == 1 ? 0u : template_module.pen_colour[k], template_module.pen_thickness[k],
      template_module.pen_type[k]);
}

// A polygon of points, as portions, filled with the current brush.
void polygon(const std::vector<draw_op::Point>& corners, std::array<float, 2> (*portion)(draw_op::Point)) {
  // The toolkit takes one flat list x, y, x, y and so on: the page corners (0, 0) and (10.5, 8.5)
  // become about 0, 1, 1, 0.
  std::vector<float> points;
  for (const draw_op::Point& q : corners) {
    const std::array<float, 2> p = portion(q);
    points.insert(points.end(), p.begin(), p.end());
  }
  tessel::PolygonArgs args;
  args.points = points;
  tessel::draw_polygon(dc(), args);
}
std::array<float, 2> page_point(draw_op::Point q) { return page_to_portion(q.x, q.y); }
// Filled samples are measured on a fixed height of 8.5 units, while sample texts bring their own
// height in s.
std::array<float, 2> sample_point(draw_op::Point q) { return sample_portion(q.x, q.y, 8.5f); }

// plottext and plottexte: a new Arial font of the size, the text at the
// page point in the style's colour (black while printing in black).  In
// black a text in the highlight pen, which the design sheets give a value
// over its limit, would look like any other: it is printed bold and
// underlined instead, so a failing value stays marked on paper.
template <typename Text>
void page_text(const Text& c, float* width) {
  // The font stays on the context, so a later text that names no font is drawn in it.
  ts::FontArgs f;
  f.name = "ARIAL";
  f.points = c.points;
  if (template_module.all_pens_black == 1 && c.style == lstpos.highlight_pen()) {
    f.bold = true;
    f.underline = true;
  }
  ts::new_font(dc(), f);
  const std::array<float, 2> p = page_to_portion(c.x, c.y);
  ts::WriteTextArgs w;
  w.x = p[0];
  w.y = p[1];
  w.colour = template_module.all_pens_black == 1 ? 0u : style_colour(c.style);
  w.angle = c.angle;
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
    // Start and end are converted against the main window and subtracted, for x alone: a text at
    // an angle yields its horizontal reach, not its length. When nothing is measured, *width keeps
    // the caller's value.
    const ts::Reference ref{.window = main_window()};
    float x0 = 0, x1 = 0, y = 0;
    ts::point_to_portion(ref, start, x0, y);
    ts::point_to_portion(ref, end, x1, y);
    *width = x1 - x0;
  }
}

// The font the toolkit selects for a size (plot_text and draw_text).
std::uint32_t sized_font(int points) {
  tessel::SelectFontArgs f;
  f.ups = &dc();
  f.points = points;
  return tessel::select_font(f);
}

// plot_text and draw_text: the style's pen, the text in the toolkit's
// font of the size, at a page point in the style's colour or at a portion
// in the pen's colour on the background.
void sized_text(float x, float y, float angle, int points, int style, const std::string& text, bool page) {
  // Comes before the colour is read below, because it sets current_pen_colour. With a style
  // outside 0 to 33 the pen stays, and a text placed by portion takes the colour of the pen before
  // it.
  style_pen(style);
  // The portion form counts y upward, so 0.25 becomes 0.75 from the top.
  const std::array<float, 2> p = page ? page_to_portion(x, y) : std::array<float, 2>{x, 1.0f - y};
  ts::WriteTextArgs w;
  w.x = p[0];
  w.y = p[1];
  w.font = sized_font(points);
  w.angle = angle;
  if (page) {
    w.colour = style_colour(style);
  } else {
    w.colour = template_module.current_pen_colour;
    w.background = static_cast<int>(template_module.background_colour(1));
  }
  ts::write_text(dc(), text, w);
}

// Coordinates that are not numbers have no place on the page.
bool finite_args(const DrawOp& c) {
  // One NaN or infinity among a call's numbers is enough to drop the whole call.
  const std::vector<double> a = draw_record(c).args;
  return std::all_of(a.begin(), a.end(), [](double v) { return std::isfinite(v); });
}

// The brackets: drawn whatever their numbers.
bool bracket(const DrawOp& c) {
  // Skipping a bracket because of an odd number would leave a start without its end, and the
  // drawing that follows on the wrong footing.
  return std::holds_alternative<draw_op::StartDrawing>(c.op) || std::holds_alternative<draw_op::StartDrawingIn>(c.op) ||
         std::holds_alternative<draw_op::StartBoxDrawing>(c.op) || std::holds_alternative<draw_op::EndDrawing>(c.op) ||
         std::holds_alternative<draw_op::StartDirectDraw>(c.op) || std::holds_alternative<draw_op::EndDirectDraw>(c.op);
}

}  // namespace

// The page is 10.5 units wide and 8.5 high with y upward; the factors are 1/10.5 and 1/8.5. The
// point (5.25, 4.25) gives about (0.5, 0.5), the top left corner (0, 8.5) about (0, 0).
std::array<float, 2> page_to_portion(float x, float y) { return {x * 0.0952381f, 1.0f - y * 0.1176471f}; }

// The visitor names the kinds of call one by one and has no catch-all, so a kind added to DrawOp
// stops the build until it gets its case here. The two kinds of plotted text are drawn without
// being measured; draw_measured takes the other road.
void run_draw_call(const DrawOp& call) {
  if (!bracket(call) && !finite_args(call)) return;
  std::visit(
      Overloaded{
          [](const draw_op::StartDrawing&) { ts::start_autopaint(main_window(), 0, dc()); },
          [](const draw_op::StartDrawingIn& c) { ts::start_autopaint(win::HWND{c.window}, 0, dc()); },
          [](const draw_op::StartBoxDrawing& c) { ts::start_autopaint(main_window(), c.box, dc()); },
          [](const draw_op::EndDrawing&) { ts::end_autopaint(dc()); },
          [](const draw_op::StartDirectDraw&) { ts::start_direct_draw(main_window(), 0, dc()); },
          [](const draw_op::EndDirectDraw&) { ts::end_direct_draw(dc()); },
          [](const draw_op::SetNewPen& c) { style_pen(c.style); },
          [](const draw_op::NewBrush& c) {
            // An index outside the table leaves both brush and pen as they were.
            if (style_index(c.style)) pen_and_brush(template_module.pen_colour[at(c.style)]);
          },
          [](const draw_op::PlotterPen& c) {
            const int index = c.pen <= 15 ? c.pen : c.pen - 15;
            // A number outside the table keeps the colour of the last valid pen but still makes a
            // new pen: pen 40 gives index 25, so the old colour is used at width 2.
            if (index >= 0 && index <= 16) plot_state().table_colour = kPenTable[static_cast<std::size_t>(index)];
            pen(plot_state().table_colour, c.pen <= 15 ? 1 : 2);
          },
          [](const draw_op::BlackBrush&) { pen_and_brush(0); },
          [](const draw_op::BlueBrush&) { pen_and_brush(tessel::rgb(0, 0, 256)); },
          [](const draw_op::InvertPen& c) { pen(template_module.background_colour(1), c.width); },
          [](const draw_op::MainBrush&) { pen_and_brush(template_module.background_colour(1)); },
          [](const draw_op::BlackPen&) { pen(0, 5); },
          [](const draw_op::BlackDashPen&) { pen(0, 5, 2); },
          [](const draw_op::Plot& c) {
            const std::array<float, 2> q = page_to_portion(c.x, c.y);
            PlotState& s = plot_state();
            // Pen 3 moves without drawing. The position is stored in either case, so a run starts
            // with a pen 3 call to its first point, and each later call draws on from the point
            // before.
            if (c.pen != 3) line(s.x, s.y, q[0], q[1]);
            s.x = q[0];
            s.y = q[1];
          },
          [](const draw_op::Circle& c) {
            const std::array<float, 2> p = page_to_portion(c.x, c.y);
            ts::CircleArgs circle;
            circle.x = p[0];
            circle.y = p[1];
            // The size is halved but, unlike the centre, not put through the page scale.
            circle.radius = 0.5f * c.r;
            ts::draw_circle(dc(), circle);
          },
          [](const draw_op::Pixel& c) {
            const std::array<float, 2> p = page_to_portion(c.x, c.y);
            ts::PixelArgs pixel;
            pixel.x = p[0];
            pixel.y = p[1];
            pixel.colour = style_colour(c.style);
            ts::set_pixel(dc(), pixel);
          },
          [](const draw_op::Line& c) { line(c.x1, 1.0f - c.y1, c.x2, 1.0f - c.y2); },
          [](const draw_op::PlotterLine& c) {
            // Portions with y upward, in contrast to Plot's page units. The start of the line is
            // the position held by the context, not the one in PlotState.
            const float x = c.x, y = 1.0f - c.y;
            if (c.pen == 3) {
              ts::c_move_to(dc(), x, y, std::nullopt, std::nullopt);
            } else {
              // No from_x and from_y: the line runs from the current position to this point.
              ts::LineArgs l;
              l.x = x;
              l.y = y;
              ts::draw_line(dc(), l);
            }
          },
          [](const draw_op::Fill& c) { polygon(c.points, page_point); },
          [](const draw_op::FillRectangle& c) { polygon(c.points, page_point); },
          [](const draw_op::FillTriangle& c) { polygon(c.points, page_point); },
          [](const draw_op::PlotText& c) { page_text(c, nullptr); },
          [](const draw_op::PlotTextMeasured& c) { page_text(c, nullptr); },
          [](const draw_op::PlotTextSized& c) { sized_text(c.x, c.y, c.angle, c.points, c.style, c.text, true); },
          [](const draw_op::DrawText& c) { sized_text(c.x, c.y, c.angle, c.points, c.style, c.text, false); },
          [](const draw_op::Break& c) {
            // The height is passed on unturned, so 0.25 lies a quarter of the way down from the
            // top.
            pen(0, 5);
            line(0.0f, c.y, 0.999f, c.y);
          },
          [](const draw_op::Border&) {
            pen(0, 10);
            page_frame();
          },
          [](const draw_op::SampleFill& c) { polygon(c.points, sample_point); },
          [](const draw_op::SampleText& c) {
            const std::array<float, 2> p = sample_portion(c.x, c.y, c.s);
            text_at(dc(), c.text, p[0], p[1]);
          },
          [](const draw_op::SampleTextInFont& c) {
            const std::array<float, 2> p = sample_portion(c.x, c.y, c.s);
            std::optional<std::uint32_t> font;
            // A stored font of 0 means none was set; the text is then written without naming a
            // font.
            if (template_module.text_font != 0) font = template_module.text_font;
            text_at(dc(), c.text, p[0], p[1], std::nullopt, font);
          },
          [](const draw_op::ColouredText& c) {
            // These coordinates are portions already, y downward, and are not turned.
            text_at(dc(), c.text, static_cast<float>(c.x), static_cast<float>(c.y), c.colour);
          },
          [](const draw_op::BoxText& c) {
            // A context and a bracket of its own, so a status text can be written while a drawing
            // is open on the shared context without ending it.
            ts::Ups& box = template_toolkit.text_box_context;
            ts::start_autopaint(main_window(), c.box, box);
            text_at(box, c.text, 0.0f, 0.0f, style_index(c.style) ? template_module.pen_colour[at(c.style)] : 0u);
            ts::end_autopaint(box);
          },
          // The windows and boxes are opened by their own calls of the
          // port, not drawn.
          [](const draw_op::DrawingWindowOpened&) {}, [](const draw_op::StoredDrawingWindowOpened&) {},
          [](const draw_op::BoxOpened&) {}, [](const draw_op::BoxClosed&) {}},
      call.op);
}

void ProgramUi::draw(const DrawOp& call) { run_draw_call(call); }

// The width comes back in portions of the main window. It is 0 for other kinds of call, for a text
// with a coordinate that is not finite (which is not drawn) and while the context is recording, so
// 0 does not prove that the text is empty.
double ProgramUi::draw_measured(const DrawOp& call) {
  const auto* text = std::get_if<draw_op::PlotTextMeasured>(&call.op);
  if (text == nullptr || !finite_args(call)) {
    run_draw_call(call);
    return 0.0;
  }
  float width = 0.0f;
  page_text(*text, &width);
  return width;
}

namespace {
// The pop-up window "Select Parametric Option" at a place on the screen,
// drawn from its recording, which starts here.
std::uint32_t parametric_window(float x, float y, float width, float height, std::uint32_t brush) {
  tessel::WindowArgs w;
  w.title = "Select Parametric Option";
  // The cast keeps the bits of a value too large for an int.
  w.style = static_cast<int>(0x80040000u);
  w.x = x;
  w.y = y;
  w.width = width;
  w.height = height;
  w.parent = main_window();
  w.background_brush = brush;
  w.paint_procedure = [](ts::Ups&) {};  // drawn from its recording
  const win::HWND window = tessel::create_window(w);
  // The bracket stays open on the shared context for the caller's drawing and has to be closed by
  // an EndDrawing. If no window could be made, none is opened.
  if (window) ts::start_autopaint(window, 0, dc());
  return window.id;
}
}  // namespace

std::uint32_t ProgramUi::drawing_window(int placement) {
  struct Place { float x, y, width, height; };
  // 0 fills nearly the whole area and 2 takes the right-hand part; other values, not just 1, give
  // the narrow strip on the left.
  const Place p = placement == 0 ? Place{0.01f, 0.01f, 0.99f, 0.99f}
                  : placement == 2 ? Place{0.44f, 0.2f, 0.55f, 0.55f}
                                   : Place{0.01f, 0.2f, 0.2f, 0.6f};
  const std::uint32_t window = parametric_window(p.x, p.y, p.width, p.height, template_module.background_brush(2));
  keep_behind_panels(window);
  return window;
}

std::uint32_t ProgramUi::stored_drawing_window(float width) {
  // x moves with the width to keep the window about central: a width of 0.5 starts at 0.265 and
  // one of 0.99 at 0.02.
  const std::uint32_t window = parametric_window((1.03f - width) / 2.0f, 0.01f, width, 0.99f, solid_brush(0));
  keep_behind_panels(window);
  return window;
}

namespace {
// The loop a please-wait dialog stands over pumps no messages: the dialog
// and its text are painted at once.
void paint_now(win::HWND dialog) {
  // UpdateWindow sends the paint message directly instead of leaving it to the message loop. It
  // covers one window at a time, hence the walk through the children.
  win::UpdateWindow(dialog);
  for (win::HWND c = win::GetWindow(dialog, win::GW_CHILD); c; c = win::GetWindow(c, win::GW_HWNDNEXT))
    win::UpdateWindow(c);
}
}  // namespace

std::uint32_t ProgramUi::wait_open(const WaitCall& call) {
  // The entry is made before the dialog, because the modeless dialog outlives this call and its
  // item must too. wait_items is a list, so the reference and the item's address hold while other
  // entries come and go.
  WaitItem& w = template_toolkit.wait_items.emplace_back();
  const std::uint32_t brush = template_module.background_brush(5);
  tessel::set_dialog_item(w.item, {.kind = tessel::DLG_STATIC, .text = call.text, .x = 5, .y = 5, .width = 200,
                                   .background_brush = brush});
  tessel::DialogBoxArgs d;
  // Without a title the default of DialogBoxArgs remains.
  if (!call.title.empty()) d.title = call.title;
  d.x = dialogoffset(130);
  d.y_du = 50;
  d.width = call.width;
  d.height = 20;
  // Modeless: dialog_box returns at once, and its result is the window's handle instead of the
  // button pressed.
  d.modeless = 1;
  d.background_brush = brush;
  w.dialog = static_cast<std::uint32_t>(tessel::dialog_box(std::span<tessel::dialog_t>(&w.item, 1), d));
  // The entry just added is taken back, so the list holds open dialogs and no leftovers; the
  // caller gets 0.
  if (w.dialog == 0) {
    template_toolkit.wait_items.pop_back();
    return 0;
  }
  paint_now(win::HWND{w.dialog});
  return w.dialog;
}

namespace {
// Gives end() for a handle that was never opened here or is closed already, and the callers test
// for that.
std::list<WaitItem>::iterator find_wait(std::uint32_t dialog) {
  return std::find_if(template_toolkit.wait_items.begin(), template_toolkit.wait_items.end(),
                      [&](const WaitItem& w) { return w.dialog == dialog; });
}
}  // namespace

void ProgramUi::wait_text(std::uint32_t dialog, std::string_view text) {
  const auto w = find_wait(dialog);
  // Both checks are needed: the entry supplies the item to change, and the window may have been
  // destroyed by other means while the entry remained.
  if (w == template_toolkit.wait_items.end() || !ts::window_exists(win::HWND{dialog})) return;
  tessel::update_dialog_item_s(w->item, {.dialog = win::HWND{dialog}, .text = std::string(text)});
  paint_now(win::HWND{dialog});
}

void ProgramUi::wait_close(std::uint32_t dialog) {
  const auto w = find_wait(dialog);
  // The window goes before the entry, since the dialog was built on the entry's item. An entry
  // whose window has already vanished is still removed.
  if (ts::window_exists(win::HWND{dialog})) ts::destroy_window(win::HWND{dialog});
  if (w != template_toolkit.wait_items.end()) template_toolkit.wait_items.erase(w);
}

void ProgramUi::print_failure(int stat) {
  // One box per job: after a first failure the page ejects and the end that follow may fail too,
  // and they stay silent. A stat of 0 is success.
  if (print_failed_ || stat == 0) return;
  print_failed_ = true;
  const win::PrintFailure f = win::last_print_failure();
  // With a file name known, the message gives its full path and the system's reason; otherwise the
  // error number is all there is to show.
  if (f.file.empty()) {
    error_box("Printing", "The document could not be printed (error " + std::to_string(stat) + ").");
    return;
  }
  error_box("Printing", absolute_path(f.file) + " could not be written (" + std::strerror(f.error) +
                            "); nothing was printed.");
}

bool ProgramUi::start_print(const PrintJob& job) {
  int flags = 0, stat = 0;
  // A new job may report a failure again, whatever the one before did.
  print_failed_ = false;
  // A refusal with stat 0 returns false without a box, because print_failure ignores 0.
  if (!tessel::start_print(dc(), &flags, main_window(), job.name, job.landscape, &stat)) {
    print_failure(stat);
    return false;
  }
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
    // The handle is kept for texts and for the page measures, and the flag says that no styled
    // text has replaced the font on the context yet.
    template_module.print_font = font;
    chosen_font_current_ = true;
    return true;
  }
  // No font, no printout: the job is abandoned and leaves no document.
  tessel::spooling_cancel_state() = 1;
  // The cancel state is set before the two calls that end the job, so they find it in place. The
  // caller gets false, as for a job that never started.
  ts::AbortPrint(dc());
  tessel::end_print(dc());
  return false;
}

void ProgramUi::print(const PrintOp& call) {
  std::visit(Overloaded{[this](const print_op::Text& c) {
                          struct Font { int points; bool italic, bold, underline; };
                          // Indexed by the text's style, 0 to 5: size, italic, bold, underline.
                          // Style 4 is the large one, 14 points bold.
                          static constexpr Font fonts[6] = {{8, false, false, false}, {8, true, false, false},
                                                            {8, false, true, false},  {8, true, true, false},
                                                            {14, false, true, false}, {8, true, true, true}};
                          std::optional<std::uint32_t> chosen;
                          if (c.style >= 0 && c.style <= 5) {
                            // The new Arial font takes the chosen one's place on the context. A
                            // later text with a style outside 0 to 5 names no font and goes on in
                            // that Arial: style 1 followed by style 9 prints both in 8-point
                            // italic. Before the first styled text, style 9 uses the font chosen
                            // for the job.
                            chosen_font_current_ = false;
                            const Font& f = fonts[c.style];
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
                          text_at(dc(), c.text, c.x, c.y, std::nullopt, chosen);
                        },
                        [](const print_op::FontText& c) {
                          std::optional<std::uint32_t> font;
                          // Names the chosen font whenever there is one, even after styled texts,
                          // and leaves chosen_font_current_ alone.
                          if (template_module.print_font != 0) font = template_module.print_font;
                          text_at(dc(), c.text, c.x, c.y, std::nullopt, font);
                        },
                        [this](const print_op::EjectPage&) {
                          int stat = 0;
                          ts::next_print_page(dc(), &stat);
                          // A page that could not be finished is reported here; the caller of
                          // print gets no result and may go on sending text.
                          print_failure(stat);
                        },
                        [this](const print_op::EndPrinting&) {
                          int stat = 0;
                          tessel::end_print(dc(), &stat);
                          print_failure(stat);
                        },
                        [](const print_op::SetupPage&) { ts::page_setup_dialog(nullptr, main_window(), false); },
                        [](const print_op::InitialMargins&) {
                          ts::SetPageArgs margins;
                          // In this unit 2000 stands for 20 mm on each side.
                          margins.millimetres = true;  // hundredths of a millimetre
                          margins.margins = std::array<int, 4>{2000, 2000, 2000, 2000};
                          ts::set_page_data(nullptr, margins);
                        }},
             call.op);
}

namespace {
// The page of the job running in the chosen font.
ts::PageData print_page() {
  ts::PageData p;
  // Lines per page and characters per line depend on the font, so the chosen one is passed when
  // there is one. After a change of print_font the counts have to be asked for again.
  ts::get_page_data(&dc(), template_module.print_font != 0 ? std::optional<std::uint32_t>(template_module.print_font)
                                                          : std::nullopt,
                    p);
  return p;
}
}  // namespace

int ProgramUi::print_lines() {
  // Without this bit in the context's flags the answer is 0, so a caller that divides by it or
  // counts lines against it has to allow for 0.
  if (!(dc().flags & 0x2)) return 0;
  return print_page().lines_per_page;
}

int ProgramUi::print_chars_per_line() {
  if (!(dc().flags & 0x2)) return 0;
  // The figure belongs to the chosen font, not to the Arial of the styled texts.
  return print_page().max_chars_per_line;
}

std::array<int, 2> ProgramUi::print_extent(std::string_view text) {
  std::array<int, 2> size{0, 0};
  // The size stays 0 by 0 when the bit is not set. No font is named here, in contrast to
  // print_page, which passes the chosen one.
  if (dc().flags & 0x2) ts::get_text_extent(dc(), text, std::nullopt, nullptr, &size);
  return size;
}

}  // namespace vk
