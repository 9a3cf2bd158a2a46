// System services: programs started without a shell, temporary names,
// file times, listings by wildcard, the environment and the empty
// registry, the clipboard, raw file handles and serial ports (on a
// pseudo-terminal) and directories.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/host.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/toolkit/toolkit_fixture.hpp"
#include "toolkit/system.hpp"
#include "toolkit/windows/system.hpp"

namespace vk::test {
namespace {

namespace fs = std::filesystem;
using namespace vk::ts;

class System : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    set_self_diagnose(1);
  }
  std::string read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void write(const fs::path& p, const std::string& text, bool executable = false) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
    if (executable) fs::permissions(p, fs::perms::owner_all, fs::perm_options::add);
  }
  // Waits (up to ten seconds) for a file a detached child writes.
  bool appears(const fs::path& p) {
    for (int i = 0; i < 1000 && !fs::exists(p); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return fs::exists(p);
  }
  TempDir dir;
};

TEST_F(System, SpawnSplitsTheCommandLineAsWindowsDoesAndUsesNoShell) {
  const fs::path script = dir.path() / "my dir" / "rec.sh";
  write(script,
        "#!/bin/sh\n"
        "out=\"$(dirname \"$0\")/args.txt\"\n"
        "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$out\"\n"
        "if [ -e \"/proc/$$/fd/$PROBE_FD\" ]; then echo inherited >> \"$out\"; fi\n",
        true);
  // A descriptor the program opened without O_CLOEXEC is not inherited.
  const int probe = ::open(script.c_str(), O_RDONLY);
  ASSERT_GE(probe, 3);
  setenv("PROBE_FD", std::to_string(probe).c_str(), 1);
  const std::string line = "\"" + script.string() +
                           "\" \"a b\" c;d $(touch made) & \"say \\\"hi\\\"\" C:\\path\\file \"\" a\"\"b `touch made`";
  int stat = -1;
  EXPECT_TRUE(spawn(line, true, &stat));
  EXPECT_EQ(stat, 0);
  ::close(probe);
  unsetenv("PROBE_FD");
  EXPECT_EQ(read(dir.path() / "my dir" / "args.txt"),
            "[a b]\n[c;d]\n[$(touch]\n[made)]\n[&]\n[say \"hi\"]\n[C:\\path\\file]\n[]\n[ab]\n[`touch]\n[made`]\n");
  EXPECT_FALSE(fs::exists(dir.path() / "made"));
}

TEST_F(System, SpawnWithoutWaitReturnsWhileTheProgramRuns) {
  const fs::path script = dir.path() / "later.sh";
  write(script,
        "#!/bin/sh\n"
        "i=0; while [ ! -e go ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done\n"
        "echo ended > done\n",
        true);
  int stat = -1;
  EXPECT_TRUE(spawn(script.string(), {}, &stat));
  EXPECT_EQ(stat, 0);
  EXPECT_FALSE(fs::exists(dir.path() / "done"));
  write(dir.path() / "go", "");
  EXPECT_TRUE(appears(dir.path() / "done"));

  EXPECT_FALSE(spawn("\"" + (dir.path() / "no such program").string() + "\" x", true, &stat));
  EXPECT_EQ(stat, static_cast<int>(win::ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(spawn("   ", true, &stat));
  EXPECT_EQ(stat, static_cast<int>(win::ERROR_INVALID_PARAMETER));
}

TEST_F(System, TemporaryNamesAreNewPrivateFiles) {
  setenv("TMPDIR", dir.path().c_str(), 1);
  char a[255], b[255];
  int stat = -1;
  get_temp_file_name(a, sizeof a, {}, &stat);
  EXPECT_EQ(stat, 0);
  get_temp_file_name(b, sizeof b, std::string("vkx"), &stat);
  EXPECT_EQ(stat, 0);
  const std::string na(a, static_cast<std::size_t>(trimmed_length(a, sizeof a)));
  const std::string nb(b, static_cast<std::size_t>(trimmed_length(b, sizeof b)));
  EXPECT_NE(na, nb);
  EXPECT_EQ(fs::path(na).parent_path(), dir.path());
  EXPECT_EQ(fs::path(na).filename().string().rfind("tmp", 0), 0u);
  EXPECT_EQ(fs::path(nb).filename().string().rfind("vkx", 0), 0u);
  struct stat st {};
  ASSERT_EQ(::stat(na.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  char short_field[8];
  get_temp_file_name(short_field, sizeof short_field, {}, &stat);
  EXPECT_NE(stat, 0);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
  unsetenv("TMPDIR");
}

TEST_F(System, FileTimesToTheMillisecond) {
  const fs::path f = dir.path() / "timed.txt";
  write(f, "x");
  TimeValues write_time, access_time, bad, back_write, back_access, creation;
  const int w[8] = {2021, 3, 4, 0, 5, 6, 7, 890}, a[8] = {2020, 2, 29, 0, 23, 59, 58, 6};
  std::copy(w, w + 8, write_time.values);
  std::copy(a, a + 8, access_time.values);
  int stat = -1;
  set_file_time(f.string(), &write_time, &access_time, &write_time, &stat);  // creation: left alone, silently
  EXPECT_EQ(stat, 0);
  get_file_time(f.string(), &creation, &back_access, &back_write, &stat);
  EXPECT_EQ(stat, 0);
  for (int i : {0, 1, 2, 4, 5, 6, 7}) {
    EXPECT_EQ(back_write.values[i], write_time.values[i]) << i;
    EXPECT_EQ(back_access.values[i], access_time.values[i]) << i;
  }
  EXPECT_GE(creation.values[0], 2024);  // made now, whatever the file system keeps
  struct Case {
    std::array<int, 8> values;
  };
  for (const Case& c : {Case{{2021, 13, 1, 0, 0, 0, 0, 0}}, Case{{2021, 2, 29, 0, 0, 0, 0, 0}},
                        Case{{2021, 1, 1, 0, 24, 0, 0, 0}}, Case{{2021, 1, 1, 0, 0, 0, 0, 1000}}}) {
    std::copy(c.values.begin(), c.values.end(), bad.values);
    set_file_time(f.string(), nullptr, nullptr, &bad, &stat);
    EXPECT_EQ(stat, kInvalidArgument);
    get_file_time(f.string(), nullptr, nullptr, &back_write);
    EXPECT_EQ(back_write.values[0], 2021);
    EXPECT_EQ(back_write.values[7], 890);  // left alone
  }
  get_file_time((dir.path() / "missing").string(), nullptr, nullptr, &back_write, &stat);
  EXPECT_EQ(stat, static_cast<int>(win::ERROR_FILE_NOT_FOUND));
}

TEST_F(System, WildcardsFollowTheWindowsRulesInAnyCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  const Case cases[] = {
      {"*.*", "README", true},       {"*.*", "a.b.c", true},       {"*", ".hidden", true},
      {"*.txt", "NOTES.TXT", true},  {"*.txt", "a.txt.bak", false}, {"*.txt", "txt", false},
      {"a?c", "ABC", true},          {"a?c", "ac", false},          {"abc?", "abc", true},
      {"ab?.dat", "ab.dat", true},   {"*.", "noext", true},         {"*.", "a.b", false},
      {"abc.*", "abc", true},        {"abc.*", "abc.lod", true},    {"T44*.LOD", "t44n1.lod", true},
      {"x*y", "xay", true},          {"x*y", "xa", false},          {"[a]", "[A]", true},
  };
  for (const Case& c : cases) EXPECT_EQ(win::wildcard_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST_F(System, ListingsAndDeletingByPattern) {
  for (const char* n : {"One.DAT", "two.dat", "three.txt", "sub/four.dat"}) write(dir.path() / n, "1234");
  FindList list;
  int stat = -1;
  EXPECT_EQ(c_find_files("*.dat", list, &stat), 2);
  EXPECT_EQ(stat, 0);
  std::vector<std::string> names;
  c_finish_filenames(list, names, 8);
  EXPECT_EQ(names, (std::vector<std::string>{"One.DAT ", "two.dat "}));
  std::vector<FileRecord> records;
  c_finish_files(list, records);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].size_low, 4u);
  EXPECT_EQ(records[0].name.size(), 260u);
  c_deallocate(list);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(c_find_files("*.*", list, &stat), 4);  // the folder "sub" with the files
  EXPECT_EQ(c_find_files("SUB\\*.DAT", list, &stat), 1);
  EXPECT_EQ(c_find_files("*.zip", list, &stat), 0);
  EXPECT_EQ(stat, 0);
  EXPECT_EQ(c_find_files("nowhere\\*.*", list, &stat), 0);
  EXPECT_EQ(stat, static_cast<int>(win::ERROR_PATH_NOT_FOUND));

  tessel::get_directory_list("*.DAT", &names, 12, &records, &stat);
  EXPECT_EQ(names.size(), 2u);
  // The files of another directory are deleted there.
  write(dir.path() / "four.dat", "keep");
  EXPECT_TRUE(tessel::delete_files("sub\\*.dat", &stat));
  EXPECT_FALSE(fs::exists(dir.path() / "sub" / "four.dat"));
  EXPECT_TRUE(fs::exists(dir.path() / "four.dat"));
}

TEST_F(System, EnvironmentRegistryAndDirectories) {
  char value[16];
  int stat = -1;
  set_environment_variable("VK_PROBE", std::string("on  "), &stat);
  get_environment_variable("VK_PROBE", value, sizeof value, &stat);
  EXPECT_EQ(std::string(value, sizeof value), "on" + std::string(14, ' '));
  set_environment_variable("VK_PROBE", {}, &stat);
  get_environment_variable("VK_PROBE", value, sizeof value, &stat);
  EXPECT_EQ(stat, kInvalidArgument);

  int type = 0, number = 0;
  char text[8];
  EXPECT_FALSE(get_registry_value(win::HKEY_CURRENT_USER, "Version", std::string("Software\\Veskaro"), &type, text,
                                  sizeof text, &number, &stat));
  EXPECT_EQ(stat, kInvalidArgument);
  EXPECT_FALSE(get_registry_value(win::HKEY_CURRENT_USER, "Version", {}, &type, text, sizeof text, &number, &stat));
  EXPECT_EQ(stat, static_cast<int>(win::ERROR_FILE_NOT_FOUND));
  std::uint32_t key = 1;
  EXPECT_FALSE(open_registry_key(win::HKEY_LOCAL_MACHINE, "Software", &key, &stat));
  EXPECT_EQ(stat, static_cast<int>(win::ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(key, 0u);

  char home[300];
  setenv("HOME", dir.path().c_str(), 1);
  get_windows_directory(home, sizeof home, &stat);
  EXPECT_EQ(std::string(home, static_cast<std::size_t>(trimmed_length(home, sizeof home))), dir.path().string());
  char exe[300];
  get_exe_name(exe, sizeof exe, &stat);
  EXPECT_EQ(stat, 0);
  EXPECT_EQ(exe[0], '/');

  ts_create_directory("made", &stat);
  EXPECT_EQ(stat, 0);
  ts_create_directory("made", &stat);
  EXPECT_EQ(stat, static_cast<int>(win::ERROR_ALREADY_EXISTS));
  write(dir.path() / "made" / "f", "x");
  ts_remove_directory("MADE", &stat);  // names are matched in any case
  EXPECT_EQ(stat, static_cast<int>(win::ERROR_DIR_NOT_EMPTY));
  fs::remove(dir.path() / "made" / "f");
  ts_remove_directory("made", &stat);
  EXPECT_EQ(stat, 0);
  EXPECT_FALSE(fs::exists(dir.path() / "made"));
}

TEST_F(System, ClipboardRoundTrips) {
  int stat = -1;
  tessel::ClipboardCopy copy;
  copy.text = "Frame results   ";
  tessel::copy_to_clipboard(copy, &stat);
  EXPECT_EQ(stat, 0);
  std::string text(20, '?');
  tessel::ClipboardPaste paste;
  paste.text = &text;
  EXPECT_TRUE(tessel::paste_from_clipboard(paste, &stat));
  EXPECT_EQ(text, "Frame results       ");

  // Lines 2 and 3 of a file, columns 2 to 4, into another file.
  write(dir.path() / "in.txt", "line one\nline two\nline three\nline four\n");
  tessel::ClipboardCopy lines;
  lines.file = "IN.TXT";
  lines.first_line = 2;
  lines.last_line = 3;
  lines.first_column = 2;
  lines.line_length = 4;
  tessel::copy_to_clipboard(lines, &stat);
  tessel::ClipboardPaste to_file;
  to_file.file = "out.txt";
  EXPECT_TRUE(tessel::paste_from_clipboard(to_file, &stat));
  EXPECT_EQ(read(dir.path() / "out.txt"), "ine\nine\n");

  // A block of bytes, zeros included, stays whole inside the process.
  const std::string dib("BM\0\0\x28\0\0\0", 8);
  const win::HGLOBAL made = win::GlobalAlloc(win::GHND, dib.size());
  std::copy(dib.begin(), dib.end(), win::GlobalLock(made));
  win::GlobalUnlock(made);
  tessel::ClipboardCopy block;
  block.handle = made.id;
  tessel::copy_to_clipboard(block, &stat);
  EXPECT_EQ(win::GlobalSize(made), 0u);  // the clipboard took it
  std::uint32_t back = 0;
  tessel::ClipboardPaste handle;
  handle.handle = &back;
  handle.format = 8;
  EXPECT_TRUE(tessel::paste_from_clipboard(handle, &stat));
  ASSERT_EQ(win::GlobalSize(win::HGLOBAL{back}), dib.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(win::GlobalLock(win::HGLOBAL{back})), dib.size()), dib);
  handle.format = 2;  // nothing of that format
  EXPECT_FALSE(tessel::paste_from_clipboard(handle, &stat));
  EXPECT_NE(stat, 0);
}

TEST_F(System, FileHandles) {
  write(dir.path() / "ten.bin", "0123456789");
  int stat = -1, count = -1;
  const std::uint32_t h = ts_open_file("TEN.BIN", {}, {}, {}, {}, &stat);
  ASSERT_NE(h, 0u);
  char buffer[16];
  ts_read_file(h, buffer, sizeof buffer, &count, &stat);
  EXPECT_EQ(stat, 0);
  EXPECT_EQ(count, 10);
  EXPECT_EQ(std::string(buffer, 16), "0123456789      ");
  // Opened with share 0: nobody else may open it meanwhile.
  EXPECT_EQ(ts_open_file("ten.bin", {}, {}, {}, {}, &stat), 0u);
  EXPECT_EQ(stat, 32);
  // Not a serial port.
  int baud = 0;
  get_comm_mode(h, &baud, nullptr, nullptr, nullptr, &stat);
  EXPECT_EQ(stat, static_cast<int>(win::ERROR_INVALID_HANDLE));
  ts_close_file(h, &stat);
  EXPECT_EQ(stat, 0);
  ts_close_file(h, &stat);
  EXPECT_EQ(stat, static_cast<int>(win::ERROR_INVALID_HANDLE));

  EXPECT_EQ(ts_open_file("missing.bin", {}, {}, {}, {}, &stat), 0u);
  EXPECT_EQ(stat, static_cast<int>(win::ERROR_FILE_NOT_FOUND));
  const std::uint32_t made = ts_open_file("new.bin", win::GENERIC_WRITE, 1, win::CREATE_NEW, {}, &stat);
  ASSERT_NE(made, 0u);
  int written = 0;
  ts_write_file(made, "abc", 3, &written, &stat);
  EXPECT_EQ(written, 3);
  ts_close_file(made);
  EXPECT_EQ(read(dir.path() / "new.bin"), "abc");
  EXPECT_EQ(ts_open_file("new.bin", win::GENERIC_WRITE, 1, win::CREATE_NEW, {}, &stat), 0u);
  EXPECT_EQ(stat, static_cast<int>(win::ERROR_FILE_EXISTS));
}

TEST_F(System, SerialPortOnAPseudoTerminal) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string slave = ::ptsname(master);
  int stat = -1;
  const std::uint32_t port = ts_open_file(slave, {}, {}, {}, {}, &stat);
  ASSERT_NE(port, 0u) << stat;

  set_comm_mode(port, 9600, win::EVENPARITY, 7, win::TWOSTOPBITS, &stat);
  EXPECT_EQ(stat, 0);
  set_comm_mode(port, 19200, {}, {}, {}, &stat);  // only the speed changes
  EXPECT_EQ(stat, 0);
  int baud = 0, parity = 0, bits = 0, stop = 0;
  get_comm_mode(port, &baud, &parity, &bits, &stop, &stat);
  EXPECT_EQ(stat, 0);
  EXPECT_EQ(baud, 19200);
  EXPECT_EQ(stop, win::TWOSTOPBITS);
  // A pseudo-terminal always carries 8 bits without parity, whatever it is told.
  EXPECT_EQ(parity, win::NOPARITY);
  EXPECT_EQ(bits, 8);
  set_comm_mode(port, 12345, {}, {}, {}, &stat);
  EXPECT_EQ(stat, static_cast<int>(win::ERROR_INVALID_PARAMETER));

  const std::array<std::uint32_t, 5> timeouts{0, 0, 50, 0, 0};
  set_comm_timeout(port, timeouts, &stat);
  std::array<std::uint32_t, 5> back{};
  get_comm_timeout(port, back, &stat);
  EXPECT_EQ(back, timeouts);

  // Bytes both ways; a read ends at its time-out with what has come.
  int written = 0, count = 0;
  ts_write_file(port, "ping", 4, &written, &stat);
  char echo[8] = {};
  ASSERT_EQ(::read(master, echo, sizeof echo), 4);
  EXPECT_EQ(std::string(echo, 4), "ping");
  ASSERT_EQ(::write(master, "abc", 3), 3);
  char buffer[10];
  ts_read_file(port, buffer, sizeof buffer, &count, &stat);
  EXPECT_EQ(stat, 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(std::string(buffer, 10), "abc       ");
  // Interval MAXDWORD and no totals: at once, with nothing.
  set_comm_timeout(port, {win::MAXDWORD, 0, 0, 0, 0}, &stat);
  ts_read_file(port, buffer, sizeof buffer, &count, &stat);
  EXPECT_EQ(count, 0);
  ts_close_file(port, &stat);
  ::close(master);
}

}  // namespace
}  // namespace vk::test
