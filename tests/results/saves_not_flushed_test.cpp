// The program's saves of a user's file when the write fails: on a full
// disk the file is left as it was, and the message says so; when the new
// file has taken its name but its folder cannot be flushed to the disk
// after, the file is not as it was, and the message never says it is
// (the reason says what happened instead).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "base/replace_file.hpp"
#include "job/job_commands.hpp"
#include "job/settings.hpp"
#include "job/workfile.hpp"
#include "records/job.hpp"
#include "results/envelope_defaults.hpp"
#include "shell/colours.hpp"
#include "shell/messages.hpp"
#include "shell/template_module.hpp"
#include "tests/support/file_size_limit.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

TEST(SavesNotFlushed, AMessageSaysAFileIsLeftAsItWasOnlyWhenItIs) {
  struct Saver {
    const char* what;
    const char* file;  // in the start-in directory
    std::function<void()> save;
    std::function<void()> change;  // what makes the save's text differ from the file's
  };
  const Saver savers[] = {
      {"the work file", "veskaro.dat", [] { baslodsave(); }, [] { vesrel.fill_depth += 0.25f; }},
      {"the line styles", "vesprint.def", [] { storecolors(0); },
       [] { template_module.dialog_text_colour = template_module.dialog_text_colour == 7 ? 8 : 7; }},
      {"the drawing defaults", "defaults.txt", [] { savedefaults(0); },
       [] { vesint.long_listing = 7; }},  // the file holds 0 or 1
      {"the default envelopes", "envelopes_highway.def", [] { enveldefault(6); },
       [] { vesint.envelope_case_factor(1, 1) = vesint.envelope_case_factor(1, 1) == 1.5f ? 1.25f : 1.5f; }},
      {"the recent-job list", "jobs/lastfiles.txt", [] { savelist(Ftext<255>("/a/job.ves")); }, [] {}},
  };
  const struct Failure {
    const char* what;
    bool full_disk;
    bool left_as_it_was;
    const char* reason;
  } failures[] = {
      {"a full disk", true, true, std::strerror(EFBIG)},
      {"a folder that cannot be flushed", false, false, "its folder could not be flushed to the disk"},
  };
  for (const Saver& s : savers) {
    for (const Failure& f : failures) {
      SCOPED_TRACE(std::string(s.what) + ", " + f.what);
      test::TempDir dir;
      test::ScriptedUi ui;
      dir.install_data();
      dir.write("veskaro.dat", dir.read("Default_Design_Data_Highway.def"));
      dir.write("jobs/lastfiles.txt", "/an/older/job.ves\n");
      ASSERT_TRUE(baslod(0, 0));
      const std::string before = dir.read(s.file);
      ASSERT_FALSE(before.empty());
      s.change();
      ui.yes();  // the default envelopes' question: overwrite the file
      begin_command();
      {
        test::FileSizeLimit limit(f.full_disk ? 100 : RLIM_INFINITY);
        if (!f.full_disk) fail_directory_syncs(EIO);
        s.save();
        fail_directory_syncs(0);
      }
      ASSERT_EQ(ui.errors().size(), 1u);
      const std::string said = ui.errors()[0];
      EXPECT_NE(said.find(f.reason), std::string::npos) << said;
      EXPECT_EQ(said.find("left as it was") != std::string::npos, f.left_as_it_was) << said;
      EXPECT_EQ(dir.read(s.file) == before, f.left_as_it_was);
    }
  }
}

}  // namespace
}  // namespace vk
