// Pass and fill-depth result stores.
//
// A combined design analyses the unit three times (single, external and
// internal unit); posttogax keeps each pass and getfromgax rebuilds the
// current results as the envelope over the passes.  A multiple-fill run
// analyses up to ten fill depths; posttofills keeps each depth and
// maxilodfills rebuilds the current results as the envelope over the
// depths.  Copies cover result points 1 to NN (with the repeat point of a
// closed unit) and every slot's maxima.
#pragma once

#include "records/qvdatas.hpp"

namespace vk {

// Local case k := slot s of a group (the five maxima, and at every result
// point the axial force and both entries of moment and shear).
template <int K>
void copy_case(const CaseGroup<K>& g, int s, int k) {
  auto& c = qvdatas.cases;
  for (int m = 1; m <= 5; ++m) c.maxima(k, m) = g.maxima(s, m);
  for (int i = 1; i <= qvdatas.result_node_count; ++i) {
    c.axial(i, k) = g.axial(i, s);
    for (int j = 1; j <= 2; ++j) {
      c.moment(j, i, k) = g.moment(j, i, s);
      c.shear(j, i, k) = g.shear(j, i, s);
    }
  }
}

void posttogax(int pass);
void getfromgax();
void zeromultifill();
void posttofills(int f);
void getfromfill(int f);
void maxilodfills();

// dst := src when |src| > |dst|.
void multimax(float src, float& dst);
// The same rule with the destination first.
void multixam(float& dst, float src);

}  // namespace vk
