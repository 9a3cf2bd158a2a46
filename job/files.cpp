#include "job/files.hpp"

#include <fstream>
#include <string>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "dialogs/panel_layout.hpp"
#include "dialogs/panels.hpp"
#include "job/version.hpp"
#include "platform/host.hpp"
#include "shell/services.hpp"

namespace vk {

Masfil masfil;
Zelkgenstr zelkgenstr;

namespace {

// Value after the first comma, leading blanks removed, whole (an entry
// too long for its field is refused by the caller, never cut); false
// when the line has no comma.
bool line_value(const std::string& line, std::string& value) {
  const std::size_t comma = line.find(',');
  if (comma == std::string::npos) return false;
  std::size_t b = comma + 1;
  while (b < line.size() && line[b] == ' ') ++b;
  value = rtrim(std::string_view(line).substr(b));
  return true;
}

}  // namespace

FileKinds& file_kinds() {
  static FileKinds k;
  return k;
}

int FileKinds::kind_dir_length(int kind) const { return (kind >= 1 && kind <= 5) ? len_[kind] : 0; }

void FileKinds::reset() {
  read_ = false;
  ok_ = false;
  for (int& l : len_) l = 0;
  for (int k = 1; k <= 5; ++k) zelkgenstr.kind_dir(k).blank();
  zelkgenstr.browser_command.blank();
  zelkgenstr.startin_dir.blank();
  for (Ftext<54>& l : vsn.line) l.blank();
}

void FileKinds::load() {
  reset();
  read_ = true;
  const std::string here = current_directory();
  if (const std::string why = unstorable_path(here, 255); !why.empty()) {
    // Every relative directory is taken from it: none is cut short.
    errormessage("VESKARO.SYS", "The start-in directory " + shown_name(here) + " cannot be used: " + why +
                                    ".  Start the program in a directory whose path has at most 255 characters "
                                    "and no control character.");
    return;
  }
  zelkgenstr.startin_dir = here;
  // The installation's version file lies beside the system file.
  read_version_file();
  std::ifstream in(host_path("VESKARO.SYS"));
  if (!in) {
    errormessage("VESKARO.SYS",
                 "The system file VESKARO.SYS could not be opened in the start-in directory " +
                     std::string(zelkgenstr.startin_dir.trimmed()) + "; no file can be found without it.");
    return;
  }
  std::string line;
  int line_no = 0;
  auto next_line = [&]() {
    if (!std::getline(in, line)) return false;
    fio::chomp_cr(line);
    ++line_no;
    return true;
  };
  for (int k = 1; k <= 6; ++k)
    if (!next_line()) break;
  bool complete = line_no == 6;
  bool refused = false;  // a line was refused and said
  for (int k = 1; k <= 5 && complete; ++k) {
    if (!next_line()) {
      complete = false;
      break;
    }
    std::string v;
    if (!line_value(line, v)) continue;
    if (v.empty() || v.back() != '\\') v += '\\';
    if (const std::string why = unstorable_path(v, 255); !why.empty()) {
      errormessage("VESKARO.SYS", "Line " + std::to_string(line_no) + " of the system file VESKARO.SYS: the directory " +
                                      "of file kind " + std::to_string(k) + " cannot be used: " + why +
                                      " (with its closing backslash).  No file is looked for there.");
      complete = false;
      refused = true;
      break;
    }
    zelkgenstr.kind_dir(k) = v;
    len_[k] = static_cast<int>(v.size());
  }
  if (complete && next_line()) {
    std::string v;
    if (line_value(line, v)) {
      if (const std::string why = unstorable_path(v, 255); !why.empty())
        errormessage("VESKARO.SYS", "Line 12 of the system file VESKARO.SYS: the browser cannot be used: " + why + ".");
      else
        zelkgenstr.browser_command = v;
    }
  } else {
    complete = false;
  }
  ok_ = complete;
  if (!complete && !refused)
    errormessage("VESKARO.SYS", "The system file VESKARO.SYS ends at line " + std::to_string(line_no) +
                                    "; it must have the directory lines 7 to 11 and the browser line 12.");
}

bool FileKinds::resolve(char* name, int n, int kind) {
  if (!read_) load();
  const int f = stripf(name, n);
  const int l = strip(name, n);
  std::string bare(name + f - 1, static_cast<std::size_t>(l - f + 1));
  if (bare == " ") bare.clear();
  std::string full;
  if (kind >= 1 && kind <= 5) full = std::string(zelkgenstr.kind_dir(kind).view().substr(0, static_cast<std::size_t>(len_[kind])));
  full += bare;
  if (static_cast<int>(full.size()) > n) {
    errormessage(bare, "File name too long: the directory and the name together exceed " + std::to_string(n) +
                           " characters (" + std::to_string(full.size()) + ").");
    std::fill(name, name + n, ' ');
    return false;
  }
  std::fill(name, name + n, ' ');
  std::copy(full.begin(), full.end(), name);
  return true;
}

bool qvfiles(char* name, int n, int kind) { return file_kinds().resolve(name, n, kind); }

std::string kind_path(std::string_view bare_name, int kind) {
  Ftext<255> t(bare_name);
  if (!qvfiles(t, kind)) return {};
  return host_path(t.view());
}

namespace {

bool begins_relative(const Ftext<255>& dir) {
  return dir.sub(1, 2) == ".\\" || dir.sub(3, 4) == ".\\";
}

void file_not_opened(const std::string& file, const std::string& browser, int status) {
  errormessage("File not opened", absolute_path(file) + " could not be opened: " + browser +
                                      " ended with status " + std::to_string(status) +
                                      " (no program to show this kind of file?).  Open the file with a program "
                                      "that shows it, or name such a program on the browser line (line 12) of "
                                      "VESKARO.SYS.");
}

// Check the browser and start it on the stored path; false when nothing
// should or could be started.
void start_browser(const std::string& stored_path) {
  const std::string browser(zelkgenstr.browser_command.trimmed());
  const std::string cmd_len_check = browser + " " + stored_path;
  if (cmd_len_check.size() > 255) {
    errormessage(stored_path, "File name too long");
    return;
  }
  // A viewer that finds no program for the file (xdg-open without an
  // application for PDF) ends at once with a status other than 0; the
  // person is told which file and how to open it, not left with nothing.
  const std::string file = host_path(stored_path);
  bool ended = false;
  int status = 0;
  std::string why;
  if (!spawn_watched({host_path(browser), file}, 2000, &ended, &status, &why)) {
    errormessage("Program start failed", "Could not start " + browser + ": " + why);
    return;
  }
  if (ended && status != 0) file_not_opened(file, browser, status);
}

bool browser_ready() {
  if (!file_kinds().system_file_read()) file_kinds().load();
  if (zelkgenstr.browser_command.is_blank()) return false;
  if (!is_executable_file(host_path(zelkgenstr.browser_command.view()))) {
    nofindbrowser();
    return false;
  }
  return true;
}

std::string with_backslash(std::string d) {
  if (d.empty() || d.back() != '\\') d += '\\';
  return d;
}

}  // namespace

void browsehelpfiles(std::string_view name) {
  if (!browser_ready()) return;
  std::string path;
  if (begins_relative(zelkgenstr.kind_dir(1))) {
    path = std::string(zelkgenstr.startin_dir.trimmed()) + "\\helpfiles\\" + std::string(name);
  } else {
    Ftext<255> t("helpfiles\\" + std::string(name));
    if (!qvfiles(t, kind_program)) return;
    path = std::string(t.trimmed());
  }
  start_browser(path);
}

void browsehtmfile(std::string_view name, int kind) {
  if (!browser_ready()) return;
  const Ftext<255>& kd = zelkgenstr.kind_dir(kind);
  std::string dir;
  if (begins_relative(kd)) {
    dir = with_backslash(std::string(zelkgenstr.startin_dir.trimmed())) + std::string(rtrim(kd.sub(3, 255)));
  } else {
    dir = std::string(kd.rtrim());
  }
  start_browser(with_backslash(dir) + std::string(name));
}

void report_late_viewers() {
  for (const LateFailure& f : take_late_failures())
    if (f.argv.size() >= 2) file_not_opened(f.argv[1], f.argv[0], f.exit_code);
}

void helpoptions(int choice) {
  if (choice == 1) browsehelpfiles("Veskaro-Help-0-Index.htm");
  if (choice == 2) browsehelpfiles("Veskaro-Tutorial.pdf");
  if (choice == 3) copyright();
}

void nofindbrowser() {
  const char* rows[] = {"Could not locate your internet browser.",
                        "~",
                        "Please update the .SYS file (located in the same",
                        "directory as your program) with the correct",
                        "browser file name and path specification.",
                        "~",
                        "OK"};
  Ftext<85> prompt[7], value[7], type[7];
  for (int k = 0; k < 7; ++k) {
    prompt[k] = rows[k];
    type[k] = row_type::arial_note;
  }
  type[6] = row_type::small_button;
  qvpgetinpw(prompt, value, 7, type, 300, "Browser Error");
}

}  // namespace vk
