// The result diagrams of real jobs (the railway starting job, and the same
// job as a box) through the road and the engine: Dead Load and an ultimate
// envelope with its factor column, each with the moment and shear
// diagrams and with all four.  Every label's box, measured with the font
// the windowed program draws it in (the platform's own Liberation Sans,
// measured by the platform at 9 points on a 96-pixel-to-the-inch screen),
// on the drawing area of the smallest screen and of a 1920 by 1080 one,
// lies clear of every other text, every line and every node circle; every
// label reads a value of its diagram at a design section, sign and all.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "design/report_page.hpp"
#include "job/workfile.hpp"
#include "pictures/result_diagrams.hpp"
#include "platform/win/win.hpp"
#include "records/job.hpp"
#include "records/lstpos.hpp"
#include "records/qvdatas.hpp"
#include "results/envelopes.hpp"
#include "results/report_csv.hpp"
#include "results/result_titles.hpp"
#include "results/road.hpp"
#include "tests/support/page_calls.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::pictures {
namespace {

using namespace vk::win;

// A text's extent in pixels, in the platform's font as plottext asks for
// it (Arial of the points, 96 pixels to the inch).
struct RealFont {
  HDC dc = GetDC({});
  std::map<std::pair<std::string, int>, SIZE> seen;
  ~RealFont() { ReleaseDC({}, dc); }
  SIZE extent(const std::string& text, int points) {
    auto [at, fresh] = seen.try_emplace({text, points});
    if (!fresh) return at->second;
    LOGFONT lf;
    lf.lfHeight = -points * 96 / 72;
    lf.lfWeight = 400;
    lf.lfFaceName = "ARIAL";
    HFONT f = CreateFontIndirectA(lf);
    HGDIOBJ old = SelectObject(dc, f);
    GetTextExtentPoint32A(dc, text, at->second);
    SelectObject(dc, old);
    DeleteObject(f);
    return at->second;
  }
};

struct Box {
  float x0, y0, x1, y1;
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Whether the segment passes through the box's inside.
bool crosses(const test::PageLine& l, const Box& b) {
  float t0 = 0.0f, t1 = 1.0f;
  const float dx = l.x2 - l.x1, dy = l.y2 - l.y1;
  const float p[4] = {-dx, dx, -dy, dy};
  const float q[4] = {l.x1 - b.x0, b.x1 - l.x1, l.y1 - b.y0, b.y1 - l.y1};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0.0f) {
      if (q[k] <= 0.0f) return false;
      continue;
    }
    const float r = q[k] / p[k];
    if (p[k] < 0.0f) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
  }
  return t0 < t1;
}

// A drawing area of w by h pixels, which the page's 10.5 by 8.5 fills.
struct Screen {
  const char* name;
  float w, h;
};
constexpr Screen kScreens[] = {{"smallest screen", 1000.0f, 600.0f}, {"1920 by 1080", 1900.0f, 930.0f}};

Box text_box(RealFont& font, const test::PageText& t, const Screen& s) {
  const SIZE e = font.extent(t.trimmed(), t.points);
  const float ax = 10.5f / s.w, ay = 8.5f / s.h;
  if (std::fabs(t.angle - 90.0f) < 1.0f) return {t.x, t.y, t.x + e.cy * ax, t.y + e.cx * ay};
  return {t.x, t.y - e.cy * ay, t.x + e.cx * ax, t.y};
}

constexpr int kMoment = 3, kShear = 4, kRatio = 6, kAxial = 5, kNode = 2;

// A corner of the unit: the legs' tops, the right leg's foot where a base
// runs on from it, and the repeat of node 1 that ends a ring's base (the
// left foot's corner seen from the base).
bool is_corner(int i, bool base) {
  const int side = qvdatas.node_side(i);
  return side == -1 || side == -2 || (side == -3 && base) || (side == 4 && i == qvdatas.node_count + 1);
}

class ReadableLabels : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    dir.install_data();
    dir.write("veskaro.dat", dir.read("Default_Design_Data_Railway.def"));
    ASSERT_TRUE(baslod(0, 0));
    if (GetParam()) {
      vesint.unit_type = 3;
      ASSERT_TRUE(baslodsave());
      ASSERT_TRUE(baslod(0, 0));
    }
    vesint.serviceability = 0;
    ASSERT_TRUE(analysis_road(program_road_steps()));
    for (const auto& e : ui.errors()) ADD_FAILURE() << e;
    lstpos.moment_pen() = kMoment;
    lstpos.shear_pen() = kShear;
    lstpos.ratio_pen() = kRatio;
    lstpos.axial_pen() = kAxial;
    lstpos.node_pen() = kNode;
  }

  // The values a label of the pen may read at the design sections of case
  // k, with their signs.
  std::vector<float> values(int pen, int k) const {
    std::vector<float> out;
    Qvdatas& q = qvdatas;
    bool base = false;
    for (int i = 1; i <= q.result_node_count; ++i) base = base || q.node_side(i) == 4;
    for (int i = 1; i <= q.result_node_count; ++i) {
      // The moment is labelled at the unit's corners too.
      const bool corner = is_corner(i, base);
      if (vesint.design_section(i) != 1 && !(pen == kMoment && corner)) continue;
      for (int j = 1; j <= 2; ++j) {
        if (pen == kMoment) out.push_back(q.case_moment()(j, i, k));
        if (pen == kShear) out.push_back(q.case_shear()(j, i, k));
      }
      if (pen == kAxial) out.push_back(q.case_axial()(i, k));
    }
    return out;
  }

  // The picture drawn last judged on every screen; the number of labels.
  int judge(int k) {
    const test::PagePicture p = test::page_picture(ui.drawing);
    std::vector<const test::PageText*> labels;
    for (const test::PageText& t : p.texts)
      if (t.points == 9) labels.push_back(&t);
    for (const Screen& s : kScreens) {
      SCOPED_TRACE(s.name);
      for (const test::PageText* l : labels) {
        const Box b = text_box(font, *l, s);
        for (const test::PageText& t : p.texts) {
          if (&t != l && !t.trimmed().empty()) {
            EXPECT_FALSE(b.overlaps(text_box(font, t, s))) << l->text << " over " << t.text;
          }
        }
        for (const test::PageLine& line : p.lines)
          EXPECT_FALSE(crosses(line, b)) << l->text << " crossed by the line (" << line.x1 << ", " << line.y1
                                         << ")-(" << line.x2 << ", " << line.y2 << ") of pen " << line.pen;
        for (const test::PageCircle& c : p.circles) {
          const float rx = 0.5f * c.r * 10.5f, ry = 0.5f * c.r * s.w * 8.5f / s.h;
          EXPECT_FALSE(b.overlaps({c.x - rx, c.y - ry, c.x + rx, c.y + ry})) << l->text << " over a node";
        }
        EXPECT_TRUE(b.x0 >= 0.0f && b.x1 <= 10.5f && b.y0 >= 0.0f && b.y1 <= 8.5f) << l->text;
      }
    }
    // Every label reads one of its diagram's values, its minus in front
    // of a negative one (a value that rounds to 0.0 aside).
    for (const test::PageText* l : labels) {
      if (l->pen == kRatio) continue;
      const std::string text = l->trimmed();
      const auto v = fio::parse_real(text);
      EXPECT_TRUE(v.has_value()) << text;
      if (!v) continue;
      bool found = false;
      for (float want : values(l->pen, k))
        found = found || (std::fabs(want - static_cast<float>(*v)) <= 0.051f &&
                          (std::fabs(want) < 0.05f || (want < 0.0f) == (text[0] == '-')));
      EXPECT_TRUE(found) << text << " in pen " << l->pen;
    }
    return static_cast<int>(labels.size());
  }

  // The values of a case at the design sections that are not drawn
  // (left out for want of a clear place), of the moment.
  int moments_left_out(int k) const {
    const test::PagePicture p = test::page_picture(ui.drawing);
    int missing = 0;
    for (float v : values(kMoment, k)) {
      if (std::fabs(v) < 0.05f) continue;
      const std::string text = fio::f(v, 10, 1).substr(fio::f(v, 10, 1).find_first_not_of(' '));
      bool drawn = false;
      for (const test::PageText& t : p.texts) drawn = drawn || (t.points == 9 && t.pen == kMoment && t.trimmed() == text);
      if (!drawn) ++missing;
    }
    return missing;
  }

  test::TempDir dir;
  test::ScriptedUi ui;
  RealFont font;
};

TEST_P(ReadableLabels, DeadLoad) {
  for (const int all : {0, 1}) {
    SCOPED_TRACE(all ? "all four diagrams" : "moment and shear");
    ui.drawing.clear();
    drawresultbase(1, result_title(1), "", "", Ftext<40>(), 1, 1, all, all, 0);
    EXPECT_GT(judge(1), 6);
  }
  // With moment and shear alone every dead-load moment has its place; its
  // minus on either leg.
  ui.drawing.clear();
  drawresultbase(1, result_title(1), "", "", Ftext<40>(), 1, 1, 0, 0, 0);
  EXPECT_EQ(moments_left_out(1), 0);
}

TEST_P(ReadableLabels, UltimateEnvelopeWithItsFactors) {
  int ok = 0, vehicle = 0;
  CaseFlags flags;
  CaseFactors factors;
  Ftext<180> caption;
  set_envelope_title(15, 1);
  ultimates(ok, flags, factors, in_service_layer, vehicle, title_results, caption, 1, choice_select, 15,
            EnvelopeSelection{});
  ASSERT_EQ(ok, 1);
  for (const int all : {0, 1}) {
    SCOPED_TRACE(all ? "all four diagrams" : "moment and shear");
    ui.drawing.clear();
    drawresultbase(15, result_title(15), "", "", Ftext<40>(), 1, 1, all, all, 0);
    placecombin(&flags(1), &factors(1), vehicle, 25, caption, choice_select);
    EXPECT_GT(judge(15), 6);
    // Both extremes of every moment drawn, beside each other.
    EXPECT_EQ(moments_left_out(15), 0);
  }
}

// The rail vehicle's moment diagram labels each corner of the unit (the
// top slab's two, and the base's where a base runs on from the right leg)
// with the moments report.csv gives at that node.
TEST_P(ReadableLabels, VehicleDiagramLabelsItsCornersWithTheirOwnMoments) {
  ui.drawing.clear();
  drawresultbase(7, result_title(7), "", "", Ftext<40>(), 1, 0, 0, 0, 0);
  const test::PagePicture p = test::page_picture(ui.drawing);
  std::ostringstream csv;
  ASSERT_TRUE(savereportdata(csv, 7, result_title(7), Ftext<40>(), "report.csv", 1));
  std::map<int, std::vector<double>> rows;
  std::istringstream in(csv.str());
  bool on = false;
  for (std::string line; std::getline(in, line);) {
    if (line.find("Section,") != std::string::npos) {
      on = true;
      continue;
    }
    if (!on) continue;
    std::istringstream row(line);
    std::vector<double> v;
    for (std::string cell; std::getline(row, cell, ',');) v.push_back(std::stod(cell));
    rows[static_cast<int>(v.at(0))] = v;
  }
  const Qvdatas& q = qvdatas;
  bool base = false;
  for (int i = 1; i <= q.result_node_count; ++i) base = base || q.node_side(i) == 4;
  int corners = 0;
  for (int i = 1; i <= q.result_node_count; ++i) {
    if (!is_corner(i, base)) continue;
    ++corners;
    SCOPED_TRACE("corner node " + std::to_string(i));
    ASSERT_EQ(rows.count(i), 1u);
    for (int c = 1; c <= 2; ++c) {
      const double m = rows[i][static_cast<std::size_t>(c)];
      if (std::fabs(m) < 0.05) continue;
      const std::string f = fio::f(static_cast<float>(m), 10, 1);
      const std::string text = f.substr(f.find_first_not_of(' '));
      bool drawn = false;
      for (const test::PageText& t : p.texts) drawn = drawn || (t.points == 9 && t.pen == kMoment && t.trimmed() == text);
      EXPECT_TRUE(drawn) << text;
    }
  }
  EXPECT_EQ(corners, GetParam() ? 4 : 2);
}

// The unit and its dead load are symmetric about the midspan, so is the
// moment diagram, line for line.  A ring's base ends at the repeat of node
// 1: it was left out of the base's list, so the base's curves stopped one
// member short of the left foot (the closing member, inside the fillet)
// while they ran on to the right foot, and the left foot's moment was not
// written where the right foot's was.
TEST_P(ReadableLabels, DeadLoadMomentsAreDrawnAsSymmetricAsTheUnit) {
  ui.drawing.clear();
  drawresultbase(1, result_title(1), "", "", Ftext<40>(), 1, 0, 0, 0, 0);
  const test::PagePicture p = test::page_picture(ui.drawing);
  std::vector<test::PageLine> lines;
  for (const test::PageLine& l : p.lines)
    if (l.pen == kMoment) lines.push_back(l);
  ASSERT_GT(lines.size(), 20u);
  // The chain is centred on x = 5.25 of the page.
  const auto near = [](float a, float b) { return std::fabs(a - b) < 2e-3f; };
  for (const test::PageLine& l : lines) {
    const float x1 = 10.5f - l.x1, x2 = 10.5f - l.x2;
    bool mirrored = false;
    for (const test::PageLine& m : lines)
      mirrored = mirrored || (near(m.x1, x1) && near(m.y1, l.y1) && near(m.x2, x2) && near(m.y2, l.y2)) ||
                 (near(m.x1, x2) && near(m.y1, l.y2) && near(m.x2, x1) && near(m.y2, l.y1));
    EXPECT_TRUE(mirrored) << "(" << l.x1 << ", " << l.y1 << ")-(" << l.x2 << ", " << l.y2 << ")";
  }
  // Each foot's moment written, the left as the right.
  const std::string foot = fio::f(qvdatas.case_moment()(1, 1, 1), 10, 1);
  int feet = 0;
  for (const test::PageText& t : p.texts) feet += t.points == 9 && t.pen == kMoment && t.trimmed() == trimmed(foot);
  if (GetParam()) {
    EXPECT_EQ(feet, 2);
  }
}

INSTANTIATE_TEST_SUITE_P(RailwayJob, ReadableLabels, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "AsABox" : "AsItStarts"; });

}  // namespace
}  // namespace vk::pictures
