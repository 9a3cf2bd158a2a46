// The model part of the Results road from a work file: read the job, build
// the model, write the deck into the working directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/fortran.hpp"
#include "jobs.hpp"
#include "job/workfile.hpp"
#include "model/profiles.hpp"
#include "model/setcam.hpp"
#include "model/setnum.hpp"
#include "model/setpro.hpp"
#include "model/setzelk.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

// The model steps of a run under the job's own depth: numbering, geometry,
// properties, the pressure profiles and the deck.
bool build_model_and_deck() {
  int& type = vesint.unit_type;
  if (!setnum(type) || !setcam(type) || !setpro(type)) return false;
  int cancel = 0;
  dynamicprofile(vesrel.fill_depth, cancel);
  return cancel == 0 && setzelk(type, vesrel.fill_depth);
}

TEST(Road, EveryUnitTypeFromItsWorkFile) {
  struct C {
    const char* name;
    void (*job)();
    int nodes;
  };
  const C cases[] = {{"crown", test::crown_job, 23},
                     {"U", [] { test::u_job(0); }, 28},
                     {"crown on a base", [] { test::u_job(1); }, 28},
                     {"box", test::box_job, 36},
                     {"pin-jointed box", test::pin_job, 12}};
  for (const C& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    dir.install_data();
    test::ScriptedUi ui;
    c.job();
    test::library_vehicles();
    ASSERT_TRUE(baslodsave());
    vesint = Vesint{};
    ASSERT_TRUE(baslod(0, 0));
    ASSERT_TRUE(build_model_and_deck());
    EXPECT_EQ(qvdatas.node_count, c.nodes);
    const std::string deck = dir.read("VESKTEMP.ZEL");
    // The 59 loadings and the vehicles' further positions.
    const int loadings = static_cast<int>(deck_loading_order().size());
    EXPECT_GE(loadings, 59);
    EXPECT_NE(deck.find(" NUMBER OF LOADINGS  " + fio::i(loadings, 5) + " TOTAL CASES"), std::string::npos);
    EXPECT_NE(deck.find("\n SOLVE\n FINISH\n"), std::string::npos);
    for (const auto& e : ui.errors()) ADD_FAILURE() << e;
  }
}

}  // namespace
}  // namespace vk
