// The drawing and printing operations that cross the UI port, one small
// struct each with its arguments by name, and the record a recording port
// keeps of each.
//
// A drawing operation is one of the drawing layer's routines: page
// coordinates (the page 10.5 wide and 8.5 high, y upward), portions of the
// drawing area, sample units or line styles by number, as each struct
// says; windows and boxes travel as their handles.  DrawOp holds exactly
// one of them and is made from nothing else, so an operation the port
// does not know (a misspelt one, a text naming one) does not compile, and
// a port that draws them must say what it does with every one (std::visit).
//
// The recording ports (the headless port, the tests' port) keep each call
// as its record: the routine's name, from the one table below, its numbers
// in the order the routine takes them and its text.  That record is the
// call log the picture tests read.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vk {

namespace draw_op {

// A point of a polygon: page coordinates, or sample units for SampleFill.
struct Point {
  float x = 0, y = 0;
};

// ---- the brackets: where the calls between them draw -------------------------------
struct StartDrawing {};                    // the main window's recording, anew
struct StartDrawingIn { std::uint32_t window = 0; };  // a pop-up window's recording
struct StartBoxDrawing { std::uint32_t box = 0; };    // a box's recording on the main window
struct EndDrawing {};
struct StartDirectDraw {};                 // straight onto the main window, nothing kept
struct EndDirectDraw {};

// ---- pens and brushes --------------------------------------------------------------
struct SetNewPen { int style = 0; };       // line style's pen (black while printing in black)
struct NewBrush { int style = 0; };        // line style's colour as pen and brush
struct PlotterPen { int pen = 0; };        // the plotter's pen of the 17-colour table
struct BlackBrush {};
struct BlueBrush {};
struct InvertPen { int width = 0; };       // the background colour as pen
struct MainBrush {};                       // the background colour as pen and brush
struct BlackPen {};
struct BlackDashPen {};

// ---- lines, points and polygons ----------------------------------------------------
struct Plot { float x = 0, y = 0; int pen = 0; };  // page point; pen 3 moves, others draw
struct Circle { float x = 0, y = 0, r = 0; };      // page centre; radius 0.5 r of the width
struct Pixel { float x = 0, y = 0; int style = 0; };  // page point in a line style's colour
struct Line { float x1 = 0, y1 = 0, x2 = 0, y2 = 0; };  // portions, y upward
struct PlotterLine { float x = 0, y = 0; int pen = 0; };  // portions, y upward; pen 3 moves
struct Fill { std::vector<Point> points; };        // page polygon, current brush
struct FillRectangle { std::vector<Point> points; };  // its four corners
struct FillTriangle { std::vector<Point> points; };   // its three corners

// ---- texts -------------------------------------------------------------------------
// A text at a page point (angle in degrees, size in points, a line style),
// in a new Arial font of the size: PlotText, and PlotTextMeasured, whose
// width comes back (UiPort::draw_measured).
struct PlotText { float x = 0, y = 0, angle = 0; int points = 0, style = 0; std::string text; };
struct PlotTextMeasured { float x = 0, y = 0, angle = 0; int points = 0, style = 0; std::string text; };
// The same in the toolkit's font of the size: at a page point in the
// style's colour, or (DrawText) at a portion, y upward, in the current pen
// colour on the background.
struct PlotTextSized { float x = 0, y = 0, angle = 0; int points = 0, style = 0; std::string text; };
struct DrawText { float x = 0, y = 0, angle = 0; int points = 0, style = 0; std::string text; };

// ---- sheets and samples ------------------------------------------------------------
struct Break { float y = 0; };             // a line across the page at a portion
struct Border {};                          // the printed page's frame
// The colour sample: a polygon and texts in sample units (x 0 to 11
// across, y 0 to s upward; the polygon's s is 8.5), a text in the font the
// user chose (SampleTextInFont), and a text at portions in a colour.
struct SampleFill { std::vector<Point> points; };
struct SampleText { float x = 0, y = 0, s = 0; std::string text; };
struct SampleTextInFont { float x = 0, y = 0, s = 0; std::string text; };
struct ColouredText { double x = 0, y = 0; std::uint32_t colour = 0; std::string text; };
// The lower message box's text in a line style's colour.
struct BoxText { std::uint32_t box = 0; int style = 0; std::string text; };

// ---- what a recording port notes of its own calls ----------------------------------
// (UiPort's defaults: the windows and boxes a window would open, see
// ui_port.hpp; a window draws them as windows, not through draw().)
struct DrawingWindowOpened { int placement = 0; };
struct StoredDrawingWindowOpened { float width = 0; };
struct BoxOpened { float x = 0, y = 0, right = 0, bottom = 0; std::uint32_t brush = 0, box = 0; };
struct BoxClosed { std::uint32_t box = 0; };

}  // namespace draw_op

using DrawOps =
    std::variant<draw_op::StartDrawing, draw_op::StartDrawingIn, draw_op::StartBoxDrawing, draw_op::EndDrawing,
                 draw_op::StartDirectDraw, draw_op::EndDirectDraw, draw_op::SetNewPen, draw_op::NewBrush,
                 draw_op::PlotterPen, draw_op::BlackBrush, draw_op::BlueBrush, draw_op::InvertPen, draw_op::MainBrush,
                 draw_op::BlackPen, draw_op::BlackDashPen, draw_op::Plot, draw_op::Circle, draw_op::Pixel,
                 draw_op::Line, draw_op::PlotterLine, draw_op::Fill, draw_op::FillRectangle, draw_op::FillTriangle,
                 draw_op::PlotText, draw_op::PlotTextMeasured, draw_op::PlotTextSized, draw_op::DrawText,
                 draw_op::Break, draw_op::Border, draw_op::SampleFill, draw_op::SampleText, draw_op::SampleTextInFont,
                 draw_op::ColouredText, draw_op::BoxText, draw_op::DrawingWindowOpened,
                 draw_op::StoredDrawingWindowOpened, draw_op::BoxOpened, draw_op::BoxClosed>;

// The one table of the operations' names, in DrawOps' order: the names
// the call log writes.
inline constexpr std::array<std::string_view, std::variant_size_v<DrawOps>> kDrawOpNames{
    "startdrawing", "startdrawingdisp", "start_box_drawing", "enddrawing", "startdirectdraw", "enddirectdraw",
    "set_newpen", "newbrush", "qvgpen", "blackbrush", "bluebrush", "invertpen", "mainbrush", "blackpen",
    "blackdashpen", "draw_plot", "drawcircle", "setpix", "draw_new_line", "plt_xxx", "cad_fill", "fillrect",
    "filltri", "plottext", "plottexte", "plot_text", "draw_text", "drawbreak", "drawborder", "cfillrect",
    "writetext", "writetextf", "write_text", "c_print", "disp_curstart", "read_bmt", "define_box", "destroy_box"};
// An operation added without its name would leave the last name empty.
static_assert(!kDrawOpNames.back().empty());

namespace detail {
template <typename T, typename Variant>
struct is_alternative;
template <typename T, typename... Ts>
struct is_alternative<T, std::variant<Ts...>> : std::bool_constant<(std::same_as<T, Ts> || ...)> {};
}  // namespace detail

// One call across the port: made from one of the operations of Ops and
// from nothing else.
template <typename Ops>
struct PortCall {
  template <typename T>
    requires detail::is_alternative<T, Ops>::value
  PortCall(T operation) : op(std::move(operation)) {}
  Ops op;
};

using DrawOp = PortCall<DrawOps>;

// The call as the call log keeps it.
struct DrawRecord {
  std::string op;
  std::vector<double> args;
  std::string text;
};
DrawRecord draw_record(const DrawOp& call);
std::string_view draw_op_name(const DrawOp& call);

// ---- printing ----------------------------------------------------------------------

namespace print_op {
// A text at x, y as fractions of the page in one of six styles (0 to 5).
struct Text { float x = 0, y = 0; int style = 0; std::string text; };
// A text at x, y in the font the user chose.
struct FontText { float x = 0, y = 0; std::string text; };
struct EjectPage {};
struct EndPrinting {};
struct SetupPage {};       // the page set-up dialog
struct InitialMargins {};  // margins of 20 mm
}  // namespace print_op

using PrintOps = std::variant<print_op::Text, print_op::FontText, print_op::EjectPage, print_op::EndPrinting,
                              print_op::SetupPage, print_op::InitialMargins>;

inline constexpr std::array<std::string_view, std::variant_size_v<PrintOps>> kPrintOpNames{
    "printtext", "fonttext", "ejectpage", "endprinting", "setup_page", "initial_margins"};
static_assert(!kPrintOpNames.back().empty());

using PrintOp = PortCall<PrintOps>;

// The call as the call log keeps it (a recording port adds its own
// "startprinting" with the job's name as text).
struct PrintRecord {
  std::string op;
  std::string text;
  double x = 0.0;
  double y = 0.0;
  int style = 0;
};
PrintRecord print_record(const PrintOp& call);

// std::visit over a set of lambdas, one per operation.
template <typename... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Clang 14 (the libFuzzer builds) deduces an aggregate's arguments only
// from a guide.
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace vk
