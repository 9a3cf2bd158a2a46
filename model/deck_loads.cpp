#include "model/deck_loads.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "records/vesnum.hpp"

namespace vk {

float side_position(int side, int node, int unit_type) {
  if (unit_type_of(std::abs(unit_type)) == UnitType::pin_jointed_box) {
    const float x = qvdatas.node_xy(1, node), y = qvdatas.node_xy(2, node);
    if (side == 1) return y;
    if (side == 2) return x;
    return vesnum.side_dist(vesnum.side_end(2)) - y;
  }
  return vesnum.side_dist(node);
}

namespace {

// Start and end position of member j of side k; the first member of a side
// starts at 0, as its start node is the previous side's corner.
void member_span(int side, int j, int unit_type, float& a, float& b) {
  a = j == vesnum.side_end(side) ? 0.0f : side_position(side, j, unit_type);
  b = side_position(side, j + 1, unit_type);
}

// The member's length as the engine finds it from the node cards as
// written (F8.4).
double written_length(int member) {
  const auto written = [](int node, int c) {
    return std::stod(Deck::f(qvdatas.node_xy(c, node), 8, 4, "coordinate of node ", node));
  };
  const int a = qvdatas.member_nodes(1, member), b = qvdatas.member_nodes(2, member);
  return std::hypot(written(b, 1) - written(a, 1), written(b, 2) - written(a, 2));
}

}  // namespace

float member_end(int member) {
  // The engine finds a member's length from the node cards as written
  // (F8.4), and takes a load end past it by no more than a thousandth of
  // it.  The end is that length to the card's four decimals, a unit of the
  // last decimal less where rounding would carry it past that margin (a
  // member of a few millimetres).
  const double length = written_length(member);
  double end = std::round(length * 1e4) / 1e4;
  if (end - length > 0.0005 * length) end -= 1e-4;
  return static_cast<float>(end);
}

namespace {

// A distance along `member` as a load card writes it (F10.4).  A load
// reaching (or a hair short of) the member's far node, its distance worked
// from the model's coordinates, can round past the length the engine finds
// from the node cards beyond the thousandth it allows (a cell's piece
// 0.0688 on a member the cards make 0.0687 long, a point load 0.0409 on
// one of 0.0408), and the engine stops the whole analysis: such a
// distance is the member's end as the engine finds it, the node where the
// load was meant to reach.
std::string distance_on_member(int member, double at, std::string_view what) {
  std::string field = Deck::f(at, 10, 4, what, member);
  const int na = qvdatas.member_nodes(1, member), nb = qvdatas.member_nodes(2, member);
  if (na >= 1 && nb >= 1 && na <= qvdatas.node_count && nb <= qvdatas.node_count) {
    const float near = std::hypot(qvdatas.node_xy(1, nb) - qvdatas.node_xy(1, na), qvdatas.node_xy(2, nb) - qvdatas.node_xy(2, na));
    if (at > near - 0.001f) {
      const double span = written_length(member);
      if (std::stod(field) - span > 0.001 * span) field = Deck::f(member_end(member), 10, 4, what, member);
    }
  }
  return field;
}

std::string point_position(int member, double at) { return distance_on_member(member, at, "load position on member "); }

}  // namespace

void trapezoid_card(Deck& deck, int member, float wa, float wb, float start, float end) {
  // The fields are formed last to first, as the card has always formed
  // them: of several values that cannot be written, the message names the
  // last.  The card is then put together in one buffer.
  const std::string e = distance_on_member(member, end, "load end on member ");
  const std::string s = Deck::f(start, 10, 4, "load start on member ", member);
  const std::string b = Deck::f(wb, 10, 4, "intensity at the end of member ", member);
  const std::string a = Deck::f(wa, 10, 4, "intensity at the start of member ", member);
  const std::string m = Deck::i(member, 4, "member number");
  std::string card;
  card.reserve(1 + m.size() + 15 + a.size() + b.size() + s.size() + e.size() + 4);
  card.append(" ").append(m).append(" FORCE Y TRAPE ").append(a).append(" ").append(b).append(" ");
  card.append(s).append(" ").append(e).append(" ");
  deck.line(std::move(card));
}

void bodyw(Deck& deck, float intensity, char direction) {
  std::string t = "1 TO 1234 FORCE Y BODYFORCE ";
  t.replace(5, 4, Deck::i(qvdatas.member_count, 4, "member count"));
  t[16] = direction;
  deck.line(" " + t + Deck::e(intensity, 10, 3, "body force"));
}

void lodqvt(Deck& deck, int unit_type, int shape, int side, float w) {
  const auto& se = vesnum.side_end;
  const float Ls = vesnum.side_dist(se(side + 1));
  for (int j = se(side); j <= se(side + 1) - 1; ++j) {
    float a = 0.0f, b = 0.0f;
    member_span(side, j, unit_type, a, b);
    float fa = 1.0f, fb = 1.0f;
    if (shape == 1) {
      fa = 1.0f - a / Ls;
      fb = 1.0f - b / Ls;
    }
    if (b - a >= kLeastCardLength) trapezoid_card(deck, j, -w * fa, -w * fb, 0.0f, member_end(j));
  }
}

bool lodqvc(Deck& deck, int side, float load, float position, float factor, int unit_type) {
  if (load == 0.0f) return false;
  const auto& se = vesnum.side_end;
  for (int j = se(side); j <= se(side + 1) - 1; ++j) {
    float a = 0.0f, b = 0.0f;
    member_span(side, j, unit_type, a, b);
    if (a <= position && position < b) {
      const float at = position - a > 0.0f ? position - a : 0.0f;
      const std::string member = Deck::i(j, 4, "member number");
      deck.line(" " + member + " FORCE Y CONCE " +
                Deck::f(-(load * factor), 10, 4, "concentrated load on member ", j) + " " +
                point_position(j, at) + " ");
      return true;
    }
  }
  return false;
}

namespace {

// Wide enough for any force or distance within the range table's +-1E+12.
std::string metres(float v) { return trimmed(fio::f(v, 24, 4)) + " m"; }

}  // namespace

namespace {

// A test load on a leg acts level, as it is drawn on the leg's upright
// outer face, at its height.  On an upright member the member's own axes
// hold it (the card lodqvc writes); a member the model leans, where the
// leg's centre line steps across a haunch, would take a load across its
// own axis a few degrees off level, with a share along the leg that no
// load has, and a distance along it that is a height: there the card is
// the level force in the global axes, at the distance along the member
// that reaches the height, kept in `across`.  Returns whether a member of
// the side holds the position (a side distance, a height up the left leg
// from its foot or down the right leg from its top corner).
bool leg_test_load(Deck& deck, int side, float load, float position, int unit_type, std::vector<std::string>& across) {
  if (load == 0.0f) return false;
  const auto& se = vesnum.side_end;
  for (int j = se(side); j <= se(side + 1) - 1; ++j) {
    float a = 0.0f, b = 0.0f;
    member_span(side, j, unit_type, a, b);
    if (!(a <= position && position < b)) continue;
    const int na = qvdatas.member_nodes(1, j), nb = qvdatas.member_nodes(2, j);
    const double dx = qvdatas.node_xy(1, nb) - qvdatas.node_xy(1, na);
    const double dy = qvdatas.node_xy(2, nb) - qvdatas.node_xy(2, na);
    // Each card's force is recorded as the engine takes it (the card's
    // force and distance as written) in the member's own axes.
    if (std::fabs(dx) <= 1.0e-6 * std::fabs(dy)) {
      if (!lodqvc(deck, side, load, position, 1.0f, unit_type)) return false;
      const float at = position - a > 0.0f ? position - a : 0.0f;
      deck.leg_point_force(j, std::stod(point_position(j, at)), 0.0,
                           std::stod(Deck::f(-load, 10, 4, "concentrated load on member ", j)));
      return true;
    }
    const double length = std::hypot(dx, dy);
    const double at = std::max(0.0f, position - a) * length / std::fabs(dy);
    // Inward: to the right on the left leg, to the left on the right leg.
    const float level = side == 1 ? load : -load;
    const std::string force = Deck::f(level, 10, 4, "concentrated load on member ", j);
    const std::string distance = point_position(j, at);
    std::string card(" ");
    card.append(Deck::i(j, 4, "member number")).append(" FORCE X CONCE ").append(force).append(" ");
    card.append(distance).append(" ");
    across.push_back(std::move(card));
    // The level force resolved into the member's axes: along (dx, dy) and
    // across it, a quarter turn anticlockwise (-dy, dx).
    const double fx = std::stod(force);
    deck.leg_point_force(j, std::stod(distance), fx * dx / length, -fx * dy / length);
    return true;
  }
  return false;
}

}  // namespace

float leg_foot_height(int unit_type) {
  // The frame's legs start at node 1 (the left) and at the last node of
  // side 3 (the right), level with each other.  How far that level stands
  // above the outer bottom is the base the model stands it on: a crown's
  // feet are the outline's bottom; a U's base (the crown's slab turned, t
  // thick) and a box's (as thick as its slab) are members on their centre
  // line, at the base nodes' level; a crown on a base slab stands its feet
  // and the base's members on the base slab's top face, and a pin-jointed
  // box, whose frame has no base, its legs' feet.
  const UnitType type = unit_type_of(std::abs(unit_type));
  const float foot = qvdatas.node_xy(2, 1);
  const float ts = vesrel.top_slab_thickness / 1000.0f;
  const float tb = vesrel.base_slab_thickness / 1000.0f;
  const float base = qvdatas.node_xy(2, qvdatas.node_count);
  switch (type) {
    case UnitType::crown:
      return foot;
    case UnitType::u:
      return vesint.alternate_unit == 1 ? foot - base + tb : foot - base + ts / 2.0f;
    case UnitType::box:
      return foot - base + ts / 2.0f;
    case UnitType::pin_jointed_box:
      return foot + ts;
  }
  return foot;
}

std::vector<std::string> prooflo(Deck& deck, int unit_type, int group) {
  std::vector<std::string> notes;
  if (vesint.test_group_count(group) == 0) return notes;
  // The slab's distances are given from the left leg's outer face, the
  // legs' as heights above the base: above the unit's outer bottom, where
  // the picture draws them.  A box's and a pin-jointed box's legs are the
  // leg's thickness throughout (the width at the top of the leg is none of
  // theirs, and one kept from another unit moved the loads along the
  // slab), and a pin-jointed box's slab rests on the legs' tops at the
  // height H, where its right leg's side starts.
  const UnitType type = unit_type_of(std::abs(unit_type));
  const bool walls = type == UnitType::box || type == UnitType::pin_jointed_box;
  // The slab starts on the left leg's centre line where it meets the leg,
  // half the leg's thickness there in from the outer face: the thickness at
  // the fillet on a crown, but on a U the drop-on slab rests on the legs'
  // free ends, as thick as the leg at its top (a haunch, or a leg that
  // tapers, leaves the leg thicker at the base, and the loads landed half
  // the difference to the left of where they are drawn).
  const bool drop_on = type == UnitType::u && vesint.alternate_unit != 1;
  const float leg = (walls     ? vesrel.leg_thickness
                     : drop_on ? vesrel.leg_thickness_bottom
                               : vesrel.leg_thickness_top) /
                    1000.0f;
  // The left leg's side runs up from its foot, so a height less the
  // foot's height above the outer bottom is its side distance.  The right
  // leg's runs down from its top corner, so its side distance is the
  // corner's height less the height: the corner stands above the foot by
  // the slab's centre line H + t/2 on a crown and a U, by H + t on a box
  // (whose base is as thick as its slab and whose feet are on the base's
  // centre line), by H on a pin-jointed box.
  const float ts = vesrel.top_slab_thickness / 1000.0f;
  const float foot = leg_foot_height(unit_type);
  const float top = foot + (type == UnitType::pin_jointed_box ? vesrel.height
                            : type == UnitType::box           ? vesrel.height + ts
                                                              : vesrel.height + ts / 2.0f);
  // Cards of leg loads on a member the model leans (a haunch's), which
  // only the global axes hold level: written after the others, under
  // their own heading.
  std::vector<std::string> across;
  for (int j = 1; j <= 9; ++j) {
    const float force = vesrel.test_group_force(j, group);
    const float dist = vesrel.test_group_distance(j, group);
    const int side = j <= 3 ? 1 : j <= 6 ? 2 : 3;
    // The side distance before its sign is dropped: below 0 the load lies
    // before the side's start (below a leg's foot, over the left leg, above
    // the right leg's top corner) and the card takes its mirror image.
    const float along = side == 1 ? dist - foot : side == 2 ? dist - leg / 2.0f : top - dist;
    // The load in the words of the test-load dialog.
    static const char* const labels[] = {"Left Leg  #", "Top Slab  #", "Right Leg #"};
    const auto load = [&] {
      return std::string(labels[side - 1]) + fio::i((group - 1) * 9 + j, 2) + " of group " + std::to_string(group) +
             " (" + trimmed(fio::f(force, 24, 3)) + " kN at " + metres(dist) + ")";
    };
    bool placed = false;
    try {
      placed = side == 2 ? lodqvc(deck, side, force, std::fabs(along), 1.0f, unit_type)
                         : leg_test_load(deck, side, force, std::fabs(along), unit_type, across);
    } catch (const DeckValueError& e) {
      // The card names the frame's member, which the user never sees: the
      // refusal names the load to change as the dialog labels it.
      throw DeckValueError(std::string(e.what()) + " The value is test load " + load() + ".");
    }
    if (force == 0.0f || (placed && along >= 0.0f)) continue;
    // The reach of the load's side in the dialog's measure.
    static const char* const parts[] = {"the left leg", "the top slab", "the right leg"};
    const float length = side_position(side, vesnum.side_end(side + 1), unit_type);
    std::string reach;
    if (side == 1)
      reach = "heights above the base from " + metres(foot) + " up to, not including, " + metres(foot + length);
    else if (side == 2)
      reach = "distances from the left leg's outer face from " + metres(leg / 2.0f) + " up to, not including, " +
              metres(leg / 2.0f + length);
    else
      reach = "heights above the base from, not including, " + metres(top - length) + " up to " + metres(top);
    const std::string beyond = load() + " lies beyond " + parts[side - 1] + " of the frame model, which takes " + reach;
    if (!placed) {
      notes.push_back(beyond + ": it is left out of the analysis.");
    } else {
      const float applied = side == 1 ? 2.0f * foot - dist : side == 2 ? leg - dist : 2.0f * top - dist;
      notes.push_back(beyond + ": it is applied at its mirror image, " + metres(applied) + ".");
    }
  }
  if (!across.empty()) {
    deck.text("MEMBER LOADS GLOBAL");
    for (std::string& card : across) deck.line(std::move(card));
  }
  return notes;
}

void horipres(const Profile11& profile, const Profile11& levels, float position, float& result, float factor) {
  result = 0.0f;
  for (int i = 1; i <= 10; ++i) {
    const float hi = levels(i), lo = levels(i + 1);
    if (hi == lo) continue;
    if (lo <= position && position <= hi)
      result = (profile(i + 1) + (position - lo) * (profile(i) - profile(i + 1)) / (hi - lo)) * factor;
  }
}

bool profile_bends(const Profile11& profile, const Profile11& levels, int i) {
  const float above = levels(i - 1), below = levels(i + 1), z = levels(i);
  if (above == below) return false;
  const float chord = profile(i + 1) + (z - below) * (profile(i - 1) - profile(i + 1)) / (above - below);
  float largest = 0.0f;
  for (int k = 1; k <= 11; ++k) largest = std::max(largest, std::fabs(profile(k)));
  return std::fabs(profile(i) - chord) > 1e-5f * largest;
}

void lodqvh(Deck& deck, int unit_type, int side, float factor, const Profile11& profile, const Profile11& levels) {
  deck.text("MEMBER LOADS");
  const auto& se = vesnum.side_end;
  const float Ls = vesnum.side_dist(se(side + 1));
  for (int j = se(side); j <= se(side + 1) - 1; ++j) {
    float a = 0.0f, b = 0.0f;
    member_span(side, j, unit_type, a, b);
    const float length = b - a;
    if (side == 3) {
      // Heights above the foot of the right leg.
      a = Ls - a;
      b = Ls - b;
    }
    if (length < kLeastCardLength) continue;
    // The member takes the profile as it is, not the chord between its
    // ends: where the profile bends at a level within the member (the
    // compaction peak, a surcharge falling off with depth), the member is
    // loaded piece by piece between those levels, so that the load on a leg
    // does not hang on how many nodes it has.
    std::vector<float> at{a};
    for (int i = 2; i <= 10; ++i) {
      const float z = levels(i);
      if (z <= std::min(a, b) + 0.001f || z >= std::max(a, b) - 0.001f) continue;
      if (profile_bends(profile, levels, i)) at.push_back(z);
    }
    std::sort(at.begin() + 1, at.end(), [&](float p, float q) { return std::fabs(p - a) < std::fabs(q - a); });
    at.push_back(b);
    for (std::size_t k = 0; k + 1 < at.size(); ++k) {
      float p0 = 0.0f, p1 = 0.0f;
      horipres(profile, levels, at[k], p0, factor);
      horipres(profile, levels, at[k + 1], p1, factor);
      const float start = k == 0 ? 0.0f : std::fabs(at[k] - a);
      const float end = k + 2 == at.size() ? member_end(j) : std::fabs(at[k + 1] - a);
      trapezoid_card(deck, j, -p0, -p1, start, end);
    }
  }
}

void dumpearth(Deck& deck, int unit_type, const Profile11& profile, const Profile11& levels) {
  if (vesint.design_type == 3) return;
  const float L = vesrel.unit_length;
  lodqvh(deck, unit_type, 3, L, profile, levels);
  if (vesint.design_type == 1) lodqvh(deck, unit_type, 1, vesrel.earth_pressure_factor(1) * L, profile, levels);
}

void horipreschip(int segment, const Profile11& levels, float a, float b, float& start, float& end, int& overlap) {
  // The part of the member within the segment's levels, from its start.
  // Neighbouring segments meet at their shared level: a piece that started
  // a millimetre above it left that millimetre of the leg out of every
  // segment.
  const float lo = levels(segment + 1), hi = levels(segment);
  overlap = (a <= hi && lo <= b) ? 1 : 0;
  start = a >= lo ? 0.0f : lo - a;
  end = b <= hi ? b - a : hi - a;
}

void lodqvhip(Deck& deck, int unit_type, float pressure, const Profile11& levels, int segment) {
  deck.text("MEMBER LOADS");
  const auto& se = vesnum.side_end;
  for (int j = se(1); j <= se(2) - 1; ++j) {
    float a = 0.0f, b = 0.0f;
    member_span(1, j, unit_type, a, b);
    float start = 0.0f, end = 0.0f;
    int overlap = 0;
    horipreschip(segment, levels, a, b, start, end, overlap);
    // A piece that reaches the member's end is loaded to it.
    if (overlap == 1 && end > 0.0f && end - start >= kLeastCardLength)
      trapezoid_card(deck, j, -pressure, -pressure, start, b <= levels(segment) ? member_end(j) : end);
  }
}

void dumpunitpres(Deck& deck, int unit_type, int segment, const Profile11& levels) {
  lodqvhip(deck, unit_type, 1.0f, levels, segment);
}

}  // namespace vk
