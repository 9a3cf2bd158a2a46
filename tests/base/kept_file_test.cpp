// A file kept as a command found it and put back when the command fails:
// the same bytes and the same time of last modification, whatever the
// command wrote on the way, so that a refused command leaves the directory
// as it was; a file the command made is removed again.
#include "base/kept_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

#include "base/replace_file.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

namespace fs = std::filesystem;

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct timespec modified(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mtim;
}

TEST(KeptFile, PutBackGivesTheBytesAndTheTimeFound) {
  struct Case {
    const char* what;
    const char* written;  // what the command leaves there; null: removed
    KeptFile::Back back;
  };
  const Case cases[] = {
      {"rewritten", "the analysis type saved\n", KeptFile::Back::restored},
      {"rewritten with the same bytes", "job\n", KeptFile::Back::unchanged},
      {"removed", nullptr, KeptFile::Back::restored},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const std::string path = (dir.path() / "veskaro.dat").string();
    ASSERT_TRUE(replace_file(path, std::string("job\n")));
    // A time well before any the command could write.
    struct timespec times[2] = {};
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = 1000000000;
    times[1].tv_nsec = 123456789;
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    const KeptFile kept(path);
    if (c.written != nullptr)
      ASSERT_TRUE(replace_file(path, std::string(c.written)));
    else
      ASSERT_TRUE(fs::remove(path));
    EXPECT_EQ(kept.put_back().back, c.back);
    EXPECT_EQ(slurp(path), "job\n");
    const struct timespec now = modified(path);
    EXPECT_EQ(now.tv_sec, 1000000000);
    EXPECT_EQ(now.tv_nsec, 123456789);
  }
}

TEST(KeptFile, AFileTheCommandMadeIsRemoved) {
  test::TempDir dir;
  const std::string path = (dir.path() / "veskaro.dat").string();
  const KeptFile kept(path);
  ASSERT_TRUE(replace_file(path, std::string("new job\n")));
  EXPECT_EQ(kept.put_back().back, KeptFile::Back::removed);
  EXPECT_FALSE(fs::exists(path));
  // Nothing there, as found: nothing to do.
  EXPECT_EQ(kept.put_back().back, KeptFile::Back::unchanged);
}

}  // namespace
}  // namespace vk
