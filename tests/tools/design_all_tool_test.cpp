// veskaro-road DIR --design on both default jobs, run as a process: the
// seven report files, one block per design section, design moments that
// are not all zero.

#include <gtest/gtest.h>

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
  EXPECT_EQ(r.status, 0) << r.out << r.err;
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

INSTANTIATE_TEST_SUITE_P(DefaultJobs, DesignAllTool, ::testing::Values("highway", "railway"));

}  // namespace
