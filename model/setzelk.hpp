// The engine deck VESKTEMP.ZEL: the frame model and every loading of one
// analysis, in the one loading order the listing reader shares.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "model/deck.hpp"
#include "model/loading_order.hpp"

namespace vk {

// The most loadings the engine takes in a plane frame (its loadings count
// weighted by the three freedoms a node, (3 n + 5) / 6, at most 500): a deck
// announcing more is refused by the engine before it reads a card of it.
inline constexpr int kEngineLoadingLimit = 1000;

// Writes the deck of the model built by setnum, setcam, setpro and
// dynamicprofile into the working directory, its loadings under the fill
// depth of the run (m; the job's own, or one depth of a multiple-fill job;
// the construction stages take their share of it).  False, after a message,
// when a value cannot be written, the loadings are more than the engine
// takes, the file cannot be made or a vehicle whose loadings carry wheels
// cannot be read; no deck file is left half written.
bool setzelk(int& unit_type, float fill_depth);

// The deck's lines without writing the file (the model must be built);
// throws DeckValueError on a value that cannot be written, VehicleUnreadable
// on a vehicle file that cannot be read.
Deck write_deck(int unit_type, float fill_depth);

// The loadings of the deck written last, in its order: the loading order of
// the construction plan with, after each vehicle's three positions, the
// further positions its search found for the slab's sections (index 4 on).
// The listing of that deck is read in this order.
const std::vector<LoadingSlot>& deck_loading_order();

// A vehicle whose loadings carry wheels could not be read: the deck would
// hold a silent zero live load, so none is written.  what() names the
// loading's vehicle and says why the file was refused.
struct VehicleUnreadable : std::runtime_error {
  VehicleUnreadable(std::string name, std::string file_name, const std::string& why)
      : std::runtime_error("The loadings of the " + name + " carry wheels, but their vehicle file could not be read (" +
                           (file_name.empty() ? std::string("no file is named") : why) +
                           "). Nothing was analysed."),
        vehicle(std::move(name)),
        file(std::move(file_name)) {}
  std::string vehicle;
  std::string file;
};

}  // namespace vk
