#include "design/fatigue_sheets.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "design/check_cells.hpp"
#include "design/check_sheet.hpp"
#include "design/fatigue.hpp"
#include "design/fatigue_shear.hpp"
#include "design/findings.hpp"
#include "design/report/posting.hpp"
#include "design/sections.hpp"
#include "design/service_cover.hpp"
#include "design/shear.hpp"
#include "design/shear_cover.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "shell/sheet_texts.hpp"

namespace vk {

namespace {

// Every row the summary report can name.
constexpr int kMaxRows = kMaxPostedRow;
constexpr float kX0 = 4.2f;
constexpr float kY0 = 6.9f;

// Texts side by side on one line of a sheet, as the smallest screen
// measures them: each at its own x unless that would start it within a
// blank of the text before, when it follows that text a blank on; and the
// line moved left as a whole where its last text would run past the
// page's right edge.  (A highway job's A160 limit, at 10 points, ran over
// the first letters of the M16 limit placed 2.0 further on, on the screen
// and on paper alike: "... 111.0 MPaM16 Max. ...".)
void side_by_side(float y, const std::vector<std::pair<float, std::string>>& texts) {
  const float blank = sheet_text_width(" ");
  std::vector<float> x;
  float end = 0.0f;
  for (const auto& [at, text] : texts) {
    x.push_back(x.empty() ? at : std::max(at, end));
    end = x.back() + sheet_text_width(text) + blank;
  }
  const float over = std::max(0.0f, end - kDrawingPageWidth);
  for (std::size_t k = 0; k < texts.size(); ++k) sheet_text(x[k] - over, y, texts[k].second);
}

void placefatigueheading(float x0, float y0, float fc_max, float range_a160, float range_m16, float range_rail,
                         Workings& report) {
  sheet_text(x0 + 1.7f, y0 + 0.7f, "FATIGUE CHECK - Steel & concrete stresses");
  const std::string conc = concrete_limit_text(fc_max);
  report.text(conc);
  if (vesint.rail_flag == 0) {
    report.text("Fatigue check for a Highway veskaro");
    const std::string a160 = steel_limit_text("A160", range_a160);
    report.text(a160);
    const std::string m16 = steel_limit_text(" M16", range_m16);
    report.text(m16);
    side_by_side(y0 + 0.35f, {{x0, conc}, {x0 + 2.0f, a160}, {x0 + 4.0f, m16}});
  } else {
    report.text("Fatigue check for a Railway veskaro");
    const std::string rail = steel_limit_text("Rail", range_rail);
    report.text(rail);
    side_by_side(y0 + 0.35f, {{x0, conc}, {x0 + 2.0f, rail}});
  }
  sheet_text(x0 + 0.4f, y0 - 0.1f, "Section");
  sheet_text(x0 + 1.5f, y0 + 0.12f, "Inside Face");
  sheet_text(x0 + 1.4f, y0 - 0.1f, "Conc.");
  sheet_text(x0 + 1.8f, y0 - 0.1f, "Steel");
  sheet_text(x0 + 3.6f, y0 + 0.12f, "Outside Face");
  sheet_text(x0 + 3.5f, y0 - 0.1f, "Conc.");
  sheet_text(x0 + 3.9f, y0 - 0.1f, "Steel");
}

void placefatig(int node, const FatigueSection& r, float x0, float y, float fc_max, float steel_limit) {
  sheet_text(x0 + 0.4f, y, row_node_text(node));
  sheet_cell(x0 + 1.4f, y, fatigon_cell(std::fabs(r.inside.concrete_stress), fc_max));
  sheet_cell(x0 + 1.8f, y, fatigon_cell(std::fabs(r.inside.steel_stress), steel_limit));
  sheet_cell(x0 + 3.5f, y, fatigon_cell(std::fabs(r.outside.concrete_stress), fc_max));
  sheet_cell(x0 + 3.9f, y, fatigon_cell(std::fabs(r.outside.steel_stress), steel_limit));
}

void placefatigueheadingoo(float x0, float y0) {
  sheet_text(x0 + 2.9f, y0 + 0.7f, "FATIGUE CHECK");
  sheet_text(x0 + 0.4f, y0 - 0.1f, "Section");
  sheet_text(x0 + 1.5f, y0 + 0.12f, "Inside Face");
  sheet_text(x0 + 1.4f, y0 - 0.1f, "  V*");
  sheet_text(x0 + 1.8f, y0 - 0.1f, "  Vu");
  sheet_text(x0 + 3.6f, y0 + 0.12f, "Outside Face");
  sheet_text(x0 + 3.5f, y0 - 0.1f, "  V*");
  sheet_text(x0 + 3.9f, y0 - 0.1f, "  Vu");
}

// Each face's shear against that face's own permitted shear: the inside
// columns V+ and the inside face, the outside columns V- and the outside
// face, as the report pairs them.
void placefatigoo(int node, SectionShears v, const FatigueShearSection& p, float x0, float y) {
  sheet_text(x0 + 0.4f, y, row_node_text(node));
  sheet_cell(x0 + 1.4f, y, fatigon_cell(v.inside, p.permitted_inside));
  sheet_cell(x0 + 1.8f, y, fatigon_cell(p.permitted_inside, 10.0f * p.permitted_inside));
  sheet_cell(x0 + 3.5f, y, fatigon_cell(v.outside, p.permitted_outside));
  sheet_cell(x0 + 3.9f, y, fatigon_cell(p.permitted_outside, 10.0f * p.permitted_outside));
}

// The stress rows as the summary report takes them: each face's stresses
// in magnitude, red above their limits.
struct FatigueRows {
  float fc_in[kMaxRows] = {}, fs_in[kMaxRows] = {}, fc_out[kMaxRows] = {}, fs_out[kMaxRows] = {};
  float fc_limit[kMaxRows] = {}, fs_limit[kMaxRows] = {};

  void take(int r, const FatigueSection& s, float fc_max, float steel_limit) {
    if (r >= kMaxRows) return;
    fc_in[r] = std::fabs(s.inside.concrete_stress);
    fs_in[r] = std::fabs(s.inside.steel_stress);
    fc_out[r] = std::fabs(s.outside.concrete_stress);
    fs_out[r] = std::fabs(s.outside.steel_stress);
    fc_limit[r] = fc_max;
    fs_limit[r] = steel_limit;
  }
  void post(int rows) const {
    postarrayreared("fccfin", fc_in, rows, fc_limit);
    postarrayreared("fssfin", fs_in, rows, fs_limit);
    postarrayreared("fccfou", fc_out, rows, fc_limit);
    postarrayreared("fssfou", fs_out, rows, fs_limit);
  }
};

// The concrete-shear rows: each face's shear against that face's own
// permitted shear, as the sheet pairs them ("Vpfin" the inside face's).
struct FatigueShearRows {
  float v_in[kMaxRows] = {}, permitted_in[kMaxRows] = {}, v_out[kMaxRows] = {}, permitted_out[kMaxRows] = {};

  void take(int r, SectionShears v, const FatigueShearSection& p) {
    if (r >= kMaxRows) return;
    v_in[r] = v.inside;
    permitted_in[r] = p.permitted_inside;
    v_out[r] = v.outside;
    permitted_out[r] = p.permitted_outside;
  }
  void post(int rows) const {
    postarrayreared("Vfatin", v_in, rows, permitted_in);
    postarrayrea("Vpfin", permitted_in, rows);
    postarrayreared("Vfatou", v_out, rows, permitted_out);
    postarrayrea("Vpfou", permitted_out, rows);
  }
};

// The stresses the report marks red: each face's concrete stress over the
// permitted concrete stress, its steel stress over the governing range.
void find_fatigue(int node, const FatigueSection& r, float fc_max, float steel_limit) {
  SheetFindings& found = sheet_findings();
  for (const auto& [face, f] : {std::pair{inside_face, r.inside}, std::pair{outside_face, r.outside}}) {
    found.compare(node, face, "concrete stress", std::fabs(f.concrete_stress), "permitted value", fc_max,
                  FindingRule::above, 1, "MPa");
    found.compare(node, face, "steel stress", std::fabs(f.steel_stress), "permitted range", steel_limit,
                  FindingRule::above, 1, "MPa");
  }
}

}  // namespace

int drawfatiguedesign(int kase, const Ftext<30>& title, const Ftext<40>& subtitle, float fc_max, float range_a160,
                      float range_m16, float range_rail) {
  CheckReport report;
  report.file = "Fatigue-Report.txt";
  report.title = "Fatigue report - steel/concrete stress";
  const float steel_limit = governing_steel_limit(vesint.rail_flag, range_a160, range_m16, range_rail);
  FatigueRows posted;
  const int rows = draw_check_sheet(
      report, title, kase, subtitle,
      [&] { placefatigueheading(kX0, kY0, fc_max, range_a160, range_m16, range_rail, report.body); }, 6.8f,
      [&](int i, int row, float y) {
        const FatigueSection r = fatistress(section_faces(i), case_moments(i, kase), &report.body);
        placefatig(i, r, kX0, y, fc_max, steel_limit);
        posted.take(row, r, fc_max, steel_limit);
        find_fatigue(i, r, fc_max, steel_limit);
      },
      [&] { find_uncovered_service(kase, {{fatigue_steel_value, steel_limit}, {fatigue_concrete_value, fc_max}},
                                   report.body); });
  if (vesint.html_mode == 1 && rows > 0) posted.post(std::min(rows, kMaxRows));
  return rows;
}

int drawfatiguedesignoo(int kase, const Ftext<30>& title, const Ftext<40>& subtitle, int shear_code,
                        int beta_option) {
  CheckReport report;
  report.file = "Fatigue-Report-Shear.txt";
  report.title = "Fatigue report - concrete shear";
  // At their full widths, as the shear report writes them.
  report.extra_header.emplace_back(" Code for Shear : ", padded(shear_code_name(shear_code), 26));
  if (shear_code == 1)
    report.extra_header.emplace_back(" AS3600 factors : ", padded(beta_option_text(beta_option), 24));
  int code = 0, option = 0;
  FatigueShearRows posted;
  const int rows = draw_check_sheet(
      report, title, kase, subtitle,
      [&] {
        placefatigueheadingoo(kX0, kY0);
        getshearcodes(code, option);
      },
      6.8f,
      [&](int i, int row, float y) {
        const float dv = VK_CHECK_SERVICE(shear_depth)(i, code);
        SectionShears v;
        FatigueShearSection p;
        const std::vector<ShearGrouping> groups = shear_groupings(i, kase);
        if (groups.size() < 2) {
          float vuc = 0, phi = 0;
          VK_CHECK_SERVICE(getallowshearnowrite)(i, vuc, kase, phi);
          v = case_shears(i, kase);
          p = fatistressoo(section_faces(i), case_moments(i, kase), v, code, option, dv, vuc, &report.body);
        } else {
          // Each grouping's shears against the permitted shear of its own
          // actions (the vuc and the face in tension they give); the one
          // nearest its permitted value governs.
          std::vector<GroupingActions> actions;
          std::vector<float> vucs;
          for (const ShearGrouping& g : groups) {
            const PointActions& a = g.actions;
            actions.push_back({a.moment_min, a.moment_max, a.shear_min, a.shear_max});
            ReportFile silent = ReportFile::none();
            vucs.push_back(grouping_vuc(i, code, a, beta_option, silent));
          }
          const SectionFaces faces = section_faces(i);
          const GroupingFatigueShear r = fatigue_shear_over_groupings(faces, actions, vucs, code, option, dv);
          report.body.text(
              "Concurrent actions: each grouping's own shears against the permitted shear of its own actions, "
              "the grouping nearest it governs");
          report.body.text("Governing grouping: " + groups[r.governing].name);
          const PointActions& a = groups[r.governing].actions;
          const float Mu = std::max(std::fabs(a.moment_min), std::fabs(a.moment_max));
          report.body.real("Adopted vuc = ", vucs[r.governing],
                           "(Mu " + fio::shortest(Mu) + ", Vu " + fio::shortest(grouping_shear(a)) + ", Nu " +
                               fio::shortest(a.axial) + ")");
          v = r.shears;
          p = fatistressoo(faces, r.moments, v, code, option, dv, vucs[r.governing], &report.body);
        }
        placefatigoo(i, v, p, kX0, y);
        posted.take(row, v, p);
        SheetFindings& found = sheet_findings();
        found.compare(i, inside_face, "V*", v.inside, "permitted fatigue shear", p.permitted_inside,
                      FindingRule::above, 1, "kN");
        found.compare(i, outside_face, "V*", v.outside, "permitted fatigue shear", p.permitted_outside,
                      FindingRule::above, 1, "kN");
      },
      [&] {
        // The shears beyond the critical sections that no design section
        // checks, over the permitted fatigue shear the bars give there.
        std::vector<UncoveredShear>& shears = sheet_findings().shears;
        shears = uncovered_shears(kase, code, vesint.beta_option, ShearLimit::fatigue);
        if (shears.empty()) return;
        report.body.blank();
        for (const UncoveredShear& u : shears) report.body.text(as_sentence(uncovered_shear_line(u)));
      });
  if (vesint.html_mode == 1 && rows > 0) posted.post(std::min(rows, kMaxRows));
  return rows;
}

void autofatigue(int kase, float range_a160, float range_m16, float range_rail) {
  const float limit = governing_steel_limit(vesint.rail_flag, range_a160, range_m16, range_rail);
  const std::vector<int> points = design_section_points();
  if (points.empty()) {
    no_sections_message(Ftext<30>("Design"));
    return;
  }
  for (int i : points) {
    SectionFaces s = section_faces(i);
    const SectionFaces before = s;
    const AutoBars r = autofatigue_section(s, case_moments(i, kase), limit, nodes_reached(i, kase));
    if (!r.outside_reached) note_bar_shortfall(i, outside_face, "fatigue", before.outside, s.unit_length, s.cover, &before);
    if (!r.inside_reached) note_bar_shortfall(i, inside_face, "fatigue", before.inside, s.unit_length, s.cover, &before);
    store_bar_counts(i, s);
  }
}

}  // namespace vk
