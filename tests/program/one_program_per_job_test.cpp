// One program per job: a windowed `veskaro` holds its working directory
// from its start to its end, so a second program there (veskaro-road, or a
// second window) is refused, tells the user why and changes nothing; and
// a program that was killed leaves nothing that stops the next start.
//
// The window is held at its start in real time by its settings file made a
// named pipe: the program opens it once it holds the directory, and goes
// on only when the test writes the settings into it.
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/program/script_steps.hpp"
#include "tests/support/process.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

class OneProgramPerJob : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.install_data();
    fs::create_directories(dir.path() / "jobs");
    dir.write("veskaro.dat", dir.read("Default_Design_Data_Highway.def"));
    settings = dir.read("defaults.txt");
    ASSERT_FALSE(settings.empty());
  }
  std::vector<std::string> env(const std::string& script) const {
    return {"TESSEL_BACKEND=headless", "TESSEL_SCRIPT=" + script, "TESSEL_CLOCK=2026-03-07 09:05:01",
            "TESSEL_CALL_LOG", "TESSEL_SCREEN", "TESSEL_PRINT_DIR", "DISPLAY"};
  }
  void script(const std::string& name, const Script& steps) const {
    std::string text;
    for (const std::string& s : steps) text += s + "\n";
    dir.write(name, text);
  }
  // A window started on `script_name`, held at its start: it returns once
  // the window has the directory (it has opened its settings file), with
  // the pipe's writing end in `held`.
  pid_t held_window(const std::string& script_name, const fs::path& logs) {
    const fs::path fifo = dir.path() / "defaults.txt";
    fs::remove(fifo);
    EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const pid_t pid = start_process({VK_VESKARO_BIN}, dir.path(), logs, env(script_name));
    // Opening the writing end succeeds once the program reads; a program
    // that ended before is no reason to wait for ever.
    held = -1;
    for (int k = 0; k < 60000 && held < 0; ++k) {
      held = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (held < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GE(held, 0) << "the window never read its settings";
    return pid;
  }
  // The settings given to the held window, which then goes on.
  void release() {
    if (held < 0) return;
    ::fcntl(held, F_SETFL, 0);
    EXPECT_EQ(::write(held, settings.data(), settings.size()), static_cast<ssize_t>(settings.size()));
    ::close(held);
    held = -1;
  }
  void restore_settings() {
    fs::remove(dir.path() / "defaults.txt");
    dir.write("defaults.txt", settings);
  }
  Ran road(const std::vector<std::string>& args) {
    std::vector<std::string> argv{VK_ROAD_BIN, "."};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_process(argv, dir.path());
  }

  TempDir dir;
  std::string settings;
  int held = -1;
};

// A window with the job open, the fill depth being changed in it: the road
// and a second window started on the same directory meanwhile are both
// refused with the reason and change nothing; the first window's change
// is kept.
TEST_F(OneProgramPerJob, SecondProgramRefusedAndNothingLost) {
  script("first.txt", Script{"click_item 1029", "menu 253"} + field(1025, "3") + Script{"button OK", "menu 16385", "button No"});
  const fs::path logs = dir.path() / "first";
  const pid_t first = held_window("first.txt", logs);
  ASSERT_GE(held, 0);
  const std::string before = dir.read("veskaro.dat");

  const Ran r = road({"--design"});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("this job is open in another VESKARO"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir.path() / "Bending-Report.txt"));
  EXPECT_FALSE(fs::exists(dir.path() / "VESKTEMP.ZEL"));

  script("second.txt", {"controls refused.txt", "button OK"});
  const Ran second = run_process({VK_VESKARO_BIN}, dir.path(), env("second.txt"));
  EXPECT_EQ(second.status, 1) << second.err;
  const std::string refused = dir.read("refused.txt");
  EXPECT_NE(refused.find("window \"Job open in another VESKARO\""), std::string::npos) << refused;
  EXPECT_NE(refused.find("This job is open in another VESKARO"), std::string::npos) << refused;
  EXPECT_EQ(dir.read("veskaro.dat"), before);

  release();
  const Ran done = finish_process(first, logs);
  EXPECT_EQ(done.status, 0) << done.err;
  const std::string after = dir.read("veskaro.dat");
  EXPECT_NE(after.find("\"  Depth of fill (m)          \", 3.0\n"), std::string::npos) << after;
}

// A window killed while it holds the job: the next road and the next
// window start as if it had never run.
TEST_F(OneProgramPerJob, KilledWindowLeavesNoLock) {
  script("first.txt", {"click_item 1029", "menu 16385"});
  const fs::path logs = dir.path() / "first";
  const pid_t first = held_window("first.txt", logs);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::kill(first, SIGKILL), 0);
  const Ran killed = finish_process(first, logs);
  EXPECT_NE(killed.status, 0);
  ::close(held);
  held = -1;
  restore_settings();

  const Ran r = road({"--case", "2"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  script("next.txt", {"click_item 1029", "menu 16385"});
  const Ran next = run_process({VK_VESKARO_BIN}, dir.path(), env("next.txt"));
  EXPECT_EQ(next.status, 0) << next.err;
}

// A working directory the window cannot lock (mode 0333: its user may
// enter it and write there, but not read it) is not opened: an error box
// says why and the program ends, the job as it was.  Root reads any
// directory, so the window runs as another user.
TEST_F(OneProgramPerJob, AWorkingDirectoryThatCannotBeLockedIsNotOpened) {
  std::vector<std::string> argv;
  if (::geteuid() == 0) {
    if (!fs::exists("/usr/bin/setpriv") || ::getpwnam("nobody") == nullptr)
      GTEST_SKIP() << "running as root without setpriv or the user nobody: a directory of mode 0333 cannot be shown "
                      "unreadable";
    argv = {"/usr/bin/setpriv", "--reuid=nobody", "--regid=" + std::to_string(::getpwnam("nobody")->pw_gid),
            "--clear-groups"};
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir.path()))
      fs::permissions(e.path(), fs::perms::all, fs::perm_options::add);
  }
  argv.push_back(VK_VESKARO_BIN);
  script("refused.txt", {"controls shown.txt", "button OK"});
  const std::string work = dir.read("veskaro.dat");
  fs::permissions(dir.path(), fs::perms::owner_write | fs::perms::owner_exec | fs::perms::group_write |
                                  fs::perms::group_exec | fs::perms::others_write | fs::perms::others_exec);
  const Ran r = run_process(argv, dir.path(), env("refused.txt"));
  fs::permissions(dir.path(), fs::perms::owner_all);
  EXPECT_EQ(r.status, 1) << r.err;
  const std::string shown = dir.read("shown.txt");
  EXPECT_NE(shown.find("window \"Job not opened\""), std::string::npos) << shown;
  EXPECT_NE(shown.find("cannot be opened for its lock (Permission denied)"), std::string::npos) << shown;
  EXPECT_EQ(dir.read("veskaro.dat"), work);
  EXPECT_FALSE(fs::exists(dir.path() / "c.trb"));
}

}  // namespace
}  // namespace vk::test
