// Files of the windowed program that cannot be written: a printout is
// said once, in a message naming the PDF file and the system's reason,
// leaves no document (nor its temporary file) behind, and the program
// goes on; a check's report that was not written is never shown in its
// place by the file an earlier run left.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/program/windowed_program.hpp"
#include "tests/support/file_size_limit.hpp"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

class WriteFailures : public WindowedProgram {
 protected:
  // The script run with the PDFs written into `print_dir`; the controls
  // of the windows the steps `controls said.txt` met are in "said.txt".
  Ran run_printing(const std::vector<std::string>& script, const fs::path& print_dir) {
    std::string text;
    for (const std::string& s : script) text += s + "\n";
    dir.write("script.txt", text);
    return run_process({VK_VESKARO_BIN}, dir.path(),
                       {"TESSEL_BACKEND=headless", "TESSEL_SCRIPT=script.txt", "TESSEL_CALL_LOG", "TESSEL_SCREEN",
                        "TESSEL_CLOCK", "TESSEL_PRINT_DIR=" + print_dir.string(), "DISPLAY"});
  }
  // How often `what` occurs in `text`.
  static int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  // The PDFs and temporary files of printing in a folder.
  static std::vector<std::string> printed_files(const fs::path& d) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(d, ec)) {
      const std::string name = e.path().filename().string();
      if (name.find(".pdf") != std::string::npos) names.push_back(name);
    }
    return names;
  }
};

// File > Print input (its one-page data sheet) into a folder that does not
// exist, and onto a full disk (no file may grow past 200 kB, for the test
// and the program it starts: the work file fits, the page does not); then
// design-all's Print all (fifty-odd pages, the listing fitting under 3
// MB, the document not): one message for the whole job, not one for every
// page left, and the reports panel comes back.
TEST_F(WriteFailures, APrintoutThatCannotBeWrittenIsSaidOnceNamingItsFile) {
  const std::vector<std::string> print_input{"click_item 1029", "menu 18", "key return", "key return",
                                             "controls said.txt", "key return", "controls said.txt", "menu 16385"};
  const std::vector<std::string> print_all{"click_item 1029", "menu 267",          "button OK",
                                           "button OK",       "button Print all",  "button OK",
                                           "button OK",       "controls said.txt", "key return",
                                           "controls said.txt", "button Cancel",   "menu 16385",
                                           "button No"};
  const struct Case {
    const char* name;
    const std::vector<std::string>* script;
    const char* folder;  // the print folder, under the start-in directory
    rlim_t file_limit;
    int error;
    const char* document;
    const char* after;  // the window the message goes back to
  } cases[] = {
      {"a print folder that is not there", &print_input, "missing", RLIM_INFINITY, ENOENT, "Printing input.pdf",
       "VESKARO Version"},
      {"a full disk under one page", &print_input, ".", 200000, EFBIG, "Printing input.pdf", "VESKARO Version"},
      {"a full disk under many pages", &print_all, ".", 3000000, EFBIG, "Design reports.pdf", "Design reports"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir.path() / "said.txt");
    const std::string work = dir.read("veskaro.dat");
    const fs::path folder = dir.path() / c.folder;
    Ran r;
    {
      const FileSizeLimit limit(c.file_limit);
      r = run_printing(*c.script, folder);
    }
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string said = dir.read("said.txt");
    const std::string file = (folder / c.document).lexically_normal().string();
    EXPECT_EQ(count(said, "window \"Printing\""), 1) << said;
    EXPECT_NE(said.find("text \"" + file + " could not be written (" + std::strerror(c.error) +
                        "); nothing was printed.\""),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("Tessel"), std::string::npos) << said;
    EXPECT_NE(said.find(std::string("window \"") + c.after), std::string::npos) << said;
    EXPECT_TRUE(printed_files(dir.path()).empty());
    if (c.file_limit == RLIM_INFINITY) {
      EXPECT_EQ(dir.read("veskaro.dat"), work);
    }
  }
}

// The bending check's report cannot be written (a directory stands where
// the writer makes its file beside the report, and cannot be cleared):
// the sheet says so, and its "View and print report" says there is no
// report rather than showing the file of an earlier run.
TEST_F(WriteFailures, ACheckShowsNoEarlierReportForTheOneItCouldNotWrite) {
  dir.write("Bending-Report.txt", "A REPORT OF AN EARLIER RUN\n");
  dir.write("Bending-Report.txt.new/kept", "");
  const Ran r = run({"click_item 1029", "menu 255", "button Envelope ALL", "button OK", "controls said.txt",
                     "button OK", "button View and print report", "controls said.txt", "button OK", "controls said.txt",
                     "button Exit",
                     "menu 16385", "button No"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string said = dir.read("said.txt");
  // The side file by its whole path, which opens from anywhere.
  EXPECT_NE(said.find("window \"Error writing report\"\ntext \"Bending-Report.txt: the file " +
                      (fs::weakly_canonical(dir.path()) / "Bending-Report.txt.new").string() + " left by an earlier save"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("window \"Report not written\"\ntext \"" + (dir.path() / "Bending-Report.txt").string() +
                      " was not written when this check was drawn"),
            std::string::npos)
      << said;
  EXPECT_FALSE(drew("A REPORT OF AN EARLIER RUN"));
  EXPECT_NE(said.find("window \"Select option for bending design\""), std::string::npos) << said;
}

}  // namespace
}  // namespace vk::test
