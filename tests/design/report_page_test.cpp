#include "design/report_page.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "design/check_sheet.hpp"
#include "design/page.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "shell/sheet_texts.hpp"
#include "tests/design/design_fixture.hpp"
#include "tests/support/page_calls.hpp"
#include "tests/support/scripted_ui.hpp"

namespace vk {
namespace {

struct ReportPage : ::testing::Test {
  test::ScriptedUi ui;
  void SetUp() override { test::set_design_model(); }
  std::vector<std::string> texts() const {
    std::vector<std::string> t;
    for (const test::PageText& p : test::page_picture(ui.drawing).texts) t.push_back(p.text);
    return t;
  }
  bool drew(const std::string& s) const {
    for (const auto& t : texts())
      if (t == s) return true;
    return false;
  }
};

TEST_F(ReportPage, Case16ShowsCase15AndRowsKeepTheirSigns) {
  test::set_actions(2, 15, -12.25f, 30.0f, -8.0f, 4.5f, 0.0f);
  drawreport(16, Ftext<30>("Report"), Ftext<40>());
  EXPECT_TRUE(drew("     2 "));
  EXPECT_TRUE(drew("  -12.3  :    30.0"));
  EXPECT_TRUE(drew("   -8.0  :     4.5"));
  EXPECT_TRUE(drew("Moments (kNm)"));
  // The outline of the unit at 6.2 first.
  ASSERT_FALSE(ui.drawing.empty());
  EXPECT_EQ(ui.drawing[0].op, "drawbox");
  EXPECT_EQ(ui.drawing[0].args, std::vector<double>{6.2f});
}

// The report page's head holds the file's name at the left of its third
// line, where the sheets' summary stands: the summary's title ("Ultimate
// envelope [ 1]", then the deflections) was drawn over "File : ...", which
// could not be read.  The summary, the combination line, the caption and
// the table now stand a line lower, and no two texts of the page share
// room on a line, as the smallest screen measures them.
TEST_F(ReportPage, TheFilesNameStandsClearOfTheSummary) {
  test::set_actions(2, 15, -12.25f, 30.0f, -8.0f, 4.5f, 0.0f);
  zelkgenstr.job_path = "/jobs/culvert12.ves";
  drawreport(15, Ftext<30>("Ultimate  envelope [ 1]"), Ftext<40>());
  int flags[25] = {1, 1, 1};
  float factors[25] = {1.2f, 1.25f, 1.5f};
  placecombinrep(flags, factors, 0, 25, Ftext<180>("Load envelope [ 1]"), 1, kReportHeadDrop);
  const test::PagePicture p = test::page_picture(ui.drawing);
  const auto find = [&](const std::string& start) -> const test::PageText* {
    for (const test::PageText& t : p.texts)
      if (t.text.rfind(start, 0) == 0) return &t;
    return nullptr;
  };
  const test::PageText* file = find("File : ");
  const test::PageText* summary = find("Ultimate  envelope [ 1]");
  ASSERT_NE(file, nullptr);
  ASSERT_NE(summary, nullptr);
  // Lines 0.3 apart from the top edge: the file's on line 2, the summary's
  // on line 3, the combination on 4, the caption on 5, the table's
  // heading beside it and its rows below.
  EXPECT_NEAR(file->y, 8.5f - 0.6f, 1e-4f);
  EXPECT_NEAR(summary->y, 8.5f - 0.9f, 1e-4f);
  ASSERT_NE(find("1.2*DL+1.25*FILL+1.5*"), nullptr);
  EXPECT_NEAR(find("1.2*DL+1.25*FILL+1.5*")->y, 8.5f - 1.2f, 1e-4f);
  EXPECT_NEAR(find("Load envelope [ 1]")->y, 8.5f - 1.5f, 1e-4f);
  ASSERT_NE(find("Section"), nullptr);
  EXPECT_NEAR(find("Section")->y, 8.5f - 1.6f, 1e-4f);
  for (const test::PageText& a : p.texts)
    for (const test::PageText& b : p.texts) {
      if (&a == &b || a.angle != 0.0f || b.angle != 0.0f || std::fabs(a.y - b.y) >= 0.2f || a.x > b.x) continue;
      if (a.x == b.x && &a > &b) continue;
      const std::string shown = a.text.substr(0, a.text.find_last_not_of(' ') + 1);
      EXPECT_LE(a.x + sheet_text_width(shown), b.x + 1e-4f) << "\"" << a.text << "\" runs under \"" << b.text << "\"";
    }
}

TEST_F(ReportPage, NoDesignSectionsIsTheMessageOnly) {
  vesint.design_section(2) = 0;
  drawreport(15, Ftext<30>("Report"), Ftext<40>());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "No sections for design specified");
  EXPECT_FALSE(drew("Moments (kNm)"));
}

// 22 design sections: 20 rows a sheet, the sheet shown drawn, each sheet
// saying which rows it holds.
TEST_F(ReportPage, SectionsPastTwentyOnTheNextSheet) {
  qvdatas.node_count = qvdatas.result_node_count = 25;
  for (int i = 1; i <= 22; ++i) vesint.design_section(i) = 1;
  EXPECT_EQ(report_page_sections(), 22);
  drawreport(15, Ftext<30>("Report"), Ftext<40>());
  EXPECT_TRUE(drew("    20 "));
  EXPECT_FALSE(drew("    21 "));
  // The count and, on the line below, what Next sheet shows: the whole
  // line ran past the right edge of the smallest screen.
  EXPECT_TRUE(drew("Sheet 1 of 2: rows 1 to 20 of 22 design sections"));
  EXPECT_TRUE(drew("(Next sheet shows the rest)"));
  // The table's texts, below the head (whose texts at the page's edge are
  // left to it).
  for (const test::PageText& t : test::page_picture(ui.drawing).texts) {
    if (t.angle != 0.0f || t.y > kReportTableTop + 0.1f) continue;
    const std::string shown = t.text.substr(0, t.text.find_last_not_of(' ') + 1);
    EXPECT_LE(t.x + sheet_text_width(shown), 10.5f) << t.text;
  }
  ui.drawing.clear();
  shown_sheet() = 1;
  drawreport(15, Ftext<30>("Report"), Ftext<40>());
  shown_sheet() = 0;
  EXPECT_FALSE(drew("    20 "));
  EXPECT_TRUE(drew("    21 "));
  EXPECT_TRUE(drew("    22 "));
  EXPECT_TRUE(drew("Sheet 2 of 2: rows 21 to 22 of 22 design sections"));
}

TEST_F(ReportPage, MomentShearRatio) {
  float r = -1;
  getmvratio(15, r);
  EXPECT_EQ(r, 0.0f);  // no shear anywhere
  // Node 2 is 0.2 m thick with 30 mm cover and 16 mm bars outside, so its
  // effective depth is 0.2 - 0.030 - 0.008 = 0.162 m: 10 / (50 x 0.162).
  test::set_actions(2, 15, -10.0f, 5.0f, -50.0f, 20.0f, 0.0f);
  getmvratio(15, r);
  EXPECT_NEAR(r, 10.0 / (50.0 * 0.162), 1e-5);
  test::set_actions(2, 15, -1000.0f, 5.0f, -1.0f, 1.0f, 0.0f);
  getmvratio(15, r);
  EXPECT_EQ(r, 3.0f);
}

TEST_F(ReportPage, CombinationColumnAndCaption) {
  const int flags[4] = {1, 0, 1, 1};
  const float factors[4] = {1.25f, 1.0f, 1.5f, 10.0f};
  placecombin(flags, factors, 1, 4, Ftext<180>("Caption"), 1);
  // Each factor as it is: 1.25 not rounded to 1.3, 10 not overflowing.
  EXPECT_TRUE(drew("1.25* DL    "));
  EXPECT_TRUE(drew("1.5* EP1957"));
  EXPECT_TRUE(drew("10.0* Vehic "));
  EXPECT_TRUE(drew("Caption"));
  ui.drawing.clear();
  placecombin(flags, factors, 1, 4, Ftext<180>(), 3);
  EXPECT_TRUE(texts().empty());
}

}  // namespace
}  // namespace vk
