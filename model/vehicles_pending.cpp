// The program's vehicle reader is not built yet: every vehicle read reports
// that nothing was read, so that the deck keeps its loadings without wheel
// cards and the callers tell the user.
#include "model/vehicles.hpp"

namespace vk {

bool vehicle_reader_available() { return false; }

void readlo(const Ftext<255>&, int& status, float, float, float, int& point_loads, int, float, float& impact) {
  status = 1;
  point_loads = 0;
  impact = 1.0f;
}

void profilereadlo(const Ftext<255>&, int& status, float, float, float, int& point_loads, int, const Profile11&,
                   Profile11&, int) {
  status = 2;
  point_loads = 0;
}

void lodqve(Deck&, int, float, int, int, float) {}
void lodqvb(Deck&, int, float, int) {}

}  // namespace vk
