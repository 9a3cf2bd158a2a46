#include "design/check_sheet.hpp"

#include <algorithm>
#include <stdexcept>

#include "base/text.hpp"
#include "design/findings.hpp"
#include "design/page.hpp"
#include "design/sections.hpp"
#include "design/service_cover.hpp"
#include "job/session.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "shell/services.hpp"

namespace vk {

CheckServices& check_services() {
  static CheckServices services = program_check_services();
  return services;
}

void check_service_missing(const char* name) {
  throw std::logic_error(std::string("design service not bound: ") + name);
}

std::vector<int> design_section_points() {
  std::vector<int> points;
  const int last = std::min(qvdatas.result_node_count, vesint.total_nodes);
  for (int i = 1; i <= last && i <= 200; ++i)
    if (vesint.design_section(i) == 1) points.push_back(i);
  return points;
}

SectionFaces section_faces(int node) {
  SectionFaces s;
  VK_CHECK_SERVICE(getalldepth)(node, s.depth_outside, s.depth_inside, s.thickness);
  s.unit_length = vesrel.unit_length;
  s.cover = cover_at(node);
  s.concrete_grade = vesint.concrete_grade;
  s.steel_grade = vesint.steel_grade;
  s.outside = point_bars(outside_face, node);
  s.inside = point_bars(inside_face, node);
  return s;
}

void store_bar_counts(int node, const SectionFaces& s) {
  vesint.bar_count(1, node) = s.outside.count;
  vesint.bar_count(2, node) = s.inside.count;
  vesint.bar_diameter(1, node) = s.outside.diameter;
  vesint.bar_diameter(2, node) = s.inside.diameter;
}

SectionMoments case_moments(int point, int kase) {
  SectionMoments m = section_moments(qvdatas.case_moment()(1, point, kase), qvdatas.case_moment()(2, point, kase));
  m.tension = case_tension(point, kase);
  m.tension_with_moments = case_tension_with_moments(point, kase);
  return m;
}

bool case_tension_with_moments(int point, int kase) {
  if (kase != envelope_case || !qvdatas.concurrent.formed) return true;
  const std::size_t at = static_cast<std::size_t>(point - 1);
  // Only one envelope's own actions at one depth on one pass's results
  // occur together.  Over a set of envelopes, depths or passes, case 15's
  // least axial force may be another's than its moment's (a set's largest
  // moment from an envelope in compression beside another's tension).
  const ConcurrentPart* first = nullptr;
  for (const ConcurrentPart& p : qvdatas.concurrent.parts) {
    if (p.at.size() <= at) continue;
    if (!first) first = &p;
    else if (p.fill != first->fill || p.pass != first->pass || p.envelope != first->envelope) return false;
  }
  return true;
}

float case_tension(int point, int kase) {
  // Compression positive: a negative least is a tension.
  const float least = qvdatas.cases.axial_least(point, kase);
  return least < 0.0f ? -least : 0.0f;
}

SectionShears case_shears(int point, int kase) {
  return section_shears(qvdatas.case_shear()(1, point, kase), qvdatas.case_shear()(2, point, kase));
}


void draw_sheet_outline() { draw_unit_outline(4.2f); }

void draw_sheet_frame(const Ftext<30>& title, int kase, const Ftext<40>& subtitle) {
  const auto& placetext = VK_CHECK_SERVICE(placetext);
  placetext(VK_CHECK_SERVICE(currenttime)(), 0.1f, 0);
  // A text of the head ends before the next on its line (a long title
  // ran under it); one at the page's edge is left to it.
  placetext(zelkgenstr.project_title().rtrim(), 5.1f, 0);
  placetext(fitted_text(zelkgenstr.job_title().rtrim(), 0.1f, 5.1f), 0.1f, 1);
  placetext(Ftext<80>(shown_job_path(zelkgenstr.job_path.view()).substr(0, 80)).rtrim(), 5.1f, 1);
  putultser();
  VK_CHECK_SERVICE(placesummary)(title, kase, 7.9f, subtitle, 0);
}

namespace {
// A row of another sheet than the one shown: computed, reported and
// posted, not drawn.
bool g_off_sheet = false;
}  // namespace

int& shown_sheet() {
  static int sheet = 0;
  return sheet;
}

bool row_on_shown_sheet(int row) { return row / check_sheet_rows == shown_sheet(); }
int row_on_sheet(int row) { return row % check_sheet_rows; }
int sheets_for(int rows) { return rows <= check_sheet_rows ? 1 : (rows + check_sheet_rows - 1) / check_sheet_rows; }

std::string sheet_count_text(int rows) {
  const int sheets = sheets_for(rows);
  if (sheets <= 1) return {};
  const int sheet = std::clamp(shown_sheet(), 0, sheets - 1);
  const int first = sheet * check_sheet_rows + 1, last = std::min(rows, first + check_sheet_rows - 1);
  return "Sheet " + std::to_string(sheet + 1) + " of " + std::to_string(sheets) + ": rows " + std::to_string(first) +
         " to " + std::to_string(last) + " of " + std::to_string(rows) + " design sections" +
         (sheet + 1 < sheets ? " (Next sheet shows the rest)" : "");
}

void place_sheet_count(int rows, float x, float y) {
  const std::string text = sheet_count_text(rows);
  if (!text.empty()) VK_CHECK_SERVICE(placetexty)(text, x, y);
}

void sheet_text(float x, float y, std::string_view text) {
  if (g_off_sheet) return;
  VK_CHECK_SERVICE(placetexty)(text, x, y);
}

void sheet_cell(float x, float y, const Cell& cell) {
  if (g_off_sheet) return;
  if (cell.highlight)
    VK_CHECK_SERVICE(placetextyh)(cell.text, x, y);
  else
    VK_CHECK_SERVICE(placetexty)(cell.text, x, y);
}

bool write_check_report(const CheckReport& report) { return VK_CHECK_SERVICE(write_report)(report); }

void no_sections_message(const Ftext<30>& title) {
  infomessage(std::string(title.rtrim()), "No sections for design specified");
}

int draw_check_sheet(CheckReport& report, const Ftext<30>& title, int kase, const Ftext<40>& subtitle,
                     const std::function<void()>& heading, float y0,
                     const std::function<void(int point, int row, float y)>& row,
                     const std::function<void()>& after) {
  start_sheet_findings();
  draw_sheet_outline();
  const std::vector<int> points = design_section_points();
  if (points.empty()) {
    no_sections_message(title);
    sheet_findings().report_written = write_check_report(report);
    return 0;
  }
  draw_sheet_frame(title, kase, subtitle);
  heading();
  int rows = 0;
  for (int i : points) {
    report.body.blank();
    report.body.integer("Section ", i);
    const float y = y0 - 0.2f * static_cast<float>(row_on_sheet(rows) + 1);
    sheet_findings().note_bars(i);
    g_off_sheet = !row_on_shown_sheet(rows);
    row(i, rows, y);
    g_off_sheet = false;
    ++rows;
  }
  place_sheet_count(rows, 4.6f, y0 - 0.2f * static_cast<float>(check_sheet_rows + 2));
  if (after) after();
  sheet_findings().report_written = write_check_report(report);
  return rows;
}

void find_uncovered_service(int kase, const std::vector<std::pair<int, float>>& asked, Workings& report) {
  std::vector<UncoveredService>& found = sheet_findings().services;
  found.clear();
  for (const auto& [kind, limit] : asked)
    for (UncoveredService& u : uncovered_service(kase, kind, limit)) found.push_back(std::move(u));
  if (found.empty()) return;
  report.blank();
  for (const UncoveredService& u : found) report.text(as_sentence(uncovered_service_line(u)));
}

}  // namespace vk
