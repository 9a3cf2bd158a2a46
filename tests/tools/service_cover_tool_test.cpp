// The crack width, reinforcement stress, fatigue and crack control checks
// look beyond their sections: a service moment at no design section that
// loads the bars of its member's sections over the check's limits is
// named in the closing line, and the design is not shown to pass.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/road_run.hpp"

namespace {

using vk::test::count;
using vk::test::LabelledJob;
using vk::test::Ran;
using vk::test::slurp;

// The number after `before` on the line of `out` that holds `line`.
// Each design section's line of a job's lines, with its node, for `edit`
// to rewrite.
template <typename Edit>
void for_each_section_line(std::vector<std::string>& lines, Edit edit) {
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i] != " Number 0f Design Sections") continue;
    const int n = std::stoi(lines[i + 1]);
    for (int s = 0; s < n && i + 2 + static_cast<std::size_t>(s) < lines.size(); ++s) {
      std::string& line = lines[i + 2 + static_cast<std::size_t>(s)];
      edit(std::stoi(line), line);
    }
  }
}

double said(const std::string& out, const std::string& line, const std::string& before) {
  const std::size_t at = out.find(line);
  EXPECT_NE(at, std::string::npos) << line << "\n" << out;
  if (at == std::string::npos) return 0;
  const std::size_t v = out.find(before, at);
  EXPECT_NE(v, std::string::npos) << before;
  return v == std::string::npos ? 0 : std::stod(out.substr(v + before.size()));
}

// The smallest moment at a node over report.csv's rows.
double hogging_at(const std::string& csv, int node) {
  std::istringstream in(csv);
  for (std::string l; std::getline(in, l);) {
    std::istringstream row(l);
    std::string first;
    if (!std::getline(row, first, ',') || first.empty() || first.find_first_not_of(" 0123456789") != std::string::npos)
      continue;
    if (std::stoi(first) != node) continue;
    std::string m;
    std::getline(row, m, ',');
    return std::stod(m);
  }
  ADD_FAILURE() << "no node " << node;
  return 0;
}

// The default highway crown (2.4 x 1.5 m, 200 mm slab, 150 mm fillets,
// under 1.0 m) with its sections' bars chosen as a designer might from the
// sections alone: 14 N12 on both faces of the legs, and on the slab 16 N12
// inside and 6 N12 outside, since the slab's sections hog little (-7.7
// kNm at the critical section 10).  Every section passes the crack width
// and the reinforcement stress, but the fillet's end, node 9, hogs -17.20
// kNm under the A160 service envelope.  By hand, 6 N12 (110 mm2 each)
// over 1.2 m on the slab's own 200 mm with 30 mm cover: As 550 mm2/m, d
// 164, n 6.2548, p 0.0033537, k 0.184919, j 0.938360, z 0.0846401, so fs
// = 17.203 / 1.2 / 0.0846401 = 169.4 MPa over the 140 allowed; the bars
// 225.6 mm apart, C2 = sqrt(112.8^2 + 36^2) = 118.405 below C3 = 200 - k d
// = 169.673, so w = 3.3 x 118.405 x 169.38 x 169.673 / (200000 x 133.673)
// = 0.4200 mm over 0.25.
TEST(ServiceCoverTool, AFilletEndsHoggingOverTheStressAndCrackLimitsIsNamed) {
  const LabelledJob j("highway", {});
  std::vector<std::string> lines = vk::test::lines_of(j.work());
  for_each_section_line(lines, [](int node, std::string& line) {
    const bool slab = node >= 7 && node <= 17;
    line = " " + std::to_string(node) + (slab ? " 6 12.0 16 12.0" : " 14 12.0 14 12.0");
  });
  j.write(lines);
  const Ran r = j.run({"--design"});
  EXPECT_EQ(r.status, 3) << r.out << r.err;
  EXPECT_EQ(count(r.out, "veskaro-road: crack width: section"), 0) << r.out;
  EXPECT_EQ(count(r.out, "veskaro-road: reinforcement stress: section"), 0) << r.out;
  const std::string stress = "the top slab's steel stress on the outside face, ";
  const std::string width = "the top slab's crack width on the outside face, ";
  EXPECT_EQ(static_cast<int>(said(r.out, stress, " MPa at node ")), 9);
  EXPECT_EQ(static_cast<int>(said(r.out, stress, " with the bars of section ")), 10);
  EXPECT_NEAR(said(r.out, stress, stress), 169.4, 0.05);
  EXPECT_NEAR(said(r.out, stress, " at or over the limit "), 140.0, 1e-9);
  EXPECT_NEAR(said(r.out, width, width), 0.4200, 0.00005);
  EXPECT_NEAR(said(r.out, width, " at or over the limit "), 0.25, 1e-9);
  EXPECT_EQ(r.out.find("all sections pass"), std::string::npos) << r.out;
  // The moment is the service envelope's: the least of envelopes 71-75
  // (the reinforcement stress check's selection) at node 9.
  const double moment = said(r.out, stress, " under ");
  double least = 0;
  for (int e = 1; e <= 5; ++e) {
    ASSERT_EQ(j.run({"--case", "16", "--envelope", std::to_string(e)}).status, 0);
    least = std::min(least, hogging_at(slurp(j.dir / "jobs" / "report.csv"), 9));
  }
  EXPECT_NEAR(moment, least, 0.05);
  EXPECT_NEAR(least, -17.203, 0.001);
  // The reports say it too.
  const std::string reo = slurp(j.dir / "Reo-Stress-Report.txt");
  EXPECT_NE(reo.find(" The top slab's steel stress on the outside face, 169.4 MPa at node 9"), std::string::npos)
      << reo.substr(reo.size() > 600 ? reo.size() - 600 : 0);

  // With 10 N12 outside on the slab node 9 is within both limits (by hand
  // 103.5 MPa and 0.1587 mm), and nothing is said of it.
  for (std::string& line : lines)
    if (line.size() > 14 && line.find(" 6 12.0 16 12.0") != std::string::npos)
      line.replace(line.find(" 6 12.0"), 7, " 10 12.0");
  j.write(lines);
  const Ran again = j.run({"--design"});
  EXPECT_EQ(again.out.find("on the outside face, "), std::string::npos) << again.out;
}

// The outside bars of the default job's design sections `bars` (section
// node to bar count, all N12) set in the job's lines; the rest as they are.
void set_outside_bars(std::vector<std::string>& lines, const std::map<int, int>& bars) {
  for_each_section_line(lines, [&](int node, std::string& line) {
    if (bars.count(node) != 0) line = " " + std::to_string(node) + " " + std::to_string(bars.at(node)) + " 12.0 8 12.0";
  });
}

// The least moment at node 9 of stored service envelope `position`.
double node9_hogging(const LabelledJob& j, int position) {
  EXPECT_EQ(j.run({"--case", "16", "--envelope", std::to_string(position)}).status, 0);
  return hogging_at(slurp(j.dir / "jobs" / "report.csv"), 9);
}

// The default highway crown in fatigue: its envelope (DL+FILL+HEP+A160,
// the seventh service envelope) hogs -15.807 kNm at the fillet's ends,
// nodes 9 and 15, against -6.32 at the slab's sections 10 and 14.  With 10
// N12 outside at sections 10 and 12 and 8 N12 at section 14, node 9 beside
// section 10 holds its 10 N12 (95.0 MPa below) and passes; node 15 beside
// section 14 holds its 8 N12: As 733.33 mm2/m (110 mm2 a bar), d 164, n
// 6.2548, k 0.210190, j 0.929937, z 0.111840, fs = 15.807 / 1.2 /
// 0.111840 = 117.8 MPa over the permitted range 150 x 0.74 = 111.0 MPa.
// With 10 N12 at all three (As 916.67, k 0.231767, j 0.922744, z
// 0.138719: 95.0 MPa) nothing is said.
TEST(ServiceCoverTool, AFilletEndsFatigueStressOverTheRangeIsNamedWithTheBarsBesideIt) {
  const LabelledJob j("highway", {});
  std::vector<std::string> lines = vk::test::lines_of(j.work());
  set_outside_bars(lines, {{10, 10}, {12, 10}, {14, 8}});
  j.write(lines);
  const Ran r = j.run({"--design"});
  EXPECT_EQ(r.status, 3) << r.out << r.err;
  EXPECT_EQ(count(r.out, "veskaro-road: fatigue (steel/concrete stress): section 10"), 0) << r.out;
  const std::string fatigue = "the top slab's fatigue steel stress on the outside face, ";
  EXPECT_EQ(static_cast<int>(said(r.out, fatigue, " MPa at node ")), 15);
  EXPECT_EQ(static_cast<int>(said(r.out, fatigue, " with the bars of section ")), 14);
  EXPECT_NEAR(said(r.out, fatigue, fatigue), 117.8, 0.05);
  EXPECT_NEAR(said(r.out, fatigue, " exceeds the permitted range "), 111.0, 0.05);
  EXPECT_NEAR(said(r.out, fatigue, " under "), -15.8, 1e-9);
  EXPECT_EQ(count(r.out, "fatigue concrete stress"), 0) << r.out;
  EXPECT_NEAR(node9_hogging(j, 7), -15.807, 0.001);
  const std::string report = slurp(j.dir / "Fatigue-Report.txt");
  EXPECT_NE(report.find(" The top slab's fatigue steel stress on the outside face, 117.8 MPa at node 15"),
            std::string::npos);

  set_outside_bars(lines, {{10, 10}, {12, 10}, {14, 10}});
  j.write(lines);
  const Ran again = j.run({"--design"});
  EXPECT_EQ(again.out.find("fatigue steel stress on the"), std::string::npos) << again.out;
}

// Crack control at the fillet's end under 5.0 m of fill: the permanent
// loads' envelope (the sixth) hogs -30.100 kNm at node 9, -5.64 at the
// slab's sections 10 and 14, which hold 5 N12 outside, the bars that lie
// at node 9 beside section 10.  By hand, 5 N12 over 1.2 m on the slab's
// 200 mm: As 458.33 mm2/m, d 164, k 0.170313, j 0.943229, z 0.070899, fs =
// 30.100 / 1.2 / 0.070899 = 353.8 MPa; the bars 282 mm apart, so the
// stress limit is min(max(580 - 114 ln 12, 400 - 0.8 x 282), 0.8 x 500) =
// min(max(296.7, 174.4), 400) = 296.7 MPa, which it exceeds.
TEST(ServiceCoverTool, CrackControlStressAtAFilletEndIsHeldToTheLimitOfTheBarsPutThere) {
  const LabelledJob j("highway", {{"Depth of fill (m)", "5.0"}});
  std::vector<std::string> lines = vk::test::lines_of(j.work());
  set_outside_bars(lines, {{10, 5}, {14, 5}});
  j.write(lines);
  const Ran r = j.run({"--design"});
  EXPECT_EQ(r.status, 3) << r.out << r.err;
  const std::string control = "the top slab's crack control steel stress on the outside face, ";
  EXPECT_EQ(static_cast<int>(said(r.out, control, " MPa at node ")), 9);
  EXPECT_EQ(static_cast<int>(said(r.out, control, " with the bars of section ")), 10);
  EXPECT_NEAR(said(r.out, control, control), 353.8, 0.05);
  EXPECT_NEAR(said(r.out, control, " exceeds the limit "), 296.7, 0.05);
  EXPECT_NEAR(node9_hogging(j, 6), -30.100, 0.001);
  const std::string report = slurp(j.dir / "Crack-Control-Report.txt");
  EXPECT_NE(report.find(" The top slab's crack control steel stress on the outside face, 353.8 MPa at node 9"),
            std::string::npos);
}

// The reinforcement stress check takes every road vehicle without its
// surcharge too (service envelopes 78-82, positions 8-12): the surcharge on
// the legs eases the hogging at their tops.  At the default crown's leg top,
// section 4 (the leg's 175 mm, d 139, 8 N12: As 733.33 mm2/m, k 0.226013,
// j 0.924662, z 0.094254), M1600 without its surcharge hogs more than any
// vehicle with it, and the check's stress is that moment's by hand:
// |M| / 1.2 / 0.094254 (21.075 kNm: 186.3 MPa, where the surcharged
// envelopes alone gave 19.482 kNm and 172.2 MPa, and the fatigue envelope,
// A160 alone, 20.019 kNm and 177.0 MPa).
TEST(ServiceCoverTool, TheReinforcementStressTakesEveryVehicleWithoutItsSurcharge) {
  const LabelledJob j("highway", {});
  const Ran r = j.run({"--design"});
  ASSERT_EQ(r.status, 3) << r.out << r.err;
  auto hogging_4 = [&](int position) {
    EXPECT_EQ(j.run({"--case", "16", "--envelope", std::to_string(position)}).status, 0);
    std::istringstream in(slurp(j.dir / "jobs" / "report.csv"));
    for (std::string l; std::getline(in, l);)
      if (l.rfind(" 4,", 0) == 0) return std::stod(l.substr(3));
    ADD_FAILURE() << "no node 4";
    return 0.0;
  };
  double with = 0, without = 0;
  for (int p : {1, 2, 3, 4, 5}) with = std::min(with, hogging_4(p));
  for (int p : {8, 9, 10, 11, 12}) without = std::min(without, hogging_4(p));
  EXPECT_NEAR(with, -19.482, 0.001);
  EXPECT_NEAR(without, -21.075, 0.001);
  EXPECT_NEAR(hogging_4(8), without, 1e-9);  // M1600
  EXPECT_LT(without, hogging_4(7));          // below the fatigue envelope's A160 alone
  const std::string line = "veskaro-road: reinforcement stress: section 4 fails: outside face steel stress ";
  EXPECT_NEAR(said(r.out, line, line), -without / 1.2 / 0.094254, 0.05);
  EXPECT_NEAR(said(r.out, line, line), 186.3, 0.05);
}

// The concrete in fatigue at the fillet's end: the default crown under 6.0
// m of fill in grade 20 concrete, permitted min(0.45 x 20, 18) = 9.0 MPa.
// The fatigue envelope hogs -36.196 kNm at node 9 (-6.75 at the slab's
// sections).  By hand on 8 N12 (As 733.33 mm2/m, d 164): Ec = 2400^1.5 x
// 0.043 x sqrt(20) = 22610 MPa, n 8.8456, k 0.244474, j 0.918509, z
// 0.110466, fs = 36.196 / 1.2 / 0.110466 = 273.1 MPa, and the concrete
// 2 As fs / (k 1000 d) = 2 x 733.33 x 273.05 / (0.244474 x 164000) = 10.0
// MPa over its 9.0.
TEST(ServiceCoverTool, AFilletEndsFatigueConcreteStressOverItsPermittedValueIsNamed) {
  const LabelledJob j("highway", {{"Depth of fill (m)", "6.0"}, {"Concrete Grade", "20.0"}});
  const Ran r = j.run({"--design"});
  EXPECT_EQ(r.status, 3) << r.out << r.err;
  const std::string steel = "the top slab's fatigue steel stress on the outside face, ";
  const std::string concrete = "the top slab's fatigue concrete stress on the outside face, ";
  EXPECT_NEAR(said(r.out, steel, steel), 273.1, 0.05);
  EXPECT_NEAR(said(r.out, concrete, concrete), 10.0, 0.05);
  EXPECT_EQ(static_cast<int>(said(r.out, concrete, " MPa at node ")), 9);
  EXPECT_NEAR(said(r.out, concrete, " exceeds the permitted value "), 9.0, 1e-9);
  EXPECT_NEAR(node9_hogging(j, 7), -36.196, 0.001);
}

// A node whose moment is smaller than a section's is not thereby checked:
// the default crown with 20 N12 inside at midspan, section 12 (its +29.6
// kNm within the limits there), and the default 8 N12 inside at the
// critical sections 10 and 14.  Node 11, between sections 10 and 12,
// sags +25.4 kNm on the weaker of the two, section 10's 8 N12: As 733.33
// mm2/m, d 164, z 0.111840 (as above), fs = 25.4 / 1.2 / 0.111840 = 189.3
// MPa, over the 140 MPa limit, although section 12 carries more.
TEST(ServiceCoverTool, ASmallerMomentOnTheWeakerBarsBesideItIsNamed) {
  const LabelledJob j("highway", {});
  std::vector<std::string> lines = vk::test::lines_of(j.work());
  for (std::string& line : lines)
    if (line == " 12 8 12.0 8 12.0") line = " 12 8 12.0 20 12.0";
  j.write(lines);
  const Ran r = j.run({"--design"});
  EXPECT_EQ(r.status, 3) << r.out << r.err;
  EXPECT_EQ(r.out.find("reinforcement stress: section 12 fails"), std::string::npos) << r.out;
  const std::string stress = "the top slab's steel stress on the inside face, ";
  ASSERT_NE(r.out.find(stress), std::string::npos) << r.out;
  EXPECT_EQ(static_cast<int>(said(r.out, stress, " MPa at node ")), 11);
  EXPECT_EQ(static_cast<int>(said(r.out, stress, " with the bars of section ")), 10);
  const double moment = said(r.out, stress, " under ");
  EXPECT_NEAR(moment, 25.4, 0.05);
  EXPECT_NEAR(said(r.out, stress, stress), moment / 1.2 / 0.111840, 0.5);
}

// A crown whose fillets are long and shallow (30 mm high, 600 mm wide, 11
// nodes along the slab, under 0.8 m of fill): the slab's node at the leg's
// face, node 8, stands on 200 + 30 = 230 mm, only 30 mm more than the
// slab's own, but hogs -45.26 kNm under the envelope of envelopes, where
// the slab's sections (10, 0.12 m past the fillet's end, the midspan 14
// and 18) only sag.  With the slab's outside bars 5 N12 (the fewest crack
// control's spacing and area allow) and 14 N16 on both faces of the legs,
// every section passes every check, and the run before this rule said
// "all sections pass".  By hand at node 8, d = 230 - 30 - 6 = 194 mm:
// phi Mu = 0.8 x 550 x 500 x 194 x (1 - 0.6 x 275000 / (1200 x 194 x 40))
// = 41.92 kNm, under the 45.26; and under the least service moment of the
// reinforcement stress check's envelopes, -27.3337 kNm (envelope 1),
// As 5 x 110 / 1.2 = 458.333 mm2/m, p 0.00236254, n 6.2548, k 0.157771,
// j 0.947410, j d 0.183798 m: fs = 27.3337 / 1.2 / (458.333e-6 x
// 0.183798) = 270.4 MPa, over the 140 allowed.  The bending check's
// automatic bars then give sections 10 and 18 (whose bars reach nodes 8
// and 20) 6 N12 outside: 0.8 x 660 x 500 x 194 x (1 - 0.6 x 330000 /
// (1200 x 194 x 40)) = 50.13 kNm over the 45.26.
TEST(ServiceCoverTool, ANodeWithinALongShallowFilletIsCheckedOnItsOwnDepth) {
  const LabelledJob j("highway", {{"Height of fillet", "30.0"},
                                  {"Width of fillet", "600.0"},
                                  {"Number of nodes along slab", "11"},
                                  {"Depth of fill (m)", "0.8"}});
  std::vector<std::string> lines = vk::test::lines_of(j.work());
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i] != " Number 0f Design Sections") continue;
    const int n = std::stoi(lines[i + 1]);
    std::vector<std::string> sections{" 9"};
    for (int s : {2, 4, 5, 10, 14, 18, 23, 24, 26}) {
      const bool slab = s >= 9 && s <= 19;
      sections.push_back(" " + std::to_string(s) + (slab ? " 5 12.0 16 16.0" : " 14 16.0 14 16.0"));
    }
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i + 1), lines.begin() + static_cast<std::ptrdiff_t>(i + 2 + n));
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i + 1), sections.begin(), sections.end());
    break;
  }
  j.write(lines);
  const Ran r = j.run({"--design"});
  EXPECT_EQ(r.status, 3) << r.out << r.err;
  EXPECT_EQ(count(r.out, ": section "), 0) << r.out;
  const std::string moment = "no section fails, but the top slab's largest hogging moment, ";
  ASSERT_NE(r.out.find(moment), std::string::npos) << r.out;
  EXPECT_EQ(static_cast<int>(said(r.out, moment, " kNm at node ")), 8);
  EXPECT_NEAR(said(r.out, moment, moment), -45.3, 1e-9);
  EXPECT_NEAR(said(r.out, moment, " and exceeds the "), 41.9, 1e-9);
  const std::string stress = "the top slab's steel stress on the outside face, ";
  EXPECT_EQ(static_cast<int>(said(r.out, stress, " MPa at node ")), 8);
  EXPECT_EQ(static_cast<int>(said(r.out, stress, " with the bars of section ")), 10);
  EXPECT_NEAR(said(r.out, stress, stress), 270.4, 1e-9);
  const std::string bending = slurp(j.dir / "Bending-Report.txt");
  EXPECT_NE(bending.find(" The top slab's largest hogging moment, -45.3 kNm at node 8, lies at no design section"),
            std::string::npos);
  ASSERT_EQ(j.run({"--case", "15", "--envelope", "all"}).status, 0);
  EXPECT_NEAR(hogging_at(slurp(j.dir / "jobs" / "report.csv"), 8), -45.2612, 0.001);
  ASSERT_EQ(j.run({"--case", "16", "--envelope", "1"}).status, 0);
  EXPECT_NEAR(hogging_at(slurp(j.dir / "jobs" / "report.csv"), 8), -27.3337, 0.001);

  const Ran bars = j.run({"--auto-bars", "bending"});
  EXPECT_NE(bars.out.find("(Number 0f Design Sections): 10 5 12.0 16 16.0 -> 10 6 12.0 16 16.0"), std::string::npos)
      << bars.out;
  EXPECT_NE(bars.out.find("(Number 0f Design Sections): 18 5 12.0 16 16.0 -> 18 6 12.0 16 16.0"), std::string::npos);
  EXPECT_NE(bars.out.find("-45.3 kNm at node 8, lies at no design section (largest checked 0.0 at section 10) and is "
                          "covered by the 50.1 kNm"),
            std::string::npos);
}

}  // namespace
