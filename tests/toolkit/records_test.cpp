// Window records, the object table, message units, window classes and the
// top-level window operations.
#include "tests/toolkit/toolkit_fixture.hpp"

namespace vk::test {
namespace {

using namespace vk::ts;
using vk::win::HWND;

WindowDataArgs titled(const std::string& title, bool status_bar = false) {
  WindowDataArgs a;
  a.title = title;
  if (status_bar) a.status_bar = true;
  return a;
}

class Records : public ToolkitTest {
 protected:
  HWND plain(const std::string& title = "w") {
    if (!win::GetClassInfoA("Plain", nullptr)) {
      win::WNDCLASS c;
      c.lpszClassName = "Plain";
      win::RegisterClassA(c);
    }
    return win::CreateWindowExA(0, "Plain", title, 0, 0, 0, 100, 100, {}, {});
  }
};

TEST_F(Records, SeventeenthWindowTakesASecondBlockAtTheFront) {
  std::vector<WindowData*> records;
  for (int i = 0; i < 17; ++i) records.push_back(c_set_window_data(plain(), {}));
  EXPECT_EQ(window_data_blocks(), 2);
  EXPECT_EQ(FirstWindowData(), records[16]);  // the new block heads the chain
  int n = 0;
  for (WindowData* r = FirstWindowData(); r; r = NextWindowData(r)) ++n;
  EXPECT_EQ(n, 17);
}

TEST_F(Records, ADeletedRecordIsReused) {
  const HWND first = plain("main");
  c_set_window_data(first, titled("main"));
  const HWND w = plain();
  WindowData* r = c_set_window_data(w, {});
  DeleteWindowData(w);
  EXPECT_EQ(FindWindowData(w), nullptr);
  EXPECT_EQ(c_set_window_data(plain(), {}), r);
  // The main window's record stays readable.
  DeleteWindowData(first);
  EXPECT_EQ(GetMainWindowData().window, first.id);
}

TEST_F(Records, PaintCodesFromTheArguments) {
  WindowDataArgs painted;
  painted.paint_procedure = [](Ups&) {};
  WindowData* p = c_set_window_data(plain(), painted);
  EXPECT_EQ(p->paint_code, 1);
  win::HDC dc = win::CreateCompatibleDC({});
  const win::HBITMAP bm = win::CreateCompatibleBitmap(dc, 300, 200);
  WindowDataArgs with_bitmap;
  with_bitmap.bitmap = bm.id;
  WindowData* b = c_set_window_data(plain(), with_bitmap);
  EXPECT_EQ(b->paint_code, 0x7000);
  EXPECT_EQ(b->scroll.longest_line, 300);
  EXPECT_EQ(b->scroll.line_count, 200);
  WindowData* none = c_set_window_data(plain(), {});
  EXPECT_EQ(none->paint_code, 0);
  EXPECT_EQ(none->background_colour, 0xFFFFFFu);
  EXPECT_GT(none->char_width, 0);
  EXPECT_GT(none->line_height, none->char_width);
}

TEST_F(Records, MainRecordTakenOverByTheStatusBarWindow) {
  const HWND a = plain(), b = plain(), c = plain();
  c_set_window_data(a, titled("first"));
  c_set_window_data(b, titled("second"));
  EXPECT_EQ(get_main_hwnd(), a);
  c_set_window_data(c, titled("with status bar", true));
  EXPECT_EQ(get_main_hwnd(), c);
  EXPECT_EQ(main_window_name(), "with status bar");
}

TEST_F(Records, InvalidBrushIsReported) {
  set_self_diagnose(1);
  int stat = 0;
  const win::HPEN pen = win::CreatePen(0, 1, 0);
  WindowDataArgs brushed;
  brushed.background_brush = pen.id;
  WindowData* r = c_set_window_data(plain(), brushed, &stat);
  EXPECT_EQ(stat, static_cast<int>(win::ERROR_INVALID_HANDLE));
  EXPECT_EQ(r->background_colour, 0xFFFFFFu);
}

TEST_F(Records, BoxLists) {
  set_self_diagnose(1);
  std::uint32_t head = 0;
  const std::uint32_t a = new_box({}), b = new_box({}), c = new_box({});
  AppendToList(head, a);
  AppendToList(head, b);
  EXPECT_EQ(DeleteFromList(head, a), 1);
  EXPECT_EQ(head, b);
  answer({"key Return"});
  EXPECT_EQ(DeleteFromList(head, c), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Trying to destroy a box that doesn't exist!#00010000 ... Continue?");
  EXPECT_EQ(head, b);
}

TEST_F(Records, ObjectTableGrowsByTwenty) {
  SET_OBJECT_SIGNATURE(7);
  for (std::uint32_t h = 1; h <= 21; ++h) NewObjectData(h, 2);
  EXPECT_EQ(object_table_entries(), 40);
  EXPECT_EQ(GET_OBJECT_COUNT(), 21);
  EXPECT_NE(DeleteObjectData(5), nullptr);
  EXPECT_EQ(DeleteObjectData(5), nullptr);
  ObjectData* reused = NewObjectData(99, 7);
  EXPECT_EQ(reused, FindObjectData(99));
  EXPECT_EQ(reused - FindObjectData(4), 1);  // the freed fifth entry
  std::uint32_t words[8];
  EXPECT_EQ(c_get_object_data(words, 2), 2);
  EXPECT_EQ(words[0], 1u);
  EXPECT_EQ(words[1], 2u);
  EXPECT_EQ(words[3], 7u);
  EXPECT_EQ(words[4], 2u);
}

TEST_F(Records, MessageUnits) {
  set_self_diagnose(1);
  for (int i = 1; i <= 64; ++i) ASSERT_NE(NewMessageUnitData(i), nullptr);
  answer({"key Return"});
  EXPECT_EQ(NewMessageUnitData(65), nullptr);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(FindMessageUnitData(7)->unit, 7);
  EXPECT_NE(DeleteMessageUnitData(7), nullptr);
  EXPECT_EQ(FindMessageUnitData(7), nullptr);
}

TEST_F(Records, OutputUnitPrefersTheWindowsOwnView) {
  const HWND w = plain();
  WindowData* r = c_set_window_data(w, {});
  BoxData box;
  box.scroll.output_unit = 9;
  box.window = w.id;
  AppendToList(r->first_box, new_box(box));
  HWND found;
  std::uint32_t found_box = 0;
  EXPECT_NE(FindScrollOutputUnit(9, &found, &found_box), nullptr);
  EXPECT_FALSE(found);
  EXPECT_EQ(found_box, r->first_box);
  r->scroll.output_unit = 9;
  EXPECT_EQ(FindScrollOutputUnit(9, &found, &found_box), &r->scroll);
  EXPECT_EQ(found, w);
  EXPECT_EQ(found_box, 0u);
}

TEST_F(Records, SecondaryClassNames) {
  std::string a, b, c = "TESSEL_CLASS0";
  ASSERT_TRUE(register_class(a, 0, 0, 0));
  ASSERT_TRUE(register_class(b, 0, 0, 0));
  EXPECT_EQ(a, "TESSEL_CLASS0");
  EXPECT_EQ(b, "TESSEL_CLASS1");
  EXPECT_TRUE(register_class(c, 0, 0, 0));
  EXPECT_EQ(c, "TESSEL_CLASS0");
}

TEST_F(Records, WindowOperations) {
  EXPECT_TRUE(destroy_window(HWND{0}));
  EXPECT_TRUE(destroy_window(HWND{0xFFFFFFFFu}));
  EXPECT_FALSE(system_values().need_palette);
  EXPECT_EQ(system_values().log_pixels_x, 96);
  const HWND w = plain();
  c_fix_window_size(w, 100, 100);
  EXPECT_EQ(fix_window_size_calls(), 0);
  c_fix_window_size(w, 120, 90);
  EXPECT_EQ(fix_window_size_calls(), 1);
  win::RECT c;
  win::GetClientRect(w, c);
  EXPECT_EQ(c, (win::RECT{0, 0, 120, 90}));
  WindowData* r = c_set_window_data(w, {});
  RedefineArgs only;
  only.paint_procedure = [](Ups&) {};
  c_redefine_window(w, only);
  EXPECT_EQ(r->paint_code, 1);
  int stat = 0;
  c_redefine_window(HWND{12345}, only, &stat);
  EXPECT_EQ(stat, kInvalidArgument);
}

TEST_F(Records, AdoptedWindowRunsTheToolkitProcedure) {
  const HWND w = plain("foreign");
  int stat = 0;
  EXPECT_TRUE(TS_IMPORT_WINDOW(w, &stat) == nullptr);  // the plain class had none
  ASSERT_NE(FindWindowData(w), nullptr);
  EXPECT_EQ(FindWindowData(w)->flags & 0x80, 0x80u);
  std::vector<int> codes;
  set_ts_control([&](int code, HWND, std::uintptr_t, std::intptr_t) {
    codes.push_back(code);
    return true;
  });
  win::SendMessageA(w, win::WM_KEYUP, 'A', 0);
  EXPECT_EQ(codes, std::vector<int>{0x4101});
  TS_IMPORT_WINDOW(HWND{999}, &stat);
  EXPECT_EQ(stat, kInvalidArgument);
}

TEST_F(Records, ClosingTheMainWindowEndsTheLoop) {
  tessel::WindowArgs a;
  a.title = "Main";
  const HWND main = tessel::create_main_window(a);
  tessel::WindowArgs s;
  s.title = "Second";
  s.parent = main;
  const HWND second = tessel::create_window(s);
  int brushes = 0;
  for (std::uint32_t colour : {0x111111u, 0x222222u}) brushes += NewObjectData(win::CreateSolidBrush(colour).id, 2) != nullptr;
  EXPECT_EQ(GET_OBJECT_COUNT(), brushes);
  // Exit (0x4001): the application does not handle it, the toolkit closes
  // the main window, everything goes and the loop ends.
  std::vector<int> codes;
  set_ts_control([&](int code, HWND, std::uintptr_t, std::intptr_t) {
    codes.push_back(code);
    return false;
  });
  answer({"key F2"});
  win::PostMessageA(main, win::WM_COMMAND, 0x4001, 0);
  win::MSG m;
  while (win::GetMessageA(m)) win::DispatchMessageA(m);
  EXPECT_EQ(codes, std::vector<int>{0x4001});
  EXPECT_FALSE(win::IsWindow(main));
  EXPECT_FALSE(win::IsWindow(second));
  EXPECT_EQ(GET_OBJECT_COUNT(), 0);
}

TEST_F(Records, KeysAndTimersReachTheApplication) {
  tessel::WindowArgs a;
  a.title = "Main";
  const HWND main = tessel::create_main_window(a);
  std::vector<std::pair<int, std::uintptr_t>> codes;
  set_ts_control([&](int code, HWND, std::uintptr_t w, std::intptr_t) {
    codes.emplace_back(code, w);
    return true;
  });
  win::SetTimer(main, 0x2005, 100);
  win::SetTimer(main, 0x6005, 100);
  answer({"key F5", "wait 350", "close"});
  win::MSG m;
  while (win::GetMessageA(m)) win::DispatchMessageA(m);
  const std::vector<std::pair<int, std::uintptr_t>> expected = {
      {0x4100, win::VK_F1 + 4}, {0x4101, win::VK_F1 + 4}, {0x2005, 0x2005}, {0x6005, 0x6005},
      {0x6005, 0x6005},          {0x6005, 0x6005}};
  EXPECT_EQ(codes, expected);
}

}  // namespace
}  // namespace vk::test
