// Envelopes of envelopes and of fill depths with their governing envelopes.
#include <gtest/gtest.h>

#include "records/qvdatas.hpp"
#include "records/veslop.hpp"
#include "results/multienv.hpp"

namespace {

auto& q = vk::qvdatas;

// Case 15 holds one envelope: moment pair at point 3 and the moment maximum.
void form(float min, float max) {
  q.cases.moment.fill(0.0f);
  q.cases.maxima.fill(0.0f);
  q.case_moment()(1, 3, 15) = min;
  q.case_moment()(2, 3, 15) = max;
  q.case_moment_max(15) = std::max(max, -min);
}

TEST(MultiEnv, FirstPostedKeepsItsPlaceOnEqualValues) {
  q.result_node_count = 5;
  vk::zeromultienv();
  form(-1.0f, 6.0f);
  vk::postmultienv(3);
  form(-1.0f, 6.0f);
  vk::postmultienv(5);
  EXPECT_EQ(q.multi_env.moment(2, 3, 2), 3.0f);
  EXPECT_EQ(q.multi_env.maxima(2, vk::max_moment), 3.0f);
  form(-4.0f, 2.0f);
  vk::postmultienv(8);
  EXPECT_EQ(q.multi_env.moment(1, 3, 1), -4.0f);
  EXPECT_EQ(q.multi_env.moment(1, 3, 2), 8.0f);
  vk::transfermultienv();
  EXPECT_EQ(q.case_moment()(1, 3, 15), -4.0f);
  EXPECT_EQ(q.case_moment()(2, 3, 15), 6.0f);
}

TEST(MultiEnv, AllNegativeMomentsLeaveTheMaximumAtZeroWithNoGoverningEnvelope) {
  q.result_node_count = 5;
  vk::zeromultienv();
  form(-7.0f, -2.0f);
  vk::postmultienv(4);
  EXPECT_EQ(q.multi_env.moment(2, 3, 1), 0.0f);
  EXPECT_EQ(q.multi_env.moment(2, 3, 2), 0.0f);
  EXPECT_EQ(q.multi_env.moment(1, 3, 2), 4.0f);
}

TEST(MultiEnv, FillDepthsCarryTheGoverningEnvelopeOfTheDepthThatGoverns) {
  q.result_node_count = 5;
  vk::zeromultienvfill();
  const struct { float max; int gov; } depths[2] = {{5.0f, 2}, {9.0f, 6}};
  for (const auto& d : depths) {
    vk::zeromultienv();
    form(0.0f, d.max);
    vk::postmultienv(d.gov);
    vk::transfermultienv();
    vk::postmultienvfill();
  }
  vk::transfermultifill();
  EXPECT_EQ(q.case_moment()(2, 3, 15), 9.0f);
  EXPECT_EQ(q.multi_env.moment(2, 3, 2), 6.0f);
  EXPECT_EQ(vk::veslop_stores.fill_multienv.maxima(2, vk::max_moment), 6.0f);
}

}  // namespace
