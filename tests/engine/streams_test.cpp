// Record streams 33 and 45 and LOADS.ZZZ: counts at the block boundaries,
// titles, rewinds and reading past the end.
#include <string>

#include "engine/runtime/params.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/streams.hpp"
#include "tests/engine/engine_fixture.hpp"

namespace vk::test {
namespace {

using namespace vk::engine;

class Streams : public EngineDir {
 protected:
  void SetUp() override {
    engine::reset_for_run();
    mvinit(0, 0);
    trt33();
    trt45();
  }
  void TearDown() override { close_all_channels(); }
  // Write n loading records (code i, count 10 i, field 1 (i, -i)) and copy
  // them into stream 45 as FINISH does.
  static void loads(int n) {
    for (int i = 1; i <= n; ++i) {
      const i32 d1[2] = {i, -i};
      i32 d2[12] = {};
      d2[11] = 7 * i;
      tw45(i, 10 * i, d1, d2);
    }
    tup45();
    trw45();
  }
  static int read45() {
    int n = 0, end = 0;
    i32 row[18];
    for (;;) {
      tr45(row, end);
      if (end != 0) return n;
      ++n;
      EXPECT_EQ(row[0], n);
      EXPECT_EQ(row[2], 10 * n);
      EXPECT_EQ(row[4], n);
      EXPECT_EQ(row[5], -n);
      EXPECT_EQ(row[17], 7 * n);
    }
  }
};

TEST_F(Streams, LoadingRecordCountsAtTheBlockBoundary) {
  struct Case {
    int records;
    int capacity;  // rows of the table, a multiple of 20
    int blocks;    // secondaries defined
  };
  for (const Case c : {Case{0, 20, 0}, Case{1, 20, 1}, Case{20, 20, 1}, Case{21, 40, 2}, Case{40, 40, 2},
                       Case{41, 60, 3}}) {
    SCOPED_TRACE(c.records);
    SetUp();
    loads(c.records);
    EXPECT_EQ(mvlgt(cn::stream45, 0), 2 * (c.capacity / 20 + 1));
    int defined = 0;
    for (int b = 1; b <= c.capacity / 20 + 1; ++b) defined += mvscdf(cn::stream45, b);
    EXPECT_EQ(defined, c.blocks);
    EXPECT_EQ(tape.end45, c.records);
    EXPECT_FALSE(work_file_exists("../kind3/LOADS.ZZZ"));
    EXPECT_EQ(read45(), c.records);
    // Reading past the end stays at the end.
    int end = 0;
    i32 row[18];
    tr45(row, end);
    EXPECT_EQ(end, 1);
    EXPECT_EQ(tape.position45, c.records);
  }
}

TEST_F(Streams, AnEarlierLoadingFileLeavesNoRecordsBehind) {
  dir.write("kind3/LOADS.ZZZ", std::string(64 * 5, 'x'));  // five stale records
  loads(2);
  EXPECT_EQ(read45(), 2);
}

TEST_F(Streams, TitlesComeBackExactly) {
  std::string title = "LOADING 3  DEAD LOAD AND FILL      trailing blanks kept";
  title.resize(80, ' ');
  ASSERT_EQ(title.size(), 80u);
  tw45a(-3, title);
  tup45();
  trw45();
  i32 a[18];
  int end = 0;
  tr45(a, end);
  ASSERT_EQ(end, 0);
  EXPECT_EQ(a[0], -3);
  std::string back;
  tr45a(back, a);
  EXPECT_EQ(back, title);
  EXPECT_EQ(tape.position45, 3);
}

TEST_F(Streams, Stream33RowsRewindAndCapacity) {
  one.dof_per_node = 3;  // 5 slots, 34 rows a block
  one.node_count = 40;
  for (int n = 1; n <= 50; ++n) {
    one.per_unit_area = n % 2;
    const double v[3] = {n * 1.0, n * 10.0, n * 100.0};
    tw33(n, v);
  }
  EXPECT_EQ(tape.end33, 68);  // 40 rounded up to two blocks of 34
  trw33();
  EXPECT_EQ(tape.end33, 50);
  int node = 0, end = 0;
  double v[3];
  for (int n = 1; n <= 10; ++n) tr33(node, v, end);
  EXPECT_EQ(node, 10);
  // Rewinding after part of the stream makes that part the whole stream.
  trw33();
  EXPECT_EQ(tape.end33, 10);
  int count = 0;
  for (tr33(node, v, end); end == 0; tr33(node, v, end)) {
    ++count;
    EXPECT_EQ(node, count);
    EXPECT_EQ(one.per_unit_area, count % 2);
    EXPECT_EQ(v[2], count * 100.0);
  }
  EXPECT_EQ(count, 10);
  tr33(node, v, end);
  EXPECT_EQ(end, 1);
}

TEST_F(Streams, Stream33BeyondItsBlocksStops) {
  one.dof_per_node = 2;  // 42 rows a block
  one.node_count = 1;
  qvopen(ch_listing, "VESKTEMP.OUT", "UNK", "FOR", 4, true);
  const double v[2] = {1.0, 2.0};
  // The first capacity is one block; the table keeps its two slots, so
  // rows beyond 84 have no block.
  for (int n = 1; n <= 84; ++n) tw33(n, v);
  try {
    tw33(85, v);
    ADD_FAILURE() << "row 85 was stored";
  } catch (const EngineStop& s) {
    EXPECT_EQ(s.text, "  ERROR TRACE-BACK");
  }
  close_all_channels();
  EXPECT_NE(listing().find("ORDINAL EXCEEDS P-ARRAY LENGTH"), std::string::npos);
}

TEST_F(Streams, UndefinedStreamReadsAsEnded) {
  int node = 0, end = 0;
  double v[6];
  tr33(node, v, end);
  EXPECT_EQ(end, 1);
  i32 row[18];
  tr45(row, end);
  EXPECT_EQ(end, 1);
}

}  // namespace
}  // namespace vk::test
