#include "base/array1.hpp"
#include "base/array2.hpp"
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

// Array1 and Array2 are names of the same template: a lower bound of the
// one index, a matrix stored column by column, each checked.
TEST(ArrayN, OneAndTwoDimensionalNames) {
  vk::Array1<int, 3, 0> a;  // 0..2
  a[0] = 4;
  a(2) = 6;
  EXPECT_EQ(a.data()[0], 4);
  EXPECT_EQ(a.data()[2], 6);
  EXPECT_EQ(a.lower, 0);
  EXPECT_EQ(a.upper, 2);
  EXPECT_TRUE(a.in_range(0) && !a.in_range(3) && !a.in_range(-1));
  EXPECT_THROW(a[3], std::out_of_range);
  EXPECT_THROW(a(-1), std::out_of_range);

  vk::Array2<float, 2, 3> m;
  m(2, 3) = 5.0f;
  EXPECT_EQ(m.column(3), m.data() + 4);
  EXPECT_EQ(m.column(3)[1], 5.0f);
  EXPECT_EQ(m.rows, 2);
  EXPECT_EQ(m.cols, 3);
  EXPECT_THROW(m(3, 1), std::out_of_range);
  EXPECT_THROW(m.column(4), std::out_of_range);
  EXPECT_TRUE(m.in_range(2, 3) && !m.in_range(2, 4));
}

}  // namespace
