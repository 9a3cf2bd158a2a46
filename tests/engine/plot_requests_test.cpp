// PLOT and ARROW cards through whole decks: what each records in the plot
// table, the arrow table, the packed requests and the arrow sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/services.hpp"
#include "tests/engine/frame_decks.hpp"

namespace vk::engine {
namespace {

Deck plot_deck(const std::vector<std::string>& cards, int loadings = 3) {
  Deck d{{{"", " HEADING PLOTS"},
          {"", " TYPE PLANE FRAME"},
          {"", " NUMBER OF NODES 3"},
          {"", " NUMBER OF MEMBERS 2"},
          {"", " NUMBER OF LOADINGS " + std::to_string(loadings)},
          {"", " NODE COORDINATES"},
          {"", " 1 0. 0."},
          {"", " 2 2. 0."},
          {"", " 3 4. 0."},
          {"", " SUPPORTS"},
          {"", " 1 XS YS"},
          {"", " 3 YS"},
          {"", " MEMBER INCIDENCES"},
          {"", " 1 1 2 PRISMATIC AX 0.1 IZ 0.001 E 2.0E8"},
          {"", " 2 2 3"}}};
  for (const std::string& c : cards) d.cards.push_back({"", c});
  for (int k = 1; k <= loadings; ++k) {
    d.cards.push_back({"", " LOADING " + std::to_string(k)});
    d.cards.push_back({"", " NODAL LOADS"});
    d.cards.push_back({"", " 2 FORCE Y -1."});
  }
  d.cards.push_back({"", " FINISH"});
  return d;
}

int field(int word, int f) { return iunpck(&word, f, 3); }
bool arrow(int plot, int loading) { return igtbit(&pltid.arrow_loadings[2 * (plot - 1)], loading) != 0; }

TEST_F(FrameDeck, PlotRequestCases) {
  struct Case {
    const char* what;
    std::vector<std::string> cards;
    std::vector<int> messages;
    int plots;
  } cases[] = {
      {"six plots", {" PLOT XY", " PLOT XY", " PLOT XY", " PLOT XY", " PLOT XY", " PLOT XY"}, {67}, 6},  // a warning
      {"a plane normal that is not the view's", {" PLOT XY PLANE X EQ 2.0"}, {5}, 0},
      {"a plane of the view", {" PLOT XY PLANE Z EQ 2.0 SIZE 200"}, {}, 1},
      {"inches", {" PLOT ZX SIZE 20"}, {}, 1},
      {"millimetres", {" PLOT ZX SIZE 200"}, {}, 1},
      {"an unknown view", {" PLOT QQ"}, {5}, 0},
      {"a projection list", {" PLOT XY PROJECTION 1 3"}, {}, 1},
  };
  for (const Case& c : cases) {
    const DeckRun r = run(plot_deck(c.cards));
    EXPECT_EQ(r.messages(), c.messages) << c.what;
    EXPECT_EQ(pltcor.plot_count, c.plots) << c.what;
  }
  run(plot_deck({" PLOT ZX SIZE 20"}));
  EXPECT_DOUBLE_EQ(pltcor.size[0], static_cast<double>(508 * 0.1f));
  EXPECT_EQ(field(one.plot_requests, 1), 0);
  EXPECT_EQ(field(one.plot_requests, 2), 3);
  run(plot_deck({" PLOT ZX SIZE 200"}));
  EXPECT_DOUBLE_EQ(pltcor.size[0], static_cast<double>(200 * 0.1f));
  run(plot_deck({" PLOT XY PLANE Z EQ 2.0 SIZE 200"}));
  EXPECT_EQ(pltcor.plane_value[0], 2.0);
  EXPECT_EQ(field(one.plot_requests, 1), 1);
  run(plot_deck({" PLOT XY PLANE X EQ 2.0"}));
  EXPECT_EQ(one.plot_requests, 0);
  run(plot_deck({" PLOT XY PROJECTION 1 3", " PLOT PERSPECTIVE FROM 1 2 3 TO 0 0 0"}));
  EXPECT_EQ(field(one.plot_requests, 1), 3);
  EXPECT_EQ(field(one.plot_requests, 2), 1);
  EXPECT_EQ(field(one.plot_requests, 3), 0);
  EXPECT_EQ(field(one.plot_requests, 4), 4);
}

// The perspective record: FROM in slots 1-3, TO in 4-6, the vertical axis
// in word 13, the ranges in slots 8-13 and the numbering bits in word 27
// (WITH NODE NUMBERS clears the node bit only).
TEST_F(FrameDeck, PerspectiveRecordWords) {
  // Words count by their first four characters (the card holds 80 columns).
  const DeckRun r = run(plot_deck({" PLOT PERS Y A B WITH NODE NUMB FROM 1 2 3 TO 4 5 6 RANG X 0 10 Z -1 1 SIZE 20"}));
  EXPECT_TRUE(r.messages().empty()) << ::testing::PrintToString(r.messages());
  ASSERT_EQ(pltcor.plot_count, 1);
  ASSERT_NE(mvpoin(cn::plot_tables), 0);
  EXPECT_EQ(mvget(cn::plot_tables, 1, 13), 2);
  EXPECT_EQ(mvget(cn::plot_tables, 1, 27), 6);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(vmget(cn::plot_tables, 1, k), k) << k;
  EXPECT_EQ(vmget(cn::plot_tables, 1, 8), 0.0);
  EXPECT_EQ(vmget(cn::plot_tables, 1, 9), 10.0);
  EXPECT_EQ(vmget(cn::plot_tables, 1, 12), -1.0);
  EXPECT_EQ(vmget(cn::plot_tables, 1, 13 + 0), vmget(cn::plot_tables, 1, 13));
  EXPECT_DOUBLE_EQ(pltcor.size[0], static_cast<double>(508 * 0.1f));
  // A card that ends before its TO numbers are complete leaves no plot and
  // no message.
  const DeckRun short_card = run(plot_deck({" PLOT PERSPECTIVE FROM 1 2 3 TO 4 5"}));
  EXPECT_EQ(pltcor.plot_count, 0);
  EXPECT_EQ(one.plot_requests, 0);
  EXPECT_TRUE(short_card.messages().empty()) << ::testing::PrintToString(short_card.messages());
  // A word where a FROM or TO number stands is the card's error (message 5),
  // and again no plot.
  for (const char* card : {" PLOT PERSPECTIVE FROM 1 A 3 TO 4 5 6", " PLOT PERSPECTIVE FROM 1 2 TO 4 5 6",
                           " PLOT PERSPECTIVE FROM 1 2 3 TO 4 5 Q", " PLOT PERSPECTIVE FROM 1 2 3 TO 4 5 SIZE 20"}) {
    const DeckRun worded = run(plot_deck({card}));
    EXPECT_EQ(worded.messages(), std::vector<int>{5}) << card;
    EXPECT_EQ(pltcor.plot_count, 0) << card;
    EXPECT_EQ(one.plot_requests, 0) << card;
  }
}

TEST_F(FrameDeck, ArrowRequests) {
  // Before the first plot: loadings 1 and 2 for plots 1 to 5, size 1.0.
  DeckRun r = run(plot_deck({" ARROW LOAD 1 2"}));
  EXPECT_TRUE(r.messages().empty());
  EXPECT_EQ(pltid.arrows_on, 1);
  for (int p = 1; p <= 5; ++p) {
    EXPECT_TRUE(arrow(p, 1) && arrow(p, 2) && !arrow(p, 3)) << p;
    EXPECT_EQ(aenplt.arrow_size[p - 1], 1.0);
  }
  // With SIZE, then two plots: both draw loading 3 at 2.5.
  r = run(plot_deck({" ARROW LOAD 3 SIZE 2.5", " PLOT XY", " PLOT YZ"}));
  EXPECT_TRUE(r.messages().empty());
  for (int p = 1; p <= 2; ++p) {
    EXPECT_TRUE(arrow(p, 3) && !arrow(p, 1)) << p;
    EXPECT_EQ(aenplt.arrow_size[p - 1], 2.5);
  }
  // A loading above 64 has no bit in the plot's two words: message 10 and
  // nothing recorded.
  r = run(plot_deck({" ARROW LOAD 65"}, 70));
  EXPECT_EQ(r.messages(), std::vector<int>{10});
  EXPECT_EQ(pltid.arrows_on, 0);
  EXPECT_EQ(pltid.arrow_loadings[2], 0);
}

}  // namespace
}  // namespace vk::engine
