// A job saved and read again is the same job, bit for bit.
//
// The records are walked field by field: every field of vesint, vesrel,
// vesstr and veslop is named in a table of its place and size, the table
// covers every byte of its record (so a field added to a record is met
// here), and each field is compared as bytes, so a value that comes back a
// rounding away, a negative zero turned positive or a text that gained a
// blank is named with its element.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "job/workfile.hpp"
#include "records/job.hpp"
#include "records/vesnum.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

// One field of a record: its name, where it stands and how long it is,
// and the size of one element (its whole size for a single value).
struct Field {
  const char* name;
  std::size_t at, size, element;
  bool real;  // elements are floats (else ints, or characters for texts)
  bool working = false;  // a working value, not in the work file
};

#define VK_FIELD(R, f, e, real) Field{#f, offsetof(R, f), sizeof(R::f), e, real}
#define VK_INT(R, f) VK_FIELD(R, f, sizeof(int), false)
#define VK_REAL(R, f) VK_FIELD(R, f, sizeof(float), true)
#define VK_TEXT(R, f, n) VK_FIELD(R, f, n, false)
#define VK_WORKING(R, f, e, real) Field{#f, offsetof(R, f), sizeof(R::f), e, real, true}
#define VK_WORKING_INT(R, f) VK_WORKING(R, f, sizeof(int), false)
#define VK_WORKING_REAL(R, f) VK_WORKING(R, f, sizeof(float), true)

const std::vector<Field>& vesint_fields() {
  using R = Vesint;
  static const std::vector<Field> f = {
      VK_INT(R, design_standard), VK_INT(R, unit_type), VK_INT(R, design_type), VK_INT(R, structure_type),
      VK_INT(R, design_lanes), VK_INT(R, ll_distribution), VK_INT(R, total_nodes), VK_INT(R, nodes_base),
      VK_INT(R, nodes_legs), VK_INT(R, nodes_slab), VK_INT(R, basic_case_count), VK_INT(R, construction_layers),
      VK_INT(R, impact_option), VK_INT(R, test_load_count), VK_INT(R, test_loads_included), VK_INT(R, pin_jointed),
      VK_INT(R, design_section_count), VK_INT(R, design_section), VK_WORKING_INT(R, must_analyse),
      VK_INT(R, long_listing), VK_REAL(R, earth_profile), VK_REAL(R, traffic_profile),
      VK_WORKING_INT(R, analysis_state), VK_REAL(R, concrete_grade), VK_REAL(R, cover), VK_REAL(R, steel_grade),
      VK_REAL(R, bar_diameter), VK_INT(R, bar_count), VK_INT(R, envelope_case_flag),
      VK_REAL(R, envelope_case_factor), VK_INT(R, shear_code), VK_REAL(R, min_steel_area),
      VK_INT(R, top_slab_support_location), VK_INT(R, vuc_limit_flag), VK_INT(R, test_group_count),
      VK_REAL(R, distribution_bar_diameter), VK_REAL(R, distribution_bar_spacing), VK_REAL(R, min_lap_length),
      VK_REAL(R, fillet_bar_diameter), VK_REAL(R, fillet_bar_spacing), VK_REAL(R, bar_cutoff),
      VK_INT(R, alternate_unit), VK_WORKING_INT(R, critical_section), VK_INT(R, shear_depth_option),
      VK_INT(R, serviceability), VK_INT(R, installation), VK_INT(R, ground_type), VK_INT(R, compacted_fill),
      VK_INT(R, rail_flag), VK_WORKING_INT(R, rail_vehicle), VK_INT(R, fatigue_a160_per_day),
      VK_INT(R, fatigue_m16_per_day), VK_INT(R, route_factor_choice), VK_INT(R, track_category),
      VK_WORKING_INT(R, half_rail_impact), VK_WORKING_INT(R, fixed_impact), VK_INT(R, fatigue_shear_option),
      VK_WORKING_INT(R, html_mode), VK_WORKING_REAL(R, critical_position), VK_INT(R, envelope_set),
      VK_INT(R, beta_option)};
  return f;
}

const std::vector<Field>& vesrel_fields() {
  using R = Vesrel;
  static const std::vector<Field> f = {
      VK_REAL(R, height), VK_REAL(R, unit_length), VK_REAL(R, width), VK_REAL(R, leg_thickness_bottom),
      VK_REAL(R, leg_thickness), VK_REAL(R, leg_thickness_top), VK_REAL(R, top_slab_thickness),
      VK_REAL(R, base_slab_thickness), VK_REAL(R, fillet_height), VK_REAL(R, fillet_width),
      VK_REAL(R, haunch_height), VK_REAL(R, haunch_width), VK_REAL(R, fill_depth), VK_REAL(R, fill_density),
      VK_REAL(R, concrete_density), VK_REAL(R, subgrade_modulus), VK_REAL(R, earth_pressure_coefficient),
      VK_REAL(R, lateral_compaction), VK_REAL(R, fill_cutoff_depth), VK_REAL(R, spread_factor),
      VK_REAL(R, basic_case_factor), VK_REAL(R, impact_max), VK_REAL(R, impact_min), VK_REAL(R, impact_a),
      VK_REAL(R, impact_b), VK_REAL(R, lls_max_fill), VK_REAL(R, lls_constant_fill), VK_REAL(R, lls_cutoff),
      VK_REAL(R, test_load_force), VK_REAL(R, test_load_distance), VK_REAL(R, lane_impact), VK_REAL(R, lane_load),
      VK_REAL(R, phi_moment), VK_REAL(R, phi_shear), VK_REAL(R, earth_pressure_factor), VK_REAL(R, test_group_force),
      VK_REAL(R, test_group_distance), VK_REAL(R, max_crack_width), VK_REAL(R, max_steel_stress),
      VK_REAL(R, leg_cover), VK_REAL(R, hlp_impact), VK_REAL(R, critical_location), VK_INT(R, suppress_critical),
      VK_REAL(R, user_impact_max), VK_REAL(R, user_impact_min), VK_REAL(R, user_impact_c), VK_REAL(R, user_impact_d),
      VK_INT(R, user_impact_indicator), VK_REAL(R, user_impact_fixed), VK_REAL(R, friction_angle),
      VK_REAL(R, trench_clearance), VK_REAL(R, spread_factor_ultimate), VK_REAL(R, spread_ultimate_second),
      VK_REAL(R, user_route_factor), VK_REAL(R, basic_stress_range), VK_INT(R, user_impact_indicator2),
      VK_INT(R, user_impact_indicator3), VK_WORKING_REAL(R, effective_length_factor)};
  return f;
}

const std::vector<Field>& vesstr_fields() {
  using R = Vesstr;
  static const std::vector<Field> f = {
      VK_TEXT(R, construction_vehicle_file, 255), VK_TEXT(R, user_vehicle_file, 255),
      VK_TEXT(R, basic_case_name, 32), VK_TEXT(R, lane_vehicle_name, 255), VK_TEXT(R, test_group_name, 64),
      VK_TEXT(R, save_date, 80), VK_TEXT(R, user_vehicle2_file, 255), VK_TEXT(R, user_vehicle3_file, 255),
      VK_WORKING(R, envelope_title, 180, false)};
  return f;
}

const std::vector<Field>& veslop_fields() {
  using R = Veslop;
  static const std::vector<Field> f = {VK_INT(R, multifill_flag), VK_REAL(R, fill_lowest), VK_REAL(R, fill_highest),
                                       VK_REAL(R, fill_increment)};
  return f;
}

#undef VK_FIELD
#undef VK_INT
#undef VK_REAL
#undef VK_TEXT
#undef VK_WORKING
#undef VK_WORKING_INT
#undef VK_WORKING_REAL

// The fields, one after another, fill their record to its last byte.
template <class R>
void expect_table_covers(const std::vector<Field>& fields, const char* record) {
  std::size_t at = 0;
  for (const Field& f : fields) {
    EXPECT_EQ(f.at, at) << record << "." << f.name << " is not where the table's fields before it end";
    EXPECT_EQ(f.size % f.element, 0u) << record << "." << f.name;
    at = f.at + f.size;
  }
  EXPECT_EQ(at, sizeof(R)) << record << ": a field is missing from the table";
}

std::string element_text(const Field& f, const unsigned char* p) {
  std::ostringstream s;
  if (f.element == sizeof(float) && f.real) {
    float v = 0;
    std::memcpy(&v, p, sizeof v);
    s.precision(9);
    s << v;
  } else if (f.element == sizeof(int)) {
    int v = 0;
    std::memcpy(&v, p, sizeof v);
    s << v;
  } else {
    s << '"' << std::string(reinterpret_cast<const char*>(p), f.element) << '"';
  }
  return s.str();
}

// Every element of every field, byte for byte; each one that differs is
// named with its values.
template <class R>
void expect_same_bits(const R& was, const R& now, const std::vector<Field>& fields, const std::string& record) {
  const auto* a = reinterpret_cast<const unsigned char*>(&was);
  const auto* b = reinterpret_cast<const unsigned char*>(&now);
  for (const Field& f : fields)
    for (std::size_t k = 0; k < f.size / f.element; ++k) {
      const std::size_t at = f.at + k * f.element;
      if (std::memcmp(a + at, b + at, f.element) != 0)
        ADD_FAILURE() << record << "." << f.name << " element " << k + 1 << ": saved "
                      << element_text(f, a + at) << ", read back " << element_text(f, b + at);
    }
}

void expect_same_job(const JobImage& was, const JobImage& now) {
  expect_same_bits(was.i, now.i, vesint_fields(), "vesint");
  expect_same_bits(was.r, now.r, vesrel_fields(), "vesrel");
  expect_same_bits(was.s, now.s, vesstr_fields(), "vesstr");
  expect_same_bits(was.lop, now.lop, veslop_fields(), "veslop");
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(was.ident(k), now.ident(k)) << "zelkgenstr.job_ident " << k;
  EXPECT_EQ(was.path, now.path) << "zelkgenstr.job_path";
  for (int e = 1; e <= 100; ++e)
    EXPECT_EQ(was.envelope_name(e), now.envelope_name(e)) << "zelkgenstr.envelope_name " << e;
  EXPECT_EQ(was.sway, now.sway) << "vesnum.sway_restrained";
}

TEST(WorkFileRoundTrip, TheFieldTablesCoverEveryByteOfTheirRecords) {
  expect_table_covers<Vesint>(vesint_fields(), "vesint");
  expect_table_covers<Vesrel>(vesrel_fields(), "vesrel");
  expect_table_covers<Vesstr>(vesstr_fields(), "vesstr");
  expect_table_covers<Veslop>(veslop_fields(), "veslop");
}

template <class R>
void keep_working(R& to, const R& from, const std::vector<Field>& fields) {
  for (const Field& f : fields)
    if (f.working)
      std::memcpy(reinterpret_cast<unsigned char*>(&to) + f.at, reinterpret_cast<const unsigned char*>(&from) + f.at,
                  f.size);
}

struct JobDir {
  test::TempDir dir;
  test::ScriptedUi ui;
  JobDir() { dir.install_data(); }
  std::string work() const { return dir.read("veskaro.dat"); }
};

std::string data_file(const std::string& name) {
  std::ifstream in(std::filesystem::path(VK_SOURCE_DIR) / "data" / name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Saved, then read into records cleared first: the job read back must be
// the job saved, and a second save the same bytes.  The job is taken as
// the save leaves it (the save works out the automatic critical
// locations).
void expect_round_trip(const JobDir& d) {
  ASSERT_TRUE(baslodsave()) << (d.ui.errors().empty() ? std::string() : d.ui.errors()[0]);
  const JobImage saved = JobImage::current();
  const std::string text = d.work();
  // Cleared, so that a field the read does not fill shows; the working
  // values stay as they were, as a read leaves them.
  JobImage cleared;
  keep_working(cleared.i, saved.i, vesint_fields());
  keep_working(cleared.r, saved.r, vesrel_fields());
  keep_working(cleared.s, saved.s, vesstr_fields());
  cleared.install();
  ASSERT_TRUE(baslod(0, 0));
  EXPECT_TRUE(d.ui.errors().empty());
  expect_same_job(saved, JobImage::current());
  ASSERT_TRUE(baslodsave());
  EXPECT_EQ(d.work(), text);
}

// The shipped starting jobs read, save as the very bytes they hold and
// read back to the same records.
TEST(WorkFileRoundTrip, TheStartingJobsSaveAsTheirOwnBytes) {
  for (const char* name : {"Default_Design_Data_Highway.def", "Default_Design_Data_Railway.def"}) {
    SCOPED_TRACE(name);
    JobDir d;
    const std::string shipped = data_file(name);
    d.dir.write("veskaro.dat", shipped);
    ASSERT_TRUE(baslod(0, 0));
    ASSERT_TRUE(baslodsave());
    EXPECT_EQ(d.work(), shipped);
    expect_round_trip(d);
  }
}

// Awkward reals, none of them a round binary fraction: each float field
// of a job below takes them in turn.
constexpr float kOdd[] = {0.1234567f, 1e-5f, 12345.67f, 0.6125f, 1.0f / 3.0f, 2718.2818f, 0.07f,
                          33.3f,      1e7f,  6.0221e-3f, 99.99f,  1.1f,        -0.35f};

// Every real element of `fields` of `record`, in turn from kOdd, starting
// at `from`.
template <class R>
void fill_odd(R& record, const std::vector<Field>& fields, int& from) {
  auto* p = reinterpret_cast<unsigned char*>(&record);
  for (const Field& f : fields) {
    if (!f.real || f.working) continue;
    for (std::size_t k = 0; k < f.size / f.element; ++k) {
      const float v = kOdd[static_cast<std::size_t>(from++) % std::size(kOdd)];
      std::memcpy(p + f.at + k * f.element, &v, sizeof v);
    }
  }
}

// A job with an awkward value in every real the work file carries, made
// from the highway starting job, kept in the form a read gives back: what
// a read derives or clears is set as the read sets it.
void odd_job(int offset) {
  int from = offset;
  JobImage j = JobImage::current();
  fill_odd(j.i, vesint_fields(), from);
  fill_odd(j.r, vesrel_fields(), from);
  fill_odd(j.lop, veslop_fields(), from);
  Vesint& I = j.i;
  Vesrel& R = j.r;
  // Bars only at the design sections, which the file lists.
  for (int node = 1; node <= 200; ++node)
    if (I.design_section(node) != 1) I.bar_diameter(1, node) = I.bar_diameter(2, node) = 0.0f;
  // A stored load factor is kept to three decimals in its field, from
  // -99.999 to 999.999.
  for (int e = 1; e <= 100; ++e)
    for (int c = 1; c <= 30; ++c) {
      float& factor = I.envelope_case_factor(c, e);
      const double kept = std::round(std::fmod(factor, 99.0f) * 1000.0) / 1000.0;
      factor = zelkgenstr.envelope_spare(e) ? 0.0f : static_cast<float>(kept);
    }
  R.leg_thickness = 175.3f;
  R.leg_thickness_bottom = R.leg_thickness;
  R.haunch_width = 60.0f;
  R.leg_thickness_top = 235.3f;
  R.fillet_height = std::max(R.fillet_height, 10.0f) + 10.0f;
  R.fillet_width = std::max(R.fillet_width, 10.0f) + 10.0f;
  for (int k = 1; k <= 10; ++k)
    if (k != 5) R.basic_case_factor(k) = 1.0f;
  for (int k = I.test_load_count + 1; k <= 9; ++k) R.test_load_force(k) = R.test_load_distance(k) = 0.0f;
  R.leg_cover = I.cover + 5.0f;
  j.install();
}

// Three jobs unlike the starting job in every record.
TEST(WorkFileRoundTrip, UnusualJobsComeBackBitForBit) {
  struct Case {
    const char* what;
    void (*change)();
  } cases[] = {
      {"a U unit with a drop-on slab under an own code, Boussinesq spread, serviceability, user vehicles",
       [] {
         vesint.set_unit(UnitType::u);
         vesint.alternate_unit = 0;
         vesrel.leg_thickness = 66.8f;
         vesrel.leg_thickness_bottom = 66.8f;
         vesrel.haunch_width = 33.3f;
         vesrel.leg_thickness_top = 100.1f;
         vesint.design_standard = 7;
         vesint.ll_distribution = 2;
         vesint.serviceability = 1;
         vesint.design_type = 2;
         vesstr.user_vehicle_file = "vehicles\\HLP 320, two axles.lod";
         vesstr.user_vehicle2_file = "  leading blanks.lod";
         vesstr.user_vehicle3_file = std::string(255, 'w');
         vesstr.lane_vehicle_name(1) = " M1600.lod";
         vesstr.construction_vehicle_file = "constr\\roller.lod";
         vesstr.test_group_name(3) = std::string(64, 'g');
         zelkgenstr.job_ident(5) = std::string(80, '#');
         zelkgenstr.job_path = "/jobs/a b/unit, \"7\".ves";
       }},
      {"a pin-jointed box of a multi-line railway, with test loads and construction stages",
       [] {
         vesint.set_unit(UnitType::pin_jointed_box);
         vesint.pin_jointed = 1;
         vesint.rail_flag = 2;
         vesint.test_loads_included = 1;
         vesint.test_load_count = 3;
         for (int k = 1; k <= 10; ++k) vesint.test_group_count(k) = (k * 7) % 10;
         vesint.construction_layers = 4;
         vesint.design_section.fill(0);
         for (int node : {1, 2, 9, 14}) {
           vesint.design_section(node) = 1;
           vesint.bar_count(1, node) = node;
           vesint.bar_count(2, node) = 200 - node;
         }
         for (int k = 4; k <= 9; ++k) vesrel.test_load_force(k) = vesrel.test_load_distance(k) = 0.0f;
       }},
      {"a box under several fill depths, with sway, all three passes and stages without traffic",
       [] {
         vesint.set_unit(UnitType::box);
         vesnum.sway_restrained = 1;
         vesint.design_type = 4;
         vesint.construction_layers = -2;
         veslop = {1, 0.6125f, 12345.67f, 0.1f};
         vesrel.suppress_critical = 1;
         vesint.beta_option = 3;
       }},
  };
  int offset = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    JobDir d;
    d.dir.write("veskaro.dat", data_file("Default_Design_Data_Highway.def"));
    ASSERT_TRUE(baslod(0, 0));
    odd_job(offset++);
    c.change();
    for (int node = 1; node <= 200; ++node)
      if (vesint.design_section(node) != 1) {
        vesint.bar_diameter(1, node) = vesint.bar_diameter(2, node) = 0.0f;
        vesint.bar_count(1, node) = vesint.bar_count(2, node) = 0;
      }
    // The model numbered and its critical sections placed, as a read does.
    ASSERT_TRUE(job_hooks().number_model(vesint.unit_type));
    job_hooks().place_critical_sections();
    expect_round_trip(d);
  }
}

// The file holds the width at the top of the leg less the haunch width,
// and a read adds the haunch width back, each in single precision: where
// the difference is not exact the width comes back one unit in the last
// place away (100.1 mm less 33.3 mm is 66.8 mm, which plus 33.3 mm rounds
// to the float above 100.1, 7.6e-6 mm on).  A save leaves the job in
// memory with the width every read of the file gives, and the width stays
// so however often the job is saved and read.
TEST(WorkFileRoundTrip, TheWidthAtTheTopOfTheLegIsAfterASaveWhatEveryReadGives) {
  struct Case {
    float top, haunch;
  } cases[] = {{100.1f, 33.3f}, {250.3f, 75.7f}, {235.3f, 60.0f}, {175.0f, 0.0f},
               {400.7f, 0.1234567f}, {333.3f, 12.3f}, {101.4f, 33.3f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.top) + " with a haunch of " + std::to_string(c.haunch));
    JobDir d;
    d.dir.write("veskaro.dat", data_file("Default_Design_Data_Highway.def"));
    ASSERT_TRUE(baslod(0, 0));
    vesrel.haunch_width = c.haunch;
    vesrel.leg_thickness_top = c.top;
    ASSERT_TRUE(baslodsave());
    const float saved = vesrel.leg_thickness_top;
    EXPECT_LE(std::fabs(saved - c.top), std::nextafter(c.top, 1e9f) - c.top);
    for (int again = 0; again < 3; ++again) {
      vesrel.leg_thickness_top = 0.0f;
      ASSERT_TRUE(baslod(0, 0));
      EXPECT_EQ(vesrel.leg_thickness_top, saved);
      ASSERT_TRUE(baslodsave());
      EXPECT_EQ(vesrel.leg_thickness_top, saved);
    }
  }
  // The first case is one that moves.
  EXPECT_NE((100.1f - 33.3f) + 33.3f, 100.1f);
}

}  // namespace
}  // namespace vk
