// The whole road through the engine on a small job of each unit type.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "job/workfile.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "results/envelopes.hpp"
#include "results/road.hpp"
#include "tests/model/jobs.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

TEST(RoadEngine, EveryUnitTypeThroughTheEngine) {
  struct C {
    const char* name;
    void (*job)();
    bool ring;  // read as a closed unit
  };
  const C cases[] = {{"crown", vk::test::crown_job, false},
                     {"U", [] { vk::test::u_job(0); }, true},
                     {"crown on a base", [] { vk::test::u_job(1); }, true},
                     {"box", vk::test::box_job, true},
                     {"pin-jointed box", vk::test::pin_job, false}};
  for (const C& c : cases) {
    SCOPED_TRACE(c.name);
    vk::test::TempDir dir;
    dir.install_data();
    vk::test::ScriptedUi ui;
    c.job();
    vk::test::library_vehicles();
    ASSERT_TRUE(vk::baslodsave());
    ASSERT_TRUE(vk::baslod(0, 0));
    const bool ok = vk::analysis_road(vk::program_road_steps());
    for (const auto& e : ui.errors()) ADD_FAILURE() << e;
    ASSERT_TRUE(ok);
    EXPECT_GT(vk::qvdatas.case_axial_max(1), 0.0f);
    // The last result point of a ring is node 1 again, in every case.
    const int nn = vk::qvdatas.result_node_count;
    if (nn == vk::qvdatas.node_count + 1 && c.ring) {
      for (int k = 1; k <= 25; ++k) {
        if (k >= 14 && k <= 16) continue;
        for (int j = 1; j <= 2; ++j) {
          EXPECT_EQ(vk::qvdatas.case_moment()(j, nn, k), vk::qvdatas.case_moment()(j, 1, k)) << k;
          EXPECT_EQ(vk::qvdatas.case_shear()(j, nn, k), vk::qvdatas.case_shear()(j, 1, k)) << k;
        }
        EXPECT_EQ(vk::qvdatas.case_axial()(nn, k), vk::qvdatas.case_axial()(1, k)) << k;
      }
    }
  }
}

// The node each node mirrors onto about the unit's centre line, found from
// the coordinates alone (0 where none lies there).
std::vector<int> mirror_by_coordinates() {
  const auto& q = vk::qvdatas;
  float lo = q.node_xy(1, 1), hi = lo;
  for (int i = 1; i <= q.node_count; ++i) {
    lo = std::min(lo, q.node_xy(1, i));
    hi = std::max(hi, q.node_xy(1, i));
  }
  std::vector<int> m(static_cast<std::size_t>(q.node_count) + 1, 0);
  for (int i = 1; i <= q.node_count; ++i)
    for (int j = 1; j <= q.node_count; ++j)
      if (std::fabs(q.node_xy(1, i) + q.node_xy(1, j) - lo - hi) < 1e-3f &&
          std::fabs(q.node_xy(2, i) - q.node_xy(2, j)) < 1e-3f)
        m[static_cast<std::size_t>(i)] = j;
  return m;
}

// A symmetric unit's mirrored sections carry the same actions: a vehicle
// runs either way over the unit, so every vehicle case is symmetric in
// axial force as in moment and shear; and a combined design takes the
// external unit at either end of a row, so the design envelope (and each
// envelope's own actions, which the shear capacity takes) is symmetric
// too.  The highway crown, alone and standing on a base slab as a
// combined design.
TEST(RoadEngine, MirroredSectionsCarryTheSameActions) {
  struct C {
    const char* name;
    int unit_type, alternate, design_type;
  };
  for (const C& c : {C{"crown", 1, 0, 1}, C{"crown on a base, combined", 2, 1, 4}}) {
    SCOPED_TRACE(c.name);
    vk::test::TempDir dir;
    dir.install_data();
    vk::test::ScriptedUi ui;
    dir.write("veskaro.dat", dir.read("Default_Design_Data_Highway.def"));
    ASSERT_TRUE(vk::baslod(0, 0));
    vk::vesint.unit_type = c.unit_type;
    vk::vesint.alternate_unit = c.alternate;
    vk::vesint.design_type = c.design_type;
    vk::vesint.serviceability = 0;
    ASSERT_TRUE(vk::baslodsave());
    ASSERT_TRUE(vk::baslod(0, 0));
    const bool ok = vk::analysis_road(vk::program_road_steps());
    for (const auto& e : ui.errors()) ADD_FAILURE() << e;
    ASSERT_TRUE(ok);
    auto& q = vk::qvdatas;
    const std::vector<int> m = mirror_by_coordinates();
    int pairs = 0;
    for (int i = 1; i <= q.node_count; ++i) pairs += m[static_cast<std::size_t>(i)] != 0 ? 1 : 0;
    ASSERT_EQ(pairs, q.node_count);
    // Every vehicle case, at every pair of mirrored nodes.
    for (int k : {4, 5, 7, 10, 12, 13, 22, 23, 24, 25})
      for (int i = 1; i <= q.node_count; ++i)
        EXPECT_EQ(q.case_axial()(i, k), q.case_axial()(m[static_cast<std::size_t>(i)], k)) << k << " " << i;
    // A single unit's envelopes carry the small asymmetry of the pressure
    // profiles as the deck gives them (0.3 % at the foot of a leg, 0.06
    // kNm at the top of the legs), left as it is.
    if (c.design_type != 4) continue;
    // The design envelope of the job's ultimate selection.
    int n = 0;
    vk::Array1<int, 70> chosen;
    vk::recent_selection(n, chosen, 0);
    int formed = 0, vehicle = 0;
    vk::CaseFlags flags;
    vk::CaseFactors factors;
    vk::Ftext<180> title;
    vk::ultimates(formed, flags, factors, vk::in_service_layer, vehicle, vk::title_design, title, 1, vk::choice_all,
                  vk::envelope_case, vk::selection_of(chosen, n));
    ASSERT_EQ(formed, 1);
    const auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-3f * std::max(1.0f, std::fabs(a)); };
    for (int i = 1; i <= q.node_count; ++i) {
      const int j = m[static_cast<std::size_t>(i)];
      SCOPED_TRACE(std::to_string(i) + " and " + std::to_string(j));
      EXPECT_PRED2(near, q.case_moment()(1, i, 15), q.case_moment()(1, j, 15));
      EXPECT_PRED2(near, q.case_moment()(2, i, 15), q.case_moment()(2, j, 15));
      EXPECT_PRED2(near, q.case_shear()(1, i, 15), -q.case_shear()(2, j, 15));
      EXPECT_PRED2(near, q.case_axial()(i, 15), q.case_axial()(j, 15));
      // Each envelope's own actions on the results as analysed, and the
      // external pass at one node its mirror at the other.
      ASSERT_TRUE(q.concurrent.formed);
      for (const vk::ConcurrentPart& p : q.concurrent.parts) {
        if (p.pass == 1 || p.pass == 3) continue;
        const int other_pass = p.pass == 2 ? 4 : p.pass == 4 ? 2 : p.pass;
        const auto mirrored = std::find_if(q.concurrent.parts.begin(), q.concurrent.parts.end(), [&](const auto& o) {
          return o.pass == other_pass && o.fill == p.fill && o.envelope == p.envelope;
        });
        ASSERT_NE(mirrored, q.concurrent.parts.end());
        const vk::PointActions& a = p.at[static_cast<std::size_t>(i - 1)];
        const vk::PointActions& b = mirrored->at[static_cast<std::size_t>(j - 1)];
        EXPECT_PRED2(near, a.moment_min, b.moment_min) << p.pass << " " << p.envelope;
        EXPECT_PRED2(near, a.moment_max, b.moment_max) << p.pass << " " << p.envelope;
        EXPECT_PRED2(near, a.shear_min, -b.shear_max) << p.pass << " " << p.envelope;
        EXPECT_PRED2(near, a.axial, b.axial) << p.pass << " " << p.envelope;
      }
    }
    EXPECT_EQ(q.concurrent.parts.size(), 5u * static_cast<std::size_t>(std::count(&chosen(1), &chosen(1) + n, 1)));
  }
}

}  // namespace
