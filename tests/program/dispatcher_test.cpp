// The command dispatcher over its one table, with every handler replaced
// by a recorder: what each code runs, with which argument, what follows
// it, and what it answers the toolkit; New Job's question; a command that
// arrives while another runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/replace_file.hpp"
#include "job/workfile.hpp"
#include "records/job.hpp"
#include "program/command_codes.hpp"
#include "program/dispatcher.hpp"
#include "shell/template_module.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

class Dispatching : public ::testing::Test {
 protected:
  void SetUp() override {
    d.table = command_table();
    for (Command& c : d.table) {
      const std::string name = c.name;
      c.handler = [this, name](int a) { calls.push_back(name + "(" + std::to_string(a) + ")"); };
    }
    d.mustanal = [this] { calls.push_back("mustanal"); };
    d.redraw = [this] { calls.push_back("redraw"); };
    d.beep = [this] { calls.push_back("beep"); };
  }
  bool run(int code, std::uintptr_t wparam = 0) { return dispatch(d, code, {}, wparam, 0); }

  Dispatcher d;
  std::vector<std::string> calls;
};

TEST_F(Dispatching, EachCodeRunsItsHandlerWithItsArgument) {
  struct Case {
    int code;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {cmd::new_job, {"new_job(0)", "mustanal", "redraw"}},
      {cmd::open_job, {"getnewveskarofile(1)", "mustanal", "redraw"}},
      {cmd::open_recent_job, {"getnewveskarofile(2)", "mustanal", "redraw"}},
      {cmd::save_job, {"saveveskarofile(0)"}},
      {cmd::save_job_as, {"saveveskarofile(1)"}},
      {cmd::window_colours, {"backgroundcolours(0)"}},
      {cmd::save_settings, {"savesettings(0)"}},
      {cmd::retrieve_settings, {"retrievesettings(0)"}},
      {cmd::line_style_attributes, {"setpens(0)", "redraw"}},
      {cmd::job_id, {"getjobident(0)", "redraw"}},
      {cmd::model, {"getgeneral(0)", "redraw"}},
      {cmd::dimensions, {"getgeometry(0)", "redraw"}},
      {cmd::section, {"getsection(0)", "redraw"}},
      {cmd::material, {"getmaterial(0)", "redraw"}},
      {cmd::loading_options, {"getloading(0)", "redraw"}},
      {cmd::print_input, {"print_input(1)"}},
      {cmd::diagram_styles, {"drawingstyles(0)", "redraw"}},
      {cmd::impact_standard, {"getmiscdyn1(0)", "redraw"}},
      {cmd::live_load_surcharge, {"getmisclls(0)", "redraw"}},
      {cmd::test_loads, {"getmisctld(0)", "redraw"}},
      {cmd::impact_lane, {"getmiscdyn2(0)", "redraw"}},
      {cmd::edit_vehicle, {"editvesvehicle(1)"}},
      {cmd::new_vehicle, {"editvesvehicle(0)"}},
      {cmd::graph_dead_load, {"results(1)"}},
      {cmd::graph_serviceability_envelope, {"results(16)"}},
      {cmd::capacity_factors, {"getfactors(0)"}},  // saves inside its handler, no redraw
      {cmd::export_csv, {"saveincsv(0)"}},
      {cmd::fatigue_stress, {"fatiguecheck(0)"}},
      {cmd::crack_control, {"crackcontrol(0)"}},
      {cmd::fatigue_shear, {"fatiguecheckultimate(0)"}},
      {cmd::graph_hep_left, {"results(17)"}},
      {cmd::graph_spare, {"results(21)"}},
      {cmd::graph_a160, {"results(25)"}},
      {cmd::report_dead_load, {"reports(1)"}},
      {cmd::report_spare, {"reports(21)"}},
      {cmd::report_a160, {"reports(25)"}},
      {cmd::detailed_results, {"displayoutput(0)"}},
      {cmd::summary_report, {"htmreport(0)"}},
      {cmd::print_envelope_descriptions, {"envdescout(1)"}},
      {cmd::save_envelope_descriptions, {"envdescout(2)"}},
      {cmd::fatigue_parameters, {"fatiguecheck(2)"}},
      {cmd::impact_user, {"getmiscdyn3(0)", "redraw"}},
      {cmd::fill, {"getfill(0)", "redraw"}},
      {cmd::session_options, {"sessionoptions(0)", "redraw"}},
      {cmd::check_bending, {"design(1)"}},
      {cmd::check_shear, {"design(2)"}},
      {cmd::main_reinforcement, {"inputbardiam(0)", "redraw"}},
      {cmd::check_crack_widths, {"design(3)"}},
      {cmd::check_reo_stress, {"design(4)"}},
      {cmd::drafting, {"draftingmodule(0)"}},
      {cmd::misc_reinforcement, {"inputdistrib(0)", "redraw"}},
      {cmd::user_guide, {"helpoptions(1)"}},
      {cmd::tutorial, {"helpoptions(2)"}},
      {cmd::about, {"helpoptions(3)"}},
      {cmd::ultimate_analysis, {"setanalysisflag(0)"}},
      {cmd::serviceability_analysis, {"setanalysisflag(1)"}},
      {cmd::design_reports, {"designall(1)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    test::ScriptedUi ui;
    calls.clear();
    EXPECT_TRUE(run(c.code));
    EXPECT_EQ(calls, c.calls);
    EXPECT_TRUE(ui.messages.empty());
  }
}

TEST_F(Dispatching, KeysExitUnknownAndToolkitCodes) {
  test::ScriptedUi ui;
  template_module.last_key = 0;
  EXPECT_TRUE(run(kKeyDown, 27));
  EXPECT_EQ(template_module.last_key, 27);
  EXPECT_FALSE(run(kExitCommand));  // the toolkit closes the main window
  // Help on help, the tool command, nothing, copy, a key up, a character,
  // the timers: the toolkit's defaults run.
  for (int code : {0x4002, 0x4003, 0x4004, 0x4005, 0x4101, 0x4102, 0x2000, 0x2345})
    EXPECT_FALSE(run(code, 'a')) << code;
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(ui.messages.empty());

  // Ids no row serves (no menu item carries 16, 17 or 39): the box.
  for (int code : {16, 17, 39}) {
    SCOPED_TRACE(code);
    test::ScriptedUi box;
    template_module.message_result = 0;
    EXPECT_TRUE(run(code));
    ASSERT_EQ(box.messages.size(), 1u);
    EXPECT_EQ(box.messages[0].kind, "message");
    EXPECT_EQ(box.messages[0].caption, "default");
    EXPECT_EQ(box.messages[0].text, "Command not yet implemented");
    EXPECT_EQ(box.messages[0].style, 0);
    EXPECT_EQ(template_module.message_result, kAnswerOk);
  }
  EXPECT_TRUE(calls.empty());
}

// A handler that lets messages through (the keyboard polling) meets a
// command: it is refused with a beep; a key is stored as always.
TEST_F(Dispatching, ACommandWhileAnotherRunsIsRefused) {
  test::ScriptedUi ui;
  bool inner = false, exit_inner = true;
  Command& setpens = *std::find_if(d.table.begin(), d.table.end(), [](const Command& c) { return c.first == 9; });
  setpens.handler = [&](int) {
    calls.push_back("setpens");
    inner = run(cmd::summary_report);
    exit_inner = run(kExitCommand);
    run(kKeyDown, 65);
  };
  EXPECT_TRUE(run(cmd::line_style_attributes));
  EXPECT_TRUE(inner);
  EXPECT_TRUE(exit_inner);  // not closed in the middle of a command
  EXPECT_EQ(template_module.last_key, 65);
  EXPECT_EQ(calls, (std::vector<std::string>{"setpens", "beep", "beep", "redraw"}));
  calls.clear();
  EXPECT_TRUE(run(cmd::summary_report));  // once it has ended, commands run again
  EXPECT_EQ(calls, std::vector<std::string>{"htmreport(0)"});
}

// New Job with its real handler: the question first; only Yes makes a new
// job (the panel of the project type, the template read, then the job
// identification, which saves it), and the analysis is marked and the
// screen redrawn whatever the answer.
TEST_F(Dispatching, NewJobAsksFirst) {
  test::TempDir dir;
  dir.install_data();
  replace_file((dir.path() / "veskaro.dat").string(), "the last job\n");
  d.table[0].handler = command_table()[0].handler;
  {
    test::ScriptedUi ui;
    ui.yes(false);
    EXPECT_TRUE(run(cmd::new_job));
    ui.cancel();
    EXPECT_TRUE(run(cmd::new_job));
    EXPECT_TRUE(ui.panels.empty());
    EXPECT_EQ(dir.read("veskaro.dat"), "the last job\n");
    EXPECT_EQ(calls, (std::vector<std::string>{"mustanal", "redraw", "mustanal", "redraw"}));
  }
  calls.clear();
  test::ScriptedUi ui;
  ui.yes(true);
  ui.panel(7, {{2, " "}, {3, "1"}});  // Single line rail
  ui.items(1, {{2, "Culvert 7"}});    // the identification: a project title
  EXPECT_TRUE(run(cmd::new_job));
  ASSERT_EQ(ui.panels.size(), 1u);
  EXPECT_EQ(ui.panels[0].title, "Creating a new job");
  ASSERT_EQ(ui.item_dialogs.size(), 1u);
  EXPECT_EQ(ui.item_dialogs[0].title, "JOB IDENTIFICATION");
  EXPECT_EQ(ui.item_dialogs[0].items.at(12).text, "This veskaro design is for a single track rail installation");
  EXPECT_EQ(vesint.rail_flag, 1);
  EXPECT_EQ(zelkgenstr.project_title().rtrim(), "Culvert 7");
  // The railway template, saved with its new title.
  const std::string saved = dir.read("veskaro.dat");
  EXPECT_NE(saved.find("Culvert 7"), std::string::npos);
  EXPECT_TRUE(baslod(0, 0));
  EXPECT_EQ(vesint.rail_flag, 1);
  EXPECT_EQ(zelkgenstr.project_title().rtrim(), "Culvert 7");
  EXPECT_EQ(vesrel.spread_factor_ultimate, vesrel.spread_factor);
  EXPECT_EQ(calls, (std::vector<std::string>{"mustanal", "redraw"}));
  EXPECT_TRUE(ui.script_done());
}

// The capacity reduction factors with their real handler: the dialog does
// not save, its command does, and nothing is redrawn; Cancel's save
// writes the job unchanged.
TEST_F(Dispatching, TheFactorsCommandSaves) {
  test::TempDir dir;
  dir.install_data();
  dir.write("veskaro.dat", dir.read("Default_Design_Data_Highway.def"));
  ASSERT_TRUE(baslod(0, 0));
  Command& factors = *std::find_if(d.table.begin(), d.table.end(), [](const Command& c) { return c.first == 43; });
  factors.handler = find_command(command_table(), 43)->handler;
  test::ScriptedUi ui;
  ui.panel(6, {{1, "0.75"}});
  EXPECT_TRUE(run(cmd::capacity_factors));
  EXPECT_TRUE(calls.empty());
  const std::string saved = dir.read("veskaro.dat");
  EXPECT_NE(saved.find(" Moment capacity reduction factor\n 0.75\n"), std::string::npos);
  ui.panel(6, {{1, "0.5"}, {2, "2"}});  // a factor accepted in a failed pass,
  ui.panel(7);                          // then Cancel
  EXPECT_TRUE(run(cmd::capacity_factors));
  EXPECT_EQ(dir.read("veskaro.dat"), saved);
  EXPECT_TRUE(ui.script_done());
}

}  // namespace
}  // namespace vk
