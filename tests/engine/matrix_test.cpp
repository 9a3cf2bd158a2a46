// The matrix kit against closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/solver/matrix.hpp"
#include "engine/zelk.hpp"

namespace vk::engine {
namespace {

using Mat = std::vector<double>;
double& at(Mat& a, int ld, int i, int j) { return a[static_cast<std::size_t>((j - 1) * ld + (i - 1))]; }

// The second-difference matrix tridiag(-1, 2, -1) of order n has the
// inverse min(i, j) (n + 1 - max(i, j)) / (n + 1).
double second_difference_inverse(int n, int i, int j) {
  return static_cast<double>(std::min(i, j)) * (n + 1 - std::max(i, j)) / (n + 1);
}

TEST(Matrix, InverseOfOrder30AndARightHandSide) {
  const int n = 30, ld = 30;
  Mat a(static_cast<std::size_t>(ld * (n + 1)), 0.0);
  for (int i = 1; i <= n; ++i) {
    at(a, ld, i, i) = 2.0;
    if (i > 1) at(a, ld, i, i - 1) = -1.0;
    if (i < n) at(a, ld, i, i + 1) = -1.0;
  }
  // With one right-hand side of ones the solution is i (n + 1 - i) / 2.
  Mat b = a;
  for (int i = 1; i <= n; ++i) at(b, ld, i, n + 1) = 1.0;

  double det = 0.0;
  matinv(n, n, a.data(), ld, det);
  EXPECT_NEAR(det, n + 1.0, 1e-9);  // det of tridiag(-1, 2, -1) is n + 1
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) EXPECT_NEAR(at(a, ld, i, j), second_difference_inverse(n, i, j), 1e-12);

  det = 0.0;
  matinv(n, n + 1, b.data(), ld, det);
  for (int i = 1; i <= n; ++i) EXPECT_NEAR(at(b, ld, i, n + 1), i * (n + 1.0 - i) / 2.0, 1e-11);
}

TEST(Matrix, Order31IsRefusedAndLeftAlone) {
  const int n = 31;
  Mat a(static_cast<std::size_t>(n * n), 0.0);
  for (int i = 1; i <= n; ++i) at(a, n, i, i) = 2.0;
  const Mat before = a;
  double det = 5.0;
  matinv(n, n, a.data(), n, det);
  EXPECT_EQ(det, 0.0);
  EXPECT_EQ(a, before);
}

TEST(Matrix, PivotingOffTheDiagonal) {
  // [[1, 3], [2, 1]]: the largest element is off the diagonal.
  Mat a = {1.0, 2.0, 3.0, 1.0};
  double det = 0.0;
  matinv(2, 2, a.data(), 2, det);
  EXPECT_NEAR(det, -5.0, 1e-15);
  const Mat inverse = {-0.2, 0.4, 0.6, -0.2};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(a[static_cast<std::size_t>(k)], inverse[static_cast<std::size_t>(k)], 1e-15);

  Mat tiny = {1e-21, 0.0, 0.0, 1e-21};
  matinv(2, 2, tiny.data(), 2, det);
  EXPECT_EQ(det, 0.0);
}

TEST(Matrix, PackedSymmetricFormRoundTrips) {
  for (int n = 1; n <= 5; ++n) {
    Mat s(static_cast<std::size_t>(n * n));
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) at(s, n, i, j) = 10.0 * std::min(i, j) + std::max(i, j);
    Mat p = s;
    matpk(p.data(), n);
    // The packed product equals the full product.
    Mat b(static_cast<std::size_t>(n * 2)), c(static_cast<std::size_t>(n * 2)), full(static_cast<std::size_t>(n * 2));
    for (int k = 0; k < n * 2; ++k) b[static_cast<std::size_t>(k)] = k + 1.0;
    matpmu(p.data(), n, b.data(), 2, c.data());
    matmul(n, n, 2, s.data(), n, b.data(), n, full.data(), n, 1);
    EXPECT_EQ(c, full) << n;
    matupk(p.data(), n);
    EXPECT_EQ(p, s) << n;
  }
  // The layout of order 4: (4,4) at position 5, (3,3) (4,3) at 9 and 10.
  Mat s4(16);
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) at(s4, 4, i, j) = 10.0 * std::max(i, j) + std::min(i, j);
  matpk(s4.data(), 4);
  EXPECT_EQ(s4[4], 44.0);
  EXPECT_EQ(s4[8], 33.0);
  EXPECT_EQ(s4[9], 43.0);
}

TEST(Matrix, ProductsSumsAndTransposes) {
  const Mat a = {1, 4, 2, 5, 3, 6};  // 2 x 3: rows (1 2 3), (4 5 6)
  const Mat b = {7, 9, 11, 8, 10, 12};  // 3 x 2
  const Mat ab = {58, 139, 64, 154};
  for (int mode : {1, 2, 3}) {
    Mat c = {99, 99, 99, 99};  // not cleared beforehand
    matmul(2, 3, 2, a.data(), 2, b.data(), 3, c.data(), 2, mode);
    EXPECT_EQ(c, ab) << mode;
  }
  Mat at_b(9);
  // transpose(A) (3 x 2) . A (2 x 3) = symmetric 3 x 3
  mattmu(2, 3, 3, a.data(), 2, a.data(), 2, at_b.data(), 3);
  EXPECT_EQ(at_b, (Mat{17, 22, 27, 22, 29, 36, 27, 36, 45}));
  Mat t(6);
  mattra(2, 3, a.data(), 2, t.data(), 3);
  EXPECT_EQ(t, (Mat{1, 2, 3, 4, 5, 6}));
  Mat sum(6), diff(6);
  matadd(2, 3, a.data(), 2, a.data(), 2, sum.data(), 2);
  matsub(2, 3, sum.data(), 2, a.data(), 2, diff.data(), 2);
  EXPECT_EQ(diff, a);
}

TEST(Matrix, ThreeByThreeInverse) {
  Mat a = {2, 0, 1, 1, 3, 0, 0, 1, 4};  // columns
  const Mat original = a;
  double det = 0.0;
  matin3(a.data(), det);
  // det by the rule of Sarrus on rows (2 1 0), (0 3 1), (1 0 4)
  EXPECT_NEAR(det, 2 * 3 * 4 + 1 * 1 * 1 + 0 - 0 - 2 * 1 * 0 - 1 * 0 * 4, 1e-15);
  Mat product(9);
  matmul(3, 3, 3, original.data(), 3, a.data(), 3, product.data(), 3, 3);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(at(product, 3, i, j), i == j ? 1.0 : 0.0, 1e-15);

  Mat singular = {1, 2, 3, 2, 4, 6, 0, 1, 1};
  EXPECT_THROW(matin3(singular.data(), det), EngineStop);
}

}  // namespace
}  // namespace vk::engine
