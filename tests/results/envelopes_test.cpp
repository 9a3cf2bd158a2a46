// Envelope formation into local case 15 against hand values: alternative
// cases merged, additive cases summed, the pressure substitutions, the
// envelope of envelopes and of fill depths, the titles, and the refusal of
// a negative load factor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "records/veslop.hpp"
#include "results/envelopes.hpp"
#include "results/multienv.hpp"
#include "results/stores.hpp"
#include "tests/support/scripted_ui.hpp"

namespace vk {
namespace {

auto& q = qvdatas;
constexpr int NN = 3;

// One case's values at a point: moment pair, shear pair, axial force (a
// compression: its least the same).
struct V {
  float mmin, mmax, smin, smax, axial;
};

// Every point of slot s of a group takes v, scaled by the point number for
// points 2 and 3 so that the points differ; the maxima are 1..5 times `m`.
template <int K>
void put(CaseGroup<K>& g, int s, V v, float m = 1.0f) {
  for (int i = 1; i <= NN; ++i) {
    const float p = static_cast<float>(i);
    g.moment(1, i, s) = v.mmin * p;
    g.moment(2, i, s) = v.mmax * p;
    g.shear(1, i, s) = v.smin * p;
    g.shear(2, i, s) = v.smax * p;
    g.axial(i, s) = v.axial * p;
    g.axial_least(i, s) = v.axial * p;
  }
  for (int k = 1; k <= 5; ++k) g.maxima(s, k) = m * static_cast<float>(k);
}

// Local cases 1 DL, 2 FILL, 3 HEP, 4 T44, 5 W80, 6 LLS, 21 UserH as
// analysed, and the earth and traffic profiles.
void analysed() {
  q.cases = {};
  q.earth_cases = {};
  q.traffic_cases = {};
  q.result_node_count = NN;
  put(q.cases, 1, {-1, 2, -0.5f, 0.5f, 3}, 1);
  put(q.cases, 2, {-2, 1, -1, 1, 2}, 2);
  put(q.cases, 3, {-3, 3, -2, 2, 1}, 3);
  put(q.cases, 4, {-4, 6, -1, 2, 5}, 4);
  put(q.cases, 5, {-6, 3, -3, 1, 8}, 5);
  put(q.cases, 6, {-0.25f, 0.75f, -0.5f, 0.25f, 0.5f}, 6);
  put(q.cases, 21, {-0.1f, 0.2f, -0.3f, 0.4f, 0.7f}, 7);
  put(q.earth_cases, 1, {-10, 10, -5, 5, 4}, 8);
  put(q.traffic_cases, 1, {-2, 1, -1, 3, 2}, 9);   // T44
  put(q.traffic_cases, 2, {-7, 5, -2, 4, 3}, 10);  // HLP/user
  put(q.traffic_cases, 3, {-1, 4, -6, 1, 1}, 11);  // M1600
  put(q.traffic_cases, 4, {-3, 2, -1, 5, 6}, 12);  // S1600
  put(q.traffic_cases, 11, {-1, 3, -4, 2, 2}, 13); // W80
  put(q.traffic_cases, 12, {-5, 1, -1, 1, 1}, 14); // A160
}

void envelope(int e, std::initializer_list<std::pair<int, float>> cases) {
  for (int k = 1; k <= 30; ++k) {
    vesint.envelope_case_flag(k, e) = 0;
    vesint.envelope_case_factor(k, e) = 0.0f;
  }
  for (auto [k, u] : cases) {
    vesint.envelope_case_flag(k, e) = 1;
    vesint.envelope_case_factor(k, e) = u;
  }
}

struct Formed {
  int ok = -1;
  CaseFlags flags;
  CaseFactors factors;
  int vehicle = -1;
  Ftext<180> title;
};

Formed form(int e, int choice = choice_select, const EnvelopeSelection& sel = {}, int kind = title_results) {
  Formed f;
  ultimates(f.ok, f.flags, f.factors, 0, f.vehicle, kind, f.title, e, choice, 15, sel);
  return f;
}

// Case 15 at point 1 (points 2, 3 are the same values times 2, 3).
V at(int i, int k = 15) {
  return {q.case_moment()(1, i, k), q.case_moment()(2, i, k), q.case_shear()(1, i, k), q.case_shear()(2, i, k),
          q.case_axial()(i, k)};
}

void expect_point(V want, int i = 1, int k = 15) {
  const V got = at(i, k);
  EXPECT_FLOAT_EQ(got.mmin, want.mmin) << "moment min, point " << i;
  EXPECT_FLOAT_EQ(got.mmax, want.mmax) << "moment max, point " << i;
  EXPECT_FLOAT_EQ(got.smin, want.smin) << "shear min, point " << i;
  EXPECT_FLOAT_EQ(got.smax, want.smax) << "shear max, point " << i;
  EXPECT_FLOAT_EQ(got.axial, want.axial) << "axial, point " << i;
}

class Envelopes : public ::testing::Test {
 protected:
  void SetUp() override {
    vesint.design_standard = 2;
    vesint.serviceability = 0;
    veslop.multifill_flag = 0;
    for (int e = 1; e <= 100; ++e) {
      envelope(e, {});
      zelkgenstr.envelope_name(e) = "Spare";
    }
    analysed();
  }
  test::ScriptedUi ui;
};

TEST_F(Envelopes, AdditiveAndTwoAlternativesAgainstHandValues) {
  // 1.2 DL + the worse of 1.5 T44 and 2.0 W80.
  envelope(1, {{1, 1.2f}, {4, 1.5f}, {5, 2.0f}});
  const Formed f = form(1);
  ASSERT_EQ(f.ok, 1);
  // moment min min(-6, -12) - 1.2; max max(9, 6) + 2.4; shear min
  // min(-1.5, -6) - 0.6, max max(3, 2) + 0.6; axial max(7.5, 16) + 3.6.
  expect_point({-13.2f, 11.4f, -6.6f, 3.6f, 19.6f});
  expect_point({-26.4f, 22.8f, -13.2f, 7.2f, 39.2f}, 2);
  // maxima m: max(1.5*4m, 2*5m) + 1.2*1m = 11.2m.
  for (int m = 1; m <= 5; ++m) EXPECT_FLOAT_EQ(q.cases.maxima(15, m), 11.2f * static_cast<float>(m));
  EXPECT_EQ(f.flags(4), 1);
  EXPECT_FLOAT_EQ(f.factors(5), 2.0f);
  EXPECT_EQ(f.vehicle, 0);
  EXPECT_TRUE(ui.errors().empty());
}

// The least axial force keeps each case's sign: the alternatives' least
// and the additive cases' sum.  1.2 DL + the worse of 1.5 T44 and 2.0 W80,
// DL pulling 2 (tension), T44 pulling 1, W80 pressing 4 (their magnitudes
// 2, 1 and 4): least 1.2 x -2 + min(1.5 x -1, 2 x 4) = -3.9, where the
// magnitudes give max(1.5, 8) + 2.4 = 10.4.  Envelopes of envelopes keep
// the least over them.
TEST_F(Envelopes, TheLeastAxialForceKeepsItsSign) {
  const auto axial = [](int k, float least) {
    for (int i = 1; i <= NN; ++i) {
      q.cases.axial_least(i, k) = least * static_cast<float>(i);
      q.case_axial()(i, k) = std::fabs(least) * static_cast<float>(i);
    }
  };
  axial(1, -2);
  axial(4, -1);
  axial(5, 4);
  envelope(1, {{1, 1.2f}, {4, 1.5f}, {5, 2.0f}});
  ASSERT_EQ(form(1).ok, 1);
  EXPECT_FLOAT_EQ(q.cases.axial_least(1, 15), -3.9f);
  EXPECT_FLOAT_EQ(q.cases.axial_least(2, 15), -7.8f);
  EXPECT_FLOAT_EQ(q.case_axial()(1, 15), 10.4f);
  // With 1.0 DL + 2.0 W80 beside it: 8 - 2 = 6; the set's least is -3.9.
  envelope(2, {{1, 1.0f}, {5, 2.0f}});
  EnvelopeSelection sel;
  sel(1) = 1;
  sel(2) = 1;
  ASSERT_EQ(form(1, choice_all, sel).ok, 1);
  EXPECT_FLOAT_EQ(q.cases.axial_least(1, 15), -3.9f);
  ASSERT_EQ(q.concurrent.parts.size(), 2u);
  EXPECT_FLOAT_EQ(q.concurrent.parts[0].at[0].axial, -3.9f);
  EXPECT_FLOAT_EQ(q.concurrent.parts[1].at[0].axial, 6.0f);
}

TEST_F(Envelopes, EdgeCases) {
  struct Case {
    const char* what;
    int standard;
    std::initializer_list<std::pair<int, float>> cases;
    V want;  // at point 1
  } table[] = {
      {"additive only", 2, {{1, 1.2f}, {2, 1.25f}}, {-3.7f, 3.65f, -1.85f, 1.85f, 6.1f}},
      {"one alternative at 1.5", 2, {{1, 1.0f}, {4, 1.5f}}, {-7.0f, 11.0f, -2.0f, 3.5f, 10.5f}},
      {"two alternatives at 1.0 and 2.0", 2, {{4, 1.0f}, {5, 2.0f}}, {-12.0f, 6.0f, -6.0f, 2.0f, 16.0f}},
      {"CONST and 14-16 change nothing", 2, {{4, 1.0f}, {8, 5.0f}, {14, 5.0f}, {15, 5.0f}, {16, 5.0f}},
       {-4.0f, 6.0f, -1.0f, 2.0f, 5.0f}},
      {"standard 1 uses 3, 6, 21 as analysed", 1, {{3, 1.0f}, {6, 1.0f}, {21, 1.0f}},
       {-3.35f, 3.95f, -2.8f, 2.65f, 2.2f}},
      // HEP substituted by the in-service earth profile.
      {"HEP from the earth profile", 2, {{3, 1.0f}}, {-10.0f, 10.0f, -5.0f, 5.0f, 4.0f}},
      // LLS with T44 and W80: case 6 := merge of profiles 1 and 11
      // (moment -2..3, shear -4..3, axial 2), collapsed to the larger
      // magnitude (moment 3, 3; shear -4, -4); case 21 as analysed.
      {"LLS with T44 and W80", 2, {{4, 1.0f}, {5, 1.0f}, {6, 1.0f}, {21, 1.0f}},
       {-6.0f + 3.0f - 0.1f, 6.0f + 3.0f + 0.2f, -3.0f - 4.0f - 0.3f, 2.0f - 4.0f + 0.4f, 8.0f + 2.0f + 0.7f}},
      // LLS and no vehicle: case 21 := profile 2; case 6 := merge of 1, 3,
      // 4, 11, 12 (moment -5..4 -> -5, -5; shear -6..5 -> -6, -6; axial 6).
      {"LLS without a vehicle", 2, {{6, 1.0f}, {21, 1.0f}}, {-5.0f - 7.0f, -5.0f + 5.0f, -6.0f - 2.0f, -6.0f + 4.0f, 9.0f}},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.what);
    vesint.design_standard = c.standard;
    analysed();
    envelope(9, c.cases);
    ASSERT_EQ(form(9).ok, 1);
    expect_point(c.want);
    // The substituted cases are back as analysed once the envelope is formed.
    expect_point({-3, 3, -2, 2, 1}, 1, 3);
    expect_point({-0.25f, 0.75f, -0.5f, 0.25f, 0.5f}, 1, 6);
    expect_point({-0.1f, 0.2f, -0.3f, 0.4f, 0.7f}, 1, 21);
  }
}

TEST_F(Envelopes, NegativeFactorOnAnAlternativeCaseIsRefused) {
  envelope(4, {{1, 1.0f}});
  ASSERT_EQ(form(4).ok, 1);
  const V before = at(1);
  envelope(12, {{1, 1.2f}, {5, -1.5f}});
  EXPECT_EQ(form(12).ok, 0);
  ASSERT_EQ(ui.errors().size(), 1u);
  EXPECT_NE(ui.errors()[0].find("Envelope 12"), std::string::npos);
  EXPECT_NE(ui.errors()[0].find("load case 5 [W80]"), std::string::npos);
  expect_point(before);
  // In an envelope of envelopes it is refused when the envelope is taken,
  // and ignored when it is not.
  EnvelopeSelection sel;
  sel(4) = 1;
  EXPECT_EQ(form(1, choice_all, sel).ok, 1);
  sel(12) = 1;
  EXPECT_EQ(form(1, choice_all, sel).ok, 0);
  EXPECT_EQ(ui.errors().size(), 2u);
  // A negative factor on CONST takes no part and is no reason to refuse.
  envelope(13, {{1, 1.0f}, {8, -2.0f}});
  EXPECT_EQ(form(13).ok, 1);
}

// An envelope whose flags bring no results into it (CONST, cases 14 to
// 16, factors of 0, user vehicles 2 and 3 while the job names none) forms
// zeros at every point: no check may set the sections against it, as
// against a slot marked Spare, or every section would pass at M* 0.
TEST_F(Envelopes, AnEnvelopeThatCanFormOnlyZerosIsNotDefined) {
  put(q.cases, 22, {-4, 6, -1, 2, 5}, 4);  // the null vehicle's case, were it not empty
  // A job without test loads.
  for (int g = 1; g <= 10; ++g) {
    vesint.test_group_count(g) = 0;
    for (int j = 1; j <= 9; ++j) vesrel.test_group_force(j, g) = 0.0f;
  }
  const struct Case {
    const char* what;
    std::initializer_list<std::pair<int, float>> cases;
    bool defined;
  } table[] = {
      {"CONST alone", {{8, 1.5f}}, false},
      {"cases 14 to 16", {{14, 1.0f}, {15, 1.0f}, {16, 1.0f}}, false},
      {"factors of 0", {{1, 0.0f}, {2, 0.0f}, {4, 0.0f}}, false},
      {"user vehicles 2 and 3 while the job names none", {{22, 1.5f}, {23, 1.5f}}, false},
      {"test loads while the job gives none", {{11, 1.0f}}, false},
      {"dead load", {{1, 1.2f}}, true},
      {"CONST beside a vehicle", {{8, 1.5f}, {5, 0.5f}}, true},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.what);
    envelope(20, c.cases);
    zelkgenstr.envelope_name(20) = "Test envelope";
    EXPECT_EQ(envelope_defined(20), c.defined);
    const std::size_t errors = ui.errors().size();
    EXPECT_EQ(check_envelope_takes_loads(20, choice_select, {}), c.defined);
    EnvelopeSelection sel;
    sel(20) = 1;
    sel(21) = 1;  // marked Spare
    EXPECT_EQ(check_envelope_takes_loads(1, choice_all, sel), c.defined);
    EXPECT_EQ(ui.errors().size(), errors + (c.defined ? 0u : 2u));
    if (c.defined) continue;
    ASSERT_EQ(form(20).ok, 1);
    for (int i = 1; i <= NN; ++i) expect_point({0, 0, 0, 0, 0}, i);
  }
  // A user vehicle 2 the job names enters as any vehicle: 1.5 x case 22.
  vesstr.user_vehicle2_file = "vehicles\\User2.lod";
  envelope(20, {{22, 1.5f}});
  EXPECT_TRUE(envelope_defined(20));
  ASSERT_EQ(form(20).ok, 1);
  expect_point({-6.0f, 9.0f, -1.5f, 3.0f, 7.5f});
  vesstr.user_vehicle2_file = "";
  // Test loads enter once the job gives one: a group holding a load of
  // other than 0 kN (a group of empty loads, or loads without a group
  // count, gives none).
  envelope(20, {{11, 1.0f}});
  vesrel.test_group_force(2, 3) = 50.0f;
  EXPECT_FALSE(envelope_defined(20));
  vesint.test_group_count(4) = 2;
  EXPECT_FALSE(envelope_defined(20));
  vesint.test_group_count(3) = 2;
  EXPECT_TRUE(envelope_defined(20));
  vesint.test_group_count(3) = vesint.test_group_count(4) = 0;
  vesrel.test_group_force(2, 3) = 0.0f;
}

TEST_F(Envelopes, EnvelopeOfEnvelopesIsTheExtremeOfItsEnvelopesFormedOneAtATime) {
  // 72 fills case 21 from profile 2; 75 flags case 21 with T44 alone, which
  // takes no HLP profile: its case 21 must be the analysed one, not 72's.
  envelope(72, {{6, 1.0f}, {21, 1.0f}});
  envelope(75, {{1, 1.0f}, {4, 1.0f}, {21, 2.0f}, {3, 1.0f}});
  envelope(80, {{5, 9.0f}});  // not selected
  EnvelopeSelection sel;
  sel(72) = 1;
  sel(75) = 1;
  V one[2];
  float maxima[2][5];
  int n = 0;
  for (int e : {72, 75}) {
    ASSERT_EQ(form(e).ok, 1);
    one[n] = at(2);
    for (int m = 1; m <= 5; ++m) maxima[n][m - 1] = q.cases.maxima(15, m);
    ++n;
  }
  const Formed all = form(72, choice_all, sel);
  ASSERT_EQ(all.ok, 1);
  const auto lo = [](float a, float b) { return std::min({a, b, 0.0f}); };
  const auto hi = [](float a, float b) { return std::max({a, b, 0.0f}); };
  expect_point({lo(one[0].mmin, one[1].mmin), hi(one[0].mmax, one[1].mmax), lo(one[0].smin, one[1].smin),
                hi(one[0].smax, one[1].smax), hi(one[0].axial, one[1].axial)},
               2);
  for (int m = 1; m <= 5; ++m) EXPECT_FLOAT_EQ(q.cases.maxima(15, m), hi(maxima[0][m - 1], maxima[1][m - 1]));
  EXPECT_EQ(all.title.rtrim(), "ENVELOPES-[72,75]");
  EXPECT_EQ(vesstr.envelope_title.view().substr(0, 7), "[72,75]");
  EXPECT_EQ(vesstr.envelope_title.rtrim(), "[72,75]");
}

TEST_F(Envelopes, GoverningNumbersKeepTheFirstEnvelopeOnATie) {
  envelope(3, {{4, 1.0f}});
  envelope(5, {{4, 1.0f}});
  envelope(6, {{5, 1.0f}});
  EnvelopeSelection sel;
  sel(3) = sel(5) = sel(6) = 1;
  ASSERT_EQ(form(1, choice_all, sel).ok, 1);
  EXPECT_EQ(q.multi_env.moment(2, 1, 2), 3.0f);  // T44 max 6 beats W80's 3
  EXPECT_EQ(q.multi_env.moment(1, 1, 2), 6.0f);  // W80 min -6
  EXPECT_EQ(q.multi_env.axial(1, 2), 6.0f);
  EXPECT_EQ(q.multi_env.shear(2, 1, 2), 3.0f);
}

TEST_F(Envelopes, NothingSelectedGivesZeroAndTheEmptyList) {
  envelope(1, {{1, 1.0f}});
  EnvelopeSelection none;
  const Formed f = form(1, choice_all, none);
  ASSERT_EQ(f.ok, 1);
  expect_point({0, 0, 0, 0, 0});
  for (int m = 1; m <= 5; ++m) EXPECT_EQ(q.cases.maxima(15, m), 0.0f);
  EXPECT_EQ(f.title.rtrim(), "ENVELOPES-[]");
  EXPECT_EQ(vesstr.envelope_title.rtrim(), "[]");
}

TEST_F(Envelopes, Titles) {
  envelope(5, {{1, 1.0f}});
  envelope(100, {{1, 1.0f}});
  EXPECT_EQ(form(5, choice_select, {}, title_design).title.rtrim(), "Load envelope [ 5] for design");
  EXPECT_EQ(form(100).title.rtrim(), "Load envelope [100]");
  EXPECT_EQ(form(12).title.rtrim(), "Load envelope [12]");
  // All 70 do not fit in 180 characters: cut after the last number that
  // leaves room for "...]".
  EnvelopeSelection all;
  for (int e = 1; e <= 100; ++e) all(e) = 1;
  const Ftext<180> t = envelopes_title(all, 1, 70);
  EXPECT_EQ(t.rtrim().size(), 180u);
  EXPECT_EQ(t.view().substr(0, 18), "ENVELOPES-[1,2,3,4");
  EXPECT_EQ(t.rtrim().substr(180 - 10), "57,58,...]");
  // The whole serviceability range fits.
  const Ftext<180> s = envelopes_title(all, 71, 100);
  EXPECT_EQ(s.rtrim().substr(s.rtrim().size() - 8), ",99,100]");
}

TEST_F(Envelopes, AutomaticDescriptions) {
  struct Case {
    int e;
    std::initializer_list<std::pair<int, float>> cases;
    const char* want;
  } table[] = {
      {3, {{1, 1.2f}, {2, 1.25f}, {4, 2.0f}}, "[3]: 1.2DL+ 1.25FILL+ 2.0T44"},
      {12, {{1, 1.2f}, {5, 2.0f}}, "[12]: 1.2DL+ 2.0W80"},
      {7, {{1, 10.0f}}, "[7]:10.0DL"},
      {100, {}, "[100]:"},
      {9, {{14, 1.0f}, {17, 1.5f}}, "[9]: 1.5HEP L"},
  };
  for (const Case& c : table) {
    envelope(c.e, c.cases);
    EnvelopeFlags f;
    EnvelopeFactors u;
    Ftext<80> name, text;
    exportenv(0, f, u, name, c.e);
    populenv(f, u, text, c.e);
    EXPECT_EQ(text.rtrim(), c.want);
  }
}

TEST_F(Envelopes, ThreeFillDepthsGiveTheExtremeOverTheDepthsFromZero) {
  veslop.multifill_flag = 1;
  envelope(2, {{1, 1.0f}, {3, 1.0f}});
  // Depth f: DL scaled by f at point 1, and each depth its own earth
  // profile; depth 2 has the largest moment, depth 3 the smallest.
  const float dl[3][2] = {{-1, 4}, {-2, 9}, {-8, 3}};
  const float ep[3] = {1, 2, 3};
  veslop_stores.fill_count = 3;
  for (int f = 1; f <= 3; ++f) {
    analysed();
    q.case_moment()(1, 1, 1) = dl[f - 1][0];
    q.case_moment()(2, 1, 1) = dl[f - 1][1];
    put(q.earth_cases, 1, {-ep[f - 1], ep[f - 1], 0, 0, 0}, 1);
    posttofills(f);
  }
  q.cases = {};
  const Formed r = form(2);
  ASSERT_EQ(r.ok, 1);
  // Point 1: min over depths of (DL min - ep), max of (DL max + ep), from 0.
  EXPECT_FLOAT_EQ(q.case_moment()(1, 1, 15), -11.0f);
  EXPECT_FLOAT_EQ(q.case_moment()(2, 1, 15), 11.0f);
  // The other cases are left as restored for the last depth, case 3 as
  // analysed there.
  EXPECT_FLOAT_EQ(q.case_moment()(1, 1, 1), -8.0f);
  expect_point({-3, 3, -2, 2, 1}, 1, 3);
  veslop.multifill_flag = 0;
}

// Each envelope of a set formed alone at each fill depth is kept as a part
// of case 15: its actions are those a single-depth run forms of that
// envelope alone, and case 15's at every point are the largest over the
// parts (Mu and Vu as the shear capacity takes them) and its least axial
// force the least over them.
TEST_F(Envelopes, EachEnvelopeAtEachDepthIsKeptAsAPart) {
  veslop.multifill_flag = 1;
  envelope(1, {{1, 1.2f}, {3, 1.0f}});
  envelope(2, {{1, 0.8f}, {4, 1.5f}});
  envelope(3, {{2, 1.0f}});  // not selected
  const float dl[3][2] = {{-1, 4}, {-2, 9}, {-8, 3}};
  veslop_stores.fill_count = 3;
  for (int f = 1; f <= 3; ++f) {
    analysed();
    q.case_moment()(1, 1, 1) = dl[f - 1][0];
    q.case_moment()(2, 1, 1) = dl[f - 1][1];
    q.case_axial()(2, 1) = 3.0f * static_cast<float>(f);
    q.cases.axial_least(2, 1) = 3.0f * static_cast<float>(f);
    posttofills(f);
  }
  EnvelopeSelection sel;
  sel(1) = 1;
  sel(2) = 1;
  ASSERT_EQ(form(1, choice_all, sel).ok, 1);
  ASSERT_TRUE(q.concurrent.formed);
  const ConcurrentActions parts = q.concurrent;
  const CaseGroup<case_slots> all = q.cases;
  ASSERT_EQ(parts.parts.size(), 6u);
  veslop.multifill_flag = 0;
  for (const ConcurrentPart& p : parts.parts) {
    SCOPED_TRACE(std::to_string(p.envelope) + " at " + std::to_string(p.fill));
    EXPECT_EQ(p.pass, 0);
    ASSERT_TRUE(p.envelope == 1 || p.envelope == 2);
    ASSERT_TRUE(p.fill >= 1 && p.fill <= 3);
    getfromfill(p.fill);
    ASSERT_EQ(form(p.envelope).ok, 1);
    for (int i = 1; i <= NN; ++i) {
      const PointActions& a = p.at[static_cast<std::size_t>(i - 1)];
      EXPECT_EQ(a.moment_min, q.case_moment()(1, i, 15));
      EXPECT_EQ(a.moment_max, q.case_moment()(2, i, 15));
      EXPECT_EQ(a.shear_min, q.case_shear()(1, i, 15));
      EXPECT_EQ(a.shear_max, q.case_shear()(2, i, 15));
      EXPECT_EQ(a.axial, q.cases.axial_least(i, 15));
    }
  }
  for (int i = 1; i <= NN; ++i) {
    float mu = 0, vu = 0, nu = 1e30f;
    for (const ConcurrentPart& p : parts.parts) {
      const PointActions& a = p.at[static_cast<std::size_t>(i - 1)];
      mu = std::max({mu, std::fabs(a.moment_min), std::fabs(a.moment_max)});
      vu = std::max({vu, std::fabs(a.shear_min), std::fabs(a.shear_max)});
      nu = std::min(nu, a.axial);
    }
    EXPECT_EQ(mu, std::max(std::fabs(all.moment(1, i, 15)), std::fabs(all.moment(2, i, 15)))) << i;
    EXPECT_EQ(vu, std::max(std::fabs(all.shear(1, i, 15)), std::fabs(all.shear(2, i, 15)))) << i;
    EXPECT_EQ(nu, all.axial_least(i, 15)) << i;
  }
  // A refused formation leaves the parts as they were.
  envelope(2, {{1, -0.8f}});
  EXPECT_EQ(form(1, choice_all, sel).ok, 0);
  EXPECT_EQ(q.concurrent.parts.size(), 1u);  // the single-depth run's, formed last
}

// A design envelope formed on a combined design's results is formed on
// each pass's own results too, as that pass alone forms it (its traffic
// case made one-valued), and what the repetitions overwrite is put back.
// 1.2 DL + 1.5 T44 + LLS (the T44 profile): each pass its own T44 case
// and profile; the combined ones keep the extremes over the passes.
TEST_F(Envelopes, CombinedDesignFormsEachPassAsThatPassAlone) {
  const V t44[3] = {{-4, 6, -1, 2, 5}, {-8, 6, -1, 4, 10}, {-12, 6, -1, 6, 15}};
  const V profile[3] = {{-2, 1, -1, 3, 2}, {-1, 5, -1, 1, 4}, {-6, 0.5f, -0.5f, 4, 1}};
  for (int s = 1; s <= 3; ++s) {
    analysed();
    put(q.cases, 4, t44[s - 1], 4);
    put(q.traffic_cases, 1, profile[s - 1], 9);
    posttogax(s);
  }
  getfromgax();
  vesint.design_type = 4;
  envelope(1, {{1, 1.2f}, {4, 1.5f}, {6, 1.0f}});
  const CaseGroup<case_slots> local = q.cases;
  ASSERT_EQ(form(1, choice_select, {}, title_design).ok, 1);
  ASSERT_TRUE(q.concurrent.formed);
  // Combined: 1.5 T44 (-18, 9; -1.5, 9; 22.5) + 1.2 DL (-1.2, 2.4; -0.6,
  // 0.6; 3.6) + the profiles' extremes kept both (-6, 5; -1, 4; 4).
  expect_point({-25.2f, 16.4f, -3.1f, 13.6f, 30.1f});
  // Its least axial force: each case's least over the passes (T44 5,
  // profile 1) and DL, 1.5 x 5 + 1.2 x 3 + 1, not the largest of each.
  EXPECT_FLOAT_EQ(q.cases.axial_least(1, 15), 12.1f);
  // Each pass: its T44 times 1.5 + DL + its profile one-valued (pass 1:
  // moment -2, shear 3; pass 2: 5 and, on a tie, 1; pass 3: -6 and 4).
  // The mirrored external pass, without a model to mirror, as the
  // external one.
  const V alone[4] = {{-9.2f, 9.4f, 0.9f, 6.6f, 13.1f},
                      {-8.2f, 16.4f, -1.1f, 7.6f, 22.6f},
                      {-25.2f, 5.4f, 1.9f, 13.6f, 27.1f},
                      {-8.2f, 16.4f, -1.1f, 7.6f, 22.6f}};
  // One part of the results as analysed (case 15 itself), one per pass.
  ASSERT_EQ(q.concurrent.parts.size(), 1u + pass_slots);
  for (const ConcurrentPart& part : q.concurrent.parts) {
    SCOPED_TRACE(part.pass);
    EXPECT_EQ(part.envelope, 1);
    EXPECT_EQ(part.fill, 0);
    ASSERT_EQ(part.at.size(), static_cast<std::size_t>(NN));
    for (int i : {1, 3}) {
      const PointActions& a = part.at[static_cast<std::size_t>(i - 1)];
      V want = part.pass == 0 ? at(i) : alone[part.pass - 1];
      if (part.pass == 0) want.axial = q.cases.axial_least(i, 15);
      const float p = part.pass == 0 ? 1.0f : static_cast<float>(i);
      EXPECT_FLOAT_EQ(a.moment_min, want.mmin * p);
      EXPECT_FLOAT_EQ(a.moment_max, want.mmax * p);
      EXPECT_FLOAT_EQ(a.shear_min, want.smin * p);
      EXPECT_FLOAT_EQ(a.shear_max, want.smax * p);
      EXPECT_FLOAT_EQ(a.axial, want.axial * p);
    }
  }
  // The local cases as they were; case 15 the combined envelope.
  for (int k : {1, 3, 4, 6, 21})
    for (int i = 1; i <= NN; ++i) {
      EXPECT_EQ(q.case_moment()(1, i, k), local.moment(1, i, k));
      EXPECT_EQ(q.case_shear()(2, i, k), local.shear(2, i, k));
    }
  // A results envelope keeps its parts as a design envelope does (the
  // export shows the capacity the check adopts); a stage's leaves none
  // standing.
  ASSERT_EQ(form(1).ok, 1);
  EXPECT_TRUE(q.concurrent.formed);
  EXPECT_EQ(q.concurrent.parts.size(), 1u + pass_slots);
  EnvelopeFlags f;
  EnvelopeFactors u;
  f(1) = 1;
  u(1) = 1.0f;
  int ok = 0;
  stage_envelope(ok, f, u, 1);
  // A stage's envelope keeps its own parts (each pass's stage), none of
  // the design envelope's.
  EXPECT_TRUE(q.concurrent.formed);
  ASSERT_EQ(q.concurrent.parts.size(), static_cast<std::size_t>(pass_slots));
  for (const ConcurrentPart& part : q.concurrent.parts) EXPECT_EQ(part.envelope, 0);
  // Results of a single pass: the one part of the results as analysed.
  q.passes_combined = false;
  vesint.design_type = 1;
  ASSERT_EQ(form(1, choice_select, {}, title_design).ok, 1);
  EXPECT_TRUE(q.concurrent.formed);
  ASSERT_EQ(q.concurrent.parts.size(), 1u);
  EXPECT_EQ(q.concurrent.parts[0].pass, 0);
  vesint.design_type = 0;
}

TEST_F(Envelopes, ConstructionStageTakesItsOwnProfilesOverCasesOneToSix) {
  // Stage 2: case 3 := earth profile 3, case 6 := traffic profile 6 collapsed.
  put(q.earth_cases, 3, {-9, 8, -1, 1, 2}, 1);
  put(q.traffic_cases, 6, {-4, 3, -1, 2, 1}, 1);
  EnvelopeFlags f;
  EnvelopeFactors u;
  for (int k : {1, 3, 4, 6}) f(k) = 1;
  u(1) = 1.2f;
  u(3) = 1.0f;
  u(4) = 2.0f;
  u(6) = 1.0f;
  f(7) = 1;  // beyond the six cases of a stage: no part
  u(7) = 5.0f;
  int ok = 0;
  stage_envelope(ok, f, u, 2);
  ASSERT_EQ(ok, 1);
  // 2 T44 (-8, 12; -2, 4; 10) + 1.2 DL + HEP(-9, 8; -1, 1; 2) + LLS(-4, -4; 2, 2; 1).
  expect_point({-8.0f - 1.2f - 9.0f - 4.0f, 12.0f + 2.4f + 8.0f - 4.0f, -2.0f - 0.6f - 1.0f + 2.0f,
                4.0f + 0.6f + 1.0f + 2.0f, 10.0f + 3.6f + 2.0f + 1.0f});
  expect_point({-3, 3, -2, 2, 1}, 1, 3);
  u(4) = -1.0f;
  stage_envelope(ok, f, u, 2);
  EXPECT_EQ(ok, 0);
}

// A multiple-fill run: the stage's envelope is the extreme over the depths
// of each depth's own envelope.  The shallow depth's vehicle hogs more
// than its light fill offsets; at the deep one the fill's weight turns the
// sum to sagging.  Formed from the cases merged over the depths (the
// fill's one value at its deepest beside the vehicle at its shallowest) it
// would show -2 where the shallow depth alone gives -11.
TEST_F(Envelopes, ConstructionStageOverFillDepthsKeepsEachDepthsOwnExtremes) {
  veslop.multifill_flag = 1;
  EnvelopeFlags f;
  EnvelopeFactors u;
  f(2) = 1;  // the stage's fill, one-valued
  u(2) = 1.0f;
  f(4) = 1;  // the construction vehicle
  u(4) = 2.0f;
  const V fill[2] = {{1, 1, 0.5f, 0.5f, 1}, {10, 10, 5, 5, 4}};
  const V vehicle[2] = {{-6, 0, -3, 1, 2}, {-2, 0, -1, 0.5f, 1}};
  veslop_stores.fill_count = 2;
  for (int d = 1; d <= 2; ++d) {
    analysed();
    q.cons_cases = {};
    put(q.cons_cases, 1, fill[d - 1]);     // stage 1, case 2
    put(q.cons_cases, 3, vehicle[d - 1]);  // stage 1, case 4
    posttofills(d);
  }
  // As the road and the stage chooser leave them: merged over the depths,
  // stage 1's sub-cases in cases 2 to 6.
  maxilodfills();
  for (int v = 1; v <= 5; ++v) copy_case(q.cons_cases, v, v + 1);
  int ok = 0;
  stage_envelope(ok, f, u, 1);
  ASSERT_EQ(ok, 1);
  // Depth 1: moment 2(-6, 0) + 1 = (-11, 1), shear 2(-3, 1) + 0.5 = (-5.5,
  // 2.5), axial 2(2) + 1 = 5; depth 2: (6, 10), (3, 6), 6.
  for (int i = 1; i <= NN; ++i) {
    const float p = static_cast<float>(i);
    expect_point({-11.0f * p, 10.0f * p, -5.5f * p, 6.0f * p, 6.0f * p}, i);
  }
  // The stage's cases stay those merged over the depths.
  expect_point({10, 10, 5, 5, 4}, 1, 2);
  expect_point({-6, 0, -3, 1, 2}, 1, 4);
  // Each depth's own envelope is kept for the shear capacity, which pairs
  // no depth's shear with another's axial force: the deep fill's larger
  // compression (6) never stands beside the shallow fill's hogging.
  ASSERT_TRUE(q.concurrent.formed);
  ASSERT_EQ(q.concurrent.parts.size(), 2u);
  const V own[2] = {{-11, 1, -5.5f, 2.5f, 5}, {6, 10, 3, 6, 6}};
  for (const ConcurrentPart& part : q.concurrent.parts) {
    ASSERT_TRUE(part.fill == 1 || part.fill == 2);
    EXPECT_EQ(part.pass, 0);
    const V& w = own[part.fill - 1];
    const PointActions& a = part.at[0];
    EXPECT_FLOAT_EQ(a.moment_min, w.mmin);
    EXPECT_FLOAT_EQ(a.moment_max, w.mmax);
    EXPECT_FLOAT_EQ(a.shear_min, w.smin);
    EXPECT_FLOAT_EQ(a.shear_max, w.smax);
    EXPECT_FLOAT_EQ(a.axial, w.axial);
  }
  veslop.multifill_flag = 0;
}

// A combined design: a construction stage is formed on each pass's own
// cases and profiles and the extreme over the passes kept.  The external
// unit's earth pressure (stage 1: profile 2) pushes on one side, the
// single unit's on the other; merged over the passes before forming, the
// one pass's earth pressure would stand beside another's surcharge
// (profile 5), an action no unit carries.  Per pass (moment, shear,
// axial): single 3 - 1 = 2, external -5 + 1 = -4, internal 0, the external
// mirrored (no model to mirror: as the external).  Merged first it would
// be (-5 - 1, 3 + 1) = (-6, 4).
TEST_F(Envelopes, ConstructionStageOfACombinedDesignFormsEachPassAlone) {
  EnvelopeFlags f;
  EnvelopeFactors u;
  f(3) = 1;
  u(3) = 1.0f;
  f(6) = 1;
  u(6) = 1.0f;
  const V earth[3] = {{3, 3, 2, 2, 1}, {-5, -5, -3, -3, 4}, {0, 0, 0, 0, 2}};
  const V traffic[3] = {{-1, -1, -0.5f, -0.5f, 2}, {1, 1, 0.5f, 0.5f, 1}, {0, 0, 0, 0, 2}};
  for (int multifill : {0, 1}) {
    SCOPED_TRACE(multifill);
    veslop.multifill_flag = multifill;
    veslop_stores.fill_count = multifill ? 2 : 0;
    veslop_stores.fill_passes.clear();
    q.pass_store.cons.clear();
    // Two depths alike in a multiple-fill run, the second's values doubled.
    for (int d = 1; d <= (multifill ? 2 : 1); ++d) {
      const float scale = static_cast<float>(d);
      const auto times = [scale](V v) {
        return V{v.mmin * scale, v.mmax * scale, v.smin * scale, v.smax * scale, v.axial * scale};
      };
      for (int s = 1; s <= 3; ++s) {
        analysed();
        q.cons_cases = {};
        put(q.earth_cases, 2, times(earth[s - 1]));
        put(q.traffic_cases, 5, times(traffic[s - 1]));
        posttogax(s);
      }
      getfromgax();
      if (multifill) posttofills(d);
    }
    vesint.design_type = 4;
    if (multifill) maxilodfills();
    int ok = 0;
    stage_envelope(ok, f, u, 1);
    ASSERT_EQ(ok, 1);
    const float deepest = multifill ? 2.0f : 1.0f;
    // Moment (-4, 2), shear (-2.5, 1.5), the least axial force 1 + 2 = 3
    // (the single unit's), not 1 + 1 = 2 from the merged cases.
    for (int i = 1; i <= NN; ++i) {
      const float p = static_cast<float>(i) * deepest;
      EXPECT_FLOAT_EQ(q.case_moment()(1, i, 15), -4.0f * p) << i;
      EXPECT_FLOAT_EQ(q.case_moment()(2, i, 15), 2.0f * p) << i;
      EXPECT_FLOAT_EQ(q.case_shear()(1, i, 15), -2.5f * p) << i;
      EXPECT_FLOAT_EQ(q.case_shear()(2, i, 15), 1.5f * p) << i;
      EXPECT_FLOAT_EQ(q.cases.axial_least(i, 15), 3.0f * static_cast<float>(i)) << i;
    }
    // The parts: each pass at each depth, and in a multiple-fill run every
    // pass together at each depth, as a run of that depth alone forms it.
    ASSERT_TRUE(q.concurrent.formed);
    const std::size_t per_depth = pass_slots + (multifill ? 1u : 0u);
    ASSERT_EQ(q.concurrent.parts.size(), per_depth * (multifill ? 2u : 1u));
    const float alone[4] = {2, -4, 0, -4};
    for (const ConcurrentPart& part : q.concurrent.parts) {
      SCOPED_TRACE(part.pass);
      if (multifill) EXPECT_TRUE(part.fill == 1 || part.fill == 2);
      else EXPECT_EQ(part.fill, 0);
      const float scale = part.fill == 2 ? 2.0f : 1.0f;
      const PointActions& a = part.at[0];
      if (part.pass == 0) {
        EXPECT_FLOAT_EQ(a.moment_min, -4.0f * scale);
        EXPECT_FLOAT_EQ(a.moment_max, 2.0f * scale);
      } else {
        EXPECT_FLOAT_EQ(a.moment_min, alone[part.pass - 1] * scale);
        EXPECT_FLOAT_EQ(a.moment_max, alone[part.pass - 1] * scale);
      }
    }
  }
  vesint.design_type = 0;
  veslop.multifill_flag = 0;
  veslop_stores.fill_count = 0;
  veslop_stores.fill_passes.clear();
  q.passes_combined = false;
}

TEST_F(Envelopes, SelectionsOfTheChecks) {
  vesint.envelope_set.clear();
  vesint.envelope_set.bending_shear(2) = 1;
  vesint.envelope_set.crack_width(3) = 1;
  vesint.envelope_set.crack_control(4) = 1;
  struct Case {
    int serviceability, kind, n, ticked;
  } table[] = {{0, check_crack_width, 70, 2}, {1, check_crack_width, 30, 3}, {1, check_bending_shear, 30, 4},
               {1, check_crack_control, 30, 4}, {0, check_bending_shear, 70, 2}};
  for (const Case& c : table) {
    vesint.serviceability = c.serviceability;
    int n = 0, ok = 0;
    Array1<int, 70> flags;
    envelope_sel_all_dia(n, ok, flags, c.kind);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(n, c.n);
    for (int m = 1; m <= 70; ++m) EXPECT_EQ(flags(m), m == c.ticked ? 1 : 0);
  }
  // OK stores into the check's selection and the range's most recent one.
  vesint.serviceability = 1;
  Array1<int, 70> ticks;
  ticks(5) = 1;
  store_check_selection(check_fatigue, ticks);
  EXPECT_EQ(vesint.envelope_set.fatigue(5), 1);
  EXPECT_EQ(vesint.envelope_set.recent_service(5), 1);
  EXPECT_EQ(vesint.envelope_set.recent_ultimate(5), 0);
  const EnvelopeSelection sel = selection_of(ticks, 30);
  EXPECT_EQ(sel(75), 1);
  EXPECT_EQ(sel(5), 0);
  vesint.serviceability = 0;
}

}  // namespace
}  // namespace vk
