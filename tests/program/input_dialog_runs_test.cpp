// The job input dialogs as a user runs them: `veskaro` under the headless
// backend, the last job reloaded from the start dialog, a dialog opened
// from the menu, its fields typed over and accepted; judged by the work
// file read back with the job reader, and by the dialogs shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "job/workfile.hpp"
#include "model/setcam.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "records/vesnum.hpp"
#include "tests/program/script_steps.hpp"
#include "tests/support/process.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::test {
namespace {

namespace fs = std::filesystem;


class InputDialogRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.install_data();
    fs::create_directories(dir.path() / "jobs");
    dir.write("veskaro.dat", dir.read("Default_Design_Data_Highway.def"));
  }
  // The last job reloaded, the steps, the program left.
  Ran run(const Script& steps) {
    // Exit's question about the changes answered No: the work file keeps them.
    Script all = Script{"click_item 1029"} + steps + Script{"menu 16385", "button No"};
    std::string text;
    for (const std::string& s : all) text += s + "\n";
    dir.write("script.txt", text);
    return run_process({VK_VESKARO_BIN}, dir.path(),
                       {"TESSEL_BACKEND=headless", "TESSEL_SCRIPT=script.txt", "TESSEL_CLOCK=2026-03-07 09:05:01",
                        "TESSEL_CALL_LOG", "TESSEL_SCREEN", "TESSEL_PRINT_DIR", "DISPLAY"});
  }
  // The work file as the job reader takes it.
  void read_job() { ASSERT_TRUE(baslod(0, 0)); }

  TempDir dir;
  ScriptedUi ui;  // for the reader's messages in this process
};

// Every field of each dialog typed over and accepted: the work file holds
// the values; the same dialog accepted again after a reload writes the
// same file.
TEST_F(InputDialogRuns, EveryFieldOfEachDialog) {
  struct Case {
    const char* dialog;
    Script steps;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"Dimensions",
       Script{"menu 12"} + field(1025, "1.8") + field(1027, "2.1") + field(1029, "2.4") + field(1031, "180") +
           field(1033, "190") + field(1035, "210") + field(1037, "120") + field(1039, "130") + field(1041, "20") +
           field(1043, "25") +
           // The length doubled: the warning; members thicker: the notice;
           // the leg haunch puts its start and middle on each leg: the
           // model renumbered, its design sections placed afresh.
           Script{"button OK", "controls warning.txt", "button OK", "controls notice.txt", "button OK", "button OK"},
       [] {
         EXPECT_EQ(vesrel.height, 1.8f);
         EXPECT_EQ(vesrel.width, 2.1f);
         EXPECT_EQ(vesrel.unit_length, 2.4f);
         EXPECT_EQ(vesrel.leg_thickness_top, 180.0f);
         EXPECT_EQ(vesrel.leg_thickness_bottom, 190.0f);
         EXPECT_EQ(vesrel.leg_thickness, 190.0f);
         EXPECT_EQ(vesrel.top_slab_thickness, 210.0f);
         EXPECT_EQ(vesrel.fillet_height, 120.0f);
         EXPECT_EQ(vesrel.fillet_width, 130.0f);
         EXPECT_EQ(vesrel.haunch_height, 20.0f);
         EXPECT_EQ(vesrel.haunch_width, 25.0f);
         // 5 leg nodes to the haunch, 7 on the slab, fillets: 2 x 5 + 7 + 2
         // + 4, and 4 for the haunches; the sections placed afresh with the
         // starting bars for 2.4 m, int(6.6666665 x 2.4) + 1 = 17.
         EXPECT_EQ(vesint.total_nodes, 27);
         int placed = 0;
         for (int node = 1; node <= 27; ++node)
           if (vesint.design_section(node) == 1) {
             ++placed;
             EXPECT_EQ(vesint.bar_count(1, node), 17) << node;
           }
         EXPECT_GT(placed, 0);
       }},
      {"Model",
       Script{"menu 11"} + field(1025, "40") +
           Script{"click_item 1027", "click_item 1030", "click_item 1033", "click_item 1037", "click_item 1043",
                  "button OK", "button OK"},  // the box: its design sections placed afresh
       [] {
         EXPECT_EQ(vesint.design_standard, 1);
         EXPECT_EQ(vesint.ll_distribution, 2);
         EXPECT_EQ(vesint.design_type, 3);
         EXPECT_EQ(vesint.unit_type, 3);
         EXPECT_EQ(vesint.alternate_unit, 0);
         EXPECT_EQ(vesrel.earth_pressure_factor(1), 40 * 0.01f);  // as single precision makes it
         EXPECT_EQ(vesnum.sway_restrained, 1);
       }},
      {"Section",
       Script{"menu 13"} + field(1027, "6") + field(1029, "9") +
           Script{"click_item 1033", "button OK", "button OK"},  // renumbered: sections afresh
       [] {
         EXPECT_EQ(vesint.nodes_legs, 6);
         EXPECT_EQ(vesint.nodes_slab, 9);
         EXPECT_EQ(vesint.top_slab_support_location, 2);
       }},
      {"Critical locations",
       Script{"menu 13", "button Specify critical locations for shear"} + field(1025, "1.2") + field(1027, "0.5") +
           field(1029, "0.6") + field(1031, "2") + Script{"click_item 1033", "button OK", "button OK"},
       [] {
         // A crown stores its slab points again as the second pair.
         const float expected[6] = {1.2f, 0.5f, 0.6f, 2.0f, 0.6f, 2.0f};
         for (int k = 1; k <= 6; ++k) EXPECT_EQ(vesrel.critical_location(k), expected[k - 1]) << k;
         EXPECT_EQ(vesrel.suppress_critical, 1);
       }},
      {"Design sections",
       Script{"menu 13", "button Select sections for design", "click_item 1027", "click_item 1025", "button OK",
              "button OK"},
       [] {
         EXPECT_EQ(vesint.design_section(1), 0);
         EXPECT_EQ(vesint.design_section(3), 1);
         EXPECT_EQ(vesint.bar_diameter(1, 3), 9.0f);  // starting bars
         EXPECT_GT(vesint.bar_count(2, 3), 0);
       }},
      {"Material",
       Script{"menu 14"} + field(1025, "24.5") + field(1027, "50") + field(1029, "45") + field(1031, "60") +
           field(1033, "450") + field(1035, "250") + field(1037, "150") + field(1039, "0.3") + Script{"button OK"},
       [] {
         EXPECT_EQ(vesrel.concrete_density, 24.5f);
         EXPECT_EQ(vesint.concrete_grade, 50.0f);
         EXPECT_EQ(vesint.cover, 45.0f);
         EXPECT_EQ(vesrel.leg_cover, 60.0f);
         EXPECT_EQ(vesint.steel_grade, 450.0f);
         EXPECT_EQ(vesint.min_steel_area, 250.0f);
         EXPECT_EQ(vesrel.max_steel_stress, 150.0f);
         EXPECT_EQ(vesrel.max_crack_width, 0.3f);
       }},
      {"Capacity reduction factors",
       Script{"menu 43"} + field(1025, "0.85") + field(1027, "0.75") + field(1029, "0.65") + field(1031, "0.6") +
           field(1033, "0.95") + Script{"button OK"},
       [] {
         EXPECT_EQ(vesrel.phi_moment, 0.85f);
         EXPECT_EQ(vesrel.phi_shear(1), 0.75f);
         EXPECT_EQ(vesrel.phi_shear(2), 0.65f);
         EXPECT_EQ(vesrel.phi_shear(3), 0.6f);
         EXPECT_EQ(vesrel.phi_shear(4), 0.95f);
       }},
      {"Session options", Script{"menu 254", "click_item 1026", "button OK"},
       [] { EXPECT_EQ(vesint.long_listing, 1); }},
      {"Miscellaneous reinforcement",
       Script{"menu 261"} + field(1025, "400") + field(1027, "250") + field(1029, "200") + field(1031, "0.25") +
           // The distribution bars 16 mm, the fillet bars a size of the user's.
           Script{"click_item 1033", "button 16 millimetres", "button OK", "click_item 1035",
                  "button User specified", "button OK", "key end", "key shift+home", "type 13.5", "key return",
                  "button OK"},
       [] {
         EXPECT_EQ(vesint.min_lap_length, 400.0f);
         EXPECT_EQ(vesint.distribution_bar_spacing, 250.0f);
         EXPECT_EQ(vesint.fillet_bar_spacing, 200.0f);
         EXPECT_EQ(vesint.bar_cutoff, 0.25f);
         EXPECT_EQ(vesint.distribution_bar_diameter, 16.0f);
         EXPECT_EQ(vesint.fillet_bar_diameter, 13.5f);
       }},
      {"JobID",
       Script{"menu 10"} + field(1026, "Culvert 12") + field(1028, "Twin cell") + field(1030, "JK") +
           field(1032, "first note") + field(1034, "second note") + Script{"button OK"},
       [] {
         EXPECT_EQ(zelkgenstr.project_title().rtrim(), "Culvert 12");
         EXPECT_EQ(zelkgenstr.job_title().rtrim(), "Twin cell");
         EXPECT_EQ(zelkgenstr.designer().rtrim(), "JK");
         EXPECT_EQ(zelkgenstr.comment1().rtrim(), "first note");
         EXPECT_EQ(zelkgenstr.comment2().rtrim(), "second note");
       }},
      {"Main reinforcement",
       // Section 1: 10 bars inside, 6 outside, the inside bars 20 mm.
       Script{"menu 257"} + field(1026, "10") + field(1029, "6") +
           Script{"click_item 1027", "button 20 millimetres", "button OK", "button OK"},
       [] {
         EXPECT_EQ(vesint.bar_count(2, 1), 10);
         EXPECT_EQ(vesint.bar_count(1, 1), 6);
         EXPECT_EQ(vesint.bar_diameter(2, 1), 20.0f);
         EXPECT_EQ(vesint.bar_diameter(1, 1), 12.0f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    SetUp();
    const std::string before = dir.read("veskaro.dat");
    Ran r = run(c.steps);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string after = dir.read("veskaro.dat");
    EXPECT_NE(after, before);
    read_job();
    c.check();
    // Reloaded and accepted as it stands: the values kept, and the same
    // file again.  (The main screen's unit is drawn on the model, which
    // makes the nodes nearest the critical locations design sections of
    // the job in memory: after a change that moved those locations the
    // first save also lists them, so the second save is compared.)
    const std::string menu = c.steps.front();
    const Script accept{menu, menu == "menu 254" || menu == "menu 257" ? "button OK" : "key return"};
    r = run(accept);
    ASSERT_EQ(r.status, 0) << r.err;
    read_job();
    c.check();
    const std::string again = dir.read("veskaro.dat");
    r = run(accept);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("veskaro.dat"), again);
  }
  EXPECT_NE(dir.read("warning.txt").find("text \"The number of reinforcing bars has been modified\""),
            std::string::npos);
  EXPECT_NE(dir.read("notice.txt").find("window \"Dimension change notification\""), std::string::npos);
}

// Cancel after a pass with a refused row, and Escape: the work file is
// untouched, and the job in memory is the file's (the dialog opened again
// shows it).
TEST_F(InputDialogRuns, CancelLeavesTheJobAsItWas) {
  const std::string before = dir.read("veskaro.dat");
  const Ran r = run(Script{"menu 12"} + field(1025, "2") + field(1027, "wide") +
                    Script{"button OK", "controls box.txt", "button OK", "controls again.txt", "button Cancel",
                           "menu 14"} +
                    field(1025, "30") + Script{"key escape", "menu 12", "controls dims.txt", "key escape", "menu 14",
                                               "controls material.txt", "key escape"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.read("veskaro.dat"), before);
  EXPECT_NE(dir.read("box.txt").find("window \"Width between fillets (m)"), std::string::npos) << dir.read("box.txt");
  // The Part's text first, then the field and what was typed.
  EXPECT_NE(dir.read("box.txt").find("text \"Invalid typing"), std::string::npos) << dir.read("box.txt");
  EXPECT_NE(dir.read("box.txt").find("Width between fillets (m): \\\"wide\\\" is not a number"), std::string::npos)
      << dir.read("box.txt");
  // Shown again with the height accepted in the failed pass...
  EXPECT_NE(dir.read("again.txt").find("id=1025 class=edit x=5 y=5 w=36 h=12 text=\"2.\""), std::string::npos);
  // ...which Cancel dropped.
  EXPECT_NE(dir.read("dims.txt").find("id=1025 class=edit x=5 y=5 w=36 h=12 text=\"1.5\""), std::string::npos);
  EXPECT_NE(dir.read("material.txt").find("id=1025 class=edit x=5 y=5 w=36 h=12 text=\"25.\""), std::string::npos);
}

// The railway job made a complete box in the Model dialog: the crown's
// design sections would stand on other places of the box, so they are
// placed afresh, with a notice naming them: a section at the midspan of
// each slab (found here from the model's coordinates: the node of the
// lowest and of the highest level nearest the middle between the corners)
// and at the critical locations, each with the starting bars (9 mm, one
// per 150 mm of the unit's length and one more).
TEST_F(InputDialogRuns, BoxFromTheModelDialogTakesFreshDesignSections) {
  dir.write("veskaro.dat", dir.read("Default_Design_Data_Railway.def"));
  const Ran r = run(Script{"menu 11", "click_item 1043", "button OK", "controls notice.txt", "button OK"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string notice = dir.read("notice.txt");
  EXPECT_NE(notice.find("window \"Design sections placed afresh\""), std::string::npos) << notice;
  EXPECT_NE(notice.find("The unit type has changed"), std::string::npos) << notice;
  EXPECT_NE(notice.find("Select sections for design"), std::string::npos) << notice;
  read_job();
  ASSERT_EQ(vesint.unit_type, 3);
  const Array1<int, 200> flags = vesint.design_section;
  std::vector<int> marked;
  for (int node = 1; node <= 200; ++node)
    if (flags(node) == 1) marked.push_back(node);
  std::string listed;
  for (int node : marked) listed += (listed.empty() ? "" : ", ") + std::to_string(node);
  EXPECT_NE(notice.find("(nodes " + listed + ")"), std::string::npos) << listed << "\n" << notice;
  const int bars = static_cast<int>(6.6666665f * vesrel.unit_length) + 1;
  for (int node : marked)
    for (int face = 1; face <= 2; ++face) {
      EXPECT_EQ(vesint.bar_diameter(face, node), 9.0f) << node;
      EXPECT_EQ(vesint.bar_count(face, node), bars) << node;
    }
  int type = vesint.unit_type;
  ASSERT_TRUE(setcam(type));
  const int n = vesint.total_nodes;
  float low = 1e9f, high = -1e9f, left = 1e9f, right = -1e9f;
  for (int i = 1; i <= n; ++i) {
    low = std::min(low, qvdatas.node_xy(2, i));
    high = std::max(high, qvdatas.node_xy(2, i));
    left = std::min(left, qvdatas.node_xy(1, i));
    right = std::max(right, qvdatas.node_xy(1, i));
  }
  for (const float level : {low, high}) {
    int mid = 0;
    for (int i = 1; i <= n; ++i)
      if (qvdatas.node_xy(2, i) == level &&
          (mid == 0 || std::fabs(qvdatas.node_xy(1, i) - 0.5f * (left + right)) <
                           std::fabs(qvdatas.node_xy(1, mid) - 0.5f * (left + right))))
        mid = i;
    ASSERT_GT(mid, 0);
    EXPECT_EQ(flags(mid), 1) << "midspan node " << mid << " at level " << level;
  }
  // The model's own critical sections are among them: the model build
  // marks no other node.
  for (int i = 1; i <= 200; ++i) EXPECT_EQ(vesint.design_section(i), flags(i)) << i;
}

// A value refused on OK: the box said, the dialog comes back with the
// refused field holding the focus and its text selected, so that what is
// typed next corrects that field.  (It came back with the first field
// focused: the correction typed after the box replaced the height, which
// its range took, and the unit was analysed 2.2 m high.)  Two refused in
// one pass: the first of them.
TEST_F(InputDialogRuns, ARefusedFieldTakesTheFocusWhenItsDialogComesBack) {
  struct Case {
    const char* name;
    Script steps;  // the dialog, its fields typed, OK, the boxes answered
    Script typed;  // typed at once when the dialog is back, then OK
    std::function<void()> check;
  };
  const std::vector<Case> cases = {
      {"dimensions, the width not a number",
       Script{"menu 12"} + field(1027, "wide") + Script{"button OK", "button OK"},
       {"type 2.2", "button OK"},
       [] {
         EXPECT_FLOAT_EQ(vesrel.height, 1.5f);
         EXPECT_FLOAT_EQ(vesrel.width, 2.2f);
         EXPECT_FLOAT_EQ(vesrel.unit_length, 1.2f);
       }},
      {"dimensions, the width and the length refused: the width first",
       Script{"menu 12"} + field(1027, "wide") + field(1029, "long") + Script{"button OK", "button OK", "button OK"},
       {"type 2.2", "key tab", "type 1.3", "button OK"},
       [] {
         EXPECT_FLOAT_EQ(vesrel.height, 1.5f);
         EXPECT_FLOAT_EQ(vesrel.width, 2.2f);
         EXPECT_FLOAT_EQ(vesrel.unit_length, 1.3f);
       }},
      {"material, the concrete grade below its range",
       Script{"menu 14"} + field(1027, "5") + Script{"button OK", "button OK"},
       {"type 32", "button OK"},
       [] {
         EXPECT_FLOAT_EQ(vesrel.concrete_density, 25.0f);
         EXPECT_FLOAT_EQ(vesint.concrete_grade, 32.0f);
       }},
      {"fill (a position panel), the density not a number",
       Script{"menu 253"} + field(1027, "heavy") + Script{"button OK", "button OK"},
       {"type 21", "button OK"},
       [] {
         EXPECT_FLOAT_EQ(vesrel.fill_depth, 1.0f);
         EXPECT_FLOAT_EQ(vesrel.fill_density, 21.0f);
       }},
      {"main reinforcement, the first section's outside count not a number",
       Script{"menu 257"} + field(1029, "many") + Script{"button OK", "button OK"},
       {"type 10", "button OK"},
       [] {
         EXPECT_EQ(vesint.bar_count(2, 1), 8);  // inside face
         EXPECT_EQ(vesint.bar_count(1, 1), 10);
       }},
      {"fatigue parameters, the M16 count not a number",
       Script{"menu 167"} + field(1027, "some") + Script{"button OK", "button OK"},
       {"type 4000", "button OK"},
       [] {
         EXPECT_EQ(vesint.fatigue_a160_per_day, 500);
         EXPECT_EQ(vesint.fatigue_m16_per_day, 4000);
       }},
      // The support location clicked before the refusal stays chosen (the
      // dialog came back with the stored location, and OK kept that).
      {"section locations, the slab's count not a number after the support location's choice",
       Script{"menu 13", "click_item 1033"} + field(1029, "many") + Script{"button OK", "button OK"},
       {"type 9", "button OK", "controls section_notice.txt", "button OK"},
       [] {
         EXPECT_EQ(vesint.nodes_slab, 9);
         EXPECT_EQ(vesint.top_slab_support_location, 2);
       }},
      {"test loads, the first load's distance not a number",
       Script{"menu 22", "key return"} + field(1027, "far") + Script{"button Accept", "button OK"},
       {"type 0.5", "button Accept", "key escape"},
       [] {
         EXPECT_FLOAT_EQ(vesrel.test_group_force(1, 1), 0.0f);
         EXPECT_FLOAT_EQ(vesrel.test_group_distance(1, 1), 0.5f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("veskaro.dat", dir.read("Default_Design_Data_Highway.def"));
    const Ran r = run(c.steps + c.typed);
    ASSERT_EQ(r.status, 0) << r.err;
    read_job();
    c.check();
  }
}

}  // namespace
}  // namespace vk::test
