// What the fatigue and crack-control sheets share: the design sections of
// the result records, a section's faces from the job, the page frame of a
// sheet (outline, page texts, analysis type, summary), one text or value
// cell on the page, and the report file of the check.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ftext.hpp"
#include "design/check_cells.hpp"
#include "design/check_services.hpp"
#include "design/fatigue_shear.hpp"
#include "design/section_faces.hpp"
#include "design/workings.hpp"

namespace vk {

// The result points 1 .. result-point count whose node is a design section,
// in node order (the point that repeats node 1 of a closed unit never is).
std::vector<int> design_section_points();

// The faces of design section `node` from the job: thickness and effective
// depths (getalldepth), materials, bars (point_bars: a point with a
// section's bars put there takes those).
SectionFaces section_faces(int node);
// Its bars (counts and diameters) back into the job.
void store_bar_counts(int node, const SectionFaces& s);

// The moments and shears of result case `kase` at a point; the moments with
// the axial tension the case holds there (case_tension).
SectionMoments case_moments(int point, int kase);
// The largest axial tension of result case `kase` at a point (kN over the
// unit length): its least axial force where that is a tension, else 0.
float case_tension(int point, int kase);
// Whether that tension may be taken to occur with the case's moments: not
// when case `kase` is the envelope formed over several stored envelopes,
// fill depths or passes of a combined design, whose least axial force may
// be one envelope's, depth's or pass's and its largest moment another's.
bool case_tension_with_moments(int point, int kase);
SectionShears case_shears(int point, int kase);

// The frame of a sheet: the unit outline at size 4.2 and, when there are
// design sections, the page texts, the analysis type and the summary.
void draw_sheet_outline();
void draw_sheet_frame(const Ftext<30>& title, int kase, const Ftext<40>& subtitle);

// One text in the text pen, one cell in its pen.
void sheet_text(float x, float y, std::string_view text);
void sheet_cell(float x, float y, const Cell& cell);

// The report file of a check, through the report writer.
bool write_check_report(const CheckReport& report);

// The message of a sheet without design sections.
void no_sections_message(const Ftext<30>& title);

// The rows a sheet has room for.  Every design section is checked,
// reported and posted; a job with more sections than a sheet holds
// continues on further sheets of the same check, drawn one at a time (the
// follow-up menu's "Next sheet") and printed one a page.
inline constexpr int check_sheet_rows = 20;

// The sheet drawn (0 the first); a sheet leaves it as it is, the check
// session sets it.  A row (from 0) is drawn when it lies on that sheet; its
// place on the page counts from the sheet's first row.
int& shown_sheet();
bool row_on_shown_sheet(int row);
int row_on_sheet(int row);
// How many sheets `rows` rows take (1 at least).
int sheets_for(int rows);
// "Sheet 2 of 3: rows 21 to 40 of 44 design sections" (with "(Next sheet
// shows the rest)" before the last sheet) when the rows take more than one
// sheet, else empty; placed under the table at (x, y).
std::string sheet_count_text(int rows);
void place_sheet_count(int rows, float x, float y);

// The body the serviceability sheets share: the unit outline; without
// design sections the message and a report of its header only (0 rows);
// otherwise the page frame, `heading`, then for every design section a
// blank record, "Section n" and `row`(point, row index from 0, the row's
// y, falling 0.2 a row from `y0` on its sheet), whose texts and cells are
// drawn only for the rows of the shown sheet; then `after` (when given:
// what the check adds past its rows, to the findings and the report); last
// the report file.  The number of rows (every design section).
int draw_check_sheet(CheckReport& report, const Ftext<30>& title, int kase, const Ftext<40>& subtitle,
                     const std::function<void()>& heading, float y0,
                     const std::function<void(int point, int row, float y)>& row,
                     const std::function<void()>& after = {});

// The service moments at no design section of result case `kase` whose
// value fails with their group's sections' bars (uncovered_service,
// design/service_cover.hpp), for each value kind asked with its limit: into
// the sheet's findings and, after a blank line, the report.
void find_uncovered_service(int kase, const std::vector<std::pair<int, float>>& asked, Workings& report);

}  // namespace vk
