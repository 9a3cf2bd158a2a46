// The analysis road on a full disk: the engine's listing cannot be written,
// the road stops with the engine's own reason (not only a count check of a
// short listing), and the work file is left as it was.
#include <gtest/gtest.h>

#include <cstring>

#include "job/workfile.hpp"
#include "results/road.hpp"
#include "tests/support/file_size_limit.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

TEST(RoadFullDisk, AListingThatDoesNotFitStopsTheRoadWithTheReason) {
  test::TempDir dir;
  test::ScriptedUi ui;
  dir.install_data();
  dir.write("veskaro.dat", dir.read("Default_Design_Data_Highway.def"));
  const std::string work = dir.read("veskaro.dat");
  ASSERT_TRUE(baslod(0, 0));
  bool ok = true;
  {
    test::FileSizeLimit limit(100000);  // the deck fits, the listing does not
    ok = analysis_road(program_road_steps());
  }
  EXPECT_FALSE(ok);
  ASSERT_FALSE(ui.errors().empty());
  const std::string e = ui.errors().front();
  EXPECT_NE(e.find("WRITE ERROR ON VESKTEMP.OUT: " + std::string(std::strerror(EFBIG))), std::string::npos) << e;
  EXPECT_EQ(dir.read("veskaro.dat"), work);
}

}  // namespace
}  // namespace vk
