/*
 * Fills the earth and traffic pressure columns of the job records, and works out the fill load
 * factors and the rail pressures of Table G4. For design standard 2, dynamicprofile runs the
 * traffic columns and then the earth columns, both at the full fill and at the construction
 * stages. llssubstitute writes an equivalent fill pressure into some of the same traffic columns,
 * so whichever of the two runs last decides what they hold.
 */
#include "model/profiles.hpp"

#include <algorithm>
#include <cmath>

#include "model/leg_profiles.hpp"
#include "model/loading_order.hpp"
#include "records/job.hpp"
#include "shell/services.hpp"

namespace vk {

namespace {

// Rows must stand in strictly rising depth: railintensity searches neighbouring pairs and divides
// by their difference in depth.
struct G4Row {
  float depth, service_single, service_multi, ultimate_single, ultimate_multi;
};

// Table G4 as published: the rows for 2.1 and 2.2 m are equal, so are those
// for 3.4 and 3.6 m, and from 6 m on the multi-line values lie below the
// single-line ones.
constexpr G4Row table_g4[36] = {
    {0.3f, 140, 140, 224, 224}, {0.4f, 132, 132, 211, 211}, {0.5f, 124, 124, 198, 198},
    {0.6f, 116, 116, 185, 185}, {0.7f, 108, 108, 172, 172}, {0.8f, 101, 101, 161, 161},
    {0.9f, 94, 94, 150, 150},   {1.0f, 88, 88, 140, 140},   {1.1f, 82, 82, 131, 131},
    {1.2f, 77, 77, 123, 123},   {1.3f, 71, 71, 113, 113},   {1.4f, 66, 66, 105, 105},
    {1.5f, 62, 62, 99, 99},     {1.6f, 58, 58, 92, 92},     {1.7f, 54, 54, 86, 86},
    {1.8f, 51, 51, 81, 81},     {1.9f, 48, 48, 76, 76},     {2.0f, 45, 46, 72, 73},
    {2.1f, 42, 43, 67, 68},     {2.2f, 42, 43, 67, 68},     {2.3f, 40, 42, 64, 67},
    {2.4f, 38, 40, 60, 64},     {2.5f, 36, 39, 57, 62},     {2.6f, 34, 37, 54, 59},
    {2.7f, 33, 36, 52, 57},     {2.8f, 31, 35, 49, 56},     {2.9f, 30, 33, 48, 52},
    {3.0f, 28, 32, 44, 51},     {3.2f, 26, 30, 41, 48},     {3.4f, 24, 28, 38, 44},
    {3.6f, 24, 28, 38, 44},     {4.0f, 21, 26, 33, 41},     {5.0f, 16, 21, 25, 33},
    {6.0f, 14, 11, 22, 17},     {8.0f, 10, 8, 16, 12},      {10.0f, 7, 6, 11, 9},
};

}  // namespace

// The stage without fill counts too: 3 layers give 4 stages, which take traffic columns 5 to 8 and
// earth columns 2 to 5.
int fill_step_count() { return vesint.construction_layers < 0 ? 0 : vesint.construction_layers + 1; }

// Stops at the first column whose vehicle cannot be read and sets cancel to 1. Columns done before
// it keep their new values; that one and those after it keep their old ones.
void dynamictrafficprofile(float fill, int& cancel) {
  cancel = 0;
  const int mode = vesint.ll_distribution == 1 ? 2 : 3;
  int status = 0;
  auto column = [&](float depth, int k, int set_code) {
    globaltrafficval(vesint.traffic_profile, depth, k, set_code, mode, status);
    return status == 0;
  };
  bool ok = true;
  const ConstructionPlan plan = construction_plan();
  for (int k = 1; k <= 4 && ok; ++k) ok = column(fill, k, (k >= 2) ? 2 : 1);
  // The stage profiles serve the construction loadings alone: a job
  // without construction names no construction vehicle to read.
  if (plan.on)
    for (int i = 0; i < fill_step_count() && ok; ++i) ok = column(plan.stage_depth(i, fill), 5 + i, 1);
  if (ok) ok = column(fill, 11, 1);
  if (ok) ok = column(fill, 12, 1);
  if (!ok) cancel = 1;
}

// Reads no vehicle file, so it cannot fail and, unlike the traffic profiles, fills the stage
// columns without asking whether construction is on.
void dynamicearthprofile(float fill) {
  const ConstructionPlan plan = construction_plan();
  globalearthval(vesint.earth_profile, 1, fill, 1);
  for (int i = 0; i < fill_step_count(); ++i) globalearthval(vesint.earth_profile, 1, plan.stage_depth(i, fill), 2 + i);
}

// Under another design standard the profiles stay untouched and cancel is 0. The earth columns are
// refreshed even when the traffic columns were cancelled.
void dynamicprofile(float fill, int& cancel) {
  cancel = 0;
  if (vesint.design_standard != 2) return;
  // Every vehicle is read at every level: the user is asked to wait.
  struct Wait {
    Wait() { waitmessageon(); }
    // The destructor takes the message down on each way out of the function; a copy would take it
    // down twice, hence the deleted copies.
    ~Wait() { waitmessageoff(); }
    Wait(const Wait&) = delete;
    Wait& operator=(const Wait&) = delete;
  } wait;
  dynamictrafficprofile(fill, cancel);
  dynamicearthprofile(fill);
}

// Pressure of an equivalent height of fill that is constant near the top and falls linearly to 0
// at the cutoff. With a constant depth of 2, a cutoff of 6 and a maximum of 1.5, z = 3 gives (6 -
// 3) x 1.5 / 4 = 1.125.
void llscalctrprofile(Profile11& profile, float top_depth, float level_step, float ko, float, float fill_density,
                      float constant_fill, float max_fill, float cutoff) {
  for (int i = 1; i <= 11; ++i) {
    const float z = top_depth + static_cast<float>(i - 1) * level_step;
    float he = 0.0f;
    if (z < constant_fill)
      he = max_fill;
    else if (z > cutoff || cutoff == constant_fill)
      he = 0.0f;
    else
      he = (cutoff - z) * max_fill / (cutoff - constant_fill);
    profile(i) = fill_density * ko * he;
  }
}

void llsglobaltrafficval(float depth, int column) {
  // The leg model's height, as leg_model_height() has it (the thicknesses
  // here divided by 1000, as this profile has always taken them).
  const float t = vesrel.top_slab_thickness / 1000.0f;
  const UnitType type = vesint.unit();
  float hu = vesrel.height + t;
  if (type == UnitType::box) hu = vesrel.height + 1.5f * t;
  if (type == UnitType::u && vesint.alternate_unit != 1)
    hu = vesrel.height + 0.5f * t + vesrel.base_slab_thickness / 1000.0f;
  Profile11 p;
  llscalctrprofile(p, depth, 0.1f * hu, vesrel.earth_pressure_coefficient, hu, vesrel.fill_density,
                   vesrel.lls_constant_fill, vesrel.lls_max_fill, vesrel.lls_cutoff);
  for (int i = 1; i <= 11; ++i) vesint.traffic_profile(i, column) = p(i);
}

// Columns 1 to 4 receive the same values, since the column number only chooses where they go.
// Columns 11 and 12 are left as they are.
void llssubstitute(float fill) {
  const ConstructionPlan plan = construction_plan();
  for (int k = 1; k <= 4; ++k) llsglobaltrafficval(fill, k);
  if (plan.on)
    for (int i = 0; i < fill_step_count(); ++i) llsglobaltrafficval(plan.stage_depth(i, fill), 5 + i);
}

// For shallow fill cd approaches fill / bd, for deep fill 1 / two_ku. Ground 2 with fill / bd = 2
// gives (1 - e^-0.66) / 0.33, about 1.46. An unknown ground gives 0, which would wipe out the load
// as a factor, so getvepfact tests the type first.
void calcucd(int ground_type, float fill, float bd, float& cd) {
  float two_ku = 0.0f;
  switch (ground_type) {
    case 1: two_ku = 0.3848f; break;
    case 2: two_ku = 0.33f; break;
    case 3: two_ku = 0.30f; break;
    case 4: two_ku = 0.26f; break;
    case 5: two_ku = 0.22f; break;
    default: cd = 0.0f; return;
  }
  const float e = 2.7182817f;
  cd = (1.0f - std::pow(e, -two_ku * fill / bd)) / two_ku;
}

void getvepfact(float fill_depth, float& fe, float& ft) {
  const UnitType type = vesint.unit();
  const float leg = (type == UnitType::crown || type == UnitType::u) ? vesrel.leg_thickness_top : vesrel.leg_thickness;
  // Leg thicknesses are in millimetres and the width in metres: 150 and 2.0 give bc = 2.3 m.
  const float bc = (2.0f * leg + 1000.0f * vesrel.width) / 1000.0f;
  const float bd = bc + 2.0f * vesrel.trench_clearance;
  const float h = fill_depth;
  fe = 1.0f + 0.2f * h / bc;
  // Compacted fill (1) is capped at 1.15, uncompacted fill at 1.4.
  fe = std::min(fe, vesint.compacted_fill == 1 ? 1.15f : 1.4f);
  if (!(h > 0.0f)) {
    // Without fill the trench term is 0/0; its limit is Fe.
    ft = fe;
    return;
  }
  if (vesint.ground_type < 1 || vesint.ground_type > 5) {
    // No trench coefficient for an unknown ground: the embankment factor,
    // the larger of the two, is kept.
    ft = fe;
    return;
  }
  float cd = 0.0f;
  calcucd(vesint.ground_type, h, bd, cd);
  // The trench factor never exceeds the embankment factor. With bc = h = 2.3, bd = 3.3 and ground
  // 2 the trench term is about 1.28, so compacted fill keeps fe = 1.15.
  ft = std::min(fe, cd * bd * bd / (bc * h));
}

// Interpolates linearly between rows and holds the end rows outside the table. A depth of 3.1 lies
// halfway between 3.0 and 3.2, so service_multi is 32 + 0.5 x (30 - 32) = 31.
void railintensity(float depth, float& service_single, float& service_multi, float& ultimate_single,
                   float& ultimate_multi) {
  auto take = [&](const G4Row& r) {
    service_single = r.service_single;
    service_multi = r.service_multi;
    ultimate_single = r.ultimate_single;
    ultimate_multi = r.ultimate_multi;
  };
  if (depth < table_g4[0].depth) return take(table_g4[0]);
  if (depth > table_g4[35].depth) return take(table_g4[35]);
  for (int i = 0; i < 35; ++i) {
    const G4Row& a = table_g4[i];
    const G4Row& b = table_g4[i + 1];
    if (a.depth <= depth && depth <= b.depth) {
      const float r = (depth - a.depth) / (b.depth - a.depth);
      service_single = a.service_single + r * (b.service_single - a.service_single);
      service_multi = a.service_multi + r * (b.service_multi - a.service_multi);
      ultimate_single = a.ultimate_single + r * (b.ultimate_single - a.ultimate_single);
      ultimate_multi = a.ultimate_multi + r * (b.ultimate_multi - a.ultimate_multi);
      return;
    }
  }
  // A depth that is not a number falls through every interval: no pressure
  // is invented for it.
  service_single = service_multi = ultimate_single = ultimate_multi = std::nanf("");
}

void calctrrailone(float depth, float& q) {
  float ss = 0, sm = 0, us = 0, um = 0;
  railintensity(depth, ss, sm, us, um);
  const bool single = vesint.rail_flag == 1;
  if (vesint.serviceability == 0)
    q = single ? us : um;
  else
    q = single ? ss : sm;
}

void calctrrail(const Profile11& depths, Profile11& pressures) {
  for (int i = 1; i <= 11; ++i) calctrrailone(depths(i), pressures(i));
}

}  // namespace vk
