// tessel-scene's input dialogs that no menu command opens: a load case's
// identification with a refused temperature, the list with two equal
// entries, the HLP impact button, a notice and the project type; judged by
// the values printed and the dialogs the script's `controls` steps saw.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/process.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/tools/scene_run.hpp"

namespace {

using vk::test::Ran;
using vk::test::scene;

// The field of item id typed over.
std::string field(int id, const std::string& text) {
  return "input click_item " + std::to_string(id) + "\ninput key end\ninput key shift+home\ninput type " + text + "\n";
}

TEST(SceneInputDialogs, TheDialogsNoCommandOpens) {
  vk::test::TempDir dir;
  const Ran r = scene(dir.path(),
                      "var t text80 1 = \"Wind\"\n"
                      "var s int = 0\n"
                      "var x real = 12.5\n"
                      "input controls c.txt\n" +
                          field(1029, "99.5") +
                          "input key return\n"
                          "input controls c.txt\n"
                          "input key return\n" +
                          field(1027, "Wind and heat") + "input click_item 1028\n" + field(1029, "99") +
                          "input key return\n"
                          "get_loading_flags title=t self_weight=s case_number=7 temperature=x\n"
                          "var e text60 3 = \"T44 truck and lane\",\"M1600 moving load\",\"M1600 moving load\"\n"
                          "var c int = 1\n"
                          "var k int = 5\n"
                          "var p text12 1\n"
                          "input controls c.txt\n"
                          "input key down\n"
                          "input key return\n"
                          "list_box choice=c picked=p entries=e n=3 cancelled=k title=\"Vehicles\" width=150\n"
                          "input button Set to 1.64-0.2(H-.3)\n"
                          "input controls c.txt\n"
                          "input key return\n"
                          "hlpimpactpanel fill_depth=1.3 hlp_impact=1.1\n"
                          "input controls c.txt\n"
                          "input key return\n"
                          "noimpactneeded\n"
                          "var f int\n"
                          "getisthisrail flag=f rail_flag=2\n");
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  // 99.5 refused, 99 taken with the title and tick of the second showing;
  // of two equal entries the second one's number; 1.64 - 0.2 (1.3 - 0.3).
  for (const char* line : {"s = 1\nt = \"Wind and heat\"\nx = 99\n", "= 3\nc = 3\nk = 0\np = \"M1600 moving\"\n",
                           "= 1.44000006\n", "= 2\nf = 2\n"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  const std::string c = dir.read("c.txt");
  for (const char* part :
       {"window \"Load case identification\"\n"
        "control id=1025 class=static x=100 y=2 w=80 h=8 text=\"Load Case  7\" state=0\n",
        "control id=1029 class=edit x=5 y=50 w=34 h=12 text=\" 12.50\" state=0\n",
        "window \"Load Case  7\"\ntext \"Range allowed is -99 to 99\"\n",
        "window \"Vehicles\"\ncontrol id=1025 class=list x=7 y=7 w=130 h=24 text=\"\" state=0\n"
        "control id=1 class=button x=35 y=40 w=30 h=12 text=\"OK\" state=0\n"
        "control id=2 class=button x=85 y=40 w=30 h=12 text=\"Cancel\" state=0\n",
        "window \"Impact for HLP\"\ncontrol id=1025 class=edit x=5 y=5 w=36 h=12 text=\"1.44\" state=0\n",
        "window \"Impact factors for AS1597.2 (2013)\"\n",
        "text=\"Lane loads are not required in the\""})
    EXPECT_NE(c.find(part), std::string::npos) << part << "\n" << c;
}

}  // namespace
