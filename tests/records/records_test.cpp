// The result records: 1-based, bounds-checked case groups and unit slots,
// with group A reachable under its flat names.
#include <gtest/gtest.h>

#include "records/anal.hpp"
#include "records/job.hpp"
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

// The unit types are the numbers the work file stores ("Type of unit
// (1=CROWN 2=U 3=BOX 4=LINCR)"); the record keeps the number, read and set
// through the type.
TEST(JobRecords, TheUnitTypeIsTheNumberTheWorkFileStores) {
  struct Case {
    int stored;
    vk::UnitType type;
  };
  for (const Case c : {Case{1, vk::UnitType::crown}, Case{2, vk::UnitType::u}, Case{3, vk::UnitType::box},
                       Case{4, vk::UnitType::pin_jointed_box}}) {
    vk::Vesint v;
    v.unit_type = c.stored;
    EXPECT_EQ(v.unit(), c.type) << c.stored;
    v.unit_type = 0;
    v.set_unit(c.type);
    EXPECT_EQ(v.unit_type, c.stored);
  }
  // A number that names no type stays what it is.
  vk::Vesint v;
  v.unit_type = 7;
  EXPECT_EQ(vk::unit_type_code(v.unit()), 7);
  for (const vk::UnitType t : {vk::UnitType::crown, vk::UnitType::u, vk::UnitType::box, vk::UnitType::pin_jointed_box})
    EXPECT_NE(v.unit(), t);
}

}  // namespace
