#include "engine/control/member_loads.hpp"

#include <cmath>
#include <vector>

#include "base/fortran.hpp"
#include "engine/control/cards.hpp"
#include "engine/control/freedoms.hpp"
#include "engine/control/loads.hpp"
#include "engine/control/member_load_rules.hpp"
#include "engine/control/members.hpp"
#include "engine/control/messages.hpp"
#include "engine/control/reader_words.hpp"
#include "engine/control/sections.hpp"
#include "engine/runtime/channels.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"

namespace vk::engine {

namespace {

// The members of the card, as internal numbers.
bool read_members(std::vector<int>& list) {
  int place = 0, count = 0;
  if (v0glst(1, place, one.member_count, count, cn::member_index, two.largest_member) != ListEnd::word_current) return false;
  list.resize(static_cast<std::size_t>(count));
  for (int k = 1; k <= count; ++k) list[static_cast<std::size_t>(k - 1)] = mvget(cn::card_list, 0, k);
  return true;
}

// Bit value 1 of the member's release word: it carries member loads.
void flag_loaded(int member) {
  if (mvpoin(cn::member_releases) == 0) v0sarr(0, one.member_count, cn::member_releases);
  const i32 w = mvget(cn::member_releases, 0, member);
  mvput(w | static_cast<i32>(kMemberLoadsFlag), cn::member_releases, 0, member);
}

void span_line(double span, int which, double value) {
  jcline(1);
  if (aenplt.input_echo == 0) return;
  listing_line(fio::Line{}
                   .X(10)
                   .A("SPAN = ")
                   .E(span, 10, 4)
                   .A(";  ")
                   .A(which == 1 ? "LA" : "LB")
                   .A(" = ")
                   .E(value, 10, 4)
                   .s);
}

// Shapes of the shape clause: 1 concentrated, 2 uniform, 3 trapezoidal,
// 4 body force.
int shape_word() {
  if (key("CONC") || key("C   ")) return 1;
  if (key("UNIF") || key("U   ")) return 2;
  if (key("TRAP") || key("T   ")) return 3;
  if (key("BODY")) return 4;
  return 0;
}

// The values of a shape clause into slots 0 W, 1 WB, 2 LA, 3 LB.  Returns
// false when the card is abandoned.
bool read_values(int shape, double slot[4], bool& lb_given) {
  static const int kSlots[3][4] = {{0, 2, -1, -1}, {0, 2, 3, -1}, {0, 1, 2, 3}};
  static const char* const kNames[3][4] = {
      {"P   ", "L   ", "", ""}, {"W   ", "LA  ", "LB  ", ""}, {"WA  ", "WB  ", "LA  ", "LB  "}};
  const int max = shape == 1 ? 2 : shape == 2 ? 3 : 4;
  const int required = shape == 2 ? 1 : 2;
  int read = 0, plain = 0;
  bool all_named = true;
  while (read < max) {
    int type = 0, failed = 0;
    jgtpar(type, kind_any, failed);
    if (failed != 0) return false;
    int target = -1;
    if (type == item_number) {
      all_named = false;
      target = plain++;
    } else if (type == item_word) {
      for (int i = 0; i < max; ++i)
        if (key(kNames[shape - 1][i])) target = i;
      if (target < 0 || !all_named) {
        jerror(5);
        return false;
      }
      jgtpar(type, kind_number, failed);
      if (failed != 0) return false;
    } else if (type == item_end) {
      if (read < required) {
        jerror(5);
        return false;
      }
      return true;
    } else {
      jerror(5);
      return false;
    }
    if (target >= max) {
      jerror(5);
      return false;
    }
    const int s = kSlots[shape - 1][target];
    slot[s] = pckqz1.number;
    if (s == 3) lb_given = true;
    ++read;
  }
  int failed = 0;
  v3feoc(failed);
  return failed == 0;
}

void member_loads_card() {
  // The card's lists keep their room from card to card (a deck has
  // hundreds of member load cards); each is filled afresh below.
  static std::vector<int> members;
  static std::vector<StoredMemberRow> rows;
  static std::vector<double> lengths;
  if (!read_members(members)) return;
  int load_kind = 0;
  if (key("FORC") || key("F   ")) load_kind = 1;
  if (key("MOME") || key("M   ")) load_kind = 2;
  if (load_kind == 0) {
    jerror(5);
    return;
  }
  int type = 0, failed = 0;
  jgtpar(type, kind_word, failed);
  if (failed != 0) return;
  const int direction = direction_word();
  if (direction == 0) {
    jerror(5);
    return;
  }
  if (member_direction_position(one.member_type, load_kind, direction) == 0) {
    jerror(35);
    return;
  }
  jgtpar(type, kind_word, failed);
  if (failed != 0) return;
  const int shape = shape_word();
  if (shape == 0) {
    jerror(5);
    return;
  }
  double slot[4] = {0, 0, 0, -999.0};
  bool lb_given = false;
  double body = 0;
  if (shape == 4) {
    jgtpar(type, kind_number, failed);
    if (failed != 0) return;
    body = pckqz1.number;
    v3feoc(failed);
    if (failed != 0) return;
  } else if (!read_values(shape, slot, lb_given)) {
    return;
  }
  if (one.job_status != 0) return;

  const int n = static_cast<int>(members.size());
  rows.clear();
  lengths.clear();
  for (int m : members) {
    rows.push_back(read_member_row(m));
    lengths.push_back(rows.back().length());
  }
  double chain = 0;
  const bool chained = shape == 3 && n > 1;
  // A load per projected length runs along the members' projections laid
  // end to end, its LA and LB being distances across the load: the chain is
  // laid out on the projected lengths, and each member's share is turned
  // into distances along the member below.
  if (chained && igblk.load_axes < 0) {
    for (int k = 0; k < n; ++k) {
      StoredMemberRow& row = rows[static_cast<std::size_t>(k)];
      lengths[static_cast<std::size_t>(k)] *= projection_factor(
          row.coord(1, 2) - row.coord(1, 1), row.coord(2, 2) - row.coord(2, 1), direction);
    }
  }
  if (chained) {
    chain = chain_length(lengths.data(), n, slot[2], lb_given ? slot[3] : -999.0);
    if (chain <= 0) {
      jerror(64);
      span_line(lengths[static_cast<std::size_t>(n - 1)], 1, slot[2]);
      return;
    }
  }
  for (int k = 0; k < n; ++k) {
    StoredMemberRow& row = rows[static_cast<std::size_t>(k)];
    MemberLoad load;
    load.member = members[static_cast<std::size_t>(k)];
    load.global = std::abs(igblk.load_axes) == 1;
    load.kind = load_kind;
    load.direction = direction;
    load.shape = shape == 4 ? 2 : shape;
    load.w = slot[0];
    load.wb = slot[1];
    load.la = slot[2];
    load.lb = shape == 1 ? 0.0 : slot[3];
    bool has_lb = shape != 1 && lb_given;
    if (chained) {
      const ChainPart p = chain_part(lengths.data(), n, k, slot[0], slot[1], slot[2], chain);
      load.w = p.w;
      load.wb = p.wb;
      load.la = p.la;
      load.lb = p.lb;
      has_lb = true;
    }
    if (igblk.load_axes < 0) {
      const double f = projection_factor(row.coord(1, 2) - row.coord(1, 1),
                                         row.coord(2, 2) - row.coord(2, 1), direction);
      // A member whose projection is a point carries none of a projected
      // load; its positions along the member cannot be found from the
      // projected ones.
      if (f == 0 && shape != 4) {
        // A chain that starts beyond such a first member starts outside it.
        if (chained && k == 0 && load.la > 0) {
          jerror(64);
          span_line(0.0, 1, load.la);
          return;
        }
        continue;
      }
      // An intensity per projected length becomes one per member length; a
      // point load is a force whatever the member's slope, so only its
      // distance is turned.
      if (shape != 1) {
        load.w *= f;
        load.wb *= f;
      }
      load.la = f != 0 ? load.la / f : 0.0;
      if (has_lb) load.lb = f != 0 ? load.lb / f : 0.0;
    }
    if (shape == 4) {
      load.w = body * row.section(1, 1);
      load.wb = 0;
      if (row.form() == 2) {
        load.shape = 3;
        load.wb = body * row.section(2, 1);
      }
      load.la = 0;
      load.lb = -999.0;
      has_lb = false;
    }
    int which = 0;
    double value = 0;
    const int msg = check_span(row.length(), load.la, load.lb, has_lb, which, value);
    if (msg != 0) {
      jerror(msg);
      if (msg == 64) span_line(row.length(), which, value);
      return;
    }
    write_loading_record(load.record());
    flag_loaded(load.member);
  }
}

void distortions_card() {
  std::vector<int> members;
  if (!read_members(members)) return;
  double values[7] = {};
  double pressure = 0;
  bool ended = false;
  while (!ended) {
    int kind = 0;
    if (key("DIST") || key("D   ")) kind = 1;
    if (key("ROTA") || key("R   ")) kind = 2;
    if (kind == 0) break;
    int type = 0, failed = 0;
    jgtpar(type, kind_word, failed);
    if (failed != 0) return;
    for (;;) {
      const int d = direction_word();
      if (d == 0) break;
      const int p = member_direction_position(one.member_type, kind, d);
      if (p == 0) {
        jerror(42);
        return;
      }
      jgtpar(type, kind_number, failed);
      if (failed != 0) return;
      values[p - 1] = pckqz1.number;
      jgtpar(type, kind_optional_word, failed);
      if (failed != 0) return;
      if (type != item_word) {
        ended = true;
        break;
      }
    }
  }
  if (!ended) {
    if (!key("INTE")) {
      jerror(5);
      return;
    }
    int type = 0, failed = 0;
    jgtpar(type, kind_word, failed);
    if (failed != 0) return;
    jgtpar(type, kind_number, failed);
    if (failed != 0) return;
    pressure = pckqz1.number;
    if (pressure == 0) return;
  }
  const bool global = igblk.distortion_axes == 1;
  for (int m : members) {
    if (pressure != 0) {
      StoredMemberRow row = read_member_row(m);
      const double nu = 0.5 * row.e() / row.g() - 1;
      const bool tapered = row.form() == 2;
      const double d = tapered ? -(row.section(1, 2) + row.section(2, 2)) / 2 : -row.section(1, 2);
      const double t = tapered ? -(row.section(1, 3) + row.section(2, 3)) / 2 : -row.section(1, 3);
      values[0] = -(nu * pressure * d * row.length()) / (2 * t * row.e());
    }
    write_loading_record(distortion_record(m, global, values));
    flag_loaded(m);
  }
  if (pressure != 0) v3plod(pressure, members.data(), static_cast<int>(members.size()));
}

}  // namespace

void v3mlod(int kind) {
  if (kind == 0) {
    member_loads_card();
  } else {
    distortions_card();
  }
}

void v3plod(double pressure, const int* members, int count) {
  for (int k = 0; k < count; ++k) {
    StoredMemberRow row = read_member_row(members[k]);
    const bool tapered = row.form() == 2;
    const double d = tapered ? -(row.section(1, 2) + row.section(2, 2)) / 2 : -row.section(1, 2);
    const double force = pressure * 0.7853981852531433 * d * d;
    double cosines[3];
    for (int c = 1; c <= 3; ++c) cosines[c - 1] = (row.coord(c, 2) - row.coord(c, 1)) / row.length();
    double at_start[6] = {}, at_end[6] = {};
    for (int c = 0; c < 3; ++c) {
      at_start[c] = -force * cosines[c];
      at_end[c] = force * cosines[c];
    }
    write_loading_record(nodal_record(row.start_node(), 0, at_start));
    write_loading_record(nodal_record(row.end_node(), 0, at_end));
  }
}

}  // namespace vk::engine
