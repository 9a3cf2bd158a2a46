#include "model/leg_profiles.hpp"

#include <algorithm>
#include <array>

#include "dialogs/panel_layout.hpp"
#include "dialogs/panels.hpp"
#include "job/files.hpp"
#include "model/loading_order.hpp"
#include "model/vehicle_reader.hpp"
#include "shell/services.hpp"

namespace vk {

float leg_model_height() {
  const float t = 0.001f * vesrel.top_slab_thickness;
  const UnitType type = vesint.unit();
  if (type == UnitType::box) return vesrel.height + 1.5f * t;
  // A U's legs stand on the centre line of its slab (t thick) and carry the
  // drop-on slab (its own thickness) on their tops; a crown on a base slab
  // stands on its feet, as a crown does.
  if (type == UnitType::u && vesint.alternate_unit != 1)
    return vesrel.height + 0.5f * t + 0.001f * vesrel.base_slab_thickness;
  return vesrel.height + t;
}

void postdepths(Profile11& levels) {
  const float h = leg_model_height();
  for (int i = 1; i <= 11; ++i) levels(i) = h - static_cast<float>(i - 1) * 0.1f * h;
}

void calceaprofile(Profile11& column, float depth, float step, float ko, float gamma, float compaction) {
  for (int t = 0; t <= 10; ++t) {
    const float z = static_cast<float>(t) * step;
    // Compaction triangle: 0 at the top of the leg, the job's lateral
    // compaction pressure at 0.5 m below it, 0 again at 2 m.
    float c = 0.0f;
    if (z <= 0.5f)
      c = compaction * z / 0.5f;
    else if (z <= 2.0f)
      c = compaction * (2.0f - z) / 1.5f;
    const float e = ko * gamma * (depth + z);
    column(t + 1) = std::max(c, e);
  }
}

void globalearthval(Array2<float, 11, 7>& profiles, int, float depth, int column) {
  Profile11 p;
  calceaprofile(p, depth, 0.1f * leg_model_height(), vesrel.earth_pressure_coefficient, vesrel.fill_density,
                vesrel.lateral_compaction);
  for (int i = 1; i <= 11; ++i) profiles(i, column) = p(i);
}

Ftext<255> standard_vehicle_file(const char* name_with_blank) {
  Ftext<255> f(name_with_blank);
  const int lanes = vesint.design_lanes;
  f.at1(5) = static_cast<char>('0' + ((lanes >= 0 && lanes <= 9) ? lanes : 1));
  qvfiles(f, kind_vehicles);
  return f;
}

void novehiclemessage(const Ftext<80>& category, const Ftext<80>& file_name) {
  constexpr int n = 15;
  std::array<Ftext<45>, n> prompt, value, type;
  for (auto& t : type) t = row_type::note;
  const char* lines[] = {"ERROR - A vehicle file necessary for", "the analysis has not been selected or",
                         "is not available.", "~", "The file category is:", "", "~", "The file name is:", "", "~",
                         "Use <Loadings> <Loading Options> to", "select the appropriate vehicle.", "~", "OK"};
  for (int r = 0; r < 14; ++r) prompt[static_cast<std::size_t>(r)] = lines[r];
  prompt[5] = category.sub(1, 45);
  prompt[8] = file_name.is_blank() ? Ftext<45>("Not Selected") : Ftext<45>(file_name.sub(1, 45));
  type[13] = row_type::small_button;
  type[14] = "";
  qvpgetinp(prompt.data(), value.data(), n, type.data(), 140, "Vehicle undefined");
}

namespace {

// One vehicle file into one column: Ko (q + w) at each level.  A vehicle
// the job excludes loads nothing: when its file cannot be read it adds no
// pressure (the lane load stays) instead of stopping the analysis.
void calctrprofilen(Profile11& column, float depth, float step, float ko, const Ftext<255>& file,
                    const char* category, int kind, int mode, float lane_load, int& status, bool included = true) {
  Profile11 depths, q;
  for (int i = 1; i <= 11; ++i) depths(i) = depth + static_cast<float>(i - 1) * step;
  int point_loads = 0;
  profilereadlo(file, status, 1.0f, 0.0f, 0.0f, point_loads, kind, depths, q, mode);
  if (status != 0 && !included) {
    q.fill(0.0f);
    status = 0;
  }
  if (status != 0) {
    novehiclemessage(Ftext<80>(category), Ftext<80>(file.sub(1, 80)));
    errormessage("Vehicle undefined", std::string(category) + " could not be read: " + last_vehicle_error() + ".");
    return;
  }
  for (int i = 1; i <= 11; ++i) column(i) = ko * (q(i) + lane_load);
}

}  // namespace

void calctrprofile(Profile11& column, float depth, int k, int mode, int& status) {
  const float step = 0.1f * leg_model_height();
  const float ko = vesrel.earth_pressure_coefficient;
  status = 0;
  switch (k) {
    case 1:
      calctrprofilen(column, depth, step, ko, standard_vehicle_file("T44N .LOD"), "T44 load file", 1, mode, 0.0f,
                     status, vesrel.basic_case_factor(2) != 0.0f);
      return;
    case 2: {
      const Ftext<255>* files[] = {&vesstr.user_vehicle_file, &vesstr.user_vehicle2_file,
                                   &vesstr.user_vehicle3_file};
      // Each vehicle's impact follows its own indicator, as in the deck,
      // never the one an earlier deck left behind.
      const int indicators[] = {vesrel.user_impact_indicator, vesrel.user_impact_indicator2,
                                vesrel.user_impact_indicator3};
      std::array<Profile11, 3> each;
      for (int v = 0; v < 3; ++v) {
        each[static_cast<std::size_t>(v)] = column;
        vesint.fixed_impact = indicators[v];
        // User vehicles 2 and 3 are always loaded, the first with its case.
        calctrprofilen(each[static_cast<std::size_t>(v)], depth, step, ko, *files[v], "HLP/User vehicle", 3, mode,
                       0.0f, status, v != 0 || vesrel.basic_case_factor(4) != 0.0f);
        if (status != 0) return;
      }
      for (int i = 1; i <= 11; ++i) column(i) = std::max({each[0](i), each[1](i), each[2](i)});
      return;
    }
    case 3:
      calctrprofilen(column, depth, step, ko, standard_vehicle_file("M16N .LOD"), "M16 load file", 1, mode,
                     vesrel.lane_load(1), status, vesrel.basic_case_factor(9) != 0.0f);
      return;
    case 4:
      calctrprofilen(column, depth, step, ko, standard_vehicle_file("S16N .LOD"), "S16 load file", 1, mode,
                     vesrel.lane_load(2), status, vesrel.basic_case_factor(10) != 0.0f);
      return;
    case 11:
      calctrprofilen(column, depth, step, ko, standard_vehicle_file("W80N .LOD"), "W80 load file", 1, mode, 0.0f,
                     status, vesrel.basic_case_factor(2) != 0.0f);
      return;
    case 12:
      calctrprofilen(column, depth, step, ko, standard_vehicle_file("A16N .LOD"), "A16 load file", 1, mode, 0.0f,
                     status);
      return;
    default: {
      if (!construction_plan().standard_pair) {
        calctrprofilen(column, depth, step, ko, vesstr.construction_vehicle_file, "Construction load file", 1, mode,
                       0.0f, status);
        return;
      }
      // The standard pair: each stage is loaded by the T44 and by the W80
      // wheel in turn, so its profile is the larger of the two.
      std::array<Profile11, 2> each{column, column};
      const char* names[] = {"T44N1.LOD", "W8.LOD"};
      for (std::size_t v = 0; v < 2; ++v) {
        Ftext<255> file(names[v]);
        qvfiles(file, kind_vehicles);
        calctrprofilen(each[v], depth, step, ko, file, "Construction load file", 1, mode, 0.0f, status);
        if (status != 0) return;
      }
      for (int i = 1; i <= 11; ++i) column(i) = std::max(each[0](i), each[1](i));
      return;
    }
  }
}

void globaltrafficval(Array2<float, 11, 12>& profiles, float depth, int column, int, int mode, int& status) {
  Profile11 p;
  for (int i = 1; i <= 11; ++i) p(i) = profiles(i, column);
  calctrprofile(p, depth, column, mode, status);
  if (status != 0) return;
  for (int i = 1; i <= 11; ++i) profiles(i, column) = p(i);
}

}  // namespace vk
