#include "engine/control/nodes.hpp"

#include "engine/control/readers.hpp"

#include <cmath>
#include <cstring>
#include <vector>

#include "base/fortran.hpp"
#include "engine/control/cards.hpp"
#include "engine/control/data_file.hpp"
#include "engine/control/frame_geometry.hpp"
#include "engine/control/messages.hpp"
#include "engine/control/sections.hpp"
#include "engine/control/supports.hpp"
#include "engine/runtime/channels.hpp"
#include "engine/runtime/iterates.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"

namespace vk::engine {

namespace {

bool word_is(std::string_view key4) { return jcomp4(key4) == 1; }

}  // namespace

void node_coordinates(int internal, double* xyz) {
  xyz[0] = vmget(cn::node_x, 0, internal);
  xyz[1] = vmget(cn::node_y, 0, internal);
  xyz[2] = one.dimension == 3 ? vmget(cn::node_z, 0, internal) : 0.0;
}

void store_node_coordinates(int internal, const double* in, bool always_list) {
  double xyz[3] = {in[0], in[1], one.dimension == 3 ? in[2] : 0.0};
  IterateChannel iterates;
  if (order2.cycles != 0 && order2.cycle != 0) {
    // A later cycle: the deformed shape of the previous one.
    IterateRecord rec;
    if (iterates.read(internal, one.dimension, rec)) {
      for (int i = 0; i < one.dimension; ++i) xyz[i] = rec.coordinate[i] + rec.translation[i];
    }
    if (aenplt.input_echo != 0 || always_list) {
      fio::Line l;
      l.X(2).A("\"ALTERED  \"").X(1);
      for (int i = 0; i < one.dimension; ++i) l.F(xyz[i], 18, 4);
      jcline(1);
      listing_line(l.s);
    }
  } else if (order2.cycles != 0) {
    IterateRecord rec;
    for (int i = 0; i < one.dimension; ++i) rec.coordinate[i] = xyz[i];
    iterates.write(internal, one.dimension, rec);
  }
  vmput(xyz[0], cn::node_x, 0, internal);
  vmput(xyz[1], cn::node_y, 0, internal);
  if (one.dimension == 3) vmput(xyz[2], cn::node_z, 0, internal);
}

void v1nddf(int& defined, int node, int& failed) {
  failed = 0;
  defined = node_map.defined(node) ? 1 : 0;
  if (defined == 0) return;
  for (;;) {
    int type = 0, f = 0;
    jgtpar(type, kind_any, f);
    if (f != 0) {
      failed = 1;
      return;
    }
    if (type != item_word) {
      jerror(37);
      failed = 1;
      return;
    }
    if (word_is("X   ")) continue;
    if (word_is("DEF ")) return;
    jerror(5);
    jerror(37);
    failed = 1;
    return;
  }
}

namespace {

// Reads the coordinates of a new node (the dimension's count of numbers in
// the system in force) as global cartesian values.
bool read_coordinates(double* xyz) {
  Vec3 local{0, 0, 0};
  for (int i = 0; i < one.dimension; ++i) {
    int type = 0, failed = 0;
    jgtpar(type, kind_number, failed);
    if (failed != 0) return false;
    local[i] = pckqz1.number;
  }
  const Vec3 origin{seg1a.origin[0], seg1a.origin[1], seg1a.origin[2]};
  const Vec3 g = v1ncor(local, seg1a.coordinate_system, origin, one.dimension, 0, Mat3{});
  for (int i = 0; i < 3; ++i) xyz[i] = g[i];
  return true;
}

void enter_maps(int external, int internal) {
  mvput(internal, cn::node_index, 0, external);
  mvput(external, cn::node_numbers, 0, internal);
}

// An end of a generation: the coordinates of a new node, or the DEF form of
// an existing one.  Returns false when the card is to be abandoned.
bool read_end(int node, double* xyz, int& existed) {
  int failed = 0;
  v1nddf(existed, node, failed);
  if (failed != 0) return false;
  if (existed != 0) {
    node_coordinates(node_map.internal(node), xyz);
    return true;
  }
  if (space1.card_error_marked != 0 && one.job_status != 0) return false;
  return read_coordinates(xyz);
}

}  // namespace

void v1ndat() {
  ++space1.items_defined;
  if (jckint() == 0) {
    jerror(1);
    return;
  }
  const int first = pckqz1.integer;
  if (first < 1 || first > two.largest_node || space1.items_defined > one.node_count) {
    jerror(10);
    return;
  }

  // First node: a new one with its coordinates, or an existing one in the
  // DEF form (which is not a new node).
  double start[3] = {0, 0, 0};
  int existed = 0, failed = 0;
  v1nddf(existed, first, failed);
  if (failed != 0) return;
  int first_internal;
  if (existed != 0) {
    --space1.items_defined;
    first_internal = node_map.internal(first);
    node_coordinates(first_internal, start);
  } else {
    if (space1.card_error_marked != 0 && one.job_status != 0) return;
    if (!read_coordinates(start)) return;
    first_internal = space1.items_defined;
    enter_maps(first, first_internal);
    store_node_coordinates(first_internal, start);
  }

  int type = 0;
  jgtpar(type, kind_any, failed);
  if (failed != 0 || type == item_end) return;
  int first_generated = 1;
  if (type == item_word) {
    if (!word_is("TO  ")) {
      // A support clause for the node the card names.
      v1sups(first_internal, 0);
      return;
    }
    // The list then reads first TO b ...: give TO back and start the list
    // with the first node's number.
    pckqz1.column = pckqz1.token_start;
    pckqz1.number = first;
    first_generated = 2;
  } else if (type != item_number) {
    return;
  }

  int place = 0, count = 0;
  if (v0glst(3, place, one.node_count, count, cn::node_index, -two.largest_node) == ListEnd::failed) return;
  std::vector<int> list(static_cast<std::size_t>(count));
  for (int k = 1; k <= count; ++k) list[static_cast<std::size_t>(k - 1)] = mvget(cn::card_list, 0, k);

  int axis = 0;
  Mat3 matrix{};
  bool arc = false;
  if (failed == 0) {  // the list ended at a word
    if (word_is("X   ")) {
      arc = false;
    } else if (v1arcs(pckqz.word, axis, matrix)) {
      arc = true;
      seg1a.arc_axis = axis;
      for (int i = 0; i < 9; ++i) seg1a.arc_rotation[i] = matrix[static_cast<std::size_t>(i)];
    } else {
      jerror(9);
      return;
    }
  } else {
    jerror(9);
    return;
  }

  // Generated nodes that exist already.
  bool starred = false;
  for (int k = first_generated; k < count; ++k) {
    const int n = list[static_cast<std::size_t>(k - 1)];
    if (node_map.defined(n)) {
      if (!starred) jerrms(1, 0);
      starred = true;
      jerrms(2, n);
    }
  }

  const int last = list[static_cast<std::size_t>(count - 1)];
  double end[3] = {0, 0, 0};
  int last_existed = 0;
  if (!read_end(last, end, last_existed)) return;

  const int intervals = (count + 1) - first_generated;
  const Vec3 origin{seg1a.origin[0], seg1a.origin[1], seg1a.origin[2]};
  Vec3 a{start[0], start[1], start[2]}, b{end[0], end[1], end[2]};
  if (arc) {
    a = v1nco1(a, origin, one.dimension, axis, matrix);
    b = v1nco1(b, origin, one.dimension, axis, matrix);
    if (one.dimension == 3) {
      if (std::fabs(a[2]) == 90.0) a[1] = b[1];
      if (std::fabs(b[2]) == 90.0) b[1] = a[1];
    }
    if (std::fabs(b[1] - a[1]) < 0.01) b[1] = a[1];
    if (b[1] < a[1]) b[1] += 360.0;
  }
  SpacingRule rule;
  rule.kind = spacng.kind;
  rule.ratio = spacng.ratio;
  rule.first = spacng.first;
  rule.increment = spacng.increment;
  rule.list = spacng.list;
  rule.list_count = spacng.list_count;
  if (rule.kind == 3 && rule.list_count < intervals) {
    jerror(36);
    return;
  }
  Vec3 step = v1spto(rule, a, b, one.dimension, intervals);
  const int generate_to = last_existed != 0 ? count - 1 : count;
  Vec3 point = a;
  for (int idx = first_generated, k = 1; idx <= generate_to; ++idx, ++k) {
    ++space1.items_defined;
    if (space1.items_defined > one.node_count) {
      jerror(10);
      return;
    }
    const int n = list[static_cast<std::size_t>(idx - 1)];
    enter_maps(n, space1.items_defined);
    v1spac(rule, point, step, one.dimension, k);
    Vec3 g = point;
    if (arc) g = v1ncor(point, one.dimension == 3 ? 3 : 2, origin, one.dimension, axis, matrix);
    store_node_coordinates(space1.items_defined, g.data());
  }

  jgtpar(type, kind_any, failed);
  if (failed == 0 && type != item_end) jerror(-13);
}

void v1cord() {
  for (double& o : seg1a.origin) o = 0;
  for (int i = 0; i < 3; ++i) {
    int type = 0, failed = 0;
    jgtpar(type, kind_optional_number, failed);
    if (failed != 0 || type != item_number) break;
    seg1a.origin[i] = pckqz1.number;
  }
  if (aenplt.input_echo != 0) {
    fio::Line l;
    l.X(4).A("-----").A(" LOCAL ORIGIN AT ");
    for (double o : seg1a.origin) l.F(o, 12, 4);
    jcline(1);
    listing_line(l.s);
  }
}

// Node records of a READ file: the node number and its cartesian
// coordinates, until NUMBER OF NODES nodes are defined.  Duplicated numbers
// are not checked here.
void v1ndsi(int& mode) {
  DataFileRecords file(mode);
  if (!file.usable()) return;
  for (;;) {
    int number = 0;
    double xyz[3] = {0, 0, 0};
    if (file.next({&number, 1}, {xyz, static_cast<std::size_t>(one.dimension)}) != DataFileRecords::Result::ok)
      return;
    ++space1.items_defined;
    jcline(1);
    if (aenplt.input_echo != 0) {
      fio::Line l;
      l.X(5).I(number, 10);
      for (int i = 0; i < one.dimension; ++i) l.F(xyz[i], 15, 4);
      listing_line(l.s);
    }
    if (space1.items_defined > one.node_count) {
      jerror(10);
      return;
    }
    if (number < 1 || number > two.largest_node) {
      jerror(10);
      continue;
    }
    enter_maps(number, space1.items_defined);
    store_node_coordinates(space1.items_defined, xyz);
    if (space1.items_defined == one.node_count) return;
  }
}

void v1aaaa() {}

}  // namespace vk::engine
