#include "platform/port_calls.hpp"

namespace vk {
namespace {

using Args = std::vector<double>;

double d(std::uint32_t handle) { return static_cast<double>(handle); }

Args points(const std::vector<draw_op::Point>& p) {
  Args a;
  a.reserve(2 * p.size());
  for (const draw_op::Point& q : p) {
    a.push_back(q.x);
    a.push_back(q.y);
  }
  return a;
}

template <typename T>
concept PageText = std::same_as<T, draw_op::PlotText> || std::same_as<T, draw_op::PlotTextMeasured> ||
                   std::same_as<T, draw_op::PlotTextSized> || std::same_as<T, draw_op::DrawText>;

// The numbers and text of each operation, in the order the drawing
// layer's routine takes them.
struct Numbers {
  std::string* text;
  Args operator()(const draw_op::StartDrawing&) const { return {}; }
  Args operator()(const draw_op::StartDrawingIn& c) const { return {d(c.window)}; }
  Args operator()(const draw_op::StartBoxDrawing& c) const { return {d(c.box)}; }
  Args operator()(const draw_op::EndDrawing&) const { return {}; }
  Args operator()(const draw_op::StartDirectDraw&) const { return {}; }
  Args operator()(const draw_op::EndDirectDraw&) const { return {}; }
  Args operator()(const draw_op::SetNewPen& c) const { return {static_cast<double>(c.style)}; }
  Args operator()(const draw_op::NewBrush& c) const { return {static_cast<double>(c.style)}; }
  Args operator()(const draw_op::PlotterPen& c) const { return {static_cast<double>(c.pen)}; }
  Args operator()(const draw_op::BlackBrush&) const { return {}; }
  Args operator()(const draw_op::BlueBrush&) const { return {}; }
  Args operator()(const draw_op::InvertPen& c) const { return {static_cast<double>(c.width)}; }
  Args operator()(const draw_op::MainBrush&) const { return {}; }
  Args operator()(const draw_op::BlackPen&) const { return {}; }
  Args operator()(const draw_op::BlackDashPen&) const { return {}; }
  Args operator()(const draw_op::Plot& c) const { return {c.x, c.y, static_cast<double>(c.pen)}; }
  Args operator()(const draw_op::Circle& c) const { return {c.x, c.y, c.r}; }
  Args operator()(const draw_op::Pixel& c) const { return {c.x, c.y, static_cast<double>(c.style)}; }
  Args operator()(const draw_op::Line& c) const { return {c.x1, c.y1, c.x2, c.y2}; }
  Args operator()(const draw_op::PlotterLine& c) const { return {c.x, c.y, static_cast<double>(c.pen)}; }
  Args operator()(const draw_op::Fill& c) const { return points(c.points); }
  Args operator()(const draw_op::FillRectangle& c) const { return points(c.points); }
  Args operator()(const draw_op::FillTriangle& c) const { return points(c.points); }
  template <PageText T>
  Args operator()(const T& c) const {
    *text = c.text;
    return {c.x, c.y, c.angle, static_cast<double>(c.points), static_cast<double>(c.style)};
  }
  Args operator()(const draw_op::Break& c) const { return {c.y}; }
  Args operator()(const draw_op::Border&) const { return {}; }
  Args operator()(const draw_op::SampleFill& c) const { return points(c.points); }
  Args operator()(const draw_op::SampleText& c) const {
    *text = c.text;
    return {c.x, c.y, c.s};
  }
  Args operator()(const draw_op::SampleTextInFont& c) const {
    *text = c.text;
    return {c.x, c.y, c.s};
  }
  Args operator()(const draw_op::ColouredText& c) const {
    *text = c.text;
    return {c.x, c.y, d(c.colour)};
  }
  Args operator()(const draw_op::BoxText& c) const {
    *text = c.text;
    return {d(c.box), static_cast<double>(c.style)};
  }
  Args operator()(const draw_op::DrawingWindowOpened& c) const { return {static_cast<double>(c.placement)}; }
  Args operator()(const draw_op::StoredDrawingWindowOpened& c) const { return {c.width}; }
  Args operator()(const draw_op::BoxOpened& c) const { return {c.x, c.y, c.right, c.bottom, d(c.brush), d(c.box)}; }
  Args operator()(const draw_op::BoxClosed& c) const { return {d(c.box)}; }
};

}  // namespace

std::string_view draw_op_name(const DrawOp& call) { return kDrawOpNames[call.op.index()]; }

DrawRecord draw_record(const DrawOp& call) {
  DrawRecord r;
  r.op = std::string(draw_op_name(call));
  r.args = std::visit(Numbers{&r.text}, call.op);
  return r;
}

PrintRecord print_record(const PrintOp& call) {
  PrintRecord r;
  r.op = std::string(kPrintOpNames[call.op.index()]);
  std::visit(Overloaded{[&](const print_op::Text& c) {
                          r.text = c.text;
                          r.x = c.x;
                          r.y = c.y;
                          r.style = c.style;
                        },
                        [&](const print_op::FontText& c) {
                          r.text = c.text;
                          r.x = c.x;
                          r.y = c.y;
                        },
                        [](const print_op::EjectPage&) {}, [](const print_op::EndPrinting&) {},
                        [](const print_op::SetupPage&) {}, [](const print_op::InitialMargins&) {}},
             call.op);
  return r;
}

}  // namespace vk
