#include "model/critilocset.hpp"

#include <algorithm>

#include "records/job.hpp"
#include "records/vesnum.hpp"

namespace vk {

float legs_cover() { return vesrel.leg_cover > 0.0f ? vesrel.leg_cover : vesint.cover; }

void critilocset() {
  if (vesrel.suppress_critical == 1) return;
  // The slabs' effective depths on the cover, the legs' on the leg cover.
  const float c = vesint.cover * 0.001f;
  const float cl = legs_cover() * 0.001f;
  const float fh = vesrel.fillet_height * 0.001f, fw = vesrel.fillet_width * 0.001f;
  const float tb = vesrel.leg_thickness_bottom * 0.001f;
  const float tt = vesrel.leg_thickness_top * 0.001f;
  const float ts = vesrel.top_slab_thickness * 0.001f;
  const float tbs = vesrel.base_slab_thickness * 0.001f;
  const float W = vesrel.width, H = vesrel.height;
  const float m = fh < fw ? fh : fw;

  // Largest bar per side; a corner node counts for both of its sides.
  const auto& s = vesnum.side_end;
  auto bar = [](int i) {
    return std::max(vesint.bar_diameter(1, i), vesint.bar_diameter(2, i)) * 0.001f;
  };
  auto largest = [&](int from, int to) {
    float v = 0.0f;
    for (int i = std::max(from, 1); i <= std::min(to, 200); ++i) v = std::max(v, bar(i));
    return v;
  };
  const float dL = std::max(largest(s(1), s(2)), largest(s(3), s(4)));
  const float dS = largest(s(2), s(3));
  const float dB = largest(s(4), s(5));

  auto& loc = vesrel.critical_location;
  const UnitType type = vesint.unit();
  if (type == UnitType::crown || (type == UnitType::u && vesint.alternate_unit == 1)) {
    const float e = m + ts - c - dS / 2.0f;
    loc(3) = tt + e;
    loc(4) = tt + W - e;
    loc(1) = ts + H - (tb - cl - dL / 2.0f);
    loc(2) = ts + m + (tt - cl - dL / 2.0f);
    loc(5) = 0.0f;
    loc(6) = 0.0f;
    if (type == UnitType::u) {
      const float g = tbs - c - dB / 2.0f;
      loc(5) = tb + g;
      loc(6) = tb + 2.0f * (tt - tb) + W - g;
    }
  } else if (type == UnitType::u && vesint.alternate_unit == 0) {
    // The drop-on slab rests on the legs' free ends, tb thick under their
    // upright outer faces, on its pins at their centre lines.  Its support
    // face is the leg's inner face, or the edge of a bearing 100 mm wide
    // centred on the pin where that lies further in (legs under 100 mm):
    // its critical sections stand an effective depth of the slab beyond the
    // further of the two, never nearer the pin than either puts them (a
    // section nearer the pin takes a smaller moment with its shear, and so
    // more shear capacity: d past the bearing's edge alone left the highway
    // U 2.4 x 1.5 m, 150 mm slab on 175 mm legs, at 135.6 kN against
    // 110.3 kN where d past the legs' faces gives 131.3 kN against 94.1).
    const float k = std::max(0.0f, 0.05f - tb / 2.0f) + tbs - c - dS / 2.0f;
    loc(3) = tb + k;
    loc(4) = tb + 2.0f * (tt - tb) + W - k;
    const float e = m + ts - c - dB / 2.0f;
    loc(5) = tt + e;
    loc(6) = tt + W - e;
    loc(1) = tbs + (tb - cl - dS / 2.0f);
    loc(2) = tbs + (H - m) - (tt - cl - dL / 2.0f);
  } else if (type == UnitType::box) {
    const float et = m + ts - c - dS / 2.0f;
    const float eb = m + ts - c - dB / 2.0f;
    loc(3) = tb + et;
    loc(4) = tb + W - et;
    loc(5) = tb + eb;
    loc(6) = tb + W - eb;
    const float k = m + tb - cl - dL / 2.0f;
    loc(1) = ts + H - k;
    loc(2) = ts + k;
  } else if (type == UnitType::pin_jointed_box) {
    // The slab rests on pins at the legs' tops and the legs stand on their
    // feet; the model has no fillets (its members keep the legs' and the
    // slab's thickness throughout), so the support faces are the legs'
    // inner faces, their feet and their tops, and each location lies an
    // effective depth from its face.  Left as they were, the locations of
    // the unit the job was made from stood a fillet further off (the
    // highway crown's: 0.150 m further, 11 % less shear at the slab's).
    const float e = ts - c - dS / 2.0f;
    loc(3) = tb + e;
    loc(4) = tb + W - e;
    const float k = tb - cl - dL / 2.0f;
    loc(1) = ts + H - k;
    loc(2) = ts + k;
    loc(5) = 0.0f;
    loc(6) = 0.0f;
  }
}

}  // namespace vk
