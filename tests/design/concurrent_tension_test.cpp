// Whether the least axial force of the current envelope may be taken as the
// tension that acts with its moment: only where one envelope at one depth on
// one pass's results gave both.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "design/check_sheet.hpp"
#include "design/fatigue.hpp"
#include "records/qvdatas.hpp"

namespace {

vk::ConcurrentPart part(int envelope, int fill, int pass, float moment_max, float axial) {
  vk::ConcurrentPart p;
  p.envelope = envelope;
  p.fill = fill;
  p.pass = pass;
  p.at.resize(1);
  p.at[0].moment_max = moment_max;
  p.at[0].axial = axial;
  return p;
}

class ConcurrentTension : public ::testing::Test {
 protected:
  void SetUp() override {
    held_nodes_ = vk::qvdatas.result_node_count;
    held_ = vk::qvdatas.concurrent;
    vk::qvdatas.result_node_count = 1;
  }
  void TearDown() override {
    vk::qvdatas.result_node_count = held_nodes_;
    vk::qvdatas.concurrent = held_;
    vk::qvdatas.cases.moment(2, 1, vk::envelope_case) = 0.0f;
    vk::qvdatas.cases.axial_least(1, vk::envelope_case) = 0.0f;
  }

 private:
  int held_nodes_ = 0;
  vk::ConcurrentActions held_;
};

// A set of two service envelopes at one depth: envelope 71 gives the
// moment, 30 kNm over the unit's 1.2 m (25 kNm per metre), with a
// compression; envelope 72 a small moment with 72 kN of tension (60 kN per
// metre).  Case 15 holds the set's largest moment and least axial force,
// which are two envelopes' actions: the tension bounds the one that acts
// with the moment from above only, so the concrete's stress under the
// moment may not be eased by it.  Envelope 71 alone, whose compression
// leaves bending alone, gives 7.8286 MPa (f'c 40 MPa, D 200 mm, cover 40
// mm, 10 N16 over 1.2 m: d 152 mm; the hand value of the fatigue
// calculations' own tests); the set gave 7.63 MPa, less than one of its
// envelopes.
TEST_F(ConcurrentTension, OnlyOneEnvelopesOwnTensionActsWithItsMoment) {
  const struct {
    const char* what;
    bool formed;
    std::vector<vk::ConcurrentPart> parts;
    bool with_moment;
  } cases[] = {
      {"one envelope at one depth", true, {part(71, 0, 0, 30, -72)}, true},
      {"two envelopes at one depth", true, {part(71, 0, 0, 30, 12), part(72, 0, 0, 5, -72)}, false},
      {"two envelopes at each of two depths",
       true,
       {part(71, 1, 0, 30, 12), part(72, 1, 0, 5, -72), part(71, 2, 0, 28, 10), part(72, 2, 0, 4, -70)},
       false},
      {"one envelope at two depths", true, {part(71, 1, 0, 30, 12), part(71, 2, 0, 5, -72)}, false},
      {"one envelope on two passes", true, {part(71, 0, 1, 30, 12), part(71, 0, 2, 5, -72)}, false},
      {"a stage (no stored envelope) at one depth", true, {part(0, 0, 0, 30, -72)}, true},
      {"case 15 not the envelope of the parts", false, {part(71, 0, 0, 30, 12), part(72, 0, 0, 5, -72)}, true},
  };
  const float fc = 40, D = 200, db = 16, bpm = 10.0f / 1.2f, cover = 40, nfull = 10;
  const double bending_alone = 7.828636646270752;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    vk::qvdatas.concurrent.formed = c.formed;
    vk::qvdatas.concurrent.parts = c.parts;
    vk::qvdatas.cases.moment(2, 1, vk::envelope_case) = 30.0f;
    vk::qvdatas.cases.axial_least(1, vk::envelope_case) = -72.0f;
    const vk::SectionMoments m = vk::case_moments(1, vk::envelope_case);
    EXPECT_FLOAT_EQ(m.tension, 72.0f);
    EXPECT_EQ(m.tension_with_moments, c.with_moment);
    const vk::CrackedFace r =
        vk::workinggati(fc, m.inside / 1.2f, D, db, bpm, cover, nfull, m.tension / 1.2f, m.tension_with_moments);
    if (c.with_moment)
      EXPECT_LT(r.concrete_stress, bending_alone * 0.99);  // its own tension eases it
    else
      EXPECT_NEAR(r.concrete_stress, bending_alone, 1e-5 * bending_alone);
  }
  // Another point than the parts hold is not paired by them.
  vk::qvdatas.concurrent.formed = true;
  vk::qvdatas.concurrent.parts = {part(71, 0, 0, 30, 12), part(72, 0, 0, 5, -72)};
  vk::qvdatas.result_node_count = 2;
  EXPECT_TRUE(vk::case_tension_with_moments(2, vk::envelope_case));
  EXPECT_TRUE(vk::case_tension_with_moments(1, 3));
}

}  // namespace
