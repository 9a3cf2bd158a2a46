// The files of the stored envelopes: the defaults files (open, save, the
// shipped sets), and the analysis type that the envelopes are formed under.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "job/workfile.hpp"
#include "records/job.hpp"
#include "results/envelope_defaults.hpp"
#include "results/envelope_editor.hpp"
#include "results/envelopes.hpp"
#include "shell/analysis_type.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct DefaultJob {
  const char* job;
  const char* envelopes;
};
const DefaultJob kJobs[] = {{"Default_Design_Data_Highway.def", "envelopes_highway.def"},
                            {"Default_Design_Data_Railway.def", "envelopes_railway.def"}};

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

struct Slots {
  Array1<Ftext<80>, 100> name;
  Array2<int, 30, 100> flag;
  Array2<float, 30, 100> factor;
  static Slots now() { return {zelkgenstr.envelope_name, vesint.envelope_case_flag, vesint.envelope_case_factor}; }
  friend bool operator==(const Slots&, const Slots&) = default;
};

void spare_all() {
  for (int e = 1; e <= 100; ++e) {
    zelkgenstr.envelope_name(e) = "Spare";
    for (int k = 1; k <= 30; ++k) {
      vesint.envelope_case_flag(k, e) = 0;
      vesint.envelope_case_factor(k, e) = 0.0f;
    }
  }
}

// The shipped defaults files are the default jobs' envelopes as a save
// writes them, so a new job and "Open default set" give the same envelopes.
// When they differ the file written now is left beside the test for review.
TEST_F(EnvelopeFiles, ShippedDefaultsAreTheDefaultJobsSaved) {
  for (const auto& j : kJobs) {
    SCOPED_TRACE(j.job);
    read_job(j.job);
    std::ostringstream out;
    write_envelope_defaults(out);
    const std::string shipped = slurp(fs::path(VK_SOURCE_DIR) / "data" / j.envelopes);
    if (out.str() != shipped) {
      std::ofstream(fs::temp_directory_path() / j.envelopes, std::ios::binary) << out.str();
      ADD_FAILURE() << "data/" << j.envelopes << " differs; see " << (fs::temp_directory_path() / j.envelopes);
    }
    // Mode 6 writes the same bytes (the file exists: Yes to overwrite).
    ui.yes(true);
    ASSERT_TRUE(enveldefault(6));
    EXPECT_EQ(dir.read(j.envelopes), out.str());
    // A job of spare envelopes opening the default set gets the job's own.
    const Slots job = Slots::now();
    spare_all();
    ui.yes(true);
    ASSERT_TRUE(enveldefault(5));
    EXPECT_TRUE(Slots::now() == job);
    EXPECT_TRUE(ui.errors().empty());
  }
}

TEST_F(EnvelopeFiles, SaveAndReopenAHundredSlots) {
  read_job("Default_Design_Data_Highway.def");
  fs::remove(dir.path() / "envelopes_highway.def");
  for (int e = 1; e <= 100; ++e) {
    zelkgenstr.envelope_name(e) = "Envelope number " + std::to_string(e);
    for (int k = 1; k <= 30; ++k) {
      vesint.envelope_case_flag(k, e) = (e + k) % 10;
      vesint.envelope_case_factor(k, e) = static_cast<float>(e * 7 + k) / 8.0f;
    }
  }
  zelkgenstr.envelope_name(40) = "Spare";  // saved with its values ...
  ASSERT_TRUE(enveldefault(6));           // a missing file is created without a question
  EXPECT_TRUE(ui.messages.empty());
  Slots saved = Slots::now();
  // ... and read back with all of them 0.
  for (int k = 1; k <= 30; ++k) {
    saved.flag(k, 40) = 0;
    saved.factor(k, 40) = 0.0f;
  }
  spare_all();
  ui.yes(true);
  ASSERT_TRUE(enveldefault(5));
  EXPECT_TRUE(Slots::now() == saved);

  // No to "Overwrite current settings" leaves the slots; No to "Overwrite
  // current defaults" leaves the file.
  const std::string file = dir.read("envelopes_highway.def");
  spare_all();
  const Slots spare = Slots::now();
  ui.yes(false);
  EXPECT_FALSE(enveldefault(5));
  EXPECT_TRUE(Slots::now() == spare);
  ui.yes(false);
  EXPECT_FALSE(enveldefault(6));
  EXPECT_EQ(dir.read("envelopes_highway.def"), file);
  EXPECT_EQ(ui.messages.back().caption, "Save as default envelope definitions");
  EXPECT_EQ(ui.messages.back().text, "Overwrite current defaults");
}

TEST_F(EnvelopeFiles, MissingOrShortDefaultsFile) {
  read_job("Default_Design_Data_Railway.def");
  fs::remove(dir.path() / "envelopes_railway.def");
  const Slots before = Slots::now();
  EXPECT_FALSE(enveldefault(5));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "Opening default envelope definition file");
  EXPECT_EQ(ui.messages[0].text, "ERROR - definitions file not yet created");
  // A file that ends early: a message naming file and line, slots unchanged.
  std::ostringstream out;
  write_envelope_defaults(out);
  const std::string whole = out.str();
  dir.write("envelopes_railway.def", whole.substr(0, whole.size() / 2));
  spare_all();
  const Slots spare = Slots::now();
  ui.yes(true);
  EXPECT_FALSE(enveldefault(5));
  EXPECT_TRUE(Slots::now() == spare);
  ASSERT_EQ(ui.errors().size(), 2u);
  EXPECT_NE(ui.errors()[1].find("envelopes_railway.def, line "), std::string::npos) << ui.errors()[1];
  // A line of flags holding one flag more than its record takes: refused
  // naming the envelope, never read into the next record.
  std::string more = whole;
  std::size_t flags = 0;
  for (int k = 0; k < 5; ++k) flags = more.find('\n', flags) + 1;  // past line 5, envelope 1's last line of flags
  more.insert(flags - 1, " 1");
  dir.write("envelopes_railway.def", more);
  ui.yes(true);
  EXPECT_FALSE(enveldefault(5));
  EXPECT_TRUE(Slots::now() == spare);
  ASSERT_EQ(ui.errors().size(), 3u);
  EXPECT_NE(ui.errors()[2].find("envelopes_railway.def, line 5 (envelope 1): the line holds more values than the 30 "
                                "values this field takes (\"1\" is left over)"),
            std::string::npos)
      << ui.errors()[2];
  (void)before;
}

TEST_F(EnvelopeFiles, StoringAnEnvelopeRewritesTheWorkFileOnlyWhenAsked) {
  read_job("Default_Design_Data_Highway.def");
  EnvelopeFlags f;
  EnvelopeFactors u;
  Ftext<80> name;
  ASSERT_TRUE(exportenv(0, f, u, name, 75));
  EXPECT_EQ(name.rtrim(), "SLS DL+FILL+HEP+HLP+HLP surcharge");
  f(24) = 1;
  u(24) = 1.4f;
  name = "Edited";
  const std::string before = dir.read("veskaro.dat");
  ASSERT_TRUE(exportenv(2, f, u, name, 75));
  EXPECT_EQ(dir.read("veskaro.dat"), before);
  ASSERT_TRUE(exportenv(1, f, u, name, 75));
  zelkgenstr.envelope_name(75) = "Lost";
  ASSERT_TRUE(baslod(0, 0));
  EXPECT_EQ(zelkgenstr.envelope_name(75).rtrim(), "Edited");
  EXPECT_EQ(vesint.envelope_case_flag(24, 75), 1);
  EXPECT_FLOAT_EQ(vesint.envelope_case_factor(24, 75), 1.4f);
}

// A load factor is kept in a field of three decimals.  Whichever way a
// factor with more decimals enters the job (typed in the editor, opened
// from the defaults file, read from a work file edited by hand), the job
// keeps it as that field gives it back, so the envelopes formed before a
// save are those the job gives once saved and opened again.
TEST_F(EnvelopeFiles, AFactorIsKeptAsItsFieldHoldsItWhereverItEnters) {
  // Typed, and kept: rounded to three decimals by hand.
  struct Factor {
    const char* typed;
    float kept;
  } factors[] = {{"1.2345", 1.235f}, {"0.33333", 0.333f}, {"12.3456", 12.346f}, {"2.0004", 2.0f},
                 {"1.5", 1.5f},      {"0.0004", 0.0f}};
  const auto expect_kept = [&](int e) {
    for (int k = 1; k <= 6; ++k)
      EXPECT_EQ(vesint.envelope_case_factor(k, e), factors[k - 1].kept) << "factor " << factors[k - 1].typed;
  };
  // Saved and read back, the job is the one in memory.
  const auto expect_same_after_reading = [&] {
    const Slots now = Slots::now();
    ASSERT_TRUE(baslodsave());
    spare_all();
    ASSERT_TRUE(baslod(0, 0));
    EXPECT_TRUE(Slots::now() == now);
  };
  read_job("Default_Design_Data_Highway.def");
  {
    SCOPED_TRACE("typed in the editor");
    std::map<int, std::string> values{{kEditorDescription, "Odd factors"}};
    for (int k = 1; k <= 6; ++k) {
      values[2 * k - 1] = "1";
      values[2 * k] = factors[k - 1].typed;
    }
    ui.panel(kEditorOK, values);
    editenvelope(12);
    expect_kept(12);
    expect_same_after_reading();
  }
  // A line of 13 factors with the first six replaced.
  const auto six_typed = [&] {
    std::string line;
    for (int k = 1; k <= 13; ++k) line += std::string(" ") + (k <= 6 ? factors[k - 1].typed : "0.0");
    return line;
  };
  {
    SCOPED_TRACE("opened from the defaults file");
    std::ostringstream out;
    write_envelope_defaults(out);
    std::string text = out.str();
    // Envelope 1's first line of factors is the file's sixth line.
    std::size_t at = 0;
    for (int k = 0; k < 5; ++k) at = text.find('\n', at) + 1;
    text.replace(at, text.find('\n', at) - at, six_typed());
    dir.write("envelopes_highway.def", text);
    ui.yes(true);
    ASSERT_TRUE(enveldefault(5));
    expect_kept(1);
    expect_same_after_reading();
  }
  {
    SCOPED_TRACE("read from a work file edited by hand");
    std::string text = dir.read("veskaro.dat");
    std::size_t at = text.find(" Stored envelopes (x100)\n");
    ASSERT_NE(at, std::string::npos);
    // Past the label, envelope 1's name and its three lines of flags.
    for (int k = 0; k < 5; ++k) at = text.find('\n', at) + 1;
    text.replace(at, text.find('\n', at) - at, six_typed());
    dir.write("veskaro.dat", text);
    spare_all();
    ASSERT_TRUE(baslod(0, 0));
    expect_kept(1);
    expect_same_after_reading();
  }
  EXPECT_TRUE(ui.errors().empty());
}

TEST_F(EnvelopeFiles, AnalysisTypeIsShownAndKeptInTheWorkFile) {
  read_job("Default_Design_Data_Highway.def");
  ASSERT_TRUE(setanalysisflag(1));
  EXPECT_EQ(ui.status_fields[5], "Service ");
  EXPECT_EQ(getanflag(), "Service ");
  vesint.serviceability = 0;
  ASSERT_TRUE(baslod(0, 0));
  EXPECT_EQ(vesint.serviceability, 1);
  ASSERT_TRUE(setanalysisflag(0));
  EXPECT_EQ(ui.status_fields[5], "Ultimate");
  ASSERT_TRUE(baslod(0, 0));
  EXPECT_EQ(vesint.serviceability, 0);
}

}  // namespace
}  // namespace vk
