#include "engine/control/sections.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/fortran.hpp"
#include "engine/control/cards.hpp"
#include "engine/control/loads.hpp"
#include "engine/control/messages.hpp"
#include "engine/control/nodes.hpp"
#include "engine/control/readers.hpp"
#include "engine/runtime/channels.hpp"
#include "engine/runtime/loading_records.hpp"
#include "engine/runtime/params.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/services.hpp"
#include "engine/runtime/streams.hpp"
#include "engine/runtime/host_hooks.hpp"

namespace vk::engine {

IncidenceList incidence_list;

namespace {

constexpr int kMemberRowColumns = 34;  // 64-bit floats per member row

// The name of the section library last opened (BSECFL at start).
std::string g_library_name = "BSECFL";

// Bring an array back into memory, only when it exists: a section that
// comes before the command creating its arrays brings back nothing.
void bring_back(int code) {
  if (mvpoin(code) != 0) mvdefn(code, 0, 0);
}

void reset_element_values_in_force() {
  for (double& b : space1.body_forces_in_force) b = 0.0;
  space1.properties_in_force[1] = 1.0;   // E
  space1.properties_in_force[2] = 0.25;  // U
  space1.properties_in_force[3] = 1.0;   // T
}

void reset_member_values_in_force() {
  reset_element_values_in_force();
  for (double& e : space1.eccentricities) e = 0.0;
}

void clear_section_sets() {
  for (auto& set : space1.section_sets)
    for (double& v : set) v = 0.0;
}

// A size derived from the counts: the NUMBER card keeps each count in its
// range, and the product is checked before it is formed all the same, so
// that no count can make it overflow (message 10, size 0).
int size_product(int a, int b) {
  int p = 0;
  if (a < 0 || b < 0 || __builtin_mul_overflow(a, b, &p) || p > 0x7FFFFFFF - 2) {
    jerror(10);
    return 0;
  }
  return p;
}

// Derived sizes of `two` once the control section is complete.
void derived_sizes() {
  const int d = one.dof_per_node;
  const int k = one.element_type < 4 ? 3 : 6;
  const bool three = one.dimension == 3;
  two.packed_block_length = d * (d + 1) / 2;
  two.load_row_length = size_product(d, one.loading_count);
  two.load_row_length2 = size_product(2, two.load_row_length);
  two.stress_row_length = size_product(k, one.loading_count);
  two.transform_words = three ? 36 : 9;
  two.node_freedoms = size_product(d, one.node_count);
  two.stress_components = k;
  two.member_freedoms = size_product(d, one.member_count);
  two.element_freedoms = size_product(d, one.element_count);
  two.member_force_length = size_product(two.end_vector_length, one.loading_count);
  two.member_force_row_length = two.member_force_length + 2;
  two.element_row_length = three ? (one.element_type == 5 ? 90 : 42) : 34;
  two.member_row_length = kMemberRowColumns;
  two.transform_words2 = three ? 36 : 9;
}

// The loadings check when a load section closes at COMBINATION, ENVELOPE
// or FINISH.
void loadings_check() {
  if (!(jcomp4("COMB") || jcomp4("ENVE") || jcomp4("FINI"))) return;
  if (!(one.loading_count > 0 && seg.loading_number == one.loading_count)) {
    jerror(34);
    jerrms(7, seg.loading_number < 0 ? 0 : seg.loading_number);
  }
  const bool finish = jcomp4("FINI");
  seg.loading_number = -999;
  if (finish) close_open_case();
}

// The counts check of a closing incidence section.
void count_check(int expected, int message, int kind) {
  if (expected > 0 && expected != space1.items_defined) {
    jerror(message);
    jerrms(kind, space1.items_defined);
  }
}

void read_word(int& type, int& failed) { jgtpar(type, kind_word, failed); }

}  // namespace

int count_limit(int noun) {
  switch (noun) {
    case 1: return kLargestLimit / 2;  // one 64-bit coordinate per node
    case 2: return kLargestLimit / 6;  // up to three 64-bit centroid values per element
    default: return kLargestLimit;     // one word per member
  }
}

void v0sarr(int value, int n, int code) {
  mvdefn(code, n, 0);
  for (int i = 1; i <= n; ++i) mvput(value, code, 0, i);
}

void v0enda() {
  const int state = seg.section_state;
  switch (state) {
    case section_control:
      derived_sizes();
      [[fallthrough]];
    case section_nodes:
      if (state == section_nodes) ndtote.w[0] = space1.items_defined;
      mvrele(cn::fixed_node_flags, 0);
      mvrele(cn::support_codes, 0);
      mvrele(cn::stream33, 0);
      break;
    case section_element_incidences:
      count_check(one.element_count, 32, 5);
      mvrele(cn::element_index, 0);
      mvrele(cn::element_rows, 0);
      mvrele(cn::element_centroids, 0);
      mvrele(cn::node_areas, 0);
      break;
    case section_member_incidences:
      count_check(one.member_count, 33, 6);
      mvrele(cn::member_index, 0);
      mvrele(cn::member_rows, 0);
      mvrele(cn::section_library_names, 0);
      break;
    case section_releases:
      mvrele(cn::member_releases, 0);
      break;
    case section_nodal_loads:
      mvrele(cn::support_codes, 0);
      mvrele(cn::fixed_node_flags, 0);
      loadings_check();
      break;
    case section_element_loads:
      mvrele(cn::element_index, 0);
      mvrele(cn::element_rows, 0);
      loadings_check();
      break;
    case section_member_loads:
    case section_member_distortions:
      mvrele(cn::member_releases, 0);
      mvrele(cn::member_index, 0);
      loadings_check();
      break;
    case section_supports:
      mvrele(cn::support_codes, 0);
      mvrele(cn::fixed_node_flags, 0);
      mvrele(cn::stream33, 0);
      break;
    case section_element_properties:
      mvrele(cn::element_index, 0);
      mvrele(cn::element_rows, 0);
      break;
    case section_member_properties:
      mvrele(cn::member_index, 0);
      mvrele(cn::member_rows, 0);
      mvrele(cn::section_library_names, 0);
      break;
    case section_combinations:
      // The combination's end record comes when the case closes.
      seg.loading_number = -999;
      break;
    case section_node_print_list:
      mvrele(cn::node_print_list, 0);
      break;
    case section_member_print_list:
      mvrele(cn::member_print_list, 0);
      break;
    case section_element_print_list:
      mvrele(cn::element_print_list, 0);
      break;
    default:
      break;
  }
  if ((state >= section_control && state <= section_member_incidences) || state == section_releases ||
      state == section_element_properties || state == section_member_properties)
    space1.items_defined = 0;
  seg.print_list_state = 0;
}

void v0end1() {
  if (seg.loading_number > 0) seg.loading_number = -999;
  close_open_case();
}

void v0ckcc(int& flag) {
  flag = 0;
  if (seg.section_given[0] != 1) {
    jerror(29);
    flag = 1;
  }
  if (one.node_count <= 0) {
    jerror(25);
    flag = 1;
  }
  if (one.element_type != 0 && one.element_count <= 0) {
    jerror(26);
    flag = 1;
  }
  if (one.member_type != 0 && one.member_count <= 0) {
    jerror(27);
    flag = 1;
  }
  if (flag) jerror(22);
}

void v0cks2(int& defined, int map_code, int number) {
  defined = NumberMap{map_code}.defined(number) ? 1 : 0;
}

void v0cks1(int& position, int map_code, int number) {
  const NumberMap map{map_code};
  if (number < 1 || number > map.largest()) {
    jerror(10);
    position = 0;
    return;
  }
  const int internal = map.internal(number);
  if (!NumberMap::defined_internal(internal)) {
    jerror(2);
    position = 0;
    return;
  }
  incidence_list.node[position - 1] = internal;
}

void v0ckst(int& position, int map_code, int node) {
  v0cks1(position, map_code, node);
  if (position == 0) return;
  const int internal = incidence_list.node[position - 1];
  incidence_list.x[position - 1] = vmget(cn::node_x, 0, internal);
  incidence_list.y[position - 1] = vmget(cn::node_y, 0, internal);
  incidence_list.z[position - 1] = one.dimension == 3 ? vmget(cn::node_z, 0, internal) : 0.0;
}

void v0cks3(int p, int a, int b, int node) {
  ++ndtote.w[0];
  const int internal = ndtote.w[0];
  mvput(internal, cn::node_index, 0, node);
  auto mid = [](double u, double v) { return (u + v) * 0.5; };
  const int i = p - 1;
  incidence_list.x[i] = mid(incidence_list.x[a - 1], incidence_list.x[b - 1]);
  incidence_list.y[i] = mid(incidence_list.y[a - 1], incidence_list.y[b - 1]);
  vmput(incidence_list.x[i], cn::node_x, 0, internal);
  vmput(incidence_list.y[i], cn::node_y, 0, internal);
  if (one.dimension == 3) {
    incidence_list.z[i] = mid(incidence_list.z[a - 1], incidence_list.z[b - 1]);
    vmput(incidence_list.z[i], cn::node_z, 0, internal);
  }
  incidence_list.node[i] = internal;
}

ListEnd v0glst(int mode, int& list_place, int highest, int& count, int map_code, int limit) {
  count = 0;
  if (mvpoin(cn::card_list) == 0 || mvpoin(map_code) == 0) {
    jerror(17);
    return ListEnd::failed;
  }
  mvdefn(cn::card_list, 0, 0);
  mvdefn(map_code, 0, 0);
  int address = 0;
  mvstad(cn::card_list, 0, address, 1);
  list_place = address;
  const ListEnd end = jgtlst(mode, cn::card_list, highest, count, map_code, limit < 0 ? -limit : limit);
  if (end == ListEnd::statement_ended && limit >= 0) jerror(6);
  mvrele(cn::card_list, 0);
  return end;
}

void v0pua(int& per_unit_area, int& failed) {
  per_unit_area = 0;
  failed = 0;
  if (!jcomp4("PER ")) return;
  int type = 0;
  read_word(type, failed);
  if (failed) return;
  if (!jcomp4("UNIT")) {
    jerror(9);
    failed = 1;
    return;
  }
  read_word(type, failed);
  if (failed) return;
  if (!jcomp4("AREA")) {
    jerror(9);
    failed = 1;
    return;
  }
  if (one.element_type == 3 || one.element_type == 4) {
    per_unit_area = 1;
  } else {
    jerror(35);
    failed = 1;
  }
}

// ---- NODE ------------------------------------------------------------------

namespace {

// OFFSET (with its copier) or PARTITION (without), allowed only while the
// incidences of their own section are open.
void partition_command(int section_state, void (*offset)()) {
  if (seg.section_state != section_state) {
    jerror(9);
    return;
  }
  if (offset) {
    offset();
  } else {
    space1.partition_start = space1.items_defined + 1;
  }
}

void node_offset() {
  int type = 0, failed = 0;
  jgtpar(type, kind_integer, failed);
  if (failed) return;
  const int offset = pckqz1.integer;
  double delta[3] = {0.0, 0.0, 0.0};
  for (int k = 0; k < one.dimension; ++k) {
    jgtpar(type, kind_number, failed);
    if (failed) return;
    delta[k] = pckqz1.number;
  }
  const int first = space1.partition_start;
  const int last = space1.items_defined;
  const int first_new = last + 1;
  for (int i = first; i <= last; ++i) {
    const int number = mvget(cn::node_numbers, 0, i) + offset;
    if (number < 1 || number > two.largest_node) {
      jerror(10);
      break;
    }
    if (node_map.defined(number)) {
      jerror(37);
      continue;
    }
    if (space1.items_defined + 1 > one.node_count) {
      jerror(10);
      break;
    }
    const int internal = ++space1.items_defined;
    mvput(internal, cn::node_index, 0, number);
    mvput(number, cn::node_numbers, 0, internal);
    double c[3] = {vmget(cn::node_x, 0, i) + delta[0], vmget(cn::node_y, 0, i) + delta[1],
                   one.dimension == 3 ? vmget(cn::node_z, 0, i) + delta[2] : 0.0};
    // Copies follow the second-order rule of every node, and are listed
    // in the later cycles whatever the input echo.
    store_node_coordinates(internal, c, true);
  }
  space1.partition_start = first_new;
}

void node_spacing() {
  constexpr std::string_view kKinds[] = {"GEOM", "ARIT", "LIST", "EQUA"};
  int type = 0, failed = 0;
  jgtpar(type, kind_word, failed);
  if (failed) return;
  const int kind = jcompa(kKinds, 1, 4);
  if (kind == 0) {
    jerror(9);
    return;
  }
  if (kind == 4) {
    spacng.kind = 0;
    return;
  }
  jgtpar(type, kind_number, failed);
  if (failed) return;
  if (!(pckqz1.number > 0.0)) {
    jerror(19);
    return;
  }
  const double v = pckqz1.number;
  if (kind == 1) {
    spacng.kind = v == 1.0 ? 0 : 1;
    spacng.ratio = v;
  } else if (kind == 2) {
    jgtpar(type, kind_number, failed);
    if (failed) return;
    spacng.first = v;
    spacng.increment = pckqz1.number;
    spacng.kind = pckqz1.number == 0.0 ? 0 : 2;
  } else {
    spacng.kind = 3;
    spacng.list[0] = v;
    int n = 1;
    for (int group = 0; group < 33; ++group) {
      for (int j = 0; j < 3; ++j) {
        jgtpar(type, kind_optional_number, failed);
        if (failed) return;
        if (type == item_end) {
          spacng.list_count = n;
          return;
        }
        if (!(pckqz1.number > 0.0)) {
          jerror(19);
          spacng.list_count = n;
          return;
        }
        spacng.list[n++] = pckqz1.number;
      }
    }
    spacng.list_count = n;
  }
  jgtpar(type, kind_optional_number, failed);
  if (!failed && type == item_number) {
    jerror(-13);
    if (kind == 3) jerror(36);
  }
}

}  // namespace

void vnode(int& flag) {
  constexpr std::string_view kWords[] = {"COOR", "SPAC", "OFFS", "PART"};
  flag = 0;
  int type = 0, failed = 0;
  jgtpar(type, kind_word, failed);
  if (failed) return;
  const int key = jcompa(kWords, 1, 4);
  switch (key) {
    case 1: {
      if (order2.cycle != 0) {
        listing_line("* Coordinates after " + fio::i(order2.cycle, 3) + " cycles");
      }
      for (double& o : seg1a.origin) o = 0.0;
      v0ckcc(flag);
      if (flag) return;
      // The scratch list: sized only once the counts are known, since a
      // zero-length array cannot be defined.
      mvdfre(cn::card_list, std::max({one.node_count, one.element_count, one.member_count}), 0);
      space1.partition_start = 1;
      const int state = seg.section_state;
      v0enda();
      if (state != section_control) jerror(12);
      if (seg.section_given[1] == 1) jerror(16);
      seg.section_state = section_nodes;
      seg.section_given[1] = 1;
      const int n = one.node_count;
      mvdefn(cn::node_x, 2 * n, 0);
      mvdefn(cn::node_y, 2 * n, 0);
      if (one.dimension == 3) mvdefn(cn::node_z, 2 * n, 0);
      node_map.clear(two.largest_node);
      mvdefn(cn::node_numbers, n, 0);
      mvdefn(cn::fixed_node_flags, n, 0);
      mvdefn(cn::node_element_counts, n, 0);
      mvdefn(cn::support_codes, (n + 3) / 4, 0);
      if (one.element_type != 0 && one.element_count == 0) jerror(26);
      if (one.member_type != 0 && one.member_count == 0) jerror(27);
      return;
    }
    case 2:
      node_spacing();
      return;
    case 3:
    case 4:
      partition_command(section_nodes, key == 3 ? node_offset : nullptr);
      return;
    default:
      jerror(9);
  }
}

// ---- ELEMENT ---------------------------------------------------------------

void velmnt(int& flag) {
  constexpr std::string_view kWords[] = {"LOAD", "PROP", "INCI"};
  flag = 0;
  int type = 0, failed = 0;
  jgtpar(type, kind_word, failed);
  if (failed) return;
  switch (jcompa(kWords, 1, 3)) {
    case 1: {
      v0enda();
      igblk.element_axes = 2;
      igblk.element_default_axes = 2;
      jgtpar(type, kind_optional_word, failed);
      if (failed) return;
      if (type == item_word) {
        if (jcomp4("GLOB")) {
          igblk.element_axes = igblk.element_default_axes = 1;
        } else if (jcomp4("LOCA")) {
          igblk.element_axes = igblk.element_default_axes = 2;
        } else {
          jerror(9);
          return;
        }
      }
      seg.section_state = section_element_loads;
      if (seg.loading_number <= 0) {
        jerror(12);
      } else if (mvpoin(cn::element_index) != 0) {
        mvdefn(cn::element_index, 0, 0);
        bring_back(cn::element_rows);
      }
      return;
    }
    case 2:
      if (seg.section_given[2] != 1) {
        jerror(12);
        return;
      }
      v0enda();
      seg.section_state = section_element_properties;
      bring_back(cn::element_rows);
      bring_back(cn::element_index);
      reset_element_values_in_force();
      return;
    case 3: {
      if (one.element_type == 0) jerror(29);
      v0ckcc(flag);
      if (flag) return;
      v0enda();
      if (seg.section_given[1] != 1) jerror(12);
      if (seg.section_given[2] == 1) jerror(16);
      seg.section_given[2] = 1;
      seg.section_state = section_element_incidences;
      space1.properties_in_force[0] = 0.0;  // temperature
      if (seg.section_given[1] != 1) return;  // no nodes: nothing to number against
      element_map.clear(two.largest_element);
      mvdefn(cn::element_external_numbers, one.element_count, 0);
      seg.element_row_length = two.element_row_length;
      mvdfbk(cn::element_rows, two.element_row_length, one.element_count);
      if (one.element_type == 3 || one.element_type == 4) {
        mvdefn(cn::node_areas, 2 * one.node_count, 0);
        mvdefn(cn::element_centroids, 2 * one.dimension * one.element_count, 0);
      }
      reset_element_values_in_force();
      return;
    }
    default:
      jerror(9);
  }
}

// ---- MEMBER ----------------------------------------------------------------

namespace {

// Axes words after MEMBER LOADS and MEMBER DISTORTIONS: GLOBAL or LOCAL,
// then PROJECTED (plane frame loads only).
void member_axes(bool loads) {
  int type = 0, failed = 0;
  int axes = 0;
  jgtpar(type, kind_optional_word, failed);
  if (failed) return;
  if (type == item_word) {
    if (jcomp4("GLOB")) {
      axes = 1;
    } else if (jcomp4("LOCA")) {
      axes = 2;
    } else {
      jerror(9);
      return;
    }
    jgtpar(type, kind_optional_word, failed);
    if (failed) return;
    if (type == item_word) {
      if (!(jcomp4("PROJ") && loads && one.member_type == 2)) {
        jerror(9);
        return;
      }
      axes = -axes;
    }
  }
  if (loads) {
    igblk.load_axes = axes;
  } else {
    igblk.distortion_axes = axes;
  }
  if (seg.loading_number <= 0) {
    jerror(12);
    return;
  }
  bring_back(cn::member_index);
  bring_back(cn::member_releases);
}

void member_offset() {
  int type = 0, failed = 0;
  int v[3];
  for (int& x : v) {
    jgtpar(type, kind_integer, failed);
    if (failed) return;
    x = pckqz1.integer;
  }
  const int first = space1.partition_start;
  const int last = space1.items_defined;
  const int first_new = last + 1;
  const int rows = one.member_count;
  for (int m = first; m <= last; ++m) {
    const int number = mvget(cn::member_external_numbers, 0, m) + v[0];
    if (number < 1 || number > two.largest_member) {
      jerror(10);
      break;
    }
    if (member_map.defined(number)) {
      jerror(39);
      continue;
    }
    if (space1.items_defined + 1 > one.member_count) {
      jerror(10);
      break;
    }
    double row[kMemberRowColumns];
    mvbkio(cn::member_rows, m, row, kMemberRowColumns, rows, 1);
    i32 w[2];
    auto int_slot = [&](int slot) {
      std::memcpy(w, &row[slot], sizeof w);
      return w[0];
    };
    const int node_a = int_slot(1), node_b = int_slot(2);
    const int internal = ++space1.items_defined;
    mvput(internal, cn::member_index, 0, number);
    mvput(number, cn::member_external_numbers, 0, internal);
    // A problem in error stores no member rows: the member copied has no
    // end nodes, and its copy gets its number but no row.
    const auto stored = [](int node) { return node >= 1 && node <= one.node_count; };
    if (!stored(node_a) || !stored(node_b)) continue;
    const int start_ext = mvget(cn::node_numbers, 0, node_a) + v[1];
    const int end_ext = mvget(cn::node_numbers, 0, node_b) + v[2];
    int p1 = 1, p2 = 2;
    v0ckst(p1, cn::node_index, start_ext);
    v0ckst(p2, cn::node_index, end_ext);
    if (aenplt.input_echo) {
      jcline(1);
      listing_line("  \"GENERATED\" " + fio::i(number, 6) + fio::i(start_ext, 6) + fio::i(end_ext, 6));
    }
    if (p1 == 0 || p2 == 0) continue;  // that copy gets no row
    auto set_int = [&](int slot, int value) {
      w[0] = value;
      w[1] = 0;
      std::memcpy(&row[slot], w, sizeof w);
    };
    set_int(0, internal);
    set_int(1, incidence_list.node[0]);
    set_int(2, incidence_list.node[1]);
    row[8] = incidence_list.x[0];
    row[9] = incidence_list.x[1];
    row[10] = incidence_list.y[0];
    row[11] = incidence_list.y[1];
    row[12] = incidence_list.z[0];
    row[13] = incidence_list.z[1];
    mvbkio(cn::member_rows, internal, row, kMemberRowColumns, rows, 2);
  }
  space1.partition_start = first_new;
}

}  // namespace

void vmmbr(int& flag) {
  constexpr std::string_view kWords[] = {"INCI", "RELE", "DIST", "LOAD", "PROP", "SAME",
                                         "ON  ", "IN  ", "WITH", "DIFF", "OFFS", "PART"};
  flag = 0;
  int type = 0, failed = 0;
  jgtpar(type, kind_word, failed);
  if (failed) return;
  int key = jcompa(kWords, 1, 12);
  if (key >= 7 && key <= 9) {  // ON, IN, WITH: SAME or DIFF must follow
    jgtpar(type, kind_word, failed);
    if (failed) return;
    key = jcomp4("SAME") ? 6 : jcomp4("DIFF") ? 10 : 0;
  }
  switch (key) {
    case 1: {
      if (one.member_type == 0) jerror(29);
      v0ckcc(flag);
      if (flag) return;
      v0enda();
      if (seg.section_given[1] != 1) jerror(12);
      if (seg.section_given[3] == 1) jerror(16);
      seg.section_given[3] = 1;
      seg.section_state = section_member_incidences;
      space1.property_form = 0;
      space1.properties_in_force[0] = 0.0;
      space1.partition_start = 1;
      const int n = one.member_count;
      v0sarr(0, n, cn::member_releases);
      mvrele(cn::member_releases, 0);
      mvdefn(cn::member_external_numbers, n, 0);
      member_map.clear(two.largest_member);
      mvdfbk(cn::member_rows, two.member_row_length, n);
      clear_section_sets();
      reset_member_values_in_force();
      return;
    }
    case 2:
      v0enda();
      seg.section_state = section_releases;
      // Releases need the members: before MEMBER INCIDENCES there is
      // nothing to release.
      if (seg.section_given[3] != 1) {
        jerror(12);
        return;
      }
      bring_back(cn::member_index);
      bring_back(cn::member_releases);
      return;
    case 3:
      v0enda();
      igblk.distortion_axes = 0;
      seg.section_state = section_member_distortions;
      member_axes(false);
      return;
    case 4:
      v0enda();
      if (one.member_type == 1 || one.member_type == 5) jerror(62);
      igblk.load_axes = 0;
      seg.section_state = section_member_loads;
      member_axes(true);
      return;
    case 5:
      if (seg.section_given[3] != 1) {
        jerror(12);
        return;
      }
      v0enda();
      seg.section_state = section_member_properties;
      bring_back(cn::member_rows);
      bring_back(cn::member_index);
      reset_member_values_in_force();
      return;
    case 6:
      beta.same_plane = 1;
      beta.from_kind = 0;
      return;
    case 10:
      beta.same_plane = 0;
      return;
    case 11:
    case 12:
      partition_command(section_member_incidences, key == 11 ? member_offset : nullptr);
      return;
    default:
      jerror(9);
  }
}

// ---- READ and SECTION ------------------------------------------------------

void vread(int section_state) {
  if (section_state < section_nodes || section_state > section_member_incidences) {
    jerror(12);
    return;
  }
  int type = 0, failed = 0;
  jgtpar(type, kind_word, failed);
  if (failed) return;
  const std::string name20(pckqz.word_view());
  jgtpar(type, kind_optional_word, failed);
  if (failed) return;
  int formatted = 0;
  if (type == item_word) {
    if (!jcomp4("FORM")) {
      jerror(5);
      return;
    }
    formatted = 1;
    std::string f;
    if (pckqz1.column <= pckqz1.card_length)
      f.assign(pckqz.card + pckqz1.column - 1, static_cast<std::size_t>(pckqz1.card_length - pckqz1.column + 1));
    set_text(vformt.text, f);
  }
  qvopen(ch_read_data, name20, "OLD", formatted ? "FOR" : "UNF", 4);
  int mode = formatted;
  switch (section_state) {
    case section_nodes: v1ndsi(mode); break;
    case section_element_incidences: v2edsi(mode); break;
    default: v4mdsi(mode); break;
  }
}

void vsectn() {
  if (!(unit1.length_factor > 0.0)) {
    jerror(-72);
    return;
  }
  const double scale = unit1.length_factor * unit1.length_factor / unit1.force_factor;
  int type = 0, failed = 0;
  jgtpar(type, kind_word, failed);
  if (failed) return;
  if (jcomp4("STEE")) {
    space1.properties_in_force[1] = scale * 199999995904.0;
  } else if (jcomp4("BSEC")) {
    space1.properties_in_force[1] = scale * 24999999488.0;
  } else {
    jerror(9);
    return;
  }
  jgtpar(type, kind_optional_word, failed);
  if (failed || type == item_end) return;
  if (!jcomp4("FILE")) {
    jerror(9);
    return;
  }
  jgtpar(type, kind_optional_word, failed);
  if (failed) return;
  if (type == item_word) g_library_name = std::string(pckqz.word_view());
  int count = 0;
  vopnsc(g_library_name, count);
  if (one.member_count > 0) mvdefn(cn::section_library_names, 3 * one.member_count, 0);
}

void vopnsc(std::string_view name20, int& count) {
  count = 0;
  EngineFile& lib = channel(ch_section_library);
  lib.close();
  std::string name(name20.substr(0, 20));
  name.resize(20, ' ');
  const std::string host = file_path(name, kind_program);
  // A library that is missing or unreadable is a message on the card, not
  // a stop: the members then have no library sections.
  if (lib.open(host, false, false) != 0) {
    jerror(73);
    return;
  }
  i32 first[27] = {};
  if (!lib.read_record(1, 108, first, 27)) {
    lib.close();
    jerror(73);
    return;
  }
  count = first[0];
}

}  // namespace vk::engine
