// veskaro-road's envelope path on both default jobs, run as a process: an
// envelope formed by the program equals the factored combination of the
// local cases each run writes, the envelope of envelopes equals the
// extreme of its envelopes run one at a time, the serviceability envelope
// keeps the analysis type in the work file, and the descriptions file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process.hpp"
#include "tests/support/report_csv_file.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/tools/road_run.hpp"

namespace fs = std::filesystem;

namespace {

using vk::test::Ran;
using vk::test::slurp;
using vk::test::road;
using vk::test::store_envelope;

using Point = vk::test::CsvPoint;
using Report = vk::test::CsvReport;
using vk::test::read_report_csv;

bool alternative(int k) {
  for (int a : {4, 5, 7, 10, 11, 12, 13, 22, 23, 24, 25})
    if (k == a) return true;
  return false;
}

struct Job {
  const char* type;
  std::map<int, float> envelope;  // without cases 3, 6 and 21
  std::vector<int> recent;        // the most recent ultimate selection it stores
};

void PrintTo(const Job& j, std::ostream* os) { *os << j.type; }

class RoadEnvelopes : public ::testing::TestWithParam<Job> {
 protected:
  void SetUp() override {
    dir = tmp.path() / GetParam().type;
    const Ran r = road({"--setup", dir.string(), GetParam().type});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  Ran run(const std::vector<std::string>& args) {
    std::vector<std::string> a{dir.string()};
    a.insert(a.end(), args.begin(), args.end());
    return road(a);
  }
  Report run_report(const std::vector<std::string>& args) {
    const Ran r = run(args);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    return read_report_csv(dir / "jobs" / "report.csv");
  }
  vk::test::TempDir tmp;
  fs::path dir;
};

TEST_P(RoadEnvelopes, OneEnvelopeIsTheFactoredCombinationOfItsLocalCases) {
  const Job& job = GetParam();
  store_envelope(dir / "veskaro.dat", job.envelope);
  // Formation over the local cases as each run writes them: the
  // alternative cases merged (the first copied), then the additive ones
  // added, in case order, in single precision as the program forms them.
  std::vector<Point> want;
  bool first = true;
  for (bool additive : {false, true}) {
    for (const auto& [k, u] : job.envelope) {
      if (alternative(k) == additive) continue;
      const Report c = run_report({"--case", std::to_string(k)});
      ASSERT_FALSE(c.points.empty());
      if (want.empty()) want.assign(c.points.size(), Point{0, 0, 0, 0});
      ASSERT_EQ(c.points.size(), want.size());
      for (std::size_t i = 0; i < want.size(); ++i) {
        const Point p{u * c.points[i].m1, u * c.points[i].m2, u * c.points[i].s1, u * c.points[i].s2};
        Point& w = want[i];
        if (additive) {
          w = {w.m1 + p.m1, w.m2 + p.m2, w.s1 + p.s1, w.s2 + p.s2};
        } else if (first) {
          w = p;
        } else {
          w = {std::min(w.m1, p.m1), std::max(w.m2, p.m2), std::min(w.s1, p.s1), std::max(w.s2, p.s2)};
        }
      }
      if (!additive) first = false;
    }
  }
  const Ran r = run({"--case", "15", "--envelope", "20"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("combination: Load envelope [20]\n"), std::string::npos) << r.out;
  const Report got = read_report_csv(dir / "jobs" / "report.csv");
  EXPECT_EQ(got.title, " \"Ultimate envelope [20]        \"");
  ASSERT_EQ(got.points.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("point " + std::to_string(i + 1));
    EXPECT_FLOAT_EQ(got.points[i].m1, want[i].m1);
    EXPECT_FLOAT_EQ(got.points[i].m2, want[i].m2);
    EXPECT_FLOAT_EQ(got.points[i].s1, want[i].s1);
    EXPECT_FLOAT_EQ(got.points[i].s2, want[i].s2);
  }
}

TEST_P(RoadEnvelopes, EnvelopeOfEnvelopesIsTheExtremeOfEachSelectedEnvelopesOwnRun) {
  const Job& job = GetParam();
  std::vector<Point> want;
  std::string list;
  for (int e : job.recent) {
    const Report one = run_report({"--case", "15", "--envelope", std::to_string(e)});
    ASSERT_FALSE(one.points.empty());
    if (want.empty()) want.assign(one.points.size(), Point{0, 0, 0, 0});
    for (std::size_t i = 0; i < want.size(); ++i) {
      Point& w = want[i];
      const Point& p = one.points[i];
      w = {std::min(w.m1, p.m1), std::max(w.m2, p.m2), std::min(w.s1, p.s1), std::max(w.s2, p.s2)};
    }
    list += (list.empty() ? "" : ",") + std::to_string(e);
  }
  const Ran r = run({"--case", "15", "--envelope", "all"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("combination: ENVELOPES-[" + list + "]\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("envelopes taken: [" + list + "]\n"), std::string::npos) << r.out;
  const Report all = read_report_csv(dir / "jobs" / "report.csv");
  EXPECT_EQ(all.title, " \"Envelope of envelopes         \"");
  ASSERT_EQ(all.points.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("point " + std::to_string(i + 1));
    EXPECT_EQ(all.points[i].m1, want[i].m1);
    EXPECT_EQ(all.points[i].m2, want[i].m2);
    EXPECT_EQ(all.points[i].s1, want[i].s1);
    EXPECT_EQ(all.points[i].s2, want[i].s2);
  }
}

TEST_P(RoadEnvelopes, ServiceEnvelopeKeepsTheAnalysisTypeInTheWorkFile) {
  const std::string flag = " Analysis flag for AS1597 (0=Ultimate, 1=Service)\n ";
  Report r = run_report({"--case", "16", "--envelope", "1"});
  EXPECT_EQ(r.title, " \"Service  envelope [ 1]        \"");
  ASSERT_FALSE(r.points.empty());
  EXPECT_NE(slurp(dir / "veskaro.dat").find(flag + "1\n"), std::string::npos);
  r = run_report({"--case", "15", "--envelope", "1"});
  EXPECT_EQ(r.title, " \"Ultimate envelope [ 1]        \"");
  EXPECT_NE(slurp(dir / "veskaro.dat").find(flag + "0\n"), std::string::npos);
}

TEST_P(RoadEnvelopes, RefusalsAndTheDescriptionsFile) {
  const struct {
    std::vector<std::string> args;
    const char* says;
  } refused[] = {
      {{"--case", "15"}, "case 15 needs --envelope"},
      {{"--case", "16"}, "case 16 needs --envelope"},
      {{"--case", "8"}, "case 8 needs --stage U"},
      {{"--case", "14"}, "case 14 needs --pressure R"},
      {{"--case", "15", "--envelope", "71"}, "envelopes 1 to 70, not 71"},
      {{"--case", "16", "--envelope", "31"}, "envelopes 1 to 30, not 31"},
      // "all" is asked for by name: a typed 0 is no envelope.
      {{"--case", "16", "--envelope", "0"}, "envelopes 1 to 30, not 0"},
      // An option given twice would run on its last value alone.
      {{"--case", "15", "--case", "16", "--envelope", "1"}, "--case is given twice"},
      {{"--case", "15", "--envelope", "1", "--envelope", "2"}, "--envelope is given twice"},
      {{"--case", "4", "--envelope", "1"}, "--envelope goes with --case 15 or 16"},
      {{"--case", "15", "--envelope", "x"}, "--envelope needs a number or all"},
  };
  for (const auto& c : refused) {
    const Ran r = run(c.args);
    EXPECT_EQ(r.status, 2) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  const Ran d = run({"--envelope-descriptions"});
  ASSERT_EQ(d.status, 0) << d.err;
  const std::string text = slurp(dir / "envelope-descriptions.txt");
  EXPECT_EQ(text.rfind("\n ENVELOPE DESCRIPTIONS DATA\n", 0), 0u);
  EXPECT_NE(text.find(" Combinations used for bending&shear design\n\n ULS "), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "jobs" / "envelope-descriptions.txt"));
}

// Results that would be all zeros are refused before anything is written
// (exit 1): an envelope slot marked Spare, a named envelope that takes no
// load case, and case 21, which only the formation of an envelope fills.
// The directory keeps exactly the files the set-up left, the work file
// unchanged.
TEST_P(RoadEnvelopes, AnUndefinedEnvelopeAndACaseWithoutResultsAreRefusedWritingNothing) {
  store_envelope(dir / "veskaro.dat", {});  // slot 20 named, no case flagged
  const auto files = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir)) names.push_back(e.path().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> before = files();
  const std::string work = slurp(dir / "veskaro.dat");
  const struct {
    std::vector<std::string> args;
    const char* says;
  } refused[] = {
      {{"--case", "15", "--envelope", "50"},
       "ultimate envelope 50 (stored envelope 50) is not defined in this job: its slot is marked Spare"},
      {{"--case", "16", "--envelope", "30"},
       "serviceability envelope 30 (stored envelope 100) is not defined in this job: its slot is marked Spare"},
      {{"--case", "15", "--envelope", "20"},
       "ultimate envelope 20 (stored envelope 20) is not defined in this job: it takes no load case"},
      {{"--case", "21"}, "case 21 (horizontal pressure of the HLP, user and rail vehicles) has no results in a run"},
  };
  for (const auto& c : refused) {
    const Ran r = run(c.args);
    EXPECT_EQ(r.status, 1) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing was written"), std::string::npos) << r.err;
    EXPECT_EQ(files(), before) << c.says;
    EXPECT_EQ(slurp(dir / "veskaro.dat"), work) << c.says;
  }
  // Flags that bring no results into the envelope define none either:
  // CONST alone, and a vehicle at a factor of 0.
  for (const std::map<int, float>& cases : {std::map<int, float>{{8, 1.5f}}, std::map<int, float>{{4, 0.0f}}}) {
    store_envelope(dir / "veskaro.dat", cases);
    const std::string stored = slurp(dir / "veskaro.dat");
    const Ran r = run({"--case", "15", "--envelope", "20"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("ultimate envelope 20 (stored envelope 20) is not defined in this job: it takes no load case "
                         "that enters an envelope with a factor other than 0"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(files(), before);
    EXPECT_EQ(slurp(dir / "veskaro.dat"), stored);
  }
}

INSTANTIATE_TEST_SUITE_P(DefaultJobs, RoadEnvelopes,
                         ::testing::Values(Job{"highway", {{1, 1.2f}, {2, 1.25f}, {12, 1.8f}, {13, 1.5f}},
                                               {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                                           Job{"railway", {{1, 1.2f}, {2, 1.25f}, {7, 1.6f}, {24, 1.4f}}, {1, 2, 3, 4}}),
                         [](const auto& info) { return std::string(info.param.type); });

}  // namespace

namespace {

// The node numbers of the design sections, as the points block of the
// export flags them.
std::vector<std::string> flagged_points(const std::string& csv) {
  std::vector<std::string> nodes;
  std::istringstream in(csv);
  for (std::string l; std::getline(in, l);)
    if (l.size() > 4 && l[4] == ',' && l.find(",\"Y\"") != std::string::npos) {
      const std::size_t b = l.find_first_not_of(' ');
      nodes.push_back(l.substr(b, 4 - b));
    }
  return nodes;
}

// The value cells (after the node cell) of the rows of the report's table
// headed `heading`, each row `columns` cells wide.
std::vector<std::string> table_values(const std::string& html, const std::string& heading, int columns) {
  std::vector<std::string> values;
  std::size_t at = html.find(heading);
  const std::size_t end = html.find("</table>", at);
  if (at == std::string::npos || end == std::string::npos) return values;
  for (int cell = 0;; ++cell) {
    const std::string open = "<td class=\"n\">";
    at = html.find(open, at);
    if (at == std::string::npos || at > end) break;
    at += open.size();
    const std::string v = html.substr(at, html.find("</td>", at) - at);
    if (cell % columns != 0) values.push_back(v);
  }
  return values;
}

bool any_non_zero(const std::vector<std::string>& values) {
  for (const std::string& v : values)
    if (v.find_first_of("123456789") != std::string::npos) return true;
  return false;
}

}  // namespace

TEST_P(RoadEnvelopes, SummaryReportAndExportAfterEveryCheck) {
  // A project title that HTML would take for markup.
  const fs::path work = dir / "veskaro.dat";
  std::string job = slurp(work);
  const std::string title = "A suitable project title";
  ASSERT_NE(job.find(title), std::string::npos);
  job.replace(job.find(title), title.size(), "Pipes & <culverts>     ");
  std::ofstream(work, std::ios::binary) << job;

  const Ran r = run({"--report", "--csv"});
  // Every step done; both default jobs have sections that fail a check.
  ASSERT_EQ(r.status, 3) << r.out << r.err;
  // The railway job's top slab carries more shear at node 11, beyond its
  // critical section, than its bars give there; the highway job's fillet
  // end, node 9, takes more than the permitted range of steel stress in
  // fatigue (worked by hand in design_all_tool_test.cpp).
  EXPECT_NE(r.out.find(std::string(GetParam().type) == "railway"
                           ? "veskaro-road: 6 sections fail; the top slab's shear, 118.9 kN at node 11"
                           : "veskaro-road: 4 sections fail; the top slab's fatigue steel stress on the outside "
                             "face, 117.8 MPa at node 9 under -15.8 kNm"),
            std::string::npos)
      << r.out;
  // The export runs last.
  EXPECT_LT(r.out.find("summary report written"), r.out.find("case 15 exported"));
  const std::string html = slurp(dir / "Summary Output Report.htm");
  const std::string csv = slurp(dir / "jobs" / "tovra.csv");
  ASSERT_FALSE(html.empty());
  ASSERT_FALSE(csv.empty());
  EXPECT_NE(html.find("Pipes &amp; &lt;culverts&gt;"), std::string::npos);
  EXPECT_EQ(html.find("<culverts>"), std::string::npos);
  for (const char* stem : {"{Node", "{V*SM", "{oVu", "{M*SM", "{oMu", "{RFd", "{NbMS", "{DcrVM", "{fcc", "{fss",
                           "{Vfat", "{Vpf", "{RFac", "{RFcr", "{fstc", "{RFcm", "{RFmx", "{fstm", "{NoAcycl",
                           "{NoMcycl", "{FspAfat", "{FspMfat", "{Fcmax", "env$"})
    EXPECT_EQ(html.find(stem), std::string::npos) << stem;
  // The fatigue and crack-control rows and the fatigue parameters hold the
  // checks' values, not what an empty store reads as; each check's
  // envelope is named.
  for (const auto& [heading, columns] : std::vector<std::pair<std::string, int>>{
           {"<h2>Fatigue: steel", 5}, {"<h2>Fatigue: concrete shear", 5}, {"<h2>Crack control", 13}}) {
    const std::vector<std::string> values = table_values(html, heading, columns);
    EXPECT_EQ(values.size() % (columns - 1), 0u) << heading;
    EXPECT_TRUE(any_non_zero(values)) << heading;
  }
  const std::string fatigue = slurp(dir / "Fatigue-Report.txt");
  const std::string conc = "Max. Perm Conc. = ";
  ASSERT_NE(fatigue.find(conc), std::string::npos);
  std::ostringstream fc_max;  // as the value list shows it, one decimal
  fc_max << std::fixed << std::setprecision(1) << std::stod(fatigue.substr(fatigue.find(conc) + conc.size(), 5));
  EXPECT_NE(html.find("Stress (Mpa)</th><td class=\"n\">" + fc_max.str() + "</td>"), std::string::npos)
      << fc_max.str();
  int cycle_rows = 0;
  for (const char* label : {"No. of stress cycles - A160", "No. of stress cycles - M1600",
                            "No. of equivalent cycles per train", "No. of stress cycles (300LA)"}) {
    const std::size_t at = html.find(std::string(label) + "</th>");
    if (at == std::string::npos) continue;
    ++cycle_rows;
    const std::size_t cell = html.find("<td", at);
    EXPECT_TRUE(any_non_zero({html.substr(cell, html.find("</td>", cell) - cell)})) << label;
  }
  EXPECT_EQ(cycle_rows, 2);
  for (const char* caption : {"Crack width envelope: [", "Reinforcement stress envelope: ["})
    EXPECT_NE(html.find(caption), std::string::npos) << caption;
  for (const char* heading : {"<h2>Bending</h2>", "<h2>Fatigue: steel stress range and concrete stress</h2>",
                              "<h2>Crack control</h2>"})
    EXPECT_NE(html.find(std::string(heading) + "\n <p>Envelope: ["), std::string::npos) << heading;
  // Every design section is a row of the report and of the export's node
  // table, in node order.
  const std::vector<std::string> nodes = flagged_points(csv);
  ASSERT_FALSE(nodes.empty());
  std::size_t at = 0;
  for (const std::string& n : nodes) {
    at = html.find("<td class=\"n\">" + n + "</td>", at);
    EXPECT_NE(at, std::string::npos) << n;
    if (at == std::string::npos) break;
    EXPECT_NE(csv.find("\n" + n + ","), std::string::npos) << n;
  }
}
