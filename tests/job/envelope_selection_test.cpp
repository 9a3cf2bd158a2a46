#include <gtest/gtest.h>

#include <string>

#include "records/job.hpp"
#include "results/envelope_defaults.hpp"
#include "results/envelope_preselect.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

std::string preselect(int sets, const std::string& lists) {
  return "A title the reader skips\n " + std::to_string(sets) + "\n" + lists;
}

TEST(EnvelopeSelections, ListsOfCommaTerminatedFields) {
  int flags[30];
  EXPECT_TRUE(getgetcombs("1,3, text after the last comma", flags, 30));
  EXPECT_EQ(flags[0], 1);
  EXPECT_EQ(flags[1], 0);
  EXPECT_EQ(flags[2], 1);
  EXPECT_TRUE(getgetcombs(" 30 , 2,,", flags, 30));  // blanks around a number; an empty field is 0
  EXPECT_EQ(flags[29], 1);
  EXPECT_EQ(flags[1], 1);
  EXPECT_EQ(flags[0], 0);
  EXPECT_FALSE(getgetcombs("31,", flags, 30));
  EXPECT_FALSE(getgetcombs("1,x,", flags, 30));
  Array1<int, 70> list;
  EXPECT_TRUE(getcombs("5,1,12,", list));
  EXPECT_EQ(list(1), 5);
  EXPECT_EQ(list(3), 12);
  EXPECT_EQ(list(4), 0);
}

TEST(EnvelopeSelections, PresetFromTheFilesOfTheProjectType) {
  test::TempDir dir;
  test::ScriptedUi ui;
  dir.write_system_file();
  dir.write("kind4/envelope_preselect_ultimate_railway.def", preselect(1, "Rail\n2,70,\n"));
  dir.write("kind4/envelope_preselect_service_railway.def",
            preselect(6, "A\n1,\nB\n1,3,\nC\n4,\nD\n5,\nE\n30,\nF\n9,\n"));
  vesint.rail_flag = 2;
  zeroions();
  vesint.envelope_set.fatigue(1) = 1;
  zeroions();
  EXPECT_EQ(vesint.envelope_set, EnvelopeSets{});
  EXPECT_TRUE(presetions());
  EXPECT_TRUE(ui.messages.empty());
  const EnvelopeSets& s = vesint.envelope_set;
  EXPECT_EQ(s.bending_shear(2), 1);
  EXPECT_EQ(s.bending_shear(70), 1);
  EXPECT_EQ(s.recent_ultimate, s.bending_shear);
  EXPECT_EQ(s.recent_service(1), 1);
  EXPECT_EQ(s.crack_width(1), 1);  // envelopes 71 and 73
  EXPECT_EQ(s.crack_width(2), 0);
  EXPECT_EQ(s.crack_width(3), 1);
  EXPECT_EQ(s.reinforcement_stress(4), 1);
  EXPECT_EQ(s.fatigue(5), 1);
  EXPECT_EQ(s.crack_control(30), 1);
  EXPECT_EQ(s.crack_control(9), 0);  // set 6 fills nothing
}

TEST(EnvelopeSelections, MissingOrDamagedFileIsReportedAndLeavesItsSelectionsEmpty) {
  test::TempDir dir;
  test::ScriptedUi ui;
  dir.write_system_file();
  dir.write("kind4/envelope_preselect_ultimate_highway.def", preselect(1, "U\n1,71,\n"));  // 71 is not ultimate
  vesint.rail_flag = 0;
  vesint.envelope_set.bending_shear(1) = 1;
  vesint.envelope_set.crack_width(1) = 1;
  EXPECT_FALSE(presetions());
  EXPECT_EQ(vesint.envelope_set, EnvelopeSets{});
  ASSERT_EQ(ui.errors().size(), 2u);
  EXPECT_NE(ui.errors()[0].find("line 4"), std::string::npos) << ui.errors()[0];
  EXPECT_NE(ui.errors()[1].find("envelope_preselect_service_highway.def"), std::string::npos) << ui.errors()[1];
}

TEST(EnvelopeDefaults, SilentModeLoadsTheFileWhenItExists) {
  test::TempDir dir;
  test::ScriptedUi ui;
  dir.write_system_file();
  vesint.rail_flag = 1;
  zelkgenstr.envelope_name(5) = "kept";
  enveldefault(7);  // no file: nothing happens, without a message
  EXPECT_EQ(zelkgenstr.envelope_name(5), "kept");
  EXPECT_TRUE(ui.messages.empty());

  std::string file = " Stored envelopes (x100)\n";
  for (int e = 1; e <= 100; ++e) {
    file += (e == 2 ? std::string("Spare") : "Default " + std::to_string(e)) + "\n";
    // Any spacing and any split over lines is accepted.
    file += " 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n";
    file += " 30*1.25\n";
  }
  dir.write("kind4/envelopes_railway.def", file);
  enveldefault(7);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(zelkgenstr.envelope_name(5), "Default 5");
  EXPECT_EQ(vesint.envelope_case_flag(30, 100), 1);
  EXPECT_EQ(vesint.envelope_case_factor(30, 100), 1.25f);
  EXPECT_EQ(zelkgenstr.envelope_name(2), "Spare");  // a free slot is cleared
  EXPECT_EQ(vesint.envelope_case_flag(1, 2), 0);
  EXPECT_EQ(vesint.envelope_case_factor(1, 2), 0.0f);

  // A factor its field cannot hold: reported, nothing taken.
  dir.write("kind4/envelopes_railway.def", file.replace(file.find("30*1.25"), 7, "30*1000"));
  zelkgenstr.envelope_name(5) = "kept";
  enveldefault(7);
  EXPECT_EQ(zelkgenstr.envelope_name(5), "kept");
  EXPECT_EQ(ui.errors().size(), 1u);

  // A flag of two digits on the second of its envelope's lines is refused
  // on that line (3), not on the record's last; an empty value (",,")
  // is refused, never read as the 0 the slot held.
  std::string flags = file;
  flags.replace(flags.find("30*1000"), 7, "30*1.25");
  std::string two_digits = flags;
  two_digits.replace(two_digits.find(" 1 1\n", two_digits.find(" 1 1\n") + 4), 4, " 1 12");
  dir.write("kind4/envelopes_railway.def", two_digits);
  enveldefault(7);
  ASSERT_EQ(ui.errors().size(), 2u);
  EXPECT_NE(ui.errors()[1].find(", line 4 (envelope 1): envelope 1 has a flag that is not a single digit"),
            std::string::npos)
      << ui.errors()[1];
  std::string empty = flags;
  empty.replace(empty.find(" 1 1 1"), 6, " 1,,1");
  dir.write("kind4/envelopes_railway.def", empty);
  enveldefault(7);
  ASSERT_EQ(ui.errors().size(), 3u);
  EXPECT_NE(ui.errors()[2].find(", line 3 (envelope 1): value 2 of its 30 is empty"), std::string::npos)
      << ui.errors()[2];
  EXPECT_EQ(zelkgenstr.envelope_name(5), "kept");
}

}  // namespace
}  // namespace vk
