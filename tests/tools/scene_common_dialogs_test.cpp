// tessel-scene's common-dialog operations, run as a process: a file chosen
// by a scripted dialog, Cancel keeping the field, the flags carried in the
// record, the colour chooser.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/process.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/tools/scene_run.hpp"

namespace fs = std::filesystem;

namespace {

using vk::test::Ran;
using vk::test::scene;

TEST(SceneCommonDialogs, FilesChosenCancelledAndColoursPicked) {
  vk::test::TempDir dir;
  dir.write("Deck.ZEL", "d");
  dir.write("other.txt", "o");
  // Symbolic links are resolved here because the expected text holds the full path of the chosen
  // file, and a linked temporary directory would otherwise be spelled differently.
  const std::string here = fs::canonical(dir.path()).string();
  // Keys are queued ahead of the dialog that consumes them. The typed name is lower case and has
  // no extension, yet the answer must be Deck.ZEL as it stands on disk. The save call passes no
  // flags, so the 4104 in its record comes from the open call.
  const Ran r = scene(dir.path(),
                      "var f text200 = \"start\"\n"
                      "var t text12\n"
                      "var flt text15 2 = \"Decks\",\"*.zel\"\n"
                      "var fl int = 4104\n"
                      "input type deck\n"
                      "input key Return\n"
                      "get_open_file_name file=f file_title=t filters=flt flags=fl extension=\"zel\" stat=?\n"
                      "input key Escape\n"
                      "get_save_file_name file=f stat=?\n"
                      "input click_item 1008\n"
                      "input key Return\n"
                      "choose_color title=\"Pen\" stat=?\n");
  EXPECT_EQ(r.status, 0) << r.err << r.out;
  // The explicit std::string around the later entries gives the braced list one element type,
  // which the loop needs.
  for (const std::string& line :
       {"record flags=4104 filter_index=1\n= true\nstat = 0\nf = \"" + here + "/Deck.ZEL\"\nt = \"Deck.ZEL\"\n",
        std::string("> get_save_file_name file=f stat=?\nrecord flags=4104 filter_index=1\n= false\n"),
        std::string("> choose_color title=\"Pen\" stat=?\n= 255\n")})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

}  // namespace
