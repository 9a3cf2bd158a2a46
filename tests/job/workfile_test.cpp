#include <gtest/gtest.h>

#include <filesystem>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "job/files.hpp"
#include "job/workfile.hpp"
#include "records/job.hpp"
#include "records/vesnum.hpp"
#include "shell/services.hpp"
#include "shell/trace.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

using Job = JobImage;

void clear_job() { Job{}.install(); }

// A job with a distinct value in every field the work file carries, in
// the form a read gives back (corrections already applied).
Job sample_job() {
  Job j;
  Vesint& I = j.i;
  Vesrel& R = j.r;
  Vesstr& S = j.s;
  for (int k = 1; k <= 8; ++k) j.ident(k) = "Identification line " + std::to_string(k);
  j.path = "C:\\Jobs\\Culvert 7\\unit-A.ves";
  I.design_standard = 2;
  I.unit_type = 1;
  I.design_type = 3;
  j.sway = 1;
  I.structure_type = 2;
  I.design_lanes = 4;
  I.ll_distribution = 2;
  I.nodes_base = 6;
  I.nodes_legs = 5;
  I.nodes_slab = 7;
  // A crown with fillet nodes and its legs' haunches' starts and middles.
  I.total_nodes = 2 * 5 + 7 + 2 + 4 + 4;
  I.basic_case_count = 10;
  I.construction_layers = -3;
  I.impact_option = 3;
  I.test_load_count = 4;
  I.test_loads_included = 1;
  I.pin_jointed = 0;
  for (int node : {1, 5, 12, 23}) {
    I.design_section(node) = 1;
    I.bar_count(1, node) = node + 3;
    I.bar_diameter(1, node) = 12.0f + node;
    I.bar_count(2, node) = node + 7;
    I.bar_diameter(2, node) = 16.5f;
  }
  I.design_section_count = 4;
  I.long_listing = 1;
  for (int p = 1; p <= 7; ++p)
    for (int d = 1; d <= 11; ++d) I.earth_profile(d, p) = 0.125f * static_cast<float>(d * p) + 1.0f / 3.0f;
  for (int p = 1; p <= 10; ++p)
    for (int d = 1; d <= 11; ++d) I.traffic_profile(d, p) = 100.0f / static_cast<float>(d + p);
  I.concrete_grade = 50;
  I.cover = 40;
  I.steel_grade = 500;
  for (int e = 1; e <= 100; ++e) {
    if (e % 9 == 0) {
      j.envelope_name(e) = "Spare";
      continue;
    }
    j.envelope_name(e) = "Envelope number " + std::to_string(e);
    for (int c = 1; c <= 30; ++c) {
      I.envelope_case_flag(c, e) = (c + e) % 2;
      I.envelope_case_factor(c, e) = static_cast<float>((c * 37 + e * 11) % 2000 - 99) * 0.125f;
    }
  }
  I.shear_code = 3;
  I.min_steel_area = 250.5f;
  I.top_slab_support_location = 2;
  I.vuc_limit_flag = 1;
  for (int k = 1; k <= 10; ++k) I.test_group_count(k) = k - 1;
  I.distribution_bar_diameter = 10;
  I.distribution_bar_spacing = 250;
  I.min_lap_length = 400;
  I.fillet_bar_diameter = 16;
  I.fillet_bar_spacing = 200;
  I.bar_cutoff = 0.25f;
  I.alternate_unit = 1;
  I.shear_depth_option = 2;
  I.serviceability = 1;
  I.installation = 2;
  I.ground_type = 4;
  I.compacted_fill = 0;
  I.rail_flag = 0;
  I.fatigue_a160_per_day = 600;
  I.fatigue_m16_per_day = 4000;
  I.route_factor_choice = 5;
  I.track_category = 3;
  I.fatigue_shear_option = 1;
  for (int k = 1; k <= 7; ++k)
    for (int m = 1; m <= EnvelopeSets::size(k); ++m) I.envelope_set.flag(k, m) = (m * k) % 3 == 0 ? 1 : 0;
  I.beta_option = 2;

  R.height = 1.8f;
  R.unit_length = 1.2f;
  R.width = 3.3f;
  R.leg_thickness = 175;
  R.leg_thickness_bottom = 175;
  R.leg_thickness_top = 260;  // with the haunch
  R.top_slab_thickness = 225;
  R.base_slab_thickness = 150;
  R.fillet_height = 150;
  R.fillet_width = 150;
  R.haunch_height = 300;
  R.haunch_width = 60;
  R.fill_depth = 0.65f;
  R.fill_density = 19.6f;
  R.concrete_density = 24.5f;
  R.subgrade_modulus = 1.0e5f;
  R.earth_pressure_coefficient = 0.45f;
  R.lateral_compaction = 12.5f;
  R.fill_cutoff_depth = 2.0f;
  R.spread_factor = 1.2f;
  R.basic_case_factor.fill(1.0f);
  R.construction_layer_thickness() = 0.3f;
  R.impact_max = 1.4f;
  R.impact_min = 1.1f;
  R.impact_a = 0.2f;
  R.impact_b = 0.3f;
  R.lls_max_fill = 0.6f;
  R.lls_constant_fill = 1.5f;
  R.lls_cutoff = 3.0f;
  for (int k = 1; k <= 4; ++k) {
    R.test_load_force(k) = 50.0f * static_cast<float>(k);
    R.test_load_distance(k) = 0.1f * static_cast<float>(k);
  }
  R.lane_impact(1) = 1.3f;
  R.lane_impact(2) = 1.25f;
  R.lane_load(1) = 6.0f;
  R.lane_load(2) = 6.5f;
  R.phi_moment = 0.8f;
  R.phi_shear(1) = 0.7f;
  R.phi_shear(2) = 0.75f;
  R.phi_shear(3) = 0.7f;
  R.phi_shear(4) = 0.9f;
  R.earth_pressure_factor(1) = 0.75f;
  R.earth_pressure_factor(2) = 1.05f;
  for (int k = 1; k <= 10; ++k)
    for (int t = 1; t <= 9; ++t) {
      R.test_group_force(t, k) = static_cast<float>(10 * k + t);
      R.test_group_distance(t, k) = 0.01f * static_cast<float>(t * k);
    }
  R.max_crack_width = 0.3f;
  R.max_steel_stress = 150;
  R.leg_cover = 45;
  R.hlp_impact = 1.15f;
  for (int k = 1; k <= 6; ++k) R.critical_location(k) = 0.05f * static_cast<float>(k);
  R.suppress_critical = 1;
  R.user_impact_max = 1.5f;
  R.user_impact_min = 1.05f;
  R.user_impact_c = 0.25f;
  R.user_impact_d = 0.35f;
  R.user_impact_indicator = 2;
  R.user_impact_fixed = 1.2f;
  R.friction_angle = 32.5f;
  R.trench_clearance = 0.2f;
  R.spread_factor_ultimate = 1.1f;
  R.spread_ultimate_second = 0.5f;
  R.user_route_factor = 0.45f;
  R.basic_stress_range = 140;
  R.user_impact_indicator2 = 0;
  R.user_impact_indicator3 = 2;

  S.construction_vehicle_file = "CONSTR.LOD";
  S.user_vehicle_file = "HLP320.LOD";
  for (int k = 1; k <= 10; ++k) S.basic_case_name(k) = "  Case " + std::to_string(k) + " name";
  S.lane_vehicle_name(1) = " M1600.lod";  // a leading blank is kept
  S.lane_vehicle_name(2) = "S1600.lod";
  for (int k = 1; k <= 10; ++k) S.test_group_name(k) = "Group " + std::to_string(k);
  S.save_date = "14 Dec   26";
  S.user_vehicle2_file = "vehicles\\User two.lod";
  S.user_vehicle3_file = "vehicles\\User three.lod";

  j.lop = {1, 0.5f, 2.5f, 0.25f};
  return j;
}

// A temporary start-in directory with the installation data, the scripted
// UI and the trace cleared.
struct JobDir {
  test::TempDir dir;
  test::ScriptedUi ui;
  JobDir() {
    dir.install_data();
    clear_trace_lines();
  }
  std::string work() const { return dir.read("veskaro.dat"); }
  void write_work(const std::string& text) const { dir.write("veskaro.dat", text); }
};

std::vector<std::string> lines_of(const std::string& text) { return text_lines(text); }

std::string join(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

int find_line(const std::vector<std::string>& lines, const std::string& text) {
  for (std::size_t k = 0; k < lines.size(); ++k)
    if (lines[k] == text) return static_cast<int>(k);
  ADD_FAILURE() << "no line " << text;
  return -1;
}

void expect_same_job(const Job& a, const Job& b) {
  EXPECT_TRUE(a.i == b.i);
  EXPECT_TRUE(a.r == b.r);
  EXPECT_TRUE(a.s == b.s);
  EXPECT_TRUE(a.ident == b.ident);
  EXPECT_TRUE(a.path == b.path);
  EXPECT_TRUE(a.envelope_name == b.envelope_name);
  EXPECT_TRUE(a.lop == b.lop);
  EXPECT_EQ(a.sway, b.sway);
}

// Save the job, read it back into cleared records, which must give the
// job again; the text of the save back.
std::string saved_and_read_back(const JobDir& d, const Job& job) {
  job.install();
  EXPECT_TRUE(baslodsave());
  const std::string text = d.work();
  clear_job();
  EXPECT_TRUE(baslod(0, 0));
  EXPECT_TRUE(d.ui.errors().empty());
  expect_same_job(Job::current(), job);
  return text;
}

TEST(WorkFile, RoundTripGivesBackEveryFieldAndASecondSaveIsByteIdentical) {
  JobDir d;
  const Job job = sample_job();
  const std::string first = saved_and_read_back(d, job);
  EXPECT_EQ(vesint.design_type, 3);  // positive in memory
  EXPECT_EQ(vesnum.sway_restrained, 1);
  // A field in the middle of each block, spelled out for a clear message.
  EXPECT_EQ(vesint.envelope_case_factor(17, 44), job.i.envelope_case_factor(17, 44));
  EXPECT_EQ(vesstr.lane_vehicle_name(1).rtrim(), " M1600.lod");
  EXPECT_EQ(vesstr.basic_case_name(3).rtrim(), "  Case 3 name");
  ASSERT_TRUE(baslodsave());
  EXPECT_EQ(d.work(), first);
  // One trace line per save.
  ASSERT_EQ(trace_lines().size(), 2u);
  EXPECT_EQ(trace_lines()[0].substr(0, 13), "in CONSTR.LOD");
}

TEST(WorkFile, LineFormsAndLabels) {
  JobDir d;
  sample_job().install();
  ASSERT_TRUE(baslodsave());
  const auto lines = lines_of(d.work());
  EXPECT_EQ(lines[0], "\"TEMPORARY FILE for AUSTROADS SOLUTION\",2.50");
  EXPECT_EQ(lines[1], std::string("Identification line 1") + std::string(59, ' '));
  EXPECT_EQ(lines[9], "C:\\Jobs\\Culvert 7\\unit-A.ves");
  EXPECT_EQ(lines[10], " \"GENERAL DATA\"");
  EXPECT_EQ(lines[13], " \"  Type of Design (1=ONE 2=EXT 3=INT 4=ALL)\", -3");  // the sway flag
  EXPECT_EQ(lines[23], " \"  Width at top of leg    (mm)\", 200.0");          // without the haunch
  EXPECT_EQ(lines[42], " \"  Number of basic load cases \", 10");
  EXPECT_EQ(lines[44], " \"  Name of constrn load file  \",\"CONSTR.LOD\"");
  EXPECT_EQ(lines[49], " \"  Basic load cases & factors \"");
  // Names in their full 32 characters.
  EXPECT_EQ(lines[50], " \"  Case 1 name" + std::string(19, ' ') + "\", 1.0");
  EXPECT_EQ(lines[54], " \"  Case 5 name" + std::string(19, ' ') + "\", 0.3");
  const int env = find_line(lines, " Stored envelopes (x100)");
  EXPECT_EQ(lines[env + 1], std::string("Envelope number 1") + std::string(63, ' '));
  EXPECT_EQ(lines[env + 2], " 0 1 0 1 0 1 0 1 0 1 0 1 0");
  EXPECT_EQ(lines[env + 4], " 0 1 0 1");  // cases 27-30
  // Factor of case 1 in envelope 1: (37 + 11 - 99) / 8.
  EXPECT_EQ(lines[env + 5].substr(0, 8), "  -6.375");
  EXPECT_EQ(lines[env + 7].size(), 4u * 8u);
  const int ds = find_line(lines, " Number 0f Design Sections");
  EXPECT_EQ(lines[ds + 1], " 4");
  EXPECT_EQ(lines[ds + 2], " 1 4 13.0 8 16.5");
  const int set = find_line(lines, " Envelope set for bending&shear design");
  EXPECT_EQ(lines[set + 1].size(), 140u);
  EXPECT_EQ(lines[set + 1].substr(0, 6), "0,0,1,");
  EXPECT_EQ(lines[find_line(lines, " Most recent serv envelope") + 1].size(), 60u);
  EXPECT_EQ(lines.back(), " 2");
  EXPECT_EQ(lines[lines.size() - 2], " Factor flag for AS3600 shear");
}

// A stored envelope in an older layout: its name, then flags and factors
// of `cases` load cases (13 on one line each, or 30 on three lines).
std::vector<std::string> old_envelope(const std::string& name, int cases, int flag_from, float factor) {
  std::vector<std::string> out{name};
  std::string flags, factors;
  for (int c = 1; c <= cases; ++c) {
    flags += c >= flag_from ? " 1" : " 0";
    factors += "   " + std::to_string(factor).substr(0, 5);
    if (cases == 30 && (c == 13 || c == 26 || c == 30)) {
      out.push_back(flags);
      flags.clear();
    }
  }
  if (!flags.empty()) out.push_back(flags);
  if (cases == 13) {
    out.push_back(factors);
  } else {
    // Three factor lines of 13, 13 and 4 values.
    std::string line;
    for (int c = 1; c <= 30; ++c) {
      line += "   " + std::to_string(factor).substr(0, 5);
      if (c == 13 || c == 26 || c == 30) {
        out.push_back(line);
        line.clear();
      }
    }
  }
  return out;
}

// The sample job's file with its version and stored envelopes replaced.
// With `mandatory_only` it ends after the last mandatory record.
std::string older_file(const JobDir& d, const std::string& version, int envelopes, int cases, bool mandatory_only) {
  sample_job().install();
  EXPECT_TRUE(baslodsave());
  auto lines = lines_of(d.work());
  lines[0] = "\"TEMPORARY FILE for AUSTROADS SOLUTION\"," + version;
  const int env = find_line(lines, " Stored envelopes (x100)");
  std::vector<std::string> block;
  for (int e = 1; e <= envelopes; ++e) {
    // Envelope 30 is named "Spare" but carries flags.
    const std::string name = e == 30 ? "Spare" : "Old envelope " + std::to_string(e);
    for (auto& l : old_envelope(name, cases, e % 5 + 1, 0.5f * static_cast<float>(e % 7 + 1))) block.push_back(l);
  }
  lines.erase(lines.begin() + env + 1, lines.begin() + env + 1 + 700);
  lines.insert(lines.begin() + env + 1, block.begin(), block.end());
  if (mandatory_only) {
    const int last = find_line(lines, " Shear capacity reduction factor - AASHTO LRFD");
    lines.resize(static_cast<std::size_t>(last + 2));
  }
  return join(lines);
}

TEST(WorkFile, OlderVersionsAreUpgraded) {
  struct Case {
    const char* version;
    int envelopes;
    int cases;
  } cases[] = {{"1.0", 11, 13}, {"1.09", 11, 13}, {"1.1", 36, 13}, {"1.10", 36, 13}, {"2.0", 36, 30},
               {"2.49", 36, 30}, {"2.5", 100, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    JobDir d;
    d.write_work(older_file(d, c.version, c.envelopes, c.cases, false));
    clear_job();
    ASSERT_TRUE(baslod(0, 0));
    EXPECT_TRUE(d.ui.errors().empty());
    const bool moved = c.envelopes < 100;
    for (int e = 1; e <= 100; ++e) {
      SCOPED_TRACE(e);
      // Where the file's envelope e ended up.
      int from = e;
      if (moved && e >= 71 && e <= 80) from = e - 44;
      const bool spare_slot = (moved && e >= 27 && e <= 70) || from > c.envelopes || (moved && e > 80);
      if (spare_slot) {
        EXPECT_EQ(zelkgenstr.envelope_name(e), "Spare");
      } else if (from == 30) {
        EXPECT_EQ(zelkgenstr.envelope_name(e), "Spare");
      } else {
        EXPECT_EQ(zelkgenstr.envelope_name(e), "Old envelope " + std::to_string(from));
      }
      for (int k = 1; k <= 30; ++k) {
        int flag = 0;
        float factor = 0.0f;
        if (!spare_slot && k <= c.cases && !(from == 30 && c.cases == 30)) {
          flag = k >= from % 5 + 1 ? 1 : 0;
          factor = 0.5f * static_cast<float>(from % 7 + 1);
        }
        EXPECT_EQ(vesint.envelope_case_flag(k, e), flag) << "case " << k;
        EXPECT_EQ(vesint.envelope_case_factor(k, e), factor) << "case " << k;
      }
    }
  }
}

// A file of an older version may end after the mandatory records: the
// records it lacks take their defaults.
TEST(WorkFile, OlderFileEndingAfterTheMandatoryRecordsGetsDefaults) {
  JobDir d;
  d.write_work(older_file(d, "2.49", 36, 30, true));
  clear_job();
  vesrel.earth_pressure_factor(1) = 7.0f;  // values of a job read before
  vesint.rail_flag = 1;  // flags of the job read before
  vesstr.save_date = "01 Jan   99";
  ASSERT_TRUE(baslod(0, 0));
  EXPECT_TRUE(d.ui.errors().empty());
  EXPECT_EQ(vesrel.earth_pressure_factor(1), 1.0f);
  EXPECT_EQ(vesrel.earth_pressure_factor(2), 1.0f);
  for (int k = 1; k <= 10; ++k) {
    EXPECT_EQ(vesstr.test_group_name(k), "UnTitled");
    EXPECT_EQ(vesint.test_group_count(k), 0);
  }
  EXPECT_EQ(vesrel.test_group_force(9, 10), 0.0f);
  EXPECT_EQ(vesint.rail_flag, 0);
  EXPECT_EQ(vesstr.save_date, "N/A");
  EXPECT_EQ(veslop.multifill_flag, 0);
  EXPECT_EQ(vesrel.user_impact_max, 1.644f);
  EXPECT_EQ(vesint.track_category, 2);
  EXPECT_EQ(vesrel.spread_factor_ultimate, 1.15f);
  EXPECT_EQ(vesint.beta_option, 0);
  EXPECT_EQ(vesint.distribution_bar_spacing, 300.0f);
  EXPECT_EQ(vesrel.leg_cover, 40.0f);  // the cover
  // Vehicles 2 and 3 default to the null vehicle of the vehicle library.
  EXPECT_EQ(vesstr.user_vehicle2_file.rtrim(), ".\\vehicles\\Null_vehicle.lod");
  EXPECT_EQ(vesstr.user_vehicle3_file.rtrim(), ".\\vehicles\\Null_vehicle.lod");
  // The selections come from the preselection files of the project type
  // in memory when the read began (railway).
  EXPECT_EQ(vesint.envelope_set.bending_shear(4), 1);
  EXPECT_EQ(vesint.envelope_set.bending_shear(5), 0);
  EXPECT_EQ(vesint.envelope_set.fatigue(4), 1);
}

// The sample job's file with one line changed (by its text) or cut.
std::string edited(const JobDir& d, const std::string& from, const std::string& to, int offset = 0) {
  sample_job().install();
  EXPECT_TRUE(baslodsave());
  auto lines = lines_of(d.work());
  const int k = find_line(lines, from) + offset;
  lines[static_cast<std::size_t>(k)] = to;
  return join(lines);
}

TEST(WorkFile, DamagedFileLeavesThePreviousJobInMemory) {
  struct Case {
    const char* what;
    const char* line;     // the line to change
    int offset;           // lines after it
    const char* to;       // its new text
    int reported_line;    // 0: not checked
    std::string field = {};  // the field named with the line
    std::string says = {};   // what the message says of the value
  } cases[] = {
      {"eleven basic cases", " \"  Number of basic load cases \", 10", 0, " \"  Number of basic load cases \", 11", 43,
       "Number of basic load cases"},
      {"ten test loads", " \"  Number of test loads       \", 4", 0, " \"  Number of test loads       \", 10", 71,
       "Number of test loads"},
      {"six construction layers", " \"  No. of constrn fill layers \", -3", 0, " \"  No. of constrn fill layers \", 6", 44,
       "No. of constrn fill layers"},
      {"six construction layers without traffic steps", " \"  No. of constrn fill layers \", -3", 0,
       " \"  No. of constrn fill layers \", -6", 44, "No. of constrn fill layers"},
      {"the least integer as the type of design", " \"GENERAL DATA\"", 3,
       " \"  Type of Design (1=ONE 2=EXT 3=INT 4=ALL)\", -2147483648", 0, "Type of Design (1=ONE 2=EXT 3=INT 4=ALL)"},
      // The run asks the analysis flag both as "1 is service" and as "0 is
      // ultimate": another value would be analysed partly each way.
      {"an analysis flag of 2", " Analysis flag for AS1597 (0=Ultimate, 1=Service)", 1, " 2", 0,
       "Analysis flag for AS1597 (0=Ultimate, 1=Service)", "the analysis flag for AS1597 is 2; it must lie in 0 to 1"},
      {"an analysis flag of -1", " Analysis flag for AS1597 (0=Ultimate, 1=Service)", 1, " -1", 0,
       "Analysis flag for AS1597 (0=Ultimate, 1=Service)", "the analysis flag for AS1597 is -1; it must lie in 0 to 1"},
      {"a fatigue shear analysis type of 2", " Analysis type for fatigue shear (0=Ult,1=Serv)", 1, " 2", 0,
       "Analysis type for fatigue shear (0=Ult,1=Serv)",
       "the analysis type for fatigue shear is 2; it must lie in 0 to 1"},
      {"the least integer as construction layers", " \"  No. of constrn fill layers \", -3", 0,
       " \"  No. of constrn fill layers \", -2147483648", 44, "No. of constrn fill layers"},
      {"design-section node 201", " Number 0f Design Sections", 2, " 201 4 13.0 8 16.5", 0},
      {"design-section node 0", " Number 0f Design Sections", 2, " 0 4 13.0 8 16.5", 0},
      {"eight earth profiles", " Number of horizontal earth pressure profiles", 1, " 8", 0},
      {"thirteen traffic profiles", " Number of horizontal traffic pressure profiles", 1, " 13", 0},
      {"text for a number", " \"  Number of nodes along legs \", 5", 0, " \"  Number of nodes along legs \", five", 34,
       "Number of nodes along legs"},
      {"a real for an integer", " \"  Number of nodes along legs \", 5", 0, " \"  Number of nodes along legs \", 5.5", 34,
       "Number of nodes along legs"},
      // A value never misread: a decimal comma, more values than the
      // record takes, on a line of the mandatory part and of the rest.
      {"a decimal comma", " \"  Depth of fill (m)          \", 0.65", 0, " \"  Depth of fill (m)          \", 0,65", 0,
       "Depth of fill (m)"},
      {"three values for two", " \"  Other Impact Factors  I=Imax-a(H-b)\", 0.2 0.3", 0,
       " \"  Other Impact Factors  I=Imax-a(H-b)\", 0.2 0.3 0.4", 0, "Other Impact Factors  I=Imax-a(H-b)"},
      {"two values for one", " Concrete Grade", 1, " 50 32", 0, "Concrete Grade"},
      {"a repeat of more values", " Concrete Grade", 1, " 2*50", 0, "Concrete Grade"},
      {"an extra value in the optional part", " Bar Cutoff", 1, " 0.25 0.2", 0, "Bar Cutoff"},
      {"a design section of six values", " Number 0f Design Sections", 2, " 1 4 13.0 8 16.5 2", 0, "design section 1"},
      {"factor beyond its field", " Stored envelopes (x100)", 4, " 1000.000", 0},
      {"flag of two digits", " Stored envelopes (x100)", 2, " 12", 0},
      {"test group of ten loads", " Multiple Test Loads", 2, " 10", 0},
      {"selection flag of two digits", " Most recent serv envelope", 1,
       "10,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    JobDir d;
    const std::string bad = edited(d, c.line, c.to, c.offset);
    // The job in memory and the one on disk.
    Job before = sample_job();
    before.i.rail_flag = 0;
    before.install();
    ASSERT_TRUE(baslodsave());
    ASSERT_TRUE(baslod(0, 0));
    before = Job::current();
    d.write_work(bad);
    vesint.must_analyse = 1;
    EXPECT_FALSE(baslod(0, 0));
    EXPECT_EQ(vesint.must_analyse, 1);
    vesint.must_analyse = before.i.must_analyse;
    expect_same_job(Job::current(), before);
    EXPECT_EQ(d.work(), bad);  // reading never writes
    ASSERT_EQ(d.ui.errors().size(), 1u);
    const std::string msg = d.ui.errors()[0];
    EXPECT_NE(msg.find("veskaro.dat"), std::string::npos) << msg;
    EXPECT_NE(msg.find("line "), std::string::npos) << msg;
    if (!c.field.empty()) {
      EXPECT_NE(msg.find(" (" + c.field + "): "), std::string::npos) << msg;
    }
    if (!c.says.empty()) {
      EXPECT_NE(msg.find(c.says), std::string::npos) << msg;
    }
    if (c.reported_line) {
      // The line and the field read there.
      EXPECT_NE(msg.find("line " + std::to_string(c.reported_line) + " (" + c.field + "): "), std::string::npos) << msg;
    }
  }
}

// A file of this version holds every record: a value that cannot be read,
// a line missing or a file cut short in the records after the mandatory
// part is refused naming the line and the field, never read as a file of
// an older version that ends there (whose defaults the next save would
// write over the user's values).  The job in memory stays, the file is
// untouched and no save writes over it until the job is read.
TEST(WorkFile, AFileOfThisVersionDamagedInItsLaterRecordsIsRefusedWhole) {
  struct Case {
    const char* what;
    const char* line;  // the line to change (its label line)
    int offset;        // lines after it
    const char* to;    // its new text; null: the line removed
    bool cut;          // the file ends before the changed line
    std::string message;
  } cases[] = {
      {"a letter O for a zero", " Distribution steel spacing", 1, " 3OO.0", false,
       " (Distribution steel spacing): \"3OO.0\" is not a number.  Nothing was read from it."},
      {"NaN", " Maximum crack width", 1, " NaN", false, " (Maximum crack width): \"NaN\" is not a number"},
      {"an exponent without digits", " Critical locations", 1, " 1e+ 0.0 0.0 0.0", false,
       " (Critical locations): \"1e+\" is not a number"},
      {"a label line deleted", " Rail Flag - 0=no, 1=single line, 2=multiline", 0, nullptr, false, ""},
      {"the last value deleted", " Factor flag for AS3600 shear", 1, nullptr, false,
       " (Factor flag for AS3600 shear): the record ends before its values"},
      {"cut after the mandatory records", " Horizontal earth pressure factors", 0, "", true, ""},
      {"cut in the envelope selections", " Most recent ultimate envelope", 0, "", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JobDir d;
    sample_job().install();
    ASSERT_TRUE(baslodsave());
    auto lines = lines_of(d.work());
    const int k = find_line(lines, c.line) + c.offset;
    if (c.cut) lines.resize(static_cast<std::size_t>(k));
    else if (c.to == nullptr) lines.erase(lines.begin() + k);
    else lines[static_cast<std::size_t>(k)] = c.to;
    const std::string bad = join(lines);
    d.write_work(bad);
    Job before = sample_job();
    before.install();
    before = Job::current();
    d.ui.messages.clear();
    EXPECT_FALSE(baslod(0, 0));
    expect_same_job(Job::current(), before);
    EXPECT_EQ(d.work(), bad);
    ASSERT_EQ(d.ui.errors().size(), 1u);
    const std::string msg = d.ui.errors()[0];
    EXPECT_NE(msg.find("veskaro.dat: line "), std::string::npos) << msg;
    // The line changed (numbered from 1) and its field.
    if (c.to != nullptr && !c.cut) {
      EXPECT_NE(msg.find("veskaro.dat: line " + std::to_string(k + 1) + c.message), std::string::npos) << msg;
    } else if (!c.message.empty()) {
      EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
    }
    // The job in memory is not the file's: no save writes over it.
    EXPECT_FALSE(baslodsave());
    EXPECT_EQ(d.work(), bad);
  }
}

TEST(WorkFile, MissingOrShortFileIsReportedAndChangesNothing) {
  JobDir d;
  const Job job = sample_job();
  job.install();
  ASSERT_TRUE(baslodsave());
  const std::string full = d.work();
  for (std::size_t cut : {std::size_t{0}, full.size() / 3, full.find(" Shear capacity reduction factor - AASHTO LRFD")}) {
    SCOPED_TRACE(cut);
    job.install();
    d.write_work(full.substr(0, cut));
    d.ui.messages.clear();
    EXPECT_FALSE(baslod(0, 0));
    expect_same_job(Job::current(), job);
    ASSERT_EQ(d.ui.errors().size(), 1u);
    // An empty file is said to be empty; one cut short names its line.
    EXPECT_NE(d.ui.errors()[0].find(cut == 0 ? "veskaro.dat: the file is empty." : "veskaro.dat: line "),
              std::string::npos)
        << d.ui.errors()[0];
  }
  std::filesystem::remove(d.dir.path() / "veskaro.dat");
  d.ui.messages.clear();
  EXPECT_FALSE(baslod(0, 0));
  expect_same_job(Job::current(), job);
  EXPECT_EQ(d.ui.errors().size(), 1u);
}

// A save writes only the job the work file holds: once the file read went
// away it is not made again from memory, and after a failed read the file
// is not overwritten with the job that was in memory before; each refusal
// is said once per command, and a good read lets saves write again.
TEST(WorkFile, ASaveWritesOnlyTheJobTheFileHolds) {
  JobDir d;
  const Job job = sample_job();
  job.install();
  ASSERT_TRUE(baslodsave());
  ASSERT_TRUE(baslod(0, 0));
  const std::string saved = d.work();
  begin_command();

  std::filesystem::remove(d.dir.path() / "veskaro.dat");
  EXPECT_FALSE(baslodsave());
  EXPECT_FALSE(baslodsave());
  EXPECT_FALSE(std::filesystem::exists(d.dir.path() / "veskaro.dat"));
  ASSERT_EQ(d.ui.errors().size(), 1u);
  EXPECT_NE(d.ui.errors()[0].find("veskaro.dat: the work file was removed after its job was read"),
            std::string::npos)
      << d.ui.errors()[0];

  // A damaged file: the read fails, and the save leaves it as it is.
  const std::string damaged = saved.substr(0, saved.size() / 3);
  d.write_work(damaged);
  d.ui.messages.clear();
  EXPECT_FALSE(baslod(0, 0));
  EXPECT_FALSE(baslodsave());
  EXPECT_EQ(d.work(), damaged);
  ASSERT_EQ(d.ui.errors().size(), 2u);
  EXPECT_NE(d.ui.errors()[1].find("the last read of the work file failed"), std::string::npos) << d.ui.errors()[1];

  // Read again whole: saves write.
  d.write_work(saved);
  ASSERT_TRUE(baslod(0, 0));
  EXPECT_TRUE(baslodsave());
  EXPECT_EQ(d.work(), saved);
  begin_command();
}

// The file is read whole and its lines in place: CR LF endings, a last
// line without its LF and both read to the job the plain file gives.
TEST(WorkFile, LineEndingsReadAlike) {
  JobDir d;
  sample_job().install();
  ASSERT_TRUE(baslodsave());
  const std::string plain = d.work();
  ASSERT_EQ(plain.back(), '\n');
  auto read = [&d](const std::string& text) {
    sample_job().install();
    d.write_work(text);
    EXPECT_TRUE(baslod(0, 0)) << text.size();
    return std::make_unique<Job>(Job::current());
  };
  const auto want = read(plain);
  std::string crlf;
  for (const char c : plain) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  for (const std::string& text : {crlf, plain.substr(0, plain.size() - 1), crlf.substr(0, crlf.size() - 2)})
    expect_same_job(*read(text), *want);
  EXPECT_TRUE(d.ui.errors().empty());
}

TEST(WorkFile, ReadCorrections) {
  JobDir d;
  Job job = sample_job();
  job.r.fillet_height = 5;                 // raised to 10
  job.r.leg_thickness_bottom = 99;         // becomes the leg thickness
  job.i.test_load_count = 0;               // nine loads of nothing
  job.i.unit_type = 4;                     // pin-jointed
  job.i.total_nodes = 2 * 5 + 7 - 2;
  job.s.user_vehicle_file.blank();         // the standard vehicle
  job.i.traffic_profile(5, 11) = 3.0f;     // W80 and A160 profiles are kept
  job.i.traffic_profile(5, 12) = 4.0f;
  for (int k = 1; k <= 10; ++k) job.r.basic_case_factor(k) = 2.0f;
  job.install();
  ASSERT_TRUE(baslodsave());
  clear_job();
  vesint.traffic_profile(1, 11) = 9.0f;    // left over from a job read before
  ASSERT_TRUE(baslod(0, 0));
  EXPECT_EQ(vesrel.fillet_height, 10.0f);
  EXPECT_EQ(vesrel.fillet_width, 150.0f);
  EXPECT_EQ(vesrel.leg_thickness_bottom, 175.0f);
  EXPECT_EQ(vesrel.leg_thickness_top, 260.0f);
  EXPECT_EQ(vesint.test_load_count, 9);
  EXPECT_EQ(vesrel.test_load_force(1), 0.0f);
  EXPECT_EQ(vesrel.test_load_distance(9), 0.0f);
  EXPECT_EQ(vesint.pin_jointed, 1);
  EXPECT_EQ(vesstr.user_vehicle_file.rtrim(), "T44N1.LOD");
  EXPECT_EQ(vesint.traffic_profile(5, 11), 3.0f);
  EXPECT_EQ(vesint.traffic_profile(5, 12), 4.0f);
  EXPECT_EQ(vesint.traffic_profile(1, 11), 0.0f);
  EXPECT_EQ(vesint.traffic_profile(5, 10), job.i.traffic_profile(5, 10));
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(vesrel.basic_case_factor(k), k == 5 ? 2.0f : 1.0f) << k;
  // Reading what was saved after the corrections changes nothing more.
  const Job once = Job::current();
  ASSERT_TRUE(baslodsave());
  ASSERT_TRUE(baslod(0, 0));
  expect_same_job(Job::current(), once);
}

// The traffic profiles of W80 and A160 (11 and 12), which a job under its
// own code is analysed with, follow the ten the file has always held when
// the job holds either: a job without them is written as it always was
// (the count 10) and reads with them cleared, whatever a job read before
// left there; a job with them writes the count 12 and reads them back.
TEST(WorkFile, TheW80AndA160TrafficProfilesAreWrittenWhenTheJobHoldsThem) {
  const auto count_line = [](const std::string& text) {
    const auto lines = lines_of(text);
    return lines[static_cast<std::size_t>(find_line(lines, " Number of horizontal traffic pressure profiles") + 1)];
  };
  struct Case {
    int column, depth;  // 0: neither held
    const char* count;
  } cases[] = {{0, 0, " 10"}, {11, 1, " 12"}, {12, 11, " 12"}, {11, 6, " 12"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + " at depth " + std::to_string(c.depth));
    JobDir d;
    Job job = sample_job();
    job.i.design_standard = 3;
    if (c.column != 0) job.i.traffic_profile(c.depth, c.column) = 12.25f;
    job.install();
    ASSERT_TRUE(baslodsave());
    EXPECT_EQ(count_line(d.work()), c.count);
    // Profiles 11 and 12 of a job read before, which the file's job does
    // not hold.
    clear_job();
    for (int p = 11; p <= 12; ++p)
      for (int k = 1; k <= 11; ++k) vesint.traffic_profile(k, p) = 99.0f;
    ASSERT_TRUE(baslod(0, 0));
    for (int p = 11; p <= 12; ++p)
      for (int k = 1; k <= 11; ++k)
        EXPECT_EQ(vesint.traffic_profile(k, p), p == c.column && k == c.depth ? 12.25f : 0.0f) << p << " " << k;
    EXPECT_TRUE(vesint.traffic_profile == job.i.traffic_profile);
  }
}

TEST(WorkFile, OneDesignPassAndKeptFillDepth) {
  JobDir d;
  sample_job().install();
  ASSERT_TRUE(baslodsave());
  vesrel.fill_depth = 4.5f;
  ASSERT_TRUE(baslod(2, 1));
  EXPECT_EQ(vesint.design_type, 2);
  EXPECT_EQ(vesrel.fill_depth, 4.5f);
  EXPECT_EQ(vesnum.sway_restrained, 1);
  ASSERT_TRUE(baslod(0, 0));
  EXPECT_EQ(vesint.design_type, 3);
  EXPECT_EQ(vesrel.fill_depth, 0.65f);
}

TEST(WorkFile, EightBasicCasesGetTheVehiclePlusLaneCasesStably) {
  JobDir d;
  sample_job().install();
  ASSERT_TRUE(baslodsave());
  auto lines = lines_of(d.work());
  const int count = find_line(lines, " \"  Number of basic load cases \", 10");
  lines[static_cast<std::size_t>(count)] = " \"  Number of basic load cases \", 8";
  const int first = find_line(lines, " \"  Basic load cases & factors \"") + 1;
  lines.erase(lines.begin() + first + 8, lines.begin() + first + 10);
  d.write_work(join(lines));
  ASSERT_TRUE(baslod(0, 0));
  EXPECT_EQ(vesint.basic_case_count, 10);
  EXPECT_EQ(vesstr.basic_case_name(8).rtrim(), "  Case 8 name");
  EXPECT_EQ(vesstr.basic_case_name(9).rtrim(), "AUSTROADS M16");
  EXPECT_EQ(vesstr.basic_case_name(10).rtrim(), "AUSTROADS S16");
  EXPECT_EQ(vesrel.basic_case_factor(9), 1.0f);
  EXPECT_EQ(vesrel.basic_case_factor(10), 1.0f);
  EXPECT_EQ(vesrel.construction_layer_thickness(), 0.3f);
  const Job first_read = Job::current();
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_TRUE(baslodsave());
    ASSERT_TRUE(baslod(0, 0));
    expect_same_job(Job::current(), first_read);
  }
}

TEST(WorkFile, LongVehicleNamesAreReadWhole) {
  JobDir d;
  Job job = sample_job();
  const std::string long_name = "D:\\Vehicle library\\" + std::string(150, 'v') + "\\heavy load platform 320.lod";
  job.s.user_vehicle_file = long_name;
  job.s.construction_vehicle_file = std::string(200, 'c') + ".lod";
  job.install();
  ASSERT_TRUE(baslodsave());
  clear_job();
  ASSERT_TRUE(baslod(0, 0));
  EXPECT_EQ(vesstr.user_vehicle_file.rtrim(), long_name);
  EXPECT_EQ(vesstr.construction_vehicle_file.rtrim(), std::string(200, 'c') + ".lod");
}

TEST(WorkFile, SaveRefusesValuesItsLinesCannotHoldAndKeepsTheFile) {
  struct Case {
    const char* what;
    void (*spoil)();
  } cases[] = {
      {"factor 1000", [] { vesint.envelope_case_factor(3, 71) = 1000.0f; }},
      {"factor -100", [] { vesint.envelope_case_factor(1, 1) = -100.0f; }},
      {"flag 10", [] { vesint.envelope_case_flag(30, 100) = 10; }},
      {"selection flag 2 digits", [] { vesint.envelope_set.crack_control(30) = 11; }},
      // A real whose text would not read back: the file written would be
      // refused by every later read.
      {"friction angle not a number", [] { vesrel.friction_angle = std::numeric_limits<float>::quiet_NaN(); }},
      {"an infinite earth pressure", [] { vesint.earth_profile(6, 2) = std::numeric_limits<float>::infinity(); }},
      {"a bar diameter not a number", [] { vesint.bar_diameter(2, 12) = std::numeric_limits<float>::quiet_NaN(); }},
      {"an infinite construction layer", [] { vesrel.construction_layer_thickness() = -std::numeric_limits<float>::infinity(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    JobDir d;
    sample_job().install();
    ASSERT_TRUE(baslodsave());
    const std::string before = d.work();
    c.spoil();
    EXPECT_FALSE(baslodsave());
    EXPECT_EQ(d.work(), before);
    EXPECT_EQ(d.ui.errors().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(d.dir.path() / "veskaro.dat.new"));
  }
  {
    // The message names the field and what it holds.
    JobDir d;
    sample_job().install();
    vesrel.friction_angle = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(baslodsave());
    ASSERT_EQ(d.ui.errors().size(), 1u);
    EXPECT_NE(d.ui.errors()[0].find("veskaro.dat: the value of \"Angle of internal friction (deg)\" is not a number, "
                                    "which its line cannot hold so that it reads back.  The work file is left as it was."),
              std::string::npos)
        << d.ui.errors()[0];
  }
  // The largest factors the field holds are written and read back.
  JobDir d;
  sample_job().install();
  vesint.envelope_case_factor(1, 1) = 999.999f;
  vesint.envelope_case_factor(2, 1) = -99.999f;
  ASSERT_TRUE(baslodsave());
  ASSERT_TRUE(baslod(0, 0));
  EXPECT_EQ(vesint.envelope_case_factor(1, 1), 999.999f);
  EXPECT_EQ(vesint.envelope_case_factor(2, 1), -99.999f);
  EXPECT_TRUE(envelope_factor_fits(999.9994));
  EXPECT_FALSE(envelope_factor_fits(999.9996));
  EXPECT_TRUE(envelope_factor_fits(-99.9994));
  EXPECT_FALSE(envelope_factor_fits(-99.9996));
  // The range check answers as the written field does, for every float
  // near both edges and the doubles on either side of the exact ties.
  const auto written_fits = [](double v) { return fio::f(v, 7, 3).find('*') == std::string::npos; };
  for (const float edge : {999.9995f, -99.9995f, 1000.0f, -100.0f, 999.999f, -99.999f}) {
    float v = edge;
    for (int k = 0; k < 200; ++k) v = std::nextafter(v, -1e9f);
    for (int k = 0; k < 400; ++k, v = std::nextafter(v, 1e9f))
      EXPECT_EQ(envelope_factor_fits(v), written_fits(v)) << v;
  }
  for (const double tie : {999.9995, -99.9995})
    for (const double v : {std::nextafter(tie, 0.0), tie, std::nextafter(tie, 2.0 * tie)})
      EXPECT_EQ(envelope_factor_fits(v), written_fits(v)) << v;
}

TEST(WorkFile, ShorterSaveLeavesNoStaleLines) {
  JobDir d;
  const std::string tail = "STALE LINE THAT MUST GO\n";
  sample_job().install();
  ASSERT_TRUE(baslodsave());
  const std::string good = d.work();
  d.write_work(good + tail + tail);
  ASSERT_TRUE(baslodsave());
  EXPECT_EQ(d.work(), good);
}


// Jobs in the form a read gives them back: each is written, read back to
// the same records and written again to the same bytes.
TEST(WorkFile, JobsReadBackAsWrittenAndSaveAgainByteIdentical) {
  struct Case {
    const char* what;
    void (*change)(Job&);
  } cases[] = {
      {"the sample job", [](Job&) {}},
      {"no sway, a pin-jointed unit of a multi-line railway project",
       [](Job& j) {
         j.sway = 0;
         j.i.unit_type = 4;
         j.i.pin_jointed = 1;
         j.i.total_nodes = 15;  // as the numbering gives it
         j.i.construction_layers = 2;
         j.i.rail_flag = 2;
       }},
      {"long vehicle names, the largest factors, extreme reals",
       [](Job& j) {
         j.s.user_vehicle_file = "D:\\Vehicle library\\" + std::string(150, 'v');
         j.s.construction_vehicle_file = std::string(200, 'c');
         j.i.envelope_case_factor(1, 1) = 999.999f;
         j.i.envelope_case_factor(2, 1) = -99.999f;
         j.r.haunch_width = 0.1f;
         j.r.leg_thickness_top = 1e-7f + 0.1f;
         j.r.subgrade_modulus = 3.4e12f;
         // The largest floats (whose nearest nine digits lie beyond them)
         // and the least.
         j.r.friction_angle = std::numeric_limits<float>::max();
         j.r.trench_clearance = -std::numeric_limits<float>::max();
         j.r.user_route_factor = std::numeric_limits<float>::denorm_min();
         j.r.basic_stress_range = std::nextafter(std::numeric_limits<float>::max(), 0.0f);
       }},
      {"no design sections, nine empty test loads",
       [](Job& j) {
         j.i.design_section.fill(0);
         j.i.bar_count.fill(0);
         j.i.bar_diameter.fill(0.0f);
         j.i.design_section_count = 0;
         j.i.test_load_count = 9;
         j.r.test_load_force.fill(0.0f);
         j.r.test_load_distance.fill(0.0f);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    JobDir d;
    Job job = sample_job();
    c.change(job);
    const std::string first = saved_and_read_back(d, job);
    ASSERT_TRUE(baslodsave());
    EXPECT_EQ(d.work(), first);
  }
}

std::string fixture(const std::string& name) {
  std::ifstream in(std::filesystem::path(VK_SOURCE_DIR) / "tests" / "job" / "workfiles" / name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Files of older versions kept in tests/job/workfiles: version 1.0 (eleven
// envelopes of 13 cases, no optional records) and 2.0 (36 envelopes of 30
// cases).  Each reads to the records that the .saved.dat beside it holds,
// and those read back unchanged.
TEST(WorkFile, OlderVersionFilesReadToTheRecordsTheyAlwaysGave) {
  for (const std::string name : {"version_1_00", "version_2_00"}) {
    SCOPED_TRACE(name);
    JobDir d;
    d.write_work(fixture(name + ".dat"));
    clear_job();
    ASSERT_TRUE(baslod(0, 0));
    EXPECT_TRUE(d.ui.errors().empty());
    ASSERT_TRUE(baslodsave());
    EXPECT_EQ(d.work(), fixture(name + ".saved.dat"));
    const Job once = Job::current();
    ASSERT_TRUE(baslod(0, 0));
    expect_same_job(Job::current(), once);
  }
}

// In a file of this version a value left empty (nothing between two
// commas, a leading comma, a repeat of nothing, a slash before the last
// value) is refused, never read as 0 or kept from the job before; a line
// whose label is not the one its place holds (two lines swapped, a heading
// or a label changed) is refused naming the label expected.  Each refusal
// names the line the fault stands on, a value of a record of several lines
// included, and quotes at most 80 characters of it.
TEST(WorkFile, EmptyValuesAndMisplacedLabelsAreRefusedOnTheirLine) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* what;
    const char* line;  // a line of the file as the sample job saves it
    int offset;        // lines after it
    // The change, made on the lines; the line refused is `line` + `reported`.
    std::function<void(Lines&, std::size_t)> change;
    int reported;
    std::string message;  // after "line N"
  };
  const auto set_to = [](std::string text) {
    return [text](Lines& l, std::size_t k) { l[k] = text; };
  };
  const auto swap_next = [](Lines& l, std::size_t k) { std::swap(l[k], l[k + 1]); };
  const auto end_before = [](Lines& l, std::size_t k) { l.resize(k); };
  // The file ends after the first `chars` characters of the line.
  const auto cut_within = [](std::size_t chars) {
    return [chars](Lines& l, std::size_t k) {
      l.resize(k + 1);
      l[k].resize(chars);
    };
  };
  const Case cases[] = {
      {"an empty value in an envelope selection", " Envelope set for bending&shear design", 1,
       [](Lines& l, std::size_t k) {
         std::size_t comma = 0;
         for (int n = 0; n < 5; ++n) comma = l[k].find(',', comma) + 1;
         l[k].erase(comma, 1);  // the sixth value
       },
       0, " (Envelope set for bending&shear design): value 6 of its 70 is empty"},
      {"a leading comma", " \"  Depth of fill (m)          \", 0.65", 0,
       set_to(" \"  Depth of fill (m)          \",, 0.65"), 0, " (Depth of fill (m)): its value is empty"},
      {"a repeat of nothing", " Concrete Grade", 1, set_to(" 1*"), 0, " (Concrete Grade): its value is empty"},
      {"a slash before the last values", " Critical locations", 1, set_to(" 0.25 /"), 0,
       " (Critical locations): value 2 of its 4 is empty"},
      {"two labelled lines swapped", " \"  Design standard  (1=AUSTROADS  2=SAA)   \", 2", 0, swap_next, 0,
       " (Design standard  (1=AUSTROADS  2=SAA)): the label \"Design standard  (1=AUSTROADS  2=SAA)\" belongs on "
       "this line, which holds \"Type of unit (1=CROWN 2=U 3=BOX 4=LINCR)\" instead"},
      {"two label lines swapped", " Concrete Grade", 0,
       [](Lines& l, std::size_t k) { std::swap(l[k], l[k + 2]); }, 0,
       " (Concrete Grade): the label \"Concrete Grade\" belongs on this line, which holds \"Cover to reinforcement\""},
      {"a heading changed", " \"GEOMETRY DATA\"", 0, set_to(" \"GEOMETRIE\""), 0,
       " (GEOMETRY DATA): the label \"GEOMETRY DATA\" belongs on this line, which holds \"GEOMETRIE\" instead"},
      {"the basic cases' heading changed", " \"  Basic load cases & factors \"", 0, set_to(" \"Basic cases\""), 0,
       " (Basic load cases & factors): the label \"Basic load cases & factors\" belongs on this line"},
      {"a file name's label changed", " \"  Name of constrn load file  \",\"CONSTR.LOD\"", 0,
       set_to(" \"  Name of HLP/USER load file \",\"CONSTR.LOD\""), 0,
       " (Name of constrn load file): the label \"Name of constrn load file\" belongs on this line"},
      {"the file cut short within a label", " \"  Depth of fill (m)          \", 0.65", 0, cut_within(12), 0,
       " (Depth of fill (m)): the file ends on this line, which holds \"\"  Depth of\" where the label \"Depth of fill "
       "(m)\" belongs: the file was cut short"},
      {"the file cut short within a file name's label", " \"  Name of constrn load file  \",\"CONSTR.LOD\"", 0,
       cut_within(20), 0,
       " (Name of constrn load file): the file ends on this line, which holds \"\"  Name of constrn\" where the label "
       "\"Name of constrn load file\" belongs: the file was cut short"},
      {"the file ending before a line", " \"  Depth of fill (m)          \", 0.65", 0, end_before, 0,
       " (Depth of fill (m)): the file ends before this line"},
      // Its field once read "format version" there, and the line before.
      {"the file ending in its identification", "\"TEMPORARY FILE for AUSTROADS SOLUTION\",2.50", 3, end_before, 0,
       " (designer): the file ends before this line"},
      {"a flag of two digits on an envelope's second line", " Stored envelopes (x100)", 3,
       set_to(" 0 0 12 0 0 0 0 0 0 0 0 0 0"), 0,
       " (stored envelope 1): stored envelope 1 has a flag that is not a single digit (load case 16: 12)"},
      {"a value of 50,000 characters", " Bar Cutoff", 1, set_to(" x" + std::string(50000, '9')), 0,
       " (Bar Cutoff): \"x" + std::string(79, '9') + "...\" is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JobDir d;
    sample_job().install();
    ASSERT_TRUE(baslodsave());
    Lines lines = lines_of(d.work());
    const int k = find_line(lines, c.line) + c.offset;
    ASSERT_GE(k, 0);
    c.change(lines, static_cast<std::size_t>(k));
    const std::string bad = join(lines);
    d.write_work(bad);
    d.ui.messages.clear();
    EXPECT_FALSE(baslod(0, 0));
    EXPECT_EQ(d.work(), bad);
    ASSERT_EQ(d.ui.errors().size(), 1u);
    const std::string msg = d.ui.errors()[0];
    EXPECT_NE(msg.find("veskaro.dat: line " + std::to_string(k + 1 + c.reported) + c.message), std::string::npos)
        << msg;
    EXPECT_NE(msg.find("Nothing was read from it."), std::string::npos) << msg;
    EXPECT_LT(msg.size(), 600u);
  }
}

// The comma the program writes after a list's last value is legal; a file
// of an older version is read by position, its labels never compared, as
// it always was (two labelled lines swapped give each other's values).
TEST(WorkFile, TheLastCommaIsLegalAndOlderVersionsAreReadByPosition) {
  using Lines = std::vector<std::string>;
  JobDir d;
  sample_job().install();
  ASSERT_TRUE(baslodsave());
  Lines lines = lines_of(d.work());
  ASSERT_EQ(lines[static_cast<std::size_t>(find_line(lines, " Most recent serv envelope")) + 1].back(), ',');
  EXPECT_TRUE(baslod(0, 0));

  lines = lines_of(fixture("version_2_00.dat"));
  const int k = find_line(lines, " \"  Design standard  (1=AUSTROADS  2=SAA)   \", 2");
  ASSERT_GT(k, 0);
  ASSERT_EQ(lines[static_cast<std::size_t>(k) + 1], " \"  Type of unit (1=CROWN 2=U 3=BOX 4=LINCR)\", 1");
  std::swap(lines[static_cast<std::size_t>(k)], lines[static_cast<std::size_t>(k) + 1]);
  d.write_work(join(lines));
  d.ui.messages.clear();
  ASSERT_TRUE(baslod(0, 0));
  EXPECT_TRUE(d.ui.errors().empty());
  EXPECT_EQ(vesint.design_standard, 1);
  EXPECT_EQ(vesint.unit_type, 2);
}

}  // namespace
}  // namespace vk
