#include "design/csv_export.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "model/setcam.hpp"
#include "model/setnum.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "records/vesnum.hpp"
#include "tests/design/default_job.hpp"
#include "tests/design/design_fixture.hpp"
#include "tests/support/scripted_ui.hpp"

namespace vk {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

bool has_line(const std::string& text, const std::string& line) {
  for (const auto& l : lines_of(text))
    if (l == line) return true;
  return false;
}

TEST(CsvNumber, DecimalsRoundingAndOverflow) {
  struct C {
    float v;
    int d;
    const char* text;
  };
  for (const C c : {C{2.5f, 3, "2.500"}, C{40.4f, 0, "40"}, C{-7.84f, 1, "-7.8"}, C{2.5f, 0, "3"}, C{-2.5f, 0, "-3"},
                    C{1.0e9f, 3, "**********"}, C{140.0f, 2, "140.00"}})
    EXPECT_EQ(csv_number(c.v, c.d), c.text) << c.v << " " << c.d;
}

// A strict reader of one CSV record: fields separated by commas, a quoted
// field closed by a lone quote and holding "" for a quote, nothing but a
// comma or the end after a closing quote, as a spreadsheet reads them: a
// blank before a field's opening quote leaves that quote inside an
// unquoted field.  Empty when the record is malformed.
std::optional<std::vector<std::string>> strict_fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  for (;;) {
    std::string field;
    if (i < line.size() && line[i] == '"') {
      ++i;
      for (;;) {
        if (i >= line.size()) return std::nullopt;  // never closed
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += line[i++];
      }
      if (i < line.size() && line[i] != ',') return std::nullopt;  // text after the closing quote
    } else {
      while (i < line.size() && line[i] != ',') {
        if (line[i] == '"') return std::nullopt;  // a quote inside an unquoted field
        field += line[i++];
      }
    }
    fields.push_back(field);
    if (i >= line.size()) return fields;
    ++i;  // the comma
  }
}

TEST(CsvPairs, QuotesInsideDoubledCommasKept) {
  std::ostringstream out;
  cvout(out, "Other impact factor \"a\"", 0.2f, 3);
  csvtextout(out, "Job", "a, \"quoted\" job  ");
  EXPECT_EQ(out.str(), "\"Other impact factor \"\"a\"\"\",0.200\n\"Job\",\"a, \"\"quoted\"\" job  \"\n");
  const auto lines = lines_of(out.str());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(strict_fields(lines[0]), (std::vector<std::string>{"Other impact factor \"a\"", "0.200"}));
  EXPECT_EQ(strict_fields(lines[1]), (std::vector<std::string>{"Job", "a, \"quoted\" job  "}));
  // The reader refuses what the pairs used to be: quotes not doubled, and
  // a blank before the first field's opening quote.
  EXPECT_FALSE(strict_fields("\"Other impact factor \"a\"\",0.200").has_value());
  EXPECT_FALSE(strict_fields(" \"Job\",\"a\"").has_value());
}

struct CsvJob : ::testing::Test {
  test::ScriptedUi ui;
  void SetUp() override {
    test::set_design_model();
    zelkgenstr = Zelkgenstr{};
    reset_csv_message_flag();
  }
  void TearDown() override { reset_csv_message_flag(); }
  std::string file() const {
    std::ostringstream out;
    saveincsvdata(out);
    return out.str();
  }
};

TEST_F(CsvJob, NodeRowAgainstHandValues) {
  // The shear hand case of code 3: vuc 2.2438824 MPa (the moment takes
  // both signs: the lesser face's steel), phi 0.75; with 0.8D (160 mm,
  // option 2) the capacity is 0.75 x 2.2438824 x 1.2 x 160.
  vesint.shear_code = 3;
  vesint.shear_depth_option = 2;
  vesint.design_standard = 1;
  qvdatas.node_xy(1, 2) = 0.275f;
  test::set_actions(2, 15, -2.5f, 5.0f, -80.0f, 40.0f, 50.0f);  // M 5, V 80, N 50
  Array1<float, 16> v;
  Array1<int, 16> d;
  csvassemtab(2, v, d);
  EXPECT_NEAR(v(14), 0.75f * 2.2438824f * 1.2f * 160.0f, 1e-3);
  std::ostringstream row;
  csvoutputab(row, v, d);
  // Moments -2.5 outside, 5 inside; the check-mode capacities of the
  // bending hand case (141.1 and 69.1 kNm).
  EXPECT_EQ(row.str(), "2,0.275,2.200,-2.5,141.1,16.0,12,5.0,69.1,12.0,10,-80.0,40.0,323.1\n");
  const std::string text = file();
  EXPECT_TRUE(has_line(text, "\"Design Standard\",\"AUSTROADS 1992 \""));
  EXPECT_TRUE(has_line(text, "   2, 0.275, 2.200,\"Y\""));
  EXPECT_TRUE(has_line(text, "   1, 0.075, 2.200"));
  EXPECT_TRUE(has_line(text, "\"Shear design\",\"AS1597.2 (2013)(AppH)         \""));
}

TEST_F(CsvJob, FlagsTablesAndTheShearCodeLines) {
  vesint.critical_section(3) = 1;  // a critical section is a design section too
  vesint.shear_code = 1;
  vesint.beta_option = 2;
  vesint.design_type = 7;  // outside its table: an empty text
  const std::string with_option = file();
  EXPECT_TRUE(has_line(with_option, "   3, 1.000, 2.200,\"Y\",\"Y\""));
  EXPECT_TRUE(has_line(with_option, "\"AS3600 option\",\"B2 calculated, B3 set to 1.0  \""));
  EXPECT_TRUE(has_line(with_option, "\"Type of design\",\"\""));
  EXPECT_TRUE(has_line(with_option, "\"HLP/User vehicle file\",\" \""));
  vesint.shear_code = 2;
  const std::string without = file();
  EXPECT_EQ(lines_of(with_option).size(), lines_of(without).size() + 1);
  // No design sections: the table is its heading and column line.
  vesint.design_section(2) = 0;
  const auto l = lines_of(file());
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(l[l.size() - 2], "TABLE OF DATA FOR EACH NODE");
  EXPECT_EQ(l.back().substr(0, 14), "\"Node number\",");
}

// A box made from a crown's job keeps the crown's stale leg-top and base
// fields; the export gives the thicknesses the model takes (legs of the leg
// thickness, a base as thick as the top slab), and a pin-jointed box,
// which has no base slab, leaves the base field out and has no fillets.  Every line of the
// file reads whole with a strict reader.
TEST_F(CsvJob, ThicknessesAsAnalysedEveryFieldWhole) {
  vesrel.leg_thickness_top = 175.0f;
  vesrel.leg_thickness_bottom = 300.0f;
  vesrel.leg_thickness = 300.0f;
  vesrel.top_slab_thickness = 250.0f;
  vesrel.base_slab_thickness = 150.0f;
  zelkgenstr.project_title() = "Culvert \"A\", north";
  const auto field = [](const std::string& text, const std::string& label) {
    std::vector<std::string> found;
    for (const auto& l : lines_of(text)) {
      const auto f = strict_fields(l);
      if (f && f->size() == 2 && (*f)[0] == label) found.push_back((*f)[1]);
    }
    return found;
  };
  // Fillets 125 x 100 mm and a haunch 50 x 25 mm: a pin-jointed box has
  // no fillets, neither box a haunch.
  vesrel.fillet_height = 125.0f;
  vesrel.fillet_width = 100.0f;
  vesrel.haunch_height = 50.0f;
  vesrel.haunch_width = 25.0f;
  struct C {
    int type;
    std::vector<std::string> fillet, bottom, base;
    const char *fh, *fw, *hh, *hw;
  };
  for (const C& c : {C{3, {"300"}, {"300"}, {"250"}, "125", "100", "0", "0"},
                     C{4, {"300"}, {"300"}, {}, "0", "0", "0", "0"},
                     C{1, {"175"}, {"300"}, {"150"}, "125", "100", "50", "25"}}) {
    SCOPED_TRACE(c.type);
    vesint.unit_type = c.type;
    const std::string text = file();
    EXPECT_EQ(field(text, "Leg thickness at fillet"), c.fillet);
    EXPECT_EQ(field(text, "Leg thickness at bottom"), c.bottom);
    EXPECT_EQ(field(text, "Base Slab Thickness/Drop on slab thickness (Base/Lid)"), c.base);
    EXPECT_EQ(field(text, "Fillet height"), std::vector<std::string>{c.fh});
    EXPECT_EQ(field(text, "Fillet width"), std::vector<std::string>{c.fw});
    EXPECT_EQ(field(text, "Leg haunch height"), std::vector<std::string>{c.hh});
    EXPECT_EQ(field(text, "Leg haunch width"), std::vector<std::string>{c.hw});
    EXPECT_EQ(field(text, "Top Slab Thickness (Crown/Invert)"), std::vector<std::string>{"250"});
    EXPECT_EQ(field(text, "Project title").at(0).substr(0, 18), "Culvert \"A\", north");
    EXPECT_EQ(field(text, "Other impact factor \"b\"").size(), 1u);
    for (const auto& l : lines_of(text)) EXPECT_TRUE(strict_fields(l).has_value()) << l;
  }
}

// The output block's shears are those at the critical sections its
// distances name, on the frame model of the job: the default crown unit
// and a box 3.6 x 2.4 m (legs 300 mm, slabs 250 mm).  Case 15 holds a
// shear at each node equal to its number, of alternating sign, so that the
// file names the node it read.  The nodes are found by hand from the
// dimensions: a leg's location measured down from the top surface, the
// slab's from the outer edge (half a leg from the centre line).  Before,
// the rows held the largest shear of the legs' and slab's design sections
// (the crown's left leg: node 5, in the fillet; the box's slab: a base node).
using CsvModel = test::DefaultJob;
TEST_F(CsvModel, OutputShearsStandAtTheCriticalSectionsTheyName) {
  struct C {
    int unit;
    float height, width, leg, slab, leg_location, slab_location;
    float leg_y, slab_x;  // by hand, m
  } cases[] = {
      // crown: 1.5 + 0.2 - 1.561 = 0.139 up; 0.489 - 0.175 / 2 = 0.4015 across
      {1, 1.5f, 2.4f, 175.0f, 200.0f, 1.561f, 0.489f, 0.139f, 0.4015f},
      // box: 2.4 + 1.5 x 0.25 - 2.236 = 0.539 up; 0.664 - 0.3 / 2 = 0.514 across
      {3, 2.4f, 3.6f, 300.0f, 250.0f, 2.236f, 0.664f, 0.539f, 0.514f},
  };
  for (const C& c : cases) {
    SCOPED_TRACE(c.unit);
    vesint.unit_type = c.unit;
    vesrel.height = c.height;
    vesrel.width = c.width;
    vesrel.leg_thickness_bottom = vesrel.leg_thickness = vesrel.leg_thickness_top = c.leg;
    vesrel.top_slab_thickness = c.slab;
    vesrel.critical_location(1) = c.leg_location;
    vesrel.critical_location(3) = c.slab_location;
    int type = c.unit;
    ASSERT_TRUE(setnum(type));
    ASSERT_TRUE(setcam(type));
    auto& q = qvdatas;
    q.cases.shear.fill(0.0f);
    q.cases.moment.fill(0.0f);
    float right_x = 0.0f;
    for (int i = 1; i <= q.node_count; ++i) {
      const float v = static_cast<float>(i % 2 == 0 ? i : -i);
      q.case_shear()(1, i, envelope_case) = std::min(v, 0.0f);
      q.case_shear()(2, i, envelope_case) = std::max(v, 0.0f);
      right_x = std::max(right_x, q.node_xy(1, i));
    }
    const auto node_at = [&](float x, float y) {
      for (int i = 1; i <= q.node_count; ++i)
        if (std::fabs(q.node_xy(1, i) - x) < 5e-4f && std::fabs(q.node_xy(2, i) - y) < 5e-4f) return i;
      return 0;
    };
    const float top = q.node_xy(2, vesnum.side_end(2));
    const int left = node_at(0.0f, c.leg_y), right = node_at(right_x, c.leg_y), slab = node_at(c.slab_x, top);
    ASSERT_GT(left, 0);
    ASSERT_GT(right, 0);
    ASSERT_GT(slab, 0);
    std::ostringstream out;
    saveincsvdata(out);
    const std::string text = out.str();
    const auto said = [&](const char* label, int node) {
      return has_line(text, std::string("\"") + label + "\"," + std::to_string(node) + ".0");
    };
    EXPECT_TRUE(said("Shear force at critical section in crown", slab)) << slab << "\n" << text;
    EXPECT_TRUE(said("Shear force at critical section in left leg", left)) << left;
    EXPECT_TRUE(said("Shear force at critical section in right leg", right)) << right;
  }
}

TEST_F(CsvJob, TheReminderPanelCanBeSilencedForTheRun) {
  int ok = -1;
  ui.panel(13);  // Cancel
  savecsvmessage(ok);
  EXPECT_EQ(ok, 0);
  ui.panel(12, {{11, "1"}});  // OK with "Do not show" ticked
  savecsvmessage(ok);
  EXPECT_EQ(ok, 1);
  savecsvmessage(ok);  // no panel now: the script would run out
  EXPECT_EQ(ok, 1);
  EXPECT_TRUE(ui.script_done());
  EXPECT_EQ(ui.panels.size(), 2u);
}

}  // namespace
}  // namespace vk
