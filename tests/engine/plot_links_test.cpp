// The pen path of a structure drawing: links between nodes and the strokes
// that draw each link exactly once.
#include "engine/solver/plot_links.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/runtime/pool.hpp"
#include "platform/ui_port.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/channels.hpp"
#include "engine/runtime/stop.hpp"
#include "engine/runtime/services.hpp"
#include "engine/solver/phases.hpp"
#include "tests/engine/frame_decks.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::engine {
namespace {

using Edge = std::pair<int, int>;
Edge key(int a, int b) { return a < b ? Edge{a, b} : Edge{b, a}; }

// Every link drawn exactly once, with its weight.
void expect_each_link_once(const std::vector<Stroke>& strokes, const std::map<Edge, int>& links) {
  std::map<Edge, int> drawn;
  for (const Stroke& s : strokes) {
    EXPECT_EQ(drawn.count(key(s.from, s.to)), 0u) << s.from << "-" << s.to << " drawn twice";
    drawn[key(s.from, s.to)] = s.weight;
  }
  EXPECT_EQ(drawn, links);
}

// Pen lifts: strokes that do not start where the last one ended.
int lifts(const std::vector<Stroke>& strokes) {
  int n = 0;
  for (std::size_t i = 1; i < strokes.size(); ++i)
    if (strokes[i].from != strokes[i - 1].to) ++n;
  return n;
}

TEST(PlotLinks, AChainFromNodeOneIsOnePathWithoutLifts) {
  PlotLinks l(5);
  for (int a = 1; a < 5; ++a) ASSERT_TRUE(l.add(a, a + 1, 10000));
  const std::vector<Stroke> s = l.pen_path();
  const std::vector<Stroke> want = {{1, 2, 10000}, {2, 3, 10000}, {3, 4, 10000}, {4, 5, 10000}};
  EXPECT_EQ(s, want);
}

TEST(PlotLinks, TwoMembersOnTheSameNodesAreOneLink) {
  PlotLinks l(2);
  l.add(1, 2, 10000);
  l.add(2, 1, 10000);
  EXPECT_EQ(l.links(1), 1);
  EXPECT_EQ(l.weight(1, 2), 20000);
  EXPECT_EQ(l.pen_path(), (std::vector<Stroke>{{1, 2, 20000}}));
}

// A branched frame and an element mesh: the walk gets stuck at leaves and
// must lift the pen to a neighbour; each link still appears exactly once.
TEST(PlotLinks, BranchedFramesAndMeshesDrawEveryLinkExactlyOnce) {
  struct Case {
    const char* what;
    int nodes;
    std::vector<std::pair<Edge, int>> links;  // link and weight per addition
  } cases[] = {
      // A star with arms of two members: 1 the centre.
      {"a star", 7, {{{1, 2}, 10000}, {{2, 3}, 10000}, {{1, 4}, 10000}, {{4, 5}, 10000}, {{1, 6}, 10000},
                     {{6, 7}, 10000}}},
      // A comb: a spine 1-2-3-4 with a tooth at each of 2, 3, 4 and a
      // second tooth hanging from node 5.
      {"a comb", 9, {{{1, 2}, 10000}, {{2, 3}, 10000}, {{3, 4}, 10000}, {{2, 5}, 10000}, {{3, 6}, 10000},
                     {{4, 7}, 10000}, {{5, 8}, 10000}, {{5, 9}, 10000}}},
  };
  for (const Case& c : cases) {
    PlotLinks l(c.nodes);
    std::map<Edge, int> want;
    for (const auto& [e, w] : c.links) {
      l.add(e.first, e.second, w);
      want[key(e.first, e.second)] += w;
    }
    expect_each_link_once(l.pen_path(), want);
  }
  // A mesh of 2 x 2 quadrilaterals on nodes 1-9 (rows 1-2-3, 4-5-6, 7-8-9),
  // each element the ring of its nodes: inner edges weigh 2.
  PlotLinks l(9);
  std::map<Edge, int> want;
  for (const std::vector<int>& q : {std::vector<int>{1, 2, 5, 4}, {2, 3, 6, 5}, {4, 5, 8, 7}, {5, 6, 9, 8}})
    for (const auto& [a, b] : element_links(2, q)) {
      l.add(a, b, 1);
      want[key(a, b)] += 1;
    }
  EXPECT_EQ(want.size(), 12u);
  EXPECT_EQ(want[key(2, 5)], 2);
  const std::vector<Stroke> s = l.pen_path();
  expect_each_link_once(s, want);
  EXPECT_GE(lifts(s), 1);
}

TEST(PlotLinks, ElementRings) {
  auto count = [](int type, int k) {
    std::vector<int> nodes;
    for (int q = 1; q <= k; ++q) nodes.push_back(100 + q);
    std::set<Edge> distinct;
    for (const auto& [a, b] : element_links(type, nodes)) distinct.insert(key(a - 100, b - 100));
    return distinct;
  };
  EXPECT_EQ(count(5, 4), (std::set<Edge>{{1, 2}, {2, 3}, {3, 4}, {1, 4}, {1, 3}, {2, 4}}));
  EXPECT_EQ(count(5, 6), (std::set<Edge>{{1, 2}, {2, 3}, {1, 3}, {4, 5}, {5, 6}, {4, 6}, {1, 4}, {2, 5}, {3, 6}}));
  EXPECT_EQ(count(5, 8).size(), 12u);
  EXPECT_TRUE(count(5, 8).count({4, 8}));
  const std::set<Edge> twenty = count(5, 20);
  EXPECT_EQ(twenty.size(), 24u);  // two rings of 8 and four posts of 2
  for (const Edge& e : {Edge{8, 1}, Edge{13, 20}, Edge{1, 9}, Edge{9, 13}, Edge{7, 12}, Edge{12, 19}})
    EXPECT_TRUE(twenty.count(key(e.first, e.second))) << e.first << "-" << e.second;
  EXPECT_EQ(count(2, 3), (std::set<Edge>{{1, 2}, {2, 3}, {1, 3}}));
}

TEST(PlotLinks, ExactlyOneHundredAndTwentyLinksIntoANode) {
  PlotLinks l(122);
  for (int b = 2; b <= 121; ++b) EXPECT_TRUE(l.add(1, b, 10000)) << b;
  EXPECT_TRUE(l.add(1, 121, 10000));  // a known link still takes weight
  EXPECT_FALSE(l.add(1, 122, 10000));
  EXPECT_EQ(l.links(1), 120);
  EXPECT_EQ(l.links(122), 0);
}

// The link stop through the printer-plot step of a whole run: a star of
// members out of node 1 plots with 120 of them and stops the run with the
// 121st, before the solution.
TEST_F(FrameDeck, TheHundredAndTwentyFirstLinkIntoANodeStopsTheRun) {
  auto star = [](int members) {
    std::string d = " HEADING STAR\n TYPE PLANE FRAME\n NUMBER OF NODES " + std::to_string(members + 1) +
                    "\n NUMBER OF MEMBERS " + std::to_string(members) +
                    "\n NUMBER OF LOADINGS 1\n NODE COORDINATES\n 1 0. 0.\n";
    for (int k = 2; k <= members + 1; ++k) d += " " + std::to_string(k) + " " + std::to_string(k) + ". 1.\n";
    d += " SUPPORTS\n";
    for (int k = 1; k <= members + 1; ++k) d += " " + std::to_string(k) + " XS YS RZS\n";
    d += " MEMBER INCIDENCES\n 1 1 2 PRISMATIC AX 0.1 IZ 0.001 E 2.0E8\n";
    for (int m = 2; m <= members; ++m) d += " " + std::to_string(m) + " 1 " + std::to_string(m + 1) + "\n";
    d += " LOADING 1 L\n NODAL LOADS\n 2 FORCE Y -1.\n FINISH";
    return Deck{{{"", d}}};
  };
  const DeckRun fits = run(star(120));
  EXPECT_TRUE(fits.outcome.normal) << fits.outcome.stop_text;
  EXPECT_FALSE(fits.contains("MORE THAN 120 LINKS"));
  EXPECT_NE(mvpoin(cn::plot_strokes), 0);

  const DeckRun over = run(star(121));
  EXPECT_FALSE(over.outcome.normal);
  EXPECT_EQ(over.outcome.stop_text, "PROGRAM ABORTS IN PLSSIC");
  const auto at = std::find(over.listing.begin(), over.listing.end(), " ***** PROGRAM ABORTS IN PLSSIC, CANNOT HANDLE");
  ASSERT_NE(at, over.listing.end());
  ASSERT_NE(at + 1, over.listing.end());
  EXPECT_EQ(*(at + 1), "       MORE THAN 120 LINKS GOING INTO 1 NODE");
}

// The node stop of the links themselves (the run sequence only asks for
// printer plots of small structures, and the plot step has its own stop
// before it): 1,499 nodes are linked, 1,500 stop with code 71.
TEST_F(FrameDeck, LinksOfFifteenHundredNodesStop) {
  run(Deck{{{"", " HEADING\n FINISH"}}});  // leaves PARAMS and the deck for the listing
  for (int n : {1499, 1500}) {
    reset_for_run();
    int code = -1;
    std::string text;
    try {
      qvinit();
      mvinit(0, 0);
      one.node_count = n;
      plslnk();
    } catch (const EngineStop& s) {
      code = s.code;
      text = s.text;
    }
    close_all_channels();
    if (n == 1499) {
      EXPECT_EQ(code, -1) << text;
      continue;
    }
    EXPECT_EQ(code, 71);
    EXPECT_EQ(text, "CANNOT PLOT >1500 NODES");
    EXPECT_NE(dir.read("kind4/DECK.OUT")
                  .find("  *** THE SYSTEM AT PRESENT CAN ONLY PLOT STRUCTURES WITH LESS THAN 1500 NODES; NO "
                        "PLOT-TAPE PRODUCED ***"),
              std::string::npos);
  }
  reset_for_run();
}

// 240 strokes fill three blocks of 80; a block of 10 zero words closes the
// list.
TEST(PlotLinks, StrokesFillBlocksOfEighty) {
  vk::test::TempDir dir;
  dir.write_system_file();
  reset_for_run();
  mvinit(20000, 0);
  for (int n : {240, 239}) {
    std::vector<Stroke> strokes;
    for (int k = 1; k <= n; ++k) strokes.push_back({k, k + 1, 10000});
    mveras(cn::plot_strokes, 0);
    store_strokes(strokes);
    const int blocks = n == 240 ? 4 : 3;
    for (int b = 1; b <= blocks; ++b) EXPECT_NE(mvscdf(cn::plot_strokes, b), 0) << n << " block " << b;
    EXPECT_EQ(mvscdf(cn::plot_strokes, blocks + 1), 0) << n;
    EXPECT_EQ(mvlgt(cn::plot_strokes, blocks), n == 240 ? 10 : 240) << n;
    EXPECT_EQ(mvget(cn::plot_strokes, 3, 238), n == 240 ? 240 : 0);
    EXPECT_EQ(mvget(cn::plot_strokes, 3, 235), 239);
    EXPECT_EQ(mvget(cn::plot_strokes, 1, 2), 2);
    EXPECT_EQ(mvget(cn::plot_strokes, 1, 3), 10000);
  }
  vmretn();
}

// The pen routines reach the application's plot routine only with the
// hardware plot switch on.
TEST(PlotLinks, PenMovesGoToThePlotRoutineOnlyWithTheSwitch) {
  HeadlessUi ui;
  ui.echo = false;
  UiPort* before = set_ui(&ui);
  ihdwch.hardware_plot = 0;
  umove(1.0f, 2.0f);
  EXPECT_TRUE(ui.drawing.empty());
  ihdwch.hardware_plot = 1;
  umove(1.0f, 2.0f);
  upen(3.0f, 4.0f);
  ihdwch.hardware_plot = 0;
  set_ui(before);
  ASSERT_EQ(ui.drawing.size(), 2u);
  EXPECT_EQ(ui.drawing[0].args, (std::vector<double>{1.0, 2.0, 3.0}));
  EXPECT_EQ(ui.drawing[1].args, (std::vector<double>{3.0, 4.0, 2.0}));
}

// The printer-plot step builds the links of a small structure before the
// solution; the result pages do not change with it.
TEST_F(FrameDeck, ResultPagesAreTheSameWithAndWithoutThePrinterPlot) {
  auto deck = [](const std::string& plot) {
    return Deck{{{"", " HEADING PLOT\n TYPE PLANE FRAME\n UNITS FORCE KN LENGTH M\n NUMBER OF NODES 4\n"
                      " NUMBER OF MEMBERS 3\n NUMBER OF LOADINGS 1\n PRINTER PAGE EJECT SUPPRESSED\n" +
                          plot +
                          " NODE COORDINATES\n 1 0. 0.\n 2 0. 3.\n 3 4. 3.\n 4 4. 0.\n SUPPORTS\n 1 XS YS RZS\n"
                          " 4 XS YS RZS\n MEMBER INCIDENCES\n 1 1 2 PRISMATIC AX 0.45 IZ 0.02 E 2.0E8\n 2 2 3\n"
                          " 3 3 4\n LOADING 1 L\n NODAL LOADS\n 2 FORCE X 10.\n SOLVE\n FINISH\n"}}};
  };
  auto pages = [](const DeckRun& r) {
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& l : r.listing) {
      if (l.rfind("   LOADING 1 L", 0) == 0) in = true;
      if (l.find("TIME FOR") != std::string::npos) continue;
      if (in) out.push_back(l);
    }
    return out;
  };
  const DeckRun plotted = run(deck(""), true);
  const DeckRun suppressed = run(deck(" PRINTER PLOT SUPPRESSED\n"), true);
  ASSERT_TRUE(plotted.outcome.normal) << plotted.outcome.stop_text;
  ASSERT_TRUE(suppressed.outcome.normal);
  EXPECT_GT(pages(plotted).size(), 20u);
  EXPECT_EQ(pages(plotted), pages(suppressed));
}

}  // namespace
}  // namespace vk::engine
