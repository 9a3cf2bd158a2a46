// The engine reaches the program around it only through its hooks: the
// program's hooks give the job's path of a file of a kind, the solution
// status field and the trace file; a hook left empty is refused by name
// before anything is done with it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/runtime/host_hooks.hpp"
#include "job/engine_hooks.hpp"
#include "job/files.hpp"
#include "shell/trace.hpp"
#include "tests/engine/engine_fixture.hpp"

namespace vk::test {
namespace {

class HostHooks : public EngineDir {
 protected:
  HostHooks() { install_engine_hooks(); }
  ~HostHooks() override { install_engine_hooks(); }
};

TEST_F(HostHooks, TheProgramsHooksReachTheJobAndTheShell) {
  file_kinds().reset();
  const std::string params = engine::file_path("PARAMS", kind_work);
  EXPECT_EQ(params, kind_path("PARAMS", kind_work));
  EXPECT_EQ(std::filesystem::path(params).parent_path().filename(), "kind4");
  EXPECT_EQ(std::filesystem::path(engine::file_path("LOADS.ZZZ", kind_settings)).parent_path().filename(), "kind3");

  engine::solution_status("SOLVING EQUATIONS and more", 17);
  EXPECT_EQ(ui.status_fields[4], "SOLVING EQUATIONS");

  clear_trace_lines();
  engine::trace_line(" ZELK STOP");
  ASSERT_EQ(trace_lines().size(), 1u);
  EXPECT_EQ(trace_lines()[0], " ZELK STOP");
}

TEST_F(HostHooks, AnEmptyHookIsRefusedByName) {
  engine::set_host_hooks({});
  const auto refused = [](auto&& call, const std::string& name) {
    try {
      call();
      ADD_FAILURE() << name << " ran without its hook";
    } catch (const std::logic_error& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  };
  refused([] { engine::file_path("PARAMS", kind_work); }, "file_path");
  refused([] { engine::solution_status("X", 1); }, "solution_status");
  refused([] { engine::trace_line("X"); }, "trace_line");
  refused([] { engine::draw_plot(0.0f, 0.0f, 3); }, "draw_plot");
}

}  // namespace
}  // namespace vk::test
