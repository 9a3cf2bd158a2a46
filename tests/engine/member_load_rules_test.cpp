#include <gtest/gtest.h>

#include "engine/control/member_load_rules.hpp"
#include "engine/runtime/loading_records.hpp"

namespace vk::engine {
namespace {

TEST(Projection, MirrorImagesCarryTheSameLoad) {
  // A member 3 across and 4 up carries 3/5 of a vertical load per unit
  // projected length, whichever way it is drawn.
  EXPECT_DOUBLE_EQ(projection_factor(3, 4, 2), 0.6);
  EXPECT_DOUBLE_EQ(projection_factor(-3, 4, 2), 0.6);
  EXPECT_DOUBLE_EQ(projection_factor(-3, -4, 1), 0.8);
  EXPECT_DOUBLE_EQ(projection_factor(-2, 0, 2), 1);  // horizontal, drawn leftwards
  EXPECT_DOUBLE_EQ(projection_factor(0, 5, 2), 0);
}

TEST(Chain, TrapezoidRunsAlongTheMembers) {
  const double len[3] = {2, 2, 2};
  const double c = chain_length(len, 3, 0, -999);
  EXPECT_DOUBLE_EQ(c, 6);
  const double expect[3][2] = {{0, 2}, {2, 4}, {4, 6}};
  for (int k = 0; k < 3; ++k) {
    const ChainPart p = chain_part(len, 3, k, 0, 6, 0, c);
    EXPECT_DOUBLE_EQ(p.w, expect[k][0]);
    EXPECT_DOUBLE_EQ(p.wb, expect[k][1]);
    EXPECT_DOUBLE_EQ(p.la, 0);
    EXPECT_DOUBLE_EQ(p.lb, 2);
  }
  // From 1.0 on the first member to 1.0 on the last: chain length 4.
  const double c2 = chain_length(len, 3, 1, 1);
  EXPECT_DOUBLE_EQ(c2, 4);
  const ChainPart first = chain_part(len, 3, 0, 0, 4, 1, c2);
  EXPECT_DOUBLE_EQ(first.la, 1);
  EXPECT_DOUBLE_EQ(first.w, 0);
  EXPECT_DOUBLE_EQ(first.wb, 1);
  const ChainPart last = chain_part(len, 3, 2, 0, 4, 1, c2);
  EXPECT_DOUBLE_EQ(last.lb, 1);
  EXPECT_DOUBLE_EQ(last.wb, 4);
  EXPECT_LE(chain_length(len, 3, 6.5, -999), 0);
}

TEST(SpanCheck, MessagesAndTheSmallExcess) {
  struct Case {
    double la, lb;
    bool has_lb;
    int msg, which;
    double la_out, lb_out;
  } cases[] = {
      {0, 0.4, true, 0, 0, 0, 0.4},
      {0.6, 0.4, true, 58, 0, 0.6, 0.4},  // TRAP 1.0 1.0 0.6 0.4
      {0, 2.0005, true, 0, 0, 0, 2.0},    // within 0.1 per cent: cut back
      {0, 2.01, true, 64, 2, 0, 2.01},
      {-0.1, 1, true, 64, 1, -0.1, 1},
      {2.5, 0, false, 64, 1, 2.5, 0},     // concentrated load beyond the span
      {1.5, -999, false, 0, 0, 1.5, -999},
  };
  for (const auto& c : cases) {
    double la = c.la, lb = c.lb, value = 0;
    int which = 0;
    EXPECT_EQ(check_span(2.0, la, lb, c.has_lb, which, value), c.msg) << c.la << " " << c.lb;
    EXPECT_EQ(which, c.which);
    EXPECT_DOUBLE_EQ(la, c.la_out);
    EXPECT_DOUBLE_EQ(lb, c.lb_out);
  }
}

TEST(LoadingRecords, MemberLoadWordsRoundTrip) {
  MemberLoad m;
  m.member = 3;
  m.global = true;
  m.shape = 3;
  m.w = 1.5;
  m.wb = 2.5;
  m.la = 0;
  m.lb = 0.4;
  const LoadingRecord r = m.record();
  EXPECT_EQ(r.word(1), -4);
  EXPECT_EQ(r.word(2), 3);
  EXPECT_EQ(r.word(3), 1);
  EXPECT_EQ(r.word(5), 2);
  EXPECT_EQ(r.word(7), 3);
  EXPECT_EQ(r.real(9), 1.5);
  EXPECT_EQ(r.real(15), 0.4);
  const MemberLoad back = MemberLoad::from(r);
  EXPECT_EQ(back.wb, 2.5);
  EXPECT_TRUE(back.global);
  const int loads[4] = {1, 2, 0, 0};
  const double f[4] = {1.4, 1.5, 0, 0};
  const LoadingRecord p = pairs_record(99, loads, f);
  EXPECT_EQ(p.word(2), 1);
  EXPECT_EQ(p.real(3), 1.4);
  EXPECT_EQ(p.word(5), 2);
  EXPECT_EQ(p.word(6), 0);
  EXPECT_EQ(p.real(7), 1.5);
}

}  // namespace
}  // namespace vk::engine
