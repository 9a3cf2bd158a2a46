// The sheets' text helpers: where each writes, in which pen and size, and
// the exact texts of joined labels and of labels with numbers.
#include <gtest/gtest.h>

#include <string>

#include "records/lstpos.hpp"
#include "shell/label_board.hpp"
#include "shell/sheet_texts.hpp"
#include "tests/support/page_calls.hpp"
#include "tests/support/scripted_ui.hpp"

namespace vk {
namespace {

struct SheetTexts : ::testing::Test {
  void SetUp() override {
    lstpos = Lstpos{};
    lstpos.text_pen() = 11;
    lstpos.highlight_pen() = 12;
    lstpos.test_load_pen() = 13;
  }
  // The one text drawn by a call.
  test::PageText only() const {
    const test::PagePicture p = test::page_picture(ui.drawing);
    EXPECT_EQ(ui.drawing.size(), 1u);
    return p.texts.empty() ? test::PageText{} : p.texts.back();
  }
  test::ScriptedUi ui;
};

TEST_F(SheetTexts, PlacesOnTheLineGridInTheirPens) {
  struct Case {
    const char* name;
    void (*draw)();
    float x, y;
    int pen;
  };
  const Case cases[] = {
      {"line 0", [] { placetext("Project", 0.1f, 0); }, 0.1f, 8.5f, 11},
      {"line 10", [] { placetext("Project", 0.1f, 10); }, 0.1f, 5.5f, 11},
      {"line 28", [] { placetext("Project", 2.0f, 28); }, 2.0f, 0.1f, 11},
      {"test loads", [] { placetext10("Project", 8.3f, 15); }, 8.3f, 4.0f, 13},
      {"at a point", [] { placetexty("Project", 4.2f, 6.65f); }, 4.2f, 6.65f, 11},
      {"highlighted", [] { placetextyh("Project", 5.5f, 6.4f); }, 5.5f, 6.4f, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.drawing.clear();
    c.draw();
    const test::PageText t = only();
    EXPECT_EQ(t.text, "Project");
    EXPECT_NEAR(t.x, c.x, 1e-5);
    EXPECT_NEAR(t.y, c.y, 1e-5);
    EXPECT_EQ(t.pen, c.pen);
    EXPECT_EQ(t.points, 10);
    EXPECT_EQ(t.angle, 0.0f);
  }
}

TEST_F(SheetTexts, JoinedLabelsKeepTheirBlanksAndStopAt120) {
  twotext("Job  : ", "J1", 6.0f, 1);
  EXPECT_EQ(ui.drawing[0].text, "Job  : J1" + std::string(111, ' '));  // all 120 characters drawn
  EXPECT_NEAR(only().y, 8.2f, 1e-5);

  ui.drawing.clear();
  const std::string label(100, 'L'), value = std::string(20, 'V') + std::string(10, 'W');
  twotexty(label, value, 1.0f, 2.0f);
  EXPECT_EQ(ui.drawing[0].text, label + std::string(20, 'V'));  // the last 10 characters lost
  EXPECT_EQ(only().pen, 11);

  ui.drawing.clear();
  twotexth("Analysis type :", "Ultimate      ", 8.0f, 2, 7);
  const test::PageText t = only();
  EXPECT_EQ(t.trimmed(), "Analysis type :Ultimate");
  EXPECT_EQ(t.pen, 7);
  EXPECT_NEAR(t.y, 7.9f, 1e-5);
}

// A head's text that would run under the next text on its line ends a
// blank short of it with "...", as the smallest screen measures it (the
// page's 10.5 units over 1000 pixels); a path keeps its label and its
// end; a text that fits is drawn as it stands, trailing blanks and all.
TEST_F(SheetTexts, AHeadTextEndsBeforeTheNextOnItsLine) {
  const auto units = [](const std::string& t) { return text_pixels(t, 10) * 10.5f / 1000.0f; };
  const float blank = units(" ");
  const std::string fits = joined_text("Job : ", "A suitable job description");
  EXPECT_EQ(fitted_text(fits, 6.0f, 9.2f), fits);
  twotext_before("Job : ", "A suitable job description", 6.0f, 0, 9.2f);
  EXPECT_EQ(ui.drawing[0].text, fits);

  const std::string title = "Precast crown units 2.4 x 1.5 under the new northbound carriageway, design check";
  const std::string cut = fitted_text(joined_text("Job : ", title), 6.0f, 9.2f);
  ASSERT_GE(cut.size(), 9u);
  EXPECT_EQ(cut.substr(cut.size() - 3), "...");
  EXPECT_EQ(("Job : " + title).rfind(cut.substr(0, cut.size() - 3), 0), 0u) << cut;
  EXPECT_LE(6.0f + units(cut), 9.2f - blank) << cut;
  // Not a character more than it must lose.
  const std::string longer = ("Job : " + title).substr(0, cut.size() - 2) + "...";
  EXPECT_GT(6.0f + units(longer), 9.2f - blank) << longer;

  const std::string path = "File : /home/engineer/projects/westfield-motorway/culverts/C12/units/crown-2400x1500.ves";
  const std::string kept = fitted_text(path, 0.1f, 4.0f, true);
  EXPECT_EQ(kept.rfind("File : ...", 0), 0u) << kept;
  EXPECT_EQ(path.substr(path.size() - (kept.size() - 10)), kept.substr(10)) << kept;
  EXPECT_NE(kept.find("crown-2400x1500.ves"), std::string::npos) << kept;
  EXPECT_LE(0.1f + units(kept), 4.0f - blank) << kept;
}

// Label and number: squeezed, the number's leading blanks one blank, a
// number that fills its field straight after the label.
TEST_F(SheetTexts, LabelsWithNumbers) {
  struct Case {
    void (*draw)();
    const char* text;
  };
  const Case cases[] = {
      {[] { placrea("Fill (kN/m3) = ", 18.0f, 6.0f, 4); }, "Fill (kN/m3) = 18.00"},
      {[] { placrea0("Cover to reinforcement = ", 25.0f, 8.3f, 10); }, "Cover to reinforcement = 25."},
      {[] { placrea1("Unit weight (tonnes) = ", 4.4082f, 6.0f, 9); }, "Unit weight (tonnes) = 4.4"},
      {[] { placrea3("Fill depth (m) = ", 1.25f, 8.3f, 3); }, "Fill depth (m) = 1.250"},
      {[] { placint("Design lanes = ", 2, 3.0f, 4); }, "Design lanes = 2"},
      {[] { placint("Count = ", 123456789, 3.0f, 4); }, "Count = ********"},
      {[] { placrea("Wide =", -1234.567f, 3.0f, 4); }, "Wide =-1234.57"},
      {[] { placrea("Two  blanks = ", 1.0f, 3.0f, 4); }, "Two blanks = 1.00"},
      {[] { placrea33("Fill depth (m) = ", 1.0f, 5.0f, 0.5f, 6.0f, 3); }, "Fill depth (m) = 1.000 => 5.000 / 0.500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ui.drawing.clear();
    c.draw();
    EXPECT_EQ(only().text, c.text);
    EXPECT_EQ(ui.drawing[0].text, c.text);  // trimmed before it is drawn
  }
}

TEST_F(SheetTexts, IntegerLeftJustifiedAtItsOwnPlace) {
  twoint("Nodes : ", 42, 0.1f, 2.0f, 5);
  const test::PagePicture p = test::page_picture(ui.drawing);
  ASSERT_EQ(p.texts.size(), 2u);
  EXPECT_EQ(ui.drawing[0].text, "Nodes : ");
  EXPECT_EQ(ui.drawing[1].text, "42      ");
  EXPECT_NEAR(p.texts[1].x, 2.0f, 1e-6);
  EXPECT_NEAR(p.texts[1].y, 7.0f, 1e-5);
}

}  // namespace
}  // namespace vk
