// tessel-scene's pictures: the drawing layer, dimension lines and labels,
// section properties and sheet texts by their routines' names, on a main
// window the scene makes with the line styles of the vesprint.def in its
// directory; run as a process, judged by what it prints and draws.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/process.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using vk::test::Ran;

TEST(ScenePictures, EachRoutineAloneOnTheProgramsWindow) {
  vk::test::TempDir dir;
  dir.write("vesprint.def", vk::test::slurp(std::filesystem::path(VK_SOURCE_DIR) / "data/vesprint.def"));
  dir.write("s.scene",
            "startdrawing\n"
            "set_newpen i=3\n"
            "draw_plot x=0 y=0 ipen=3\n"
            "draw_plot x=10.5 y=8.5 ipen=2\n"
            "horizdimen x1=0 y1=0 x2=2400 y2=0 s=0.002 x_offset=0.5 y_offset=1 value=2.4 decimals=3 pen=3\n"
            "placrea label=\"Fill (kN/m3) = \" value=18 x=6 line=4\n"
            "placenumber value=12.5 x=3 y=6 tag=7 decimals=2 pen=4 points=9 angle=0\n"
            "drawcircle x=5.25 y=4.25 r=0.006\n"
            "enddrawing\n"
            "shapeprop x=0,1,1,0,0 y=0,0,1,1,0\n"
            "rescale x=1000 y=500 s=0.002\n"
            "input shot pic.png\n"
            "input close\n"
            "loop\n");
  const Ran r = vk::test::run_process({VK_SCENE_BIN, "s.scene"}, dir.path(),
                                      {"TESSEL_SCRIPT", "TESSEL_CALL_LOG=calls.log", "TESSEL_BACKEND=headless"});
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("> shapeprop x=0,1,1,0,0 y=0,0,1,1,0\n= area=1 ixx=0.0833333433 iyy=0.0833333433 xbar=0.5 "
                       "ybar=0.5\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("= X=2.0999999 Y=1.10000002\n"), std::string::npos) << r.out;
  // The window is the whole 1280 x 1024 screen: the diagonal corner to
  // corner, the texts where the page puts them.
  const std::string log = dir.read("calls.log");
  EXPECT_NE(log.find("MoveToEx 0 1024\nLineTo 1280 0\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\"2.400\""), std::string::npos);
  EXPECT_NE(log.find("\"Fill (kN/m3) = 18.00\""), std::string::npos);
  EXPECT_NE(log.find("\"12.50( 7)\""), std::string::npos);
  EXPECT_NE(log.find("Ellipse 637 508 643 514"), std::string::npos);
  EXPECT_GT(dir.read("pic.png").size(), 100u);
}

}  // namespace
