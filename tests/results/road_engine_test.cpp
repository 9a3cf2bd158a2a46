// The whole road through the engine on a small job of each unit type.
#include <gtest/gtest.h>

#include "job/workfile.hpp"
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

}  // namespace
