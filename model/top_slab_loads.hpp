// A vehicle's spread wheels as member loads on the top slab: pyramid
// patches of uniform intensity, and Boussinesq (or power-law) cell
// pressures found at 50 cells along the span for every vehicle position.
#pragma once

#include "model/deck.hpp"

namespace vk {

// The one card held back by complod, to be joined with a touching piece of
// the same intensity on the same member.
struct CardBuffer {
  int member = 0;
  float intensity = 0.0f;
  float start = 0.0f;
  float end = 0.0f;
  bool filled = false;
};

// Buffered writer of uniform trapezoidal cards: a piece on the buffered
// member with the buffered intensity that touches the buffered piece joins
// it; any other piece first writes the buffer.  flush writes the buffer.
void complod(Deck& deck, int member, float intensity, float start, float end, CardBuffer& buffer, bool flush);

// Spread wheel loads of criterion p as trapezoidal cards.
void lodqve(Deck& deck, int p, float factor, int unit_type, int vehicle_kind, float impact);
// Boussinesq cells, with the impact comment; a vehicle read at zero fill
// was spread by the pyramid rule and is written as its patches.
void lodqvb(Deck& deck, int p, float factor, int unit_type, float impact);

// Boussinesq search over every lead and lateral position; the worst cell
// pressures per criterion go to getpre.critical_position (kN/m).
void lodbsq();
// The same search continued from the bests of an earlier one (another
// loading of the same vehicle): a criterion's cells change only where this
// loading gives a strictly larger value.
struct CriterionBests;
void lodbsq(CriterionBests& best);
// Cell pressures (kPa) of the vehicle at lateral position Y, lead X, into
// getpre.cell_load: Boussinesq for serviceability analyses and AUSTROADS
// jobs, the power law otherwise; each wheel load times getpre.wheel_factor.
void getceb(float Y, float X, float c, float x0, float dy, float y0);
// critical_position(p)(i) := cell_load(i) x unit length.
void bsqput(int p);
// The largest cell pressure (kPa) over every position of the search; a
// search whose inputs equal an earlier one's bit for bit takes its result.
void profilelodbsq(float& largest);
// Forgets the searches made and the cell pressures kept (a benchmark
// timing a road from nothing).
void forget_profile_searches();

}  // namespace vk
