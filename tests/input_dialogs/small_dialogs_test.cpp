// The job identification, the session options, the miscellaneous
// reinforcement, the notices, and the load-case and list dialogs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_dialogs/job_ident.hpp"
#include "input_dialogs/load_case_dialogs.hpp"
#include "input_dialogs/misc_reinforcement.hpp"
#include "input_dialogs/session_options.hpp"
#include "dialogs/notices.hpp"
#include "records/job.hpp"
#include "shell/template_module.hpp"
#include "tests/input_dialogs/dialog_job.hpp"

namespace vk {
namespace {

using test::DialogJob;

TEST_F(DialogJob, TheIdentificationItems) {
  template_module.dialog_text_colour = 0x123456;
  zelkgenstr.comment1() = "first comment";
  ui.items(1);
  getjobident(0);
  const ItemDialogCall& d = ui.item_dialogs.at(0);
  EXPECT_EQ(d.title, "JOB IDENTIFICATION");
  EXPECT_EQ(d.width, 260);
  EXPECT_EQ(d.y, 15);
  ASSERT_EQ(d.items.size(), 13u);
  struct Item {
    int kind;
    std::string text, value;
    int x, y;
    std::optional<int> width, height;
  };
  const Item expected[] = {
      {20, "Project Title", "", 203, 7, {}, 8},
      {15, "", "A suitable project title", 5, 5, 195, {}},
      {20, "Job", "", 203, 22, {}, 8},
      {15, "", "A suitable job description", 5, 20, 195, {}},
      {20, "Designer", "", 203, 37, {}, 8},
      {15, "", "Your name or initials", 5, 35, 195, {}},
      {20, "Comment #1", "", 203, 52, {}, 8},
      {15, "", "first comment", 5, 50, 195, {}},
      {20, "Comment #2", "", 203, 67, {}, 8},
      {15, "", "", 5, 65, 195, {}},
      {9, "Clear", "", 45, 95, {}, {}},
      {1, "OK", "", 130, 95, {}, {}},
      {20, "This veskaro design is for a Highway installation", "", 5, 83, 150, 8},
  };
  for (std::size_t k = 0; k < 13; ++k) {
    SCOPED_TRACE(k + 1);
    const DialogItem& it = d.items[k];
    EXPECT_EQ(it.kind, expected[k].kind);
    EXPECT_EQ(it.text, expected[k].text);
    EXPECT_EQ(it.value_text, expected[k].value);
    EXPECT_EQ(it.x, expected[k].x);
    EXPECT_EQ(it.y, expected[k].y);
    EXPECT_EQ(it.width, expected[k].width);
    EXPECT_EQ(it.height, expected[k].height);
    EXPECT_EQ(it.coloured, it.kind == 20);
    if (it.kind == 20) {
      EXPECT_EQ(it.text_colour, 0x123456u);
    }
  }
  EXPECT_FALSE(marked());
  reread();
  EXPECT_EQ(zelkgenstr.comment1().rtrim(), "first comment");
}

TEST_F(DialogJob, TheInstallationSentence) {
  const std::pair<int, std::string> cases[] = {
      {0, "This veskaro design is for a Highway installation"},
      {1, "This veskaro design is for a single track rail installation"},
      {2, "This veskaro design is for a multi-track rail installation"},
      {7, "This veskaro design is for a multi-track rail installation"},
  };
  for (const auto& [flag, sentence] : cases) {
    ui.item_dialogs.clear();
    vesint.rail_flag = flag;
    ui.items(2);
    getjobident(0);
    EXPECT_EQ(ui.item_dialogs.at(0).items.at(12).text, sentence) << flag;
  }
}

// Clear blanks the five lines and shows the dialog again; OK then stores
// them blank, the run date and the units line staying.  Typing is taken
// as the fields hold it, at most 80 characters.
TEST_F(DialogJob, ClearThenOkAndTyping) {
  zelkgenstr.run_date() = "01 Jan   26";
  ui.items(1024 + 11);
  ui.items(1);
  getjobident(0);
  ASSERT_EQ(ui.item_dialogs.size(), 2u);
  for (int k : {1, 3, 5, 7, 9}) EXPECT_EQ(ui.item_dialogs[1].items.at(static_cast<std::size_t>(k)).value_text, "");
  reread();
  for (int line : {1, 2, 3, 5, 6}) EXPECT_TRUE(zelkgenstr.job_ident(line).is_blank()) << line;
  EXPECT_EQ(zelkgenstr.run_date().rtrim(), "01 Jan   26");
  EXPECT_EQ(zelkgenstr.job_ident(8).rtrim(), "kN m");

  ui.items(1, {{2, "Culvert at km 12"}, {6, std::string(85, 'd')}});
  getjobident(0);
  reread();
  EXPECT_EQ(zelkgenstr.project_title().rtrim(), "Culvert at km 12");
  EXPECT_EQ(zelkgenstr.designer().view(), std::string(80, 'd'));

  // Closing keeps what the dialog shows and still saves: after Clear the
  // lines are already blank.
  ui.items(1024 + 11);
  ui.items(2);
  getjobident(0);
  reread();
  EXPECT_TRUE(zelkgenstr.project_title().is_blank());
}

TEST_F(DialogJob, SessionOptions) {
  struct Case {
    int listing;
    std::map<int, std::string> typed;
    int ending;  // 4 OK, 5 closed
    int stored;
  };
  const Case cases[] = {
      {1, {{2, "0"}, {3, "1"}}, 4, 0},
      {0, {}, 5, 0},                   // closed: the choice shown is kept and saved
      {0, {{2, "1"}, {3, "0"}}, 4, 1},
      {5, {}, 4, 5},                   // neither on: kept
      {1, {}, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listing);
    ui.panels.clear();
    vesint.long_listing = c.listing;
    ui.panel(c.ending, c.typed);
    sessionoptions();
    const PanelCall& p = ui.panels.at(0);
    EXPECT_EQ(p.title, "Session options");
    EXPECT_EQ(p.width, 100);
    EXPECT_EQ(p.prompts, (std::vector<std::string>{"Front screen", "Full input list", "Short input list", "OK"}));
    EXPECT_EQ(p.types, (std::vector<std::string>{"9", "8", "8", "12"}));
    EXPECT_EQ(p.values.at(1), c.listing == 1 ? "1" : "");
    EXPECT_EQ(p.values.at(2), c.listing == 0 ? "1" : "");
    reread();
    EXPECT_EQ(vesint.long_listing, c.stored);
    EXPECT_FALSE(marked());
  }
}

// The chooser's rows as the panel leaves them with one size on.
std::map<int, std::string> size_on(int row) {
  std::map<int, std::string> rows;
  for (int k = 1; k <= 11; ++k) rows[k] = k == row ? "1" : "0";
  return rows;
}

TEST_F(DialogJob, MiscellaneousReinforcement) {
  ui.panel(7, {{1, "450"}, {6, "0.4"}});
  inputdistrib();
  const PanelCall& p = ui.panels.at(0);
  EXPECT_EQ(p.title, "Miscellaneous Reo");
  EXPECT_EQ(p.width, 150);
  EXPECT_EQ(p.n, 9);
  EXPECT_EQ(p.prompts,
            (std::vector<std::string>{"Minimum Lap Length (mm)", "Distribution Bar diameter", "Distribution Bar Spacing (mm)",
                                      "Fillet Bar diameter", "Fillet Bar Spacing (mm)",
                                      "Bar C3 cut-off (fraction of span)", "OK", "Cancel", ""}));
  EXPECT_EQ(p.types, (std::vector<std::string>{"1", "3", "1", "3", "1", "1", "12", "12", ""}));
  EXPECT_TRUE(marked());  // every OK
  reread();
  EXPECT_EQ(vesint.min_lap_length, 450.0f);
  EXPECT_EQ(vesint.bar_cutoff, 0.4f);

  // OK unchanged still marks.
  vesint.must_analyse = 0;
  ui.panel(7);
  inputdistrib();
  EXPECT_TRUE(marked());

  // A diameter chosen, then Cancel: the work file is read back.
  const float fillet = vesint.fillet_bar_diameter;
  ui.panel(4);
  ui.panel(12, size_on(10));  // 36 mm
  ui.panel(8);
  inputdistrib();
  EXPECT_EQ(ui.panels.back().values.at(3), "36.");
  EXPECT_EQ(vesint.fillet_bar_diameter, fillet);

  // Chosen and accepted.
  ui.panel(2);
  ui.panel(12, size_on(7));  // 24 mm
  ui.panel(7);
  inputdistrib();
  reread();
  EXPECT_EQ(vesint.distribution_bar_diameter, 24.0f);
}

TEST_F(DialogJob, Notices) {
  ui.panel(6);
  nofatigueneeded();
  ui.panel(9);
  noimpactneeded();
  const PanelCall& f = ui.panels.at(0);
  EXPECT_EQ(f.title, "Fatigue check warning");
  EXPECT_EQ(f.width, 135);
  EXPECT_EQ(f.prompts, (std::vector<std::string>{"For the AS1597 code, there is no need",
                                                 "to check for fatigue if the depth of", "fill is greater than 1m.",
                                                 "", "~", "OK", ""}));
  EXPECT_EQ(f.types, (std::vector<std::string>{"7", "7", "7", "7", "7", "12", "7"}));
  const PanelCall& i = ui.panels.at(1);
  EXPECT_EQ(i.title, "Impact factors for AS1597.2 (2013)");
  EXPECT_EQ(i.prompts, (std::vector<std::string>{"~", "Lane loads are not required in the",
                                                 "AS1597.2(2013) code and so there is",
                                                 "no need to specify impact factors", "for them.", "", "~", "OK",
                                                 ""}));
  EXPECT_EQ(work(), saved);
  int flag = -1;
  vesint.rail_flag = 2;
  getisthisrail(flag);
  EXPECT_EQ(flag, 2);
}

// 99 degrees is accepted; 99.5 is refused and the dialog shows again with
// the previous temperature and the title and tick given.
TEST_F(DialogJob, LoadCaseIdentification) {
  Ftext<80> title("Wind");
  int self_weight = 0;
  float temperature = 12.5f;
  ui.items(1, {{3, "Wind and heat"}, {4, "1"}, {5, "99.5"}});
  ui.items(1, {{3, "Wind and heat"}, {4, "1"}, {5, "99"}});
  get_loading_flags(title, self_weight, 7, temperature);
  ASSERT_EQ(ui.item_dialogs.size(), 2u);
  const ItemDialogCall& d = ui.item_dialogs[1];
  EXPECT_EQ(d.title, "Load case identification");
  EXPECT_EQ(d.width, 270);
  ASSERT_EQ(d.items.size(), 12u);
  EXPECT_EQ(d.items[0].text, "Load Case  7");
  EXPECT_EQ(d.items[2].value_text, "Wind");
  EXPECT_EQ(d.items[3].state, 0);
  EXPECT_FALSE(d.items[3].y.has_value());  // placed below by the toolkit
  EXPECT_EQ(d.items[4].value_text, " 12.50");
  EXPECT_EQ(d.items[4].font, DialogItem::Font::system);
  EXPECT_EQ(d.items[6].kind, 21);
  EXPECT_EQ(d.items[11].kind, 1);
  EXPECT_EQ(temperature, 99.0f);
  EXPECT_EQ(title.rtrim(), "Wind and heat");
  EXPECT_EQ(self_weight, 1);
}

TEST_F(DialogJob, ListBox) {
  const Ftext<60> entries[3] = {Ftext<60>("T44 truck and lane"), Ftext<60>("M1600 moving load"),
                                Ftext<60>("M1600 moving load")};
  int choice = 1, cancelled = -1;
  Ftext<12> picked("unchanged");
  ui.items(2, {{1, "3"}});  // a pick, then Cancel
  list_box(choice, picked, entries, 3, cancelled, Ftext<45>("Vehicles"), 150);
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(choice, 1);
  EXPECT_EQ(picked, "unchanged");
  const ItemDialogCall& d = ui.item_dialogs.at(0);
  EXPECT_EQ(d.title, "Vehicles");
  EXPECT_EQ(d.item_gap, 4);
  EXPECT_EQ(d.default_item_height, 12);
  EXPECT_EQ(d.items.at(0).kind, 16);
  EXPECT_EQ(d.items.at(0).width, 130);
  EXPECT_EQ(d.items.at(0).state, 1);
  EXPECT_EQ(d.items.at(0).list.size(), 3u);
  EXPECT_EQ(d.items.at(1).x, 150 / 3 - 15);
  EXPECT_EQ(d.items.at(2).x, 150 - 150 / 3 - 15);
  EXPECT_EQ(d.items.at(2).kind, 2);

  // Two equal entries: the second one's number.
  ui.items(1, {{1, "2"}});
  list_box(choice, picked, entries, 3, cancelled, Ftext<45>("Vehicles"), 150);
  EXPECT_EQ(cancelled, 0);
  EXPECT_EQ(choice, 3);
  EXPECT_EQ(picked, "M1600 moving");
}

}  // namespace
}  // namespace vk
