// Reading the engine's tables back: finding tables, one loading into a unit
// case, the member-end rules at the corners, and the two symmetry routines.
#include <gtest/gtest.h>

#include <sstream>

#include "listing_fixture.hpp"
#include "results/listing_reader.hpp"

namespace {

using vk::test::LoadingTables;
using vk::test::MemberRow;

TEST(Find, StopsAtTheEndOfTheListingWithoutReadingPastIt) {
  std::istringstream in("line\n  NODAL DISTORTIONS\n\nheads\nunits\nrow\n");
  vk::Listing lst(in, "VESKTEMP.OUT");
  EXPECT_EQ(vk::find(lst, 1), 0);
  std::string s;
  ASSERT_TRUE(lst.line(s));
  EXPECT_EQ(s, "row");  // the heading and three lines were passed
  EXPECT_EQ(vk::find(lst, 2), 1);
  EXPECT_EQ(lst.line_number(), 6);
  EXPECT_NE(lst.failure().find("  INTER"), std::string::npos);
}

TEST(Readin, SplitsDisplacementsBySignAndRepeatsNodeOneAfterTheLast) {
  const vk::Frame f = vk::test::crown23();
  LoadingTables t = vk::test::zero_loading(f);
  t.disp[0] = {0.0, 0.004, 0.0};   // zero dx goes to the non-positive entry
  t.disp[4] = {-0.002, -0.001, 0.0};
  t.disp[9] = {0.003, 0.0, 0.0};
  std::istringstream in(vk::test::displacement_table(t) + vk::test::member_table(t));
  vk::Listing lst(in, "VESKTEMP.OUT");
  vk::UnitCase& u = vk::anal.slot(1);
  u.fill(0.0f);
  int eof = 1;
  vk::readin(lst, f, u, eof, 1);
  ASSERT_EQ(eof, 0) << lst.failure();
  EXPECT_EQ(u(1, 1), 0.0f);
  EXPECT_EQ(u(2, 1), 0.0f);
  EXPECT_FLOAT_EQ(u(3, 1), 0.004f);
  EXPECT_FLOAT_EQ(u(2, 5), -0.002f);
  EXPECT_FLOAT_EQ(u(4, 5), -0.001f);
  EXPECT_FLOAT_EQ(u(1, 10), 0.003f);
  EXPECT_EQ(u(3, 10), 0.0f);
  EXPECT_FLOAT_EQ(u(3, 24), 0.004f);  // point n + 1 repeats node 1
}

TEST(Readin, BoxCornersTakeAxialForceFromTheLegsAndMomentFromSlabAndBase) {
  const vk::Frame f = vk::test::box12();
  LoadingTables t = vk::test::zero_loading(f);
  // Top left corner, node 4: leg member 3 ends there, slab member 4 starts.
  t.members[2].nb = 20; t.members[2].vb = 1; t.members[2].mb = 5;
  t.members[3].na = 2;  t.members[3].va = 3; t.members[3].ma = -7;
  // Bottom left corner, node 1: leg member 1 starts, base member 12 ends.
  t.members[0].na = 30; t.members[0].va = 4; t.members[0].ma = 6;
  t.members[11].nb = 9; t.members[11].vb = 2; t.members[11].mb = 8;
  std::istringstream in(vk::test::displacement_table(t) + vk::test::member_table(t));
  vk::Listing lst(in, "VESKTEMP.OUT");
  vk::UnitCase& u = vk::anal.slot(2);
  u.fill(0.0f);
  int eof = 1;
  vk::readin(lst, f, u, eof, 3);
  ASSERT_EQ(eof, 0) << lst.failure();
  EXPECT_EQ(u(9, 4), -20.0f);  // leg's axial force: 20 at its end is tension
  EXPECT_EQ(u(7, 4), 3.0f);   // slab's start shear and moment
  EXPECT_EQ(u(8, 4), 0.0f);
  EXPECT_EQ(u(5, 4), 0.0f);
  EXPECT_EQ(u(6, 4), -7.0f);
  EXPECT_EQ(u(9, 1), 30.0f);  // leg's axial force: 30 at its start is compression
  EXPECT_EQ(u(5, 1), 0.0f);   // base end moment, negated
  EXPECT_EQ(u(6, 1), -8.0f);
  EXPECT_EQ(u(8, 1), -2.0f);
  EXPECT_EQ(u(6, 13), -8.0f);  // the closing member's end also lands on n + 1
  EXPECT_EQ(u(8, 13), -2.0f);
}

TEST(Readin, RefusesANodeNumberOutsideTheModelAndAShortTable) {
  const vk::Frame f = vk::test::crown23();
  LoadingTables t = vk::test::zero_loading(f);
  std::string table = vk::test::displacement_table(t);
  const std::string row5 = "     5";
  table.replace(table.find(row5 + "        0.000000"), 6, "    99");
  std::istringstream in(table + vk::test::member_table(t));
  vk::Listing lst(in, "VESKTEMP.OUT");
  vk::UnitCase& u = vk::anal.slot(1);
  int eof = 0;
  vk::readin(lst, f, u, eof, 1);
  EXPECT_EQ(eof, 1);
  EXPECT_NE(lst.failure().find("node 99"), std::string::npos);

  t.disp.resize(20);  // three rows short: the member heading is not a row
  std::istringstream in2(vk::test::displacement_table(t) + vk::test::member_table(t));
  vk::Listing lst2(in2, "VESKTEMP.OUT");
  vk::readin(lst2, f, u, eof, 1);
  EXPECT_EQ(eof, 1);
  EXPECT_NE(lst2.failure().find("not a row of the displacement table"), std::string::npos);
}

TEST(Mirval, CrownMapsNodeOneOntoTheLastNodeReversingHorizontalValues) {
  const vk::Frame f = vk::test::crown23();
  vk::UnitCase& in = vk::anal.slot(3);
  vk::UnitCase& out = vk::anal.slot(5);
  in.fill(0.0f);
  out.fill(0.0f);
  const float v[9] = {0.002f, 0.0f, 0.0f, -0.001f, 3.0f, -1.0f, 5.0f, 0.0f, 7.0f};
  for (int j = 1; j <= 9; ++j) in(j, 1) = v[j - 1];
  vk::mirval(f, in, out, 1);
  EXPECT_EQ(out(1, 23), 0.0f);
  EXPECT_FLOAT_EQ(out(2, 23), -0.002f);
  EXPECT_FLOAT_EQ(out(4, 23), -0.001f);
  EXPECT_EQ(out(5, 23), 3.0f);
  EXPECT_EQ(out(6, 23), -1.0f);
  EXPECT_EQ(out(7, 23), 0.0f);
  EXPECT_EQ(out(8, 23), -5.0f);
  EXPECT_EQ(out(9, 23), 7.0f);
  EXPECT_EQ(out(9, 1), 0.0f);
}

TEST(Mirval, BoxMapsNodeOneToTheRightFootAndSwapsTheTopCorners) {
  const vk::Frame f = vk::test::box12();
  vk::UnitCase& in = vk::anal.slot(4);
  vk::UnitCase& out = vk::anal.slot(6);
  in.fill(0.0f);
  out.fill(0.0f);
  in(5, 1) = 11.0f;
  in(5, 13) = 11.0f;  // the repeat of node 1
  in(6, 4) = -4.0f;   // top left corner
  in(7, 11) = 2.0f;   // first base node after the right foot
  vk::mirval(f, in, out, 3);
  EXPECT_EQ(out(5, 10), 11.0f);
  EXPECT_EQ(out(6, 7), -4.0f);
  EXPECT_EQ(out(8, 12), -2.0f);
  EXPECT_EQ(out(5, 13), 0.0f);  // point n + 1 of the image is not written
}

TEST(Mirror, MakesTheMomentEnvelopeSymmetricAndKeepsTheLargestSway) {
  const vk::Frame f = vk::test::crown23();
  auto& c = vk::qvdatas.cur_case;
  c.moment.fill(0.0f);
  c.dx.fill(0.0f);
  c.moment(1, 3) = 10.0f; c.moment(2, 3) = -2.0f;
  c.moment(1, 21) = 4.0f; c.moment(2, 21) = -6.0f;
  c.moment(1, 8) = 1.0f;  c.moment(2, 16) = -9.0f;  // slab pair 8 and 16
  c.dx(1, 3) = 0.5f; c.dx(2, 3) = -0.1f;
  c.dx(1, 21) = 0.3f; c.dx(2, 21) = -0.7f;
  vk::mirror(f, 1);
  EXPECT_EQ(c.moment(1, 3), 10.0f);
  EXPECT_EQ(c.moment(1, 21), 10.0f);
  EXPECT_EQ(c.moment(2, 3), -6.0f);
  EXPECT_EQ(c.moment(2, 21), -6.0f);
  EXPECT_EQ(c.moment(1, 16), 1.0f);
  EXPECT_EQ(c.moment(2, 8), -9.0f);
  EXPECT_FLOAT_EQ(c.dx(1, 3), 0.7f);
  EXPECT_FLOAT_EQ(c.dx(2, 3), -0.3f);
  EXPECT_FLOAT_EQ(c.dx(1, 21), 0.3f);
  EXPECT_FLOAT_EQ(c.dx(2, 21), -0.7f);
}

// A vehicle that runs the other way gives the mirror image, whose shear
// has the opposite sign: each of a pair of mirrored points carries the
// larger shear of either sign, so that both design for the same magnitude.
TEST(Mirror, GivesMirroredPointsTheSameShearWithTheSignReversed) {
  const vk::Frame f = vk::test::crown23();
  auto& c = vk::qvdatas.cur_case;
  c.shear.fill(0.0f);
  c.shear(1, 10) = 5.0f;  c.shear(2, 10) = -85.0f;  // slab pair 10 and 14
  c.shear(1, 14) = 66.0f; c.shear(2, 14) = -3.0f;
  c.shear(1, 2) = 20.0f;                            // leg pair 2 and 22
  c.shear(1, 12) = 7.0f;  c.shear(2, 12) = -1.0f;   // mid-span, its own mirror
  vk::mirror(f, 1);
  EXPECT_EQ(c.shear(1, 10), 5.0f);
  EXPECT_EQ(c.shear(2, 10), -85.0f);
  EXPECT_EQ(c.shear(1, 14), 85.0f);
  EXPECT_EQ(c.shear(2, 14), -5.0f);
  EXPECT_EQ(c.shear(1, 2), 20.0f);
  EXPECT_EQ(c.shear(2, 2), 0.0f);
  EXPECT_EQ(c.shear(1, 22), 0.0f);
  EXPECT_EQ(c.shear(2, 22), -20.0f);
  EXPECT_EQ(c.shear(1, 12), 7.0f);
  EXPECT_EQ(c.shear(2, 12), -7.0f);
}

// The crown of the worked examples as the model lays it out (legs 1.3 m to
// the slab's centre line, their centre lines 2.0 m apart, the slab's kept
// nodes at 0.1, 0.2, 1.8 and 1.9 m, free nodes every 0.2667 m between),
// with slab node 10 moved onto a typed location at 0.354 m and node 14
// left at 1.5333 m: the two are not mirror images.
vk::Frame laid_out_crown() {
  vk::Frame f = vk::test::crown23();
  f.x.assign(24, 0.0f);
  f.y.assign(24, 0.0f);
  const float up[] = {0.0f, 0.2625f, 0.525f, 0.7875f, 1.05f, 1.2f, 1.3f};
  const float across[] = {0.0f, 0.1f, 0.2f, 0.354f, 0.73333f, 1.0f, 1.26667f, 1.53333f, 1.8f, 1.9f, 2.0f};
  for (int i = 0; i < 7; ++i) {
    f.y[static_cast<std::size_t>(1 + i)] = up[i];
    f.x[static_cast<std::size_t>(23 - i)] = 2.0f;
    f.y[static_cast<std::size_t>(23 - i)] = up[i];
  }
  for (int i = 0; i < 11; ++i) {
    f.x[static_cast<std::size_t>(7 + i)] = across[i];
    f.y[static_cast<std::size_t>(7 + i)] = 1.3f;
  }
  return f;
}

// Under a loading that leaves the slab unloaded the slab's moment runs
// straight between its nodes, here 2 + x, its shear is constant: the image
// of each slab node is what the slab carries where the node's mirror image
// stands, between the two nodes either side of it.
TEST(Mirval, ANodeTakesTheValuesWhereItsMirrorImageStands) {
  const vk::Frame f = laid_out_crown();
  vk::UnitCase& in = vk::anal.slot(3);
  vk::UnitCase& out = vk::anal.slot(5);
  in.fill(0.0f);
  out.fill(0.0f);
  for (int i = 7; i <= 17; ++i) {
    in(5, i) = 2.0f + f.x[static_cast<std::size_t>(i)];
    in(7, i) = 3.0f;
  }
  vk::mirval(f, in, out, 1);
  for (int i = 8; i <= 16; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(out(5, i), 2.0f + (2.0f - f.x[static_cast<std::size_t>(i)]), 1e-5);
    EXPECT_FLOAT_EQ(out(8, i), -3.0f);
  }
  // Nodes whose images stand on their partners take the partners' values.
  EXPECT_EQ(out(5, 9), in(5, 15));
}

// A case made symmetric: each slab node against the values where its
// mirror image stands (the slab's moment 2 + x, as read).
TEST(Mirror, ANodeAgainstTheValuesWhereItsMirrorImageStands) {
  const vk::Frame f = laid_out_crown();
  auto& c = vk::qvdatas.cur_case;
  c.moment.fill(0.0f);
  c.shear.fill(0.0f);
  c.dx.fill(0.0f);
  c.dy.fill(0.0f);
  for (int i = 7; i <= 17; ++i) c.moment(1, i) = 2.0f + f.x[static_cast<std::size_t>(i)];
  c.shear(1, 10) = c.shear(1, 11) = 4.0f;  // the member from node 10 to 11
  vk::mirror(f, 1);
  EXPECT_NEAR(c.moment(1, 10), 2.0f + (2.0f - 0.354f), 1e-5);  // its image at 1.646 m
  EXPECT_NEAR(c.moment(1, 14), 2.0f + 1.53333f, 1e-5);         // its own: the image at 0.4667 m carries less
  EXPECT_NEAR(c.moment(1, 12), 3.0f, 1e-5);
  // Node 14's image at 0.4667 m lies on the member from node 10 to 11,
  // whose shear it takes, reversed.
  EXPECT_EQ(c.shear(2, 14), -4.0f);
}

// The mirror image of a stored pass (a combined design's external unit at
// the other end of its row): each point reads its values where its mirror
// image stands: its partner where a node stands there, else between the
// two slab nodes either side (node 10 at 0.354 m: its image at 1.646 m,
// between node 14 at 1.5333 and node 15 at 1.8 m).
TEST(Mirror, SourcesOfAPassMirroredWhereTheNodesAreNotMirrorImages) {
  const vk::Frame f = laid_out_crown();
  const std::vector<vk::MirrorSource> from = vk::mirror_sources(f, 1);
  ASSERT_EQ(from.size(), static_cast<std::size_t>(f.nn) + 2);
  EXPECT_EQ(from[9].a, 15);
  EXPECT_EQ(from[9].b, 15);
  EXPECT_EQ(from[10].a, 14);
  EXPECT_EQ(from[10].b, 15);
  EXPECT_NEAR(from[10].w, (1.646f - 1.53333f) / (1.8f - 1.53333f), 1e-4);
  // Node 14's image at 0.4667 m, between node 10 and node 11.
  EXPECT_EQ(from[14].a, 10);
  EXPECT_EQ(from[14].b, 11);
  EXPECT_NEAR(from[14].w, (0.46667f - 0.354f) / (0.73333f - 0.354f), 1e-4);
  // The legs stand as mirror images: partners by the numbering.
  EXPECT_EQ(from[3].a, 21);
  EXPECT_EQ(from[3].w, 0.0f);
}

}  // namespace

namespace {

// A listing read from memory gives the same lines, rows, line numbers and
// failures as the same text read from a stream (line ends as getline splits
// them: CR dropped, no empty line after the last line end).
TEST(ListingInMemory, ReadsLineForLineAsTheStream) {
  const std::string texts[] = {
      "a\r\nb\n",
      "a\nlast without end",
      "\n\n",
      "",
      "   3  1.5  -2.0E-03  4\r\n  7 oops\n",
      "  1   2  1.0  2.0  3.0   4  5.0  6.0  7.0\n  2   3  1.0\n",
  };
  for (const std::string& t : texts) {
    std::istringstream in(t);
    vk::Listing a(in, "X"), b(std::string_view(t), "X");
    for (int k = 0; k < 6; ++k) {
      if (t.find("  1   2") == 0) {
        int m1 = 0, a1 = 0, b1 = 0, m2 = 0, a2 = 0, b2 = 0;
        double va1[3], vb1[3], va2[3], vb2[3];
        EXPECT_EQ(a.read_member_row(m1, a1, va1, b1, vb1), b.read_member_row(m2, a2, va2, b2, vb2)) << t;
        EXPECT_EQ(m1, m2);
      } else if (t.find("   3") == 0) {
        int f1 = 0, f2 = 0;
        double v1[3] = {}, v2[3] = {};
        EXPECT_EQ(a.read_row(f1, v1, 3, "table"), b.read_row(f2, v2, 3, "table")) << t;
        EXPECT_EQ(f1, f2);
        EXPECT_EQ(v1[1], v2[1]);
      } else {
        std::string s1 = "?", s2 = "?";
        const bool more = a.line(s1);
        EXPECT_EQ(more, b.line(s2)) << t;
        if (more) {
          EXPECT_EQ(s1, s2) << t;
        }
      }
      EXPECT_EQ(a.line_number(), b.line_number()) << t;
      EXPECT_EQ(a.failure(), b.failure()) << t;
    }
  }
}

}  // namespace
