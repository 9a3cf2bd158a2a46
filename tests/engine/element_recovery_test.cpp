// The node stress data of a mixed mesh: an element without strain
// matrices at its nodes fills no slot there, so the node tables list and
// average only the elements that have values at the node; an element
// with them gets B_q u as its strains and S B_q u as its stresses.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"
#include "engine/solver/element_recovery.hpp"
#include "engine/solver/pool_results.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::engine {
namespace {

void store(int h, int k, const std::vector<double>& v) {
  std::vector<i32> w(2 * v.size());
  std::memcpy(w.data(), v.data(), v.size() * sizeof(double));
  mvdfsd(h, k, w.data(), static_cast<int>(w.size()));
}

TEST(ElementRecovery, OnlyElementsWithNodalValuesFillTheirSlots) {
  test::TempDir dir;
  dir.write_system_file();
  reset_for_run();
  pool_reset_for_run();
  mvinit(0, 0);
  one.node_count = 3;
  one.element_count = 2;
  one.loading_count = 1;
  one.element_type = 1;
  one.dof_per_node = 2;
  one.dimension = 2;
  two.stress_row_length = 3;
  // Element 1 on nodes 1 and 2, element 2 on nodes 2 and 3: node 2 counts
  // both, but only element 2 stored matrices at its nodes (secondaries 9
  // and 10 of eight per element), with S = 2 I.
  mvdefn(cn::node_element_counts, 3, 0);
  mvput(1, cn::node_element_counts, 0, 1);
  mvput(2, cn::node_element_counts, 0, 2);
  mvput(1, cn::node_element_counts, 0, 3);
  mvdef0(cn::nodal_stress_matrices, 16, 0);
  mvdef0(cn::nodal_smoothing_matrices, 2, 0);
  // B (3 x 4, column-major): strains (u1, v1, u2 + v2) at node q = 1 and
  // (u2, v2, u1) at q = 2.
  store(cn::nodal_stress_matrices, 9, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1});
  store(cn::nodal_stress_matrices, 10, {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0});
  store(cn::nodal_smoothing_matrices, 2, {2, 0, 0, 0, 2, 0, 0, 0, 2});

  begin_element_recovery(2, 3, 3, 1);
  const double u1[4] = {5, 6, 7, 8};
  const int n1[2] = {1, 2};
  bdbnsb(1, n1, 2, u1, 4, 3, 1);
  const double u2[4] = {1, 2, 3, 4};
  const int n2[2] = {2, 3};
  bdbnsb(2, n2, 2, u2, 4, 3, 1);
  end_element_recovery();

  PoolResultArrays arrays;
  ElementResults* er = arrays.elements();
  ASSERT_NE(er, nullptr);
  ASSERT_TRUE(er->has_node_stresses());
  std::vector<NodeStressSlot> slots;
  er->node_stresses(1, 1, slots);
  EXPECT_TRUE(slots.empty());
  er->node_stresses(2, 2, slots);
  ASSERT_EQ(slots.size(), 1u);
  EXPECT_EQ(slots[0].element, 2);
  EXPECT_EQ(slots[0].values, (std::vector<double>{1, 2, 7}));
  er->node_stresses(2, 1, slots);
  ASSERT_EQ(slots.size(), 1u);
  EXPECT_EQ(slots[0].values, (std::vector<double>{2, 4, 14}));
  er->node_stresses(3, 1, slots);
  ASSERT_EQ(slots.size(), 1u);
  EXPECT_EQ(slots[0].values, (std::vector<double>{6, 8, 2}));
  // Without ELMTFC no nodal forces are kept.
  EXPECT_FALSE(er->has_nodal_forces());
}

}  // namespace
}  // namespace vk::engine
