#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <fcntl.h>

#include <filesystem>

#include "dialogs/panels.hpp"
#include "shell/services.hpp"
#include "shell/trace.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

TEST(Headless, QuestionsTakeTheirDefaultAndPanelsCancel) {
  HeadlessUi& h = headless_ui();
  h.echo = false;
  EXPECT_TRUE(jyesno("Save?", "Yes", "Job"));
  EXPECT_FALSE(jyesno("Save?", "No", "Job"));
  Ftext<45> p[3] = {"a", "OK", "Cancel"}, v[3], t[3];
  EXPECT_EQ(qvpgetinp(p, v, 3, t, 100, "Title"), 3);
  Ftext<255> name("x");
  int ok = 1;
  get_input_file(name, "*.ves", ok, ".");
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(pop_menu({Ftext<70>("one")}, 1), 0);
}

TEST(Scripted, PlaysBackPanelsAndRecordsCalls) {
  test::ScriptedUi ui;
  ui.panel(1, {{2, "12.5"}});
  ui.file("/tmp/job.ves");
  Ftext<45> p[3] = {"OK", "Depth", "Cancel"}, v[3], t[3];
  EXPECT_EQ(qvpgetinp(p, v, 3, t, 100, "Fill"), 1);
  EXPECT_EQ(v[1], Ftext<45>("12.5"));
  Ftext<255> name;
  int ok = 0;
  get_output_file(name, "*.ves", ok, "/tmp");
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(name.trimmed(), "/tmp/job.ves");
  EXPECT_TRUE(ui.file_dialogs.at(0).save);
  EXPECT_TRUE(ui.script_done());
}

void ask_without_script() {
  test::ScriptedUi ui;
  EXPECT_THROW(jyesno("Again?", "Y", "Loop"), test::ScriptExhausted);
}

TEST(Scripted, ExhaustedScriptStopsTheLoop) {
  // A loop that asks until it gets an answer must stop when the script ends.
  EXPECT_NONFATAL_FAILURE(ask_without_script(), "UI script ran out");
}

TEST(StatusBar, SolutionStatusAndCaption) {
  test::ScriptedUi ui;
  set_solution_status("SOLVING EQUATIONS  xxx", 17);
  EXPECT_EQ(ui.status_fields[4], "SOLVING EQUATIONS");
  set_solution_status("ignored", -1);
  EXPECT_EQ(ui.status_fields[4], "SOLVING EQUATIONS");
  set_zelk_status("kN m ", "job1", "Untitled", "2.101");
  EXPECT_EQ(ui.window_caption, "VESKARO Version 2.101 : job1");
}

TEST(CopyFile, FailureIsAMessageNotSuccess) {
  test::TempDir dir;
  test::ScriptedUi ui;
  EXPECT_FALSE(copyfile("nothing.def", "veskaro.dat"));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("nothing.def"), std::string::npos);
  dir.write("Template.DEF", "T");
  EXPECT_TRUE(copyfile("template.def", "veskaro.dat"));  // case-insensitive source
  EXPECT_EQ(dir.read("veskaro.dat"), "T");
}

TEST(Trace, LinesReachTheFile) {
  test::TempDir dir;
  ASSERT_TRUE(open_trace((dir.path() / "c.trb").string()));
  // Close-on-exec: a program the run starts does not inherit it.
  int flags = -1;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (std::filesystem::read_symlink(e.path(), ec) == dir.path() / "c.trb")
      flags = ::fcntl(std::stoi(e.path().filename().string()), F_GETFD);
  }
  EXPECT_NE(flags, -1);
  EXPECT_TRUE(flags & FD_CLOEXEC);
  trace_line("saved veskaro.dat");
  close_trace();
  EXPECT_EQ(dir.read("c.trb"), "saved veskaro.dat\n");
}

}  // namespace
}  // namespace vk
