// Member-load cards of the engine deck: body forces, line loads over a side,
// concentrated loads, test-load groups, leg pressure profiles and unit
// pressures on tenths of the left leg.  Positions along a side are the side
// distances of the numbering (the node coordinates for the pin-jointed box).
// Intensities are written negated: a positive input acts towards the inside
// of the unit on the legs and downwards on the slab.
#pragma once

#include <string>
#include <vector>

#include "base/array1.hpp"
#include "model/deck.hpp"

namespace vk {

using Profile11 = Array1<float, 11>;

// Position of node i along side k.
float side_position(int side, int node, int unit_type);

void bodyw(Deck& deck, float intensity, char direction);
// shape 0 uniform, 1 triangular (w at the start of the side, 0 at its end).
void lodqvt(Deck& deck, int unit_type, int shape, int side, float w);
// One concentrated card on the member of side k that holds the position;
// false when none is written (no load, or the position on no member).
bool lodqvc(Deck& deck, int side, float load, float position, float factor, int unit_type);
// Height of the frame's leg feet (node 1, level with the right leg's last
// node) above the unit's outer bottom, in metres, from the model's node
// coordinates (setcam first) and the base's thickness: the level the
// legs' test-load heights are typed from stands this far below the frame's.
float leg_foot_height(int unit_type);
// The cards of test-load group k.  A load the cards cannot put where it
// was typed is named in a sentence of the result, for the user: one past
// the end of its leg or slab gets no card, and one before the start of its
// side's distances is taken at its mirror image there.  Leg heights are
// measured from the outer bottom, slab distances from the left leg's outer
// face.
std::vector<std::string> prooflo(Deck& deck, int unit_type, int group);
void dumpearth(Deck& deck, int unit_type, const Profile11& profile, const Profile11& levels);
void lodqvh(Deck& deck, int unit_type, int side, float factor, const Profile11& profile, const Profile11& levels);
void horipres(const Profile11& profile, const Profile11& levels, float position, float& result, float factor);
// Whether the profile bends at its inner level i (2 to 10): its value there
// off the straight line between the levels either side.
bool profile_bends(const Profile11& profile, const Profile11& levels, int i);
void dumpunitpres(Deck& deck, int unit_type, int segment, const Profile11& levels);
void lodqvhip(Deck& deck, int unit_type, float pressure, const Profile11& levels, int segment);
void horipreschip(int segment, const Profile11& levels, float a, float b, float& start, float& end, int& overlap);

// The end of member j as a load card gives it: the member's length as the
// engine finds it from the deck's node cards.  A load that reaches a node
// is written to it, so that no part of a member goes unloaded.
float member_end(int member);

// The shortest load piece that gets a card (m): a piece of a load past a
// node, however short, is load on the frame, and what a member carries
// must not hang on where the model's nodes fall (pieces and members of a
// few millimetres went without a card).  Half a millimetre keeps a card's
// two ends, written to a tenth of a millimetre, apart.
inline constexpr float kLeastCardLength = 0.0005f;

// The trapezoidal member-load card.
void trapezoid_card(Deck& deck, int member, float wa, float wb, float start, float end);

}  // namespace vk
