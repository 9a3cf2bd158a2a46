// tessel-scene's print and page set-up dialogs, run as a process: a page
// range, copies and landscape chosen in the print dialog, then the same
// device mode turned back and a margin typed in the page set-up dialog.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/process.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/tools/scene_run.hpp"

namespace {

using vk::test::Ran;
using vk::test::scene;

TEST(ScenePrintDialogs, ThePrintAndPageSetUpDialogsDrivenByTheScript) {
  vk::test::TempDir dir;
  const Ran r = scene(dir.path(),
                      "var f int = 0\n"
                      "input key alt+f\n"
                      "input type 2\n"
                      "input key alt+t\n"
                      "input type 1000\n"
                      "input key Return\n"
                      "input key Return\n"
                      "input type 5\n"
                      "input key alt+c\n"
                      "input type 3\n"
                      "input key alt+l\n"
                      "input key Return\n"
                      "print_dialog flags=f stat=?\n"
                      "input key alt+o\n"
                      "input key alt+l\n"
                      "input type 12.5\n"
                      "input key Return\n"
                      "page_setup_dialog stat=?\n"
                      "input key Escape\n"
                      "page_setup_dialog stat=?\n");
  EXPECT_EQ(r.status, 0) << r.err << r.out;
  // PD_RETURNDC (0x100) and PD_PAGENUMS (0x2); A4 landscape at 300 dpi less
  // the printer's margins.
  for (const std::string& line :
       {std::string("print dialog flags=258 from=2 to=5 copies=3 page=3390x2362\n= true\nstat = 0\n"),
        std::string("page setup units=mm/100 margins=1250,0,0,0 paper=21000,29700 landscape=0\n= true\nstat = 0\n"),
        std::string("> page_setup_dialog stat=?\npage setup units=mm/100 margins=1250,0,0,0 paper=21000,29700 "
                    "landscape=0\n= true\n")})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

}  // namespace
