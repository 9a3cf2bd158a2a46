// The cycle the job input dialogs share: the copy of the answers and its
// comparison, the file name of a path, every range message of the
// dialogs, several boxes in one pass, Cancel reading the work file back,
// a change accepted in a failed pass, a hidden row's value.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "input_dialogs/critical_locations.hpp"
#include "input_dialogs/cycle.hpp"
#include "input_dialogs/dimensions.hpp"
#include "input_dialogs/load_case_dialogs.hpp"
#include "input_dialogs/materials.hpp"
#include "input_dialogs/misc_reinforcement.hpp"
#include "input_dialogs/model_information.hpp"
#include "input_dialogs/reinforcement.hpp"
#include "input_dialogs/sections.hpp"
#include "dialogs/tables.hpp"
#include "tests/input_dialogs/dialog_job.hpp"

namespace vk {
namespace {

using test::DialogJob;

TEST_F(DialogJob, TheCopyOfTheAnswersAndItsComparison) {
  for (int k = 1; k <= 4; ++k) cadprs.answer(k) = std::to_string(k);
  cadprs.old_answer(1) = "old";
  setoldst2(0);  // copies nothing
  EXPECT_EQ(cadprs.old_answer(1), "old");
  setoldst2(3);
  EXPECT_EQ(cadprs.old_answer(3), "3");
  cadprs.answer(4) = "changed beyond the count";
  checkoldst2(3);
  EXPECT_FALSE(marked());
  cadprs.answer(2) = "2.5";
  checkoldst2(3);
  EXPECT_TRUE(marked());

  vesint.must_analyse = 0;
  panels.value(27) = "1";
  setpanelst2(27);
  checkpanelst2(27);
  EXPECT_FALSE(marked());
  panels.value(27) = " ";
  checkpanelst2(26);
  EXPECT_FALSE(marked());
  checkpanelst2(27);
  EXPECT_TRUE(marked());
}

TEST(Contract, TheFileNameOfAPath) {
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\VESKARO\\VEHICLES\\T44N1.LOD", "T44N1.LOD"},
      {"/home/eng/vehicles/M1600.LOD", "M1600.LOD"},
      {"a/b\\c.lod", "c.lod"},
      {"PLAIN.LOD", "PLAIN.LOD"},
      {"dir\\" + std::string(50, 'x'), std::string(45, 'x')},
      {"", ""},
  };
  for (const auto& [path, name] : cases) {
    Ftext<45> out("left over");
    contract(out, Ftext<255>(path));
    EXPECT_EQ(out, name) << path;
  }
}

// One wrong answer in each dialog, then Cancel (or the dialog's own end):
// the box's caption is the row's prompt (or the dialog's caption), its
// text the range in the reader's form.
TEST_F(DialogJob, EveryRangeMessage) {
  struct Case {
    const char* dialog;
    std::function<void()> run;
    int ok, cancel, row;
    std::string typed, caption, text;
  };
  const std::string real_range = "Range allowed is ";
  const Case cases[] = {
      {"getgeometry", getgeometry, 16, 17, 1, "0.05", "Height (base to u/s) (m)",
       real_range + "0.1 to 100 m"},
      {"getgeometry", getgeometry, 16, 17, 15, "1000.5", "Leg haunch width (mm)",
       real_range + "0 to 1000 mm"},
      {"getgeometry", getgeometry, 16, 17, 6, "thick", "Leg thickness at bottom (mm)",
       "Invalid typing\nLeg thickness at bottom (mm): \"thick\" is not a number"},
      {"getgeneral", getgeneral, 25, 26, 19, "101", "% horizontal pressure applied to left leg",
       real_range + "0 to 100"},
      {"getsection", getsection, 16, 17, 2, "0", "Number of nodes along legs", real_range + "1 to 100"},
      {"getmaterial", getmaterial, 12, 13, 4, "80.5", "Concrete grade (MPa)",
       real_range + "10 to 80 MPa"},
      {"getmaterial", getmaterial, 12, 13, 7, "229", "Reinforcement grade (MPa)",
       real_range + "230 to 500 MPa"},
      {"getfactors", getfactors, 6, 7, 4, "1.01", "Shear - AS1597.2(2013)AppH",
       real_range + "0.1 to 1"},
      {"setcritisect", setcritisect, 11, 12, 1, "2.3", "LS1 - Leg point #1 (m from top surface)",
       real_range + "0 to 1.7 m"},
      {"inputdistrib", inputdistrib, 7, 8, 6, "0.5", "Bar C3 cut-off (fraction of span)",
       real_range + "0.1 to 0.4"},
      {"inputdistrib", inputdistrib, 7, 8, 1, "0", "Minimum Lap Length (mm)", real_range + "1 to 1000 mm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dialog) + " row " + std::to_string(c.row));
    ui.messages.clear();
    ui.panel(c.ok, {{c.row, c.typed}});
    ui.panel(c.cancel);
    c.run();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, "error");
    EXPECT_EQ(caption(0), c.caption);
    EXPECT_EQ(ui.messages[0].text, c.text);
    EXPECT_TRUE(ui.script_done());
    EXPECT_EQ(work(), saved);
  }

  // The bar counts of the main reinforcement, under their own caption.
  vesint.design_section.fill(0);
  vesint.design_section(3) = 1;
  ui.messages.clear();
  ui.panel(8, {{5, "1001"}});  // item 5: the outside face's count; 8: OK
  ui.panel(17);                // closed
  inputbardiam(0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(caption(0), "Number of bars");
  EXPECT_EQ(ui.messages[0].text, real_range + "1 to 1000");

  // The temperature of a load case, under the case's heading.
  ui.messages.clear();
  Ftext<80> title("Case three");
  int self_weight = 1;
  float temperature = 5.0f;
  ui.items(1, {{5, "99.5"}});
  ui.items(1);
  get_loading_flags(title, self_weight, 3, temperature);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(caption(0), "Load Case  3");
  EXPECT_EQ(ui.messages[0].text, real_range + "-99 to 99");
}

// Every row is read even after a failure: two bad rows give two boxes, in
// the order of the rows; the panel comes back with the previous values.
TEST_F(DialogJob, TwoBadRowsTwoBoxesThenThePanelAgain) {
  ui.panel(16, {{2, "wide"}, {3, "0"}});
  ui.panel(17);
  getgeometry();
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(caption(0), "Width between fillets (m)");
  EXPECT_EQ(ui.messages[0].text, "Invalid typing\nWidth between fillets (m): \"wide\" is not a number");
  EXPECT_EQ(caption(1), "Length (transverse to traffic) (m)");
  ASSERT_EQ(ui.panels.size(), 2u);
  EXPECT_EQ(ui.panels[1].values.at(1), "2.4");
  EXPECT_EQ(ui.panels[1].values.at(2), "1.2");
}

// Cancel after a pass with errors reads the work file back: the value
// accepted in that pass is gone, and a save writes the same bytes.
TEST_F(DialogJob, CancelAfterAFailedPassReadsTheWorkFileBack) {
  ui.panel(16, {{1, "2.0"}, {2, "abc"}});
  ui.panel(17);
  getgeometry();
  EXPECT_EQ(ui.panels.at(1).values.at(0), "2.");  // shown as accepted
  EXPECT_EQ(vesrel.height, 1.5f);
  EXPECT_FALSE(marked());
  EXPECT_EQ(work(), saved);
  EXPECT_EQ(as_saved(), saved);
}

// A value accepted in a pass where another row failed, then OK'd as it
// is shown: still a change, the analysis is out of date.  Unchanged
// answers leave it up to date and the file as it was.
TEST_F(DialogJob, AChangeAcceptedInAFailedPassMarksTheAnalysis) {
  ui.panel(12, {{1, "30"}, {4, "99"}});
  ui.panel(12);
  getmaterial();
  EXPECT_TRUE(marked());
  EXPECT_EQ(vesrel.concrete_density, 30.0f);
  reread();
  EXPECT_EQ(vesrel.concrete_density, 30.0f);

  vesint.must_analyse = 0;
  const std::string now = work();
  ui.panel(12);
  getmaterial();
  EXPECT_FALSE(marked());
  EXPECT_EQ(work(), now);
}

// A value comes back as the row wrote it, and is stored as written: the
// leg cover, a row of its own since the legs' cover is designed with.
TEST_F(DialogJob, ARowIsStoredAsShown) {
  vesrel.leg_cover = 42.0004f;
  ui.panel(12);
  getmaterial();
  const PanelCall& p = ui.panels.at(0);
  EXPECT_EQ(p.prompts.at(5), "Cover in leg (mm)");
  EXPECT_EQ(p.values.at(5), "42.");
  EXPECT_EQ(vesrel.leg_cover, 42.0f);
}

}  // namespace
}  // namespace vk
