#include "pictures/data_sheet.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "base/fortran.hpp"
#include "job/files.hpp"
#include "job/session.hpp"
#include "model/vehicle_file.hpp"
#include "records/job.hpp"
#include "records/lstpos.hpp"
#include "records/qvdatas.hpp"
#include "records/vesnum.hpp"
#include "shell/label_board.hpp"
#include "shell/sheet_texts.hpp"

namespace vk::pictures {
namespace {

// A value's text from its table (index 1 first); none outside it.
template <std::size_t N>
std::string text_of(const char* const (&table)[N], int index) {
  return index >= 1 && index <= static_cast<int>(N) ? table[index - 1] : "";
}

// The nearest whole number in I8 (asterisks when there is none that fits).
std::string nint8(float v) {
  if (!std::isfinite(v) || std::fabs(v) > 2.0e9f) return std::string(8, '*');
  return fio::i(std::lround(v), 8);
}

void placnint(std::string_view label, float value, float x, int line) {
  placetext(label_and_number(label, nint8(value)), x, line);
}

std::string first80(const Ftext<255>& t) { return std::string(shown_job_path(t.view()).substr(0, 80)); }

// The multiple fill depths' line, the longest of the column: from the
// short list's place near the right edge it ran past the drawing area of
// a 1024 x 768 screen, which drew it without its last characters ("0.600
// => 1.400 / 0.4" for a step of 0.400, "/ 0.2" for one of 0.250).  It
// starts as far left of the column as it must to end within the page as
// the smallest screen measures it, so every value is whole on every
// screen.
void place_fill_range(float x0) {
  const std::string text =
      three_values("Fill depth (m) = ", veslop.fill_lowest, veslop.fill_highest, veslop.fill_increment);
  const float width = text_pixels(text, sheet_text_points) * kDrawingPageWidth / kLabelAreaWidth;
  placetext(text, std::min(x0, kDrawingPageWidth - width), 3);
}

void dimension_block(float x0) {
  const Vesrel& r = vesrel;
  placrea("Unit length (m) = ", r.unit_length, x0, 14);
  placrea("Width at fillets (m) = ", r.width, x0, 15);
  placrea("Clear height (m) = ", r.height, x0, 16);
  placnint("Slab thickness (mm) = ", r.top_slab_thickness, x0, 17);
  if (vesint.unit() == UnitType::u && r.base_slab_thickness != 0.0f)
    placnint("Dropin panel (mm) = ", r.base_slab_thickness, x0, 18);
  placnint("Height of fillet (mm) = ", r.fillet_height, x0, 19);
  placnint("Width of fillet (mm) = ", r.fillet_width, x0, 20);
  const UnitType type = vesint.unit();
  if (type == UnitType::crown || (type == UnitType::u && vesint.alternate_unit == 1)) {
    placnint("Leg top (mm) = ", r.leg_thickness_top, x0, 21);
    placnint("Leg bottom (mm) = ", r.leg_thickness_bottom, x0, 22);
  } else if (type == UnitType::u) {
    // The U stands on its slab: its legs' top is the thickness at the
    // slab, so the labels swap while the values keep their order.
    placnint("Leg bottom (mm) = ", r.leg_thickness_top, x0, 21);
    placnint("Leg top (mm) = ", r.leg_thickness_bottom, x0, 22);
  } else if (type == UnitType::box || type == UnitType::pin_jointed_box) {
    placnint("Leg thickness (mm) = ", r.leg_thickness, x0, 21);
  }
  if (r.haunch_height != 0.0f || r.haunch_width != 0.0f) {
    placnint("Leg haunch height (mm) = ", r.haunch_height, x0, 23);
    placnint("Leg haunch width (mm) = ", r.haunch_width, x0, 24);
  }
  if (veslop.multifill_flag != 0) {
    place_fill_range(x0);
  } else {
    placrea3("Fill depth (m) = ", r.fill_depth, x0, 3);
  }
}

void full_sheet() {
  const Zelkgenstr& g = zelkgenstr;
  const Vesint& I = vesint;
  const Vesrel& r = vesrel;
  static const char* const standards[] = {"A.B.D.C. ", "AS1597.2 ", "Own Code "};
  static const char* const designs[] = {"SINGLE  ", "EXTERNAL", "INTERNAL", "ALL     "};
  static const char* const distributions[] = {"PYRAMID 2   ", "BOUSSINESQ  "};
  static const char* const impacts[] = {"A.B.C.D. ", "AS1597.2 ", "RAILWAY  "};

  // A text of the head ends before the next on its line (a long title
  // ran under it); one at the page's edge is left to it.
  twotext_before("Project : ", g.project_title().view(), 0.1f, 0, 6.0f);
  twotext_before("Job : ", g.job_title().view(), 6.0f, 0, 9.0f);
  twotext(" Run Date : ", g.run_date().view(), 9.0f, 0);
  twotext_before("Comment : ", g.comment1().view(), 0.1f, 1, 4.0f);
  twotext_before("Comment : ", g.comment2().view(), 4.0f, 1, 8.0f);
  twotext("Designer : ", g.designer().view(), 8.0f, 1);
  twotext_before("File : ", first80(g.job_path), 0.1f, 2, 6.0f, true);
  twotexth("Analysis type :", I.serviceability != 0 ? "Serviceability" : "Ultimate      ", 8.0f, 2,
           lstpos.highlight_pen());
  // On the head's third line between the file and the analysis type: half
  // a line under the run date it stood over it and over the designer.
  twotext_before("Save Date : ", vesstr.save_date.view(), 6.0f, 2, 8.0f);
  twotext("Design Standard : ", text_of(standards, I.design_standard), 0.1f, 3);
  twotext("Design Type : ", text_of(designs, I.design_type), 0.1f, 4);
  twotext("Project Type : ",
          I.rail_flag == 0   ? "Highway         "
          : I.rail_flag == 1 ? "Single line rail"
                             : "Multi-line rail ",
          0.1f, 5);
  twotext("Installation Type : ", I.installation == 1 ? "Embankment" : "Trench    ", 3.0f, 5);
  if (vesnum.sway_restrained == 1) {
    twotexth("Sway permitted ", "[No]  ", 0.1f, 6, lstpos.text_pen());
  } else {
    twotexth("Sway permitted ", "[Yes] ", 0.1f, 6, lstpos.text_off_pen());
  }
  twotexth("Nodes at sections for design are numbered", "", 0.1f, 8, lstpos.moment_pen());
  // A line of its own: beside the other it ran over its end.
  twotexth("Nodes at critical locations are numbered in this colour", "", 0.1f, 9, lstpos.highlight_pen());
  const float f1 = r.earth_pressure_factor(1), f2 = r.earth_pressure_factor(2);
  if (std::fabs(f1 - f2) > 0.01f) {
    const std::string share = std::isfinite(f1) && std::fabs(f1) < 1.0e7f ? fio::i(std::lround(100.0f * f1), 3) : "***";
    placetext("Left leg horizontal earth pressure [" + share + "%]", 0.1f, 7);
  }
  twotext("Distribution : ", text_of(distributions, I.ll_distribution), 3.0f, 3);
  placint("Design lanes = ", I.design_lanes, 3.0f, 4);
  placint("Construction layers = ", I.construction_layers, 3.0f, 6);
  placrea("Compaction (kPa) = ", r.lateral_compaction, 8.3f, 11);
  twotext("Construction vehicle = ", vesstr.construction_vehicle_file.view(), 6.0f, 26);
  Ftext<80> description;
  getvehicledesc(vesstr.user_vehicle_file, description);
  if (description.is_blank()) {
    twotext("HLP / USER vehicle = ", vesstr.user_vehicle_file.view(), 6.0f, 27);
  } else {
    twotext("HLP / USER vehicle = ", description.view(), 6.0f, 27);
  }
  twotext("Impact : ", text_of(impacts, I.impact_option), 8.3f, 3);
  placrea("Maximum = ", r.impact_max, 8.3f, 4);
  placrea("Minimum = ", r.impact_min, 8.3f, 5);
  placrea("a = ", r.impact_a, 8.3f, 6);
  placrea("b = ", r.impact_b, 9.3f, 6);
  placrea("LLS : Dmax (m) =", r.lls_max_fill, 8.3f, 8);
  placrea("Cfill = ", r.lls_constant_fill, 8.3f, 9);
  placrea("Cdepth = ", r.lls_cutoff, 9.3f, 9);
  placrea0("Cover to reinforcement = ", I.cover, 8.3f, 10);
  if (I.test_loads_included == 1) {
    twotexth("Test loads : ", "Included", 8.3f, 14, lstpos.test_load_pen());
  } else {
    twotexth("Test loads : ", "Excluded", 8.3f, 14, lstpos.text_off_pen());
  }
  int line = 15;
  for (int g9 = 1; g9 <= 9; ++g9)
    if (I.test_group_count(g9) != 0) placetext10(vesstr.test_group_name(g9).view().substr(0, 26), 8.3f, line++);
  placrea("Fill (kN/m3) = ", r.fill_density, 6.0f, 4);
  placrea("Subgrade (kPa/mm) = ", r.subgrade_modulus, 6.0f, 6);
  placrea("Coefficient Ko = ", r.earth_pressure_coefficient, 6.0f, 7);
  placrea("Concrete (kN/m3) = ", r.concrete_density, 6.0f, 8);
  placrea1("Unit weight (tonnes) = ", lstpos.unit_weight, 6.0f, 9);
  float mass = 0.0f;
  weightcalc(mass);
  placrea0("Reinforcement (kg) = ", mass, 6.0f, 10);
  placrea("Fill cutoff (m) = ", I.design_standard == 1 ? r.fill_cutoff_depth : 0.0f, 6.0f, 11);
  placrea("Pyramid spread = ", r.spread_factor, 6.0f, 12);
}

// A job's per-node value with its gaps filled: a 0 takes the value before
// it, the nodes before the first value take that value.
template <class T>
void fill_gaps(T* v, int n) {
  int first = 0;
  while (first < n && v[first] == T{}) ++first;
  if (first == n) return;
  for (int i = 0; i < first; ++i) v[i] = v[first];
  for (int i = first + 1; i < n; ++i)
    if (v[i] == T{}) v[i] = v[i - 1];
}

}  // namespace

void drawdata(int listing) {
  if (listing == 1) {
    full_sheet();
    dimension_block(6.0f);
  } else {
    dimension_block(8.3f);
  }
}

void weightcalc(float& mass) {
  const int n = std::clamp(vesint.total_nodes, 0, 200);
  // The work copy: bar counts and diameters, outside and inside.
  int count[2][200] = {};
  float diameter[2][200] = {};
  for (int f = 0; f < 2; ++f) {
    for (int i = 0; i < n; ++i) {
      count[f][i] = vesint.bar_count(f + 1, i + 1);
      diameter[f][i] = vesint.bar_diameter(f + 1, i + 1);
    }
    fill_gaps(count[f], n);
    fill_gaps(diameter[f], n);
  }
  auto area = [&](int f, int i) { return static_cast<float>(count[f][i]) * 3.14159f * diameter[f][i] * diameter[f][i]; };
  float length = 0.0f, main_bars = 0.0f;
  // Member k joins nodes k and k + 1; a closed unit's closing member is
  // not counted.
  for (int k = 1; k < n; ++k) {
    const float dx = qvdatas.node_xy(1, k + 1) - qvdatas.node_xy(1, k);
    const float dy = qvdatas.node_xy(2, k + 1) - qvdatas.node_xy(2, k);
    const float L = std::sqrt(dx * dx + dy * dy);
    length += L;
    main_bars += 0.5f * L * 2.5e-7f * (area(0, k - 1) + area(0, k) + area(1, k - 1) + area(1, k));
  }
  float distribution = 0.0f;
  const float spacing = vesint.distribution_bar_spacing;
  if (spacing > 0.0f) {
    const float bars = std::trunc(1000.0f * length / spacing + 1.0f);
    const float d = vesint.distribution_bar_diameter;
    distribution = 2.0f * bars * vesrel.unit_length * 3.14159f * d * d * 2.5e-7f;
  }
  mass = (main_bars + distribution) * 77.0f * 1000.0f * 0.10204081f;
}

void getvehicledesc(const Ftext<255>& file, Ftext<80>& description) {
  description.blank();
  if (file.is_blank()) return;
  auto v = std::make_unique<VehicleRecord>();
  v->file = file;
  const std::string name(file.trimmed());
  if (name.find_first_of("\\/") == std::string::npos) qvfiles(v->file, kind_vehicles);
  opencvehicle(*v);
  description = v->description;
}

}  // namespace vk::pictures
