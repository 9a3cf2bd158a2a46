#include "engine/control/valid.hpp"

#include <cstring>
#include <string_view>

#include "engine/control/cards.hpp"
#include "engine/control/listing_controls.hpp"
#include "engine/control/messages.hpp"
#include "engine/control/readers.hpp"
#include "engine/control/sections.hpp"
#include "engine/control/structure.hpp"
#include "engine/runtime/channels.hpp"
#include "engine/runtime/params.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/saved_state.hpp"
#include "engine/runtime/services.hpp"
#include "engine/runtime/stop.hpp"
#include "engine/runtime/streams.hpp"

namespace vk::engine {
namespace {

// ---- data cards ------------------------------------------------------------

// The array a section's data cards are numbered against; 0 for none.  A
// data card whose numbers cannot exist yet is refused (message 17) rather
// than handed to a reader that would read an undefined array.
int section_map(int state) {
  switch (state) {
    case section_nodes: case section_nodal_loads: case section_supports: return cn::node_index;
    case section_element_incidences: case section_element_loads: case section_element_properties:
      return cn::element_index;
    case section_member_incidences: case section_releases: case section_member_loads:
    case section_member_distortions: case section_member_properties:
      return cn::member_index;
    default: return 0;
  }
}

void data_control(int&) { jerror(20); }
void data_nodes(int&) { v1ndat(); }
void data_element_incidences(int&) {
  int mode = 0;
  v2edat(mode);
}
void data_member_incidences(int&) {
  int mode = 0;
  v4mdat(mode);
}
void data_state5(int&) { v8stif(); }
void data_releases(int&) { v3mrel(); }
void data_nodal_loads(int&) {
  if (seg.section_given[1] == 1) v3nlod();
}
void data_element_loads(int&) { v3elod(); }
void data_member_loads(int&) { v3mlod(0); }
void data_member_distortions(int&) { v3mlod(1); }
void data_supports(int&) { v1nsup(); }
void data_element_properties(int&) { v2eprp(); }
void data_member_properties(int&) { v4mprp(); }
void data_combinations(int&) {
  if (jckint()) {
    v3comb();
  } else {
    jerror(1);
  }
}
// A print list takes no data cards of its own.
void data_print_list(int&) { jerror(20); }

using DataReader = void (*)(int& loading_flag);

// The dispatch table by section state (SectionState).
constexpr DataReader kDataReaders[] = {
    data_control,             // 0
    data_control,             // 1 control commands
    data_nodes,               // 2 node coordinates
    data_element_incidences,  // 3
    data_member_incidences,   // 4
    data_state5,              // 5 (no section)
    data_releases,            // 6
    data_nodal_loads,         // 7
    data_element_loads,       // 8
    data_member_loads,        // 9
    data_member_distortions,  // 10
    data_supports,            // 11
    data_element_properties,  // 12
    data_member_properties,   // 13
    data_combinations,        // 14 combinations
    data_combinations,        // 15 envelopes
    data_print_list,          // 16 member print list
    data_print_list,          // 17 element print list
};
static_assert(std::size(kDataReaders) == section_element_print_list + 1);

// ---- commands --------------------------------------------------------------

constexpr std::string_view kCommands[] = {"LOAD", "BODY", "NODA", "PRES", "TEMP", "MODI", "CHAN",
                                          "ADD ", "COMB", "ENVE", "PRIN", "NUMB", "STIF", "TYPE",
                                          "TABU", "NODE", "ELEM", "MEMB", "PLOT", "SAVE", "SORT",
                                          "FINI", "SOLV", "UNIT", "$   ", "*   "};
constexpr std::string_view kCommands2[] = {"MESS", "COUP", "SUMM", "CART", "CYLI", "SPHE",
                                           "SECT", "ARRO", "ECHO", "INPU", "JOB "};

// The unit factors of the last UNITS command of the program run: a problem
// without UNITS keeps them.

void units_command() {
  set_text(unit.length, "");
  set_text(unit.force, "");
  for (;;) {
    int type = 0, failed = 0;
    jgtpar(type, kind_any, failed);
    if (failed) return;
    if (type == item_end) {
      vunits();
      return;
    }
    const bool length = jcomp4("LENG"), force = jcomp4("FORC");
    if (type != item_word || !(length || force)) {
      jerror(-5);
      return;
    }
    jgtpar(type, kind_any, failed);
    if (failed) return;
    if (type != item_word) {
      jerror(-5);
      return;
    }
    set_text(length ? unit.length : unit.force, pckqz.word_view().substr(0, 5));
  }
}

void save_command() {
  int type = 0, failed = 0;
  jgtpar(type, kind_word, failed);
  if (failed) return;
  if (jcomp4("DATA")) {
    one.save_code += 1;
  } else if (jcomp4("SOLU")) {
    one.save_code += 10;
  } else if (jcomp4("OUTP")) {
    one.save_code += 100;
  } else if (jcomp4("ENVE")) {
    aenplt.env_file = 0;
  } else {
    jerror(5);
  }
}

void plot_command() {
  int type = 0, failed = 0;
  jgtpar(type, kind_word, failed);
  if (failed) return;
  // The node, element and member tables leave memory while the plot
  // request is read, and come back afterwards.
  const int arrays[] = {cn::node_x, cn::node_y, cn::node_z, cn::element_index, cn::member_index};
  bool existed[5];
  for (int k = 0; k < 5; ++k) {
    existed[k] = mvpoin(arrays[k]) != 0;
    if (existed[k]) mvrele(arrays[k], 0);
  }
  v6aaaa();
  for (int k = 0; k < 5; ++k)
    if (existed[k] && mvpoin(arrays[k]) != 0) mvdefn(arrays[k], 0, 0);
}

void supports_command() {
  v0enda();
  seg.section_state = section_supports;
  if (seg.section_given[1] != 1) {
    jerror(12);
    return;
  }
  if (mvpoin(cn::support_codes) != 0) mvdefn(cn::support_codes, 0, 0);
  if (mvpoin(cn::fixed_node_flags) != 0) mvdefn(cn::fixed_node_flags, 0, 0);
}

void combination_command(bool envelope) {
  if (!envelope) ++one.summary_combination_count;
  v0enda();
  seg.section_state = envelope ? section_envelopes : section_combinations;
  if (seg.loading_number == 0) {
    jerror(12);
    return;
  }
  v3letc(envelope ? 12 : 11);
}

// What the card loop does after a command.
enum class Next { card, same_card, redispatch, heading, new_problem, finished };

Next command(int first, int second) {
  int flag = 0;
  switch (first) {
    case 1: case 2: case 3: case 4: case 5:
      v3letc(first);
      return Next::card;
    case 6: case 7: case 8:
      v8altr();
      return Next::card;
    case 9: case 10:
      combination_command(first == 10);
      return Next::card;
    case 11: {
      int type = 0, failed = 0;
      jgtpar(type, kind_word, failed);
      if (!failed) v7prtz();
      return Next::card;
    }
    case 12:
      v1numb();
      return Next::card;
    case 13:
      v8stfn();
      return Next::card;
    case 14:
      v0enda();
      v8type();
      if (seg.section_state != section_control) jerror(12);
      return Next::card;
    case 15: {
      int scratch = 0;
      v7sumv(seg.tabulate_items, scratch);
      return Next::card;
    }
    case 16:
      vnode(flag);
      return flag ? Next::heading : Next::card;
    case 17:
      velmnt(flag);
      return flag ? Next::heading : Next::card;
    case 18:
      vmmbr(flag);
      return flag ? Next::heading : Next::card;
    case 19:
      plot_command();
      return Next::card;
    case 20:
      save_command();
      return Next::card;
    case 21:
      one.sort_results = 1;
      return Next::card;
    case 22:
      one.problem_open = 0;
      if (irstrt.restart_code == 0) {
        v5aaaa();
      } else {
        tup45();
        trw45();
      }
      return Next::finished;
    case 23:
      one.solve_card = 1;
      return Next::same_card;
    case 24:
      units_command();
      return Next::card;
    default:
      break;
  }
  switch (second) {
    case 1:
      one.messages_on = 0;
      return Next::card;
    case 2:
      if (seg.section_given[1] != 1) {  // couplings join nodes that must exist
        jerror(12);
        return Next::card;
      }
      v7coup();
      return Next::redispatch;
    case 3:
      v7sumv(one.summary_items, one.summary_loadings);
      return Next::card;
    case 4: case 5: case 6:
      seg1a.coordinate_system = second - 3;
      v1cord();
      return Next::card;
    case 7:
      vsectn();
      return Next::card;
    case 8:
      v7arro();
      return Next::card;
    case 9:
      v7echo();
      return Next::card;
    case 10:
      v7inpu();
      return Next::card;
    case 11:
      std::memcpy(title.text + 80, pckqz.card, 80);
      return Next::card;
    default:
      break;
  }
  if (jcomp4("READ")) {
    vread(seg.section_state);
    return Next::card;
  }
  if (jcomp4("SUPP")) {
    supports_command();
    return Next::card;
  }
  jerror(9);
  return Next::card;
}

void heading_banner(std::string_view text) {
  listing_line(text);
  listing_line("");
}

}  // namespace

void vunits() {
  const std::string_view l(unit.length, 5), f(unit.force, 5);
  if (l[0] == 'M' && l[1] != 'I' && l[1] != 'M') {
    unit1.length_factor = 1.0;
  } else if (l.substr(0, 2) == "MI" || l.substr(0, 2) == "MM") {
    unit1.length_factor = static_cast<double>(0.001f);
  } else {
    unit1.length_factor = 0.0;
  }
  unit1.force_factor = f[0] == 'K' ? 1000.0 : 1.0;
}

void vdata(int& loading_flag) {
  const int state = seg.section_state;
  if (state == section_loading_opened) {
    if (loading_flag != seg.loading_number) {
      jerror(61);
      loading_flag = seg.loading_number;
    }
    return;
  }
  if (state >= section_node_print_list && state <= section_element_print_list && seg.print_list_state == state) {
    jerror(20);
    return;
  }
  const int map = section_map(state);
  if (map != 0 && mvpoin(map) == 0) {
    jerror(17);
    return;
  }
  if (state < 0) {
    jerror(20);
    return;
  }
  if (state >= static_cast<int>(std::size(kDataReaders))) {
    jerror(20);
    return;
  }
  kDataReaders[state](loading_flag);
}

void vhead(int& problem_open, int& section_state, int& continue_flag) {
  continue_flag = 0;
  for (;;) {
    jnwcd1();
    space1.card_error_marked = 0;
    // Only a HEADING, RESTART or NEW card ends the search; any other card
    // is echoed first, so that a message about its first item follows it.
    const ScanItem first = scan_item(pckqz.card_view(), pckqz1.card_length, pckqz1.column);
    const std::string_view key = first.word.view().substr(0, 4);
    const bool heading_like =
        first.type == item_word && (key == "HEAD" || key == "REST" || key == "NEW ");
    if (!heading_like) jprcrd();
    int type = 0, failed = 0;
    jgtpar(type, kind_any, failed);
    const bool word = heading_like && !failed && type == item_word;
    if (word && jcomp4("HEAD")) {
      if (problem_open == 1) jerror(23);
      irstrt.restart_code = 0;
      return;
    }
    if (word && jcomp4("REST")) {
      heading_banner("0 THIS IS A RESTART RUN");
      irstrt.restart_code = 1;
      return;
    }
    if (word && jcomp4("NEW ")) {
      heading_banner("0 THIS IS A RUN PROCESSING SAVED OUTPUT");
      urload();
      trt45();
      jnwcrd();
      jgtpar(type, kind_word, failed);
      const int choice = failed ? 0 : jcomp4("COMB") ? 1 : jcomp4("ENVE") ? 2 : 0;
      if (choice == 0) {
        if (!failed) jerror(9);
        qvendx();
        interact();
        engine_stop("ILLEGAL PARAMETER");
      }
      space1.temperature_change = 0.0;
      space1.body_forces = 0;
      one.summary_items = 0;
      seg.tabulate_items = -1;
      one.tabulate_current = -1;
      one.summary_combination_count = 1;
      one.summary_loadings = 2;
      mveras(cn::result_blocks, 0);
      section_state = choice == 1 ? section_combinations : section_envelopes;
      seg.section_state = section_state;
      irstrt.restart_code = 99;
      continue_flag = 1;
      return;
    }
    if (problem_open == 0) {
      jerror(21);
      jerror(22);
      problem_open = 1;
    }
  }
}

void valid() {
  one.problem_open = 0;
  space1.card_error_marked = 0;
  pckqz1.line_number = 0;
  int loading_flag = 0;
  line.line_count = 0;
  reset_for_validation();
  one.page_length = 99;
  jstdel(';');

  enum class Step { heading, new_problem, cards } step = Step::heading;
  for (;;) {
    if (step == Step::heading) {
      int section_state = 0, continue_flag = 0;
      vhead(one.problem_open, section_state, continue_flag);
      if (continue_flag == 1) {
        v3letc(section_state == section_combinations ? 11 : 12);
        step = Step::cards;
      } else if (irstrt.restart_code != 0) {
        return;
      } else {
        step = Step::new_problem;
      }
    }
    if (step == Step::new_problem) {
      v7init();
      one.problem_open = 1;
      v7lupd();
      jprcrd();
      step = Step::cards;
    }

    // The card loop.
    jnwcrd();
    space1.card_error_marked = 0;
    int type = 0, failed = 0;
    jgtpar(type, kind_any, failed);
    for (bool more = true; more;) {
      more = false;
      if (failed || type == item_end) break;
      if (type != item_word) {
        vdata(loading_flag);
        break;
      }
      if (jcomp4("HEAD")) {
        if (one.problem_open == 1) jerror(23);
        step = Step::new_problem;
        break;
      }
      const Next next = command(jcompa(kCommands, 1, 24), jcompa(kCommands2, 1, 11));
      switch (next) {
        case Next::card:
          break;
        case Next::same_card:
          jgtpar(type, kind_any, failed);
          more = true;
          break;
        case Next::redispatch:
          type = item_word;
          failed = 0;
          more = true;
          break;
        case Next::heading:
          step = Step::heading;
          break;
        case Next::new_problem:
          step = Step::new_problem;
          break;
        case Next::finished:
          return;
      }
    }
  }
}

// ---- NUMBER ----------------------------------------------------------------

void v1numb() {
  if (seg.section_state != section_control) jerror(12);
  v0enda();
  seg.section_state = section_control;
  constexpr std::string_view kNouns[] = {"NODE", "ELEM", "MEMB", "LOAD", "MODE"};
  int type = 0, failed = 0;
  do {
    jgtpar(type, kind_word, failed);
    if (failed) return;
  } while (jcomp4("OF  "));
  const int noun = jcompa(kNouns, 1, 5);
  if (noun == 0) {
    jerror(12);
    return;
  }
  if (noun == 5) return;
  jgtpar(type, kind_integer, failed);
  if (failed) return;
  const int n = pckqz1.integer;

  // A count is never negative: below zero it is refused like one above
  // its limit, before anything is sized from it.
  if (n < 0) {
    jerror(10);
    return;
  }
  if (noun == 4) {
    one.loading_count = n;
    const int f = seg.section_given[0] == 1 ? one.dof_per_node : 0;
    const long long weighted = f > 0 ? (static_cast<long long>(n) * f + 5) / 6 : n;
    if (weighted > 500) {
      jerror(59);
      return;
    }
    aenblk.total_cases = 0;
    jgtpar(type, kind_optional_word, failed);
    if (failed || type == item_end) return;
    if (!jcomp4("TOTA")) {
      jerror(11);
      return;
    }
    jgtpar(type, kind_word, failed);
    if (failed) return;
    jgtpar(type, kind_integer, failed);
    if (failed) return;
    if (pckqz1.integer < 0) {
      jerror(10);
      return;
    }
    aenblk.total_cases = pckqz1.integer;
    return;
  }

  // Every array sized by the count must fit the pool's length field; a
  // larger count is refused and leaves the count unset.
  if (n > count_limit(noun)) {
    jerror(10);
    return;
  }
  i32& count = noun == 1 ? one.node_count : noun == 2 ? one.element_count : one.member_count;
  i32& largest = noun == 1 ? two.largest_node : noun == 2 ? two.largest_element : two.largest_member;
  count = n;
  largest = n + 500 > kLargestLimit ? kLargestLimit : n + 500;
  jgtpar(type, kind_optional_word, failed);
  if (!failed && type == item_word) {
    if (jcomp4("LARG")) {
      jgtpar(type, kind_word, failed);
      if (!failed) jgtpar(type, kind_integer, failed);
      if (!failed) {
        const int m = pckqz1.integer;
        if (m < 0 || m > kLargestLimit) {
          jerror(10);
        } else {
          largest = m > n ? m : n;
        }
      }
    } else {
      jerror(11);
    }
  }
  if ((noun == 2 && one.element_type == 0) || (noun == 3 && one.member_type == 0)) jerror(29);
}

}  // namespace vk::engine
