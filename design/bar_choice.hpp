// The bars an automatic design may write: only bars that can be built.
//
// A face holds n bars of diameter db across the unit length L (m), with the
// cover c at each end: their centres lie (1000 L - 2c - db) / (n - 1) mm
// apart (the spacing the crack checks take, bar_spacing; a lone bar's is
// the unit length), and the clear gap between two
// bars is that less db.  A set can be built when db is not 0, n is at
// least 1 and the clear gap is at least the larger of db and 25 mm.
//
// An automatic design keeps a face whose bars pass; otherwise it tries, in
// order, one bar more of the face's diameter at a time while the set can be
// built, then each larger diameter of the bar table from one bar up (from
// the table's smallest when the face has no diameter), and takes the first
// set that passes.  When none passes the face is left as it was and named
// (bar_shortfalls): the bars the table allows are not enough there.
//
// Nor does an automatic design write a set that the crack control check
// would refuse on area or spacing at the section (its minimum area 0.12
// D^2 / (d fsy) 1000 sqrt(f'c) per metre and its maximum spacing min(2 D,
// 300), a lone bar spaced a unit length): a face the bending check or the
// fatigue check could serve with one bar across the unit is not buildable
// reinforcement.  The rules are the section's own, as the crack control
// check holds them; a face whose bars already pass its check is kept.
//
// Every automatic design keeps the bending check's neutral-axis limit
// (ku_limit, moment.hpp) on the sets it tries: bending by its own rule,
// fatigue and crack control through choose_section_bars, at the section
// and at every node the bars reach.  Steel past that limit would serve a
// stress check and fail the bending check (the section then wants more
// depth or compression steel, which no count of bars gives).
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "design/section_faces.hpp"

namespace vk {

// The job's bar table: the diameters the Reinforcement dialog offers (mm),
// smallest first.
std::span<const float> bar_table();

// The least clear gap between bars an automatic design writes (mm).
float least_clear_gap(float db);
// The clear gap of n bars of db across L (m) with cover c (mm); the
// length left beside the bar for a single bar.
float clear_gap(int n, float db, float unit_length, float cover);
// Whether the set can be built (above).
bool bars_buildable(FaceBars b, float unit_length, float cover);
// The most bars of db that can be built across L; 0 when not even one.
int most_bars(float db, float unit_length, float cover);

// A node that a section's bars on one face reach besides the section
// itself (nodes_bars_reach, moment_cover.hpp): an automatic design gives
// the face only bars that pass there too, each node worked on its own
// thickness and cover with the bars tried put there.
struct ReachedNode {
  int node = 0;
  int face = 0;           // outside (1) or inside (2)
  SectionFaces faces;     // the node's thickness, cover and materials; no bars
  SectionMoments moments; // the node's actions on that face (the other 0)
};
// The node's faces with bars b on the face reached (the effective depth
// the node's thickness less the cover and half the bar).
SectionFaces with_bars_at(const ReachedNode& r, FaceBars b);

// Whether the bars of one face (1 outside, 2 inside) meet the crack control
// check's minimum area and maximum spacing at the section (above).
bool meets_minimum_rules(const SectionFaces& s, int face);

// Whether the bars of one face (1 outside, 2 inside) keep the neutral-axis
// ratio ku = As fsy / (0.85 f'c gamma b d) of the bending check within its
// limit on the face's effective depth (b = 1000 L).  A face without bars
// or without depth has nothing to keep.
bool within_neutral_axis_limit(const SectionFaces& s, int face);

// The face's bars by the order above: nullopt when no set of the table
// passes.  `passes` is asked of `present` first.
std::optional<FaceBars> chosen_bars(FaceBars present, float unit_length, float cover,
                                    const std::function<bool(FaceBars)>& passes);

// The automatic design of both faces of a section by the rule above.
// `evaluate` tells for the section as it stands whether each face passes
// ({outside, inside}); `gains` whether bars can help a face at all (its
// effective depth positive).  A face's effective depth follows the
// diameter tried, and a set tried is taken only where it meets the minimum
// rules and keeps the neutral-axis limit at the section and at the nodes
// `reached` on that face.
// evaluations counts the calls of `evaluate`.
struct AutoBars {
  int evaluations = 0;
  bool outside_reached = true;
  bool inside_reached = true;
};
AutoBars choose_section_bars(SectionFaces& s, const std::function<std::array<bool, 2>(const SectionFaces&)>& evaluate,
                             const std::function<bool(const SectionFaces&, int face)>& gains,
                             std::span<const ReachedNode> reached = {});

// One face an automatic design could not give bars that pass: named in the
// lines of bar_shortfalls() ("section 28, inside face: ...").  Given the
// section's faces as they stood, a face on which the most bars the spacing
// allows would pass the neutral-axis limit is told so, with the most steel
// that keeps it (As = ku_limit 0.85 f'c gamma 1000 d / fsy per metre on the
// face's depth): no count of bars can serve the check there.
void note_bar_shortfall(int section, int face, std::string_view check, FaceBars present, float unit_length,
                        float cover, const SectionFaces* faces = nullptr);
// The faces named since the last start_bar_shortfalls(), one line each.
const std::vector<std::string>& bar_shortfalls();
void start_bar_shortfalls();

}  // namespace vk
