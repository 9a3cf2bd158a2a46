#include "model/setcam.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "base/fortran.hpp"
#include "base/text.hpp"

#include "model/design_groups.hpp"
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
  vesint.design_section(node) = 1;
  vesint.critical_section(node) = 1;
  vesint.critical_position(node) = position;
}

std::string metres(float v) { return trimmed(fio::f(v, 12, 3)); }

// A member shorter than a millimetre is as good as none.
constexpr float least = 0.001f;

// One side of the frame as a line of nodes in rising coordinate (x along
// the slab and the base, y up the legs): where each stands, whether it must
// stay (a side's end, a corner, the face of a wall, a fillet's or haunch's
// end: every key node of the numbering), and whether a critical location
// already stands on it.
struct Line {
  std::vector<float> at;
  std::vector<char> fixed, taken;
  int size() const { return static_cast<int>(at.size()); }
};

// What one location finds on a line: the index of the node it moves (or,
// with `move` false, of the kept node already standing on it), or why none.
struct Pick {
  enum Why { placed, outside, at_end, within_kept, no_free } why = placed;
  int index = -1;
  bool move = true;
  int lo = -1, hi = -1;  // the nodes either side of the position
};

// A location is taken by a free node next to it, either side, which
// reaches it without passing a neighbour: the nearer of the two (on a tie
// the one on the side of the end the location is measured from), or with
// `farther` the other.  A node already within a millimetre of it takes it
// where it stands.
Pick pick(const Line& l, float p, bool prefer_low, bool farther) {
  Pick r;
  const int n = l.size();
  if (n < 2 || p < l.at[0] || p > l.at[static_cast<std::size_t>(n - 1)]) {
    r.why = Pick::outside;
    return r;
  }
  int k = 0;
  while (k < n - 2 && l.at[static_cast<std::size_t>(k + 1)] <= p) ++k;
  const int L = k, R = k + 1;
  const auto c = [&](int i) { return l.at[static_cast<std::size_t>(i)]; };
  const auto free = [&](int i) {
    return l.fixed[static_cast<std::size_t>(i)] == 0 && l.taken[static_cast<std::size_t>(i)] == 0;
  };
  r.lo = L;
  r.hi = R;
  const bool on_low = p - c(L) < least, on_high = c(R) - p < least;
  if (on_low || on_high) {
    const int i = on_low && (!on_high || p - c(L) <= c(R) - p) ? L : R;
    if (i == 0 || i == n - 1) {
      r.why = Pick::at_end;
      r.index = i;
    } else if (l.taken[static_cast<std::size_t>(i)] != 0) {
      r.why = Pick::no_free;
    } else {
      r.index = i;
      r.move = l.fixed[static_cast<std::size_t>(i)] == 0;
    }
    return r;
  }
  const bool can_low = free(L), can_high = free(R);
  if (can_low && can_high) {
    const float dl = p - c(L), dh = c(R) - p;
    const bool low = dl < dh || (dl == dh && prefer_low);
    r.index = low != farther ? L : R;
  } else if (can_low || can_high) {
    r.index = can_low ? L : R;
  } else {
    r.why = l.fixed[static_cast<std::size_t>(L)] != 0 && l.fixed[static_cast<std::size_t>(R)] != 0 ? Pick::within_kept
                                                                                                      : Pick::no_free;
  }
  return r;
}

// The stretch of a line that its free nodes share, evenly spaced when the
// model is numbered: from the kept node before the first free node to the
// kept node after the last, or, with no free node, the longest stretch
// between kept nodes.  Where kept nodes part the free nodes (a leg's own
// stretch and the node midway up its haunch), the stretch between the
// kept nodes either side of position p that holds free nodes.  Indices
// into the line.
bool parted(const Line& l) {
  const auto kept = [&](int i) { return l.fixed[static_cast<std::size_t>(i)] != 0; };
  int runs = 0;
  for (int i = 0; i < l.size(); ++i)
    if (!kept(i) && (i == 0 || kept(i - 1))) ++runs;
  return runs > 1;
}
std::pair<int, int> free_run(const Line& l, float p) {
  if (parted(l)) {
    int below = -1, above = -1;
    for (int i = 0; i < l.size(); ++i) {
      if (l.fixed[static_cast<std::size_t>(i)] == 0) continue;
      if (l.at[static_cast<std::size_t>(i)] <= p) below = i;
      if (l.at[static_cast<std::size_t>(i)] >= p && above < 0) above = i;
    }
    if (below >= 0 && above > below + 1) return {below, above};
  }
  int first = -1, last = -1;
  for (int i = 0; i < l.size(); ++i)
    if (l.fixed[static_cast<std::size_t>(i)] == 0) {
      if (first < 0) first = i;
      last = i;
    }
  if (first > 0) return {first - 1, last + 1};
  int best = 0;
  for (int i = 1; i + 1 < l.size(); ++i)
    if (l.at[static_cast<std::size_t>(i + 1)] - l.at[static_cast<std::size_t>(i)] >
        l.at[static_cast<std::size_t>(best + 1)] - l.at[static_cast<std::size_t>(best)])
      best = i;
  return {best, best + 1};
}

// One critical location as a side receives it.
struct Located {
  int location;     // 1 to 6
  float position;   // along the side's coordinate, m
  bool prefer_low;  // measured from the side's low end
};

// The picks of a side's locations placed in order on a copy of its line,
// location k taking the farther of two free neighbours where bit k of
// `farther` is set.
std::vector<Pick> place_all(Line l, const std::vector<Located>& locations, unsigned farther) {
  std::vector<Pick> out;
  for (std::size_t k = 0; k < locations.size(); ++k) {
    const Located& loc = locations[k];
    const Pick r = pick(l, loc.position, loc.prefer_low, ((farther >> k) & 1u) != 0);
    if (r.why == Pick::placed) {
      if (r.move) l.at[static_cast<std::size_t>(r.index)] = loc.position;
      l.taken[static_cast<std::size_t>(r.index)] = 1;
    }
    out.push_back(r);
  }
  return out;
}

// Each location to its nearer free neighbour, unless another choice
// places more of them (two locations close together, or a single free
// node between them and a kept one): the first choice that places the most.
std::vector<Pick> best_placement(const Line& l, const std::vector<Located>& locations) {
  const auto placed = [](const std::vector<Pick>& picks) {
    return std::count_if(picks.begin(), picks.end(), [](const Pick& r) { return r.why == Pick::placed; });
  };
  std::vector<Pick> best = place_all(l, locations, 0u);
  const unsigned choices = locations.size() < 8 ? 1u << locations.size() : 1u;
  for (unsigned farther = 1; farther < choices && placed(best) < static_cast<long>(locations.size()); ++farther) {
    std::vector<Pick> other = place_all(l, locations, farther);
    if (placed(other) > placed(best)) best = std::move(other);
  }
  return best;
}

// The count of nodes along the stretch [a, b] (its ends included, as the
// Section dialog counts them) from which on the locations of a side, placed
// as best_placement places them, leave a node on the last of them; 0 when
// none up to `most` does.
int count_that_takes(float a, float b, int from, int most, const std::vector<Located>& placed) {
  for (int m = from; m <= most; ++m) {
    Line l;
    for (int j = 0; j < m; ++j)
      l.at.push_back(a + static_cast<float>(j) * (b - a) / static_cast<float>(m - 1));
    l.fixed.assign(static_cast<std::size_t>(m), 0);
    l.taken.assign(static_cast<std::size_t>(m), 0);
    l.fixed.front() = l.fixed.back() = 1;
    const std::vector<Pick> picks = best_placement(l, placed);
    if (!picks.empty() && picks.back().why == Pick::placed) return m;
  }
  return 0;
}

enum class SideKind { left_leg, slab, right_leg, base };

struct SideNodes {
  std::vector<int> node;  // the model's nodes in rising coordinate
  bool along_x = true;
  float sign = 1.0f;  // how the side distance follows the coordinate
  const char* name = "";
  const char* part = "";     // the part whose node count the Model dialog sets
  int nodes_per_count = 1;   // model nodes one more of that count adds
  int count = 0;             // that count
};

bool kept_node(int i) {
  for (int k = 1; k <= 5; ++k)
    if (vesnum.side_end(k) == i) return true;
  for (int k = 1; k <= 19; ++k)
    if (vesnum.key_node(k) == i) return true;
  for (int k = 1; k <= 2; ++k)
    if (vesnum.haunch_start(k) == i) return true;
  return i == 1;
}

SideNodes side_nodes(SideKind s) {
  const auto& se = vesnum.side_end;
  SideNodes r;
  switch (s) {
    case SideKind::slab:
      for (int i = se(2); i <= se(3); ++i) r.node.push_back(i);
      r.name = "slab";
      r.part = "slab";
      r.count = vesint.nodes_slab;
      break;
    case SideKind::base:
      // Numbered from the right foot to the left: node n + 1 is node 1.
      for (int i = se(5); i >= se(4); --i) r.node.push_back(i == se(5) ? 1 : i);
      r.sign = -1.0f;
      r.name = "base";
      r.part = "base";
      r.count = vesint.nodes_base;
      break;
    case SideKind::left_leg:
      for (int i = 1; i <= se(2); ++i) r.node.push_back(i);
      r.along_x = false;
      r.name = "left leg";
      break;
    case SideKind::right_leg:
      for (int i = se(4); i >= se(3); --i) r.node.push_back(i);
      r.along_x = false;
      r.sign = -1.0f;
      r.name = "right leg";
      break;
  }
  if (!r.along_x) {
    r.part = "leg";
    r.count = vesint.nodes_legs;
    r.nodes_per_count = 2;
  }
  return r;
}

const char* count_label(const SideNodes& s) {
  if (std::string(s.part) == "slab") return "Number of nodes along slab";
  if (std::string(s.part) == "base") return "Number of nodes along base";
  return "Number of nodes along legs";
}

// A side's nodes as a line: where each stands along the side, whether it
// is kept where it stands and whether a critical location has taken it.
Line line_of(const SideNodes& s) {
  Line l;
  for (const int i : s.node) {
    l.at.push_back(s.along_x ? X(i) : Y(i));
    l.fixed.push_back(kept_node(i) ? 1 : 0);
    l.taken.push_back(vesint.critical_section(i) == 1 ? 1 : 0);
  }
  return l;
}

// Places the locations of one side in order: each moves the free node
// that can take it (Pick), or is left out and said once, naming why and,
// where more nodes would take it, how many.  Locations in `said` were said
// for the other leg (both legs take the same heights) and are not said again;
// those said here are added.
void place_on_side(SideKind kind, const std::vector<Located>& locations, std::vector<int>& said) {
  const SideNodes s = side_nodes(kind);
  if (s.node.size() < 2) return;
  const auto coord = [&](int i) -> float& { return s.along_x ? X(i) : Y(i); };
  Line l = line_of(s);
  const std::vector<Pick> picks = best_placement(l, locations);
  const auto at = [&](int k) { return l.at[static_cast<std::size_t>(k)]; };
  for (std::size_t which = 0; which < locations.size(); ++which) {
    const Located& loc = locations[which];
    const Pick& r = picks[which];
    if (r.why == Pick::placed) {
      const int node = s.node[static_cast<std::size_t>(r.index)];
      if (r.move) {
        vesnum.side_dist(node) += s.sign * (loc.position - coord(node));
        coord(node) = loc.position;
        l.at[static_cast<std::size_t>(r.index)] = loc.position;
        // A leg node moved up or down keeps to the leg's centre line, which
        // a tapered leg or a haunch moves across.
        const int leg = kind == SideKind::left_leg ? 1 : kind == SideKind::right_leg ? 3 : 0;
        float o = 0.0f;
        if (leg != 0 && vesint.unit() != UnitType::pin_jointed_box && leg_offset(leg, vesnum.side_dist(node), o)) {
          vesnum.cross_offset(node) = o;
          const auto& se = vesnum.side_end;
          X(node) = leg == 1 ? o : vesnum.cross_offset(se(2)) + vesnum.side_dist(se(3)) + o;
        }
      }
      mark(node, loc.position);
      l.taken[static_cast<std::size_t>(r.index)] = 1;
      continue;
    }
    if (std::find(said.begin(), said.end(), loc.location) != said.end()) continue;
    said.push_back(loc.location);
    const std::string side = s.name;
    const auto node_at = [&](int k) {
      return "node " + std::to_string(s.node[static_cast<std::size_t>(k)]) + " at " + metres(at(k)) + " m";
    };
    std::string why;
    switch (r.why) {
      case Pick::outside:
        why = "lies outside the " + side + ", which runs from " + metres(at(0)) + " to " + metres(at(l.size() - 1)) +
              " m; set it in Section > Critical locations.";
        break;
      case Pick::at_end:
        why = "lies on the " + side + "'s end at " + metres(at(r.index)) + " m; set it in Section > Critical locations.";
        break;
      case Pick::within_kept:
        why = "lies within a fillet, haunch or wall, between the " + side + "'s " + node_at(r.lo) + " and " +
              node_at(r.hi) + ", which stay where the fillet, haunch or wall ends; set it in Section > Critical "
              "locations.";
        break;
      default: {
        why = "lies between the " + side + "'s " + node_at(r.lo) + " and " + node_at(r.hi) +
              ", neither of which can move onto it (a fillet's, haunch's or wall's end, or a node on another "
              "critical location)";
        const auto [a, b] = free_run(l, loc.position);
        const int room = (max_model_nodes - vesint.total_nodes) / s.nodes_per_count;
        int m = 0;
        // More nodes of the count go onto the stretch it counts alone, not
        // into a haunch.
        const bool counted = !parted(l) || b - a + 1 == s.count;
        if (counted && at(a) < loc.position && loc.position < at(b) && room > 0) {
          const std::vector<Located> upto(locations.begin(), locations.begin() + static_cast<long>(which) + 1);
          m = count_that_takes(at(a), at(b), s.count + 1, s.count + room, upto);
        }
        if (m > 0)
          why += "; add " + std::string(s.part) + " nodes: with " + std::to_string(m) + " or more (Section, \"" +
                 count_label(s) + "\") a node takes it.";
        else
          why += "; no count of " + std::string(s.part) +
                 " nodes the model allows puts a node there: set it in Section > Critical locations.";
        break;
      }
    }
    const std::string measured =
        s.along_x ? "distances along the " + side + " from the left leg's centre line; the location is " +
                        metres(vesrel.critical_location(loc.location)) + " m from the edge"
                  : "heights above the foot of the legs; the location is " +
                        metres(vesrel.critical_location(loc.location)) + " m below the top";
    noticemessage("Critical locations", "Critical location " + std::to_string(loc.location) + ", " +
                                            metres(loc.position) + " m, " + why + "  It was not applied (" +
                                            measured + ").");
  }
}

// A slab's sagging moment peaks at its midspan, and the design reads
// moments at nodes only: on an even count of nodes between its fillets
// none stands there, and a crown's, a box's or a U's drop-on slab read its
// sagging 4 to 5 % low at the nearest (6 nodes along a 2.4 m slab).  Once
// the critical locations are placed, the free node next to the midspan
// (the middle between the side's ends) moves onto it as onto a critical
// location, marking nothing: the nearer of the two, on a tie the one
// numbered first, by the comparison that chose the node of the design's
// midspan section (place_design_sections_afresh) before it moved, so that
// a job whose sections were placed on the even numbering keeps its
// midspan section at the midspan.  A node within a millimetre of it stays
// where it stands.  Where neither neighbour can move the midspan is said
// once, with the node count that would take it after the side's critical
// locations `before` (unless one stands near enough, below).
void place_midspan(SideKind kind, const std::vector<Located>& before, std::vector<int>& said) {
  const SideNodes s = side_nodes(kind);
  if (s.node.size() < 2) return;
  const auto coord = [&](int i) -> float& { return s.along_x ? X(i) : Y(i); };
  const Line l = line_of(s);
  const float mid = 0.5f * (l.at.front() + l.at.back());
  for (const float at : l.at)
    if (std::fabs(at - mid) < least) return;
  // Numbered along the rising coordinate on the slab, against it on the
  // base; both legs take the same height, the lower of two (as the left
  // leg is numbered).
  const bool first_low = !s.along_x || s.sign > 0.0f;
  Pick r = pick(l, mid, first_low, false);
  // The legs' nodes stand at heights worked up one leg and down the other,
  // which may differ in the last bit: two nodes as near as a millimetre
  // are a tie there, and both legs move the lower, so that they stay
  // mirror images.
  if (!s.along_x && r.why == Pick::placed && r.move && r.index == r.hi && r.lo >= 0 &&
      l.fixed[static_cast<std::size_t>(r.lo)] == 0 && l.taken[static_cast<std::size_t>(r.lo)] == 0 &&
      (l.at[static_cast<std::size_t>(r.hi)] - mid) - (mid - l.at[static_cast<std::size_t>(r.lo)]) < least)
    r.index = r.lo;
  if (r.why == Pick::placed) {
    const int node = s.node[static_cast<std::size_t>(r.index)];
    vesnum.side_dist(node) += s.sign * (mid - coord(node));
    coord(node) = mid;
    return;
  }
  // A node a from the midspan of a span L reads the sagging of a load
  // spread along it short by 12 (a/L)^2 at most (a span held at its ends;
  // 4 (a/L)^2 on one simply supported): within 1 % (a within 2.9 % of the
  // span, as where critical sections flank the midspan of a narrow slab)
  // nothing is worth saying.
  const float span = l.at.back() - l.at.front();
  const float off = std::min(mid - l.at[static_cast<std::size_t>(r.lo)], l.at[static_cast<std::size_t>(r.hi)] - mid);
  if (span > 0.0f && 12.0f * (off / span) * (off / span) <= 0.01f) return;
  // Both legs are said once, as their critical locations are.
  const int key = kind == SideKind::slab ? -1 : kind == SideKind::base ? -2 : -3;
  if (std::find(said.begin(), said.end(), key) != said.end()) return;
  said.push_back(key);
  const std::string side = s.name;
  const auto node_at = [&](int k) {
    return "node " + std::to_string(s.node[static_cast<std::size_t>(k)]) + " at " +
           metres(l.at[static_cast<std::size_t>(k)]) + " m";
  };
  const std::string middle = s.along_x ? "midspan" : "mid-height";
  std::string why = "the " + side + "'s " + middle + ", " + metres(mid) + " m, has no node: it lies between the " + side +
                    "'s " + node_at(r.lo) + " and " + node_at(r.hi) +
                    ", neither of which can move onto it (a fillet's, haunch's or wall's end, or a node on a "
                    "critical location), and its sagging moment is read at them";
  const auto [a, b] = free_run(l, mid);
  const int room = (max_model_nodes - vesint.total_nodes) / s.nodes_per_count;
  std::vector<Located> upto = before;
  upto.push_back({0, mid, first_low});
  const int m = room > 0 ? count_that_takes(l.at[static_cast<std::size_t>(a)], l.at[static_cast<std::size_t>(b)],
                                            s.count + 1, s.count + room, upto)
                         : 0;
  if (m > 0)
    why += "; add " + std::string(s.part) + " nodes: with " + std::to_string(m) + " or more (Section, \"" +
           count_label(s) + "\") a node takes it.";
  else
    why += ".";
  noticemessage("Midspan", as_sentence(why));
}

// The legs' interior points: heights every leg_steps-th of the height
// from the frame's foot (node 1) to the left leg's top corner, the same on
// both legs; a height becomes a point on a leg where it lies more than
// half a millimetre inside a member whose two ends are both the leg's own
// nodes.  A member that reaches a corner has none: the corner stands on a
// joint whose depth the centre lines do not give.  Reading the peak
// between points a 32nd of the height apart errs by |M''|(H/32)^2/8 at
// most, a fraction of a per cent of the sagging under the earth's pressure.
constexpr int leg_steps = 32;
// Indices NN + 2 on: at the largest node total the last stays within the
// point arrays, so no leg is ever left without its points.
static_assert(max_model_nodes + 1 + 1 + 2 * (leg_steps - 1) <= max_points);

void build_interior_points() {
  auto& q = qvdatas;
  const std::vector<MemberGroup> groups = member_groups();
  if (groups.size() < 3) return;
  const std::vector<int>* legs[2] = {&groups[0].nodes, &groups[2].nodes};
  const auto held = [](const std::vector<int>& nodes, int node) {
    return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
  };
  const float foot = Y(1), height = Y(vesnum.side_end(2)) - foot;
  if (!(height > 0.0f)) return;
  std::vector<InteriorPoint> on[2];
  for (int j = 1; j < leg_steps; ++j) {
    const float y = foot + height * static_cast<float>(j) / static_cast<float>(leg_steps);
    for (int leg = 0; leg < 2; ++leg) {
      for (int m = 1; m <= q.member_count; ++m) {
        const int a = q.member_nodes(1, m), b = q.member_nodes(2, m);
        if (!held(*legs[leg], a) || !held(*legs[leg], b)) continue;
        const float ya = Y(a), yb = Y(b);
        if (!(y > std::min(ya, yb) + 0.0005f && y < std::max(ya, yb) - 0.0005f)) continue;
        InteriorPoint p;
        p.member = m;
        p.side = leg == 0 ? 1 : 3;
        p.t = (y - ya) / (yb - ya);
        p.height = y - foot;
        on[leg].push_back(p);
        break;
      }
    }
  }
  int next = q.result_node_count + 2;
  for (auto& leg : on)
    for (InteriorPoint& p : leg) p.point = next++;
  for (InteriorPoint& l : on[0])
    for (InteriorPoint& r : on[1])
      if (std::fabs(l.height - r.height) < 0.0001f) {
        l.image = r.point;
        r.image = l.point;
      }
  for (auto& leg : on)
    for (const InteriorPoint& p : leg) {
      const int a = q.member_nodes(1, p.member), b = q.member_nodes(2, p.member);
      set_xy(p.point, X(a) + p.t * (X(b) - X(a)), Y(a) + p.t * (Y(b) - Y(a)));
      q.node_side(p.point) = p.side;
      q.interior.push_back(p);
    }
}

}  // namespace

void setcritixu(float position, int end, int location) {
  std::vector<int> said;
  place_on_side(SideKind::slab, {{location, position, end == 1}}, said);
}

void setcritixl(float position, int end, int location) {
  std::vector<int> said;
  place_on_side(SideKind::base, {{location, position, end == 1}}, said);
}

void setcritiy(float y, int location) {
  if (!(y > 0.0f)) return;
  std::vector<int> said;
  place_on_side(SideKind::left_leg, {{location, y, true}}, said);
  place_on_side(SideKind::right_leg, {{location, y, true}}, said);
}

float critical_location_coordinate(int location) {
  const float c = vesrel.critical_location(location);
  if (c == 0.0f) return 0.0f;
  const UnitType t = vesint.unit();
  const bool u = u_with_top_slab();
  // The slab's and base's locations are measured from the outer edge: x
  // from the left leg's centre line is half a leg less.
  float hl = 0.0f;
  if (t == UnitType::box || t == UnitType::pin_jointed_box)
    hl = vesrel.leg_thickness;
  else if (u)
    hl = vesrel.leg_thickness_top;
  else
    hl = vesrel.leg_thickness_bottom;
  hl *= 0.0005f;
  if (location >= 3) return c - hl;
  // The legs' are measured down from the top surface.
  const float H = vesrel.height, ts = vesrel.top_slab_thickness / 1000.0f;
  float hr = H + ts;
  if (u) hr = H + ts / 2.0f + vesrel.base_slab_thickness / 1000.0f;
  if (t == UnitType::box) hr = H + 1.5f * ts;
  return hr - c;
}

bool setcam(int& unit_type) {
  qvdatas.interior.clear();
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
    // The repeat of node 1 ends the base: it holds the closing member's
    // end, so the base's diagrams run on to the left foot as they do to
    // the right one.
    for (int i = se(4) + 1; i <= n + 1; ++i) qvdatas.node_side(i) = 4;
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
  // Each side's locations in order, so that one left out can be told the
  // node count that would take it after those placed before it.
  const auto& cl = vesrel.critical_location;
  const auto at = [](int k) { return critical_location_coordinate(k); };
  const auto located = [&](std::initializer_list<Located> all) {
    std::vector<Located> out;
    for (const Located& l : all)
      if (cl(l.location) != 0.0f) out.push_back(l);
    return out;
  };
  std::vector<int> said;
  const std::vector<Located> slab = located({{3, at(3), true}, {4, at(4), false}});
  place_on_side(SideKind::slab, slab, said);
  place_midspan(SideKind::slab, slab, said);
  if (closed) {
    const std::vector<Located> base = located({{5, at(5), true}, {6, at(6), false}});
    place_on_side(SideKind::base, base, said);
    place_midspan(SideKind::base, base, said);
  }
  // Both legs take the same heights; a height at or below the feet is none.
  std::vector<Located> legs = located({{1, at(1), true}, {2, at(2), true}});
  std::erase_if(legs, [](const Located& l) { return !(l.position > 0.0f); });
  place_on_side(SideKind::left_leg, legs, said);
  place_on_side(SideKind::right_leg, legs, said);
  // A pin-jointed box's legs are pinned at their feet and at the slab, each
  // a simple span under the earth's pressure: its sagging peaks near the
  // mid-height, which an even count of leg nodes leaves without a node
  // (4 nodes: none between the critical locations an effective depth from
  // either end, and the leg's largest moment read a third of its size).
  // The free node next to it moves onto it as onto a slab's midspan.
  if (t == UnitType::pin_jointed_box) {
    place_midspan(SideKind::left_leg, legs, said);
    place_midspan(SideKind::right_leg, legs, said);
  }
  // After the critical locations, which move nodes.
  build_interior_points();
  return true;
}

}  // namespace vk
