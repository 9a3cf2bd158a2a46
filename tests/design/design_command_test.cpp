// The silent Design command on the default highway job, through the road
// and the engine: each check draws its sheet and writes its report with one
// block per design section.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "base/replace_file.hpp"
#include "design/design_command.hpp"
#include "design/sections.hpp"
#include "design/sheets.hpp"
#include "job/files.hpp"
#include "job/workfile.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "shell/services.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace vk {
namespace {

class DesignCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.install_data();
    file_kinds().reset();
    for (int kind = 1; kind <= 5; ++kind) fs::create_directories(kind_path(".", kind));
    ASSERT_TRUE(copyfile(kind_path("Default_Design_Data_Highway.def", kind_work), kind_path("veskaro.dat", kind_work)));
    ASSERT_TRUE(baslod(0, 0));
  }
  std::string report(const char* name) const {
    std::string text;
    read_whole_file(kind_path(name, kind_work), text);
    return text;
  }
  test::TempDir dir_;
};

int blocks(const std::string& text) {
  int n = 0;
  for (std::size_t at = text.find("\n Section "); at != std::string::npos; at = text.find("\n Section ", at + 1)) ++n;
  return n;
}

TEST_F(DesignCommand, EachCheckDrawsItsSheetAndReport) {
  struct C {
    int check;
    const char* file;
    int serviceability;
  };
  for (const C c : {C{design_bending, bending_report_name, 0}, C{design_shear, shear_report_name, 0},
                    C{design_crack_width, crack_width_report_name, 1},
                    C{design_reo_stress, reo_stress_report_name, 1}}) {
    SCOPED_TRACE(c.file);
    test::ScriptedUi ui;
    const DesignOutcome out = design(c.check, 1);
    for (const auto& e : ui.errors()) ADD_FAILURE() << e;
    ASSERT_TRUE(out.drawn);
    // The job's sections and the critical sections the model build adds.
    int sections = 0;
    for (int i = 1; i <= qvdatas.result_node_count; ++i) sections += is_design_section(i);
    EXPECT_GT(sections, 3);
    EXPECT_EQ(out.sections, std::min(sections, 20));
    EXPECT_EQ(vesint.serviceability, c.serviceability);
    const std::string text = report(c.file);
    EXPECT_EQ(blocks(text), out.sections);
    // The envelope is formed: some design section carries a moment.
    float largest = 0;
    for (int i = 1; i <= qvdatas.result_node_count; ++i)
      if (is_design_section(i))
        largest = std::max({largest, std::fabs(qvdatas.case_moment()(1, i, 15)), std::fabs(qvdatas.case_moment()(2, i, 15))});
    EXPECT_GT(largest, 0.0f);
    EXPECT_EQ(text.find(" *\n"), std::string::npos);  // every value a number
    bool texts = false;
    for (const DrawCall& d : ui.drawing) texts = texts || d.op == "plottext";
    EXPECT_TRUE(texts);
  }
}

TEST_F(DesignCommand, NoDesignSectionsEndWithTheMessage) {
  for (int i = 1; i <= 200; ++i) vesint.design_section(i) = 0;
  // No critical locations either: the model build would add them.
  vesrel.suppress_critical = 1;
  for (int i = 1; i <= 6; ++i) vesrel.critical_location(i) = 0;
  ASSERT_TRUE(baslodsave());
  test::ScriptedUi ui;
  const DesignOutcome out = design(design_shear, 1);
  EXPECT_TRUE(out.drawn);
  EXPECT_EQ(out.sections, 0);
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().text, "No sections for design specified");
  EXPECT_EQ(blocks(report(shear_report_name)), 0);
}

TEST_F(DesignCommand, OnlyTheSilentRunIsBuilt) {
  test::ScriptedUi ui;
  EXPECT_FALSE(design(design_bending, 0).drawn);
  EXPECT_EQ(ui.errors().size(), 1u);
  EXPECT_FALSE(design(7, 1).drawn);
}

}  // namespace
}  // namespace vk
