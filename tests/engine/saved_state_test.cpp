// The saved engine state: saved to ZELK.PLT and reloaded by a later run.
#include "engine/runtime/saved_state.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>
#include <string>

#include "base/clock.hpp"
#include "engine/runtime/channels.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/services.hpp"
#include "engine/runtime/stop.hpp"
#include "tests/support/temp_dir.hpp"

using namespace vk::engine;

namespace {

// Holds copies by value, so the state seen at the save outlives the reset that comes before the
// reload. The records aenplt and pltid have no copy here; the test checks a few of their values
// directly.
struct Snapshot {
  One one;
  Two two;
  Max max;
  Tape tape;
  Countr countr;
  Onea onea;
  Pltcor pltcor;
  char title[80];
  Unit unit;
  i32 position;
  i32 codenames[140];
};

// Reads the live records at the moment of the call, so it must run after the save and before the
// next reset. Only the first 80 characters of the title are taken, since the text behind them does
// not come back from the file.
Snapshot take() {
  Snapshot s;
  s.one = one;
  s.two = two;
  s.max = max;
  s.tape = tape;
  s.countr = countr;
  s.onea = onea;
  s.pltcor = pltcor;
  std::memcpy(s.title, title.text, 80);
  s.unit = unit;
  s.position = irstrt.restart_position;
  std::memcpy(s.codenames, &mvpool.word[1], sizeof s.codenames);
  return s;
}

// Compares the first n four-byte words bit for bit, so reals must match exactly too. n must not
// exceed the size of R in words; a smaller n leaves the tail unchecked.
template <class R>
bool same_words(const R& a, const R& b, int n) {
  return std::memcmp(&a, &b, static_cast<std::size_t>(n) * 4) == 0;
}

}  // namespace

TEST(SavedState, SaveThenReloadRestoresTheAreasAndTheArrays) {
  vk::test::TempDir dir;
  dir.write_system_file();
  // The clock stands still, so the exact comparisons of elapsed time further down can hold.
  vk::set_clock([] { return vk::ClockTime{2026, 12, 14, 10, 0, 0}; });
  reset_for_run();
  mvinit(4000, 0);  // a small pool: the reload gets the default one

  // Each word gets a value that tells its record and place, from 1001 to 1060 here, so a shifted
  // or swapped area would not compare equal.
  for (int k = 1; k <= 60; ++k) words(one)[static_cast<std::size_t>(k - 1)] = 1000 + k;
  for (int k = 1; k <= 24; ++k) words(two)[static_cast<std::size_t>(k - 1)] = 2000 + k;
  for (int k = 0; k < 5; ++k) max.w[k] = 3000 + k;
  countr.print_list_count[1] = 7;
  onea.value[3] = 1.25;
  pltcor.plot_count = 2;
  pltcor.size[4] = 20.0;
  pltcor.plane_value[1] = -3.5;
  aenplt.arrow_size[2] = 2.5;
  pltid.arrows_on = 1;
  pltid.arrow_loadings[3] = 0x40000000;
  irstrt.restart_position = 42;
  set_text(title.text, "HEADING KEPT WITH ITS TRAILING BLANKS   ");
  set_text(unit.length, "MM");
  set_text(unit.force, "KNEWT");

  // A real takes two words of the pool, hence 2 * 500 for 500 values, while the 700 integers below
  // take one each.
  mvdefn(cn::node_x, 2 * 500, 0);
  for (int i = 1; i <= 500; ++i) vmput(0.5 * i, cn::node_x, 0, i);
  mvdefn(cn::node_index, 700, 0);
  for (int i = 1; i <= 700; ++i) mvput(i * 3, cn::node_index, 0, i);

  vk::engine::time.at(10) = ixscnd(0.0) - 30.0;  // the problem started 30 seconds ago
  usavf();
  // Taken after the save, so whatever usavf itself sets in these records is part of what the
  // reload must match.
  const Snapshot saved = take();
  EXPECT_EQ(vk::engine::time.at(1), 30.0);
  ASSERT_TRUE(std::filesystem::exists(dir.path() / "kind4" / "ZELK.PLT"));

  // A later run: every record starts afresh, then the state is reloaded.
  reset_for_run();
  urload();
  const Snapshot back = take();
  EXPECT_TRUE(same_words(back.one, saved.one, 60));
  EXPECT_TRUE(same_words(back.two, saved.two, 24));
  EXPECT_TRUE(same_words(back.max, saved.max, 5));
  EXPECT_TRUE(same_words(back.tape, saved.tape, 4));
  EXPECT_TRUE(same_words(back.countr, saved.countr, 4));
  EXPECT_TRUE(same_words(back.onea, saved.onea, 20));
  EXPECT_TRUE(same_words(back.pltcor, saved.pltcor, sizeof(Pltcor) / 4));
  // Literal values back up the comparison of snapshots, which would also pass if the save had
  // spoiled the records before the first one was taken.
  EXPECT_EQ(back.pltcor.size[4], 20.0);
  EXPECT_EQ(back.pltcor.plane_value[1], -3.5);
  EXPECT_EQ(aenplt.arrow_size[2], 2.5);
  EXPECT_EQ(pltid.arrows_on, 1);
  EXPECT_EQ(pltid.arrow_loadings[3], 0x40000000);
  EXPECT_EQ(std::string(back.title, 80), std::string(saved.title, 80));
  EXPECT_EQ(std::string(unit.length, 5), "MM   ");
  EXPECT_EQ(std::string(unit.force, 5), "KNEWT");
  EXPECT_EQ(back.position, 42);
  EXPECT_EQ(std::memcmp(back.codenames, saved.codenames, sizeof back.codenames), 0);
  EXPECT_EQ(std::string(title.text + 80, 18), "         Not Saved");
  EXPECT_EQ(mvpool.length, kPoolDefault);
  EXPECT_EQ(line.line_count, 4);
  EXPECT_EQ(vk::engine::time.at(10), ixscnd(0.0) - 30.0);  // the elapsed time goes on

  // Every array comes back with its contents on first use.
  for (int i : {1, 250, 500}) EXPECT_EQ(vmget(cn::node_x, 0, i), 0.5 * i);
  for (int i : {1, 700}) EXPECT_EQ(mvget(cn::node_index, 0, i), i * 3);

  vmretn();
  close_all_channels();
  vk::set_clock({});
}

// A state saved before the plot requests were kept whole has the words
// after the check word all 0: it reloads, with empty plot tables.  A
// change to those words in a state that keeps them is damage.
TEST(SavedState, PlotWordsOfAnEarlierBuildAndDamageToThem) {
  vk::test::TempDir dir;
  dir.write_system_file();
  const std::filesystem::path file = dir.path() / "kind4" / "ZELK.PLT";
  struct Case {
    const char* what;
    bool zero;  // the plot words zeroed (else one of them changed)
    bool reloads;
  } cases[] = {{"an earlier build's state", true, true}, {"a damaged plot word", false, false}};
  for (const Case& c : cases) {
    reset_for_run();
    mvinit(4000, 0);
    pltcor.plot_count = 3;
    pltcor.size[0] = 11.0;
    mvdefn(cn::node_index, 10, 0);
    usavf();
    // Read before the reset: the number of the record where the saved state starts, counted from
    // 1, so record 1 lies at byte 0.
    const int record = mvindx.w[2];
    {
      std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
      const long long at = static_cast<long long>(record - 1) * kPageBytes;
      std::vector<i32> w(kSavedStateWords);
      f.seekg(at);
      f.read(reinterpret_cast<char*>(w.data()), kSavedStateWords * 4);
      if (c.zero) {
        // k counts words from 1, so word 335 is w[334]; the other case changes w[340], which is
        // word 341 of the same stretch.
        for (int k = 335; k <= kSavedStateWords; ++k) w[static_cast<std::size_t>(k - 1)] = 0;
      } else {
        // Flipping the lowest bit changes the word whatever it held.
        w[340] ^= 1;
      }
      // The read moved the file position, so it is set back to overwrite the same words. The
      // stream closes at the end of this block, before urload opens the state.
      f.seekp(at);
      f.write(reinterpret_cast<const char*>(w.data()), kSavedStateWords * 4);
    }
    reset_for_run();
    bool stopped = false;
    try {
      urload();
    } catch (const EngineStop&) {
      stopped = true;
    }
    EXPECT_EQ(stopped, !c.reloads) << c.what;
    if (c.reloads) {
      EXPECT_EQ(pltcor.plot_count, 0) << c.what;
      EXPECT_EQ(pltcor.size[0], 0.0) << c.what;
    }
    vmretn();
    close_all_channels();
  }
}
