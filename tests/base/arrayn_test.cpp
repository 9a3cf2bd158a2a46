#include "base/arrayn.hpp"

#include <gtest/gtest.h>

namespace {

TEST(ArrayN, FirstIndexRunsFastestAndEveryIndexIsChecked) {
  vk::ArrayN<int, 2, 3, 4> a;
  a(2, 1, 1) = 7;
  a(1, 2, 1) = 8;
  a(1, 1, 2) = 9;
  EXPECT_EQ(a.data()[1], 7);
  EXPECT_EQ(a.data()[2], 8);
  EXPECT_EQ(a.data()[6], 9);
  EXPECT_EQ(a(2, 3, 4), 0);
  EXPECT_THROW(a(0, 1, 1), std::out_of_range);
  EXPECT_THROW(a(3, 1, 1), std::out_of_range);
  EXPECT_THROW(a(1, 4, 1), std::out_of_range);
  EXPECT_THROW(a(1, 1, 5), std::out_of_range);
}

}  // namespace
