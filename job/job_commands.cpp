#include "job/job_commands.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/replace_file.hpp"
#include "base/text.hpp"
#include "dialogs/panel_layout.hpp"
#include "dialogs/panels.hpp"
#include "job/files.hpp"
#include "job/session.hpp"
#include "job/workfile.hpp"
#include "platform/host.hpp"
#include "records/job.hpp"
#include "shell/services.hpp"

namespace vk {
namespace {

namespace fs = std::filesystem;

constexpr int kRecentMost = 10;

// What an untitled job is compared with when the program ends: the work
// file as it stood when the program took the job in hand, or nothing at
// all for a new job never saved.
struct UntitledState {
  bool in_hand = false;  // job_in_hand was called
  bool fresh = false;    // a new job, never saved
  bool known = false;    // `text` holds the work file taken in hand
  std::string text;
};
UntitledState g_untitled;

// Why the last save's recent-job list was not written, or empty.
std::string g_list_fault;

std::string work_file() { return kind_path("veskaro.dat", kind_work); }

bool exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

// The host path of a chosen name, absolute, as the job keeps it.
std::string chosen_path(const Ftext<255>& name) { return absolute_path(host_path(name.rtrim())); }

// A job path the job cannot keep (longer than its 255 characters once
// made absolute, or holding a control character) is said and refused
// before any file is read or written.
bool keepable(const std::string& path, const char* caption) {
  const std::string why = unstorable_path(path, 255);
  if (why.empty()) return true;
  errormessage(caption, shown_name(path) + ": " + why + ".  Nothing was read or written.");
  return false;
}

// Reads the file as a job; only a job read to its end is copied onto the
// work file and taken over.
bool read_then_take(const std::string& path) {
  const std::string work = work_file();
  return baslod_from(path, [&] { return copyfile(path, work); });
}

// The job just read is the file opened: its path becomes the job path,
// the work file is written with it and the main screen drawn.
void opened(const std::string& path) {
  g_untitled.fresh = false;
  zelkgenstr.job_path = path;
  baslodsave();
  startveskaro();
}

// Why a job file cannot be written at path; empty when it can.
std::string cannot_write(const std::string& path) {
  std::error_code ec;
  const fs::path p(path);
  const fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
  if (!fs::is_directory(dir, ec)) return "the directory " + dir.string() + " does not exist";
  if (fs::exists(p, ec)) {
    if (!fs::is_regular_file(p, ec)) return "it is not a file";
    if (::access(path.c_str(), W_OK) != 0) return std::strerror(errno);
  }
  if (::access(dir.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
  return {};
}

// The save dialog: name in is the prefilled name, out the chosen one.
bool ask_save_name(Ftext<255>& name) {
  int ok = 0;
  masfil.user_file = name;
  get_output_file(name, "*.ves", ok, zelkgenstr.kind_dir(kind_jobs).view());
  return ok == 1 && !name.is_blank();
}

Ftext<255> line_of(const std::string& path) { return Ftext<255>(path); }

// A work file's text without its job path line (line 10: the version
// line, eight identification lines, then the path).
std::string without_job_path(const std::string& text) {
  std::size_t at = 0;
  for (int k = 1; k < 10 && at != std::string::npos; ++k) {
    at = text.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  if (at == std::string::npos) return text;
  const std::size_t end = text.find('\n', at);
  return text.substr(0, at) + (end == std::string::npos ? std::string() : text.substr(end));
}

// The directories of the file kinds come from the system file: without a
// usable one a job would be made from, or saved into, the start-in
// directory instead of where the job files go.  Said and refused.
bool system_file_usable(const char* caption) {
  if (!file_kinds().system_file_read()) file_kinds().load();
  if (file_kinds().system_file_ok()) return true;
  errormessage(caption, "The system file VESKARO.SYS in the start-in directory " +
                            std::string(zelkgenstr.startin_dir.trimmed()) +
                            " is missing or cannot be used, so the directories of the job files are not known.  "
                            "Nothing was written.");
  return false;
}

}  // namespace

bool resetveskaroraw() {
  if (!system_file_usable("New job")) return false;
  const int kept_rail_flag = vesint.rail_flag;
  vesint.rail_flag = 0;
  // The last row, blank and so never shown, is the panel's answer to
  // Escape and the close box, which hand back the radios as the panel
  // opened them (Highway), not as they stood: the new job is then not
  // made, and the job and the work file stay as they were.
  Ftext<45> prompt[8] = {"Select the Project Type",
                         "Highway",
                         "Single line rail",
                         "Multi-line rail",
                         "The Project Type is set for each new job and",
                         "cannot be changed after it is selected.",
                         "OK",
                         ""};
  Ftext<45> value[8] = {"", "1", "", "", "", "", "", ""};
  Ftext<45> type[8] = {row_type::group, row_type::group_radio, row_type::group_radio, row_type::group_radio,
                       row_type::note,  row_type::note,        row_type::small_button, ""};
  if (qvpgetinp(prompt, value, 8, type, 200, "Creating a new job") == 8) {
    vesint.rail_flag = kept_rail_flag;
    return false;
  }
  const int project = value[1].trimmed() == "1" ? 0 : value[2].trimmed() == "1" ? 1 : 2;

  const char* name = project == 0 ? "Default_Design_Data_Highway.def" : "Default_Design_Data_Railway.def";
  const std::string templ = kind_path(name, kind_work);
  if (!exists(templ)) {
    errormessage("New job", "The default design data " + absolute_path(templ) +
                                " cannot be found.  The job and the work file are as they were.");
    return false;
  }
  // The new job is made in memory and checked before the work file takes
  // it: a damaged installation file met on the way (the preselections of
  // the project type, its envelope defaults) refuses it, and the job and
  // the work file stay as they were.
  const KeptJob kept;
  const std::size_t faults = command_faults().size();
  // The envelope selections are preset for the project chosen.
  vesint.rail_flag = project;
  if (!baslod_from(templ, {})) return false;
  if (project != 0) {
    vesrel.spread_factor_ultimate = vesrel.spread_factor;
    vesrel.spread_ultimate_second = 0.0f;
  }
  Ftext<11> today;
  setdate(today);
  zelkgenstr.run_date() = today.view();
  // The project type chosen, whatever the template holds.
  vesint.rail_flag = project;
  job_hooks().load_default_envelopes();
  if (command_faults().size() > faults || !copyfile(templ, work_file())) {
    kept.put_back();
    return false;
  }
  g_untitled.fresh = true;
  return true;
}

void job_in_hand() {
  g_untitled.in_hand = true;
  g_untitled.known = read_whole_file(work_file(), g_untitled.text);
}

bool job_has_unsaved_changes() {
  if (!g_untitled.in_hand) return false;
  std::string work;
  if (!read_whole_file(work_file(), work)) return false;  // nothing to keep
  if (untitled_job(zelkgenstr.job_path.view()))
    return g_untitled.fresh || !g_untitled.known || work != g_untitled.text;
  std::string saved;
  if (!read_whole_file(chosen_path(zelkgenstr.job_path), saved)) return true;
  return without_job_path(work) != without_job_path(saved);
}

bool getnewveskarofile(int mode) {
  for (;;) {
    masfil.user_file.blank();
    Ftext<255> name;
    int ok = 0;
    if (mode == 2)
      get_from_list(name, ok);
    else
      get_input_file(name, "*.ves", ok, zelkgenstr.kind_dir(kind_jobs).view());
    if (ok != 1 || name.is_blank()) return false;
    const std::string path = chosen_path(name);
    if (!keepable(path, "Job not opened")) {
      if (mode == 2) return false;
      continue;
    }
    if (!exists(path)) {
      errormessage("Could not find file", name.rtrim().substr(0, 80));
      continue;
    }
    if (same_file(path, work_file())) return false;
    // A file that is not a job is said (naming its line) and the choice
    // comes again, as for a missing file.
    if (!read_then_take(path)) continue;
    opened(path);
    return true;
  }
}

void getnewveskarofilev6(int mode, Ftext<255>& name, int& ok) {
  for (;;) {
    if (mode == 2) {
      ok = 1;
    } else {
      masfil.user_file.blank();
      get_input_file(name, "*.ves", ok, zelkgenstr.kind_dir(kind_jobs).view());
    }
    if (ok != 1 || name.is_blank()) {
      ok = 0;
      return;
    }
    const std::string path = chosen_path(name);
    ok = 0;
    if (!keepable(path, "Job not opened")) {
      if (mode == 2) return;
      continue;
    }
    if (!exists(path)) {
      errormessage("Could not find file", name.rtrim().substr(0, 80));
      if (mode == 2) return;
      continue;
    }
    // Nothing is loaded yet at the start dialog: the work file chosen is
    // read as it stands.
    if (same_file(path, work_file())) {
      if (!baslod(0, 0)) return;
      startveskaro();
      ok = 1;
      return;
    }
    if (!read_then_take(path)) {
      if (mode == 2) return;
      continue;
    }
    opened(path);
    ok = 1;
    return;
  }
}

std::string names_no_job_file(std::string_view typed) {
  const std::string name = trimmed(typed);
  if (name.empty()) return "no name was given";
  const std::size_t separator = name.find_last_of("/\\");
  const std::string last = separator == std::string::npos ? name : name.substr(separator + 1);
  if (last.empty()) return "it ends in a folder separator, so it names a folder, not a file";
  if (last == "." || last == "..") return "it names a folder, not a file";
  std::string upper = last;
  for (char& c : upper) c = upper_case(c);
  if (upper == ".VES") return "it is an extension without a name";
  return {};
}

bool saveveskarofile(int mode) {
  g_list_fault.clear();
  if (!system_file_usable("Job not saved")) return false;
  const bool untitled = untitled_job(zelkgenstr.job_path.view());
  // Save As, and Save of an untitled job, ask for the name (again after
  // a name that could not be written); Save of a titled job does not.
  const bool ask = mode != 0 || untitled;
  Ftext<255> prefill;
  if (!untitled) prefill = zelkgenstr.job_path;
  for (;;) {
    Ftext<255> name = ask ? prefill : zelkgenstr.job_path;
    if (ask && !ask_save_name(name)) return false;
    if (name.is_blank()) return false;
    std::string typed = trimmed(name.view());
    if (const std::string why = names_no_job_file(typed); !why.empty()) {
      errormessage("Job not saved", "\"" + shown_name(typed) + "\" names no job file: " + why + ".  Nothing was saved.");
      if (!ask) return false;
      continue;
    }
    const std::string work = work_file();
    const std::string tail = typed.size() >= 4 ? typed.substr(typed.size() - 4) : typed;
    // Saved as the work file itself, the job is written there only.
    const bool add_extension =
        tail != ".VES" && tail != ".ves" && !same_file(absolute_path(host_path(typed)), work);
    if (add_extension) typed += ".VES";
    const std::string path = absolute_path(host_path(typed));
    if (!keepable(path, "Job not saved")) {
      if (!ask) return false;
      continue;
    }
    // Once asked again, the dialog shows the name as it stands now.
    prefill = path;
    // The dialog asked before the name typed replaced a file; the name it
    // became is asked about here.
    if (add_extension && exists(path) &&
        !jyesno(path + " already exists. Replace it?", "N", "Save As")) {
      if (!ask) return false;
      continue;
    }
    const bool is_work = same_file(path, work);
    if (!is_work) {
      if (const std::string why = cannot_write(path); !why.empty()) {
        errormessage("Job not saved", path + " could not be written: " + why + ".  Nothing was saved.");
        if (ask) continue;
        return false;
      }
    }
    const Ftext<255> old_path = zelkgenstr.job_path;
    const Ftext<80> old_date = vesstr.save_date;
    zelkgenstr.job_path = path;
    Ftext<11> today;
    setdate(today);
    vesstr.save_date = today.view();
    const auto undo = [&] {
      zelkgenstr.job_path = old_path;
      vesstr.save_date = old_date;
    };
    if (!baslodsave()) {
      undo();
      return false;
    }
    if (is_work) return true;
    // The job file is written whole or not at all; only a job written is
    // listed.
    if (!copyfile(work, path)) {
      undo();
      baslodsave();
      if (ask) continue;
      return false;
    }
    savelist(line_of(path));
    g_untitled.fresh = false;
    startveskaro();
    return true;
  }
}

namespace {

// The recent-job list read into `list`: none when there is no file; false
// with the reason when a file is there but cannot be read (a read error,
// a directory of its name).
bool read_recent(std::vector<std::string>& list, std::string& why) {
  list.clear();
  const std::string file = kind_path("lastfiles.txt", kind_jobs);
  struct stat st {};
  if (file.empty() || (::stat(file.c_str(), &st) != 0 && errno == ENOENT)) return true;
  std::string text;
  if (!read_whole_file(file, text)) {
    why = std::strerror(errno);
    return false;
  }
  for (const std::string& l : text_lines(text)) {
    if (static_cast<int>(list.size()) == kRecentMost) break;
    std::string line = l;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // An entry this program did not write (longer than its 255
    // characters, or holding a control character) names no file as it
    // stands: it is left out, never cut to another file's name.
    if (!unstorable_path(rtrim(line), 255).empty()) continue;
    list.push_back(line);
  }
  return true;
}

}  // namespace

const std::string& recent_list_fault() { return g_list_fault; }

std::vector<std::string> recent_jobs() {
  std::vector<std::string> list;
  std::string why;
  if (!read_recent(list, why)) list.clear();
  return list;
}

void get_from_list(Ftext<255>& name, int& ok) {
  ok = 0;
  std::vector<std::string> list;
  std::string why;
  if (!read_recent(list, why)) {
    errormessage("Recent jobs", absolute_path(kind_path("lastfiles.txt", kind_jobs)) + " cannot be read (" + why + ").");
    return;
  }
  if (list.empty() && !exists(kind_path("lastfiles.txt", kind_jobs))) return;
  std::vector<Ftext<70>> captions;
  for (const std::string& l : list) captions.emplace_back(l);
  const int a = pop_menu(captions, 0);
  if (a < 1 || a > static_cast<int>(list.size())) return;
  name = list[static_cast<std::size_t>(a - 1)];
  ok = 1;
}

bool savelist(const Ftext<255>& name) {
  g_list_fault.clear();
  const std::string file = kind_path("lastfiles.txt", kind_jobs);
  std::vector<std::string> list;
  if (std::string why; !read_recent(list, why)) {
    g_list_fault = absolute_path(file) + " could not be read (" + why + "), so it was left as it was";
    errormessage("Recent jobs not saved", g_list_fault + ".");
    return false;
  }
  const std::string entry(name.view());
  const std::string path = host_path(name.rtrim());
  // The last entry naming the same file counts.
  int b = 0;
  for (int k = 1; k <= static_cast<int>(list.size()); ++k) {
    const std::string listed = trimmed(list[static_cast<std::size_t>(k - 1)]);
    if (!listed.empty() && same_file(host_path(listed), path)) b = k;
  }
  if (b > 0) {
    list.erase(list.begin() + (b - 1));
  } else if (static_cast<int>(list.size()) == kRecentMost) {
    list.pop_back();
  }
  list.insert(list.begin(), entry);
  std::string text;
  for (const std::string& l : list) text += padded(l, 255) + "\n";
  const Replaced r = replace_file(file, text);
  if (!r.written) {
    g_list_fault = absolute_path(file) + " could not be written (" + r.reason + ")";
    errormessage("Recent jobs not saved", g_list_fault + (r.in_place ? "." : ".  It is left as it was."));
  }
  return r.written;
}

}  // namespace vk
