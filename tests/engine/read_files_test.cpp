// READ cards: the nodes and members of a portal taken from data files,
// formatted (with a FORMAT text), free format and unformatted, and the
// messages for files that cannot be read.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/control/members.hpp"
#include "engine/runtime/channels.hpp"
#include "engine/runtime/pool.hpp"
#include "tests/engine/frame_decks.hpp"

namespace vk::engine {
namespace {

// Portal 1 (0,0) - 2 (0,3) - 3 (4,3) - 4 (4,0), fixed feet, 10 kN/m down
// on the beam.
Deck portal(const std::string& node_read, const std::string& member_read) {
  return Deck{{
      {"", " HEADING PORTAL FROM FILES"},
      {"", " TYPE PLANE FRAME"},
      {"", " UNITS FORCE KN LENGTH M"},
      {"", " NUMBER OF NODES 4"},
      {"", " NUMBER OF MEMBERS 3"},
      {"", " NUMBER OF LOADINGS 1"},
      {"", " PRINTER PAGE EJECT SUPPRESSED"},
      {"", " NODE COORDINATES"},
      {"nodes", node_read},
      {"", " SUPPORTS"},
      {"", " 1 XS YS RZS"},
      {"", " 4 XS YS RZS"},
      {"", " MEMBER INCIDENCES"},
      {"members", member_read},
      {"", " MEMBER PROPERTIES"},
      {"props", " 1 TO 3 PRISMATIC AX 0.45 IZ 0.02 E 2.0E8"},
      {"", " LOADING 1 ROOF"},
      {"", " MEMBER LOADS"},
      {"", " 2 FORCE Y UNIF -10."},
      {"", " SOLVE"},
      {"", " FINISH"},
  }};
}

// One unformatted sequential record: byte count, values, byte count.
std::string record(const std::vector<std::int32_t>& ints, const std::vector<double>& reals,
                   int cut_bytes = 0, int tail_change = 0) {
  std::string payload;
  for (std::int32_t v : ints) payload.append(reinterpret_cast<const char*>(&v), 4);
  for (double v : reals) payload.append(reinterpret_cast<const char*>(&v), 8);
  payload.resize(payload.size() - static_cast<std::size_t>(cut_bytes));
  const std::int32_t n = static_cast<std::int32_t>(payload.size());
  const std::int32_t tail = n + tail_change;
  return std::string(reinterpret_cast<const char*>(&n), 4) + payload + std::string(reinterpret_cast<const char*>(&tail), 4);
}

std::string unformatted_nodes() {
  return record({1}, {0, 0}) + record({2}, {0, 3}) + record({3}, {4, 3}) + record({4}, {4, 0});
}

const char* const kMembers = "    1    1    2\n    2    2    3\n    3    3    4\n";

class ReadFiles : public FrameDeck {};

TEST_F(ReadFiles, EveryFileFormGivesTheSamePortal) {
  struct Case {
    const char* name;
    std::string node_card, nodes, member_card, members;
  } cases[] = {
      {"formatted", " READ NODES.DAT FORM (I5,2F10.3)",
       "    1     0.000     0.000\n    2     0.000     3.000\n    3     4.000     3.000\n    4     4.000     0.000\n",
       " READ MEMBERS.DAT FORM (3I5)", kMembers},
      // free format; the values of one record may span lines
      {"free", " READ NODES.DAT FORM *", "1 0 0\n2, 0., 3.\n3 4\n 3.0\n4 4.0E0 0 extra\n", " READ MEMBERS.DAT FORM *",
       "1 1 2\n2,2,3\n3 3 4\n"},
      // a record over two lines, a scale factor, implied decimals, T
      {"two-line", " READ NODES.DAT FORM (I3/1P,2F8.1)",
       "  1\n     0.0     0.0\n  2\n     0.0    30.0\n  3\n    40.0    30.0\n  4\n     400       0\n",
       " READ MEMBERS.DAT FORM (T6,2I5,TL15,I5)", "    2    1    1\n    3    2    2\n    4    3    3\n"},
      {"unformatted", " READ NODES.DAT", unformatted_nodes(), " READ MEMBERS.DAT",
       record({1, 1, 2}, {}) + record({2, 2, 3}, {}) + record({3, 3, 4}, {})},
  };
  for (const auto& c : cases) {
    dir.write("kind4/NODES.DAT", c.nodes);
    dir.write("kind4/MEMBERS.DAT", c.members);
    const DeckRun r = run(portal(c.node_card, c.member_card));
    EXPECT_TRUE(r.outcome.normal) << c.name << ": " << r.outcome.stop_text;
    EXPECT_TRUE(r.messages().empty()) << c.name;
    EXPECT_TRUE(r.has("  *****    0 ERROR(S)/    0 WARNING(S)*****")) << c.name;
    // 3 + 4 + 3 m of members of 0.45 m2.
    EXPECT_TRUE(r.has("  TOTAL LENGTH FOR MEMBERS  = 0.100000E+02")) << c.name;
    EXPECT_TRUE(r.has("  TOTAL VOLUME FOR MEMBERS  = 0.450000E+01")) << c.name;
    // The echo: 5 blanks, the numbers in 10 columns, coordinates in 15.
    EXPECT_TRUE(r.has("              3         4.0000         3.0000")) << c.name;
    EXPECT_TRUE(r.has("              2         2         3")) << c.name;
    // The beam: member 2 from node 2 to node 3, 4 m, with the properties
    // the MEMBER PROPERTIES card gave it.
    StoredMemberRow beam = read_member_row(2);
    EXPECT_EQ(beam.number(), 2) << c.name;
    EXPECT_EQ(beam.start_node(), 2) << c.name;
    EXPECT_EQ(beam.end_node(), 3) << c.name;
    EXPECT_EQ(beam.coord(2, 1), 3.0) << c.name;
    EXPECT_EQ(beam.coord(1, 2), 4.0) << c.name;
    EXPECT_EQ(beam.length(), 4.0) << c.name;
    EXPECT_EQ(beam.form(), 1) << c.name;
    EXPECT_EQ(beam.e(), 2.0e8) << c.name;
    EXPECT_EQ(beam.g(), 8.0e7) << c.name;
    EXPECT_EQ(beam.section(1, 1), 0.45) << c.name;
  }
}

TEST_F(ReadFiles, APortalFromFilesSolves) {
  dir.write("kind4/NODES.DAT", "1 0 0\n2 0 3\n3 4 3\n4 4 0\n");
  dir.write("kind4/MEMBERS.DAT", kMembers);
  const DeckRun r = run(portal(" READ NODES.DAT FORM *", " READ MEMBERS.DAT FORM (3I5)"), true);
  EXPECT_TRUE(r.outcome.normal) << r.outcome.stop_text;
  // 10 kN/m over 4 m: the feet carry 40 kN, and nothing sideways.
  EXPECT_TRUE(r.contains("   SUM          0.0000         40.0000")) << r.outcome.status;
}

// Files that cannot be read: the messages in the listing, and the count
// checks for what is missing.
TEST_F(ReadFiles, UnreadableRecordsAreReported) {
  const std::string good_nodes =
      "    1     0.000     0.000\n    2     0.000     3.000\n    3     4.000     3.000\n    4     4.000     0.000\n";
  const std::string node_card = " READ NODES.DAT FORM (I5,2F10.3)";
  const std::string member_card = " READ MEMBERS.DAT FORM (3I5)";
  struct Case {
    const char* name;
    std::string node_card, nodes, member_card, members;
    std::vector<int> messages;
  } cases[] = {
      // node 4 does not read: reading stops (4); the support of node 4
      // (10) and member 3 (2) name a node that does not exist; FINISH finds
      // 3 nodes (31)
      {"bad number", node_card, "    1     0.000     0.000\n    2     0.000     3.000\n    3     4.000     3.000\n    4     4.0x0     0.000\n",
       member_card, kMembers, {4, 10, 2, 31}},
      // a node number beyond the largest: skipped, but counted (10); node 4
      // is never defined (2)
      {"node out of range", node_card, "    1     0.000     0.000\n    2     0.000     3.000\n    3     4.000     3.000\n    7     4.000     0.000\n",
       member_card, kMembers, {10, 2}},
      // a FORMAT text that is not valid, or does not suit the values: no
      // member is read (11), the section closes short (33), the property
      // card and the member load name members that do not exist (10)
      {"bad format", node_card, good_nodes, " READ MEMBERS.DAT FORM (3I5", kMembers, {11, 33, 10, 10}},
      {"unsuitable format", node_card, good_nodes, " READ MEMBERS.DAT FORM (3F5.0)", kMembers, {11, 33, 10, 10}},
      {"coincident ends", node_card, good_nodes, member_card, "    1    1    2\n    2    2    3\n    3    3    3\n", {43}},
      {"undefined end node", node_card, good_nodes, member_card, "    1    1    2\n    2    2    3\n    3    3    9\n", {2}},
      // the file ends early: the section close counts 2 members; the
      // property list names the missing one (2)
      {"short file", node_card, good_nodes, member_card, "    1    1    2\n    2    2    3\n", {33, 2}},
      // an unformatted record shorter than its values, or with unequal
      // byte counts: 5, then the missing members' cascade as above
      {"short unformatted record", node_card, good_nodes, " READ MEMBERS.DAT",
       record({1, 1, 2}, {}) + record({2, 2, 3}, {}, 4) + record({3, 3, 4}, {}), {5, 33, 2, 10}},
      {"broken unformatted record", node_card, good_nodes, " READ MEMBERS.DAT",
       record({1, 1, 2}, {}) + record({2, 2, 3}, {}, 0, 1), {5, 33, 2, 10}},
      // a byte count of -1: no node at all, so the supports (10), members
      // (2), the node count (31) and the support check (18) all fail
      {"unformatted garbage", " READ NODES.DAT", std::string(8, '\xff'), member_card, kMembers,
       {5, 10, 10, 2, 2, 2, 31, 18}},
  };
  for (const auto& c : cases) {
    dir.write("kind4/NODES.DAT", c.nodes);
    dir.write("kind4/MEMBERS.DAT", c.members);
    const DeckRun r = run(portal(c.node_card, c.member_card));
    EXPECT_EQ(r.messages(), c.messages) << c.name;
  }
}

TEST_F(ReadFiles, ADuplicatedMemberIsRefused) {
  dir.write("kind4/NODES.DAT", "1 0 0\n2 0 3\n3 4 3\n4 4 0\n");
  dir.write("kind4/MEMBERS.DAT", "    1    1    2\n    2    2    3\n    2    3    4\n");
  Deck d = portal(" READ NODES.DAT FORM *", " READ MEMBERS.DAT FORM (3I5)");
  d.replace("props", " 1 2 PRISMATIC AX 0.45 IZ 0.02 E 2.0E8");
  const DeckRun r = run(d);
  EXPECT_EQ(r.messages(), std::vector<int>{39});
  // Member 2 keeps its first row.
  EXPECT_EQ(read_member_row(2).end_node(), 3);
}

TEST_F(ReadFiles, AMissingFileStopsTheRunCleanly) {
  dir.write("kind4/NODES.DAT", "1 0 0\n2 0 3\n3 4 3\n4 4 0\n");
  const DeckRun r = run(portal(" READ NODES.DAT FORM *", " READ NOPE.DAT"));
  EXPECT_FALSE(r.outcome.normal);
  EXPECT_EQ(r.outcome.stop_text, "FORMAT = UNF");
  const auto& console = console_lines();
  EXPECT_NE(std::find(console.begin(), console.end(), "OPEN ERROR, FILE = NOPE.DAT"), console.end());
}

}  // namespace
}  // namespace vk::engine
