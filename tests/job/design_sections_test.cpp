// The check list of design sections on a scripted port: its columns, the
// starting reinforcement of a node marked without bars, "De-select all",
// the warning past the 20 sections the checks take, and the second page of
// a model of more than 100 nodes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "job/design_sections.hpp"
#include "tests/support/scripted_ui.hpp"

namespace vk {
namespace {

struct Sections {
  Array1<int, 200> flags{};
  Array2<float, 2, 200> diameters{};
  Array2<int, 2, 200> counts{};
  void run(int total, float length = 1.0f) { setsection(total, flags, diameters, counts, length); }
};

constexpr int kDeselect = 101, kOk = 102, kPage = 103;

// The rows of the list marked "1".
std::map<int, std::string> marks(std::initializer_list<int> rows) {
  std::map<int, std::string> m;
  for (int r : rows) m[r] = "1";
  return m;
}

TEST(DesignSections, ListOfTwelveNodes) {
  test::ScriptedUi ui;
  Sections s;
  s.flags(5) = 1;
  ui.panel(kOk);
  s.run(12);
  ASSERT_EQ(ui.panels.size(), 1u);
  const PanelCall& p = ui.panels[0];
  EXPECT_EQ(p.title, "Select sections for design");
  ASSERT_EQ(p.n, 103);
  // (12 - 1) / 5 + 2 = 4: columns of 3 rows after the first.
  for (int h = 1; h <= 12; ++h) {
    SCOPED_TRACE(h);
    EXPECT_EQ(p.prompts[static_cast<std::size_t>(h - 1)], (h < 10 ? "  " : " ") + std::to_string(h));
    EXPECT_EQ(p.types[static_cast<std::size_t>(h - 1)], h == 4 || h == 7 || h == 10 ? "48" : "47");
    EXPECT_EQ(p.values[static_cast<std::size_t>(h - 1)], h == 5 ? "1" : "");
  }
  EXPECT_EQ(p.prompts[12], "");  // rows past the model are not shown
  EXPECT_EQ(p.prompts[kDeselect - 1], "De-select all");
  EXPECT_EQ(p.types[kDeselect - 1], "2");
  EXPECT_EQ(p.prompts[kOk - 1], "OK");
  EXPECT_EQ(p.types[kOk - 1], "12");
  EXPECT_EQ(p.prompts[kPage - 1], "");
}

// A node marked without bars gets 9 mm bars, one per 150 mm of the
// unit's length and one more, worked in single precision: 6.6666665 x 1.2
// is exactly 8.0 in floats (7.99999998 in doubles), so 9 bars.
TEST(DesignSections, StartingReinforcement) {
  struct Case {
    float length;
    int bars;
  };
  for (const Case c : {Case{1.0f, 7}, Case{0.5f, 4}, Case{1.2f, 9}}) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(starting_bar_count(c.length), c.bars);
    test::ScriptedUi ui;
    Sections s;
    s.diameters(1, 3) = 16.0f;  // bars kept where they are set
    s.counts(2, 3) = 5;
    ui.panel(kOk, marks({2, 3}));
    s.run(10, c.length);
    EXPECT_EQ(s.flags(2), 1);
    EXPECT_EQ(s.flags(3), 1);
    EXPECT_EQ(s.diameters(1, 2), 9.0f);
    EXPECT_EQ(s.diameters(2, 2), 9.0f);
    EXPECT_EQ(s.counts(1, 2), c.bars);
    EXPECT_EQ(s.counts(2, 2), c.bars);
    EXPECT_EQ(s.diameters(1, 3), 16.0f);
    EXPECT_EQ(s.diameters(2, 3), 9.0f);
    EXPECT_EQ(s.counts(1, 3), c.bars);
    EXPECT_EQ(s.counts(2, 3), 5);
    EXPECT_EQ(s.diameters(1, 4), 0.0f);  // not marked: untouched
    EXPECT_TRUE(ui.messages.empty());
  }
}

TEST(DesignSections, DeselectAllShowsTheListAgainEmpty) {
  test::ScriptedUi ui;
  Sections s;
  for (int h : {1, 4, 9}) s.flags(h) = 1;
  ui.panel(kDeselect, marks({2}));
  ui.panel(kOk, marks({6}));
  s.run(10);
  ASSERT_EQ(ui.panels.size(), 2u);
  for (const std::string& v : ui.panels[1].values) EXPECT_NE(v, "1");
  for (int h = 1; h <= 10; ++h) EXPECT_EQ(s.flags(h), h == 6 ? 1 : 0) << h;
}

// The checks take the first 20 design sections: every mark past them is
// warned of; the marks stay as chosen.
TEST(DesignSections, WarningFromTwentyOneMarks) {
  for (const int marked : {20, 21, 26}) {
    SCOPED_TRACE(marked);
    test::ScriptedUi ui;
    Sections s;
    std::map<int, std::string> m;
    for (int h = 1; h <= marked; ++h) m[h] = "1";
    ui.panel(kOk, m);
    s.run(40);
    int flagged = 0;
    for (int h = 1; h <= 40; ++h) flagged += s.flags(h);
    EXPECT_EQ(flagged, marked);
    if (marked <= 20) {
      EXPECT_TRUE(ui.messages.empty());
    } else {
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].kind, "error");
      EXPECT_EQ(ui.messages[0].caption, "Number of design sections is excessive");
      EXPECT_EQ(ui.messages[0].text, "Only the first 20 will be considered");
    }
  }
}

// A model of 150 nodes: nodes 101-150 on a second page; the marks of both
// pages are kept through the paging and OK, nodes 101 and 102 included.
TEST(DesignSections, NodesPastAHundredOnASecondPage) {
  test::ScriptedUi ui;
  Sections s;
  s.flags(101) = 1;
  s.flags(7) = 1;
  ui.panel(kPage, marks({7, 100}));       // page 1: keep 7, mark 100, on to 101-150
  ui.panel(kPage, marks({1, 2, 50}));     // page 2: 101, 102, 150; back
  ui.panel(kOk, marks({7, 100}));         // page 1 again, OK
  s.run(150);
  ASSERT_EQ(ui.panels.size(), 3u);
  const PanelCall& first = ui.panels[0];
  EXPECT_EQ(first.n, 104);
  EXPECT_EQ(first.prompts[99], "100");
  EXPECT_EQ(first.prompts[kDeselect - 1], "De-select all");
  EXPECT_EQ(first.prompts[kOk - 1], "OK");
  EXPECT_EQ(first.prompts[kPage - 1], "Next nodes");
  EXPECT_EQ(first.types[kPage - 1], "2");
  const PanelCall& second = ui.panels[1];
  EXPECT_EQ(second.prompts[0], "101");
  EXPECT_EQ(second.prompts[49], "150");
  EXPECT_EQ(second.prompts[50], "");
  EXPECT_EQ(second.values[0], "1");  // node 101's mark shown
  EXPECT_EQ(second.prompts[kPage - 1], "Previous nodes");
  // Back on page 1 the marks made there are shown again.
  EXPECT_EQ(ui.panels[2].values[99], "1");
  for (int h = 1; h <= 150; ++h)
    EXPECT_EQ(s.flags(h), h == 7 || h == 100 || h == 101 || h == 102 || h == 150 ? 1 : 0) << h;
  EXPECT_TRUE(ui.messages.empty());
}

TEST(DesignSections, DeselectAllClearsBothPages) {
  test::ScriptedUi ui;
  Sections s;
  s.flags(3) = 1;
  s.flags(120) = 1;
  ui.panel(kDeselect);
  ui.panel(kPage);
  ui.panel(kOk);
  s.run(130);
  ASSERT_EQ(ui.panels.size(), 3u);
  EXPECT_EQ(ui.panels[2].values[19], "");  // node 120
  for (int h = 1; h <= 130; ++h) EXPECT_EQ(s.flags(h), 0) << h;
}

}  // namespace
}  // namespace vk
