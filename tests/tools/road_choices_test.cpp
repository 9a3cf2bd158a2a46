// veskaro-road's construction stage, pressure profile and automatic design
// on the default highway job, run as processes: a stage envelope against
// the factored cases of single-factor runs of the same stage, the earth
// row of the pressure chooser against the substituted earth pressure of a
// one-case envelope, and bar counts chosen for a minimum steel area worked
// out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process.hpp"
#include "tests/support/report_csv_file.hpp"
#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

using vk::test::Ran;
using vk::test::slurp;

using Point = vk::test::CsvPoint;
using Report = vk::test::CsvReport;

void set_line(const fs::path& work, const std::string& label, const std::string& value) {
  std::string text = slurp(work);
  ASSERT_TRUE(vk::test::edit_work_file(text, label, value, false)) << label;
  std::ofstream(work, std::ios::binary) << text;
}

void set_after(const fs::path& work, const std::string& label, const std::string& value) {
  std::string text = slurp(work);
  ASSERT_TRUE(vk::test::edit_work_file(text, label, value, true)) << label;
  std::ofstream(work, std::ios::binary) << text;
}

class RoadChoices : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = tmp.path() / "job";
    const Ran r = road({"--setup", dir.string(), "highway"});
    ASSERT_EQ(r.status, 0) << r.err;
    work = dir / "veskaro.dat";
  }
  Ran road(const std::vector<std::string>& args) {
    std::vector<std::string> argv{VK_ROAD_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    return vk::test::run_process(argv);
  }
  Ran run(const std::vector<std::string>& args) {
    std::vector<std::string> a{dir.string()};
    a.insert(a.end(), args.begin(), args.end());
    return road(a);
  }
  Report report() const { return vk::test::read_report_csv(dir / "jobs" / "report.csv"); }
  // Two construction layers under the standard construction vehicles (1.0)
  // or the job's own vehicle (any other value).
  void construction(const char* value) {
    set_line(work, " \"  No. of constrn fill layers \", ", "2");
    set_line(work, " \"Construction layer thickness (m)\", ", value);
  }

  vk::test::TempDir tmp;
  fs::path dir, work;
};

float near(float a, float b) { return std::fabs(a - b) <= 1e-3f * std::max(1.0f, std::fabs(b)); }

TEST_F(RoadChoices, StageEnvelopeAgainstSingleFactorRuns) {
  construction("1.0");
  // The panel as it first shows: its starting factors.
  Ran r = run({"--case", "8", "--stage", "3"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Construction layer 3 (  1.0m): 1.2 DL, 1.7 FILL, 1.7 HEP, 2 T44, 2 W80, 2 LLS"),
            std::string::npos)
      << r.out;
  const Report defaults = report();
  EXPECT_EQ(defaults.title, " \"Construction Loading          \"");
  EXPECT_EQ(defaults.extra, " \"Construction layer 3 (  1.0m)           \"");

  // Dead load, the stage's fill, and each vehicle alone at 1.0.
  std::vector<Report> single;
  for (const char* f : {"1,0,0,0,0,0", "0,1,0,0,0,0", "0,0,0,1,0,0", "0,0,0,0,1,0"}) {
    r = run({"--case", "8", "--stage", "3", "--stage-factors", f});
    ASSERT_EQ(r.status, 0) << f << r.err;
    single.push_back(report());
  }
  r = run({"--case", "8", "--stage", "3", "--stage-factors", "1.2,1.5,0,2,2.5,0"});
  ASSERT_EQ(r.status, 0) << r.err;
  const Report both = report();
  const Report &dl = single[0], &fill = single[1], &t44 = single[2], &w80 = single[3];
  ASSERT_EQ(both.points.size(), dl.points.size());
  ASSERT_GT(both.points.size(), 10u);
  bool vehicles = false;
  for (std::size_t i = 0; i < both.points.size(); ++i) {
    SCOPED_TRACE(i + 1);
    // The fixed loads added, the more severe vehicle taken.
    const Point& p = both.points[i];
    EXPECT_TRUE(near(p.m1, 1.2f * dl.points[i].m1 + 1.5f * fill.points[i].m1 +
                               std::min(2.0f * t44.points[i].m1, 2.5f * w80.points[i].m1)));
    EXPECT_TRUE(near(p.m2, 1.2f * dl.points[i].m2 + 1.5f * fill.points[i].m2 +
                               std::max(2.0f * t44.points[i].m2, 2.5f * w80.points[i].m2)));
    EXPECT_TRUE(near(p.s2, 1.2f * dl.points[i].s2 + 1.5f * fill.points[i].s2 +
                               std::max(2.0f * t44.points[i].s2, 2.5f * w80.points[i].s2)));
    vehicles = vehicles || t44.points[i].m2 != 0.0f || w80.points[i].m2 != 0.0f;
  }
  EXPECT_TRUE(vehicles);
}

TEST_F(RoadChoices, StageOfTheJobsOwnVehicleAndRefusals) {
  construction("2.0");
  set_line(work, " \"  Name of constrn load file  \",", "\"T44N1.LOD\"");
  // One construction vehicle: its W80 case is not taken.
  Ran r = run({"--case", "8", "--stage", "1", "--stage-factors", "0,0,0,1,1,0"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Construction layer 1 (  0.0m): 1 CONST ("), std::string::npos) << r.out;
  // Two layers give stages 1 to 3; a fourth is refused and report.csv goes.
  r = run({"--case", "8", "--stage", "4"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("offers stages 1 to 3"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "jobs" / "report.csv"));
  struct Bad {
    std::vector<std::string> args;
    const char* says;
  };
  const Bad bad[] = {{{"--case", "8"}, "case 8 needs --stage U"},
                     {{"--case", "14"}, "case 14 needs --pressure R"},
                     {{"--case", "1", "--stage", "2"}, "--stage goes with --case 8"},
                     {{"--case", "8", "--stage", "2", "--stage-factors", "1,2,3"}, "six factors"},
                     {{"--case", "8", "--stage", "2", "--stage-factors", "1,2,3,4,5,x"}, "six factors"},
                     {{"--auto-bars", "shear"}, "bending, fatigue or crack-control"}};
  for (const Bad& b : bad) {
    r = run(b.args);
    EXPECT_EQ(r.status, 2) << b.says;
    EXPECT_NE(r.err.find(b.says), std::string::npos) << r.err;
  }
}

TEST_F(RoadChoices, PressureEarthRowAgainstASubstitutedEarthPressure) {
  Ran r = run({"--case", "14", "--pressure", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  const Report pressure = report();
  EXPECT_EQ(pressure.extra.rfind(" \"Earth : In service (fill =   1.0m)", 0), 0u) << pressure.extra;
  // Envelope 20 (a spare slot) takes the earth pressure alone, which the envelope replaces
  // by the in-service profile.
  {
    std::istringstream in(slurp(work));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    const auto head = std::find(lines.begin(), lines.end(), " Stored envelopes (x100)");
    ASSERT_NE(head, lines.end());
    const std::size_t at = static_cast<std::size_t>(head - lines.begin()) + 1 + 19 * 7;
    lines[at] = "Earth pressure alone";
    lines[at + 1] = " 0 0 1 0 0 0 0 0 0 0 0 0 0";
    lines[at + 2] = " 0 0 0 0 0 0 0 0 0 0 0 0 0";
    lines[at + 3] = " 0 0 0 0";
    lines[at + 4] = "   0.000   0.000   1.000   0.000   0.000   0.000   0.000   0.000   0.000   0.000   0.000   0.000   0.000";
    std::ofstream out(work, std::ios::binary);
    for (const std::string& l : lines) out << l << '\n';
  }
  r = run({"--case", "15", "--envelope", "20"});
  ASSERT_EQ(r.status, 0) << r.err;
  const Report envelope = report();
  ASSERT_EQ(envelope.points.size(), pressure.points.size());
  bool loaded = false;
  for (std::size_t i = 0; i < pressure.points.size(); ++i) {
    EXPECT_EQ(envelope.points[i].m1, pressure.points[i].m1) << i;
    EXPECT_EQ(envelope.points[i].m2, pressure.points[i].m2) << i;
    EXPECT_EQ(envelope.points[i].s2, pressure.points[i].s2) << i;
    loaded = loaded || pressure.points[i].m2 != 0.0f || pressure.points[i].m1 != 0.0f;
  }
  EXPECT_TRUE(loaded);
  // Headings and the construction rows of a job without construction are
  // no choice.
  for (const char* row : {"9", "4", "22"}) {
    r = run({"--case", "14", "--pressure", row});
    EXPECT_EQ(r.status, 1) << row;
    EXPECT_NE(r.err.find("row " + std::string(row) + " of the pressure chooser"), std::string::npos) << r.err;
  }
}

// A multiple-fill job: the chooser's rows name the range of fills, and
// the profile taken is the one enveloped over the depths.
TEST_F(RoadChoices, PressureRowOfAMultipleFillJob) {
  set_after(work, " Multiple fill flags (TOVRA only)", " 1 1.0 2.0 0.5");
  const Ran r = run({"--case", "14", "--pressure", "12"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("3 fill depths"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("pressure profile: Traffic : T44 (fill= 1.0m to 2.0m)"), std::string::npos) << r.out;
  const Report multiple = report();
  ASSERT_FALSE(multiple.points.empty());
  // The deepest fill alone gives, point by point, values no larger in
  // magnitude than the envelope over the three.
  set_after(work, " Multiple fill flags (TOVRA only)", " 0 0.0 0.0 0.0");
  set_line(work, " \"  Depth of fill (m)          \", ", "2.0");
  ASSERT_EQ(run({"--case", "14", "--pressure", "12"}).status, 0);
  const Report deepest = report();
  ASSERT_EQ(deepest.points.size(), multiple.points.size());
  for (std::size_t i = 0; i < deepest.points.size(); ++i) {
    EXPECT_LE(std::fabs(deepest.points[i].m2), std::fabs(multiple.points[i].m2) + 1e-3f) << i;
    EXPECT_LE(std::fabs(deepest.points[i].m1), std::fabs(multiple.points[i].m1) + 1e-3f) << i;
  }
}

// A multiple-fill range the road cannot analyse whole is refused before
// anything is built or written, by the plain road and the design run
// alike, naming the range and the limit: 0.3 to 3.0 m in steps of 0.25 m
// makes 12 depths (0.3, 0.55 ... 2.8, then 3.0), more than the 10 a run
// holds; 3.0 down to 1.0 m is reversed.  The range of 10 depths (0.3 to
// 2.55 m) runs them all.
TEST_F(RoadChoices, MultipleFillRangeBeyondTheRunIsRefused) {
  struct Case {
    const char* range;
    const char* says;
  };
  const Case cases[] = {
      {" 1 0.3 3.0 0.25", "The multiple fill range 0.3 to 3 m in steps of 0.25 m makes 12 fill depths, more than the 10 a run holds"},
      {" 1 3.0 1.0 0.5", "The multiple fill range runs from 3 m down to 1 m: its highest fill depth is below its lowest"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    set_after(work, " Multiple fill flags (TOVRA only)", c.range);
    const std::string before = slurp(work);
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--case", "2"},
                                                  std::vector<std::string>{"--design"}}) {
      SCOPED_TRACE(args[0]);
      const Ran r = run(args);
      EXPECT_EQ(r.status, 1) << r.out;
      EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
      EXPECT_EQ(slurp(work), before);
      EXPECT_FALSE(fs::exists(dir / "jobs" / "report.csv"));
      EXPECT_FALSE(fs::exists(dir / "VESKTEMP.ZEL"));
      EXPECT_FALSE(fs::exists(dir / "Bending-Report.txt"));
    }
  }
  set_after(work, " Multiple fill flags (TOVRA only)", " 1 0.3 2.55 0.25");
  const Ran r = run({"--case", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(", 10 fill depths"), std::string::npos) << r.out;
}

// Each depth of a range is analysed once, the last step landing on the
// highest depth even where single-precision steps fall a hair short of it:
// 0.3 to 3.0 m by 0.3 m is ten depths (ten steps reach 2.9999998, which
// must not add a depth 0.0000002 m above it, nor make the range "11 fill
// depths, more than the 10 a run holds"), 0.3 to 2.7 m by 0.6 m five.
TEST_F(RoadChoices, MultipleFillDepthsEachAnalysedOnce) {
  struct Case {
    const char* range;
    const char* says;
  };
  const Case cases[] = {
      {" 1 0.3 3.0 0.3", ", 10 fill depths"},
      {" 1 0.3 2.7 0.6", ", 5 fill depths"},
      {" 1 0.5 3.0 0.5", ", 6 fill depths"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    set_after(work, " Multiple fill flags (TOVRA only)", c.range);
    const Ran r = run({"--case", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
  }
}

// 1000 mm2 per metre over the 1.2 m unit: 1200 mm2 of 12 mm bars (110 mm2
// each) takes 11 bars (1210 mm2; 10 hold 1100) on every face of 8.
// A multiple-fill job's construction stage: at every point the stage
// envelope is the extreme, from zero, of the stage envelopes of single
// runs at each of its depths, so a depth's own extreme (the shallow fill's
// hogging and shear under the vehicle, which the deeper fills' weight
// turns) is kept.
TEST_F(RoadChoices, StageEnvelopeOfAMultipleFillJobKeepsEachDepthsOwnExtremes) {
  construction("1.0");
  set_after(work, " Multiple fill flags (TOVRA only)", " 1 0.5 1.5 0.5");
  const Ran r = run({"--case", "8", "--stage", "3"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("3 fill depths"), std::string::npos) << r.out;
  const Report multiple = report();
  set_after(work, " Multiple fill flags (TOVRA only)", " 0 0.0 0.0 0.0");
  std::vector<Report> depths;
  for (const char* depth : {"0.5", "1.0", "1.5"}) {
    set_line(work, " \"  Depth of fill (m)          \", ", depth);
    ASSERT_EQ(run({"--case", "8", "--stage", "3"}).status, 0) << depth;
    depths.push_back(report());
    ASSERT_EQ(depths.back().points.size(), multiple.points.size());
  }
  ASSERT_GT(multiple.points.size(), 10u);
  bool turned = false;
  for (std::size_t i = 0; i < multiple.points.size(); ++i) {
    SCOPED_TRACE(i + 1);
    Point want{};
    for (const Report& d : depths) {
      const Point& p = d.points[i];
      want.m1 = std::min(want.m1, p.m1);
      want.m2 = std::max(want.m2, p.m2);
      want.s1 = std::min(want.s1, p.s1);
      want.s2 = std::max(want.s2, p.s2);
    }
    const Point& got = multiple.points[i];
    EXPECT_TRUE(near(got.m1, want.m1)) << got.m1 << " " << want.m1;
    EXPECT_TRUE(near(got.m2, want.m2)) << got.m2 << " " << want.m2;
    EXPECT_TRUE(near(got.s1, want.s1)) << got.s1 << " " << want.s1;
    EXPECT_TRUE(near(got.s2, want.s2)) << got.s2 << " " << want.s2;
    // A sign the shallowest depth has and the deepest has not.
    const Point &shallow = depths.front().points[i], &deep = depths.back().points[i];
    turned = turned || (shallow.s2 > 1.0f && deep.s2 < 0.0f) || (shallow.m1 < -1.0f && deep.m1 > 0.0f);
  }
  EXPECT_TRUE(turned);
}

TEST_F(RoadChoices, AutoBarsForAMinimumSteelArea) {
  set_after(work, " Minimum steel area permitted", " 1000.0");
  Ran r = run({"--auto-bars", "bending"});
  // The bending check passes with the bars chosen; the command's status is
  // the whole design's, as --design gives it next.
  ASSERT_NE(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("veskaro-road: bending: 0 sections fail its own check"), std::string::npos) << r.out;
  const int auto_status = r.status;
  EXPECT_NE(r.out.find("this command changed the work file"), std::string::npos) << r.out;
  const std::string text = slurp(dir / "Bending-Report.txt");
  int faces = 0;
  for (std::size_t at = text.find(" Number of bars = "); at != std::string::npos;
       at = text.find(" Number of bars = ", at + 1)) {
    EXPECT_EQ(text.substr(at, 20), " Number of bars = 11");
    ++faces;
  }
  EXPECT_GT(faces, 4);
  // The counts stand in the work file: the check alone now reports them.
  r = run({"--design"});
  EXPECT_EQ(r.status, auto_status) << r.out;
  EXPECT_NE(slurp(dir / "Bending-Report.txt").find(" Number of bars = 11"), std::string::npos);
  EXPECT_EQ(slurp(dir / "Bending-Report.txt").find(" Number of bars = 8\n"), std::string::npos);
}

}  // namespace

namespace {

// The changes a command made to the work file are said after the commands
// that run the design checks alone: an envelope road that keeps its
// analysis type in the file says none, a design run says them, and a
// design run that leaves the file's lines as they were says nothing.
TEST_F(RoadChoices, WorkFileChangesSaidWhereTheChecksRun) {
  const std::string flag = "Analysis flag for AS1597 (0=Ultimate, 1=Service)\n ";
  ASSERT_NE(slurp(work).find(flag + "0\n"), std::string::npos);
  Ran r = run({"--case", "16", "--envelope", "1"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(slurp(work).find(flag + "1\n"), std::string::npos);  // the file changed
  EXPECT_EQ(r.out.find("this command changed the work file"), std::string::npos) << r.out;
  r = run({"--design"});
  EXPECT_NE(r.out.find("this command changed the work file"), std::string::npos) << r.out;
  const std::string after_first = slurp(work);
  r = run({"--design"});
  EXPECT_EQ(slurp(work), after_first);
  EXPECT_EQ(r.out.find("this command changed the work file"), std::string::npos) << r.out;
}

}  // namespace
