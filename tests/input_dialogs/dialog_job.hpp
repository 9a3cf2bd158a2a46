// The job the input dialog tests start from: the highway default job (a
// crown unit) read from the work file of a fresh installation and saved
// once, so that a save that changes nothing gives the same bytes; the
// analysis up to date; a scripted port that fails the test when a dialog
// finds no answer left.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/text.hpp"
#include "model/setcam.hpp"
#include "records/qvdatas.hpp"
#include "job/workfile.hpp"
#include "records/job.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::test {

class DialogJob : public ::testing::Test {
 protected:
  DialogJob() {
    dir.install_data();
    dir.write("veskaro.dat", dir.read("Default_Design_Data_Highway.def"));
    EXPECT_TRUE(baslod(0, 0));
    EXPECT_TRUE(baslodsave());
    saved = work();
    vesint.must_analyse = 0;
  }
  std::string work() const { return dir.read("veskaro.dat"); }
  // The job in memory written again: the bytes the work file would get.
  std::string as_saved() {
    EXPECT_TRUE(baslodsave());
    return work();
  }
  // The job read back from the work file.
  void reread() { ASSERT_TRUE(baslod(0, 0)); }
  bool marked() const { return vesint.must_analyse == 1; }
  // The caption of message box k, as the box shows it (the row's
  // 45-character prompt without its trailing blanks).
  std::string caption(std::size_t k) const { return std::string(rtrim(ui.messages.at(k).caption)); }

  // Message box k says that the design sections were placed afresh, and
  // they were: only nodes of the model, the ones the box names, each with
  // the starting bars (9 mm, int(6.6666665 x length) + 1 on both faces),
  // no bars left on any other node, and the node of the top slab nearest
  // its middle (from the model's coordinates) among them.
  void expect_sections_afresh(std::size_t k) {
    ASSERT_GT(ui.messages.size(), k);
    EXPECT_EQ(caption(k), "Design sections placed afresh");
    const int n = vesint.total_nodes;
    const int bars = static_cast<int>(6.6666665f * vesrel.unit_length) + 1;
    std::string listed;
    for (int node = 1; node <= 200; ++node) {
      const bool on = vesint.design_section(node) == 1;
      if (on) listed += (listed.empty() ? "" : ", ") + std::to_string(node);
      EXPECT_TRUE(!on || node <= n) << node;
      for (int face = 1; face <= 2; ++face) {
        EXPECT_EQ(vesint.bar_diameter(face, node), on ? 9.0f : 0.0f) << node;
        EXPECT_EQ(vesint.bar_count(face, node), on ? bars : 0) << node;
      }
    }
    EXPECT_NE(ui.messages[k].text.find("(nodes " + listed + ")"), std::string::npos) << ui.messages[k].text;
    int type = vesint.unit_type;
    ASSERT_TRUE(setcam(type));
    float high = -1e9f, left = 1e9f, right = -1e9f;
    for (int i = 1; i <= n; ++i) {
      high = std::fmax(high, qvdatas.node_xy(2, i));
      left = std::fmin(left, qvdatas.node_xy(1, i));
      right = std::fmax(right, qvdatas.node_xy(1, i));
    }
    int mid = 0;
    const auto off = [&](int i) { return std::fabs(qvdatas.node_xy(1, i) - 0.5f * (left + right)); };
    for (int i = 1; i <= n; ++i)
      if (qvdatas.node_xy(2, i) == high && (mid == 0 || off(i) < off(mid))) mid = i;
    EXPECT_EQ(vesint.design_section(mid), 1) << "top slab midspan " << mid;
  }

  TempDir dir;
  ScriptedUi ui;
  std::string saved;  // the work file as the job was read
};

}  // namespace vk::test
