#include "input_dialogs/critical_locations.hpp"

#include <array>

#include "input_dialogs/cycle.hpp"
#include "job/workfile.hpp"
#include "records/job.hpp"

namespace vk {

namespace {

struct Prompts {
  const char *row3, *row4, *row5, *row6;
};

Prompts slab_prompts() {
  const UnitType t = vesint.unit();
  const int alt = vesint.alternate_unit;
  if (t == UnitType::crown) return {"CS1 - Top slab point #1 (m from edge)", "CS2 - Top slab point #2 (m from edge)", "", ""};
  if (t == UnitType::u && alt == 1)
    return {"CS1 - Top slab point #1 (m from edge)", "CS2 - Top slab point #2 (m from edge)",
            "CS3 - Base slab point #1 (m from edge)", "CS4 - Base slab point #2 (m from edge)"};
  if (t == UnitType::u && alt == 0)
    return {"CS3 - Drop-on slab point #1 (m from edge)", "CS4 - Drop-on slab point #2 (m from edge)",
            "CS1 - Base slab point #1 (m from edge)", "CS2 - Base slab point #2 (m from edge)"};
  return {"CS1 - Slab point #1 (m from edge)", "CS2 - Slab point #2 (m from edge)", "", ""};
}

// The limits from the job's dimensions (m): the largest leg and slab
// points and the smallest meaningful ones.
struct Limits {
  float leg_max, slab_max, leg_min, slab_min;
};

Limits limits() {
  const Vesrel& r = vesrel;
  return {r.height + 0.001f * r.top_slab_thickness, r.width + 2.0f * 0.001f * r.fillet_width,
          0.001f * (r.fillet_height + r.top_slab_thickness), 0.001f * (r.fillet_width + r.leg_thickness_top)};
}

}  // namespace

void setcritisect() {
  std::array<float, 6> w{};
  for (int k = 0; k < 6; ++k) w[static_cast<std::size_t>(k)] = vesrel.critical_location(k + 1);
  const bool u_unit = vesint.unit() == UnitType::u;
  InputCycle cycle({.title = "Critical locations", .width = 180, .rows = 13, .compare = 6, .cancel_row = 12});
  const auto accepted = cycle.run(
      [&](DialogRows& r) {
        const Prompts p = slab_prompts();
        r.real(1, "LS1 - Leg point #1 (m from top surface)", w[0]);
        r.real(2, "LS2 - Leg point #2 (m from top surface)", w[1]);
        r.real(3, p.row3, w[2]);
        r.real(4, p.row4, w[3]);
        r.real(5, p.row5, w[4]);
        r.real(6, p.row6, w[5]);
        r.text(7, "Note : The position of a node closest to the", row_type::note);
        r.text(8, "critical location will be adjusted to ensure", row_type::note);
        r.text(9, "a result is reported there.", row_type::note);
        r.choice(10, "Suppress auto-calc. of crit. point locations", vesrel.suppress_critical == 1,
                 row_type::check_box);
        r.text(11, "OK", row_type::foot_third_button);
        r.text(12, "Cancel", row_type::foot_third_button);
      },
      [&](ReadBack& b, int) {
        const Limits m = limits();
        b.real(1, w[0], 0.0f, m.leg_max);
        b.real(2, w[1], 0.0f, m.leg_max);
        b.real(3, w[2], 0.0f, m.slab_max);
        b.real(4, w[3], 0.0f, m.slab_max);
        if (u_unit) {
          b.real(5, w[4], 0.0f, m.slab_max);
          b.real(6, w[5], 0.0f, m.slab_max);
        } else {
          w[4] = w[2];
          w[5] = w[3];
        }
        // Stored at once, also in a pass that shows the panel again.
        vesrel.suppress_critical = b.on(10) ? 1 : 0;
      });
  if (!accepted) return;
  cycle.mark_if_changed();
  const Limits m = limits();
  for (int k = 0; k < 6; ++k) {
    float& v = w[static_cast<std::size_t>(k)];
    const float smallest = k < 2 ? m.leg_min : m.slab_min;
    if (v != 0.0f && v < smallest) v = 0.0f;
    vesrel.critical_location(k + 1) = v;
  }
  baslodsave();
}

void hlpimpactpanel() {
  InputCycle cycle({.title = "Impact for HLP", .width = 120, .rows = 4});
  for (;;) {
    const auto option = cycle.run(
        [](DialogRows& r) {
          r.real(1, "Impact factor for HLP", vesrel.hlp_impact);
          r.text(2, "Set to 1.64-0.2(H-.3)", kButtonRow);
          r.text(3, "OK", row_type::small_button);
        },
        [](ReadBack& b, int) { b.real(1, vesrel.hlp_impact, "vesrel.hlp_impact"); });
    if (option != 2) return;
    vesrel.hlp_impact = 1.64f - 0.2f * (vesrel.fill_depth - 0.3f);
    if (vesrel.hlp_impact < 1.0f) vesrel.hlp_impact = 1.0f;
  }
}

}  // namespace vk
