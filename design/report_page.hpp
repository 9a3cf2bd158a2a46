// The analysis report page of the Reports command: page head, summary
// lines and one row per design section (20 a sheet, further sections on
// further sheets) with the extreme
// moments and shears of the result case; the load combination as a column
// of lines for the result graphs; the largest moment/shear ratio of a case.
#pragma once

#include <string>

#include "base/ftext.hpp"

namespace vk {

// Case k (16 shows 15, above 30 shows 30).
void drawreport(int k, const Ftext<30>& title, const Ftext<40>& caption);
// The design sections the page has rows for (20 a sheet, the rows of the
// sheet shown drawn: check_sheet.hpp).
int report_page_sections();
void placeheading(float x, float y);
void place5val(int node, float Mmin, float Mmax, float Vmin, float Vmax, float x, float y);
// "xxxxxxx  : xxxxxxx" of two F7.1 values.
std::string pair_cell(float a, float b);

// Where the report screen's option panel stands clear of every text of
// the page: at the right edge below the table when the table leaves room
// there (kReportPanelDepth), else at the left edge below the caption,
// above the unit.  top is a portion of the page's height from its top.
struct ReportPanelPlace {
  bool right = true;
  float top = 0.0f;
};
// The page height a panel takes on the smallest screen (1024x768).
inline constexpr float kReportPanelDepth = 2.4f;
ReportPanelPlace report_panel_place();
// How far the report page's summary, combination line, caption and table
// stand below the places of the sheets' (one line: the page's head holds
// the file's name on the summary's line).
inline constexpr float kReportHeadDrop = 0.3f;
// The page's table: its first row's y and the step down a row.
inline constexpr float kReportTableTop = 7.2f - kReportHeadDrop, kReportRowStep = 0.25f;

// The 6-character names of the basic load cases in the result graphs.
std::string graph_case_name(int i, int vehicle_flag);
// One line "factor* name" per included case, the factor with its own
// decimals (factor_text), from (0.1, 6.0) down by 0.3 (none in mode 3),
// and the caption at (0.1, 7.3) unless blank.
void placecombin(const int* flags, const float* factors, int vehicle_flag, int n, const Ftext<180>& caption, int mode);

// max over the nodes of M / (V d) with d the thickness (m), at most 3; 0
// when every shear is zero.
void getmvratio(int k, float& ratio);

}  // namespace vk
