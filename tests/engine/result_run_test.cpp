// The result phase inside a run: the loading records written as the load
// readers write them, copied into record stream 45 at FINISH, then listed.
#include "engine/solver/result_run.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/runtime/channels.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/services.hpp"
#include "engine/runtime/streams.hpp"
#include "engine/zelk.hpp"
#include "tests/engine/hand_results.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::engine {
namespace {

void write(const LoadingRecord& r) { tw45(r.code(), r.count(), &r.w[2], &r.w[4]); }

// A problem of four nodes, three members and two loadings with empty
// record streams, as the per-problem initialisation leaves it.
void problem() {
  reset_for_run();
  mvinit(0, 0);
  reset_for_problem("HEADING PORTAL");
  trt33();
  trt45();
  one.node_count = 4;
  one.member_count = 3;
  one.loading_count = 2;
  one.dof_per_node = 3;
  one.member_type = 2;
  one.dimension = 2;
  two.structure_code = 2;
}

TEST(ResultRun, ListsTheLoadingStream) {
  test::TempDir dir;
  dir.write_system_file();
  problem();
  putbt1(&one.print_options, 3);  // PRINTER PAGE EJECT SUPPRESSED
  set_text(unit.length, "M");
  set_text(unit.force, "KN");
  aenplt.load_echo = 1;
  ASSERT_EQ(channel(ch_listing).open((dir.path() / "VESKTEMP.OUT").string(), true, true), 0);

  tw45a(1, "LOADING 1 DEAD LOAD");
  MemberLoad m;
  m.member = 2;
  m.global = true;
  m.shape = 2;
  m.w = -10.0;
  write(m.record());
  LoadingRecord end = end_record(0, -1, 0, 0.0);
  write(end);
  tw45a(1, "LOADING 2 SIDE LOAD");
  write(end);
  tup45();

  HandResults arrays;
  set_result_arrays(&arrays, [](int) { return 4.0; });
  r0sfmt();
  result();
  set_result_arrays(nullptr);
  channel(ch_listing).close();

  std::vector<std::string> lines;
  {
    std::istringstream in(dir.read("VESKTEMP.OUT"));
    std::string s;
    while (std::getline(in, s)) lines.push_back(s);
  }
  auto count = [&](std::string_view prefix) {
    int n = 0;
    for (const auto& l : lines)
      if (l.rfind(prefix, 0) == 0) ++n;
    return n;
  };
  EXPECT_EQ(count("  LOADING 1 DEAD LOAD"), 4);  // before the echo and the three tables
  EXPECT_EQ(count("  LOADING 2 SIDE LOAD"), 4);  // before the end record's separation and the tables
  EXPECT_EQ(count("  NODAL DISTORTIONS"), 2);
  EXPECT_EQ(count("  INTERNAL MEMBER FORCES"), 2);
  EXPECT_EQ(count("  REACTIONS AT SUPPORTS"), 2);
  EXPECT_EQ(count("     2   FORCE      Y    UNIFORM           -10.0000         0.0000          0.0000         4.0000"
                  "  ** GLOBAL **"),
            1);
  EXPECT_EQ(line.page_number, 0);  // no pages with ejects suppressed
  reset_for_run();
}

// Two loadings, then COMBINATION 1 (3 x loading 1) and COMBINATION 2
// (1.5 x loading 1 + 0.25 x loading 2).
void two_combinations() {
  one.summary_combination_count = 2;
  tw45a(1, "LOADING 1");
  write(end_record(0, -1, 0, 0.0));
  tw45a(1, "LOADING 2");
  write(end_record(0, -1, 0, 0.0));
  tw45a(100, "COMBINATION 1");
  const int n1[4] = {1, 0, 0, 0};
  const double f1[4] = {3.0, 0, 0, 0};
  write(pairs_record(99, n1, f1));
  write(end_record(0, -1, 0, 0.0));
  tw45a(100, "COMBINATION 2");
  const int n2[4] = {1, 2, 0, 0};
  const double f2[4] = {1.5, 0.25, 0, 0};
  write(pairs_record(99, n2, f2));
  write(end_record(0, -1, 0, 0.0));
  tup45();
}

TEST(ResultRun, CombinationsGoToThePoolTable) {
  test::TempDir dir;
  dir.write_system_file();
  problem();
  two_combinations();
  ASSERT_EQ(channel(ch_listing).open((dir.path() / "listing").string(), true, true), 0);
  HandResults arrays;
  set_result_arrays(&arrays);
  r0sfmt();
  result();
  set_result_arrays(nullptr);
  EXPECT_EQ(combination_row(1), (std::vector<double>{3.0, 0.0}));
  EXPECT_EQ(combination_row(2), (std::vector<double>{1.5, 0.25}));
  EXPECT_TRUE(combination_row(3).empty());
  close_all_channels();
  reset_for_run();
}

TEST(ResultRun, SecondOrderOnACombination) {
  test::TempDir dir;
  dir.write_system_file();
  problem();
  two_combinations();
  ASSERT_EQ(channel(ch_deck).open((dir.path() / "deck").string(), true, true), 0);
  ASSERT_EQ(channel(ch_listing).open((dir.path() / "listing").string(), true, true), 0);
  ASSERT_EQ(channel(ch_scratch5).open((dir.path() / "ITERATES.SCR").string(), true, true), 0);
  for (int i = 1; i <= 4; ++i) {
    const double v[5] = {1.0 * i, 0.0, 0.0, 0.0, 0.0};
    ASSERT_TRUE(channel(ch_scratch5).write_record(i, kIterateRecordBytes, reinterpret_cast<const i32*>(v), 10));
  }
  HandResults arrays;
  set_result_arrays(&arrays);
  order2.target = -2;  // combination 2: 1.5 x loading 1 + 0.25 x loading 2 = 2 x loading 1
  order2.cycles = 1;
  resust();
  double v[5] = {};
  ASSERT_TRUE(channel(ch_scratch5).read_record(4, kIterateRecordBytes, reinterpret_cast<i32*>(v), 10));
  EXPECT_EQ(v[0], 4.0);
  EXPECT_DOUBLE_EQ(v[2], 0.008);
  EXPECT_DOUBLE_EQ(v[3], -0.0008);
  EXPECT_FLOAT_EQ(order2.largest_translation, 0.008f);
  EXPECT_EQ(combination_row(2), (std::vector<double>{1.5, 0.25}));  // in the pool's table
  // Combination 3 does not exist: the run stops.
  order2.target = -3;
  EXPECT_THROW(resust(), EngineStop);
  set_result_arrays(nullptr);
  close_all_channels();
  reset_for_run();
}

}  // namespace
}  // namespace vk::engine
