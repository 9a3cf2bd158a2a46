// The dialog scale the start-up derives from the main window's width.
#include <gtest/gtest.h>

#include "program/ts_main.hpp"

namespace vk {
namespace {

TEST(DialogScale, ByTheMainWindowsWidth) {
  struct Case {
    int width;
    float factor, sample;
  };
  const Case cases[] = {{800, 108, 0.8f}, {1024, 87, 0.8f}, {1152, 80, 0.8f}, {1280, 67, 0.8f},
                        {1281, 134, 1.0f}, {1366, 134, 1.0f}, {0, 134, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const DialogScale s = dialog_scale_for(c.width);
    EXPECT_EQ(s.factor, c.factor);
    EXPECT_EQ(s.sample_scale, c.sample);
    EXPECT_EQ(s.scale, c.factor * 1.1792453e-05f);
    EXPECT_NEAR(s.scale, c.factor / 84800.0, 1e-9);
  }
  // A 200-unit dialog on a window 1024 pixels wide starts at 0.2948.
  EXPECT_NEAR(0.5 - 200 * dialog_scale_for(1024).scale, 0.2948, 1e-4);
}

}  // namespace
}  // namespace vk
