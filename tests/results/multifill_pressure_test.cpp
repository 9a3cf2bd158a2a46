// The pressure chooser of a multiple-fill run: its rows with the fill
// range squeezed in, the construction layers' captions, the copy of the
// chosen profile's results into local case 14 and the caption returned.
#include <gtest/gtest.h>

#include <string>

#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "results/multifill_pressure.hpp"
#include "tests/support/scripted_ui.hpp"

namespace vk {
namespace {

class MultifillPressure : public ::testing::Test {
 protected:
  MultifillPressure() {
    vesint = Vesint{};
    vesrel = Vesrel{};
    veslop.multifill_flag = 1;
    veslop.fill_lowest = 1.0f;
    veslop.fill_highest = 3.0f;
    veslop.fill_increment = 1.0f;
    // Every profile's results tell it apart: 100 x its slot + the point.
    qvdatas.result_node_count = 3;
    for (int s = 1; s <= earth_slots; ++s) mark(qvdatas.earth_cases, s, 1000.0f);
    for (int s = 1; s <= traffic_slots; ++s) mark(qvdatas.traffic_cases, s, 2000.0f);
    mark(qvdatas.cases, 14, -1.0f);
  }
  template <int K>
  static void mark(CaseGroup<K>& g, int s, float group) {
    for (int m = 1; m <= 5; ++m) g.maxima(s, m) = group + 100.0f * static_cast<float>(s) + static_cast<float>(m);
    for (int i = 1; i <= max_points; ++i) {
      const float v = group + 100.0f * static_cast<float>(s) + static_cast<float>(i);
      g.axial(i, s) = v;
      g.moment(1, i, s) = -v;
      g.moment(2, i, s) = v;
      g.shear(1, i, s) = -2 * v;
      g.shear(2, i, s) = 2 * v;
    }
  }
  // Case 14 holds slot s of a group marked from `group`.
  static void expect_case_14(float group, int s) {
    const auto& c = qvdatas.cases;
    const float base = group + 100.0f * static_cast<float>(s);
    for (int m = 1; m <= 5; ++m) EXPECT_EQ(c.maxima(14, m), base + static_cast<float>(m));
    for (int i = 1; i <= 3; ++i) {
      const float v = base + static_cast<float>(i);
      EXPECT_EQ(c.axial(i, 14), v);
      EXPECT_EQ(c.moment(1, i, 14), -v);
      EXPECT_EQ(c.moment(2, i, 14), v);
      EXPECT_EQ(c.shear(1, i, 14), -2 * v);
      EXPECT_EQ(c.shear(2, i, 14), 2 * v);
    }
    // Past the result points nothing is copied.
    EXPECT_EQ(c.axial(4, 14), -1.0f + 100.0f * 14 + 4);
  }
  test::ScriptedUi ui;
};

TEST_F(MultifillPressure, RowsWithTheFillRange) {
  Ftext<40> caption("untouched");
  int done = -1;
  ui.panel(12);
  selecthorim(done, caption);
  const PanelCall& p = ui.panels.at(0);
  EXPECT_EQ(p.title, "Select AS1597 earth pressure option");
  EXPECT_EQ(p.width, 140);
  EXPECT_EQ(p.n, 23);
  const std::pair<int, std::string> rows[] = {
      {1, "Horizontal earth pressure options :"}, {2, "In service (fill= 1.0m to 3.0m)"},
      {3, ""},
      {9, "Horizontal traffic pressure options:"}, {10, "W80 (fill= 1.0m to 3.0m)"},
      {11, "A16 (fill= 1.0m to 3.0m)"},          {12, "T44 (fill= 1.0m to 3.0m)"},
      {13, "HLP/User/Rail (fill= 1.0m to 3.0m)"}, {14, "M1600 loading (fill= 1.0m to 3.0m)"},
      {15, "S1600 loading (fill= 1.0m to 3.0m)"}, {16, ""},
      {22, "Cancel"},
  };
  for (const auto& [r, text] : rows) EXPECT_EQ(p.prompts.at(static_cast<std::size_t>(r - 1)), text) << r;
  EXPECT_EQ(p.types.at(0), "51");
  EXPECT_EQ(p.types.at(8), "51");
  EXPECT_EQ(p.types.at(1), "21");
  EXPECT_EQ(p.types.at(2), "21");
  EXPECT_EQ(p.types.at(21), "12");
  // T44 is traffic profile 1.
  EXPECT_EQ(done, 1);
  EXPECT_EQ(caption, "Traffic : T44 (fill= 1.0m to 3.0m)");
  expect_case_14(2000.0f, 1);
}

// Each row's profile: earth 1 + L for row 2 + L, traffic 11 and 12 for
// rows 10 and 11, row - 11 after them; the captions cut at 32 and 30.
TEST_F(MultifillPressure, EachRowsProfile) {
  vesrel.construction_layer_thickness() = 2.0f;
  vesint.construction_layers = 5;
  veslop.fill_highest = 13.0f;
  veslop.fill_increment = 3.0f;
  const struct {
    int row;
    float group;
    int slot;
  } cases[] = {{2, 1000, 1}, {3, 1000, 2}, {8, 1000, 7}, {10, 2000, 11}, {11, 2000, 12},
               {13, 2000, 2}, {15, 2000, 4}, {16, 2000, 5}, {21, 2000, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    Ftext<40> caption;
    ASSERT_TRUE(selecthorim_row(c.row, caption));
    expect_case_14(c.group, c.slot);
    const std::string text(multifill_pressure_row(c.row).view());
    EXPECT_EQ(caption, c.row < 9 ? "Earth : " + text.substr(0, 32) : "Traffic : " + text.substr(0, 30));
  }
  // Layer 6 of 5 at the run's depths 1, 4, 7, 10, 13.
  EXPECT_EQ(multifill_pressure_row(8), "Const. Lay 6 ( 1.0; 4.0; 7.0; ... 13.0)");
  for (int r : {0, 1, 9, 22, 23}) {
    Ftext<40> caption("kept");
    EXPECT_FALSE(selecthorim_row(r, caption)) << r;
    EXPECT_EQ(caption, "kept");
  }
}

// Construction loading with two layers: earth rows 3 to 5 and traffic
// rows 16 to 18 name layer 1 and the fill over layers 2 and 3.
TEST_F(MultifillPressure, ConstructionRows) {
  vesrel.construction_layer_thickness() = 2.0f;
  vesint.construction_layers = 2;
  const std::string layers[] = {"Construction layer zero fill", "Const. Lay 2 ( 0.5; 1.0; 1.5)",
                                "Const. Lay 3 ( 1.0; 2.0; 3.0)"};
  for (int L = 1; L <= 3; ++L) {
    EXPECT_EQ(multifill_pressure_row(2 + L), layers[L - 1]);
    EXPECT_EQ(multifill_pressure_row(15 + L), layers[L - 1]);
  }
  EXPECT_EQ(multifill_pressure_row(6), "");
  EXPECT_EQ(multifill_pressure_row(19), "");
  // Without construction loading no layer is listed.
  vesrel.construction_layer_thickness() = 0.0f;
  EXPECT_EQ(multifill_pressure_row(3), "");
  EXPECT_EQ(multifill_pressure_row(16), "");
}

TEST_F(MultifillPressure, LayerCaptions) {
  struct Case {
    float lowest, highest, step;
    int L, n;
    std::string caption;
  };
  const Case cases[] = {
      {1, 5, 1, 2, 2, "Const. Lay 2 ( 0.5; 1.0; 1.5; ... 2.5)"},
      {1, 3, 1, 3, 2, "Const. Lay 3 ( 1.0; 2.0; 3.0)"},
      {1, 2, 1, 2, 4, "Const. Lay 2 ( 0.3; 0.5)"},  // 0.25 to one decimal: away from zero
      // The lowest depth 0 gives no fill over the layer: not listed.
      {0, 2, 1, 2, 2, "Const. Lay 2 ( 0.5; 1.0)"},
      {1, 1, 1, 1, 3, "Construction layer zero fill"},
  };
  for (const Case& c : cases) {
    veslop.fill_lowest = c.lowest;
    veslop.fill_highest = c.highest;
    veslop.fill_increment = c.step;
    Ftext<45> caption;
    assemcon(caption, c.L, c.n);
    EXPECT_EQ(caption, c.caption);
  }
  // No fill depth listed (multiple fills off) or all of them 0.
  veslop.multifill_flag = 0;
  Ftext<45> caption("left over from an earlier call");
  assemcon(caption, 3, 2);
  EXPECT_EQ(caption, "Const. Lay 3 ( 0.0)");
}

TEST_F(MultifillPressure, CancelLeavesCase14) {
  for (int ending : {22, 23}) {
    Ftext<40> caption("kept");
    int done = -1;
    ui.panel(ending);
    selecthorim(done, caption);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(caption, "kept");
    EXPECT_EQ(qvdatas.cases.maxima(14, 1), -1.0f + 1400.0f + 1.0f);
    EXPECT_EQ(qvdatas.cases.axial(2, 14), -1.0f + 1400.0f + 2.0f);
  }
}

}  // namespace
}  // namespace vk
