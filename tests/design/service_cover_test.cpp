// The rule each service sheet holds a value at no design section to, and
// the words the closing line gives it.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "design/sections.hpp"
#include "design/moment_cover.hpp"
#include "design/service_cover.hpp"
#include "design/shear_cover.hpp"

namespace vk {
namespace {

// Crack width and reinforcement stress fail at their limit, as their sheets
// mark a value equal to it; the fatigue stresses and crack control's
// stress only past it, as theirs do.  A range of zero cycles is infinite.
TEST(ServiceCover, EachValueFailsByItsSheetsRule) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    int kind;
    float value, limit;
    bool exceeds;
  };
  const Case cases[] = {
      {crack_width_value, 0.25f, 0.25f, true},       {crack_width_value, 0.2499f, 0.25f, false},
      {steel_stress_value, 140.0f, 140.0f, true},    {fatigue_steel_value, 111.0f, 111.0f, false},
      {fatigue_steel_value, 111.1f, 111.0f, true},   {fatigue_steel_value, 999.0f, inf, false},
      {fatigue_concrete_value, 18.0f, 18.0f, false}, {fatigue_concrete_value, 18.01f, 18.0f, true},
      {crack_control_value, 296.7f, 296.7f, false},  {crack_control_value, 296.8f, 296.7f, true},
  };
  for (const Case& c : cases) {
    UncoveredService u;
    u.kind = c.kind;
    u.value = c.value;
    u.limit = c.limit;
    EXPECT_EQ(u.exceeds(), c.exceeds) << c.kind << " " << c.value << " " << c.limit;
  }
}

TEST(ServiceCover, TheLineNamesTheValueItsLimitAndTheBars) {
  UncoveredService u{"the top slab", 9, outside_face, fatigue_steel_value, -15.807f, 114.66f, 14, 111.0f};
  EXPECT_EQ(uncovered_service_line(u),
            "the top slab's fatigue steel stress on the outside face, 114.7 MPa at node 9 under -15.8 kNm, lies at no "
            "design section and exceeds the permitted range 111.0 MPa with the bars of section 14: the design is not "
            "shown to pass; add a design section at node 9 (Section > Select sections for design)");
  u.kind = fatigue_concrete_value;
  u.value = 18.5f;
  u.limit = 18.0f;
  EXPECT_NE(uncovered_service_line(u).find("fatigue concrete stress on the outside face, 18.5 MPa at node 9"),
            std::string::npos);
  EXPECT_NE(uncovered_service_line(u).find("exceeds the permitted value 18.0 MPa"), std::string::npos);
  u = UncoveredService{"the left leg", 3, inside_face, crack_control_value, 12.25f, 344.36f, 2, 296.72f};
  EXPECT_NE(uncovered_service_line(u).find("the left leg's crack control steel stress on the inside face, 344.4 MPa at "
                                           "node 3 under +12.3 kNm, lies at no design section and exceeds the limit "
                                           "296.7 MPa with the bars of section 2"),
            std::string::npos);
}

// A value named at a node as exceeding its limit never prints as the limit
// itself: both go to as many more decimals as tell them apart; a value
// held "at or over" its limit (the steel stress, the crack width) keeps
// its digits.
TEST(ServiceCover, AValueJustOverItsLimitPrintsApartFromIt) {
  UncoveredService fatigue{"the top slab", 9, outside_face, fatigue_steel_value, -15.8f, 111.03f, 10, 111.0f};
  EXPECT_NE(uncovered_service_line(fatigue).find(", 111.03 MPa at node 9 under -15.8 kNm, lies at no design section "
                                                 "and exceeds the permitted range 111.00 MPa"),
            std::string::npos)
      << uncovered_service_line(fatigue);
  UncoveredService stress{"the top slab", 9, outside_face, steel_stress_value, -17.2f, 140.0f, 10, 140.0f};
  EXPECT_NE(uncovered_service_line(stress).find(", 140.0 MPa at node 9 under -17.2 kNm, lies at no design section and "
                                                "is at or over the limit 140.0 MPa"),
            std::string::npos)
      << uncovered_service_line(stress);
  const UncoveredShear shear{"the top slab", 11, 107.13f, 107.1f};
  EXPECT_NE(uncovered_shear_line(shear).find("shear, 107.13 kN at node 11, lies at no design section and exceeds the "
                                             "107.10 kN"),
            std::string::npos)
      << uncovered_shear_line(shear);
  UncoveredMoment moment{"the top slab", 8, false, -45.3277f, 10, 0.0f, 45.3f};
  EXPECT_NE(uncovered_moment_line(moment).find("hogging moment, -45.33 kNm at node 8, lies at no design section "
                                               "(largest checked 0.0 at section 10) and exceeds the 45.30 kNm"),
            std::string::npos)
      << uncovered_moment_line(moment);
  moment.capacity = 41.9f;
  EXPECT_NE(uncovered_moment_line(moment).find("-45.3 kNm at node 8"), std::string::npos) << uncovered_moment_line(moment);
}

}  // namespace
}  // namespace vk
