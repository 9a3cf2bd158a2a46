// The fatigue parameter steps without their panel: stored values read back
// as the panel's rows, OK writing the work file, and a stored value outside
// its range ending the check after one message.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/crown_unit.hpp"
#include "design/fatigue.hpp"
#include "job/files.hpp"
#include "records/job.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

class FatigueParameters : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write_system_file();
    vk::vesint = {};
    vk::vesrel = {};
    vk::test::crown_unit(vk::vesint, vk::vesrel);
    vk::vesint.concrete_grade = 50;
    vk::vesint.steel_grade = 500;
    vk::vesint.fatigue_a160_per_day = 500;
    vk::vesint.fatigue_m16_per_day = 100;
    vk::vesint.route_factor_choice = 2;
    vk::vesint.track_category = 3;
    vk::vesrel.width = 4.0f;
    vk::vesrel.basic_stress_range = 150;
    vk::vesrel.user_route_factor = 0.85f;
  }
  bool work_file_written() const {
    return std::filesystem::exists(vk::kind_path("veskaro.dat", vk::kind_work));
  }
  vk::test::TempDir dir;
  vk::test::ScriptedUi ui;
};

TEST_F(FatigueParameters, HighwaySilentStepGivesTheLimitsAndSavesTheJob) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    int ok = 0;
    float na = 0, nm = 0, fcmax = 0, ra = 0, rm = 0;
    vk::vesint.must_analyse = 0;
    if (mode == 2) ui.panel(17);  // the parameters command's panel: OK
    vk::fatin1(ok, na, nm, fcmax, ra, rm, mode);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(na, 14000000.0f);
    EXPECT_EQ(nm, 700000.0f);
    EXPECT_EQ(fcmax, 18.0f);
    EXPECT_EQ(ra, 111.0f);
    EXPECT_NEAR(rm, 212.77304f, 1e-3);
    EXPECT_EQ(vk::vesint.route_factor_choice, 2);
    EXPECT_EQ(vk::vesint.must_analyse, 1);
    EXPECT_TRUE(work_file_written());
  }
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FatigueParameters, StoredValueOutOfRangeEndsTheCheckAfterOneMessage) {
  struct Bad {
    void (*set)();
    const char* caption;
  };
  const Bad bad[] = {
      {[] { vk::vesint.fatigue_a160_per_day = 20000000; }, "Number of A160 vehicles / lane / day"},
      {[] { vk::vesint.fatigue_m16_per_day = -1; }, "Number of M16 vehicles / lane / day"},
      {[] { vk::vesrel.user_route_factor = 150; }, "User specified route factor"},
      {[] { vk::vesrel.basic_stress_range = 2000; }, "Basic stress range"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.caption);
    SetUp();
    ui.messages.clear();
    b.set();
    int ok = 1;
    float na = 0, nm = 0, fcmax = 0, ra = 0, rm = 0;
    vk::fatin1(ok, na, nm, fcmax, ra, rm, 1);
    EXPECT_EQ(ok, 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, "error");
    EXPECT_EQ(ui.messages[0].caption.substr(0, ui.messages[0].caption.find_last_not_of(' ') + 1), b.caption);
    EXPECT_EQ(ui.messages[0].text.rfind("Range allowed is", 0), 0u);
    EXPECT_FALSE(work_file_written());
    EXPECT_EQ(vk::vesint.must_analyse, 1);
  }
}

TEST_F(FatigueParameters, UserRouteFactorAndShearOptionReadBack) {
  vk::vesint.route_factor_choice = 7;  // any choice from 5 on is the user's
  vk::vesint.fatigue_shear_option = 1;
  int ok = 0;
  float na = 0, nm = 0, fcmax = 0, ra = 0, rm = 0;
  vk::fatin1(ok, na, nm, fcmax, ra, rm, 1);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(na, 500.0f * 40000.0f * 0.85f);
  EXPECT_EQ(vk::vesint.route_factor_choice, 5);
  EXPECT_EQ(vk::vesint.fatigue_shear_option, 1);
}

// A stored choice that no radio row stands for (only an edited job file
// holds one): said once, and the check ends, instead of a silent default.
TEST_F(FatigueParameters, StoredChoicesWithoutARowEndTheCheck) {
  int ok = 1;
  float a = 0, b = 0, c = 0, d = 0, e = 0;
  vk::vesint.route_factor_choice = 0;
  vk::fatin1(ok, a, b, c, d, e, 1);
  EXPECT_EQ(ok, 0);
  for (int category : {0, 4}) {
    SCOPED_TRACE(category);
    vk::vesint.track_category = category;
    ok = 1;
    vk::fatin2(ok, a, b, c, 1, d);
    EXPECT_EQ(ok, 0);
  }
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages[0].caption, "Route factor");
  EXPECT_EQ(ui.messages[1].text, "Range allowed is 1 to 3");
  EXPECT_FALSE(work_file_written());
}

// The parameters command: the highway panel with its derived values,
// Recalculate showing them again from what was typed, OK keeping it.
TEST_F(FatigueParameters, HighwayPanelRecalculatesAndKeepsWhatOKConfirms) {
  int ok = 0;
  float na = 0, nm = 0, fcmax = 0, ra = 0, rm = 0;
  // 1000 A160 a day on interstate roads (route factor 1.0), shear option
  // serviceability.
  ui.panel(16, {{1, "1000"}, {4, "1"}, {5, "0"}, {22, "0"}, {23, "1"}});
  ui.panel(17);
  vk::fatin1(ok, na, nm, fcmax, ra, rm, 2);
  EXPECT_EQ(ok, 1);
  ASSERT_EQ(ui.panels.size(), 2u);
  const vk::PanelCall& first = ui.panels[0];
  EXPECT_EQ(first.title.substr(0, static_cast<std::size_t>(first.title_length)), "Fatigue parameters - highway");
  EXPECT_EQ(first.width, 170);
  EXPECT_EQ(first.n, 23);
  EXPECT_EQ(first.values.at(0), "500");
  EXPECT_EQ(first.values.at(4), "1");  // route choice 2
  EXPECT_EQ(first.prompts.at(9), "Number of stress cycles - A160 =  0.14000E+08");
  EXPECT_EQ(first.prompts.at(10), "Number of stress cycles -  M16 =  0.70000E+06");
  EXPECT_EQ(first.prompts.at(11), "Maximum permitted concrete stress = 18.00");
  EXPECT_EQ(first.prompts.at(12), "Max perm. steel stress range (A160) = 111.0");
  EXPECT_EQ(first.prompts.at(13), "Max perm. steel stress range ( M16) = 212.8");
  EXPECT_EQ(first.prompts.at(7), "0.85 [User specified]");
  EXPECT_EQ(first.types.at(15), "12");
  EXPECT_EQ(first.types.at(9), "7");
  // Recalculated from the typed count and the new route factor.
  EXPECT_EQ(ui.panels[1].prompts.at(9), "Number of stress cycles - A160 =  0.40000E+08");
  EXPECT_EQ(na, 40000000.0f);
  EXPECT_EQ(vk::vesint.fatigue_a160_per_day, 1000);
  EXPECT_EQ(vk::vesint.route_factor_choice, 1);
  EXPECT_EQ(vk::vesint.fatigue_shear_option, 1);
  EXPECT_TRUE(work_file_written());
}

TEST_F(FatigueParameters, HighwayPanelTypingErrorsAndCancel) {
  int ok = 1;
  float na = 0, nm = 0, fcmax = 0, ra = 0, rm = 0;
  ui.panel(17, {{1, "x"}, {2, "300"}});
  ui.panel(18, {{2, "7"}});
  vk::fatin1(ok, na, nm, fcmax, ra, rm, 2);
  EXPECT_EQ(ok, 0);
  ASSERT_EQ(ui.panels.size(), 2u);
  ASSERT_EQ(ui.errors().size(), 1u);
  EXPECT_EQ(ui.errors()[0], "Invalid typing\nNumber of A160 vehicles / lane / day: \"x\" is not a number");
  // The good value was kept, the wrong one left as it was; Cancel keeps
  // what was typed after it out of the job and the work file unwritten.
  EXPECT_EQ(vk::vesint.fatigue_a160_per_day, 500);
  EXPECT_EQ(vk::vesint.fatigue_m16_per_day, 300);
  EXPECT_EQ(ui.panels[1].values.at(1), "300");
  EXPECT_FALSE(work_file_written());
  EXPECT_EQ(vk::vesint.must_analyse, 1);
}

TEST_F(FatigueParameters, RailPanelInModesZeroAndTwo) {
  for (int mode : {0, 2}) {
    SCOPED_TRACE(mode);
    vk::vesint.track_category = 3;
    vk::vesint.fatigue_shear_option = 0;
    int ok = 0;
    float n = 0, fcmax = 0, range = 0, per_train = 0;
    ui.panels.clear();
    ui.panel(11, {{2, "1"}, {4, "0"}});
    ui.panel(12, {{15, "0"}, {16, "1"}});
    vk::fatin2(ok, n, fcmax, range, mode, per_train);
    EXPECT_EQ(ok, 1);
    ASSERT_EQ(ui.panels.size(), 2u);
    const vk::PanelCall& p = ui.panels[0];
    EXPECT_EQ(p.title.substr(0, static_cast<std::size_t>(p.title_length)), "Fatigue parameters - rail");
    EXPECT_EQ(p.n, 17);
    EXPECT_EQ(p.width, 170);
    EXPECT_EQ(p.prompts.at(5), "Number of equivalent cycles per train = 60");
    EXPECT_EQ(p.prompts.at(6), "Number of stress cycles - 300LA = 0.60000E+06");
    // 150 x (2e6 / 600,000)^0.333.
    EXPECT_EQ(p.prompts.at(8), "Max perm. steel stress range (300LA) = 224.0");
    EXPECT_EQ(p.types.at(10), "59");
    EXPECT_EQ(p.values.at(3), "1");
    // Recalculate: heavy haul, 60 x 600,000 cycles.
    EXPECT_EQ(ui.panels[1].prompts.at(6), "Number of stress cycles - 300LA = 0.36000E+08");
    EXPECT_EQ(n, 36000000.0f);
    EXPECT_EQ(vk::vesint.track_category, 1);
    EXPECT_EQ(vk::vesint.fatigue_shear_option, 1);
  }
  // Cancel and closing: ok 0.
  for (int answer : {13, 17}) {
    int ok = 1;
    float n = 0, fcmax = 0, range = 0, per_train = 0;
    ui.panel(answer);
    vk::fatin2(ok, n, fcmax, range, 0, per_train);
    EXPECT_EQ(ok, 0);
  }
}

TEST_F(FatigueParameters, RailSilentStep) {
  vk::vesrel.width = 2.49f;
  int ok = 0;
  float n = 0, fcmax = 0, range = 0, per_train = 0;
  vk::fatin2(ok, n, fcmax, range, 1, per_train);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(per_train, 240.0f);
  EXPECT_EQ(n, 2400000.0f);
  EXPECT_NEAR(range, 141.16399f, 1e-3);
  EXPECT_TRUE(work_file_written());
}

}  // namespace
