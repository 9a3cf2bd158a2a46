// The job the input dialog tests start from: the highway default job (a
// crown unit) read from the work file of a fresh installation and saved
// once, so that a save that changes nothing gives the same bytes; the
// analysis up to date; a scripted port that fails the test when a dialog
// finds no answer left.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/text.hpp"
#include "job/workfile.hpp"
#include "records/job.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::test {

class DialogJob : public ::testing::Test {
 protected:
  DialogJob() {
    dir.install_data();
    dir.write("veskaro.dat", dir.read("Default_Design_Data_Highway.def"));
    EXPECT_TRUE(baslod(0, 0));
    EXPECT_TRUE(baslodsave());
    saved = work();
    vesint.must_analyse = 0;
  }
  std::string work() const { return dir.read("veskaro.dat"); }
  // The job in memory written again: the bytes the work file would get.
  std::string as_saved() {
    EXPECT_TRUE(baslodsave());
    return work();
  }
  // The job read back from the work file.
  void reread() { ASSERT_TRUE(baslod(0, 0)); }
  bool marked() const { return vesint.must_analyse == 1; }
  // The caption of message box k, as the box shows it (the row's
  // 45-character prompt without its trailing blanks).
  std::string caption(std::size_t k) const { return std::string(rtrim(ui.messages.at(k).caption)); }

  TempDir dir;
  ScriptedUi ui;
  std::string saved;  // the work file as the job was read
};

}  // namespace vk::test
