#include "model/setcam.hpp"

#include <cmath>
#include <string>

#include "base/fortran.hpp"
#include "base/text.hpp"

#include "model/setnum.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "records/vesnum.hpp"
#include "shell/messages.hpp"

namespace vk {

namespace {

bool u_with_top_slab() { return vesint.unit() == UnitType::u && vesint.alternate_unit != 1; }

// Coordinates of node i: x is entry 1, y entry 2.
float& X(int i) { return qvdatas.node_xy(1, i); }
float& Y(int i) { return qvdatas.node_xy(2, i); }
void set_xy(int i, float x, float y) {
  X(i) = x;
  Y(i) = y;
}

void join(int member, int start, int end) {
  qvdatas.member_nodes(1, member) = start;
  qvdatas.member_nodes(2, member) = end;
}

void mark(int node, float position) {
  vesint.critical_section(node) = 1;
  vesint.critical_position(node) = position;
}

// Nearest node of a..b to the value along one coordinate; the first of
// equally near nodes wins, and nothing 1000 m or more away is taken.
int nearest(int a, int b, float value, bool along_x) {
  float best = 1000.0f;
  int chosen = 0;
  for (int i = a; i <= b; ++i) {
    const float c = along_x ? X(i) : Y(i);
    const float dist = std::fabs(value - c);
    if (dist < best) {
      best = dist;
      chosen = i;
    }
  }
  return chosen;
}

// A critical position moves a node along the slab or the base; the node's
// side distance follows the side's own numbering: the slab is numbered
// left to right, the base right to left (its distances run from the right
// foot), so a move to the right shortens a base node's distance.
void move_along_x(int node, float position, bool left_first) {
  vesint.design_section(node) = 1;
  mark(node, position);
  const float shift = position - X(node);
  vesnum.side_dist(node) += left_first ? shift : -shift;
  X(node) = position;
}

std::string metres(float v) { return trimmed(fio::f(v, 12, 3)); }

}  // namespace

namespace {

// Move the node of a..b nearest to the x position onto it.  A position
// within 0.02 m of the node just outside the range, on the side of the end
// it was measured from, takes that node; `left_first` says whether end 1
// lies at the low-numbered end of the range (slab) or the high one (base,
// numbered from right to left).
//
// A move that would put the node onto or past a neighbour, or off its
// side, would fold a member back on itself (and load the span twice): the
// location is not applied, the node stays where it is, and the person is
// told once which location was left out and why.
void place_along_x(int a, int b, float position, int end, bool left_first, int location) {
  if (a > b) return;
  const float xa = X(a - 1), xb = X(b + 1);
  const float lo = std::fmin(xa, xb) + 0.02f, hi = std::fmax(xa, xb) - 0.02f;
  int node = 0;
  if (end == 1 && position < lo)
    node = left_first ? a - 1 : b + 1;
  else if (end == 2 && position > hi)
    node = left_first ? b + 1 : a - 1;
  else
    node = nearest(a, b, position, true);
  if (node <= 0) return;

  // The side's nodes from its left end to its right end: the slab from
  // se(2) to se(3), the base from se(5) (the repeat of node 1) down to se(4).
  const auto& se = vesnum.side_end;
  const int first = left_first ? se(2) : se(5), last = left_first ? se(3) : se(4);
  const int step = left_first ? 1 : -1;
  const char* const side = left_first ? "slab" : "base";
  // Node n + 1 is the repeat of node 1: the move goes onto node 1 itself.
  const int moved = node == se(5) ? 1 : node;
  std::string why;
  if (position < X(first) || position > X(last)) {
    why = "lies outside the " + std::string(side) + ", which runs from " + metres(X(first)) + " to " +
          metres(X(last)) + " m";
  } else if (node == first || node == last) {
    why = "lies within 0.02 m of the " + std::string(side) + "'s end at " + metres(X(node)) + " m";
  } else if (vesint.critical_section(moved) == 1) {
    // Too few free nodes for both locations of the side: the one placed
    // first keeps its node.
    why = "would take node " + std::to_string(moved) + " off the critical location it already stands on at " +
          metres(X(moved)) + " m";
  } else {
    // A member shorter than a millimetre is as good as none.
    constexpr float least = 0.001f;
    const int before = node - step, after = node + step;
    auto name = [&](int i) {
      if (i == first || i == last) return "the " + std::string(side) + "'s end";
      if (i == first + step) return "the " + std::string(side) + "'s first free node";
      if (i == last - step) return "the " + std::string(side) + "'s last free node";
      return "the " + std::string(side) + "'s node " + std::to_string(i);
    };
    if (position < X(before) + least)
      why = "lies " + std::string(position > X(before) - least ? "on " : "before ") + name(before) + " at " +
            metres(X(before)) + " m";
    else if (position > X(after) - least)
      why = "lies " + std::string(position < X(after) + least ? "on " : "beyond ") + name(after) + " at " +
            metres(X(after)) + " m";
  }
  if (why.empty()) {
    move_along_x(moved, position, left_first);
    return;
  }
  noticemessage("Critical locations",
                "critical location " + std::to_string(location) + ", " + metres(position) + " m, " + why +
                    "; set it in Section > Critical locations.  It was not applied: node " + std::to_string(moved) +
                    " stays at " + metres(X(moved)) + " m (distances along the " + side +
                    " from the left leg's centre line; the location is " +
                    metres(vesrel.critical_location(location)) + " m from the edge).");
}

}  // namespace

void setcritixu(float position, int end, int location) {
  const auto& se = vesnum.side_end;
  const bool u = u_with_top_slab();
  place_along_x(u ? se(2) + 1 : se(2) + 3, u ? se(3) - 1 : se(3) - 3, position, end, true, location);
}

void setcritixl(float position, int end, int location) {
  const auto& se = vesnum.side_end;
  // The fillets of a box's base, as of the U's, end at key nodes, which
  // stay where they are: the range leaves them out, as the slab's does.
  const bool fillets = u_with_top_slab() || vesint.unit() == UnitType::box;
  place_along_x(fillets ? se(4) + 3 : se(4) + 1, fillets ? se(5) - 3 : se(5) - 1, position, end, false, location);
}

void setcritiy(float y) {
  if (!(y > 0.0f)) return;
  const auto& se = vesnum.side_end;
  const bool u = u_with_top_slab();
  // A box's legs, like its slabs, have fillets at both ends that end at
  // key nodes; these stay, so that the taper keeps the fillet's own length.
  const bool box = vesint.unit() == UnitType::box;
  // Left leg: y rises with the node number.
  {
    const int a = u || box ? 4 : 2, b = u ? se(2) - 1 : se(2) - 3;
    if (a <= b) {
      if (y >= Y(b + 1)) {
        mark(b, y);
      } else if (y <= Y(a - 1)) {
        mark(a, y);
      } else {
        const int i = nearest(a, b, y, false);
        if (i > 0) {
          vesint.design_section(i) = 1;
          mark(i, y);
          vesnum.side_dist(i) += y - Y(i);
          Y(i) = y;
        }
      }
    }
  }
  // Right leg: y falls with the node number.
  {
    const int a = u ? se(3) + 1 : se(3) + 3, b = u || box ? se(4) - 3 : se(4) - 1;
    if (a <= b) {
      if (y >= Y(a - 1)) {
        mark(a, y);
      } else if (y <= Y(b + 1)) {
        mark(b, y);
      } else {
        const int i = nearest(a, b, y, false);
        if (i > 0) {
          vesint.design_section(i) = 1;
          mark(i, y);
          vesnum.side_dist(i) -= y - Y(i);
          Y(i) = y;
        }
      }
    }
  }
}

bool setcam(int& unit_type) {
  if (!model_limits_problem().empty()) return false;
  const UnitType t = unit_type_of(unit_type);
  const int n = vesint.total_nodes;
  const auto& se = vesnum.side_end;
  const auto& d = vesnum.side_dist;
  const auto& o = vesnum.cross_offset;
  const bool closed = t == UnitType::u || t == UnitType::box;

  qvdatas.node_count = n;
  qvdatas.member_count = closed ? n : n - 1;
  qvdatas.result_node_count = t == UnitType::crown ? n : n + 1;
  qvdatas.node_xy.fill(0.0f);
  qvdatas.node_side.fill(0);
  qvdatas.member_nodes.fill(0);
  qvdatas.side_members.fill(0);

  // 2-3. Coordinates.
  if (t == UnitType::pin_jointed_box) {
    const float H = vesrel.height;
    const float S = vesrel.width + vesrel.leg_thickness / 1000.0f;
    const int nl = vesint.nodes_legs, ns = vesint.nodes_slab;
    for (int i = 1; i <= se(2); ++i) set_xy(i, 0.0f, static_cast<float>(i - 1) * H / static_cast<float>(nl - 1));
    for (int i = se(2) + 1; i <= se(3); ++i)
      set_xy(i, static_cast<float>(i - se(2)) * S / static_cast<float>(ns - 1), H);
    for (int i = se(3) + 1; i <= se(4); ++i)
      set_xy(i, S, H - static_cast<float>(i - se(3)) * H / static_cast<float>(nl - 1));
  } else {
    for (int i = 1; i <= se(2); ++i) set_xy(i, o(i), d(i));
    for (int i = se(2) + 1; i <= se(3); ++i) set_xy(i, o(se(2)) + d(i), d(se(2)));
    for (int i = se(3) + 1; i <= se(4); ++i) set_xy(i, o(se(2)) + d(se(3)) + o(i), d(se(2)) - d(i));
    if (closed)
      for (int i = se(4) + 1; i <= n; ++i) set_xy(i, o(se(2)) + d(se(3)) + o(se(4)) - d(i), 0.0f);
  }

  // 4-5. Members and side codes: member i joins node i to node i + 1; the
  // last node of sides 1 to 3 carries the negated side code.
  for (int side = 1; side <= 3; ++side) {
    for (int i = se(side); i < se(side + 1); ++i) join(i, i, i + 1);
    // The first node of sides 2 and 3 is the previous side's corner.
    for (int i = side == 1 ? 1 : se(side) + 1; i < se(side + 1); ++i) qvdatas.node_side(i) = side;
    qvdatas.node_side(se(side + 1)) = -side;
  }
  if (closed) {
    for (int i = se(4); i <= n; ++i) join(i, i, i + 1);
    for (int i = se(4) + 1; i <= n; ++i) qvdatas.node_side(i) = 4;
    join(n, n, 1);
    set_xy(n + 1, X(1), Y(1));
  }
  auto side_members = [](int side, int first, int last) {
    qvdatas.side_members(1, side) = first;
    qvdatas.side_members(2, side) = last;
  };
  side_members(1, 1, se(2) - 1);
  side_members(2, se(2), se(3) - 1);
  side_members(3, se(3), se(4) - 1);
  if (closed) side_members(4, se(4), n);

  // 6. Critical shear sections.
  for (int i = 1; i <= n; ++i) {
    vesint.critical_section(i) = 0;
    vesint.critical_position(i) = 0.0f;
  }
  const bool u = u_with_top_slab();
  float hl = 0.0f;
  if (t == UnitType::box || t == UnitType::pin_jointed_box)
    hl = vesrel.leg_thickness;
  else if (u)
    hl = vesrel.leg_thickness_top;
  else
    hl = vesrel.leg_thickness_bottom;
  hl *= 0.0005f;
  const float H = vesrel.height, ts = vesrel.top_slab_thickness / 1000.0f;
  float hr = H + ts;
  if (u) hr = H + ts / 2.0f + vesrel.base_slab_thickness / 1000.0f;
  if (t == UnitType::box) hr = H + 1.5f * ts;
  const auto& cl = vesrel.critical_location;
  if (cl(3) != 0.0f) setcritixu(cl(3) - hl, 1, 3);
  if (cl(4) != 0.0f) setcritixu(cl(4) - hl, 2, 4);
  if (closed) {
    if (cl(5) != 0.0f) setcritixl(cl(5) - hl, 1, 5);
    if (cl(6) != 0.0f) setcritixl(cl(6) - hl, 2, 6);
  }
  if (cl(1) != 0.0f) setcritiy(hr - cl(1));
  if (cl(2) != 0.0f) setcritiy(hr - cl(2));
  return true;
}

}  // namespace vk
