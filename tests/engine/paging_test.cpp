// The paging file ZELK.PLT: records of 384 words, a fresh file per problem,
// the header of a restart, and the stop on a file that cannot be removed;
// the read cache of direct access and the gathered writes of a compaction
// leave the file as single transfers would.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <cstring>
#include <string>

#include "engine/runtime/params.hpp"
#include "engine/runtime/pool_internal.hpp"
#include "tests/engine/engine_fixture.hpp"

namespace vk::test {
namespace {

using namespace vk::engine;

class Paging : public EngineDir {
 protected:
  void SetUp() override {
    engine::reset_for_run();
    params("");
    qvopen(ch_listing, "VESKTEMP.OUT", "UNK", "FOR", 4, true);
  }
  void TearDown() override { close_all_channels(); }
  std::uintmax_t plt_size() const { return std::filesystem::file_size(dir.path() / "kind4" / "ZELK.PLT"); }
  std::vector<char> file_bytes(const std::string& name) const {
    std::ifstream in(dir.path() / "kind4" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

// Random direct-access writes and reads through a small cache (runs of two
// 16-byte records, three of them) against a model of the file: every read
// sees the last write or fails past the end, writes that grow the file
// leave zeros in the gap, and the bytes on disk are the model's.
TEST_F(Paging, CachedReadsSeeEveryWriteAndTheEndOfTheFile) {
  constexpr long kRec = 16;
  EngineFile f;
  std::vector<char> model;
  std::mt19937 rng(7);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int step = 0; step < 6000; ++step) {
    if (step % 60 == 0) {
      // Now and then an empty file again, so that it grows under the cache.
      ASSERT_EQ(f.open((dir.path() / "kind4" / "CACHED.BIN").string(), true, true), 0);
      f.cache_direct_reads(2 * kRec, 3);
      model.clear();
    }
    const long rec = pick(1, 24);
    const auto n = static_cast<std::size_t>(pick(1, 12));
    const auto at = static_cast<std::size_t>((rec - 1) * kRec);
    std::vector<std::int32_t> w(n);
    if (pick(0, 2) == 0) {
      for (std::int32_t& v : w) v = pick(1, 1000000);
      if (pick(0, 1) == 0) {
        ASSERT_TRUE(f.write_record(rec, kRec, w.data(), n));
      } else {
        // The same words as two parts of one transfer.
        const EngineFile::Words parts[2] = {{w.data(), n / 2}, {w.data() + n / 2, n - n / 2}};
        ASSERT_TRUE(f.write_records(rec, kRec, parts, 2));
      }
      if (model.size() < at + 4 * n) model.resize(at + 4 * n, 0);
      std::memcpy(model.data() + at, w.data(), 4 * n);
    } else {
      const bool inside = at + 4 * n <= model.size();
      ASSERT_EQ(f.read_record(rec, kRec, w.data(), n), inside) << "step " << step;
      if (inside) {
        ASSERT_EQ(std::memcmp(w.data(), model.data() + at, 4 * n), 0) << "step " << step;
      }
    }
  }
  f.close();
  EXPECT_EQ(file_bytes("CACHED.BIN"), model);
}

// Writes held back (first copies, rewrites of arrays held and of arrays
// already on the file, out of record order) leave the file as one transfer
// per write does, and reads see them while they are held.
TEST_F(Paging, HeldWritesLeaveTheFileAsSingleTransfers) {
  mvinit(0, 0);
  auto words = [](int n, int seed) {
    std::vector<i32> w(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) w[static_cast<std::size_t>(i)] = seed * 1000 + i + 1;
    return w;
  };
  // Five arrays, then rewrites of three of them (out of record order)
  // and two new ones, one rewritten at once: first singly, then held.
  const int lengths[5] = {10, 384, 400, 5, 800};
  int first[5] = {};
  set_paging_cache(0);
  for (int a = 0; a < 5; ++a) vmwrit(words(lengths[a], a).data(), lengths[a], first[a]);
  auto later = [&]() {
    std::vector<int> more(2);
    for (int a : {3, 0, 2}) vmrwrt(words(lengths[a], 10 + a).data(), lengths[a], first[a]);
    vmwrit(words(7, 20).data(), 7, more[0]);
    vmwrit(words(390, 21).data(), 390, more[1]);
    std::vector<i32> back(390);
    vmread(back.data(), 390, more[1]);
    EXPECT_EQ(back, words(390, 21));
    vmrwrt(words(390, 22).data(), 390, more[1]);
    vmread(back.data(), 390, more[1]);
    EXPECT_EQ(back, words(390, 22));
    back.resize(400);
    vmread(back.data(), 400, first[2]);
    EXPECT_EQ(back, words(400, 12));
    return more;
  };
  const std::vector<char> before = file_bytes("ZELK.PLT");
  const std::vector<int> single = later();
  const std::vector<char> expected = file_bytes("ZELK.PLT");
  // The same again over the first state of the file.
  {
    std::ofstream out(dir.path() / "kind4" / "ZELK.PLT", std::ios::binary | std::ios::trunc);
    out.write(before.data(), static_cast<std::streamsize>(before.size()));
  }
  mvcont.next_record = first[4] + 3;
  set_paging_cache(kPagingCacheWords);
  const int reads = mvcont.reads, writes = mvcont.writes, rewrites = mvcont.rewrites;
  EXPECT_EQ(later(), single);
  EXPECT_EQ(mvcont.reads - reads, 3);
  EXPECT_EQ(mvcont.writes - writes, 2);
  EXPECT_EQ(mvcont.rewrites - rewrites, 4);
  EXPECT_EQ(file_bytes("ZELK.PLT"), before);  // nothing written yet
  flush_paging();
  EXPECT_EQ(file_bytes("ZELK.PLT"), expected);
}

// Random writes, rewrites and reads of arrays of random lengths through a
// small cache (6,000 words), which fills and drops arrays all the time and
// sends the longest straight to the file, against a model of the file:
// every read sees the last write, and the file holds the model's bytes when
// it is closed, whether by vmclos or by closing the channel table.
TEST_F(Paging, HeldWritesAgreeWithAModelOfTheFile) {
  std::mt19937 rng(11);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (const bool by_vmclos : {true, false}) {
    mvinit(0, 0);
    set_paging_cache(6000);
    std::vector<char> model(static_cast<std::size_t>(kPageBytes), 0);  // the header record
    struct Array {
      int first, length;
      std::vector<i32> words;
    };
    std::vector<Array> arrays;
    auto put = [&](const Array& a) {
      const auto at = static_cast<std::size_t>(a.first - 1) * kPageBytes;
      if (model.size() < at + 4 * a.words.size()) model.resize(at + 4 * a.words.size(), 0);
      std::memcpy(model.data() + at, a.words.data(), 4 * a.words.size());
    };
    for (int step = 0; step < 3000; ++step) {
      const int what = arrays.empty() ? 0 : pick(0, 2);
      if (what == 0) {
        Array a{0, pick(1, 4000), {}};
        a.words.resize(static_cast<std::size_t>(a.length));
        for (i32& v : a.words) v = pick(-1000000, 1000000);
        vmwrit(a.words.data(), a.length, a.first);
        put(a);
        arrays.push_back(std::move(a));
      } else if (what == 1) {
        Array& a = arrays[static_cast<std::size_t>(pick(0, static_cast<int>(arrays.size()) - 1))];
        for (i32& v : a.words) v = pick(-1000000, 1000000);
        vmrwrt(a.words.data(), a.length, a.first);
        put(a);
      } else {
        const Array& a = arrays[static_cast<std::size_t>(pick(0, static_cast<int>(arrays.size()) - 1))];
        std::vector<i32> back(a.words.size());
        vmread(back.data(), a.length, a.first);
        ASSERT_EQ(back, a.words) << "step " << step;
      }
    }
    const i32 header[3] = {mvcont.next_record, mvindx.w[2], mvindx.w[3]};
    if (by_vmclos) {
      vmclos();
      std::memcpy(model.data(), header, sizeof header);
    } else {
      close_all_channels();
    }
    EXPECT_EQ(file_bytes("ZELK.PLT"), model) << (by_vmclos ? "vmclos" : "closed");
    qvopen(ch_listing, "VESKTEMP.OUT", "UNK", "FOR", 4, true);
  }
  set_paging_cache(kPagingCacheWords);
}

// The cache's order of use against a reference model under random writes,
// rewrites and reads of arrays of one to three records, in a cache of
// twelve records that fills and drops arrays all the time.  The model keeps
// each held array's last use and, when the records held and the new ones
// pass the twelve, sorts the arrays by it and keeps those used last while
// they fit in half the cache (the first that does not ends the keeping):
// after every call the cache holds the model's arrays in the model's order
// of use, and every read sees the last write.
TEST_F(Paging, TheCacheDropsTheArraysUsedLongestAgoAsAModelDoes) {
  constexpr int kRecords = 12;
  std::mt19937 rng(56);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  mvinit(0, 0);
  set_paging_cache(static_cast<std::size_t>(kRecords) * kPageWords);
  struct Array {
    int first, length;
    std::vector<i32> words;
  };
  struct Model {
    int first, records;
    long long used;
  };
  std::vector<Array> arrays;
  std::vector<Model> held;
  long long clock = 0;
  const auto records_of = [](int length) { return (length - 1) / kPageWords + 1; };
  const auto make_room = [&](int records) {
    int total = 0;
    for (const Model& m : held) total += m.records;
    if (total + records <= kRecords) return;
    std::sort(held.begin(), held.end(), [](const Model& x, const Model& y) { return x.used > y.used; });
    int kept = 0;
    std::size_t keep = 0;
    while (keep < held.size() && kept + held[keep].records <= kRecords / 2) kept += held[keep++].records;
    held.resize(keep);
  };
  // A use of array a: the held copy's use renewed, or the array held anew.
  const auto use = [&](const Array& a) {
    for (Model& m : held)
      if (m.first == a.first) {
        m.used = ++clock;
        return;
      }
    make_room(records_of(a.length));
    held.push_back({a.first, records_of(a.length), ++clock});
  };
  const auto expected_order = [&] {
    std::vector<Model> by_use = held;
    std::sort(by_use.begin(), by_use.end(), [](const Model& x, const Model& y) { return x.used > y.used; });
    std::vector<int> firsts;
    for (const Model& m : by_use) firsts.push_back(m.first);
    return firsts;
  };
  int drops = 0;
  for (int step = 0; step < 4000; ++step) {
    const int what = arrays.size() < 3 ? 0 : pick(0, 3);
    const std::size_t before = held.size();
    if (what == 0) {
      Array a{0, pick(1, 3 * kPageWords), {}};
      a.words.resize(static_cast<std::size_t>(a.length));
      for (i32& v : a.words) v = pick(-1000000, 1000000);
      vmwrit(a.words.data(), a.length, a.first);
      use(a);
      arrays.push_back(std::move(a));
    } else if (what == 1) {
      Array& a = arrays[static_cast<std::size_t>(pick(0, static_cast<int>(arrays.size()) - 1))];
      for (i32& v : a.words) v = pick(-1000000, 1000000);
      vmrwrt(a.words.data(), a.length, a.first);
      use(a);
    } else {
      const Array& a = arrays[static_cast<std::size_t>(pick(0, static_cast<int>(arrays.size()) - 1))];
      std::vector<i32> back(a.words.size());
      vmread(back.data(), a.length, a.first);
      ASSERT_EQ(back, a.words) << "step " << step;
      use(a);
    }
    if (held.size() < before) ++drops;
    ASSERT_EQ(paging_cache_by_use(), expected_order()) << "step " << step;
  }
  EXPECT_GT(drops, 100);
  set_paging_cache(kPagingCacheWords);
}

TEST_F(Paging, CopiesTakeWholeRecords) {
  mvinit(0, 0);
  std::vector<i32> a(385), back(385);
  for (int i = 0; i < 385; ++i) a[static_cast<std::size_t>(i)] = i * 7 - 1000;
  int first = 0, second = 0;
  vmwrit(a.data(), 384, first);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(mvcont.next_record, 3);  // 384 words: one record
  vmwrit(a.data(), 385, second);
  EXPECT_EQ(second, 3);
  EXPECT_EQ(mvcont.next_record, 5);  // 385 words: two, the second holding one word
  vmread(back.data(), 385, second);
  EXPECT_EQ(back, a);
  EXPECT_EQ(mvioct.count[8], 2);  // both <= 512
  EXPECT_EQ(mvcont.writes, 2);
  EXPECT_EQ(mvcont.reads, 1);
}

TEST_F(Paging, AFreshProblemRemovesALeftoverFileAndARestartReadsTheHeader) {
  dir.write("kind4/ZELK.PLT", std::string(3 * kPageBytes, 'x'));
  mvinit(0, 0);
  EXPECT_EQ(plt_size(), 0u);
  EXPECT_EQ(mvcont.next_record, 2);
  int first = 0;
  const i32 w[3] = {1, 2, 3};
  vmwrit(w, 3, first);
  mvindx.w[2] = 77;  // a saved-state record
  vmclos();
  mvinit(0, 1);
  EXPECT_EQ(mvcont.next_record, 3);
  EXPECT_EQ(mvindx.w[2], 77);
  i32 back[3] = {};
  vmread(back, 3, first);
  EXPECT_EQ(back[2], 3);
  close_all_channels();
  std::filesystem::remove(dir.path() / "kind4" / "ZELK.PLT");
  // A restart without a file opens an empty one.
  mvinit(0, 1);
  EXPECT_EQ(mvcont.next_record, 2);
  EXPECT_EQ(mvindx.w[2], 0);
}

TEST_F(Paging, AFileThatCannotBeRemovedStops) {
  std::filesystem::create_directories(dir.path() / "kind4" / "ZELK.PLT");
  try {
    mvinit(0, 0);
    ADD_FAILURE() << "no stop";
  } catch (const EngineStop&) {
  }
  EXPECT_TRUE(showed("FIRST MUST DELETE CORRUPTED FILE - ZELK.PLT"));
  close_all_channels();
  EXPECT_NE(listing().find("0 ERROR ON OPENING ZELK.PLT CODE = "), std::string::npos);
}

TEST_F(Paging, DeckLinesReadAsLinesWhateverTheirEnding) {
  deck("HEADING ONE\r\nTYPE PLANE FRAME\r\n\r\nLAST");
  qvopen(ch_deck, "VESKTEMP.ZEL", "OLD", "FOR", 4);
  std::string l;
  std::vector<std::string> lines;
  while (deck_line(l)) lines.push_back(l);
  EXPECT_EQ(lines, (std::vector<std::string>{"HEADING ONE", "TYPE PLANE FRAME", "", "LAST"}));
}

}  // namespace
}  // namespace vk::test
