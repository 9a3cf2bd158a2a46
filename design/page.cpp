/*
 * Forms the lines of text a printed design page carries: time stamps, the peak shears, deflections
 * and axial force of a result case, and a load combination written out as factors times case
 * names. Some functions only return or fill in text; the others place it on the page at given
 * positions, mostly through placetexty. Results come from the shared qvdatas and the unit type and
 * design standard from vesint, so both must be filled beforehand.
 */
#include "design/page.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/clock.hpp"
#include "base/fortran.hpp"
#include "base/text.hpp"
#include "design/report/header_texts.hpp"
#include "design/sections.hpp"
#include "records/job.hpp"
#include "records/lstpos.hpp"
#include "records/qvdatas.hpp"
#include "shell/services.hpp"

namespace vk {

void currenttime(Ftext<32>& text, int& length) {
  const ClockTime t = now_clock();
  text = Ftext<32>(date_dd_mon_yy(t) + " " + "    " + time_hh_mm_ss(t) + "  ");
  length = strip(text);
}

std::string head_time() {
  const ClockTime t = now_clock();
  return date_dd_mon_yy(t) + " " + time_hh_mm_ss(t);
}

namespace {

// The larger magnitude of the two shears stored for the node; the sign is lost.
float node_shear(int node, int k) {
  auto& q = qvdatas;
  return std::max(std::fabs(q.case_shear()(1, node, k)), std::fabs(q.case_shear()(2, node, k)));
}

// The largest shear over a range of nodes: only its design sections when it
// has any, else every node.
float range_shear(int first, int last, int k) {
  // Settled over the whole range before any shear is read: a single design section is enough to
  // leave out every other node, even one with more shear. An empty range gives 0.
  bool any = false;
  for (int i = first; i <= last; ++i) any = any || is_design_section(i);
  float v = 0.0f;
  for (int i = first; i <= last; ++i)
    if (i >= 1 && (!any || is_design_section(i))) v = std::max(v, node_shear(i, k));
  return v;
}

}  // namespace

void getshearvals(int k, float& leg, float& slab) {
  const auto& q = qvdatas;
  auto first = [&](int side) { return q.side_members(1, side); };
  auto last = [&](int side) { return q.side_members(2, side); };
  // The legs leave out the last entry of side 1 and the first of side 3, while the slab takes both
  // its ends: a side 1 running 1 to 4 is read at 1 to 3.
  leg = std::max(range_shear(first(1), last(1) - 1, k), range_shear(first(3) + 1, last(3), k));
  slab = range_shear(first(2), last(2), k);
  if (vesint.unit() == UnitType::box) {
    // Side 4 counts towards the slab figure at every node, with no preference for design sections
    // as in range_shear.
    for (int i = std::max(first(4), 1); i <= last(4); ++i) slab = std::max(slab, node_shear(i, k));
  }
}

void placesummary(const Ftext<30>& title, int k, float y, const Ftext<40>& caption, int shear_flag) {
  auto& q = qvdatas;
  if (shear_flag == 1) {
    float leg = 0, slab = 0;
    getshearvals(k, leg, slab);
    const std::string s = "Maximum leg shear = " + fio::f(leg, 7, 1) + "(kN)       Maximum slab shear = " +
                          fio::f(slab, 7, 1) + "(kN)";
    // Shares the caption's height, further across.
    placetexty(s, 3.5f, y - 0.3f);
  }
  const std::string s = std::string(title.view()) + "    Horizontal deflection = " + fio::f(q.case_hdefl(k), 5, 1) +
                        "(mm)   Vertical deflection = " + fio::f(q.case_vdefl(k), 5, 1) +
                        "(mm)  Axial force = " + fio::f(q.case_axial_max(k), 6, 1) + " (kN)";
  placetexty(s, 0.1f, y);
  placetexty(caption.view(), 0.1f, y - 0.3f);
}

void putultser() {
  twotexth("Analysis type :", analysis_type_header(), 8.0f, 2, lstpos.highlight_pen());
}

std::string combination_case_name(int i, int vehicle_flag) {
  // Indexed by case number from 1, slot 0 being filler. Cases 3 and 4 are named below from the
  // job's settings; 14 to 16 give only blanks.
  static const char* const names[26] = {"",      "DL",    "FILL",  "",      "",      "W80",    "LLS",
                                        "UserV", "CONST", "COMP",  "TRANS", "TESTLDS", "M1600", "S1600",
                                        "",      "",      "",      "HEP-L", "HEP-R", "LLS-L",  "LLS-R",
                                        "UserH", "UserV2", "UserV3", "TableG4", "A160"};
  std::string s;
  if (i == 3) {
    s = vesint.design_standard == 1 ? "HEP" : "EP1957";
  } else if (i == 4) {
    s = vehicle_flag == 1 ? "Vehicle" : "T44";
  } else if (i >= 1 && i <= 25) {
    s = names[i];
  }
  return padded(s, 7);
}

std::string combination_line(const int* flags, const float* factors, int vehicle_flag, int n) {
  std::string line;
  bool first = true;
  for (int i = 1; i <= n; ++i) {
    if (flags[i - 1] != 1) continue;
    const std::string entry = factor_text(factors[i - 1]) + "*" + combination_case_name(i, vehicle_flag) + " ";
    // Trimming takes off the last name's padding before the plus: factors 1.25 and 1.5 on cases 1
    // and 2 give "1.25*DL+1.5*FILL".
    line = first ? entry : trimmed(line) + "+" + entry;
    first = false;
    if (line.size() > 144) line.resize(144);
  }
  return trimmed(line);
}

std::string factor_text(float factor) {
  std::string t;
  // Takes the fewest decimals that read back as the factor: 1.25 fails at one and stops at two. A
  // factor that never does, such as 1/3, keeps three, "0.333".
  for (int d = 1; d <= 3; ++d) {
    t = trimmed(fio::f(factor, 12, d));
    const auto back = fio::parse_real(t);
    if (back && std::fabs(*back - factor) <= 5e-6 * std::max(1.0f, std::fabs(factor))) break;
  }
  return t;
}

void placecombinrep(const int* flags, const float* factors, int vehicle_flag, int n, const Ftext<180>& caption,
                    int mode, float drop) {
  bool any = false;
  for (int i = 1; i <= n; ++i) any = any || flags[i - 1] == 1;
  // Mode 3 holds back the combination only; the caption is still placed.
  if (any && mode != 3) placetexty(combination_line(flags, factors, vehicle_flag, n), 0.1f, 7.6f - drop);
  if (!caption.is_blank()) placetexty(caption.trimmed(), 0.1f, 7.3f - drop);
}

std::string section_cell(int node) { return "  " + fio::i(node, 4) + " "; }

std::string squeezed(std::string_view s) {
  std::string out;
  for (char c : s) {
    // Drops leading blanks and all but the first of a run; the one that may remain at the end goes
    // with rtrim.
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  return std::string(rtrim(out));
}

}  // namespace vk
