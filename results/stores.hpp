// Pass and fill-depth result stores.
//
// A combined design analyses the unit three times (single, external and
// internal unit); posttogax keeps each pass (the external unit's with its
// mirror image as a pass of its own: the unit may stand at either end of a
// row) and getfromgax rebuilds the current results as the envelope over
// the passes (and marks them combined: qvdatas.passes_combined).  A multiple-fill run analyses up to
// ten fill depths; posttofills keeps each depth (and a combined design's
// passes at that depth, veslop_stores.fill_passes) and maxilodfills
// rebuilds the current results as the envelope over the depths.  Copies
// cover result points 1 to NN (with the repeat point of a closed unit) and
// every slot's maxima.
#pragma once

#include <algorithm>

#include "records/qvdatas.hpp"

namespace vk {

// Slot t of group `to` := slot s of group `from` (the five maxima, and at
// every result point the axial force, its least and both entries of
// moment and shear).  A slot's values at the points lie together (the first index
// runs fastest), so each array is one copy, bounds checked at its ends.
template <int K, int L>
void copy_slot(const CaseGroup<K>& from, int s, CaseGroup<L>& to, int t) {
  for (int m = 1; m <= 5; ++m) to.maxima(t, m) = from.maxima(s, m);
  // Points first to last, each array one copy, bounds checked at its ends.
  const auto block = [&](int first, int last) {
    if (last < first) return;
    const int count = last - first + 1;
    (void)from.axial(last, s), (void)to.axial(last, t), (void)from.moment(2, last, s), (void)to.moment(2, last, t);
    std::copy_n(&from.axial(first, s), count, &to.axial(first, t));
    std::copy_n(&from.axial_least(first, s), count, &to.axial_least(first, t));
    std::copy_n(&from.moment(1, first, s), 2 * count, &to.moment(1, first, t));
    std::copy_n(&from.shear(1, first, s), 2 * count, &to.shear(1, first, t));
  };
  const int n = qvdatas.result_node_count;
  if (n < 1) return;
  block(1, n);
  // The legs' interior points, one block after NN + 1 (which stays as it
  // was).
  block(n + 2, carried_last(qvdatas));
}

// Local case k := slot s of a group.
template <int K>
void copy_case(const CaseGroup<K>& g, int s, int k) {
  copy_slot(g, s, qvdatas.cases, k);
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
