#include "engine/control/releases.hpp"

#include <vector>

#include "engine/control/cards.hpp"
#include "engine/control/freedoms.hpp"
#include "engine/control/messages.hpp"
#include "engine/control/reader_words.hpp"
#include "engine/control/sections.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"

namespace vk::engine {

namespace {

// Next word, or false at the end of the card (or a failed item).
bool next_word(bool& ended, bool& failed_out) {
  int type = 0, failed = 0;
  jgtpar(type, kind_optional_word, failed);
  failed_out = failed != 0;
  ended = failed_out || type != item_word;
  return !ended;
}

}  // namespace

void v3mrel() {
  ++space1.items_defined;
  const int type_m = one.member_type;
  if (type_m != 2 && type_m != 3 && type_m != 4) {
    jerror(41);
    return;
  }
  const int f = one.dof_per_node;
  // The member numbers as written: they are mapped one by one below.
  int place = 0, count = 0;
  if (v0glst(3, place, one.member_count, count, cn::member_index, two.largest_member) != ListEnd::word_current) return;
  std::vector<int> list(static_cast<std::size_t>(count));
  for (int k = 1; k <= count; ++k) list[static_cast<std::size_t>(k - 1)] = mvget(cn::card_list, 0, k);

  unsigned code = 0;
  bool axial = false, torsion = false;
  bool ended = false, bad = false;
  if (!key("STAR") && !key("S   ") && !key("END ") && !key("E   ")) {
    jerror(5);
    return;
  }
  while (!ended) {
    // An end-group: START or END, then kind-groups.
    const bool at_end = key("END ") || key("E   ");
    if (!next_word(ended, bad)) {
      if (!bad) jerror(5);
      return;
    }
    bool end_group = false;
    while (!ended && !end_group) {
      int kind = 0;
      if (key("FORC") || key("F   ")) kind = 1;
      if (key("MOME") || key("M   ")) kind = 2;
      if (kind == 0) {
        jerror(5);
        return;
      }
      if (!next_word(ended, bad) || direction_word() == 0) {
        if (!bad) jerror(5);
        return;
      }
      while (!ended) {
        const int d = direction_word();
        if (d == 0) break;
        const int p = member_direction_position(type_m, kind, d);
        if (p == 0) {
          jerror(41);
          return;
        }
        if (d == 1) {
          bool& once = kind == 1 ? axial : torsion;
          if (once) {
            jerror(41);
            return;
          }
          once = true;
        }
        code |= release_mask(at_end ? f + p : p);
        if (!next_word(ended, bad) && bad) return;
      }
      if (ended) break;
      if (key("STAR") || key("S   ") || key("END ") || key("E   ")) end_group = true;
    }
  }

  for (int k = 0; k < count; ++k) {
    const int external = list[static_cast<std::size_t>(k)];
    int position = 1;
    v0cks1(position, cn::member_index, external);
    if (position == 0) return;
    const int member = incidence_list.node[0];
    const unsigned word = static_cast<unsigned>(mvget(cn::member_releases, 0, member));
    // The member-loads flag of a load read before shares the word; only
    // release bits mean the member has releases already.
    if (release_bits(word) != 0) {
      jerror(41);
      return;
    }
    mvput(static_cast<i32>(word | code), cn::member_releases, 0, member);
  }
}

}  // namespace vk::engine
