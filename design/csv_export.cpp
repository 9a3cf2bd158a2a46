#include "design/csv_export.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "base/fortran.hpp"
#include "base/ftext.hpp"
#include "base/replace_file.hpp"
#include "base/text.hpp"
#include "design/check_sheet.hpp"
#include "design/moment.hpp"
#include "design/page.hpp"
#include "design/report/header_texts.hpp"
#include "design/report_file.hpp"
#include "design/section_faces.hpp"
#include "design/sections.hpp"
#include "design/shear.hpp"
#include "dialogs/panel_layout.hpp"
#include "dialogs/panels.hpp"
#include "job/files.hpp"
#include "job/session.hpp"
#include "model/setcam.hpp"
#include "platform/host.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "shell/services.hpp"

namespace vk {

namespace {

bool g_do_not_show = false;

// No line begins with a blank: a spreadsheet takes a quote as a field's
// delimiter only where the field begins, so that a blank before it kept
// the quotes as text and split a label at its comma ("Activate multiple
// fill analysis (1=Yes,0=No)") into two cells, the value moving over.
void heading(std::ostream& out, std::string_view text) { out << text << '\n'; }

// Texts of a code outside its table are empty.
std::string padded30(std::string_view text) { return padded(text, 30); }

bool flagged(const Array1<int, 200>& flags, int i) { return i >= 1 && i <= 200 && flags(i) == 1; }

void csvinputproj(std::ostream& out) {
  const auto& g = zelkgenstr;
  heading(out, "\"INPUT DATA - PROJECT DESCRIPTION:\"");
  csvtextout(out, "Project title", g.project_title().view());
  csvtextout(out, "Job", g.job_title().view());
  csvtextout(out, "Designer", g.designer().view());
  csvtextout(out, "Analysis type", analysis_type_header());
  Ftext<32> now;
  int n = 0;
  currenttime(now, n);
  csvtextout(out, "Run date/time", now.view().substr(0, static_cast<std::size_t>(n)));
  csvtextout(out, "Comment 1", g.comment1().view());
  csvtextout(out, "Comment 2", g.comment2().view());
  csvtextout(out, "Design Standard",
             vesint.design_standard == 1 ? "AUSTROADS 1992 " : vesint.design_standard == 2 ? "AS1597.2" : "Own Code");
  static const char* const design_type[4] = {"Single Unit", "External Unit", "Internal Unit",
                                             "Combined single+external+internal unit"};
  const int t = vesint.design_type;
  csvtextout(out, "Type of design", t >= 1 && t <= 4 ? design_type[t - 1] : "");
  std::string_view unit = "Pin-jointed Box";
  if (vesint.unit() == UnitType::crown) unit = "Crown Unit";
  if (vesint.unit() == UnitType::u) unit = vesint.alternate_unit == 1 ? "Crown Unit + Base" : "Inverted-U + Top Slab";
  if (vesint.unit() == UnitType::box) unit = "Complete Box";
  csvtextout(out, "Type of unit", unit);
}

// The thicknesses as the frame model takes them: a box and a pin-jointed
// box have legs of one thickness (the leg thickness, at the top as at the
// foot), and a box's base slab is as thick as its top slab; a pin-jointed
// box has no base slab, so the field is left out, and no fillets (0).  The
// job's other fields are stale values of another unit type and would
// misstate the analysis.
void csvinputdims(std::ostream& out) {
  heading(out, "\"INPUT DATA - DIMENSIONS:\"");
  cvout(out, "Height", vesrel.height, 3);
  cvout(out, "Width", vesrel.width, 3);
  const bool boxed = vesint.unit() == UnitType::box || vesint.unit() == UnitType::pin_jointed_box;
  cvout(out, "Leg thickness at fillet", boxed ? vesrel.leg_thickness_bottom : vesrel.leg_thickness_top, 0);
  cvout(out, "Leg thickness at bottom", vesrel.leg_thickness_bottom, 0);
  cvout(out, "Top Slab Thickness (Crown/Invert)", vesrel.top_slab_thickness, 0);
  if (vesint.unit() == UnitType::box)
    cvout(out, "Base Slab Thickness/Drop on slab thickness (Base/Lid)", vesrel.top_slab_thickness, 0);
  else if (vesint.unit() != UnitType::pin_jointed_box)
    cvout(out, "Base Slab Thickness/Drop on slab thickness (Base/Lid)", vesrel.base_slab_thickness, 0);
  // A pin-jointed box has no fillets, and neither box a leg haunch.
  const bool pinned = vesint.unit() == UnitType::pin_jointed_box;
  cvout(out, "Fillet height", pinned ? 0.0f : vesrel.fillet_height, 0);
  cvout(out, "Fillet width", pinned ? 0.0f : vesrel.fillet_width, 0);
  cvout(out, "Leg haunch height", boxed ? 0.0f : vesrel.haunch_height, 0);
  cvout(out, "Leg haunch width", boxed ? 0.0f : vesrel.haunch_width, 0);
  cvout(out, "Length", vesrel.unit_length, 3);
}

void csvinputpnts(std::ostream& out) {
  heading(out, "INPUT DATA - POINTS");
  cvout(out, "Number of points", static_cast<float>(qvdatas.node_count), 0);
  heading(out, "\"Node\",\"X-coord\",\"Y-coord\",\"Design\",\"Critical\"");
  for (int i = 1; i <= qvdatas.node_count; ++i) {
    out << fio::i(i, 4) << ',' << fio::f(qvdatas.node_xy(1, i), 6, 3) << ',' << fio::f(qvdatas.node_xy(2, i), 6, 3);
    // A critical section is always a design section too.
    if (flagged(vesint.critical_section, i))
      out << ",\"Y\",\"Y\"";
    else if (flagged(vesint.design_section, i))
      out << ",\"Y\"";
    out << '\n';
  }
}

void csvinputmats(std::ostream& out) {
  heading(out, "INPUT DATA - MATERIALS");
  cvout(out, "Concrete density", vesrel.concrete_density, 1);
  cvout(out, "Concrete grade", vesint.concrete_grade, 0);
  cvout(out, "Cover to reinforcement", vesint.cover, 0);
  cvout(out, "Reinforcement grade", vesint.steel_grade, 0);
  cvout(out, "Minimum steel area", vesint.min_steel_area, 0);
  cvout(out, "Maximum steel stress", vesrel.max_steel_stress, 2);
}

void csvfillprops(std::ostream& out) {
  heading(out, "FILL PROPERTIES");
  cvout(out, "Depth of fill", vesrel.fill_depth, 3);
  cvout(out, "Density of fill", vesrel.fill_density, 1);
  cvout(out, "Activate multiple fill analysis (1=Yes,0=No)", static_cast<float>(veslop.multifill_flag), 0);
  cvout(out, "Lowest fill depth", veslop.fill_lowest, 3);
  cvout(out, "Highest fill depth", veslop.fill_highest, 3);
  cvout(out, "Fill depth increment", veslop.fill_increment, 3);
  heading(out, "INPUT DATA - LOADING OPTIONS");
  cvout(out, "Number of design lanes", static_cast<float>(vesint.design_lanes), 0);
  // The first 100 characters up to the last non-blank, written whole.
  const Ftext<100> file(vesstr.user_vehicle_file.view().substr(0, 100));
  const std::string text(file.rtrim());
  csvtextout(out, "HLP/User vehicle file", text.empty() ? " " : text);
}

// The least and largest shear of case 15 at a node as the shear check
// takes them: where case 15 has several groupings of actions that occur
// together (each envelope alone, at each fill depth, on each pass's own
// results), their extremes kept from zero, as case 15 keeps those of a set
// of envelopes; else case 15's own.  A combined design's merged results
// pair one pass's load cases with another's, and their envelope can carry
// more shear than any unit does (a crown 2.4 x 1.5 m under 1.0 m: 59.3 kN
// at the leg's critical section where the single unit's 58.3 kN is the
// most), which the shear check and its report never take.
struct NodeShears {
  float least = 0, largest = 0;
};
NodeShears node_shears(int node) {
  const std::vector<ShearGrouping> all = shear_groupings(node, envelope_case);
  if (all.size() < 2) return {qvdatas.case_shear()(1, node, envelope_case), qvdatas.case_shear()(2, node, envelope_case)};
  NodeShears s;
  for (const ShearGrouping& g : all) {
    s.least = std::min(s.least, g.actions.shear_min);
    s.largest = std::max(s.largest, g.actions.shear_max);
  }
  return s;
}

// The shear magnitude at the node of nodes first..last that stands on the
// job's critical location k (setcam marks it with the location's
// position), else `otherwise`.
float critical_shear(int first, int last, int location, float otherwise) {
  const float at = critical_location_coordinate(location);
  if (at == 0.0f) return otherwise;
  auto& q = qvdatas;
  for (int i = std::max(first, 1); i <= last && i <= q.node_count; ++i) {
    if (!flagged(vesint.critical_section, i) || std::fabs(vesint.critical_position(i) - at) > 0.0005f) continue;
    const NodeShears s = node_shears(i);
    return std::max(std::fabs(s.least), std::fabs(s.largest));
  }
  return otherwise;
}

void csvdynamimpf(std::ostream& out) {
  heading(out, "INPUT DATA - DYNAMIC IMPACT FACTORS");
  cvout(out, "Maximum impact factor", vesrel.impact_max, 3);
  cvout(out, "Minimum impact factor", vesrel.impact_min, 3);
  cvout(out, "Other impact factor \"a\"", vesrel.impact_a, 3);
  cvout(out, "Other impact factor \"b\"", vesrel.impact_b, 3);
  static const char* const impact[3] = {"AUSTROADS", "AS1597.2", "Railway"};
  const int io = vesint.impact_option;
  csvtextout(out, "Impact option", padded30(io >= 1 && io <= 3 ? impact[io - 1] : ""));
  static const char* const shear[4] = {"AS3600 Cl 8.2.7", "AS1597.2 (1996)", "AS1597.2 (2013)(AppH)",
                                       "AASHTO LRFD (12.10.4.2.5)"};
  const int sc = vesint.shear_code;
  csvtextout(out, "Shear design", padded30(sc >= 1 && sc <= 4 ? shear[sc - 1] : ""));
  if (sc == 1) {
    static const char* const beta[4] = {"Using calculated B2 and B3", "B2 and B3 set to 1.0",
                                        "B2 calculated, B3 set to 1.0", "B3 calculated, B2 set to 1.0"};
    const int b = vesint.beta_option;
    csvtextout(out, "AS3600 option", padded30(b >= 0 && b <= 3 ? beta[b] : ""));
  }
  heading(out, "OUTPUT DATA:");
  // Each shear is the one at the critical section its distance names: the
  // top slab's first location, and the legs' first location on each leg
  // (one distance serves both legs).  The largest shear of a leg or slab
  // stands elsewhere (a corner, a fillet, a box's base slab) and is not
  // the shear at its critical section.  Where no node stands at the
  // location (none set, or one the model could not take), the largest
  // shear of the member as the sheets' summary gives it.
  float leg = 0, slab = 0;
  getshearvals(envelope_case, leg, slab);
  const auto& q = qvdatas;
  const auto first = [&](int side) { return q.side_members(1, side); };
  const auto last = [&](int side) { return q.side_members(2, side); };
  // Every node of each side, its ends included (a corner is no critical
  // section).
  const float in_slab = critical_shear(first(2), last(2) + 1, 3, slab);
  const float in_left = critical_shear(first(1), last(1) + 1, 1, leg);
  const float in_right = critical_shear(first(3), last(3) + 1, 1, leg);
  cvout(out, "Critical distance in crown", vesrel.critical_location(3), 3);
  cvout(out, "Shear force at critical section in crown", in_slab, 1);
  cvout(out, "Critical distance in left leg", vesrel.critical_location(1), 3);
  cvout(out, "Shear force at critical section in left leg", in_left, 1);
  cvout(out, "Critical distance in right leg", vesrel.critical_location(1), 3);
  cvout(out, "Shear force at critical section in right leg", in_right, 1);
}

void csvnodetable(std::ostream& out) {
  heading(out, "TABLE OF DATA FOR EACH NODE");
  heading(out,
          "\"Node number\",\"Node X(m)\",\"Node Y(m)\",\"Moment(outside)(kNm)\",\"Capacity (outside)\","
          "\"Reo dia (outside)\",\"Num. bars (outside)\",\"Moment(inside)(kNm)\",\"Capacity (inside)\","
          "\"Reo dia (inside)\",\"Num. bars (inside)\",\"Shear(-ve)(kN)\",\"Shear(+ve)(kN)\","
          "\"Shear capacity(kN)\"");
  for (int i = 1; i <= qvdatas.node_count; ++i) {
    if (!flagged(vesint.design_section, i)) continue;
    Array1<float, 16> values;
    Array1<int, 16> decimals;
    csvassemtab(i, values, decimals);
    csvoutputab(out, values, decimals);
  }
}

}  // namespace

void reset_csv_message_flag() { g_do_not_show = false; }

std::string csv_number(float value, int decimals) {
  std::string s;
  if (decimals == 0) {
    if (!std::isfinite(value) || std::fabs(value) > 1.0e12f) return std::string(10, '*');
    s = fio::i(std::llround(static_cast<double>(value)), 10);
  } else {
    s = fio::f(value, 10, decimals);
  }
  return std::string(trimmed(s));
}

std::string csv_quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

void csvtextout(std::ostream& out, std::string_view label, std::string_view text) {
  out << csv_quoted(label) << ',' << csv_quoted(text) << '\n';
}

void cvout(std::ostream& out, std::string_view label, float value, int decimals) {
  out << csv_quoted(label) << ',' << csv_number(value, decimals) << '\n';
}

void csvassemtab(int node, Array1<float, 16>& values, Array1<int, 16>& decimals) {
  values.fill(0.0f);
  decimals.fill(1);
  const SectionMoments m =
      section_moments(qvdatas.case_moment()(1, node, envelope_case), qvdatas.case_moment()(2, node, envelope_case));
  const float Mm = m.outside, Mp = m.inside;
  float phi_out = 0, phi_in = 0, d_out = 0, d_in = 0;
  ReportFile silent = ReportFile::none();
  momentcapacity(node, phi_out, phi_in, d_out, d_in, 0, Mm, Mp, vesrel.unit_length * vesint.min_steel_area, silent,
                 nullptr, nullptr, {}, case_tension(node, envelope_case));
  // The capacity the shear sheet shows: the one shear depth of the job's code.
  const ShearCheck check = check_shear_nowrite(node, envelope_case);
  const float shear_capacity =
      concrete_shear_capacity(shear_depth(node, vesint.shear_code), check.phi, check.vuc, vesrel.unit_length);
  const NodeShears shears = node_shears(node);
  const float v[14] = {static_cast<float>(node),
                       qvdatas.node_xy(1, node),
                       qvdatas.node_xy(2, node),
                       Mm,
                       phi_out,
                       vesint.bar_diameter(outside_face, node),
                       static_cast<float>(vesint.bar_count(outside_face, node)),
                       Mp,
                       phi_in,
                       vesint.bar_diameter(inside_face, node),
                       static_cast<float>(vesint.bar_count(inside_face, node)),
                       shears.least,
                       shears.largest,
                       shear_capacity};
  const int d[14] = {0, 3, 3, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1};
  for (int c = 1; c <= 14; ++c) {
    values(c) = v[c - 1];
    decimals(c) = d[c - 1];
  }
}

void csvoutputab(std::ostream& out, const Array1<float, 16>& values, const Array1<int, 16>& decimals) {
  for (int c = 1; c <= 14; ++c) out << (c > 1 ? "," : "") << csv_number(values(c), decimals(c));
  out << '\n';
}

void saveincsvdata(std::ostream& out) {
  csvinputproj(out);
  csvinputdims(out);
  csvinputpnts(out);
  csvinputmats(out);
  csvfillprops(out);
  csvdynamimpf(out);
  csvnodetable(out);
}

bool write_csv_file(const std::string& path) {
  const Replaced written = replace_file(path, [](std::ostream& out) {
    saveincsvdata(out);
    return true;
  });
  if (!written) {
    errormessage("Export to Excel (csv)", "Cannot write " + path + ": " + written.reason);
    return false;
  }
  return true;
}

void savecsvmessage(int& ok) {
  ok = 1;
  if (g_do_not_show) return;
  static const char* const rows[13] = {"WARNING - the results stored by this",
                                       "option are for the envelope (or",
                                       "envelope of envelopes) that was last",
                                       "displayed in either the Analysis or",
                                       "Design function.",
                                       "~",
                                       "Make sure that the envelope you want",
                                       "has been displayed immediately before",
                                       "saving your csv file.",
                                       "~",
                                       "Do not show this message again",
                                       "OK",
                                       "Cancel"};
  Ftext<45> prompt[13], value[13], type[13];
  for (int r = 0; r < 13; ++r) {
    prompt[r] = rows[r];
    type[r] = r < 10 ? row_type::note : r == 10 ? row_type::check_box : row_type::small_button;
  }
  value[10] = "0";
  const int pressed = qvpgetinp(prompt, value, 13, type, 140, "Creating a csv file");
  if (pressed != 12) {
    ok = 0;
    return;
  }
  const std::string tick(value[10].trimmed());
  if (!tick.empty() && tick != "0") g_do_not_show = true;
}

void saveincsv() {
  // The node table is the envelope in memory, its input lines the job as
  // it stands: an envelope formed before the job last changed (or none
  // formed yet) would be written beside input it was not analysed with.
  if (!results_current()) {
    errormessage("Export to Excel (csv)",
                 "No envelope of the job as it stands has been displayed: the job has changed since the last one "
                 "was formed, or none has been.  Display the envelope you want in the Analysis or Design function, "
                 "then save the csv file.  Nothing was written.");
    return;
  }
  Ftext<255> name(kCsvDefaultName);
  int ok = 0;
  savecsvmessage(ok);
  if (ok == 0) return;
  get_output_file(name, "*.csv", ok, zelkgenstr.kind_dir(5).view());
  if (ok != 1 || name.is_blank()) return;
  const std::string path = host_path(std::string(name.rtrim()));
  if (!write_csv_file(path)) return;
  infomessage(name.view().substr(0, 80), "Data saved to file");
}

}  // namespace vk
