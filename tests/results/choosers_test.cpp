// The choosers of the run commands on the scripted port: the rows each
// shows (texts, types, panel width, title, placement), and what each does
// with the row pressed and the ticks read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "records/veslop.hpp"
#include "results/choosers.hpp"
#include "tests/support/scripted_ui.hpp"

namespace vk {
namespace {

using test::ScriptedUi;

// The rows a panel shows: "row: prompt [type]" for every row whose prompt
// is not blank.
std::vector<std::string> shown(const PanelCall& p) {
  std::vector<std::string> out;
  for (std::size_t k = 0; k < p.prompts.size(); ++k)
    if (!p.prompts[k].empty())
      out.push_back(std::to_string(k + 1) + ": " + p.prompts[k] + " [" + p.types[k] + "]");
  return out;
}

// Every group of results filled with values that name their group, slot
// and point, so that a copy shows where it came from.
class Choosers : public ::testing::Test {
 protected:
  void SetUp() override {
    qvdatas = Qvdatas{};
    qvdatas.result_node_count = 3;
    fill(qvdatas.cons_cases, 1000.0f);
    fill(qvdatas.earth_cases, 2000.0f);
    fill(qvdatas.traffic_cases, 3000.0f);
    fill(qvdatas.cases, 0.0f);
    vesint = Vesint{};
    vesrel = Vesrel{};
  }
  template <int K>
  static void fill(CaseGroup<K>& g, float base) {
    for (int s = 1; s <= K; ++s) {
      for (int m = 1; m <= 5; ++m) g.maxima(s, m) = base + 10.0f * static_cast<float>(s) + 0.1f * static_cast<float>(m);
      for (int i = 1; i <= 3; ++i) {
        g.axial(i, s) = base + 10.0f * static_cast<float>(s) + static_cast<float>(i);
        for (int j = 1; j <= 2; ++j) {
          g.moment(j, i, s) = -(base + 10.0f * static_cast<float>(s) + static_cast<float>(i)) * static_cast<float>(j);
          g.shear(j, i, s) = (base + 10.0f * static_cast<float>(s) + static_cast<float>(i)) * static_cast<float>(j);
        }
      }
    }
  }
  // Local case k holds slot s of the group filled from base.
  static bool holds(int k, float base, int s) {
    const float at = base + 10.0f * static_cast<float>(s);
    const auto& c = qvdatas.cases;
    for (int m = 1; m <= 5; ++m)
      if (c.maxima(k, m) != at + 0.1f * static_cast<float>(m)) return false;
    for (int i = 1; i <= 3; ++i) {
      if (c.axial(i, k) != at + static_cast<float>(i)) return false;
      for (int j = 1; j <= 2; ++j)
        if (c.moment(j, i, k) != -(at + static_cast<float>(i)) * static_cast<float>(j) ||
            c.shear(j, i, k) != (at + static_cast<float>(i)) * static_cast<float>(j))
          return false;
    }
    return true;
  }
  static bool untouched(int k) { return holds(k, 0.0f, k); }
};

TEST_F(Choosers, DisplaySelectionRowsAndAnswers) {
  ScriptedUi ui;
  int m = 1, s = 1, r = 0, a = 0, ok = -1, critical = 0;
  // OK with nothing ticked: ok 0, every flag 0, and the next call starts
  // with nothing ticked.
  ui.panel(6, {{1, "0"}, {2, "0"}});
  selectdisplay(m, s, r, a, ok, 1, critical);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(m + s + r + a, 0);
  const PanelCall& p = ui.panels.at(0);
  EXPECT_EQ(p.title.substr(0, static_cast<std::size_t>(p.title_length)), "Select results to display");
  // The check boxes are 160 units wide from x 5, with the same margin on
  // the right; the caption's 25 characters need some 160 pixels in a title
  // bar's bold face and a window manager's buttons some 110 more, about
  // 130 units at 2.25 pixels a unit.
  EXPECT_GE(p.width, 5 + 160 + 5);
  EXPECT_GE(p.width * 9 / 4, 160 + 110);
  EXPECT_EQ(p.n, 7);
  EXPECT_EQ(shown(p), (std::vector<std::string>{"1: Bending moments [4]", "2: Shears [4]",
                                                "3: Moment/(Shear*d) ratios [4]", "4: Axial forces [4]",
                                                "6: OK [38]", "7: Cancel [38]"}));
  EXPECT_EQ(p.values.at(0), "1");
  EXPECT_EQ(p.values.at(2), "");

  // Choice 3 offers the critical envelope and reads it back; the flags
  // start from what the last call left.
  ui.panel(6, {{2, "1"}, {4, "1"}, {5, "1"}});
  selectdisplay(m, s, r, a, ok, 3, critical);
  EXPECT_EQ(ui.panels.at(1).values.at(0), "");
  EXPECT_EQ(ui.panels.at(1).prompts.at(4), "Show critical envelope");
  EXPECT_EQ(ok, 2);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(critical, 1);

  // Another choice leaves critical alone; Cancel and closing keep every
  // flag whatever was ticked.
  for (int answer : {7, 6}) {
    ui.panel(answer, {{1, "1"}, {5, "0"}});
    selectdisplay(m, s, r, a, ok, 1, critical);
    EXPECT_EQ(critical, 1);
  }
  EXPECT_EQ(m, 1);
  ui.panel(7, {{1, "0"}});
  selectdisplay(m, s, r, a, ok, 1, critical);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(m, 1);
}

TEST_F(Choosers, ConstructionStagesByLayerCount) {
  struct Case {
    int layers;
    float fill;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {5, 2.5f,
       {"1: Construction layer 1 (  0.0m) [21]", "2: Construction layer 2 (  0.5m) [21]",
        "3: Construction layer 3 (  1.0m) [21]", "4: Construction layer 4 (  1.5m) [21]",
        "5: Construction layer 5 (  2.0m) [21]", "6: Construction layer 6 (  2.5m) [21]", "7: Cancel [12]"}},
      {0, 2.5f, {"1: Construction layer 1 (  0.0m) [21]", "7: Cancel [12]"}},
      {2, 1.0f,
       {"1: Construction layer 1 (  0.0m) [21]", "2: Construction layer 2 (  0.5m) [21]",
        "3: Construction layer 3 (  1.0m) [21]", "7: Cancel [12]"}},
      // A negative count: its layers without the stage at no fill, the
      // stages the run forms (stage L at row L, a layer H / |n| deep).
      {-2, 1.0f, {"2: Construction layer 2 (  0.5m) [21]", "3: Construction layer 3 (  1.0m) [21]", "7: Cancel [12]"}},
      {-5, 2.5f,
       {"2: Construction layer 2 (  0.5m) [21]", "3: Construction layer 3 (  1.0m) [21]",
        "4: Construction layer 4 (  1.5m) [21]", "5: Construction layer 5 (  2.0m) [21]",
        "6: Construction layer 6 (  2.5m) [21]", "7: Cancel [12]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layers);
    ScriptedUi ui;
    vesint.construction_layers = c.layers;
    vesrel.fill_depth = c.fill;
    int stage = -1;
    Ftext<40> extra("left from before");
    ui.panel(7);
    selectconstr(stage, extra);
    EXPECT_EQ(stage, 0);
    EXPECT_TRUE(extra.is_blank());
    const PanelCall& p = ui.panels.at(0);
    EXPECT_EQ(shown(p), c.rows);
    EXPECT_EQ(p.width, 130);
    EXPECT_EQ(p.title.substr(0, static_cast<std::size_t>(p.title_length)), "Select construction stage to display");
  }
  for (int k = 2; k <= 6; ++k) EXPECT_TRUE(untouched(k));
}

// A multiple-fill run shares each of its depths among the layers, so a
// stage's row names its fill over the range (two layers over 0.3 to 2.7 m:
// stage 2 under 0.15 m at the lowest depth and 1.35 m at the highest), not
// a share of the job's single fill depth, which the run does not analyse.
TEST_F(Choosers, ConstructionStagesOfAMultipleFillRunNameTheirFillsOverTheRange) {
  ScriptedUi ui;
  vesint.construction_layers = 2;
  vesrel.fill_depth = 1.0f;
  veslop = {1, 0.3f, 2.7f, 0.6f};
  int stage = -1;
  Ftext<40> extra;
  ui.panel(2);
  selectconstr(stage, extra);
  EXPECT_EQ(stage, 2);
  EXPECT_EQ(extra.rtrim(), "Construction layer 2 (0.15-1.35m)");
  EXPECT_EQ(shown(ui.panels.at(0)),
            (std::vector<std::string>{"1: Construction layer 1 (  0.0m) [21]",
                                      "2: Construction layer 2 (0.15-1.35m) [21]",
                                      "3: Construction layer 3 (0.30-2.70m) [21]", "7: Cancel [12]"}));
  veslop = {};
}

TEST_F(Choosers, AChosenStageCopiesItsFiveSubCases) {
  ScriptedUi ui;
  vesint.construction_layers = 3;
  vesrel.fill_depth = 1.5f;
  int stage = 0;
  Ftext<40> extra;
  ui.panel(3);
  selectconstr(stage, extra);
  EXPECT_EQ(stage, 3);
  EXPECT_EQ(extra.rtrim(), "Construction layer 3 (  1.0m)");
  // Stage 3's sub-cases are 11 to 15.
  for (int v = 1; v <= 5; ++v) EXPECT_TRUE(holds(v + 1, 1000.0f, 10 + v)) << v;
  EXPECT_TRUE(untouched(1));
  EXPECT_TRUE(untouched(7));
  // The same stage without a panel, and a stage the job does not have.
  fill(qvdatas.cases, 0.0f);
  EXPECT_TRUE(selectconstr_row(3, extra));
  EXPECT_TRUE(holds(2, 1000.0f, 11));
  EXPECT_FALSE(selectconstr_row(5, extra));
  EXPECT_EQ(construction_stage_row(4).rtrim(), "Construction layer 4 (  1.5m)");
  // Three layers without the stage at no fill: stage 1 is not formed, stage
  // 2's sub-cases are 6 to 10, and no profile of a fill step is offered.
  vesint.construction_layers = -3;
  fill(qvdatas.cases, 0.0f);
  EXPECT_FALSE(selectconstr_row(1, extra));
  EXPECT_TRUE(selectconstr_row(2, extra));
  EXPECT_EQ(extra.rtrim(), "Construction layer 2 (  0.5m)");
  for (int v = 1; v <= 5; ++v) EXPECT_TRUE(holds(v + 1, 1000.0f, 5 + v)) << v;
  EXPECT_TRUE(selectconstr_row(4, extra));
  EXPECT_FALSE(selectconstr_row(5, extra));
  EXPECT_TRUE(pressure_chooser_row(3).is_blank());
  EXPECT_TRUE(pressure_chooser_row(16).is_blank());
}

TEST_F(Choosers, PressureProfilesWithoutConstruction) {
  ScriptedUi ui;
  vesrel.fill_depth = 1.2f;
  int ok = 0;
  Ftext<40> extra;
  ui.panel(10);
  selecthoris(ok, extra);
  EXPECT_EQ(ok, 1);
  const PanelCall& p = ui.panels.at(0);
  EXPECT_EQ(shown(p), (std::vector<std::string>{
                          "1: Horizontal earth pressure options : [51]", "2: In service (fill =   1.2m) [21]",
                          "9: Horizontal traffic pressure options: [51]", "10: W80 - (fill =   1.2m) [21]",
                          "11: A16 - (fill =   1.2m) [21]", "12: T44 - (fill =   1.2m) [21]",
                          "13: HLP/User/Rail (fill =   1.2m) [21]", "14: M1600 loading (fill =   1.2m) [21]",
                          "15: S1600 loading (fill =   1.2m) [21]", "22: Cancel [12]"}));
  EXPECT_EQ(p.n, 23);
  EXPECT_EQ(p.width, 130);
  EXPECT_EQ(p.title.substr(0, static_cast<std::size_t>(p.title_length)), "Select AS1597 earth pressure option");
  // W80 is traffic profile 11; the text is "Traffic : " and the first 30
  // characters of its row, 40 in all.
  EXPECT_TRUE(holds(14, 3000.0f, 11));
  EXPECT_EQ(extra.view(), "Traffic : W80 - (fill =   1.2m)         ");
  // Cancel and closing keep case 14 and the text.
  for (int answer : {22, 23}) {
    fill(qvdatas.cases, 0.0f);
    ui.panel(answer);
    selecthoris(ok, extra);
    EXPECT_EQ(ok, 0);
    EXPECT_TRUE(untouched(14));
    EXPECT_EQ(extra.rtrim(), "Traffic : W80 - (fill =   1.2m)");
  }
}

TEST_F(Choosers, PressureRowsCopyTheirProfiles) {
  vesrel.fill_depth = 2.0f;
  vesrel.construction_layer_thickness() = 1.0f;
  vesint.construction_layers = 2;
  struct Case {
    int row;
    bool earth;
    int profile;
    const char* extra;
  };
  const Case cases[] = {
      {2, true, 1, "Earth : In service (fill =   2.0m)"},
      // The second construction earth row is earth profile 3.
      {4, true, 3, "Earth : Construction layer 2 (  1.0m)"},
      {11, false, 12, "Traffic : A16 - (fill =   2.0m)"},
      {12, false, 1, "Traffic : T44 - (fill =   2.0m)"},
      {15, false, 4, "Traffic : S1600 loading (fill =   2.0m)"},
      {18, false, 7, "Traffic : Construction layer 3 (  2.0m)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    Ftext<40> extra;
    ASSERT_TRUE(selecthori_row(c.row, extra));
    EXPECT_TRUE(holds(14, c.earth ? 2000.0f : 3000.0f, c.profile));
    EXPECT_EQ(extra.rtrim(), c.extra);
  }
  // Headings, rows not shown and Cancel are no choice.
  Ftext<40> extra("kept");
  for (int r : {0, 1, 6, 9, 19, 22, 23}) EXPECT_FALSE(selecthori_row(r, extra)) << r;
  EXPECT_EQ(extra.rtrim(), "kept");
  EXPECT_EQ(pressure_chooser_row(5).rtrim(), "Construction layer 3 (  2.0m)");
}

TEST_F(Choosers, FollowUpMenusShowTheirRows) {
  ScriptedUi ui;
  int option = 0;
  ui.panel(4);
  resrepoption(4, option, 0);
  EXPECT_EQ(option, 4);
  ui.panel(7);
  resrepoption(4, option, 1);
  EXPECT_EQ(option, 7);
  ui.panel(3);
  resrepoption(15, option, 1);
  EXPECT_EQ(shown(ui.panels.at(0)),
            (std::vector<std::string>{"1: Print current diagram []", "4: Save results at section nodes to file []",
                                      "5: Save results at all nodes to file []", "6: Exit [12]"}));
  EXPECT_EQ(shown(ui.panels.at(1)),
            (std::vector<std::string>{"1: Print current diagram []", "2: New set of results []",
                                      "4: Save results at section nodes to file []",
                                      "5: Save results at all nodes to file []", "6: Exit [12]"}));
  EXPECT_EQ(ui.panels.at(2).prompts.at(2), "Select new envelope");
  EXPECT_EQ(ui.panels.at(0).title.substr(0, 32), "Select an option for this report");
  EXPECT_EQ(ui.panels.at(1).title.substr(0, 32), "Select an option for this graph ");
  for (const PanelCall& p : ui.panels) {
    EXPECT_EQ(p.kind, PanelCall::Kind::row_left);
    EXPECT_EQ(p.width, 140);
    EXPECT_EQ(p.n, 7);
    EXPECT_EQ(p.title_length, 32);
  }

  // The design menus: the shear check's report on row 4 and no row 6.
  struct Case {
    int check;
    const char* title;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {2, "Select option for shear design",
       {"1: Print current diagram []", "2: Select new envelope for design []",
        "3: Select new code for shear provisions []", "4: View and print report []", "5: Exit [12]"}},
      {1, "Select option for bending design",
       {"1: Print current diagram []", "2: Select new envelope for design []", "4: Auto-select number of bars []",
        "5: Exit [12]", "6: View and print report []"}},
      {3, "Select option for crack width check",
       {"1: Print current diagram []", "2: Select new envelope for design []", "5: Exit [12]",
        "6: View and print report []"}},
      {7, "Select option for ultimate fatigue check",
       {"1: Print current diagram []", "2: Select new envelope for design []",
        "3: Select new code for shear provisions []", "5: Exit [12]", "6: View and print report []"}},
      {6, "Select option for crack control",
       {"1: Print current diagram []", "2: Select new envelope for design []", "4: Auto-select number of bars []",
        "5: Exit [12]", "6: View and print report []"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.check);
    ScriptedUi menu;
    menu.panel(8);
    designoption(c.check, option);
    EXPECT_EQ(option, 8);
    const PanelCall& p = menu.panels.at(0);
    EXPECT_EQ(shown(p), c.rows);
    EXPECT_EQ(p.title, std::string(c.title) + std::string(40 - std::string(c.title).size(), ' '));
    EXPECT_EQ(p.kind, PanelCall::Kind::row_left);
    EXPECT_EQ(p.width, 150);
    EXPECT_EQ(p.n, 8);
  }
}

TEST_F(Choosers, ShearOptionsOnlyOKConfirms) {
  const auto job = [] {
    vesint.shear_code = 2;
    vesint.beta_option = 1;
    vesint.shear_depth_option = 3;
    vesint.vuc_limit_flag = 1;
  };
  // The radio buttons moved to code 4, factors 3, depth 1.
  const std::map<int, std::string> moved = {{3, "0"}, {5, "1"}, {8, "0"}, {10, "1"}, {14, "0"}, {12, "1"}};
  for (int answer : {16, 17}) {
    SCOPED_TRACE(answer);
    job();
    ScriptedUi ui;
    ui.panel(answer, moved);
    int ok = -1;
    selectshearcode(ok);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(vesint.shear_code, 2);
    EXPECT_EQ(vesint.beta_option, 1);
    EXPECT_EQ(vesint.shear_depth_option, 3);
    EXPECT_EQ(vesint.vuc_limit_flag, 1);
  }
  job();
  ScriptedUi ui;
  ui.panel(15, moved);
  int ok = 0;
  selectshearcode(ok);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(vesint.shear_code, 4);
  EXPECT_EQ(vesint.beta_option, 3);
  EXPECT_EQ(vesint.shear_depth_option, 1);
  EXPECT_EQ(vesint.vuc_limit_flag, 0);
  const PanelCall& p = ui.panels.at(0);
  EXPECT_EQ(p.title.substr(0, static_cast<std::size_t>(p.title_length)), "Shear check options");
  EXPECT_EQ(p.n, 17);
  EXPECT_EQ(p.width, 130);
  // The job's options set their rows.
  EXPECT_EQ(p.values.at(2), "1");
  EXPECT_EQ(p.values.at(7), "1");
  EXPECT_EQ(p.values.at(13), "1");
  EXPECT_EQ(p.prompts.at(6), "Always calculate B2 && B3");
  EXPECT_EQ(p.types.at(0), "6");
  EXPECT_EQ(p.types.at(14), "38");
  // A field whose rows all come back off keeps its value.
  ScriptedUi none;
  none.panel(15, {{2, "0"}, {3, "0"}, {4, "0"}, {5, "0"}});
  selectshearcode(ok);
  EXPECT_EQ(vesint.shear_code, 4);
}

}  // namespace
}  // namespace vk
