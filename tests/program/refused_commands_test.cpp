// A window command whose analysis is refused leaves the work file as it
// found it: the design checks and the results commands set the analysis
// type their envelopes take (and save the job, dated, with its critical
// locations as the model places them) before the analysis refuses a job
// that cannot be analysed.  After "Nothing was analysed" the work file is
// byte for byte what it was, the status bar shows the job's own analysis
// type again, and ending the program asks nothing.
#include <gtest/gtest.h>

#include <string>

#include "tests/program/script_steps.hpp"
#include "tests/program/windowed_program.hpp"

namespace vk::test {
namespace {

class RefusedCommands : public WindowedProgram {};

TEST_F(RefusedCommands, LeaveTheWorkFileAsTheyFoundIt) {
  std::string work = dir.read("veskaro.dat");
  const std::string from = "\"  Veskaro height (base-u/s) m\", 1.5", to = "\"  Veskaro height (base-u/s) m\", 0.0";
  const std::size_t at = work.find(from);
  ASSERT_NE(at, std::string::npos);
  work.replace(at, from.size(), to);
  ASSERT_NE(work.find(" Analysis flag for AS1597 (0=Ultimate, 1=Service)\n 0\n"), std::string::npos);
  struct Case {
    const char* what;
    Script steps;  // from the command to the main window again
  };
  const Case cases[] = {
      {"Design > Check crack widths (serviceability)", {"menu 258", "key return"}},
      {"Design > Check reo. stress (serviceability)", {"menu 259", "key return"}},
      {"Design > Check bending", {"menu 255", "key return"}},
      {"Design > Check shear (its options accepted)", {"menu 256", "key return", "key return"}},
      {"Graphs > Serviceability envelope", {"menu 38", "key return"}},
      // Checks that analysed nothing do not pass: the verdict says so
      // before the reports panel.
      {"Design > Print design reports",
       {"menu 267", "key return", "controls verdict.txt", "button OK", "button Cancel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.write("veskaro.dat", work);
    // The last job reloaded (its critical location outside the leg of
    // height 0 is said and not applied), the command, File > Exit.
    Script script{"click_item 1029", "key return"};
    script = script + c.steps + Script{"controls boxes.txt", "menu 16385"};
    std::filesystem::remove(dir.path() / "boxes.txt");
    const Ran r = run(script);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(calls.find("Nothing was analysed"), std::string::npos);
    EXPECT_TRUE(dir.read("veskaro.dat") == work) << "the work file was changed";
    // Back on the main window, not asked to save changes.
    EXPECT_EQ(dir.read("boxes.txt").find("Save changes"), std::string::npos);
    // The status bar's last analysis type is the job's.
    const std::size_t service = calls.rfind("\"Service\""), ultimate = calls.rfind("\"Ultimate\"");
    ASSERT_NE(ultimate, std::string::npos);
    EXPECT_TRUE(service == std::string::npos || service < ultimate);
    if (std::string(c.what) == "Design > Print design reports") {
      EXPECT_EQ(dir.read("verdict.txt").rfind("window \"Design checks: not shown to pass\"\ntext \"No section fails "
                                              "in the checks that reported, but 7 checks did not report their "
                                              "sections (bending, shear, crack width, reinforcement stress, "
                                              "fatigue (steel/concrete stress), fatigue (concrete shear), crack "
                                              "control): the design is not shown to pass.\"",
                                              0),
                0u)
          << dir.read("verdict.txt");
    }
  }
}

}  // namespace
}  // namespace vk::test
