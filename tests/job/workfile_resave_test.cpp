// A save of the bytes the program wrote last, onto the file it wrote them
// to and untouched since, writes nothing; a file changed meanwhile (by
// anyone) is written again.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "job/workfile.hpp"
#include "records/job.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

ino_t inode(const std::filesystem::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0);
  return st.st_ino;
}

TEST(WorkFileResave, AnUnchangedSaveWritesNothingAndAChangedFileIsWrittenAgain) {
  test::TempDir dir;
  test::ScriptedUi ui;
  dir.install_data();
  dir.write("veskaro.dat", dir.read("Default_Design_Data_Highway.def"));
  const auto work = dir.path() / "veskaro.dat";
  ASSERT_TRUE(baslod(0, 0));
  ASSERT_TRUE(baslodsave());
  const std::string saved = dir.read("veskaro.dat");
  const ino_t first = inode(work);
  ASSERT_TRUE(baslodsave());
  EXPECT_EQ(inode(work), first);  // not replaced
  // A changed job is written.
  vesrel.fill_depth += 0.5f;
  ASSERT_TRUE(baslodsave());
  EXPECT_NE(dir.read("veskaro.dat"), saved);
  vesrel.fill_depth -= 0.5f;
  ASSERT_TRUE(baslodsave());
  EXPECT_EQ(dir.read("veskaro.dat"), saved);
  // The file changed by another hand: the same save writes it again.
  dir.write("veskaro.dat", saved + "edited\n");
  ASSERT_TRUE(baslodsave());
  EXPECT_EQ(dir.read("veskaro.dat"), saved);
  EXPECT_TRUE(ui.errors().empty());
}

}  // namespace
}  // namespace vk
