// ELEMENT LOADS data cards: a uniform pressure, or pressures varying from
// node to node, on a list of elements, in global or local directions; one
// element-load record per listed element.
#include <cstring>
#include <vector>

#include "engine/control/cards.hpp"
#include "engine/control/loads.hpp"
#include "engine/control/messages.hpp"
#include "engine/control/reader_words.hpp"
#include "engine/control/readers.hpp"
#include "engine/control/sections.hpp"
#include "engine/runtime/loading_records.hpp"
#include "engine/runtime/number_maps.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"

namespace vk::engine {

namespace {

// The direction words an element structure type allows: U and V in its
// plane, X across it; 0 when the word is none of them or not allowed.
int load_direction(int element_type) {
  const int word = key("U   ") ? 1 : key("V   ") ? 2 : key("X   ") ? 3 : 0;
  switch (element_type) {
    case 1: case 2: return word == 1 || word == 2 ? word : 0;
    case 3: return word == 3 ? word : 0;
    case 4: case 5: return word;
    default: return 0;
  }
}

// The node count and internal node numbers of an element's row.
int element_nodes(int element, int nodes[20]) {
  const int length = two.element_row_length;
  std::vector<double> row(static_cast<std::size_t>(length));
  RowTable{cn::element_rows, length, one.element_count}.read(element, row.data());
  auto slot = [&](int s) {
    i32 w;
    std::memcpy(&w, &row[static_cast<std::size_t>(s - 1)], sizeof w);
    return w;
  };
  const int k = slot(2);
  for (int q = 0; q < k && q < 20; ++q) nodes[q] = slot(11 + q * (one.dimension + 1));
  return k;
}

bool next_word(int& failed) {
  int type = 0;
  jgtpar(type, kind_word, failed);
  return failed == 0;
}

}  // namespace

void v3elod() {
  double pressure[4] = {};
  int place = 0, count = 0, failed = 0;
  if (v0glst(1, place, one.element_count, count, cn::element_index, two.largest_element) != ListEnd::word_current)
    return;
  std::vector<int> elements(static_cast<std::size_t>(count));
  for (int k = 1; k <= count; ++k) elements[static_cast<std::size_t>(k - 1)] = mvget(cn::card_list, 0, k);

  int axes = igblk.element_default_axes;
  if (key("GLOB") || key("G   ") || key("LOCA") || key("L   ")) {
    axes = key("GLOB") || key("G   ") ? 1 : 2;
    if (!next_word(failed)) return;
  }
  const int direction = load_direction(one.element_type);
  if (direction == 0) {
    jerror(11);
    return;
  }
  if (!next_word(failed)) return;
  int variation = 0;
  if (key("UNIF") || key("U   ")) {
    variation = 1;
    int type = 0;
    jgtpar(type, kind_number, failed);
    if (failed != 0) return;
    pressure[0] = pckqz1.number;
  } else if (key("VARY") || key("V   ")) {
    variation = 2;
    if (one.element_type == 5) {
      jerror(35);
      return;
    }
    if (one.job_status != 0) return;
    // The record holds four pressures: an element of more nodes cannot
    // take a varying pressure.
    for (const int e : elements) {
      int unused[20];
      if (element_nodes(e, unused) > 4) {
        jerror(35);
        return;
      }
    }
    int nodes[20] = {};
    const int k = element_nodes(elements.front(), nodes);
    for (int i = 0; i < k; ++i) {
      int type = 0;
      jgtpar(type, kind_integer, failed);
      if (failed != 0) return;
      const int external = pckqz1.integer;
      int position = 1;
      v0cks1(position, cn::node_index, external);
      if (position == 0) return;
      const int internal = incidence_list.node[0];
      int q = 0;
      while (q < k && nodes[q] != internal) ++q;
      if (q == k) {
        jerror(11);
        return;
      }
      jgtpar(type, kind_number, failed);
      if (failed != 0) return;
      pressure[q] = pckqz1.number;
    }
  } else {
    jerror(11);
    return;
  }
  v3feoc(failed);
  if (failed != 0 || one.job_status != 0) return;
  for (const int e : elements) {
    LoadingRecord r;
    r.set_word(1, kElementLoad);
    r.set_word(2, e);
    r.set_word(3, axes);
    r.set_word(4, igblk.element_default_axes);
    r.set_word(5, direction);
    r.set_word(7, variation);
    for (int q = 0; q < 4; ++q) r.set_real(9 + 2 * q, pressure[q]);
    write_loading_record(r);
  }
}

}  // namespace vk::engine
