#include "engine/control/structure.hpp"

#include <string_view>

#include "engine/control/cards.hpp"
#include "engine/control/messages.hpp"
#include "engine/runtime/channels.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/saved_state.hpp"
#include "engine/runtime/services.hpp"
#include "engine/runtime/stop.hpp"

namespace vk::engine {
namespace {

// First words, then the second words after PLANE, then the words that
// complete PLATE, THREE and SPACE.
constexpr std::string_view kFirst[] = {"PLAN", "PLAT", "THRE", "SPAC", "SHEL"};
constexpr std::string_view kPlane[] = {"STRE", "STRA", "TRUS", "FRAM", "GRID"};

struct Kind {
  bool member;  // a member structure (else an element structure)
  int type;
  int dof;
  int dimension;
};

void set_kind(const Kind& k) {
  if (k.member) {
    one.member_type = k.type;
  } else {
    one.element_type = k.type;
  }
  one.dof_per_node = k.dof;
  one.dimension = k.dimension;
}

// The pairs that may stand together on one card.
bool allowed_pair(int member, int element) {
  return ((element == 1 || element == 2) && member == 1) || (element == 3 && member == 3) ||
         (element == 4 && member == 4) || (element == 5 && member == 5);
}

void clear_types() {
  one.member_type = 0;
  one.element_type = 0;
  one.dimension = 0;
}

}  // namespace

void v8type() {
  int type = 0, failed = 0;
  jgtpar(type, kind_word, failed);
  if (failed) {
    clear_types();
    return;
  }
  for (;;) {
    const int first = jcompa(kFirst, 1, 5);
    if (first == 0) {
      jerror(12);
      clear_types();
      return;
    }
    Kind k{};
    bool category_set = false;
    if (first == 5) {  // SHELL
      k = {false, 4, 6, 3};
      category_set = one.element_type != 0;
    } else {
      jgtpar(type, kind_word, failed);
      if (failed) return;  // the card reader has reported it; nothing changes
      bool ok = true;
      switch (first) {
        case 1:
          switch (jcompa(kPlane, 1, 5)) {
            case 1: k = {false, 1, 2, 2}; break;
            case 2: k = {false, 2, 2, 2}; break;
            case 3: k = {true, 1, 2, 2}; break;
            case 4: k = {true, 2, 3, 2}; break;
            case 5: k = {true, 3, 3, 2}; break;
            default: ok = false;
          }
          break;
        case 2:
          ok = jcomp4("BEND");
          k = {false, 3, 3, 2};
          break;
        case 3:
          ok = jcomp4("DIME");
          k = {false, 5, 3, 3};
          break;
        default:  // SPACE
          if (jcomp4("TRUS")) {
            k = {true, 5, 3, 3};
          } else if (jcomp4("FRAM")) {
            k = {true, 4, 6, 3};
          } else {
            ok = false;
          }
      }
      if (!ok) {
        jerror(12);
        clear_types();
        return;
      }
      category_set = k.member ? one.member_type != 0 : one.element_type != 0;
    }
    if (category_set) {
      jerror(16);
      clear_types();
      return;
    }
    set_kind(k);

    jgtpar(type, kind_optional_word, failed);
    if (failed) return;  // a number: message 5 from the card reader, types kept
    if (type == item_end) break;
    if (one.member_type != 0 && one.element_type != 0) {
      jerror(13);
      clear_types();
      return;
    }
  }
  if (one.member_type != 0 && one.element_type != 0 && !allowed_pair(one.member_type, one.element_type)) {
    jerror(30);
    clear_types();
    return;
  }
  seg.section_given[0] = 1;
  const int d = one.dof_per_node;
  two.end_vector_length = 2 * d;
  two.block_words = d * d;
  two.member_matrix_words = 4 * d * d;
  two.submatrix_words = d * d + 1;
  two.structure_code = one.member_type != 0 ? one.member_type : (one.element_type == 2 ? 1 : one.element_type);
}

void v8aaaa() {
  if (one.problem_open) jerror(71);
  if (!intcom.interactive() && one.messages_on) v8mess();
  v8endr();
}

void v8endr() {
  qvsta2();
  channel(19).close();
  channel(ch_deck).close();
  if (one.node_count == 0) {
    remark("NODE = 0, POSSIBLY NULL INPUT FILE");
    remark("JOB ABORTED");
    qvendx();
    interact();
    engine_stop("NODE = 0, POSSIBLY NULL INPUT FILE", 1010);
  }
  if (one.job_status != 0) {
    if (iparam("SAVPLT", 6) != 0 || iparam("SAVOUT", 6) != 0) {
      remark("ERROR ENCOUNTERED, ZELK.PLT NOT SAVED");
      remark("JOB ABORTED");
      vmretn();
      qvendx();
      interact();
      engine_stop("ERROR ENCOUNTERED, ZELK.PLT NOT SAVED", 1011);
    }
    return;
  }
  if (end_of_input_saved()) usavf();
}

bool end_of_input_saved() { return one.node_count != 0 && one.job_status == 0 && irstrt.restart_code != 0; }

void v8altr() {}
void v8stfn() {}
void v8stif() {}
void v8mess() {}

}  // namespace vk::engine
