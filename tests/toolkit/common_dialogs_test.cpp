// The toolkit's file dialogs, colour and font choosers over the platform's
// dialogs, driven by input scripts: Cancel keeps the text passed, filters
// from the array or the default list, flags carried from one dialog to
// the next, the failure texts and codes, the windowed port's dialogs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui_port.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/toolkit/toolkit_fixture.hpp"
#include "toolkit/file_dialogs.hpp"
#include "toolkit/toolkit_ui.hpp"
#include "toolkit/windows/common_dialogs.hpp"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> combo_items(win::HWND dialog, int id) {
  std::vector<std::string> out;
  const win::LRESULT n = win::SendDlgItemMessageA(dialog, id, win::CB_GETCOUNT, 0, 0);
  for (win::LRESULT i = 0; i < n; ++i) {
    char buf[256] = {};
    win::SendDlgItemMessageA(dialog, id, win::CB_GETLBTEXT, static_cast<win::WPARAM>(i), win::ptr_param(buf));
    out.emplace_back(buf);
  }
  return out;
}

std::vector<std::string> list_items(win::HWND dialog, int id) {
  std::vector<std::string> out;
  const win::LRESULT n = win::SendDlgItemMessageA(dialog, id, win::LB_GETCOUNT, 0, 0);
  for (win::LRESULT i = 0; i < n; ++i) {
    char buf[256] = {};
    win::SendDlgItemMessageA(dialog, id, win::LB_GETTEXT, static_cast<win::WPARAM>(i), win::ptr_param(buf));
    out.emplace_back(buf);
  }
  return out;
}

std::string field(const std::string& text, std::size_t width = 255) {
  std::string f = text;
  f.resize(width, ' ');
  return f;
}

class CommonDialogsTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    ts::reset_common_dialogs();
    // Besides the boxes, the file dialog's filters and files as it last waited.
    win::set_idle_hook([this](win::HWND) {
      const win::HWND a = win::GetActiveWindow();
      if (a && a != last_box && !win::message_box_text(a).empty()) {
        last_box = a;
        boxes.push_back(Box{win::GetWindowTextA(a), win::message_box_text(a), win::message_box_style(a)});
      }
      if (a && win::GetDlgItem(a, win::kFileList)) {
        filters = combo_items(a, win::kFilterCombo);
        files = list_items(a, win::kFileList);
        title = win::GetWindowTextA(a);
      }
      if (a && win::GetDlgItem(a, win::kBasicColourFirst)) title = win::GetWindowTextA(a);
    });
    dir = fs::canonical(temp.path()).string();
    temp.write("job.ves", "v");
    temp.write("notes.txt", "n");
    temp.write("plan.lod", "l");
  }
  void TearDown() override {
    ts::reset_common_dialogs();
    ToolkitTest::TearDown();
  }

  TempDir temp;
  std::string dir, title;
  std::vector<std::string> filters, files;
  win::HWND last_box;
};

TEST_F(CommonDialogsTest, CancelKeepsThePassedTextAndSaysNothingWithoutStat) {
  for (const bool save : {false, true}) {
    std::string file = field("chosen.ves");
    int stat = -1;
    answer({"type other.ves", "key Escape"});
    tessel::FileDialogOptions o;
    EXPECT_FALSE(save ? tessel::get_save_file_name(file, o, &stat) : tessel::get_open_file_name(file, o, &stat));
    EXPECT_EQ(file, field("chosen.ves"));
    EXPECT_EQ(stat, 0);
    answer({"key Escape"});
    EXPECT_FALSE(save ? tessel::get_save_file_name(file, o) : tessel::get_open_file_name(file, o));
    EXPECT_EQ(file, field("chosen.ves"));
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(CommonDialogsTest, TheChosenPathAndNameComeBackBlankPadded) {
  std::string file = field("");
  std::string name = field("", 20);
  tessel::FileDialogOptions o;
  o.file_title = &name;
  o.title = "Open a job   ";
  answer({"type JOB.VES", "key Return"});
  ASSERT_TRUE(tessel::get_open_file_name(file, o));
  EXPECT_EQ(file, field(dir + "/job.ves"));
  EXPECT_EQ(name, field("job.ves", 20));
  EXPECT_EQ(title, "Open a job");
}

TEST_F(CommonDialogsTest, FiltersComeFromTheArrayOrTheDefaultList) {
  struct Case {
    const char* name;
    std::optional<std::vector<std::string>> filters;
    std::vector<std::string> shown, listed;
  };
  const std::vector<Case> cases = {
      {"the array, trimmed", std::vector<std::string>{"Jobs      ", "*.ves     ", "Vehicles", " *.lod"}, {"Jobs", "Vehicles"},
       {"job.ves"}},
      {"without: the default list", std::nullopt, {"All Files", "Text Files"}, {"job.ves", "notes.txt", "plan.lod"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = field("");
    tessel::FileDialogOptions o;
    o.filters = c.filters;
    answer({"key Escape"});
    EXPECT_FALSE(tessel::get_open_file_name(file, o));
    EXPECT_EQ(filters, c.shown);
    EXPECT_EQ(files, c.listed);
  }
  // The lower layer's list, restored by size -1.
  int stat = 0;
  ts::c_set_open_filter("Data", 12, &stat);
  ts::c_set_open_filter("*.lod", 0, &stat);
  EXPECT_EQ(stat, 0);
  ts::c_set_open_filter("more", 0, &stat);  // would run past the 12 bytes
  EXPECT_EQ(stat, ts::kInvalidArgument);
  ts::c_set_open_filter("", 0, &stat);
  std::string file = field("");
  answer({"key Escape"});
  EXPECT_FALSE(ts::c_get_open_file_name(file.data(), static_cast<int>(file.size())));
  EXPECT_EQ(filters, (std::vector<std::string>{"Data"}));
  EXPECT_EQ(files, (std::vector<std::string>{"plan.lod"}));
  ts::c_set_open_filter("", -1);
  answer({"key Escape"});
  EXPECT_FALSE(ts::c_get_open_file_name(file.data(), static_cast<int>(file.size())));
  EXPECT_EQ(filters, (std::vector<std::string>{"All Files", "Text Files"}));
}

TEST_F(CommonDialogsTest, FlagsAreCarriedToTheNextDialog) {
  struct Case {
    const char* name;
    bool save;
    std::optional<int> flags;
    std::uint32_t kept;
  };
  // The run's first dialog sets the record: an open one 0x206000, a save
  // one 0x202002; flags given are kept for the dialogs after.
  for (const std::vector<Case>& run : std::vector<std::vector<Case>>{
           {{"first open", false, {}, 0x206000}, {"then save", true, {}, 0x206000}},
           {{"first save", true, {}, 0x202002}, {"then open", false, {}, 0x202002}},
           {{"given", false, 0x80000, 0x80000}, {"not given", false, {}, 0x80000}, {"save", true, {}, 0x80000}}}) {
    ts::reset_common_dialogs();
    for (const Case& c : run) {
      SCOPED_TRACE(c.name);
      std::string file = field("");
      int flags = c.flags.value_or(0);
      tessel::FileDialogOptions o;
      if (c.flags) o.flags = &flags;
      answer({"key Escape"});
      EXPECT_FALSE(c.save ? tessel::get_save_file_name(file, o) : tessel::get_open_file_name(file, o));
      EXPECT_EQ(ts::file_dialog_flags(), c.kept);
    }
  }
  // The flags kept act: the file must exist in the dialog that did not
  // give them.
  ts::reset_common_dialogs();
  std::string file = field("");
  int must_exist = 0x1008;
  tessel::FileDialogOptions o;
  o.flags = &must_exist;
  answer({"key Escape"});
  EXPECT_FALSE(tessel::get_open_file_name(file, o));
  answer({"type gone.ves", "key Return", "key Return", "key Escape"});
  EXPECT_FALSE(tessel::get_open_file_name(file, {}));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "gone.ves\nFile not found.\nCheck the file name and try again.");
}

TEST_F(CommonDialogsTest, FailuresAreReportedWithTheirCodes) {
  // A field too short for the path: nothing written, the code in stat.
  std::string file = field("short", 8);
  int stat = 0;
  int flags = 0x8;  // no prompts, the current directory left alone
  tessel::FileDialogOptions o;
  o.flags = &flags;
  answer({"type notes.txt", "key Return"});
  EXPECT_FALSE(tessel::get_save_file_name(file, o, &stat));
  EXPECT_EQ(stat, static_cast<int>(win::FNERR_BUFFERTOOSMALL));
  EXPECT_EQ(file, field("short", 8));
  // Without stat the error box names the dialog that failed.
  ts::set_self_diagnose(1);
  answer({"type notes.txt", "key Return", "type y"});
  EXPECT_FALSE(tessel::get_save_file_name(file, {}));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.rfind("Unable to get_save_file_name", 0), 0u) << boxes[0].text;
  EXPECT_NE(boxes[0].text.find("00003003"), std::string::npos) << boxes[0].text;
}

TEST_F(CommonDialogsTest, TheColourChooserKeepsItsColourAndIsTitledByTheHook) {
  int stat = -1;
  answer({"key Return"});
  EXPECT_EQ(ts::choose_color({}, {}, &stat), 0x808080);  // the first colour, grey
  EXPECT_EQ(stat, 0);
  answer({"click_item 1008", "key Return"});
  EXPECT_EQ(ts::choose_color({}, std::string("Pen colour")), 0x0000FF);
  EXPECT_EQ(title, "Pen colour");
  answer({"click_item 1000", "key Escape"});
  EXPECT_EQ(ts::choose_color({}, {}, &stat), -1);
  EXPECT_EQ(stat, 0);
  EXPECT_EQ(ts::chosen_color_record(), 0x0000FFu);  // Cancel keeps the last one
  answer({"key Escape"});
  EXPECT_EQ(ts::choose_color(), -1);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(CommonDialogsTest, TheFontChooserMakesTheFontWithColourAndAngle) {
  std::uint32_t colour = win::RGB(0, 0, 0);
  ts::ChooseFontArgs a;
  a.colour = &colour;
  a.angle = 450.0f;  // 4500 tenths, modulo 3600
  answer({"key alt+s", "type 14", "key alt+c", "key Down", "key Return"});
  const std::uint32_t font = ts::choose_font(a);
  ASSERT_NE(font, 0u);
  win::LOGFONT lf;
  ASSERT_TRUE(win::GetLogFont(win::HFONT{font}, lf));
  EXPECT_EQ(lf.lfHeight, -19);  // 14 points at 96 an inch: 18.67
  EXPECT_EQ(lf.lfEscapement, 900);
  EXPECT_EQ(lf.lfOrientation, 900);
  EXPECT_EQ(colour, win::RGB(128, 0, 0));
  // The next chooser starts from that font; Cancel gives 0.
  answer({"key Escape"});
  EXPECT_EQ(ts::choose_font({}), 0u);
  answer({"key Return"});
  const std::uint32_t again = ts::choose_font({});
  ASSERT_NE(again, 0u);
  ASSERT_TRUE(win::GetLogFont(win::HFONT{again}, lf));
  EXPECT_EQ(lf.lfHeight, -19);
}

// The windowed port's file dialogs: the application's pattern and
// directory, one filter, the pattern's extension proposed.
TEST_F(CommonDialogsTest, TheWindowedPortShowsTheFileDialogs) {
  tessel::ToolkitUi port;
  FileDialogCall open;
  open.pattern = "*.ves";
  open.directory = dir;
  answer({"type job", "key Return"});
  ASSERT_TRUE(port.file_dialog(open));
  EXPECT_EQ(open.name, dir + "/job.ves");
  EXPECT_EQ(filters, (std::vector<std::string>{"Available Files"}));
  EXPECT_EQ(files, (std::vector<std::string>{"job.ves"}));
  EXPECT_EQ(ts::file_dialog_flags(), 0x1008u);

  FileDialogCall save;
  save.save = true;
  save.pattern = "*.csv";
  save.directory = dir;
  save.name = "report.csv";
  answer({"key Return"});
  ASSERT_TRUE(port.file_dialog(save));
  EXPECT_EQ(save.name, dir + "/report.csv");
  EXPECT_EQ(filters, (std::vector<std::string>{"Current Files"}));
  EXPECT_EQ(ts::file_dialog_flags(), 0xAu);

  // Replacing a file is asked; No keeps the dialog, Cancel ends it.
  save.pattern = "*.txt";
  save.name = "notes";
  answer({"key Return", "key Return", "key Escape"});
  EXPECT_FALSE(port.file_dialog(save));
  EXPECT_EQ(save.name, "notes");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "notes.txt already exists.\nDo you want to replace it?");
  EXPECT_EQ(fs::current_path().string(), dir);
}

}  // namespace
}  // namespace vk::test
