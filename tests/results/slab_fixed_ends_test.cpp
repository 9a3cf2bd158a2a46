// The fixed-end moments the vehicle searches take for a top slab whose
// section varies along it, against the engine: the slab's own members (as
// the model gives them, each tapered member's second moment linear between
// its ends) clamped at both end nodes, a point load at a time, the support
// moments read from the listing.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "model/setcam.hpp"
#include "model/setnum.hpp"
#include "model/setpro.hpp"
#include "model/slab_restraint.hpp"
#include "records/getpre.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "records/vesnum.hpp"
#include "tests/engine/element_deck_run.hpp"
#include "tests/model/jobs.hpp"
#include "tests/support/scripted_ui.hpp"

namespace vk {
namespace {

class SlabFixedEnds : public test::ElementDeckRun {
 protected:
  test::ScriptedUi ui;

  // The job's nodes, coordinates and member sections.
  static bool build_model() {
    return setnum(vesint.unit_type) && setcam(vesint.unit_type) && setpro(vesint.unit_type);
  }

  // The slab's members A .. B - 1 as a deck clamped at both ends, loaded by
  // `P` down at `a` from the left end node; its support moments at the
  // left and right ends.
  std::array<double, 2> engine_end_moments(double P, double a) {
    const auto& se = vesnum.side_end;
    const int A = se(2), B = se(3), members = B - A;
    const double x0 = qvdatas.node_xy(1, A);
    std::string deck = " HEADING SLAB HELD FIXED\n TYPE PLANE FRAME\n UNITS FORCE KN LENGTH M\n NUMBER OF NODES " +
                       std::to_string(members + 1) + "\n NUMBER OF MEMBERS " + std::to_string(members) +
                       "\n NUMBER OF LOADINGS 1\n PRINTER PAGE EJECT SUPPRESSED\n PRINTER PLOT SUPPRESSED\n"
                       " NODE COORDINATES\n";
    char line[200];
    for (int i = 0; i <= members; ++i) {
      std::snprintf(line, sizeof line, "   %d %.6f 0.0%s\n", i + 1, qvdatas.node_xy(1, A + i) - x0,
                    i == 0 || i == members ? " SUPPORT" : "");
      deck += line;
    }
    deck += " MEMBER INCIDENCES\n";
    const auto& p = qvdatas.member_props;
    int loaded = 0;
    double at = 0.0;
    for (int k = 1; k <= members; ++k) {
      const int j = A + k - 1;
      // Within the card's 80 columns: the end's section on a line of its
      // own.
      std::snprintf(line, sizeof line, "   %d %d %d TAPERED START AX %.6E IZ %.6E -\n      END AX %.6E IZ %.6E%s\n", k,
                    k, k + 1, static_cast<double>(p(2, j)), static_cast<double>(p(3, j)), static_cast<double>(p(4, j)),
                    static_cast<double>(p(5, j)), k == 1 ? " E 30E6" : "");
      deck += line;
      const double from = qvdatas.node_xy(1, A + k - 1) - x0, to = qvdatas.node_xy(1, A + k) - x0;
      if (loaded == 0 && a >= from && a < to) {
        loaded = k;
        at = a - from;
      }
    }
    EXPECT_GT(loaded, 0) << a;
    std::snprintf(line, sizeof line, " LOADING 1 POINT\n MEMBER LOADS\n   %d FORCE Y CONCENTRATED %.4f %.6f\n", loaded, -P,
                  at);
    deck += line;
    deck += " SOLVE\n FINISH\n";
    const std::string listing = run(deck);
    const auto reactions = table(listing, "REACTIONS AT SUPPORTS");
    const auto left = reactions.find(1), right = reactions.find(members + 1);
    EXPECT_TRUE(left != reactions.end() && right != reactions.end()) << listing;
    if (left == reactions.end() || right == reactions.end() || left->second.size() < 3 || right->second.size() < 3)
      return {0.0, 0.0};
    return {left->second[2], right->second[2]};
  }
};

// A crown 3.6 x 2.4 m whose 300 mm slab deepens to 500 mm over 200 mm
// fillets: at points in the fillets, at their ends and across the span,
// the table's hogging end moments under a unit load are the engine's
// within 0.002 % of the larger (the table's trapezoids on 1,024
// intervals against the engine's closed integrals), and the table
// mirrors itself (the slab is symmetric).
TEST_F(SlabFixedEnds, AFilletedSlabIsHeldAsTheEngineHoldsIt) {
  test::deep_fillet_crown();
  ASSERT_TRUE(build_model());
  const int steps = max_slab_fem_steps;
  const auto t = slab_fixed_end_table(steps);
  ASSERT_EQ(t[0].size(), static_cast<std::size_t>(steps) + 1);
  const double L = getpre.slab_span, h = L / steps;
  const auto read = [&](const std::vector<double>& row, double a) {
    const double u = a / h;
    const std::size_t j = std::min(static_cast<std::size_t>(u), static_cast<std::size_t>(steps) - 1);
    return row[j] + (u - static_cast<double>(j)) * (row[j + 1] - row[j]);
  };
  const double P = 1000.0;
  for (const double a : {0.06, 0.17, 0.31, 0.42, 0.8, 1.3, 0.5 * L, 2.9, L - 0.1}) {
    SCOPED_TRACE(a);
    const std::array<double, 2> m = engine_end_moments(P, a);
    const double ma = P * read(t[0], a), mb = P * read(t[1], a), most = std::max(ma, mb);
    EXPECT_NEAR(std::fabs(m[0]), ma, 2.0e-5 * most);
    EXPECT_NEAR(std::fabs(m[1]), mb, 2.0e-5 * most);
    EXPECT_NEAR(read(t[0], a), read(t[1], L - a), 1.0e-6 * most / P);
  }
}

// A slab of one section has no table: the searches take the beam formulas.
TEST_F(SlabFixedEnds, APrismaticSlabTakesTheBeamFormulas) {
  test::crown_job();
  vesrel.fillet_height = 0.0f;
  vesrel.fillet_width = 0.0f;
  ASSERT_TRUE(build_model());
  EXPECT_TRUE(slab_fixed_end_table(max_slab_fem_steps)[0].empty());
}

}  // namespace
}  // namespace vk
