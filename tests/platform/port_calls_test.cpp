// The typed operations of the UI port: what may become one (checked when
// this file compiles), the one table of their names, and the records the
// recording ports keep of them.
#include "platform/port_calls.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/ui_port.hpp"

namespace vk {
namespace {

// An operation is made from one of the port's structs and from nothing
// else: not from a name, a number, a record of the call log, a look-alike
// struct of the caller's own, nor from a print operation (and the other
// way round).  A misspelt operation is a compile error of its own
// (tests UiPort.CompileCheck.*).
struct LookAlikePlot {
  float x = 0, y = 0;
  int pen = 0;
};
static_assert(std::is_convertible_v<draw_op::Plot, DrawOp>);
static_assert(std::is_convertible_v<print_op::EjectPage, PrintOp>);
static_assert(!std::is_constructible_v<DrawOp, const char*>);
static_assert(!std::is_constructible_v<DrawOp, std::string>);
static_assert(!std::is_constructible_v<DrawOp, int>);
static_assert(!std::is_constructible_v<DrawOp, double>);
static_assert(!std::is_constructible_v<DrawOp, DrawRecord>);
static_assert(!std::is_constructible_v<DrawOp, LookAlikePlot>);
static_assert(!std::is_constructible_v<DrawOp, print_op::Text>);
static_assert(!std::is_constructible_v<PrintOp, draw_op::PlotText>);
static_assert(!std::is_constructible_v<PrintOp, const char*>);
static_assert(!std::is_constructible_v<PrintOp, PrintRecord>);
// Windows and boxes travel as handles, not as numbers to round.
static_assert(std::is_same_v<decltype(draw_op::StartDrawingIn::window), std::uint32_t>);
static_assert(std::is_same_v<decltype(draw_op::StartBoxDrawing::box), std::uint32_t>);
static_assert(std::is_same_v<decltype(draw_op::BoxText::box), std::uint32_t>);

// Every name is given once.
consteval bool names_distinct() {
  for (std::size_t i = 0; i < kDrawOpNames.size(); ++i) {
    if (kDrawOpNames[i].empty()) return false;
    for (std::size_t j = 0; j < i; ++j)
      if (kDrawOpNames[i] == kDrawOpNames[j]) return false;
  }
  for (std::size_t i = 0; i < kPrintOpNames.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (kPrintOpNames[i] == kPrintOpNames[j]) return false;
  return true;
}
static_assert(names_distinct());

TEST(PortCalls, RecordsKeepTheRoutinesNamesNumbersAndTexts) {
  const std::vector<draw_op::Point> square{{1, 4}, {2, 5}, {3, 6}, {0.5f, 0.25f}};
  struct Case {
    DrawOp call;
    std::string op;
    std::vector<double> args;
    std::string text;
  };
  const std::vector<Case> cases{
      {draw_op::StartDrawing{}, "startdrawing", {}, ""},
      {draw_op::StartDrawingIn{4000000001u}, "startdrawingdisp", {4000000001.0}, ""},
      {draw_op::StartBoxDrawing{7}, "start_box_drawing", {7}, ""},
      {draw_op::SetNewPen{31}, "set_newpen", {31}, ""},
      {draw_op::PlotterPen{20}, "qvgpen", {20}, ""},
      {draw_op::Plot{10.5f, 8.5f, 2}, "draw_plot", {10.5, 8.5, 2}, ""},
      {draw_op::Circle{1, 2, 0.5f}, "drawcircle", {1, 2, 0.5}, ""},
      {draw_op::Line{0.25f, 0.5f, 0.75f, 1}, "draw_new_line", {0.25, 0.5, 0.75, 1}, ""},
      {draw_op::PlotterLine{0.5f, 0.5f, 3}, "plt_xxx", {0.5, 0.5, 3}, ""},
      {draw_op::FillRectangle{square}, "fillrect", {1, 4, 2, 5, 3, 6, 0.5, 0.25}, ""},
      {draw_op::Fill{{}}, "cad_fill", {}, ""},
      {draw_op::PlotText{1, 2, 90, 9, 4, "ABC"}, "plottext", {1, 2, 90, 9, 4}, "ABC"},
      {draw_op::PlotTextMeasured{1, 2, 0, 8, 1, "W"}, "plottexte", {1, 2, 0, 8, 1}, "W"},
      {draw_op::PlotTextSized{1, 2, 0, 8, 1, "S"}, "plot_text", {1, 2, 0, 8, 1}, "S"},
      {draw_op::DrawText{0.25f, 0.5f, 0, 10, 2, "D"}, "draw_text", {0.25, 0.5, 0, 10, 2}, "D"},
      {draw_op::Break{0.5f}, "drawbreak", {0.5}, ""},
      {draw_op::SampleText{1, 2, 8.5f, "7"}, "writetext", {1, 2, 8.5}, "7"},
      {draw_op::SampleTextInFont{1, 2, 4, "F"}, "writetextf", {1, 2, 4}, "F"},
      {draw_op::ColouredText{0.1, 0.5, 0xFF00FF, "A sample"}, "write_text", {0.1, 0.5, 16711935}, "A sample"},
      {draw_op::BoxText{3, 5, "Running"}, "c_print", {3, 5}, "Running"},
      {draw_op::DrawingWindowOpened{2}, "disp_curstart", {2}, ""},
      {draw_op::BoxOpened{0, 0.95f, 1, 1, 9, 12}, "define_box", {0, static_cast<double>(0.95f), 1, 1, 9, 12}, ""},
      {draw_op::BoxClosed{12}, "destroy_box", {12}, ""},
  };
  for (const Case& c : cases) {
    const DrawRecord r = draw_record(c.call);
    EXPECT_EQ(r.op, c.op);
    EXPECT_EQ(draw_op_name(c.call), c.op);
    EXPECT_EQ(r.args, c.args) << c.op;
    EXPECT_EQ(r.text, c.text) << c.op;
  }
}

TEST(PortCalls, PrintRecordsKeepTheirNamesTextsAndPlaces) {
  const PrintRecord text = print_record(print_op::Text{0.25f, 0.5f, 4, "Heading"});
  EXPECT_EQ(text.op, "printtext");
  EXPECT_EQ(text.text, "Heading");
  EXPECT_EQ(text.x, 0.25);
  EXPECT_EQ(text.y, 0.5);
  EXPECT_EQ(text.style, 4);
  const PrintRecord font = print_record(print_op::FontText{0.125f, 0.75f, "Line"});
  EXPECT_EQ(font.op, "fonttext");
  EXPECT_EQ(font.text, "Line");
  EXPECT_EQ(font.x, 0.125);
  EXPECT_EQ(font.y, 0.75);
  EXPECT_EQ(font.style, 0);
  const std::vector<std::pair<PrintOp, std::string>> plain{{print_op::EjectPage{}, "ejectpage"},
                                                           {print_op::EndPrinting{}, "endprinting"},
                                                           {print_op::SetupPage{}, "setup_page"},
                                                           {print_op::InitialMargins{}, "initial_margins"}};
  for (const auto& [call, op] : plain) {
    const PrintRecord r = print_record(call);
    EXPECT_EQ(r.op, op);
    EXPECT_TRUE(r.text.empty()) << op;
    EXPECT_EQ(r.x, 0.0) << op;
    EXPECT_EQ(r.y, 0.0) << op;
  }
}

// The headless port keeps each call as its record, in order.
TEST(PortCalls, TheHeadlessPortKeepsTheRecords) {
  HeadlessUi port;
  port.draw(draw_op::SetNewPen{5});
  port.draw(draw_op::PlotText{1, 2, 0, 9, 4, "AB"});
  port.print(print_op::EndPrinting{});
  ASSERT_EQ(port.drawing.size(), 2u);
  EXPECT_EQ(port.drawing[0].op, "set_newpen");
  EXPECT_EQ(port.drawing[1].text, "AB");
  ASSERT_EQ(port.printing.size(), 1u);
  EXPECT_EQ(port.printing[0].op, "endprinting");
  EXPECT_EQ(port.draw_measured(draw_op::PlotTextMeasured{1, 2, 0, 9, 4, "W"}), 0.0);
  EXPECT_EQ(port.drawing.back().op, "plottexte");
}

}  // namespace
}  // namespace vk
