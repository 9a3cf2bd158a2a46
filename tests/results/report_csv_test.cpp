// report.csv: the summary block, the column heading and one record per
// design section or per result point, for the case on display.
#include <gtest/gtest.h>

#include <sstream>

#include "base/clock.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "results/report_csv.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

auto& q = vk::qvdatas;

std::vector<std::string> lines(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

void closed_unit_with_envelope() {
  q.result_node_count = 5;  // four nodes and the repeat of node 1
  vk::vesint.design_section.fill(0);
  vk::vesint.serviceability = 0;
  vk::zelkgenstr.project_title() = "Creek crossing";
  vk::zelkgenstr.job_title() = "Box 1200 x 900";
  q.case_hdefl(15) = 1000.0f;  // too wide for F5.1
  q.case_vdefl(15) = 2.25f;
  q.case_axial_max(15) = -12.5f;
  for (int i = 1; i <= 5; ++i) {
    q.case_moment()(1, i, 15) = -1.5f * static_cast<float>(i);
    q.case_moment()(2, i, 15) = 0.125f;
    q.case_shear()(1, i, 15) = -0.0f;
    q.case_shear()(2, i, 15) = 1e-5f;
  }
}

TEST(ReportCsv, ServiceEnvelopeWritesCaseFifteenAtEveryPoint) {
  closed_unit_with_envelope();
  vk::vesint.serviceability = 1;  // the run's limit state, named in the file
  std::ostringstream out;
  ASSERT_TRUE(vk::savereportdata(out, 16, vk::Ftext<30>("Service  envelope [ 3]"), vk::Ftext<40>(),
                                 "C:\\jobs\\report.csv   ", 1));
  const auto l = lines(out.str());
  ASSERT_EQ(l.size(), 4u + 5u + 1u + 5u);
  EXPECT_EQ(l[0].substr(0, 2), " \"");
  EXPECT_EQ(l[0].size(), 2u + 22u + 1u);  // date, four blanks, time
  EXPECT_EQ(l[1], " \"Creek crossing\"");
  EXPECT_EQ(l[2], " \"Box 1200 x 900\"");
  EXPECT_EQ(l[3], " \"C:\\jobs\\report.csv\"");
  EXPECT_EQ(l[4], " \"Service  envelope [ 3]        \"");
  EXPECT_EQ(l[5], " \"Horizontal deflection = *****(mm) \"");
  EXPECT_EQ(l[6], " \"Vertical deflection   =   2.3(mm) \"");
  EXPECT_EQ(l[7], " \"Axial force           =  -12.5(kN)\"");
  EXPECT_EQ(l[8], " \"Limit state           = Serviceability\"");
  EXPECT_EQ(l[9], " Section,Moment(-ve)(kNm),Moment(+ve)(kNm),Shear(-ve)(kN),Shear(+ve)(kN)");
  EXPECT_EQ(l[10], " 1,-1.5,0.125,0,0.00001");
  EXPECT_EQ(l[14], " 5,-7.5,0.125,0,0.00001");  // the last is point NN, the repeat of node 1
}

// The date line reads the program's clock: a fixed clock fixes it, down to
// the zero-filled day and hour.
TEST(ReportCsv, DateLineReadsTheClock) {
  closed_unit_with_envelope();
  vk::set_clock([] { return vk::ClockTime{2026, 3, 7, 9, 5, 58}; });
  std::ostringstream out;
  const bool saved = vk::savereportdata(out, 16, vk::Ftext<30>("Service  envelope [ 3]"), vk::Ftext<40>(), "r.csv", 1);
  vk::set_clock({});
  ASSERT_TRUE(saved);
  EXPECT_EQ(lines(out.str())[0], " \"07-MAR-26     09:05:58\"");
}

// A local case above 16 (ABCD earth or surcharge on one leg, the second
// and third user vehicles, Table G4, A160) is written from its own slot,
// not from the envelope's slot under its own title.
TEST(ReportCsv, CasesAboveTheEnvelopesAreWrittenFromTheirOwnSlot) {
  closed_unit_with_envelope();
  for (int k : {17, 25}) {
    q.case_hdefl(k) = 4.0f;
    q.case_moment()(1, 2, k) = -3.25f;
    q.case_moment()(2, 2, k) = 0.0f;
    q.case_shear()(1, 2, k) = 0.0f;
    q.case_shear()(2, 2, k) = 0.5f;
  }
  for (int k : {17, 25}) {
    std::ostringstream out;
    ASSERT_TRUE(vk::savereportdata(out, k, vk::Ftext<30>("ABCD EP on left leg"), vk::Ftext<40>(), "r.csv", 1));
    const auto l = lines(out.str());
    ASSERT_EQ(l.size(), 4u + 5u + 1u + 5u) << k;
    EXPECT_EQ(l[5], " \"Horizontal deflection =   4.0(mm) \"") << k;
    EXPECT_EQ(l[8], " \"Limit state           = Ultimate\"") << k;
    EXPECT_EQ(l[11], " 2,-3.25,0,0,0.5") << k;
  }
}

TEST(ReportCsv, DesignSectionsOnlyOrAMessageWhenThereAreNone) {
  closed_unit_with_envelope();
  vk::test::ScriptedUi ui;
  std::ostringstream none;
  EXPECT_FALSE(vk::savereportdata(none, 15, vk::Ftext<30>("Ultimate envelope [ 7]"), vk::Ftext<40>(), "r.csv", 0));
  EXPECT_TRUE(none.str().empty());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "No sections for design specified");

  vk::vesint.design_section(2) = 1;
  vk::vesint.design_section(4) = 1;
  std::ostringstream out;
  ASSERT_TRUE(vk::savereportdata(out, 15, vk::Ftext<30>(), vk::Ftext<40>("Earth : in service"), "r.csv", 0));
  const auto l = lines(out.str());
  ASSERT_EQ(l.size(), 4u + 5u + 1u + 2u);  // no title record, an extra-text record
  EXPECT_EQ(l[7], " \"Limit state           = Ultimate\"");
  EXPECT_EQ(l[8], " \"Earth : in service                      \"");
  EXPECT_EQ(l[10].substr(0, 3), " 2,");
  EXPECT_EQ(l[11].substr(0, 3), " 4,");
}

TEST(ReportCsv, SaveAsksForTheFileAndConfirms) {
  vk::test::TempDir dir;
  closed_unit_with_envelope();
  vk::test::ScriptedUi ui;
  ui.cancel_file();
  vk::savereport(15, vk::Ftext<30>("Load envelope"), vk::Ftext<40>(), 1);
  EXPECT_TRUE(ui.messages.empty());
  const std::string file = (dir.path() / "out.csv").string();
  ui.file(file);
  vk::savereport(15, vk::Ftext<30>("Load envelope"), vk::Ftext<40>(), 1);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Data saved to file");
  EXPECT_EQ(lines(dir.read("out.csv")).size(), 15u);
}

}  // namespace
