// The fill depths of a multiple-fill run: steps from the lowest depth, the
// highest depth always last, a step within 0.01 m of it replaced by it,
// and never a list without end or past the caller's array.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "job/fill_depths.hpp"
#include "records/job.hpp"

namespace vk {
namespace {

std::vector<float> listed(int flag, float lowest, float highest, float step, std::size_t room = 10) {
  veslop.multifill_flag = flag;
  veslop.fill_lowest = lowest;
  veslop.fill_highest = highest;
  veslop.fill_increment = step;
  std::vector<float> depths(room, -1.0f);
  int count = -1;
  fillowset(depths, count);
  EXPECT_GE(count, 0);
  EXPECT_LE(static_cast<std::size_t>(count), room);
  // Nothing written past the list.
  for (std::size_t k = static_cast<std::size_t>(count); k < room; ++k) EXPECT_EQ(depths[k], -1.0f);
  depths.resize(static_cast<std::size_t>(count));
  return depths;
}

TEST(FillDepths, ListedFromTheLowestToTheHighest) {
  struct Case {
    const char* what;
    int flag;
    float lowest, highest, step;
    std::vector<float> expected;
  };
  const Case cases[] = {
      {"steps of 0.5 reaching the highest", 1, 1.0f, 2.0f, 0.5f, {1.0f, 1.5f, 2.0f}},
      // 0.9 lies 0.05 from 0.95 and stays; 1.2 passes it and becomes it.
      {"the last step shortened", 1, 0.0f, 0.95f, 0.3f, {0.0f, 0.3f, 0.6f, 0.9f, 0.95f}},
      // 0.9 lies within 0.01 of 0.905 and becomes it.
      {"a step within 0.01 m", 1, 0.0f, 0.905f, 0.3f, {0.0f, 0.3f, 0.6f, 0.905f}},
      {"lowest above highest", 1, 3.0f, 2.0f, 0.5f, {3.0f, 2.0f}},
      {"multiple fills off", 0, 1.0f, 2.0f, 0.5f, {}},
      {"no increment", 1, 1.0f, 2.0f, 0.0f, {}},
      {"a negative increment", 1, 1.0f, 2.0f, -0.5f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<float> got = listed(c.flag, c.lowest, c.highest, c.step);
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], c.expected[k], 1e-6f) << k;
  }
}

// The road's steps, its count and the listed depths agree, a step within
// 0.01 m of the highest depth being the highest: ten single-precision
// steps of 0.3 from 0.3 reach 2.9999998, four of 0.6 reach 2.6999998.
TEST(FillDepths, TheRoadStepsAsTheListAndCounts) {
  struct Case {
    float lowest, highest, step;
    std::vector<float> expected;
  };
  const Case cases[] = {
      {0.3f, 3.0f, 0.3f, {0.3f, 0.6f, 0.9f, 1.2f, 1.5f, 1.8f, 2.1f, 2.4f, 2.7f, 3.0f}},
      {0.3f, 2.7f, 0.6f, {0.3f, 0.9f, 1.5f, 2.1f, 2.7f}},
      {0.5f, 1.25f, 0.35f, {0.5f, 0.85f, 1.2f, 1.25f}},
      {0.4f, 3.0f, 0.65f, {0.4f, 1.05f, 1.7f, 2.35f, 3.0f}},
      {1.0f, 1.0f, 0.5f, {1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lowest) + " to " + std::to_string(c.highest) + " by " + std::to_string(c.step));
    const std::vector<float> list = listed(1, c.lowest, c.highest, c.step);
    // The road's steps: from the lowest until the highest is reached.
    std::vector<float> road{c.lowest};
    while (!(c.highest <= road.back()) && road.size() < 20) road.push_back(next_fill_depth(road.back()));
    ASSERT_EQ(road.size(), c.expected.size());
    for (std::size_t k = 0; k < road.size(); ++k) EXPECT_NEAR(road[k], c.expected[k], 1e-5f) << k;
    EXPECT_EQ(road.back(), c.highest);
    EXPECT_EQ(multifill_depth_count(), static_cast<int>(c.expected.size()));
    EXPECT_EQ(multifill_range_fault(), "");
    if (c.lowest < c.highest) {
      EXPECT_EQ(list, road);
    }
  }
}

// 0 to 10 by 0.5 would be 21 depths: the list stops when the array is
// full, whatever its size.
TEST(FillDepths, NeverPastTheArray) {
  for (std::size_t room : {1u, 4u, 10u}) {
    SCOPED_TRACE(room);
    const std::vector<float> got = listed(1, 0.0f, 10.0f, 0.5f, room);
    ASSERT_EQ(got.size(), room);
    EXPECT_EQ(got.front(), 0.0f);
    EXPECT_FLOAT_EQ(got.back(), 0.5f * static_cast<float>(room - 1));
  }
  // An increment too small to move the depth at all still ends.
  EXPECT_EQ(listed(1, 1.0f, 2.0f, 1e-30f).size(), 10u);
}

}  // namespace
}  // namespace vk
