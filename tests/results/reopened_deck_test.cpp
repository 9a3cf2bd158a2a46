// A job saved and opened again gives the engine the same deck: the deck
// written from the job as it stands in memory (as a dialog leaves it) and
// the deck written after the job was saved and read back are compared
// byte for byte, through the steps of the analysis road.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "job/files.hpp"
#include "job/workfile.hpp"
#include "records/job.hpp"
#include "results/road.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

// The deck of the job in memory, as a run writes it.
std::string deck_now() {
  const RoadSteps steps = program_road_steps();
  EXPECT_TRUE(steps.build_model());
  EXPECT_TRUE(steps.dynamicprofile(vesrel.fill_depth));
  EXPECT_TRUE(steps.setzelk(vesrel.fill_depth));
  std::ifstream in(kind_path("VESKTEMP.ZEL", kind_work), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines of the loading whose title holds `title`, up to the next.
std::string loading(const std::string& deck, const std::string& title) {
  const std::size_t at = deck.find(title);
  if (at == std::string::npos) return {};
  const std::size_t end = deck.find(" LOADING ", at);
  return deck.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

TEST(ReopenedDeck, TheDeckOfAJobSavedAndReadAgainIsTheDeckOfTheJobAsItWas) {
  struct Case {
    const char* what;
    const char* starting_job;
    void (*edit)();
  } cases[] = {
      {"the highway starting job", "Default_Design_Data_Highway.def", [] {}},
      {"the railway starting job", "Default_Design_Data_Railway.def", [] {}},
      // Under its own code a job is analysed with the leg profiles it
      // holds, as the profile window evaluated them: W80 and A160 too.
      {"a job under its own code with its traffic and earth profiles", "Default_Design_Data_Highway.def",
       [] {
         vesint.design_standard = 3;
         for (int p = 1; p <= 12; ++p)
           for (int d = 1; d <= 11; ++d)
             vesint.traffic_profile(d, p) = 20.0f - 1.5f * static_cast<float>(d) + 0.1f * static_cast<float>(p);
         for (int d = 1; d <= 11; ++d) vesint.earth_profile(d, 1) = 9.0f + static_cast<float>(d);
       }},
      {"a U unit with a drop-on slab, Boussinesq spread and awkward dimensions", "Default_Design_Data_Highway.def",
       [] {
         vesint.set_unit(UnitType::u);
         vesint.alternate_unit = 0;
         vesint.ll_distribution = 2;
         vesrel.height = 1.234567f;
         vesrel.width = 2.4375f;
         // 100.1 mm less a 33.3 mm haunch, the width the file holds,
         // gives back the float above 100.1, and a node on the edge of its
         // fourth decimal (2.3375 m) with it.
         vesrel.leg_thickness = vesrel.leg_thickness_bottom = 66.8f;
         vesrel.haunch_width = 33.3f;
         vesrel.haunch_height = 100.7f;
         vesrel.leg_thickness_top = 100.1f;
         vesrel.top_slab_thickness = 200.1f;
         vesrel.fill_depth = 0.6125f;
         vesrel.fill_density = 19.87654f;
         vesrel.subgrade_modulus = 12345.67f;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    test::ScriptedUi ui;
    dir.install_data();
    dir.write("veskaro.dat", dir.read(c.starting_job));
    ASSERT_TRUE(baslod(0, 0));
    c.edit();
    // A dialog saves what it changed.
    ASSERT_TRUE(baslodsave());
    const std::string before = deck_now();
    ASSERT_TRUE(baslod(0, 0));
    const std::string after = deck_now();
    EXPECT_EQ(after, before);
    EXPECT_TRUE(ui.errors().empty());
    if (vesint.design_standard == 3) {
      // The profiles reach the deck: the W80 and A160 leg pressures load
      // the legs (the first card's pressures are not zero).
      for (const char* title : {"horizontal W80 traffic pressure", "horizontal A160 traffic pressure"}) {
        const std::string cards = loading(after, title);
        ASSERT_FALSE(cards.empty()) << title;
        EXPECT_EQ(cards.find("FORCE Y TRAPE     0.0000     0.0000"), std::string::npos) << cards;
      }
    }
  }
}

}  // namespace
}  // namespace vk
