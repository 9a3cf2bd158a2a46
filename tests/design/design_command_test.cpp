// The silent Design command on the default highway job, through the road
// and the engine: each check draws its sheet and writes its report with one
// block per design section.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "base/replace_file.hpp"
#include "base/text.hpp"
#include "design/design_command.hpp"
#include "design/findings.hpp"
#include "design/sections.hpp"
#include "design/sheets.hpp"
#include "job/files.hpp"
#include "job/workfile.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "shell/services.hpp"
#include "tests/design/default_job.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace vk {
namespace {

class DesignCommand : public test::DefaultJob {};

int blocks(const std::string& text) {
  int n = 0;
  for (std::size_t at = text.find("\n Section "); at != std::string::npos; at = text.find("\n Section ", at + 1)) ++n;
  return n;
}

TEST_F(DesignCommand, EachCheckDrawsItsSheetAndReport) {
  struct C {
    DesignCheck check;
    const char* file;
    int serviceability;
  };
  for (const C c : {C{DesignCheck::bending, bending_report_name, 0}, C{DesignCheck::shear, shear_report_name, 0},
                    C{DesignCheck::crack_width, crack_width_report_name, 1},
                    C{DesignCheck::reo_stress, reo_stress_report_name, 1}}) {
    SCOPED_TRACE(c.file);
    test::ScriptedUi ui;
    const DesignOutcome out = design(c.check, 1);
    for (const auto& e : ui.errors()) ADD_FAILURE() << e;
    ASSERT_TRUE(out.drawn);
    // The job's sections and the critical sections the model build adds.
    int sections = 0;
    for (int i = 1; i <= qvdatas.result_node_count; ++i) sections += is_design_section(i);
    EXPECT_GT(sections, 3);
    EXPECT_EQ(out.sections, sections);
    EXPECT_EQ(vesint.serviceability, c.serviceability);
    const std::string text = report(c.file);
    EXPECT_EQ(blocks(text), out.sections);
    // The envelope is formed: some design section carries a moment.
    float largest = 0;
    for (int i = 1; i <= qvdatas.result_node_count; ++i)
      if (is_design_section(i))
        largest = std::max({largest, std::fabs(qvdatas.case_moment()(1, i, 15)), std::fabs(qvdatas.case_moment()(2, i, 15))});
    EXPECT_GT(largest, 0.0f);
    EXPECT_EQ(text.find(" *\n"), std::string::npos);  // every value a number
    bool texts = false;
    for (const DrawRecord& d : ui.drawing) texts = texts || d.op == "plottext";
    EXPECT_TRUE(texts);
  }
}

TEST_F(DesignCommand, NoDesignSectionsEndWithTheMessage) {
  for (int i = 1; i <= 200; ++i) vesint.design_section(i) = 0;
  // No critical locations either: the model build would add them.
  vesrel.suppress_critical = 1;
  for (int i = 1; i <= 6; ++i) vesrel.critical_location(i) = 0;
  ASSERT_TRUE(baslodsave());
  test::ScriptedUi ui;
  const DesignOutcome out = design(DesignCheck::shear, 1);
  EXPECT_TRUE(out.drawn);
  EXPECT_EQ(out.sections, 0);
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().text, "No sections for design specified");
  EXPECT_EQ(blocks(report(shear_report_name)), 0);
}

// The report without its run date line.
std::string undated(std::string text) {
  const std::size_t at = text.find("       Run Date : ");
  if (at != std::string::npos) text.erase(at, text.find('\n', at) - at);
  return text;
}

// Automatic ids of the envelope dialogs: 1024 + the item's position.
int item(int position) { return 1024 + position; }

// From the menu, through Envelope ALL and the check list's OK, the bending
// check writes the report the silent run writes (its date aside); Exit
// rewrites the work file and redraws the main screen.
TEST_F(DesignCommand, FromTheMenuThroughEnvelopeAllAsTheSilentRun) {
  {
    test::ScriptedUi ui;
    ASSERT_TRUE(design(DesignCheck::bending, 1).drawn);
  }
  const std::string silent = undated(report(bending_report_name));
  fs::remove(kind_path(bending_report_name, kind_work));
  test::ScriptedUi ui;
  ui.items(item(70 + 3));  // Envelope ALL
  ui.items(item(70 + 3));  // the check list's OK
  ui.panel(5);             // Exit
  const DesignOutcome out = design(DesignCheck::bending, 0);
  EXPECT_TRUE(ui.script_done());
  EXPECT_TRUE(out.drawn);
  EXPECT_EQ(undated(report(bending_report_name)), silent);
  ASSERT_EQ(ui.item_dialogs.size(), 2u);
  EXPECT_EQ(ui.item_dialogs[0].title, "Select an envelope to include in the Bending check");
  EXPECT_EQ(ui.item_dialogs[1].title, "Select combinations to include in the Bending check");
  EXPECT_EQ(ui.panels.at(0).title.substr(0, 32), "Select option for bending design");
  EXPECT_FALSE(ui.window_caption.empty());
}

// Auto-select raises the bar counts the sheet shows; they reach the work
// file when the command ends through its menu.  The viewer and a printout
// come back to the menu.
TEST_F(DesignCommand, FromTheMenuAutoSelectViewAndPrint) {
  // The job's first design section (its model not yet built).
  int first = 1;
  while (first < 200 && vesint.design_section(first) != 1) ++first;
  ASSERT_EQ(vesint.design_section(first), 1);
  // 16 mm bars (200 mm2 each) outside, and more steel asked for than any
  // face holds: L x 2500 mm2 = 3000 mm2 would take 39 N10, more than the
  // 33 that fit across 1.2 m at 25 mm clear ((1200 - 60 - 10) / 32 - 10 =
  // 25.3); so 12 mm bars (110 mm2 nominal), the count whose area first
  // exceeds it, within the ku limit the choice never passes.
  vesint.bar_diameter(1, first) = 10;
  vesint.min_steel_area = 2500;
  ASSERT_TRUE(baslodsave());
  ASSERT_FLOAT_EQ(vesrel.unit_length, 1.2f);
  ASSERT_FLOAT_EQ(vesint.cover, 30.0f);
  const int before = vesint.bar_count(1, first);
  const int expected = static_cast<int>(std::floor(vesrel.unit_length * 2500.0f / 110.0f)) + 1;
  ASSERT_GT(expected, before);
  test::ScriptedUi ui;
  ui.items(item(70 + 1));  // Select (envelope 1)
  ui.panel(4);             // Auto-select number of bars
  ui.panel(6);             // View and print report
  ui.panel(2);             //   the viewer's OK
  ui.panel(1);             // Print current diagram
  ui.printer(true);
  ui.panel(3);             //   print colour: OK
  ui.panel(8);             // the menu closed: as Exit
  const DesignOutcome out = design(DesignCheck::bending, 0);
  EXPECT_TRUE(ui.script_done());
  EXPECT_TRUE(out.drawn);
  ASSERT_EQ(ui.print_jobs.size(), 1u);
  EXPECT_EQ(ui.print_jobs[0].name, "Printing results");
  EXPECT_EQ(ui.panels.at(2).title.substr(0, 46), "Bending Design Report:  Click OK after viewing");
  // The viewer's panel holds its caption in a window manager's title bar:
  // four dialog units a character (a unit is a quarter of the panel
  // font's average character, a title bar's bold face no wider) and 16
  // units (36 pixels) for the title bar's buttons beside it.
  EXPECT_GE(ui.panels.at(2).width, 4 * 46 + 16);
  ASSERT_TRUE(baslod(0, 0));
  EXPECT_EQ(vesint.bar_count(1, first), expected);
  EXPECT_EQ(vesint.bar_diameter(1, first), 12.0f);
}

// More steel asked for than any bars of the table that can be built give:
// Auto-select leaves every face as it was and names each in a notice once
// the sheet is drawn again; the work file keeps the bars.
TEST_F(DesignCommand, AutoSelectNamesTheFacesNoBarsReach) {
  vesint.min_steel_area = 1.0e6f;
  ASSERT_TRUE(baslodsave());
  test::ScriptedUi ui;
  ui.items(item(70 + 1));  // Select (envelope 1)
  ui.panel(4);             // Auto-select number of bars
  ui.panel(5);             // Exit
  const auto counts = vesint.bar_count;
  const auto diameters = vesint.bar_diameter;
  const auto sections = vesint.design_section;
  const DesignOutcome out = design(DesignCheck::bending, 0);
  EXPECT_TRUE(ui.script_done());
  ASSERT_TRUE(out.drawn);
  int notices = 0;
  for (const auto& m : ui.messages) {
    if (m.caption != "Bars not found") continue;
    ++notices;
    EXPECT_EQ(m.text.rfind("Section ", 0), 0u) << m.text;
    EXPECT_NE(m.text.find(", outside face: no bar of the table passes the bending check at a clear spacing of at "
                          "least the bar diameter and 25 mm"),
              std::string::npos)
        << m.text;
  }
  EXPECT_EQ(notices, 1);
  ASSERT_TRUE(baslod(0, 0));
  for (int i = 1; i <= 200; ++i) {
    if (sections(i) != 1) continue;
    for (int f = 1; f <= 2; ++f) {
      EXPECT_EQ(vesint.bar_count(f, i), counts(f, i)) << i;
      EXPECT_EQ(vesint.bar_diameter(f, i), diameters(f, i)) << i;
    }
  }
}

// A job of 22 design sections: the sheet draws the first 20 rows and says
// so; Next sheet draws the last two in the first rows' places; a printout
// prints both sheets, a page each; the report holds all 22.
TEST_F(DesignCommand, SectionsPastTwentyContinueOnTheNextSheet) {
  for (int i = 1; i <= 200; ++i) {
    vesint.design_section(i) = i <= 22 ? 1 : 0;
    if (i > 22) continue;
    vesint.bar_count(1, i) = vesint.bar_count(2, i) = 8;
    vesint.bar_diameter(1, i) = vesint.bar_diameter(2, i) = 12;
  }
  ASSERT_TRUE(baslodsave());
  test::ScriptedUi ui;
  ui.items(item(70 + 1));  // Select (envelope 1)
  ui.panel(7);             // Next sheet
  ui.panel(1);             // Print current diagram
  ui.printer(true);
  ui.panel(3);             //   print colour: OK
  ui.panel(5);             // Exit
  const DesignOutcome out = design(DesignCheck::bending, 0);
  EXPECT_TRUE(ui.script_done());
  ASSERT_TRUE(out.drawn);
  int sections = 0;
  for (int i = 1; i <= qvdatas.result_node_count; ++i) sections += is_design_section(i) ? 1 : 0;
  ASSERT_GT(sections, 20);
  EXPECT_EQ(out.sections, sections);
  EXPECT_EQ(blocks(report(bending_report_name)), sections);
  ASSERT_GE(ui.panels.size(), 1u);
  EXPECT_EQ(ui.panels[0].prompts.at(6), "Next sheet");
  // The texts drawn, in order: each sheet names its sections.
  const std::string first =
      "Sheet 1 of 2: rows 1 to 20 of " + std::to_string(sections) + " design sections (Next sheet shows the rest)";
  const std::string second =
      "Sheet 2 of 2: rows 21 to " + std::to_string(sections) + " of " + std::to_string(sections) + " design sections";
  int firsts = 0, seconds = 0;
  for (const DrawRecord& d : ui.drawing) {
    firsts += d.text == first ? 1 : 0;
    seconds += d.text == second ? 1 : 0;
  }
  // The first sheet, the second, then the printout's two sheets and the
  // second again on the screen.
  EXPECT_EQ(firsts, 2);
  EXPECT_EQ(seconds, 3);
  int ejected = 0;
  for (const PrintRecord& p : ui.printing) ejected += p.op == "ejectpage" ? 1 : 0;
  EXPECT_EQ(ejected, 1);
}

// A box 2.4 x 2.4 m, 200 mm throughout, under 0.3 m of fill, made from the
// crown's job: its base slab's largest sagging moment stands at its
// midspan, which is no design section, and the bending sheet from the menu
// is followed by the notice naming it, once; the sheet's findings hold it.
TEST_F(DesignCommand, FromTheMenuAMomentAtNoDesignSectionNoticed) {
  vesint.unit_type = 3;
  vesrel.height = 2.4f;
  vesrel.leg_thickness_bottom = vesrel.leg_thickness = vesrel.leg_thickness_top = 200.0f;
  vesrel.top_slab_thickness = vesrel.base_slab_thickness = 200.0f;
  vesrel.fill_depth = 0.3f;
  ASSERT_TRUE(baslodsave());
  test::ScriptedUi ui;
  ui.items(item(70 + 3));  // Envelope ALL
  ui.items(item(70 + 3));  // the check list's OK
  ui.panel(5);             // Exit
  EXPECT_TRUE(design(DesignCheck::bending, 0).drawn);
  EXPECT_TRUE(ui.script_done());
  int notices = 0;
  for (const auto& m : ui.messages) {
    if (std::string(rtrim(m.caption)) != "Part of the unit not checked") continue;
    ++notices;
    EXPECT_EQ(m.text.rfind("The base slab's largest sagging moment, +", 0), 0u) << m.text;
    EXPECT_NE(m.text.find("(Section > Select sections for design)"), std::string::npos) << m.text;
  }
  EXPECT_EQ(notices, 1);
  const auto& found = sheet_findings().moments;
  const auto base = std::find_if(found.begin(), found.end(), [](const UncoveredMoment& u) {
    return u.group == "the base slab" && u.sagging;
  });
  ASSERT_NE(base, found.end());
  EXPECT_TRUE(base->exceeds());
  EXPECT_FALSE(is_design_section(base->node));
  // The moment is case 15's at that node.
  const auto& m = qvdatas.case_moment();
  EXPECT_FLOAT_EQ(base->moment, std::max(m(1, base->node, 15), m(2, base->node, 15)));
}

// The ends before a sheet: the shear options cancelled end the command
// before the road; the envelope dialog cancelled ends it without the main
// screen redrawn.
TEST_F(DesignCommand, FromTheMenuCancelled) {
  {
    test::ScriptedUi ui;
    ui.panel(16);  // the shear options' Cancel
    EXPECT_FALSE(design(DesignCheck::shear, 0).drawn);
    EXPECT_FALSE(fs::exists(kind_path(shear_report_name, kind_work)));
  }
  test::ScriptedUi ui;
  ui.panel(15);            // the shear options' OK
  ui.items(item(70 + 4));  // Cancel
  EXPECT_FALSE(design(DesignCheck::shear, 0).drawn);
  EXPECT_TRUE(ui.script_done());
  EXPECT_TRUE(ui.window_caption.empty());
  EXPECT_FALSE(design(7, 1).drawn);
}

}  // namespace
}  // namespace vk
