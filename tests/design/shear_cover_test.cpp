// The rule for shears at no design section (uncovered_shears) as it works
// a point: with the bars of the sections that may lie there put at it,
// read through the sections' one accessor, and nothing of the job written.
// Worked from the default highway crown (175 mm legs, 1.5 m high, 150 mm
// fillets), its case values set by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "design/check_sheet.hpp"
#include "design/moment_cover.hpp"
#include "design/sections.hpp"
#include "design/shear_cover.hpp"
#include "model/critilocset.hpp"
#include "model/design_groups.hpp"
#include "model/setcam.hpp"
#include "model/setnum.hpp"
#include "model/setpro.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "tests/design/default_job.hpp"

namespace vk {
namespace {

class ShearCover : public test::DefaultJob {
 protected:
  void TearDown() override { check_services() = program_check_services(); }
};

struct Bars {
  int count;
  float diameter;
};

void build_model() {
  int ut = vesint.unit_type;
  ASSERT_TRUE(setnum(ut));
  ASSERT_TRUE(setcam(ut));
  ASSERT_TRUE(setpro(ut));
}

// The job's design sections replaced by `sections`, each with the same
// bars on both faces, and no critical section anywhere.
void sections_at(const std::map<int, Bars>& sections) {
  for (int node = 1; node <= 200; ++node) {
    vesint.design_section(node) = 0;
    vesint.critical_section(node) = 0;
    for (int face : {outside_face, inside_face}) {
      vesint.bar_count(face, node) = 0;
      vesint.bar_diameter(face, node) = 0.0f;
    }
  }
  for (const auto& [node, b] : sections) {
    vesint.design_section(node) = 1;
    for (int face : {outside_face, inside_face}) {
      vesint.bar_count(face, node) = b.count;
      vesint.bar_diameter(face, node) = b.diameter;
    }
  }
}

// Case k cleared at every point, its own actions (no concurrent parts).
void clear_case(int k) {
  auto& c = qvdatas.cases;
  for (int i = 1; i <= max_points; ++i) {
    for (int e = 1; e <= 2; ++e) {
      c.moment(e, i, k) = 0.0f;
      c.shear(e, i, k) = 0.0f;
    }
    c.axial(i, k) = 0.0f;
    c.axial_least(i, k) = 0.0f;
  }
  qvdatas.concurrent = {};
}

// A point's envelope: moments from 0 to M (sagging positive), shears -V to
// +V, compression N.
void set_point(int i, int k, float M, float V, float N) {
  auto& c = qvdatas.cases;
  c.moment(1, i, k) = std::min(0.0f, M);
  c.moment(2, i, k) = std::max(0.0f, M);
  c.shear(1, i, k) = -V;
  c.shear(2, i, k) = V;
  c.axial(i, k) = N;
  c.axial_least(i, k) = N;
}

struct Record {
  int section;
  int count[2];
  float diameter[2];
  bool operator==(const Record&) const = default;
};
Record record_at(int node) {
  return {vesint.design_section(node),
          {vesint.bar_count(outside_face, node), vesint.bar_count(inside_face, node)},
          {vesint.bar_diameter(outside_face, node), vesint.bar_diameter(inside_face, node)}};
}

// The rule puts each neighbouring section's bars at a node in turn and
// works it as the shear check works a section, writing nothing of the job:
// seen from inside the check (the fatigue limit's faces, read through the
// getalldepth service), node 3 of the left leg, between sections at nodes
// 2 (N12) and 4 (N16), is still no design section and holds no bars in the
// job's records, while the depths worked there are those of the bars put
// there: 175 - 30 - 12/2 = 139 mm and 175 - 30 - 16/2 = 137 mm.
TEST_F(ShearCover, TheCheckWritesNothingOfTheJob) {
  build_model();
  const std::vector<MemberGroup> groups = member_groups();
  ASSERT_FALSE(groups.empty());
  sections_at({{2, {6, 12.0f}}, {4, {6, 16.0f}}});
  ASSERT_FLOAT_EQ(cover_at(3), 30.0f);
  const int k = envelope_case;
  clear_case(k);
  for_each_carried(qvdatas, [&](int i) { set_point(i, k, 5.0f, 40.0f, 10.0f); });
  std::map<int, Record> before;
  for (int node = 1; node <= 200; ++node) before[node] = record_at(node);
  int calls = 0;
  std::set<float> depths_at_3;
  check_services().getalldepth = [&](int node, float& d_out, float& d_in, float& D) {
    ++calls;
    if (node >= 1 && node <= 200) {
      EXPECT_EQ(record_at(node), before[node]) << "node " << node;
    }
    getalldepth(node, d_out, d_in, D);
    if (node == 3) {
      EXPECT_FLOAT_EQ(d_out, d_in);
      depths_at_3.insert(std::round(d_out * 100.0f) / 100.0f);
    }
  };
  uncovered_shears(k, 4, 0, ShearLimit::fatigue);
  EXPECT_GT(calls, 0);
  EXPECT_EQ(depths_at_3, (std::set<float>{137.0f, 139.0f}));
  for (int node = 1; node <= 200; ++node) EXPECT_EQ(record_at(node), before[node]) << "node " << node;
}

}  // namespace
}  // namespace vk
