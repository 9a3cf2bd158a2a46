// The fatigue and crack-control drivers, their sheets and report bodies,
// and design-all, run silently over a job whose envelope (local case 15)
// is set by hand.  The routines of the other design parts and of the
// envelopes are stood in for by fakes that record what they were given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "design/check_cells.hpp"
#include "design/check_services.hpp"
#include "design/check_sheet.hpp"
#include "design/crack_control.hpp"
#include "design/crack_sheet.hpp"
#include "design/design_all.hpp"
#include "design/fatigue_sheets.hpp"
#include "design/fatigue.hpp"
#include "design/report/posting.hpp"
#include "design/report/value_store.hpp"
#include "design/service_checks.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "shell/label_board.hpp"
#include "shell/services.hpp"
#include "tests/design/design_fixture.hpp"
#include "tests/support/crown_unit.hpp"
#include "tests/support/page_calls.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

struct Placed {
  std::string text;
  float x = 0, y = 0;
  bool highlight = false;
};

class ServiceChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write_system_file();
    vk::vesint = {};
    vk::vesrel = {};
    vk::qvdatas = {};
    vk::test::crown_unit(vk::vesint, vk::vesrel);
    // The model below is set by hand: the outlines only record themselves.
    vk::test::record_outlines();
    vk::vesint.total_nodes = 15;
    vk::qvdatas.node_count = 15;
    vk::qvdatas.result_node_count = 15;
    vk::vesrel.unit_length = 1.0f;
    vk::vesrel.width = 4.0f;
    vk::vesrel.basic_stress_range = 150;
    vk::vesint.cover = 30;
    vk::vesint.concrete_grade = 50;
    vk::vesint.steel_grade = 500;
    vk::vesint.fatigue_a160_per_day = 500;
    vk::vesint.fatigue_m16_per_day = 100;
    vk::vesint.route_factor_choice = 2;
    vk::vesint.track_category = 2;
    vk::vesint.shear_code = 3;
    vk::vesint.shear_depth_option = 1;
    section(3, -20, 12, -40, 25);
    section(7, -5, 30, -10, 60);
    bind();
  }
  void TearDown() override { vk::check_services() = vk::program_check_services(); }

  void section(int node, float m_min, float m_max, float v_min, float v_max) {
    vk::vesint.design_section(node) = 1;
    vk::vesint.bar_count(1, node) = 6;
    vk::vesint.bar_diameter(1, node) = 16;
    vk::vesint.bar_count(2, node) = 5;
    vk::vesint.bar_diameter(2, node) = 12;
    vk::qvdatas.case_moment()(1, node, 15) = m_min;
    vk::qvdatas.case_moment()(2, node, 15) = m_max;
    vk::qvdatas.case_shear()(1, node, 15) = v_min;
    vk::qvdatas.case_shear()(2, node, 15) = v_max;
  }

  void bind() {
    vk::CheckServices& s = vk::check_services();
    s.getalldepth = [](int node, float& d_out, float& d_in, float& D) {
      D = 180;
      d_out = D - (0.5f * vk::vesint.bar_diameter(1, node) + vk::vesint.cover);
      d_in = D - (0.5f * vk::vesint.bar_diameter(2, node) + vk::vesint.cover);
    };
    s.shear_depth = [](int node, int code) {
      // max(0.8 D, d) of codes 2 and 3 under option 1, with D 180.
      const float d = 180 - (0.5f * std::max(vk::vesint.bar_diameter(1, node), vk::vesint.bar_diameter(2, node)) + 30);
      return code == 2 || code == 3 ? std::max(144.0f, d) : d;
    };
    s.getallowshearnowrite = [](int, float& vuc, int, float& phi) {
      vuc = 0.8f;
      phi = 0.7f;
    };
    s.write_report = [this](const vk::CheckReport& r) {
      reports.push_back(r);
      return true;
    };
    s.placetext = [this](std::string_view t, float x, int line) { page.push_back({std::string(t), x, 8.5f - 0.3f * line}); };
    s.placetexty = [this](std::string_view t, float x, float y) { page.push_back({std::string(t), x, y, false}); };
    s.placetextyh = [this](std::string_view t, float x, float y) { page.push_back({std::string(t), x, y, true}); };
    s.currenttime = [] { return std::string("14-DEC-26     20:00:00"); };
    s.placesummary = [this](const vk::Ftext<30>& title, int kase, float y, const vk::Ftext<40>&, int) {
      calls.push_back("summary " + std::string(title.rtrim()) + " " + std::to_string(kase) + " " +
                      std::to_string(static_cast<int>(y * 10)));
    };
    s.placecombinrep = [this](const vk::FormedEnvelope&, int n, int mode) {
      calls.push_back("combination " + std::to_string(n) + " " + std::to_string(mode));
    };
    s.setanalysisflag = [this](int flag) {
      vk::vesint.serviceability = flag;
      calls.push_back("analysis type " + std::to_string(flag));
      return true;
    };
    s.envelope_sel_all_dia = [this](int kind, vk::Array1<int, 30>& flags) {
      calls.push_back("set " + std::to_string(kind) + " serviceability " + std::to_string(vk::vesint.serviceability));
      flags.fill(0);
      flags(1) = 1;
      return true;
    };
    s.ultimates = [this](const vk::Array1<int, 100>& selection, vk::FormedEnvelope&) {
      calls.push_back("envelope of 71: " + std::to_string(selection(71)));
      return true;
    };
    s.analysis_road = [this] {
      calls.push_back("road half rail impact " + std::to_string(vk::vesint.half_rail_impact));
      return road_ok;
    };
    s.design = [this](int check) {
      calls.push_back("design " + std::to_string(check) + (vk::vesint.html_mode == 1 ? " html" : ""));
      return vk::CheckEnd::reported;
    };
  }

  // The texts placed in a row at height y, by x.
  std::vector<Placed> row(float y) const {
    std::vector<Placed> out;
    for (const Placed& p : page)
      if (std::fabs(p.y - y) < 1e-4f) out.push_back(p);
    return out;
  }
  std::vector<std::string> body_labels(const vk::CheckReport& r) const {
    std::vector<std::string> out;
    for (const vk::WorkLine& l : r.body.lines()) out.push_back(l.label);
    return out;
  }

  vk::test::TempDir dir;
  vk::test::ScriptedUi ui;
  std::vector<vk::CheckReport> reports;
  std::vector<Placed> page;
  std::vector<std::string> calls;
  bool road_ok = true;
};

TEST_F(ServiceChecks, CrackControlSheetAndReport) {
  vk::vesint.concrete_grade = 40;  // the hand-checked crack-control section
  EXPECT_EQ(vk::crackcontrol(1), vk::CheckEnd::reported);
  EXPECT_EQ(vk::vesint.serviceability, 1);
  ASSERT_EQ(reports.size(), 1u);
  const vk::CheckReport& r = reports[0];
  EXPECT_EQ(r.file, "Crack-Control-Report.txt");
  EXPECT_EQ(r.title, "Crack control report");
  const std::vector<std::string> labels = body_labels(r);
  ASSERT_GE(labels.size(), 5u);
  EXPECT_EQ(labels[0], "Minimum reo area = .12*D*D/d/fsy*width*sqrt(f`c)");
  EXPECT_EQ(labels[1], "Minimum bar spacing = (2D or 300)");
  EXPECT_EQ(labels[2], "Maximum allowed stress calculated to c9.4.1 AS3600");
  EXPECT_EQ(labels[3], "");
  EXPECT_EQ(labels[4], "Section ");
  EXPECT_EQ(r.body.lines()[4].integer, 3);
  // The first row at 6.3 is node 3, with the section of the hand-checked
  // crack-control case: every pair passes.
  const std::vector<Placed> first = row(6.3f);
  ASSERT_EQ(first.size(), 7u);
  EXPECT_EQ(first[0].text, "     3 ");
  EXPECT_FLOAT_EQ(first[0].x, 4.2f);
  EXPECT_EQ(first[1].text, "   550 / 342   ");  // inside As / minimum
  EXPECT_FLOAT_EQ(first[1].x, 4.7f);
  EXPECT_EQ(first[2].text, "   232 / 300   ");  // inside spacing
  EXPECT_EQ(first[3].text, " 162.1 / 296.7 ");  // inside |fs| / limit
  EXPECT_EQ(first[4].text, "  1200 / 346   ");
  EXPECT_EQ(first[6].text, " 129.3 / 263.9 ");
  for (const Placed& p : first) EXPECT_FALSE(p.highlight) << p.text;
  EXPECT_EQ(row(6.1f).size(), 7u);  // node 7
  // The page frame and the combination line.
  EXPECT_EQ(calls.back(), "combination 25 3");
  EXPECT_NE(std::find(calls.begin(), calls.end(), "set 5 serviceability 1"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "summary Design 15 79"), calls.end());
  bool analysis_type = false;
  for (const vk::test::PageText& t : vk::test::page_picture(ui.drawing).texts)
    analysis_type = analysis_type || t.trimmed() == "Analysis type :Serviceability";
  EXPECT_TRUE(analysis_type);
}

TEST_F(ServiceChecks, FatigueSheetAgainstTheGoverningLimit) {
  // Node 7 carries 30 kNm sagging on 5 Y12 a metre: inside |fs| well above
  // the 111.0 of the A160 range, highlighted; the outside face passes.
  EXPECT_EQ(vk::fatiguecheck(1), vk::CheckEnd::reported);
  ASSERT_EQ(reports.size(), 1u);
  const vk::CheckReport& r = reports[0];
  EXPECT_EQ(r.file, "Fatigue-Report.txt");
  const std::vector<std::string> labels = body_labels(r);
  EXPECT_EQ(labels[0], "Max. Perm Conc. = 18.00 Mpa");
  EXPECT_EQ(labels[1], "Fatigue check for a Highway veskaro");
  EXPECT_EQ(labels[2], "A160 Max. Perm Steel = 111.0 MPa");
  EXPECT_EQ(labels[3], " M16 Max. Perm Steel = 212.8 MPa");
  const std::vector<Placed> second = row(6.4f);
  ASSERT_EQ(second.size(), 5u);
  EXPECT_EQ(second[0].text, "     7 ");
  EXPECT_FALSE(second[1].highlight);  // inside |fc| below 18
  EXPECT_TRUE(second[2].highlight);   // inside |fs| above 111.0
  EXPECT_FALSE(second[4].highlight);  // outside |fs|
  const vk::FatigueSection s = vk::gatistress(
      [] {
        vk::SectionFaces f;
        f.thickness = 180; f.depth_outside = 142; f.depth_inside = 144; f.unit_length = 1; f.cover = 30;
        f.concrete_grade = 50; f.steel_grade = 500; f.outside = {6, 16}; f.inside = {5, 12};
        return f;
      }(),
      vk::section_moments(-5, 30));
  EXPECT_EQ(second[2].text, vk::fatigon_cell(std::fabs(s.inside.steel_stress), 111.0f).text);
  EXPECT_FLOAT_EQ(second[2].x, 6.0f);
}

// The limits above the fatigue sheet's table stand side by side on one
// line: on a highway job the A160 limit, 2.0 after the concrete limit,
// ran over the first letters of the M16 limit 2.0 further on ("111.0
// MPaM16" on paper, 16 pixels of it on the smallest screen).  As that
// screen measures them (10 points, 1000 pixels for the page's 10.5 units)
// each now ends a blank before the next and the last within the page,
// on a railway job too.
TEST_F(ServiceChecks, FatigueLimitsStandClearOfEachOther) {
  const struct {
    int rail;
    std::vector<std::string> texts;
  } cases[] = {
      {0, {"Max. Perm Conc. = 18.00 Mpa", "A160 Max. Perm Steel = 111.0 MPa", " M16 Max. Perm Steel = 212.8 MPa"}},
      {1, {"Max. Perm Conc. = 18.00 Mpa", "Rail Max. Perm Steel = 111.0 MPa"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rail ? "railway" : "highway");
    page.clear();
    vk::vesint.rail_flag = c.rail;
    EXPECT_EQ(vk::fatiguecheck(1), vk::CheckEnd::reported);
    std::vector<Placed> line = row(6.9f + 0.35f);
    std::sort(line.begin(), line.end(), [](const Placed& a, const Placed& b) { return a.x < b.x; });
    ASSERT_EQ(line.size(), c.texts.size());
    // The advances of the font at 10 points on a 96-pixel inch, 1000
    // pixels across the page's 10.5 units.
    const float per_pixel = 10.5f / 1000.0f, blank = vk::text_pixels(" ", 10) * per_pixel;
    for (std::size_t k = 0; k < line.size(); ++k) {
      EXPECT_EQ(line[k].text, c.texts[k]);
      const float end = line[k].x + vk::text_pixels(line[k].text, 10) * per_pixel;
      if (k + 1 < line.size()) {
        EXPECT_LE(end + blank, line[k + 1].x + 1e-4f) << line[k].text;
      } else {
        EXPECT_LE(end, 10.5f) << line[k].text;
      }
    }
    // The concrete limit at the table's x0 unless the line had to move left.
    EXPECT_LE(line[0].x, 4.2f + 1e-4f);
    EXPECT_GT(line[0].x, 3.5f);
  }
}

TEST_F(ServiceChecks, ConcreteShearFacesAreComparedWithTheFaceInTension) {
  // Node 3: no inside bars, so the inside face permits nothing.  Its
  // moment takes both signs (-20, +12): which face a shear finds in
  // tension is not known, so both V+ (25) and V- (40) are set against the
  // lesser face's value, nothing, and both are highlighted.
  vk::vesint.bar_count(2, 3) = 0;
  vk::vesint.fatigue_shear_option = 0;
  EXPECT_EQ(vk::fatiguecheckultimate(1), vk::CheckEnd::reported);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "set 4 serviceability 1"), calls.end());
  EXPECT_EQ(vk::vesint.serviceability, 0);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].file, "Fatigue-Report-Shear.txt");
  ASSERT_EQ(reports[0].extra_header.size(), 1u);  // code 3: no AS3600 factors line
  EXPECT_EQ(reports[0].extra_header[0].first, " Code for Shear : ");
  EXPECT_EQ(reports[0].extra_header[0].second, "AS1597.2 (2013) Appendix H");
  std::vector<Placed> first = row(6.6f);
  ASSERT_EQ(first.size(), 5u);
  EXPECT_EQ(first[1].text, "  25.0");
  EXPECT_TRUE(first[1].highlight);
  EXPECT_EQ(first[2].text, "   0.0");
  EXPECT_TRUE(first[2].highlight);
  EXPECT_EQ(first[3].text, "  40.0");
  EXPECT_TRUE(first[3].highlight);
  EXPECT_EQ(first[4].text, "   0.0");
  // A moment that only hogs puts the outside face in tension with every
  // shear: both are set against its value, by hand in float 0.54 x 0.8 x
  // c1 x dv with dv = max(0.8 x 180, 142) = 144, c1 = (100 x 1200 /
  // 144000)^(1/3) = 0.94089 (6 N16 at their nominal 200 mm^2): 58.54.
  section(3, -20, -5, -40, 25);
  vk::vesint.bar_count(2, 3) = 0;
  page.clear();
  EXPECT_EQ(vk::fatiguecheckultimate(1), vk::CheckEnd::reported);
  first = row(6.6f);
  ASSERT_EQ(first.size(), 5u);
  EXPECT_EQ(first[1].text, "  25.0");
  EXPECT_FALSE(first[1].highlight);
  EXPECT_EQ(first[2].text, "  58.5");
  EXPECT_EQ(first[3].text, "  40.0");
  EXPECT_FALSE(first[3].highlight);
  EXPECT_EQ(first[4].text, "  58.5");
}

TEST_F(ServiceChecks, NoDesignSectionsAndEverySectionOnSheetsOfTwenty) {
  vk::vesint.design_section.fill(0);
  EXPECT_EQ(vk::crackcontrol(1), vk::CheckEnd::no_sections);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "Design");
  EXPECT_EQ(ui.messages[0].text, "No sections for design specified");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].body.lines().empty());

  reports.clear();
  for (int node = 1; node <= 15; ++node) section(node, -10, 10, -10, 10);
  vk::vesint.total_nodes = 25;
  vk::qvdatas.node_count = 25;
  vk::qvdatas.result_node_count = 26;
  for (int node = 16; node <= 25; ++node) section(node, -10, 10, -10, 10);
  page.clear();
  EXPECT_EQ(vk::fatiguecheck(1), vk::CheckEnd::reported);
  int sections = 0, last = 0;
  for (const vk::WorkLine& l : reports[0].body.lines())
    if (l.label == "Section ") {
      ++sections;
      last = l.integer;
    }
  // Every section is reported; the sheet draws the first 20 rows and says
  // that the others continue on the next sheet.
  EXPECT_EQ(sections, 25);
  EXPECT_EQ(last, 25);
  const auto drawn = [&](const std::string& text) {
    return std::count_if(page.begin(), page.end(), [&](const auto& t) { return t.text == text; });
  };
  EXPECT_EQ(drawn(vk::row_node_text(20)), 1);
  EXPECT_EQ(drawn(vk::row_node_text(21)), 0);
  EXPECT_EQ(drawn("Sheet 1 of 2: rows 1 to 20 of 25 design sections (Next sheet shows the rest)"), 1);
  // The second sheet: the last five rows, in the places of the first five.
  page.clear();
  vk::shown_sheet() = 1;
  EXPECT_EQ(vk::fatiguecheck(1), vk::CheckEnd::reported);
  vk::shown_sheet() = 0;
  EXPECT_EQ(drawn(vk::row_node_text(20)), 0);
  EXPECT_EQ(drawn(vk::row_node_text(21)), 1);
  EXPECT_EQ(drawn(vk::row_node_text(25)), 1);
  EXPECT_EQ(drawn("Sheet 2 of 2: rows 21 to 25 of 25 design sections"), 1);

  // A flag on the point that repeats node 1 of the ring (or any node past
  // the model's) is no node of the model: named, and the check ends.
  reports.clear();
  ui.messages.clear();
  vk::begin_command();
  vk::vesint.design_section(26) = 1;
  vk::vesint.design_section(30) = 1;
  EXPECT_EQ(vk::fatiguecheck(1), vk::CheckEnd::ended);
  EXPECT_TRUE(reports.empty());
  ASSERT_EQ(ui.errors().size(), 1u);
  EXPECT_NE(ui.errors()[0].find("design sections 26 and 30 are not nodes"), std::string::npos) << ui.errors()[0];
  EXPECT_NE(ui.errors()[0].find("(nodes 1 to 25)"), std::string::npos) << ui.errors()[0];
}

TEST_F(ServiceChecks, RailChecksRunWithHalfTheRailImpact) {
  vk::vesint.rail_flag = 1;
  EXPECT_EQ(vk::fatiguecheck(1), vk::CheckEnd::reported);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "road half rail impact 1"), calls.end());
  EXPECT_EQ(vk::vesint.half_rail_impact, 0);
  const std::vector<std::string> labels = body_labels(reports[0]);
  EXPECT_EQ(labels[1], "Fatigue check for a Railway veskaro");
  EXPECT_EQ(labels[2], "Rail Max. Perm Steel = 111.0 MPa");
}

TEST_F(ServiceChecks, ParametersOnlyAndFailuresEndTheCheck) {
  ui.panel(17);  // the parameter panel's OK
  EXPECT_EQ(vk::highwayfat(1, 2), vk::CheckEnd::ended);  // parameters only
  EXPECT_TRUE(reports.empty());
  road_ok = false;
  EXPECT_EQ(vk::crackcontrol(1), vk::CheckEnd::ended);
  EXPECT_TRUE(reports.empty());
  road_ok = true;
  vk::check_services().ultimates = [](const vk::Array1<int, 100>&, vk::FormedEnvelope&) { return false; };
  EXPECT_EQ(vk::crackcontrol(1), vk::CheckEnd::ended);
  EXPECT_TRUE(reports.empty());
}

TEST_F(ServiceChecks, DesignAllRunsEveryStepAndGoesOnAfterOneEnds) {
  vk::vesint.fatigue_a160_per_day = 20000000;  // out of range: both fatigue checks end
  ui.panel(15);  // the reports panel: Cancel
  const vk::DesignAllResult r = vk::designall(1);
  EXPECT_EQ(r.ends[0], vk::CheckEnd::reported);
  EXPECT_EQ(r.ends[4], vk::CheckEnd::ended);
  EXPECT_EQ(r.ends[5], vk::CheckEnd::ended);
  EXPECT_EQ(r.ends[6], vk::CheckEnd::reported);
  EXPECT_FALSE(r.all_reported());
  const std::vector<std::string> waits = {
      "on: Processing design report",              "update: Processing shear report",
      "update: Processing crack width report",     "update: Processing reo stress report",
      "update: Processing fatigue (steel) report", "update: Processing fatigue (shear) report",
      "update: Processing crack control report",   "off"};
  EXPECT_EQ(ui.waits, waits);
  EXPECT_EQ(calls[0], "design 1");
  EXPECT_EQ(calls[3], "design 4");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].file, "Crack-Control-Report.txt");
  EXPECT_EQ(ui.messages.size(), 2u);  // the range message once per fatigue check

  vk::vesint.fatigue_a160_per_day = 500;
  ui.panel(16);  // the reports panel closed
  EXPECT_TRUE(vk::designall(1).all_reported());
  // Building the HTML report: the HTML mode is set again before steps 2-7,
  // which every check clears as it ends.
  calls.clear();
  vk::vesint.html_mode = 1;
  vk::designall(0);
  EXPECT_EQ(calls[0], "design 1 html");
  EXPECT_EQ(calls[1], "design 2 html");
  EXPECT_EQ(vk::vesint.html_mode, 0);
  EXPECT_EQ(vk::design_all_report_file(6), "Fatigue-Report-Shear.txt");
}

// The rows the three sheets post while the summary report is built, read
// back from the store against the sheet's own cells; outside the report
// nothing is posted.
class ServiceChecksPosting : public ServiceChecks {
 protected:
  void SetUp() override {
    ServiceChecks::SetUp();
    vk::reset_report_store();
    std::string list = "Unused,1,,,placeholder,\n";
    int slot = 2;
    for (const char* stem : {"fccfin", "fssfin", "fccfou", "fssfou", "Vfatin", "Vpfin", "Vfatou", "Vpfou", "RFacin",
                             "RFcmin", "RFcrin", "RFcmax", "fstcin", "fstmcn", "RFacou", "RFcmou", "RFcrou", "RFmxou",
                             "fstcou", "fstmcu"})
      for (int r = 1; r <= 3; ++r) list += vk::numbered_key(stem, r) + "," + std::to_string(slot++) + ",,,row,\n";
    for (const char* key : {"NoAcycls", "NoMcycls", "FspAfatg", "FspMfatg", "Fcmax"})
      list += std::string(key) + "," + std::to_string(slot++) + ",,,value,\n";
    slot = 2;
    for (const char* key : {"MVenv$", "Cwenv$", "Reoenv$", "Ftgenv$", "Cconenv$"})
      list += std::string(key) + "," + std::to_string(slot++) + ",,,caption,\n";
    dir.write("kind1/Veskaro_Parameter_List.txt", list);
    int flag = -1;
    vk::readvaluelist(flag);
    ASSERT_EQ(flag, 0);
  }
  void TearDown() override {
    vk::reset_report_store();
    vk::vesint.html_mode = 0;
    ServiceChecks::TearDown();
  }
  static float value(std::string_view stem, int r) { return vk::getigsp(vk::numbered_key(stem, r)); }
  static bool red(std::string_view stem, int r) {
    return vk::ipsextender.red_flag(vk::igsp(vk::numbered_key(stem, r))) == 1;
  }
  static std::string text(std::string_view key) {
    vk::Ftext<85> t;
    vk::tgetigsp(key, t);
    return std::string(t.rtrim());
  }
  // Runs a check as the summary report does.
  vk::CheckEnd html(vk::CheckEnd (*check)(int)) {
    page.clear();
    vk::vesint.html_mode = 1;
    const vk::CheckEnd end = check(1);
    vk::vesint.html_mode = 0;
    return end;
  }
};

TEST_F(ServiceChecksPosting, FatigueRowsAndParameters) {
  EXPECT_EQ(vk::fatiguecheck(1), vk::CheckEnd::reported);
  EXPECT_EQ(value("fssfin", 1), 0.0f);
  EXPECT_EQ(vk::getigsp("NoAcycls"), 0.0f);

  EXPECT_EQ(html(vk::fatiguecheck), vk::CheckEnd::reported);
  // The parameters by hand: 500 x 40000 x 0.7 A160 cycles, 100 x 20000 x
  // 0.7 / sqrt(4) M16 cycles, 150 x 0.74 and 150 x (2E6 / 7E5)^0.333.
  EXPECT_FLOAT_EQ(vk::getigsp("NoAcycls"), 14000000.0f);
  EXPECT_FLOAT_EQ(vk::getigsp("NoMcycls"), 700000.0f);
  EXPECT_FLOAT_EQ(vk::getigsp("FspAfatg"), 111.0f);
  EXPECT_NEAR(vk::getigsp("FspMfatg"), 212.78f, 0.01f);
  EXPECT_FLOAT_EQ(vk::getigsp("Fcmax"), 18.0f);
  // Each row's values are the sheet's cells, red where the sheet
  // highlights them (no value of the fixture lies at its limit).
  const float fc_max = vk::getigsp("Fcmax");
  const float steel = std::min(vk::getigsp("FspAfatg"), vk::getigsp("FspMfatg"));
  const std::pair<const char*, float> columns[4] = {
      {"fccfin", fc_max}, {"fssfin", steel}, {"fccfou", fc_max}, {"fssfou", steel}};
  const float ys[2] = {6.6f, 6.4f};
  for (int r = 1; r <= 2; ++r) {
    const std::vector<Placed> cells = row(ys[r - 1]);
    ASSERT_EQ(cells.size(), 5u);
    for (int c = 0; c < 4; ++c) {
      const auto& [stem, limit] = columns[c];
      EXPECT_EQ(vk::fatigon_cell(value(stem, r), limit).text, cells[c + 1].text) << stem << r;
      EXPECT_EQ(red(stem, r), cells[c + 1].highlight) << stem << r;
    }
  }
  EXPECT_TRUE(red("fssfin", 2));  // node 7's inside steel
  EXPECT_EQ(value("fssfin", 3), 0.0f);

  // A rail job: cycles per train and N(300LA), its one range under both.
  vk::vesint.rail_flag = 1;
  html(vk::fatiguecheck);
  EXPECT_FLOAT_EQ(vk::getigsp("NoAcycls"), 60.0f);
  EXPECT_FLOAT_EQ(vk::getigsp("NoMcycls"), 6000000.0f);
  EXPECT_FLOAT_EQ(vk::getigsp("FspAfatg"), 111.0f);
  EXPECT_FLOAT_EQ(vk::getigsp("FspMfatg"), 111.0f);

  // Refused parameters are not reported.
  vk::reset_report_store();
  int flag = -1;
  vk::readvaluelist(flag);
  vk::vesint.rail_flag = 0;
  vk::vesint.fatigue_a160_per_day = 20000000;
  EXPECT_EQ(html(vk::fatiguecheck), vk::CheckEnd::ended);
  EXPECT_EQ(vk::getigsp("NoAcycls"), 0.0f);
}

TEST_F(ServiceChecksPosting, ConcreteShearRowsPairEachShearWithThePermittedShear) {
  // Node 3 has no inside bars and a moment that only hogs: the outside
  // face is in tension with both shears, so both "Vpfin"01 and "Vpfou"01
  // hold its 58.54 (the hand value of the sheet), against V+ = 25 and V- =
  // 40.
  section(3, -20, -5, -40, 25);
  vk::vesint.bar_count(2, 3) = 0;
  EXPECT_EQ(vk::fatiguecheckultimate(1), vk::CheckEnd::reported);
  EXPECT_EQ(value("Vpfou", 1), 0.0f);
  EXPECT_EQ(html(vk::fatiguecheckultimate), vk::CheckEnd::reported);
  EXPECT_FLOAT_EQ(value("Vfatin", 1), 25.0f);
  EXPECT_NEAR(value("Vpfin", 1), 58.54f, 0.01f);
  EXPECT_FALSE(red("Vfatin", 1));
  EXPECT_FLOAT_EQ(value("Vfatou", 1), 40.0f);
  EXPECT_NEAR(value("Vpfou", 1), 58.54f, 0.01f);
  EXPECT_FALSE(red("Vfatou", 1));
  const float ys[2] = {6.6f, 6.4f};
  for (int r = 1; r <= 2; ++r) {
    const std::vector<Placed> cells = row(ys[r - 1]);
    ASSERT_EQ(cells.size(), 5u);
    const float in = value("Vpfin", r), out = value("Vpfou", r);
    EXPECT_EQ(vk::fatigon_cell(value("Vfatin", r), in).text, cells[1].text);
    EXPECT_EQ(red("Vfatin", r), cells[1].highlight);
    EXPECT_EQ(vk::fatigon_cell(in, 10 * in).text, cells[2].text);
    EXPECT_EQ(vk::fatigon_cell(value("Vfatou", r), out).text, cells[3].text);
    EXPECT_EQ(red("Vfatou", r), cells[3].highlight);
    EXPECT_EQ(vk::fatigon_cell(out, 10 * out).text, cells[4].text);
  }
  EXPECT_EQ(value("Vfatin", 3), 0.0f);
}

TEST_F(ServiceChecksPosting, CrackControlRowsWithTheirLimits) {
  // Node 7's inside face with two bars: too little steel, too far apart
  // and overstressed; node 3 passes everywhere.
  vk::vesint.concrete_grade = 40;
  vk::vesint.bar_count(2, 7) = 2;
  EXPECT_EQ(vk::crackcontrol(1), vk::CheckEnd::reported);
  EXPECT_EQ(value("RFacin", 1), 0.0f);
  EXPECT_EQ(html(vk::crackcontrol), vk::CheckEnd::reported);
  const float ys[2] = {6.3f, 6.1f};
  const char* const stems[2][6] = {{"RFacin", "RFcmin", "RFcrin", "RFcmax", "fstcin", "fstmcn"},
                                   {"RFacou", "RFcmou", "RFcrou", "RFmxou", "fstcou", "fstmcu"}};
  for (int r = 1; r <= 2; ++r) {
    const std::vector<Placed> cells = row(ys[r - 1]);
    ASSERT_EQ(cells.size(), 7u);
    for (int f = 0; f < 2; ++f) {
      const char* const* k = stems[f];
      const Placed* c = &cells[1 + 3 * f];
      EXPECT_EQ(vk::crkigoni_cell(value(k[0], r), value(k[1], r), vk::PairKind::area).text, c[0].text);
      EXPECT_EQ(red(k[0], r), c[0].highlight) << k[0] << r;
      EXPECT_EQ(vk::crkigoni_cell(value(k[2], r), value(k[3], r), vk::PairKind::spacing_or_stress).text, c[1].text);
      EXPECT_EQ(red(k[2], r), c[1].highlight) << k[2] << r;
      EXPECT_EQ(vk::crkigon_cell(value(k[4], r), value(k[5], r), vk::PairKind::spacing_or_stress).text, c[2].text);
      EXPECT_EQ(red(k[4], r), c[2].highlight) << k[4] << r;
    }
  }
  // Row 1 as the hand-checked section of the sheet: 550 / 342, 232 / 300.
  EXPECT_NEAR(value("RFacin", 1), 550.0f, 0.5f);
  EXPECT_FLOAT_EQ(value("RFcmax", 1), 300.0f);
  EXPECT_TRUE(red("RFacin", 2));
  EXPECT_TRUE(red("RFcrin", 2));
  EXPECT_TRUE(red("fstcin", 2));
  EXPECT_FALSE(red("RFacou", 2));
  EXPECT_EQ(value("fstmcu", 3), 0.0f);
}

TEST_F(ServiceChecksPosting, DesignAllPostsTheEnvelopeCaptionsInBothModes) {
  vk::CheckServices& s = vk::check_services();
  s.design = [this](int check) {
    vk::vesstr.envelope_title = "[" + std::to_string(check) + "]";
    calls.push_back("design " + std::to_string(check));
    return vk::CheckEnd::reported;
  };
  int formed = 0;
  s.ultimates = [&formed](const vk::Array1<int, 100>&, vk::FormedEnvelope&) {
    vk::vesstr.envelope_title = "[7" + std::to_string(++formed) + "]";
    return true;
  };
  ui.panel(15);  // the reports panel: Cancel
  vk::designall(1);
  EXPECT_EQ(text("MVenv$"), "[1]");
  EXPECT_EQ(text("Cwenv$"), "[3]");
  EXPECT_EQ(text("Reoenv$"), "[4]");
  EXPECT_EQ(text("Ftgenv$"), "[71]");  // not the concrete-shear check's [72]
  EXPECT_EQ(text("Cconenv$"), "[73]");
  EXPECT_EQ(value("fccfin", 1), 0.0f);  // the menu's run posts no rows

  // Building the report: every serviceability check posts its rows, since
  // the HTML mode is set again after each check cleared it.
  vk::vesint.html_mode = 1;
  vk::designall(0);
  EXPECT_EQ(text("Ftgenv$"), "[74]");
  EXPECT_EQ(text("Cconenv$"), "[76]");
  EXPECT_NE(value("fccfin", 1), 0.0f);
  EXPECT_NE(value("Vfatin", 1), 0.0f);
  EXPECT_NE(value("RFacin", 1), 0.0f);
  EXPECT_EQ(vk::vesint.html_mode, 0);
}

// The report files through the program's own writer: title, header, the
// check's header lines, and the workings records read back.
TEST_F(ServiceChecks, ReportFilesThroughTheWriter) {
  vk::check_services().write_report = vk::program_check_services().write_report;
  vk::zelkgenstr.project_title() = "Culvert 7";
  vk::vesint.concrete_grade = 40;
  vk::vesint.shear_code = 1;
  vk::vesint.beta_option = 1;
  EXPECT_EQ(vk::crackcontrol(1), vk::CheckEnd::reported);
  EXPECT_EQ(vk::fatiguecheckultimate(1), vk::CheckEnd::reported);
  const std::string crack = dir.read("kind4/Crack-Control-Report.txt");
  std::istringstream in(crack);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_GT(lines.size(), 20u);
  EXPECT_EQ(lines[0], " Crack control report");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "         Project : Culvert 7" + std::string(71, ' '));
  EXPECT_EQ(lines[9], "   Analysis type : Serviceability");
  EXPECT_EQ(lines[13], "");
  EXPECT_EQ(lines[14], " Minimum reo area = .12*D*D/d/fsy*width*sqrt(f`c)");
  EXPECT_EQ(lines[17], "");
  EXPECT_EQ(lines[18], " Section 3");
  EXPECT_EQ(lines[19], "");
  EXPECT_EQ(lines[20], " Outside reinforcement , Moment = -20 kNm");
  EXPECT_EQ(lines[21], std::string(32, ' ') + "= -20 kNm/m");
  // The adopted limit and the minimum area read back as the hand values.
  const auto value_after = [&](const std::string& label) {
    const std::size_t p = crack.find(label);
    EXPECT_NE(p, std::string::npos) << label;
    return std::stod(crack.substr(p + label.size()));
  };
  EXPECT_NEAR(value_after(" Min. area needed     = "), 346.3362121582031, 1e-3);
  EXPECT_NEAR(value_after("   Adopted limit  = "), 263.9248962402344, 1e-3);
  EXPECT_NE(crack.find(" AS3600   limit 1 = 263.9249 [580-114*ln(bd)]\n"), std::string::npos);
  // The concrete-shear report carries the code lines in the header, at the
  // widths the shear report writes them (26 and 24 characters).
  const std::string shear = dir.read("kind4/Fatigue-Report-Shear.txt");
  EXPECT_EQ(shear.rfind(" Fatigue report - concrete shear\n\n", 0), 0u);
  EXPECT_NE(shear.find("\n  Code for Shear : AS3600 Cl 8.2.7           \n  AS3600 factors : Always set B2 & B3 = 1.0\n\n"),
            std::string::npos);
  // Without design sections: title and header only.
  vk::vesint.design_section.fill(0);
  EXPECT_EQ(vk::crackcontrol(1), vk::CheckEnd::no_sections);
  const std::string empty = dir.read("kind4/Crack-Control-Report.txt");
  EXPECT_EQ(empty.find("Section"), std::string::npos);
  EXPECT_EQ(empty.substr(empty.size() - 2), "\n\n");
}

// The automatic designs over the design sections of case 15, into the job's
// bar counts.
TEST_F(ServiceChecks, AutomaticDesignsRaiseTheJobsBarCounts) {
  // Node 7's inside face (5 Y12 under 30 kNm) fails 111.0 and gains bars;
  // its outside face (5 kNm) passes and keeps its 6.  Afterwards every
  // face is within the limit.
  vk::autofatigue(15, 111.0f, 212.8f, 0.0f);
  EXPECT_GT(vk::vesint.bar_count(2, 7), 5);
  EXPECT_EQ(vk::vesint.bar_count(1, 7), 6);
  for (int node : {3, 7}) {
    const vk::FatigueSection r = vk::gatistress(vk::section_faces(node), vk::case_moments(node, 15));
    EXPECT_LE(std::fabs(r.inside.steel_stress), 111.0f);
    EXPECT_LE(std::fabs(r.outside.steel_stress), 111.0f);
  }
  EXPECT_TRUE(ui.messages.empty());
  // Crack control: a face with two bars over a metre spaces them too far.
  vk::vesint.concrete_grade = 40;
  vk::vesint.bar_count(2, 3) = 2;
  vk::autocrackdesign(15);
  EXPECT_EQ(vk::vesint.bar_count(2, 3), 5);
  // Without design sections: the fatigue design says so, crack control is
  // silent.
  vk::vesint.design_section.fill(0);
  vk::autofatigue(15, 111.0f, 212.8f, 0.0f);
  vk::autocrackdesign(15);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "No sections for design specified");
}

TEST_F(ServiceChecks, AnEmptyServiceIsNamed) {
  vk::check_services().analysis_road = nullptr;
  try {
    vk::crackcontrol(1);
    FAIL();
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("analysis_road"), std::string::npos);
  }
}

}  // namespace
