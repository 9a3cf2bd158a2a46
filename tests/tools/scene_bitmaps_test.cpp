// tessel-scene's bitmap operations, palette records and logged procedures,
// run as a process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/process.hpp"
#include "tests/tools/scene_run.hpp"
#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

using vk::test::Ran;

using vk::test::scene;

TEST(SceneBitmaps, ArraysFilesCursorsAndALoggedClose) {
  vk::test::TempDir dir;
  // Six values at width 3 make a picture of two rows. The script takes them from array to bitmap
  // to DIB to file and back into a second array, so the values read back test the whole chain.
  // Later calls name b, d and c, which fixes the order of the steps. The close is queued before
  // loop, since the loop works through input already given.
  const Ran r = scene(dir.path(),
                      "w = call create_main_window title=\"Pic\" pixel_width=40 pixel_height=30 close_procedure=log\n"
                      "var pix int 6 = 255,65280,16711680,16777215,0,8421504\n"
                      "var back int 6\n"
                      "b = call array_i4_to_bitmap array=pix width=3\n"
                      "d = call bitmap_to_dib bitmap=b\n"
                      "call save_dib dib=d file=\"p.bmp\"\n"
                      "c = call load_bitmap file=\"p.bmp\" stat=?\n"
                      "call bitmap_to_array_i4 bitmap=c array=back width=3\n"
                      "call load_bitmap file=\"none.bmp\" stat=?\n"
                      "call load_cursor id=32514\n"
                      "call GET_OBJECT_COUNT\n"
                      "input close\n"
                      "loop\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // The handles are the platform's ids: only their being non-zero matters.
  EXPECT_NE(r.out.find("> b = call array_i4_to_bitmap array=pix width=3\n= "), std::string::npos);
  // A row is 3 pixels of 3 bytes, 9 in all, padded to a multiple of four, hence the 12.
  EXPECT_EQ(std::filesystem::file_size(dir.path() / "p.bmp"), 78u);  // 14 + 40 + 2 rows of 12
  // Element 5 of pix is 0, and the expected text passes from back(4) straight to back(6). The
  // object count entry stops after its equals sign, so the number itself is left open.
  for (const char* line : {"> call save_dib dib=d file=\"p.bmp\"\n= true\n",
                           "back(1) = 255\nback(2) = 65280\nback(3) = 16711680\nback(4) = 16777215\nback(6) = 8421504\n",
                           "> call load_bitmap file=\"none.bmp\" stat=?\n= 0\nstat = 2\n",
                           "> call load_cursor id=32514\n= 32514\n",
                           "> call GET_OBJECT_COUNT\n= ",
                           "> loop\nclose_procedure window=65537\n"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

TEST(SceneBitmaps, PaletteRecordsAndTargets) {
  vk::test::TempDir dir;
  // The index counts from zero: setting index 2 in a fresh palette gives count 3, with 0 in the
  // two entries before it and the colour in entries(3).
  const Ran r = scene(dir.path(),
                      "w = call create_window title=\"Pic\" pixel_width=40 pixel_height=30\n"
                      "var pal palette\n"
                      "var u ups\n"
                      "set_palette_item palette=pal colour=255 index=2\n"
                      "start_bitmap_draw window=w ups=u stat=?\n"
                      "end_bitmap_draw ups=u stat=?\n"
                      "start_direct_draw ups=u stat=?\n");
  // The last call reports a nonzero stat, yet the run still has to exit with 0.
  EXPECT_EQ(r.status, 0) << r.err;
  // The drawing bounds are the last pixels inside the window: 30 - 1 = 29 and 40 - 1 = 39.
  for (const char* line : {"> set_palette_item palette=pal colour=255 index=2\n"
                           "pal.count = 3\npal.entries(1) = 0\npal.entries(2) = 0\npal.entries(3) = 255\n",
                           "u.draw_bottom = 29\nu.draw_right = 39\n",
                           "> start_direct_draw ups=u stat=?\nstat = 65536\n"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

}  // namespace
