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

// Names of included vehicles whose loadings carry no wheel loads in the last
// deck because the vehicle reader is not available.
const std::string& vehicles_not_applied();

}  // namespace vk
