#include "design/sheets.hpp"

#include <algorithm>
#include <cmath>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "design/check_sheet.hpp"
#include "design/crack.hpp"
#include "design/fatigue_shear.hpp"
#include "design/findings.hpp"
#include "design/moment.hpp"
#include "design/moment_cover.hpp"
#include "design/page.hpp"
#include "design/report/posting.hpp"
#include "design/report/value_store.hpp"
#include "design/report_file.hpp"
#include "design/section_faces.hpp"
#include "design/sections.hpp"
#include "design/service_cover.hpp"
#include "design/shear.hpp"
#include "design/shear_cover.hpp"
#include "job/session.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "shell/services.hpp"

namespace vk {

namespace {

// The rows the summary report can name; every design section is checked
// and reported, a sheet draws those of the sheet shown (check_sheet.hpp).
constexpr int max_rows = kMaxPostedRow;
constexpr float row_step = 0.25f;

// The y of row `row` (from 0) on its sheet, rows falling from `y0`.
float sheet_row_y(float y0, int row) { return y0 - row_step * static_cast<float>(row_on_sheet(row) + 1); }

// Iw of a value rounded to the nearest integer; asterisks when it is not a
// finite number that fits.
std::string nint_field(float v, int w) {
  if (!std::isfinite(v) || std::fabs(v) > 2.0e9f) return std::string(static_cast<std::size_t>(w), '*');
  return fio::i(std::lround(v), w);
}

void text_in(std::string_view text, float x, float y, bool highlight) {
  if (highlight) {
    placetextyh(text, x, y);
  } else {
    placetexty(text, x, y);
  }
}

bool any_design_section() {
  for (int i = 1; i <= qvdatas.result_node_count; ++i)
    if (is_design_section(i)) return true;
  return false;
}

// The page head of the sheets: date and time, project and job, file, the
// analysis type.
void page_head() {
  Ftext<32> now;
  int n = 0;
  currenttime(now, n);
  const auto& g = zelkgenstr;
  placetext(now.view().substr(0, static_cast<std::size_t>(n)), 0.1f, 0);
  // A text of the head ends before the next on its line (a long title
  // ran under it); one at the page's edge is left to it.
  placetext(g.project_title().trimmed(), 5.1f, 0);
  placetext_before(g.job_title().trimmed(), 0.1f, 1, 5.1f);
  placetext(trimmed(shown_job_path(g.job_path.view()).substr(0, 80)), 5.1f, 1);
  putultser();
}

// No design section: the message, and a report of title and header only.
bool no_sections(const Ftext<30>& title, const ReportFile& rep, const char* file) {
  if (any_design_section()) return false;
  infomessage(title.trimmed(), "No sections for design specified");
  sheet_findings().report_written = rep.write(file);
  return true;
}

// The bending rows as the summary report takes them.
struct BendingRows {
  int node[max_rows] = {}, count_in[max_rows] = {}, count_out[max_rows] = {};
  float M_in[max_rows] = {}, cap_in[max_rows] = {}, db_in[max_rows] = {};
  float M_out[max_rows] = {}, cap_out[max_rows] = {}, db_out[max_rows] = {}, position[max_rows] = {};
  bool ku_over_in[max_rows] = {}, ku_over_out[max_rows] = {};

  void take(int r, int i, float Mp, float phi_in, float Mm, float phi_out, bool ku_in, bool ku_out) {
    if (r >= max_rows) return;
    node[r] = i;
    ku_over_in[r] = ku_in;
    ku_over_out[r] = ku_out;
    M_in[r] = Mp;
    cap_in[r] = phi_in;
    db_in[r] = vesint.bar_diameter(inside_face, i);
    count_in[r] = vesint.bar_count(inside_face, i);
    M_out[r] = Mm;
    cap_out[r] = phi_out;
    db_out[r] = vesint.bar_diameter(outside_face, i);
    count_out[r] = vesint.bar_count(outside_face, i);
    position[r] = vesint.critical_position(i);
  }
  // The node keys are reset first, so that a report over fewer sections
  // than the last one ends its loop at the right row.
  // "NumDesgn" is every design section checked; the rows are those the
  // report can name.
  void post(int sections) const {
    const int rows = std::min(sections, max_rows);
    zeronodei();
    postarrayint("Node", node, rows);
    postarrayreared("M*SMin", M_in, rows, cap_in);
    postarrayrea("oMuin", cap_in, rows);
    postarrayrea("RFdMin", db_in, rows);
    postarrayint("NbMSin", count_in, rows);
    postarrayreared("M*SMou", M_out, rows, cap_out);
    postarrayrea("oMuou", cap_out, rows);
    postarrayrea("RFdMou", db_out, rows);
    postarrayint("NbMSou", count_out, rows);
    // A face whose neutral axis is too deep fails whatever its capacity:
    // its moment is red as the sheet and the verdict mark it.
    for (int r = 0; r < rows; ++r) {
      if (ku_over_in[r]) mark_red("M*SMin", r + 1);
      if (ku_over_out[r]) mark_red("M*SMou", r + 1);
    }
    postarrayrea("DcrVM", position, rows);
    putigspn("NumDesgn", static_cast<float>(sections));
  }
};

}  // namespace

std::string face_cell(float value, int value_decimals, float moment, int bars, float db, float d) {
  const std::string cell = fio::f(value, 7, value_decimals) + "  [" + fio::f(moment, 7, 1) + "," + fio::i(bars, 3) +
                           "-Y" + nint_field(db, 2) + ",d=" + nint_field(d, 3) + "]";
  return squeezed(cell);
}

std::string shear_capacity_cell(float capacity, float phi, float vuc, float w, float dv) {
  const std::string capacity_text = fio::f(capacity, 7, 1);
  return squeezed("[" + capacity_text + "=" + fio::f(phi, 4, 2) + "*" + fio::f(vuc, 5, 3) + "*" +
                  nint_field(w, 7) + "*" + fio::f(dv, 6, 1) + "]");
}

std::string dmin_cell(float dmin) { return squeezed("(dmin=" + nint_field(dmin, 4) + ")"); }

// ---- shear -------------------------------------------------------------

void placeshearheading(float x, float y, int code, int beta_option) {
  placetexty("Section", x + 0.4f, y);
  placetexty("Figure in brackets is the capacity (kN) - highlighted if insufficient", x, y + 0.3f);
  switch (code) {
    case 1: {
      placetexty("Shear to AS3600 Cl 8.2.7", 0.1f, y);
      static const char* const beta[4] = {"Using calculated vales for B2 and B3",
                                          "Using default values of 1.0 for B2 and B3", "B2 calculated, B3 set to 1.0",
                                          "B3 calculated, B2 set to 1.0"};
      if (beta_option >= 0 && beta_option <= 3) placetexty(beta[beta_option], 0.1f, y - 0.17f);
      break;
    }
    case 2: placetexty("Shear to AS1597.2", 0.1f, y); break;
    case 3:
      placetexty("Shear to AS1597.2 (2013) Appendix H", 0.1f, y);
      // The check sets each envelope's shear (at each fill depth, on each
      // pass) against the capacity of the moment and axial force acting
      // with it, the grouping nearest its capacity governing, as the report
      // says: not the envelope's separate maxima, which the note once named.
      placetextyh(kShearSheetNote, 0.1f, y - 0.17f);
      break;
    case 4: placetexty("Shear to AASHTO (LRFD)", 0.1f, y); break;
    default: break;
  }
}

void place3vala(int node, float V, float capacity, float x, float y, float phi, float vuc, float w, float dv,
                float dmin) {
  placetexty(section_cell(node), x + 0.4f, y);
  const bool short_of = !(capacity > std::fabs(V));
  text_in(fio::f(V, 7, 1), x + 1.0f, y, short_of);
  text_in(shear_capacity_cell(capacity, phi, vuc, w, dv), x + 1.7f, y, short_of);
  placetexty(dmin_cell(dmin), x + 4.2f, y);
}

int drawsheardesign(int k, const Ftext<30>& title, const Ftext<40>& caption, int code, int beta_option) {
  start_sheet_findings();
  ReportFile rep;
  rep.begin("Shear design report");
  rep.header_line(" Code for Shear : ", padded(shear_code_name(code), 26));
  if (code == 1) rep.header_line(" AS3600 factors : ", padded(beta_option_text(beta_option), 24));
  rep.blank();
  draw_unit_outline(5.2f);
  if (no_sections(title, rep, shear_report_name)) return 0;
  page_head();
  placesummary(title, k, 7.9f, caption, 1);
  placeshearheading(5.2f, 6.9f, code, beta_option);
  const float L = vesrel.unit_length;
  int rows = 0;
  float posted_V[max_rows] = {}, posted_capacity[max_rows] = {};
  for (int i = 1; i <= qvdatas.result_node_count; ++i) {
    if (!is_design_section(i)) continue;
    rep.section(i);
    const bool drawn = row_on_shown_sheet(rows);
    const float y = sheet_row_y(6.9f, rows);
    ++rows;
    const ShearDepth sd = shear_depth(i, code);
    // Each grouping's shear against its own capacity; the governing one's.
    const ShearCheck check = check_shear(i, code, k, beta_option, rep);
    float vuc = check.vuc;
    const float phi = check.phi, V = check.V;
    rep.value("Design Shear = ", V);
    if (code == 2 || code == 3) {
      rep.value("0.8 * Section thickness = ", sd.depth08);
      rep.value("Little d = ", sd.d);
      switch (vesint.shear_depth_option) {
        case 1: rep.text("Using Max (0.8*D,Little d)"); break;
        case 2: rep.text("Using 0.8D"); break;
        default: rep.text("Using depth to reinforcement"); break;
      }
    } else {
      rep.value("Little d = ", sd.d);
    }
    if (!(sd.d > 0.0f)) {
      // Not analysed: no concrete shear is allowed for.
      if (code == 2) rep.text("Effective depth not positive");
      vuc = 0.0f;
    }
    const float capacity = concrete_shear_capacity(sd, phi, vuc, L);
    rep.value("Shear reduction factor = ", phi);
    rep.value("Shear stress vuc = ", vuc);
    rep.value("Veskaro w = ", L);
    rep.value("Capacity = phi*vuc*w*d (kN) = ", capacity);
    const float dmin = sd.d * V / capacity;
    if (drawn) place3vala(i, V, capacity, 5.2f, y, phi, vuc, 1000.0f * L, sd.dv, dmin);
    if (rows <= max_rows) {
      posted_V[rows - 1] = V;
      posted_capacity[rows - 1] = capacity;
    }
    sheet_findings().note_bars(i);
    sheet_findings().compare(i, 0, "V*", V, "capacity", capacity, FindingRule::above, 1, "kN");
  }
  place_sheet_count(rows, 5.6f, 6.9f - row_step * static_cast<float>(check_sheet_rows + 1));
  // The shears of the envelope beyond the critical sections that no
  // design section checks, over what the bars as the sheet leaves them
  // give there.
  sheet_findings().shears = uncovered_shears(k, code, beta_option);
  if (!sheet_findings().shears.empty()) {
    rep.blank();
    for (const UncoveredShear& u : sheet_findings().shears) rep.text(as_sentence(uncovered_shear_line(u)));
  }
  sheet_findings().report_written = rep.write(shear_report_name);
  // The report's shear rows: the design shear red when the capacity is
  // strictly smaller.
  postarrayreared("V*SM", posted_V, std::min(rows, max_rows), posted_capacity);
  postarrayrea("oVu", posted_capacity, std::min(rows, max_rows));
  return rows;
}

void post_design_section_rows() {
  if (vesint.html_mode != 1) return;
  int node[max_rows] = {};
  int sections = 0;
  for (int i = 1; i <= qvdatas.result_node_count; ++i) {
    if (!is_design_section(i)) continue;
    if (sections < max_rows) node[sections] = i;
    ++sections;
  }
  zeronodei();
  postarrayint("Node", node, std::min(sections, max_rows));
  putigspn("NumDesgn", static_cast<float>(sections));
}

// ---- crack width and reinforcement stress --------------------------------

void placecrackstressheading(float x, float y, int kind) {
  placetexty("Section", x + 0.4f, y);
  placetexty("Inside Face", x + 1.7f, y);
  placetexty(kind == 1 ? "Crack widths (figure in brackets is design moment)"
                       : "Reinforcement stress (figure in brackets is design moment)",
             x + 1.0f, y + 0.3f);
  placetexty("Outside Face", x + 3.8f, y);
}

void placecrack(int node, float M_inside, float value_inside, float M_outside, float value_outside, float x, float y,
                float d_inside, float d_outside, int kind) {
  placetexty(section_cell(node), x + 0.4f, y);
  const float limit = kind == 1 ? vesrel.max_crack_width : vesrel.max_steel_stress;
  const int decimals = kind == 1 ? 4 : 1;
  struct Face {
    float value, M, d, at;
    int face;
  };
  for (const Face f : {Face{value_inside, M_inside, d_inside, 1.3f, inside_face},
                       Face{value_outside, M_outside, d_outside, 3.8f, outside_face}}) {
    const float v = std::fabs(f.value);
    const std::string cell = face_cell(v, decimals, std::fabs(f.M), vesint.bar_count(f.face, node),
                                       vesint.bar_diameter(f.face, node), f.d);
    text_in(cell, x + f.at, y, !(v < limit));
  }
}

int drawcrackstressdesign(int k, const Ftext<30>& title, const Ftext<40>& caption, int kind) {
  start_sheet_findings();
  const char* file = kind == 1 ? crack_width_report_name : reo_stress_report_name;
  ReportFile rep;
  rep.begin(kind == 1 ? "Crack width check" : "Reinforcement stress check");
  rep.blank();
  draw_unit_outline(4.2f);
  if (no_sections(title, rep, file)) return 0;
  page_head();
  placesummary(title, k, 7.9f, caption, 0);
  placecrackstressheading(4.2f, 6.9f, kind);
  int rows = 0;
  // The rows' magnitudes as the summary report shows them, red at or over
  // the job's limit as on the sheet.
  float posted_in[max_rows] = {}, posted_out[max_rows] = {}, posted_limit[max_rows] = {};
  for (int i = 1; i <= qvdatas.result_node_count; ++i) {
    if (!is_design_section(i)) continue;
    const bool drawn = row_on_shown_sheet(rows);
    const float y = sheet_row_y(6.9f, rows);
    ++rows;
    rep.section(i);
    const float mmin = qvdatas.case_moment()(1, i, k), mmax = qvdatas.case_moment()(2, i, k);
    const SectionMoments m = section_moments(mmin, mmax);
    const float Mp = m.inside, Mm = m.outside;
    float v_out = 0, v_in = 0, d_out = 0, d_in = 0;
    crackstress(i, v_out, v_in, d_out, d_in, kind, Mm, Mp, rep, case_tension(i, k));
    if (rows <= max_rows) {
      posted_in[rows - 1] = std::fabs(v_in);
      posted_out[rows - 1] = std::fabs(v_out);
      posted_limit[rows - 1] = kind == 1 ? vesrel.max_crack_width : vesrel.max_steel_stress;
    }
    if (drawn) placecrack(i, Mp, v_in, Mm, v_out, 4.2f, y, d_in, d_out, kind);
    // The sheet's own comparison: a magnitude at or over the job's limit.
    SheetFindings& found = sheet_findings();
    found.note_bars(i);
    const char* quantity = kind == 1 ? "crack width" : "steel stress";
    const float limit = kind == 1 ? vesrel.max_crack_width : vesrel.max_steel_stress;
    const int decimals = kind == 1 ? 4 : 1;
    const char* unit = kind == 1 ? "mm" : "MPa";
    found.compare(i, inside_face, quantity, std::fabs(v_in), "limit", limit, FindingRule::at_or_over, decimals, unit);
    found.compare(i, outside_face, quantity, std::fabs(v_out), "limit", limit, FindingRule::at_or_over, decimals,
                  unit);
  }
  place_sheet_count(rows, 4.6f, 6.9f - row_step * static_cast<float>(check_sheet_rows + 1));
  // The service moments at no design section over the job's limit with
  // the bars of the group's sections.
  sheet_findings().services = uncovered_service(k, kind);
  if (!sheet_findings().services.empty()) {
    rep.blank();
    for (const UncoveredService& u : sheet_findings().services) rep.text(as_sentence(uncovered_service_line(u)));
  }
  sheet_findings().report_written = rep.write(file);
  const int posted = std::min(rows, max_rows);
  postarrayrearedat(kind == 1 ? "CWidin" : "RStrin", posted_in, posted, posted_limit);
  postarrayrearedat(kind == 1 ? "CWidou" : "RStrou", posted_out, posted, posted_limit);
  return rows;
}

// ---- bending --------------------------------------------------------------

void placemomentheading(float x, float y) {
  placetexty("Section", x + 0.4f, y);
  placetexty("Inside Face", x + 1.7f, y);
  placetexty("Figure in brackets is the capacity (kNm) - highlighted if insufficient", x + 1.0f, y + 0.3f);
  placetexty("Outside Face", x + 3.8f, y);
  placetexty("Bending moment", 0.1f, y);
}

void place5vala(int node, float M_inside, float phiMu_inside, float M_outside, float phiMu_outside, float x, float y,
                float d_inside, float d_outside, bool ku_over_inside, bool ku_over_outside) {
  placetexty(section_cell(node), x + 0.4f, y);
  struct Face {
    float M, capacity, d, at;
    int face;
    bool ku_over;
  };
  for (const Face f : {Face{M_inside, phiMu_inside, d_inside, 1.3f, inside_face, ku_over_inside},
                       Face{M_outside, phiMu_outside, d_outside, 3.8f, outside_face, ku_over_outside}}) {
    const std::string cell =
        face_cell(f.M, 1, f.capacity, vesint.bar_count(f.face, node), vesint.bar_diameter(f.face, node), f.d);
    text_in(cell, x + f.at, y, !(f.capacity > std::fabs(f.M)) || f.ku_over);
  }
}

int drawbendingdesign(int k, const Ftext<30>& title, const Ftext<40>& caption, int mode) {
  start_sheet_findings();
  ReportFile rep;
  rep.begin("Bending design report");
  rep.blank();
  draw_unit_outline(4.2f);
  if (no_sections(title, rep, bending_report_name)) return 0;
  page_head();
  placesummary(title, k, 7.9f, caption, 0);
  placemomentheading(4.2f, 6.9f);
  int rows = 0;
  BendingRows posted;
  for (int i = 1; i <= qvdatas.result_node_count; ++i) {
    if (!is_design_section(i)) continue;
    const bool drawn = row_on_shown_sheet(rows);
    const float y = sheet_row_y(6.9f, rows);
    ++rows;
    rep.section(i);
    const float mmin = qvdatas.case_moment()(1, i, k), mmax = qvdatas.case_moment()(2, i, k);
    const SectionMoments m = section_moments(mmin, mmax);
    const float Mp = m.inside, Mm = m.outside;
    const float A_min = vesrel.unit_length * vesint.min_steel_area;
    float phi_out = 0, phi_in = 0, d_out = 0, d_in = 0, ku_out = 0, ku_in = 0;
    momentcapacity(i, phi_out, phi_in, d_out, d_in, mode, Mm, Mp, A_min, rep, &ku_out, &ku_in,
                   mode != 0 ? nodes_reached(i, k) : std::vector<ReachedNode>{}, case_tension(i, k));
    // A face in bending whose neutral axis lies deeper than the standard
    // allows without compression steel is not ductile, whatever its
    // capacity: the sheet marks it as it marks a capacity too small.
    const bool ku_over_in = Mp != 0.0f && fails(ku_in, ku_limit, FindingRule::above);
    const bool ku_over_out = Mm != 0.0f && fails(ku_out, ku_limit, FindingRule::above);
    if (drawn) place5vala(i, Mp, phi_in, Mm, phi_out, 4.2f, y, d_in, d_out, ku_over_in, ku_over_out);
    posted.take(rows - 1, i, Mp, phi_in, Mm, phi_out, ku_over_in, ku_over_out);
    SheetFindings& found = sheet_findings();
    found.note_bars(i);
    found.compare(i, inside_face, "M*", Mp, "capacity", phi_in, FindingRule::above, 1, "kNm");
    found.compare(i, outside_face, "M*", Mm, "capacity", phi_out, FindingRule::above, 1, "kNm");
    if (ku_over_in) found.compare(i, inside_face, "ku", ku_in, "limit", ku_limit, FindingRule::above, 2, "");
    if (ku_over_out) found.compare(i, outside_face, "ku", ku_out, "limit", ku_limit, FindingRule::above, 2, "");
  }
  place_sheet_count(rows, 4.6f, 6.9f - row_step * static_cast<float>(check_sheet_rows + 1));
  if (vesint.html_mode == 1) posted.post(rows);
  // The moments of the envelope that no design section of their member
  // carries, with the bars as the sheet leaves them.
  sheet_findings().moments = uncovered_moments(k);
  for (UncoveredMoment& u : uncovered_neutral_axes(k)) sheet_findings().moments.push_back(std::move(u));
  if (!sheet_findings().moments.empty()) {
    rep.blank();
    for (const UncoveredMoment& u : sheet_findings().moments) rep.text(as_sentence(uncovered_moment_line(u)));
  }
  sheet_findings().report_written = rep.write(bending_report_name);
  return rows;
}

}  // namespace vk
