// The job's value ranges: the shipped jobs lie within them, each end of a
// range is allowed as the records hold it, and the first value outside is
// named with its value and range.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "job/ranges.hpp"
#include "job/workfile.hpp"
#include "records/job.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

class Ranges : public ::testing::Test {
 protected:
  // The highway default job, as a new job starts.
  Ranges() {
    dir.install_data();
    dir.write("veskaro.dat", dir.read("Default_Design_Data_Highway.def"));
    EXPECT_TRUE(baslod(0, 0));
  }
  test::TempDir dir;
  test::ScriptedUi ui;
};

TEST_F(Ranges, TheShippedJobsLieWithinEveryRange) {
  EXPECT_EQ(first_value_out_of_range(), "");
  dir.write("veskaro.dat", dir.read("Default_Design_Data_Railway.def"));
  ASSERT_TRUE(baslod(0, 0));
  EXPECT_EQ(first_value_out_of_range(), "");
}

TEST(RangeTable, EachFieldOnceWithAnOrderedRange) {
  std::set<std::string> members;
  for (const FieldRange& f : job_field_ranges()) {
    EXPECT_TRUE(members.insert(f.member).second) << f.member;
    EXPECT_LE(f.lo, f.hi) << f.member;
  }
}

TEST_F(Ranges, EndsAllowedAsStoredOutsideNamed) {
  struct Case {
    void (*set)();
    std::string refusal;  // empty: allowed
  };
  const Case cases[] = {
      {[] { vesint.bar_cutoff = 0.4f; }, ""},
      {[] { vesint.bar_cutoff = 0.1f; }, ""},
      {[] { vesint.bar_cutoff = 0.41f; },
       "Bar C3 cut-off (fraction of span) is 0.41; its range is 0.1 to 0.4"},
      {[] { vesrel.height = 0.1f; }, ""},
      {[] { vesrel.height = 100.0f; }, ""},
      {[] { vesrel.height = 100.5f; }, "Height (base to u/s) (m) is 100.5; its range is 0.1 to 100 m"},
      {[] { vesrel.height = std::nanf(""); },
       "Height (base to u/s) (m) is nan; its range is 0.1 to 100 m"},
      {[] { vesint.construction_layers = 5; }, ""},
      {[] { vesint.construction_layers = -2; }, ""},  // two layers without the stage at no fill
      {[] { vesint.construction_layers = 6; },
       "Number of construction layers is 6; its range is -5 to 5"},
      {[] { vesint.construction_layers = -6; },
       "Number of construction layers is -6; its range is -5 to 5"},
      // Asked only where the dialog shows it: a crown unit stands on no
      // subgrade, a box does.
      {[] { vesrel.subgrade_modulus = -1.0f; }, ""},
      {[] {
         vesrel.subgrade_modulus = -1.0f;
         vesint.unit_type = 3;
       },
       "Coeff. of subgrade reaction (kPa/mm) is -1; its range is 1 to 1000000 kPa/mm"},
      // The first of two in the dialogs' order.
      {[] {
         vesrel.fill_depth = -1.0f;
         vesrel.width = 0.0f;
       },
       "Width between fillets (m) is 0; its range is 0.1 to 100 m"},
      // Test loads within the test-load dialog's bounds of +-1E12, every
      // group's, taken in or not, named as the dialog labels the load: load
      // j of group g is number 9 (g - 1) + j.
      {[] {
         vesrel.test_group_force(1, 1) = 1.0e12f;
         vesrel.test_group_distance(1, 1) = -1.0e12f;
         vesrel.test_group_force(9, 10) = -1.0e12f;
         vesrel.test_group_distance(9, 10) = 1.0e12f;
       },
       ""},
      {[] {
         vesint.test_group_count(1) = 1;
         vesrel.test_group_force(1, 1) = 5.0e12f;
       },
       "Load (kN) of Left Leg  # 1 in test-load group 1 is 5e+12; its range is -1E+12 to 1E+12 kN"},
      {[] {
         vesint.test_group_count(3) = 0;
         vesrel.test_group_distance(5, 3) = -2.0e12f;
       },
       "Distance (m) of Top Slab  #23 in test-load group 3 is -2e+12; its range is -1E+12 to 1E+12 m"},
      {[] { vesrel.test_group_distance(9, 10) = std::nanf(""); },
       "Distance (m) of Right Leg #90 in test-load group 10 is nan; its range is -1E+12 to 1E+12 m"},
      // The force before the distance, as the dialog reads them.
      {[] {
         vesrel.test_group_distance(7, 2) = 3.0e12f;
         vesrel.test_group_force(7, 2) = -3.0e12f;
       },
       "Load (kN) of Right Leg #16 in test-load group 2 is -3e+12; its range is -1E+12 to 1E+12 kN"},
  };
  const Vesint i0 = vesint;
  const Vesrel r0 = vesrel;
  for (const Case& c : cases) {
    vesint = i0;
    vesrel = r0;
    c.set();
    EXPECT_EQ(first_value_out_of_range(), c.refusal);
  }
}

}  // namespace
}  // namespace vk
