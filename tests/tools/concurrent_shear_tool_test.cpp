// The shear capacity of actions that occur together, through veskaro-road:
// a multiple-fill job's capacity against its own depths' (worked by hand
// from the actions the report names), and the export's capacity against
// the shear report's by every road that writes it; and the fatigue
// concrete stress of a multiple-fill job, which no other depth's tension
// eases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/tools/road_run.hpp"

namespace {

namespace fs = std::filesystem;
using vk::test::road;
using vk::test::Ran;
using vk::test::slurp;

struct Job {
  vk::test::TempDir tmp;
  fs::path dir = tmp.path() / "job";
  explicit Job(const char* type) { EXPECT_EQ(road({"--setup", dir.string(), type}).status, 0); }
  std::string work() const { return slurp(dir / "veskaro.dat"); }
  void write(const std::string& text) const { std::ofstream(dir / "veskaro.dat", std::ios::binary) << text; }
};

// The job with the value of a label-and-value line replaced.
std::string with_value(std::string job, const std::string& label, const std::string& value) {
  const std::size_t at = job.find(label);
  EXPECT_NE(at, std::string::npos) << label;
  if (at == std::string::npos) return job;
  const std::size_t comma = job.find("\", ", at) + 3, eol = job.find('\n', at);
  return job.replace(comma, eol - comma, value);
}

// The job with the line after a heading line replaced.
std::string with_record(std::string job, const std::string& heading, const std::string& value) {
  const std::string head = "\n " + heading + "\n";
  const std::size_t at = job.find(head);
  EXPECT_NE(at, std::string::npos) << heading;
  if (at == std::string::npos) return job;
  const std::size_t b = at + head.size();
  return job.replace(b, job.find('\n', b) - b, value);
}

// The text of section n's block of a report.
std::string section_block(const std::string& report, int section) {
  const std::string head = "\n Section " + std::to_string(section) + "\n";
  const std::size_t b = report.find(head);
  EXPECT_NE(b, std::string::npos) << head;
  if (b == std::string::npos) return {};
  const std::size_t e = report.find("\n Section ", b + head.size());
  return report.substr(b + head.size(), e == std::string::npos ? std::string::npos : e - b - head.size());
}

// The number after `label` in a block (NaN where there is none).
double after(const std::string& block, const std::string& label) {
  const std::size_t at = block.find(label);
  if (at == std::string::npos) return std::nan("");
  return std::strtod(block.c_str() + at + label.size(), nullptr);
}

// Each section's capacity in the shear report.
std::map<int, double> report_capacities(const std::string& report) {
  std::map<int, double> out;
  for (std::size_t p = report.find("\n Section "); p != std::string::npos; p = report.find("\n Section ", p + 1)) {
    const int section = std::atoi(report.c_str() + p + 10);
    out[section] = after(section_block(report, section), " Capacity = phi*vuc*w*d (kN) = ");
  }
  return out;
}

// The export's node table: node -> its cells.
std::map<int, std::vector<std::string>> export_rows(const std::string& csv) {
  std::map<int, std::vector<std::string>> out;
  const std::size_t table = csv.find("TABLE OF DATA FOR EACH NODE");
  EXPECT_NE(table, std::string::npos);
  if (table == std::string::npos) return out;
  std::istringstream in(csv.substr(table));
  std::string line;
  std::getline(in, line);
  std::getline(in, line);  // the heading
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::istringstream row(line);
    for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
    if (cells.size() == 14) out[std::atoi(cells[0].c_str())] = cells;
  }
  return out;
}

// AS1597.2 (2013) Appendix H by hand, in double: vuc (MPa) of effective
// depth d (m), steel ratio p and the actions Mu (kNm), Vu and Nu (kN),
// f'c 40 MPa, phi1 the AS3600 factor.
double code3_vuc(double d, double p, double Mu, double Vu, double Nu, double phi1) {
  const double s = std::sqrt(40.0);
  const double ratio = std::min(3.0, Mu / (phi1 * Vu * d));
  const double vb = std::min(0.191 * s, (0.018334 + p) * 4.98 * s);
  double smvb = 4.0 / (ratio + 1.0) * vb;
  if (ratio < 3.0) smvb = std::min(smvb, 0.374 * s);
  const double fd = std::min(1.25, 40.0 / (1000.0 * d) + 0.8);
  const double x = Nu / (6.0 * Vu);
  const double fn = std::sqrt(x * x + 0.25) + 0.5 - x;
  return fd * smvb / fn;
}

// The highway crown 3.0 x 1.8 m under 1.0 m at f'c 40 (AS1597.2 (2013)):
// the midspan section 12's shear comes with the larger axial force of the
// 1.5 HEP envelopes in some envelopes, while the least side pressure
// envelope 8 (0.8 HEP with W80) carries far less.  Each envelope's shear
// is set against the capacity of its own actions, and envelope 8's
// governs: the capacity is worked by hand from the actions the report
// gives, and the shear, the axial force and the capacity are those of a
// check of envelope 8 alone and of the export of envelope 8.
TEST(ConcurrentShearTool, TheLeastSidePressureEnvelopeGovernsOnItsOwnActions) {
  const Job j("highway");
  std::string job = j.work();
  job = with_value(job, "Veskaro height (base-u/s) m", "1.8");
  job = with_value(job, "Width  (inside of legs)   m", "3.0");
  job = with_record(job, "Concrete Grade", " 40.0");
  j.write(job);
  ASSERT_NE(job.find("ULS 1.2DL+1.25FILL+0.8HEP+1.8W80 (least side pressure)"), std::string::npos);
  Ran r = road({j.dir.string(), "--design"});
  ASSERT_EQ(r.status, 3) << r.out << r.err;
  const std::string mid = section_block(slurp(j.dir / "Shear-Report.txt"), 12);
  const std::string adopted = "\n Adopted vuc (envelope 8) = ";
  ASSERT_NE(mid.find(adopted), std::string::npos) << mid;
  const double Mu = after(mid, "\n Mu = "), Vu = after(mid, "\n Vu = "), Nu = after(mid, "\n Nu = ");
  const double d = after(mid, "Little d = "), p = after(mid, "Steel % = ");
  EXPECT_NE(mid.find("Steel % = 0.0044715446 (inside face in tension: the moment sags)"), std::string::npos) << mid;
  const double dv = std::max(after(mid, " 0.8 * Section thickness = "), 1000.0 * d);
  const double hand = 0.7 * code3_vuc(d, p, Mu, Vu, Nu, 0.7) * 1.2 * dv;
  const double capacity = after(mid, " Capacity = phi*vuc*w*d (kN) = ");
  EXPECT_NEAR(capacity, hand, 1e-4 * hand);
  // The design checked on envelope 8 alone.
  std::string only8(70, '0');
  only8[7] = '1';
  std::string set;
  for (char c : only8) set += std::string(1, c) + ",";
  j.write(with_record(job, "Envelope set for bending&shear design", set));
  r = road({j.dir.string(), "--design"});
  ASSERT_EQ(r.status, 3) << r.out << r.err;
  const std::string alone = section_block(slurp(j.dir / "Shear-Report.txt"), 12);
  EXPECT_EQ(Nu, after(alone, "\n Nu = ")) << alone;
  EXPECT_EQ(Vu, after(alone, "\n Vu = ")) << alone;
  EXPECT_EQ(capacity, after(alone, " Capacity = phi*vuc*w*d (kN) = ")) << alone;
  j.write(job);
  r = road({j.dir.string(), "--case", "15", "--envelope", "8", "--csv"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::map<int, std::vector<std::string>> rows = export_rows(slurp(j.dir / "jobs" / "tovra.csv"));
  ASSERT_TRUE(rows.count(12));
  EXPECT_NEAR(capacity, std::atof(rows.at(12)[13].c_str()), 0.05);
}

// Every number after `label` in a block.
std::vector<double> all_after(const std::string& block, const std::string& label) {
  std::vector<double> out;
  for (std::size_t at = block.find(label); at != std::string::npos; at = block.find(label, at + 1))
    out.push_back(std::strtod(block.c_str() + at + label.size(), nullptr));
  return out;
}

// A section's shear over its capacity in the shear report's block.
double shear_use(const std::string& block) {
  return after(block, " Design Shear = ") / after(block, " Capacity = phi*vuc*w*d (kN) = ");
}
// A section's larger fatigue shear over its permitted shear in the
// fatigue report's block (the lesser face's where both are not said as
// one).
double fatigue_use(const std::string& block) {
  const std::vector<double> v = all_after(block, "\n Shear                         = ");
  std::vector<double> p = all_after(block, "\n Permitted for V- and V+ = ");
  if (p.empty()) p = all_after(block, "\n                    fatv = ");
  if (v.empty() || p.empty()) return std::nan("");
  return *std::max_element(v.begin(), v.end()) / *std::min_element(p.begin(), p.end());
}

// The railway box 3.0 x 2.4 m over fill depths 0.5 to 3.0 m: the left
// leg's section 4 takes its largest V* at 3.0 m, where the leg's axial
// force is large; the shallow fills compress it far less.  Each depth's
// shear is set against the capacity of that depth's own actions: the
// section's shear over its capacity is the largest of the runs of each
// depth alone (and so is the fatigue shear's over its permitted value),
// never the deepest fill's shear against a shallow fill's axial force;
// the capacity is worked by hand from the actions the report names.
TEST(ConcurrentShearTool, MultipleFillsTakeEachDepthsOwnActions) {
  const Job j("railway");
  std::string job = j.work();
  job = with_value(job, "Type of unit (1=CROWN 2=U 3=BOX 4=LINCR)", "3");
  job = with_value(job, "Veskaro height (base-u/s) m", "2.4");
  job = with_value(job, "Width  (inside of legs)   m", "3.0");
  const std::string single = job;
  j.write(with_record(job, "Multiple fill flags (TOVRA only)", " 1 0.5 3.0 0.5"));
  Ran r = road({j.dir.string(), "--design"});
  ASSERT_EQ(r.status, 3) << r.out << r.err;
  const std::string multi = section_block(slurp(j.dir / "Shear-Report.txt"), 4);
  const std::string multi_fatigue = section_block(slurp(j.dir / "Fatigue-Report-Shear.txt"), 4);
  double largest = 0, use = 0, use_fatigue = 0, deep_largest = 0;
  for (const char* depth : {"0.5", "1.0", "1.5", "2.0", "2.5", "3.0"}) {
    SCOPED_TRACE(depth);
    j.write(with_value(single, "Depth of fill (m)          ", depth));
    r = road({j.dir.string(), "--design"});
    ASSERT_EQ(r.status, 3) << r.out << r.err;
    const std::string alone = section_block(slurp(j.dir / "Shear-Report.txt"), 4);
    const double l = alone.find("\n Largest design shear (") != std::string::npos
                         ? after(alone.substr(alone.find("\n Largest design shear (")), ") = ")
                         : after(alone, " Design Shear = ");
    largest = std::max(largest, l);
    if (std::string(depth) == "3.0") deep_largest = l;
    use = std::max(use, shear_use(alone));
    use_fatigue = std::max(use_fatigue, fatigue_use(section_block(slurp(j.dir / "Fatigue-Report-Shear.txt"), 4)));
  }
  // The largest V* is the deepest fill's, and every depth's is the
  // multiple-fill run's own.
  const double multi_largest = after(multi.substr(multi.find("\n Largest design shear (")), ") = ");
  EXPECT_EQ(multi_largest, largest);
  EXPECT_EQ(multi_largest, deep_largest);
  EXPECT_NEAR(shear_use(multi), use, 1e-5 * use);
  ASSERT_FALSE(std::isnan(fatigue_use(multi_fatigue)));
  EXPECT_NEAR(fatigue_use(multi_fatigue), use_fatigue, 1e-5 * use_fatigue);
  // The capacity from the actions the report names.
  const std::size_t at = multi.find("\n Adopted vuc (");
  ASSERT_NE(at, std::string::npos) << multi;
  const std::string line = multi.substr(at, multi.find('\n', at + 1) - at);
  const double Mu = after(line, "(Mu "), Vu = after(line, ", Vu "), Nu = after(line, ", Nu ");
  EXPECT_EQ(Vu, after(multi, " Design Shear = "));
  const double d = after(multi, "Little d = "), p = after(multi, "Steel % = ");
  const double hand = 0.7 * code3_vuc(d, p, Mu, Vu, Nu, 0.7) * 1.2 * 140.0;  // phi vuc L dv, dv = 0.8 D
  EXPECT_NEAR(after(multi, " Capacity = phi*vuc*w*d (kN) = "), hand, 1e-4 * hand);
}

// The AUSTROADS highway box over fill depths 0.3 to 1.5 m by 0.4 m: the
// top slab's section 10 hogs most under 1.5 m, where the fatigue envelope
// holds no tension, and its least axial force is the 0.3 m fill's tension
// (4.49 kN per metre).  The steel stress takes that tension (111.47 MPa
// against the deepest fill's own 108.35: at least as severe), but the
// concrete's stress, which it eases, is not credited with it: that of
// bending alone under the deepest fill's moment, the 1.5 m run's own
// (3.2248 MPa, where the tension gave 3.2175 below it), worked by hand
// from the report's moment per metre, d and the modular ratio:
// k = sqrt((n p)^2 + 2 n p) - n p, fs = M / (j As d), fc = 2 As fs / (k d).
TEST(ConcurrentShearTool, AnotherDepthsTensionEasesNoFatigueConcreteStress) {
  const Job j("highway");
  std::string job = j.work();
  job = with_value(job, "Design standard  (1=AUSTROADS  2=SAA)   ", "1");
  job = with_value(job, "Type of unit (1=CROWN 2=U 3=BOX 4=LINCR)", "3");
  const std::string single = job;
  const auto outside_face = [](const std::string& block) { return block.substr(0, block.find("\n Inside")); };
  j.write(with_record(job, "Multiple fill flags (TOVRA only)", " 1 0.3 1.5 0.4"));
  Ran r = road({j.dir.string(), "--design"});
  ASSERT_EQ(r.status, 3) << r.out << r.err;
  const std::string multi = outside_face(section_block(slurp(j.dir / "Fatigue-Report.txt"), 10));
  const double d = after(section_block(slurp(j.dir / "Bending-Report.txt"), 10), "Effective depth= ");
  j.write(with_value(single, "Depth of fill (m)          ", "1.5"));
  r = road({j.dir.string(), "--design"});
  ASSERT_EQ(r.status, 3) << r.out << r.err;
  const std::string deepest = outside_face(section_block(slurp(j.dir / "Fatigue-Report.txt"), 10));
  ASSERT_EQ(deepest.find("Axial tension"), std::string::npos) << deepest;
  ASSERT_NE(multi.find("Axial tension per unit width  = "), std::string::npos) << multi;
  const double m = std::fabs(after(multi, "Moment per unit width         = "));
  EXPECT_EQ(m, std::fabs(after(deepest, "Moment per unit width         = ")));
  const double As = 8 * 110.0 / 1.2, n = after(multi, "Modular ratio           = ");
  const double np = n * As / (1000.0 * d), k = std::sqrt(np * np + 2.0 * np) - np;
  const double fs = m * 1e6 / ((1.0 - k / 3.0) * As * d), hand = 2.0 * As * fs / (1000.0 * k * d);
  const double fc = after(multi, "\n Concrete stress         = ");
  EXPECT_NEAR(fc, hand, 1e-4 * hand) << multi;
  EXPECT_NEAR(fc, after(deepest, "\n Concrete stress         = "), 1e-5 * hand);
  EXPECT_LT(after(multi, "Concrete stress under the tension = "), fc);
  // The steel keeps the tension, which raises its stress over the deepest
  // fill's own.
  EXPECT_GT(after(multi, "Calculated steel stress = "), after(deepest, "Calculated steel stress = "));
}

// The railway crown 2.7 x 2.1 m under 2.0 m, a combined design under
// AS1597.2 (2013): the export's shear capacity at every section is the
// shear report's, after the design checks and after the envelope of the
// same set formed by the Results road; mirrored sections alike.
TEST(ConcurrentShearTool, ExportShowsTheCapacityTheCheckAdopts) {
  const Job j("railway");
  std::string job = j.work();
  job = with_value(job, "Type of Design (1=ONE 2=EXT 3=INT 4=ALL)", "4");
  job = with_value(job, "Veskaro height (base-u/s) m", "2.1");
  job = with_value(job, "Width  (inside of legs)   m", "2.7");
  job = with_value(job, "Depth of fill (m)          ", "2.0");
  j.write(job);
  Ran r = road({j.dir.string(), "--design", "--csv"});
  ASSERT_EQ(r.status, 3) << r.out << r.err;
  const std::map<int, double> capacity = report_capacities(slurp(j.dir / "Shear-Report.txt"));
  ASSERT_GE(capacity.size(), 9u);
  const auto same = [&](const std::string& route) {
    SCOPED_TRACE(route);
    const std::map<int, std::vector<std::string>> rows = export_rows(slurp(j.dir / "jobs" / "tovra.csv"));
    EXPECT_EQ(rows.size(), capacity.size());
    for (const auto& [section, c] : capacity) {
      SCOPED_TRACE(section);
      ASSERT_TRUE(rows.count(section));
      char want[32];
      std::snprintf(want, sizeof want, "%.1f", c);
      EXPECT_EQ(rows.at(section)[13], want);
    }
  };
  same("--design --csv");
  r = road({j.dir.string(), "--case", "15", "--envelope", "all", "--csv"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  same("--case 15 --envelope all --csv");
  // The crown's top-slab critical sections mirror each other.
  EXPECT_NEAR(capacity.at(10), capacity.at(14), 1e-3 * capacity.at(10));
}


// A U 3.6 x 2.4 m with a pinned drop-on slab under 0.3 m of fill, checked
// on envelope 6 (1.2 DL + 1.25 FILL + 0.8 HEP + 1.8 M1600) alone, with
// design sections at the slab's corner node 13 and at node 14 beside it.
// The slab is pulled while the legs press.  From the engine's listing the
// slab's axial force (compression positive) is -5.8722 kN under dead load,
// -0.3210 under the unit top load (fill: x 0.3 x 20 x 1.2), +20.4747 under
// the earth pressure in service, and at least -18.7412 over M1600's
// positions and their mirror images:
//   N = 1.2 x -5.8722 + 1.25 x 7.2 x -0.3210 + 0.8 x 20.4747
//       + 1.8 x -18.7412 = -27.2900 kN.
// At the corner the shear is the slab's, so the axial force is too; the
// leg's (its compression, the slab's own end shear) is never taken there.
TEST(ConcurrentShearTool, ASlabsCornerTakesTheSlabsAxialForce) {
  const Job j("highway");
  std::string job = j.work();
  const std::pair<const char*, const char*> values[] = {
      {"Type of unit (1=CROWN 2=U 3=BOX 4=LINCR)", "2"}, {"Type of Struct (1=MONOLITHIC  2=DROPIN)", "2"},
      {"Veskaro height (base-u/s) m", "2.4"},           {"Width  (inside of legs)   m", "3.6"},
      {"Width at bottom of leg (mm)", "250.0"},         {"Thickness of leg       (mm)", "250.0"},
      {"Width at top of leg    (mm)", "250.0"},         {"Thickness of top slab  (mm)", "300.0"},
      {"Thickns of dropin panel(mm)", "300.0"},         {"Number of nodes along base ", "29"},
      {"Number of nodes along legs ", "11"},            {"Number of nodes along slab ", "11"},
      {"Depth of fill (m)          ", "0.3"},           {"Number of design lanes                  ", "2"}};
  for (const auto& [label, value] : values) job = with_value(job, label, value);
  std::string block = "\n Number 0f Design Sections\n 4\n";
  for (int n : {4, 12, 13, 14}) block += " " + std::to_string(n) + " 10 12.0 10 12.0\n";
  const std::size_t at = job.find("\n Number 0f Design Sections\n");
  ASSERT_NE(at, std::string::npos);
  const std::size_t end = job.find("\n Number of horizontal earth pressure profiles", at);
  ASSERT_NE(end, std::string::npos);
  job = job.substr(0, at) + block.substr(0, block.size() - 1) + job.substr(end);
  std::string set;
  for (int e = 1; e <= 70; ++e) set += e == 6 ? "1," : "0,";
  j.write(with_record(job, "Envelope set for bending&shear design", set));
  const Ran r = road({j.dir.string(), "--design"});
  ASSERT_EQ(r.status, 3) << r.out << r.err;
  const std::string report = slurp(j.dir / "Shear-Report.txt");
  const double hand = 1.2 * -5.8722 + 1.25 * 7.2 * -0.3210 + 0.8 * 20.4747 + 1.8 * -18.7412;
  for (int section : {13, 14}) {
    SCOPED_TRACE(section);
    const std::string b = section_block(report, section);
    const double Mu = after(b, "\n Mu = "), Vu = after(b, "\n Vu = "), Nu = after(b, "\n Nu = ");
    EXPECT_NEAR(Nu, hand, 0.001) << b;
    const double d = after(b, "Little d = "), p = after(b, "Steel % = ");
    const double dv = std::max(after(b, " 0.8 * Section thickness = "), 1000.0 * d);
    const double capacity = 0.7 * code3_vuc(d, p, Mu, Vu, hand, 0.7) * 1.2 * dv;
    EXPECT_NEAR(after(b, " Capacity = phi*vuc*w*d (kN) = "), capacity, 1e-4 * capacity) << b;
  }
  // The leg below the corner keeps its own compression.
  EXPECT_GT(after(section_block(report, 12), "\n Nu = "), 30.0);
}

}  // namespace

namespace {

// A construction stage's row of a section: the design moments, the design
// shear and the shear capacity the stages' report gives.
struct StageRow {
  double inside = std::nan(""), outside = std::nan(""), shear = std::nan(""), capacity = std::nan("");
};

// (stage, section) -> its row in Construction-Stages-Report.txt.
std::map<std::pair<int, int>, StageRow> stage_rows(const std::string& report) {
  std::map<std::pair<int, int>, StageRow> out;
  std::istringstream in(report);
  int stage = 0, section = 0;
  const auto value = [](const std::string& line, const std::string& label) {
    const std::size_t at = line.find(label);
    return at == std::string::npos ? std::nan("") : std::strtod(line.c_str() + at + label.size(), nullptr);
  };
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(" Construction stage ", 0) == 0) stage = std::atoi(line.c_str() + 20);
    else if (line.rfind(" Section ", 0) == 0) section = std::atoi(line.c_str() + 9);
    if (stage == 0 || section == 0) continue;
    StageRow& r = out[{stage, section}];
    for (auto [label, into] : {std::pair{"Inside face    M* = ", &r.inside}, std::pair{"Outside face   M* = ", &r.outside},
                               std::pair{"Design Shear = ", &r.shear},
                               std::pair{"Capacity = phi*vuc*w*d (kN) = ", &r.capacity}})
      if (const double v = value(line, label); !std::isnan(v)) *into = v;
  }
  return out;
}

// The highway U 2.4 x 1.5 m with two construction layers and ten design
// sections of 10 N16 on both faces, symmetric about the midspans (the
// slab's 10, the base's 29).
std::string staged_u(const std::string& job) {
  std::string u = with_value(job, "Type of unit (1=CROWN 2=U 3=BOX 4=LINCR)", "2");
  u = with_value(u, "No. of constrn fill layers ", "2");
  u = with_value(u, "Construction layer thickness (m)", "1.0");
  const std::string head = "\n Number 0f Design Sections\n", next = "\n Number of horizontal earth pressure profiles";
  const std::size_t b = u.find(head), e = u.find(next);
  EXPECT_TRUE(b != std::string::npos && e != std::string::npos);
  std::string sections = " 10";
  for (int n : {4, 6, 8, 10, 12, 14, 16, 22, 29, 36}) sections += "\n " + std::to_string(n) + " 10 16.0 10 16.0";
  return u.replace(b + head.size(), e - b - head.size(), sections);
}

std::map<std::pair<int, int>, StageRow> staged_run(const Job& j, const std::string& job) {
  j.write(job);
  const Ran r = road({j.dir.string(), "--design"});
  EXPECT_TRUE(r.status == 0 || r.status == 3) << r.out << r.err;
  return stage_rows(slurp(j.dir / "Construction-Stages-Report.txt"));
}

}  // namespace

// Over fill depths 0.3 to 2.7 m each construction stage is at least as
// severe as the stage of a run at the shallowest or the deepest depth
// alone: its design moments at least theirs, and its shear over its
// capacity at least theirs (each depth's stage envelope is kept with its
// own actions, and each depth's shear set against the capacity of its own;
// from the actions merged over the depths alone the U's section 22 took
// 197.2 kN under stage 2 where 0.3 m alone gives 195.5, and section 22
// under stage 3 231.4 kN where 0.3 m gives 211.6).
TEST(ConcurrentShearTool, ConstructionStagesOverFillDepthsTakeEachDepthsOwnActions) {
  const Job j("highway");
  const std::string job = staged_u(j.work());
  const auto multi = staged_run(j, with_record(job, "Multiple fill flags (TOVRA only)", " 1 0.3 2.7 0.6"));
  const auto shallow = staged_run(j, with_value(job, "Depth of fill (m)          ", "0.3"));
  const auto deep = staged_run(j, with_value(job, "Depth of fill (m)          ", "2.7"));
  ASSERT_EQ(multi.size(), 30u);  // three stages of ten sections
  for (const auto& [at, m] : multi) {
    SCOPED_TRACE("stage " + std::to_string(at.first) + ", section " + std::to_string(at.second));
    ASSERT_TRUE(shallow.count(at) && deep.count(at));
    for (const StageRow& one : {shallow.at(at), deep.at(at)}) {
      EXPECT_GE(m.inside, one.inside - 1e-4);
      EXPECT_LE(m.outside, one.outside + 1e-4);
      // Each depth's shear against the capacity of its own actions.
      EXPECT_GE(m.shear / m.capacity, one.shear / one.capacity - 1e-5);
    }
  }
}

// A combined design's construction stage is the worst of its passes run
// alone, the external unit at either end of the row (its results mirrored
// about the unit's centre line), never worse: its moments, and its shear
// over its capacity (each pass's shear against the capacity of that pass's
// own actions).  Formed from the stage cases merged over the passes
// it paired one pass's earth pressure with another's surcharge, and its
// capacity came from those mixed actions: the U's leg section 6 under
// stage 1 was given 190.4 kN where the external unit alone gives 163.2.
// Under Austroads, which takes the stage's own earth pressure case, the
// stage took the last pass's (the internal unit's) cases alone: the leg's
// section 4 under stage 1 showed V* 29.3 kN where the external unit at
// the far end gives 72.3.
TEST(ConcurrentShearTool, ConstructionStagesOfACombinedDesignAreTheWorstOfItsPasses) {
  const Job j("highway");
  const std::string staged = with_value(staged_u(j.work()), "Depth of fill (m)          ", "1.5");
  for (const char* standard : {"2", "1"}) {
    SCOPED_TRACE(std::string("design standard ") + standard);
    const std::string job = with_value(staged, "Design standard  (1=AUSTROADS  2=SAA)", standard);
    const auto run = [&](const char* type) {
      return staged_run(j, with_value(job, "Type of Design (1=ONE 2=EXT 3=INT 4=ALL)", type));
    };
    const auto single = run("1"), external = run("2"), internal = run("3"), combined = run("4");
    const std::map<int, int> mirror = {{4, 16}, {16, 4}, {6, 14}, {14, 6},   {8, 12},
                                       {12, 8}, {10, 10}, {22, 36}, {36, 22}, {29, 29}};
    ASSERT_EQ(combined.size(), 30u);
    for (const auto& [at, c] : combined) {
      SCOPED_TRACE("stage " + std::to_string(at.first) + ", section " + std::to_string(at.second));
      const std::vector<StageRow> passes = {single.at(at), external.at(at), internal.at(at),
                                            external.at({at.first, mirror.at(at.second)})};
      double inside = 0, outside = 0, use = 0;
      for (const StageRow& p : passes) {
        inside = std::max(inside, p.inside);
        outside = std::min(outside, p.outside);
        use = std::max(use, p.shear / p.capacity);
      }
      EXPECT_NEAR(c.inside, inside, 1e-3 + 1e-5 * std::fabs(inside));
      EXPECT_NEAR(c.outside, outside, 1e-3 + 1e-5 * std::fabs(outside));
      // Each pass's shear against the capacity of its own actions.
      EXPECT_NEAR(c.shear / c.capacity, use, 1e-5 * use);
    }
  }
}
