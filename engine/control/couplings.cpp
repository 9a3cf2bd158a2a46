// Nodal couplings: COUPLE ties chosen freedoms of pairs of nodes together.
#include <vector>

#include "engine/control/cards.hpp"
#include "engine/control/freedoms.hpp"
#include "engine/control/messages.hpp"
#include "engine/control/reader_words.hpp"
#include "engine/control/readers.hpp"
#include "engine/control/sections.hpp"
#include "engine/runtime/channels.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"

namespace vk::engine {

void v7scou(int a, int b, int mask);

namespace {

constexpr i32 kNodeBits = (1 << 26) - 1;

// Freedom word: whether the current word is one, and the freedom mask bits
// it selects (bit 31 freedom 1 ... bit 26 freedom 6).  The mask is kept
// unsigned: freedom 1 is the sign bit of a 32-bit word, so a signed mask
// with a negative "no such word" mark would refuse X and ALL.
bool freedom_mask(unsigned& mask) {
  static const char* const words[6] = {"X   ", "Y   ", "Z   ", "RX  ", "RY  ", "RZ  "};
  mask = 0;
  if (key("ALL ")) {
    for (int j = 1; j <= 6; ++j) mask |= release_mask(j);
    return true;
  }
  for (int k = 1; k <= 6; ++k) {
    if (!key(words[k - 1])) continue;
    const int j = freedom_position(two.structure_code, k);
    if (j != 0) mask = release_mask(j);
    return true;
  }
  return false;
}

// One coupling card whose first item (a number) has been read.  The pairs
// are stored only when the card ends after its freedom words.
void coupling_card() {
  std::vector<int> nodes;
  for (;;) {
    // A pair: this number and the next.
    for (int k = 0; k < 2; ++k) {
      if (k == 1) {
        int type = 0, failed = 0;
        jgtpar(type, kind_integer, failed);
        if (failed != 0) return;
      } else if (jckint() == 0) {
        jerror(1);
        return;
      }
      int position = 1;
      v0cks1(position, cn::node_index, pckqz1.integer);
      if (position == 0) return;
      // A node tied to itself ties nothing, and the solver would find no
      // block between the two for the coupling: refused here, under its
      // card, rather than ending the run at the solution.
      if (k == 1 && incidence_list.node[0] == nodes.back()) {
        jerror(19);
        return;
      }
      nodes.push_back(incidence_list.node[0]);
    }
    int type = 0, failed = 0;
    jgtpar(type, kind_any, failed);
    if (failed != 0) return;
    if (type == item_number) continue;
    if (type != item_word) {
      // Pairs without a freedom word would couple nothing: refused, rather
      // than dropped without a word.
      jerror(5);
      return;
    }
    break;
  }
  unsigned mask = 0;
  for (;;) {
    unsigned m = 0;
    if (!freedom_mask(m)) {
      jerror(5);
      return;
    }
    mask |= m;
    int type = 0, failed = 0;
    jgtpar(type, kind_any, failed);
    if (failed != 0) return;
    if (type == item_end) break;
    if (type != item_word) {
      jerror(5);
      return;
    }
  }
  for (std::size_t i = 0; i + 1 < nodes.size(); i += 2) v7scou(nodes[i], nodes[i + 1], static_cast<int>(mask));
}

}  // namespace

void v7scou(int a, int b, int mask) {
  const int pair[2][2] = {{a, b}, {b, a}};
  for (const auto& np : pair) {
    const int n = np[0], p = np[1];
    if (mvscdf(cn::node_couplings, n) == 0) {
      mvdefn(cn::node_couplings, 3, n);
      for (int i = 1; i <= 3; ++i) mvput(0, cn::node_couplings, n, i);
    }
    const int len = mvlgt(cn::node_couplings, n);
    std::vector<i32> list(static_cast<std::size_t>(len));
    for (int i = 1; i <= len; ++i) list[static_cast<std::size_t>(i - 1)] = mvget(cn::node_couplings, n, i);
    int slot = 0;
    bool recorded = false;
    for (int i = 1; i <= len; ++i) {
      const i32 e = list[static_cast<std::size_t>(i - 1)];
      if (e != 0 && (e & kNodeBits) == p) recorded = true;
      if (e == 0 && slot == 0) slot = i;
    }
    if (recorded) continue;
    if (slot == 0) {
      mveras(cn::node_couplings, n);
      mvdefn(cn::node_couplings, len + 3, n);
      for (int i = 1; i <= len + 3; ++i)
        mvput(i <= len ? list[static_cast<std::size_t>(i - 1)] : 0, cn::node_couplings, n, i);
      slot = len + 1;
    }
    mvput(p | mask, cn::node_couplings, n, slot);
  }
}

void v7coup() {
  jcline(2);
  listing_line(std::string(15, ' ') + "***** NOTE THAT COUPLED NODES MUST NOT BE " +
               "SUPPORTS OR DIRECTLY LINKED *****");
  listing_line("");
  if (mvpoin(cn::card_list) != 0) mvdefn(cn::card_list, 0, 0);
  if (mvpoin(cn::node_couplings) == 0) mvdef0(cn::node_couplings, one.node_count, 0);
  for (;;) {
    jnwcrd();
    space1.card_error_marked = 0;
    int type = 0, failed = 0;
    jgtpar(type, kind_any, failed);
    if (failed != 0) {
      jerror(5);
      continue;
    }
    if (type == item_end) continue;
    if (type == item_word) break;
    if (type == item_number) coupling_card();
  }
  mvrele(cn::node_couplings, 0);
  if (mvpoin(cn::card_list) != 0) mvrele(cn::card_list, 0);
}

}  // namespace vk::engine
