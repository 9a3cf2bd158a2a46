// tessel-scene's periphery operations (metafiles), run as a process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/process.hpp"
#include "tests/tools/scene_run.hpp"
#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

using vk::test::Ran;

using vk::test::scene;

TEST(ScenePeriphery, AMetafileRecordedWrittenReadAndPlayedTwiceAsLarge) {
  vk::test::TempDir dir;
  const Ran r = scene(dir.path(),
                      "var u ups\n"
                      "var b ups\n"
                      "var m int\n"
                      "start_metafile_draw ups=u width=200 height=100 description=\"Plan\" stat=?\n"
                      "draw_line ups=u pixel_from_x=10 pixel_from_y=20 pixel_x=190 pixel_y=80\n"
                      "end_metafile_draw ups=u metafile=m stat=?\n"
                      "call ts_write_metafile metafile=m file=\"plan.txt\" stat=?\n"
                      "r = call ts_read_metafile file=\"plan.txt\" stat=?\n"
                      "c = call create_bitmap width=400 height=200\n"
                      "start_bitmap_draw bitmap=c ups=b\n"
                      "draw_metafile ups=b metafile=r pixel_x2=400 pixel_y2=200 stat=?\n"
                      "end_bitmap_draw ups=b\n"
                      "call ts_read_metafile file=\"none.txt\" stat=?\n");
  EXPECT_EQ(r.status, 0) << r.err << r.out;
  std::ifstream in(dir.path() / "plan.txt");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str().rfind("VESKARO-METAFILE 1 0 0 5297 2646 1280 1024 339 271 \"", 0), 0u) << text.str();
  EXPECT_NE(text.str().find("MoveToEx 10 20\nLineTo 190 80\n"), std::string::npos) << text.str();
  for (const char* line : {"> call ts_read_metafile file=\"none.txt\" stat=?\n= 0\nstat = 2\n"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

}  // namespace
