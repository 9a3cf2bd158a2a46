// The envelope descriptions file: printed (mode 1) and saved as a copy
// under a chosen name (mode 2).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "design/report/envelope_descriptions.hpp"
#include "job/workfile.hpp"
#include "records/job.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

namespace fs = std::filesystem;

// A directory laid out with the installation data and a default job read.
class EnvelopeFiles : public ::testing::Test {
 protected:
  void read_job(const char* file) {
    dir.install_data();
    dir.write("veskaro.dat", dir.read(file));
    ASSERT_TRUE(baslod(0, 0));
  }
  bool exists(const std::string& rel) const { return fs::exists(dir.path() / rel); }
  test::TempDir dir;
  test::ScriptedUi ui;
};

TEST_F(EnvelopeFiles, DescriptionsFile) {
  read_job("Default_Design_Data_Highway.def");
  zelkgenstr.envelope_name(2) = "Spare";
  zelkgenstr.envelope_name(3) = "Spare envelope kept for later";
  vesint.envelope_set.crack_control.fill(0);
  ui.printer(true);
  ASSERT_TRUE(envdescout(1));
  const std::string printed = dir.read("envelope-descriptions.txt");
  // Printed under its own page title, every line of the file on the page.
  ASSERT_GE(ui.printing.size(), 2u);
  EXPECT_EQ(ui.printing.front().op, "startprinting");
  EXPECT_EQ(ui.printing[1].text.substr(0, 25), "ENVELOPE DESCRIPTION DATA");
  EXPECT_EQ(ui.printing.back().op, "endprinting");
  bool end_printed = false;
  for (const PrintRecord& c : ui.printing) end_printed = end_printed || c.text.find("END OF DATA") != std::string::npos;
  EXPECT_TRUE(end_printed);
  ui.printing.clear();
  EXPECT_EQ(printed.substr(0, 12), "\n Project : ");
  EXPECT_EQ(printed.find("ENVELOPE DESCRIPTIONS DATA"), std::string::npos);
  // The envelopes named Spare (or beginning with it) are left out of the
  // stored lists, though envelope 2 stays selected.
  const std::size_t ult = printed.find(" Basic ultimate load combinations\n\n");
  const std::size_t serv = printed.find("\n\n Basic serviceability load combinations");
  ASSERT_NE(ult, std::string::npos);
  ASSERT_NE(serv, std::string::npos);
  const std::string stored = printed.substr(ult, serv - ult);
  EXPECT_NE(stored.find(" ULS 1.2DL+1.25FILL+1.5HEP+1.8(M1600+LLS)"), std::string::npos);
  EXPECT_EQ(stored.find("Spare"), std::string::npos);
  const std::string first = "ULS 1.2DL+1.25FILL+1.5HEP+1.8(M1600+LLS)";
  EXPECT_NE(printed.find(" Combinations used for bending&shear design\n\n " + first + std::string(80 - first.size(), ' ') +
                         "\n Spare" + std::string(75, ' ') + "\n"),
            std::string::npos);
  // An empty selection: the heading and no entries.
  EXPECT_NE(printed.find(" Combinations used for crack control design\n\n\n Combinations used in most recent"),
            std::string::npos);
  EXPECT_NE(printed.find("\n\n END OF DATA ****************************************\n"), std::string::npos);

  // The saved copy: its title and labels padded to 18 columns; the save
  // dialog proposes the first name and then the name chosen last.
  ui.file("first-copy.txt");
  ASSERT_TRUE(envdescout(2));
  const std::string saved = dir.read("envelope-descriptions.txt");
  EXPECT_EQ(saved.substr(0, 59), "\n ENVELOPE DESCRIPTIONS DATA\n\n         Project : " +
                                     zelkgenstr.project_title().str().substr(0, 10));
  EXPECT_NE(saved.find("\n Design Standard : AS1597.2 \n     Design Type : SINGLE  \n"), std::string::npos);
  EXPECT_EQ(dir.read("first-copy.txt"), saved);
  ASSERT_EQ(ui.file_dialogs.size(), 1u);
  EXPECT_EQ(ui.file_dialogs[0].name.substr(0, 25), "envelope-descriptions.txt");
  EXPECT_EQ(ui.file_dialogs[0].pattern, "*.txt");
  ui.cancel_file();
  fs::remove(dir.path() / "first-copy.txt");
  ASSERT_TRUE(envdescout(2));
  ASSERT_EQ(ui.file_dialogs.size(), 2u);
  EXPECT_EQ(std::string(Ftext<255>(ui.file_dialogs[1].name).rtrim()), "first-copy.txt");
  // Cancelled: only the working file is written.
  EXPECT_FALSE(exists("first-copy.txt"));
  EXPECT_TRUE(exists("envelope-descriptions.txt"));
  // Saving a copy prints nothing; printing with the dialog cancelled prints
  // nothing and still leaves the file.
  EXPECT_TRUE(ui.printing.empty());
  ui.printer(false);
  ASSERT_TRUE(envdescout(1));
  EXPECT_TRUE(ui.printing.empty());
  EXPECT_TRUE(exists("envelope-descriptions.txt"));
  EXPECT_TRUE(ui.script_done());
}

}  // namespace
}  // namespace vk
