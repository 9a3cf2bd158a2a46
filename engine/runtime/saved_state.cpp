#include "engine/runtime/saved_state.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/channels.hpp"
#include "engine/runtime/params.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/pool_internal.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/services.hpp"
#include "engine/runtime/stop.hpp"

namespace vk::engine {
namespace {

// Characters of a text as 4-character words.
void pack_text(const char* text, int chars, i32* out) {
  for (int k = 0; k < chars / 4; ++k) std::memcpy(&out[k], text + 4 * k, 4);
}
void unpack_text(const i32* in, int chars, char* text) {
  for (int k = 0; k < chars / 4; ++k) std::memcpy(text + 4 * k, &in[k], 4);
}

// A 5-character unit word: characters 1-4 in one word, the fifth
// (blank-padded) in the next.
void pack_unit(const char* u, i32* out) {
  std::memcpy(&out[0], u, 4);
  char last[4] = {u[4], ' ', ' ', ' '};
  std::memcpy(&out[1], last, 4);
}
void unpack_unit(const i32* in, char* u) {
  std::memcpy(u, &in[0], 4);
  char last[4];
  std::memcpy(last, &in[1], 4);
  u[4] = last[0];
}

// Words 330-333 of the record carry this mark and word 334 a check word
// over words 1-333, so that a reload knows the record for a saved state of
// this program, whole, before any of it reaches the engine's areas.
constexpr int kMarkAt = 330;
constexpr std::string_view kMark = "ZELK SAVED STATE";
constexpr int kCheckAt = 334;

std::uint32_t check_word(const i32* rec) {
  std::uint32_t h = 2166136261u;  // FNV-1a over the bytes of the words before it
  const auto* b = reinterpret_cast<const unsigned char*>(rec);
  for (std::size_t k = 0; k < 4u * (kCheckAt - 1); ++k) h = (h ^ b[k]) * 16777619u;
  return h;
}

void seal(i32* rec) {
  std::memcpy(&rec[kMarkAt - 1], kMark.data(), kMark.size());
  rec[kCheckAt - 1] = static_cast<i32>(check_word(rec));
}

bool sealed(const i32* rec) {
  return std::memcmp(&rec[kMarkAt - 1], kMark.data(), kMark.size()) == 0 &&
         static_cast<std::uint32_t>(rec[kCheckAt - 1]) == check_word(rec);
}

// The plot requests take the words after the check word: the rest of the
// plot table (its sizes and plane values) and the arrow sizes, with a
// check word of their own in the record's last word, over every word
// before it.  A state saved before they were kept has these words all 0.
constexpr int kPlotAt = kCheckAt + 1;        // words 335-354: pltcor words 21-40
constexpr int kPlotWords = sizeof(Pltcor) / 4 - 20;
constexpr int kArrowAt = kPlotAt + kPlotWords;  // words 355-364: the arrow sizes
constexpr int kArrowWords = sizeof(aenplt.arrow_size) / 4;
constexpr int kPltidAt = kArrowAt + kArrowWords;  // words 365-376: pltid
constexpr int kPltidWords = sizeof(Pltid) / 4;
constexpr int kPlotCheckAt = kSavedStateWords;  // word 380
static_assert(kPltidAt + kPltidWords <= kPlotCheckAt);

std::uint32_t plot_check_word(const i32* rec) {
  std::uint32_t h = 2166136261u;
  const auto* b = reinterpret_cast<const unsigned char*>(rec);
  for (std::size_t k = 0; k < 4u * (kPlotCheckAt - 1); ++k) h = (h ^ b[k]) * 16777619u;
  return h;
}

// 1: the plot words are whole; 0: an earlier build's state without them;
// -1: damaged.
int plot_words_state(const i32* rec) {
  if (static_cast<std::uint32_t>(rec[kPlotCheckAt - 1]) == plot_check_word(rec)) return 1;
  for (int w = kPlotAt; w <= kPlotCheckAt; ++w)
    if (rec[w - 1] != 0) return -1;
  return 0;
}

// A reload that cannot go on: the reason on the listing, then the stop of
// a failed paging-file read.
[[noreturn]] void refuse(std::string_view reason) {
  listing_line("0 " + std::string(reason));
  paging_error(5);
}

// A restored codename table may hold only arrays that are paged out (the
// save leaves the dynamic area empty), and so may the secondaries of its
// pointer arrays: an array "in memory" would send the pool to an address
// that holds nothing of it.
bool table_pageable(const i32* table) {
  flush_paging();  // the records are read from the file itself
  EngineFile& f = channel(ch_paging);
  for (int h = 1; h < kCodenameWords; h += 2) {
    const auto cw = static_cast<std::uint32_t>(table[h - 1]);
    if (cw == 0) continue;
    const int status = control_status(cw);
    if (status == kStatusInMemory) return false;
    if (status != kStatusPagedOut || !control_is_pointer(cw)) continue;
    const auto cw2 = static_cast<std::uint32_t>(table[h]);
    const int length = control_length(cw, cw2);
    const int first = control_record(cw, cw2);
    std::vector<i32> copy(static_cast<std::size_t>(length));
    for (int at = 0; at < length; at += kPageWords) {
      const int n = std::min(kPageWords, length - at);
      if (!f.read_record(first + at / kPageWords, kPageBytes, copy.data() + at, static_cast<std::size_t>(n)))
        return false;
    }
    for (int k = 0; k + 1 < length; k += 2)
      if (copy[static_cast<std::size_t>(k)] != 0 &&
          control_status(static_cast<std::uint32_t>(copy[static_cast<std::size_t>(k)])) == kStatusInMemory)
        return false;
  }
  return true;
}

}  // namespace

void usavf2(int direction, i32* area, i32* record, int position, int n) {
  if (direction == 1) {
    std::memcpy(record + position - 1, area, static_cast<std::size_t>(n) * 4);
  } else {
    std::memcpy(area, record + position - 1, static_cast<std::size_t>(n) * 4);
  }
}

void usavf1(int direction) {
  i32 rec[kPageWords] = {};
  i32 text[20];
  i32 units[4];
  if (direction == 1) {
    pack_text(title.text, 80, text);
    pack_unit(unit.length, &units[0]);
    pack_unit(unit.force, &units[2]);
  } else {
    mvindx.w[4] = 0;  // the save error count
    mvecs.mark_bits = 0;
    if (mvindx.w[2] == 0) refuse("ZELK.PLT HOLDS NO SAVED ENGINE STATE");
    const char* const damaged = "ZELK.PLT IS DAMAGED OR WAS NOT SAVED BY THIS PROGRAM";
    if (mvindx.w[2] < 2 || mvindx.w[2] >= mvcont.next_record) refuse(damaged);
    vmread(rec, kSavedStateWords, mvindx.w[2]);
    if (!sealed(rec) || plot_words_state(rec) < 0 || !table_pageable(&rec[90])) refuse(damaged);
  }
  usavf2(direction, &irstrt.restart_position, rec, 1, 1);
  usavf2(direction, words(one).data(), rec, 2, 60);
  usavf2(direction, words(two).data(), rec, 62, 24);
  usavf2(direction, words(max).data(), rec, 86, 5);
  usavf2(direction, &mvpool.word[1], rec, 91, 140);
  usavf2(direction, words(tape).data(), rec, 231, 4);
  usavf2(direction, text, rec, 235, 20);
  usavf2(direction, units, rec, 255, 4);
  usavf2(direction, words(time).data(), rec, 259, 18);
  usavf2(direction, words(pltcor).data(), rec, 277, 20);
  usavf2(direction, words(countr).data(), rec, 297, 4);
  usavf2(direction, &mvcont.reads, rec, 301, 5);
  usavf2(direction, &mvindx.w[4], rec, 306, 1);
  // The ten values of onea and, in words 328-329, the reaction threshold
  // of PRINT REACTIONS, so that a run on the saved state prints its
  // reactions as the run that saved it did.
  usavf2(direction, words(onea).data(), rec, 308, 22);
  if (direction == 1 || plot_words_state(rec) == 1) {
    usavf2(direction, words(pltcor).data() + 20, rec, kPlotAt, kPlotWords);
    usavf2(direction, reinterpret_cast<i32*>(aenplt.arrow_size), rec, kArrowAt, kArrowWords);
    usavf2(direction, words(pltid).data(), rec, kPltidAt, kPltidWords);
  } else {
    pltcor = Pltcor{};  // an earlier build's state: its plot tables are not whole
    pltid = Pltid{};
  }
  if (direction == 1) {
    seal(rec);
    rec[kPlotCheckAt - 1] = static_cast<i32>(plot_check_word(rec));
    int first = 0;
    vmwrit(rec, kSavedStateWords, first);
    mvindx.w[2] = first;
  } else {
    unpack_unit(&units[0], unit.length);
    unpack_unit(&units[2], unit.force);
    unpack_text(text, 80, title.text);
  }
}

void usavf() {
  remark("*** SAVING ZELK.PLT");
  qvsta2();
  time.at(1) = ixscnd(time.at(10));
  urarry(0);
  mvreor();
  mvindx.w[4] = mvecs.save_errors;
  usavf1(1);
  remark("*** ALL COMMON BLOCKS SAVED");
  vmclos();
}

void urload() {
  mvinit(0, 1);
  usavf1(2);
  line.line_count = 3;
  std::memset(title.text + 80, ' ', 80);
  std::memcpy(title.text + 80, "         Not Saved", 18);
  v7lupd();
  remark("*** ALL COMMON BLOCKS RELOADED");
  time.at(10) = ixscnd(time.at(1));
  line.line_count = 4;
}

}  // namespace vk::engine
