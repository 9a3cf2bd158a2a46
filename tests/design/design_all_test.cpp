// Design-all in process: what its checks find, as a run without the sheets
// says it, and a work file lost between two checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "design/check_services.hpp"
#include "design/design_all.hpp"
#include "design/findings.hpp"
#include "design/sections.hpp"
#include "job/files.hpp"
#include "job/workfile.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "shell/services.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace vk {
namespace {

// A crack-control minimum area without bound (a section too thin to leave
// its bars an effective depth: a U unit's 1 mm slab under 30 mm of cover)
// is said in words, not as the formatter's 24 asterisks, beside a finite
// minimum that keeps its number.
TEST(DesignFindings, AnUnboundedMinimumIsSaidInWords) {
  vesint = {};
  qvdatas = Qvdatas{};
  vesint.design_section(8) = 1;
  SheetFindings f;
  f.note_bars(8);
  const float unbounded = std::numeric_limits<float>::infinity();
  f.compare(8, inside_face, "bar area", 0, "minimum", unbounded, FindingRule::below, 0, "mm2/m");
  f.compare(8, outside_face, "bar area", 0, "minimum", unbounded, FindingRule::below, 0, "mm2/m");
  f.compare(9, outside_face, "bar area", 0, "minimum", 285, FindingRule::below, 0, "mm2/m");
  const std::vector<std::string> lines = failure_lines("crack control", f);
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                "crack control: section 8 fails: inside face bar area 0 mm2/m is below its minimum, which no bar "
                "area meets: the section leaves its bars no effective depth (no bars); outside face bar area 0 "
                "mm2/m is below its minimum, which no bar area meets: the section leaves its bars no effective "
                "depth (no bars)",
                "crack control: section 9 fails: outside face bar area 0 mm2/m is below its minimum 285 mm2/m"}));
  for (const std::string& l : lines) EXPECT_EQ(l.find('*'), std::string::npos) << l;
}

// The rules at and around their limits, and the lines of one check.
TEST(DesignFindings, RulesAndLines) {
  struct Case {
    float value, limit;
    FindingRule rule;
    bool fails;
  } cases[] = {
      {-92.2f, 47.0f, FindingRule::above, true},    // magnitudes: a hogging moment over its capacity
      {47.0f, -47.0f, FindingRule::above, false},   // equal passes, as the red flag
      {320.0f, 321.0f, FindingRule::below, true},   // an area under its minimum
      {321.0f, 321.0f, FindingRule::below, false},  // equal passes
      {0.25f, 0.25f, FindingRule::at_or_over, true},  // the crack sheet highlights at its limit
      {-0.24f, 0.25f, FindingRule::at_or_over, false},
  };
  for (const Case& c : cases) EXPECT_EQ(fails(c.value, c.limit, c.rule), c.fails) << c.value << " " << c.limit;

  // No model: the sections' depths are not known, and no face is said to
  // lack one (a model left by an earlier test in the same process would
  // give them).
  vesint = {};
  qvdatas = Qvdatas{};
  vesint.design_section(3) = vesint.design_section(12) = 1;
  vesint.bar_count(outside_face, 12) = vesint.bar_count(inside_face, 12) = 8;
  vesint.bar_diameter(outside_face, 12) = vesint.bar_diameter(inside_face, 12) = 12;
  SheetFindings f;
  f.note_bars(3);
  f.note_bars(12);
  f.compare(3, inside_face, "bar area", 0, "minimum", 321, FindingRule::below, 0, "mm2/m");
  f.compare(3, inside_face, "steel stress", 999, "limit", 400, FindingRule::above, 1, "MPa");
  f.compare(12, inside_face, "M*", 125.113754f, "capacity", 55.792f, FindingRule::above, 1, "kNm");
  f.compare(12, outside_face, "M*", -10.0f, "capacity", 55.792f, FindingRule::above, 1, "kNm");
  EXPECT_EQ(f.bare, (std::vector<std::pair<int, int>>{{3, outside_face}, {3, inside_face}}));
  EXPECT_EQ(failure_lines("bending", f),
            (std::vector<std::string>{
                "bending: section 3 fails: inside face bar area 0 mm2/m is below its minimum 321 mm2/m (no bars)",
                "bending: section 12 fails: inside face M* 125.1 kNm exceeds its capacity 55.8 kNm"}));
  // A value past its limit by less than the printed digits shows as many
  // more as tell them apart (a crack control area of 9 N9 over 1.2 m,
  // 477.1 mm2/m, under its minimum of 477.3; a moment 0.04 kNm over); one
  // at its limit under an "at or over" rule keeps its digits.
  SheetFindings close;
  close.compare(5, outside_face, "bar area", 477.1f, "minimum", 477.3f, FindingRule::below, 0, "mm2/m");
  close.compare(5, inside_face, "M*", 55.83f, "capacity", 55.79f, FindingRule::above, 1, "kNm");
  close.compare(6, inside_face, "M*", 55.7901f, "capacity", 55.79f, FindingRule::above, 1, "kNm");
  close.compare(7, inside_face, "crack width", 0.25f, "limit", 0.25f, FindingRule::at_or_over, 4, "mm");
  // A hogging moment is compared by its size: -55.83 kNm over 55.79 (8 N12
  // on a 200 mm slab) is told apart as the sagging one is.
  close.compare(8, outside_face, "M*", -55.83f, "capacity", 55.79f, FindingRule::above, 1, "kNm");
  EXPECT_EQ(failure_lines("crack control", close),
            (std::vector<std::string>{"crack control: section 5 fails: outside face bar area 477.1 mm2/m is below its "
                                      "minimum 477.3 mm2/m; inside face M* 55.83 kNm exceeds its capacity 55.79 kNm",
                                      "crack control: section 6 fails: inside face M* 55.7901 kNm exceeds its capacity "
                                      "55.7900 kNm",
                                      "crack control: section 7 fails: inside face crack width 0.2500 mm is at or over "
                                      "its limit 0.2500 mm",
                                      "crack control: section 8 fails: outside face M* -55.83 kNm exceeds its capacity "
                                      "55.79 kNm"}));

  DesignAllResult r;
  r.ran = true;
  r.findings[0] = f;
  const std::vector<std::string> lines = design_findings_lines(r);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].rfind("design section 3 has no bars on either face: ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[3], "2 sections fail");
  r.findings[0] = {};
  EXPECT_EQ(design_findings_lines(r), std::vector<std::string>{"all sections pass"});
  // A moment at no design section within what the bars give there is said;
  // over it, the closing line names it instead of "all sections pass".
  UncoveredMoment leg{"the left leg", 3, true, 6.5f, 2, 3.5f, 47.0f};
  UncoveredMoment base{"the base slab", 31, true, 78.9f, 33, 24.0f, 49.1f};
  r.findings[0].moments = {leg};
  EXPECT_EQ(design_findings_lines(r),
            (std::vector<std::string>{"the left leg's largest sagging moment, +6.5 kNm at node 3, lies at no design "
                                      "section (largest checked +3.5 at section 2) and is covered by the 47.0 kNm "
                                      "its sections' bars give there",
                                      "all sections pass"}));
  r.findings[0].moments = {base};
  EXPECT_TRUE(r.moment_not_covered());
  EXPECT_EQ(design_findings_lines(r),
            std::vector<std::string>{
                "no section fails, but the base slab's largest sagging moment, +78.9 kNm at node 31, lies at no "
                "design section (largest checked +24.0 at section 33) and exceeds the 49.1 kNm its sections' bars "
                "give there: the design is not shown to pass; add a design section at node 31 (Section > Select "
                "sections for design)"});
  // Sections without bars on the face the moment loads give no capacity
  // to name.
  base.capacity = 0.0f;
  base.sagging = false;
  base.moment = -14.4f;
  base.checked = -2.0f;
  r.findings[0].moments = {base};
  EXPECT_EQ(design_findings_lines(r),
            std::vector<std::string>{
                "no section fails, but the base slab's largest hogging moment, -14.4 kNm at node 31, lies at no "
                "design section (largest checked -2.0 at section 33) and its sections hold no bars on the outside "
                "face: the design is not shown to pass; add a design section at node 31 (Section > Select sections "
                "for design)"});
  r.findings[0].moments = {};
  // A shear at no design section over what the bars give there: named
  // after the moments, and the design is not shown to pass.
  r.findings[1].shears = {{"the top slab", 17, 175.6f, 152.3f}};
  EXPECT_TRUE(r.shear_not_covered());
  EXPECT_FALSE(design_passes(r));
  EXPECT_EQ(design_findings_lines(r),
            std::vector<std::string>{
                "no section fails, but the top slab's shear, 175.6 kN at node 17, lies at no design section and "
                "exceeds the 152.3 kN its sections' bars give there: the design is not shown to pass; add a design "
                "section at node 17 (Section > Select sections for design)"});
  r.findings[0].moments = {base};
  base.capacity = 0.0f;
  EXPECT_EQ(design_findings_lines(r).back().find("no section fails, but the base slab's largest hogging moment, "), 0u);
  EXPECT_NE(design_findings_lines(r).back().find("; and the top slab's shear, 175.6 kN at node 17, "),
            std::string::npos);
  r.findings[0].moments = {};
  r.findings[1].shears = {};
  EXPECT_TRUE(design_passes(r));
  // A step that did not report its sections: the design is not shown to pass.
  r.ends[4] = CheckEnd::ended;
  EXPECT_EQ(design_findings_lines(r).back(),
            "no section fails in the checks that reported, but 1 check did not report its sections (fatigue "
            "(steel/concrete stress)): the design is not shown to pass");
}

// The work file deleted after the first check: every later check ends
// early when it would save the job, and nothing writes the file again.
TEST(DesignAll, WorkFileLostBetweenTwoChecks) {
  test::TempDir dir;
  test::ScriptedUi ui;
  dir.install_data();
  file_kinds().reset();
  for (int kind = 1; kind <= 5; ++kind) fs::create_directories(kind_path(".", kind));
  const std::string work = kind_path("veskaro.dat", kind_work);
  fs::copy_file(kind_path("Default_Design_Data_Railway.def", kind_work), work);
  ASSERT_TRUE(baslod(0, 0));
  begin_command();
  CheckServices& s = check_services();
  s = program_check_services();
  const auto design = s.design;
  s.design = [&](int check) {
    const CheckEnd end = design(check);
    if (check == 1) fs::remove(work);
    return end;
  };
  ui.panel(15);  // the reports panel: Cancel
  const DesignAllResult r = designall(1);
  s = program_check_services();

  EXPECT_EQ(r.ends[0], CheckEnd::reported);
  EXPECT_TRUE(r.findings[0].report_written);
  for (int k = 2; k <= design_all_steps; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(r.ends[k - 1], CheckEnd::ended);
    EXPECT_FALSE(r.findings[k - 1].report_written);
    EXPECT_TRUE(r.findings[k - 1].failures.empty());
  }
  EXPECT_FALSE(fs::exists(work));
  // Said once, naming the file.
  ASSERT_EQ(ui.errors().size(), 1u) << ui.errors().back();
  EXPECT_NE(ui.errors()[0].find(fs::absolute(work).lexically_normal().string() +
                                ": the work file was removed after its job was read"),
            std::string::npos)
      << ui.errors()[0];
  EXPECT_EQ(design_findings_lines(r).back(),
            "4 sections fail in the checks that reported, but 6 checks did not report their sections (shear, crack "
            "width, reinforcement stress, fatigue (steel/concrete stress), fatigue (concrete shear), crack control): "
            "the design is not shown to pass");
  begin_command();
}

}  // namespace
}  // namespace vk
