#include "model/setpro.hpp"

#include <algorithm>

#include "model/loading_order.hpp"
#include "model/setnum.hpp"
#include "model/taper.hpp"
#include "model/unit_dims.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "records/vesnum.hpp"

namespace vk {

namespace {

// Properties of members first..last of one side with the taper lookup in
// gendim; the first member of sides 2 to 4 starts at 0, since its start node
// is the previous side's corner and carries that side's distance.
void side_props(int side, int first, int last, float L) {
  const auto& d = vesnum.side_dist;
  last = std::min(last, qvdatas.member_count);
  for (int j = first; j <= last; ++j) {
    const float start = (side > 1 && j == first) ? 0.0f : d(j);
    const float end = d(j + 1);
    auto& p = qvdatas.member_props;
    p(1, j) = 1.0f;
    taper(start, p(2, j), p(3, j), L);
    taper(end, p(4, j), p(5, j), L);
  }
}

}  // namespace

bool setpro(int& unit_type) {
  if (!model_limits_problem().empty()) return false;
  const UnitType t = unit_type_of(unit_type);
  const float L = vesrel.unit_length;
  const UnitDims u = UnitDims::of_job();
  const float W = u.W, tlb = u.tlb, tl = u.tl, ts = u.ts, tb = u.tb;
  const float fh = u.fh, fw = u.fw, hh = u.hh, hw = u.hw;
  const auto& d = vesnum.side_dist;
  auto K = [](int i) { return vesnum.key_node(i); };
  auto dK = [&](int i) { return d(K(i)); };

  qvdatas.member_props.fill(0.0f);

  const bool crown_family = t == UnitType::crown || (t == UnitType::u && vesint.alternate_unit == 1);
  if (crown_family) {
    tapput(0.0f, dK(1) - hh, dK(1), dK(2), tlb, tl - hw, tl, tl + fw);
    side_props(1, 1, K(3) - 1, L);
    // The slab's fillets run from the legs' faces, tl/2 from their centre
    // lines (the haunch lies below the fillet, on the leg), fw into the slab.
    const float x0 = tl / 2.0f;
    tapput(x0, x0 + fw, x0 + W - fw, x0 + W, ts + fh, ts, ts, ts + fh);
    side_props(2, K(3), K(7), L);
    tapput(dK(9), dK(10), dK(10) + hh, dK(11), tl + fw, tl, tl - hw, tlb);
    side_props(3, K(8), K(11) - 1, L);
    if (t == UnitType::u) {
      const float b0 = tl / 2.0f;
      tapput(b0, b0 + fw, b0 + W - fw, b0 + W, tb, tb, tb, tb);
      side_props(4, K(11), K(12), L);
    }
  } else if (t == UnitType::u) {
    tapput(dK(1), dK(2), dK(2) + hh, dK(3), tl + fw, tl, tl - hw, tlb);
    side_props(1, 1, K(3) - 1, L);
    tapput(0.0f, 0.0f, dK(4), dK(4), tb, tb, tb, tb);
    side_props(2, K(3), K(4) - 1, L);
    // The right leg mirrors the left: its fillet ends at the base's top
    // face (K6), as the left one's starts there (K1).
    tapput(0.0f, dK(5) - hh, dK(5), dK(6), tlb, tl - hw, tl, tl + fw);
    side_props(3, K(4), K(6), L);
    const float x0 = tl / 2.0f;
    tapput(x0, x0 + fw, x0 + W - fw, x0 + W, ts + fh, ts, ts, ts + fh);
    side_props(4, K(7), K(11), L);
  } else if (t == UnitType::box) {
    tapput(dK(1), dK(2), dK(3), dK(4), tlb + fw, tlb, tlb, tlb + fw);
    side_props(1, 1, K(4), L);
    const float x0 = tlb / 2.0f;
    tapput(x0, x0 + fw, x0 + W - fw, x0 + W, ts + fh, ts, ts, ts + fh);
    side_props(2, K(5), K(9), L);
    tapput(dK(11), dK(12), dK(13), dK(14), tlb + fw, tlb, tlb, tlb + fw);
    side_props(3, K(10), K(14), L);
    tapput(x0, x0 + fw, x0 + W - fw, x0 + W, ts + fh, ts, ts, ts + fh);
    side_props(4, K(15), K(19), L);
  } else {
    const auto& se = vesnum.side_end;
    tapput(0.0f, 0.0f, 0.0f, 0.0f, tlb, tlb, tlb, tlb);
    side_props(1, 1, se(2) - 1, L);
    tapput(0.0f, 0.0f, 0.0f, 0.0f, ts, ts, ts, ts);
    side_props(2, se(2), se(3) - 1, L);
    tapput(0.0f, 0.0f, 0.0f, 0.0f, tlb, tlb, tlb, tlb);
    side_props(3, se(3), se(4) - 1, L);
  }

  // Deck counts.  The loading count is the length of the one loading order
  // that the deck writer and the listing reader share.
  const ConstructionPlan plan = construction_plan();
  qvdatas.loading_count = static_cast<int>(engine_listing_order(plan).size());
  const auto& se = vesnum.side_end;
  const int a = se(2) - 1, s = se(3) - se(2), M = qvdatas.member_count;
  int total = 3 * M + 46 * s + 116 * a + 234;
  if (plan.on) {
    const int m = plan.layer_count() + 1;
    int C = 3 * m - (plan.layers < 0 ? 3 : 0);
    if (plan.standard_pair) C *= 2;
    total += C * (s + 3) + 2 * m * (2 * a + 3);
  }
  qvdatas.total_cases = total;
  return true;
}

}  // namespace vk
