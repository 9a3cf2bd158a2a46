// Units unlike the default jobs, from the job to the verdict, through
// veskaro-road: a crown on a base slab under rail and deep fill, a
// pin-jointed box under three highway lanes spread by Boussinesq, a small
// box on many nodes under M1600 and S1600.  For each: the sections the
// verdict names as failing are those whose reported actions reach their
// reported capacities and limits, and mirrored sections report alike; for
// the crown on a base slab, whose base is pulled by the legs' feet, the
// bending capacity and the cracked section under that tension are worked
// by hand from the section, its bars and the actions the report gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/process.hpp"
#include "tests/support/report_csv_file.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/tools/road_run.hpp"

namespace {

namespace fs = std::filesystem;
using vk::test::all_after;
using vk::test::block;
using vk::test::road;
using vk::test::Ran;
using vk::test::slurp;

struct Unit {
  const char* name;
  const char* project;
  std::map<std::string, std::string> values;  // label -> value
  std::vector<int> sections;                  // all with the same bars on both faces
  const char* bars;                           // "count diameter"
  std::vector<std::pair<int, int>> mirrored;  // section pairs mirrored about the unit's axis
};

// A job laid out from the default of its project type, its values and
// design sections set.
struct Job {
  vk::test::LabelledJob job;
  fs::path dir = job.dir;
  explicit Job(const Unit& u) : job(u.project, u.values) {
    std::vector<std::string> lines = vk::test::lines_of(job.work());
    std::size_t head = 0;
    while (head < lines.size() && lines[head] != " Number 0f Design Sections") ++head;
    EXPECT_LT(head + 1, lines.size());
    if (head + 1 >= lines.size()) return;
    const std::size_t held = static_cast<std::size_t>(std::atoi(lines[head + 1].c_str()));
    std::vector<std::string> rows;
    std::string bars = u.bars;
    for (int s : u.sections) rows.push_back(" " + std::to_string(s) + " " + bars + " " + bars);
    lines[head + 1] = " " + std::to_string(u.sections.size());
    lines.erase(lines.begin() + static_cast<long>(head + 2), lines.begin() + static_cast<long>(head + 2 + held));
    lines.insert(lines.begin() + static_cast<long>(head + 2), rows.begin(), rows.end());
    job.write(lines);
  }
  std::string report(const char* name) const { return slurp(dir / name); }
};

// The sections a check's verdict lines name as failing.
std::set<int> named(const std::string& out, const std::string& check) {
  std::set<int> s;
  const std::string head = "veskaro-road: " + check + ": section ";
  for (std::size_t at = out.find(head); at != std::string::npos; at = out.find(head, at + 1))
    s.insert(std::atoi(out.c_str() + at + head.size()));
  return s;
}

// Sections whose report holds a value at or over `limit` after `label`.
std::set<int> over(const std::string& report, const std::vector<int>& sections, const std::string& label,
                   double limit) {
  std::set<int> s;
  for (int n : sections)
    for (double v : all_after(block(report, n), label))
      if (v >= limit) s.insert(n);
  return s;
}

const std::vector<Unit>& units() {
  static const std::vector<Unit> u{
      {"crown on a base slab, rail, 2.5 m of fill",
       "railway",
       {{"Type of unit (1=CROWN", "2"},
        {"Alternate unit flag", "1"},
        {"Veskaro height (base-u/s) m", "1.5"},
        {"Width  (inside of legs)   m", "3.0"},
        {"Depth of fill (m)", "2.5"}},
       {1, 2, 3, 4, 5, 6, 10, 12, 14, 18, 19, 20, 21, 22, 23, 24, 27, 31, 35, 38},
       "10 16",
       {{1, 23}, {2, 22}, {3, 21}, {4, 20}, {5, 19}, {6, 18}, {10, 14}, {24, 38}, {27, 35}}},
      {"pin-jointed box 3.0 x 2.4 m, three lanes, Boussinesq",
       "highway",
       {{"Type of unit (1=CROWN", "4"},
        {"Veskaro height (base-u/s) m", "2.4"},
        {"Width  (inside of legs)   m", "3.0"},
        {"Depth of fill (m)", "0.6"},
        {"Number of design lanes", "3"},
        {"Type of LL distrn (1=CODE 2=BOUSSINESQ)", "2"}},
       {1, 2, 3, 4, 6, 7, 8, 9, 10, 12, 13, 14, 15},
       "10 16",
       {{1, 15}, {2, 14}, {3, 13}, {4, 12}, {6, 10}, {7, 9}}},
      {"box 1.2 x 0.6 m on many nodes, 0.3 m of fill",
       "highway",
       {{"Type of unit (1=CROWN", "3"},
        {"Veskaro height (base-u/s) m", "0.6"},
        {"Width  (inside of legs)   m", "1.2"},
        {"Depth of fill (m)", "0.3"},
        {"Number of nodes along base", "25"},
        {"Number of nodes along legs", "9"},
        {"Number of nodes along slab", "13"}},
       {3, 7, 8, 11, 15, 17, 21, 25, 27, 31, 34, 35, 39, 43, 47, 48, 55, 62, 63, 67},
       "8 12",
       {{3, 39}, {7, 35}, {8, 34}, {11, 31}, {15, 27}, {17, 25}, {43, 67}, {47, 63}, {48, 62}}},
  };
  return u;
}

// What every check's verdict says against the numbers of its own report,
// and mirrored sections against each other, for each unit.
TEST(UntunedUnitsTool, TheVerdictNamesTheSectionsItsReportsShowFailingAndMirrorsAgree) {
  std::size_t failing = 0;  // the comparisons below are not all between empty sets
  for (const Unit& u : units()) {
    SCOPED_TRACE(u.name);
    const Job j(u);
    const Ran r = road({j.dir.string(), "--design"});
    ASSERT_TRUE(r.status == 0 || r.status == 3) << r.out << r.err;
    EXPECT_EQ(r.out.find("no bars"), std::string::npos) << r.out;

    const std::string bending = j.report("Bending-Report.txt");
    std::set<int> bend;
    for (int n : u.sections) {
      const std::string b = block(bending, n);
      const std::vector<double> out_m = all_after(b, " Outside reinforcement, Moment = ");
      const std::vector<double> in_m = all_after(b, " Inside reinforcement   Moment = ");
      const std::vector<double> caps = all_after(b, " Factored capac.= ");
      ASSERT_EQ(out_m.size(), 1u) << n;
      ASSERT_EQ(in_m.size(), 1u) << n;
      ASSERT_EQ(caps.size(), 2u) << n;
      if ((out_m[0] != 0.0 && std::abs(out_m[0]) >= caps[0]) || (in_m[0] != 0.0 && std::abs(in_m[0]) >= caps[1]))
        bend.insert(n);
    }
    EXPECT_EQ(named(r.out, "bending"), bend);
    EXPECT_EQ(named(r.out, "crack width"),
              over(j.report("Crack-Width-Report.txt"), u.sections, "3.3*c*s*(D-kd)/(Es*(D-kD)= ", 0.25));
    EXPECT_EQ(named(r.out, "reinforcement stress"),
              over(j.report("Reo-Stress-Report.txt"), u.sections, "Calculated steel stress= ", 140.0));
    const std::string shear = j.report("Shear-Report.txt");
    std::set<int> shr;
    for (int n : u.sections) {
      const std::string b = block(shear, n);
      const std::vector<double> v = all_after(b, " Design Shear = ");
      const std::vector<double> c = all_after(b, " Capacity = phi*vuc*w*d (kN) = ");
      ASSERT_EQ(v.size(), 1u) << n;
      ASSERT_EQ(c.size(), 1u) << n;
      if (v[0] > c[0]) shr.insert(n);
    }
    EXPECT_EQ(named(r.out, "shear"), shr);
    failing += bend.size() + shr.size();

    for (const char* file :
         {"Bending-Report.txt", "Shear-Report.txt", "Crack-Width-Report.txt", "Reo-Stress-Report.txt"}) {
      const std::string rep = j.report(file);
      for (const auto& [a, b] : u.mirrored) {
        // The last section's block runs to the end of the file; compare the
        // lines both blocks hold.
        const std::vector<std::string> la = vk::test::lines_of(block(rep, a)), lb = vk::test::lines_of(block(rep, b));
        const std::size_t n = std::min(la.size(), lb.size());
        ASSERT_GT(n, 5u) << file << " " << a << "/" << b;
        for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(la[i], lb[i]) << file << " sections " << a << " and " << b;
      }
    }
  }
  EXPECT_GT(failing, 0u);
}

// The base of the crown on a base slab at midspan (section 31, 150 mm
// thick, 10 N16 a face over 1.2 m, cover 30, f'c 40, fsy 500): the legs'
// feet pull it, and both the ultimate capacity and the service cracked
// section take that tension at mid-depth.  Worked by hand: the capacity as
// C (d - 0.6 C / (b f'c)) + N (d - D/2) with C = As fsy - N, the lesser of
// that and bending alone; the cracked section from equilibrium and strain
// compatibility (bisection on the neutral axis), the crack width by the
// formula of the report.
TEST(UntunedUnitsTool, TheCrownOnABaseSlabsPulledBaseWorkedByHand) {
  const Unit& u = units()[0];
  const Job j(u);
  const Ran r = road({j.dir.string(), "--design"});
  ASSERT_EQ(r.status, 3) << r.out << r.err;
  const double b = 1200.0, fc = 40.0, fsy = 500.0, D = 150.0, d = 112.0, As = 2000.0;

  const std::string bend = block(j.report("Bending-Report.txt"), 31);
  const std::vector<double> n_ult = all_after(bend, " Axial tension per unit width = ");
  ASSERT_EQ(n_ult.size(), 1u) << bend;
  ASSERT_GT(n_ult[0], 1.0);
  const double N = n_ult[0] * 1.2 * 1000.0;  // N over the unit's length
  const double alone = As * fsy * d * (1.0 - 0.6 * As * fsy / (b * d * fc)) * 1e-6;
  const double C = As * fsy - N;
  const double pulled = (C * (d - 0.6 * C / (b * fc)) + N * (d - D / 2.0)) * 1e-6;
  EXPECT_NEAR(alone, 99.5, 0.05);
  EXPECT_LT(pulled, alone);
  const std::vector<double> caps = all_after(bend, " Capacity       = ");
  ASSERT_EQ(caps.size(), 2u) << bend;  // the outside face's, then the inside face's (bending alone is labelled apart)
  EXPECT_NEAR(caps.back(), pulled, 1e-4 * pulled);
  const std::vector<double> factored = all_after(bend, " Factored capac.= ");
  ASSERT_EQ(factored.size(), 2u);
  EXPECT_NEAR(factored[1], 0.8 * pulled, 1e-4 * pulled);
  EXPECT_NE(r.out.find("bending: section 31 fails"), std::string::npos);

  // The service tension and moment per metre of the inside face.
  const std::string crack = block(j.report("Crack-Width-Report.txt"), 31);
  const std::size_t inside = crack.find(" Inside reinforcement, Moment = ");
  ASSERT_NE(inside, std::string::npos) << crack;
  const std::string face = crack.substr(inside);
  const double m = all_after(face, " Moment per unit width = ").at(0) * 1e6;  // Nmm per m
  const double t = all_after(face, " Axial tension per unit width = ").at(0) * 1e3;  // N per m
  ASSERT_GT(t, 1.0);
  const double as = 10.0 * 200.0 / 1.2;  // mm2 per m
  const double ec = 0.043 * std::sqrt(fc * 1.3824e10), n = 200000.0 / ec;
  // C (d - kd/3) = m - t (d - D/2), T = C + t, T = As n fc (d - kd) / kd, C = fc kd / 2 per mm.
  auto unbalance = [&](double kd) {
    const double c = (m - t * (d - D / 2.0)) / (d - kd / 3.0);
    const double top = 2.0 * c / (1000.0 * kd);
    return as * n * top * (d - kd) / kd - c - t;
  };
  double lo = 1.0, hi = d - 1.0;
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    (unbalance(lo) * unbalance(mid) <= 0.0 ? hi : lo) = mid;
  }
  const double kd = 0.5 * (lo + hi);
  const double fs = ((m - t * (d - D / 2.0)) / (d - kd / 3.0) + t) / as;
  const double s = (1200.0 - 60.0 - 16.0) / 9.0, c1 = 38.0, c2 = std::sqrt(s * s / 4.0 + c1 * c1), c3 = D - kd;
  const double width = 3.3 * std::min(c2, c3) * fs * c3 / (200000.0 * (d - kd));
  EXPECT_NEAR(all_after(face, " Calculated steel stress= ").at(0), fs, 1e-4 * fs);
  EXPECT_NEAR(all_after(face, " k                      = ").at(0), kd / d, 1e-4);
  EXPECT_NEAR(all_after(face, "3.3*c*s*(D-kd)/(Es*(D-kD)= ").at(0), width, 1e-4 * width);
  // Without the tension the same moment stresses the bars less.
  const double p = as / (1000.0 * d), k0 = std::sqrt(p * n * p * n + 2.0 * p * n) - p * n;
  EXPECT_LT(m / (as * (1.0 - k0 / 3.0) * d), fs);
}

// A box 3.0 x 1.8 m from the starting highway job, its slab 250 mm thick
// with the job's 150 mm fillets, under 0.5 m of fill, T44 in two lanes:
// the sagging at node 14, the critical section 0.47 m from the leg's
// centre line, against T44's patches swept through the engine (influence
// lines of the frame the deck writes, at 5 mm along the slab, the vehicle
// in 1 cm steps both ways): 13.083 kNm at most.  Held fixed as a prismatic
// span whatever its fillets, the slab's search placed T44 where the frame
// gives 12.554 kNm there (4.0 % short); the span as the slab's members
// give it finds the peak.
TEST(UntunedUnitsTool, ABoxWithFilletsTakesItsVehiclesWorstSaggingBesideTheFillet) {
  const Unit box{"box 3.0 x 1.8 m, fillets, two lanes of T44",
                 "highway",
                 {{"Type of unit (1=CROWN", "3"},
                  {"Veskaro height (base-u/s) m", "1.8"},
                  {"Width  (inside of legs)   m", "3.0"},
                  {"Thickness of top slab", "250.0"},
                  {"Thickns of dropin", "250.0"},
                  {"Thickness of leg", "200.0"},
                  {"Width at bottom of leg", "200.0"},
                  {"Width at top of leg", "200.0"},
                  {"Number of nodes along slab", "11"},
                  {"Number of nodes along legs", "7"},
                  {"Number of nodes along base", "17"},
                  {"Number of design lanes", "2"},
                  {"Depth of fill (m)", "0.5"}},
                 {1},
                 "8 12.0",
                 {}};
  const Job j(box);
  const Ran r = road({j.dir.string(), "--case", "4"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const vk::test::CsvReport t44 = vk::test::read_report_csv(j.dir / "jobs" / "report.csv");
  ASSERT_GE(t44.points.size(), 14u);
  const float sagging = std::max(t44.points[13].m1, t44.points[13].m2);
  EXPECT_GE(sagging, 0.99f * 13.083f);
  EXPECT_LE(sagging, 1.01f * 13.083f);
}

}  // namespace
