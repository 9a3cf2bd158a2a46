#include "engine/control/members.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/fortran.hpp"
#include "engine/control/cards.hpp"
#include "engine/control/data_file.hpp"
#include "engine/control/frame_geometry.hpp"
#include "engine/control/messages.hpp"
#include "engine/control/nodes.hpp"
#include "engine/control/reader_words.hpp"
#include "engine/control/section_library.hpp"
#include "engine/control/section_shapes.hpp"
#include "engine/control/sections.hpp"
#include "engine/runtime/channels.hpp"
#include "engine/runtime/pool.hpp"

namespace vk::engine {

namespace {

MemberClauses& mc() { return prop.clauses; }
// Values in force shared with the element readers and the SECTION command:
// temperature, E, U and T; the two section sets; the eccentricities.
double& clause_temp() { return space1.properties_in_force[0]; }
double& clause_e() { return space1.properties_in_force[1]; }
double& clause_u() { return space1.properties_in_force[2]; }
double* start_set() { return space1.section_sets[0]; }
double* end_set() { return space1.section_sets[1]; }
double* eccentricities() { return space1.eccentricities; }

// The eccentricity axis flag: LOCAL (+1) until a GLOBAL clause, then as
// last given, also in later problems of the run.
i32& eccentricity_axes() { return one.kept[0]; }

// The 32-bit zero-length limit, widened.
constexpr double kZeroLength = static_cast<double>(1.0e-6f);

// A node of the member at position `pos` of the incidence list: range and
// definition checks (messages 10 and 2), its internal number.
bool check_node_number(int n, int pos, int& internal) {
  int p = pos;
  v0ckst(p, cn::node_index, n);
  if (p == 0) return false;
  internal = incidence_list.node[p - 1];
  return true;
}

// The member being read: its end nodes and their coordinates.
struct Incidence {
  int member = 0;    // internal number
  int external = 0;  // number on the card
  int start = 0, end = 0;          // internal end nodes
  double xs[3] = {}, xe[3] = {};   // their coordinates
  double length = 0;
  bool storable = true;
};

// What a clause reader made of the card: its clause read (go on with the
// next word), not its clause word, the card ended (store what there is),
// the word of the next clause already current, or the card abandoned.
enum class Clause { read, not_mine, card_ended, next_current, failed };

double* current_set() { return space1.current_end == 2 ? end_set() : start_set(); }

// A value that a member may not carry: reported, and the card abandoned.
bool value_ok(int kind, double v) {
  // kind 1 a section value, 2 E, 3 U
  bool bad = !std::isfinite(v);
  if (kind == 1) bad = bad || v < 0;
  if (kind == 2) bad = bad || v == 0;
  if (kind == 3) bad = bad || std::fabs(v) == 1.0;
  if (bad) jerror(19);
  return !bad;
}

// Reads the number after a clause word: read, card_ended (warning 5) or
// failed.
Clause clause_number(double& v) {
  int type = 0, failed = 0;
  jgtpar(type, kind_optional_number, failed);
  if (failed != 0) return Clause::failed;
  if (type != item_number) {
    jerror(-5);
    return Clause::card_ended;
  }
  v = pckqz1.number;
  return Clause::read;
}

// v4pipe: DIA x or T x: read, not_mine, or failed (the value missing or
// not one a section may carry).
Clause v4pipe_clause() {
  const bool dia = key("DIA ");
  if (!dia && !key("T   ")) return Clause::not_mine;
  double v = 0;
  if (clause_number(v) != Clause::read) return Clause::failed;
  if (!value_ok(1, v)) return Clause::failed;
  (dia ? mc().pipe_dia : mc().pipe_wall) = v;
  if (mc().pipe_dia != 0 && mc().pipe_wall != 0) {
    const SectionSet p = pipe_section(mc().pipe_dia, mc().pipe_wall);
    double* set = current_set();
    const auto vals = p.values();
    for (int i = 0; i < 6; ++i) set[i] = vals[static_cast<std::size_t>(i)];
  }
  return Clause::read;
}

SectionSet start_section() {
  SectionSet s;
  for (int i = 1; i <= 6; ++i) s.at(i) = start_set()[i - 1];
  return s;
}

// v4setv: a standard shape with its dimension pairs: read, not_mine or
// failed.
Clause v4setv_clause() {
  const ShapeKind shape = shape_of_word(pckqz.word);
  if (shape == ShapeKind::none) return Clause::not_mine;
  ShapeDims d;
  for (int n = 0; n < shape_pair_count(shape); ++n) {
    int type = 0, failed = 0;
    jgtpar(type, kind_word, failed);
    if (failed != 0) return Clause::failed;
    double* slot = nullptr;
    const bool has_wt = shape == ShapeKind::tee || shape == ShapeKind::i;
    const bool has_d = shape != ShapeKind::tplate && shape != ShapeKind::bplate;
    const bool has_t = shape != ShapeKind::rect;
    if (key("T   ") && has_t) slot = &d.t;
    if (key("B   ")) slot = &d.b;
    if (key("D   ") && has_d) slot = &d.d;
    if (key("WT  ") && has_wt) slot = &d.wt;
    if (slot == nullptr) {
      jerror(9);
      return Clause::failed;
    }
    jgtpar(type, kind_number, failed);
    if (failed != 0) return Clause::failed;
    if (!(pckqz1.number > 0) || !std::isfinite(pckqz1.number)) {
      jerror(9);
      return Clause::failed;
    }
    *slot = pckqz1.number;
  }
  SectionSet s = start_section();
  if (!v4cscv(shape, d, s, mc().centroid, mc().depth)) {
    jerror(9);  // a degenerate section: no finite constants
    return Clause::failed;
  }
  for (int i = 1; i <= 6; ++i) start_set()[i - 1] = s.at(i);
  return Clause::read;
}

// The FROM clause of a three-dimensional member, worked out for it.
bool beta_from_point(const Incidence& in) {
  if (one.dimension != 3 || beta.from_kind == 0) return true;
  double b = 0;
  const int msg = v4bang({in.xs[0], in.xs[1], in.xs[2]}, {in.xe[0], in.xe[1], in.xe[2]},
                         {beta.point[0], beta.point[1], beta.point[2]}, beta.alpha, b);
  if (msg != 0) {
    jerror(msg);
    return false;
  }
  mc().beta_angle = b * kDegToRad;
  return true;
}

// v4beta: read (go on with the next word), card_ended, next_current or
// failed.  A FROM clause in three dimensions is
// worked out at once for the member of the card (whose ends are known
// unless the card already failed on them).
Clause v4beta_clause(const Incidence& in) {
  beta.member = in.member;
  int type = 0, failed = 0;
  jgtpar(type, kind_any, failed);
  if (failed != 0) return Clause::failed;
  if (type == item_number) {
    mc().beta_angle = pckqz1.number * kDegToRad;
    beta.from_kind = 0;
    return Clause::read;
  }
  if (type != item_word || !key("FROM")) {
    jerror(9);
    return Clause::failed;
  }
  jgtpar(type, kind_word, failed);
  if (failed != 0) return Clause::failed;
  if (key("NODE")) {
    jgtpar(type, kind_integer, failed);
    if (failed != 0) return Clause::failed;
    const int n = pckqz1.integer;
    int internal = 0;
    if (!check_node_number(n, 3, internal)) return Clause::failed;
    node_coordinates(internal, beta.point);
    beta.from_kind = 1;
    beta.from_node = n;
  } else if (key("POIN")) {
    for (int i = 0; i < 3; ++i) {
      jgtpar(type, kind_number, failed);
      if (failed != 0) return Clause::failed;
      beta.point[i] = pckqz1.number;
    }
    beta.from_kind = 2;
  } else {
    jerror(9);
    return Clause::failed;
  }
  beta.alpha = 0;
  jgtpar(type, kind_any, failed);
  if (failed != 0) return Clause::failed;
  Clause result = Clause::card_ended;
  if (type == item_word) {
    if (key("ALPH")) {
      jgtpar(type, kind_number, failed);
      if (failed != 0) return Clause::failed;
      beta.alpha = pckqz1.number;
      result = Clause::read;
    } else {
      result = Clause::next_current;
    }
  } else if (type != item_end) {
    jerror(9);
    return Clause::failed;
  }
  mc().beta_angle = 0;
  if (in.storable && !beta_from_point(in)) return Clause::failed;
  return result;
}

void v4cbta(const Incidence& in) {
  if (one.dimension != 3 || in.member == beta.member) return;
  if (beta.from_kind == 0) {
    jerror(45);
    return;
  }
  beta_from_point(in);
}

// Member m's row of `member_body_forces`: d values per member, as the
// load phase reads them: BFX, BFY, BFZ by position, zeros past them.
void write_body_forces(int m) {
  const int d = one.dof_per_node;
  double row[6] = {};
  for (int i = 0; i < std::min(d, 3); ++i) row[i] = space1.body_forces_in_force[i];
  RowTable{cn::member_body_forces, d, one.member_count}.write(m, row);
}

// Body forces of the members: created for all members at the first clause.
// `body_force_vector` holds d values per node.
void body_force_clause(int k) {
  if (space1.card_error_marked == 0) {
    if (mvpoin(cn::body_force_vector) == 0)
      mvdefn(cn::body_force_vector, 2 * one.dof_per_node * one.node_count, 0);
    if (mvpoin(cn::member_body_forces) == 0) {
      RowTable{cn::member_body_forces, one.dof_per_node, one.member_count}.define();
      for (int m = 1; m <= one.member_count; ++m) write_body_forces(m);
    }
  }
  double v = 0;
  if (clause_number(v) != Clause::read) return;
  const int type = one.member_type;
  if ((k == 3 && (type == 1 || type == 2)) || (k != 3 && type == 3)) {
    jerror(52);
    return;
  }
  space1.body_forces_in_force[type == 3 ? 0 : k - 1] = v;
}

}  // namespace

StoredMemberRow read_member_row(int member) {
  StoredMemberRow r;
  RowTable{cn::member_rows, StoredMemberRow::kSlots, one.member_count}.read(member, r.slot);
  return r;
}

void write_member_row(int member, const StoredMemberRow& row) {
  RowTable{cn::member_rows, StoredMemberRow::kSlots, one.member_count}.write(member, row.slot);
}

namespace {

// The member's number, end nodes, their coordinates and its length.
void set_incidence(StoredMemberRow& row, const Incidence& in) {
  row.set_int(1, in.member);
  row.set_int(2, in.start);
  row.set_int(3, in.end);
  for (int c = 1; c <= 3; ++c) {
    row.coord(c, 1) = in.xs[c - 1];
    row.coord(c, 2) = in.xe[c - 1];
  }
  row.length() = in.length;
}

// Fill the row from the clause values and write it (job status 0 only).
void store_member(StoredMemberRow& row, const Incidence& in, bool with_nodes, bool generated) {
  if (space1.property_form == 0 && !generated) {
    jerror(46);
    return;
  }
  if (one.job_status != 0) return;
  if (beta.same_plane != 0) v4cbta(in);
  if (one.job_status != 0) return;
  row.set_int(4, space1.property_form);
  row.e() = clause_e();
  row.g() = clause_e() / (2 * (1 + clause_u()));
  row.temp() = clause_temp();
  row.beta() = mc().beta_angle;
  if (with_nodes) set_incidence(row, in);
  row.typm() = mc().typm;
  for (int p = 1; p <= 6; ++p) {
    row.section(1, p) = start_set()[p - 1];
    row.section(2, p) = end_set()[p - 1];
    onea.value[p] = std::max({onea.value[p], start_set()[p - 1], end_set()[p - 1]});
  }
  onea.value[7] = std::max(onea.value[7], row.length());
  bool eccentric = false;
  for (double e : space1.eccentricities) eccentric = eccentric || e != 0;
  const int m = row.number();
  if (eccentric) {
    const int d = one.dof_per_node;
    const int words = 4 * d * d + 14;
    if (mvpoin(cn::member_eccentricities) == 0) mvdef0(cn::member_eccentricities, one.member_count, 0);
    std::vector<i32> buffer(static_cast<std::size_t>(words), 0);
    buffer[0] = eccentricity_axes() < 0 ? -1 : 1;
    std::memcpy(&buffer[2], eccentricities(), sizeof space1.eccentricities);
    mvdfsd(cn::member_eccentricities, m, buffer.data(), words);
  }
  write_member_row(m, row);
  if (mvpoin(cn::member_body_forces) != 0) write_body_forces(m);
}

// Reads the clauses from the current word to the end of the statement.
// `to` receives a generation clause (incidence cards only).  Returns false
// when the card is abandoned.
struct Generation {
  bool given = false;
  int end = 0, step = 1, inc[2] = {1, 1};
};

bool read_clauses(int mode, Incidence& in, Generation* gen, bool at_end) {
  bool ended = at_end;
  while (!ended) {
    bool next_is_current = false;
    if (key("PRIS") || key("TAPE")) {
      space1.property_form = key("PRIS") ? 1 : 2;
      space1.current_end = 1;
      std::fill(start_set(), start_set() + 6, 0.0);
      std::fill(end_set(), end_set() + 6, 0.0);
      mc().centroid = 0;
      mc().depth = 0;
      int type = 0, failed = 0;
      jgtpar(type, kind_optional_word, failed);
      if (failed != 0) return false;
      if (type != item_word) {
        jerror(-5);
        return true;
      }
      next_is_current = true;
    } else if (key("STAR") || key("END ")) {
      if (space1.property_form == 2) {
        space1.current_end = key("STAR") ? 1 : 2;
      } else if (space1.property_form == 1) {
        space1.current_end = 1;
      } else {
        jerror(46);
        return false;
      }
    } else {
      static const char* const kSection[6] = {"AX  ", "AY  ", "AZ  ", "IX  ", "IY  ", "IZ  "};
      int p = 0;
      for (int i = 0; i < 6; ++i)
        if (key(kSection[i])) p = i + 1;
      const bool typm = key("TYPM"), temp = key("TEMP"), e = key("E   "), u = key("U   ");
      if (p != 0 || typm || temp || e || u) {
        double v = 0;
        const Clause r = clause_number(v);
        if (r == Clause::failed) return false;
        if (r == Clause::card_ended) return true;
        if (p != 0) {
          if (!value_ok(1, v)) return false;
          current_set()[p - 1] = v;
        } else if (typm) {
          mc().typm = v;
        } else if (temp) {
          clause_temp() = v;
        } else if (e) {
          if (!value_ok(2, v)) return false;
          clause_e() = v;
        } else {
          if (!value_ok(3, v)) return false;
          clause_u() = v;
        }
      } else if (key("BETA")) {
        const Clause r = v4beta_clause(in);
        if (r == Clause::failed) return false;
        if (r == Clause::card_ended) return true;
        if (r == Clause::next_current) next_is_current = true;
      } else if (key("BFX ") || key("BFY ") || key("BFZ ")) {
        body_force_clause(key("BFX ") ? 1 : key("BFY ") ? 2 : 3);
        if (space1.card_error_marked != 0 && one.job_status != 0) return false;
      } else if (key("GLOB") || key("LOCA")) {
        eccentricity_axes() = key("GLOB") ? -1 : 1;
      } else if (pckqz.word[0] >= 'X' && pckqz.word[0] <= 'Z' && pckqz.word[1] == 'E' &&
                 pckqz.word[2] == 'C' && (pckqz.word[3] == '1' || pckqz.word[3] == '2')) {
        if (one.member_type == 1 || one.member_type == 5) {
          jerror(35);
          return false;
        }
        double v = 0;
        const Clause r = clause_number(v);
        if (r == Clause::failed) return false;
        if (r == Clause::card_ended) return true;
        eccentricities()[(pckqz.word[3] - '1') * 3 + (pckqz.word[0] - 'X')] = -v;
      } else {
        const Clause pipe = v4pipe_clause();
        if (pipe == Clause::failed) return false;
        if (pipe == Clause::not_mine) {
          const Clause shape = v4setv_clause();
          if (shape == Clause::failed) return false;
          if (shape == Clause::not_mine) {
            if (key("TO  ") && mode == 0 && gen != nullptr && !gen->given) {
              int failed = 0;
              gen->given = true;
              jchkto(in.external, gen->end, gen->step, 2, gen->inc, two.largest_member, failed);
              if (failed != 0) return false;
            } else if (!section_library_open()) {
              jerror(9);
              return false;
            } else {
              float values[23];
              if (!v4gtsc_member(in.member, values)) {
                jerror(73);
                return false;
              }
            }
          }
        }
      }
    }
    if (!next_is_current) {
      int type = 0, failed = 0;
      jgtpar(type, kind_optional_word, failed);
      if (failed != 0) return false;
      ended = type != item_word;
    }
  }
  return true;
}

// Nodes of an incidence: range and definition checks, coordinates and
// length.  Returns false when the card ends.
bool take_nodes(Incidence& in, int start_ext, int end_ext) {
  if (seg.section_given[1] == 1) {
    if (!check_node_number(start_ext, 1, in.start)) return false;
    if (!check_node_number(end_ext, 2, in.end)) return false;
    node_coordinates(in.start, in.xs);
    node_coordinates(in.end, in.xe);
  }
  double sq = 0;
  for (int c = 0; c < one.dimension; ++c) sq += (in.xs[c] - in.xe[c]) * (in.xs[c] - in.xe[c]);
  in.length = std::sqrt(sq);
  if (in.length <= kZeroLength) {
    jerror(43);
    in.storable = false;
  }
  return true;
}

// Steps 1 to 3 of an incidence: number checks and the maps.
bool enter_member(Incidence& in, int external) {
  space1.card_error_marked = 0;
  in.external = external;
  in.member = space1.items_defined + 1;
  if (external > two.largest_member || external < 1) {
    jerror(in.member > one.member_count ? 33 : 10);
    return false;
  }
  if (in.member > one.member_count) {
    jerror(33);
    return false;
  }
  if (member_map.defined(external)) {
    jerror(39);
    in.member = member_map.internal(external);
    return true;
  }
  ++space1.items_defined;
  mvput(in.member, cn::member_index, 0, external);
  mvput(external, cn::member_external_numbers, 0, in.member);
  return true;
}

}  // namespace

void v4mdat(int& mode) {
  // Modes 1 and 2 (property cards) are the clause reading and store of
  // v4mprp below.
  if (mode != 0) return;
  if (jckint() == 0) return;
  Incidence in;
  if (!enter_member(in, pckqz1.integer)) return;

  int ends[2] = {0, 0};
  bool at_end = false;
  for (int k = 0; k < 2; ++k) {
    int type = 0, failed = 0;
    jgtpar(type, kind_integer, failed);
    if (failed != 0) {
      if (type != item_word) return;
      in.storable = false;  // a word for a node: the clauses are still read
      break;
    }
    ends[k] = pckqz1.integer;
  }
  if (in.storable) {
    if (!take_nodes(in, ends[0], ends[1])) return;
    int type = 0, failed = 0;
    jgtpar(type, kind_optional_word, failed);
    if (failed != 0) return;
    at_end = type != item_word;
  }
  Generation gen;
  if (!read_clauses(0, in, &gen, at_end)) return;
  if (!in.storable) return;
  StoredMemberRow row;
  store_member(row, in, true, false);

  if (!gen.given) return;
  int external = in.external;
  for (;;) {
    external += gen.step;
    if ((external - gen.end) * gen.step > 0) return;
    ends[0] += gen.inc[0];
    ends[1] += gen.inc[1];
    jcline(1);
    if (aenplt.input_echo != 0) {
      listing_line(fio::Line{}
                       .X(2)
                       .A("\"GENERATED\"")
                       .X(1)
                       .I(external, 5)
                       .I(ends[0], 5)
                       .I(ends[1], 5)
                       .s);
    }
    Incidence next;
    if (!enter_member(next, external)) return;
    if (!take_nodes(next, ends[0], ends[1])) return;
    if (!next.storable) continue;
    StoredMemberRow r;
    store_member(r, next, true, true);
  }
}

void v4mprp() {
  int place = 0, count = 0;
  if (v0glst(1, place, one.member_count, count, cn::member_index, two.largest_member) != ListEnd::word_current) return;
  std::vector<int> list(static_cast<std::size_t>(count));
  for (int k = 1; k <= count; ++k) list[static_cast<std::size_t>(k - 1)] = mvget(cn::card_list, 0, k);
  for (int k = 0; k < count; ++k) {
    const int m = list[static_cast<std::size_t>(k)];
    StoredMemberRow row = read_member_row(m);
    Incidence in;
    in.member = m;
    in.start = row.start_node();
    in.end = row.end_node();
    for (int c = 1; c <= 3; ++c) {
      in.xs[c - 1] = row.coord(c, 1);
      in.xe[c - 1] = row.coord(c, 2);
    }
    in.length = row.length();
    if (k == 0) {
      if (!read_clauses(1, in, nullptr, false)) return;
      // The orientation of a FROM clause is worked out for every member of
      // the list, each from its own ends.
    }
    if (!beta_from_point(in)) return;
    store_member(row, in, false, false);
    if (one.job_status != 0) return;
  }
}

// Member records of a READ file: the member number and its two end nodes,
// until NUMBER OF MEMBERS members are counted.  They carry E, G, TEMP and
// the beta angle in force but no section values (MEMBER PROPERTIES cards
// add those).  A number given twice is message 39, as on cards: two rows
// under one number would both be analysed.
void v4mdsi(int& mode) {
  DataFileRecords file(mode);
  if (!file.usable()) return;
  StoredMemberRow row;
  row.e() = clause_e();
  row.g() = clause_e() / (2 * (1 + clause_u()));
  row.temp() = clause_temp();
  row.beta() = mc().beta_angle;
  for (;;) {
    int rec[3] = {0, 0, 0};
    if (file.next(rec, {}) != DataFileRecords::Result::ok) return;
    const int member = ++space1.items_defined;
    jcline(1);
    if (aenplt.input_echo != 0) listing_line(fio::Line{}.X(5).I(rec[0], 10).I(rec[1], 10).I(rec[2], 10).s);
    if (member > one.member_count) {
      jerror(33);
      return;
    }
    if (rec[0] < 1 || rec[0] > two.largest_member) {
      jerror(10);
      continue;
    }
    if (member_map.defined(rec[0])) {
      jerror(39);
      continue;
    }
    mvput(member, cn::member_index, 0, rec[0]);
    mvput(rec[0], cn::member_external_numbers, 0, member);
    Incidence in;
    in.member = member;
    in.external = rec[0];
    if (take_nodes(in, rec[1], rec[2]) && in.storable) {
      set_incidence(row, in);
      onea.value[7] = std::max(onea.value[7], in.length);
      write_member_row(member, row);
    }
    if (member == one.member_count) return;
  }
}

void v4aaaa() {}

}  // namespace vk::engine
