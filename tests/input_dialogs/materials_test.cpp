// The material and capacity reduction factor dialogs: rows by unit type,
// the leg cover, the ends of the ranges, and Cancel in the factors
// dialog, whose save the menu command makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_dialogs/materials.hpp"
#include "records/job.hpp"
#include "tests/input_dialogs/dialog_job.hpp"

namespace vk {
namespace {

using test::DialogJob;

TEST_F(DialogJob, MaterialRowsByUnitType) {
  const std::vector<std::string> prompts{"Density of concrete (kN/m3)",
                                         "Coeff. of subgrade reaction (kPa/mm)",
                                         "dummy",
                                         "Concrete grade (MPa)",
                                         "Cover to reinforcement (mm)",
                                         "Cover in leg (mm)",
                                         "Reinforcement grade (MPa)",
                                         "Minimum steel area (mm2/m)",
                                         "",
                                         "Maximum steel stress (MPa)",
                                         "Maximum crack width (mm)",
                                         "OK",
                                         "Cancel"};
  for (int type : {1, 2, 3, 4}) {
    SCOPED_TRACE(type);
    vesint.unit_type = type;
    vesrel.subgrade_modulus = -5.0f;  // outside its range: refused where shown, kept elsewhere
    const bool subgrade = type == 2 || type == 3;
    ui.panels.clear();
    ui.messages.clear();
    ui.panel(12);
    if (subgrade) ui.panel(13);
    getmaterial();
    const PanelCall& p = ui.panels.at(0);
    EXPECT_EQ(p.title, "Material properties");
    EXPECT_EQ(p.width, 170);
    std::vector<std::string> expected = prompts;
    if (!subgrade) expected[1] = "";
    EXPECT_EQ(p.prompts, expected);
    EXPECT_EQ(p.types.at(2), "49");
    EXPECT_EQ(p.types.at(11), "38");
    ASSERT_EQ(ui.messages.size(), subgrade ? 1u : 0u);
    if (subgrade) EXPECT_EQ(caption(0), "Coeff. of subgrade reaction (kPa/mm)");
    else EXPECT_EQ(vesrel.subgrade_modulus, -5.0f);
  }
}

TEST_F(DialogJob, MaterialRangeEnds) {
  ui.panel(12, {{4, "80"}, {7, "500"}, {5, "10"}});
  getmaterial();
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(marked());
  reread();
  EXPECT_EQ(vesint.concrete_grade, 80.0f);
  EXPECT_EQ(vesint.steel_grade, 500.0f);
  EXPECT_EQ(vesint.cover, 10.0f);
}

TEST_F(DialogJob, FactorRowsAndRangeEnds) {
  ui.panel(6, {{1, "0.1"}, {5, "1"}});
  getfactors();
  const PanelCall& p = ui.panels.at(0);
  EXPECT_EQ(p.title, "Capacity reduction factors");
  EXPECT_EQ(p.width, 150);
  EXPECT_EQ(p.prompts, (std::vector<std::string>{"Moment", "Shear - AS3600 Cl 8.2.7", "Shear - AS1597.2(1996)",
                                                 "Shear - AS1597.2(2013)AppH", "Shear - AASHTO LRFD", "OK",
                                                 "Cancel"}));
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(vesrel.phi_moment, 0.1f);
  EXPECT_EQ(vesrel.phi_shear(4), 1.0f);
  EXPECT_TRUE(marked());
  EXPECT_EQ(work(), saved);  // the command saves, not the dialog
}

// Cancel after a pass in which one factor was accepted and another
// refused: the factors are put back, so the command's save writes the job
// as it was.
TEST_F(DialogJob, CancelledFactorsAreNotSaved) {
  const float moment = vesrel.phi_moment;
  ui.panel(6, {{1, "0.55"}, {2, "2"}});
  ui.panel(7);
  getfactors();
  EXPECT_EQ(ui.panels.at(1).values.at(0), "0.55");
  EXPECT_EQ(vesrel.phi_moment, moment);
  EXPECT_FALSE(marked());
  EXPECT_EQ(as_saved(), saved);
}

}  // namespace
}  // namespace vk
