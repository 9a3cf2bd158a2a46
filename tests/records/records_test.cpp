// The result records: 1-based, bounds-checked case groups and unit slots,
// with group A reachable under its flat names.
#include <gtest/gtest.h>

#include "records/anal.hpp"
#include "records/qvdatas.hpp"
#include "records/veslop.hpp"

namespace {

TEST(ResultRecords, CaseGroupsAndUnitSlotsAreOneBasedAndBounded) {
  vk::qvdatas.case_moment()(2, 400, 30) = 1.0f;
  EXPECT_EQ(vk::qvdatas.cases.moment(2, 400, 30), 1.0f);
  vk::qvdatas.case_hdefl(30) = 2.0f;
  EXPECT_EQ(vk::qvdatas.cases.maxima(30, vk::max_hdefl), 2.0f);
  EXPECT_THROW(vk::qvdatas.case_axial()(1, 31), std::out_of_range);
  EXPECT_THROW(vk::anal.slot(27), std::out_of_range);
  EXPECT_NO_THROW(vk::anal.slot(26)(9, 400));
  EXPECT_EQ(vk::veslop_stores.fill_count, 0);
  EXPECT_EQ(vk::veslop.multifill_flag, 0);
}

}  // namespace
