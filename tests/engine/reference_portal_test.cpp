// The worked portal frame of docs/CARDS.md, run as the page prints it,
// against the hand results the page derives: the pinned-base portal's
// thrust under a beam load, the antisymmetric sway under an eaves load by
// virtual work, and the combination as the factored sum.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/replace_file.hpp"
#include "engine/zelk.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::engine {
namespace {

// The first ```text block after `heading` in the page.
std::string deck_of_page(const std::string& page, const std::string& heading) {
  const std::size_t at = page.find(heading);
  if (at == std::string::npos) return {};
  const std::size_t open = page.find("```text\n", at);
  if (open == std::string::npos) return {};
  const std::size_t from = open + 8;
  const std::size_t close = page.find("```", from);
  return close == std::string::npos ? std::string() : page.substr(from, close - from);
}

// The rows of every table of the listing, by the case printed above it
// ("LOADING 1", "COMBINATION 3") and the table ("DISTORTIONS", "MEMBER
// FORCES", "REACTIONS"), each row the numbers on its line ("SUM" as row 0).
using Rows = std::map<int, std::vector<double>>;
std::map<std::string, std::map<std::string, Rows>> tables(const std::string& listing) {
  std::map<std::string, std::map<std::string, Rows>> out;
  std::istringstream in(listing);
  std::string line, case_name, table;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string first, second;
    words >> first >> second;
    if ((first == "LOADING" || first == "COMBINATION") && line.rfind("   ", 0) == 0) {
      case_name = first + " " + second;
      table.clear();
      continue;
    }
    if (line.find("NODAL DISTORTIONS") != std::string::npos) table = "DISTORTIONS";
    else if (line.find("INTERNAL MEMBER FORCES AT ENDS") != std::string::npos) table = "MEMBER FORCES";
    else if (line.find("REACTIONS AT SUPPORTS") != std::string::npos) table = "REACTIONS";
    if (table.empty() || case_name.empty()) continue;
    std::istringstream row(line);
    int id = 0;
    if (line.rfind("   SUM", 0) == 0) {
      row >> first;
    } else if (!(row >> id)) {
      continue;
    }
    std::vector<double> v;
    for (double d; row >> d;) v.push_back(d);
    if (!v.empty()) out[case_name][table][id] = v;
  }
  return out;
}

TEST(ReferencePortal, TheWorkedPortalFrameMatchesItsHandResults) {
  std::string page;
  ASSERT_TRUE(read_whole_file(std::string(VK_SOURCE_DIR) + "/docs/CARDS.md", page));
  const std::string deck = deck_of_page(page, "## A worked portal frame");
  ASSERT_NE(deck.find(" HEADING PORTAL FRAME"), std::string::npos) << deck;

  test::TempDir dir;
  dir.write_system_file();
  dir.write("kind4/PARAMS", "INPUT = PORTAL.ZEL\nOUTPUT = PORTAL.OUT\n");
  dir.write("kind4/PORTAL.ZEL", deck);
  const ZelkOutcome run = vk::zelk();
  ASSERT_TRUE(run.normal) << run.reason;
  const std::string listing = dir.read("kind4/PORTAL.OUT");
  auto t = tables(listing);

  // The frame and its loads, as the page gives them.
  const double h = 4.0, L = 6.0, w = 10.0, P = 12.0, E = 2.0e8, I = 0.001;
  const double k = (I * h) / (I * L);
  const double H = w * L * L / (4.0 * h * (2.0 * k + 3.0));  // thrust, axial shortening neglected
  const double sway = P * h * h / (12.0 * E) * (2.0 * h / I + L / I);

  // Loading 1: thrust inwards at both feet, wL/2 up at each; the beam's
  // end moments the hogging corner moments H h.  The engine includes the
  // beam's axial shortening: H within 1e-4 of the hand value.
  Rows& r1 = t["LOADING 1"]["REACTIONS"];
  ASSERT_EQ(r1.size(), 3u) << listing;
  EXPECT_NEAR(r1[1][0], H, 1e-4 * H);
  EXPECT_NEAR(r1[4][0], -H, 1e-4 * H);
  EXPECT_NEAR(r1[1][1], w * L / 2, 1e-4);
  EXPECT_NEAR(r1[4][1], w * L / 2, 1e-4);
  EXPECT_NEAR(r1[0][0], 0.0, 1e-4);
  EXPECT_NEAR(r1[0][1], w * L, 1e-4);
  const std::vector<double>& beam = t["LOADING 1"]["MEMBER FORCES"][2];
  ASSERT_EQ(beam.size(), 8u) << listing;  // node A, axial, shear, moment, node B, ...
  EXPECT_NEAR(beam[1], H, 1e-4 * H);               // the beam carries the thrust in compression
  EXPECT_NEAR(beam[2], w * L / 2, 1e-4);           // shear at the start
  EXPECT_NEAR(beam[3], H * h, 1e-4 * H * h);       // hogging: anticlockwise on the start
  EXPECT_NEAR(beam[7], -H * h, 1e-4 * H * h);      // and clockwise on the end
  const std::vector<double>& column = t["LOADING 1"]["MEMBER FORCES"][1];
  ASSERT_EQ(column.size(), 8u);
  EXPECT_NEAR(column[1], w * L / 2, 1e-4);  // compression: positive at the foot
  EXPECT_NEAR(column[5], -w * L / 2, 1e-4);

  // Loading 2: by moments about a foot, -Ph/L and +Ph/L; P/2 at each foot
  // by antisymmetry (the beam's shortening shifts it by 3 in 10 000); the
  // eaves sway by virtual work.
  Rows& r2 = t["LOADING 2"]["REACTIONS"];
  ASSERT_EQ(r2.size(), 3u) << listing;
  EXPECT_NEAR(r2[1][1], -P * h / L, 1e-4);
  EXPECT_NEAR(r2[4][1], P * h / L, 1e-4);
  EXPECT_NEAR(r2[1][0], -P / 2, 1e-3);
  EXPECT_NEAR(r2[4][0], -P / 2, 1e-3);
  EXPECT_NEAR(r2[0][0], -P, 1e-4);
  EXPECT_NEAR(r2[0][1], 0.0, 1e-4);
  const Rows& d2 = t["LOADING 2"]["DISTORTIONS"];
  ASSERT_EQ(d2.count(2), 1u) << listing;
  EXPECT_NEAR(d2.at(2)[0], sway, 2e-6);
  EXPECT_NEAR(d2.at(3)[0], sway, 2e-6);

  // Combination 3: 1.2 times loading 1 plus 1.5 times loading 2.
  Rows& r3 = t["COMBINATION 3"]["REACTIONS"];
  ASSERT_EQ(r3.size(), 3u) << listing;
  for (int node : {0, 1, 4})
    for (std::size_t c = 0; c < 2; ++c)
      EXPECT_NEAR(r3[node][c], 1.2 * r1[node][c] + 1.5 * r2[node][c], 2e-4) << node << " " << c;
  EXPECT_NEAR(r3[0][0], -1.5 * P, 1e-4);
  EXPECT_NEAR(r3[0][1], 1.2 * w * L, 1e-4);
}

}  // namespace
}  // namespace vk::engine
