// Each vehicle case at the top slab's sections against the same vehicle
// swept across the slab in 1 cm steps through the engine: the positions the
// deck writes (the three of the span and those found for the sections)
// must give at every section the largest moment of either sign and the
// largest shear the sweep gives, within 1 % (a little more where the case
// finds a peak between the sweep's points).  The comparison is printed,
// with the three positions' case beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "base/replace_file.hpp"
#include "job/files.hpp"
#include "job/workfile.hpp"
#include "model/deck_loads.hpp"
#include "model/design_groups.hpp"
#include "model/leg_profiles.hpp"
#include "model/setzelk.hpp"
#include "model/top_slab_loads.hpp"
#include "model/vehicle_positions.hpp"
#include "model/vehicle_reader.hpp"
#include "platform/host.hpp"
#include "records/getpre.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "records/vesnum.hpp"
#include "results/road.hpp"
#include "tests/model/jobs.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

using Lines = std::vector<std::string>;

// The largest and least moment and shear at each compared node, in the
// engine's sign, made symmetric as the vehicle cases are.
struct Envelope {
  std::vector<float> m_hi, m_lo, v_hi, v_lo;
};

bool is_title(const std::string& l) { return l.rfind(" LOADING ", 0) == 0; }

class SlabSections : public testing::Test {
 protected:
  SlabSections() { dir.install_data(); }

  // The job as set, saved and read back, with its design sections placed
  // afresh (the critical sections and each slab's midspan) and its deck
  // written under the job's fill.
  void prepare() {
    test::library_vehicles();
    ASSERT_TRUE(baslodsave());
    ASSERT_TRUE(baslod(0, 0));
    ASSERT_TRUE(steps.build_model());
    place_design_sections_afresh();
    ASSERT_TRUE(baslodsave());
    ASSERT_TRUE(baslod(0, 0));
    ASSERT_TRUE(steps.build_model());
    ASSERT_TRUE(steps.dynamicprofile(vesrel.fill_depth));
    ASSERT_TRUE(steps.setzelk(vesrel.fill_depth));
    std::ifstream in(kind_path("VESKTEMP.ZEL", kind_work));
    deck.clear();
    for (std::string l; std::getline(in, l);) deck.push_back(l);
    order = deck_loading_order();
    const auto& se = vesnum.side_end;
    nodes.clear();
    for (int i = se(2) + 1; i <= se(3) - 1; ++i) {
      bool key = false;
      for (int k = 1; k <= 19; ++k) key = key || vesnum.key_node(k) == i;
      if (key || vesint.design_section(i) == 1 || vesint.critical_section(i) == 1) nodes.push_back(i);
    }
    ASSERT_FALSE(nodes.empty());
    slab_nodes = nodes;
    // The legs' and base's design sections, fillet ends and critical
    // sections.
    frame_nodes.clear();
    for (int i = 1; i <= qvdatas.node_count; ++i) {
      if (i > se(2) && i < se(3)) continue;
      bool key = false;
      for (int k = 1; k <= 19; ++k) key = key || vesnum.key_node(k) == i;
      if (key || vesint.design_section(i) == 1 || vesint.critical_section(i) == 1) frame_nodes.push_back(i);
    }
  }

  // The structure of the deck: every line before the first loading.
  Lines header(int loadings) const {
    Lines h;
    for (const auto& l : deck) {
      if (is_title(l)) break;
      if (l.rfind(" NUMBER OF LOADINGS", 0) == 0) {
        char count[8];
        std::snprintf(count, sizeof count, "%5d", loadings);
        h.push_back(" NUMBER OF LOADINGS  " + std::string(count) + l.substr(26));
      } else {
        h.push_back(l);
      }
    }
    return h;
  }

  // The lines of loading k (from 0) of the deck, its title's empty lines
  // first.
  Lines loading_lines(std::size_t k) const {
    std::size_t seen = 0, from = 0;
    for (std::size_t i = 0; i < deck.size(); ++i)
      if (is_title(deck[i]) && seen++ == k) from = i;
    Lines out{"", ""};
    for (std::size_t i = from; i < deck.size(); ++i) {
      if (i > from && (is_title(deck[i]) || deck[i] == " SOLVE")) break;
      out.push_back(deck[i]);
    }
    // The next title's empty lines, where it has them (some titles follow
    // the cards directly).
    while (out.size() > 2 && out.back().empty()) out.pop_back();
    return out;
  }

  // The loadings of one vehicle block: its three positions only, or all.
  std::vector<Lines> block(LoadingBlock b, bool three_only) const {
    std::vector<Lines> out;
    for (std::size_t k = 0; k < order.size(); ++k)
      if (order[k].block == b && (!three_only || order[k].index <= 3)) out.push_back(loading_lines(k));
    return out;
  }

  // The loadings run through the engine in decks of at most 300, enveloped
  // together and made symmetric.
  Envelope envelope(const std::vector<Lines>& loadings) {
    clear_cur_case();
    const Frame f = current_frame();
    const int kind = vesint.unit() == UnitType::pin_jointed_box ? 1 : vesint.unit_type;
    for (std::size_t from = 0; from < loadings.size(); from += 300) {
      const std::size_t to = std::min(loadings.size(), from + 300);
      Lines d = header(static_cast<int>(to - from));
      for (std::size_t k = from; k < to; ++k) d.insert(d.end(), loadings[k].begin(), loadings[k].end());
      d.insert(d.end(), {" SOLVE", " FINISH", ""});
      std::string text;
      for (const auto& l : d) text += l + "\n";
      EXPECT_TRUE(replace_file(kind_path("VESKTEMP.ZEL", kind_work), text, Durability::scratch));
      const EngineOutcome run = steps.zelk();
      EXPECT_TRUE(run.normal) << run.status;
      FileText listing;
      EXPECT_TRUE(read_whole_file(listing_path(), listing));
      Listing lst(listing.view(), listing_path());
      std::string skipped;
      for (int i = 0; i < 6; ++i) lst.line(skipped);
      EXPECT_TRUE(read_enveloped(lst, f, kind, static_cast<int>(to - from), false)) << lst.failure();
    }
    mirror(f, kind);
    Envelope e;
    const auto& c = qvdatas.cur_case;
    for (const int i : nodes) {
      e.m_hi.push_back(c.moment(1, i));
      e.m_lo.push_back(c.moment(2, i));
      e.v_hi.push_back(c.shear(1, i));
      e.v_lo.push_back(c.shear(2, i));
    }
    return e;
  }

  // The vehicle swept in 1 cm steps of its lead axle over the whole span
  // and beyond, as the deck places it, each loading with the lines of
  // `also` (a lane load).
  std::vector<Lines> sweep(const char* file_with_blank, int kind, const Lines& also) {
    getpre.section_count = 0;
    vesrel.effective_length_factor = 1.0f;
    int status = 1, point_loads = 0;
    float impact = 1.0f;
    readlo(standard_vehicle_file(file_with_blank), status, 1.0f, 0.0f, 0.0f, point_loads, kind, vesrel.fill_depth,
           impact);
    EXPECT_EQ(status, 0);
    std::vector<Lines> out;
    if (getpre.spread_mode == 3) {
      // Boussinesq cells: the lead in 1 cm steps over the search's range,
      // the first wheel across the unit in 5 cm steps, the state as the
      // search leaves it (offsets cumulative).
      const float c = 0.02f * getpre.slab_span, dy = vesrel.unit_length / 6.0f;
      const float reach = getpre.slab_span + getpre.vehicle_length;
      for (int m = 0; -getpre.wheel_set_width + static_cast<float>(m) * 0.05f <= vesrel.unit_length; ++m)
        for (int k = 0; static_cast<float>(k) * 0.01f <= reach; ++k) {
          getceb(-getpre.wheel_set_width + static_cast<float>(m) * 0.05f, static_cast<float>(k) * 0.01f, c, c / 2.0f, dy,
                 dy / 2.0f);
          bsqput(1);
          Deck d;
          d.title("LOADING sweep");
          d.text("MEMBER LOADS GLOBAL");
          for (const auto& l : also) d.line(l);
          lodqvb(d, 1, 1.0f, vesint.unit_type, impact);
          out.push_back(d.lines());
        }
      return out;
    }
    float reach = getpre.slab_span, before = 0.0f;
    for (int j = 1; j <= getpre.axle_count; ++j) {
      reach = std::max(reach, getpre.slab_span + getpre.axle_spacing(j) + getpre.spread_length(j));
      // A patch loads the span from the lead position at which its front
      // edge enters it.
      if (point_loads == 0) before = std::max(before, getpre.spread_length(j) / 2.0f - getpre.axle_spacing(j));
    }
    for (int k = -static_cast<int>(std::ceil(before / 0.01f)); static_cast<float>(k) * 0.01f <= reach; ++k) {
      const float x = static_cast<float>(k) * 0.01f;
      Deck d;
      d.title("LOADING sweep");
      d.text("MEMBER LOADS GLOBAL");
      for (const auto& l : also) d.line(l);
      if (point_loads == 1) {
        poiput(1, x);
        for (int j = 1; j <= getpre.axle_count; ++j)
          lodqvc(d, 2, getpre.axle_load(j), getpre.critical_position(1)(j), 1.0f, vesint.unit_type);
      } else {
        bscput(1, x);
        lodqve(d, 1, 1.0f, vesint.unit_type, kind, impact);
      }
      out.push_back(d.lines());
    }
    return out;
  }

  // The lane load's lines of the vehicle's first loading (its member-load
  // cards between the two comments).
  Lines lane_lines(LoadingBlock b) const {
    for (std::size_t k = 0; k < order.size(); ++k) {
      if (order[k].block != b) continue;
      const Lines l = loading_lines(k);
      Lines out;
      bool in = false;
      for (const auto& s : l) {
        if (s == " * Optimised Position of Moving load") break;
        if (in) out.push_back(s);
        if (s == " * Lane load factored for veskaro length") in = true;
      }
      return out;
    }
    return {};
  }

  // The vehicle's case against its sweep at every compared node: the
  // slab's, then the legs' and base's.  The legs and base are searched on
  // the slab's span model, their actions rows on its end actions through
  // the rest of the frame as its members give it:
  // short of the sweep by at most `frame_short`.
  void compare(const char* job, const char* vehicle, LoadingBlock b, const char* file, int kind, bool lane,
               float frame_short = 0.03f) {
    nodes = slab_nodes;
    compare_at(job, vehicle, b, file, kind, lane, 0.01f);
    if (frame_nodes.empty()) return;
    nodes = frame_nodes;
    compare_at(job, vehicle, b, file, kind, lane, frame_short);
    nodes = slab_nodes;
  }

  void compare_at(const char* job, const char* vehicle, LoadingBlock b, const char* file, int kind, bool lane,
                  float short_by) {
    SCOPED_TRACE(std::string(job) + ", " + vehicle);
    const std::vector<Lines> written = block(b, false);
    ASSERT_GE(written.size(), 3u);
    const Envelope three = envelope(block(b, true));
    const Envelope all = envelope(written);
    const Envelope swept = envelope(sweep(file, kind, lane ? lane_lines(b) : Lines{}));
    std::printf("%s, %s: %zu loadings (3 before)\n", job, vehicle, written.size());
    const auto check = [&](const char* what, const std::vector<float>& three_v, const std::vector<float>& case_v,
                           const std::vector<float>& sweep_v) {
      float scale = 0.0f;
      for (const float v : sweep_v) scale = std::max(scale, std::fabs(v));
      for (std::size_t n = 0; n < nodes.size(); ++n) {
        const int i = nodes[n];
        std::printf("  node %3d x %6.3f %-4s three %9.3f case %9.3f sweep %9.3f  (%+.2f %% / %+.2f %%)\n", i,
                    vesnum.side_dist(i), what, three_v[n], case_v[n], sweep_v[n],
                    sweep_v[n] != 0.0f ? 100.0 * (three_v[n] - sweep_v[n]) / std::fabs(sweep_v[n]) : 0.0,
                    sweep_v[n] != 0.0f ? 100.0 * (case_v[n] - sweep_v[n]) / std::fabs(sweep_v[n]) : 0.0);
        // Short of the sweep by at most 1 % on the slab; beyond it by at
        // most 1.5 %, where the peak lies between the sweep's points (an
        // axle on the section).  Both within 0.2 % of the action's largest
        // at the sections, for the actions of a sign that hardly arises
        // there.
        const float adverse = std::string(what) == "M-" ? sweep_v[n] - case_v[n] : case_v[n] - sweep_v[n];
        EXPECT_GE(adverse, -(short_by * std::fabs(sweep_v[n]) + 0.002f * scale)) << what << " at node " << i;
        EXPECT_LE(adverse, 0.015f * std::fabs(sweep_v[n]) + 0.002f * scale) << what << " at node " << i;
      }
    };
    check("M+", three.m_hi, all.m_hi, swept.m_hi);
    check("M-", three.m_lo, all.m_lo, swept.m_lo);
    // The shear checks take the shear's magnitude.
    const auto magnitude = [](const Envelope& e) {
      std::vector<float> v;
      for (std::size_t n = 0; n < e.v_hi.size(); ++n) v.push_back(std::max(std::fabs(e.v_hi[n]), std::fabs(e.v_lo[n])));
      return v;
    };
    check("|V|", magnitude(three), magnitude(all), magnitude(swept));
  }

  test::TempDir dir;
  test::ScriptedUi ui;
  RoadSteps steps = program_road_steps();
  Lines deck;
  std::vector<LoadingSlot> order;
  std::vector<int> nodes, slab_nodes, frame_nodes;
};

TEST_F(SlabSections, UWithDropOnSlabUnderW80) {
  test::u_job(0);
  vesrel.fill_depth = 0.6f;
  prepare();
  compare("U 1.8 x 1.2, drop-on slab, 0.6 m", "W80", LoadingBlock::w80, "W80N .LOD", 2, false);
}

TEST_F(SlabSections, CrownWithDeepFilletsUnderW80AndM1600) {
  test::deep_fillet_crown();
  prepare();
  compare("crown 3.6 x 2.4, 300 mm slab, 500 at the fillets, 0.4 m", "W80", LoadingBlock::w80, "W80N .LOD", 2, false);
  compare("crown 3.6 x 2.4, 300 mm slab, 500 at the fillets, 0.4 m", "M1600", LoadingBlock::m1600, "M16N .LOD", 1,
          true);
}

// Axle point loads: a crown under shallow fill to the Austroads standard.
TEST_F(SlabSections, CrownUnderT44AxlesOfTwoLanes) {
  test::crown_job();
  vesrel.width = 2.4f;
  vesint.design_standard = 1;
  vesint.design_lanes = 2;
  vesrel.fill_cutoff_depth = 0.6f;
  vesrel.fill_depth = 0.3f;
  // The dynamic load allowance: 0.4 up to 0.3 m of fill, less 0.1 a metre
  // below, 0.1 at the least.
  vesrel.impact_max = 1.4f;
  vesrel.impact_min = 1.1f;
  vesrel.impact_a = 0.1f;
  vesrel.impact_b = 0.3f;
  prepare();
  compare("crown 2.4 x 1.2, 0.3 m, Austroads", "T44", LoadingBlock::t44, "T44N .LOD", 1, false);
}

}  // namespace
}  // namespace vk
namespace vk {
namespace {

// Closed units on the ground hold their slab in both modes and let its ends
// settle: a box and a crown on a base slab, 1.8 x 1.2 under 0.5 m, W80.
TEST_F(SlabSections, ClosedUnitsOnTheGroundUnderW80) {
  test::box_job();
  vesrel.fill_depth = 0.5f;
  prepare();
  compare("box 1.8 x 1.2, 0.5 m", "W80", LoadingBlock::w80, "W80N .LOD", 2, false);
  test::u_job(1);
  vesrel.fill_depth = 0.5f;
  prepare();
  compare("crown on a base 1.8 x 1.2, 0.5 m", "W80", LoadingBlock::w80, "W80N .LOD", 2, false);
}

}  // namespace
}  // namespace vk
namespace vk {
namespace {

// Boussinesq and power-law cells: the vehicle placed across the unit as
// well as along the span.  A U with a drop-on slab under W80 in a service
// run (Boussinesq), and a crown with deep fillets under W80 and T44 in an
// ultimate one (the power law).
TEST_F(SlabSections, BoussinesqCellsAtEverySection) {
  test::u_job(0);
  vesrel.fill_depth = 0.6f;
  vesint.ll_distribution = 2;
  vesint.serviceability = 1;
  prepare();
  compare("U 1.8 x 1.2, drop-on slab, 0.6 m, Boussinesq", "W80", LoadingBlock::w80, "W80N .LOD", 2, false);
  test::deep_fillet_crown();
  vesint.ll_distribution = 2;
  prepare();
  compare("crown 3.6 x 2.4, deep fillets, 0.4 m, power law", "W80", LoadingBlock::w80, "W80N .LOD", 2, false);
  compare("crown 3.6 x 2.4, deep fillets, 0.4 m, power law", "T44", LoadingBlock::t44, "T44N .LOD", 1, false);
}

}  // namespace
}  // namespace vk
namespace vk {
namespace {
// A box whose slab and legs deepen at the corners' fillets, the span held
// as its members give it: the slab, the legs and the base within 1 %.
TEST_F(SlabSections, BoxWithFilletsUnderT44) {
  test::box_job();
  vesrel.width = 3.0f;
  vesrel.height = 1.8f;
  vesrel.top_slab_thickness = 250.0f;
  vesrel.base_slab_thickness = 250.0f;
  vesrel.fillet_height = 150.0f;
  vesrel.fillet_width = 150.0f;
  vesint.nodes_slab = 11;
  vesint.nodes_legs = 7;
  vesint.nodes_base = 17;
  vesint.design_lanes = 2;
  vesrel.fill_depth = 0.5f;
  prepare();
  compare("box 3.0 x 1.8, fillets 150 x 150, 0.5 m, two lanes", "T44", LoadingBlock::t44, "T44N .LOD", 1, false, 0.01f);
}

// Closed units under cells: a box (power law) and a pin-jointed box
// (Boussinesq, service), whose slab the frame holds otherwise.
TEST_F(SlabSections, BoussinesqCellsOnABoxAndAPinJointedBox) {
  test::box_job();
  vesrel.fill_depth = 0.5f;
  vesint.ll_distribution = 2;
  prepare();
  compare("box 1.8 x 1.2, 0.5 m, power law", "W80", LoadingBlock::w80, "W80N .LOD", 2, false);
  test::pin_job();
  vesrel.fill_depth = 0.5f;
  vesint.ll_distribution = 2;
  vesint.serviceability = 1;
  prepare();
  compare("pin-jointed box 1.8 x 1.2, 0.5 m, Boussinesq", "W80", LoadingBlock::w80, "W80N .LOD", 2, false);
}
}  // namespace
}  // namespace vk
namespace vk {
namespace {

// A long span under the user vehicle (here a T44 file): its case at
// midspan in shear takes a position of its own.
TEST_F(SlabSections, LongCrownUnderTheUserVehicle) {
  test::crown_job();
  vesrel.width = 4.45f;
  vesrel.height = 2.4f;
  vesrel.top_slab_thickness = 300.0f;
  vesrel.fill_depth = 0.5f;
  prepare();
  compare("crown 4.45 x 2.4, 0.5 m, user vehicle", "T44 as the user vehicle", LoadingBlock::hlp, "T44N .LOD", 3, false);
}

// A long span under deep fill: the patches are longer than half the span,
// and a section by a support sags most with the patch standing partly past
// that support, beyond the steps of the lead axle.
TEST_F(SlabSections, LongCrownUnderDeepFillSagsByItsSupports) {
  test::crown_job();
  vesrel.width = 4.45f;
  vesrel.height = 2.4f;
  vesrel.top_slab_thickness = 300.0f;
  vesint.nodes_slab = 9;
  vesrel.fill_depth = 3.0f;
  prepare();
  compare("crown 4.45 x 2.4, 3.0 m", "W80", LoadingBlock::w80, "W80N .LOD", 2, false);
}

}  // namespace
}  // namespace vk
namespace vk {
namespace {

// A thin skin of fill: a crown 2.4 x 1.2 m under 0.05 m, its wheels'
// patches hardly larger than their pads; and the same job asking for
// Boussinesq cells under 0.1 m, thinner than the cells' 0.2 m spacing,
// whose wheels are spread by the pyramid rule.
TEST_F(SlabSections, CrownUnderAThinSkinOfFill) {
  test::crown_job();
  vesrel.width = 2.4f;
  vesrel.fill_depth = 0.05f;
  prepare();
  compare("crown 2.4 x 1.2, 0.05 m", "T44", LoadingBlock::t44, "T44N .LOD", 1, false);
  compare("crown 2.4 x 1.2, 0.05 m", "M1600", LoadingBlock::m1600, "M16N .LOD", 1, true);
  test::crown_job();
  vesrel.width = 2.4f;
  vesrel.fill_depth = 0.1f;
  vesint.ll_distribution = 2;
  prepare();
  ASSERT_EQ(getpre.spread_mode, 2);
  compare("crown 2.4 x 1.2, 0.1 m, Boussinesq asked", "W80", LoadingBlock::w80, "W80N .LOD", 2, false);
}

// The other units under a skin of fill: a U 1.8 x 1.2 m with a drop-on
// slab, a box 3.0 x 2.4 m and a pin-jointed box 2.4 x 1.5 m.
TEST_F(SlabSections, ClosedUnitsUnderAThinSkinOfFill) {
  test::u_job(0);
  vesrel.fill_depth = 0.05f;
  prepare();
  compare("U 1.8 x 1.2, drop-on slab, 0.05 m", "W80", LoadingBlock::w80, "W80N .LOD", 2, false);
  test::box_job();
  vesrel.width = 3.0f;
  vesrel.height = 2.4f;
  vesrel.top_slab_thickness = 300.0f;
  vesrel.fill_depth = 0.1f;
  prepare();
  compare("box 3.0 x 2.4, 0.1 m", "M1600", LoadingBlock::m1600, "M16N .LOD", 1, true);
  test::pin_job();
  vesrel.width = 2.4f;
  vesrel.height = 1.5f;
  vesrel.fill_depth = 0.05f;
  prepare();
  compare("pin-jointed box 2.4 x 1.5, 0.05 m", "T44", LoadingBlock::t44, "T44N .LOD", 1, false);
}

}  // namespace
}  // namespace vk
