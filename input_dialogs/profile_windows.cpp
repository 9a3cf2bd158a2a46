/*
 * Runs the earth and traffic pressure windows and the lane load panel. Both pressure windows share
 * run_window, which loops until OK or closing: the fill callback lists the profiles and evaluates
 * them into the job's columns, the captions go to cadprs, multiprofile draws the picture, and the
 * pressed row decides what follows. Each pass starts from blank rows, so only the working depth
 * and the selected run depth carry over. The job's profile columns keep the last evaluation.
 */
#include "input_dialogs/profile_windows.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "base/fortran.hpp"
#include "input_dialogs/cycle.hpp"
#include "input_dialogs/profile_display.hpp"
#include "input_dialogs/sections.hpp"
#include "dialogs/panels.hpp"
#include "dialogs/tables.hpp"
#include "job/fill_depths.hpp"
#include "job/session.hpp"
#include "model/leg_profiles.hpp"
#include "model/loading_order.hpp"
#include "platform/ui_port.hpp"
#include "records/job.hpp"
#include "shell/wait.hpp"

namespace vk {

namespace {

// Row 1 redraws, the profiles start at row 2, and up to ten run depths follow the heading in rows
// 14 to 23. The longest list, traffic with four layers, has ten profiles in rows 2 to 11, which
// stays above the heading and just meets the limit of multiprofile.
constexpr int kRows = 30, kRedraw = 1, kMultiHeading = 13, kOk = 28, kHelp = 29;

// A window's own row table and the fill depth of each profile row: the
// depth of row o at entry o - 1.
struct WindowRows {
  std::array<Ftext<45>, kRows> prompt, answer, type;
  std::array<float, kRows> depth{};
  // The job's profile column of each profile row, by row.
  std::array<int, kRows + 1> column{};
  int profiles = 0;

  Ftext<45>& p(int r) { return prompt[static_cast<std::size_t>(r - 1)]; }
  Ftext<45>& a(int r) { return answer[static_cast<std::size_t>(r - 1)]; }
  Ftext<45>& t(int r) { return type[static_cast<std::size_t>(r - 1)]; }

  // A profile button: its text, the depth and the column it shows.
  void button(int r, const std::string& text, float d, int col) {
    p(r) = text;
    a(r) = "5";
    t(r) = row_type::margin_button;
    // Row r shows profile r - 1, so the first button, in row 2, puts its depth at entry 0, where
    // the value panels look for k = 1.
    depth[static_cast<std::size_t>(r - 2)] = d;
    column[static_cast<std::size_t>(r)] = col;
    profiles = std::max(profiles, r - 1);
  }
};

// text with the value written as F5.1 from column `at` on.
std::string with_depth(std::string text, int at, float d) {
  // The template must hold five characters for the number at that column: "T44 (fill=xxx.xm)" with
  // at = 11 and depth 12.5 becomes "T44 (fill= 12.5m)".
  text.replace(static_cast<std::size_t>(at - 1), 5, fio::f(d, 5, 1));
  return text;
}

// "Cons. layer table  L (xxx.xm)": L in column 20, its fill in 23 to 27.
std::string layer_text(int L, float d) {
  std::string text = with_depth("Cons. layer table  1 (xxx.xm)", 23, d);
  text.replace(19, 1, fio::i(L, 1));
  return text;
}

// The depths of a multiple-fill run, when it has more than one.
std::vector<float> run_depths() {
  std::array<float, 10> list{};
  int count = 0;
  fillowset(list, count);
  // An empty result stands for a single depth throughout run_window; a list of one counts as that
  // too.
  if (count < 2) return {};
  return {list.begin(), list.begin() + count};
}

// One window: the rows of its profiles (filled and evaluated at the
// working depth by `fill`), the multi-fill choice, OK and Help; the
// drawing; the panel; the row's action.
struct ProfileWindow {
  std::string_view title;
  std::function<void(WindowRows&, float depth)> fill;
  std::function<Profile11(int column)> profile;
  std::function<void(int k, std::span<const float>, const Ftext<30>&, const Profile11&)> values;
};

void run_window(const ProfileWindow& w) {
  const std::vector<float> fills = run_depths();
  int selected = 1;
  float depth = fills.empty() ? vesrel.fill_depth : fills.front();
  for (;;) {
    WindowRows rows;  // blank
    w.fill(rows, depth);
    // Every pass, even after Help, has evaluated the columns again and marks the analysis.
    mustanal();
    if (!fills.empty()) {
      rows.p(kMultiHeading) = "Multi-fill selection";
      rows.t(kMultiHeading) = row_type::wide_group;
      for (std::size_t j = 0; j < fills.size(); ++j) {
        const int r = kMultiHeading + 1 + static_cast<int>(j);
        rows.p(r) = with_depth("For depth = xxx.x(m)", 13, fills[j]);
        rows.t(r) = row_type::wide_radio;
        if (static_cast<int>(j) + 1 == selected) rows.a(r) = "1";
      }
      rows.p(kRedraw) = "Redraw selected multi-fill";
      rows.a(kRedraw) = "15";
      rows.t(kRedraw) = row_type::margin_button;
    }
    rows.p(kOk) = "OK";
    rows.t(kOk) = row_type::small_button;
    rows.p(kHelp) = "Help";
    rows.t(kHelp) = row_type::small_button;

    // posttocadpr skips row 1, so profile 1 takes the caption of row 2. It must run before
    // multiprofile, which reads its captions from cadprs.
    posttocadpr(rows.prompt.data(), rows.profiles);
    std::vector<Profile11> shown;
    for (int o = 2; o <= rows.profiles + 1; ++o) shown.push_back(w.profile(rows.column[static_cast<std::size_t>(o)]));
    std::uint32_t window = 0;
    multiprofile(shown, rows.profiles, window);
    const std::string_view title = w.title.substr(0, std::min<std::size_t>(w.title.size(), 36));
    const int option = qvpgetinp(rows.prompt.data(), rows.answer.data(), kRows, rows.type.data(), 120, title,
                                 static_cast<int>(title.size()));
    if (window != 0) ui().close_window(window);

    // Any number above the Help row leaves just as OK does; nothing is put back.
    if (option == kOk || option > kHelp) return;
    if (option == kHelp) {
      horizhelp();
    } else if (option == kRedraw) {
      // The radio rows count only here: a mark changed before another button is pressed is lost,
      // since the next pass marks the rows from selected again.
      for (std::size_t j = 0; j < fills.size(); ++j)
        if (rows.a(kMultiHeading + 1 + static_cast<int>(j)) == "1") selected = static_cast<int>(j) + 1;
      if (!fills.empty()) depth = fills[static_cast<std::size_t>(selected - 1)];
    } else if (option >= 2 && option <= rows.profiles + 1) {
      const int col = rows.column[static_cast<std::size_t>(option)];
      w.values(option - 1, rows.depth, Ftext<30>(rows.p(option).sub(1, 30)), w.profile(col));
    }
  }
}

// The construction layers: their count (none when n + 1 is 0 or less, at
// most `most`) and the thickness of one layer at the working depth.
int layer_rows(int most) { return std::clamp(vesint.construction_layers + 1, 0, most); }
// With four layers on 2.0 m one layer is 0.5 m, and the layer rows, one more than the layers, have
// fills 0, 0.5, 1.0, 1.5 and 2.0; a limit of 4 rows stops at 1.5. A count of 0 divides by 1.
float layer_thickness(float depth) {
  return depth / static_cast<float>(std::max(1, vesint.construction_layers));
}

// The auto parameter lets the earth and traffic tables differ in type; the result is a copy of the
// column's 11 levels.
Profile11 column_of(const auto& profiles, int col) {
  Profile11 p;
  for (int i = 1; i <= 11; ++i) p(i) = profiles(i, col);
  return p;
}

}  // namespace

void posttocadpr(const Ftext<45>* texts, int n) {
  // Entry 0 of texts is never read, so the array needs n + 1 entries; the last cadprs prompt is
  // left alone.
  for (int k = 1; k <= std::min(n, cadprs.prompt.count - 1); ++k) cadprs.prompt(k) = texts[k];
}

void vehiclelane() {
  InputCycle cycle({.title = "Vehicle + Lane combinations", .width = 160, .rows = 10});
  cycle.run(
      [](DialogRows& r) {
        r.real(1, "Lane load #1 (kN/m)", vesrel.lane_load(1));
        r.real(2, "lane load #2 (kN/m)", vesrel.lane_load(2));
        for (int k = 1; k <= 2; ++k) {
          r.text(2 + k, "Vehicle #" + std::to_string(k), row_type::wide_value_button);
          contract(r.answer(2 + k), vesstr.lane_vehicle_name(k));
        }
        r.text(5, "~", row_type::note);
        r.text(6, "Lane loads should be zero if code is AS1597", row_type::note);
        r.text(7, "Otherwise use 6. for M16 and 24. for S16", row_type::note);
        r.text(8, "~", row_type::note);
        r.text(9, "OK", row_type::small_button);
      },
      [](ReadBack& b, int) {
        b.real(1, vesrel.lane_load(1), "vesrel.lane_load(1)");
        b.real(2, vesrel.lane_load(2), "vesrel.lane_load(2)");
      });
  // Marked however the panel ended, even when both loads are unchanged.
  mustanal();
}

void selectearthprofile(std::string_view title) {
  run_window({title,
              [](WindowRows& rows, float depth) {
                rows.button(2, with_depth("In service table (fill = xxx.xm)", 26, depth), depth, 1);
                const float t = layer_thickness(depth);
                for (int L = 1; L <= layer_rows(6); ++L)
                  rows.button(2 + L, layer_text(L, static_cast<float>(L - 1) * t), static_cast<float>(L - 1) * t,
                              1 + L);
                // Here column and profile number are the same, since row 2 holds column 1 and row
                // 2 + L holds column 1 + L; the depth of profile i therefore belongs to column i.
                for (int i = 1; i <= rows.profiles; ++i)
                  globalearthval(vesint.earth_profile, 0, rows.depth[static_cast<std::size_t>(i - 1)], i);
              },
              [](int col) { return column_of(vesint.earth_profile, col); }, inputearthprofiles});
}

void selecttrafficprofile(std::string_view title) {
  run_window({title,
              [](WindowRows& rows, float depth) {
                // Rows and columns differ in order here: rows 2 to 7 show columns 1, 11, 12, 2, 3
                // and 4, and the layers from row 8 on show columns 5 to 8.
                rows.button(2, with_depth("T44 (fill=xxx.xm)", 11, depth), depth, 1);
                rows.button(3, with_depth("W80 (fill=xxx.xm)", 11, depth), depth, 11);
                rows.button(4, with_depth("A16 (fill=xxx.xm)", 11, depth), depth, 12);
                rows.button(5,
                            with_depth(vesint.rail_flag == 0 ? "UserV1 Tab.(fill = xxx.xm)" : "Rail table (fill = xxx.xm)",
                                       20, depth),
                            depth, 2);
                rows.button(6, with_depth("M1600 table   (fill = xxx.xm)", 23, depth), depth, 3);
                rows.button(7, with_depth("S1600 table   (fill = xxx.xm)", 23, depth), depth, 4);
                // Construction layers only under construction loading: the
                // construction vehicle is needed for nothing else.
                const int layers = construction_plan().on ? layer_rows(4) : 0;
                const float t = layer_thickness(depth);
                for (int L = 1; L <= layers; ++L)
                  rows.button(7 + L, layer_text(L, static_cast<float>(L - 1) * t), static_cast<float>(L - 1) * t,
                              4 + L);

                const int mode = vesint.ll_distribution == 1 ? 2 : 3;
                // Mode 3 alone shows the wait message; the loop below leaves by break, not return,
                // so that the message is taken down again.
                if (mode == 3) waitmessageon();
                // Columns 1 to 4, the layers, then W80 and A160; the first
                // missing vehicle ends the evaluation.
                std::vector<std::pair<int, float>> order = {{1, depth}, {2, depth}, {3, depth}, {4, depth}};
                for (int L = 1; L <= layers; ++L) order.push_back({4 + L, static_cast<float>(L - 1) * t});
                order.push_back({11, depth});
                order.push_back({12, depth});
                for (const auto& [col, d] : order) {
                  int status = 0;
                  globaltrafficval(vesint.traffic_profile, d, col, 0, mode, status);
                  // Columns later in the order are not evaluated on this pass: a stop at column 3
                  // leaves out 4, the layers, 11 and 12.
                  if (status != 0) break;
                }
                if (mode == 3) waitmessageoff();
              },
              [](int col) { return column_of(vesint.traffic_profile, col); }, inputtrafficprofiles});
}

}  // namespace vk
