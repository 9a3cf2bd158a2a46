// The constant-strain tetrahedron: rigid bodies, rank and a uniform strain
// as a kernel; a unit cube of six tetrahedra in uniform tension is exact,
// and its weight reaches the supports.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/clock.hpp"
#include "engine/solver/solid_elements.hpp"
#include "engine/zelk.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::engine {
namespace {

TEST(Tetrahedron, RigidBodiesUniformStrainAndVolume) {
  const double x[4] = {0.1, 2.0, 0.4, 0.3}, y[4] = {0.0, 0.3, 1.7, 0.2}, z[4] = {0.2, 0.1, 0.0, 1.4};
  const auto d = k3setd(1000.0, 0.3);
  const Tetrahedron t = k3tetr(x, y, z, d);
  ASSERT_TRUE(t.ok);
  const double ax = x[1] - x[0], ay = y[1] - y[0], az = z[1] - z[0], bx = x[2] - x[0], by = y[2] - y[0],
               bz = z[2] - z[0], cx = x[3] - x[0], cy = y[3] - y[0], cz = z[3] - z[0];
  EXPECT_NEAR(t.volume, (ax * (by * cz - bz * cy) - ay * (bx * cz - bz * cx) + az * (bx * cy - by * cx)) / 6, 1e-14);
  double largest = 0;
  for (double v : t.k) largest = std::max(largest, std::fabs(v));
  for (int state = 0; state < 6; ++state) {
    std::vector<double> u;
    for (int i = 0; i < 4; ++i) {
      double v[3] = {};
      if (state < 3) {
        v[state] = 1;
      } else {
        double w[3] = {};
        w[state - 3] = 1;
        v[0] = w[1] * z[i] - w[2] * y[i], v[1] = w[2] * x[i] - w[0] * z[i], v[2] = w[0] * y[i] - w[1] * x[i];
      }
      u.insert(u.end(), v, v + 3);
    }
    for (int r = 0; r < 12; ++r) {
      double s = 0;
      for (int c = 0; c < 12; ++c) s += t.k[static_cast<std::size_t>(r + 12 * c)] * u[static_cast<std::size_t>(c)];
      EXPECT_NEAR(s, 0.0, 1e-12 * largest) << state << " " << r;
    }
  }
  // u = 0.001 y + 0.002 x, v = 0.003 z, w = 0.004 z: the six strains.
  std::vector<double> u;
  for (int i = 0; i < 4; ++i) u.insert(u.end(), {0.002 * x[i] + 0.001 * y[i], 0.003 * z[i], 0.004 * z[i]});
  const double want[6] = {0.002, 0.0, 0.004, 0.001, 0.003, 0.0};
  for (int r = 0; r < 6; ++r) {
    double s = 0;
    for (int c = 0; c < 12; ++c) s += t.b[static_cast<std::size_t>(r + 6 * c)] * u[static_cast<std::size_t>(c)];
    EXPECT_NEAR(s, want[r], 1e-14) << r;
  }
  // Four points in a plane have no volume.
  const double flat[4] = {0, 0, 0, 0};
  EXPECT_FALSE(k3tetr(x, y, flat, d).ok);
}

class SolidDeck : public ::testing::Test {
 protected:
  vk::test::TempDir dir;
  void SetUp() override {
    dir.write_system_file();
    vk::set_clock([] { return vk::ClockTime{2026, 12, 14, 10, 15, 0}; });
  }
  void TearDown() override { vk::set_clock({}); }
  std::string run(const std::string& deck) {
    dir.write("kind4/PARAMS", "INPUT = VESKTEMP.ZEL\nOUTPUT = VESKTEMP.OUT\n");
    dir.write("kind4/VESKTEMP.ZEL", deck);
    const ZelkOutcome out = vk::zelk();
    EXPECT_TRUE(out.normal) << out.stop_text;
    return dir.read("kind4/VESKTEMP.OUT");
  }
  static std::map<int, std::vector<double>> table(const std::string& listing, const std::string& heading) {
    std::map<int, std::vector<double>> rows;
    const std::size_t at = listing.find(heading);
    if (at == std::string::npos) return rows;
    std::istringstream in(listing.substr(at));
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
      std::istringstream ls(line);
      int n = 0;
      double v = 0;
      std::vector<double> values;
      if (!(ls >> n)) {
        if (!rows.empty()) break;
        continue;
      }
      while (ls >> v) values.push_back(v);
      if (!values.empty()) rows[n] = values;
    }
    return rows;
  }
};

// Node i + 1 at the corner (bit 0, bit 1, bit 2) of the unit cube; six
// tetrahedra around the diagonal from node 1 to node 8, some given in the
// mirror order (the input turns them).
std::string cube(const std::string& loading) {
  std::ostringstream d;
  d << " HEADING - CUBE OF TETRAHEDRA\n TYPE THREE DIMENSIONAL\n UNITS FORCE KN LENGTH M\n NUMBER OF NODES 8\n"
       " NUMBER OF ELEMENTS 6\n PRINTER PAGE EJECT SUPPRESSED\n PRINTER PLOT SUPPRESSED\n NUMBER OF LOADINGS 1\n"
       " NODE COORDINATES\n";
  for (int i = 0; i < 8; ++i) d << "   " << i + 1 << " " << (i & 1) << " " << ((i >> 1) & 1) << " " << ((i >> 2) & 1) << "\n";
  d << " SUPPORTS\n   1 XS YS ZS\n   3 XS ZS\n   5 XS YS\n   7 XS\n"
       " ELEMENT INCIDENCES\n"
       "   1 1 2 4 8 TETR E 1000.0 U 0.25 BFZ -24.0\n   2 1 6 2 8\n   3 1 4 3 8\n   4 1 3 7 8\n   5 1 5 6 8\n   6 1 7 5 8\n"
    << loading << " SOLVE\n FINISH\n";
  return d.str();
}

TEST_F(SolidDeck, CubeOfTetrahedraInTensionIsExact) {
  // A stress of 6 on the face x = 1: its triangles (2 4 8) and (2 6 8)
  // give each corner a third of their areas.
  const std::string listing = run(cube(" LOADING 1 TENSION\n NODAL LOADS\n   2 FORCE X 2.0\n   4 FORCE X 1.0\n"
                                       "   6 FORCE X 1.0\n   8 FORCE X 2.0\n"));
  const auto u = table(listing, "NODAL DISTORTIONS");
  ASSERT_EQ(u.size(), 8u) << listing;
  for (int i = 0; i < 8; ++i) {
    const double x = i & 1, y = (i >> 1) & 1, z = (i >> 2) & 1;
    EXPECT_NEAR(u.at(i + 1)[0], 6.0 * x / 1000.0, 1e-6) << i + 1;
    EXPECT_NEAR(u.at(i + 1)[1], -0.25 * 6.0 * y / 1000.0, 1e-6) << i + 1;
    EXPECT_NEAR(u.at(i + 1)[2], -0.25 * 6.0 * z / 1000.0, 1e-6) << i + 1;
  }
  EXPECT_NE(listing.find("TOTAL VOLUME FOR ELEMENTS = 0.100000E+01"), std::string::npos) << listing;
}

TEST_F(SolidDeck, WeightReachesTheSupports) {
  const std::string listing = run(cube(" LOADING 1 WEIGHT\n BODY FORCES INCLUDED\n"));
  double z = 0;
  for (const auto& [n, v] : table(listing, "REACTIONS AT SUPPORTS")) z += v[2];
  EXPECT_NEAR(z, 24.0, 1e-4) << listing;
}

}  // namespace
}  // namespace vk::engine
