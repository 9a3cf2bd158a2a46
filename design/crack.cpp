#include "design/crack.hpp"

#include <algorithm>
#include <cmath>

#include "design/moduli.hpp"
#include "design/moment.hpp"
#include "design/section_faces.hpp"
#include "design/sections.hpp"
#include "records/job.hpp"

namespace vk {

void crackstress(int node, float& value_outside, float& value_inside, float& d_outside, float& d_inside, int kind,
                 float M_outside, float M_inside, ReportFile& out, float tension) {
  const float L = vesrel.unit_length, c = cover_at(node), fc = vesint.concrete_grade;
  float D = 0;
  getalldepth(node, d_outside, d_inside, D);
  for (int face : {outside_face, inside_face}) {
    const bool outside = face == outside_face;
    const float M = outside ? M_outside : M_inside;
    if (!outside) out.blank();
    const float m = M / L;
    out.value(outside ? "Outside reinforcement, Moment = " : "Inside reinforcement, Moment = ", M);
    out.value(outside ? "Moment per unit width    = " : "Moment per unit width = ", m);
    const int nb = vesint.bar_count(face, node);
    const float db = vesint.bar_diameter(face, node);
    const float n = static_cast<float>(nb) / L;
    out.value("Num. bars per unit width = ", n);
    const float s = bar_spacing(nb, db, L, c);
    out.value("Effective bar spacing    = ", s);
    float width = 0, stress = 0;
    workingcrack(fc, m, D, db, n, c, width, stress, s, kind, out, tension / L);
    (outside ? value_outside : value_inside) = kind == 1 ? width : stress;
  }
}

void workingcrack(float fc, float M, float D, float db, float n, float c, float& width, float& stress, float s,
                  int kind, ReportFile& out, float tension) {
  width = 999.0f;
  stress = 999.0f;
  if (db == 0.0f || n == 0.0f) return;
  const float d = D - c - 0.5f * db;
  out.text("Working stress analysis");
  out.value("Depth to reinforcement = ", d);
  if (!(d > 0.0f)) {
    out.text("Effective depth not positive");
    return;
  }
  const float As = n * bar_area(db);
  out.value("Total bar area         = ", As);
  const float Ec = concrete_modulus(fc);
  out.value("Calculated Modulus E   = ", Ec);
  // The bars take a tension of the actions with the moment; a compression,
  // which would relieve them, is left out.
  const bool tensioned = tension > 0.0f && M != 0.0f;
  if (tensioned) out.value("Axial tension per unit width = ", tension);
  const CrackedSection cs = cracked_section(fc, As, d, D, std::fabs(M), tension);
  out.value("Modular ratio          = ", cs.modular_ratio);
  out.value("Steel percentage       = ", cs.steel_ratio);
  const float k = cs.k;
  out.value("k                      = ", k);
  out.value("j                      = ", cs.j);
  const float Z = cs.z;
  // In bending alone Z is j As d; under a tension the balance gives the
  // stress, and Z = M / fs is not j As d with the k and j above: the line
  // says which it is, so that the workings can be followed.
  out.value(tensioned ? "Effective Z (=M/fs)    = " : "Effective Z (=A*j/D)   = ", Z);
  if (Z == 0.0f) return;
  const float fs = M / Z;
  stress = fs;
  // The face's bars are in tension whichever the moment's sign (it names
  // the face): the stress and the width are written as sizes, as the sheet,
  // the summary report and the verdict give them.
  out.value("Calculated steel stress= ", std::fabs(fs));
  const float C1 = c + 0.5f * db;
  const float C2 = std::sqrt((s / 2.0f) * (s / 2.0f) + C1 * C1);
  const float C3 = D - k * d;
  const float E = steel_modulus * (D - C1 - k * d);
  if (kind == 1) {
    out.text("Crack width calculated to NAASRA 5.9.2");
    out.value("Factor C1           = ", C1);
    out.value("Factor C2           = ", C2);
    out.value("Factor C3           = ", C3);
    out.value("Es*(D-kd)           = ", E);
  }
  if (E == 0.0f) return;
  const float acr = std::min(C2, C3);
  width = 3.3f * acr * fs * C3 / E;
  if (kind == 1) out.value("3.3*c*s*(D-kd)/(Es*(D-kD)= ", std::fabs(width));
}

}  // namespace vk
