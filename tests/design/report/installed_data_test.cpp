// The shipped value list and template: every key the checks and the job
// summary post has a slot of its own, and the template expands cleanly.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "design/report/posting.hpp"
#include "design/report/summary_report.hpp"
#include "design/report/value_store.hpp"
#include "records/job.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

const char* const kFamilies[] = {"V*SM",   "oVu",    "Node",   "M*SMin", "oMuin",  "RFdMin", "NbMSin", "M*SMou",
                                 "oMuou",  "RFdMou", "NbMSou", "DcrVM",  "fccfin", "fssfin", "fccfou", "fssfou",
                                 "Vfatin", "Vpfin",  "Vfatou", "Vpfou",  "RFacin", "RFcmin", "RFcrin", "RFcmax",
                                 "fstcin", "fstmcn", "RFacou", "RFcmou", "RFcrou", "RFmxou", "fstcou", "fstmcu",
                                 "CWidin", "CWidou", "RStrin", "RStrou"};
const char* const kSingles[] = {"CHeight",  "CLength",  "CSpan",    "ConcGrde", "DensConc", "DensFill", "Dfill",
                                "Dfill1",   "Dfill2",   "Dincr",    "Hheight",  "Hwidth",   "IFactC",   "IFactD",
                                "IFactFix", "IFactMax", "IFactMin", "NumLanes", "RtFactor", "RFcover",  "RFgrade",
                                "Tbase",    "TLegbot",  "TLegtop",  "Tslab",    "RFminAs",  "Fsmax",    "Fssrange",
                                "NumAvehs", "NumMvehs", "NoAcycls", "NoMcycls", "FspAfatg", "FspMfatg", "Fcmax",
                                "NumDesgn", "Crwmax"};
const char* const kTexts[] = {"Version$", "Client$",  "Comnt1$",  "Comnt2$",  "DesCode$", "Desgner$", "InstTyp$",
                              "JobName$", "MultFil$", "Project$", "RunDate$", "FileNme$", "IFctUV1$", "IFctUV2$",
                              "IFctUV3$", "TypeDes$", "TypUnit$", "UsrVeh1$", "UsrVeh2$", "UsrVeh3$", "NumAveh$",
                              "NumMveh$", "RtFactr$", "Fssrang$", "TrakCat$", "NCycleA$", "NCycleM$", "FsA160$",
                              "FsM1600$", "NoMcycl$", "FspMfat$", "FspAfat$", "Fcmax$",   "MVenv$",   "Cwenv$",
                              "Reoenv$",  "Ftgenv$",  "Cconenv$"};

struct InstalledData : ::testing::Test {
  test::TempDir dir;
  test::ScriptedUi ui;
  void SetUp() override {
    reset_report_store();
    dir.install_data();
    int flag = 1;
    readvaluelist(flag);
    ASSERT_EQ(flag, 0);
  }
  void TearDown() override { reset_report_store(); }
};

TEST_F(InstalledData, EveryPostedKeyHasASlotOfItsOwn) {
  std::set<int> numbers, texts;
  for (const char* stem : kFamilies)
    for (int r = 1; r <= kMaxPostedRow; ++r) {
      const std::string key = stem + index_text(r);
      const int s = igsp(key);
      EXPECT_GT(s, 1) << key;
      EXPECT_TRUE(numbers.insert(s).second) << key;
    }
  for (const char* key : kSingles) {
    EXPECT_GT(igsp(key), 1) << key;
    EXPECT_TRUE(numbers.insert(igsp(key)).second) << key;
  }
  for (const char* key : kTexts) {
    EXPECT_GT(tigsp(key), 1) << key;
    EXPECT_TRUE(texts.insert(tigsp(key)).second) << key;
  }
  EXPECT_EQ(igsp("Node100"), 1);
  EXPECT_TRUE(psextender.text(1).is_blank());
}

TEST_F(InstalledData, TemplateExpandsEveryKeyAndOneRowPerSection) {
  vesint.unit_type = 1;
  for (int r = 1; r <= 20; ++r) putigspn("Node" + index_text(r), 0.0f);
  const int nodes[] = {1, 5, 12};
  for (int r = 1; r <= 3; ++r) {
    putigspn("Node" + index_text(r), static_cast<float>(nodes[r - 1]));
    putigspn("M*SMin" + index_text(r), 20.0f * static_cast<float>(r));
    putigspn("oMuin" + index_text(r), 45.0f);
  }
  ipsextender.red_flag(igsp("M*SMin03")) = 1;
  putigspn("DcrVM02", 0.25f);
  putigspn("CSpan", 2.4f);
  tputigsp("Project$", "Culverts <north> & \"south\"");
  const std::string out = fill_report_template(2);
  ASSERT_FALSE(out.empty());
  const std::string html = dir.read("Summary Output Report.htm");
  EXPECT_NE(html.find("Culverts &lt;north&gt; &amp; &quot;south&quot;"), std::string::npos);
  EXPECT_NE(html.find("<td class=\"n\">2.400</td>"), std::string::npos);
  EXPECT_NE(html.find("<td class=\"n\"><FONT COLOR=\"FF0000\">60.0</FONT></td>"), std::string::npos);
  EXPECT_NE(html.find("<td class=\"n\">250</td>"), std::string::npos);  // 0.25 m in mm
  EXPECT_EQ(html.find("LOOP"), std::string::npos);
  // Every table of the six (bending, shear, crack width and reinforcement
  // stress, the two fatigue checks, crack control) has three rows: node 12
  // opens a row six times, node 13 never.
  std::size_t rows = 0;
  for (std::size_t at = html.find("<tr><td class=\"n\">12</td>"); at != std::string::npos;
       at = html.find("<tr><td class=\"n\">12</td>", at + 1))
    ++rows;
  EXPECT_EQ(rows, 6u);
  // No key is left: a brace pair on one line would be one.
  std::size_t start = 0;
  while (start < html.size()) {
    const std::size_t end = html.find('\n', start);
    const std::string l = html.substr(start, end - start);
    const std::size_t open = l.find('{');
    EXPECT_TRUE(open == std::string::npos || l.find('}', open) == std::string::npos) << l;
    start = end + 1;
  }
  vesint.unit_type = 0;
}

// The geometry table shows the thicknesses the frame model takes for the
// unit type, from a job whose fields all differ: a box's base slab is its
// top slab's 250 mm and its legs the leg's 300 mm at the top as at the
// foot; a pin-jointed box has no base slab and no fillets (blank) and legs
// of one thickness; a crown unit has no base slab; a crown on a base takes
// every field where it stands; a U with a drop-on slab stands on the slab
// the job calls its top slab (250 mm, the legs' 275 mm ends at it), the
// drop-on slab of 150 mm on top.
TEST_F(InstalledData, GeometryShowsTheThicknessesOfTheUnitAnalysed) {
  const Vesint saved_int = vesint;
  const Vesrel saved_rel = vesrel;
  vesrel.top_slab_thickness = 250.0f;
  vesrel.base_slab_thickness = 150.0f;
  vesrel.leg_thickness_bottom = vesrel.leg_thickness = 300.0f;
  vesrel.leg_thickness_top = 275.0f;
  vesrel.fillet_height = 125.0f;
  vesrel.fillet_width = 100.0f;
  const struct {
    int unit, alternate;
    const char *top, *base, *leg_bottom, *leg_top, *fillet_height, *fillet_width;
  } cases[] = {{1, 0, "250", "", "300", "275", "125", "100"},
               {2, 1, "250", "150", "300", "275", "125", "100"},
               {2, 0, "150", "250", "275", "300", "125", "100"},
               {3, 0, "250", "250", "300", "300", "125", "100"},
               {4, 0, "250", "", "300", "300", "", ""}};
  const auto row = [](const std::string& html, const std::string& label) {
    const std::string head = "<th>" + label + "</th><td class=\"n\">";
    const std::size_t at = html.find(head);
    if (at == std::string::npos) return std::string("(no row)");
    const std::size_t from = at + head.size();
    return html.substr(from, html.find("</td>", from) - from);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit * 10 + c.alternate);
    reset_report_store();
    int flag = 1;
    readvaluelist(flag);
    vesint.unit_type = c.unit;
    vesint.alternate_unit = c.alternate;
    set_string_parameters();
    ASSERT_FALSE(fill_report_template(2).empty());
    const std::string html = dir.read("Summary Output Report.htm");
    EXPECT_EQ(row(html, "Top slab thickness (mm)"), c.top);
    EXPECT_EQ(row(html, "Base slab thickness (mm)"), c.base);
    EXPECT_EQ(row(html, "Leg thickness at the bottom (mm)"), c.leg_bottom);
    EXPECT_EQ(row(html, "Leg thickness at the top (mm)"), c.leg_top);
    EXPECT_EQ(row(html, "Fillet height (mm)"), c.fillet_height);
    EXPECT_EQ(row(html, "Fillet width (mm)"), c.fillet_width);
  }
  vesint = saved_int;
  vesrel = saved_rel;
}

}  // namespace
}  // namespace vk
