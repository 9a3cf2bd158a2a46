#include "platform/port_calls.hpp"

namespace vk {
namespace {

using Args = std::vector<double>;

double d(std::uint32_t handle) { return static_cast<double>(handle); }

Args points(const std::vector<draw::Point>& p) {
  Args a;
  a.reserve(2 * p.size());
  for (const draw::Point& q : p) {
    a.push_back(q.x);
    a.push_back(q.y);
  }
  return a;
}

template <typename T>
concept PageText = std::same_as<T, draw::PlotText> || std::same_as<T, draw::PlotTextMeasured> ||
                   std::same_as<T, draw::PlotTextSized> || std::same_as<T, draw::DrawText>;

// The numbers and text of each operation, in the order the drawing
// layer's routine takes them.
struct Numbers {
  std::string* text;
  Args operator()(const draw::StartDrawing&) const { return {}; }
  Args operator()(const draw::StartDrawingIn& c) const { return {d(c.window)}; }
  Args operator()(const draw::StartBoxDrawing& c) const { return {d(c.box)}; }
  Args operator()(const draw::EndDrawing&) const { return {}; }
  Args operator()(const draw::StartDirectDraw&) const { return {}; }
  Args operator()(const draw::EndDirectDraw&) const { return {}; }
  Args operator()(const draw::SetNewPen& c) const { return {static_cast<double>(c.style)}; }
  Args operator()(const draw::NewBrush& c) const { return {static_cast<double>(c.style)}; }
  Args operator()(const draw::PlotterPen& c) const { return {static_cast<double>(c.pen)}; }
  Args operator()(const draw::BlackBrush&) const { return {}; }
  Args operator()(const draw::BlueBrush&) const { return {}; }
  Args operator()(const draw::InvertPen& c) const { return {static_cast<double>(c.width)}; }
  Args operator()(const draw::MainBrush&) const { return {}; }
  Args operator()(const draw::BlackPen&) const { return {}; }
  Args operator()(const draw::BlackDashPen&) const { return {}; }
  Args operator()(const draw::Plot& c) const { return {c.x, c.y, static_cast<double>(c.pen)}; }
  Args operator()(const draw::Circle& c) const { return {c.x, c.y, c.r}; }
  Args operator()(const draw::Pixel& c) const { return {c.x, c.y, static_cast<double>(c.style)}; }
  Args operator()(const draw::Line& c) const { return {c.x1, c.y1, c.x2, c.y2}; }
  Args operator()(const draw::PlotterLine& c) const { return {c.x, c.y, static_cast<double>(c.pen)}; }
  Args operator()(const draw::Fill& c) const { return points(c.points); }
  Args operator()(const draw::FillRectangle& c) const { return points(c.points); }
  Args operator()(const draw::FillTriangle& c) const { return points(c.points); }
  template <PageText T>
  Args operator()(const T& c) const {
    *text = c.text;
    return {c.x, c.y, c.angle, static_cast<double>(c.points), static_cast<double>(c.style)};
  }
  Args operator()(const draw::Break& c) const { return {c.y}; }
  Args operator()(const draw::Border&) const { return {}; }
  Args operator()(const draw::SampleFill& c) const { return points(c.points); }
  Args operator()(const draw::SampleText& c) const {
    *text = c.text;
    return {c.x, c.y, c.s};
  }
  Args operator()(const draw::SampleTextInFont& c) const {
    *text = c.text;
    return {c.x, c.y, c.s};
  }
  Args operator()(const draw::ColouredText& c) const {
    *text = c.text;
    return {c.x, c.y, d(c.colour)};
  }
  Args operator()(const draw::BoxText& c) const {
    *text = c.text;
    return {d(c.box), static_cast<double>(c.style)};
  }
  Args operator()(const draw::DrawingWindowOpened& c) const { return {static_cast<double>(c.placement)}; }
  Args operator()(const draw::StoredDrawingWindowOpened& c) const { return {c.width}; }
  Args operator()(const draw::BoxOpened& c) const { return {c.x, c.y, c.right, c.bottom, d(c.brush), d(c.box)}; }
  Args operator()(const draw::BoxClosed& c) const { return {d(c.box)}; }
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
  std::visit(Overloaded{[&](const print::Text& c) {
                          r.text = c.text;
                          r.x = c.x;
                          r.y = c.y;
                          r.style = c.style;
                        },
                        [&](const print::FontText& c) {
                          r.text = c.text;
                          r.x = c.x;
                          r.y = c.y;
                        },
                        [](const print::EjectPage&) {}, [](const print::EndPrinting&) {},
                        [](const print::SetupPage&) {}, [](const print::InitialMargins&) {}},
             call.op);
  return r;
}

}  // namespace vk
