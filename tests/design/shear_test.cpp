#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "design/report_file.hpp"
#include "design/sections.hpp"
#include "design/shear.hpp"
#include "records/qvdatas.hpp"
#include "records/veslop.hpp"
#include "tests/design/design_fixture.hpp"

namespace vk {
namespace {

constexpr int k = 15;

class Shear : public ::testing::Test {
 protected:
  void SetUp() override { test::set_design_model(); }
};

// The number of the record " label[ ]number[ (workings)]" of a report,
// when there is one.
std::optional<double> number_after(const std::string& text, const std::string& label) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(" " + label, 0) != 0) continue;
    std::string rest = line.substr(label.size() + 1);
    if (label.back() != ' ' && !rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    char* end = nullptr;
    const double v = std::strtod(rest.c_str(), &end);
    // A number alone, or followed by its workings in brackets.
    if (!rest.empty() && (*end == '\0' || std::string_view(end).rfind(" (", 0) == 0)) return v;
  }
  return std::nullopt;
}
// Whether the report holds the record " label" alone.
bool has_text(const std::string& text, const std::string& label) {
  return text.find(" " + label + "\n") != std::string::npos;
}

// Hand values: each step of the codes done outside the program, constants
// as written.  The steel is the face in tension (nominal bar areas: N12
// 110, N16 200, N24 450 mm^2): sign 1 the moment only sags (the inside
// face, 10 N12 at d 164 mm), -1 it only hogs (the outside face, 12 N16 at
// d 162 mm), 0 it takes both signs (the lesser: the inside face).  The
// axial force is compression positive; a tension lowers vuc (AS3600
// beta2 = 1 - N / (3.5 Ag) >= 0, Fn above 1 under codes 3 and 4).
struct Case {
  const char* name;
  int code, beta, floor;
  float fc, Mu;
  int sign;
  float Vu, Nu, x;
  int n_out;
  float db_out;
  int n_in;
  float db_in;
  float vuc, phi;
};
const Case cases[] = {
    {"code1 beta0 axial", 1, 0, 0, 40.0f, 5.0f, 0, 80.0f, 50.0f, 0.275f, 12, 16.0f, 10, 12.0f, 1.5856801f, 0.7f},
    {"code1 beta0 no axial", 1, 0, 0, 40.0f, 5.0f, 0, 80.0f, 0.0f, 0.275f, 12, 16.0f, 10, 12.0f, 1.5624297f, 0.7f},
    // The cube root of f'c at most 4 MPa: 1.5624297 x (64 / 40)^0.333 at 64 MPa and above.
    {"code1 fc64", 1, 0, 0, 64.0f, 5.0f, 0, 80.0f, 0.0f, 0.275f, 12, 16.0f, 10, 12.0f, 1.8271426f, 0.7f},
    {"code1 fc80 as fc64", 1, 0, 0, 80.0f, 5.0f, 0, 80.0f, 0.0f, 0.275f, 12, 16.0f, 10, 12.0f, 1.8271426f, 0.7f},
    // The floor 0.17 sqrt(f'c) is not limited: 0.17 sqrt(80) = 1.5205262.
    {"code1 fc80 floor", 1, 1, 1, 80.0f, 5.0f, 0, 80.0f, 0.0f, 0.275f, 2, 12.0f, 2, 12.0f, 1.5205262f, 0.7f},
    {"code1 beta1", 1, 1, 0, 40.0f, 5.0f, 0, 80.0f, 50.0f, 0.275f, 12, 16.0f, 10, 12.0f, 0.96446275f, 0.7f},
    {"code1 beta2", 1, 2, 0, 40.0f, 5.0f, 0, 80.0f, 50.0f, 0.275f, 12, 16.0f, 10, 12.0f, 0.97881487f, 0.7f},
    {"code1 beta3", 1, 3, 0, 40.0f, 5.0f, 0, 80.0f, 50.0f, 0.275f, 12, 16.0f, 10, 12.0f, 1.5624297f, 0.7f},
    // B2 defaulted by the option still takes a tension: 1 - 50000 / (3.5 x 240000) = 0.94047619.
    {"code1 beta1 tension", 1, 1, 0, 40.0f, 5.0f, 0, 80.0f, -50.0f, 0.275f, 12, 16.0f, 10, 12.0f, 0.90705425f, 0.7f},
    {"code1 beta3 tension", 1, 3, 0, 40.0f, 5.0f, 0, 80.0f, -50.0f, 0.275f, 12, 16.0f, 10, 12.0f, 1.4694279f, 0.7f},
    {"code1 av 0", 1, 0, 0, 40.0f, 5.0f, 0, 80.0f, 50.0f, 0.075f, 12, 16.0f, 10, 12.0f, 1.9576297f, 0.7f},
    {"code1 floor raises", 1, 1, 1, 40.0f, 5.0f, 0, 80.0f, 0.0f, 0.275f, 2, 12.0f, 2, 12.0f, 1.0751744f, 0.7f},
    {"code1 floor below", 1, 0, 1, 40.0f, 5.0f, 0, 80.0f, 50.0f, 0.275f, 12, 16.0f, 10, 12.0f, 1.5856801f, 0.7f},
    {"code1 hogs: outside face", 1, 0, 0, 40.0f, 5.0f, -1, 80.0f, 50.0f, 0.275f, 12, 16.0f, 10, 12.0f, 2.0560902f, 0.7f},
    {"code1 sags: inside face", 1, 0, 0, 40.0f, 5.0f, 1, 80.0f, 50.0f, 0.275f, 12, 16.0f, 10, 12.0f, 1.5856801f, 0.7f},
    {"code1 tension", 1, 0, 0, 40.0f, 5.0f, -1, 80.0f, -50.0f, 0.275f, 12, 16.0f, 10, 12.0f, 1.9053504f, 0.7f},
    {"code1 tension beyond 3.5 Ag", 1, 2, 0, 40.0f, 5.0f, -1, 80.0f, -1000.0f, 0.275f, 12, 16.0f, 10, 12.0f, 0.0f, 0.7f},
    {"code2", 2, 0, 0, 40.0f, 5.0f, 0, 80.0f, 50.0f, 0.275f, 12, 16.0f, 10, 12.0f, 1.0751744f, 0.7f},
    {"code3", 3, 0, 0, 40.0f, 5.0f, 0, 80.0f, 50.0f, 0.275f, 12, 16.0f, 10, 12.0f, 2.2438824f, 0.75f},
    {"code3 fc65", 3, 0, 0, 65.0f, 5.0f, 0, 80.0f, 50.0f, 0.275f, 12, 16.0f, 10, 12.0f, 2.45805f, 0.75f},
    {"code3 Vu below 0.1", 3, 0, 0, 40.0f, 5.0f, 0, 0.05f, 50.0f, 0.275f, 12, 16.0f, 10, 12.0f, 1.5748143f, 0.75f},
    {"code3 ratio 3", 3, 0, 0, 40.0f, 300.0f, 0, 80.0f, 50.0f, 0.275f, 12, 16.0f, 10, 12.0f, 0.8701475f, 0.75f},
    {"code3 steel 0.02", 3, 0, 0, 40.0f, 5.0f, 0, 80.0f, 50.0f, 0.275f, 30, 24.0f, 30, 24.0f, 2.7478756f, 0.75f},
    {"code3 hogs: outside face", 3, 0, 0, 40.0f, 5.0f, -1, 80.0f, 50.0f, 0.275f, 12, 16.0f, 10, 12.0f, 2.7315658f, 0.75f},
    {"code3 tension", 3, 0, 0, 40.0f, 5.0f, -1, 80.0f, -50.0f, 0.275f, 12, 16.0f, 10, 12.0f, 2.2211388f, 0.75f},
    {"code4", 4, 0, 0, 40.0f, 5.0f, 0, 80.0f, 50.0f, 0.275f, 12, 16.0f, 10, 12.0f, 2.2873122f, 0.9f},
    {"code4 zero shear", 4, 0, 0, 40.0f, 5.0f, 0, 0.0f, 50.0f, 0.275f, 12, 16.0f, 10, 12.0f, 1.6082331f, 0.9f},
    {"code4 ratio 3", 4, 0, 0, 40.0f, 300.0f, 0, 80.0f, 50.0f, 0.275f, 12, 16.0f, 10, 12.0f, 0.88698903f, 0.9f},
    {"code4 steel 0.02", 4, 0, 0, 40.0f, 5.0f, 0, 80.0f, 50.0f, 0.275f, 30, 24.0f, 30, 24.0f, 3.7044458f, 0.9f},
    {"code4 sags: inside face", 4, 0, 0, 40.0f, 5.0f, 1, 80.0f, 50.0f, 0.275f, 12, 16.0f, 10, 12.0f, 2.2873122f, 0.9f},
    {"code4 hogs: outside face", 4, 0, 0, 40.0f, 5.0f, -1, 80.0f, 50.0f, 0.275f, 12, 16.0f, 10, 12.0f, 2.9567462f, 0.9f},
    {"code4 tension", 4, 0, 0, 40.0f, 5.0f, -1, 80.0f, -50.0f, 0.275f, 12, 16.0f, 10, 12.0f, 2.4042414f, 0.9f},
    {"code5 as code4", 5, 0, 0, 40.0f, 5.0f, 0, 80.0f, 50.0f, 0.275f, 12, 16.0f, 10, 12.0f, 2.2873122f, 0.9f},
};

TEST_F(Shear, EveryCodeAndOptionAgainstHandValues) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::set_design_model();
    vesint.concrete_grade = c.fc;
    vesint.vuc_limit_flag = c.floor;
    vesint.bar_count(1, 2) = c.n_out;
    vesint.bar_diameter(1, 2) = c.db_out;
    vesint.bar_count(2, 2) = c.n_in;
    vesint.bar_diameter(2, 2) = c.db_in;
    qvdatas.node_xy(1, 2) = c.x;
    const float mmin = c.sign == 0 ? -0.5f * c.Mu : c.sign > 0 ? 0.0f : -c.Mu;
    const float mmax = c.sign < 0 ? 0.0f : c.Mu;
    test::set_actions(2, k, mmin, mmax, -c.Vu, 0.5f * c.Vu, c.Nu);
    float vuc = 0, phi = 0;
    ReportFile rep;
    getallowshear(2, c.code, vuc, k, phi, c.beta, rep);
    EXPECT_NEAR(vuc, c.vuc, 1e-5 * c.vuc + 1e-7);
    EXPECT_EQ(phi, c.phi);
    // The silent entry does the same arithmetic with the job's code.
    vesint.shear_code = c.code;
    vesint.beta_option = c.beta;
    float vuc2 = 0, phi2 = 0;
    getallowshearnowrite(2, vuc2, k, phi2);
    EXPECT_EQ(vuc2, vuc);
    EXPECT_EQ(phi2, phi);
    ASSERT_FALSE(rep.contents().empty());
  }
}

// A part of case 15 at node 2: one envelope alone, on one pass's results
// (0 the results as analysed) at one fill depth (0 a single depth).
void add_part(int pass, int fill, int envelope, float mmin, float mmax, float vmin, float vmax, float axial) {
  ConcurrentPart p;
  p.pass = pass;
  p.fill = fill;
  p.envelope = envelope;
  p.at.resize(3);
  p.at[1] = {mmin, mmax, vmin, vmax, axial};
  qvdatas.concurrent.parts.push_back(p);
  qvdatas.concurrent.formed = true;
}

void clear_parts() {
  qvdatas.concurrent.parts.clear();
  qvdatas.concurrent.formed = false;
}

struct ShearRun {
  float vuc = 0, phi = 0;
  std::string text;
};
ShearRun run_shear(int code, int beta, int kase) {
  ShearRun r;
  ReportFile rep;
  getallowshear(2, code, r.vuc, kase, r.phi, beta, rep);
  r.text = rep.contents();
  return r;
}

// A combined design: the least vuc of the combined envelope's actions and
// of each pass's own.  Code 3 with M* 5, V* 80 and N* 50 gives 2.2438824
// (the hand value above); the external pass alone carries no axial force,
// and with Fn = sqrt(x^2 + 0.25) + 0.5 - x, x = N / 6V, vuc goes with
// 1 / Fn: 2.2438824 x Fn(50) / Fn(0).
TEST_F(Shear, CombinedDesignAdoptsTheLeastVucOfItsPasses) {
  vesint.bar_count(1, 2) = 12;
  vesint.bar_diameter(1, 2) = 16.0f;
  vesint.bar_count(2, 2) = 10;
  vesint.bar_diameter(2, 2) = 12.0f;
  qvdatas.node_xy(1, 2) = 0.275f;
  test::set_actions(2, k, -2.5f, 5, -80, 40, 50);
  clear_parts();
  add_part(0, 0, 3, -2.5f, 5, -80, 40, 50);
  const float axial[pass_slots] = {50, 0, 50, 0};
  for (int s = 0; s < pass_slots; ++s) add_part(s + 1, 0, 3, -2.5f, 5, -80, 40, axial[s]);
  qvdatas.concurrent.formed = false;
  const double x = 50.0 / (6.0 * 80.0);
  const double fn50 = std::sqrt(x * x + 0.25) + 0.5 - x;
  const double external = 2.2438824 * fn50 / 1.0;
  // Not formed: the combined actions alone, as for a single pass.
  ShearRun r = run_shear(3, 0, k);
  EXPECT_NEAR(r.vuc, 2.2438824, 1e-5 * 2.24);
  EXPECT_EQ(r.text.find("Adopted vuc"), std::string::npos);
  qvdatas.concurrent.formed = true;
  r = run_shear(3, 0, k);
  EXPECT_NEAR(r.vuc, external, 1e-5 * external);
  EXPECT_NEAR(number_after(r.text, "vuc = (vb*Sm*Fd/Fn) = ").value(), 2.2438824, 1e-5 * 2.24);
  EXPECT_TRUE(has_text(r.text, "Concurrent actions: vuc from each pass's own actions too, the least adopted"));
  // The first pass of the least governs: the external unit.
  EXPECT_NEAR(number_after(r.text, "Adopted vuc (external unit pass) = ").value(), external, 1e-5 * external);
  float vuc = 0, phi = 0;
  vesint.shear_code = 3;
  getallowshearnowrite(2, vuc, k, phi);
  EXPECT_EQ(vuc, r.vuc);
  // Code 1 with B2 calculated takes the axial force too; a code or option
  // whose vuc takes no actions, and a case other than the envelope, are
  // worked as before.
  // (The table's hand values with and without the axial force.)
  test::set_actions(2, 6, -2.5f, 5, -80, 40, 50);
  EXPECT_NEAR(run_shear(1, 0, 6).vuc, 1.5856801, 1e-5 * 1.59);
  EXPECT_NEAR(run_shear(1, 0, k).vuc, 1.5624297, 1e-5 * 1.56);
  EXPECT_NE(run_shear(1, 2, k).text.find("Adopted vuc (external unit pass) = "), std::string::npos);
  for (const auto& [code, beta] : {std::pair{2, 0}, std::pair{1, 1}, std::pair{1, 3}})
    EXPECT_EQ(run_shear(code, beta, k).text.find("Adopted vuc"), std::string::npos) << code << " " << beta;
  EXPECT_NEAR(run_shear(3, 0, 6).vuc, 2.2438824, 1e-5 * 2.24);
  clear_parts();
}

// An envelope set: V* 80 comes with N* 50 in the 1.5 HEP envelope (1) but
// with no axial force in the 0.8 HEP one (9), which case 15 pairs with the
// set's N* 50.  The section adopts the capacity of envelope 9 alone (the
// hand value of the last test: 2.2438824 x Fn(50)); an envelope whose
// actions give more is not taken.  Codes 3 and 4 and code 1 with B2
// calculated alike.
TEST_F(Shear, EnvelopeSetAdoptsTheLeastOverItsEnvelopesAlone) {
  vesint.bar_count(1, 2) = 12;
  vesint.bar_diameter(1, 2) = 16.0f;
  vesint.bar_count(2, 2) = 10;
  vesint.bar_diameter(2, 2) = 12.0f;
  qvdatas.node_xy(1, 2) = 0.275f;
  test::set_actions(2, k, -2.5f, 5, -80, 40, 50);
  clear_parts();
  add_part(0, 0, 1, -2.5f, 5, -60, 30, 50);
  add_part(0, 0, 9, -2.5f, 5, -80, 40, 0);
  const double x = 50.0 / (6.0 * 80.0);
  const double alone9 = 2.2438824 * (std::sqrt(x * x + 0.25) + 0.5 - x);
  ShearRun r = run_shear(3, 0, k);
  EXPECT_NEAR(r.vuc, alone9, 1e-5 * alone9);
  EXPECT_TRUE(has_text(r.text, "Concurrent actions: vuc from each envelope's own actions too, the least adopted"));
  EXPECT_NEAR(number_after(r.text, "Adopted vuc (envelope 9) = ").value(), alone9, 1e-5 * alone9);
  EXPECT_NE(r.text.find("(Mu 5, Vu 80, Nu 0)"), std::string::npos) << r.text;
  // Code 4 and code 1 (B2) take the least as well: the envelope without
  // axial force gives the code's value with no axial force.
  test::set_actions(2, 6, -2.5f, 5, -80, 40, 0);
  EXPECT_EQ(run_shear(4, 0, k).vuc, run_shear(4, 0, 6).vuc);
  EXPECT_EQ(run_shear(1, 0, k).vuc, run_shear(1, 0, 6).vuc);
  EXPECT_NEAR(run_shear(1, 0, k).vuc, 1.5624297, 1e-5 * 1.56);
  // Where the combined actions give the least (envelope 9 the same
  // actions, envelope 1 a smaller moment), they are adopted.
  clear_parts();
  add_part(0, 0, 1, -0.5f, 1, -60, 80, 50);
  add_part(0, 0, 9, -2.5f, 5, -80, 40, 50);
  r = run_shear(3, 0, k);
  EXPECT_NEAR(r.vuc, 2.2438824, 1e-5 * 2.24);
  EXPECT_NEAR(number_after(r.text, "Adopted vuc (the combined actions) = ").value(), 2.2438824, 1e-5 * 2.24);
  clear_parts();
}

// A multiple-fill job: case 15 takes the shallow fill's V* 80 and the deep
// fill's tension of 50 kN, but at the deep fill the tension comes with V*
// 40, where it lowers vuc the more (Fn of x = N / 6V).  Each depth alone,
// and each envelope at each depth, is worked and the least named with its
// depth.  Hand values (code 3, the lesser face 10 N12, M* 5): V* 40 with
// N* -50 1.2007440, V* 80 with N* -50 1.8245850.
TEST_F(Shear, FillDepthsAdoptTheLeastOverEachDepthAlone) {
  vesint.bar_count(1, 2) = 12;
  vesint.bar_diameter(1, 2) = 16.0f;
  vesint.bar_count(2, 2) = 10;
  vesint.bar_diameter(2, 2) = 12.0f;
  qvdatas.node_xy(1, 2) = 0.275f;
  veslop_stores.fill_depth[0] = 0.5f;
  veslop_stores.fill_depth[1] = 3.0f;
  test::set_actions(2, k, -2.5f, 5, -80, 40, -50);
  clear_parts();
  add_part(0, 1, 1, -2.5f, 5, -80, 40, 50);
  add_part(0, 1, 2, -0.5f, 0.5f, -80, 10, 40);
  add_part(0, 2, 1, -2.5f, 5, -40, 20, -50);
  add_part(0, 2, 2, -1, 2, -40, 20, -50);
  const double deep = 1.2007440;
  const ShearRun r = run_shear(3, 0, k);
  EXPECT_NEAR(number_after(r.text, "vuc = (vb*Sm*Fd/Fn) = ").value(), 1.8245850, 1e-5 * 1.82);
  // The deepest fill's envelopes together and envelope 1 there give the
  // same least (M 5, V 40, N -50): the first met, the depth together.
  EXPECT_NEAR(r.vuc, deep, 1e-5 * deep);
  EXPECT_TRUE(has_text(r.text,
                       "Concurrent actions: vuc from each envelope's and each fill depth's own actions too, the "
                       "least adopted"));
  EXPECT_NEAR(number_after(r.text, "Adopted vuc (fill depth 3 m) = ").value(), deep, 1e-5 * deep) << r.text;
  EXPECT_NE(r.text.find("(Mu 5, Vu 40, Nu -50) (the lesser face, inside: the moment takes either sign or none)"),
            std::string::npos)
      << r.text;
  clear_parts();
}

// Parts taken together keep the least axial force, never the largest
// compression of another part: an envelope with compression 50 beside one
// with tension 20 gives the pair's capacity at -20 (the case 15 the
// formation makes), and the tension governs.  Code 1 with B3 defaulted:
// beta1 1.5818, basic (40 x 1100 / (1200 x 162))^0.333 = 0.6163..., beta2
// 1 - 20000 / (3.5 x 240000) = 0.97619, the lesser face.
TEST_F(Shear, PartsTogetherKeepTheLeastAxialForce) {
  test::set_actions(2, k, -2.5f, 5, -80, 40, -20);
  clear_parts();
  add_part(0, 0, 1, -2.5f, 5, -80, 40, 50);
  add_part(0, 0, 2, -2.5f, 5, -60, 30, -20);
  const double basic = std::pow(40.0 * 1100.0 / (1200.0 * 162.0), 0.333);
  const double tension = 1.1 * (1.6 - 0.162) * (1.0 - 20000.0 / (3.5 * 240000.0)) * basic;
  const ShearRun r = run_shear(1, 2, k);
  EXPECT_NEAR(r.vuc, tension, 1e-5 * tension);
  EXPECT_NEAR(number_after(r.text, "Beta2 = ").value(), 1.0 - 20000.0 / (3.5 * 240000.0), 1e-6);
  EXPECT_NEAR(number_after(r.text, "Axial force = ").value(), -20.0, 1e-6);
  clear_parts();
}

// The shear check sets each grouping's shear against the capacity of its
// own actions, and the grouping nearest its capacity (the largest V* /
// vuc) decides.  Code 3 at node 2 (M* from -5 to 10 kNm: either sign, the
// lesser face 10 N12, p = 1100 / (1000 x 1.2 x 164); d = dv = 162 mm),
// capacity 0.75 vuc x 1.2 x 162; hand values of vuc (AS1597.2 (2013)
// Appendix H worked in double outside the program):
//   V* 340, N* +150: 2.6574631  (capacity 387.458)
//   V* 150, N* -250: 1.4722369  (capacity 214.652)
//   V* 340, N* -250: 2.1773035  (capacity 317.451, short of 340)
//   V* 340, N* +400: 2.9445542  (capacity 429.316)
//   V* 300, N* -250: 2.1061855  (capacity 307.082)
// Case 15 holds the extremes of the parts: their largest shear with their
// least axial force, which no grouping carries together.
struct GroupingPart {
  int pass, fill, envelope;
  float V, N;
};
struct GroupingRow {
  const char* name;
  std::vector<GroupingPart> parts;
  float V;          // the governing grouping's design shear
  double vuc;       // its vuc by hand
  bool passes;      // V* within the capacity
  const char* governs;
};
const GroupingRow grouping_rows[] = {
    // A shallow fill's shear with the deep fill's tension: each depth passes
    // alone, and the section with them (before, 340 against the deep
    // fill's 214.7 failed it).
    {"fill depths each pass", {{0, 1, 1, 340, 150}, {0, 2, 1, 150, -250}}, 340, 2.6574631, true, "envelope 1, fill depth 0.5 m"},
    // A depth that fails alone fails the section.
    {"a depth that fails alone", {{0, 1, 1, 340, 150}, {0, 2, 1, 340, -250}}, 340, 2.1773035, false,
     "envelope 1, fill depth 3 m"},
    // The grouping nearest its capacity governs, not the largest shear.
    {"the nearest its capacity governs", {{0, 1, 1, 340, 400}, {0, 2, 1, 300, -250}}, 300, 2.1061855, true,
     "envelope 1, fill depth 3 m"},
    // An envelope set at one depth: each envelope alone.
    {"envelopes of a set", {{0, 0, 1, 340, 150}, {0, 0, 9, 150, -250}}, 340, 2.6574631, true, "envelope 1"},
    // A combined design: each pass's own results; the results merged over
    // the passes (the first part) pair one unit's shear with another's
    // tension and are not a grouping.
    {"the passes of a combined design",
     {{0, 0, 3, 340, -250}, {1, 0, 3, 340, 150}, {2, 0, 3, 150, -250}, {3, 0, 3, 340, 150}, {4, 0, 3, 150, -250}},
     340, 2.6574631, true, "envelope 3, single unit pass"},
    {"a pass that fails alone", {{0, 0, 3, 340, -250}, {1, 0, 3, 340, 150}, {2, 0, 3, 340, -250}}, 340, 2.1773035,
     false, "envelope 3, external unit pass"},
    // Each pass at each depth.
    {"passes at depths", {{1, 1, 3, 340, 150}, {1, 2, 3, 150, -250}, {2, 1, 3, 300, -250}, {2, 2, 3, 150, 150}},
     300, 2.1061855, true, "envelope 3, external unit pass, fill depth 0.5 m"},
    // A combined design whose passes were not formed alone: the merged
    // results are all there is, and their actions are taken together.
    {"merged results alone", {{0, 0, 3, 340, -250}}, 340, 2.1773035, false, ""},
};

TEST_F(Shear, EachGroupingsShearAgainstItsOwnCapacity) {
  veslop_stores.fill_depth[0] = 0.5f;
  veslop_stores.fill_depth[1] = 3.0f;
  for (const GroupingRow& row : grouping_rows) {
    SCOPED_TRACE(row.name);
    clear_parts();
    float V15 = 0, N15 = 1e9f;
    for (const GroupingPart& p : row.parts) {
      add_part(p.pass, p.fill, p.envelope, -5, 10, -p.V, 0.5f * p.V, p.N);
      V15 = std::max(V15, p.V);
      N15 = std::min(N15, p.N);
    }
    test::set_actions(2, k, -5, 10, -V15, 0.5f * V15, N15);
    ReportFile rep;
    const ShearCheck c = check_shear(2, 3, k, 0, rep);
    EXPECT_EQ(c.V, row.V);
    EXPECT_NEAR(c.vuc, row.vuc, 1e-5 * row.vuc);
    EXPECT_EQ(c.phi, 0.75f);
    EXPECT_EQ(c.grouping, row.governs);
    const float capacity = concrete_shear_capacity(shear_depth(2, 3), c.phi, c.vuc, 1.2f);
    EXPECT_NEAR(capacity, 0.75 * row.vuc * 1.2 * 162.0, 1e-4 * capacity);
    EXPECT_EQ(c.V <= capacity, row.passes);
    const std::string text = rep.contents();
    if (row.governs[0] != '\0') {
      EXPECT_TRUE(has_text(text, std::string("Governing grouping: ") + row.governs)) << text;
      EXPECT_NEAR(number_after(text, std::string("Adopted vuc (") + row.governs + ") = ").value(), row.vuc,
                  1e-5 * row.vuc);
      EXPECT_NEAR(number_after(text, "Vu = ").value(), row.V, 1e-6);
      EXPECT_NE(text.find("\n Largest design shear ("), std::string::npos) << text;
    } else {
      EXPECT_EQ(text.find("Governing grouping"), std::string::npos) << text;
    }
    // The silent entry gives the same, with the job's code.
    vesint.shear_code = 3;
    vesint.beta_option = 0;
    const ShearCheck silent = check_shear_nowrite(2, k);
    EXPECT_EQ(silent.V, c.V);
    EXPECT_EQ(silent.vuc, c.vuc);
  }
  // Not formed, or a case other than the envelope: the case's own actions
  // (V* 340 with N* -250).
  qvdatas.concurrent.formed = false;
  ReportFile rep;
  ShearCheck c = check_shear(2, 3, k, 0, rep);
  EXPECT_EQ(c.V, 340.0f);
  EXPECT_NEAR(c.vuc, 2.1773035, 1e-5 * 2.18);
  qvdatas.concurrent.formed = true;
  test::set_actions(2, 6, -5, 10, -340, 170, -250);
  c = check_shear(2, 3, 6, 0, rep);
  EXPECT_EQ(c.V, 340.0f);
  EXPECT_NEAR(c.vuc, 2.1773035, 1e-5 * 2.18);
  clear_parts();
}

// A code whose vuc takes no actions (AS1597.2 (1996)) sets each grouping's
// shear against the one capacity: the largest shear over the groupings,
// which on a combined design's passes may be less than the merged
// results' (those pair one unit's actions with another's).
TEST_F(Shear, ConstantCapacityTakesTheLargestGroupingsShear) {
  clear_parts();
  add_part(0, 0, 3, -5, 10, -340, 170, -250);
  add_part(1, 0, 3, -5, 10, -300, 150, 150);
  add_part(2, 0, 3, -5, 10, -320, 160, -250);
  test::set_actions(2, k, -5, 10, -340, 170, -250);
  ReportFile rep;
  const ShearCheck c = check_shear(2, 2, k, 0, rep);
  EXPECT_EQ(c.V, 320.0f);
  EXPECT_NEAR(c.vuc, 0.17 * std::sqrt(40.0), 1e-6);
  EXPECT_EQ(c.grouping, "envelope 3, external unit pass");
  clear_parts();
}

TEST_F(Shear, Code1RecordsFollowTheBetaOption) {
  test::set_actions(2, k, 0, 5, -80, 0, 0);
  float vuc = 0, phi = 0;
  ReportFile rep;
  getallowshear(2, 1, vuc, k, phi, 0, rep);
  EXPECT_EQ(number_after(rep.contents(), "Beta2 = "), 1.0);  // no axial force: exactly 1
  EXPECT_EQ(number_after(rep.contents(), "Axial force = "), 0.0);
  EXPECT_TRUE(number_after(rep.contents(), "BigD = "));
  ReportFile rep1;
  getallowshear(2, 1, vuc, k, phi, 1, rep1);
  EXPECT_FALSE(number_after(rep1.contents(), "Axial force = "));
  EXPECT_TRUE(has_text(rep1.contents(), "Beta2 defaulted to 1.0"));
  EXPECT_TRUE(has_text(rep1.contents(), "Beta3 defaulted to 1.0"));
  EXPECT_FALSE(has_text(rep1.contents(), "Limited to .17 sqrt (fdc)"));
  vesint.vuc_limit_flag = 1;
  ReportFile rep2;
  getallowshear(2, 1, vuc, k, phi, 1, rep2);
  EXPECT_TRUE(has_text(rep2.contents(), "Limited to .17 sqrt (fdc)"));
  // The strength's limit is said where it takes effect, and only there.
  EXPECT_FALSE(has_text(rep2.contents(), "f'c limited to 64 MPa (f'c^(1/3) <= 4 MPa)"));
  vesint.concrete_grade = 80.0f;
  ReportFile rep3;
  getallowshear(2, 1, vuc, k, phi, 0, rep3);
  EXPECT_TRUE(has_text(rep3.contents(), "f'c limited to 64 MPa (f'c^(1/3) <= 4 MPa)"));
}

TEST_F(Shear, Code3RecordsInOrder) {
  test::set_actions(2, k, 0, 5, -80, 0, 50);
  float vuc = 0, phi = 0;
  ReportFile rep;
  getallowshear(2, 3, vuc, k, phi, 0, rep);
  std::vector<std::string> labels;
  std::istringstream in(rep.contents());
  for (std::string line; std::getline(in, line);) labels.push_back(line);
  const std::vector<std::string> want = {"AS1597.2 (2013) AppendixH",
                                         "Little d = ",
                                         "Mu = ",
                                         "Vu = ",
                                         "OVu= ",
                                         "Nu = ",
                                         "Steel % = ",
                                         "sqrt (fdc) = ",
                                         "ratio = Mu/OVud ",
                                         "basic vb = ",
                                         "max allow vb = ",
                                         "Select vb = ",
                                         "Sm = ",
                                         "Calculate Smvb = ",
                                         "Using calculation for Mu/OVud <3.",
                                         "Limit smvb to less than .374sqrtfdc",
                                         "Smvb =",
                                         "Calculate FD = ",
                                         "Depth factor Fd = ",
                                         "(Nu/6*Vu) = ",
                                         "Axial thrust factor Fn = ",
                                         "vuc = (vb*Sm*Fd/Fn) = "};
  ASSERT_EQ(labels.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i)
    EXPECT_EQ(labels[i].rfind(" " + want[i], 0), 0u) << labels[i];
  // The depth of these workings is in metres, and says so: the capacity's
  // below it, under the same label, is in millimetres.
  const std::string& text = rep.contents();
  const std::size_t at = text.find(" Little d = ");
  ASSERT_NE(at, std::string::npos);
  const std::string line = text.substr(at, text.find('\n', at) - at);
  EXPECT_EQ(line.substr(line.size() - 2), " m") << line;
  EXPECT_NEAR(std::stod(line.substr(12)), 0.162, 1e-6) << line;
  // "OVu= " is formed with the AS3600 factor, not this code's own.
  EXPECT_FLOAT_EQ(static_cast<float>(number_after(rep.contents(), "OVu= ").value()), 0.7f * 80.0f);
}

TEST_F(Shear, Code4DepthFactorHoldsNoReductionFactor) {
  test::set_actions(2, k, 0, 5, -80, 0, 50);
  float vuc = 0, phi = 0;
  ReportFile rep;
  getallowshear(2, 4, vuc, k, phi, 0, rep);
  const auto fd = number_after(rep.contents(), "Calculated fd = ");
  ASSERT_TRUE(fd);
  // d = 0.162 m: 41 / 162 + 0.8, where the reduction factor inside would
  // give 41 / (0.7 x 162) + 0.8 and about 9 % more capacity.
  EXPECT_NEAR(*fd, 41.0 / 162.0 + 0.8, 1e-5);
}

TEST_F(Shear, SteelAreaIsOneFaceAndTheRatioIsCapped) {
  float As = 0, p = 0;
  vesint.bar_count(2, 2) = 12;
  vesint.bar_diameter(2, 2) = 16;
  steelarea(2, As, 0);
  EXPECT_FLOAT_EQ(As, 12 * 200.0f);  // one face at the nominal N16 area, not the sum
  vesint.bar_count(1, 2) = 40;
  vesint.bar_diameter(1, 2) = 28;
  steelperc(2, p, outside_face);
  EXPECT_EQ(p, 0.02f);
  // The lesser face (the inside's 12 N16 at d 162 mm) unless a face is
  // asked for; a diameter outside the table at pi db^2 / 4.
  steelperc(2, p, 0);
  EXPECT_FLOAT_EQ(p, 2400.0f / (1200.0f * 162.0f));
  steelarea(2, As, 0);
  EXPECT_FLOAT_EQ(As, 2400.0f);
  steelarea(2, As, outside_face);
  EXPECT_FLOAT_EQ(As, 40 * 620.0f);
  vesint.bar_diameter(2, 2) = 15;
  steelarea(2, As, inside_face);
  EXPECT_NEAR(As, 12 * 3.14159 * 225 / 4, 1e-2);
}

// The face whose steel the capacity takes, from the moment's signs: the
// inside where it only sags, the outside where it only hogs, neither (0,
// the lesser) where it takes both or none.
TEST(ShearSteelFace, FollowsTheMomentsSigns) {
  struct C {
    float mmin, mmax;
    int face;
  };
  const C cs[] = {{0, 5, inside_face},  {2, 5, inside_face},   {-5, 0, outside_face}, {-5, -2, outside_face},
                  {-1, 5, 0},           {0, 0, 0},             {5, 2, inside_face}};
  for (const C& c : cs) EXPECT_EQ(shear_steel_face(c.mmin, c.mmax), c.face) << c.mmin << " " << c.mmax;
}

TEST_F(Shear, AFaceWithoutDepthIsNotAnalysed) {
  vesint.cover = 195;  // within the input ranges, deeper than the slab allows
  test::set_actions(2, k, 0, 5, -80, 0, 50);
  for (int code : {1, 3, 4}) {
    float vuc = -1, phi = 0;
    ReportFile rep;
    getallowshear(2, code, vuc, k, phi, 0, rep);
    EXPECT_EQ(vuc, 0.0f) << code;
    EXPECT_NE(rep.contents().find(" Effective depth not positive\n"), std::string::npos) << code;
    EXPECT_EQ(rep.contents().find("nan"), std::string::npos);
    EXPECT_EQ(rep.contents().find("inf"), std::string::npos);
  }
  float p = -1;
  steelperc(2, p, 0);
  EXPECT_EQ(p, 0.0f);
}

// The concrete shear strength of codes 1, 3 and 4 rests on the bars of the
// face in tension: a face without bars has none.  Before, codes 3 and 4
// worked a steel ratio of 0 into a capacity all the same (a railway U's
// leg, 175 mm, no bars on either face: 144.7 kN against V* 75.2 kN,
// passed), and code 1 with its floor raised the nothing to 0.17 sqrt(f'c).
TEST_F(Shear, AFaceInTensionWithoutBarsHasNoConcreteShear) {
  struct C {
    const char* name;
    int code, floor, sign;  // sign: 1 the moment sags, -1 it hogs, 0 both
    int n_out, n_in;
  };
  const C cs[] = {
      {"code3 bare both, both signs", 3, 0, 0, 0, 0},   {"code3 sags, inside bare", 3, 0, 1, 12, 0},
      {"code3 hogs, outside bare", 3, 0, -1, 0, 10},     {"code3 both signs, inside bare", 3, 0, 0, 12, 0},
      {"code4 bare both", 4, 0, 0, 0, 0},                {"code4 sags, inside bare", 4, 0, 1, 12, 0},
      {"code1 hogs, outside bare", 1, 0, -1, 0, 10},    {"code1 floor, outside bare", 1, 1, -1, 0, 10},
  };
  for (const C& c : cs) {
    SCOPED_TRACE(c.name);
    test::set_design_model();
    vesint.vuc_limit_flag = c.floor;
    vesint.bar_count(1, 2) = c.n_out;
    vesint.bar_diameter(1, 2) = c.n_out > 0 ? 16.0f : 0.0f;
    vesint.bar_count(2, 2) = c.n_in;
    vesint.bar_diameter(2, 2) = c.n_in > 0 ? 12.0f : 0.0f;
    const float mmin = c.sign == 0 ? -2.5f : c.sign > 0 ? 0.0f : -5.0f;
    const float mmax = c.sign < 0 ? 0.0f : 5.0f;
    test::set_actions(2, k, mmin, mmax, -80.0f, 40.0f, 50.0f);
    float vuc = -1, phi = 0;
    ReportFile rep;
    getallowshear(2, c.code, vuc, k, phi, 0, rep);
    EXPECT_EQ(vuc, 0.0f);
    EXPECT_NE(rep.contents().find(" No bars on the face in tension: no concrete shear strength\n"), std::string::npos)
        << rep.contents();
    vesint.shear_code = c.code;
    vesint.beta_option = 0;
    float vuc2 = -1, phi2 = 0;
    getallowshearnowrite(2, vuc2, k, phi2);
    EXPECT_EQ(vuc2, 0.0f);
    EXPECT_EQ(check_shear_nowrite(2, k).vuc, 0.0f);
  }
  // The face in tension with bars keeps its capacity beside a bare face
  // in compression.
  test::set_design_model();
  vesint.bar_count(1, 2) = 0;
  vesint.bar_diameter(1, 2) = 0.0f;
  test::set_actions(2, k, 0.0f, 5.0f, -80.0f, 40.0f, 50.0f);
  float vuc = 0, phi = 0;
  ReportFile rep;
  getallowshear(2, 3, vuc, k, phi, 0, rep);
  EXPECT_GT(vuc, 0.5f);
}

TEST_F(Shear, ShearDepthByCodeAndOption) {
  // d = min(162, 164) = 162 mm, 0.8 D = 160 mm.
  struct C {
    int code, option;
    float dv;
  };
  const C cs[] = {{2, 1, 162}, {3, 1, 162}, {2, 2, 160}, {3, 2, 160}, {3, 3, 162}, {1, 2, 162}, {4, 2, 162}};
  for (const C& c : cs) {
    vesint.shear_depth_option = c.option;
    const ShearDepth s = shear_depth(2, c.code);
    EXPECT_FLOAT_EQ(s.dv, c.dv) << c.code << " " << c.option;
    EXPECT_FLOAT_EQ(s.d, 162.0f);
    EXPECT_FLOAT_EQ(s.depth08, 160.0f);
  }
  vesint.cover = 60;  // d = 132 < 0.8 D = 160: option 1 takes 0.8 D
  vesint.shear_depth_option = 1;
  EXPECT_FLOAT_EQ(shear_depth(2, 3).dv, 160.0f);
}

TEST(DesignShear, IsTheLargestMagnitude) {
  EXPECT_EQ(design_shear(-80, 50), 80.0f);
  EXPECT_EQ(design_shear(10, 50), 50.0f);
  EXPECT_EQ(design_shear(0, 0), 0.0f);
}

}  // namespace
}  // namespace vk
