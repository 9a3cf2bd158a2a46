// veskaro-road DIR --design on both default jobs, run as a process: the
// seven report files, one block per design section, design moments that
// are not all zero.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process.hpp"
#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

using vk::test::Ran;
using vk::test::slurp;

Ran road(const std::vector<std::string>& args) {
  std::vector<std::string> argv{VK_ROAD_BIN};
  argv.insert(argv.end(), args.begin(), args.end());
  return vk::test::run_process(argv);
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

const char* const kFiles[] = {"Bending-Report.txt",     "Shear-Report.txt",         "Crack-Width-Report.txt",
                              "Reo-Stress-Report.txt",  "Fatigue-Report.txt",       "Fatigue-Report-Shear.txt",
                              "Crack-Control-Report.txt"};

// The moments of the " ... Moment = x" records of a report.
std::vector<double> moments(const std::string& report) {
  std::vector<double> out;
  std::istringstream in(report);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t p = line.find("Moment = ");
    if (p == std::string::npos) continue;
    out.push_back(std::stod(line.substr(p + 9)));
  }
  return out;
}

class DesignAllTool : public ::testing::TestWithParam<const char*> {};

TEST_P(DesignAllTool, SevenReportsWithEveryDesignSection) {
  vk::test::TempDir tmp;
  const fs::path dir = tmp.path() / "job";
  ASSERT_EQ(road({"--setup", dir.string(), GetParam()}).status, 0);
  const Ran r = road({dir.string(), "--design"});
  // Every check reports; both default jobs have sections that fail one.
  EXPECT_EQ(r.status, 3) << r.out << r.err;
  EXPECT_EQ(count(r.out, "its sections reported"), 7) << r.out;
  // The default jobs have nine design sections.
  for (const char* file : kFiles) {
    SCOPED_TRACE(file);
    const std::string text = slurp(dir / file);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(count(text, "\n Section "), 9);
    EXPECT_NE(r.out.find(file), std::string::npos);
  }
  for (const char* file : {"Fatigue-Report.txt", "Crack-Control-Report.txt"}) {
    const std::vector<double> m = moments(slurp(dir / file));
    EXPECT_EQ(m.size(), 18u);
    int non_zero = 0;
    for (double v : m) non_zero += v != 0.0;
    EXPECT_GT(non_zero, 4) << file;
  }
  EXPECT_EQ(slurp(dir / "Fatigue-Report.txt").rfind(" Fatigue report - steel/concrete stress\n\n", 0), 0u);
}

// Every section the model makes for a default job carries its bars, the
// critical shear sections included: no face is reported without bars.
TEST_P(DesignAllTool, EverySectionOfADefaultJobHasBars) {
  vk::test::TempDir tmp;
  const fs::path dir = tmp.path() / "job";
  ASSERT_EQ(road({"--setup", dir.string(), GetParam()}).status, 0);
  const Ran r = road({dir.string(), "--design"});
  ASSERT_EQ(r.status, 3) << r.out << r.err;
  EXPECT_EQ(r.out.find("no bars"), std::string::npos) << r.out;
  const std::string bending = slurp(dir / "Bending-Report.txt");
  EXPECT_EQ(count(bending, "Number of bars = 8\n"), 18);  // both faces of nine sections
  EXPECT_EQ(count(bending, "Number of bars = 0\n"), 0);
  EXPECT_EQ(count(bending, "Capacity       = 0\n"), 0);
}

// A job without design sections (none stored, the critical locations typed
// as 0 and kept so): every check says so, the reports hold their header
// only, and the command fails.
TEST_P(DesignAllTool, NoDesignSectionsFails) {
  vk::test::TempDir tmp;
  const fs::path dir = tmp.path() / "job";
  ASSERT_EQ(road({"--setup", dir.string(), GetParam()}).status, 0);
  std::vector<std::string> lines;
  {
    std::istringstream in(slurp(dir / "veskaro.dat"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  const auto at = [&](const std::string& label) {
    const auto it = std::find(lines.begin(), lines.end(), label);
    EXPECT_NE(it, lines.end()) << label;
    return it - lines.begin();
  };
  const auto sections = at(" Number 0f Design Sections");
  const int n = std::stoi(lines[sections + 1]);
  lines[sections + 1] = " 0";
  lines.erase(lines.begin() + sections + 2, lines.begin() + sections + 2 + n);
  lines[at(" Critical locations") + 1] = " 0.0 0.0 0.0 0.0";
  lines[at(" Critical locations") + 2] = " 0.0 0.0";
  lines[at(" Suppress auto-calc of critical locations") + 1] = " 1";
  {
    std::ofstream out(dir / "veskaro.dat", std::ios::binary);
    for (const std::string& line : lines) out << line << "\n";
  }
  const Ran r = road({dir.string(), "--design"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(count(r.out, "no design sections"), 7) << r.out;
  EXPECT_EQ(count(r.out + r.err, "No sections for design specified"), 7) << r.out << r.err;
  for (const char* file : kFiles) {
    SCOPED_TRACE(file);
    const std::string text = slurp(dir / file);
    EXPECT_NE(text.find("Design Type : "), std::string::npos);
    EXPECT_EQ(count(text, "Section "), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(DefaultJobs, DesignAllTool, ::testing::Values("highway", "railway"));

}  // namespace
