#include "design/report_page.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "design/check_sheet.hpp"
#include "design/page.hpp"
#include "design/sections.hpp"
#include "job/session.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "shell/services.hpp"
#include "shell/sheet_texts.hpp"

namespace vk {

std::string pair_cell(float a, float b) { return fio::f(a, 7, 1) + "  : " + fio::f(b, 7, 1); }

void placeheading(float x, float y) {
  placetexty("Section", x + 0.4f, y);
  placetexty("Moments (kNm)", x + 1.2f, y);
  placetexty("Shears (kN)", x + 2.8f, y);
}

void place5val(int node, float Mmin, float Mmax, float Vmin, float Vmax, float x, float y) {
  placetexty(section_cell(node), x + 0.4f, y);
  placetexty(pair_cell(Mmin, Mmax), x + 1.2f, y);
  placetexty(pair_cell(Vmin, Vmax), x + 2.7f, y);
}

void drawreport(int k, const Ftext<30>& title, const Ftext<40>& caption) {
  int kk = std::min(k, 30);
  if (kk == 16) kk = 15;
  draw_unit_outline(6.2f);
  bool any = false;
  for (int i = 1; i <= qvdatas.result_node_count && !any; ++i) any = is_design_section(i);
  if (!any) {
    infomessage(title.trimmed(), "No sections for design specified");
    return;
  }
  const auto& g = zelkgenstr;
  // A text of the head ends before the next on its line (a long title
  // ran under it); one at the page's edge is left to it.
  twotext_before("Project : ", g.project_title().view(), 0.1f, 0, 6.0f);
  twotext_before("Job : ", g.job_title().view(), 6.0f, 0, 9.2f);
  placetext(head_time(), 9.2f, 0);
  twotext_before("File : ", shown_job_path(g.job_path.view()).substr(0, 80), 0.1f, 2, 8.0f, true);
  twotext_before("Comment : ", g.comment1().view(), 0.1f, 1, 4.0f);
  twotext_before("Comment : ", g.comment2().view(), 4.0f, 1, 8.0f);
  twotext("Designer : ", g.designer().view(), 8.0f, 1);
  putultser();
  // The head's third line holds the file's name at the left: the summary
  // goes one line below it rather than over it (the file's name was
  // hidden under the case's title), the combination and the table after.
  placesummary(title, kk, text_line_y(3), caption, 1);
  placeheading(6.2f, kReportTableTop);
  int rows = 0;
  for (int i = 1; i <= qvdatas.result_node_count; ++i) {
    if (!is_design_section(i)) continue;
    // The rows of the sheet shown; further sections continue on the next.
    if (row_on_shown_sheet(rows)) {
      const float y = kReportTableTop - kReportRowStep * static_cast<float>(row_on_sheet(rows) + 1);
      place5val(i, qvdatas.case_moment()(1, i, kk), qvdatas.case_moment()(2, i, kk), qvdatas.case_shear()(1, i, kk),
                qvdatas.case_shear()(2, i, kk), 6.2f, y);
    }
    ++rows;
  }
  // Under the table at the page's right the count ran past the edge of
  // the smallest screen ("... (Next sheet sho"): the note after it goes on
  // the line below.
  const std::string sheets = sheet_count_text(rows);
  if (!sheets.empty()) {
    const float y = kReportTableTop - kReportRowStep * static_cast<float>(check_sheet_rows + 1);
    const std::size_t note = sheets.find(" (");
    placetexty(sheets.substr(0, note), 6.6f, y);
    if (note != std::string::npos) placetexty(sheets.substr(note + 1), 6.6f, y - kReportRowStep);
  }
}

int report_page_sections() {
  int n = 0;
  for (int i = 1; i <= qvdatas.result_node_count; ++i) n += is_design_section(i) ? 1 : 0;
  return n;
}

ReportPanelPlace report_panel_place() {
  // The rows of a sheet, and the two lines under them that count the
  // sheets where the sections take more than one.
  const int sections = report_page_sections();
  const int rows = std::min(sections, check_sheet_rows) + (sections > check_sheet_rows ? 2 : 0);
  // The page is 8.5 units high; a text stands about 0.2 above its line.
  const float below_table = kReportTableTop - kReportRowStep * static_cast<float>(rows) - 0.5f;
  if (below_table >= kReportPanelDepth) return {true, (8.5f - below_table) / 8.5f};
  // Below the caption, where the unit, drawn from the foot, leaves the
  // left half empty.
  return {false, (8.5f - (7.15f - kReportHeadDrop)) / 8.5f};
}

std::string graph_case_name(int i, int vehicle_flag) {
  static const char* const names[26] = {"",      "DL",    "FILL",  "",      "",      "W80",   "LLS",
                                        "UserV", "CONST", "COMP",  "TRANS", "TSTLD", "M1600", "S1600",
                                        "",      "",      "",      "HEP-L", "HEP-R", "LLS-L", "LLS-R",
                                        "UserH", "[Us2]", "[Us3]", "[G4]",  "A160"};
  std::string s;
  if (i == 3)
    s = vesint.design_standard == 1 ? "HEP" : "EP1957";
  else if (i == 4)
    s = vehicle_flag == 1 ? "Vehic" : "T44";
  else if (i >= 1 && i <= 25)
    s = names[i];
  return padded(s, 6);
}

void placecombin(const int* flags, const float* factors, int vehicle_flag, int n, const Ftext<180>& caption,
                 int mode) {
  if (mode != 3) {
    float y = 6.0f;
    for (int i = 1; i <= n; ++i) {
      if (flags[i - 1] != 1) continue;
      placetexty(factor_text(factors[i - 1]) + "* " + graph_case_name(i, vehicle_flag), 0.1f, y);
      y -= 0.3f;
    }
  }
  if (!caption.is_blank()) placetexty(caption.trimmed(), 0.1f, 7.3f);
}

void getmvratio(int k, float& ratio) {
  ratio = 0.0f;
  for (int i = 1; i <= qvdatas.result_node_count; ++i) {
    float D = 0, d = 0;
    getdepth(i, D, d);
    const float M = std::max(std::fabs(qvdatas.case_moment()(1, i, k)), std::fabs(qvdatas.case_moment()(2, i, k)));
    const float V = std::max(std::fabs(qvdatas.case_shear()(1, i, k)), std::fabs(qvdatas.case_shear()(2, i, k)));
    // The shear span ratio M / (V d) is taken on the effective depth.
    if (V != 0.0f) ratio = std::max(ratio, M / (V * d));
  }
  ratio = std::min(ratio, 3.0f);
}

}  // namespace vk
