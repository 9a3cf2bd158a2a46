#include "design/moment.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "design/bar_choice.hpp"
#include "design/sections.hpp"
#include "records/job.hpp"

namespace vk {

namespace {

constexpr float pi = 3.14159f;

// Whether a face of `bars` at the effective depth `d` has an area over
// A_min and a factored capacity over |M|, its neutral axis within the ku
// limit (more bars only deepen the axis: a set over it is no ductile
// section, whatever its capacity).  The capacity under the axial tension
// (kN over the unit length) at mid-depth of the thickness D (mm).
bool bending_passes(FaceBars bars, float d, float M, float A_min, float D, float tension) {
  if (bars.count < 1 || !(bars.diameter > 0.0f)) return false;
  ReportFile silent = ReportFile::none();
  float Mu = 0, As = 0, ku = 0;
  getcapacity(d, bars.count, bars.diameter, Mu, As, silent, &ku, D, tension);
  if (ku > ku_limit) return false;
  return As > A_min && vesrel.phi_moment * Mu > std::fabs(M);
}

}  // namespace

float bar_area(float db) {
  static constexpr float nominal[][2] = {{12, 110}, {16, 200}, {20, 310}, {24, 450}, {28, 620}, {32, 800}, {36, 1020}};
  for (const auto& e : nominal)
    if (std::fabs(db - e[0]) < 0.1f) return e[1];
  return pi * db * db / 4.0f;
}

namespace {

// The stress block's capacity about mid-depth under an axial tension N (N
// over the width b) acting there: the steel's force less the tension is
// the concrete's compression C, so the block is shallower and the moment
// left is C (d - a/2) + N (d - D/2), a/2 taken as in bending alone
// (0.6 C / (b f'c) with the steel yielding, gamma ku d / 2 otherwise).
// The capacity taken is the lesser of that and bending alone's Mu0: the
// tension is the envelope's largest, and where the steel does not yield
// (or the block reaches past mid-depth) a tension raises the capacity,
// which a smaller one acting with the moment would not; the capacity is
// concave in N, so the lesser of the two ends holds for every tension
// between.  ku for the limit stays bending alone's, for the same reason.
void capacity_with_tension(float As, float fc, float fsy, float d, float D, float N, float Mu0, float& Mu, float ku,
                           float b, float gamma, ReportFile& out) {
  const double block = 0.85 * fc * gamma * b * d, T = static_cast<double>(As) * fsy, n = N;
  const double lever = static_cast<double>(d) - 0.5 * D;
  out.value("Axial tension per unit width = ", N / b);
  out.value("Gamma          = ", gamma);
  out.value("k              = ", ku);
  double C = T - n, kt = C / block, fs = fsy, M = 0.0;
  if (!(kt > balanced_ku(fsy))) {
    if (!(C > 0.0)) {
      // The tension takes the steel's whole force: nothing is left for the
      // moment (the other face's bars are not counted on).
      Mu = 0.0f;
      out.text("The tension takes the bars' whole force: no moment capacity left");
      out.value("Capacity       = ", Mu);
      return;
    }
    M = C * (d - 0.6 * C / (static_cast<double>(b) * fc)) + n * lever;
  } else {
    // The steel stays elastic: block kt = As Es ecu (1 - kt) / kt - N.
    const double E = static_cast<double>(As) * steel_modulus * concrete_limit_strain;
    kt = (-(E + n) + std::sqrt((E + n) * (E + n) + 4.0 * block * E)) / (2.0 * block);
    fs = steel_modulus * concrete_limit_strain * (1.0 - kt) / kt;
    C = block * kt;
    M = C * d * (1.0 - gamma * kt / 2.0) + n * lever;
    out.text("Steel does not yield (k over the balanced " + trimmed(fio::f(balanced_ku(fsy), 12, 3)) +
             "): capacity by strain compatibility");
  }
  const float with = static_cast<float>(std::max(0.0, M) * 1e-6);
  out.value("k with tension = ", static_cast<float>(kt));
  out.value("Steel stress   = ", static_cast<float>(fs), "MPa");
  out.value("With tension   = ", with);
  out.value("Bending alone  = ", Mu0);
  Mu = std::min(with, Mu0);
  out.value("Capacity       = ", Mu);
}

}  // namespace

void calcmomentcapac(float As, float fc, float fsy, float d, float& Mu, float& ku, float b, ReportFile& out, float D,
                     float tension) {
  const float gamma = stress_block_gamma(fc);
  if (!(d > 0.0f)) {
    ku = 0.0f;
    Mu = 0.0f;
    out.value("Gamma          = ", gamma);
    out.text("Effective depth not positive");
    out.value("k              = ", ku);
    out.value("Capacity       = ", Mu);
    return;
  }
  const float block = 0.85f * fc * gamma * b * d;  // the stress block's force per unit ku (N)
  ku = As * fsy / block;
  if (tension > 0.0f && As > 0.0f) {
    // Bending alone's capacity and ku, as below, then the tension's.
    float Mu0 = 0.0f;
    if (!(ku > balanced_ku(fsy))) {
      Mu0 = As * fsy * d * 1e-6f * (1.0f - 0.6f * As * fsy / (b * d * fc));
    } else {
      const double T = static_cast<double>(As) * steel_modulus * concrete_limit_strain;
      const double B = block;
      const double k = (-T + std::sqrt(T * T + 4.0 * B * T)) / (2.0 * B);
      ku = static_cast<float>(k);
      Mu0 = static_cast<float>(B * k * d * (1.0 - gamma * k / 2.0) * 1e-6);
    }
    capacity_with_tension(As, fc, fsy, d, D, tension * b, Mu0, Mu, ku, b, gamma, out);
    return;
  }
  if (!(ku > balanced_ku(fsy))) {
    Mu = As * fsy * d * 1e-6f * (1.0f - 0.6f * As * fsy / (b * d * fc));
    out.value("Gamma          = ", gamma);
    out.value("k              = ", ku);
    out.value("Capacity       = ", Mu);
    return;
  }
  // The steel stays elastic: block ku = As Es ecu (1 - ku) / ku, the
  // positive root of block ku^2 + T ku - T = 0 with T = As Es ecu.
  const double T = static_cast<double>(As) * steel_modulus * concrete_limit_strain;
  const double B = block;
  const double k = (-T + std::sqrt(T * T + 4.0 * B * T)) / (2.0 * B);
  ku = static_cast<float>(k);
  const float fs = static_cast<float>(steel_modulus * concrete_limit_strain * (1.0 - k) / k);
  Mu = static_cast<float>(B * k * d * (1.0 - gamma * k / 2.0) * 1e-6);
  out.value("Gamma          = ", gamma);
  out.text("Steel does not yield (k over the balanced " + trimmed(fio::f(balanced_ku(fsy), 12, 3)) +
           "): capacity by strain compatibility");
  out.value("k              = ", ku);
  out.value("Steel stress   = ", fs, "MPa");
  out.value("Capacity       = ", Mu);
}

float stress_block_gamma(float fc) { return std::min(0.85f, 0.85f - 0.007f * (fc - 28.0f)); }

float balanced_ku(float fsy) {
  const float e = concrete_limit_strain * steel_modulus;
  return e / (e + fsy);
}

void getcapacity(float d, int n, float db, float& Mu, float& As, ReportFile& out, float* ku_out, float D,
                 float tension) {
  const float a = bar_area(db);
  As = a * static_cast<float>(n);
  const float b = 1000.0f * vesrel.unit_length;
  const float fc = vesint.concrete_grade, fsy = vesint.steel_grade;
  out.integer("Number of bars = ", n);
  out.value("Bar diameter   = ", db);
  out.value("Bar area       = ", a);
  out.value("Total bar area = ", As);
  out.value("Effective width= ", b);
  out.value("Concrete grade = ", fc);
  out.value("Reinf. grade   = ", fsy);
  float ku = 0;
  calcmomentcapac(As, fc, fsy, d, Mu, ku, b, out, D, tension > 0.0f ? tension / vesrel.unit_length : 0.0f);
  if (ku_out) *ku_out = ku;
}

void momentcapacity(int node, float& phiMu_outside, float& phiMu_inside, float& d_outside, float& d_inside, int mode,
                    float M_outside, float M_inside, float A_min, ReportFile& out, float* ku_outside,
                    float* ku_inside, std::span<const ReachedNode> reached, float tension) {
  getsidedepth(node, d_outside, d_inside);
  // The section's thickness (mm), at whose mid-depth a tension acts.
  float D = 0, d_any = 0;
  getdepth(node, D, d_any);
  D *= 1000.0f;
  float Mu[3] = {0, 0, 0}, ku[3] = {0, 0, 0};
  for (int face : {outside_face, inside_face}) {
    const float M = face == outside_face ? M_outside : M_inside;
    if (mode != 0) {
      // Bars that can be built only (bar_choice.hpp); the effective depth
      // follows the diameter tried.
      const FaceBars present{vesint.bar_count(face, node), vesint.bar_diameter(face, node)};
      const float d_present = face == outside_face ? d_outside : d_inside;
      const float L = vesrel.unit_length, c = cover_at(node);
      // The face as it stands, for the rules every set written keeps.
      SectionFaces faces;
      faces.unit_length = L;
      faces.cover = c;
      faces.concrete_grade = vesint.concrete_grade;
      faces.steel_grade = vesint.steel_grade;
      faces.thickness = d_present + c + 0.5f * present.diameter;
      faces.depth_outside = face == outside_face ? d_present : d_outside;
      faces.depth_inside = face == inside_face ? d_present : d_inside;
      faces.outside = {vesint.bar_count(outside_face, node), vesint.bar_diameter(outside_face, node)};
      faces.inside = {vesint.bar_count(inside_face, node), vesint.bar_diameter(inside_face, node)};
      const std::optional<FaceBars> chosen = chosen_bars(present, L, c, [&](FaceBars b) {
        if (!bending_passes(b, d_present - 0.5f * (b.diameter - present.diameter), M, A_min, D,
                            M != 0.0f ? tension : 0.0f))
          return false;
        // Only bars the crack control check takes on area and spacing.
        const bool kept = b.count == present.count && b.diameter == present.diameter;
        if (!kept && !meets_minimum_rules(with_face_bars(faces, face, b), face)) return false;
        // The bars tried carry the nodes they reach as well, each on its
        // own depth (the minimum area is the section's own).
        for (const ReachedNode& n : reached) {
          if (n.face != face) continue;
          const SectionFaces at = with_bars_at(n, b);
          const float d = face == outside_face ? at.depth_outside : at.depth_inside;
          const float Mn = face == outside_face ? n.moments.outside : n.moments.inside;
          if (!bending_passes(b, d, Mn, -1.0f, at.thickness, n.moments.tension)) return false;
        }
        return true;
      });
      if (chosen) {
        vesint.bar_count(face, node) = chosen->count;
        vesint.bar_diameter(face, node) = chosen->diameter;
        getsidedepth(node, d_outside, d_inside);
      } else {
        note_bar_shortfall(node, face, "the bending check", present, L, c, &faces);
      }
    }
    float As = 0;
    // Each face's capacity under the face it is worked for, on its own
    // effective depth: the two blocks are otherwise told apart by their
    // order alone.
    out.text(face == outside_face ? "Outside face" : "Inside face");
    out.value("Effective depth= ", face == outside_face ? d_outside : d_inside);
    getcapacity(face == outside_face ? d_outside : d_inside, vesint.bar_count(face, node),
                vesint.bar_diameter(face, node), Mu[face], As, out, &ku[face], D, M != 0.0f ? tension : 0.0f);
    if (ku[face] > ku_limit && M != 0.0f)
      out.text("k exceeds the limit " + trimmed(fio::f(ku_limit, 12, 2)) + " of a section without compression steel");
  }
  if (ku_outside) *ku_outside = ku[outside_face];
  if (ku_inside) *ku_inside = ku[inside_face];
  phiMu_outside = vesrel.phi_moment * Mu[outside_face];
  phiMu_inside = vesrel.phi_moment * Mu[inside_face];
  out.value("Outside reinforcement, Moment = ", M_outside);
  out.value("Factored capac.= ", phiMu_outside);
  out.blank();
  out.value("Inside reinforcement   Moment = ", M_inside);
  out.value("Factored capac.= ", phiMu_inside);
}

}  // namespace vk
