#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "base/fortran.hpp"
#include "design/bar_choice.hpp"
#include "design/crack.hpp"
#include "design/moduli.hpp"
#include "design/moment.hpp"
#include "design/report_file.hpp"
#include "design/section_faces.hpp"
#include "tests/design/design_fixture.hpp"

namespace vk {
namespace {

class CrackMoment : public ::testing::Test {
 protected:
  void SetUp() override { test::set_design_model(); }
};

int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(Moments, SaggingInsideHoggingOutside) {
  EXPECT_EQ(section_moments(-10, 20).inside, 20.0f);
  EXPECT_EQ(section_moments(-10, 20).outside, -10.0f);
  EXPECT_EQ(section_moments(-10, -5).inside, 0.0f);
  EXPECT_EQ(section_moments(5, 20).outside, 0.0f);
}

// Ec = 2400^1.5 x 0.043 x sqrt(f'c) and n = 200000 / Ec, by hand in double
// precision: f'c 25 gives 25,278.7 MPa and 7.91; 40 gives 31,975.4 and 6.25.
TEST(Moduli, ConcreteModulusAndModularRatio) {
  for (const float grade : {20.0f, 25.0f, 32.0f, 40.0f, 50.0f, 65.0f}) {
    const double ec = std::pow(2400.0, 1.5) * 0.043 * std::sqrt(static_cast<double>(grade));
    EXPECT_NEAR(concrete_modulus(grade), ec, ec * 1e-6) << grade;
    EXPECT_NEAR(modular_ratio(grade), 200000.0 / ec, 1e-5) << grade;
  }
  EXPECT_NEAR(concrete_modulus(25.0f), 25278.7, 0.1);
  EXPECT_NEAR(concrete_modulus(40.0f), 31975.35, 0.1);
  // No grade: the modulus is held at 1 MPa, never 0.
  EXPECT_EQ(concrete_modulus(0.0f), 1.0f);
}

// The cracked section against its own definition, in double precision: the
// neutral axis at k d balances the first moments of the concrete in
// compression and the transformed steel, b (kd)^2 / 2 = n As (d - kd) with
// b = 1000 mm, and the lever arm is d - kd/3.  f'c 32, As 1000 mm2, d 150:
// n = 6.993, p = 0.006667, k = 0.2623, j = 0.9126, z = 0.1369.
TEST(Moduli, CrackedSectionBalancesAboutItsNeutralAxis) {
  struct Case {
    float grade, area, depth;
  };
  for (const Case c : {Case{32.0f, 1000.0f, 150.0f}, Case{25.0f, 452.0f, 120.0f}, Case{40.0f, 2513.0f, 250.0f},
                       Case{50.0f, 78.5f, 60.0f}}) {
    const CrackedSection s = cracked_section(c.grade, c.area, c.depth);
    const double ec = std::pow(2400.0, 1.5) * 0.043 * std::sqrt(static_cast<double>(c.grade));
    const double n = 200000.0 / ec;
    const double d = c.depth, kd = s.k * d;
    EXPECT_NEAR(s.modular_ratio, n, 1e-5) << c.grade;
    EXPECT_NEAR(s.steel_ratio, c.area / (1000.0 * d), 1e-9) << c.area;
    EXPECT_NEAR(1000.0 * kd * kd / 2.0, n * c.area * (d - kd), 1e-5 * n * c.area * d) << c.area;
    EXPECT_NEAR(s.j * d, d - kd / 3.0, 1e-4) << c.area;
    EXPECT_NEAR(s.z, s.j * c.area * d * 1e-6, 1e-6 * s.z) << c.area;
  }
  const CrackedSection s = cracked_section(32.0f, 1000.0f, 150.0f);
  EXPECT_NEAR(s.k, 0.2623, 1e-4);
  EXPECT_NEAR(s.j, 0.9126, 1e-4);
  EXPECT_NEAR(s.z, 0.1369, 1e-4);
}

// A cracked section under its moment with an axial tension at mid-depth,
// against its own definition in double precision (b = 1000 mm): with x =
// k d, fs = M / z and the concrete's edge stress fc = fs x / (n (d - x)),
// the bars' tension As fs less the concrete's compression b x fc / 2 is the
// axial tension, and their moments about mid-depth make up the moment.
// The tension makes the stress larger than bending alone, the neutral axis
// shallower.  A pinned drop-on slab 200 mm thick, f'c 40, 10 N16 over
// 1.2 m (1666.7 mm2/m at d = 162), 31.65 kNm/m with 5.57 kN/m of tension:
// 132.01 MPa where bending alone gives 130.24.  A tension too near the
// bars for any compression, M <= N (d - D/2): fs = (M + N D/2) / (As d),
// 2 kNm/m and 100 kN/m: (2e6 + 1e7) / (1666.7 x 162) = 44.44 MPa, k 0.
// No tension, or a compression (which would relieve the bars), is the
// section in bending alone to the bit.
TEST(Moduli, CrackedSectionUnderTensionBalancesTheActions) {
  struct Case {
    float grade, area, depth, thickness, moment, tension;
  };
  for (const Case c : {Case{40.0f, 1666.6666f, 162.0f, 200.0f, 31.6475f, 5.57192f},
                       Case{32.0f, 1000.0f, 150.0f, 200.0f, 20.0f, 40.0f},
                       Case{40.0f, 2513.0f, 250.0f, 300.0f, 80.0f, 15.0f},
                       Case{25.0f, 452.0f, 120.0f, 160.0f, 6.0f, 60.0f}}) {
    SCOPED_TRACE(c.moment);
    const CrackedSection bending = cracked_section(c.grade, c.area, c.depth);
    const CrackedSection s = cracked_section(c.grade, c.area, c.depth, c.thickness, c.moment, c.tension);
    const double n = s.modular_ratio, d = c.depth, x = s.k * d, fs = c.moment / s.z;
    const double fc = fs * x / (n * (d - x)), C = 0.5 * 1000.0 * x * fc, T = c.area * fs;
    EXPECT_NEAR(T - C, 1000.0 * c.tension, 1e-4 * T);
    EXPECT_NEAR(C * (0.5 * c.thickness - x / 3.0) + T * (d - 0.5 * c.thickness), 1e6 * c.moment, 1e-4 * 1e6 * c.moment);
    EXPECT_GT(fs, c.moment / bending.z);
    EXPECT_LT(s.k, bending.k);
    EXPECT_GT(s.k, 0.0f);
  }
  const CrackedSection slab = cracked_section(40.0f, 1666.6666f, 162.0f, 200.0f, 31.6475f, 5.57192f);
  EXPECT_NEAR(31.6475 / slab.z, 132.01, 0.01);
  EXPECT_NEAR(31.6475 / cracked_section(40.0f, 1666.6666f, 162.0f).z, 130.24, 0.01);
  const CrackedSection near = cracked_section(40.0f, 1666.6666f, 162.0f, 200.0f, 2.0f, 100.0f);
  EXPECT_EQ(near.k, 0.0f);
  EXPECT_NEAR(2.0 / near.z, 12.0e6 / (1666.6666 * 162.0), 1e-3);
  const CrackedSection alone = cracked_section(40.0f, 1666.6666f, 162.0f);
  for (const float N : {0.0f, -25.0f}) {
    const CrackedSection s = cracked_section(40.0f, 1666.6666f, 162.0f, 200.0f, 31.6475f, N);
    EXPECT_EQ(s.k, alone.k);
    EXPECT_EQ(s.z, alone.z);
  }
}

// The crack width and the steel stress of a face in tension: the section's
// stress and neutral axis under the moment and the tension together, the
// width by the same formula, 3.3 acr fs (D - x) / (Es (d - x)), and the
// tension named in the workings.  The slab above: 10 N16 at 124.89 mm
// (1200 - 60 - 16 over 9), C1 = 38, acr = sqrt(62.44^2 + 38^2) = 73.10.
TEST_F(CrackMoment, AnAxialTensionGoesWithTheMoment) {
  const float M = 31.6475f, N = 5.57192f, s = (1200.0f - 60.0f - 16.0f) / 9.0f;
  const CrackedSection cs = cracked_section(40.0f, 1666.6666f, 162.0f, 200.0f, M, N);
  const double fs = M / cs.z, x = cs.k * 162.0, acr = std::sqrt(s * s / 4.0 + 38.0 * 38.0);
  for (const int kind : {1, 2}) {
    float width = 0, stress = 0;
    ReportFile rep;
    workingcrack(40.0f, M, 200.0f, 16.0f, 10.0f / 1.2f, 30.0f, width, stress, s, kind, rep, N);
    EXPECT_NEAR(stress, fs, 1e-4 * fs);
    EXPECT_NEAR(width, 3.3 * acr * fs * (200.0 - x) / (200000.0 * (162.0 - x)), 1e-5);
    EXPECT_NE(rep.contents().find(" Axial tension per unit width = " + fio::shortest(N) + "\n"), std::string::npos)
        << rep.contents();
    // Hogging: the outside face's values keep the moment's sign.
    float w_out = 0, s_out = 0;
    ReportFile out;
    workingcrack(40.0f, -M, 200.0f, 16.0f, 10.0f / 1.2f, 30.0f, w_out, s_out, s, kind, out, N);
    EXPECT_FLOAT_EQ(s_out, -stress);
    EXPECT_FLOAT_EQ(w_out, -width);
  }
  // Without a tension the workings hold no such line.
  float width = 0, stress = 0;
  ReportFile rep;
  workingcrack(40.0f, M, 200.0f, 16.0f, 10.0f / 1.2f, 30.0f, width, stress, s, 2, rep);
  EXPECT_EQ(rep.contents().find("Axial tension"), std::string::npos);
  EXPECT_NEAR(stress, 130.24, 0.01);
}

// The workings' Z is what the stress is worked from, fs = M / Z.  In
// bending alone that is j As d, as its line says; under a tension the
// balance gives fs, and Z = M / fs is no longer j As d with the k and j the
// lines above it print.  The default railway job made a U with a drop-on
// slab (150 mm, 8 N12 over 1.2 m: As 733.3 mm2/m at d 114, c 30, f'c 40)
// under 1.0 m of fill, node 8 under 31.346 kNm/m pulled 22.24 kN/m: k
// 0.23857 and j 0.92048 printed, j As d = 0.07695 where the Z worked and
// printed under "(=A*j/D)" is 0.07351; a checker taking the line at its
// word got 407.4 MPa where 426.4 is worked.
TEST_F(CrackMoment, TheWorkingsSayWhatTheirZIsUnderATension) {
  const float M = 31.34625f, N = 22.240416f, As = 8.0f / 1.2f * 110.0f;
  const CrackedSection bent = cracked_section(40.0f, As, 114.0f);
  const CrackedSection cs = cracked_section(40.0f, As, 114.0f, 150.0f, M, N);
  ASSERT_GT(std::fabs(cs.j * As * 114.0f * 1e-6f - cs.z), 0.04f * cs.z);
  for (const int kind : {1, 2}) {
    float width = 0, stress = 0;
    ReportFile rep;
    workingcrack(40.0f, M, 150.0f, 12.0f, 8.0f / 1.2f, 30.0f, width, stress, 161.14285f, kind, rep, N);
    EXPECT_EQ(rep.contents().find("(=A*j/D)"), std::string::npos) << rep.contents();
    EXPECT_NE(rep.contents().find(" Effective Z (=M/fs)    = " + fio::shortest(cs.z) + "\n"), std::string::npos)
        << rep.contents();
    EXPECT_NEAR(stress, 426.40494f, 1e-4 * stress);
    // Without the tension the line is the bending's own.
    ReportFile bare;
    workingcrack(40.0f, M, 150.0f, 12.0f, 8.0f / 1.2f, 30.0f, width, stress, 161.14285f, kind, bare);
    EXPECT_NE(bare.contents().find(" Effective Z (=A*j/D)   = " + fio::shortest(bent.z) + "\n"), std::string::npos)
        << bare.contents();
  }
}

// Hand values in single precision: D = 200 mm, c = 30, f'c 40, L = 1.2;
// outside 12 x 16 mm under -30 kNm, inside 10 x 12 mm under 20 kNm.
TEST_F(CrackMoment, CrackWidthAndStressOfBothFaces) {
  struct Want {
    int kind;
    float outside, inside;
  };
  for (const Want w : {Want{1, -0.12234939f, 0.18420981f}, Want{2, -86.47962f, 120.14678f}}) {
    float vo = 0, vi = 0, d_out = 0, d_in = 0;
    ReportFile rep;
    crackstress(2, vo, vi, d_out, d_in, w.kind, -30.0f, 20.0f, rep);
    EXPECT_NEAR(vo, w.outside, 1e-5 * std::fabs(w.outside)) << w.kind;
    EXPECT_NEAR(vi, w.inside, 1e-5 * std::fabs(w.inside)) << w.kind;
    EXPECT_FLOAT_EQ(d_out, 162.0f);
    EXPECT_FLOAT_EQ(d_in, 164.0f);
    // The crack-width records are written for kind 1 only.
    EXPECT_EQ(count_of(rep.contents(), "Crack width calculated to NAASRA 5.9.2"), w.kind == 1 ? 2 : 0);
    EXPECT_EQ(count_of(rep.contents(), "Working stress analysis"), 2);
    // The report gives the stress and the width as sizes, the outside
    // face's (hogging, the results negative) as the inside face's: a
    // width of -0.12 mm would read as under any limit.
    for (const char* label : {" Calculated steel stress= ", " 3.3*c*s*(D-kd)/(Es*(D-kD)= "}) {
      std::size_t at = rep.contents().find(label);
      EXPECT_EQ(at != std::string::npos, w.kind == 1 || label[1] == 'C') << label;
      for (; at != std::string::npos; at = rep.contents().find(label, at + 1))
        EXPECT_NE(rep.contents()[at + std::string_view(label).size()], '-') << label;
    }
    if (w.kind == 2) {
      const std::string out_stress = " Calculated steel stress= " + fio::shortest(std::fabs(vo)) + "\n";
      EXPECT_NE(rep.contents().find(out_stress), std::string::npos) << rep.contents();
    }
  }
}

// A lone bar's nearest bar is the same bar of the next unit, a unit length
// (1200 mm) away.  By hand in double precision, one 12 mm bar inside under
// 20 kNm over L = 1.2 m, D 200, c 30, f'c 40: As 110 / 1.2 = 91.667
// mm2/m (the bar's nominal area), d 164, k 0.080196, fs 1139.10 MPa; C1
// 36, C2 = sqrt(600^2 + 36^2) = 601.08, C3 = D - kd = 186.848, so acr = C3
// and w = 3.3 x 186.848 x 1139.10 x 186.848 / (200000 x 150.848) = 4.3499
// mm.  With the spacing taken as 0, acr was the 36 mm of C1.
TEST_F(CrackMoment, ASingleBarIsAUnitLengthFromTheNextBar) {
  vesint.bar_count(2, 2) = 1;
  float vo = 0, vi = 0, a = 0, b = 0;
  ReportFile rep;
  crackstress(2, vo, vi, a, b, 1, -30.0f, 20.0f, rep);
  EXPECT_NEAR(vi, 4.34993f, 1e-4 * 4.34993f);
  EXPECT_NE(rep.contents().find(" Effective bar spacing    = 1200\n"), std::string::npos);
  // The steel stress does not depend on the spacing.
  crackstress(2, vo, vi, a, b, 2, -30.0f, 20.0f, rep);
  EXPECT_NEAR(vi, 1139.10f, 1e-4 * 1139.10f);
}

TEST(CrackBarSpacing, CentresFromCoverToCoverAndALoneBar) {
  EXPECT_FLOAT_EQ(bar_spacing(12, 16.0f, 1.2f, 30.0f), (1200.0f - 60.0f - 16.0f) / 11.0f);
  EXPECT_FLOAT_EQ(bar_spacing(2, 12.0f, 1.0f, 40.0f), 908.0f);
  EXPECT_FLOAT_EQ(bar_spacing(1, 24.0f, 1.2f, 30.0f), 1200.0f);
  EXPECT_FLOAT_EQ(bar_spacing(0, 12.0f, 1.2f, 30.0f), 0.0f);
}

TEST_F(CrackMoment, AFaceWithoutBarsOrDepthGets999) {
  vesint.bar_count(1, 2) = 0;
  float vo = 0, vi = 0, a = 0, b = 0;
  ReportFile rep;
  crackstress(2, vo, vi, a, b, 1, -30.0f, 20.0f, rep);
  EXPECT_EQ(vo, 999.0f);
  // Only the four records of the face before the calculation.
  const std::string head = rep.contents().substr(0, rep.contents().find("\n\n"));
  EXPECT_EQ(count_of(head, "\n"), 3);
  EXPECT_EQ(count_of(rep.contents(), "Working stress analysis"), 1);

  test::set_design_model();
  vesint.cover = 195;
  ReportFile deep;
  crackstress(2, vo, vi, a, b, 2, -30.0f, 20.0f, deep);
  EXPECT_EQ(vo, 999.0f);
  EXPECT_EQ(vi, 999.0f);
  EXPECT_EQ(count_of(deep.contents(), " Effective depth not positive\n"), 2);
  EXPECT_EQ(deep.contents().find(" *\n"), std::string::npos);
}

TEST(BarArea, TableAndFormula) {
  EXPECT_EQ(bar_area(16), 200.0f);
  EXPECT_EQ(bar_area(15.95f), 200.0f);
  EXPECT_NEAR(bar_area(15.8f), 196.06664f, 1e-4);
  EXPECT_EQ(bar_area(12), 110.0f);
  EXPECT_EQ(bar_area(36), 1020.0f);
  EXPECT_NEAR(bar_area(9), 3.14159f * 81 / 4, 1e-4);
}

TEST_F(CrackMoment, CapacitiesAgainstHandValues) {
  float Mu = 0, As = 0;
  ReportFile none = ReportFile::none();
  getcapacity(162.0f, 12, 16.0f, Mu, As, none);
  EXPECT_EQ(As, 2400.0f);
  EXPECT_NEAR(Mu, 176.39998f, 1e-5 * 176.4);
  getcapacity(164.0f, 10, 15.8f, Mu, As, none);
  EXPECT_NEAR(Mu, 148.76146f, 1e-5 * 148.8);
  // gamma without a lower bound: 0.85 - 0.007 (80 - 28) = 0.486.
  vesint.concrete_grade = 80;
  ReportFile rep;
  getcapacity(164.0f, 10, 12.0f, Mu, As, rep);
  EXPECT_NEAR(Mu, 88.309364f, 1e-5 * 88.3);
  EXPECT_NE(rep.contents().find(" Gamma          = 0.486\n"), std::string::npos);
  EXPECT_NE(rep.contents().find(" Number of bars = 10\n"), std::string::npos);
}

TEST_F(CrackMoment, CheckModeKeepsTheBars) {
  float po = 0, pi = 0, d_out = 0, d_in = 0;
  ReportFile rep;
  momentcapacity(2, po, pi, d_out, d_in, 0, -30.0f, 100.0f, 360.0f, rep);
  EXPECT_NEAR(po, 141.11998f, 1e-5 * 141.1);
  EXPECT_NEAR(pi, 69.134995f, 1e-5 * 69.1);
  EXPECT_EQ(vesint.bar_count(2, 2), 10);
  EXPECT_NE(rep.contents().find(" Inside reinforcement   Moment = 100\n"), std::string::npos);
  // Each face's capacity block is headed by its face and its own depth
  // (12 N16 outside: 200 - 30 - 8 = 162 mm; 10 N12 inside: 164 mm).
  const std::string& t = rep.contents();
  const auto block = [&](const char* face, double depth, int bars) {
    const std::string head = std::string(" ") + face + "\n Effective depth= ";
    const std::size_t at = t.find(head);
    if (at == std::string::npos) return std::string::npos;
    const std::size_t line = t.find('\n', at + head.size());
    EXPECT_NEAR(std::stod(t.substr(at + head.size(), line - at - head.size())), depth, 1e-3) << face;
    EXPECT_EQ(t.substr(line + 1, 20), " Number of bars = " + std::to_string(bars)) << face;
    return at;
  };
  const std::size_t out = block("Outside face", 162.0, 12), in = block("Inside face", 164.0, 10);
  EXPECT_NE(out, std::string::npos) << t;
  EXPECT_NE(in, std::string::npos) << t;
  EXPECT_LT(out, in);
}

TEST_F(CrackMoment, AutomaticModeRaisesCountsOnly) {
  float po = 0, pi = 0, d_out = 0, d_in = 0;
  ReportFile rep;
  // Inside: 100 kNm needs 15 bars of 12 mm; outside: already enough, kept.
  momentcapacity(2, po, pi, d_out, d_in, 1, -30.0f, 100.0f, 360.0f, rep);
  EXPECT_EQ(vesint.bar_count(2, 2), 15);
  EXPECT_NEAR(pi, 101.43374f, 1e-5 * 101.4);
  EXPECT_EQ(vesint.bar_count(1, 2), 12);
  // The minimum area governs: As > 1800 mm2 needs 17 bars of 110 mm2.
  test::set_design_model();
  momentcapacity(2, po, pi, d_out, d_in, 1, -30.0f, 20.0f, 1800.0f, rep);
  EXPECT_EQ(vesint.bar_count(2, 2), 17);
  // A face without bars starts from the bar table's smallest, 8 mm, and
  // the depth follows the bars: d = 200 - 30 - 4 = 166.  At 0.8 x the
  // stress block, 9 bars (452.4 mm2) give 29.53 kNm, 10 bars (502.7 mm2)
  // 32.74 kNm > 30.
  test::set_design_model();
  vesint.bar_diameter(1, 2) = 0;
  vesint.bar_count(1, 2) = 0;
  momentcapacity(2, po, pi, d_out, d_in, 1, -30.0f, 20.0f, 360.0f, rep);
  EXPECT_EQ(vesint.bar_diameter(1, 2), 8.0f);
  EXPECT_EQ(vesint.bar_count(1, 2), 10);
  const double As = 10 * 3.14159 * 64 / 4, d = 166.0;
  EXPECT_NEAR(po, 0.8 * As * 500 * d * 1e-6 * (1 - 0.6 * As * 500 / (1200 * d * 40)), 1e-3);
  EXPECT_FLOAT_EQ(d_out, 166.0f);
  // No bars of the table that can be built are enough: the face is left
  // as it was (10 N12, 69.1 kNm) and named.
  test::set_design_model();
  start_bar_shortfalls();
  momentcapacity(2, po, pi, d_out, d_in, 1, -30.0f, 1.0e6f, 360.0f, rep);
  EXPECT_EQ(vesint.bar_count(2, 2), 10);
  EXPECT_EQ(vesint.bar_diameter(2, 2), 12.0f);
  EXPECT_NEAR(pi, 69.134995f, 1e-5 * 69.1);
  ASSERT_EQ(bar_shortfalls().size(), 1u);
  EXPECT_EQ(bar_shortfalls()[0].rfind("section 2, inside face: no bar of the table passes the bending check", 0), 0u)
      << bar_shortfalls()[0];
}

// A drop-in panel 150 mm thick with 24 N20 at d 110 (b 1200, f'c 40, fsy
// 500): the yielding-steel ku would be 7440 x 500 / (0.85 x 40 x 0.766 x
// 1200 x 110) = 1.082, over the balanced 600 / 1100 = 0.545, so the steel
// does not yield.  By hand, 3,437,808 ku^2 + 4,464,000 ku - 4,464,000 = 0
// gives ku = 0.6622, fs = 600 (1 - ku) / ku = 306.0 MPa and Mu = C (d -
// gamma ku d / 2) = 2,276,700 N x 82.10 mm = 186.9 kNm (the yielding-steel
// formula said 236.2).
TEST_F(CrackMoment, SteelThatDoesNotYieldTakesStrainCompatibility) {
  EXPECT_NEAR(balanced_ku(500.0f), 0.54545f, 1e-5);
  float Mu = 0, As = 0, ku = 0;
  ReportFile rep;
  getcapacity(110.0f, 24, 20.0f, Mu, As, rep, &ku);
  EXPECT_EQ(As, 7440.0f);
  EXPECT_NEAR(ku, 0.66225f, 1e-4);
  EXPECT_NEAR(Mu, 186.914f, 0.01);
  EXPECT_NE(rep.contents().find("capacity by strain compatibility"), std::string::npos) << rep.contents();
  EXPECT_NE(rep.contents().find(" Steel stress   = 306.0"), std::string::npos) << rep.contents();
  // A lightly reinforced face keeps the yielding-steel formula and its
  // workings: 12 N16 at d 162 (ku 0.14).
  ReportFile light;
  getcapacity(162.0f, 12, 16.0f, Mu, As, light, &ku);
  EXPECT_NEAR(Mu, 176.39998f, 1e-5 * 176.4);
  EXPECT_NEAR(ku, 2400.0f * 500 / (0.85f * 40 * 0.766f * 1200 * 162), 1e-5);
  EXPECT_EQ(light.contents().find("Steel"), std::string::npos);
}

// The stress block's depth ratio gamma = 0.85 - 0.007 (f'c - 28) keeps its
// top of 0.85 below 28 MPa (and no floor above it).  By hand over b 1200:
// f'c 25, 26 N12 (2860 mm2) at d 164 yields: ku = 2860 x 500 / (0.85 x 25 x
// 0.85 x 1200 x 164) = 0.40228, over the limit 0.4 (0.39259 with gamma
// 0.871), Mu = As fsy d (1 - 0.6 As fsy / (b d f'c)) = 193.622 kNm, which
// gamma does not enter; f'c 20, 24 N20 (7440 mm2) at d 110 does not yield:
// B = 0.85 x 20 x 0.85 x 1200 x 110 = 1,907,400 N, B ku^2 + 4,464,000 ku -
// 4,464,000 = 0 gives ku = 0.75587 and Mu = B ku d (1 - 0.85 ku / 2) =
// 107.645 kNm (gamma 0.906 gave 110.48, more than the block holds).
TEST_F(CrackMoment, StressBlockDepthRatioKeepsItsTopBelow28MPa) {
  struct Gamma {
    float grade, gamma;
  };
  for (const Gamma g : {Gamma{10.0f, 0.85f}, Gamma{20.0f, 0.85f}, Gamma{25.0f, 0.85f}, Gamma{28.0f, 0.85f},
                        Gamma{40.0f, 0.766f}, Gamma{80.0f, 0.486f}})
    EXPECT_NEAR(stress_block_gamma(g.grade), g.gamma, 1e-6) << g.grade;
  struct Case {
    float grade, d;
    int bars;
    float db, ku, Mu;
  };
  for (const Case c : {Case{25.0f, 164.0f, 26, 12.0f, 0.40228f, 193.622f},
                       Case{20.0f, 110.0f, 24, 20.0f, 0.75587f, 107.645f}}) {
    vesint.concrete_grade = c.grade;
    float Mu = 0, As = 0, ku = 0;
    ReportFile rep;
    getcapacity(c.d, c.bars, c.db, Mu, As, rep, &ku);
    EXPECT_NEAR(ku, c.ku, 2e-5) << c.grade;
    EXPECT_NEAR(Mu, c.Mu, 2e-3) << c.grade;
    EXPECT_NE(rep.contents().find(" Gamma          = 0.85\n"), std::string::npos) << rep.contents();
  }
}

// The automatic design never chooses a count over the ku limit: at d 164
// with 12 mm bars ku reaches 0.4 at about 37 bars, whose factored capacity
// falls short of 300 kNm, and no set of the bar table within the limit
// reaches it either: the face is left as it was and named; 150 kNm is
// reached below the limit.
TEST_F(CrackMoment, AutomaticDesignStaysWithinTheKuLimit) {
  float po = 0, pi = 0, d_out = 0, d_in = 0, ku_out = 0, ku_in = 0;
  ReportFile rep;
  momentcapacity(2, po, pi, d_out, d_in, 1, -30.0f, 150.0f, 360.0f, rep, &ku_out, &ku_in);
  EXPECT_GT(vesint.bar_count(2, 2), 10);
  EXPECT_LE(ku_in, ku_limit);
  EXPECT_GT(pi, 150.0f);
  test::set_design_model();
  const int kept = vesint.bar_count(2, 2);
  const float kept_diameter = vesint.bar_diameter(2, 2);
  start_bar_shortfalls();
  momentcapacity(2, po, pi, d_out, d_in, 1, -30.0f, 300.0f, 360.0f, rep, &ku_out, &ku_in);
  EXPECT_EQ(vesint.bar_count(2, 2), kept);
  EXPECT_EQ(vesint.bar_diameter(2, 2), kept_diameter);
  ASSERT_EQ(bar_shortfalls().size(), 1u);
  EXPECT_EQ(bar_shortfalls()[0].rfind("section 2, inside face", 0), 0u) << bar_shortfalls()[0];
  // The face checked as it stands names its ku over the limit.
  test::set_design_model();
  vesint.bar_count(2, 2) = 60;
  ReportFile check;
  momentcapacity(2, po, pi, d_out, d_in, 0, -30.0f, 300.0f, 360.0f, check, &ku_out, &ku_in);
  EXPECT_GT(ku_in, ku_limit);
  EXPECT_NE(check.contents().find("k exceeds the limit 0.40"), std::string::npos) << check.contents();
}

// A face under an axial tension N acting at mid-depth (b 1200, f'c 40,
// fsy 500, gamma 0.766).  With the steel yielding, the bars' force T = As
// fsy balances the concrete's compression C and the tension: C = T - N;
// taking moments about mid-depth, with the block's half-depth 0.6 C / (b
// f'c) as in bending alone, Mu = T (d - D/2) + C (D/2 - 0.6 C / (b f'c)).
// 8 N12 at d 164 in 200 mm with 18.05 kN/m (21.66 kN): C = 440,000 -
// 21,657 = 418,343 N, Mu = 440,000 x 64 + 418,343 x (100 - 5.229) =
// 67.81 kNm against 69.74 in bending alone.  A tension that takes the bars'
// whole force (480 kN against 440 kN) leaves nothing.  24 N20 at d 110 in
// 150 mm, whose steel does not yield, with 100 kN/m (120 kN): by strain
// compatibility 3,437,808 ku^2 + (4,464,000 + 120,000) ku - 4,464,000 = 0,
// ku = 0.6535, fs = 318.1 MPa, C = 2,246,683 N = As fs - N, and Mu = C (d -
// gamma ku d / 2) + N (d - D/2) = 189.48 kNm, above bending alone's 186.91:
// a tension that would raise the capacity is not credited.  The ku the
// limit takes stays bending alone's throughout.
TEST_F(CrackMoment, CapacityUnderAnAxialTension) {
  struct Case {
    float As, d, D, tension;  // mm2, mm, mm, kN per metre
    double want, alone;       // kNm: under the tension, bending alone
    const char* says;         // a line of the workings
  };
  const auto yielding = [](double As, double d, double D, double N) {
    const double T = As * 500.0, C = T - N;
    return (T * (d - D / 2) + C * (D / 2 - 0.6 * C / (1200.0 * 40.0))) * 1e-6;
  };
  const double alone880 = 440000.0 * 164.0 * (1.0 - 0.6 * 440000.0 / (1200.0 * 164.0 * 40.0)) * 1e-6;
  const Case cases[] = {
      {880.0f, 164.0f, 200.0f, 18.0476f, yielding(880.0, 164.0, 200.0, 18.0476 * 1200.0), alone880,
       " Axial tension per unit width = 18.0476\n"},
      {880.0f, 164.0f, 200.0f, 400.0f, 0.0, alone880, " The tension takes the bars' whole force"},
      {7440.0f, 110.0f, 150.0f, 100.0f, 186.914, 186.914, " With tension   = 189.4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.As);
    SCOPED_TRACE(c.tension);
    float Mu = -1, ku = -1, Mu0 = -1, ku0 = -1;
    ReportFile rep, plain;
    calcmomentcapac(c.As, 40.0f, 500.0f, c.d, Mu, ku, 1200.0f, rep, c.D, c.tension);
    calcmomentcapac(c.As, 40.0f, 500.0f, c.d, Mu0, ku0, 1200.0f, plain);
    EXPECT_NEAR(Mu0, c.alone, 1e-3);
    EXPECT_NEAR(Mu, c.want, 1e-3);
    EXPECT_LE(Mu, Mu0);
    EXPECT_EQ(ku, ku0);
    EXPECT_NE(rep.contents().find(c.says), std::string::npos) << rep.contents();
  }
  EXPECT_NEAR(yielding(880.0, 164.0, 200.0, 18.0476 * 1200.0), 67.8067, 1e-4);
  // No tension, a compression and a face without bars: bending alone, word
  // for word.
  for (const auto& [As, tension] : {std::pair{880.0f, 0.0f}, std::pair{880.0f, -50.0f}, std::pair{0.0f, 18.0f}}) {
    float Mu = -1, ku = -1, Mu0 = -1, ku0 = -1;
    ReportFile rep, plain;
    calcmomentcapac(As, 40.0f, 500.0f, 164.0f, Mu, ku, 1200.0f, rep, 200.0f, tension);
    calcmomentcapac(As, 40.0f, 500.0f, 164.0f, Mu0, ku0, 1200.0f, plain);
    EXPECT_EQ(Mu, Mu0);
    EXPECT_EQ(ku, ku0);
    EXPECT_EQ(rep.contents(), plain.contents());
  }
}

// The automatic design takes the tension with the moment: at d 164 in the
// 200 mm section, 100 kNm inside takes 15 N12 in bending alone (0.8 x
// 126.79 = 101.43 kNm), but with 60 kN over the unit width 15 bars give 0.8
// x (825,000 x 64 + 765,000 x (100 - 9.5625)) 1e-6 = 97.59 kNm and 16
// bars 103.93 kNm.  The check of the bars as they stand takes it too.
TEST_F(CrackMoment, AutomaticDesignTakesTheTension) {
  float po = 0, pi = 0, d_out = 0, d_in = 0;
  ReportFile rep;
  momentcapacity(2, po, pi, d_out, d_in, 1, -30.0f, 100.0f, 360.0f, rep, nullptr, nullptr, {}, 60.0f);
  EXPECT_EQ(vesint.bar_count(2, 2), 16);
  const auto with = [](double bars) {
    const double T = bars * 110.0 * 500.0, C = T - 60000.0;
    return 0.8 * (T * 64.0 + C * (100.0 - 0.6 * C / (1200.0 * 40.0))) * 1e-6;
  };
  EXPECT_LT(with(15), 100.0);
  EXPECT_NEAR(pi, with(16), 1e-4 * with(16));
  const std::string said = " Axial tension per unit width = ";
  const std::size_t at = rep.contents().find(said);
  ASSERT_NE(at, std::string::npos) << rep.contents();
  EXPECT_NEAR(std::stod(rep.contents().substr(at + said.size())), 50.0, 1e-5);  // per metre, L = 1.2
  test::set_design_model();
  vesint.bar_count(2, 2) = 15;
  ReportFile check;
  momentcapacity(2, po, pi, d_out, d_in, 0, -30.0f, 100.0f, 360.0f, check, nullptr, nullptr, {}, 60.0f);
  EXPECT_NEAR(pi, with(15), 1e-4 * with(15));
  // A face without a moment keeps bending alone's capacity.
  momentcapacity(2, po, pi, d_out, d_in, 0, 0.0f, 100.0f, 360.0f, check, nullptr, nullptr, {}, 60.0f);
  EXPECT_NEAR(po, 141.11998f, 1e-5 * 141.1);
}

TEST_F(CrackMoment, NoDepthNoCapacity) {
  float Mu = -1, ku = -1;
  ReportFile rep;
  calcmomentcapac(1000.0f, 40.0f, 500.0f, 0.0f, Mu, ku, 1200.0f, rep);
  EXPECT_EQ(Mu, 0.0f);
  EXPECT_EQ(ku, 0.0f);
  EXPECT_NE(rep.contents().find(" Effective depth not positive\n"), std::string::npos);
}

}  // namespace
}  // namespace vk
