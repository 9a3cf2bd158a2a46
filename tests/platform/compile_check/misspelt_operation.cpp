// Compiled, not run, by the tests UiPort.CompileCheck.* (CMakeLists.txt
// beside this folder), once per CASE: the port takes only the operations
// it knows, so each case but the first must fail to compile, and the first,
// well spelt, must compile (so that a failure is the misspelling's, not
// the set-up's).
#include "platform/ui_port.hpp"

void draw_one() {
#if CASE == 0
  vk::ui().draw(vk::draw_op::PlotText{.x = 1, .y = 2, .angle = 0, .points = 9, .style = 4, .text = "A"});
  vk::ui().print(vk::print_op::Text{.x = 0.5f, .y = 0.5f, .style = 0, .text = "A"});
#elif CASE == 1
  vk::ui().draw(vk::draw_op::PlotTxt{.x = 1, .y = 2, .angle = 0, .points = 9, .style = 4, .text = "A"});
#elif CASE == 2
  vk::ui().draw(vk::DrawRecord{"plottxt", {1, 2, 0, 9, 4}, "A"});
#elif CASE == 3
  vk::ui().draw(vk::draw_op::Plot{.x = 1, .why = 2, .pen = 3});
#elif CASE == 4
  vk::ui().print(vk::print_op::EjectPag{});
#endif
}
