// The solution phases over the pool: a propped cantilever stored as the
// readers store it (member row, support codes, fixed flags, loading
// records through LOADS.ZZZ into stream 45), run through order, k0stif,
// frmrhs, solve and bksubr, with the results read back from the pool
// arrays the result tables use.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/runtime/loading_records.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/services.hpp"
#include "engine/runtime/streams.hpp"
#include "engine/solver/frame_solution.hpp"
#include "engine/solver/phases.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::engine {
namespace {

constexpr double E = 2.0e8, A = 0.1, I = 1.0e-3, L = 5.0, W = 8.0;

void write_record(const LoadingRecord& r) { tw45(r.w[0], r.w[1], &r.w[2], &r.w[4]); }

TEST(SolutionPhases, ProppedCantileverThroughThePool) {
  test::TempDir dir;
  dir.write_system_file();
  reset_for_run();
  pool_reset_for_run();
  mvinit(0, 0);
  one.node_count = 2;
  one.member_count = 1;
  one.loading_count = 1;
  one.member_type = 2;
  one.dof_per_node = 3;
  one.dimension = 2;
  one.job_status = 0;

  mvdefn(cn::node_numbers, 2, 0);
  mvput(10, cn::node_numbers, 0, 1);
  mvput(20, cn::node_numbers, 0, 2);
  // Member row: integers in the first word of their slots.
  i32 row[68] = {};
  auto real = [&](int slot, double v) { std::memcpy(&row[2 * (slot - 1)], &v, sizeof v); };
  row[0] = 1, row[2] = 1, row[4] = 2, row[6] = 1;
  real(5, E), real(6, E / 2.5), real(10, L), real(15, A), real(20, I), real(21, A), real(26, I), real(27, L);
  mvdfbk(cn::member_rows, 34, 1);
  mvbkio(cn::member_rows, 1, row, 34, 1, 2);
  mvdefn(cn::support_codes, 1, 0);
  mvdefn(cn::fixed_node_flags, 2, 0);
  {
    I32Span codes = pool_i32(cn::support_codes);
    i32 w = 0;
    putcha(&w, 1, 63);
    putcha(&w, 2, 16 | 7);  // YS at node 2
    codes(1) = w;
  }
  mvput(1, cn::fixed_node_flags, 0, 1);

  tw45a(kLoadingTitle, "UNIFORM LOAD");
  MemberLoad ml;
  ml.member = 1, ml.kind = 1, ml.direction = 2, ml.shape = 2, ml.w = -W;
  write_record(ml.record());
  write_record(end_record(0, 0, 0, 0.0));
  tup45();

  order();
  k0stif();
  frmrhs();
  solve();
  ASSERT_EQ(one.job_status, 0);
  bksubr();

  // Displacements of node 2 by its position; reactions of both nodes.
  const int p2 = mvget(cn::node_position, 0, 2);
  double x[3];
  mvbkio(5, p2, x, 3, 2, 1);
  EXPECT_NEAR(x[2], W * L * L * L / (48 * E * I), 1e-6 * W * L * L * L / (E * I));
  double r1[3], r2[3];
  mvbkio(67, 1, r1, 3, 2, 1);
  mvbkio(67, 2, r2, 3, 2, 1);
  EXPECT_NEAR(r2[1], 3 * W * L / 8, 1e-5);
  EXPECT_NEAR(r1[1], 5 * W * L / 8, 1e-5);
  EXPECT_NEAR(r1[2], W * L * L / 8, 1e-5);
  i32 ef[2 * 8];
  mvbkio(cn::member_end_forces, 1, ef, 8, 1, 1);
  EXPECT_EQ(ef[0], 1);
  EXPECT_EQ(ef[2], 2);
  double m_a;
  std::memcpy(&m_a, &ef[2 * 4], sizeof m_a);  // element 5: moment at A
  EXPECT_NEAR(m_a, W * L * L / 8, 1e-5);
}

}  // namespace
}  // namespace vk::engine
