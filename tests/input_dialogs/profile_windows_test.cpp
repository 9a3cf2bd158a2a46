// The lane loads panel and the horizontal pressure profile windows: their
// rows by fill depth, construction layers and multiple fills, the profiles
// evaluated at the window's own working depth (the job's fill depth never
// changed), a missing vehicle ending the evaluation, the value panel of a
// profile button, Help.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_dialogs/profile_windows.hpp"
#include "dialogs/tables.hpp"
#include "model/leg_profiles.hpp"
#include "records/job.hpp"
#include "tests/input_dialogs/dialog_job.hpp"
#include "tests/support/page_calls.hpp"

namespace vk {
namespace {

using test::DialogJob;

constexpr int kOk = 28, kHelp = 29, kRedraw = 1;
constexpr std::string_view kEarthTitle = "View compacted fill horizontal pressures";
constexpr std::string_view kTrafficTitle = "View traffic load horizontal pressures";

const std::string& row(const PanelCall& p, int r) { return p.prompts.at(static_cast<std::size_t>(r - 1)); }

std::vector<std::string> captions_drawn(const std::vector<DrawRecord>& calls) {
  std::vector<std::string> out;
  for (const test::PageText& t : test::page_picture(calls).texts)
    if (t.angle == 90.0f) out.push_back(t.trimmed());
  return out;
}

// The default job (fill 1 m, Ko 0.5, 20 kN/m3, a crown 1.5 m high under a
// 200 mm slab: the leg 1.7 m, levels 0.17 m apart, no construction
// layers).  In service: max(30 z capped by the triangle, 0.5 x 20 (1 + z));
// layer 1 at no fill: the compaction triangle governs near the top.
TEST_F(DialogJob, EarthWindowOfTheDefaultJob) {
  ui.panel(kOk);
  selectearthprofile(kEarthTitle);
  const PanelCall& p = ui.panels.at(0);
  EXPECT_EQ(p.title, "View compacted fill horizontal press");
  EXPECT_EQ(p.width, 120);
  EXPECT_EQ(p.n, 30);
  EXPECT_EQ(row(p, 1), "");
  EXPECT_EQ(row(p, 2), "In service table (fill =   1.0m)");
  EXPECT_EQ(row(p, 3), "Cons. layer table  1 (  0.0m)");
  EXPECT_EQ(row(p, 4), "");
  EXPECT_EQ(row(p, 13), "");
  EXPECT_EQ(p.types.at(1), "58");
  EXPECT_EQ(p.values.at(1), "5");
  EXPECT_EQ(row(p, 28), "OK");
  EXPECT_EQ(row(p, 29), "Help");
  EXPECT_EQ(p.types.at(28), "12");
  EXPECT_EQ(captions_drawn(ui.drawing),
            (std::vector<std::string>{"In service table (fill =   1.0m)", "Cons. layer table  1 (  0.0m)"}));
  ASSERT_EQ(ui.closed_windows.size(), 1u);

  auto e = [](int level, float D) {
    const float z = static_cast<float>(level - 1) * 0.17f;
    const float c = z <= 0.5f ? 30.0f * z : z <= 2.0f ? 10.0f * (2.0f - z) : 0.0f;
    return std::max(c, 10.0f * (D + z));
  };
  for (int level = 1; level <= 11; ++level) {
    EXPECT_NEAR(vesint.earth_profile(level, 1), e(level, 1.0f), 1e-4f) << level;
    EXPECT_NEAR(vesint.earth_profile(level, 2), e(level, 0.0f), 1e-4f) << level;
  }
  EXPECT_NEAR(vesint.earth_profile(1, 1), 10.0f, 1e-5f);
  EXPECT_NEAR(vesint.earth_profile(2, 1), 11.7f, 1e-4f);
  EXPECT_NEAR(vesint.earth_profile(3, 2), 10.2f, 1e-4f);  // 30 x 0.34 over 3.4
  EXPECT_TRUE(marked());
  EXPECT_EQ(vesrel.fill_depth, 1.0f);
  // The fields keep the values and the next save writes them.
  as_saved();
  reread();
  EXPECT_NEAR(vesint.earth_profile(2, 1), 11.7f, 1e-4f);
}

// Fill 2.0 with two layers 1.0 m thick: four profiles; five layers give
// six construction rows in the earth window and four in the traffic
// window (construction loading on).
TEST_F(DialogJob, ConstructionRows) {
  vesrel.fill_depth = 2.0f;
  vesint.construction_layers = 2;
  ui.panel(kOk);
  selectearthprofile(kEarthTitle);
  const std::vector<std::string> rows{"In service table (fill =   2.0m)", "Cons. layer table  1 (  0.0m)",
                                      "Cons. layer table  2 (  1.0m)", "Cons. layer table  3 (  2.0m)"};
  for (int r = 2; r <= 5; ++r) EXPECT_EQ(row(ui.panels.at(0), r), rows[static_cast<std::size_t>(r - 2)]);
  EXPECT_EQ(captions_drawn(ui.drawing), rows);
  EXPECT_NEAR(vesint.earth_profile(1, 3), 10.0f, 1e-5f);  // layer 2 under 1 m: Ko 20 x 1

  vesint.construction_layers = 5;
  vesrel.construction_layer_thickness() = 2.0f;
  vesstr.construction_vehicle_file = "T44N1.LOD";
  ui.panels.clear();
  ui.panel(kOk);
  selectearthprofile(kEarthTitle);
  EXPECT_EQ(row(ui.panels.at(0), 8), "Cons. layer table  6 (  2.0m)");
  EXPECT_EQ(row(ui.panels.at(0), 9), "");
  ui.panel(kOk);
  selecttrafficprofile(kTrafficTitle);
  const PanelCall& t = ui.panels.at(1);
  EXPECT_EQ(t.title, "View traffic load horizontal pressur");
  const std::vector<std::string> traffic{"T44 (fill=  2.0m)", "W80 (fill=  2.0m)", "A16 (fill=  2.0m)",
                                         "UserV1 Tab.(fill =   2.0m)", "M1600 table   (fill =   2.0m)",
                                         "S1600 table   (fill =   2.0m)", "Cons. layer table  1 (  0.0m)",
                                         "Cons. layer table  2 (  0.4m)", "Cons. layer table  3 (  0.8m)",
                                         "Cons. layer table  4 (  1.2m)"};
  for (int r = 2; r <= 11; ++r) EXPECT_EQ(row(t, r), traffic[static_cast<std::size_t>(r - 2)]) << r;
  EXPECT_EQ(row(t, 12), "");

  // Without construction loading the traffic window lists no layer.
  vesrel.construction_layer_thickness() = 0.0f;
  ui.panel(kOk);
  selecttrafficprofile(kTrafficTitle);
  EXPECT_EQ(row(ui.panels.at(2), 8), "");
}

// Every traffic column evaluated at its row's depth, as the evaluation
// gives it; a construction row's button shows the profile of its column at
// the layer's fill.
TEST_F(DialogJob, TrafficProfilesAndAValuePanel) {
  vesrel.fill_depth = 2.0f;
  vesint.construction_layers = 2;
  vesrel.construction_layer_thickness() = 2.0f;
  vesstr.construction_vehicle_file = "T44N1.LOD";
  vesint.traffic_profile.fill(-1.0f);
  ui.panel(9);    // "Cons. layer table  2 (  1.0m)": column 6
  ui.panel(17);   // its value panel
  ui.panel(kOk);
  selecttrafficprofile(kTrafficTitle);
  Array2<float, 11, 12> copy;
  copy.fill(-1.0f);
  const struct {
    int column;
    float depth;
  } columns[] = {{1, 2.0f}, {2, 2.0f}, {3, 2.0f}, {4, 2.0f}, {5, 0.0f}, {6, 1.0f}, {7, 2.0f}, {11, 2.0f}, {12, 2.0f}};
  for (const auto& c : columns) {
    int status = -1;
    globaltrafficval(copy, c.depth, c.column, 0, 2, status);
    ASSERT_EQ(status, 0) << c.column;
    for (int i = 1; i <= 11; ++i) EXPECT_EQ(vesint.traffic_profile(i, c.column), copy(i, c.column)) << c.column;
  }
  EXPECT_EQ(vesint.traffic_profile(1, 8), -1.0f);  // no fourth layer
  const PanelCall& v = ui.panels.at(1);
  EXPECT_EQ(v.title, "Leg pressures -Cons. layer table  2 (  1.0m)");
  EXPECT_EQ(row(v, 1), "Depth of fill =   1.00 m");
  Ftext<45> p;
  real2string(copy(1, 6), p);
  EXPECT_EQ(row(v, 3), "  1.00 m from surface - " + std::string(p.sub(1, 11)) + " (kPa)");
  EXPECT_TRUE(ui.waits.empty());  // pyramids: no wait
  EXPECT_EQ(vesrel.fill_depth, 2.0f);
}

// Multiple fills 1 to 3 by 1: the window opens at 1.0 with its button
// on, redraws at 3.0 when that one is chosen, and OK leaves the job's
// fill depth as it was.
TEST_F(DialogJob, MultipleFills) {
  veslop.multifill_flag = 1;
  veslop.fill_lowest = 1.0f;
  veslop.fill_highest = 3.0f;
  veslop.fill_increment = 1.0f;
  vesrel.fill_depth = 2.5f;
  ui.panel(kRedraw, {{14, ""}, {16, "1"}});
  ui.panel(kOk);
  selectearthprofile(kEarthTitle);
  const PanelCall& first = ui.panels.at(0);
  EXPECT_EQ(row(first, 1), "Redraw selected multi-fill");
  EXPECT_EQ(first.values.at(0), "15");
  EXPECT_EQ(row(first, 2), "In service table (fill =   1.0m)");
  EXPECT_EQ(row(first, 13), "Multi-fill selection");
  EXPECT_EQ(first.types.at(12), "6");
  EXPECT_EQ(row(first, 14), "For depth =   1.0(m)");
  EXPECT_EQ(row(first, 16), "For depth =   3.0(m)");
  EXPECT_EQ(row(first, 17), "");
  EXPECT_EQ(first.types.at(13), "5");
  EXPECT_EQ(first.values.at(13), "1");
  EXPECT_EQ(first.values.at(15), "");
  const PanelCall& again = ui.panels.at(1);
  EXPECT_EQ(row(again, 2), "In service table (fill =   3.0m)");
  EXPECT_EQ(again.values.at(13), "");
  EXPECT_EQ(again.values.at(15), "1");
  EXPECT_NEAR(vesint.earth_profile(1, 1), 30.0f, 1e-4f);  // 0.5 x 20 x 3
  EXPECT_EQ(ui.closed_windows.size(), 2u);
  EXPECT_EQ(vesrel.fill_depth, 2.5f);
}

// User vehicle 2 missing: its panel names the category and the file, the
// evaluation stops there (column 2 and those after keep their values) and
// the window shows what was evaluated.
TEST_F(DialogJob, AMissingUserVehicle) {
  vesstr.user_vehicle2_file = "gone.lod";
  vesint.traffic_profile.fill(-1.0f);
  ui.panel(14);   // "Vehicle undefined": OK
  ui.panel(kOk);
  selecttrafficprofile(kTrafficTitle);
  const PanelCall& missing = ui.panels.at(0);
  EXPECT_EQ(missing.title, "Vehicle undefined");
  EXPECT_EQ(row(missing, 6), "HLP/User vehicle");
  EXPECT_EQ(row(missing, 9), "gone.lod");
  EXPECT_NE(vesint.traffic_profile(1, 1), -1.0f);
  for (int col : {2, 3, 4, 11, 12}) EXPECT_EQ(vesint.traffic_profile(1, col), -1.0f) << col;
  EXPECT_EQ(ui.panels.at(1).title, "View traffic load horizontal pressur");
  EXPECT_EQ(captions_drawn(ui.drawing).size(), 6u);
  EXPECT_TRUE(marked());
}

// A rail job's row 5, the please-wait dialog over a Boussinesq
// evaluation, Help.
TEST_F(DialogJob, RailRowWaitAndHelp) {
  vesint.rail_flag = 1;
  vesint.ll_distribution = 2;
  ui.panel(kHelp);
  ui.panel(1);  // "Click OK to continue"
  ui.panel(kOk);
  selecttrafficprofile(kTrafficTitle);
  EXPECT_EQ(row(ui.panels.at(0), 5), "Rail table (fill =   1.0m)");
  ASSERT_GE(ui.waits.size(), 2u);
  EXPECT_EQ(ui.waits.front(), "on: Please wait - bousinessque data is being updated");
  EXPECT_EQ(ui.waits.back(), "off");
  ASSERT_EQ(ui.text_windows.size(), 1u);
  EXPECT_EQ(ui.text_windows[0].title, "Horizontal pressures");
  EXPECT_EQ(ui.panels.at(1).title, "Click OK to continue");
  EXPECT_EQ(ui.panels.at(1).width, 170);
  EXPECT_EQ(ui.panels.size(), 3u);  // the window again after Help
}

TEST_F(DialogJob, LaneLoads) {
  vesstr.lane_vehicle_name(1) = "C:\\VESKARO\\VEHICLES\\M16N1.LOD";
  ui.panel(9, {{1, "1200"}});
  ui.panel(4, {{1, "6"}, {2, "24"}});  // a vehicle button ends it like OK
  vehiclelane();
  const PanelCall& p = ui.panels.at(0);
  EXPECT_EQ(p.title, "Vehicle + Lane combinations");
  EXPECT_EQ(p.width, 160);
  EXPECT_EQ(p.n, 10);
  EXPECT_EQ(row(p, 1), "Lane load #1 (kN/m)");
  EXPECT_EQ(row(p, 2), "lane load #2 (kN/m)");
  EXPECT_EQ(row(p, 3), "Vehicle #1");
  EXPECT_EQ(p.values.at(2), "M16N1.LOD");
  EXPECT_EQ(p.types.at(2), "3");
  EXPECT_EQ(row(p, 6), "Lane loads should be zero if code is AS1597");
  EXPECT_EQ(row(p, 9), "OK");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(caption(0), "Lane load #1 (kN/m)");
  EXPECT_EQ(ui.messages[0].text, "Range allowed is 0 to 1000 kN/m");
  EXPECT_EQ(vesrel.lane_load(1), 6.0f);
  EXPECT_EQ(vesrel.lane_load(2), 24.0f);
  EXPECT_TRUE(marked());
  EXPECT_EQ(work(), saved);  // the loading dialog saves
}

}  // namespace
}  // namespace vk
