#include "engine/control/supports.hpp"

#include <cstring>
#include <vector>

#include "engine/control/cards.hpp"
#include "engine/control/frame_geometry.hpp"
#include "engine/control/freedoms.hpp"
#include "engine/control/messages.hpp"
#include "engine/control/sections.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/services.hpp"
#include "engine/runtime/streams.hpp"

namespace vk::engine {

namespace {

// The clause read for the first node of a list, applied to the others.
struct Clause {
  double springs[6] = {};
  bool used[7] = {};
  double angles[3] = {};
  int code = 0;
  bool springs_given = false;
  bool inclined = false;
  double matrix[36] = {};
};
Clause clause;

const char* const kFixedWords[6] = {"XS  ", "YS  ", "ZS  ", "RXS ", "RYS ", "RZS "};
const char* const kSpringWords[6] = {"KX  ", "KY  ", "KZ  ", "KRX ", "KRY ", "KRZ "};

int lookup(const char* const* table) {
  for (int k = 0; k < 6; ++k)
    if (jcomp4(table[k]) == 1) return k + 1;
  return 0;
}

void set_code(int node, int code) {
  I32Span codes = pool_i32(cn::support_codes);
  putcha(&codes(1), node, code);
}

void set_fixed(int node) { mvput(1, cn::fixed_node_flags, 0, node); }

// The inclined-support record of the node: the code, a spare word, then the
// f by f matrix column by column.
void store_inclined(int node, int code) {
  const int f = one.dof_per_node;
  const int words = (f * f + 1) * 2;
  if (mvpoin(cn::node_axes) == 0) mvdef0(cn::node_axes, one.node_count, 0);
  std::vector<i32> buffer(static_cast<std::size_t>(words), 0);
  buffer[0] = code;
  std::memcpy(&buffer[2], clause.matrix, sizeof(double) * static_cast<std::size_t>(f * f));
  mvdfsd(cn::node_axes, node, buffer.data(), words);
}

void write_springs(int node) {
  tw33(node, clause.springs);
}

// Next item after a code: a word, or the end of the card (false).
bool next_word(bool& card_ended) {
  int type = 0, failed = 0;
  jgtpar(type, kind_optional_word, failed);
  card_ended = failed != 0 || type != item_word;
  return !card_ended;
}

}  // namespace

int node_support_code(int node) {
  I32Span codes = pool_i32(cn::support_codes, 0, false);
  return igtcha(&codes(1), node);
}

bool node_fully_fixed(int node) { return mvget(cn::fixed_node_flags, 0, node) == 1; }

void v1posc(int& position, bool used[7], int& failed, int k) {
  failed = 0;
  position = freedom_position(two.structure_code, k);
  if (position == 0) {
    jerror(57);
    failed = 1;
    return;
  }
  if (used[position]) {
    jerror(55);
    failed = 1;
    position = 0;
    return;
  }
  used[position] = true;
}

void v1sups(int node, int mode) {
  const int f = one.dof_per_node;
  if (mode != 0) {
    if (clause.springs_given) write_springs(node);
    if (clause.inclined && clause.code != 63) {
      store_inclined(node, clause.code);
    } else if (clause.code != 0) {
      set_code(node, node_support_code(node) | clause.code);
      if (clause.code == 63) set_fixed(node);
    }
    return;
  }

  clause = Clause{};
  bool card_ended = false;
  if (jcomp4("SUPP") == 1 || jcomp4("S   ") == 1) {
    clause.code = 63;
    set_code(node, 63);
    set_fixed(node);
    for (int& d : countr.direction_restrained) d = 1;
  } else {
    // Angles of an inclined support.
    for (;;) {
      int which = 0;
      if (jcomp4("TH1 ") == 1) which = 1;
      if (jcomp4("TH2 ") == 1) which = 2;
      if (jcomp4("TH3 ") == 1) which = 3;
      if (which == 0) break;
      int type = 0, failed = 0;
      jgtpar(type, kind_number, failed);
      if (failed != 0) return;
      clause.angles[which - 1] = pckqz1.number * kDegToRad;
      one.inclined_supports = 1;
      clause.inclined = true;
      jgtpar(type, kind_word, failed);
      if (failed != 0) return;
    }
    if (jcomp4("PER ") == 1) {
      int per = 0, failed = 0;
      v0pua(per, failed);
      if (failed != 0) return;
      one.per_unit_area = per;
      if (per != 0) one.per_unit_area_used = 1;
      if (!next_word(card_ended)) return;
    }
    for (int n = 1; n <= f; ++n) {
      int k = lookup(kFixedWords);
      const bool fixed = k != 0;
      if (!fixed) k = lookup(kSpringWords);
      if (k == 0) {
        jerror(9);
        if (!next_word(card_ended)) break;
        continue;
      }
      int position = 0, failed = 0;
      v1posc(position, clause.used, failed, k);
      if (k <= 3) countr.direction_restrained[k - 1] = 1;
      if (fixed) {
        if (failed == 0) clause.code |= support_bit(position);
      } else if (failed == 0) {
        int type = 0;
        jgtpar(type, kind_number, failed);
        if (failed != 0) {
          card_ended = true;
          break;
        }
        clause.springs[position - 1] = pckqz1.number;
        clause.springs_given = true;
      } else {
        // The spring's value is passed over with it.
        int type = 0;
        jgtpar(type, kind_any, failed);
        if (failed != 0 || type == item_end) {
          card_ended = true;
          break;
        }
        if (type == item_word) continue;
        if (!next_word(card_ended)) break;
        continue;
      }
      if (n < f && !next_word(card_ended)) break;
    }
    if (one.job_status != 0) return;
    if (clause.springs_given) write_springs(node);
    if (clause.code != 0) clause.code = complete_support_code(clause.code, f);
    if (clause.code == 63) {
      set_fixed(node);
      set_code(node, 63);
    } else if (clause.code != 0 || clause.springs_given) {
      if (clause.inclined) {
        v1tran(clause.angles, two.structure_code, one.member_type, f, clause.matrix);
        store_inclined(node, clause.code);
      } else {
        set_code(node, clause.code);
      }
    }
  }
  if (!card_ended) {
    int type = 0, failed = 0;
    jgtpar(type, kind_any, failed);
    if (failed == 0 && type != item_end) jerror(-13);
  }
}

void v1nsup() {
  int place = 0, count = 0;
  if (v0glst(1, place, one.node_count, count, cn::node_index, two.largest_node) != ListEnd::word_current) return;  // no list, or no conditions after it
  std::vector<int> list(static_cast<std::size_t>(count));
  for (int k = 1; k <= count; ++k) list[static_cast<std::size_t>(k - 1)] = mvget(cn::card_list, 0, k);
  for (int k = 0; k < count; ++k) {
    const int node = list[static_cast<std::size_t>(k)];
    if (node_fully_fixed(node) || node_support_code(node) != 0) {
      jerror(55);
      return;
    }
    if (k == 0) {
      v1sups(node, 0);
      if (one.job_status != 0) return;
    } else {
      v1sups(node, 1);
    }
  }
}

}  // namespace vk::engine
