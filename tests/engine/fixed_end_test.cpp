// Fixed-end forces of member loads against the textbook values.
#include "engine/solver/fixed_end.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/solver/dense.hpp"

namespace vk::engine {
namespace {

constexpr double E = 3.0e7;
constexpr double L = 6.0;
constexpr double W = 10.0;
constexpr double kTol = 2.0e-7;  // the 32-bit constants of the flexibility terms

struct Fixture {
  MemberRow row;
  MemberMatrices mm;
  Mat2D k{};
  MemberView view;
  MatD ta{}, tb{};

  Fixture(int kind, std::uint32_t releases, double yb = 0.0) {
    row.number = 1, row.node_a = 1, row.node_b = 2, row.kind = kind;
    row.e = E, row.g = E / 2.4;
    const double c = yb == 0.0 ? 1.0 : std::sqrt(1.0 - (yb / L) * (yb / L));
    row.x[1] = L * c, row.y[1] = yb;
    for (double* s : {row.end_a, row.end_b}) s[0] = 0.25, s[3] = 0.01, s[5] = 0.0052;
    row.length = L;
    mm = k1stek(row, releases, member_plane_frame, 2);
    k = mm.k;
    dense::mirror_lower(6, k.data(), 6);
    view.row = &row;
    view.member_type = member_plane_frame;
    view.release_word = releases;
    view.k = k.data();
    view.k_unreleased = mm.has_unreleased ? mm.k_unreleased.data() : nullptr;
    view.td = mm.rotated ? mm.td.data() : nullptr;
  }
};

void expect_e(const EndLoads& got, const double (&want)[6], double scale) {
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(got.small_e[i], want[i], kTol * scale) << "component " << i + 1;
}

TEST(FixedEnd, UniformLoadPrismaticTaperedAndReleased) {
  const std::uint32_t start_mz = 1u << (32 - 3);
  const std::uint32_t end_mz = 1u << (32 - 6);
  struct Row {
    int kind;
    std::uint32_t releases;
    double e[6];
  } rows[] = {
      {1, 0, {0, W * L / 2, W * L * L / 12, 0, W * L / 2, -W * L * L / 12}},
      {2, 0, {0, W * L / 2, W * L * L / 12, 0, W * L / 2, -W * L * L / 12}},
      {1, start_mz, {0, 3 * W * L / 8, 0, 0, 5 * W * L / 8, -W * L * L / 8}},
      {1, end_mz, {0, 5 * W * L / 8, W * L * L / 8, 0, 3 * W * L / 8, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "kind " << r.kind << " releases " << r.releases);
    Fixture f(r.kind, r.releases);
    const EndLoads got = f1mmld(f.view, load_force, 2, shape_uniform, W, 0.0, 0.0, whole_length);
    expect_e(got, r.e, W * L * L);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(got.big_e[i], got.small_e[i], 1e-12);
  }
}

TEST(FixedEnd, ConcentratedAndTrapezoidalLoads) {
  Fixture f(1, 0);
  const double p = 7.0;
  const double mid[6] = {0, p / 2, p * L / 8, 0, p / 2, -p * L / 8};
  expect_e(f1mmld(f.view, load_force, 2, shape_concentrated, p, 0, L / 2, 0), mid, p * L);
  const double at_a[6] = {0, p, 0, 0, 0, 0};
  expect_e(f1mmld(f.view, load_force, 2, shape_concentrated, p, 0, 0.0, 0), at_a, p * L);
  // Off-centre point load: P b^2 (3a + b) / L^3 and P a b^2 / L^2.
  const double a = 2.0, b = 4.0;
  const double off[6] = {0, p * b * b * (3 * a + b) / (L * L * L), p * a * b * b / (L * L), 0,
                         p * a * a * (a + 3 * b) / (L * L * L), -p * a * a * b / (L * L)};
  expect_e(f1mmld(f.view, load_force, 2, shape_concentrated, p, 0, a, 0), off, p * L);
  const double tri[6] = {0, 7 * W * L / 20, W * L * L / 20, 0, 3 * W * L / 20, -W * L * L / 30};
  expect_e(f1mmld(f.view, load_force, 2, shape_trapezoidal, W, 0.0, 0.0, L), tri, W * L * L);
  // A trapezoid with equal ends over a stretch is the uniform load there.
  const EndLoads t = f1mmld(f.view, load_force, 2, shape_trapezoidal, W, W, 1.0, 4.5);
  const EndLoads u = f1mmld(f.view, load_force, 2, shape_uniform, W, 0.0, 1.0, 4.5);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(t.small_e[i], u.small_e[i], 1e-9 * W * L * L);
  // Axial uniform load: half to each end.
  const double ax[6] = {W * L / 2, 0, 0, W * L / 2, 0, 0};
  expect_e(f1mmld(f.view, load_force, 1, shape_uniform, W, 0.0, 0.0, whole_length), ax, W * L);
  // A load over no length (starting at the member's end, no end given) is
  // no load, whatever its shape and released ends.
  const double none[6] = {0, 0, 0, 0, 0, 0};
  for (const std::uint32_t releases : {0u, 1u << (32 - 3)}) {
    Fixture g(1, releases);
    expect_e(f1mmld(g.view, load_force, 2, shape_trapezoidal, W, 2 * W, L, whole_length), none, W * L);
    expect_e(f1mmld(g.view, load_force, 2, shape_uniform, W, 0.0, L, whole_length), none, W * L);
  }
}

TEST(FixedEnd, InclinedMemberGivesGlobalNodeLoads) {
  Fixture f(1, 0, 3.6);  // cos = 0.8, sin = 0.6
  ASSERT_NE(f.view.td, nullptr);
  const EndLoads got = f1mmld(f.view, load_force, 2, shape_uniform, W, 0.0, 0.0, whole_length);
  const double e[6] = {0, W * L / 2, W * L * L / 12, 0, W * L / 2, -W * L * L / 12};
  expect_e(got, e, W * L * L);
  // Local y = (-0.6, 0.8): the global loads at A are W L / 2 along it.
  EXPECT_NEAR(got.big_e[0], -0.6 * W * L / 2, 1e-6);
  EXPECT_NEAR(got.big_e[1], 0.8 * W * L / 2, 1e-6);
  EXPECT_NEAR(got.big_e[2], W * L * L / 12, 1e-5);
}

TEST(FixedEnd, ClampReactionsAndTheDirectionRule) {
  EXPECT_EQ(f1cant(3, 2.0, 3.0, 2).m, -6.0);
  EXPECT_EQ(f1cant(3, 2.0, 3.0, 3).m, 6.0);
  EXPECT_EQ(f1cant(3, 2.0, 3.0, 1).m, 0.0);
  EXPECT_EQ(f1cant(5, 2.0, 3.0, 3).v, -6.0);
  EXPECT_EQ(f1cant(5, 2.0, 3.0, 3).m, 9.0);
  EXPECT_EQ(f1cant(6, 2.0, 3.0, 3).m, -6.0);
  EXPECT_EQ(f1cant(1, 2.0, 3.0, 3).v, -2.0);
}

}  // namespace
}  // namespace vk::engine
