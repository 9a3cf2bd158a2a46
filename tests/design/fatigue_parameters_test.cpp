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
