// The section locations dialog with its tools, the node distance list,
// the critical locations panel and the HLP impact panel.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/replace_file.hpp"
#include "base/text.hpp"
#include "input_dialogs/critical_locations.hpp"
#include "input_dialogs/dimensions.hpp"
#include "input_dialogs/sections.hpp"
#include "job/files.hpp"
#include "model/setcam.hpp"
#include "model/setnum.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "records/vesnum.hpp"
#include "tests/input_dialogs/dialog_job.hpp"

namespace vk {
namespace {

using test::DialogJob;

TEST_F(DialogJob, SectionRows) {
  vesint.top_slab_support_location = 2;
  ui.panel(17);
  getsection();
  const PanelCall& p = ui.panels.at(0);
  EXPECT_EQ(p.title, "Section locations");
  EXPECT_EQ(p.width, 160);
  EXPECT_EQ(p.n, 18);
  const std::vector<std::string> prompts{"Number of nodes along base",
                                         "Number of nodes along legs",
                                         "Number of nodes along slab",
                                         "Specify critical locations for shear",
                                         "Select sections for design",
                                         "Display distances between nodes",
                                         "Top slab shear support location",
                                         "At joint between Top slab and fillet",
                                         "At joint between Face of leg and fillet",
                                         "~",
                                         "Note : The Top slab shear support location is",
                                         "used in the shear check in AS3600 Cl 8.2.7",
                                         "to calculate Beta3 = 2*Do/Av.",
                                         "It is not used in checks to the other codes.",
                                         "~",
                                         "OK",
                                         "Cancel",
                                         ""};
  EXPECT_EQ(p.prompts, prompts);
  const std::vector<std::string> types{"1", "1", "1", "", "", "", "6", "5", "5", "7", "7", "7", "7", "7", "7",
                                       "38", "38", "1"};
  EXPECT_EQ(p.types, types);
  EXPECT_EQ(std::vector<std::string>(p.values.begin(), p.values.begin() + 3), (std::vector<std::string>{"17", "5", "7"}));
  EXPECT_EQ(p.values.at(7), "");
  EXPECT_EQ(p.values.at(8), "1");
}

// The other support location and OK: saved without marking the analysis.
TEST_F(DialogJob, TheSupportLocationIsSavedWithoutMarking) {
  vesint.top_slab_support_location = 1;
  ASSERT_TRUE(baslodsave());
  ui.panel(16, {{8, "0"}, {9, "1"}});
  getsection();
  EXPECT_FALSE(marked());
  reread();
  EXPECT_EQ(vesint.top_slab_support_location, 2);
}

// A changed node count with a tool pressed: the job is saved and the
// dialog ends without the tool; the analysis is out of date.
TEST_F(DialogJob, AChangedCountEndsTheDialogWithoutTheTool) {
  for (int tool : {4, 5, 6, 16}) {
    SCOPED_TRACE(tool);
    ui.panels.clear();
    vesint.must_analyse = 0;
    ui.panel(tool, {{1, std::to_string(6 + tool)}});
    getsection();
    EXPECT_EQ(ui.panels.size(), 1u);
    EXPECT_TRUE(marked());
    reread();
    EXPECT_EQ(vesint.nodes_base, 6 + tool);
  }
}

// A count changed in a pass where another row failed still ends the
// dialog at the tool button: the model the tool would use is out of date.
TEST_F(DialogJob, ACountChangedInAFailedPassStillEndsAtTheTool) {
  ui.panel(16, {{1, "9"}, {2, "0"}});
  ui.panel(5);
  getsection();
  EXPECT_EQ(ui.panels.size(), 2u);
  EXPECT_TRUE(marked());
  reread();
  EXPECT_EQ(vesint.nodes_base, 9);
}

// The tools, each coming back to the dialog: the design sections chosen
// (the analysis marked, the screen redrawn), the node list shown and
// closed, the critical locations.
TEST_F(DialogJob, TheToolsComeBackToTheDialog) {
  vesint.design_section.fill(0);
  ui.panel(5);
  ui.panel(102, {{4, "1"}});  // node 4 marked, OK
  ui.panel(6);
  ui.panel(1);  // "Node data (mm)"
  ui.panel(4);
  ui.panel(11);  // the critical locations accepted
  ui.panel(16);
  getsection();
  ASSERT_EQ(ui.panels.size(), 7u);
  EXPECT_EQ(ui.panels[1].title, "Select sections for design");
  EXPECT_EQ(ui.panels[3].title, "Node data (mm)");
  EXPECT_EQ(ui.panels[5].title, "Critical locations");
  EXPECT_EQ(ui.panels[6].title, "Section locations");
  EXPECT_TRUE(marked());
  ASSERT_EQ(ui.text_windows.size(), 1u);
  EXPECT_EQ(ui.text_windows[0].title, "Node Data");
  EXPECT_EQ(ui.closed_windows.size(), 1u);  // closed after its OK
  reread();
  EXPECT_EQ(vesint.design_section(4), 1);
  EXPECT_EQ(vesint.design_section(5), 0);
}

// The highway crown (legs 175 mm, 5 leg nodes, 23 nodes) given a leg haunch
// 300 mm high and 75 wide in the Dimensions dialog, the leg 250 mm at the
// fillet: each leg gains a node where the haunch starts, 1.5 - 0.15 - 0.3 =
// 1.05 m up, and one midway up it, which takes the leg's critical location
// within the haunch (d = 250 - 30 - 4.5 below the fillet's 1.35 m, with
// the starting 9 mm bars: 1.1345 m up); the design sections are placed
// afresh on the 27 nodes.  More leg nodes through the
// Section dialog keep the haunch's nodes, the counted ones evenly below
// them; a count whose model the records cannot hold with the haunch's
// four nodes is refused, as are dimensions that would add them past it.
TEST_F(DialogJob, ALegHaunchPutsItsStartOnTheModel) {
  ui.panel(16, {{5, "250"}, {14, "300"}, {15, "75"}});
  ui.panel(15);  // the notice of a thicker member
  getgeometry();
  reread();
  EXPECT_EQ(vesint.total_nodes, 27);
  ASSERT_EQ(vesnum.haunch_start(1), 5);
  EXPECT_EQ(vesnum.haunch_start(2), 23);
  int type = vesint.unit_type;
  ASSERT_TRUE(setcam(type));
  EXPECT_NEAR(qvdatas.node_xy(2, 5), 1.05f, 1e-5);
  EXPECT_NEAR(qvdatas.node_xy(2, 6), 1.1345f, 1e-5);
  EXPECT_NEAR(qvdatas.node_xy(2, 7), 1.35f, 1e-5);
  EXPECT_EQ(vesint.critical_section(6), 1);
  EXPECT_EQ(vesint.critical_section(22), 1);
  expect_sections_afresh(0);

  ui.messages.clear();
  ui.panel(16, {{2, "9"}});
  getsection();
  reread();
  EXPECT_EQ(vesint.total_nodes, 2 * 9 + 7 + 2 + 4 + 4);
  ASSERT_EQ(vesnum.haunch_start(1), 9);
  ASSERT_TRUE(setcam(type));
  EXPECT_NEAR(qvdatas.node_xy(2, 9), 1.05f, 1e-5);
  EXPECT_NEAR(qvdatas.node_xy(2, 4), 3.0f * 1.05f / 8.0f, 1e-5);
  expect_sections_afresh(0);

  // 2 x 92 + 7 + 2 + 4 + 4 = 201: refused, though 92 leg nodes without
  // the haunch (197) would be held.
  ui.messages.clear();
  ui.panel(16, {{2, "92"}});
  ui.panel(17);
  getsection();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "The frame model would have 201 nodes; at most 199 are allowed");
  reread();
  EXPECT_EQ(vesint.nodes_legs, 9);
}

// Without the haunch 93 leg nodes give 199 nodes; the haunch's four more
// are refused in the Dimensions dialog and its values put back.
TEST_F(DialogJob, ALegHaunchPastTheNodeLimitIsRefused) {
  ui.panel(16, {{2, "93"}});
  getsection();
  reread();
  ASSERT_EQ(vesint.total_nodes, 199);
  ui.messages.clear();
  const std::string before = work();
  ui.panel(16, {{5, "250"}, {14, "300"}, {15, "75"}});
  ui.panel(17);  // shown again: cancelled
  getgeometry();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "The frame model would have 203 nodes; at most 199 are allowed");
  EXPECT_EQ(work(), before);
  reread();
  EXPECT_EQ(vesrel.haunch_height, 0.0f);
  EXPECT_EQ(vesint.total_nodes, 199);
}

// Counts whose model the records cannot hold are refused, the previous
// ones staying; accepted counts number the model afresh, and the design
// sections are placed afresh for it, with a notice: none stays on its
// number, none beyond the last node.
TEST_F(DialogJob, NodeCountsAndTheNodeTotal) {
  ui.panel(16, {{2, "100"}});  // a crown: 2 x 100 + 7 + 2 + 4
  ui.panel(17);
  getsection();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(caption(0), "Section locations");
  EXPECT_EQ(ui.messages[0].text, "The frame model would have 213 nodes; at most 199 are allowed");
  EXPECT_EQ(ui.panels.at(1).values.at(1), "5");

  vesint.design_section.fill(0);
  vesint.design_section(19) = vesint.design_section(20) = 1;
  vesint.bar_count(2, 20) = 5;
  vesint.bar_diameter(1, 20) = 12.0f;
  ui.panel(16, {{2, "3"}});  // 23 nodes become 19
  getsection();
  reread();
  EXPECT_EQ(vesint.total_nodes, 19);
  EXPECT_EQ(vesint.design_section(20), 0);
  EXPECT_EQ(vesint.bar_count(2, 20), 0);
  EXPECT_EQ(vesint.bar_diameter(1, 20), 0.0f);
  // One free node on each leg: the location near the feet takes it, the
  // one near the top is said with the count that gives it a node.
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages[1].text.rfind("Critical location 2, 1.210 m, lies between the left leg's node 2 at 0.141 m "
                                      "and node 3 at 1.350 m",
                                      0),
            0u)
      << ui.messages[1].text;
  EXPECT_NE(ui.messages[1].text.find("add leg nodes: with 4 or more (Section, \"Number of nodes along legs\")"),
            std::string::npos);
  EXPECT_NE(ui.messages[2].text.find("The model's nodes are numbered afresh"), std::string::npos);
  expect_sections_afresh(2);
}

class NodeList : public DialogJob {
 protected:
  NodeList() {
    int type = vesint.unit_type;
    EXPECT_TRUE(setnum(type) && setcam(type));
  }
  std::vector<std::string> lines() const {
    std::string text;
    EXPECT_TRUE(read_whole_file(kind_path("nodecoord.txt", kind_settings), text));
    return text_lines(text);
  }
};

// One blank, then each heading.
const std::string kHeading1 = std::string(15, ' ') + "DISTANCES";
const std::string kHeading2 = std::string(3, ' ') + "Node -> Node    Node -> Shear Support";

TEST_F(NodeList, OneNodeTwoNodesSixteenNodes) {
  qvdatas.node_count = 1;
  ui.panel(1);
  displaycoords();
  EXPECT_EQ(lines(), (std::vector<std::string>{"", kHeading1, kHeading2}));
  ASSERT_EQ(ui.panels.size(), 1u);
  EXPECT_EQ(ui.panels[0].width, 170);
  EXPECT_EQ(ui.panels[0].prompts, std::vector<std::string>{"OK"});
  EXPECT_EQ(ui.panels[0].types, std::vector<std::string>{"12"});

  // Two nodes 0.3 and 0.4 m apart: 500 mm.
  qvdatas.node_count = 2;
  qvdatas.node_xy(1, 1) = 1.0f;
  qvdatas.node_xy(2, 1) = 2.0f;
  qvdatas.node_xy(1, 2) = 1.3f;
  qvdatas.node_xy(2, 2) = 2.4f;
  ui.panel(1);
  displaycoords();
  std::vector<std::string> two = lines();
  ASSERT_EQ(two.size(), 4u);
  EXPECT_EQ(two[3].size(), 55u);
  EXPECT_EQ(two[3].substr(0, 23), "  1->  2 =  500        ");
  EXPECT_EQ(two[3].substr(23, 7), "  1 -> ");
  EXPECT_EQ(rtrim(two[3]).size(), 34u);

  // 10 m or more does not fit its four columns.
  qvdatas.node_xy(1, 2) = 11.0f;
  ui.panel(1);
  displaycoords();
  EXPECT_EQ(lines()[3].substr(11, 4), "****");

  // Sixteen nodes: the headings again after the 14th node line.
  int type = vesint.unit_type;
  ASSERT_TRUE(setcam(type));
  qvdatas.node_count = 16;
  ui.panel(1);
  displaycoords();
  const std::vector<std::string> sixteen = lines();
  ASSERT_EQ(sixteen.size(), 3u + 15u + 2u);
  EXPECT_EQ(sixteen[17], kHeading1);
  EXPECT_EQ(sixteen[18], kHeading2);
  EXPECT_EQ(sixteen[19].substr(0, 8), " 15-> 16");
  for (int i = 1; i <= 15; ++i) {
    const std::string& line = sixteen[static_cast<std::size_t>(i < 15 ? 2 + i : 19)];
    const float dx = qvdatas.node_xy(1, i + 1) - qvdatas.node_xy(1, i);
    const float dy = qvdatas.node_xy(2, i + 1) - qvdatas.node_xy(2, i);
    // The nearest mm (a half worked in single precision may go either way).
    EXPECT_NEAR(std::stoi(line.substr(11, 4)), 1000.0 * std::hypot(dx, dy), 0.5001) << line;
  }
}

TEST_F(DialogJob, CriticalLocationRowsByUnit) {
  struct Case {
    const char* unit;
    int type, alternate;
    std::vector<std::string> rows3to6;
  };
  const Case cases[] = {
      {"crown", 1, 0, {"CS1 - Top slab point #1 (m from edge)", "CS2 - Top slab point #2 (m from edge)", "", ""}},
      {"crown on a base slab", 2, 1,
       {"CS1 - Top slab point #1 (m from edge)", "CS2 - Top slab point #2 (m from edge)",
        "CS3 - Base slab point #1 (m from edge)", "CS4 - Base slab point #2 (m from edge)"}},
      {"U with a drop-on slab", 2, 0,
       {"CS3 - Drop-on slab point #1 (m from edge)", "CS4 - Drop-on slab point #2 (m from edge)",
        "CS1 - Base slab point #1 (m from edge)", "CS2 - Base slab point #2 (m from edge)"}},
      {"box", 3, 0, {"CS1 - Slab point #1 (m from edge)", "CS2 - Slab point #2 (m from edge)", "", ""}},
      {"pin-jointed box", 4, 0, {"CS1 - Slab point #1 (m from edge)", "CS2 - Slab point #2 (m from edge)", "", ""}},
      {"U of another variant", 2, 7, {"CS1 - Slab point #1 (m from edge)", "CS2 - Slab point #2 (m from edge)", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    vesint.unit_type = c.type;
    vesint.alternate_unit = c.alternate;
    ui.panels.clear();
    ui.panel(12);
    setcritisect();
    const PanelCall& p = ui.panels.at(0);
    EXPECT_EQ(p.title, "Critical locations");
    EXPECT_EQ(p.width, 180);
    EXPECT_EQ(p.n, 13);
    EXPECT_EQ(std::vector<std::string>(p.prompts.begin() + 2, p.prompts.begin() + 6), c.rows3to6);
    EXPECT_EQ(p.prompts.at(0), "LS1 - Leg point #1 (m from top surface)");
    EXPECT_EQ(p.prompts.at(9), "Suppress auto-calc. of crit. point locations");
    EXPECT_EQ(p.types.at(9), "4");
    EXPECT_EQ(p.types.at(10), "38");
  }
}

// Top slab 200 mm, fillets 150 x 150 mm, leg 250 mm at the top: a leg
// point of 0.3 m is below 0.35 m and stored as 0, a slab point of 0.4 m
// is the smallest and stays; the automatic calculation suppressed, so the
// save keeps them.  A box stores its slab points again as 5 and 6.
TEST_F(DialogJob, CriticalLocationLimits) {
  vesrel.leg_thickness_top = 250.0f;
  vesint.unit_type = 3;
  ui.panel(11, {{1, "0.3"}, {2, "1.2"}, {3, "0.4"}, {4, "0.39"}, {10, "1"}});
  setcritisect();
  EXPECT_TRUE(marked());
  reread();
  EXPECT_EQ(vesrel.suppress_critical, 1);
  EXPECT_EQ(vesrel.critical_location(1), 0.0f);
  EXPECT_EQ(vesrel.critical_location(2), 1.2f);
  EXPECT_EQ(vesrel.critical_location(3), 0.4f);
  EXPECT_EQ(vesrel.critical_location(4), 0.0f);
  EXPECT_EQ(vesrel.critical_location(5), 0.4f);
  EXPECT_EQ(vesrel.critical_location(6), 0.0f);

  // Height 2.0 m and top slab 200 mm: 2.3 m is refused with 0 to 2.2;
  // Cancel reads back the suppress flag ticked off in that pass too.
  vesrel.height = 2.0f;
  ui.messages.clear();
  ui.panel(11, {{1, "2.3"}, {10, "0"}});
  ui.panel(12);
  setcritisect();
  ASSERT_EQ(ui.errors(), std::vector<std::string>{"Range allowed is 0 to 2.2 m"});
  EXPECT_EQ(vesrel.suppress_critical, 1);
  EXPECT_EQ(vesrel.height, 1.5f);
}

// Fill depth 1.3 m: the button sets 1.44; at 5 m the 0.7 is raised to 1.
TEST_F(DialogJob, HlpImpact) {
  for (const auto& [fill, factor] : {std::pair{1.3f, 1.44f}, std::pair{5.0f, 1.0f}}) {
    SCOPED_TRACE(fill);
    vesrel.fill_depth = fill;
    ui.panels.clear();
    ui.panel(2);
    ui.panel(3);
    hlpimpactpanel();
    EXPECT_FLOAT_EQ(vesrel.hlp_impact, factor);
    ASSERT_EQ(ui.panels.size(), 2u);
    EXPECT_EQ(ui.panels[0].title, "Impact for HLP");
    EXPECT_EQ(ui.panels[0].width, 120);
    EXPECT_EQ(ui.panels[0].prompts,
              (std::vector<std::string>{"Impact factor for HLP", "Set to 1.64-0.2(H-.3)", "OK", ""}));
    EXPECT_EQ(ui.panels[0].types, (std::vector<std::string>{"1", "", "12", "1"}));
  }
  ui.panel(3, {{1, "0.5"}});
  ui.panel(3, {{1, "2.5"}});
  hlpimpactpanel();
  EXPECT_EQ(vesrel.hlp_impact, 2.5f);
  EXPECT_EQ(ui.errors(), std::vector<std::string>{"Range allowed is 1 to 100"});
}

}  // namespace
}  // namespace vk
