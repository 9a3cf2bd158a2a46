// The paged array pool: definitions, access, release and erase, the pool's
// stops, compaction and paging through ZELK.PLT, checked against a plain
// model of the arrays.
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/params.hpp"
#include "engine/runtime/pool_internal.hpp"
#include "tests/engine/engine_fixture.hpp"

namespace vk::test {
namespace {

using namespace vk::engine;

class Pool : public EngineDir {
 protected:
  // A fresh pool of the given requested total (0: the default), with a
  // listing open for the pool's reports.
  void open_pool(int total = 0) {
    engine::reset_for_run();
    params("INPUT = VESKTEMP.ZEL\nOUTPUT = VESKTEMP.OUT\n");
    qvopen(ch_listing, "VESKTEMP.OUT", "UNK", "FOR", 4, true);
    mvinit(total, 0);
  }
  // Run f, which must stop with pool message m.
  void expect_message(const std::function<void()>& f, int m) {
    engine::clear_last_remark();
    try {
      f();
      ADD_FAILURE() << "no stop, expected message " << m;
      return;
    } catch (const EngineStop& s) {
      EXPECT_EQ(s.text, "  ERROR TRACE-BACK");
    }
    close_all_channels();
    const std::string text(pool_message(m));
    EXPECT_NE(listing().find("\n        ERROR IN DYNAMIC ARRAY ALLOCATIONS - " + text), std::string::npos) << text;
    EXPECT_TRUE(showed(text)) << text;
    EXPECT_FALSE(work_file_exists("ZELK.PLT"));
  }
  static bool released(int h) { return (mvpool.word[mv6add(h)] & (1 << 27)) != 0; }
};

// What a run of pool reads leaves, to compare two ways of making them: the
// values read, the statistics after each read, the control words at the end.
struct PoolTrace {
  std::vector<double> values;
  std::vector<int> counts;
  std::vector<i32> control;

  void read(const double* v, std::size_t n) {
    values.insert(values.end(), v, v + n);
    counts.insert(counts.end(), {mvcont.reads, mvcont.writes, mvcont.rewrites, mvcont.reorganisations, mvcont.nlow});
  }
  void finish() { control.assign(&mvpool.word[1], &mvpool.word[mvcont.nlow]); }
  friend void expect_same(const PoolTrace& a, const PoolTrace& b) {
    EXPECT_EQ(a.values, b.values);
    EXPECT_EQ(a.counts, b.counts);
    EXPECT_EQ(a.control, b.control);
  }
};

// A row table (codename 17) of nrows rows of ncol random doubles, defined
// and written; returns a buffer of a row's length.
std::vector<double> write_random_rows(int ncol, int nrows, std::mt19937& rng) {
  RowTable t{17, ncol, nrows};
  t.define();
  std::vector<double> row(static_cast<std::size_t>(ncol));
  for (int r = 1; r <= nrows; ++r) {
    for (double& v : row) v = std::ldexp(static_cast<double>(rng()), -static_cast<int>(rng() % 40));
    t.write(r, row.data());
  }
  return row;
}

TEST_F(Pool, DefinePutGetAcrossIntegerAndFloatArrays) {
  open_pool();
  mvdefn(1, 10, 0);
  mvdefn(3, 8, 0);  // four 64-bit floats
  EXPECT_EQ(mvlgt(1, 0), 10);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(mvget(1, 0, i), 0);  // new arrays are zero
  // Alternate element access on two arrays: each index is checked against
  // its own array.
  for (int i = 1; i <= 10; ++i) {
    mvput(100 + i, 1, 0, i);
    if (i <= 4) vmput(0.5 * i, 3, 0, i);
  }
  vmputx(0.25, 3, 0, 4);
  vmiptx(5, 1, 0, 10);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(mvget(1, 0, i), 100 + i + (i == 10 ? 5 : 0));
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(vmget(3, 0, i), 0.5 * i + (i == 4 ? 0.25 : 0.0));

  // A defined array defined again keeps its length and contents and is no
  // longer released.
  mvrele(1, 0);
  EXPECT_TRUE(released(1));
  mvdefn(1, 50, 0);
  EXPECT_FALSE(released(1));
  EXPECT_EQ(mvlgt(1, 0), 10);
  EXPECT_EQ(mvget(1, 0, 3), 103);

  // Erase returns it to undefined.
  mveras(1, 0);
  EXPECT_EQ(mvpoin(1), 0);
  mveras(1, 0);  // an undefined codename is ignored
  mvrele(1, 0);
}

TEST_F(Pool, PointerArraysReleaseAndEraseBySecondary) {
  open_pool();
  mvdef0(5, 3, 0);  // three secondaries
  EXPECT_EQ(mvpntq(5), 1);
  for (int k = 1; k <= 3; ++k) {
    mvdefn(5, 4 * k, k);
    mvput(k, 5, k, 4 * k);
  }
  EXPECT_EQ(mvlgt(5, 2), 8);
  EXPECT_EQ(mvscdf(5, 3), 1);
  EXPECT_EQ(mvinot(5, 3), 1);

  int p = 0;
  mvptrs(5, 2, p);
  mvrele(5, -1);  // secondaries only
  EXPECT_FALSE(released(5));
  EXPECT_NE(mvpool.word[mv6add(p)] & (1 << 27), 0);
  mvdefn(5, 0, 2);
  mvrele(5, 0);  // the primary and every secondary
  EXPECT_TRUE(released(5));
  EXPECT_NE(mvpool.word[mv6add(p)] & (1 << 27), 0);

  mveras(5, 2);
  EXPECT_EQ(mvscdf(5, 2), 0);
  EXPECT_EQ(mvget(5, 3, 12), 3);
  mveras(5, 0);
  EXPECT_EQ(mvpoin(5), 0);
}

TEST_F(Pool, MisuseStopsWithItsMessage) {
  struct Case {
    const char* what;
    std::function<void()> f;
    int message;
  };
  // Codename 1: 4 integer words; 3: 4 floats; 5: pointer array of 2
  // secondaries, secondary 1 defined with 6 words.
  const Case cases[] = {
      {"get past the end", [] { mvget(1, 0, 5); }, 5},
      {"get index 0", [] { mvget(1, 0, 0); }, 5},
      {"put past the end", [] { mvput(1, 1, 0, 5); }, 1},
      {"float get n+1", [] { vmget(3, 0, 5); }, 5},
      {"float put n+1", [] { vmput(1.0, 3, 0, 5); }, 1},
      {"get undefined", [] { mvget(7, 0, 1); }, 6},
      {"put undefined", [] { mvput(1, 7, 0, 1); }, 3},
      {"get undefined secondary", [] { mvget(5, 2, 1); }, 6},
      {"put undefined secondary", [] { mvput(1, 5, 2, 1); }, 3},
      {"get ordinal past the pointer array", [] { mvget(5, 3, 1); }, 5},
      {"put ordinal past the pointer array", [] { mvput(1, 5, 3, 1); }, 1},
      {"ordinal on a plain array", [] { mvget(1, 1, 1); }, 2},
      {"define ordinal past the pointer array", [] { mvdefn(5, 4, 3); }, 4},
      {"define secondary of undefined", [] { mvdefn(7, 4, 1); }, 8},
      {"define length 0", [] { mvdefn(7, 0, 0); }, 21},
      {"define too big", [] { mvdefn(7, 30000, 0); mvdefn(9, 30000, 0); mvdefn(11, 30000, 0); }, 9},
      {"release secondary of a plain array", [] { mvrele(1, 1); }, 10},
      {"release ordinal past the end", [] { mvrele(5, 3); }, 16},
      {"erase negative ordinal", [] { mveras(5, -1); }, 16},
      {"erase ordinal past the end", [] { mveras(5, 3); }, 16},
      {"length of undefined", [] { mvlgt(7, 0); }, 13},
      {"length ordinal past the end", [] { mvlgt(5, 3); }, 12},
      {"bring undefined", [] { i32 b[8]; mvbrin(7, 0, b); }, 15},
      {"bring ordinal past the end", [] { i32 b[8]; mvbrin(5, 3, b); }, 4},
      {"status of undefined", [] { mvinot(7, 0); }, 7},
      {"address of undefined", [] { int a = 0; mvstad(7, 0, a, 0); }, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open_pool(140 + 70000);
    mvdefn(1, 4, 0);
    mvdefn(3, 8, 0);
    mvdef0(5, 2, 0);
    mvdefn(5, 6, 1);
    expect_message(c.f, c.message);
  }
}

TEST_F(Pool, OrdinalAtTheLimitIsAccepted) {
  open_pool();
  mvdef0(5, 3, 0);
  mvdefn(5, 2, 3);
  vmput(2.5, 5, 3, 1);
  EXPECT_EQ(vmget(5, 3, 1), 2.5);
  EXPECT_EQ(mvlgt(5, 3), 2);
  mvrele(5, 3);
  mveras(5, 3);
}

TEST_F(Pool, ReleasedArraysPageOutAndComeBack) {
  // Room for 1,000 data words.
  open_pool(140 + 1000);
  mvdefn(1, 400, 0);
  for (int i = 1; i <= 200; ++i) vmput(i * 1.5, 1, 0, i);
  mvrele(1, 0);
  mvdefn(3, 500, 0);  // fits beside it
  EXPECT_EQ(mvcont.writes, 0);
  mvdefn(7, 300, 0);  // does not: compaction pages codename 1 out
  EXPECT_EQ(mvcont.reorganisations, 1);
  EXPECT_EQ(mvcont.writes, 1);
  EXPECT_EQ(mv1sta(1), 3);
  EXPECT_EQ(mv1rec(1), 2);           // the first record after the header
  EXPECT_EQ(mvcont.next_record, 4);  // 400 words take two records
  EXPECT_TRUE(work_file_exists("ZELK.PLT"));

  mvrele(3, 0);
  mvrele(7, 0);
  EXPECT_EQ(vmget(1, 0, 200), 300.0);  // read back, released again
  EXPECT_EQ(mvcont.reads, 1);
  EXPECT_TRUE(released(1));

  // Read back and not written: dropped at the next compaction without a
  // transfer (codenames 3 and 7 are new copies).
  mvdefn(9, 600, 0);
  EXPECT_EQ(mvcont.rewrites, 0);
  EXPECT_EQ(mv1sta(1), 3);
  EXPECT_EQ(mvcont.writes, 3);

  // After one write access it is rewritten in place.
  mvrele(9, 0);
  vmput(-1.0, 1, 0, 1);
  mvdefn(11, 700, 0);
  EXPECT_EQ(mvcont.rewrites, 1);
  EXPECT_EQ(mv1rec(1), 2);
  mvrele(11, 0);
  EXPECT_EQ(vmget(1, 0, 1), -1.0);
  EXPECT_EQ(vmget(1, 0, 2), 3.0);
}

TEST_F(Pool, PointerArrayLeavesAfterItsSecondaries) {
  open_pool(140 + 600);
  mvdef0(5, 4, 0);
  for (int k = 1; k <= 4; ++k) {
    mvdefn(5, 50, k);
    mvput(10 * k, 5, k, 50);
  }
  mvrele(5, 0);
  mvdefn(7, 500, 0);  // pages out all five
  EXPECT_EQ(mv1sta(5), 3);
  EXPECT_EQ(mvcont.writes, 5);
  EXPECT_EQ(mvinot(5, 1), 0);  // primary paged out
  // The pointer array's copy records its secondaries as paged out.
  mvrele(7, 0);
  EXPECT_EQ(mvscdf(5, 2), 1);
  EXPECT_EQ(mvinot(5, 2), 0);
  int p = 0;
  mvptrs(5, 2, p);
  EXPECT_EQ(mv1sta(p), 3);
  EXPECT_EQ(mvget(5, 2, 50), 20);
  EXPECT_EQ(mvget(5, 4, 50), 40);
}

TEST_F(Pool, MovingAPointerArrayUpdatesItsSecondariesHeads) {
  open_pool(140 + 400);
  mvdefn(1, 100, 0);
  mvdef0(5, 3, 0);
  mvdefn(5, 20, 3);
  mvput(33, 5, 3, 20);
  mvrele(1, 0);
  mvdefn(7, 280, 0);  // compaction pages codename 1 out and slides 5 down
  int p = 0;
  mvptrs(5, 3, p);
  EXPECT_EQ(mv6add(5), 141);
  EXPECT_EQ(mvpool.word[mv6add(p)] & 0xFFFFFF, p);  // the secondary's head points at its pair
  EXPECT_EQ(mvget(5, 3, 20), 33);
}

// A control word can name records up to 131,071 only: an array that would
// run past it is refused with the pool's no-room stop, never written.
TEST_F(Pool, PagingFileStopsAtTheLastAddressableRecord) {
  open_pool();
  std::vector<i32> two_records(kPageWords + 1, 7);
  mvcont.next_record = kMaxPageRecords - 1;  // room for one more pair of records
  int first = 0;
  vmwrit(two_records.data(), kPageWords + 1, first);
  EXPECT_EQ(first, kMaxPageRecords - 1);
  expect_message([&] { vmwrit(two_records.data(), 1, first); }, 9);
}

// A pool of the default size grows, before it would compact and page, up
// to its cap; past the cap it pages as before.  A pool of the size PARAMS
// asks for keeps that size and pages.  Every value survives either way.
TEST_F(Pool, TheDefaultPoolGrowsToItsCapBeforeItPages) {
  // Seventy arrays of 30,000 words, each released once written: 2,100,000
  // words, more than the 2,000,000 the pool starts with.
  const auto fill = [] {
    for (int h = 1; h <= 139; h += 2) {
      mvdefn(h, 30000, 0);
      mvput(h, h, 0, 1);
      mvput(-h, h, 0, 30000);
      mvrele(h, 0);
    }
    for (int h = 1; h <= 139; h += 2) {
      EXPECT_EQ(mvget(h, 0, 1), h);
      EXPECT_EQ(mvget(h, 0, 30000), -h);
    }
  };
  open_pool();
  fill();
  EXPECT_EQ(mvcont.reorganisations, 0);
  EXPECT_EQ(mvcont.writes, 0);
  EXPECT_EQ(mvpool.length, 2 * kPoolDefault);  // doubled once
  EXPECT_EQ(mvcont.ntop, mvpool.length + 140);

  // The largest pool PARAMS can ask for (2,000,140 asks for the default).
  open_pool(139 + kPoolDefault);
  fill();
  EXPECT_GT(mvcont.reorganisations, 0);
  EXPECT_GT(mvcont.writes, 0);
  EXPECT_EQ(mvpool.length, kPoolDefault - 1);

  // Past the cap: secondaries of 32,000 words, 600 of them (19,200,000
  // words), page once the pool holds its most.
  open_pool();
  mvdef0(1, 600, 0);
  for (int k = 1; k <= 600; ++k) {
    mvdefn(1, 32000, k);
    mvput(k, 1, k, 32000);
    mvrele(1, k);
    if (mvcont.writes == 0) {
      EXPECT_LT(static_cast<long long>(k) * 32001, kPoolCapLength) << k;
    }
  }
  EXPECT_EQ(mvpool.length, kPoolCapLength);
  EXPECT_GT(mvcont.writes, 0);
  for (int k = 1; k <= 600; k += 37) EXPECT_EQ(mvget(1, k, 32000), k) << k;
}

// Arrays past 32,767 words: the length's high bits in control word 1, so
// an array of up to 131,071 words is defined, paged out, brought back and
// erased whole; one word more is refused with the no-room stop.
TEST_F(Pool, ArraysOfUpTo131071Words) {
  open_pool(140 + 140000);
  for (const int length : {32768, 100000, kMaxArrayWords}) {
    mvdefn(1, length, 0);
    EXPECT_EQ(mvlgt(1, 0), length);
    mvput(7, 1, 0, 1);
    mvput(-7, 1, 0, length);
    mvrele(1, 0);
    // Another array that needs the room: the first pages out.
    mvdefn(3, 110000, 0);
    EXPECT_EQ(mv1sta(1), 3) << length;
    EXPECT_EQ(mvlgt(1, 0), length);
    mveras(3, 0);
    EXPECT_EQ(mvget(1, 0, length), -7) << length;
    EXPECT_EQ(mvget(1, 0, 1), 7) << length;
    EXPECT_EQ(mvlgt(1, 0), length);
    expect_message([&] { mvget(1, 0, length + 1); }, 5);
    open_pool(140 + 140000);
  }
  expect_message([] { mvdefn(5, kMaxArrayWords + 1, 0); }, 9);
}

// Paging-file records past 131,071: the record's high bits ride in
// control word 1 while an array is paged out and in its head word while it
// is in memory, so an array paged out there, brought back, changed and
// paged out again (rewritten in place) keeps its record and its values.
TEST_F(Pool, RecordsPast131071) {
  open_pool(140 + 3000);
  mvcont.next_record = 131070;  // the next copies straddle the 17-bit field
  for (int h = 1; h <= 9; h += 2) {
    mvdefn(h, 1000, 0);
    mvput(h, h, 0, 1000);
    mvrele(h, 0);
  }
  std::map<int, int> record;  // the arrays paged out by now, at their records
  for (int h = 1; h <= 9; h += 2)
    if (mv1sta(h) == 3) record[h] = mv1rec(h);
  ASSERT_FALSE(record.empty());
  EXPECT_GT(record.rbegin()->second, 131071);
  for (int round = 1; round <= 3; ++round)
    for (int h = 1; h <= 9; h += 2) {
      mvput(10 * h + round, h, 0, 1);  // brought back (others page out), changed
      mvrele(h, 0);
    }
  int checked = 0;
  for (int h = 1; h <= 9; h += 2) {
    if (mv1sta(h) == 3 && record.count(h) != 0) {
      EXPECT_EQ(mv1rec(h), record[h]) << h;
      ++checked;
    }
    EXPECT_EQ(mvget(h, 0, 1000), h) << h;
    EXPECT_EQ(mvget(h, 0, 1), 10 * h + 3) << h;
    mvrele(h, 0);
  }
  EXPECT_GT(checked, 0);
  EXPECT_GT(mvcont.rewrites, 0);
}

TEST_F(Pool, NoRoomEvenAfterReleasingSecondaries) {
  // NLOW + n equal to NTOP after compaction is still no room.
  open_pool(140 + 100);
  mvdefn(1, 49, 0);
  mvrele(1, 0);
  expect_message([] { mvdefn(3, 99, 0); }, 9);
  // Extension releases secondaries and makes room when that is enough.
  open_pool(140 + 100);
  mvdef0(5, 1, 0);
  mvdefn(5, 60, 1);
  mvdefn(7, 50, 0);
  int p = 0;
  mvptrs(5, 1, p);
  EXPECT_EQ(mv1sta(p), 3);
  EXPECT_TRUE(showed("NO ROOM, RELEASING SECONDARY ARRAYS"));
}

TEST_F(Pool, ZeroLengthBlockInCompaction) {
  open_pool(140 + 100);
  mvdefn(1, 40, 0);
  mvpool.word[2] = 0;  // the length field of a live array destroyed
  mvdefn(3, 50, 0);
  expect_message([] { mvdefn(5, 40, 0); }, 22);
  EXPECT_NE(listing().find("  NLOW,NTOP,NBASE,IHEAD = "), std::string::npos);
}

TEST_F(Pool, RowBlockTables) {
  open_pool(140 + 5000);
  // 3 columns: 384 div 7 = 54 rows a block; 100 rows in two blocks.
  RowTable t{15, 3, 100};
  t.define();
  EXPECT_EQ(mvlgt(15, 0), 2 * (100 / 54 + 1));
  for (int r = 1; r <= 100; ++r) {
    const double v[3] = {r * 1.0, r * 2.0, -r * 1.0};
    t.write(r, v);
  }
  EXPECT_EQ(mvlgt(15, 1), 54 * 7);
  EXPECT_EQ(mvlgt(15, 2), 46 * 7);
  double v[3];
  t.read(77, v);
  EXPECT_EQ(v[1], 154.0);
  const F64Span row = t.row(100, false);
  EXPECT_EQ(row.get(3), -100.0);

  // 96 columns: 193-word slots, one row a secondary of its own.
  RowTable wide{17, 96, 5};
  wide.define();
  EXPECT_EQ(mvlgt(17, 0), 10);
  std::vector<double> w(96, 7.0), back(96, 0.0);
  wide.write(4, w.data());
  EXPECT_EQ(mvlgt(17, 4), 192);
  wide.read(4, back.data());
  EXPECT_EQ(back, w);
}

TEST_F(Pool, SpansAreCheckedAgainstCompaction) {
  set_pool_span_checks(true);
  open_pool(140 + 300);
  mvdefn(1, 100, 0);
  mvdefn(3, 100, 0);
  const F64Span s = pool_f64(3);
  s.set(50, 2.0);
  EXPECT_EQ(vmget(3, 0, 50), 2.0);
  EXPECT_THROW(s.get(51), std::out_of_range);
  mvrele(1, 0);
  mvdefn(5, 150, 0);  // compaction moves codename 3
  EXPECT_THROW(s.get(50), std::logic_error);
  EXPECT_EQ(pool_f64(3).get(50), 2.0);
}

// A random sequence of defines, writes, releases and erases under a tiny
// pool, checked against a plain map of vectors.
TEST_F(Pool, RandomSequenceAgainstAModel) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    open_pool(140 + 2000);
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::map<std::pair<int, int>, std::vector<i32>> model;  // (codename, ordinal) -> words
    std::map<int, int> slots;                               // pointer arrays: codename -> secondaries
    std::map<std::pair<int, int>, bool> live;               // defined and not released
    auto live_words = [&] {
      int n = 0;
      for (const auto& [key, on] : live)
        if (on) n += static_cast<int>(model[key].size()) + 1;
      return n;
    };
    auto release_all = [&] {
      urarry(0);
      for (auto& [key, on] : live) on = false;
    };
    for (int step = 0; step < 3000; ++step) {
      const int h = 2 * pick(0, 9) + 1;
      const int op = pick(0, 9);
      const bool pointer = h >= 15;  // codenames 15..19 are pointer arrays of 4
      const int k = pointer ? pick(1, 4) : 0;
      const auto key = std::make_pair(h, k);
      if (op <= 2) {  // define
        const int len = pick(1, 200);
        if (live_words() + len + 50 > 1500) release_all();
        if (pointer && model.count({h, 0}) == 0) {
          mvdef0(h, 4, 0);
          model[{h, 0}].assign(8, 0);
          slots[h] = 4;
        }
        mvdefn(h, len, k);
        if (model.count(key) == 0) model[key].assign(static_cast<std::size_t>(len), 0);
        live[key] = true;
        if (pointer) live[{h, 0}] = true;
      } else if (op <= 5) {  // write
        if (model.count(key) == 0) continue;
        auto& v = model[key];
        const int i = pick(1, static_cast<int>(v.size()));
        const i32 value = pick(-100000, 100000);
        if (live_words() + 250 > 1500) release_all();
        mvput(value, h, k, i);
        v[static_cast<std::size_t>(i - 1)] = value;
      } else if (op <= 7) {  // release
        if (model.count({h, 0}) == 0) continue;
        mvrele(h, 0);
        for (auto& [kk, on] : live)
          if (kk.first == h) on = false;
      } else if (op == 8) {  // erase
        if (model.count({h, 0}) == 0) continue;
        mveras(h, 0);
        for (auto it = model.begin(); it != model.end();)
          it = it->first.first == h ? model.erase(it) : std::next(it);
        for (auto it = live.begin(); it != live.end();)
          it = it->first.first == h ? live.erase(it) : std::next(it);
      } else {  // read every word of one array
        if (model.count(key) == 0) continue;
        if (live_words() + 250 > 1500) release_all();
        const auto& v = model[key];
        for (int i = 1; i <= static_cast<int>(v.size()); ++i)
          ASSERT_EQ(mvget(h, k, i), v[static_cast<std::size_t>(i - 1)]) << "step " << step << " h " << h << " k " << k;
      }
    }
    for (const auto& [key, v] : model) {
      if (key.second == 0 && slots.count(key.first)) continue;
      for (int i = 1; i <= static_cast<int>(v.size()); ++i) {
        release_all();
        ASSERT_EQ(mvget(key.first, key.second, i), v[static_cast<std::size_t>(i - 1)]);
      }
    }
    EXPECT_GT(mvcont.writes, 0);
    EXPECT_GT(mvcont.reads, 0);
    EXPECT_GT(mvcont.rewrites, 0);
    close_all_channels();
  }
}

// Wide rows (a record each) written and read as doubles move straight
// between the pool and the caller's buffer; as words they go through mvdfsd
// and mvbrin.  In a pool too small for
// the table, so that rows page out and come back, both ways give the same
// values and leave the pool, its statistics and the paging file the same.
TEST_F(Pool, WideRowsReadAsDoublesOrWordsAlike) {
  const auto run = [&](bool as_words) {
    open_pool(140 + 1500);
    RowTable wide{17, 100, 12};  // 201-word slots: one row a secondary of its own
    wide.define();
    std::mt19937 rng(77);
    std::vector<double> row(100);
    std::vector<i32> words(200);
    const auto write = [&](int r) {
      if (as_words) {
        std::memcpy(words.data(), row.data(), sizeof(double) * row.size());
        mvbkio(17, r, words.data(), 100, 12, 2);
      } else {
        wide.write(r, row.data());
      }
    };
    for (int r = 1; r <= 12; ++r) {
      for (double& v : row) v = std::ldexp(static_cast<double>(rng()), -static_cast<int>(rng() % 40));
      write(r);
    }
    PoolTrace t;
    for (int n = 0; n < 60; ++n) {
      const int r = static_cast<int>(rng() % 12) + 1;
      if (n % 3 == 2) {  // rewrite a row, in memory or paged out
        for (double& v : row) v = -static_cast<double>(rng() % 1000);
        write(r);
        continue;
      }
      if (as_words) {
        mvbkio(17, r, words.data(), 100, 12, 1);
        std::memcpy(row.data(), words.data(), sizeof(double) * row.size());
      } else {
        wide.read(r, row.data());
      }
      t.read(row.data(), row.size());
    }
    t.finish();
    EXPECT_GT(mvcont.reads, 0);  // rows did page out and come back
    return t;
  };
  const PoolTrace doubles = run(false);
  expect_same(doubles, run(true));
}


// Parts of a row read as the whole row is read: the same values as the
// whole row's slices, and the pool, its statistics and the paging file left
// the same, for packed rows (several to a block, the last row of a block
// releasing it) and for wide rows (a record each), in a pool small enough
// that blocks and rows page out and come back.
TEST_F(Pool, PartsOfARowReadAsTheWholeRow) {
  struct Case {
    int ncol, nrows, total;
  };
  for (const Case c : {Case{3, 100, 140 + 700}, Case{12, 60, 140 + 900}, Case{100, 12, 140 + 1500}}) {
    SCOPED_TRACE(c.ncol);
    const auto run = [&](bool parts) {
      open_pool(c.total);
      std::mt19937 rng(91);
      std::vector<double> row = write_random_rows(c.ncol, c.nrows, rng);
      PoolTrace tr;
      for (int n = 0; n < 200; ++n) {
        const int r = static_cast<int>(rng() % static_cast<unsigned>(c.nrows)) + 1;
        const int row_number = n % 5 == 4 ? -r : r;
        const int a = static_cast<int>(rng() % static_cast<unsigned>(c.ncol));
        const int na = static_cast<int>(rng() % static_cast<unsigned>(c.ncol - a)) + 1;
        const int b = static_cast<int>(rng() % static_cast<unsigned>(c.ncol));
        const int nb = static_cast<int>(rng() % static_cast<unsigned>(c.ncol - b + 1));
        std::vector<double> got;
        if (parts) {
          got.assign(static_cast<std::size_t>(na + nb), -1.0);
          const std::array<std::array<int, 2>, 2> p{{{a, na}, {b, nb}}};
          mvbkio_parts(17, row_number, got.data(), p, c.ncol, c.nrows);
        } else {
          mvbkio(17, row_number, row.data(), c.ncol, c.nrows, 1);
          got.assign(row.begin() + a, row.begin() + a + na);
          got.insert(got.end(), row.begin() + b, row.begin() + b + nb);
        }
        tr.read(got.data(), got.size());
      }
      tr.finish();
      EXPECT_GT(mvcont.reads, 0);  // rows did page out and come back
      close_all_channels();
      return tr;
    };
    const PoolTrace whole = run(false);
    expect_same(whole, run(true));
  }
}


// Part of a row altered where it lies (mvbkio_update) against the whole row
// read, altered and written back, in pools small enough that rows page out
// and compactions happen (after which a row given negative is written to the
// paging file, not where it lay): the same values, statistics and pool.
TEST_F(Pool, PartsOfARowUpdatedAsTheWholeRowReadAndWritten) {
  struct Case {
    int ncol, nrows, total;
    bool pages;  // rows page out
    bool in_place;  // some row is altered where it lies
    bool compacted = false;  // an array released and paged out first, making room
  };
  // Rows of a record of their own (96 columns or more) are altered where
  // they lie only while the pool has room for a row: not in the tight pools.
  for (const Case c : {Case{3, 100, 140 + 700, true, true}, Case{12, 60, 140 + 900, true, true},
                       Case{100, 12, 140 + 1500, true, false}, Case{120, 20, 140 + 4000, true, false},
                       Case{120, 20, 140 + 20000, false, true}, Case{120, 20, 140 + 20000, true, true, true}}) {
    SCOPED_TRACE(testing::Message() << c.ncol << " columns, pool " << c.total);
    int in_place = 0;
    const auto run = [&](bool update) {
      open_pool(c.total);
      if (c.compacted) {
        mvdefn(19, c.total - 1000, 0);
        mvrele(19, 0);
        mvdefn(21, 2000, 0);  // room made by paging the first out
        mveras(21, 0);
      }
      std::mt19937 rng(5);
      std::vector<double> row = write_random_rows(c.ncol, c.nrows, rng);
      PoolTrace tr;
      for (int n = 0; n < 300; ++n) {
        const int r = static_cast<int>(rng() % static_cast<unsigned>(c.nrows)) + 1;
        const int row_number = n % 3 == 0 ? r : -r;
        const int first = static_cast<int>(rng() % static_cast<unsigned>(c.ncol));
        const int count = static_cast<int>(rng() % static_cast<unsigned>(std::min(12, c.ncol - first))) + 1;
        const double add = std::ldexp(static_cast<double>(rng()), -20);
        const auto alter = [&](double* w) {
          for (int j = first; j < first + count; ++j) w[j] = w[j] * 0.5 + add;
        };
        if (n % 4 == 3) {  // a read between the updates
          mvbkio(17, row_number, row.data(), c.ncol, c.nrows, 1);
          tr.read(row.data(), row.size());
          continue;
        }
        if (update) {
          {
            // What the update finds, looked at first on a copy of the pool's state.
            const Mvcont before = mvcont;
            std::vector<i32> words(&mvpool.word[1], &mvpool.word[mvcont.nlow]);
            if (mvbkio_in_place(17, row_number, c.ncol, c.nrows) != nullptr) ++in_place;
            mvcont = before;
            std::copy(words.begin(), words.end(), &mvpool.word[1]);
          }
          mvbkio_update(17, row_number, row.data(), c.ncol, c.nrows, first, count, alter);
        } else {
          mvbkio(17, row_number, row.data(), c.ncol, c.nrows, 1);
          alter(row.data());
          mvbkio(17, row_number, row.data(), c.ncol, c.nrows, 2);
        }
        // The pool's words as the update leaves them (control words, marks).
        std::uint64_t hash = 1469598103934665603ull;
        for (int w = 1; w < mvcont.nlow; ++w) hash = (hash ^ static_cast<std::uint32_t>(mvpool.word[w])) * 1099511628211ull;
        const double pool_hash = static_cast<double>(hash >> 12);
        tr.read(&pool_hash, 1);
        mvbkio(17, r, row.data(), c.ncol, c.nrows, 1);
        tr.read(row.data() + first, static_cast<std::size_t>(count));
      }
      tr.finish();
      close_all_channels();
      return tr;
    };
    const PoolTrace whole = run(false);
    const PoolTrace parts = run(true);
    expect_same(whole, parts);
    EXPECT_EQ(in_place > 0, c.in_place) << in_place;
    EXPECT_EQ(whole.counts[whole.counts.size() - 4] > 0, c.pages);  // paging writes at the end
  }
}

// A row read as doubles whose record is longer than the row takes the row's
// first values without running past its staging copy (read on a fresh
// thread, whose staging copy starts empty); a record shorter than the row
// leaves zeros after its values, not the words of the row read before.
TEST_F(Pool, RowsReadAcrossRecordsOfAnotherLength) {
  open_pool(140 + 5000);
  // 120 columns: a record of its own per row (rows of 96 columns or more
  // never share a block), so rows of 100 and 150 columns read from it are
  // a record too long and too short.
  RowTable wide{17, 120, 5};
  wide.define();
  std::vector<double> row(120);
  for (int r = 1; r <= 5; ++r) {
    for (int j = 0; j < 120; ++j) row[static_cast<std::size_t>(j)] = r * 1000.0 + j;
    wide.write(r, row.data());
  }
  std::vector<double> shorter(100, -1.0);
  std::thread([&] { mvbkio(17, 2, shorter.data(), 100, 5, 1); }).join();
  for (int j = 0; j < 100; ++j) EXPECT_EQ(shorter[static_cast<std::size_t>(j)], 2000.0 + j) << j;

  // A read of 140 columns from a row of 150 sevens leaves sevens in the
  // staging copy past the 120 columns of the next record read.
  RowTable other{18, 150, 2};
  other.define();
  std::vector<double> sevens(150, 7.0);
  other.write(1, sevens.data());
  std::vector<double> part(140, -1.0);
  mvbkio(18, 1, part.data(), 140, 2, 1);
  EXPECT_EQ(part, std::vector<double>(140, 7.0));
  std::vector<double> longer(150, -1.0);
  mvbkio(17, 3, longer.data(), 150, 5, 1);
  for (int j = 0; j < 120; ++j) EXPECT_EQ(longer[static_cast<std::size_t>(j)], 3000.0 + j) << j;
  for (int j = 120; j < 150; ++j) EXPECT_EQ(longer[static_cast<std::size_t>(j)], 0.0) << j;
}

// Rows of a pointer array changed and read where the pool keeps them, and a
// primary's words read where they lie, against the calls that bring the
// whole row (pool_i32 then mvrele, mvbrin, mvget), in a pool small enough
// that rows page out and come back: the words of a plain model, and the
// pool, its statistics and the paging file left the same.
TEST_F(Pool, RowsInPlaceAsTheWholeRowCalls) {
  constexpr int kRows = 24, kWords = 40, kRowArray = 39, kNumbers = 21, kFiller = 7;
  struct Left {
    PoolTrace trace;
    std::vector<std::uint64_t> pools;  // after every step: its words and its free start
    std::string paging_file;
  };
  const auto run = [&](int total, bool in_place) {
    open_pool(total);
    std::optional<PoolRows> rows;
    if (in_place) {
      rows.emplace(kRowArray, kRows, kWords);
    } else {
      mveras(kRowArray, 0);
      mvdef0(kRowArray, kRows, 0);
      for (int i = 1; i <= kRows; ++i) {
        mvdefn(kRowArray, kWords, i);
        mvrele(kRowArray, i);
      }
    }
    mvdefn(kNumbers, 60, 0);
    for (int i = 1; i <= 60; ++i) mvput(1000 + i, kNumbers, 0, i);
    mvrele(kNumbers, 0);
    const PoolWords numbers(kNumbers);

    std::mt19937 rng(2024);
    std::vector<std::vector<std::uint32_t>> model(kRows, std::vector<std::uint32_t>(kWords, 0));
    std::vector<std::uint32_t> buffer(kWords);
    bool filler = false;
    Left left;
    const auto read_row = [&](int i) {
      const std::uint32_t* words = buffer.data();
      if (in_place) {
        words = rows->read(i, buffer.data());
      } else {
        mvbrin(kRowArray, i, reinterpret_cast<i32*>(buffer.data()));
      }
      const std::vector<std::uint32_t> got(words, words + kWords);
      EXPECT_EQ(got, model[static_cast<std::size_t>(i - 1)]) << i;
      const std::vector<double> as_doubles(got.begin(), got.end());
      left.trace.read(as_doubles.data(), as_doubles.size());
    };
    for (int step = 0; step < 400; ++step) {
      const int i = static_cast<int>(rng() % kRows) + 1;
      switch (rng() % 10) {
        case 0:
        case 1:
        case 2: {  // change three words of row i
          std::uint32_t* words = nullptr;
          if (in_place) {
            words = rows->change(i);
          } else {
            const I32Span span = pool_i32(kRowArray, i);
            words = reinterpret_cast<std::uint32_t*>(&span(1));
          }
          for (int t = 0; t < 3; ++t) {
            const auto j = static_cast<std::size_t>(rng() % kWords);
            const std::uint32_t v = rng();
            words[j] = v;
            model[static_cast<std::size_t>(i - 1)][j] = v;
          }
          if (!in_place) mvrele(kRowArray, i);
          break;
        }
        case 3:
        case 4:
          read_row(i);
          break;
        case 5: {
          const int w = static_cast<int>(rng() % 60) + 1;
          const double v = in_place ? numbers(w) : mvget(kNumbers, 0, w);
          EXPECT_EQ(v, 1000 + w);
          left.trace.read(&v, 1);
          break;
        }
        case 6:
        case 7:  // row i held in memory, in use
          mvdefn(kRowArray, 0, i);
          break;
        case 8:  // the array and every row released
          mvrele(kRowArray, 0);
          break;
        default:  // another array takes room, is released or goes
          if (!filler) {
            mvdefn(kFiller, 100 + static_cast<int>(rng() % 200), 0);
            filler = true;
          } else if (rng() % 2 == 0) {
            mvrele(kFiller, 0);
          } else {
            mveras(kFiller, 0);
            filler = false;
          }
      }
      std::uint64_t h = 1469598103934665603ull;  // FNV-1a
      const auto add = [&h](std::uint32_t w) {
        for (int b = 0; b < 4; ++b) h = (h ^ ((w >> (8 * b)) & 0xFFu)) * 1099511628211ull;
      };
      for (int k = 1; k < mvcont.nlow; ++k) add(static_cast<std::uint32_t>(mvpool.word[k]));
      add(static_cast<std::uint32_t>(mvcont.free_start));
      left.pools.push_back(h);
    }
    for (int i = 1; i <= kRows; ++i) read_row(i);
    left.trace.finish();
    EXPECT_GT(mvcont.reads, 0);  // rows did page out and come back
    EXPECT_GT(mvcont.rewrites, 0);
    flush_paging();
    left.paging_file = dir.read("kind4/ZELK.PLT");
    close_all_channels();
    return left;
  };
  // The rows alone take 1,033 words: in the smaller pool they page out at
  // almost every step; in the larger, most changes find the row's marks
  // already set.
  for (const int total : {140 + 700, 140 + 1600}) {
    SCOPED_TRACE(total);
    const Left whole = run(total, false);
    const Left in_place = run(total, true);
    expect_same(whole.trace, in_place.trace);
    EXPECT_EQ(whole.pools, in_place.pools);
    EXPECT_EQ(whole.paging_file, in_place.paging_file);
  }
}

}  // namespace
}  // namespace vk::test
