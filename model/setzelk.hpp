// The engine deck VESKTEMP.ZEL: the frame model and every loading of one
// analysis, in the one loading order the listing reader shares.
#pragma once

#include <string>

#include "model/deck.hpp"

namespace vk {

// Writes the deck of the model built by setnum, setcam, setpro and
// dynamicprofile into the working directory, its loadings under the fill
// depth of the run (m; the job's own, or one depth of a multiple-fill job;
// the construction stages take their share of it).  False, after a message,
// when a value cannot be written or the file cannot be made; no deck file is
// left half written.
bool setzelk(int& unit_type, float fill_depth);

// The deck's lines without writing the file (the model must be built);
// throws DeckValueError on a value that cannot be written.
Deck write_deck(int unit_type, float fill_depth);

// The model part of an analysis run, after the job was read: numbering,
// geometry, properties, the pressure profiles and the deck.  False when a
// step failed or was cancelled (its message has been shown).
bool build_model_and_deck();

// False in a build without the job layer's impact factors: no deck can be
// written there.
bool impact_factors_available();

// Names of included vehicles whose loadings carry no wheel loads in the last
// deck because the vehicle reader is not available.
const std::string& vehicles_not_applied();

}  // namespace vk
