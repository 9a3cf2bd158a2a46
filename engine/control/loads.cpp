#include "engine/control/loads.hpp"

#include <cstring>

#include "engine/control/cards.hpp"
#include "engine/control/messages.hpp"
#include "engine/control/reader_words.hpp"
#include "engine/control/sections.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/streams.hpp"

namespace vk::engine {

namespace {

// Title records of a LOADING, COMBINATION or ENVELOPE card; the rest of the
// card is its title, not items.
void open_case(int code) {
  close_open_case();
  seg.open_case = code == kLoadingTitle ? case_loading : code == kCombinationTitle ? case_combination : case_envelope;
  if (one.job_status == 0) tw45a(code, pckqz.card_view());
  space1.temperature_change = 0;
  space1.body_forces = 0;
  pckqz1.column = 81;
}

bool next_word_is(const char* k4) {
  int type = 0, failed = 0;
  jgtpar(type, kind_word, failed);
  return failed == 0 && key(k4);
}

}  // namespace

void write_loading_record(const LoadingRecord& r) { tw45(r.w[0], r.w[1], &r.w[2], &r.w[4]); }

void write_loading_end() {
  write_loading_record(end_record(space1.body_forces, seg.tabulate_items, seg.w224_244[0],
                                  space1.temperature_change));
}

// Every case is closed by exactly one end record, written when the case
// closes.  It keys on the open case, not on the section state: the state of
// an envelope's data is shared with the node print list.
void close_open_case() {
  if (seg.open_case == case_none) return;
  seg.open_case = case_none;
  if (one.job_status == 0) write_loading_end();
}

void v3letc(int command) {
  switch (command) {
    case 1: {
      v0enda();
      seg.section_state = section_loading_opened;
      if (one.loading_count < 1 && seg.loading_number < 1) jerror(28);
      if (seg.loading_number < 0) seg.loading_number = 0;
      ++seg.loading_number;
      if (seg.loading_number > one.loading_count) jerror(34);
      open_case(kLoadingTitle);
      return;
    }
    case 2: {
      if (!next_word_is("FORC")) {
        jerror(11);
        return;
      }
      int type = 0, failed = 0;
      jgtpar(type, kind_word, failed);
      if (failed == 0 && key("INCL")) {
        space1.body_forces = 1;
      } else if (failed == 0 && key("EXCL")) {
        space1.body_forces = 0;
      } else {
        jerror(11);
      }
      return;
    }
    case 3:
    case 4: {
      seg.prescribed = command == 4 ? 1 : 0;
      if (command == 3) {
        int type = 0, failed = 0;
        jgtpar(type, kind_word, failed);
        if (failed == 0) jgtpar(type, kind_any, failed);
        if (failed == 0 && type == item_word) {
          int per = 0;
          v0pua(per, failed);
          if (failed == 0) one.nodal_per_unit_area = per;
        }
      }
      if (seg.section_state != section_nodal_loads) v0enda();
      seg.section_state = section_nodal_loads;
      if (mvpoin(cn::support_codes) != 0) mvdfre(cn::support_codes, 0, 0);
      if (mvpoin(cn::fixed_node_flags) != 0) mvdfre(cn::fixed_node_flags, 0, 0);
      return;
    }
    case 5: {
      if (!next_word_is("CHAN")) {
        jerror(11);
        return;
      }
      int type = 0, failed = 0;
      jgtpar(type, kind_number, failed);
      if (failed != 0) {
        jerror(11);
        return;
      }
      space1.temperature_change = pckqz1.number;
      return;
    }
    case 11:
    case 12:
      open_case(command == 11 ? kCombinationTitle : kEnvelopeTitle);
      return;
    default:
      return;
  }
}

void v3comb() {
  const bool envelope = seg.section_state == section_envelopes;
  const int code = envelope ? kEnvelopePairs : kCombinationPairs;
  int loading[4] = {};
  double factor[4] = {};
  int held = 0;
  for (;;) {
    const int n = pckqz1.integer;
    const bool restart = irstrt.restart_code != 0;
    const int lo = envelope ? -one.loading_count : 1;
    if (!restart && (n < lo || n > one.loading_count)) {
      jerror(10);
      return;
    }
    int type = 0, failed = 0;
    jgtpar(type, kind_number, failed);
    if (failed != 0) return;
    // Loading 0 (which an envelope accepts) names no loading.  It is not
    // held: a number 0 in a record ends its pairs, so the pairs after it
    // on the card would be lost without a word.
    if (n != 0) {
      loading[held] = n;
      factor[held] = pckqz1.number;
      ++held;
    }
    if (held == 4) {
      if (one.job_status == 0) write_loading_record(pairs_record(code, loading, factor));
      held = 0;
      for (int i = 0; i < 4; ++i) {
        loading[i] = 0;
        factor[i] = 0;
      }
    }
    jgtpar(type, kind_optional_integer, failed);
    if (failed != 0) return;
    if (type != item_number) {
      if (held > 0 && one.job_status == 0)
        write_loading_record(pairs_record(code, loading, factor));
      return;
    }
  }
}

void v3ccrd(int& result, const char* word4) {
  const Pckqz1 saved = pckqz1;
  char saved_word[20];
  std::memcpy(saved_word, pckqz.word, sizeof saved_word);
  result = 0;
  for (;;) {
    const int type = jpckup();
    if (type == item_end) break;
    if (type == item_word) {
      if (std::memcmp(pckqz.word, "$   ", 4) == 0) {
        if (result == 1) result = 0;
        break;
      }
      result = std::memcmp(pckqz.word, word4, 4) == 0 ? 1 : 2;
    } else if (type == item_bad_word || type == item_continuation) {
      result = 2;
    }
  }
  pckqz1 = saved;
  std::memcpy(pckqz.word, saved_word, sizeof saved_word);
}

void v3feoc(int& failed) {
  failed = 0;
  for (;;) {
    int type = 0, f = 0;
    jgtpar(type, kind_any, f);
    if (f != 0) {
      failed = 1;
      return;
    }
    if (type == item_end) return;
    if (space1.card_error_marked == 0) jerror(-13);
  }
}

void v3aaaa() {}

}  // namespace vk::engine
