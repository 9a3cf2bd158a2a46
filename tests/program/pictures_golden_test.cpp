// The drafting sheet of the default job on the program's main window at
// 1280 x 1024, against its PNG golden (looked at first: the crown's outline
// with a 500 mm margin, its seven dimensions, both faces' bars with the lap
// and the cut-off dimensioned above the slab, the fillet bars, the
// distribution bars as circles, the six labels with their leaders, and the
// data block at the top).  The sheet stays on the main window only while
// its option panel is open, so it is drawn here as the command draws it.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/clock.hpp"
#include "job/workfile.hpp"
#include "model/setcam.hpp"
#include "model/setnum.hpp"
#include "records/job.hpp"
#include "records/lstpos.hpp"
#include "shell/colours.hpp"
#include "pictures/drafting.hpp"
#include "program/menu_tree.hpp"
#include "program/program_ui.hpp"
#include "program/template_toolkit.hpp"
#include "program/ts_main.hpp"
#include "shell/template_module.hpp"
#include "tests/program/golden.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/toolkit/toolkit_fixture.hpp"

namespace vk::test {
namespace {

class Golden : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    dir.install_data();
    dir.write("veskaro.dat", dir.read("Default_Design_Data_Highway.def"));
    template_module = TemplateModule{};
    template_toolkit.drawing_context = ts::Ups{};
    previous_ = set_ui(&port);
    set_clock([] { return ClockTime{2000, 1, 1, 0, 0, 0}; });
    lstpos = Lstpos{};
    getcolors(0);
    tab_main_menu();
    main = open_main_window();
    ASSERT_TRUE(baslod(0, 0));
  }
  void TearDown() override {
    set_clock({});
    set_ui(previous_);
    ToolkitTest::TearDown();
  }
  TempDir dir;
  ProgramUi port;
  UiPort* previous_ = nullptr;
  win::HWND main;
};

TEST_F(Golden, DraftingSheetOfTheDefaultJob) {
  int type = vesint.unit_type;
  ASSERT_EQ(type, 1);
  ASSERT_TRUE(setnum(type));
  ASSERT_TRUE(setcam(type));
  pictures::displaydrafting(0);
  win::InvalidateRect(main, nullptr, true);
  win::UpdateWindow(main);
  const std::filesystem::path shot = dir.path() / "drafting.png";
  ASSERT_TRUE(win::screenshot(shot.string(), main));
  EXPECT_TRUE(matches_golden(shot, "drafting_sheet.png"));
}

}  // namespace
}  // namespace vk::test
