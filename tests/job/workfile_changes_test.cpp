// What a command changed in the work file, as the headless road prints it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "job/workfile_changes.hpp"

namespace vk {
namespace {

// A few lines in the file's own forms: label-and-value lines, a label line
// with value lines below it, a label line with a value line.
const std::string kBefore =
    "\"TEMPORARY FILE for AUSTROADS SOLUTION\",2.50\n"
    "A suitable project title\n"
    " \"GENERAL DATA\"\n"
    " \"  Type of unit (1=CROWN 2=U 3=BOX 4=LINCR)\", 1\n"
    " \"  Total number of sections   \", 23\n"
    " Number 0f Design Sections\n"
    " 2\n"
    " 1 8 12.0 8 12.0\n"
    " 12 8 12.0 8 12.0\n"
    " Analysis flag for AS1597 (0=Ultimate, 1=Service)\n"
    " 0\n";

std::string with(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

TEST(WorkFileChanges, EachChangeByItsLineAndRecord) {
  struct Case {
    const char* what;
    std::string after;
    std::vector<std::string> said;
  } cases[] = {
      {"nothing", kBefore, {}},
      {"a value line below its label",
       with(kBefore, " (0=Ultimate, 1=Service)\n 0\n", " (0=Ultimate, 1=Service)\n 1\n"),
       {"line 11 (Analysis flag for AS1597 (0=Ultimate, 1=Service)): 0 -> 1"}},
      {"a label-and-value line", with(kBefore, "\", 23\n", "\", 34\n"), {"line 5 (Total number of sections): 23 -> 34"}},
      {"a section added in node order",
       with(with(kBefore, " 2\n 1 8", " 3\n 1 8"), " 1 8 12.0 8 12.0\n", " 1 8 12.0 8 12.0\n 3 0 0.0 0 0.0\n"),
       {"line 7 (Number 0f Design Sections): 2 -> 3", "line 9 added (Number 0f Design Sections): 3 0 0.0 0 0.0"}},
      {"a section removed", with(kBefore, " 12 8 12.0 8 12.0\n", ""),
       {"line 9 removed (Number 0f Design Sections): 12 8 12.0 8 12.0"}},
      {"a text line without a label", with(kBefore, "project title", "culvert"),
       {"line 2: A suitable project title -> A suitable culvert"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(work_file_changes(kBefore, c.after), c.said);
  }
}

}  // namespace
}  // namespace vk
