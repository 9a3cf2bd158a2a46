#include "design/crack_sheet.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "design/check_cells.hpp"
#include "design/check_sheet.hpp"
#include "design/crack_control.hpp"
#include "design/findings.hpp"
#include "design/report/posting.hpp"
#include "design/sections.hpp"
#include "design/service_cover.hpp"
#include "records/job.hpp"

namespace vk {

namespace {

// Every row the summary report can name.
constexpr int kMaxRows = kMaxPostedRow;
// The table starts left of the other sheets' (4.2): six cells of a
// stress and its limit, 0.95 apart, fit the page's right edge on a
// 1024x768 screen, where 0.8 apart one cell was drawn over the last
// digits of the one before.
constexpr float kX0 = 3.8f;
constexpr float kY0 = 6.9f;

void placecrackheading(float x0, float y0, Workings& report) {
  sheet_text(x0 + 2.9f, y0 + 0.7f, "CRACK CONTROL");
  const std::string area = "Minimum reo area = .12*D*D/d/fsy*width*sqrt(f`c)";
  const std::string spacing = "Minimum bar spacing = (2D or 300)";
  const std::string stress = "Maximum allowed stress calculated to c9.4.1 AS3600";
  // Two columns wide apart: the long rules at the left (the left half of
  // the page is empty at their height past the envelope's line), the short
  // ones at the right, clear of them on a 1024x768 screen.
  sheet_text(x0 - 0.5f, y0 + 0.35f, area);
  sheet_text(x0 + 3.35f, y0 + 0.35f, spacing);
  sheet_text(x0 - 0.5f, y0 + 0.15f, stress);
  sheet_text(x0 + 3.35f, y0 + 0.15f, "The second value is the limit");
  report.text(area);
  report.text(spacing);
  report.text(stress);
  const float yc = y0 - 0.4f;
  sheet_text(x0 + 0.4f, yc, "Section");
  sheet_text(x0 + 1.85f, yc + 0.22f, "Inside Face");
  sheet_text(x0 + 1.0f, yc, "Bar area");
  sheet_text(x0 + 1.95f, yc, "Spacing");
  sheet_text(x0 + 2.8f, yc, "Tens. Strs.");
  sheet_text(x0 + 4.7f, yc + 0.22f, "Outside Face");
  sheet_text(x0 + 3.85f, yc, "Bar area");
  sheet_text(x0 + 4.8f, yc, "Spacing");
  sheet_text(x0 + 5.65f, yc, "Tens. Strs.");
}

// Areas and spacings are shown as whole numbers, stresses with one decimal.
void placecrkig(int node, const CrackControlSection& r, float x0, float y) {
  sheet_text(x0 + 0.4f, y, row_node_text(node));
  const auto face = [&](const CrackControlFace& f, float xa, float xs, float xf) {
    sheet_cell(xa, y, crkigoni_cell(f.area, f.min_area, PairKind::area));
    sheet_cell(xs, y, crkigoni_cell(f.spacing, r.max_spacing, PairKind::spacing_or_stress));
    sheet_cell(xf, y, crkigon_cell(std::fabs(f.steel_stress), f.stress_limit, PairKind::spacing_or_stress));
  };
  face(r.inside, x0 + 0.9f, x0 + 1.85f, x0 + 2.8f);
  face(r.outside, x0 + 3.75f, x0 + 4.7f, x0 + 5.65f);
}

// The rows as the summary report takes them: per face the area against
// its minimum (red below), the spacing against the maximum and |fs|
// against the face's stress limit (red above).
struct CrackRows {
  struct Face {
    float area[kMaxRows] = {}, min_area[kMaxRows] = {}, spacing[kMaxRows] = {}, max_spacing[kMaxRows] = {};
    float stress[kMaxRows] = {}, limit[kMaxRows] = {};
    void take(int r, const CrackControlFace& f, float max) {
      area[r] = f.area;
      min_area[r] = f.min_area;
      spacing[r] = f.spacing;
      max_spacing[r] = max;
      stress[r] = std::fabs(f.steel_stress);
      limit[r] = f.stress_limit;
    }
  };
  Face in, out;

  void take(int r, const CrackControlSection& s) {
    if (r >= kMaxRows) return;
    in.take(r, s.inside, s.max_spacing);
    out.take(r, s.outside, s.max_spacing);
  }
  void post(int rows) const {
    postarrayrearedmin("RFacin", in.area, rows, in.min_area);
    postarrayrea("RFcmin", in.min_area, rows);
    postarrayreared("RFcrin", in.spacing, rows, in.max_spacing);
    postarrayrea("RFcmax", in.max_spacing, rows);
    postarrayreared("fstcin", in.stress, rows, in.limit);
    postarrayrea("fstmcn", in.limit, rows);
    postarrayrearedmin("RFacou", out.area, rows, out.min_area);
    postarrayrea("RFcmou", out.min_area, rows);
    postarrayreared("RFcrou", out.spacing, rows, out.max_spacing);
    postarrayrea("RFmxou", out.max_spacing, rows);
    postarrayreared("fstcou", out.stress, rows, out.limit);
    postarrayrea("fstmcu", out.limit, rows);
  }
};

// What the report marks red: per face the area under its minimum, the
// spacing over the maximum, |fs| over the face's stress limit.
void find_crack_control(int node, const CrackControlSection& r) {
  SheetFindings& found = sheet_findings();
  for (const auto& [face, f] : {std::pair{inside_face, r.inside}, std::pair{outside_face, r.outside}}) {
    found.compare(node, face, "bar area", f.area, "minimum", f.min_area, FindingRule::below, 0, "mm2/m");
    found.compare(node, face, "bar spacing", f.spacing, "maximum", r.max_spacing, FindingRule::above, 0, "mm");
    found.compare(node, face, "steel stress", std::fabs(f.steel_stress), "limit", f.stress_limit, FindingRule::above,
                  1, "MPa");
  }
}

}  // namespace

int drawcrackdesign(int kase, const Ftext<30>& title, const Ftext<40>& subtitle) {
  CheckReport report;
  report.file = "Crack-Control-Report.txt";
  report.title = "Crack control report";
  CrackRows posted;
  const int rows = draw_check_sheet(
      report, title, kase, subtitle, [&] { placecrackheading(kX0, kY0, report.body); }, 6.5f,
      [&](int i, int row, float y) {
        const CrackControlSection r = crkistress(section_faces(i), case_moments(i, kase), &report.body);
        placecrkig(i, r, kX0, y);
        posted.take(row, r);
        find_crack_control(i, r);
      },
      [&] { find_uncovered_service(kase, {{crack_control_value, 0.0f}}, report.body); });
  if (vesint.html_mode == 1 && rows > 0) posted.post(std::min(rows, kMaxRows));
  return rows;
}

void autocrackdesign(int kase) {
  for (int i : design_section_points()) {
    SectionFaces s = section_faces(i);
    const SectionFaces before = s;
    const AutoBars r = autocrackdesign_section(s, case_moments(i, kase), nodes_reached(i, kase));
    if (!r.outside_reached) note_bar_shortfall(i, outside_face, "crack control", before.outside, s.unit_length, s.cover, &before);
    if (!r.inside_reached) note_bar_shortfall(i, inside_face, "crack control", before.inside, s.unit_length, s.cover, &before);
    store_bar_counts(i, s);
  }
}

}  // namespace vk
