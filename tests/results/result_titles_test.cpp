// Graph titles and the refused selections of the Results command.
#include <gtest/gtest.h>

#include "records/job.hpp"
#include "results/result_titles.hpp"
#include "tests/support/scripted_ui.hpp"

namespace {

TEST(ResultTitles, EnvelopeTitlesCarryTheNumberInATwoCharacterField) {
  EXPECT_EQ(vk::result_title(1).rtrim(), "Dead Load");
  EXPECT_TRUE(vk::result_title(21).is_blank());
  vk::set_envelope_title(15, 7);
  // The view keeps the trailing blanks that rtrim drops, so all 30 characters are compared: 7 is
  // padded to " 7" and 12 fills both places, which keeps the closing bracket in the same column.
  EXPECT_EQ(vk::result_title(15).view(), "Ultimate envelope [ 7]        ");
  vk::set_envelope_title(16, 12);
  EXPECT_EQ(vk::result_title(16).view(), "Service  envelope [12]        ");
}

TEST(ResultTitles, CasesTheJobWasNotAnalysedForAreRefused) {
  vk::test::ScriptedUi ui;
  vk::vesint.design_standard = 2;
  // The zero thickness is what gets selection 8 refused; selection 14 depends on the standard
  // instead, passing under 2 and refused under 1.
  vk::vesrel.construction_layer_thickness() = 0.0f;
  EXPECT_FALSE(vk::results_selection_ok(6));
  EXPECT_TRUE(vk::results_selection_ok(14));
  EXPECT_FALSE(vk::results_selection_ok(8));
  EXPECT_TRUE(vk::results_selection_ok(4));
  vk::vesint.design_standard = 1;
  EXPECT_FALSE(vk::results_selection_ok(14));
  EXPECT_TRUE(vk::results_selection_ok(3));
  // Accepted selections report nothing, so the three errors are the refusals of 6, 8 and 14, in
  // call order.
  ASSERT_EQ(ui.errors().size(), 3u);
  EXPECT_EQ(ui.errors()[0], "Design standard not set to Australian Code");
  EXPECT_EQ(ui.errors()[1], "Model not analysed for construction loading");
  EXPECT_EQ(ui.errors()[2], "Design standard not set to AS1597");
  EXPECT_EQ(ui.messages[0].caption, "Invalid selection");
}

}  // namespace
