// veskaro-road DIR --design, run as a process: on both default jobs the
// seven report files, one block per design section, design moments that
// are not all zero; what the checks find failing (the failing values
// worked by hand from the job's data and the reports' actions), design
// sections the unit does not have or gives no bars, what the command
// changed in the work file, and damaged installation files.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/tools/road_run.hpp"

namespace fs = std::filesystem;

namespace {

// A bar's nominal area (mm2) as the reinforcing bar standard lists it for
// the diameters of the program's bar table, else pi db^2 / 4.
double nominal_area(double db) {
  static const std::map<int, double> table = {{12, 110}, {16, 200}, {20, 310}, {24, 450}, {28, 620}, {32, 800}, {36, 1020}};
  const auto at = table.find(static_cast<int>(std::lround(db)));
  return at != table.end() && std::fabs(db - at->first) < 0.1 ? at->second : 3.14159 * db * db / 4.0;
}

using vk::test::Ran;
using vk::test::slurp;
using vk::test::road;
using vk::test::count;
using vk::test::LabelledJob;

const char* const kFiles[] = {"Bending-Report.txt",     "Shear-Report.txt",         "Crack-Width-Report.txt",
                              "Reo-Stress-Report.txt",  "Fatigue-Report.txt",       "Fatigue-Report-Shear.txt",
                              "Crack-Control-Report.txt"};

// The moments of the " ... Moment = x" records of a report.
std::vector<double> moments(const std::string& report) {
  std::vector<double> out;
  std::istringstream in(report);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t p = line.find("Moment = ");
    if (p == std::string::npos) continue;
    out.push_back(std::stod(line.substr(p + 9)));
  }
  return out;
}

class DesignAllTool : public ::testing::TestWithParam<const char*> {};

TEST_P(DesignAllTool, SevenReportsWithEveryDesignSection) {
  vk::test::TempDir tmp;
  const fs::path dir = tmp.path() / "job";
  ASSERT_EQ(road({"--setup", dir.string(), GetParam()}).status, 0);
  const Ran r = road({dir.string(), "--design"});
  // Every check reports; both default jobs have sections that fail one.
  EXPECT_EQ(r.status, 3) << r.out << r.err;
  EXPECT_EQ(count(r.out, "its sections reported"), 7) << r.out;
  // The default jobs have nine design sections.
  for (const char* file : kFiles) {
    SCOPED_TRACE(file);
    const std::string text = slurp(dir / file);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(count(text, "\n Section "), 9);
    EXPECT_NE(r.out.find(file), std::string::npos);
  }
  for (const char* file : {"Fatigue-Report.txt", "Crack-Control-Report.txt"}) {
    const std::vector<double> m = moments(slurp(dir / file));
    EXPECT_EQ(m.size(), 18u);
    int non_zero = 0;
    for (double v : m) non_zero += v != 0.0;
    EXPECT_GT(non_zero, 4) << file;
  }
  EXPECT_EQ(slurp(dir / "Fatigue-Report.txt").rfind(" Fatigue report - steel/concrete stress\n\n", 0), 0u);
}

// Every section the model makes for a default job carries its bars, the
// critical shear sections included: no face is reported without bars.
TEST_P(DesignAllTool, EverySectionOfADefaultJobHasBars) {
  vk::test::TempDir tmp;
  const fs::path dir = tmp.path() / "job";
  ASSERT_EQ(road({"--setup", dir.string(), GetParam()}).status, 0);
  const Ran r = road({dir.string(), "--design"});
  ASSERT_EQ(r.status, 3) << r.out << r.err;
  EXPECT_EQ(r.out.find("no bars"), std::string::npos) << r.out;
  const std::string bending = slurp(dir / "Bending-Report.txt");
  EXPECT_EQ(count(bending, "Number of bars = 8\n"), 18);  // both faces of nine sections
  EXPECT_EQ(count(bending, "Number of bars = 0\n"), 0);
  EXPECT_EQ(count(bending, "Capacity       = 0\n"), 0);
}

// A node count the frame model cannot take (a leg of one node, within the
// field's range) stops every check's road; it is said once for the
// command, where each check said it again (seven times a `--design`), and
// the command fails leaving the work file as it was.
TEST_P(DesignAllTool, ANodeCountTheModelCannotTakeIsSaidOnce) {
  const LabelledJob job(GetParam(), {{"Number of nodes along legs", "1"}});
  const std::string before = job.work();
  const Ran ran = job.run({"--design"});
  EXPECT_EQ(ran.status, 1) << ran.err;
  EXPECT_EQ(count(ran.err, "The number of nodes on each leg must be at least 2."), 1) << ran.err;
  EXPECT_EQ(job.work(), before);
}

// A job without design sections (none stored, the critical locations typed
// as 0 and kept so): every check says so, the reports hold their header
// only, and the command fails.
TEST_P(DesignAllTool, NoDesignSectionsFails) {
  vk::test::TempDir tmp;
  const fs::path dir = tmp.path() / "job";
  ASSERT_EQ(road({"--setup", dir.string(), GetParam()}).status, 0);
  std::vector<std::string> lines;
  {
    std::istringstream in(slurp(dir / "veskaro.dat"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  const auto at = [&](const std::string& label) {
    const auto it = std::find(lines.begin(), lines.end(), label);
    EXPECT_NE(it, lines.end()) << label;
    return it - lines.begin();
  };
  const auto sections = at(" Number 0f Design Sections");
  const int n = std::stoi(lines[sections + 1]);
  lines[sections + 1] = " 0";
  lines.erase(lines.begin() + sections + 2, lines.begin() + sections + 2 + n);
  lines[at(" Critical locations") + 1] = " 0.0 0.0 0.0 0.0";
  lines[at(" Critical locations") + 2] = " 0.0 0.0";
  lines[at(" Suppress auto-calc of critical locations") + 1] = " 1";
  {
    std::ofstream out(dir / "veskaro.dat", std::ios::binary);
    for (const std::string& line : lines) out << line << "\n";
  }
  const Ran r = road({dir.string(), "--design"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(count(r.out, "no design sections"), 7) << r.out;
  EXPECT_EQ(count(r.out + r.err, "No sections for design specified"), 7) << r.out << r.err;
  for (const char* file : kFiles) {
    SCOPED_TRACE(file);
    const std::string text = slurp(dir / file);
    EXPECT_NE(text.find("Design Type : "), std::string::npos);
    EXPECT_EQ(count(text, "Section "), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(DefaultJobs, DesignAllTool, ::testing::Values("highway", "railway"));

// A number of the job: the value after the comma of a label-and-value
// line, or the first number of the line after a label line.
double job_number(const std::string& job, const std::string& label) {
  const std::size_t at = job.find(label);
  EXPECT_NE(at, std::string::npos) << label;
  if (at == std::string::npos) return 0;
  const std::size_t eol = job.find('\n', at);
  const std::string line = job.substr(at, eol - at);
  const std::size_t comma = line.find("\", ");
  if (comma != std::string::npos) return std::stod(line.substr(comma + 3));
  return std::stod(job.substr(eol + 1));
}

// The job with the value of a label-and-value line replaced.
std::string with_value(std::string job, const std::string& label, const std::string& value) {
  const std::size_t at = job.find(label);
  EXPECT_NE(at, std::string::npos) << label;
  const std::size_t comma = job.find("\", ", at) + 3, eol = job.find('\n', at);
  return job.replace(comma, eol - comma, value);
}

// The values of the records "label<number>" of one section of a report, in
// order.
std::vector<double> section_values(const std::string& report, int section, const std::string& label) {
  const std::string head = "\n Section " + std::to_string(section) + "\n";
  std::size_t b = report.find(head);
  EXPECT_NE(b, std::string::npos) << head;
  if (b == std::string::npos) return {};
  b += head.size();
  const std::size_t e = report.find("\n Section ", b);
  std::istringstream in(report.substr(b, e == std::string::npos ? std::string::npos : e - b));
  std::vector<double> out;
  for (std::string line; std::getline(in, line);)
    if (line.rfind(" " + label, 0) == 0) out.push_back(std::stod(line.substr(label.size() + 1)));
  return out;
}

// The sections of a report, in order.
std::vector<int> report_sections(const std::string& report) {
  std::vector<int> out;
  for (std::size_t p = report.find("\n Section "); p != std::string::npos; p = report.find("\n Section ", p + 1))
    out.push_back(std::atoi(report.c_str() + p + 10));
  return out;
}

// The value that follows `before` in the console line that starts with
// `line_start`.
double said(const std::string& out, const std::string& line_start, const std::string& before) {
  const std::size_t at = out.find(line_start);
  EXPECT_NE(at, std::string::npos) << line_start << "\n" << out;
  if (at == std::string::npos) return 0;
  const std::string line = out.substr(at, out.find('\n', at) - at);
  const std::size_t v = line.find(before);
  EXPECT_NE(v, std::string::npos) << before << " in " << line;
  return v == std::string::npos ? 0 : std::stod(line.substr(v + before.size()));
}

struct Job {
  vk::test::TempDir tmp;
  fs::path dir = tmp.path() / "job";
  explicit Job(const char* type) { EXPECT_EQ(road({"--setup", dir.string(), type}).status, 0); }
  std::string work() const { return slurp(dir / "veskaro.dat"); }
  void write(const std::string& text) const { std::ofstream(dir / "veskaro.dat", std::ios::binary) << text; }
  Ran design() const { return road({dir.string(), "--design"}); }
};

// Whether each face of every bending section fails as the report's own
// moment and factored capacity say (|M| above the capacity), and the
// console names exactly those sections.
void bending_console_follows_report(const std::string& bending, const std::string& out) {
  for (int section : report_sections(bending)) {
    SCOPED_TRACE(section);
    const std::vector<double> capacity = section_values(bending, section, "Factored capac.= ");
    const std::vector<double> outside = section_values(bending, section, "Outside reinforcement, Moment = ");
    const std::vector<double> inside = section_values(bending, section, "Inside reinforcement   Moment = ");
    ASSERT_EQ(capacity.size(), 2u);
    ASSERT_EQ(outside.size(), 1u);
    ASSERT_EQ(inside.size(), 1u);
    const bool fails = std::fabs(outside[0]) > capacity[0] || std::fabs(inside[0]) > capacity[1];
    EXPECT_EQ(count(out, "veskaro-road: bending: section " + std::to_string(section) + " fails: "), fails ? 1 : 0);
  }
}

// What the railway default job's closing line says of the shear beyond its
// top slab's critical section (worked by hand below).
const std::string kRailwayNode11Shear =
    "the top slab's shear, 118.9 kN at node 11, lies at no design section and exceeds the 106.9 kN its sections' "
    "bars give there: the design is not shown to pass; add a design section at node 11 (Section > Select sections "
    "for design)";

// What it says of the top slab's fillet end, node 9, in service: the
// service envelope 71 hogs -33.432 kNm there, on the slab's own 200 mm,
// against the 8 N12 of its sections (section 10 the first): As 8 x 110 /
// 1.2 = 733.33 mm2/m, d 164, n 6.2548, k 0.210190, j 0.929937, z
// 0.111840, so fs = 33.432 / 1.2 / 0.111840 = 249.1 MPa; bars 161.14 mm
// apart, C1 36, C2 = sqrt(80.57^2 + 36^2) = 88.248 below C3 = 200 - k d =
// 165.529, so w = 3.3 x 88.248 x 249.11 x 165.529 / (200000 x 129.529) =
// 0.4635 mm.
const std::string kRailwayNode9Service =
    "the top slab's crack width on the outside face, 0.4635 mm at node 9 under -33.4 kNm, lies at no design section "
    "and is at or over the limit 0.2500 mm with the bars of section 10: the design is not shown to pass; add a "
    "design section at node 9 (Section > Select sections for design); and the top slab's steel stress on the "
    "outside face, 249.1 MPa at node 9 under -33.4 kNm, lies at no design section and is at or over the limit 140.0 "
    "MPa with the bars of section 10: the design is not shown to pass; add a design section at node 9 (Section > "
    "Select sections for design)";

// What both default jobs' closing lines say of node 9 in fatigue: the
// fatigue envelope hogs the fillet end more than any of the slab's
// sections, and on the slab's 8 N12 (z 0.111840 as above) its steel
// stress exceeds the permitted range, 150 x 0.74 = 111.0 MPa for both
// jobs (highway: N(A160) = 500 x 40000 x 1.0 = 2.0e7 and N(M16) = 5000 x
// 20000 / sqrt(2.4) = 6.45e7 cycles, both past the 0.74 floor of
// (2e6 / N)^0.333; railway: 240 cycles a train on a 2.4 m span times
// 100,000 trains, 2.4e7).  Highway: envelope 77 (DL+FILL+HEP+A160) gives
// -15.807 kNm there, fs = 15.807 / 1.2 / 0.111840 = 117.8 MPa; the
// concrete, 2 As fs / (k 1000 d) = 5.01 MPa, is within its 18.  Railway:
// envelope 74 (DL+FILL+HEP+RAIL) with half the rail's dynamic fraction at
// 1.0 m of fill (1 + 0.5 x 0.58824 against 1.58824): the permanent loads'
// -7.5184 and the locomotive's -21.8940 x 1.29412 / 1.58824 = -17.8395,
// so -25.358 kNm and fs = 25.358 / 1.2 / 0.111840 = 188.9 MPa.
std::string node9_fatigue(const char* stress, const char* moment) {
  return std::string("the top slab's fatigue steel stress on the outside face, ") + stress + " MPa at node 9 under " +
         moment + " kNm, lies at no design section and exceeds the permitted range 111.0 MPa with the bars of "
                  "section 10: the design is not shown to pass; add a design section at node 9 (Section > Select "
                  "sections for design)";
}
const std::string kHighwayNode9Fatigue = node9_fatigue("117.8", "-15.8");
const std::string kRailwayNode9Fatigue = node9_fatigue("188.9", "-25.4");

// The railway default job fails bending at the top slab's midspan by three
// quarters over its capacity (under Table G4's ultimate column with the
// least side pressure, envelope 4), and cracks and stresses its
// reinforcement.
TEST(DesignFindingsTool, RailwayDefaultJobListsItsFailingSections) {
  const Job j("railway");
  const Ran r = j.design();
  ASSERT_EQ(r.status, 3) << r.out << r.err;
  const std::string job = j.work();
  const double fc = job_number(job, " Concrete Grade"), fsy = job_number(job, " Reinforcement Grade");
  const double cover = job_number(job, " Cover to reinforcement"), L = job_number(job, "Length (trans to traffic)");
  const double slab = job_number(job, "Thickness of top slab"), phi = job_number(job, "Moment capacity reduction");
  ASSERT_NE(job.find("\n 12 8 12.0 8 12.0\n"), std::string::npos);  // 8 Y12 on each face

  // Section 12, inside face: 8 bars of 110 mm2, d = D - cover - db/2, the
  // rectangular stress block over b = 1000 L.
  const double As = 8 * 110.0, d = slab - cover - 6.0, b = 1000.0 * L;
  const double capacity = phi * As * fsy * d * 1e-6 * (1.0 - 0.6 * As * fsy / (b * d * fc));
  EXPECT_NEAR(capacity, 55.79, 0.005);
  const std::string bending = slurp(j.dir / "Bending-Report.txt");
  const double M = section_values(bending, 12, "Inside reinforcement   Moment = ").at(0);
  EXPECT_NEAR(M, 98.92, 0.05);
  const std::string line12 = "veskaro-road: bending: section 12 fails: inside face M* ";
  EXPECT_NEAR(said(r.out, line12, "inside face M* "), M, 0.05);
  EXPECT_NEAR(said(r.out, line12, "exceeds its capacity "), capacity, 0.05);
  bending_console_follows_report(bending, r.out);

  // Reinforcement stress of the same face under its serviceability moment:
  // the cracked elastic section, fs = m / (j As d).
  const double Ms = section_values(slurp(j.dir / "Reo-Stress-Report.txt"), 12, "Inside reinforcement, Moment = ").at(0);
  const double as = 8.0 / L * 110.0;  // mm2 per metre, 110 mm2 a bar
  const double n = 200000.0 / (0.043 * std::sqrt(fc * 2400.0 * 2400.0 * 2400.0));
  const double p = as / (1000.0 * d), k = std::sqrt(p * n * p * n + 2.0 * p * n) - p * n, jj = 1.0 - k / 3.0;
  const double fs = Ms / L / (jj * as * d * 1e-6);
  const std::string reo = "veskaro-road: reinforcement stress: section 12 fails: inside face steel stress ";
  EXPECT_NEAR(said(r.out, reo, "inside face steel stress "), fs, 0.1);
  EXPECT_NEAR(said(r.out, reo, "is at or over its limit "), job_number(job, " Maximum stress limit"), 1e-9);

  // The top slab's node 11, next to its critical section 10, carries more
  // shear than its 8 N12 give there (the envelope's, with the vehicles
  // placed for that node's shear; the set's actions Mu 84.10 kNm, Vu
  // 118.89 kN with the slab's least compression, Nu 24.97 kN, govern;
  // AS1597.2 (2013), d = 200 - 30 - 6 = 164, the inside face in tension,
  // p = 8 x 110 / (1200 x 164) = 0.0044715,
  // vb = (0.018334 + p) x 4.98 x sqrt(40) = 0.71829, M / (0.7 V d) = 6.16,
  // set to 3, Sm = 1, Fd = 40 / 164 + 0.8 = 1.04390,
  // x = Nu / (6 Vu) = 0.035006, Fn = sqrt(x^2 + 0.25) + 0.5 - x = 0.96622,
  // vuc = 0.77604, capacity 0.7 x 0.77604 x 1200 x 164 = 106.9 kN).
  // The critical sections 10 and 14 fail shear under envelope 1 with its
  // own compression (the set's least is another envelope's, which comes
  // with less shear): Mu 26.02 kNm of either sign (the lesser face, 8 N12
  // on each), Vu 220.70 kN, Nu 87.39 kN, M / (0.7 V d) = 1.02714, Sm = 4 /
  // 2.02714 = 1.97322, x = 0.065993, Fn = 0.93834, vuc = 1.04390 x 1.97322
  // x 0.71829 / 0.93834 = 1.57679, capacity 0.7 x 1.57679 x 1200 x 164 =
  // 217.2 kN.
  for (int s : {10, 14})
    EXPECT_NE(r.out.find("veskaro-road: shear: section " + std::to_string(s) +
                         " fails: V* 220.7 kN exceeds its capacity 217.2 kN\n"),
              std::string::npos)
        << r.out;
  EXPECT_NE(r.out.find("veskaro-road: 6 sections fail; " + kRailwayNode11Shear + "; and " + kRailwayNode9Service +
                       "; and " + kRailwayNode9Fatigue + "\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("has no design section"), std::string::npos) << r.out;
  // The one change the checks make to the default job: the analysis type.
  EXPECT_NE(r.out.find("veskaro-road:   line 1038 (Analysis flag for AS1597 (0=Ultimate, 1=Service)): 0 -> 1\n"),
            std::string::npos)
      << r.out;
}

// The highway default job passes bending, shear, concrete-shear fatigue
// and crack control; only its crack widths, reinforcement stresses and
// steel fatigue stresses fail.
TEST(DesignFindingsTool, HighwayDefaultJobPassesWhereItPasses) {
  const Job j("highway");
  const Ran r = j.design();
  ASSERT_EQ(r.status, 3) << r.out << r.err;
  for (const char* check : {"bending", "shear", "fatigue (concrete shear)", "crack control"})
    EXPECT_EQ(count(r.out, "veskaro-road: " + std::string(check) + ": section "), 0) << check << "\n" << r.out;
  bending_console_follows_report(slurp(j.dir / "Bending-Report.txt"), r.out);
  for (const char* check : {"crack width", "reinforcement stress", "fatigue (steel/concrete stress)"})
    EXPECT_GT(count(r.out, "veskaro-road: " + std::string(check) + ": section "), 0) << check;
  // Crack widths against the job's limit, as the report works them.
  const double limit = job_number(j.work(), " Maximum crack width");
  EXPECT_NEAR(said(r.out, "veskaro-road: crack width: section 12 fails: ", "is at or over its limit "), limit, 1e-9);
  EXPECT_NE(r.out.find("veskaro-road: 4 sections fail; " + kHighwayNode9Fatigue + "\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("has no design section"), std::string::npos) << r.out;
}

// A box made by hand from the crown's job, its critical locations given
// (none on the base, as a crown has none): the crown's sections, nodes 1
// to 22, are all on the legs and the top slab of the box, so its base slab
// is checked nowhere.  The closing line names it and the run is not shown
// to pass (status 3); the bending check alone, its bars chosen, says the
// same of a design with no failing section.
TEST(DesignFindingsTool, BoxWhoseBaseSlabHoldsNoDesignSection) {
  const Job j("highway");
  std::string job = with_value(j.work(), "Type of unit (1=CROWN 2=U 3=BOX 4=LINCR)", "3");
  const std::string automatic = "Suppress auto-calc of critical locations\n 0\n";
  const std::size_t at = job.find(automatic);
  ASSERT_NE(at, std::string::npos);
  job.replace(at, automatic.size(), "Suppress auto-calc of critical locations\n 1\n");
  ASSERT_NE(job.find(" Critical locations\n"), std::string::npos);
  j.write(job);
  Ran r = j.design();
  EXPECT_EQ(r.status, 3) << r.out << r.err;
  EXPECT_EQ(count(r.out, "its sections reported"), 7) << r.out;
  EXPECT_EQ(count(r.out, "the base slab has no design section"), 1) << r.out;
  EXPECT_EQ(r.out.find("the top slab has no"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("leg has no"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("all sections pass"), std::string::npos) << r.out;

  r = road({j.dir.string(), "--auto-bars", "bending"});
  EXPECT_EQ(r.status, 3) << r.out << r.err;
  // Bending passes with its bars; the whole design's verdict names the
  // base slab all the same.
  EXPECT_NE(r.out.find("veskaro-road: bending: 0 sections fail its own check"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("the base slab has no design section"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("all sections pass"), std::string::npos) << r.out;
}

// A pin-jointed box keeps the crown's design sections: 20 and 22 are no
// nodes of its model.  They are named once, every check ends early, the
// reports of the earlier run are removed, and the command fails.
TEST(DesignFindingsTool, PinJointedBoxWithTheCrownsSections) {
  const Job j("railway");
  ASSERT_EQ(j.design().status, 3);  // the crown's reports are there
  j.write(with_value(j.work(), "Type of unit (1=CROWN 2=U 3=BOX 4=LINCR)", "4"));
  const Ran r = j.design();
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_EQ(count(r.err, "The job's design sections 20 and 22 are not nodes of this unit's frame model"), 1) << r.err;
  EXPECT_EQ(count(r.out, "ended early"), 7) << r.out;
  // Each check's line names no report file as its own: none was written.
  EXPECT_EQ(count(r.out, "ended early (see the messages) (ultimate limit state); no report file written\n") +
                count(r.out, "ended early (see the messages) (serviceability limit state); no report file written\n"),
            7)
      << r.out;
  for (const char* file : kFiles) {
    SCOPED_TRACE(file);
    EXPECT_FALSE(fs::exists(j.dir / file));
    EXPECT_NE(r.out.find(std::string(file) + " was removed, since this run did not write it"), std::string::npos);
    EXPECT_EQ(r.out.find((j.dir / file).string() + "\n"), std::string::npos) << r.out;
  }
  EXPECT_NE(r.out.find("the design is not shown to pass\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("all sections pass"), std::string::npos);
  // The sections are kept for the engineer to set again.
  EXPECT_NE(j.work().find("\n 20 8 12.0 8 12.0\n 22 8 12.0 8 12.0\n"), std::string::npos);
}

// A job whose construction layers are taken out keeps no stages report of
// the job it was: the first run writes Construction-Stages-Report.txt, the
// second, with no layers, writes none and removes it, saying so.
TEST(DesignFindingsTool, AStagesReportThisRunDidNotWriteIsRemoved) {
  const Job j("highway");
  const fs::path file = j.dir / "Construction-Stages-Report.txt";
  std::string job = with_value(j.work(), "Construction layer thickness (m)", "1.0");
  j.write(with_value(job, "No. of constrn fill layers ", "3"));
  j.design();
  ASSERT_TRUE(fs::exists(file));
  job = with_value(j.work(), "Construction layer thickness (m)", "0.0");
  j.write(with_value(job, "No. of constrn fill layers ", "0"));
  const Ran r = j.design();
  EXPECT_EQ(r.status, 3) << r.out << r.err;
  EXPECT_FALSE(fs::exists(file));
  EXPECT_NE(r.out.find("veskaro-road: construction stages: the earlier " + file.string() +
                       " was removed, since this run did not write it\n"),
            std::string::npos)
      << r.out;
  // A run that writes it keeps it and says nothing of it.
  job = with_value(j.work(), "Construction layer thickness (m)", "1.0");
  j.write(with_value(job, "No. of constrn fill layers ", "3"));
  EXPECT_EQ(j.design().out.find("construction stages: the earlier"), std::string::npos);
  EXPECT_TRUE(fs::exists(file));
}

// An export asked for and not written leaves no earlier tovra.csv behind:
// the crown's, written first, is removed when the pin-jointed box's checks
// cannot form their envelope.
TEST(DesignFindingsTool, AnExportNotWrittenLeavesNoEarlierOne) {
  const Job j("railway");
  const fs::path csv = j.dir / "jobs" / "tovra.csv";
  ASSERT_EQ(road({j.dir.string(), "--design", "--csv"}).status, 3);
  ASSERT_TRUE(fs::exists(csv));
  j.write(with_value(j.work(), "Type of unit (1=CROWN 2=U 3=BOX 4=LINCR)", "4"));
  const Ran r = road({j.dir.string(), "--design", "--csv"});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("tovra.csv was not written: the bending and shear checks' envelope could not be formed; the "
                       "earlier " +
                       csv.string() + " was removed"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(csv));
}

// A 3.0 x 2.4 m box under 6 m of fill with the crown's sections: every one
// of them is a node of the box, but the sections the model adds at the
// critical locations have no bars.  Each is named, and so is every change
// the command made to the work file.
TEST(DesignFindingsTool, BoxWithTheCrownsSections) {
  const Job j("railway");
  std::string job = j.work();
  job = with_value(job, "Type of unit (1=CROWN 2=U 3=BOX 4=LINCR)", "3");
  job = with_value(job, "Veskaro height (base-u/s) m", "2.4");
  job = with_value(job, "Width  (inside of legs)   m", "3.0");
  job = with_value(job, "Depth of fill (m)", "6.0");
  j.write(job);
  const Ran r = j.design();
  EXPECT_EQ(r.status, 3) << r.out << r.err;
  EXPECT_EQ(r.err.find("not nodes"), std::string::npos) << r.err;
  // The sections the work file now holds without bars: the count after
  // its label, then a line per section (node, bars and diameter per face).
  std::set<int> bare;
  std::istringstream in(j.work());
  for (std::string line; std::getline(in, line);) {
    if (line != " Number 0f Design Sections") continue;
    std::getline(in, line);
    for (int k = std::stoi(line); k > 0 && std::getline(in, line); --k) {
      int node = 0, n1 = 0, n2 = 0;
      double d1 = 0, d2 = 0;
      std::istringstream(line) >> node >> n1 >> d1 >> n2 >> d2;
      if (n1 == 0 && n2 == 0) bare.insert(node);
    }
    break;
  }
  ASSERT_FALSE(bare.empty());
  for (int node : bare) {
    SCOPED_TRACE(node);
    EXPECT_NE(r.out.find("veskaro-road: design section " + std::to_string(node) + " has no bars on either face"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("added (Number 0f Design Sections): " + std::to_string(node) + " 0 0.0 0 0.0\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("veskaro-road: bending: section " + std::to_string(node) + " fails: "), std::string::npos);
  }
  EXPECT_EQ(count(r.out, "has no bars"), static_cast<int>(bare.size()));
}

// The design sections of a work file: node and the line that holds it.
std::vector<std::pair<int, std::string>> design_sections(const std::string& job) {
  std::vector<std::pair<int, std::string>> out;
  std::istringstream in(job);
  for (std::string line; std::getline(in, line);) {
    if (line != " Number 0f Design Sections") continue;
    std::getline(in, line);
    for (int k = std::stoi(line); k > 0 && std::getline(in, line); --k) out.emplace_back(std::stoi(line), line);
    break;
  }
  return out;
}

// The work file with a design section added at `node`, its bars those of
// the line `like`.
std::string with_section(const std::string& job, int node, const std::string& like) {
  auto sections = design_sections(job);
  const std::string head = " Number 0f Design Sections\n";
  const std::size_t at = job.find(head);
  EXPECT_NE(at, std::string::npos);
  std::size_t end = job.find('\n', at + head.size()) + 1;
  for (std::size_t k = 0; k < sections.size(); ++k) end = job.find('\n', end) + 1;
  std::istringstream bars(like);
  int ignored = 0;
  bars >> ignored;
  std::string rest;
  std::getline(bars, rest);
  sections.emplace_back(node, " " + std::to_string(node) + rest);
  std::sort(sections.begin(), sections.end());
  std::string block = head + " " + std::to_string(sections.size()) + "\n";
  for (const auto& [n, line] : sections) block += line + "\n";
  return job.substr(0, at) + block + job.substr(end);
}

// The rows of report.csv: node, smallest and largest moment.
std::vector<std::array<double, 3>> report_moments(const std::string& csv) {
  std::vector<std::array<double, 3>> out;
  std::istringstream in(csv);
  for (std::string line; std::getline(in, line);) {
    std::array<double, 3> row{};
    char c1 = 0, c2 = 0;
    if (std::istringstream(line) >> row[0] >> c1 >> row[1] >> c2 >> row[2] && c1 == ',' && c2 == ',')
      out.push_back(row);
  }
  return out;
}

std::string with_bars(const std::string& job, int node, const std::string& bars);

// A highway box 2.4 x 2.4 m, 200 mm throughout, under 0.3 m of fill, made
// from the crown's job: it keeps the crown's sections and the model adds
// those at its critical locations, two on the base slab near the walls, so
// the base slab's midspan, where its largest sagging moment stands, is no
// design section.  The bending check's choice of bars gives the base
// sections' inside faces the least bars that carry that moment too (worked
// by hand).  With the bars each section's own moments need, the design
// run cannot say that all sections pass: it names the base slab, the
// node, the envelope's moment there and the capacity the base sections'
// bars give on the slab's depth (worked by hand).  With a section at that
// node, the run gives its real verdict: that section fails bending.
TEST(DesignFindingsTool, BoxWhoseLargestMomentIsAtNoDesignSection) {
  const Job j("highway");
  std::string job = j.work();
  job = with_value(job, "Type of unit (1=CROWN 2=U 3=BOX 4=LINCR)", "3");
  job = with_value(job, "Veskaro height (base-u/s) m", "2.4");
  for (const char* label : {"Width at bottom of leg (mm)", "Thickness of leg       (mm)", "Width at top of leg    (mm)",
                            "Thickness of top slab  (mm)", "Thickns of dropin panel(mm)"})
    job = with_value(job, label, "200.0");
  job = with_value(job, "Depth of fill (m)          ", "0.3");
  j.write(job);
  Ran r = road({j.dir.string(), "--auto-bars", "bending"});
  ASSERT_EQ(r.status, 3) << r.out << r.err;
  EXPECT_EQ(r.out.find("all sections pass"), std::string::npos) << r.out;
  const std::string start = "the base slab's largest sagging moment, +";
  {
    // Every moment at a node is carried by the bars chosen; the base
    // slab's, on both its sections' inside bars, by the fewest that do:
    // phi As fsy d (1 - 0.6 As fsy / (b d f'c)) on the slab's 200 mm.
    EXPECT_EQ(r.out.find("kNm its sections' bars give there: the design is not shown"), std::string::npos) << r.out;
    const double moment = said(r.out, start, start);
    const double capacity = said(r.out, start, ") and is covered by the ");
    const std::string job = j.work();
    const double fc = job_number(job, " Concrete Grade"), fsy = job_number(job, " Reinforcement Grade");
    const double cover = job_number(job, " Cover to reinforcement"), L = job_number(job, "Length (trans to traffic)");
    const double phi = job_number(job, "Moment capacity reduction");
    const auto capacity_of = [&](int n, double db) {
      const double area = nominal_area(db);
      const double As = n * area, d = 200.0 - cover - db / 2.0, b = 1000.0 * L;
      return phi * As * fsy * d * 1e-6 * (1.0 - 0.6 * As * fsy / (b * d * fc));
    };
    int base = 0;
    for (const auto& [n, line] : design_sections(job)) {
      if (n < 29) continue;  // the base slab's nodes close the frame
      SCOPED_TRACE(line);
      int ignored = 0, n_out = 0, n_in = 0;
      double db_out = 0, db_in = 0;
      std::istringstream(line) >> ignored >> n_out >> db_out >> n_in >> db_in;
      EXPECT_GE(capacity_of(n_in, db_in), moment);
      EXPECT_LT(capacity_of(n_in - 1, db_in), moment);
      EXPECT_NEAR(capacity_of(n_in, db_in), capacity, 0.05);
      ++base;
    }
    EXPECT_EQ(base, 2);
  }
  // The bars each section's own moments need, as a choice from them alone
  // gives them.
  std::string own = j.work();
  for (const auto& [n, bars] : std::vector<std::pair<int, const char*>>{{6, "14 8.0 3 8.0"},
                                                                       {10, "8 12.0 8 12.0"},
                                                                       {12, "8 12.0 8 12.0"},
                                                                       {16, "7 8.0 10 8.0"},
                                                                       {24, "15 8.0 1 8.0"},
                                                                       {30, "7 8.0 7 8.0"},
                                                                       {44, "7 8.0 7 8.0"}})
    own = with_bars(own, n, bars);
  j.write(own);
  r = j.design();
  ASSERT_EQ(r.status, 3) << r.out << r.err;
  EXPECT_EQ(r.out.find("all sections pass"), std::string::npos) << r.out;
  ASSERT_NE(r.out.find(start), std::string::npos) << r.out;
  const double moment = said(r.out, start, start);
  const int node = static_cast<int>(said(r.out, start, " kNm at node "));
  const int section = static_cast<int>(said(r.out, start, " at section "));
  const double capacity = said(r.out, start, ") and exceeds the ");
  EXPECT_NE(r.out.find("(Section > Select sections for design)"), std::string::npos) << r.out;
  // Said before the sheet's window is left (after the legs' sagging
  // between their nodes, and the legs' and the top slab's hogging moments
  // at their fillets' ends, which the sections in the fillets do not check
  // either), and in the bending report.
  EXPECT_NE(r.err.find("Part of the unit not checked: The left leg's largest sagging moment, +"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("\nThe left leg's largest hogging moment, "), std::string::npos) << r.err;
  {
    // The left leg sags most between its nodes 5 (a section of 8 N12
    // inside) and 6 (3 N8 inside): over the weaker, 3 N8 on the leg's
    // 200 mm, phi As fsy d (1 - 0.6 As fsy / (b d f'c)) = 10.0 kNm, which
    // the section at node 6 passes with its own +6.6 but the leg's +23.1
    // there does not.
    const std::string leg = "The left leg's largest sagging moment, +";
    const std::string job = j.work();
    const double fc = job_number(job, " Concrete Grade"), fsy = job_number(job, " Reinforcement Grade");
    const double cover = job_number(job, " Cover to reinforcement"), L = job_number(job, "Length (trans to traffic)");
    const double phi = job_number(job, "Moment capacity reduction");
    const double As = 3 * nominal_area(8.0), d = 200.0 - cover - 4.0, b = 1000.0 * L;
    EXPECT_NEAR(said(r.err, leg, ") and exceeds the "), phi * As * fsy * d * 1e-6 * (1.0 - 0.6 * As * fsy / (b * d * fc)),
                0.05);
    EXPECT_NE(r.err.find(leg), std::string::npos);
    const std::string line = r.err.substr(r.err.find(leg), r.err.find('\n', r.err.find(leg)) - r.err.find(leg));
    EXPECT_NE(line.find(" m up the left leg (between node 5 at 1.300 m and node 6 at 2.186 m)"), std::string::npos) << line;
    EXPECT_GT(said(r.err, leg, leg), said(r.err, leg, "(largest checked +"));
  }
  EXPECT_NE(r.err.find("\nThe top slab's largest hogging moment, "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("\nThe base slab's largest sagging moment, +"), std::string::npos) << r.err;
  EXPECT_NE(slurp(j.dir / "Bending-Report.txt").find(" The base slab's largest sagging moment, +"), std::string::npos);

  // The moment is the envelope's at that node, the base slab's largest
  // sagging moment.
  const std::string after = j.work();
  ASSERT_EQ(road({j.dir.string(), "--case", "15", "--envelope", "all"}).status, 0);
  const auto rows = report_moments(slurp(j.dir / "jobs" / "report.csv"));
  ASSERT_FALSE(rows.empty());
  // The base slab's nodes close the frame: from the right leg's foot to
  // the left's, the last nodes of the model (its top slab sags about as
  // much under this shallow fill, and has design sections of its own).
  const int last = static_cast<int>(rows.back()[0]);
  const int beyond = static_cast<int>(job_number(after, "Number of nodes along base")) + 4;
  std::vector<std::array<double, 3>> base;
  for (const auto& row : rows)
    if (row[0] > last - beyond) base.push_back(row);
  const auto largest = *std::max_element(base.begin(), base.end(), [](auto& a, auto& b) { return a[2] < b[2]; });
  EXPECT_EQ(static_cast<int>(largest[0]), node);
  EXPECT_NEAR(moment, largest[2], 0.05);
  // The capacity: the inside bars of the base section named, on the
  // slab's 200 mm, d = D - cover - db/2, the rectangular stress block.
  std::string bars;
  for (const auto& [n, line] : design_sections(after))
    if (n == section) bars = line;
  ASSERT_FALSE(bars.empty()) << section;
  int n_out = 0, n_in = 0;
  double db_out = 0, db_in = 0, ignored = 0;
  std::istringstream(bars) >> ignored >> n_out >> db_out >> n_in >> db_in;
  const double fc = job_number(after, " Concrete Grade"), fsy = job_number(after, " Reinforcement Grade");
  const double cover = job_number(after, " Cover to reinforcement"), L = job_number(after, "Length (trans to traffic)");
  const double phi = job_number(after, "Moment capacity reduction");
  // A bar's area: the nominal 110 mm2 of a 12 mm bar, pi db^2 / 4 for a bar off the table.
  const double area = nominal_area(db_in);
  const double As = n_in * area, d = 200.0 - cover - db_in / 2.0, b = 1000.0 * L;
  EXPECT_NEAR(capacity, phi * As * fsy * d * 1e-6 * (1.0 - 0.6 * As * fsy / (b * d * fc)), 0.05);
  ASSERT_LT(capacity, moment);

  // A design section at the node: its own row, and the base slab's line
  // is gone.
  j.write(with_section(after, node, bars));
  r = j.design();
  EXPECT_EQ(r.status, 3) << r.out << r.err;
  EXPECT_EQ(r.out.find(start), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("veskaro-road: bending: section " + std::to_string(node) + " fails: inside face M* "),
            std::string::npos)
      << r.out;
}

// The default jobs' legs and top slabs carry moments at nodes that are no
// design sections larger than their sections do, all within what their
// bars give: said as covered, and the verdict is the checks'.
TEST(DesignFindingsTool, DefaultJobsMomentsAtNoSectionCovered) {
  for (const char* type : {"highway", "railway"}) {
    SCOPED_TRACE(type);
    const Job j(type);
    const Ran r = j.design();
    EXPECT_EQ(r.status, 3);
    const bool railway = std::string(type) == "railway";
    EXPECT_EQ(count(r.out, " lies at no design section ("), count(r.out, " and is covered by the "));
    EXPECT_NE(r.out.find("veskaro-road: the left leg's largest sagging moment, +"), std::string::npos) << r.out;
    // The highway job's shears beyond the critical sections are within
    // what the sections' bars give there, and nothing is said of them; the
    // railway job's node 11 is not (above).
    EXPECT_NE(r.out.find(std::string(railway ? "veskaro-road: 6 sections fail; " + kRailwayNode11Shear + "; and " +
                                                   kRailwayNode9Service + "; and " + kRailwayNode9Fatigue
                                             : "veskaro-road: 4 sections fail; " + kHighwayNode9Fatigue) +
                         "\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(count(r.out, "'s shear, "), railway ? 1 : 0) << r.out;
    // The notice of what the sections leave unchecked says the same.
    EXPECT_EQ(r.err.find("Part of the unit not checked: The top slab's shear, 118.9 kN at node 11") != std::string::npos,
              railway)
        << r.err;
    // One notice for both jobs: node 9's fatigue steel stress (below).
    EXPECT_EQ(count(r.err, "Part of the unit not checked"), 1) << r.err;
    EXPECT_NE(r.err.find((railway ? kRailwayNode9Fatigue : kHighwayNode9Fatigue).substr(1) + "."),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.out.find("construction stages"), std::string::npos) << r.out;
  }
}

// The default highway crown with its legs' cover 80 mm against the slab's
// 30 mm.  The legs' critical locations lie an effective depth of the leg
// from its faces, which loses 50 mm: 1.561 and 0.489 m from the top become
// 1.611 and 0.439 m, the slab's (0.489 and 2.261 m) stay.  The left leg's
// sagging, which peaks 0.500 m up between its nodes 2 and 3 (+7.4 kNm
// there, +6.6 at node 3), is covered by what its sections' 8 N12 give on the
// leg's 175 mm at 80 mm cover: d = 175 - 80 - 6 = 89 mm, As = 880 mm2,
//   phi Mu = 0.8 x 880 x 500 x 89 x (1 - 0.6 x 880 x 500 / (1200 x 89 x 40))
//          = 29.4 kNm (47.0 kNm on the 30 mm cover),
// and the bending check's leg sections take the same capacity.
TEST(DesignFindingsTool, LegCoverMovesTheLegsCriticalLocationsAndLowersTheirCapacities) {
  const Job j("highway");
  const std::string was = "Cover in leg\n 30.0\n";
  std::string job = j.work();
  const std::size_t at = job.find(was);
  ASSERT_NE(at, std::string::npos);
  j.write(job.replace(at, was.size(), "Cover in leg\n 80.0\n"));
  const Ran r = j.design();
  EXPECT_EQ(r.status, 3) << r.out << r.err;
  const std::string after = j.work();
  const std::size_t locations = after.find(" Critical locations\n");
  ASSERT_NE(locations, std::string::npos);
  std::istringstream in(after.substr(locations + 20));
  double loc[6] = {};
  for (double& v : loc) in >> v;
  const double expected[6] = {1.611, 0.439, 0.489, 2.261, 0, 0};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(loc[k], expected[k], 1e-5) << k + 1;
  EXPECT_NE(r.out.find("veskaro-road: the left leg's largest sagging moment, +7.4 kNm at 0.500 m up the left leg "
                       "(between node 2 at 0.089 m and node 3 at 0.675 m), lies at no design section (largest checked "
                       "+2.4 at section 2) and is covered by the 29.4 kNm its sections' bars give there"),
            std::string::npos)
      << r.out;
  const std::vector<double> capacity = section_values(slurp(j.dir / "Bending-Report.txt"), 2, "Factored capac.=");
  ASSERT_EQ(capacity.size(), 2u);
  for (double c : capacity) EXPECT_NEAR(c, 29.39, 0.01);
}

// The work file with its design sections replaced by `nodes`, each with
// `bars` on both faces (10 N12 unless said).
std::string with_sections(const std::string& job, const std::vector<int>& nodes, const std::string& bars = "10 12.0") {
  const std::string head = " Number 0f Design Sections\n";
  const std::size_t at = job.find(head);
  EXPECT_NE(at, std::string::npos);
  std::size_t end = job.find('\n', at + head.size()) + 1;
  for (std::size_t k = design_sections(job).size(); k > 0; --k) end = job.find('\n', end) + 1;
  std::string block = head + " " + std::to_string(nodes.size()) + "\n";
  for (int n : nodes) block += " " + std::to_string(n) + " " + bars + " " + bars + "\n";
  return job.substr(0, at) + block + job.substr(end);
}

// A leg's largest hogging moment at its own thickness stands at the end of
// the base fillet (node 3), where no design section is; the leg's sections
// are one in the fillet (node 2, the base slab's face: more moment on more
// depth) and one at the critical location and above.  The fillet section's
// larger moment does not check the thinner leg beyond it: the run names
// node 3 against the leg's own-thickness sections and the capacity their
// 10 N12 give on the leg's own thickness, worked by hand,
//   phi Mu = 0.8 x 1100 x 500 x d x (1 - 0.6 x 1100 x 500 / (1200 x d x 40)),
// d = t - 30 - 6: 91.1 kNm on the U's 250 mm legs, 80.1 on the box's 225.
TEST(DesignFindingsTool, LegMomentAtTheFilletEndIsCheckedOnTheLegsThickness) {
  struct Case {
    const char* unit;
    std::vector<std::pair<const char*, const char*>> values;
    std::vector<int> sections;
    int own_section;  // the leg's own-thickness section with the largest hogging moment
    double capacity;  // by hand, above
  };
  const Case cases[] = {
      {"U 3.6 x 2.4 m with a drop-on slab under 3.0 m",
       {{"Type of unit (1=CROWN 2=U 3=BOX 4=LINCR)", "2"}, {"Type of Struct (1=MONOLITHIC  2=DROPIN)", "2"},
        {"Veskaro height (base-u/s) m", "2.4"}, {"Width  (inside of legs)   m", "3.6"},
        {"Width at bottom of leg (mm)", "250.0"}, {"Thickness of leg       (mm)", "250.0"},
        {"Width at top of leg    (mm)", "250.0"}, {"Thickness of top slab  (mm)", "300.0"},
        {"Thickns of dropin panel(mm)", "300.0"}, {"Number of nodes along base ", "29"},
        {"Number of nodes along legs ", "11"}, {"Number of nodes along slab ", "11"},
        {"Depth of fill (m)          ", "3.0"}, {"Number of design lanes                  ", "3"}},
       {2, 4, 7, 10, 12, 14, 18, 22, 24, 26, 29, 32, 34, 37, 39, 51, 63, 65},
       4,
       91.1},
      {"box 3.0 x 1.8 m under 0.6 m",
       {{"Type of unit (1=CROWN 2=U 3=BOX 4=LINCR)", "3"}, {"Veskaro height (base-u/s) m", "1.8"},
        {"Width  (inside of legs)   m", "3.0"}, {"Width at bottom of leg (mm)", "225.0"},
        {"Thickness of leg       (mm)", "225.0"}, {"Width at top of leg    (mm)", "225.0"},
        {"Thickness of top slab  (mm)", "250.0"}, {"Number of nodes along base ", "25"},
        {"Number of nodes along legs ", "9"}, {"Number of nodes along slab ", "11"},
        {"Depth of fill (m)          ", "0.6"}, {"Number of design lanes                  ", "2"}},
       {2, 4, 7, 10, 12, 15, 16, 20, 24, 25, 28, 30, 33, 36, 38, 41, 43, 53, 63, 65},
       4,
       80.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    const Job j("highway");
    std::string job = j.work();
    for (const auto& [label, value] : c.values) job = with_value(job, label, value);
    j.write(with_sections(job, c.sections));
    const Ran r = j.design();
    EXPECT_EQ(r.status, 3) << r.out << r.err;
    const std::string start = "the left leg's largest hogging moment, ";
    ASSERT_NE(r.out.find(start), std::string::npos) << r.out;
    const double moment = said(r.out, start, start);
    EXPECT_EQ(static_cast<int>(said(r.out, start, " kNm at node ")), 3);
    EXPECT_EQ(static_cast<int>(said(r.out, start, " at section ")), c.own_section);
    EXPECT_NEAR(said(r.out, start, ") and exceeds the "), c.capacity, 0.05);
    EXPECT_GT(std::fabs(moment), c.capacity);

    // The envelope's moments: node 3's is the one named, above the
    // own-thickness section's and below the fillet section's.
    const std::string after = j.work();
    ASSERT_EQ(road({j.dir.string(), "--case", "15", "--envelope", "all"}).status, 0);
    std::map<int, double> hogging;
    for (const auto& row : report_moments(slurp(j.dir / "jobs" / "report.csv")))
      hogging[static_cast<int>(row[0])] = row[1];
    EXPECT_NEAR(moment, hogging.at(3), 0.05);
    EXPECT_NEAR(said(r.out, start, "(largest checked "), hogging.at(c.own_section), 0.05);
    EXPECT_LT(hogging.at(2), moment);
    // The fillet section passes bending on its depth; the design does not.
    EXPECT_EQ(r.out.find("veskaro-road: bending: section 2 fails"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("all sections pass"), std::string::npos) << r.out;
  }
}

// The fatigue check of concrete shear looks beyond its critical sections as
// the shear check does.  The U 3.6 x 2.4 m with a 300 mm drop-on slab under
// 0.3 m of fill, 10 N12 on both faces of every section (L 1.2 m, d 264 mm,
// dv = max(0.8 D, d) = 264 under AS1597.2 (2013) Appendix H): the fatigue
// envelope (DL+FILL+HEP+A160, unfactored) sags only along the slab, 81.55
// kNm with 97.76 kN at node 15, next to the critical section 14, with the
// slab's least axial force +3.92 kN.  By hand, on the inside (tension)
// face's bars:
//   p = 10 x 110 / (1200 x 264) = 0.0034722, vb = (0.018334 + p) x 4.98 x sqrt 40,
//   M / (0.7 V d) = 4.51 >= 3, so Sm = 1; Fd = 40 / 264 + 0.8;
//   x = N / (6 V), Fn = sqrt(x^2 + 0.25) + 0.5 - x; vuc = Fd vb / Fn = 0.6579 MPa;
//   c1 = (100 x 10 x 110 / (264 x 1200))^(1/3) = 0.70283 (N12 at its nominal area);
//   permitted = 0.54 vuc c1 x 264 x 1.2 = 79.1 kN, under the 97.8 kN there;
// while section 14, the critical section d = 264 mm from the leg's inner
// face (46.2 kNm with 114.90 kN and +3.9 kN, Sm = 4 / (1 + 2.18), Fn 0.9943:
// vuc 0.8267 MPa), is permitted 99.4 kN.  The run names node 15 in its closing line and the
// report, and the design is not shown to pass.
TEST(DesignFindingsTool, FatigueShearBeyondTheCriticalSectionIsChecked) {
  const Job j("highway");
  std::string job = j.work();
  for (const auto& [label, value] : std::vector<std::pair<const char*, const char*>>{
           {"Type of unit (1=CROWN 2=U 3=BOX 4=LINCR)", "2"}, {"Type of Struct (1=MONOLITHIC  2=DROPIN)", "2"},
           {"Veskaro height (base-u/s) m", "2.4"}, {"Width  (inside of legs)   m", "3.6"},
           {"Width at bottom of leg (mm)", "250.0"}, {"Thickness of leg       (mm)", "250.0"},
           {"Width at top of leg    (mm)", "250.0"}, {"Thickness of top slab  (mm)", "300.0"},
           {"Thickns of dropin panel(mm)", "300.0"}, {"Number of nodes along base ", "29"},
           {"Number of nodes along legs ", "11"}, {"Number of nodes along slab ", "11"},
           {"Depth of fill (m)          ", "0.3"}, {"Number of design lanes                  ", "3"}})
    job = with_value(job, label, value);
  j.write(with_sections(job, {2, 4, 7, 10, 12, 14, 18, 22, 24, 26, 29, 32, 34, 37, 39, 51, 63, 65}));
  const Ran r = j.design();
  EXPECT_EQ(r.status, 3) << r.out << r.err;
  const auto permitted = [](double v, double n) {
    const double d = 264.0, p = 10 * 110.0 / (1200.0 * d);
    const double vb = (0.018334 + p) * 4.98 * std::sqrt(40.0), fd = 40.0 / d + 0.8;
    const double x = n / (6.0 * v), fn = std::sqrt(x * x + 0.25) + 0.5 - x;
    const double c1 = std::cbrt(100.0 * 10 * 110.0 / (d * 1200.0));
    return 0.54 * (fd * vb / fn) * c1 * d * 1.2;
  };
  EXPECT_NEAR(permitted(97.7624, 3.9172), 79.10, 0.01);
  const std::string line =
      "the top slab's fatigue shear, 97.8 kN at node 15, lies at no design section and exceeds the permitted fatigue "
      "shear of 79.1 kN its sections' bars give there: the design is not shown to pass; add a design section at node "
      "15 (Section > Select sections for design)";
  EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
  EXPECT_NE(slurp(j.dir / "Fatigue-Report-Shear.txt").find(" T" + line.substr(1)), std::string::npos);
  // The section beside it, on the same bars, fails on its own values.
  EXPECT_NE(r.out.find("fatigue (concrete shear): section 14 fails: outside face V* 114.9 kN exceeds its permitted "
                       "fatigue shear 99.4 kN"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("all sections pass"), std::string::npos);
}

// A crown's tapered leg: its own thickness runs straight from the width at
// its foot to the width at its top, so every leg node below the fillet is
// at the leg's own thickness, each at its own depth, and the sections there
// check it.  The highway crown 2.4 x 1.5 m, 200 mm slab, 150 x 150 fillets
// (the leg's own line ends 1.35 m up), every section 6 N12 on both faces,
// the legs' critical sections among them and none at the fillet's start.
// The run names the node of the most use (its moment over what the bars
// give on its own depth) against the section of the most use, with the
// capacity the bars give on the node's own depth, worked by hand with the
// rectangular stress block (As = 6 x 110 = 660 mm2, fsy 500, f'c 40,
// b 1200, phi 0.8, d = D - 30 - 6):
// - widening upwards, 175 mm at the foot to 250 at the top, 5 nodes along
//   the legs, 3.0 m of fill: the hogging moment at node 5, the fillet's
//   start, on 250 mm, d = 214,
//     phi Mu = 0.8 x 660 x 500 x 214 x (1 - 0.6 x 660 x 500 / (1200 x 214 x 40))
//            = 0.8 x 70.62 x 0.98072 = 55.4 kNm;
//   checked at section 4 (1.136 m up, 238.1 mm);
// - narrowing upwards, 250 mm at the foot to 175 at the top, 9 nodes, 1.0
//   m of fill: the hogging moment at node 9 on 175 mm, d = 139,
//     phi Mu = 0.8 x 660 x 500 x 139 x (1 - 0.6 x 660 x 500 / (1200 x 139 x 40))
//            = 0.8 x 45.87 x 0.97032 = 35.6 kNm;
//   checked at section 8 (1.211 m up, 182.7 mm);
// - widening upwards, 9 nodes, 0.5 m of fill: the sagging moment of the
//   earth pressure between nodes 4 and 5, 0.600 m up, D = 175 + 75 x
//   0.600 / 1.35 = 208.3 mm, d = 172.3,
//     phi Mu = 0.8 x 660 x 500 x 172.3 x (1 - 0.6 x 660 x 500 / (1200 x 172.3 x 40))
//            = 0.8 x 56.87 x 0.97606 = 44.4 kNm,
//   +10.8 kNm there uses 0.243 of it, more than node 4's +10.3 kNm on
//   203.1 mm (43.0 kNm, 0.240) and node 5's +10.8 kNm on 212.5 mm
//   (45.5 kNm, 0.238); and section 2's +4.2 kNm on 182.7 mm (37.6 kNm)
//   uses more than section 8's +4.3 on 238.1 mm (52.3 kNm).
// Before, only the foot (the first and third) or only the top (the second)
// counted as the leg's own thickness, the nodes between were left unseen,
// and no section of the narrowing leg counted as checked.
TEST(DesignFindingsTool, TaperedLegMomentIsCheckedOnItsOwnDepth) {
  struct Case {
    const char* unit;
    const char* foot;
    const char* top;
    const char* nodes;
    const char* fill;
    std::vector<int> sections;
    bool sagging;
    int node;         // the leg's node of the most use, or the lower node of the member it lies on
    const char* between;  // its place in words where it lies between nodes
    int own_section;  // the leg's section of the most use
    double capacity;  // by hand, above
    bool exceeds;
  };
  const std::vector<int> nine = {1, 2, 8, 10, 12, 14, 16, 18, 20, 22, 24, 30, 31};
  const Case cases[] = {
      {"widening upwards", "175.0", "250.0", "5", "3.0", {1, 2, 4, 6, 10, 12, 14, 18, 20, 22}, false, 5, nullptr, 4,
       55.4, true},
      {"narrowing upwards", "250.0", "175.0", "9", "1.0", nine, false, 9, nullptr, 8, 35.6, true},
      {"widening upwards, sagging", "175.0", "250.0", "9", "0.5", nine, true, 4,
       "0.600 m up the left leg (between node 4 at 0.506 m and node 5 at 0.675 m)", 2, 44.4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    const Job j("highway");
    std::string job = j.work();
    job = with_value(job, "Width at bottom of leg (mm)", c.foot);
    job = with_value(job, "Thickness of leg       (mm)", c.foot);
    job = with_value(job, "Width at top of leg    (mm)", c.top);
    job = with_value(job, "Number of nodes along legs ", c.nodes);
    job = with_value(job, "Depth of fill (m)          ", c.fill);
    j.write(with_sections(job, c.sections, "6 12.0"));
    const Ran r = j.design();
    EXPECT_EQ(r.status, 3) << r.out << r.err;
    EXPECT_EQ(r.out.find("all sections pass"), std::string::npos) << r.out;
    const std::string start = std::string("the left leg's largest ") + (c.sagging ? "sagging" : "hogging") + " moment, ";
    ASSERT_NE(r.out.find(start), std::string::npos) << r.out;
    const double moment = said(r.out, start, start);
    if (c.between == nullptr)
      EXPECT_EQ(static_cast<int>(said(r.out, start, " kNm at node ")), c.node);
    else
      EXPECT_NE(r.out.find(" kNm at " + std::string(c.between) + ", lies at no design section"), std::string::npos)
          << r.out;
    EXPECT_EQ(static_cast<int>(said(r.out, start, " at section ")), c.own_section);
    const double capacity = said(r.out, start, c.exceeds ? ") and exceeds the " : ") and is covered by the ");
    EXPECT_NEAR(capacity, c.capacity, 0.05);
    EXPECT_EQ(std::fabs(moment) > capacity, c.exceeds);
    // The right leg, the left's mirror image, the same.
    EXPECT_NE(r.out.find(std::string("the right leg's largest ") + (c.sagging ? "sagging" : "hogging") + " moment, "),
              std::string::npos)
        << r.out;

    // The moments are the envelope's at the node and at the section; a
    // peak between two nodes stands above both.
    ASSERT_EQ(road({j.dir.string(), "--case", "15", "--envelope", "all"}).status, 0);
    std::map<int, double> envelope;
    for (const auto& row : report_moments(slurp(j.dir / "jobs" / "report.csv")))
      envelope[static_cast<int>(row[0])] = c.sagging ? row[2] : row[1];
    if (c.between == nullptr) {
      EXPECT_NEAR(moment, envelope.at(c.node), 0.05);
    } else {
      EXPECT_GE(moment, envelope.at(c.node) - 0.05);
      EXPECT_GE(moment, envelope.at(c.node + 1) - 0.05);
    }
    EXPECT_NEAR(said(r.out, start, "(largest checked "), envelope.at(c.own_section), 0.05);
  }
}

// The work file with the bars of design section `node` replaced: "n db"
// outside, then inside.
std::string with_bars(const std::string& job, int node, const std::string& outside, const std::string& inside) {
  const std::string line = "\n " + std::to_string(node) + " ";
  const std::size_t head = job.find(" Number 0f Design Sections\n");
  EXPECT_NE(head, std::string::npos);
  const std::size_t at = job.find(line, head);
  EXPECT_NE(at, std::string::npos) << node;
  if (at == std::string::npos) return job;
  const std::size_t eol = job.find('\n', at + 1);
  std::string out = job;
  return out.replace(at, eol - at, line + outside + " " + inside);
}

// A shear at no design section is set against the bars that may lie at
// its node, those of the sections either side, not the weakest of the
// whole member: the railway job with section 14's bars cut to 3 N12 (both
// faces).  Node 11, between sections 10 and 12 (8 N12), keeps its 106.9
// kN (above); node 13, between 12 and 14, takes 14's 3 N12 and is the one
// named, with the capacity the shear check itself gives a section placed
// there with those bars.
TEST(DesignFindingsTool, AShearAtNoSectionTakesTheBarsBesideIt) {
  const Job j("railway");
  const std::string job = with_bars(j.work(), 14, "3 12.0", "3 12.0");
  j.write(job);
  const Ran r = j.design();
  EXPECT_EQ(r.status, 3) << r.out << r.err;
  const std::string start = "the top slab's shear, ";
  ASSERT_NE(r.out.find(start), std::string::npos) << r.out;
  EXPECT_EQ(static_cast<int>(said(r.out, start, " kN at node ")), 13) << r.out;
  const double capacity = said(r.out, start, " lies at no design section and exceeds the ");
  EXPECT_LT(capacity, 106.9);

  j.write(with_section(job, 13, " 13 3 12.0 3 12.0"));
  const Ran again = j.design();
  const std::string line = "veskaro-road: shear: section 13 fails: V* ";
  ASSERT_NE(again.out.find(line), std::string::npos) << again.out;
  EXPECT_NEAR(said(again.out, line, " exceeds its capacity "), capacity, 0.05) << again.out;
}

// A work file's text with test load group 1 counting nine loads and the
// one `line` names (" 7 60.0 0.8": load 7, the right leg's first, 60 kN
// at 0.8 m; loads 1-3 the left leg's, 4-6 the slab's, 7-9 the right
// leg's) set as the line gives it.
std::string with_test_load(std::string job, const std::string& line) {
  const std::size_t group = job.find(" Multiple Test Loads\n");
  if (group == std::string::npos) {
    ADD_FAILURE() << "the work file holds no test loads";
    return job;
  }
  const std::size_t count_line = job.find('\n', job.find('\n', group) + 1) + 1;
  job.replace(count_line, job.find('\n', count_line) - count_line, " 9");
  const std::size_t at = job.find("\n" + line.substr(0, line.find(' ', 1) + 1), count_line) + 1;
  job.replace(at, job.find('\n', at) - at, line);
  return job;
}

// The highway crown under 0.6 m of fill with a 150 mm slab and a test
// load on one side, 60 kN on the right leg (load 7 at 0.8 m), in envelope
// 20 of the bending and shear checks (stored at 1.2 DL, 1.25 fill, 1.5
// HEP, 1.8 W80 and M1600, 1.5 test loads); every node a design section
// but 7, 9, 11, 15 and 17, each with 16 N16 on both faces but section
// 13's outside face, which holds `outside13` ("1 8.0": one N8).
void write_one_sided_crown(const Job& j, const char* outside13) {
  std::string job = j.work();
  job = with_value(job, "  Include in analysis? 1=YES ", "1");
  job = with_value(job, "  Depth of fill (m)          ", "0.6");
  job = with_value(job, "  Thickness of top slab  (mm)", "150.0");
  job = with_test_load(job, " 7 60.0 0.8");
  const std::string head = " Envelope set for bending&shear design\n";
  const std::size_t at = job.find(head);
  ASSERT_NE(at, std::string::npos);
  job[at + head.size() + 2 * 19] = '1';
  std::vector<int> nodes;
  for (int n = 1; n <= 23; ++n)
    if (n != 7 && n != 17 && n != 9 && n != 11 && n != 15) nodes.push_back(n);
  j.write(with_bars(with_sections(job, nodes, "16 16.0"), 13, outside13, "16 16.0"));
  vk::test::store_envelope(j.dir / "veskaro.dat", {{1, 1.2f}, {2, 1.25f}, {3, 1.5f}, {6, 1.8f}, {11, 1.5f}, {12, 1.8f}});
}

// A load on one side: a section at a node's mirror image checks the
// node's shear only where its own check comes as near its capacity.  The
// default highway crown under 0.6 m of fill with a 150 mm slab, a test
// load of 60 kN on the right leg 0.8 m up, and an envelope of envelope 1's
// cases and factors with the test loads at 1.5 among those the shear check
// takes.  Every node but the corners is a design section with 16 N16 on
// both faces, except nodes 9 and 15 (the fillets' ends, nearer the
// support than the critical sections: the check leaves them) and node 11;
// its mirror image, section 13, holds 1 N8 outside and 16 N16 inside, the
// bars node 11 then holds.  The vehicles give both nodes the same largest
// shear, 94.5 kN, and sagging, 46.0 kNm, and at 13 the moment only sags in
// every envelope, so its shear rests on the inside face's 16 N16 (145.5
// kN).  The test load sways the frame: at node 11 it adds a little
// hogging, and under that envelope the shear there, 77.5 kN, rests on the
// lesser face, the single N8 outside:
//   vuc 0.7654 MPa, capacity phi vuc w max(0.8 D, d) = 0.7 x 0.7654 x 1.2
//   x 120 = 77.16 kN < 77.48.
// Before, node 11 was taken as checked at section 13 (as large a shear and
// moment) and the shear check said nothing of it; now it is named, with
// the capacity the check gives a section placed there.
TEST(DesignFindingsTool, ASectionAtTheMirrorChecksAShearOnlyWhereItsOwnCheckComesAsNear) {
  const Job j("highway");
  write_one_sided_crown(j, "1 8.0");
  const Ran r = j.design();
  const std::string report = slurp(j.dir / "Shear-Report.txt");
  const std::string at13 = vk::test::block(report, 13);
  EXPECT_NEAR(vk::test::all_after(at13, "Design Shear = ").back(), 94.47, 0.01) << at13;
  EXPECT_NEAR(vk::test::all_after(at13, "Capacity = phi*vuc*w*d (kN) = ").back(), 145.46, 0.01) << at13;
  EXPECT_EQ(r.out.find("veskaro-road: shear: section "), std::string::npos) << r.out;
  const std::string start = "the top slab's shear, ";
  ASSERT_NE(r.out.find(start), std::string::npos) << r.out;
  EXPECT_EQ(static_cast<int>(said(r.out, start, " kN at node ")), 11) << r.out;
  EXPECT_NEAR(said(r.out, start, "'s shear, "), 77.5, 0.05) << r.out;
  const double capacity = said(r.out, start, " lies at no design section and exceeds the ");
  EXPECT_NEAR(capacity, 0.7 * 0.7654 * 1.2 * 120.0, 0.05) << r.out;

  // Placed there, the section holds what the check gives it.
  j.write(with_section(slurp(j.dir / "veskaro.dat"), 11, " 11 1 8.0 16 16.0"));
  const Ran again = j.design();
  const std::string line = "veskaro-road: shear: section 11 fails: V* ";
  ASSERT_NE(again.out.find(line), std::string::npos) << again.out;
  EXPECT_NEAR(said(again.out, line, "V* "), 77.5, 0.05);
  EXPECT_NEAR(said(again.out, line, " exceeds its capacity "), capacity, 0.05) << again.out;
  const std::string at11 = vk::test::block(slurp(j.dir / "Shear-Report.txt"), 11);
  EXPECT_NE(at11.find("(the lesser face, outside: the moment takes either sign or none)"), std::string::npos) << at11;
}

// A load on one side may put one leg in tension: a section at a node's
// mirror image checks the node's moment, and its steel stress, only where
// its own check comes as near its limit.  The default highway crown
// (sections 1 2 4 5 10 12 14 20 22, 8 N12 on both faces) with a test load
// of -160 kN (upwards) on its slab 1.975 m from the left leg's outer face,
// taken at 1.5 in an ultimate envelope of envelope 1's cases and at 1.0
// in a service one of envelope 71's, each among those its check takes:
// the load lifts the slab near the right leg and pulls that leg.  Node 19,
// the right leg's fillet end, carries the same hogging as section 5, its
// mirror image, -41.6 kNm, and holds section 5's bars, but under the
// tension its 8 N12 give 39.6 kNm where section 5's give more than the
// moment (46.99 kNm without axial force: 0.8 x 880 x 500 x 139 x (1 - 0.6
// x 880 x 500 / (1200 x 139 x 40)), d = 175 - 30 - 6); its steel stress in
// service is 272.3 MPa against section 5's 226.1.  Before, node 19 was
// taken as checked at section 5 (as large a moment) and neither was said.
TEST(DesignFindingsTool, AMirrorsSectionChecksANodeInTensionOnlyWhereItsOwnCheckComesAsNear) {
  const Job j("highway");
  std::string job = j.work();
  job = with_value(job, "  Include in analysis? 1=YES ", "1");
  // Load 4 (the slab's first) -160 kN at 1.975 m.
  job = with_test_load(job, " 4 -160.0 1.975");
  // Envelope 20 of each kind among those of the bending and the
  // reinforcement stress checks.
  for (const char* head : {" Envelope set for bending&shear design\n", " Envelope set for resostress design\n"}) {
    const std::size_t at = job.find(head);
    ASSERT_NE(at, std::string::npos) << head;
    job[at + std::string(head).size() + 2 * 19] = '1';
  }
  j.write(job);
  const fs::path work = j.dir / "veskaro.dat";
  vk::test::store_envelope(work, {{1, 1.2f}, {2, 1.25f}, {3, 1.5f}, {6, 1.8f}, {11, 1.5f}, {12, 1.8f}});
  // The service envelope 20 (stored slot 90): envelope 71's cases and the
  // test loads, each at 1.0.
  vk::test::store_envelope(work, {{1, 1.0f}, {2, 1.0f}, {3, 1.0f}, {6, 1.0f}, {11, 1.0f}, {12, 1.0f}}, 90,
                           "Test service envelope");
  const Ran r = j.design();
  EXPECT_EQ(r.out.find("veskaro-road: bending: section "), std::string::npos) << r.out;
  const std::string at5 = vk::test::block(slurp(j.dir / "Bending-Report.txt"), 5);
  EXPECT_NEAR(vk::test::all_after(at5, "Outside reinforcement, Moment = ").back(), -41.59, 0.01) << at5;
  EXPECT_GT(vk::test::all_after(at5, "Factored capac.= ").front(), 41.6) << at5;
  const std::string moment = "the right leg's largest hogging moment, ";
  ASSERT_NE(r.out.find(moment), std::string::npos) << r.out;
  EXPECT_EQ(static_cast<int>(said(r.out, moment, " kNm at node ")), 19) << r.out;
  EXPECT_NEAR(said(r.out, moment, "moment, "), -41.6, 0.05) << r.out;
  const double capacity = said(r.out, moment, ") and exceeds the ");
  EXPECT_NEAR(capacity, 39.6, 0.05) << r.out;
  const std::string stress = "the right leg's steel stress on the outside face, ";
  ASSERT_NE(r.out.find(stress), std::string::npos) << r.out;
  EXPECT_EQ(static_cast<int>(said(r.out, stress, " MPa at node ")), 19) << r.out;
  const double sigma = said(r.out, stress, "outside face, ");
  EXPECT_NEAR(sigma, 272.3, 0.05) << r.out;
  EXPECT_NEAR(said(r.out, "veskaro-road: reinforcement stress: section 5 fails: ", "outside face steel stress "), 226.1,
              0.05)
      << r.out;

  // Placed there, the section holds what the checks give it.
  j.write(with_section(slurp(work), 19, " 19 8 12.0 8 12.0"));
  const Ran again = j.design();
  const std::string line = "veskaro-road: bending: section 19 fails: outside face M* ";
  ASSERT_NE(again.out.find(line), std::string::npos) << again.out;
  EXPECT_NEAR(said(again.out, line, " exceeds its capacity "), capacity, 0.05) << again.out;
  EXPECT_NEAR(said(again.out, "veskaro-road: reinforcement stress: section 19 fails: ", "outside face steel stress "),
              sigma, 0.05)
      << again.out;
}

// A section at a node's mirror image that is not bent on a face, and holds
// no bars on it, passes its own check there with nothing to carry: it
// shows nothing of the node, whose moment of that sign has the same no
// bars.  The shear case above with section 13's outside face bare (0 bars):
// node 11 takes a little hogging from the test load, section 13, its mirror
// image, only sags.  The twentieth of a kNm that rounds the section's
// moment must not count as a moment over no capacity (used beyond any), as
// though the section failed wherever the node would: it passes.
TEST(DesignFindingsTool, AMirrorSectionNotBentOnAFaceWithoutBarsChecksNoNodeThere) {
  const Job j("highway");
  write_one_sided_crown(j, "0 0.0");
  const Ran r = j.design();
  // Section 13 is not bent on its bare outside face: it passes there.
  const std::string at13 = vk::test::block(slurp(j.dir / "Bending-Report.txt"), 13);
  EXPECT_EQ(vk::test::all_after(at13, "Outside reinforcement, Moment = ").back(), 0.0) << at13;
  EXPECT_EQ(vk::test::all_after(at13, "Factored capac.= ").front(), 0.0) << at13;
  EXPECT_EQ(r.out.find("veskaro-road: bending: section 13 fails: outside"), std::string::npos) << r.out;
  // Node 11's hogging, on section 13's bars (none), is named.  Before, the
  // section's slack made it "as far against its limit" and nothing was
  // said of the node.
  const std::string moment = "the top slab's largest hogging moment, ";
  ASSERT_NE(r.out.find(moment), std::string::npos) << r.out;
  EXPECT_EQ(static_cast<int>(said(r.out, moment, " kNm at node ")), 11) << r.out;
  EXPECT_LT(said(r.out, moment, "moment, "), -0.05) << r.out;
  const std::size_t line = r.out.find(moment);
  EXPECT_NE(r.out.substr(line, r.out.find('\n', line) - line).find("hold no bars on the outside face"),
            std::string::npos)
      << r.out;
}

// Sections of one member may hold different bars: a node between two of
// them has the weaker of their bars (which of them runs through it is not
// known), and a larger moment at a section with stronger bars checks
// nothing there.  The default highway crown (sections 1 2 4 5 10 12 14 20
// 22, 8 N12 on both faces, 200 mm slab, 30 mm cover; sagging +43.7 kNm at
// nodes 11 and 13 between the critical sections 10 and 14 and the
// midspan, 12, which carries +50.2; hogging -28.5 at the fillet's end,
// node 9, beside section 10) with some sections' bars changed.  By hand,
// d = 200 - 30 - 6 = 164 mm, b = 1200, f'c 40, fsy 500, phi 0.8:
//   3 N12, As = 330: phi Mu = 0.8 x 330 x 500 x 164 x (1 - 0.6 x 330 x 500 / (1200 x 164 x 40)) = 21.4 kNm
//   8 N12, As = 880: phi Mu = 0.8 x 880 x 500 x 164 x (1 - 0.6 x 880 x 500 / (1200 x 164 x 40)) = 55.8 kNm
// - the critical sections' inside bars 3 N12: node 11's +43.7 lies between
//   3 N12 and 8 N12 and exceeds the 21.4 kNm of the weaker (before, the
//   midspan's larger moment on its 8 N12 passed it unseen);
// - the same, and a section at node 13 with 8 N12: node 11, its mirror
//   image, holds those bars (a symmetric unit is often given its sections
//   on one side only), and section 13's equal moment checks it: nothing is
//   said of the slab's sagging;
// - the midspan's outside bars 3 N12: node 9, between the fillet and
//   section 10, has section 10's 8 N12, and its -28.5 is covered by 55.8
//   kNm (before, the weakest outside bars of the slab, 21.4 kNm, were set
//   against it and the design was not shown to pass).
TEST(DesignFindingsTool, ANodeIsCheckedOnlyOnTheBarsThatLieThere) {
  struct Bars {
    int section;
    const char* outside;
    const char* inside;
  };
  struct Case {
    const char* what;
    std::vector<Bars> bars;
    std::vector<int> added;  // sections added with 8 N12 both faces
    std::string line;        // the top slab's line, from its sign on
    int node;         // named, 0 when nothing is said
    double capacity;  // by hand, above
    bool exceeds;
  };
  const Case cases[] = {
      {"critical sections' inside bars 3 N12",
       {{10, "8 12.0", "3 12.0"}, {14, "8 12.0", "3 12.0"}},
       {},
       "sagging moment, +",
       11,
       21.4,
       true},
      {"and section 13 with 8 N12 at node 11's mirror image",
       {{10, "8 12.0", "3 12.0"}, {14, "8 12.0", "3 12.0"}},
       {13},
       "sagging moment, +",
       0,
       0,
       false},
      {"midspan's outside bars 3 N12", {{12, "3 12.0", "8 12.0"}}, {}, "hogging moment, -", 9, 55.8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Job j("highway");
    std::string job = j.work();
    for (const Bars& b : c.bars) job = with_bars(job, b.section, b.outside, b.inside);
    for (int n : c.added) job = with_section(job, n, "0 8 12.0 8 12.0");
    j.write(job);
    const Ran r = j.design();
    EXPECT_EQ(r.status, 3) << r.out << r.err;
    const std::string start = "the top slab's largest " + c.line;
    // Every section passes bending: only the rule for nodes finds a fault.
    EXPECT_EQ(r.out.find("veskaro-road: bending: section "), std::string::npos) << r.out;
    // (The service checks' own rule for nodes may name node 9 under the
    // weaker bars; only the bending rule's line is asked after here.)
    if (c.node == 0) {
      EXPECT_EQ(r.out.find(start), std::string::npos) << r.out;
      EXPECT_EQ(r.out.find(") and exceeds the "), std::string::npos) << r.out;
      continue;
    }
    ASSERT_NE(r.out.find(start), std::string::npos) << r.out;
    EXPECT_EQ(static_cast<int>(said(r.out, start, " kNm at node ")), c.node);
    const double moment = std::fabs(said(r.out, start, c.line));
    if (c.exceeds) {
      EXPECT_NEAR(said(r.out, start, ") and exceeds the "), c.capacity, 0.05);
      EXPECT_GT(moment, c.capacity);
      EXPECT_NE(r.out.find("the design is not shown to pass; add a design section at node " + std::to_string(c.node)),
                std::string::npos)
          << r.out;
    } else {
      EXPECT_NEAR(said(r.out, start, ") and is covered by the "), c.capacity, 0.05);
      EXPECT_LT(moment, c.capacity);
      EXPECT_EQ(r.out.find(") and exceeds the "), std::string::npos) << r.out;
    }
  }
}

// The largest design shear of each node of a report.csv: node, smallest
// and largest moment, smallest and largest shear.
std::map<int, double> report_shears(const std::string& csv) {
  std::map<int, double> out;
  std::istringstream in(csv);
  for (std::string line; std::getline(in, line);) {
    double node = 0, mmin = 0, mmax = 0, vmin = 0, vmax = 0;
    char c1 = 0, c2 = 0, c3 = 0, c4 = 0;
    if (std::istringstream(line) >> node >> c1 >> mmin >> c2 >> mmax >> c3 >> vmin >> c4 >> vmax && c1 == ',' &&
        c2 == ',' && c3 == ',' && c4 == ',')
      out[static_cast<int>(node)] = std::max(std::fabs(vmin), std::fabs(vmax));
  }
  return out;
}

// A slab's shear capacity falls away from its critical section faster
// than its shear (Sm = 4 / (M/(0.7 V d) + 1) falls as the moment grows),
// so a node beyond the critical section can carry more shear than its
// bars give while every design section passes the shear check.  The run
// names the node with the envelope's shear there (each envelope's own
// shear is set against the capacity of its own actions; here the largest
// governs) and the capacity the check's own rule gives there on the
// group's sections' bars (f'c 40, b 1200, phi 0.7, AS1597.2 Appendix H),
// worked by hand:
// - box 3.6 x 1.5 m, 250 mm legs, 300 mm slabs, under 0.3 m, the sections
//   the model places afresh: top slab node 17, 0.40 m beyond the critical
//   section 16; envelope 6, Mu 84.52 kNm (sagging: the inside face),
//   Vu 175.57 kN, Nu -7.93 kN (its least axial force: a tension, under
//   the vehicles placed for the legs' shears too);
//   10 N12, d = 300 - 30 - 6 = 264, p = 1100 / (1200 x 264) = 0.0034722,
//   Mu / (0.7 Vu d) = 2.6052, Sm = 4 / (2.6052 + 1) = 1.10952,
//   vb = (0.018334 + p) x 4.98 x sqrt(40) = 0.68682, Fd = 40/264 + 0.8 = 0.95152,
//   x = Nu / (6 Vu) = -0.0075300, Fn = sqrt(x^2 + 0.25) + 0.5 - x = 1.00759,
//   vuc = 0.71968, capacity 0.7 x 0.71968 x 1200 x 264 = 159.6 kN
//   (the shear check's own at that node once it is a section; envelope 8's
//   larger tension, -12.41 kN, comes with 156.87 kN and leaves it 144.3);
// - U 1.5 x 1.2 m with a 175 mm drop-on slab under 0.3 m, the highway
//   job's sections: top slab node 13, next to the critical section 12;
//   envelope 8, Mu 54.79 (sagging), Vu 118.66, Nu -12.16 (a tension); 8 N12,
//   d = 175 - 36 = 139, p = 880 / (1200 x 139) = 0.0052758, ratio 4.75, set
//   to 3, Sm = 1, vb = 0.74362, Fd = 1.08777, x = -0.017081, Fn = 1.01737,
//   vuc = 0.79508, on dv = max(0.8 D, d) = 140: capacity 0.7 x 0.79508 x
//   1200 x 140 = 93.5 kN.
// The box's design sections all pass shear, yet the design is not shown to
// pass; with a design section at node 17 the shear check itself fails it.
TEST(DesignFindingsTool, ShearBeyondTheCriticalSectionIsCheckedAtItsNode) {
  struct Case {
    const char* unit;
    std::vector<std::pair<const char*, const char*>> values;
    std::vector<int> sections;  // empty: the highway job's own
    int node;
    double capacity;  // by hand, above
    bool sections_pass_shear;
  };
  const Case cases[] = {
      {"box 3.6 x 1.5 m under 0.3 m",
       {{"Type of unit (1=CROWN 2=U 3=BOX 4=LINCR)", "3"}, {"Veskaro height (base-u/s) m", "1.5"},
        {"Width  (inside of legs)   m", "3.6"}, {"Width at bottom of leg (mm)", "250.0"},
        {"Thickness of leg       (mm)", "250.0"}, {"Width at top of leg    (mm)", "250.0"},
        {"Thickness of top slab  (mm)", "300.0"}, {"Number of nodes along base ", "33"},
        {"Number of nodes along legs ", "9"}, {"Number of nodes along slab ", "11"},
        {"Depth of fill (m)          ", "0.3"}, {"Number of design lanes                  ", "3"}},
       {4, 10, 16, 20, 24, 30, 36, 44, 57, 70},
       17,
       159.6,
       true},
      {"U 1.5 x 1.2 m with a drop-on slab under 0.3 m",
       {{"Type of unit (1=CROWN 2=U 3=BOX 4=LINCR)", "2"}, {"Type of Struct (1=MONOLITHIC  2=DROPIN)", "2"},
        {"Veskaro height (base-u/s) m", "1.2"}, {"Width  (inside of legs)   m", "1.5"},
        {"Thickness of top slab  (mm)", "200.0"}, {"Thickns of dropin panel(mm)", "175.0"},
        {"Number of nodes along base ", "21"}, {"Number of nodes along legs ", "9"},
        {"Number of nodes along slab ", "9"}, {"Depth of fill (m)          ", "0.3"},
        {"Number of design lanes                  ", "2"}},
       {},
       13,
       93.5,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    const Job j("highway");
    std::string job = j.work();
    for (const auto& [label, value] : c.values) job = with_value(job, label, value);
    j.write(c.sections.empty() ? job : with_sections(job, c.sections));
    const Ran r = j.design();
    EXPECT_EQ(r.status, 3) << r.out << r.err;
    EXPECT_EQ(r.out.find("all sections pass"), std::string::npos) << r.out;
    const std::string start = "the top slab's shear, ";
    ASSERT_NE(r.out.find(start), std::string::npos) << r.out;
    EXPECT_EQ(count(r.out, start), 1) << r.out;
    const double shear = said(r.out, start, start);
    EXPECT_EQ(static_cast<int>(said(r.out, start, " kN at node ")), c.node);
    const double capacity = said(r.out, start, " lies at no design section and exceeds the ");
    EXPECT_NEAR(capacity, c.capacity, 0.05);
    EXPECT_GT(shear, capacity);
    EXPECT_NE(r.out.find(" kN its sections' bars give there: the design is not shown to pass; add a design section "
                         "at node " +
                         std::to_string(c.node) + " (Section > Select sections for design)"),
              std::string::npos)
        << r.out;
    EXPECT_NE(slurp(j.dir / "Shear-Report.txt").find(" The top slab's shear, "), std::string::npos);
    if (c.sections_pass_shear) {
      EXPECT_EQ(r.out.find("veskaro-road: shear: section "), std::string::npos) << r.out;
    }

    // The shear named is the envelope's at that node.
    const std::string after = j.work();
    ASSERT_EQ(road({j.dir.string(), "--case", "15", "--envelope", "all"}).status, 0);
    const std::map<int, double> shears = report_shears(slurp(j.dir / "jobs" / "report.csv"));
    ASSERT_TRUE(shears.count(c.node));
    EXPECT_NEAR(shear, shears.at(c.node), 0.05);

    if (!c.sections_pass_shear) continue;
    // A design section at the node, with the bars of its neighbour: the
    // shear check fails it there, and the node's line is gone.
    std::string bars;
    for (const auto& [n, line] : design_sections(after))
      if (n == c.sections[2]) bars = line;
    ASSERT_FALSE(bars.empty());
    j.write(with_section(after, c.node, bars));
    const Ran again = j.design();
    EXPECT_EQ(again.status, 3) << again.out << again.err;
    EXPECT_EQ(again.out.find(start), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("veskaro-road: shear: section " + std::to_string(c.node) + " fails: V* "),
              std::string::npos)
        << again.out;
  }
}

// A U (2.4 x 1.8 m, the highway job's sections) with two construction
// layers: each stage's ultimate envelope is set against the sections as
// the design envelopes are.  Stage 1 (no fill, the construction vehicles
// on the slab) puts more on the top slab's midspan, section 10, than its
// bars carry: the design run names the stage and the section, with the
// moment of the construction command's own envelope of that stage
// (--case 8 --stage 1) and the bending report's capacity, and exits 3;
// the stages are no longer said to be unchecked.  The bending check with
// its bars chosen checks no stage and still says so.
TEST(DesignFindingsTool, ConstructionStagesCheckedAgainstTheSections) {
  const Job j("highway");
  std::string job = with_value(j.work(), "Type of unit (1=CROWN 2=U 3=BOX 4=LINCR)", "2");
  job = with_value(job, "Veskaro height (base-u/s) m", "1.8");
  job = with_value(job, "Construction layer thickness (m)", "1.0");
  job = with_value(job, "No. of constrn fill layers ", "2");
  const std::string flag = "Alternate unit flag\n";
  const std::size_t at = job.find(flag);
  ASSERT_NE(at, std::string::npos);
  job.replace(at + flag.size(), job.find('\n', at + flag.size()) - at - flag.size(), " 0");
  j.write(job);
  const std::string unchecked =
      "veskaro-road: the construction stages were not checked: the design checks take the loads in service only";
  Ran r = j.design();
  EXPECT_EQ(r.status, 3) << r.out << r.err;
  // Each check's line names the limit state it ran under.
  EXPECT_NE(r.out.find("veskaro-road: bending: its sections reported (ultimate limit state); "), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("veskaro-road: crack width: its sections reported (serviceability limit state); "),
            std::string::npos)
      << r.out;
  EXPECT_EQ(count(r.out, unchecked), 0) << r.out;
  EXPECT_EQ(r.err.find("construction stages were not checked"), std::string::npos) << r.err;
  const std::string head = "veskaro-road: construction stage 1 (Construction layer 1 (  0.0m)): section 10 fails: inside face M* ";
  const std::size_t line = r.out.find(head);
  ASSERT_NE(line, std::string::npos) << r.out;
  double moment = 0, capacity = 0;
  {
    std::istringstream in(r.out.substr(line + head.size()));
    std::string kNm, exceeds, its, word;
    in >> moment >> kNm >> exceeds >> its >> word >> capacity;
    EXPECT_EQ(exceeds + " " + its + " " + word, "exceeds its capacity");
  }
  // The bending report's capacity of the inside face of section 10 in
  // bending alone, and the top slab's design moment there well below the
  // stage's.  The design envelope pulls the drop-on slab, whose capacity
  // the report works under that tension (less than bending alone's); the
  // stage, with no fill on the legs, holds none there (its report names
  // none), and takes bending alone's capacity.
  const std::string bending = slurp(j.dir / "Bending-Report.txt");
  const std::vector<double> factored = section_values(bending, 10, "Factored capac.= ");
  ASSERT_EQ(factored.size(), 2u);
  const std::vector<double> alone = section_values(bending, 10, "Bending alone  = ");
  ASSERT_EQ(alone.size(), 1u);
  const double phi = job_number(j.work(), "Moment capacity reduction");
  EXPECT_NEAR(capacity, phi * alone[0], 0.05);
  EXPECT_LT(factored[1], phi * alone[0] - 0.1);
  const std::vector<double> inside = section_values(bending, 10, "Inside reinforcement   Moment = ");
  ASSERT_EQ(inside.size(), 1u);
  EXPECT_GT(moment, 1.2 * inside[0]);
  // The construction command's envelope of stage 1, as it first shows, on
  // an ultimate analysis (the design run left the job on serviceability;
  // an envelope road sets the type, which the work file keeps).
  ASSERT_EQ(road({j.dir.string(), "--case", "15", "--envelope", "1"}).status, 0);
  const Ran stage = road({j.dir.string(), "--case", "8", "--stage", "1"});
  ASSERT_EQ(stage.status, 0) << stage.err;
  EXPECT_NE(stage.out.find(", ultimate limit state\n"), std::string::npos) << stage.out;
  double stage_moment = 0;
  for (const auto& row : report_moments(slurp(j.dir / "jobs" / "report.csv")))
    if (static_cast<int>(row[0]) == 10) stage_moment = row[2];
  EXPECT_NEAR(moment, stage_moment, 0.05);
  const std::string stages = slurp(j.dir / "Construction-Stages-Report.txt");
  EXPECT_NE(stages.find(" Construction stage 3: "), std::string::npos);
  EXPECT_EQ(stages.find("Axial tension"), std::string::npos);
  EXPECT_NE(stages.find(" C" + head.substr(std::string("veskaro-road: c").size())), std::string::npos) << stages;

  // An automatic design ends with the whole design's verdict: the stages
  // are checked there too.
  r = road({j.dir.string(), "--auto-bars", "bending"});
  EXPECT_EQ(count(r.out, unchecked), 0) << r.out;
  EXPECT_NE(r.out.find("veskaro-road: construction stage 1 (Construction layer 1 (  0.0m)): section "),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.status, 3) << r.out;
}

// A stage's moments at no design section are read between a leg's nodes
// too: the highway U 1.8 m high under two construction layers of 1.0 m,
// its leg sections with 1 N8 inside.  Under stage 1 (no fill on the slab)
// the legs sag most 1.247 m up, between node 5 (a section) and node 6 (a
// section without bars), over the bars of section 5, the weaker there:
// As = 50.3 mm2, d = 175 - 30 - 4 = 141 mm,
//   phi Mu = 0.8 x 50.3 x 500 x 141 x (1 - 0.6 x 50.3 x 500 / (1200 x 141 x 40)) = 2.8 kNm;
// the stage's own envelope at the nodes either side stands below the peak.
TEST(DesignFindingsTool, AStagesLegSaggingBetweenNodesIsCheckedAgainstTheBarsThere) {
  const Job j("highway");
  std::string job = with_value(j.work(), "Type of unit (1=CROWN 2=U 3=BOX 4=LINCR)", "2");
  job = with_value(job, "Veskaro height (base-u/s) m", "1.8");
  job = with_value(job, "Construction layer thickness (m)", "1.0");
  job = with_value(job, "No. of constrn fill layers ", "2");
  for (int section : {1, 2, 4, 5, 20, 22}) job = with_bars(job, section, "8 12.0 1 8.0");
  j.write(job);
  const Ran r = j.design();
  ASSERT_EQ(r.status, 3) << r.out << r.err;
  // Among the closing line's findings.
  const std::string start = "construction stage 1 (Construction layer 1 (  0.0m)): the left leg's largest sagging "
                            "moment, +";
  ASSERT_NE(r.out.find(start), std::string::npos) << r.out;
  const std::string line = r.out.substr(r.out.find(start), r.out.find(';', r.out.find(start)) - r.out.find(start));
  EXPECT_NE(line.find(" kNm at 1.247 m up the left leg (between node 5 at 1.075 m and node 6 at 1.761 m), lies at no "
                      "design section"),
            std::string::npos)
      << line;
  const double moment = said(r.out, start, start);
  const double capacity = said(r.out, start, ") and exceeds the ");
  const double As = nominal_area(8.0), d = 175.0 - 30.0 - 4.0;
  EXPECT_NEAR(capacity, 0.8 * As * 500.0 * d * 1e-6 * (1.0 - 0.6 * As * 500.0 / (1200.0 * d * 40.0)), 0.05);
  // And in the report, under its stage.
  EXPECT_NE(slurp(j.dir / "Construction-Stages-Report.txt").find(" T" + line.substr(start.find("the left") + 1)),
            std::string::npos);
  // The stage's envelope at the member's nodes, as the construction
  // command shows it, below the peak between them.
  ASSERT_EQ(road({j.dir.string(), "--case", "15", "--envelope", "1"}).status, 0);
  ASSERT_EQ(road({j.dir.string(), "--case", "8", "--stage", "1"}).status, 0);
  std::map<int, double> sagging;
  for (const auto& row : report_moments(slurp(j.dir / "jobs" / "report.csv"))) sagging[static_cast<int>(row[0])] = row[2];
  EXPECT_LT(sagging.at(5), moment - 0.05);
  EXPECT_LT(sagging.at(6), moment - 0.05);
  EXPECT_GT(sagging.at(5), 0.9 * moment);
}

// The stored envelope e of a work file's text set to the cases and
// factors given (every other case off), named `name` when one is given.
std::string with_envelope(std::string job, int e, const std::vector<std::pair<int, double>>& cases,
                          const std::string& name = {}) {
  const std::string head = " Stored envelopes (x100)\n";
  std::size_t at = job.find(head);
  EXPECT_NE(at, std::string::npos);
  at += head.size();
  for (int skip = 0; skip < 7 * (e - 1); ++skip) at = job.find('\n', at) + 1;  // to the name
  if (!name.empty()) {
    std::string padded = name;
    padded.resize(80, ' ');
    job.replace(at, job.find('\n', at) - at, padded);
  }
  at = job.find('\n', at) + 1;  // to the flags
  std::size_t end = at;
  for (int line = 0; line < 6; ++line) end = job.find('\n', end) + 1;
  int flag[30] = {};
  double factor[30] = {};
  for (const auto& [k, f] : cases) {
    flag[k - 1] = 1;
    factor[k - 1] = f;
  }
  std::string block;
  for (const auto& [first, n] : {std::pair{0, 13}, std::pair{13, 13}, std::pair{26, 4}}) {
    for (int k = first; k < first + n; ++k) block += " " + std::to_string(flag[k]);
    block += "\n";
  }
  for (const auto& [first, n] : {std::pair{0, 13}, std::pair{13, 13}, std::pair{26, 4}}) {
    for (int k = first; k < first + n; ++k) {
      char cell[16];
      std::snprintf(cell, sizeof cell, "%8.3f", factor[k]);
      block += cell;
    }
    block += "\n";
  }
  return job.replace(at, end - at, block);
}

// A highway job whose user vehicle #3 is one wheel of 600 kN, heavier than
// every standard vehicle: the HLP envelopes take it beside the HLP vehicle,
// so the design's largest sagging moment at the slab's midspan is that of
// the HLP combinations with vehicle #3 in the HLP vehicle's place (1.2 DL,
// 1.25 FILL, 1.5 HEP, 1.5 vehicle #3 and 1.5 HLP/user surcharge; and with
// 0.8 HEP, no surcharge), formed on their own as stored envelopes 11 and 12
// by the envelope road.  A job whose HLP envelopes predate the user
// vehicles (cases 22 and 23 in none of them) is told that vehicle #3 is
// in no envelope of its checks, and is not shown to pass.
TEST(DesignFindingsTool, UserVehicleHeavierThanEveryStandardOneGovernsTheDesign) {
  const Job j("highway");
  std::ofstream(j.dir / "vehicles" / "Heavy.lod", std::ios::binary)
      << " One wheel of 600 kN\n Number of vehicles in this group\n 1\n Accompanying lane factors\n 1.0\n"
         " Vehicle Movement Increment; Lane Reduction Factor\n 0.2 1.0\n"
         " Number of axles; total number of wheels (sum of all vehicles)\n 1 1\n"
         " Axle load (kN) for total vehicles; axles spacing (m)\n 600.0 0.0\n"
         " Wheel Footprint Width & Length (m) on axle 1\n 0.4 0.25\n Wheel Spacing (m) on axle 1\n 0.0\n"
         " Vehicle separations (m)\n 0.0\n Individual wheel loads (for bousinesq only)\n   600.000\n"
         " Extra data for variable wheel data ************\n Is this a locomotive - 0(No), 1(Yes)\n 0\n"
         "UltWh footprint Width & Length (m) for axle  1\n 0.4 0.25\n Special DLA\n 0.4\n";
  std::string job = j.work();
  const std::string label = " User vehicle #3\n";
  const std::size_t at = job.find(label);
  ASSERT_NE(at, std::string::npos);
  const std::size_t from = at + label.size();
  job.replace(from, job.find('\n', from) - from, ".\\vehicles\\Heavy.lod");
  job = with_envelope(job, 11, {{1, 1.2}, {2, 1.25}, {3, 1.5}, {21, 1.5}, {23, 1.5}}, "HLP with vehicle #3");
  job = with_envelope(job, 12, {{1, 1.2}, {2, 1.25}, {3, 0.8}, {23, 1.5}}, "HLP least side with vehicle #3");
  job = with_envelope(job, 13, {{1, 1.2}, {2, 1.25}, {3, 1.5}, {7, 1.5}, {21, 1.5}}, "HLP alone");
  job = with_envelope(job, 14, {{1, 1.2}, {2, 1.25}, {3, 0.8}, {7, 1.5}}, "HLP least side alone");
  j.write(job);
  Ran r = j.design();
  ASSERT_NE(r.status, 1) << r.out << r.err;
  EXPECT_EQ(r.out.find("user vehicle #3"), std::string::npos) << r.out;
  const std::string bending = slurp(j.dir / "Bending-Report.txt");
  int midspan = 0;
  double largest = 0;
  for (int section : report_sections(bending)) {
    const std::vector<double> inside = section_values(bending, section, "Inside reinforcement   Moment = ");
    if (!inside.empty() && inside[0] > largest) {
      largest = inside[0];
      midspan = section;
    }
  }
  ASSERT_GT(midspan, 0);
  double hlp3 = 0;
  for (const char* e : {"11", "12"}) {
    ASSERT_EQ(road({j.dir.string(), "--case", "15", "--envelope", e}).status, 0) << e;
    for (const auto& row : report_moments(slurp(j.dir / "jobs" / "report.csv")))
      if (static_cast<int>(row[0]) == midspan) hlp3 = std::max(hlp3, row[2]);
  }
  EXPECT_NEAR(largest, hlp3, 0.05) << "section " << midspan;
  // And above the HLP vehicle's own combinations (stored envelopes 13 and
  // 14: envelopes 5 and 10 as they were before they took the user
  // vehicles).
  double hlp = 0;
  for (const char* e : {"13", "14"}) {
    ASSERT_EQ(road({j.dir.string(), "--case", "15", "--envelope", e}).status, 0) << e;
    for (const auto& row : report_moments(slurp(j.dir / "jobs" / "report.csv")))
      if (static_cast<int>(row[0]) == midspan) hlp = std::max(hlp, row[2]);
  }
  EXPECT_GT(largest, hlp + 1.0);

  // The job as an older one stores its HLP envelopes: vehicle #3 in none.
  job = slurp(j.dir / "veskaro.dat");
  job = with_envelope(job, 5, {{1, 1.2}, {2, 1.25}, {3, 1.5}, {7, 1.5}, {21, 1.5}});
  job = with_envelope(job, 10, {{1, 1.2}, {2, 1.25}, {3, 0.8}, {7, 1.5}});
  job = with_envelope(job, 11, {}, "Spare");
  job = with_envelope(job, 12, {}, "Spare");
  j.write(job);
  r = j.design();
  EXPECT_EQ(r.status, 3) << r.out << r.err;
  const std::string unchecked3 =
      "user vehicle #3 (.\\vehicles\\Heavy.lod, local case 23) lies in no envelope of the bending and shear "
      "checks' selection, so its wheel loads are not checked";
  EXPECT_NE(r.out.find(unchecked3),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("all sections pass"), std::string::npos) << r.out;

  // Envelopes that name vehicle #3 at a load factor of 0 add nothing of
  // it: it is in no envelope all the same.
  job = with_envelope(job, 5, {{1, 1.2}, {2, 1.25}, {3, 1.5}, {7, 1.5}, {21, 1.5}, {22, 1.5}, {23, 0.0}});
  job = with_envelope(job, 10, {{1, 1.2}, {2, 1.25}, {3, 0.8}, {7, 1.5}, {22, 1.5}, {23, 0.0}});
  j.write(job);
  r = j.design();
  EXPECT_EQ(r.status, 3) << r.out << r.err;
  EXPECT_NE(r.out.find(unchecked3),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("user vehicle #2"), std::string::npos) << r.out;
}

// The actions of a report per section: the moments and shears of its
// records ("... Moment = ", "Vu = ", "Mu = ", "Design Shear = ", the
// fatigue check's "Shear ... = "), keyed by section, label and occurrence.
std::map<std::string, double> report_actions(const std::string& report) {
  std::map<std::string, double> out;
  std::istringstream in(report);
  int section = 0;
  std::map<std::string, int> seen;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(" Section ", 0) == 0) {
      section = std::atoi(line.c_str() + 9);
      seen.clear();
      continue;
    }
    const std::size_t eq = line.find("= ");
    if (section == 0 || eq == std::string::npos) continue;
    const std::string label = line.substr(0, eq);
    const bool action = label.find("Moment") != std::string::npos || label.rfind(" Vu ", 0) == 0 ||
                        label.rfind(" Mu ", 0) == 0 || label.rfind(" Design Shear", 0) == 0 ||
                        label.rfind(" Shear  ", 0) == 0 || label.rfind(" Shear per unit width", 0) == 0;
    if (!action) continue;
    const std::string key = std::to_string(section) + "|" + label + "|" + std::to_string(++seen[label]);
    out[key] = std::atof(line.c_str() + eq + 2);
  }
  return out;
}

bool is_shear_file(const std::string& file) {
  return file == "Shear-Report.txt" || file == "Fatigue-Report-Shear.txt";
}

// Each section's shear over what holds it: in the shear report the design
// shear over the capacity, in the fatigue report of concrete shear the
// larger shear over the permitted shear (the one both take where it is
// said, else the lesser face's).
std::map<int, double> shear_utilisations(const std::string& report) {
  std::map<int, double> out;
  for (int section : report_sections(report)) {
    const std::vector<double> V = section_values(report, section, "Design Shear = ");
    const std::vector<double> C = section_values(report, section, "Capacity = phi*vuc*w*d (kN) = ");
    if (V.size() == 1 && C.size() == 1) {
      out[section] = V[0] / C[0];
      continue;
    }
    const std::vector<double> shears = section_values(report, section, "Shear                         = ");
    std::vector<double> permitted = section_values(report, section, "Permitted for V- and V+ = ");
    if (permitted.empty()) permitted = section_values(report, section, "                   fatv = ");
    if (shears.empty() || permitted.empty()) continue;
    out[section] = *std::max_element(shears.begin(), shears.end()) /
                   *std::min_element(permitted.begin(), permitted.end());
  }
  return out;
}

// A combined design (type 4) is at least as severe as each of its passes.
// The highway crown under 0.6 m of fill with 4 N10 inside at section 10,
// whose 20.5 kNm (0.8 x 314 x 500 x 165 x (1 - 0.6 x 157000 / (1200 x 165
// x 40))) the internal unit's pass alone exceeds there (21.8 kNm; the
// single unit 19.8, the external 15.3), and the combined design fails it
// too; every moment and shear of its bending and service reports is at
// least each pass's, and each section's shear over its capacity (and
// fatigue shear over its permitted value) too.
TEST(DesignFindingsTool, CombinedDesignAtLeastAsSevereAsEachPass) {
  const Job j("highway");
  std::string job = with_value(j.work(), "Depth of fill (m)          ", "0.6");
  const std::string ten = "\n 10 8 12.0 8 12.0\n";
  ASSERT_NE(job.find(ten), std::string::npos);
  job.replace(job.find(ten), ten.size(), "\n 10 8 12.0 4 10.0\n");
  const std::string inside10 = "veskaro-road: bending: section 10 fails: inside face M* ";
  std::array<std::map<std::string, std::map<std::string, double>>, 4> actions;
  std::array<std::map<std::string, std::map<int, double>>, 4> utilisations;
  for (int type = 1; type <= 4; ++type) {
    SCOPED_TRACE(type);
    j.write(with_value(job, "Type of Design (1=ONE 2=EXT 3=INT 4=ALL)", std::to_string(type)));
    const Ran r = j.design();
    ASSERT_EQ(r.status, 3) << r.out << r.err;
    if (type == 1 || type == 2) {
      EXPECT_EQ(r.out.find(inside10), std::string::npos) << r.out;
    } else {
      EXPECT_NE(r.out.find(inside10), std::string::npos) << r.out;
    }
    for (const char* file : kFiles) actions[type - 1][file] = report_actions(slurp(j.dir / file));
    for (const char* file : kFiles)
      if (is_shear_file(file)) utilisations[type - 1][file] = shear_utilisations(slurp(j.dir / file));
  }
  int compared = 0;
  for (const char* file : kFiles) {
    SCOPED_TRACE(file);
    // The shear checks set each grouping's shear against the capacity of
    // its own actions and report the governing grouping's: their
    // utilisations are compared below.
    if (is_shear_file(file)) continue;
    const auto& combined = actions[3][file];
    EXPECT_FALSE(combined.empty());
    for (const auto& [key, value] : combined)
      for (int pass = 0; pass < 3; ++pass) {
        const auto it = actions[pass][file].find(key);
        if (it == actions[pass][file].end()) continue;
        ++compared;
        EXPECT_GE(std::fabs(value) + 1e-3, std::fabs(it->second)) << key << " pass " << pass + 1;
      }
  }
  EXPECT_GT(compared, 200);
  // Each section's shear over its capacity (and the fatigue shear over its
  // permitted value) is at least each pass's: the combined design's
  // groupings hold each pass's own.
  for (const auto& [file, use] : utilisations[3]) {
    SCOPED_TRACE(file);
    EXPECT_FALSE(use.empty());
    for (const auto& [section, u] : use)
      for (int pass = 0; pass < 3; ++pass) {
        ASSERT_TRUE(utilisations[pass][file].count(section)) << section;
        ++compared;
        EXPECT_GE(u + 1e-5, utilisations[pass][file][section]) << section << " pass " << pass + 1;
      }
  }
}

// A combined design sets each pass's shear against the capacity of that
// pass's own actions, never against another pass's axial force.  The
// railway crown under AS3600 (B2 from the axial force): the external
// unit's pass alone fails section 10 (V* 263.9 kN over 248.9), and the
// combined design fails it with the same numbers, and section 14 (its
// mirror: the external unit at the other end of the row) alike.  The
// external unit's envelope 1 carries 263.9 kN with 49.1 kN of compression;
// the internal unit's least compression (10.9 kN) comes with its own 220.7
// kN, never with the external unit's 263.9 (before, the internal unit's
// 246.1 kN was set against 263.9).  AS3600: capacity 0.7 vuc x 1200 x 164,
// vuc 1.806966 under 48.98 kN: 248.9 kN (1.80765 under the 50.3 kN the
// vehicles gave before they were placed for the shear of either sign at
// the slab's sections, 1.807051 under 49.13 kN while the vehicles' least
// compression, 0.0994 kN at 1.6, was counted though it is gone when they
// are; as B2 goes: 1 + 1000 N / (14 x 1000 L x 1000 D)).  Each section's shear over its capacity, and the fatigue shear
// over its permitted value, is the largest of the passes' own (the
// external unit's at either end).
TEST(DesignFindingsTool, CombinedShearTakesEachPassOwnCapacity) {
  const Job j("railway");
  std::string job = j.work();
  const std::string code = "\n Shear code option\n";
  const std::size_t at = job.find(code);
  ASSERT_NE(at, std::string::npos);
  const std::size_t value = at + code.size();
  job.replace(value, job.find('\n', value) - value, " 1");
  ASSERT_NE(job.find("\n Factor flag for AS3600 shear\n 0\n"), std::string::npos);  // B2 and B3 calculated
  const std::string fails10 = "veskaro-road: shear: section 10 fails: V* ";
  const std::string fails14 = "veskaro-road: shear: section 14 fails: V* ";
  std::array<std::map<std::string, std::map<int, double>>, 4> use;
  std::array<std::string, 4> out;
  // The axial force that governs section 10's vuc, as the report names it.
  std::array<double, 4> axial10{}, capacity10{};
  for (int type = 1; type <= 4; ++type) {
    SCOPED_TRACE(type);
    j.write(with_value(job, "Type of Design (1=ONE 2=EXT 3=INT 4=ALL)", std::to_string(type)));
    const Ran r = j.design();
    ASSERT_EQ(r.status, 3) << r.out << r.err;
    out[type - 1] = r.out;
    EXPECT_EQ(r.out.find(fails10) != std::string::npos, type == 2 || type == 4) << r.out;
    EXPECT_EQ(r.out.find(fails14) != std::string::npos, type == 4) << r.out;
    for (const char* file : {"Shear-Report.txt", "Fatigue-Report-Shear.txt"})
      use[type - 1][file] = shear_utilisations(slurp(j.dir / file));
    const std::string shear = slurp(j.dir / "Shear-Report.txt");
    const std::size_t s10 = shear.find("\n Section 10\n");
    const std::size_t adopted = shear.find("\n Adopted vuc (", s10);
    ASSERT_LT(adopted, shear.find("\n Section ", s10 + 1));
    const std::string force = "(Axial force ";
    axial10[static_cast<std::size_t>(type - 1)] = std::stod(shear.substr(shear.find(force, adopted) + force.size()));
    const std::vector<double> c = section_values(shear, 10, "Capacity = phi*vuc*w*d (kN) = ");
    ASSERT_EQ(c.size(), 1u);
    capacity10[static_cast<std::size_t>(type - 1)] = c[0];
  }
  // The combined design's section 10 is the external unit's, with its own
  // compression; section 14 the external unit's at the other end.
  EXPECT_EQ(said(out[3], fails10, "V* "), said(out[1], fails10, "V* "));
  EXPECT_EQ(said(out[3], fails10, "its capacity "), said(out[1], fails10, "its capacity "));
  EXPECT_EQ(said(out[3], fails14, "V* "), said(out[1], fails10, "V* "));
  EXPECT_EQ(said(out[3], fails14, "its capacity "), said(out[1], fails10, "its capacity "));
  EXPECT_NEAR(said(out[1], fails10, "V* "), 263.9, 0.05);
  EXPECT_NEAR(said(out[1], fails10, "its capacity "), 248.9, 0.05);
  // Without the vehicles' least compression (1.6 x 0.0994 kN), the B2
  // of the 49.1346 kN that counted it scaled to that of the rest.
  const auto b2 = [](double n) { return 1 + n / (14 * 1.2 * 0.2 * 1000); };
  EXPECT_NEAR(axial10[1], 49.1346 - 1.6 * 0.0994, 1e-3);
  EXPECT_NEAR(capacity10[1], 0.7 * 1.807051 * b2(49.1346 - 1.6 * 0.0994) / b2(49.1346) * 1200 * 164 / 1000, 1e-3);
  EXPECT_EQ(axial10[3], axial10[1]);
  // The internal unit's least compression governs its own run at section
  // 10, with its own shear; B2 1 + 1000 N / (14 x 1000 L x 1000 D), L 1.2
  // m, D 0.2 m, the rest of vuc alike: the capacities go as the B2s.
  EXPECT_NEAR(axial10[2], 10.8825 - 1.6 * 0.0994, 1e-3);
  EXPECT_NEAR(capacity10[2], capacity10[1] * b2(axial10[2]) / b2(axial10[1]), 0.01);
  EXPECT_NEAR(capacity10[2], 246.1, 0.05);
  EXPECT_NEAR(capacity10[3], capacity10[1], 1e-4);
  // Each section: the largest of the passes' own, the external unit's at
  // the mirror section among them (sections 1 and 5 have none).
  const std::map<int, int> mirror = {{2, 22}, {22, 2}, {4, 20}, {20, 4}, {10, 14}, {14, 10}, {12, 12}};
  for (const auto& [file, combined] : use[3]) {
    SCOPED_TRACE(file);
    ASSERT_EQ(combined.size(), 9u);
    for (const auto& [section, u] : combined) {
      SCOPED_TRACE(section);
      double largest = 0;
      for (int pass = 0; pass < 3; ++pass) {
        ASSERT_TRUE(use[pass][file].count(section));
        EXPECT_GE(u + 1e-5, use[pass][file][section]) << "pass " << pass + 1;
        largest = std::max(largest, use[pass][file][section]);
      }
      if (mirror.count(section)) {
        largest = std::max(largest, use[1][file][mirror.at(section)]);
        EXPECT_NEAR(u, largest, 1e-5);
      }
    }
  }
}

// A damaged preselection file is read at every read of the job: said once,
// with its line, and the command fails.
TEST(DesignFindingsTool, DamagedPreselectionFileSaidOnce) {
  const Job j("highway");
  const fs::path file = j.dir / "envelope_preselect_service_highway.def";
  std::string text = slurp(file);
  ASSERT_NE(text.find("\n7,\n"), std::string::npos);
  text.replace(text.find("\n7,\n"), 4, "\n7,x,\n");
  std::ofstream(file, std::ios::binary) << text;
  const Ran r = j.design();
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_EQ(count(r.err, "envelope_preselect_service_highway.def"), 2) << r.err;  // caption and path, once
  EXPECT_EQ(count(r.err, (j.dir / "envelope_preselect_service_highway.def").string() + ", line 10: "), 1) << r.err;
}

// A check whose report cannot be written (a directory in its place) leaves
// the design without its record: the sections' verdict is still said, then
// that the design is not shown to pass, and the command fails.
TEST(DesignFindingsTool, AReportThatCannotBeWrittenFailsTheDesign) {
  const Job j("highway");
  fs::create_directory(j.dir / "Shear-Report.txt");
  const Ran r = j.design();
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("veskaro-road: shear: its report was not written (see the messages)"), std::string::npos)
      << r.out;
  const std::size_t closing =
      r.out.find("veskaro-road: the shear report was not written: the design is not shown to pass\n");
  ASSERT_NE(closing, std::string::npos) << r.out;
  ASSERT_GT(closing, 0u);
  // The line before it: the sections' own verdict.
  const std::size_t before = r.out.rfind('\n', closing - 2) + 1;
  const std::string verdict = r.out.substr(before, closing - 1 - before);
  EXPECT_EQ(verdict, "veskaro-road: 4 sections fail; " + kHighwayNode9Fatigue);
}

// A summary report without the values it was asked for fails the command;
// one this run could not write is not left from an earlier run.
TEST(DesignFindingsTool, SummaryReportLackingItsValues) {
  const Job j("highway");
  const fs::path list = j.dir / "Veskaro_Parameter_List.txt", tpl = j.dir / "Summary Output Report Proforma.htm";
  const fs::path html = j.dir / "Summary Output Report.htm";
  const std::string full_list = slurp(list), full_tpl = slurp(tpl);

  // The value list cut to its headings: every posted key is missing.
  std::ofstream(list, std::ios::binary) << full_list.substr(0, full_list.find("~slot1"));
  Ran r = road({j.dir.string(), "--report"});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("summary report written"), std::string::npos);
  // "... lacks N keys the report posted (Node01, ... more), so their values are not in it"
  const auto names_the_missing_keys = [](const std::string& err) {
    const std::string head = "Veskaro_Parameter_List.txt lacks ";
    const std::size_t at = err.find(head);
    if (at == std::string::npos) return false;
    std::size_t p = at + head.size();
    const std::size_t digits = err.find_first_not_of("0123456789", p);
    if (digits == std::string::npos || digits == p) return false;
    p = digits;
    const std::string keys = " keys the report posted (Node01, ";
    if (err.compare(p, keys.size(), keys) != 0) return false;
    const std::size_t close = err.find(')', p + keys.size());
    if (close == std::string::npos || close < p + keys.size() + 5) return false;
    const std::string tail = "), so their values are not in it";
    return err.compare(close - 5, 5, " more") == 0 && err.compare(close, tail.size(), tail) == 0;
  };
  EXPECT_TRUE(names_the_missing_keys(r.err)) << r.err;
  std::ofstream(list, std::ios::binary) << full_list;

  // An empty template.
  std::ofstream(tpl, std::ios::binary) << "";
  r = road({j.dir.string(), "--report"});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("Summary Output Report Proforma.htm is empty, so the report holds nothing"), std::string::npos)
      << r.err;

  // No template: the earlier report goes.
  ASSERT_TRUE(fs::exists(html));
  fs::remove(tpl);
  r = road({j.dir.string(), "--report"});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_FALSE(fs::exists(html));
  EXPECT_NE(r.err.find("the summary report was not written; the earlier " + html.string() + " was removed"),
            std::string::npos)
      << r.err;

  // Whole again: every step done, the design fails as it does.
  std::ofstream(tpl, std::ios::binary) << full_tpl;
  r = road({j.dir.string(), "--report"});
  EXPECT_EQ(r.status, 3) << r.out << r.err;
}

}  // namespace

namespace {

// The highway job made a box 3.0 x 2.1 m (slabs 250 mm, legs 225 mm, 9
// nodes along the base) under 0.6 m of fill, with design sections at
// `nodes` besides those it holds (no bars yet).
std::string box_with_sections(const std::string& highway, const std::vector<int>& nodes) {
  std::string job = with_value(highway, "Type of unit (1=CROWN 2=U 3=BOX 4=LINCR)", "3");
  job = with_value(job, "Veskaro height (base-u/s) m", "2.1");
  job = with_value(job, "Width  (inside of legs)   m", "3.0");
  for (const char* label : {"Width at bottom of leg (mm)", "Thickness of leg       (mm)", "Width at top of leg    (mm)"})
    job = with_value(job, label, "225.0");
  for (const char* label : {"Thickness of top slab  (mm)", "Thickns of dropin panel(mm)"})
    job = with_value(job, label, "250.0");
  job = with_value(job, "Number of nodes along base ", "9");
  job = with_value(job, "Depth of fill (m)          ", "0.6");
  for (int node : nodes) job = with_section(job, node, " 0 0 0.0 0 0.0");
  return job;
}

// The work file with the bars of design section `node` := `bars`.
// A bar diameter as the work file writes it ("12.0").
std::string fio_bars(double db) {
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(1);
  out << db;
  return out.str();
}

std::string with_bars(const std::string& job, int node, const std::string& bars) {
  const std::string head = "\n " + std::to_string(node) + " ";
  const std::size_t sections = job.find(" Number 0f Design Sections\n");
  const std::size_t at = job.find(head, sections);
  EXPECT_NE(at, std::string::npos) << node;
  const std::size_t eol = job.find('\n', at + 1);
  return job.substr(0, at + 1) + " " + std::to_string(node) + " " + bars + job.substr(eol);
}

}  // namespace

// A job of 22 design sections: every check takes every one of them, on
// its sheet, in its report and in the summary report.  The box's bars are
// chosen for bending, then the last two sections, on the base slab, get
// 2 N12 on each face: their bending fails, they are named, and the
// command fails (status 3), as they would among the first 20.
TEST(DesignFindingsTool, AJobOfMoreThanTwentySectionsIsCheckedWhole) {
  const Job j("highway");
  // The box holds 14 sections (its critical locations' among them) once
  // run; 8 more make 22, the last two 36 and 37 on the base slab.
  j.write(box_with_sections(j.work(), {3, 7, 8, 9, 11, 13, 33, 37}));
  Ran r = road({j.dir.string(), "--auto-bars", "bending"});
  ASSERT_NE(r.status, 1) << r.out << r.err;
  std::vector<int> nodes;
  for (const auto& [n, line] : design_sections(j.work())) nodes.push_back(n);
  ASSERT_EQ(nodes.size(), 22u) << j.work();
  ASSERT_EQ(nodes[20], 36);
  ASSERT_EQ(nodes[21], 37);
  EXPECT_EQ(r.out.find("veskaro-road: bending: section "), std::string::npos) << r.out;
  j.write(with_bars(with_bars(j.work(), 36, "2 12.0 2 12.0"), 37, "2 12.0 2 12.0"));

  r = road({j.dir.string(), "--report"});
  ASSERT_EQ(r.status, 3) << r.out << r.err;
  for (const char* file : kFiles) EXPECT_EQ(report_sections(slurp(j.dir / file)), nodes) << file;
  const std::string bending = slurp(j.dir / "Bending-Report.txt");
  bending_console_follows_report(bending, r.out);
  for (int section : {36, 37}) {
    SCOPED_TRACE(section);
    // 2 N12 (110 mm2 each) on the base slab's 250 mm, d = D - cover - db/2,
    // the rectangular stress block over b = 1000 L.
    const std::string job = j.work();
    const double fc = job_number(job, " Concrete Grade"), fsy = job_number(job, " Reinforcement Grade");
    const double cover = job_number(job, " Cover to reinforcement"), L = job_number(job, "Length (trans to traffic)");
    const double phi = job_number(job, "Moment capacity reduction");
    const double As = 2 * 110.0, d = 250.0 - cover - 6.0, b = 1000.0 * L;
    const double capacity = phi * As * fsy * d * 1e-6 * (1.0 - 0.6 * As * fsy / (b * d * fc));
    EXPECT_NEAR(section_values(bending, section, "Factored capac.= ").at(0), capacity, 0.05);
    EXPECT_EQ(count(r.out, "veskaro-road: bending: section " + std::to_string(section) + " fails: "), 1) << r.out;
  }
  EXPECT_EQ(r.out.find("all sections pass"), std::string::npos) << r.out;
  // The summary report: 22 sections, a bending row for each.
  const std::string html = slurp(j.dir / "Summary Output Report.htm");
  EXPECT_NE(html.find("Design sections: 22</p>"), std::string::npos);
  for (int section : nodes)
    EXPECT_GE(count(html, "<tr><td class=\"n\">" + std::to_string(section) + "</td>"), 1) << section;
}

// The railway crown 2.7 x 2.1 m under 2.0 m of fill, combined design: each
// automatic design checks its own check only, but ends with the whole
// design's verdict, the closing line and exit status that --design gives
// at once after it (the design fails: a moment at no design section over
// its bars, and failing sections).
TEST(DesignFindingsTool, AutoBarsEndWithTheWholeDesignsVerdict) {
  const Job j("railway");
  std::string job = with_value(j.work(), "Type of Design (1=ONE 2=EXT 3=INT 4=ALL)", "4");
  job = with_value(job, "Veskaro height (base-u/s) m", "2.1");
  job = with_value(job, "Width  (inside of legs)   m", "2.7");
  job = with_value(job, "Depth of fill (m)          ", "2.0");
  j.write(job);
  const auto closing = [](const std::string& out) {
    const std::size_t end = out.find_last_not_of('\n');
    const std::size_t start = out.rfind('\n', end);
    return out.substr(start == std::string::npos ? 0 : start + 1, end - start);
  };
  for (const char* mode : {"fatigue", "crack-control"}) {
    SCOPED_TRACE(mode);
    const Ran r = road({j.dir.string(), "--auto-bars", mode});
    const Ran d = j.design();
    EXPECT_EQ(r.status, 3) << r.out << r.err;
    EXPECT_EQ(r.status, d.status) << d.out;
    EXPECT_EQ(closing(r.out), closing(d.out)) << r.out << d.out;
    EXPECT_EQ(r.out.find("all sections pass"), std::string::npos) << r.out;
    // Every check's line, as --design prints them.
    EXPECT_EQ(count(r.out, ": its sections reported ("), 7) << r.out;
  }
}

// The highway default job: the fatigue check's choice of bars gives the
// top slab's sections 10 and 14 bars that carry the nodes those bars reach
// as well as their own moments (node 9, the fillet's end, hogs more than
// section 10; node 11, between section 10 and the midspan's section 12,
// sags more and takes the weaker of their bars), so the whole design
// passes after it.  Each count chosen is the fewest whose fatigue steel
// stress at the node is within the permitted range, worked by hand on the
// cracked section (n = Es / Ec, Ec = 0.043 rho^1.5 sqrt(f'c), k =
// sqrt((n p)^2 + 2 n p) - n p, fs = M / (As (1 - k/3) d)): with one bar
// fewer at both sections the design names the node.
TEST(DesignFindingsTool, AutoBarsCarryTheNodesTheirBarsReach) {
  const Job j("highway");
  const Ran r = road({j.dir.string(), "--auto-bars", "fatigue"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("veskaro-road: all sections pass"), std::string::npos) << r.out;
  const std::string job = j.work();
  std::map<int, std::array<double, 4>> bars;
  for (const auto& [n, line] : design_sections(job)) {
    int ignored = 0;
    std::array<double, 4> b{};
    std::istringstream(line) >> ignored >> b[0] >> b[1] >> b[2] >> b[3];
    bars[n] = b;
  }
  ASSERT_EQ(bars.count(10), 1u);
  ASSERT_EQ(bars.count(14), 1u);
  EXPECT_EQ(bars[10], bars[14]);
  const double fc = job_number(job, " Concrete Grade"), cover = job_number(job, " Cover to reinforcement");
  const double L = job_number(job, "Length (trans to traffic)"), D = job_number(job, "Thickness of top slab  (mm)");
  const auto stress = [&](double M, double count, double db) {
    const double n = 200000.0 / (0.043 * std::pow(2400.0, 1.5) * std::sqrt(fc));
    const double d = D - cover - db / 2.0, As = nominal_area(db) * count / L, p = As / (1000.0 * d);
    const double k = std::sqrt(n * p * n * p + 2.0 * n * p) - n * p;
    return std::fabs(M) / L / ((1.0 - k / 3.0) * As * d * 1e-6);
  };
  struct Face {
    const char* name;
    int node;
    int count_at, diameter_at;  // in the section's bars: outside count, diameter, inside count, diameter
  };
  for (const Face f : {Face{"outside", 9, 0, 1}, Face{"inside", 11, 2, 3}}) {
    SCOPED_TRACE(f.name);
    const double chosen = bars[10][static_cast<std::size_t>(f.count_at)];
    const double db = bars[10][static_cast<std::size_t>(f.diameter_at)];
    std::array<double, 4> fewer = bars[10];
    fewer[static_cast<std::size_t>(f.count_at)] -= 1;
    std::ostringstream text;
    text << static_cast<int>(fewer[0]) << " " << fio_bars(fewer[1]) << " " << static_cast<int>(fewer[2]) << " "
         << fio_bars(fewer[3]);
    j.write(with_bars(with_bars(job, 10, text.str()), 14, text.str()));
    const Ran d = j.design();
    EXPECT_EQ(d.status, 3) << d.out;
    const std::string start = std::string("the top slab's fatigue steel stress on the ") + f.name + " face, ";
    const double value = said(d.out, start, start);
    EXPECT_EQ(static_cast<int>(said(d.out, start, " at node ")), f.node);
    const double moment = said(d.out, start, " under ");
    const double range = said(d.out, start, "exceeds the permitted range ");
    EXPECT_NEAR(value, stress(moment, chosen - 1, db), 0.2);
    EXPECT_GT(stress(moment, chosen - 1, db), range);
    EXPECT_LE(stress(moment, chosen, db), range);
  }
}

// The railway default job: the bending check's choice of bars gives the
// top slab's sections 10 and 14 inside bars that carry node 11's sagging
// moment (between section 10 and the midspan's section 12, more than
// section 10's own), the fewest that do: phi As fsy d (1 - 0.6 As fsy /
// (b d f'c)) on the slab's depth, worked by hand; with one bar fewer the
// design names the node and that capacity.
TEST(DesignFindingsTool, AutoBarsInBendingCarryTheNodesTheirBarsReach) {
  const Job j("railway");
  const Ran r = road({j.dir.string(), "--auto-bars", "bending"});
  ASSERT_NE(r.status, 1) << r.out << r.err;
  const std::string start = "the top slab's largest sagging moment, +";
  EXPECT_EQ(r.out.find(start), std::string::npos) << r.out;
  const std::string job = j.work();
  std::map<int, std::string> lines;
  for (const auto& [n, line] : design_sections(job)) lines[n] = line;
  ASSERT_EQ(lines.count(10), 1u);
  int ignored = 0, n_out = 0, n_in = 0;
  double db_out = 0, db_in = 0;
  std::istringstream(lines[10]) >> ignored >> n_out >> db_out >> n_in >> db_in;
  EXPECT_EQ(lines[14].substr(3), lines[10].substr(3));
  const std::string fewer =
      std::to_string(n_out) + " " + fio_bars(db_out) + " " + std::to_string(n_in - 1) + " " + fio_bars(db_in);
  j.write(with_bars(with_bars(job, 10, fewer), 14, fewer));
  const Ran d = j.design();
  EXPECT_EQ(d.status, 3) << d.out;
  const double moment = said(d.out, start, start);
  EXPECT_EQ(static_cast<int>(said(d.out, start, " kNm at node ")), 11);
  const double capacity = said(d.out, start, ") and exceeds the ");
  const double fc = job_number(job, " Concrete Grade"), fsy = job_number(job, " Reinforcement Grade");
  const double cover = job_number(job, " Cover to reinforcement"), L = job_number(job, "Length (trans to traffic)");
  const double phi = job_number(job, "Moment capacity reduction"), D = job_number(job, "Thickness of top slab  (mm)");
  const auto capacity_of = [&](int n) {
    const double area = nominal_area(db_in);
    const double As = n * area, d = D - cover - db_in / 2.0, b = 1000.0 * L;
    return phi * As * fsy * d * 1e-6 * (1.0 - 0.6 * As * fsy / (b * d * fc));
  };
  EXPECT_NEAR(capacity, capacity_of(n_in - 1), 0.05);
  EXPECT_LT(capacity_of(n_in - 1), moment);
  EXPECT_GE(capacity_of(n_in), moment);
}

// Auto-select from faces without bars and from 9 mm bars on a box under
// 14 m of fill: every bar set of the work file can be built (a clear gap
// of at least the bar's diameter and 25 mm between bars across the unit's
// length, the cover at each end), or its face is named; and the command's
// status is the one --design gives next.  No automatic design (bending,
// fatigue, crack control) takes a face past the bending check's
// neutral-axis limit: the 225 mm legs and 250 mm slabs cannot carry that
// fill within it (a stress check given all the steel it asks for would
// leave the bending check failing on ku), so those faces are named with
// the limit instead.
TEST(DesignFindingsTool, AutoBarsWriteOnlyBarsThatCanBeBuilt) {
  for (const char* start : {"0 0.0 0 0.0", "9 9.0 9 9.0"}) {
    SCOPED_TRACE(start);
    const Job j("highway");
    std::string job = box_with_sections(j.work(), {});
    job = with_value(job, "Depth of fill (m)          ", "14.0");
    for (const auto& [n, line] : design_sections(job)) job = with_bars(job, n, start);
    j.write(job);
    std::string named;
    for (const char* mode : {"bending", "fatigue", "crack-control"}) {
      SCOPED_TRACE(mode);
      const Ran r = road({j.dir.string(), "--auto-bars", mode});
      ASSERT_NE(r.status, 1) << r.out << r.err;
      named += r.out;
      const Ran design = j.design();
      EXPECT_EQ(design.status, r.status);
      EXPECT_EQ(design.out.find(" ku "), std::string::npos) << design.out;
    }
    EXPECT_NE(named.find("passes fatigue at a clear spacing of at least the bar diameter and 25 mm within the "
                         "neutral-axis limit ku 0.40 (on its "),
              std::string::npos)
        << named;
    const std::string after = j.work();
    const double L = job_number(after, "Length (trans to traffic)");
    const double covers[] = {job_number(after, " Cover to reinforcement"), job_number(after, " Cover in leg")};
    int built = 0;
    for (const auto& [section, line] : design_sections(after)) {
      int n[2] = {0, 0};
      double db[2] = {0, 0};
      int ignored = 0;
      std::istringstream(line) >> ignored >> n[0] >> db[0] >> n[1] >> db[1];
      for (int f = 0; f < 2; ++f) {
        const std::string face = "section " + std::to_string(section) + (f == 0 ? ", outside" : ", inside") +
                                 " face: no bar of the table passes";
        if (named.find(face) != std::string::npos) continue;
        SCOPED_TRACE(line);
        EXPECT_GT(db[f], 0.0);
        EXPECT_GE(n[f], 1);
        for (double c : covers) {
          const double gap = n[f] <= 1 ? 1e9 : (1000.0 * L - 2.0 * c - db[f]) / (n[f] - 1) - db[f];
          EXPECT_GE(gap, std::max(db[f], 25.0) - 1e-3);
        }
        ++built;
      }
    }
    EXPECT_GT(built, 12);
    // Heavier bars than the start where the load needs them (16 mm and
    // more: the bars at a section carry the nodes they reach as well).
    double heaviest = 0;
    for (const auto& [section, line] : design_sections(after)) {
      int ignored = 0, n = 0;
      double db[2] = {0, 0};
      std::istringstream(line) >> ignored >> n >> db[0] >> n >> db[1];
      heaviest = std::max({heaviest, db[0], db[1]});
    }
    EXPECT_GE(heaviest, 16.0) << after;
  }
}

// A U 2.4 x 1.5 m with a 150 mm drop-on slab under 1.0 m of fill: the
// model adds design sections without bars at the slab's critical
// locations, whose outside face the slab, pinned on the legs, hardly
// hogs.  One 8 mm bar would serve the bending check there; the automatic
// design writes the first set the crack control check also takes on area
// and spacing: with d = 150 - 30 - 4 = 116 mm the minimum is 0.12 x 150^2
// / (116 x 500) x 1000 x sqrt(40) = 294.4 mm2/m, which 7 N8 (293.2) miss
// and 8 N8 (335.1, at 161.7 mm against 300) meet.  Every face the command
// writes meets both rules, and crack control finds no area or spacing
// short after it.
TEST(DesignFindingsTool, AutoBarsMeetTheCrackControlMinimumAreaAndSpacing) {
  const Job j("highway");
  std::string job = with_value(j.work(), "Type of unit (1=CROWN 2=U 3=BOX 4=LINCR)", "2");
  job = with_value(job, "Type of Struct (1=MONOLITHIC  2=DROPIN) ", "2");
  job = with_value(job, "Thickns of dropin panel(mm)", "150.0");
  j.write(job);
  const std::string before = j.work();
  const Ran r = road({j.dir.string(), "--auto-bars", "bending"});
  ASSERT_NE(r.status, 1) << r.out << r.err;
  const std::string after = j.work();
  const auto old = design_sections(before);
  bool eight = false;
  for (const auto& [section, line] : design_sections(after)) {
    SCOPED_TRACE(line);
    // Only the sections the model added, without bars.
    const bool held = std::any_of(old.begin(), old.end(), [&, s = section](const auto& o) { return o.first == s; });
    if (held) continue;
    int ignored = 0, n[2] = {0, 0};
    double db[2] = {0, 0};
    std::istringstream(line) >> ignored >> n[0] >> db[0] >> n[1] >> db[1];
    if (section == 8 || section == 12) {
      EXPECT_EQ(n[0], 8);
      EXPECT_EQ(db[0], 8.0);
      eight = true;
    }
  }
  EXPECT_TRUE(eight) << r.out;
  EXPECT_EQ(r.out.find("crack control: section 8 fails: outside face bar area"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("bar spacing"), std::string::npos) << r.out;
}

// A critical section stands an effective depth from its support face, so
// a larger bar (a smaller depth) moves its node nearer the corner, where a
// leg hogs more.  A railway crown 3.6 m wide and 2.4 m long under 3.5 m of
// fill, every face 6 N9: the bending check's choice gave the legs'
// critical sections 64 N10 against -249.8 kNm on the 140.5 mm of the N9
// bars, and on the 140 mm of the N10 bars the section stood at -250.2 kNm
// against 249.9 kNm (0.8 As fsy d (1 - 0.6 As fsy / (b d f'c)), As 64 x
// 78.54): the command said "0 sections fail its own check" and the whole
// design failed the section in bending.  Every face the choice reached
// now carries its moment as the section then stands, by hand on the
// depth its bars give.
TEST(DesignFindingsTool, AutoBarsPassTheirCheckWhereTheirDepthPutsTheSection) {
  const Job j("railway");
  std::string job = with_value(j.work(), "Length (trans to traffic) m", "2.4");
  job = with_value(job, "Width  (inside of legs)   m", "3.6");
  job = with_value(job, "Depth of fill (m)          ", "3.5");
  for (const auto& [n, line] : design_sections(job)) job = with_bars(job, n, "6 9.0 6 9.0");
  j.write(job);
  const Ran r = road({j.dir.string(), "--auto-bars", "bending"});
  ASSERT_EQ(r.status, 3) << r.out << r.err;
  EXPECT_NE(r.out.find("veskaro-road: bending: 0 sections fail its own check;"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("veskaro-road: bending: section "), std::string::npos) << r.out;
  const std::string after = j.work();
  const std::string bending = slurp(j.dir / "Bending-Report.txt");
  const double L = job_number(after, "Length (trans to traffic)"), b = 1000.0 * L;
  const double fc = 40.0, fsy = 500.0, leg = job_number(after, "Thickness of leg"), cover = 30.0;
  const auto area = [](double db) {
    return db == 12.0 ? 110.0 : db == 16.0 ? 200.0 : db == 20.0 ? 310.0 : 3.14159265358979 * db * db / 4.0;
  };
  int legs = 0;
  for (const auto& [section, line] : design_sections(after)) {
    if (section != 4 && section != 20) continue;  // the legs' critical sections, hogging on the outside face
    SCOPED_TRACE(line);
    int n = 0, ignored = 0;
    double db = 0;
    std::istringstream(line) >> ignored >> n >> db;
    EXPECT_GT(db, 9.0);  // a larger bar than the start
    const double d = leg - cover - db / 2.0, As = n * area(db);
    const double capacity = 0.8 * As * fsy * d * (1.0 - 0.6 * As * fsy / (b * d * fc)) * 1e-6;
    const std::vector<double> M = section_values(bending, section, "Outside reinforcement, Moment = ");
    ASSERT_EQ(M.size(), 1u);
    EXPECT_LT(M[0], -240.0);
    EXPECT_LE(-M[0], capacity);
    EXPECT_NEAR(section_values(bending, section, "Factored capac.= ").at(0), capacity, 0.01);
    ++legs;
  }
  EXPECT_EQ(legs, 2);
  bending_console_follows_report(bending, r.out);
  const Ran d = j.design();
  EXPECT_EQ(d.out.find("veskaro-road: bending: section "), std::string::npos) << d.out;
}

// The highway crown with two construction layers of the standard pair,
// well reinforced (14 N16 on each face) but for the top slab's outside
// face at sections 10 and 14, 6 N12: 660 mm2 at d = 200 - 30 - 6 = 164 mm,
// f'c 40, fsy 500, b 1200, so 0.8 x 660 x 500 x 164 (1 - 0.6 x 660 x 500 /
// (1200 x 164 x 40)) = 42.2 kNm.  Every design section passes every check
// of the design envelope, but stage 1 (no fill, the vehicles on the slab)
// hogs the slab at the fillet's end, node 9, which is no design section,
// more than those bars give there (the design envelope there only -28.5
// kNm).  The stage's moment there is named, as the construction command's
// own envelope of stage 1 has it, and the design is not shown to pass.
// The stage's moment at sections 10 and 14 takes both signs, so their
// shear capacity rests on the lesser face, the outside's 6 N12, and the
// stage's shear there fails them too.
TEST(DesignFindingsTool, AConstructionStagesMomentAtNoDesignSectionIsChecked) {
  const Job j("highway");
  std::string job = with_value(j.work(), "Construction layer thickness (m)", "1.0");
  job = with_value(job, "No. of constrn fill layers ", "2");
  for (const auto& [n, line] : design_sections(job))
    job = with_bars(job, n, n == 10 || n == 14 ? "6 12.0 14 16.0" : "14 16.0 14 16.0");
  j.write(job);
  const Ran r = j.design();
  EXPECT_EQ(r.status, 3) << r.out << r.err;
  const std::string head = "construction stage 1 (Construction layer 1 (  0.0m)): the top slab's largest hogging "
                           "moment, ";
  for (int s : {10, 14})
    EXPECT_NE(r.out.find("veskaro-road: construction stage 1 (Construction layer 1 (  0.0m)): section " +
                         std::to_string(s) + " fails: V* "),
              std::string::npos)
        << r.out;
  const std::size_t at = r.out.find("veskaro-road: 2 sections fail; " + head);
  ASSERT_NE(at, std::string::npos) << r.out;
  const std::string line = r.out.substr(at, r.out.find('\n', at) - at);
  EXPECT_EQ(r.out.find("all sections pass"), std::string::npos) << r.out;
  double moment = 0;
  std::istringstream(line.substr(line.find(head) + head.size())) >> moment;
  EXPECT_NE(line.find(" kNm at node 9, lies at no design section (largest checked "), std::string::npos) << line;
  EXPECT_NE(line.find(" at section 10) and exceeds the 42.2 kNm its sections' bars give there: the design is not "
                      "shown to pass; add a design section at node 9"),
            std::string::npos)
      << line;
  EXPECT_LT(moment, -42.2);
  EXPECT_NE(slurp(j.dir / "Construction-Stages-Report.txt").find(" C" + head.substr(1)), std::string::npos);
  // The construction command's envelope of stage 1 on an ultimate analysis.
  ASSERT_EQ(road({j.dir.string(), "--case", "15", "--envelope", "1"}).status, 0);
  ASSERT_EQ(road({j.dir.string(), "--case", "8", "--stage", "1"}).status, 0);
  double stage_moment = 0;
  for (const auto& row : report_moments(slurp(j.dir / "jobs" / "report.csv")))
    if (static_cast<int>(row[0]) == 9) stage_moment = row[1];
  EXPECT_NEAR(moment, stage_moment, 0.05);
}
