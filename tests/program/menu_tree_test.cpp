// The main menu tree as a table: its size and shape, the captions, ids and
// help texts the user reads, and every command id against the dispatcher's
// one table.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "program/command_codes.hpp"
#include "program/dispatcher.hpp"
#include "program/menu_tree.hpp"
#include "program/template_toolkit.hpp"

namespace vk {
namespace {

tessel::MenuItem& record(int k) { return template_toolkit.menu_items(k); }
int first_record(const tessel::MenuItem& m) {
  return static_cast<int>(m.submenu->data() - template_toolkit.menu_items.data()) + 1;
}

TEST(MenuTree, ShapeCountsAndSlices) {
  tab_main_menu();
  int separators = 0, commands = 0, submenus = 0, summary = 0;
  std::set<int> ids;
  for (int k = 1; k <= 128; ++k) {
    const tessel::MenuItem& m = record(k);
    EXPECT_TRUE(m.accelerator.is_blank()) << k;
    if (m.flags == 0x800) {
      ++separators;
      EXPECT_TRUE(m.text.is_blank() && m.help.is_blank() && m.id == 0) << k;
    } else if (m.submenu) {
      ++submenus;
      EXPECT_EQ(m.flags, 0x10) << k;
    } else {
      ++commands;
      EXPECT_EQ(m.flags, 0) << k;
      EXPECT_FALSE(m.help.is_blank()) << k;
      ids.insert(m.id);
      summary += m.text.rtrim() == "View && print Summary Report";
    }
  }
  EXPECT_EQ(separators, 18);
  EXPECT_EQ(submenus, 11);
  EXPECT_EQ(commands, 99);
  EXPECT_EQ(ids.size(), 97u);
  EXPECT_EQ(summary, 3);

  // Each submenu: its parent record, the slice it is, its length.
  struct Slice {
    int parent, first, count;
    const char* caption;
  };
  const Slice slices[] = {{1, 16, 16, "&File"},        {7, 47, 2, "&Reinforcement"}, {9, 40, 4, "&Loadings"},
                          {10, 44, 3, "&Impact"},      {11, 118, 6, "&Analysis"},     {12, 103, 15, "&Design"},
                          {14, 32, 8, "&Settings"},    {15, 126, 3, "&Help"},         {118, 124, 2, "Analysis type flag"},
                          {120, 49, 27, "&Graphs"},    {121, 76, 27, "&Reports"}};
  for (const Slice& s : slices) {
    SCOPED_TRACE(s.caption);
    const tessel::MenuItem& m = record(s.parent);
    ASSERT_TRUE(m.submenu.has_value());
    EXPECT_EQ(m.text.rtrim(), s.caption);
    EXPECT_EQ(first_record(m), s.first);
    EXPECT_EQ(static_cast<int>(m.submenu->size()), s.count);
  }
}

TEST(MenuTree, CaptionsIdsAndHelpAsTheUserReadsThem) {
  tab_main_menu();
  struct Row {
    int record;
    const char* caption;
    int id;
    const char* help;
  };
  const Row rows[] = {
      {2, "&JobID", cmd::job_id, "Change Job Name, comments etc..."},
      {8, "&Fill", cmd::fill, "Change fill properties"},
      {13, "&Drafting", cmd::drafting, "Produce drawing of Veskaro"},
      {16, "&New Job...", cmd::new_job, "Start a new job (abandon the current model and begin another)"},
      {31, "E&xit", kExitCommand, "Exit the program"},
      {33, "Diagram colours && styles", cmd::diagram_styles, "Assign line styles to drawing attributes"},
      {34, "Line style attributes", cmd::line_style_attributes,
       "Change the attributes of line styles (colour, thickness, solid, dashed)"},
      {54, "A160 (including impact)", cmd::graph_a160, "A160 envelope"},
      {81, "A160 (including impact)", cmd::report_a160, "A160 envelope"},
      {102, "Serviceability envelope", cmd::report_serviceability_envelope,
       "Specify a load envelope with serviceability"},
      {111, "&Check fatigue (AS1597.2 2013) - steel/concrete stress", 46,
       "Check fatigue (AS1597.2 2013) - steel/concrete stress"},
      {125, "AS1597 Serviceability", cmd::serviceability_analysis,
       "Set factors to suit a Serviceability type of Analysis as per AS1597"},
      {128, "&About", cmd::about, "Display information about VESKARO"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.record);
    EXPECT_EQ(record(r.record).text.rtrim(), r.caption);
    EXPECT_EQ(record(r.record).id, r.id);
    EXPECT_EQ(record(r.record).help.rtrim(), r.help);
  }
}

// Every command of the tree reaches a row of the dispatcher's table, or
// is one whose row another part of the program adds (until then the user
// gets "Command not yet implemented"); a code that gains its row leaves
// this list.
TEST(MenuTree, EveryCommandReachesTheTable) {
  tab_main_menu();
  const std::set<int> pending;  // every command has its row
  std::set<int> tree;
  for (int k = 1; k <= 128; ++k)
    if (!record(k).submenu && record(k).flags != 0x800) tree.insert(record(k).id);
  for (int id : tree) {
    if (id == kExitCommand) continue;  // the toolkit closes the window
    EXPECT_TRUE(find_command(command_table(), id) != nullptr || pending.count(id) == 1) << id;
  }
  for (int code : pending) EXPECT_EQ(find_command(command_table(), code), nullptr) << code << " has its row now";
  // The table serves nothing the tree does not offer, but the codes
  // reached without a menu item.
  for (const Command& c : command_table())
    for (int code = c.first; code <= c.last; ++code)
      EXPECT_TRUE(tree.count(code) == 1 || code == cmd::live_load_surcharge || code == cmd::graph_spare ||
                  code == cmd::report_spare)
          << code;
}

}  // namespace
}  // namespace vk
