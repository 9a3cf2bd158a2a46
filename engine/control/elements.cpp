// Element data of the plane stress, plane strain, plate-bending and shell
// structures: incidence cards (shape, properties, body forces,
// generation), ELEMENT PROPERTIES cards, READ files of elements, and the
// checks that keep an element the solution cannot form out of the
// problem.  The six-node plane triangle has no formulation in this
// version: it is refused with message 70, so no element reaches an
// assembly that cannot form its matrix.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/fortran.hpp"
#include "engine/control/cards.hpp"
#include "engine/control/data_file.hpp"
#include "engine/control/element_geometry.hpp"
#include "engine/control/freedoms.hpp"
#include "engine/control/messages.hpp"
#include "engine/control/reader_words.hpp"
#include "engine/control/readers.hpp"
#include "engine/control/sections.hpp"
#include "engine/runtime/channels.hpp"
#include "engine/runtime/number_maps.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/services.hpp"

namespace vk::engine {

namespace {

double& prop_temp() { return space1.properties_in_force[0]; }
double& prop_e() { return space1.properties_in_force[1]; }
double& prop_u() { return space1.properties_in_force[2]; }
double& prop_t() { return space1.properties_in_force[3]; }

// The shape words in table order with their node counts.
constexpr std::string_view kShapes[] = {"RECT", "TRIA", "RECP", "TRIP", "TETR", "ISOP", "ISOQ", "ISOT"};
constexpr int kShapeNodes[] = {4, 3, 8, 6, 4, 20, 8, 6};

bool plane_type() { return one.element_type == 1 || one.element_type == 2; }
// The element types this version reads: plane stress and strain, plate
// bending, shell and solid.
bool built_type() { return one.element_type >= 1 && one.element_type <= 5; }

bool shape_allowed(int shape) {
  switch (one.element_type) {
    case 1: case 2: return shape == 1 || shape == 2 || shape == 7 || shape == 8;
    case 3: case 4: return shape == 1 || shape == 2;
    default: return shape >= 3 && shape <= 6;
  }
}

// Shapes this version can analyse: the triangle and the rectangle, the
// eight-node isoparametric quadrilateral of the plane types and every
// solid.
bool shape_built(int shape) {
  if (one.element_type == 5) return shape >= 3 && shape <= 6;
  return built_type() && (shape == 1 || shape == 2 || (plane_type() && shape == 7));
}

bool isoparametric(int shape) { return shape >= 6; }

// Whether an isoparametric element has been stored in this section (the
// first one checks the number of loadings).
bool g_isoparametric_seen = false;

// The shape a node count gives within the structure type (0 none).
int shape_of_count(int k) {
  if (one.element_type == 5) return k == 4 ? 5 : k == 6 ? 4 : k == 8 ? 3 : k == 20 ? 6 : 0;
  if (plane_type()) return k == 3 ? 2 : k == 4 ? 1 : k == 6 ? 8 : k == 8 ? 7 : 0;
  return k == 3 ? 2 : k == 4 ? 1 : 0;
}

// With PARAMS ELMTFC every element keeps its nodal forces for every
// loading: more than 6000 values to an element is message 54, once a run.
void check_force_room(int k) {
  if (aenblk.elmtfc_warned != 0 || iparam("ELMTFC", 6) == 0) return;
  if (static_cast<long long>(k) * one.dof_per_node * one.loading_count <= 6000) return;
  aenblk.elmtfc_warned = 1;
  jerror(54);
}

// The shape in force from card to card of the section (0 none yet).
int g_shape = 0;

// A property value the element's elasticity cannot take: message 19, so
// no element is ever formed with a modulus that makes no number.
bool property_ok(int which, double v) {
  bool ok = std::isfinite(v);
  if (which == 1) ok = ok && v > 0;                          // E
  if (which == 2) ok = ok && 1 - v * v > 0 && (one.element_type != 2 || 1 - 2 * v > 0);  // U
  if (which == 3 && one.element_type != 5) ok = ok && v > 0;  // T
  if (!ok) jerror(19);
  return ok;
}

// The element of the card and what its checks made of it.
struct Element {
  int internal = 0;
  int external = 0;
  int given = 0;       // node numbers given on the card
  int nodes[20] = {};  // external node numbers
};

struct Generation {
  bool given = false;
  int end = 0, step = 1;
  int inc[20] = {};
};

// Steps of an element's numbering: message or the internal number.  A
// number already in use leaves `existing` set.
bool enter_element(Element& el, bool& existing) {
  space1.card_error_marked = 0;
  ++space1.items_defined;
  existing = false;
  const int counter = space1.items_defined;
  if (el.external > two.largest_element) {
    jerror(counter > one.element_count ? 32 : 10);
    return false;
  }
  if (counter > one.element_count) {
    jerror(32);
    return false;
  }
  if (el.external < 1) {
    jerror(10);
    return false;
  }
  if (element_map.defined(el.external)) {
    jerror(38);
    existing = true;
    el.internal = element_map.internal(el.external);
    return true;
  }
  el.internal = counter;
  mvput(counter, cn::element_index, 0, el.external);
  return true;
}

// The next item of the card through the card reader (continuations,
// messages); a refused item comes back as failed.
int next_item(bool& failed) {
  int type = 0, f = 0;
  jgtpar(type, kind_any, f);
  failed = f != 0;
  return type;
}

// Skips numbers (message 5 each) up to the next word or the card's end.
int skip_to_word() {
  for (;;) {
    bool failed = false;
    const int type = next_item(failed);
    if (!failed && (type == item_word || type == item_end)) return type;
    if (!failed) jerror(5);
  }
}

// Reads the node list; `type` is left as the item that ended it.
void read_node_list(Element& el, int& type) {
  el.given = 0;
  int position = 0;
  for (;;) {
    bool failed = false;
    type = next_item(failed);
    if (!failed && (type == item_word || type == item_end)) return;
    if (position == 20) {
      if (type == item_number) {
        jerror(49);
        type = skip_to_word();
        return;
      }
      jerror(11);
      type = skip_to_word();
      return;
    }
    ++position;
    if (type != item_number) continue;  // refused with its message: a place, no node
    ++el.given;
    if (!failed && jckint()) el.nodes[position - 1] = pckqz1.integer;
  }
}

// The clause word current: read it and the clauses after it.  False when
// the card is abandoned.
bool read_clauses(int mode, const Element& el, Generation* gen) {
  for (;;) {
    bool next_current = false;
    const bool e = key("E   "), u = key("U   "), t = key("T   "), temp = key("TEMP");
    const int bf = key("BFX ") ? 1 : key("BFY ") ? 2 : key("BFZ ") ? 3 : 0;
    if (e || u || t || temp || bf != 0) {
      if (bf != 0 && space1.card_error_marked == 0 && mvpoin(cn::body_force_vector) == 0)
        mvdefn(cn::body_force_vector, 2 * one.dof_per_node * one.node_count, 0);
      int type = 0, failed = 0;
      jgtpar(type, kind_any, failed);
      if (failed != 0) return false;
      if (type == item_end) {
        jerror(-5);
        return true;
      }
      if (type == item_word) {
        jerror(5);
        next_current = true;
      } else {
        const double v = pckqz1.number;
        if (e) {
          if (!property_ok(1, v)) return false;
          prop_e() = v;
        } else if (u) {
          if (!property_ok(2, v)) return false;
          prop_u() = v;
        } else if (t) {
          if (one.element_type == 5 || (g_shape >= 3 && g_shape <= 6)) jerror(-53);
          if (!property_ok(3, v)) return false;
          prop_t() = v;
        } else if (temp) {
          prop_temp() = v;
        } else if ((bf == 3 && plane_type()) || (bf != 3 && one.element_type == 3)) {
          jerror(52);
        } else {
          space1.body_forces_in_force[bf - 1] = v;
        }
      }
    } else if (key("TO  ")) {
      if (mode != 0 || gen == nullptr || gen->given) {
        jerror(5);
      } else {
        int failed = 0;
        gen->given = true;
        const int k = kShapeNodes[g_shape - 1];
        jchkto(el.external, gen->end, gen->step, k, gen->inc, two.largest_element, failed);
        if (failed != 0) return false;
      }
    } else {
      jerror(5);
    }
    if (!next_current) {
      // A number where a clause word belongs is skipped.
      if (skip_to_word() == item_end) return true;
    }
  }
}

// Node checks: each position must name a node; its internal number and
// coordinates go into the incidence list.  False when one was refused.
bool v2enod(const Element& el, int k) {
  bool ok = true;
  if (!isoparametric(g_shape)) {
    for (int p = 1; p <= k; ++p) {
      int position = p;
      v0ckst(position, cn::node_index, el.nodes[p - 1]);
      if (position == 0) ok = false;
    }
    return ok;
  }
  // Corners first; then each mid-side node, made midway between its
  // corners when it does not exist yet (while NUMBER OF NODES has room).
  // A second corner beyond the element's nodes is its first corner.
  static constexpr int kCorners[] = {1, 3, 5, 7, 13, 15, 17, 19};
  static constexpr int kMid[] = {2, 4, 6, 8, 9, 10, 11, 12, 14, 16, 18, 20};
  static constexpr int kMidA[] = {1, 3, 5, 7, 1, 3, 5, 7, 13, 15, 17, 19};
  static constexpr int kMidB[] = {3, 5, 7, 1, 13, 15, 17, 19, 15, 17, 19, 13};
  bool corner_ok[21] = {};
  for (const int p : kCorners) {
    if (p > k) continue;
    int position = p;
    v0ckst(position, cn::node_index, el.nodes[p - 1]);
    corner_ok[p] = position != 0;
    if (position == 0) ok = false;
  }
  for (int m = 0; m < 12; ++m) {
    const int p = kMid[m];
    if (p > k) continue;
    const int n = el.nodes[p - 1];
    const int a = kMidA[m], b = kMidB[m] > k ? 1 : kMidB[m];
    if (n >= 1 && n <= node_map.largest() && !node_map.defined(n)) {
      if (ndtote.w[0] >= one.node_count) {
        jerror(10);
        ok = false;
      } else if (corner_ok[a] && corner_ok[b]) {
        v0cks3(p, a, b, n);
      } else {
        ok = false;
      }
      continue;
    }
    int position = p;
    v0ckst(position, cn::node_index, n);
    if (position == 0) ok = false;
  }
  return ok;
}

// The area of a checked element (its nodes put in the order the element
// routines expect), or a message and false.
bool element_area(int shape, double& area) {
  IncidenceList& il = incidence_list;
  if (shape == 5) {
    // A tetrahedron: its volume, the nodes put so that it is positive.
    const double v = tetrahedron_volume(il.x, il.y, il.z);
    if (v < -1.0e-16) {
      std::swap(il.node[1], il.node[2]);
      std::swap(il.x[1], il.x[2]);
      std::swap(il.y[1], il.y[2]);
      std::swap(il.z[1], il.z[2]);
    }
    area = std::fabs(v) > 1.0e-16 ? std::fabs(v) : 0.0;
    return true;
  }
  if (shape == 3 || shape == 4) {
    const SolidCheck c = shape == 3 ? rectangular_prism(il.x, il.y, il.z) : triangular_prism(il.x, il.y, il.z);
    if (!c.ok) {
      jerror(50);
      return false;
    }
    area = c.volume;
    return true;
  }
  if (one.element_type == 4) {
    // A shell element lies anywhere in space: its own checks, no
    // renumbering.
    if (shape == 2) {
      area = shell_triangle_area(il.x, il.y, il.z);
      return true;
    }
    const ShellRectangle r = shell_rectangle(il.x, il.y, il.z);
    for (const std::string& text : r.failures) {
      jerror(50);
      jcline(1);
      listing_line(std::string(10, ' ') + text);
    }
    area = r.area;
    return r.failures.empty();
  }
  if (shape == 1) {
    if (!v2crec(il.node, il.x, il.y)) {
      jerror(50);
      return false;
    }
    area = (il.y[3] - il.y[0]) * (il.x[1] - il.x[0]);
  } else {
    const double a = v2delt(il.x, il.y);
    if (a < 0) {
      std::swap(il.node[1], il.node[2]);
      std::swap(il.x[1], il.x[2]);
      std::swap(il.y[1], il.y[2]);
    }
    area = 0.5 * std::fabs(a);
  }
  return true;
}

// The node's freedom of a body-force direction in the structure type.
int body_force_freedom(int direction) { return freedom_position(two.structure_code, direction); }

void spread_body_forces(int k, const int* internal_nodes, double volume) {
  if (mvpoin(cn::body_force_vector) == 0) return;
  const int d = one.dof_per_node;
  for (int c = 1; c <= 3; ++c) {
    const double b = space1.body_forces_in_force[c - 1];
    const int f = body_force_freedom(c);
    if (b == 0 || f == 0) continue;
    for (int i = 0; i < k; ++i) vmputx(b * volume / k, cn::body_force_vector, 0, (internal_nodes[i] - 1) * d + f);
  }
}

RowTable element_table() { return RowTable{cn::element_rows, two.element_row_length, one.element_count}; }

void put_int(std::vector<double>& row, int slot, int value) {
  const i32 w[2] = {value, 0};
  std::memcpy(&row[static_cast<std::size_t>(slot - 1)], w, sizeof(double));
}

int get_int(const std::vector<double>& row, int slot) {
  i32 w;
  std::memcpy(&w, &row[static_cast<std::size_t>(slot - 1)], sizeof w);
  return w;
}

void set_properties(std::vector<double>& row, double volume) {
  row[2] = prop_e();
  row[3] = prop_u();
  row[4] = prop_t();
  row[5] = volume;
  row[6] = prop_temp();
  for (int c = 0; c < 3; ++c) row[static_cast<std::size_t>(7 + c)] = space1.body_forces_in_force[c];
}

// Node checks, geometry, shares and the row of one element of a card.
void store_element(const Element& el) {
  const int k = kShapeNodes[g_shape - 1];
  if (space1.card_error_marked != 0 && one.job_status != 0) return;
  if (!v2enod(el, k)) return;
  double area = 0;
  const bool iso = isoparametric(g_shape);
  if (iso) {
    // Its stiffness routine finds its area and writes its volume.
    if (!g_isoparametric_seen && one.loading_count > 8) jerror(60);
    g_isoparametric_seen = true;
  } else if (!element_area(g_shape, area)) {
    return;
  }
  // A solid's volume is its own; the others' their area times T.
  const double volume = one.element_type == 5 ? area : area * prop_t();
  if (!iso && !(volume > 1.0e-16)) {
    jerror(51);
    return;
  }
  const IncidenceList& il = incidence_list;
  for (int i = 0; i < k; ++i) {
    const int n = il.node[i];
    if (mvpoin(cn::node_areas) != 0) vmputx(area / k, cn::node_areas, 0, n);
    if (mvpoin(cn::node_element_counts) != 0)
      mvput(mvget(cn::node_element_counts, 0, n) + 1, cn::node_element_counts, 0, n);
  }
  if (one.job_status != 0) return;
  // An isoparametric element's stiffness routine spreads its own body
  // forces by its shape functions.
  if (!iso) spread_body_forces(k, il.node, volume);
  const int d = one.dimension;
  std::vector<double> row(static_cast<std::size_t>(two.element_row_length), 0.0);
  put_int(row, 1, el.internal);
  put_int(row, 2, k);
  double centroid[3] = {};
  for (int i = 0; i < k; ++i) {
    const int s = 11 + i * (d + 1);
    put_int(row, s, il.node[i]);
    const double xyz[3] = {il.x[i], il.y[i], il.z[i]};
    for (int c = 0; c < d; ++c) {
      row[static_cast<std::size_t>(s + c)] = xyz[c];
      centroid[c] += xyz[c] / k;
    }
  }
  if (mvpoin(cn::element_centroids) != 0)
    for (int c = 0; c < d; ++c) vmput(centroid[c], cn::element_centroids, 0, (el.internal - 1) * d + c + 1);
  set_properties(row, volume);
  element_table().write(el.internal, row.data());
}

}  // namespace

void v2edat(int& mode) {
  if (mode != 0) return;
  if (!built_type()) {
    jerror(70);
    return;
  }
  if (jckint() == 0) return;
  if (space1.items_defined == 0) g_shape = 0, g_isoparametric_seen = false;
  seg.element_row_length = two.element_row_length;
  Element el;
  el.external = pckqz1.integer;
  bool existing = false;
  if (!enter_element(el, existing)) return;
  int type = 0;
  read_node_list(el, type);
  // The shape: a shape word, or the shape in force.
  bool shape_word = false;
  if (type == item_word) {
    for (int s = 1; s <= 8; ++s)
      if (jcomp4(kShapes[s - 1]) == 1) {
        shape_word = true;
        if (!shape_allowed(s)) {
          jerror(35);
          return;
        }
        if (!shape_built(s)) {
          jerror(70);
          return;
        }
        g_shape = s;
        break;
      }
    if (!shape_word && g_shape == 0) {
      jerror(48);
      return;
    }
  } else if (g_shape == 0) {
    jerror(48);
    return;
  }
  const int k = kShapeNodes[g_shape - 1];
  if (el.given != k) {
    jerror(49);
    if (type == item_end) return;
  }
  check_force_room(k);
  Generation gen;
  if (type == item_word) {
    if (shape_word) {
      if (skip_to_word() == item_word && !read_clauses(0, el, &gen)) return;
    } else if (!read_clauses(0, el, &gen)) {
      return;
    }
  }
  if (el.given == k) store_element(el);

  if (!gen.given) return;
  int external = el.external;
  for (;;) {
    external += gen.step;
    if ((external - gen.end) * gen.step > 0) return;
    for (int i = 0; i < k; ++i) el.nodes[i] += gen.inc[i];
    jcline(1);
    if (aenplt.input_echo != 0) {
      fio::Line l;
      l.X(2).A("\"GENERATED\"").X(1).I(external, 5);
      for (int i = 0; i < k; ++i) l.I(el.nodes[i], 5);
      listing_line(l.s);
    }
    Element next = el;
    next.external = external;
    if (!enter_element(next, existing)) return;
    store_element(next);
  }
}

// ELEMENT PROPERTIES: the values in force written into each listed
// element's row.  The volume is the element's area times the thickness in
// force, and its body-force share replaces the share the element spread
// before.
void v2eprp() {
  if (!built_type()) {
    jerror(70);
    return;
  }
  int place = 0, count = 0;
  if (v0glst(1, place, one.element_count, count, cn::element_index, two.largest_element) != ListEnd::word_current)
    return;
  std::vector<int> list(static_cast<std::size_t>(count));
  for (int k = 1; k <= count; ++k) list[static_cast<std::size_t>(k - 1)] = mvget(cn::card_list, 0, k);
  Element none;
  if (!read_clauses(1, none, nullptr)) return;
  if (one.job_status != 0) return;
  const RowTable rows = element_table();
  std::vector<double> row(static_cast<std::size_t>(two.element_row_length));
  const int d = one.dimension;
  for (const int e : list) {
    rows.read(e, row.data());
    const int k = get_int(row, 2);
    int nodes[20] = {};
    for (int i = 0; i < k && i < 20; ++i) nodes[i] = get_int(row, 11 + i * (d + 1));
    const double area = row[4] > 0 ? row[5] / row[4] : 0.0;
    const double volume = one.element_type == 5 ? row[5] : area * prop_t();
    // Take back the share spread with the old values, then spread the new.
    if (mvpoin(cn::body_force_vector) != 0) {
      const double saved[3] = {space1.body_forces_in_force[0], space1.body_forces_in_force[1],
                               space1.body_forces_in_force[2]};
      for (int c = 0; c < 3; ++c) space1.body_forces_in_force[c] = -row[static_cast<std::size_t>(7 + c)];
      spread_body_forces(k, nodes, row[5]);
      for (int c = 0; c < 3; ++c) space1.body_forces_in_force[c] = saved[c];
      spread_body_forces(k, nodes, volume);
    }
    set_properties(row, volume);
    rows.write(e, row.data());
  }
}

// READ files of elements: each record the element number, its node count
// and its nodes; the shape follows from the count within the structure
// type.  The rows take E, U and T in force, no temperature and no body
// forces.  An element named twice is message 38 and its record is
// skipped, as a member's is.
void v2edsi(int& mode) {
  if (!built_type()) {
    jerror(70);
    return;
  }
  DataFileRecords file(mode);
  if (!file.usable()) return;
  seg.element_row_length = two.element_row_length;
  const double saved_temp = prop_temp();
  double saved_bf[3];
  for (int c = 0; c < 3; ++c) saved_bf[c] = space1.body_forces_in_force[c], space1.body_forces_in_force[c] = 0.0;
  prop_temp() = 0.0;
  for (;;) {
    int rec[22] = {};
    if (file.next_counted(rec, 2) != DataFileRecords::Result::ok) break;
    const int counter = ++space1.items_defined;
    const int k = rec[1];
    const int shown = 2 + std::clamp(k, 0, 20);
    jcline(1);
    if (aenplt.input_echo != 0)
      for (int first = 0; first < shown; first += 10) {
        fio::Line l;
        for (int i = first; i < std::min(first + 10, shown); ++i) l.I(rec[i], i == first ? 15 : 10);
        listing_line(l.s);
      }
    space1.card_error_marked = 0;
    if (counter > one.element_count) {
      jerror(32);
      break;
    }
    if (rec[0] < 1 || rec[0] > two.largest_element) {
      jerror(10);
      continue;
    }
    if (element_map.defined(rec[0])) {
      jerror(38);
      continue;
    }
    const int shape = shape_of_count(k);
    if (shape == 0) {
      jerror(49);
      continue;
    }
    if (!shape_built(shape)) {
      jerror(70);
      continue;
    }
    mvput(counter, cn::element_index, 0, rec[0]);
    g_shape = shape;
    check_force_room(k);
    Element el;
    el.internal = counter;
    el.external = rec[0];
    el.given = k;
    for (int i = 0; i < k; ++i) el.nodes[i] = rec[2 + i];
    store_element(el);
  }
  prop_temp() = saved_temp;
  for (int c = 0; c < 3; ++c) space1.body_forces_in_force[c] = saved_bf[c];
}

void v2aaaa() {}

}  // namespace vk::engine
