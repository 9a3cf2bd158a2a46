// The shipped starting job of each project type (highway and railway) run
// through the whole analysis road with the program's own steps: the work
// file read, the frame model built, the deck written, the engine run in
// process and its listing read back into the local load cases.
//
// Both starting jobs are one crown unit on two pinned feet.  The checks do
// not compare with numbers this program printed before: the loads are
// taken from the deck the engine was given, scaled by the job's fill
// depth, densities and earth-pressure values worked by hand, and every
// moment, shear and axial force of a superposed case must then satisfy
// statics of the free body from the left foot up to that point, with the
// vertical reactions (statically determinate for two pins) worked out from
// the loads alone.  The one indeterminate value, the horizontal reaction at
// the left foot, is taken from the result itself.  report.csv is checked
// record by record against the cases held in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/fortran.hpp"
#include "job/files.hpp"
#include "job/workfile.hpp"
#include "model/setzelk.hpp"
#include "platform/host.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "records/veslop.hpp"
#include "results/report_csv.hpp"
#include "results/result_titles.hpp"
#include "results/road.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

auto& q = vk::qvdatas;

// A resultant force of a member load, in global axes, and where it acts.
struct Force {
  double x = 0, y = 0, fx = 0, fy = 0;
};
using Loads = std::vector<std::pair<int, Force>>;  // (member, force)

struct Member {
  int a = 0, b = 0;
  double area_a = 0, area_b = 0;
};

// What the engine was given: the frame, the four unit loadings (dead
// load, unit load on top, unit triangle and unit rectangle on the left leg)
// and the ten unit pressures on slices of the left leg (top first).
struct Deck {
  std::vector<std::array<double, 2>> node{{0, 0}};  // 1-based
  std::vector<Member> member{Member{}};             // 1-based
  std::map<int, Loads> loading;  // by position in the deck
  std::vector<Loads> slice;

  std::array<double, 2> axis(int j) const {  // unit vector from a to b
    const auto& p = node[static_cast<std::size_t>(member[static_cast<std::size_t>(j)].a)];
    const auto& r = node[static_cast<std::size_t>(member[static_cast<std::size_t>(j)].b)];
    const double dx = r[0] - p[0], dy = r[1] - p[1], l = std::hypot(dx, dy);
    return {dx / l, dy / l};
  }
  double length(int j) const {
    const auto& p = node[static_cast<std::size_t>(member[static_cast<std::size_t>(j)].a)];
    const auto& r = node[static_cast<std::size_t>(member[static_cast<std::size_t>(j)].b)];
    return std::hypot(r[0] - p[0], r[1] - p[1]);
  }
  int members() const { return static_cast<int>(member.size()) - 1; }
  double span() const { return node.back()[0] - node[1][0]; }
};

std::vector<std::string> tokens(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> t;
  for (std::string s; in >> s;) t.push_back(s);
  return t;
}

double real(const std::string& token) {
  const auto v = vk::fio::parse_real(token);
  if (!v) throw std::runtime_error("not a number in the deck: " + token);
  return *v;
}

Deck read_deck(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) {
    vk::fio::chomp_cr(l);
    // A card ending with a dash goes on in the next line.
    if (!lines.empty() && !lines.back().empty() && lines.back().back() == '-') {
      lines.back().pop_back();
      lines.back() += " " + l;
    } else {
      lines.push_back(l);
    }
  }
  Deck d;
  enum { none, nodes, members, loads } part = none;
  int loading = 0;
  bool global = false;
  Loads* into = nullptr;  // the loading whose cards are kept
  for (const std::string& l : lines) {
    const auto t = tokens(l);
    if (t.empty() || t[0] == "*") continue;
    if (l.find("NODE COORDINATES") != std::string::npos) {
      part = nodes;
    } else if (l.find("MEMBER INCIDENCE") != std::string::npos) {
      part = members;
    } else if (t[0] == "SUPPORTS") {
      part = none;
    } else if (t[0] == "LOADING") {
      part = loads;
      ++loading;
      into = nullptr;
      if (loading <= 4) {
        into = &d.loading[loading];
      } else if (l.find("Unit segment pressure") != std::string::npos) {
        d.slice.emplace_back();
        into = &d.slice.back();
      }
    } else if (t[0] == "MEMBER") {
      global = t.size() == 3 && t[2] == "GLOBAL";
    } else if (t[0] == "NUMBER") {
      continue;
    } else if (part == nodes && t.size() == 3) {
      d.node.push_back({real(t[1]), real(t[2])});
    } else if (part == members) {
      Member m;
      m.a = static_cast<int>(real(t[1]));
      m.b = static_cast<int>(real(t[2]));
      std::vector<double> ax;
      for (std::size_t i = 0; i + 1 < t.size(); ++i)
        if (t[i] == "AX") ax.push_back(real(t[i + 1]));
      if (ax.size() != 2) throw std::runtime_error("member card without two areas: " + l);
      m.area_a = ax[0];
      m.area_b = ax[1];
      d.member.push_back(m);
    } else if (part == loads && into != nullptr) {
      if (global && t.size() == 7 && t[1] == "TO" && t[5] == "BODYFORCE") {
        // Weight per volume on every member, global Y; the area varies
        // linearly along a tapered member.
        const double g = real(t[6]);
        for (int j = static_cast<int>(real(t[0])); j <= static_cast<int>(real(t[2])); ++j) {
          const Member& m = d.member[static_cast<std::size_t>(j)];
          const double l = d.length(j), s = l * (m.area_a + 2 * m.area_b) / (3 * (m.area_a + m.area_b));
          const auto u = d.axis(j);
          const auto& p = d.node[static_cast<std::size_t>(m.a)];
          into->push_back({j, {p[0] + s * u[0], p[1] + s * u[1], 0, g * l * 0.5 * (m.area_a + m.area_b)}});
        }
      } else if (!global && t.size() == 8 && t[3] == "TRAPE") {
        // Trapezoidal load in the member's own Y axis over [s1, s2].
        const int j = static_cast<int>(real(t[0]));
        const double w1 = real(t[4]), w2 = real(t[5]), s1 = real(t[6]), s2 = real(t[7]);
        if (w1 + w2 == 0.0) continue;
        const double f = 0.5 * (w1 + w2) * (s2 - s1);
        const double s = s1 + (s2 - s1) * (w1 + 2 * w2) / (3 * (w1 + w2));
        const auto u = d.axis(j);
        const auto& p = d.node[static_cast<std::size_t>(d.member[static_cast<std::size_t>(j)].a)];
        into->push_back({j, {p[0] + s * u[0], p[1] + s * u[1], -u[1] * f, u[0] * f}});
      } else {
        throw std::runtime_error("unexpected card in loading " + std::to_string(loading) + ": " + l);
      }
    }
  }
  return d;
}

Loads scaled(const Loads& l, double a) {
  Loads out;
  for (auto [j, f] : l) out.push_back({j, {f.x, f.y, a * f.fx, a * f.fy}});
  return out;
}

// The mirror image about the unit's centre line: member j of the left leg
// becomes member m + 1 - j of the right leg.
Loads mirrored(const Loads& l, const Deck& d) {
  Loads out;
  for (auto [j, f] : l) out.push_back({d.members() + 1 - j, {d.span() - f.x, f.y, -f.fx, f.fy}});
  return out;
}

Loads operator+(Loads a, const Loads& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Statics of local case k under the loads l, at every result point c (the
// nodes run along the frame from the left foot, member j from node j to
// node j + 1).  The free body is the left foot's reaction and the members
// 1 .. c-1 with their loads; the force it leaves on the cut gives the
// values the reader keeps at c: moment and shear from the top slab at the
// top corners, axial force from the legs, both ends alike elsewhere.
void expect_statics(const Deck& d, int k, const Loads& l, const char* what) {
  SCOPED_TRACE(std::string("case ") + std::to_string(k) + " (" + what + ")");
  const int n = static_cast<int>(d.node.size()) - 1;
  ASSERT_EQ(q.result_node_count, n);  // an open frame: no repeat point
  const double span = d.span();
  // Vertical reaction at the left foot from moments about the right foot.
  double about_right = 0;
  for (auto [j, f] : l) about_right += (f.x - span) * f.fy - f.y * f.fx;
  const double ry = about_right / span;
  double scale = 1.0;
  for (auto [j, f] : l) scale += std::abs(f.fx) + std::abs(f.fy);
  const double tol = 0.002 + 2e-4 * scale;

  for (int c = 1; c <= n; ++c) {
    SCOPED_TRACE("point " + std::to_string(c));
    // A single loading holds one value in both entries.
    EXPECT_EQ(q.case_moment()(1, c, k), q.case_moment()(2, c, k));
    EXPECT_EQ(q.case_shear()(1, c, k), q.case_shear()(2, c, k));
  }
  const double rx = q.case_shear()(1, 1, k);  // the indeterminate thrust
  EXPECT_NEAR(q.case_axial()(1, k), std::abs(ry), tol);
  EXPECT_NEAR(q.case_moment()(1, 1, k), 0.0, tol);  // a pin

  // Corners: where the frame turns.
  std::vector<int> corner;
  for (int c = 2; c < n; ++c) {
    const auto u = d.axis(c - 1), v = d.axis(c);
    if (std::abs(u[0] * v[1] - u[1] * v[0]) > 1e-6) corner.push_back(c);
  }
  ASSERT_EQ(corner.size(), 2u);
  for (int c = 2; c <= n; ++c) {
    SCOPED_TRACE("point " + std::to_string(c));
    const auto& p = d.node[static_cast<std::size_t>(c)];
    double sx = rx, sy = ry;
    double mom = (d.node[1][0] - p[0]) * ry - (d.node[1][1] - p[1]) * rx;
    for (auto [j, f] : l) {
      if (j >= c) continue;
      sx += f.fx;
      sy += f.fy;
      mom += (f.x - p[0]) * f.fy - (f.y - p[1]) * f.fx;
    }
    // Force and moment the rest of the frame puts on the body at the cut.
    const double ex = -sx, ey = -sy, em = -mom;
    const int shear_member = c == corner[0] ? c : c - 1;
    const int axial_member = c == corner[1] ? c : c - 1;
    const auto us = d.axis(shear_member), ua = d.axis(axial_member);
    EXPECT_NEAR(q.case_moment()(1, c, k), em, tol);
    EXPECT_NEAR(q.case_shear()(1, c, k), -us[1] * ex + us[0] * ey, tol);
    EXPECT_NEAR(q.case_axial()(c, k), std::abs(ua[0] * ex + ua[1] * ey), tol);
  }

  // The case maxima are those of its points.
  float am = 0, sm = 0, mm = 0;
  for (int c = 1; c <= n; ++c) {
    am = std::max(am, q.case_axial()(c, k));
    sm = std::max({sm, q.case_shear()(2, c, k), -q.case_shear()(1, c, k)});
    mm = std::max({mm, q.case_moment()(2, c, k), -q.case_moment()(1, c, k)});
  }
  EXPECT_EQ(q.case_axial_max(k), am);
  EXPECT_EQ(q.case_shear_max(k), sm);
  EXPECT_EQ(q.case_moment_max(k), mm);
}

// A symmetric case: the moment and axial force at point i equal those at
// its mirror point, the shear changes sign.  Only the dead load is exactly
// symmetric: every other deck load stops 1 mm short of its member's end,
// the same end on both legs and on both halves of the slab.
void expect_symmetric(int k) {
  SCOPED_TRACE("symmetry of case " + std::to_string(k));
  const int n = q.result_node_count;
  for (int i = 1; i <= n; ++i) {
    const int r = n + 1 - i;
    const double tol = 1e-3 + 1e-4 * std::abs(q.case_moment()(1, i, k));
    EXPECT_NEAR(q.case_moment()(1, i, k), q.case_moment()(1, r, k), tol) << "point " << i;
    EXPECT_NEAR(q.case_shear()(1, i, k), -q.case_shear()(1, r, k), 1e-3 + 1e-4 * std::abs(q.case_shear()(1, i, k)))
        << "point " << i;
    EXPECT_NEAR(q.case_axial()(i, k), q.case_axial()(r, k), 1e-3 + 1e-4 * q.case_axial()(i, k)) << "point " << i;
  }
}

std::vector<std::string> lines_of(std::istream& in) {
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// A summary record: the text, a value field of width w ending at the unit.
void expect_summary(const std::string& rec, const std::string& lead, int w, const std::string& unit, float value) {
  SCOPED_TRACE(rec);
  ASSERT_EQ(rec.size(), 2u + 34u + 1u);
  EXPECT_EQ(rec.substr(0, 2 + lead.size()), " \"" + lead);
  EXPECT_EQ(rec.substr(2 + 24 + static_cast<std::size_t>(w)), unit + "\"");
  std::string field = rec.substr(2 + 24, static_cast<std::size_t>(w));
  field.erase(0, field.find_first_not_of(' '));
  const auto v = vk::fio::parse_real(field);
  ASSERT_TRUE(v.has_value());
  EXPECT_NEAR(*v, value, 0.05 + 1e-6 * std::abs(value));
}

// A point record: "i,moment min,moment max,shear min,shear max", each the
// value held for case c at point i.
void expect_point(const std::string& rec, int i, int c) {
  SCOPED_TRACE(rec);
  ASSERT_EQ(rec.substr(0, 1), " ");
  std::vector<std::string> f;
  std::istringstream in(rec.substr(1));
  for (std::string s; std::getline(in, s, ',');) f.push_back(s);
  ASSERT_EQ(f.size(), 5u);
  EXPECT_EQ(vk::fio::parse_int(f[0]), i);
  const float want[4] = {q.case_moment()(1, i, c), q.case_moment()(2, i, c), q.case_shear()(1, i, c),
                         q.case_shear()(2, i, c)};
  for (int j = 0; j < 4; ++j) {
    const auto v = vk::fio::parse_real(f[static_cast<std::size_t>(j + 1)]);
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(static_cast<float>(*v), want[j]);
  }
}

struct Project {
  const char* type;
  const char* file;
};

// A start-in directory whose work file is a shipped starting job, as the
// new-job command makes it.
struct StartingJob {
  vk::test::TempDir dir;
  vk::test::ScriptedUi ui;
  explicit StartingJob(const char* file) {
    dir.install_data();
    dir.write("veskaro.dat", dir.read(file));
  }
  // The whole road with the program's own steps; every error box fails.
  bool road() {
    const bool ok = vk::analysis_road(vk::program_road_steps());
    for (const auto& e : ui.errors()) ADD_FAILURE() << e;
    return ok;
  }
};

// One run of a default job; values gets the cases of the permanent loads,
// for the comparison of the two project types.
void run_default_job(const Project& p, std::vector<float>& values) {
  StartingJob job(p.file);
  auto& ui = job.ui;
  ASSERT_TRUE(vk::baslod(0, 0)) << "the default job does not read";
  // The job the hand numbers below are worked for.
  const auto& I = vk::vesint;
  const auto& R = vk::vesrel;
  EXPECT_EQ(I.design_standard, 2);
  EXPECT_EQ(I.unit_type, 1);
  EXPECT_EQ(I.design_type, 1);
  EXPECT_EQ(vk::veslop.multifill_flag, 0);
  EXPECT_EQ(R.construction_layer_thickness(), 0.0f);

  ASSERT_TRUE(job.road()) << "the road stopped";
  const Deck d = read_deck(vk::kind_path("VESKTEMP.ZEL", vk::kind_work));
  EXPECT_EQ(d.members(), q.member_count);
  EXPECT_EQ(static_cast<int>(d.node.size()) - 1, q.node_count);

  // The superposition values, by hand from the job.
  const double H = R.fill_depth, gamma = R.fill_density, L = R.unit_length, h = R.height;
  const double hs = 0.0005 * R.top_slab_thickness;                    // half the top slab, m
  const double c0 = R.earth_pressure_coefficient * L * gamma;         // Ko L gamma
  const double p_top = c0 * (H + hs);                                 // at the top of the leg model
  const double p_tri = c0 * (H + 2 * hs + h) - p_top;                 // the rest, at its foot
  const double f = R.earth_pressure_factor(1);                        // share of the left leg
  const double impact = 1.0 + std::max(0.1, 0.4 - 0.15 * H);          // standard vehicles, AS 1597.2
  const double p_lls = c0 * R.basic_case_factor(3) * impact;          // live-load surcharge
  const Loads &dead = d.loading.at(1), &top = d.loading.at(2), &tri = d.loading.at(3), &rect = d.loading.at(4);
  const Loads left_ep = scaled(tri, p_tri) + scaled(rect, p_top);

  expect_statics(d, 1, dead, "dead load");
  expect_statics(d, 2, scaled(top, gamma * L * H), "fill");
  expect_statics(d, 3, mirrored(left_ep, d) + scaled(left_ep, f), "earth pressure on both legs");
  expect_statics(d, 6, mirrored(scaled(rect, p_lls), d) + scaled(rect, f * p_lls), "live-load surcharge");
  expect_statics(d, 17, left_ep, "earth pressure on the left leg");
  expect_statics(d, 18, mirrored(left_ep, d), "earth pressure on the right leg");
  // Live-load surcharge on one leg: slice j carries Ko L gamma e, with the
  // equivalent fill e falling linearly from Dmax at the depth Dc to nothing
  // at Dcut, taken at the middle of the slice's tenth of the unit's height
  // (height and top slab of a crown unit; the top slice reaches above the
  // leg model and loads only the part of the leg in it).
  ASSERT_EQ(d.slice.size(), 10u);
  const double d_bot = H + 2 * hs + h, dmax = R.lls_max_fill, dc = R.lls_constant_fill, dcut = R.lls_cutoff;
  const double unit_height = h + 0.001 * R.top_slab_thickness;
  ASSERT_LT(dc, dcut);
  Loads left_lls;
  for (int j = 1; j <= 10; ++j) {
    const double depth = d_bot - unit_height * (1.0 - 0.1 * (j - 0.5));
    const double e = depth < dc ? dmax : depth > dcut ? 0.0 : (dcut - depth) * dmax / (dcut - dc);
    left_lls = left_lls + scaled(d.slice[static_cast<std::size_t>(j - 1)], c0 * e);
  }
  expect_statics(d, 19, left_lls, "surcharge on the left leg");
  expect_statics(d, 20, mirrored(left_lls, d), "surcharge on the right leg");
  expect_symmetric(1);
  // Under fill only the feet carry the whole fill load between them.
  double fill = 0;
  for (auto [j, force] : scaled(top, gamma * L * H)) fill -= force.fy;
  EXPECT_NEAR(q.case_axial()(1, 2) + q.case_axial()(q.result_node_count, 2), fill, 0.01);

  // report.csv of the fill case at the design sections, as the Results
  // command saves it.
  const std::string name = std::string(vk::zelkgenstr.kind_dir(5).rtrim()) + "report.csv";
  ui.file(name);
  const vk::Ftext<30> title = vk::result_title(2);
  vk::savereport(2, title, vk::Ftext<40>(), 0);
  ASSERT_TRUE(ui.script_done());
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().text, "Data saved to file");
  std::ifstream csv(vk::host_path(name));
  const auto rec = lines_of(csv);
  std::vector<int> sections;
  for (int i = 1; i <= q.result_node_count; ++i)
    if (I.design_section(i) == 1) sections.push_back(i);
  // The job's own sections (foot, top of the leg, mid-slab) and the
  // critical shear sections the model build adds.
  for (int i : {1, 5, 12}) EXPECT_NE(std::find(sections.begin(), sections.end(), i), sections.end()) << i;
  ASSERT_EQ(rec.size(), 4u + 5u + 1u + sections.size());
  EXPECT_EQ(rec[0].size(), 2u + 22u + 1u);
  // DD-MON-YY, five blanks, HH:MM:SS
  EXPECT_EQ(rec[0][4], '-');
  EXPECT_EQ(rec[0][8], '-');
  EXPECT_EQ(rec[0].substr(11, 5), "     ");
  EXPECT_EQ(rec[0][18], ':');
  EXPECT_EQ(rec[0][21], ':');
  EXPECT_EQ(rec[1], " \"" + std::string(vk::zelkgenstr.project_title().trimmed()) + "\"");
  EXPECT_EQ(rec[2], " \"" + std::string(vk::zelkgenstr.job_title().trimmed()) + "\"");
  EXPECT_EQ(rec[3], " \"" + name + "\"");
  EXPECT_EQ(rec[4], " \"" + std::string(title.view()) + "\"");
  EXPECT_EQ(rec[4].size(), 2u + 30u + 1u);
  expect_summary(rec[5], "Horizontal deflection = ", 5, "(mm) ", q.case_hdefl(2));
  expect_summary(rec[6], "Vertical deflection   = ", 5, "(mm) ", q.case_vdefl(2));
  expect_summary(rec[7], "Axial force           = ", 6, "(kN)", q.case_axial_max(2));
  EXPECT_EQ(rec[8], std::string(" \"Limit state           = ") +
                        (vk::vesint.serviceability == 1 ? "Serviceability" : "Ultimate") + "\"");
  EXPECT_EQ(rec[9], " Section,Moment(-ve)(kNm),Moment(+ve)(kNm),Shear(-ve)(kN),Shear(+ve)(kN)");
  for (std::size_t s = 0; s < sections.size(); ++s) expect_point(rec[10 + s], sections[s], 2);
  // The fill bends the slab: it sags at mid-span and hogs at the top of the leg.
  EXPECT_GT(q.case_moment()(1, 12, 2), 0.0f);
  EXPECT_LT(q.case_moment()(1, 5, 2), 0.0f);
  EXPECT_GT(q.case_vdefl(2), 0.0f);

  // Every result point of the earth pressure on the left leg.
  std::ostringstream all;
  ASSERT_TRUE(vk::savereportdata(all, 17, vk::result_title(17), vk::Ftext<40>("Earth : in service"), "r.csv", 1));
  std::istringstream all_in(all.str());
  const auto rec17 = lines_of(all_in);
  ASSERT_EQ(rec17.size(), 4u + 6u + 1u + static_cast<std::size_t>(q.result_node_count));
  EXPECT_EQ(rec17[9], " \"Earth : in service                      \"");
  for (int i = 1; i <= q.result_node_count; ++i) expect_point(rec17[10 + static_cast<std::size_t>(i)], i, 17);

  for (int k : {1, 2, 3, 6, 17, 18, 19, 20})
    for (int i = 1; i <= q.result_node_count; ++i)
      values.insert(values.end(), {q.case_moment()(1, i, k), q.case_shear()(1, i, k), q.case_axial()(i, k)});
}

TEST(DefaultJobs, EachProjectTypeThroughTheEngineSatisfiesStaticsAndReportsWhatItHolds) {
  const Project projects[] = {{"highway", "Default_Design_Data_Highway.def"},
                              {"railway", "Default_Design_Data_Railway.def"}};
  std::vector<float> values[2];
  for (int t = 0; t < 2; ++t) {
    SCOPED_TRACE(projects[t].type);
    run_default_job(projects[t], values[t]);
  }
  // The two starting jobs are the same unit under the same fill: the
  // permanent loads give the same cases.
  ASSERT_FALSE(values[0].empty());
  EXPECT_EQ(values[0], values[1]);
}

// A vehicle loading of a deck: its title, the number of its load cards and
// the vertical force they put on the frame (kN, up positive).
struct VehicleLoading {
  int position = 0;  // in the deck
  std::string title;
  int cards = 0;
  double vertical = 0;
};

// Every loading of a vehicle in the deck, with the total of its cards: a
// trapezoid of w1 to w2 over [s1, s2] gives (w1 + w2) (s2 - s1) / 2, a point
// load its P.  The cards lie on the top slab, whose members run level, so
// global and member axes agree; the test asserts that.
std::vector<VehicleLoading> vehicle_loadings(const std::string& path, const Deck& d) {
  static const char* const vehicles[] = {"T44 Load", "W80 Load",       "HLP Load",   "Construction Load",
                                         "LOADING M16N", "LOADING S16N", "Extra vehicle", "A160 axle"};
  std::ifstream in(path);
  std::vector<VehicleLoading> out;
  int position = 0;
  bool in_vehicle = false;
  for (std::string l; std::getline(in, l);) {
    vk::fio::chomp_cr(l);
    const auto t = tokens(l);
    if (t.empty() || t[0] == "*") continue;
    if (t[0] == "LOADING") {
      ++position;
      in_vehicle = std::any_of(std::begin(vehicles), std::end(vehicles),
                               [&](const char* v) { return l.find(v) != std::string::npos; });
      if (in_vehicle) out.push_back({position, l, 0, 0});
      continue;
    }
    if (!in_vehicle || t.size() < 6 || t[1] != "FORCE" || t[2] != "Y") continue;
    const int j = static_cast<int>(real(t[0]));
    EXPECT_NEAR(d.axis(j)[1], 0.0, 1e-9) << "a vehicle card off the level slab: " << l;
    VehicleLoading& v = out.back();
    if (t[3] == "TRAPE" && t.size() == 8) {
      v.vertical += 0.5 * (real(t[4]) + real(t[5])) * (real(t[7]) - real(t[6]));
    } else if (t[3] == "CONCE" && t.size() == 6) {
      v.vertical += real(t[4]);
    } else {
      ADD_FAILURE() << "unexpected card in a vehicle loading: " << l;
      continue;
    }
    ++v.cards;
  }
  return out;
}

// The vertical reaction sums of the listing, one per loading in deck order:
// the FORCE Y column of each SUM row under the support reactions.
std::vector<double> reaction_sums(const std::string& path) {
  std::ifstream in(path);
  std::vector<double> out;
  bool reactions = false;
  for (std::string l; std::getline(in, l);) {
    if (l.find("REACTIONS AT SUPPORTS") != std::string::npos) reactions = true;
    if (reactions && l.rfind("   SUM", 0) == 0) {
      const auto t = tokens(l);
      out.push_back(t.size() >= 3 ? real(t[2]) : std::nan(""));
      reactions = false;
    }
  }
  return out;
}

// Each starting job through the engine: every included vehicle loading
// carries its wheel cards (the zero-load extra vehicles none), and the
// engine's supports carry exactly the cards' total, loading by loading.
TEST(DefaultJobs, VehicleLoadingsCarryTheirWheelsAndTheSupportsCarryThem) {
  for (const char* file : {"Default_Design_Data_Highway.def", "Default_Design_Data_Railway.def"}) {
    SCOPED_TRACE(file);
    StartingJob job(file);
    ASSERT_TRUE(vk::baslod(0, 0));
    ASSERT_TRUE(job.road());
    const std::string deck_path = vk::kind_path("VESKTEMP.ZEL", vk::kind_work);
    const Deck d = read_deck(deck_path);
    const auto vehicles = vehicle_loadings(deck_path, d);
    const auto sums = reaction_sums(vk::listing_path());
    const auto& order = vk::deck_loading_order();
    ASSERT_EQ(sums.size(), order.size());
    // T44, W80, HLP, M1600, S1600, the two extra vehicles and the A160,
    // three positions each, and the further positions of those that carry
    // wheels (none of the zero-load extra vehicles).
    std::size_t three = 0, further = 0;
    for (const vk::LoadingSlot& s : order) {
      if (s.block == vk::LoadingBlock::transportation || s.block == vk::LoadingBlock::test_group ||
          s.block == vk::LoadingBlock::table_g4 || s.block == vk::LoadingBlock::unit_segment)
        continue;
      if (s.index > 3) ++further;
      else if (s.block == vk::LoadingBlock::t44 || s.block == vk::LoadingBlock::w80 || s.block == vk::LoadingBlock::hlp ||
               s.block == vk::LoadingBlock::m1600 || s.block == vk::LoadingBlock::s1600 ||
               s.block == vk::LoadingBlock::user2 || s.block == vk::LoadingBlock::user3 || s.block == vk::LoadingBlock::a160)
        ++three;
    }
    ASSERT_EQ(three, 24u);
    EXPECT_GT(further, 0u);
    ASSERT_EQ(vehicles.size(), three + further);
    for (const VehicleLoading& v : vehicles) {
      SCOPED_TRACE(v.title);
      const bool null_vehicle = v.title.find("Extra vehicle") != std::string::npos;
      const double reaction = sums[static_cast<std::size_t>(v.position - 1)];
      EXPECT_NEAR(reaction, -v.vertical, 0.01 + 2e-5 * std::abs(v.vertical));
      if (null_vehicle) {
        EXPECT_EQ(v.cards, 0);
      } else {
        EXPECT_GT(v.cards, 0);
        EXPECT_GT(reaction, 1.0);
      }
    }
  }
}

// A missing vehicle stops the road before the engine, under both codes:
// AS1597.2 at its traffic profiles, Austroads (no profiles) at the deck.
// Each time the panel and an error name the file, and the work file is as
// it was.
TEST(DefaultJobs, AMissingVehicleStopsTheRoadNamingItAndLeavesTheWorkFile) {
  for (const int standard : {2, 1}) {
    SCOPED_TRACE(standard);
    StartingJob job("Default_Design_Data_Highway.def");
    ASSERT_TRUE(vk::baslod(0, 0));
    vk::vesint.design_standard = standard;
    vk::vesstr.user_vehicle_file = "Gone.LOD";
    ASSERT_TRUE(vk::baslodsave());
    const std::string work = job.dir.read("veskaro.dat");
    job.ui.panel(14);
    EXPECT_FALSE(vk::analysis_road(vk::program_road_steps()));
    ASSERT_EQ(job.ui.panels.size(), 1u);
    EXPECT_EQ(job.ui.panels[0].title, "Vehicle undefined");
    ASSERT_EQ(job.ui.errors().size(), 1u);
    EXPECT_NE(job.ui.errors()[0].find("Gone.LOD: the vehicle file does not exist"), std::string::npos)
        << job.ui.errors()[0];
    EXPECT_EQ(job.dir.read("veskaro.dat"), work);
    EXPECT_FALSE(std::filesystem::exists(vk::kind_path("VESKTEMP.ZEL", vk::kind_work)));
    EXPECT_FALSE(std::filesystem::exists(vk::listing_path()));
  }
}

}  // namespace

namespace {

// The highway starting job with two construction layers and the standard
// pair of construction vehicles: the deck gains 3 + 3 vehicle loadings per
// stage and the extra earth and traffic profiles (83 in all), and the
// reader must find them in the deck's order.  The stage fill cases scale
// with the fill over the unit at each stage: none, half, and all of it.
TEST(DefaultJobs, ConstructionStagesThroughTheEngine) {
  StartingJob job("Default_Design_Data_Highway.def");
  ASSERT_TRUE(vk::baslod(0, 0));
  vk::vesint.construction_layers = 2;
  vk::vesrel.construction_layer_thickness() = 1.0f;
  ASSERT_TRUE(vk::baslodsave());
  ASSERT_TRUE(vk::baslod(0, 0));
  ASSERT_TRUE(job.road());
  EXPECT_EQ(q.loading_count, 83);
  EXPECT_EQ(vk::vesrel.fill_depth, 1.0f);  // the job's depth once the road is done
  const auto stage_fill = [](int stage) { return 5 * (stage - 1) + 1; };  // sub-case of local case 2
  const int n = q.result_node_count;
  for (int i = 1; i <= n; ++i) {
    SCOPED_TRACE("point " + std::to_string(i));
    for (int j = 1; j <= 2; ++j) {
      EXPECT_EQ(q.cons_cases.moment(j, i, stage_fill(1)), 0.0f);
      EXPECT_NEAR(q.cons_cases.moment(j, i, stage_fill(2)), 0.5f * q.case_moment()(j, i, 2), 1e-4);
      EXPECT_EQ(q.cons_cases.moment(j, i, stage_fill(3)), q.case_moment()(j, i, 2));
      EXPECT_NEAR(q.cons_cases.shear(j, i, stage_fill(2)), 0.5f * q.case_shear()(j, i, 2), 1e-4);
    }
    EXPECT_NEAR(q.cons_cases.axial(i, stage_fill(2)), 0.5f * q.case_axial()(i, 2), 1e-4);
  }
  EXPECT_GT(q.case_moment_max(2), 1.0f);
}

// The highway starting job over fill depths 1.0 to 2.0 m by 0.5: three
// engine runs.  The fill grows with the depth at every point, so the
// envelope over the depths is the deepest run's fill case, which must
// satisfy statics under the fill load of the last deck written.
TEST(DefaultJobs, MultipleFillDepthsThroughTheEngine) {
  StartingJob job("Default_Design_Data_Highway.def");
  ASSERT_TRUE(vk::baslod(0, 0));
  vk::veslop = {1, 1.0f, 2.0f, 0.5f};
  ASSERT_TRUE(vk::baslodsave());
  ASSERT_TRUE(vk::baslod(0, 0));
  ASSERT_TRUE(job.road());
  EXPECT_EQ(vk::veslop_stores.fill_count, 3);
  EXPECT_EQ(vk::vesrel.fill_depth, 1.0f);  // the job's depth once the road is done
  const Deck d = read_deck(vk::kind_path("VESKTEMP.ZEL", vk::kind_work));
  const auto& R = vk::vesrel;
  expect_statics(d, 2, scaled(d.loading.at(2), R.fill_density * R.unit_length * 2.0), "fill at 2.0 m");
}

}  // namespace
