/*
 * Draws the reinforcement sheet of a crown unit from the shared job records, on screen or on the
 * printer. draftingmodule puts the sheet up, offers printing and then redraws the main screen;
 * both outputs run draftcrown and draftdata. draftcrown scales the outline points, dimensions them
 * and hands them to draftreo, which places the bars. The distribution bar circles are counted as
 * they are drawn, so their label can only be made after the last of them. The other labels take
 * their bars from the design sections or, for the fillet bars, from the input values.
 */
#include "pictures/drafting.hpp"

#include <algorithm>
#include <cmath>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "dialogs/panel_layout.hpp"
#include "dialogs/panels.hpp"
#include "job/session.hpp"
#include "model/setcam.hpp"
#include "model/setnum.hpp"
#include "records/job.hpp"
#include "records/lstpos.hpp"
#include "records/qvdatas.hpp"
#include "records/vesnum.hpp"
#include "shell/dimensions.hpp"
#include "shell/drawing.hpp"
#include "shell/messages.hpp"
#include "shell/printing.hpp"
#include "shell/sheet_texts.hpp"

namespace vk::pictures {
namespace {

// Metres to millimetres: width, height and unit length are multiplied by this before they meet the
// thicknesses, cover and fillet sizes, which are already in millimetres.
constexpr float K = 1000.0f;
constexpr float kSize = 5.6f;

// Rounds to the nearest whole number, halves away from zero. A value that is not finite, or is
// 2.0e9 or more in size, gives 0, since lround has no defined result beyond the range of long.
long nint(float v) { return std::isfinite(v) && std::fabs(v) < 2.0e9f ? std::lround(v) : 0L; }

struct P {
  float x, y;
};

// Millimetres to page units. The offsets are added after scaling, so a dimension line stands
// equally far from the outline whatever the size of the unit.
P page(float x, float y, float s, float x_offset, float y_offset) {
  return {s * x + x_offset + 0.1f, s * y + y_offset + 0.1f};
}

// Pen code 3 moves with the pen up and 2 draws to the point, so a line never joins on to whatever
// was drawn before it.
void line(P a, P b) {
  draw_plot(a.x, a.y, 3);
  draw_plot(b.x, b.y, 2);
}

void number(float length, P at, float angle, int pen) {
  const std::string t = trimmed(fio::i(nint(length), 10));
  plottext(t, static_cast<int>(t.size()), at.x, at.y, angle, 9, pen);
}

// The template with the count, diameter and area written in.
std::string label_text(const char* group, char area_letter) {
  // The later writes rely on these positions, counted from 0: count at 5 to 8, diameter at 13 to
  // 15, area at 21 to 26, closing bracket at 27. They hold only for a group name of two
  // characters.
  return padded(std::string(group) + " - xxxx - Nxxx - " + area_letter + "(xxxxxx)", 80);
}

// The replacement is formatted to the width of the field it covers, so the fields after it stay in
// place.
void put_count(std::string& t, long count) { t.replace(5, 4, fio::i(count, 4)); }
void put_diameter(std::string& t, float d) { t.replace(13, 3, fio::i(nint(d), 3)); }

// Must come after all the fields are written, because squeezing the blanks shifts the positions
// they are written at. The padding to 80 leaves enough characters for the cut to 28.
std::string finished(std::string t) {
  cstrbla(t.data());
  return t.substr(0, 28);
}

// A bar group's label from the bars found over its node ranges.
std::string group_label(const char* group, char letter, int face, std::initializer_list<std::pair<int, int>> ranges) {
  std::string t = label_text(group, letter);
  int count = 0;
  float diameter = 0, area = 0;
  // The three results carry over from one range to the next, so the label shows the largest bar
  // area of all the ranges together, not of the last one.
  for (const auto& [first, last] : ranges) searchbar(first, last, face, count, diameter, area);
  // An area still at 0 means no bars were found, and the x placeholders stay in the label.
  if (area != 0.0f) {
    put_count(t, count);
    put_diameter(t, diameter);
    expandsteel(t, count, diameter);
  }
  return finished(t);
}

void circle(float x, float y, int& count) {
  drawcircle(x, y, 0.003f);
  ++count;
}

// The circles along a line after the first; the place of the one after
// the start (the start itself when there is none).
P spaced_circles(float x1, float y1, float x2, float y2, float spacing, int& count) {
  circle(x1, y1, count);
  if (!(spacing > 0.0f)) {
    // No spacing to step by: the two ends.
    circle(x2, y2, count);
    return {x2, y2};
  }
  const float h = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
  // Whole steps that fit, with one more when over 0.1 page units remain. A line of 1.0 at spacing
  // 0.4 holds 2 steps and leaves 0.2, so n becomes 3 and the circles stand 0.333 apart. The bound
  // on the quotient keeps the conversion to int defined when the spacing is tiny.
  const float whole = std::trunc(h / spacing);
  int n = std::isfinite(whole) && whole < 1.0e6f ? static_cast<int>(whole) : 0;
  if (std::fabs(static_cast<float>(n) * spacing - h) > 0.1f) ++n;
  P q{x1, y1};
  for (int k = 1; k <= n; ++k) {
    // Places are taken as fractions of the whole line, so the last circle falls on the end point
    // and rounding does not build up. With n at 0 the loop is skipped and the start is returned.
    const float f = static_cast<float>(k) / static_cast<float>(n);
    const P c{x1 + f * (x2 - x1), y1 + f * (y2 - y1)};
    circle(c.x, c.y, count);
    if (k == 1) q = c;
  }
  return q;
}

}  // namespace

DraftOutline draft_outline() {
  const Vesrel& r = vesrel;
  DraftOutline o;
  // The leg is leg_thickness_top thick where its fillet starts (the haunch
  // is within it, thinning the leg below to its top less the haunch), as the
  // unit's outline and data sheet have it: the width at the fillets and
  // two such legs make the overall width.
  const float Wt = 2.0f * r.leg_thickness_top + K * r.width;
  // The height is the clear height under the slab: 2 m with a 200 mm slab gives 2200 mm overall.
  const float Ht = K * r.height + r.top_slab_thickness;
  const float hl = K * r.height - r.fillet_height - r.haunch_height;
  o.overall_width = Wt;
  o.overall_height = Ht;
  auto& x = o.x;
  auto& y = o.y;
  // The points run from the outer foot of the left leg up, across the top, down the right leg and
  // back along the inner faces. Several are built from earlier ones, so the order of these lines
  // matters. With a 200 mm leg top and 3 m width, the overall width is 3400, x[6] is 3200 and x[9]
  // is 200.
  x[0] = 0, y[0] = 0;
  x[1] = 0, y[1] = Ht;
  x[2] = Wt, y[2] = Ht;
  x[3] = Wt, y[3] = 0;
  x[4] = Wt - r.leg_thickness_bottom, y[4] = 0;
  x[5] = Wt - r.leg_thickness_top + r.haunch_width, y[5] = hl;
  x[6] = x[5] - r.haunch_width, y[6] = hl + r.haunch_height;
  x[7] = x[6] - r.fillet_width, y[7] = K * r.height;
  x[8] = x[6] - K * r.width + r.fillet_width, y[8] = K * r.height;
  x[9] = x[6] - K * r.width, y[9] = y[6];
  x[10] = x[9] - r.haunch_width, y[10] = hl;
  x[11] = r.leg_thickness_bottom, y[11] = 0;
  // Repeats the first point so that drawing through all 13 closes the outline.
  x[12] = 0, y[12] = 0;
  for (int k = 0; k < 13; ++k) {
    // The margin is added last, as the lines above measure from a corner at 0. Whoever uses these
    // points with a plain height must add 500 to it too.
    x[static_cast<std::size_t>(k)] += 500.0f;
    y[static_cast<std::size_t>(k)] += 500.0f;
  }
  return o;
}

void draftingmodule() {
  if (vesint.unit() != UnitType::crown) {
    errormessage("Drafting Error", "Drafting not currently available for this unit type");
    return;
  }
  int type = vesint.unit_type;
  setnum(type);
  setcam(type);
  displaydrafting(0);
  Ftext<45> prompt[3] = {Ftext<45>("Print current diagram"), Ftext<45>("Close"), Ftext<45>()};
  Ftext<45> value[3];
  Ftext<45> kind[3] = {Ftext<45>(), Ftext<45>(row_type::small_button), Ftext<45>()};
  // At the right edge below the sheet's head (its four lines reach 7.3 of
  // the page's 8.5 units), where the unit's drawing leaves the page empty.
  constexpr float kBelowTheHead = (8.5f - 7.0f) / 8.5f;
  if (qvpgetinpr(prompt, value, 3, kind, 140, "Select an option for the drafting module", -1, true, kBelowTheHead) == 1)
    displaydrafting(1);
  // Reached whether or not the sheet was printed, so the main screen replaces it in both cases.
  drawveskaro();
}

void displaydrafting(int print) {
  if (print == 0) {
    startdrawing();
    draftcrown(kSize);
    draftdata();
    enddrawing();
    return;
  }
  int ok = 0;
  print_result(1, ok);
  // Nothing is drawn or ended unless the print was accepted with 1.
  if (ok != 1) return;
  draftcrown(kSize);
  draftdata();
  cancelallin();
  endprinting();
}

void draftcrown(float size) {
  const DraftOutline o = draft_outline();
  const float m = std::max(o.overall_width, o.overall_height);
  // Written as a negated test so that a NaN is turned away as well as 0, before the division
  // below.
  if (!(m > 0.0f) || !std::isfinite(m)) return;  // a unit of no extent
  // The larger side fills the given size: at 5.6, a unit of 3400 by 2200 mm is drawn 5.6 wide and
  // about 3.62 high.
  const float s = size / m;
  const auto& x = o.x;
  const auto& y = o.y;
  const int pen = lstpos.outline_pen();
  set_newpen(pen);
  for (int k = 0; k < 13; ++k)
    draw_plot(s * x[static_cast<std::size_t>(k)] + 0.1f, s * y[static_cast<std::size_t>(k)] + 0.1f, k == 0 ? 3 : 2);
  const Vesrel& r = vesrel;
  const float Wt = o.overall_width, Ht = o.overall_height;
  // The soffit level with the 500 mm margin, to match the outline points. It splits the left side
  // into the clear height and the slab thickness.
  const float clear_top = K * r.height + 500.0f;
  // The number shown is passed apart from the end points, so a change to the points must be
  // matched in the length. Thicknesses use the form with outside arrows, as the gap between their
  // ends is short.
  horizdimenc(x[11], y[11], x[4], y[4], s, 0.0f, -0.15f, Wt - 2.0f * r.leg_thickness_bottom, pen);
  horizdimenc(x[0], y[0], x[3], y[3], s, 0.0f, -0.4f, Wt, pen);
  horizdimene(x[6], y[6], x[2], y[6], s, 0.0f, -0.15f, r.leg_thickness_top, pen);
  horizdimene(x[4], y[4], x[3], y[3], s, 0.0f, -0.15f, r.leg_thickness_bottom, pen);
  vertidimenc(x[0], y[0], x[1], y[1], s, -0.4f, 0.0f, Ht, pen);
  vertidimenc(x[0], y[0], x[0], clear_top, s, -0.15f, 0.0f, K * r.height, pen);
  vertidimene(x[0], clear_top, x[1], y[1], s, -0.15f, 0.0f, r.top_slab_thickness, pen);
  // The cut-off is held as a fraction of the overall width: 0.25 of 3400 gives 850 mm.
  draftreo(x, y, vesint.bar_cutoff * Wt, s, vesint.distribution_bar_spacing);
}

void draftdata() {
  const Zelkgenstr& g = zelkgenstr;
  placetext(g.run_date().view(), 0.1f, 0);
  // A text of the head ends before the next on its line (a long title
  // ran under it); one at the page's edge is left to it.
  placetext(g.project_title().view(), 5.1f, 0);
  placetext_before(g.job_title().view(), 0.1f, 1, 5.1f);
  placetext(shown_job_path(g.job_path.view()).substr(0, 80), 5.1f, 1);
  auto whole = [](float v) { return static_cast<int>(nint(v)); };
  placint("Fillet Height (mm) = ", whole(vesrel.fillet_height), 0.0f, 3);
  placint("Fillet Width (mm) = ", whole(vesrel.fillet_width), 0.0f, 4);
  placint("Length of Unit (mm) = ", whole(K * vesrel.unit_length), 2.0f, 3);
  placint("Cover (mm) = ", whole(vesint.cover), 2.0f, 4);
  placint("Concrete (MPa) = ", whole(vesint.concrete_grade), 4.0f, 3);
  placetext("Steel area shown in brackets", 4.0f, 4);
}

void horizdimene(float x1, float y1, float x2, float y2, float s, float xo, float yo, float length, int pen) {
  if (length == 0.0f) return;
  // Only the x of the second point is used below; the line stays level at the height of the first.
  const P a = page(x1, y1, s, xo, yo), b = page(x2, y2, s, xo, yo);
  line({a.x - 0.3f, a.y}, a);
  line({b.x + 0.3f, a.y}, {b.x, a.y});
  horizarrowe(a.x, a.y, -1.0f, 1);
  horizarrowe(b.x, a.y, 1.0f, 1);
  number(length, {b.x + 0.3f, a.y + 0.1f}, 0.0f, pen);
}

void horizdimenc(float x1, float y1, float x2, float y2, float s, float xo, float yo, float length, int pen) {
  if (length == 0.0f) return;
  const P a = page(x1, y1, s, xo, yo), b = page(x2, y2, s, xo, yo);
  line(a, b);
  horizarrowe(a.x, a.y, 1.0f, 1);
  horizarrowe(b.x, b.y, -1.0f, 1);
  number(length, {(a.x + b.x) / 2.0f - 0.15f, (a.y + b.y) / 2.0f + 0.1f}, 0.0f, pen);
}

void vertidimene(float x1, float y1, float x2, float y2, float s, float xo, float yo, float length, int pen) {
  if (length == 0.0f) return;
  // The first point must be the lower one, as the tails run down from it and up from the second.
  const P a = page(x1, y1, s, xo, yo), b = page(x2, y2, s, xo, yo);
  line({a.x, a.y - 0.3f}, a);
  line({a.x, b.y}, {a.x, b.y + 0.3f});
  vertiarrowe(a.x, a.y, -1.0f, 1);
  vertiarrowe(b.x, b.y, 1.0f, 1);
  number(length, {(a.x + b.x) / 2.0f - 0.07f, b.y + 0.3f}, 90.0f, pen);
}

void vertidimenc(float x1, float y1, float x2, float y2, float s, float xo, float yo, float length, int pen) {
  if (length == 0.0f) return;
  const P a = page(x1, y1, s, xo, yo), b = page(x2, y2, s, xo, yo);
  line(a, b);
  vertiarrowe(a.x, a.y, 1.0f, 1);
  vertiarrowe(b.x, b.y, -1.0f, 1);
  // Turned text runs upwards from its start, so it begins 0.2 below the middle to sit about
  // centred.
  number(length, {(a.x + b.x) / 2.0f - 0.07f, (a.y + b.y) / 2.0f - 0.2f}, 90.0f, pen);
}

// The shared arrow routine takes the length and half the width; the last argument turns the head
// upright.
void horizarrowe(float x, float y, float dir, int tick) { arrow_head(x, y, dir, tick, 0.1f, 0.025f, false); }

void vertiarrowe(float x, float y, float dir, int tick) { arrow_head(x, y, dir, tick, 0.1f, 0.025f, true); }

void draftreo(const std::array<float, 13>& X, const std::array<float, 13>& Y, float cut, float s, float spacing) {
  const Vesrel& r = vesrel;
  const float cover = vesint.cover, min_lap = vesint.min_lap_length;
  std::array<float, 13> x{}, y{};
  for (std::size_t k = 0; k < 13; ++k) {
    x[k] = s * X[k] + 0.1f;
    y[k] = s * Y[k] + 0.1f;
  }
  const float c = s * cover, L = s * cut, lap = s * min_lap, Sp = s * spacing;
  // The rise from the foot of the haunch to two covers below the top of the slab, where the inner
  // leg bars end.
  const float D = s * (r.haunch_height + r.fillet_height + r.top_slab_thickness - 2.0f * cover);
  // The slope of the left inner leg face (none for a leg of no height).
  const float m = y[10] != y[11] ? (x[10] - x[11]) / (y[10] - y[11]) : 0.0f;
  // E and F take the fillet bar past the fillet to two covers from the outer leg face and from the
  // slab top. With a 200 mm leg and slab and 40 mm cover, E is 120 mm and F is 80 mm, both before
  // scaling.
  const float E = s * (r.leg_thickness_top - 2.0f * cover);
  const float F = s * (r.top_slab_thickness - 3.0f * cover);
  const float T = s * 200.0f;
  const int pen = lstpos.outline_pen();
  set_newpen(pen);

  // The outer bars (C3) with the cut-off and the lap above the top face,
  // the middle top bar (C6), the slab soffit bar (C5), the inner leg bars
  // (C1).
  draw_plot(x[0] + c, y[0] + c, 3);
  draw_plot(x[0] + c, y[1] - c, 2);
  draw_plot(x[0] + c + L, y[1] - c, 2);
  horizdimenc(X[0], Y[1], X[0] + cover + cut, Y[1], s, 0.0f, 0.3f, cut + cover, pen);
  // A lap under 300 mm is too short on the page for inside arrows and its number.
  if (min_lap >= 300.0f) {
    horizdimenc(X[0] + cover + cut - min_lap, Y[1], X[0] + cover + cut, Y[1], s, 0.0f, 0.1f, min_lap, pen);
  } else {
    horizdimene(X[0] + cover + cut - min_lap, Y[1], X[0] + cover + cut, Y[1], s, 0.0f, 0.1f, min_lap, pen);
  }
  draw_plot(x[3] - c, y[0] + c, 3);
  draw_plot(x[3] - c, y[1] - c, 2);
  draw_plot(x[3] - c - L, y[1] - c, 2);
  // The middle bar lies three covers down and reaches back past each cut-off by the lap, so it
  // overlaps both outer bars.
  line({x[0] + c + L - lap, y[1] - 3.0f * c}, {x[3] - c - L + lap, y[1] - 3.0f * c});
  line({x[0] + 2.0f * c, y[8] + c}, {x[2] - 2.0f * c, y[8] + c});
  line({x[11] - c, y[11] + c}, {x[10] - c + D * m, y[10] + D});
  line({x[4] + c, y[4] + c}, {x[5] + c - D * m, y[5] + D});

  int bars = 0;
  P q{};
  // Both sizes must be non-zero, since the slope rr is divided by the width and then divides F.
  // The bar is parallel to the fillet, one cover above it.
  if (r.fillet_height != 0.0f && r.fillet_width != 0.0f) {
    const float rr = r.fillet_height / r.fillet_width;
    // The fillet bars (C4), each with its 200 mm end legs.
    draw_plot(x[9] - E, y[9] + c - E * rr - T, 3);
    draw_plot(x[9] - E, y[9] + c - E * rr, 2);
    draw_plot(x[8] + F / rr, y[8] + F + c, 2);
    draw_plot(x[8] + F / rr + T, y[8] + F + c, 2);
    draw_plot(x[6] + E, y[6] + c - E * rr - T, 3);
    draw_plot(x[6] + E, y[6] + c - E * rr, 2);
    draw_plot(x[7] - F / rr, y[7] + F + c, 2);
    draw_plot(x[7] - F / rr - T, y[7] + F + c, 2);
    distribbar(x[0] + 1.5f * c, y[0] + c, x[0] + 1.5f * c, y[9] + c - E * rr - T, Sp, bars);
    distribbar1(x[9] - E + 0.5f * c, y[9] - E * rr, Sp, bars);
    distribbar1(x[0] + 1.5f * c, y[8], Sp, bars);
    // Keeps the second circle up the right leg, so that the C2 label and its spacing marker can
    // point there.
    distribbar2(x[3] - 1.5f * c, y[0] + c, x[3] - 1.5f * c, y[6] + c - E * rr - T, Sp, bars, q.x, q.y);
    distribbar1(x[6] + E - 0.5f * c, y[6] - E * rr, Sp, bars);
    distribbar1(x[3] - 1.5f * c, y[8], Sp, bars);
    distribbar(x[11] - 1.5f * c, y[11] + c, x[9] - 1.5f * c - s * r.haunch_width, y[9] - 0.5f * c, Sp, bars);
    distribbar(x[4] + 1.5f * c, y[4] + c, x[6] + 1.5f * c + s * r.haunch_width, y[6] - 0.5f * c, Sp, bars);
  } else {
    distribbar(x[0] + 1.5f * c, y[0] + c, x[0] + 1.5f * c, y[9], Sp, bars);
    distribbar2(x[3] - 1.5f * c, y[0] + c, x[3] - 1.5f * c, y[9], Sp, bars, q.x, q.y);
    distribbar(x[11] - c, y[11] + c, x[9] - c + D * m, y[9] + D, Sp, bars);
    distribbar(x[4] + c, y[4] + c, x[6] + c - D * m, y[6] + D, Sp, bars);
  }
  distribbar(x[0] + 1.5f * c, y[1] - 1.5f * c, x[1] + c + L, y[1] - 1.5f * c, Sp, bars);
  distribbar(x[3] - 1.5f * c, y[1] - 1.5f * c, x[2] - c - L, y[1] - 1.5f * c, Sp, bars);
  // Starts and stops one spacing inside the cut-offs, because the rows above already have circles
  // up to them.
  distribbar(x[0] + c + L + Sp, y[1] - 3.0f * c, x[3] - c - L - Sp, y[1] - 3.0f * c, Sp, bars);
  distribbar(x[8] - 2.0f * c, y[8] + 1.5f * c, x[7] + 2.0f * c, y[8] + 1.5f * c, Sp, bars);

  // The count is complete only here; a distribution bar drawn after this call would be missing
  // from the label.
  horizlabelright(q.x + 1.5f * c, q.y, setdislabel(bars), 28, pen, 1);
  horizlabelright(q.x + 0.5f * c, (y[2] + y[3]) / 2.0f, setupc3(), 28, pen, 0);
  horizlabelright((x[11] + x[9]) / 2.0f - c, (y[11] + y[9]) / 2.0f, setupc1(), 28, pen, 0);
  vertilabelright((x[9] + x[8]) / 2.0f - c, (y[9] + y[8]) / 2.0f, setupc4(), 28, pen, -1.0f);
  vertilabelright((x[7] + x[8]) / 2.0f - Sp / 3.0f, (y[7] + y[8]) / 2.0f + c, setupc5(), 28, pen, -1.0f);
  vertilabelright((x[7] + x[8]) / 2.0f - Sp / 3.0f, y[1] - 3.0f * c, setupc6(), 28, pen, 1.0f);
}

void distribbar(float x1, float y1, float x2, float y2, float spacing, int& count) {
  spaced_circles(x1, y1, x2, y2, spacing, count);
}

void distribbar2(float x1, float y1, float x2, float y2, float spacing, int& count, float& qx, float& qy) {
  const P q = spaced_circles(x1, y1, x2, y2, spacing, count);
  qx = q.x;
  qy = q.y;
}

// The spacing is unused: this form draws a single bar at a bend or corner.
void distribbar1(float x, float y, float, int& count) { circle(x, y, count); }

void horizlabelright(float x, float y, const std::string& text, int n, int pen, int marker) {
  line({x, y}, {x + 0.3f, y});
  horizarrowe(x, y, 1.0f, 0);
  plottext(text, n, x + 0.3f, y + 0.1f, 0.0f, 9, pen);
  if (marker == 1) {
    vertiarrowe(x + 0.25f, y - 0.2f, 1.0f, 0);
    vertiarrowe(x + 0.25f, y + 0.2f, -1.0f, 0);
    // Joins the bases of the two heads, whose tips are 0.2 away and which are 0.1 long.
    line({x + 0.25f, y - 0.1f}, {x + 0.25f, y + 0.1f});
  }
}

void vertilabelright(float x, float y, const std::string& text, int n, int pen, float dir) {
  draw_plot(x, y, 3);
  draw_plot(x, y + 0.5f * dir, 2);
  draw_plot(x + 0.2f, y + 0.5f * dir, 2);
  vertiarrowe(x, y, dir, 0);
  plottext(text, n, x + 0.2f, y + 0.5f * dir + 0.1f, 0.0f, 9, pen);
}

std::string setdislabel(int count) {
  std::string t = label_text("C2", 'S');
  put_count(t, count);
  put_diameter(t, vesint.distribution_bar_diameter);
  expandsteel(t, count, vesint.distribution_bar_diameter);
  return finished(t);
}

std::string setupc1() {
  const auto& se = vesnum.side_end;
  // Face 2 over both legs: from the first node to the top of the left leg, and from the end of the
  // slab to the last node.
  return group_label("C1", 'S', 2, {{1, se(2)}, {se(3), se(4)}});
}

std::string setupc3() {
  int lo = 0, hi = 0;
  getmiddle(lo, hi);
  // The outer face outside the middle stretch that setupc6 covers; both take their bounds from
  // getmiddle, so the two labels meet at the same nodes.
  return group_label("C3", 'L', 1, {{1, lo}, {hi, vesnum.side_end(4)}});
}

std::string setupc4() {
  std::string t = label_text("C4", 'Z');
  if (vesint.fillet_bar_spacing != 0.0f) {
    // Bars along the unit's length: 2.4 m at 200 mm gives 12. With no spacing, the count and area
    // keep their placeholders while the diameter is still written.
    const long count = nint(K * vesrel.unit_length / vesint.fillet_bar_spacing);
    put_count(t, count);
    expandsteel(t, static_cast<int>(count), vesint.fillet_bar_diameter);
  }
  put_diameter(t, vesint.fillet_bar_diameter);
  return finished(t);
}

std::string setupc5() {
  const auto& se = vesnum.side_end;
  return group_label("C5", 'S', 2, {{se(2), se(3)}});
}

std::string setupc6() {
  int lo = 0, hi = 0;
  getmiddle(lo, hi);
  return group_label("C6", 'S', 1, {{lo, hi}});
}

void searchbar(int first, int last, int face, int& count, float& diameter, float& area) {
  // The range is held to 1 to 200 whatever the caller passes; an empty range leaves the results as
  // they were.
  for (int i = std::max(first, 1); i <= std::min(last, 200); ++i) {
    if (vesint.design_section(i) != 1) continue;
    const float d = vesint.bar_diameter(face, i);
    const int k = vesint.bar_count(face, i);
    const float a = static_cast<float>(k) * 3.14159f * d * d * 0.25f;
    // Compares area, not bar count: 10 bars of 16 mm (2011) win over 5 of 20 mm (1571). The strict
    // test keeps the first of equal ones.
    if (a > area) {
      count = k;
      diameter = d;
      area = a;
    }
  }
}

void getmiddle(int& lo, int& hi) {
  const auto& se = vesnum.side_end;
  const float xl = qvdatas.node_xy(1, std::clamp(se(2), 1, max_points));
  const float xr = qvdatas.node_xy(1, std::clamp(se(3), 1, max_points));
  const float lap = 0.001f * vesint.min_lap_length;
  // Node places are in metres, hence the lap times 0.001. A slab from 0 to 3 with a 400 mm lap
  // gives 0.6 and 2.4; with nodes each 0.5, lo is the node at 0.5 and hi the one at 2.5.
  const float a = xl + (xr - xl) / 3.0f - lap, b = xl + 2.0f * (xr - xl) / 3.0f + lap;
  lo = 0;
  hi = 0;
  bool lo_set = false, hi_set = false;
  for (int k = 1; k <= std::min(se(4), max_points); ++k) {
    const float xk = qvdatas.node_xy(1, k);
    // A flag ends the search, as lo is 0 when node 1 already lies beyond the bound and cannot
    // itself show that it was set.
    if (!lo_set && xk > a) lo = k - 1, lo_set = true;
    if (!hi_set && xk > b) hi = k, hi_set = true;
  }
  // A lap so long that no node lies beyond the widened third (or the
  // first node already does): the outer bars' label takes the legs, the
  // middle bar's the slab.
  if (lo < 1) lo = se(2);
  if (hi < 1) hi = se(3);
}

void expandsteel(std::string& text, int count, float diameter) {
  // For example, 12 bars of 16 mm give 2412.7, written as 2413 right-aligned in its six places.
  const float area = static_cast<float>(count) * 3.14159f * diameter * diameter * 0.25f;
  text.replace(21, 6, fio::i(nint(area), 6));
}

}  // namespace vk::pictures
