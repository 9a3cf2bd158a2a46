#include "engine/control/listing_controls.hpp"

#include <string_view>

#include "engine/control/cards.hpp"
#include "engine/control/messages.hpp"
#include "engine/control/sections.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/services.hpp"
#include "engine/runtime/streams.hpp"

namespace vk::engine {

void v7init() {
  mvinit(ccparm.pool_words, 0);
  reset_for_problem(pckqz.card_view());
  trt33();
  trt45();
}

void v7aaaa() {}

namespace {

void print_decimals() {
  constexpr std::string_view kQuantities[] = {"LENG", "FORC", "MOME", "ROTA", "STRE", "STRA"};
  int type = 0, failed = 0;
  for (;;) {
    jgtpar(type, kind_optional_word, failed);
    if (failed || type == item_end) return;
    if (jcomp4("PLAC")) continue;
    const int q = jcompa(kQuantities, 1, 6);
    if (q == 0) {
      jerror(5);
      return;
    }
    jgtpar(type, kind_integer, failed);
    if (failed) return;
    one.print_decimals[q - 1] = pckqz1.integer > 9 ? 9 : pckqz1.integer;
  }
}

// PRINT NODES, MEMBERS, ELEMENTS: the list goes straight into the print
// list array of the current count.
void print_list(int which) {
  struct Target {
    int map, list, state;
    i32* count;
    i32* largest;
  };
  const Target t[3] = {
      {cn::node_index, cn::node_print_list, section_node_print_list, &one.node_count, &two.largest_node},
      {cn::member_index, cn::member_print_list, section_member_print_list, &one.member_count, &two.largest_member},
      {cn::element_index, cn::element_print_list, section_element_print_list, &one.element_count, &two.largest_element},
  };
  const Target& g = t[which];
  if (mvpoin(g.map) == 0 || *g.count < 1) {
    jerror(17);
    return;
  }
  mvdefn(g.list, *g.count, 0);
  mvdefn(g.map, 0, 0);
  v0enda();
  seg.section_state = g.state;
  seg.print_list_state = g.state;
  int count = 0;
  if (jgtlst(0, g.list, *g.count, count, g.map, *g.largest) != ListEnd::failed) countr.print_list_count[which] = count;
}

}  // namespace

void v7prtz() {
  constexpr std::string_view kForms[] = {"DECI", "REAC", "DATA", "PLOT", "NODE", "MEMB", "ELEM", "PAGE"};
  int type = 0, failed = 0;
  switch (jcompa(kForms, 1, 8)) {
    case 1:
      print_decimals();
      return;
    case 2:
      jgtpar(type, kind_word, failed);
      if (failed) return;
      jgtpar(type, kind_number, failed);
      if (failed) return;
      onea.reaction_threshold = pckqz1.number;
      return;
    case 3:
      stor(&one.print_options, 1, 1, 1);
      return;
    case 4:
      stor(&one.print_options, 2, 1, 1);
      return;
    case 5:
      print_list(0);
      return;
    case 6:
      print_list(1);
      return;
    case 7:
      print_list(2);
      return;
    case 8:
      jgtpar(type, kind_word, failed);
      if (failed) return;
      if (jcomp4("LIMI")) {
        jgtpar(type, kind_integer, failed);
        if (failed) return;
        one.page_length = pckqz1.integer < 20 ? 20 : pckqz1.integer;
      } else {
        stor(&one.print_options, 3, 1, 1);
        one.page_eject_off = 1;
      }
      return;
    default:
      jerror(5);
  }
}

void v7sumv(int& items, int& loadings) {
  items = 0;
  loadings = 0;
  int value = 7;
  int type = 0, failed = 0;
  jgtpar(type, kind_word, failed);
  while (!failed && type != item_end) {
    int field = 0;
    bool reread = false;
    if (jcomp4("ALL ")) {
      items = -1;
      jgtpar(type, kind_optional_word, failed);
      if (failed || type == item_end) return;
      if (jcomp4("BUT ")) {
        value = 0;
      } else {
        reread = true;  // taken as LOAD or COMB below
      }
    } else if (jcomp4("DISP")) {
      field = 1;
    } else if (jcomp4("REAC")) {
      field = 4;
    } else if (jcomp4("ELEM") || jcomp4("MEMB")) {
      const bool element = jcomp4("ELEM");
      jgtpar(type, kind_optional_word, failed);
      if (failed) return;
      if (type == item_word && element && jcomp4("STRE")) {
        field = 2;
      } else if (type == item_word && element && jcomp4("STRA")) {
        field = 3;
      } else if (type == item_word && !element && jcomp4("FORC")) {
        field = 5;
      } else {
        jerror(5);
        return;
      }
    } else if (jcomp4("NONE")) {
      return;
    } else {
      reread = true;
    }
    if (reread) {
      if (jcomp4("LOAD")) {
        loadings |= 1;
      } else if (jcomp4("COMB")) {
        loadings += 2;
      } else {
        jerror(5);
        return;
      }
    }
    if (field != 0) stor(&items, field, 3, value);
    jgtpar(type, kind_optional_word, failed);
  }
}

namespace {

// The two words that must follow ECHO or INPUT; message 5 otherwise.
bool two_words(std::string_view first, std::string_view second) {
  int type = 0, failed = 0;
  for (std::string_view key : {first, second}) {
    jgtpar(type, kind_word, failed);
    if (failed) return false;
    if (!jcomp4(key)) {
      jerror(5);
      return false;
    }
  }
  return true;
}

}  // namespace

void v7echo() {
  if (two_words("LOAD", "OFF ")) aenplt.load_echo = 0;
}

void v7inpu() {
  if (two_words("DATA", "SUPP")) aenplt.input_echo = 0;
}

}  // namespace vk::engine
