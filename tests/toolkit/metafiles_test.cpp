// Metafile targets: recording in the reference device's pixels, the frame
// in hundredths of a millimetre, replay onto another rectangle, files, and
// damaged files refused whole.
#include "toolkit/windows/metafiles.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/toolkit/toolkit_fixture.hpp"
#include "toolkit/windows/bitmaps.hpp"

namespace vk::ts {
namespace {

using namespace vk::win;
using vk::test::ToolkitTest;

// Records one small picture and checks that it survives scaling, storage in files and deletion, by
// comparing drawing calls as lines of text. record() makes the picture and replay() plays it into
// a bitmap; the lines reach log through the call log sink that SetUp installs. Recorded lines come
// from the metafile itself, so log holds just what was drawn since it was last cleared. Each test
// works in its own directory, named by process id and test name, so that parallel runs do not
// overwrite each other's files.
class Metafiles : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    set_self_diagnose(1);
    dir_ = std::filesystem::temp_directory_path() /
           ("vk_metafiles_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    set_call_log_sink([this](const std::string& l) { log.push_back(l); });
  }
  void TearDown() override {
    // The sink captures this fixture, so it is taken out before the fixture goes; a later drawing
    // call would otherwise push into a destroyed vector.
    set_call_log_sink({});
    // With an error_code remove_all reports failure without throwing, so a directory that cannot
    // be removed does not keep the base TearDown from running.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    ToolkitTest::TearDown();
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(path(name), std::ios::binary) << text;
  }
  // A picture of a line and a rectangle recorded at 200 x 100 pixels.
  std::uint32_t record(const std::optional<std::string>& file = {}) {
    Ups u;
    MetafileArgs a;
    a.width = 200;
    a.height = 100;
    a.file = file;
    a.description = "Culvert";
    // Starts at -1 so that a call which never sets the status fails the check for 0.
    int stat = -1;
    start_metafile_draw(u, a, &stat);
    EXPECT_EQ(stat, 0);
    LineArgs l;
    l.pixel_from_x = 10;
    l.pixel_from_y = 20;
    l.pixel_x = 190;
    l.pixel_y = 80;
    draw_line(u, l);
    RectArgs r;
    r.pixel_x1 = 50;
    r.pixel_y1 = 25;
    r.pixel_x2 = 150;
    r.pixel_y2 = 75;
    draw_rectangle(u, r);
    std::uint32_t m = 0;
    end_metafile_draw(u, &m, &stat);
    EXPECT_EQ(stat, 0);
    return m;
  }
  // The drawing calls of a replay into a fresh bitmap of the given size.
  std::vector<std::string> replay(std::uint32_t metafile, int width, int height, int* stat = nullptr) {
    const std::uint32_t bitmap = create_bitmap(width, height);
    Ups u;
    start_bitmap_draw(bitmap, {}, 0, u);
    // Cleared after the bitmap drawing has started and copied before it ends, so the result holds
    // the lines of draw_metafile alone and not those of the set-up.
    log.clear();
    DrawMetafileArgs a;
    a.pixel_x2 = width;
    a.pixel_y2 = height;
    draw_metafile(u, metafile, a, stat);
    std::vector<std::string> out = log;
    end_bitmap_draw(u);
    return out;
  }

  std::vector<std::string> log;

 private:
  std::filesystem::path dir_;
};

// Every number of a drawing line multiplied by k ("LineTo 10 20" -> "LineTo 20 40").
std::string scaled(const std::string& line, int k) {
  std::istringstream in(line);
  std::string verb, out;
  in >> verb;
  out = verb;
  int v;
  bool first = true;
  // Reading stops at the first token that is no integer, so a quoted text or a bracketed rectangle
  // would be lost from the result; the helper suits lines made of a verb and numbers.
  while (in >> v) {
    // A point list's leading count is not a coordinate.
    const bool count = first && (verb == "Polygon" || verb == "Polyline" || verb == "PolyBezier");
    // With k = 2, "Polyline 2 1 2 3 4" becomes "Polyline 2 2 4 6 8": the count of points stays and
    // the coordinates double.
    out += ' ' + std::to_string(count ? v : v * k);
    first = false;
  }
  return out;
}

TEST_F(Metafiles, ARecordingAt200By100ReplayedInto400By200DoublesItsCoordinates) {
  const std::uint32_t m = record();
  ASSERT_NE(m, 0u);
  // The frame is the area in hundredths of a millimetre on the 1280 x 1024
  // screen of 339 x 271 mm: 200 x 33900 / 1280 = 5296.9, 100 x 27100 / 1024 = 2646.5.
  MetafileHeader h;
  ASSERT_TRUE(GetEnhMetaFileHeader(HENHMETAFILE{m}, h));
  // The edges are rounded to the nearest hundredth: 5296.9 goes up to 5297, while the height,
  // 2646.48 before rounding, goes down to 2646.
  EXPECT_EQ(h.frame, (RECT{0, 0, 5297, 2646}));
  EXPECT_EQ(h.horz_res, 1280);
  EXPECT_EQ(h.horz_size, 339);
  EXPECT_EQ(h.text, "Culvert");
  const std::vector<std::string> recorded = enh_metafile_lines(HENHMETAFILE{m});
  ASSERT_FALSE(recorded.empty());
  EXPECT_NE(std::find(recorded.begin(), recorded.end(), "LineTo 190 80"), recorded.end());
  int stat = -1;
  const std::vector<std::string> played = replay(m, 400, 200, &stat);
  EXPECT_EQ(stat, 0);
  // The sizes must match before the loop, which indexes recorded by the length of played. "LineTo
  // 190 80", for one, has to come back as "LineTo 380 160".
  ASSERT_EQ(played.size(), recorded.size());
  for (std::size_t i = 0; i < played.size(); ++i) EXPECT_EQ(played[i], scaled(recorded[i], 2)) << recorded[i];
  // Played at its own size the picture is drawn as recorded.
  EXPECT_EQ(replay(m, 200, 100), recorded);
}

TEST_F(Metafiles, EndWithoutAMetafileArgumentDeletesTheRecording) {
  Ups u;
  start_metafile_draw(u, MetafileArgs{});
  RectArgs r;
  r.x1 = r.y1 = 0.1f;
  r.x2 = r.y2 = 0.9f;
  draw_rectangle(u, r);
  EXPECT_EQ(live_enh_metafiles(), 0u);  // still a recording, not a picture
  int stat = -1;
  end_metafile_draw(u, nullptr, &stat);
  EXPECT_EQ(stat, 0);
  EXPECT_EQ(live_enh_metafiles(), 0u);
  EXPECT_EQ(u.type_tag, 0);
  // With the argument the picture stays until deleted.
  const std::uint32_t m = record();
  EXPECT_EQ(live_enh_metafiles(), 1u);
  delete_metafile(m, &stat);
  EXPECT_EQ(stat, 0);
  EXPECT_EQ(live_enh_metafiles(), 0u);
  // The same handle again: the first delete has taken it out, so the second reports an invalid
  // handle through the status.
  delete_metafile(m, &stat);
  EXPECT_EQ(stat, static_cast<int>(ERROR_INVALID_HANDLE));
}

TEST_F(Metafiles, AWrittenFileReadsBackTheSamePictureAndAFileNamedAtTheStartIsWritten) {
  const std::uint32_t m = record(path("named.txt"));
  ts_write_metafile(m, path("copy.txt"));
  EXPECT_EQ(live_enh_metafiles(), 1u);  // the copy's handle released
  // named.txt was written in the course of record(), copy.txt by ts_write_metafile; both must give
  // back the calls, frame and texts of the picture still held in m.
  for (const char* name : {"named.txt", "copy.txt"}) {
    int stat = -1;
    const std::uint32_t back = ts_read_metafile(path(name), &stat);
    ASSERT_NE(back, 0u) << name;
    EXPECT_EQ(stat, 0);
    EXPECT_EQ(enh_metafile_lines(HENHMETAFILE{back}), enh_metafile_lines(HENHMETAFILE{m}));
    MetafileHeader a, b;
    GetEnhMetaFileHeader(HENHMETAFILE{m}, a);
    GetEnhMetaFileHeader(HENHMETAFILE{back}, b);
    EXPECT_EQ(b.frame, a.frame);
    EXPECT_EQ(b.title + "|" + b.text, a.title + "|" + a.text);
  }
  std::ifstream in(path("copy.txt"));
  std::string first;
  std::getline(in, first);
  // rfind with position 0 tests for a prefix. The line holds the version, the frame's four edges,
  // the device's size in pixels and then in millimetres; the two quoted texts that follow are not
  // compared here.
  EXPECT_EQ(first.rfind("VESKARO-METAFILE 1 0 0 5297 2646 1280 1024 339 271 ", 0), 0u) << first;
}

TEST_F(Metafiles, ADamagedFileIsRefusedWholeAndNothingIsPlayed) {
  const std::string head = "VESKARO-METAFILE 1 0 0 5297 2646 1280 1024 339 271 \"T\" \"x\"\n";
  // The valid body that the damaged cases extend or cut. The polygon's count of 3 is followed by
  // three pairs, and the last text holds an escaped quote, which must not end it.
  const std::string good = head + "MoveToEx 1 2\nLineTo 3 4\nPolygon 3 0 0 5 0 5 5\nExtTextOut 1 2 [0 0 9 9] \"a\\\"b\"\n";
  struct Case {
    const char* what;
    std::string text;
    bool ok;
  };
  // Rows that append to the good text show that valid lines before a bad one do not save the file.
  // "Polyline 3" brings 4 numbers where 6 are needed; "PolyBezier 5" has its 10 numbers, but a
  // Bezier chain takes 3n + 1 points, such as 4 or 7. 0x1000000 is one above the largest 24-bit
  // colour, and 99999999999 does not fit 32 bits. A missing last line end counts as damage, since
  // the file may have been cut there.
  const Case cases[] = {
      {"a good file", good, true},
      {"empty", "", false},
      {"another format", "\x01\0\0\0 EMF", false},
      {"wrong name", "VESKARO-METAFILE2 1 0 0 5297 2646 1280 1024 339 271 \"T\" \"x\"\n", false},
      {"version 2", "VESKARO-METAFILE 2 0 0 5297 2646 1280 1024 339 271 \"T\" \"x\"\n", false},
      {"empty frame", "VESKARO-METAFILE 1 0 0 0 2646 1280 1024 339 271 \"T\" \"x\"\n", false},
      {"no device size", "VESKARO-METAFILE 1 0 0 5297 2646 1280 1024 0 271 \"T\" \"x\"\n", false},
      {"one text", "VESKARO-METAFILE 1 0 0 5297 2646 1280 1024 339 271 \"T\"\n", false},
      {"header only", head, true},
      {"cut short (no last line end)", good.substr(0, good.size() - 1), false},
      {"a bad last line", good + "LineTo 5\n", false},
      {"an unknown call", good + "BitBlt 0 0 1 1\n", false},
      {"letters for a number", good + "LineTo 5 x5\n", false},
      {"a number too large", good + "LineTo 5 99999999999\n", false},
      {"extra numbers", good + "Ellipse 1 2 3 4 5\n", false},
      {"a point count that lies", good + "Polyline 3 0 0 1 1\n", false},
      {"a bezier of 5 points", good + "PolyBezier 5 0 0 1 1 2 2 3 3 4 4\n", false},
      {"an unclosed text", good + "ExtTextOut 1 2 \"abc\n", false},
      {"a bad escape", good + "DrawText 0 0 9 9 \"a\\qb\"\n", false},
      {"text after the text", good + "DrawText 0 0 9 9 \"a\" b\n", false},
      {"a colour out of range", good + "SetPixel 1 1 0x1000000\n", false},
      {"an empty line", good + "\nLineTo 1 1\n", false},
  };
  for (const Case& c : cases) {
    // Opening the stream truncates the file, so nothing of the previous case is left behind a
    // shorter text.
    write("pic.txt", c.text);
    int stat = -1;
    const std::uint32_t m = ts_read_metafile(path("pic.txt"), &stat);
    EXPECT_EQ(m != 0, c.ok) << c.what;
    // Every refused content gives the same code, ERROR_INVALID_DATA; a file that is not there is
    // told apart further down by ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(stat, c.ok ? 0 : static_cast<int>(ERROR_INVALID_DATA)) << c.what;
    if (m) delete_metafile(m);
  }
  // Without stat a failure is silent: no box, and no picture to play.
  write("pic.txt", good + "LineTo 5\n");
  EXPECT_EQ(ts_read_metafile(path("pic.txt")), 0u);
  EXPECT_EQ(ts_read_metafile(path("missing.txt")), 0u);
  EXPECT_TRUE(boxes.empty());
  int stat = -1;
  EXPECT_EQ(ts_read_metafile(path("missing.txt"), &stat), 0u);
  EXPECT_EQ(stat, static_cast<int>(ERROR_FILE_NOT_FOUND));
  // Handle 0 is what a refused read returns, so passing it on must draw nothing and report an
  // invalid handle.
  EXPECT_TRUE(replay(0, 10, 10, &stat).empty());
  EXPECT_EQ(stat, static_cast<int>(ERROR_INVALID_HANDLE));
}

TEST_F(Metafiles, DrawingIntoAPortionAndRefusedWhileRecordingAutopaint) {
  const std::uint32_t m = record();
  const std::uint32_t bitmap = create_bitmap(400, 400);
  Ups u;
  start_bitmap_draw(bitmap, {}, 0, u);
  log.clear();
  // The lower half of the area 0..399: y from 199 (0.5 of 399, truncated) to 399.
  DrawMetafileArgs a;
  a.y1 = 0.5f;
  int stat = -1;
  draw_metafile(u, m, a, &stat);
  EXPECT_EQ(stat, 0);
  // The frame is 5297 x 2646 hundredths, 200.005 x 99.982 pixels: x 10 x 399 / 200.005 = 19.95 -> 20,
  // y 199 + 20 x 200 / 99.982 = 239.007 -> 239.
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "MoveToEx 20 239");
  u.autopaint_mode = 1;
  // Drops the lines of the replay above; the check for an empty log then proves that the refused
  // call drew nothing at all, not even a first part.
  log.clear();
  draw_metafile(u, m, {}, &stat);
  EXPECT_NE(stat, 0);
  EXPECT_TRUE(log.empty());
  // Put back so that the bitmap drawing ends in the mode it was started in.
  u.autopaint_mode = 0;
  end_bitmap_draw(u);
}

}  // namespace
}  // namespace vk::ts
