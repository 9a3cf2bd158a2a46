// The toolkit's dialogs: items as set up, the automatic layout and ids, the
// template, runs driven by input scripts (OK, Cancel, Escape, Enter, the
// close box, check boxes, lists, deferred changes, rejected values) and
// the numeric fields (spinner, typing, accepting, Modify and Restore).
#include <gtest/gtest.h>

#include <cfloat>

#include "tests/toolkit/toolkit_fixture.hpp"
#include "toolkit/dialogs.hpp"

namespace vk::tessel {
namespace {

using namespace vk::win;
using namespace vk::win::dlgv;
using test::Box;

// Drives dialogs with scripted input and checks what comes back in the items. A test fills
// dialog_t items with set_dialog_item, then hands them to layout_dialog, to the template writers,
// or to run and dialog_box, and reads positions, ids, texts and states from those same items
// afterwards. The script has to be given through answer before a modal dialog opens, because that
// call returns only once the dialog has ended. Error dialogs raised along the way are collected in
// boxes by an idle hook, and beeps are counted from the call log. Further tests call the number
// readers, number writers and list functions directly.
class Dialogs : public test::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    // The Modify/Restore question is a dialog: its title and message.
    set_idle_hook([this](HWND) {
      // The hook can see the same window many times while it is open, so last_dialog_ keeps it
      // from being recorded twice. Only titles containing "Error" count, which leaves out the
      // dialog under test; the message is read from the item of id 1026.
      const HWND a = GetActiveWindow();
      if (a && a != last_dialog_ && is_dialog(a) && GetWindowTextA(a).find("Error") != std::string::npos) {
        last_dialog_ = a;
        boxes.push_back(Box{GetWindowTextA(a), GetDlgItemTextA(a, 1026), 0});
      }
    });
    // rfind with position 0 matches only at the start of the line, so a line that merely mentions
    // MessageBeep further on is not counted.
    set_call_log_sink([this](const std::string& line) {
      if (line.rfind("MessageBeep", 0) == 0) ++beeps;
    });
  }
  // Runs the items modal with the script; the result.
  std::intptr_t run(std::span<dialog_t> items, std::vector<std::string> script, DialogBoxArgs a = {}) {
    // The script must be in place first: dialog_box does not return until a step has ended the
    // dialog. The items are passed as a span, so values, states and ids land in the caller's
    // vector.
    answer(std::move(script));
    if (!a.title) a.title = "Dialog";
    return dialog_box(items, a);
  }
  // Runs on through the whole test; a test with several cases has to set it back to 0 itself.
  int beeps = 0;
  HWND last_dialog_;
};

constexpr std::uint32_t kChildVisible = WS_CHILD | WS_VISIBLE;

// ---- items ---------------------------------------------------------------------------------------

TEST_F(Dialogs, ItemsAsSetUp) {
  // A default item asks for automatic placement (-4 in both coordinates) and has id 0, which
  // stands for "not yet assigned" until a run numbers it.
  dialog_t fresh;
  set_dialog_item(fresh);
  EXPECT_EQ(fresh.kind, 9);
  EXPECT_TRUE(fresh.text.is_blank());
  EXPECT_EQ(fresh.x, -4);
  EXPECT_EQ(fresh.y, -4);
  EXPECT_EQ(fresh.width, 40);
  EXPECT_EQ(fresh.height, 12);
  EXPECT_EQ(fresh.style, kChildVisible | WS_TABSTOP | WS_GROUP);
  EXPECT_EQ(fresh.id, 0);
  EXPECT_EQ(fresh.control_class, 0x80);

  dialog_t ok;
  // The id 7 is overridden: an OK item gets id 1, and the scripts that use "click_item 1" depend
  // on that.
  set_dialog_item(ok, {.kind = DLG_OK, .id = 7});
  EXPECT_EQ(ok.text.rtrim(), "OK");
  EXPECT_EQ(ok.id, 1);
  // Setting the item up again without keep starts from the defaults, so the given text replaces
  // "OK" while the id is 1 once more.
  set_dialog_item(ok, {.kind = DLG_OK, .text = "Go"});
  EXPECT_EQ(ok.text.rtrim(), "Go");
  EXPECT_EQ(ok.id, 1);

  // A radio button does not start a group, so neighbouring radios stay in one group; a check box
  // does start one unless the flag 0x40000000 takes WS_GROUP away.
  dialog_t radio, grouped, ungrouped;
  set_dialog_item(radio, {.kind = DLG_RADIOBUTTON});
  set_dialog_item(grouped, {.kind = DLG_CHECKBOX});
  set_dialog_item(ungrouped, {.kind = DLG_CHECKBOX, .flags = 0x40000000});
  EXPECT_EQ(radio.style & WS_GROUP, 0u);
  EXPECT_EQ(radio.style & 0xF, BS_AUTORADIOBUTTON);
  EXPECT_NE(grouped.style & WS_GROUP, 0u);
  EXPECT_EQ(ungrouped.style & WS_GROUP, 0u);

  dialog_t bordered;
  // With this flag and style the item lacks the tab stop that a fresh item has and gains
  // WS_DISABLED next to the border. The flags word itself is kept unchanged.
  set_dialog_item(bordered, {.flags = 0x1000000, .style = WS_BORDER});
  EXPECT_EQ(bordered.style & WS_TABSTOP, 0u);
  EXPECT_NE(bordered.style & WS_BORDER, 0u);
  EXPECT_NE(bordered.style & WS_DISABLED, 0u);
  EXPECT_EQ(bordered.flags, 0x1000000u);

  dialog_t list2, list5, combo5;
  // Height follows the entry count but not at a fixed rate: 2 entries give 16 units, 5 give 24
  // rather than 40. The stride of 6 is one more than the five characters of "entry". A list box
  // has one selection flag per entry and a combo box has none. list_entry counts from 0.
  set_dialog_item(list2, {.kind = DLG_LISTBOX, .list = std::vector<std::string>{"a", "b"}});
  set_dialog_item(list5, {.kind = DLG_LISTBOX, .list = std::vector<std::string>(5, "entry")});
  set_dialog_item(combo5, {.kind = DLG_COMBOBOX, .list = std::vector<std::string>(5, "x")});
  EXPECT_EQ(list2.height, 16);
  EXPECT_EQ(list5.height, 24);
  EXPECT_EQ(combo5.height, 42);
  EXPECT_EQ(list5.list_count, 5);
  EXPECT_EQ(list5.list_entry_stride, 6);
  EXPECT_EQ(list5.selection_flags.size(), 5u);
  EXPECT_TRUE(combo5.selection_flags.empty());
  EXPECT_EQ(list2.list_entry(1), "b");

  dialog_t real;
  int seen = 0;
  // A numeric field has a procedure of its own in callback, so the caller's is reached through
  // user_callback. Calling that one must run the lambda, which raises seen to 1.
  set_dialog_item(real, {.kind = DLG_EDIT, .callback = [&](HWND, std::span<dialog_t>, int) { return ++seen; },
                         .data_type = kDataReal});
  EXPECT_EQ(real.style & (ES_RIGHT | ES_MULTILINE), ES_RIGHT | ES_MULTILINE);
  EXPECT_EQ(real.format.rtrim(), "(g13.5)");
  ASSERT_TRUE(real.callback);
  ASSERT_TRUE(real.user_callback);
  real.user_callback(HWND{}, {}, 1);
  EXPECT_EQ(seen, 1);

  // The low five bits of a static control's style select its type. The flag 0x40000 gives grey for
  // both kinds, 8 (SS_GRAYFRAME) for a frame and 5 (SS_GRAYRECT) for a rectangle; a frame with no
  // shade flag is black, 7.
  struct Shade { int kind; std::uint32_t flags, low_bits; };
  for (const Shade& s : {Shade{DLG_FRAME, 0x40000, 8}, Shade{DLG_FRAME, 0x20000, 9}, Shade{DLG_FRAME, 0, 7},
                         Shade{DLG_RECTANGLE, 0x40000, 5}, Shade{DLG_RECTANGLE, 0x10000, 4}}) {
    dialog_t f;
    set_dialog_item(f, {.kind = s.kind, .flags = s.flags});
    EXPECT_EQ(f.style & 0x1F, s.low_bits) << s.kind << " " << s.flags;
  }

  // keep: only the text changes, the list copy stays.
  set_dialog_item(list5, {.text = "Lines", .keep = true});
  EXPECT_EQ(list5.text.rtrim(), "Lines");
  EXPECT_EQ(list5.kind, DLG_LISTBOX);
  EXPECT_EQ(list5.list_count, 5);
  EXPECT_EQ(list5.list_entry(4), "entry");
  // Reset mode drops it.
  set_dialog_item(list5, {.kind = DLG_LISTBOX});
  EXPECT_TRUE(list5.list_items.empty());
}

// ---- the layout -------------------------------------------------------------------------------------

struct Placed { int x, y; };

// layout_dialog writes the final coordinates over the negative markers in x and y, so each block
// builds new items. The margin is 7 units and the normal gap 4.
TEST_F(Dialogs, LayoutEdgeCases) {
  {
    SCOPED_TRACE("three items down the first column");
    std::vector<dialog_t> items(3);
    set_dialog_item(items[0], {.kind = DLG_EDIT, .height = 12});
    set_dialog_item(items[1], {.kind = DLG_STATIC, .width = 120, .height = 8});
    set_dialog_item(items[2], {.kind = DLG_PUSHBUTTON, .height = 12});
    const DialogLayout l = layout_dialog(items);
    // Each y is the previous y plus that item's height plus 4: 7 + 12 + 4 = 23, then 23 + 8 + 4 =
    // 35.
    const Placed want[] = {{7, 7}, {7, 23}, {7, 35}};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(items[i].x, want[i].x) << i;
      EXPECT_EQ(items[i].y, want[i].y) << i;
    }
    // The widest item sets the width, 120 between two margins of 7; the last item's bottom edge
    // plus a margin sets the height.
    EXPECT_EQ(l.width, 7 + 120 + 7);
    EXPECT_EQ(l.height, 35 + 12 + 7);
  }
  {
    SCOPED_TRACE("-1 takes the previous y, -2 sits below the item two places before, -3 starts a column");
    std::vector<dialog_t> items(5);
    set_dialog_item(items[0], {.kind = DLG_STATIC, .text = "A"});              // (7, 7), 80 x 8
    // The y of 50 is ignored, because -1 takes the y of the item before. The x becomes 7 + 80 + 4
    // = 91.
    set_dialog_item(items[1], {.kind = DLG_EDIT, .x = -1, .y = 50});            // right of it, y 7
    set_dialog_item(items[2], {.kind = DLG_STATIC, .text = "B", .x = -2});      // below the first label
    set_dialog_item(items[3], {.kind = DLG_EDIT, .x = -2});                     // below the first field
    // Two places before is the first field, at x 91 and 12 high, so this one lands at (91, 23).
    // Paired -2 items thus keep labels and fields in two columns.
    set_dialog_item(items[4], {.kind = DLG_PUSHBUTTON, .x = -3});
    layout_dialog(items);
    // The new column starts 14 units right of the right edge reached so far: 91 + 80 = 171, so x
    // is 185, and y returns to the top margin.
    const Placed want[] = {{7, 7}, {7 + 80 + 4, 7}, {7, 7 + 8 + 4}, {91, 7 + 12 + 4}, {91 + 80 + 7 + 7, 7}};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(items[i].x, want[i].x) << i;
      EXPECT_EQ(items[i].y, want[i].y) << i;
    }
  }
  {
    SCOPED_TRACE("-1 and -2 with nothing before act as -4");
    std::vector<dialog_t> items(2);
    set_dialog_item(items[0], {.kind = DLG_STATIC, .x = -1});
    // There is one item before this one but none two places before, so -2 falls back to the next
    // row down, 7 + 8 + 4 = 19.
    set_dialog_item(items[1], {.kind = DLG_STATIC, .x = -2});
    layout_dialog(items);
    EXPECT_EQ(items[0].x, 7);
    EXPECT_EQ(items[0].y, 7);
    EXPECT_EQ(items[1].x, 7);
    EXPECT_EQ(items[1].y, 7 + 8 + 4);
  }
  {
    SCOPED_TRACE("an automatic group of three radios; the checked one holds the tab stop");
    std::vector<dialog_t> items(5);
    set_dialog_item(items[0], {.kind = DLG_GROUPBOX, .text = "Shape"});
    set_dialog_item(items[1], {.kind = DLG_RADIOBUTTON, .text = "Box"});
    set_dialog_item(items[2], {.kind = DLG_RADIOBUTTON, .text = "Arch", .state = 1});
    set_dialog_item(items[3], {.kind = DLG_RADIOBUTTON, .text = "Pipe"});
    set_dialog_item(items[4], {.kind = DLG_OK});
    const DialogLayout l = layout_dialog(items);
    EXPECT_EQ(items[0].x, 7);
    EXPECT_EQ(items[0].y, 7);
    // Radios inside the group are indented by 4 (7 + 4 = 11) and start 12 below the top of the
    // box. Each next one follows after its height of 8 and a gap of 4.
    const Placed radios[] = {{11, 19}, {11, 31}, {11, 43}};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(items[1 + i].x, radios[i].x) << i;
      EXPECT_EQ(items[1 + i].y, radios[i].y) << i;
    }
    // The box encloses them with 4 units to spare: 43 + 8 + 4 - 7.
    EXPECT_EQ(items[0].height, 48);
    EXPECT_EQ(items[0].width, 64);
    // Only the checked radio may hold the tab stop, so that Tab enters the group at the current
    // choice.
    EXPECT_EQ(items[1].style & WS_TABSTOP, 0u);
    EXPECT_NE(items[2].style & WS_TABSTOP, 0u);
    EXPECT_EQ(items[3].style & WS_TABSTOP, 0u);
    // Below the group: the last radio's bottom, the gap and 5 more.
    EXPECT_EQ(items[4].x, 7);
    // The box ends at 7 + 48 = 55, so the button at 60 stands 5 units clear of it.
    EXPECT_EQ(items[4].y, 43 + 8 + 4 + 5);
    EXPECT_EQ(l.height, 60 + 12 + 7);
    EXPECT_EQ(l.width, 7 + 64 + 7);
  }
}

// The order matters: layout_dialog works out the size and the control count, c_set_dialog prepares
// the buffer and writes the header, and then c_dialog_item appends the items one by one in their
// order. The long title and label make sure that lengths are really measured.
TEST_F(Dialogs, TemplateHasExactlyItsSizeAndReadsBack) {
  std::vector<dialog_t> items(4);
  set_dialog_item(items[0], {.kind = DLG_STATIC, .text = std::string(256, 'L')});
  set_dialog_item(items[1], {.kind = DLG_EDIT, .value_text = "12"});
  set_dialog_item(items[2], {.kind = DLG_UPDOWN});
  set_dialog_item(items[3], {.kind = DLG_CANCEL});
  const DialogLayout l = layout_dialog(items);
  LOGFONT lf;
  // A negative lfHeight is the character height in pixels: 13 * 72 / 96 = 9.75, which rounds to
  // the 10 points read back below.
  lf.lfHeight = -13;
  lf.lfFaceName = "Arial";
  const HFONT font = CreateFontIndirectA(lf);
  ts::SetDialogArgs sa;
  sa.title = std::string(300, 'T');
  sa.width = l.width;
  sa.height = l.height;
  sa.item_count = l.controls;
  sa.font = font.id;
  ts::DialogTemplate t;
  // layout_dialog was given neither title nor font, so template_size cannot include them;
  // c_set_dialog has to add room for the header from sa.
  ASSERT_TRUE(ts::c_set_dialog(sa, l.template_size, t));
  for (const dialog_t& it : items) ts::c_dialog_item(it, t);
  // Position at the end of the buffer and no excess together mean an exact fit, with no spare
  // bytes and none missing.
  EXPECT_EQ(t.position, t.bytes.size());
  EXPECT_EQ(t.excess, 0u);
  DialogTemplate d;
  ASSERT_TRUE(read_dialog_template(t.bytes.data(), t.bytes.size(), d));
  EXPECT_EQ(d.title, std::string(300, 'T'));
  EXPECT_EQ(d.point_size, 10);  // 13 pixels at 96 dpi
  EXPECT_EQ(d.face, "Arial");
  EXPECT_EQ(d.style, 0x80C80084u | DS_SETFONT);
  ASSERT_EQ(d.items.size(), 4u);
  EXPECT_EQ(d.items[0].title, std::string(256, 'L'));
  // Predefined classes are stored as an atom, 0x81 for an edit control; the up-down control has
  // none and is stored by its class name.
  EXPECT_EQ(d.items[1].class_atom, 0x81);
  EXPECT_EQ(d.items[2].class_name, "msctls_updown32");
  EXPECT_EQ(d.items[3].id, 2u);
  EXPECT_EQ(d.items[3].title, "Cancel");
  // One byte short: the last entry does not fit and nothing is written past.
  ts::DialogTemplate short_one;
  ASSERT_TRUE(ts::c_set_dialog(sa, l.template_size - 4, short_one));
  for (const dialog_t& it : items) ts::c_dialog_item(it, short_one);
  // Only excess reveals the overrun. c_set_dialog still succeeded and position again ends at the
  // buffer size, just as in the exact fit, so position alone cannot tell the two apart.
  EXPECT_GT(short_one.excess, 0u);
  EXPECT_EQ(short_one.position, short_one.bytes.size());
}

// ---- runs --------------------------------------------------------------------------------------

// The first edit of a dialog starts with its whole text selected, as the
// dialog manager gives the focus to it; "key End" goes to its end first.
struct RunCase {
  const char* name;
  std::vector<std::string> script;
  // The id of the item that ended the dialog, or 2 when the close box did.
  std::intptr_t result;
  std::string edit;  // value_text of the edit afterwards
  int ok_state, cancel_state, check_state;
};

TEST_F(Dialogs, ModalRuns) {
  const std::vector<RunCase> cases = {
      {"OK copies every value back", {"key End", "type d", "click_item 1"}, 1, "abcd", 1, 0, 0},
      {"Cancel copies nothing", {"key End", "type d", "click_item 2"}, 2, "abc", 0, 1, 0},
      {"Escape is a click on the item of id 2", {"key End", "type d", "key Escape"}, 2, "abc", 0, 1, 0},
      {"the close box ends with 2 and changes no state", {"key End", "type d", "close"}, 2, "abc", 0, 0, 0},
      {"Enter in the edit presses the default button", {"key End", "type d", "key Return"}, 1, "abcd", 1, 0, 0},
      {"a check box without procedure never ends the dialog", {"click_item 1026", "click_item 1"}, 1, "abc", 1, 0, 1},
      {"a check box is read back only when the dialog is not cancelled", {"click_item 1026", "key Escape"}, 2, "abc",
       0, 1, 0},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The items are built anew for each case because a run writes ids, states and texts into them.
    std::vector<dialog_t> items(4);
    set_dialog_item(items[0], {.kind = DLG_EDIT, .value_text = "abc"});
    set_dialog_item(items[1], {.kind = DLG_CHECKBOX, .text = "&Wide"});
    set_dialog_item(items[2], {.kind = DLG_OK, .flags = 0x400000});
    set_dialog_item(items[3], {.kind = DLG_CANCEL});
    EXPECT_EQ(run(items, c.script), c.result);
    EXPECT_EQ(items[0].value_text.rtrim(), c.edit);
    EXPECT_EQ(items[2].state, c.ok_state);
    EXPECT_EQ(items[3].state, c.cancel_state);
    EXPECT_EQ(items[1].state, c.check_state);
    // Items set up without an id are numbered from 1025 by their place, which is why the scripts
    // reach the check box as 1026. OK and Cancel keep 1 and 2.
    EXPECT_EQ(items[0].id, 1025);
    EXPECT_EQ(items[1].id, 1026);
  }
}

// Frames and filled rectangles are static controls of their shade.
TEST_F(Dialogs, FramesAndRectanglesAreShown) {
  std::vector<dialog_t> items(3);
  set_dialog_item(items[0], {.kind = DLG_FRAME, .x = 5, .y = 25, .width = 190, .height = 1});
  set_dialog_item(items[1], {.kind = DLG_RECTANGLE, .flags = 0x40000, .x = 5, .y = 30, .width = 20, .height = 10});
  set_dialog_item(items[2], {.kind = DLG_OK});
  std::uint32_t frame_style = 0;
  set_idle_hook([&](HWND) {
    // The style has to be read while the dialog is open, since its controls are gone once
    // dialog_box returns. The test for 0 takes it once only.
    if (frame_style == 0 && GetDlgItem(GetActiveWindow(), 1025)) {
      frame_style = GetWindowStyle(GetDlgItem(GetActiveWindow(), 1025));
    }
  });
  int stat = 0;
  answer({"key Return"});
  EXPECT_EQ(dialog_box(items, {.title = "Frames"}, &stat), 1);
  EXPECT_EQ(stat, 0);
  EXPECT_EQ(frame_style & 0x1F, SS_BLACKFRAME);
}

TEST_F(Dialogs, EnterWithoutAnItemOfIdOneAndAutomaticIds) {
  std::vector<dialog_t> items(3);
  set_dialog_item(items[0], {.kind = DLG_EDIT, .value_text = "7"});
  set_dialog_item(items[1], {.kind = DLG_PUSHBUTTON, .text = "Apply", .id = 40});
  set_dialog_item(items[2], {.kind = DLG_PUSHBUTTON, .text = "Close"});
  // There is no item of id 1, yet Return still ends the dialog with 1 and the typed text is copied
  // back.
  EXPECT_EQ(run(items, {"key End", "type 5", "key Return"}), 1);
  EXPECT_EQ(items[0].value_text.rtrim(), "75");
  EXPECT_EQ(items[1].id, 40);
  EXPECT_EQ(items[2].id, 1027);  // the counter went on past the explicit id

  // Without keep the explicit id 40 is dropped along with the states, so the second item is
  // numbered 1026 in the next run. The text is copied into a new string before the item is reset.
  for (dialog_t& it : items) set_dialog_item(it, {.kind = it.kind, .text = std::string(it.text.rtrim())});
  set_dialog_item(items[0], {.kind = DLG_STATIC, .text = "Label"});
  // A push button without a procedure ends the dialog with its own id and is the only item whose
  // state becomes 1.
  EXPECT_EQ(run(items, {"click_item 1027"}), 1027);
  EXPECT_EQ(items[2].state, 1);
  EXPECT_EQ(items[1].state, 0);
  EXPECT_EQ(items[1].id, 1026);
  // Escape with no item of id 2 ends with 2 and leaves every state.
  for (dialog_t& it : items) set_dialog_item(it, {.kind = it.kind});
  EXPECT_EQ(run(items, {"key Escape"}), 2);
  for (const dialog_t& it : items) EXPECT_EQ(it.state, 0);
}

TEST_F(Dialogs, ListSelections) {
  const std::vector<std::string> entries = {"First", "Second", "Third"};
  struct Case { std::vector<std::string> script; int state; std::string text; int length; };
  // state holds the selected entry counted from 1, with 0 for none. The first Down selects "First"
  // and the second "Second", giving state 2 and length 6. With no selection the length is -1,
  // which differs from an empty text of length 0.
  for (const Case& c : {Case{{"key Return"}, 0, "", -1}, Case{{"key Down", "key Down", "key Return"}, 2, "Second", 6}}) {
    std::vector<dialog_t> items(2);
    set_dialog_item(items[0], {.kind = DLG_LISTBOX, .list = entries, .list_length = 10});
    set_dialog_item(items[1], {.kind = DLG_OK, .flags = 0x400000});
    EXPECT_EQ(run(items, c.script), 1);
    EXPECT_EQ(items[0].state, c.state);
    EXPECT_EQ(items[0].value_text.rtrim(), c.text);
    EXPECT_EQ(items[0].value_length, c.length);
  }
}

TEST_F(Dialogs, DeferredChangeSeesEveryValueCurrent) {
  std::vector<dialog_t> items(3);
  std::vector<std::string> seen;
  int events = 0;
  set_dialog_item(items[0], {.kind = DLG_EDIT});
  set_dialog_item(items[1], {.kind = DLG_CHECKBOX, .text = "Wide", .callback = [&](HWND d, std::span<dialog_t> it, int i) {
                               EXPECT_TRUE(IsWindow(d));
                               // The item index passed to a callback counts from 1, while the span
                               // counts from 0.
                               events = it[static_cast<std::size_t>(i - 1)].event_code;
                               seen.push_back(std::string(it[0].value_text.rtrim()) + "/" + std::to_string(it[1].state));
                               // Returning 1 leaves the dialog open: the second click and the
                               // Escape still arrive.
                               return 1;
                             }});
  set_dialog_item(items[2], {.kind = DLG_CANCEL});
  EXPECT_EQ(run(items, {"type xy", "click_item 1026", "click_item 1026", "key Escape"}), 2);
  // The edit's typed text is already in its item when the check box's procedure runs, although no
  // OK has copied values back. The two clicks show the state going to 1 and back to 0.
  EXPECT_EQ(seen, (std::vector<std::string>{"xy/1", "xy/0"}));
  EXPECT_EQ(events, 0x800);
}

TEST_F(Dialogs, ARejectedValueKeepsTheFocus) {
  // Leaving with Tab: the box asks, Modify puts the limit in and keeps the
  // focus, so Return validates the field again before it presses OK.
  std::vector<dialog_t> items(3);
  set_dialog_item(items[0], {.kind = DLG_EDIT, .state = 5, .data_type = kDataInteger, .int_max = 100});
  set_dialog_item(items[1], {.kind = DLG_EDIT, .value_text = "other"});
  set_dialog_item(items[2], {.kind = DLG_OK, .flags = 0x400000});
  // Typing 00 after the 5 makes 500, above the limit of 100. Tab brings up the box, the first
  // Return answers Modify, and the second validates 100 and presses OK.
  EXPECT_EQ(run(items, {"key End", "type 00", "key Tab", "key Return", "key Return"}), 1);
  // One box only: the value that Modify put in passes the second validation.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Range Check Error");
  // The limit is written ten columns wide after "is ", hence the run of blanks.
  EXPECT_EQ(boxes[0].text, "Maximum value is        100");
  EXPECT_EQ(items[0].state, 100);
  EXPECT_EQ(items[0].value_text.rtrim(), "       100");

  // Enter on a rejected value does not press the default button.
  boxes.clear();
  std::vector<dialog_t> again(2);
  set_dialog_item(again[0], {.kind = DLG_EDIT, .state = 5, .data_type = kDataInteger, .int_max = 100});
  set_dialog_item(again[1], {.kind = DLG_OK, .flags = 0x400000});
  // The first Return meets 500 and raises the box, the second chooses Modify, and the dialog is
  // still open for Escape to cancel. Had the first Return also pressed OK, the result would not be
  // 2.
  EXPECT_EQ(run(again, {"key End", "type 00", "key Return", "key Return", "key Escape"}), 2);
  EXPECT_EQ(boxes.size(), 1u);
  // Modify changes the text, not the stored number, so after a cancel the item still holds 5.
  EXPECT_EQ(again[0].state, 5);
}

// ---- numeric fields ------------------------------------------------------------------------------

TEST_F(Dialogs, NumericFieldRuns) {
  struct Case {
    const char* name;
    int data_type, state, step, min;
    std::vector<std::string> script;  // "spin +1" / "spin -1" click the spinner
    std::string shown;
    int beeps, final_state;
    std::intptr_t result;
  };
  // Spinner cases: 12 + 5 + 5 = 22; 3 - 5 = -2 is below the minimum 0 and stops there with a beep;
  // 2147483640 + 10 would overflow an int and stops at 2147483647. That last value remains after
  // Escape, because the spinner changes the item at once. In the typing cases the first Back
  // deletes the selected text, and each refused character beeps once.
  const std::vector<Case> cases = {
      {"spinner up twice from 12 by 5", kDataInteger | kDataSpinner, 12, 5, -2147483647, {"spin +1", "spin +1", "key Return"}, "22", 0, 22, 1},
      {"spinner down from 3 stops at the lower limit", kDataInteger | kDataSpinner, 3, 5, 0, {"spin -1", "key Return"}, "0", 1, 0, 1},
      {"spinner past the integer range stops at the limit", kDataInteger | kDataSpinner, 2147483640, 10, -2147483647, {"spin +1", "key Escape"}, "2147483647", 1, 2147483647, 2},
      {"typing 1, 2, a leaves 12", kDataInteger, 0, 1, -2147483647, {"key Back", "type 12a", "key Return"}, "12", 1, 12, 1},
      {"typing 1, x, 2 gives 12", kDataInteger, 0, 1, -2147483647, {"key Back", "type 1x2", "key Return"}, "12", 1, 12, 1},
      {"an empty field is 0", kDataInteger, 9, 1, -2147483647, {"key Back", "key Return"}, "", 0, 0, 1},
      {"a negative value in hexadecimal is its 32-bit pattern", kDataHex, -2, 1, -2147483647, {"key Return"}, "FFFFFFFE", 0, -2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    beeps = 0;
    std::vector<dialog_t> items(2);
    set_dialog_item(items[0], {.kind = DLG_EDIT, .state = c.state, .data_type = c.data_type, .int_min = c.min,
                               .int_increment = c.step});
    set_dialog_item(items[1], {.kind = DLG_OK, .flags = 0x400000});
    // The spinner's clicks are placed once the dialog is up.
    std::vector<std::string> script;
    std::vector<std::string> spins;
    // Spinner steps are set aside because their coordinates are unknown until the window exists.
    // This loses their order relative to the key steps, so a case cannot interleave the two.
    for (const std::string& s : c.script) (s.rfind("spin", 0) == 0 ? spins : script).push_back(s);
    bool placed = false;
    std::string shown;
    set_idle_hook([&](HWND) {
      const HWND d = GetActiveWindow();
      // The spinner's id is that of its edit plus 0x4000.
      const HWND spinner = GetDlgItem(d, 1025 + 0x4000);
      if (!placed && spinner) {
        // The hook runs repeatedly; without this latch the clicks would be queued again each time.
        placed = true;
        RECT r, dr;
        GetWindowRect(spinner, r);
        POINT o{0, 0};
        ClientToScreen(d, o);
        for (const std::string& s : spins) {
          // One pixel inside the top edge hits the up arrow. A RECT's bottom lies just outside the
          // window, so bottom - 2 is inside the down arrow. Subtracting o turns screen coordinates
          // into the dialog's client coordinates.
          const int y = s == "spin +1" ? r.top + 1 : r.bottom - 2;
          queue_input_step("click " + std::to_string((r.left + r.right) / 2 - o.x) + " " + std::to_string(y - o.y));
        }
        (void)dr;
      }
      // Refreshed while a window is active, so the last text seen survives the closing of the
      // dialog.
      if (d) shown = GetDlgItemTextA(d, 1025);
    });
    answer(script);
    EXPECT_EQ(dialog_box(items, {.title = "Numbers"}), c.result);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(beeps, c.beeps);
    EXPECT_EQ(items[0].state, c.final_state);
  }
}

TEST_F(Dialogs, RealFieldShowsItsFormatWhenAccepted) {
  std::vector<dialog_t> items(2);
  set_dialog_item(items[0], {.kind = DLG_EDIT, .data_type = kDataReal});
  set_dialog_item(items[1], {.kind = DLG_OK, .flags = 0x400000});
  // The field starts as 0.0000; six backspaces empty it.
  std::vector<std::string> script(6, "key Back");
  // "1.5e" is allowed as an unfinished number, but the x is refused with a beep. Four backspaces
  // therefore empty the field; had the x been taken, a "1" would remain and the result would be
  // 12.5.
  for (const char* s : {"type 1.5e", "type x", "key Back", "key Back", "key Back", "key Back", "type 2.5", "key Return"})
    script.emplace_back(s);
  EXPECT_EQ(run(items, script), 1);
  EXPECT_EQ(beeps, 1);  // the x only
  EXPECT_FLOAT_EQ(items[0].real_value, 2.5f);
  EXPECT_EQ(items[0].value_text.rtrim(), "2.5000");
}

TEST_F(Dialogs, ModifyAndRestore) {
  struct Case { const char* answer; bool restore; std::string text; int state; };
  for (const Case& c : {Case{"key Return", false, "       100", 5}, Case{"key Escape", true, "5", 5}}) {
    std::vector<dialog_t> items(1);
    set_dialog_item(items[0], {.kind = DLG_EDIT, .value_text = "150", .state = 5, .data_type = kDataInteger,
                               .int_max = 100});
    // No dialog has read the text here, so its length is set by hand to match "150".
    items[0].value_length = 3;
    answer({c.answer});
    items[0].event_code = ts::kEventValidate;
    // A nonzero result means Restore. Modify puts the limit 100 into the text and leaves state and
    // event code alone; Restore rewrites the text from the stored state 5 and marks the event as
    // restored.
    EXPECT_EQ(dlg_scan_integer({}, items, 1) != 0, c.restore);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Maximum value is        100");
    EXPECT_EQ(items[0].value_text.rtrim(), c.text);
    EXPECT_EQ(items[0].state, c.state);
    EXPECT_EQ(items[0].event_code, c.restore ? ts::kEventRestored : ts::kEventValidate);
    boxes.clear();
  }
  answer({"key Return"});
  // False stands for Modify and true for Restore; clicking item 2 and closing the box both count
  // as Restore.
  EXPECT_FALSE(modify_restore_box({}, "Conversion Error", "Invalid format"));
  answer({"click_item 2"});
  EXPECT_TRUE(modify_restore_box({}, "Conversion Error", "Invalid format"));
  answer({"close"});
  EXPECT_TRUE(modify_restore_box({}, "Conversion Error", "Invalid format"));
}

TEST_F(Dialogs, ReadingAndWritingNumbers) {
  struct Int { const char* text; std::optional<int> value; };
  // Blanks are skipped even between digits, so "1 2" is 12, and an empty field is 0 while a lone
  // sign fails. The range is that of an int; its lowest value is written as -2147483647 - 1
  // because 2147483648 is not an int literal.
  for (const Int& c : {Int{"", 0}, Int{"  42 ", 42}, Int{"-7", -7}, Int{"+", std::nullopt}, Int{"-", std::nullopt},
                       Int{"1 2", 12}, Int{"12a", std::nullopt}, Int{"2147483647", 2147483647},
                       Int{"2147483648", std::nullopt}, Int{"-2147483648", -2147483647 - 1}})
    EXPECT_EQ(read_integer_field(c.text), c.value) << c.text;
  // The value is limited, not the digit count: ten digits with leading zeros pass, while 100000000
  // needs 33 bits and fails.
  for (const Int& c : {Int{"FF", 255}, Int{"ffffffff", -1}, Int{"0000000010", 16}, Int{"100000000", std::nullopt},
                       Int{"-1", std::nullopt}, Int{"G", std::nullopt}})
    EXPECT_EQ(read_hex_field(c.text), c.value) << c.text;
  struct Real { const char* text; std::optional<double> value; };
  // Numbers follow Fortran input: D works as an exponent letter, and a sign alone can start the
  // exponent, so "2+2" is 2 * 10^2 = 200. An unfinished exponent such as "1.5e" fails here.
  for (const Real& c : {Real{"", 0.0}, Real{"2.5", 2.5}, Real{".5", 0.5}, Real{"1.5e3", 1500.0}, Real{"1.5D-1", 0.15},
                        Real{"2+2", 200.0}, Real{"-", std::nullopt}, Real{".", std::nullopt},
                        Real{"1.5e", std::nullopt}, Real{"e5", std::nullopt}, Real{"1,5", std::nullopt}})
    EXPECT_EQ(read_real_field(c.text), c.value) << c.text;

  EXPECT_EQ(write_integer(-1, "(z8.1)"), "FFFFFFFF");
  // The number after the point is the least count of digits, so 255 becomes 00FF, right-aligned in
  // 8 columns.
  EXPECT_EQ(write_integer(255, "(z8.4)"), "    00FF");
  EXPECT_EQ(write_integer(100, "(i10.1)"), "       100");
  // A number wider than its field gives asterisks, not cut digits; a format meant for the other
  // number type gives an empty string.
  EXPECT_EQ(write_integer(12345, "(i4)"), "****");
  EXPECT_EQ(write_integer(3, "(g13.5)"), "");
  // From 0.1 up to 100000 the g format writes fixed notation and leaves four blanks where an
  // exponent would go. 123456 is beyond that and is written with the exponent.
  EXPECT_EQ(write_real(2.5, "(g13.5)"), "   2.5000    ");
  EXPECT_EQ(write_real(0.0, "(g13.5)"), "   0.0000    ");
  EXPECT_EQ(write_real(0.5, "(g13.5)"), "  0.50000    ");
  EXPECT_EQ(write_real(123456.0, "(g13.5)"), "  0.12346E+06");
  EXPECT_EQ(write_real(1.0, "(i10.1)"), "");

  // The low nine bits are a signed number and 0x200, set in all four, adds nothing: 0x1FF is -1,
  // 0x100 is -256 and 0x0FF is 255.
  EXPECT_EQ(updown_increment(0x3FF), -1);
  EXPECT_EQ(updown_increment(0x201), 1);
  EXPECT_EQ(updown_increment(0x300), -256);
  EXPECT_EQ(updown_increment(0x2FF), 255);

  struct Syntax { const char* text; bool ok; };
  // This check runs during typing, so it accepts any text that could still grow into a number,
  // such as "-" or "1e-", which read_real_field would reject.
  for (const Syntax& c : {Syntax{"", true}, Syntax{"-", true}, Syntax{".", true}, Syntax{"1.", true}, Syntax{"1e", true},
                          Syntax{"1e-", true}, Syntax{"-.5d+3", true}, Syntax{"e5", true}, Syntax{" 1.5", true},
                          Syntax{"1..", false}, Syntax{"1x", false}, Syntax{"1,5", false}, Syntax{"1e5x", false}}) {
    dialog_t it;
    it.value_text = c.text;
    it.value_length = static_cast<int>(std::string_view(c.text).size());
    EXPECT_EQ(real_syntax_ok(it), c.ok) << c.text;
  }
}

// ---- updates and values --------------------------------------------------------------------------

TEST_F(Dialogs, UpdatesOfAnOpenModelessDialog) {
  std::vector<dialog_t> items(3);
  set_dialog_item(items[0], {.kind = DLG_STATIC, .text = "Working"});
  set_dialog_item(items[1], {.kind = DLG_COMBOBOX, .value_text = "x", .list = std::vector<std::string>{"a", "b"}});
  set_dialog_item(items[2], {.kind = DLG_CHECKBOX, .state = 1});
  // A modeless dialog_box returns at once, with the window handle in place of an ending id.
  const HWND d{static_cast<std::uint32_t>(dialog_box(items, {.title = "Please wait", .modeless = 1}))};
  ASSERT_TRUE(IsWindow(d));
  EXPECT_TRUE(ts::FindModeless(d));
  EXPECT_EQ(GetDlgItemTextA(d, 1025), "Working");
  update_dialog_item_s(items[0], {.dialog = d, .text = "Still working"});
  EXPECT_EQ(GetDlgItemTextA(d, 1025), "Still working");
  EXPECT_EQ(items[2].state, 1);

  // Choosing an entry by state without giving a text blanks the old text, so the two cannot
  // disagree.
  update_dialog_item_s(items[1], {.state = 2});
  EXPECT_TRUE(items[1].value_text.is_blank());
  update_dialog_item_s(items[1], {.value_text = "b", .state = 1});
  EXPECT_EQ(items[1].value_text.rtrim(), "b");
  update_dialog_item_s(items[1], {.list = std::vector<std::string>{"p", "q", "r"}});
  EXPECT_EQ(items[1].list_count, 3);
  EXPECT_EQ(items[1].list_entry(2), "r");

  // The empty argument is the index, so the item is found by its id; the next call uses the index,
  // counted from 1.
  EXPECT_EQ(get_dialog_integer(items, {}, 1027), 1);
  EXPECT_EQ(get_dialog_text(items, 2).substr(0, 1), "b");
  // With neither index nor id the first item is updated.
  update_dialog_item_a(items, {}, {}, {.text = "First"});
  EXPECT_EQ(items[0].text.rtrim(), "First");
  int stat = 0;
  update_dialog_item_a(items, {}, 999, {.text = "Nobody"}, &stat);
  EXPECT_EQ(stat, ts::kInvalidArgument);
  std::vector<int> flags(2);
  // Item 1 is a static text with no list, so asking for its list selection is an invalid argument.
  get_dialog_value(items, 1, {}, {.list_select = &flags}, &stat);
  EXPECT_EQ(stat, ts::kInvalidArgument);

  // flags act on the open control only; update_flags are kept in the item.
  update_dialog_item_s(items[0], {.dialog = d, .flags = 0x4000000});
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, 1025)));
  EXPECT_NE(items[0].style & WS_VISIBLE, 0u);
  update_dialog_item_s(items[2], {.update_flags = 0x4000000, .window = d});
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, 1027)));
  EXPECT_EQ(items[2].style & WS_VISIBLE, 0u);

  ts::destroy_window(d);
  EXPECT_FALSE(IsWindow(d));
  EXPECT_FALSE(ts::FindModeless(d));
}

TEST_F(Dialogs, AGivenSizeReplacesTheExtentAndMovesNoItem) {
  std::vector<dialog_t> items(2);
  set_dialog_item(items[0], {.kind = DLG_STATIC, .text = "A"});
  set_dialog_item(items[1], {.kind = DLG_OK});
  const HWND d{static_cast<std::uint32_t>(dialog_box(items, {.title = "Sized", .width = 200, .height = 100, .modeless = 1}))};
  ASSERT_TRUE(IsWindow(d));
  RECT c, du{0, 0, 200, 100};
  GetClientRect(d, c);
  // The size is given in dialog units and applies to the client area, so it is converted to pixels
  // before the two are compared.
  ASSERT_TRUE(MapDialogRect(d, du));
  EXPECT_EQ(c.right, du.right);
  EXPECT_EQ(c.bottom, du.bottom);
  EXPECT_EQ(items[0].x, 7);
  EXPECT_EQ(items[0].y, 7);
  EXPECT_EQ(items[1].y, 7 + 8 + 4);
  ts::destroy_window(d);

  // An item never set up is reported, and with a status word the dialog is
  // not built.
  std::vector<dialog_t> fresh(1);
  int stat = 0;
  EXPECT_EQ(dialog_box(fresh, {.title = "Fresh"}, &stat), 0);
  EXPECT_EQ(stat, ts::kInvalidArgument);
}

TEST_F(Dialogs, ModelessListGrowsBySixteen) {
  // The storage grows in blocks of 16, and 33 is the first count to need a third one, 48. The
  // handles are plain numbers with no window behind them.
  for (std::uint32_t i = 1; i <= 33; ++i) ts::NewModeless(HWND{i});
  EXPECT_EQ(ts::modeless_count(), 33);
  EXPECT_EQ(ts::modeless_allocated(), 48);
  ts::DeleteModeless(HWND{5});
  EXPECT_FALSE(ts::FindModeless(HWND{5}));
  EXPECT_TRUE(ts::FindModeless(HWND{6}));
  // Removes the invented handles so that they do not stay in the shared modeless list.
  ts::reset_dialogs();
}

}  // namespace
}  // namespace vk::tessel
