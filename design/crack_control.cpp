#include "design/crack_control.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "design/moduli.hpp"
#include "design/moment.hpp"

namespace vk {

StressLimit as3600tsslim(float bar_diameter, float thickness, float spacing, float steel_grade, Workings* w) {
  StressLimit r;
  // The two branches are the two bar-diameter tables of the standard.
  if (bar_diameter >= 20.0f) {
    r.limit1 = 760.0f - 173.0f * std::log(bar_diameter);
    r.tag = "[760-173ln(bd)] ";
  } else if (std::round(thickness * 1000.0f) / 1000.0f > 300.0f) {
    // The thickness to a thousandth of a millimetre: read back from the
    // frame's member area over the unit length, a 300 mm section can come
    // out a rounding over 300 (300.00003 at L 1.69 or 1.73 m) and took the
    // thicker sections' higher limit.
    r.limit1 = 760.0f - 173.0f * std::log(bar_diameter);
    r.tag = "[760-173*ln(bd)]";
  } else {
    r.limit1 = 580.0f - 114.0f * std::log(bar_diameter);
    r.tag = "[580-114*ln(bd)]";
  }
  // ln of a diameter of 0 is minus infinity: limit 1 has no bound.
  if (std::isnan(r.limit1)) r.limit1 = std::numeric_limits<float>::infinity();
  r.limit2 = 400.0f - 0.8f * spacing;
  r.limit3 = 0.8f * steel_grade;
  const float larger = std::max(r.limit1, r.limit2);
  r.adopted = std::min(larger, r.limit3);
  if (w) {
    w->real("AS3600   limit 1 = ", r.limit1, r.tag);
    w->real("               2 = ", r.limit2, " 400.-.8*spac");
    w->real("               3 = ", r.limit3, " 0.8*Steelgrade");
    w->real(" max(zlim1,zlim2)= ", larger);
    w->real("  Adopted limit  = ", r.adopted);
  }
  return r;
}

CrackFace workingcrki(float concrete_grade, float moment_per_metre, float thickness, float bar_diameter,
                      float bars_per_metre, float cover, Workings* w, float tension) {
  CrackFace r;
  const float ab = bar_area(bar_diameter);
  r.area = ab * bars_per_metre;
  if (bar_diameter == 0.0f || bars_per_metre == 0.0f) return r;
  const float d = thickness - cover - 0.5f * bar_diameter;
  if (!(d > 0.0f)) {
    if (w) w->text(kDepthNotPositive);
    return r;
  }
  const float as = r.area;
  const float ec = concrete_modulus(concrete_grade);
  // The bars take a tension of the actions with the moment; a compression,
  // which would relieve them, is left out.
  const bool tensioned = tension > 0.0f && moment_per_metre != 0.0f;
  const CrackedSection cs = cracked_section(concrete_grade, as, d, thickness, std::fabs(moment_per_metre), tension);
  const float m = cs.modular_ratio, k = cs.k, j = cs.j, z = cs.z;
  if (z == 0.0f) return r;
  const float fs = moment_per_metre / z;
  const float force = as * fs;
  const float fc = cracked_concrete_stress(cs, d, moment_per_metre, force, tension);
  if (!std::isfinite(fs) || !std::isfinite(fc)) return r;
  r.steel_stress = fs;
  r.concrete_stress = fc;
  if (w) {
    if (tensioned) w->real("Axial tension per unit width  = ", tension);
    w->real("Steel area asmt         = ", as, "(per metre)");
    w->real("Concrete modulus E      = ", ec);
    w->real("Modular ratio           = ", m);
    w->real("k                       = ", k);
    w->real("j                       = ", j);
    w->real("Effective z             = ", z);
    // Sizes: the moment's sign names the face, whose bars are in tension.
    w->real("Calculated steel stress = ", std::fabs(fs));
    w->real("Calculated steel force  = ", std::fabs(force), "(per metre)");
    w->real("Concrete stress         = ", std::fabs(fc));
  }
  return r;
}

namespace {

CrackControlFace crack_face(const SectionFaces& s, const FaceBars& bars, float depth, float moment, float tension,
                            float max_spacing, bool inside, Workings* w) {
  (void)max_spacing;
  CrackControlFace f;
  const float l = s.unit_length;
  const int n = bars.count;
  const float db = bars.diameter;
  f.depth = depth;
  f.spacing = bar_spacing(n, db, l, s.cover);
  if (w) {
    w->blank();
    const std::string first = inside ? "Inside reinforcement , Moment = " : "Outside reinforcement , Moment = ";
    w->real(first, moment, "kNm");
    w->real(std::string(first.size() - 2, ' ') + "= ", moment / l, "kNm/m");
  }
  f.stress_limit = as3600tsslim(db, s.thickness, f.spacing, s.steel_grade, w).adopted;
  const CrackFace c =
      workingcrki(s.concrete_grade, moment / l, s.thickness, db, static_cast<float>(n) / l, s.cover, w, tension / l);
  f.steel_stress = c.steel_stress;
  f.concrete_stress = c.concrete_stress;
  f.area = c.area;
  if (depth > 0.0f) {
    f.min_area = 0.12f * s.thickness * s.thickness / (depth * s.steel_grade) * 1000.0f * std::sqrt(s.concrete_grade);
  } else {
    // Not analysed: no area can be enough.
    f.min_area = std::numeric_limits<float>::infinity();
    if (w && (db == 0.0f || n == 0)) w->text(kDepthNotPositive);  // else said by the section above
  }
  if (w) {
    w->real("Bar area provided    = ", f.area, "(per metre)");
    w->real("Min. area needed     = ", f.min_area, "(per metre)");
    w->real("Bar spacing          = ", f.spacing);
    w->real("Max. spacing allowed = ", max_spacing);
    w->real("Design steel stress  = ", std::fabs(f.steel_stress));
    w->real("Max. stress allowed  = ", f.stress_limit);
  }
  return f;
}

}  // namespace

CrackControlSection crkistress(const SectionFaces& s, SectionMoments m, Workings* w) {
  CrackControlSection r;
  r.max_spacing = std::min(2.0f * s.thickness, 300.0f);
  r.outside = crack_face(s, s.outside, s.depth_outside, m.outside, m.tension, r.max_spacing, false, w);
  r.inside = crack_face(s, s.inside, s.depth_inside, m.inside, m.tension, r.max_spacing, true, w);
  return r;
}

bool crack_face_passes(const CrackControlFace& f, float max_spacing) {
  return !(f.area < f.min_area) && !(f.spacing > max_spacing) && !(std::fabs(f.steel_stress) > f.stress_limit);
}

AutoBars autocrackdesign_section(SectionFaces& s, SectionMoments m, std::span<const ReachedNode> reached) {
  return choose_section_bars(
      s,
      [&](const SectionFaces& t) {
        const CrackControlSection r = crkistress(t, m, nullptr);
        std::array<bool, 2> pass{crack_face_passes(r.outside, r.max_spacing),
                                 crack_face_passes(r.inside, r.max_spacing)};
        // The bars tried keep the steel stress within their limit at the
        // nodes they reach as well (their area and spacing are the
        // section's own).
        for (const ReachedNode& n : reached) {
          const bool outside = n.face == 1;
          const CrackControlSection at =
              crkistress(with_bars_at(n, outside ? t.outside : t.inside), n.moments, nullptr);
          const CrackControlFace& f = outside ? at.outside : at.inside;
          if (std::fabs(f.steel_stress) > f.stress_limit) pass[outside ? 0 : 1] = false;
        }
        return pass;
      },
      [](const SectionFaces& t, int face) { return (face == 1 ? t.depth_outside : t.depth_inside) > 0.0f; },
      reached);
}

}  // namespace vk
