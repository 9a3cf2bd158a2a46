// An engine file's lines are read from the rest of the file taken in one
// transfer: mixed at random with line and word writes, word reads and
// rewinds, every read gives what the stream read line by line gives, and
// the file ends with the same bytes (a last line without its end, CR LF
// lines and an empty file included).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "base/fortran.hpp"
#include "engine/runtime/channels.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::engine {
namespace {

// The file read and written line by line through a stream, as the channel
// always did it.
class StreamModel {
 public:
  explicit StreamModel(const std::string& path) {
    f_.open(path, std::ios::in | std::ios::out | std::ios::binary);
  }
  bool read_line(std::string& out) {
    if (!std::getline(f_, out)) {
      f_.clear(std::ios::eofbit);
      return false;
    }
    fio::chomp_cr(out);
    return true;
  }
  void write_line(const std::string& text) {
    if (!f_.good()) return;
    f_.rdbuf()->sputn(text.data(), static_cast<std::streamsize>(text.size()));
    f_.rdbuf()->sputc('\n');
  }
  bool read_words(std::int32_t* w, std::size_t n) {
    f_.read(reinterpret_cast<char*>(w), static_cast<std::streamsize>(n * 4));
    if (static_cast<std::size_t>(f_.gcount()) != n * 4) {
      f_.clear(std::ios::eofbit);
      return false;
    }
    return true;
  }
  void rewind() {
    f_.flush();
    f_.clear();
    f_.seekg(0);
    f_.seekp(0);
  }
  void close() { f_.close(); }

 private:
  std::fstream f_;
};

std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EngineFileLines, ReadsAheadAsTheStreamReadsLineByLine) {
  test::TempDir dir;
  const std::string starts[] = {"", "one\n", "one\ntwo\r\nthree", "a\n\n\nb\n", std::string(20000, 'x') + "\nend"};
  std::mt19937 rng(47);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int trial = 0;
  for (const std::string& start : starts) {
    for (int round = 0; round < 40; ++round, ++trial) {
      const std::string a = (dir.path() / "ours.txt").string(), b = (dir.path() / "model.txt").string();
      dir.write("ours.txt", start);
      dir.write("model.txt", start);
      EngineFile ours;
      ASSERT_EQ(ours.open(a, false, false), 0);
      StreamModel model(b);
      for (int step = 0; step < 30; ++step) {
        const int op = pick(0, 9);
        if (op <= 5) {
          std::string x = "unset", y = "unset";
          const bool gx = ours.read_line(x), gy = model.read_line(y);
          ASSERT_EQ(gx, gy) << "trial " << trial << " step " << step;
          if (gx) {
            ASSERT_EQ(x, y) << "trial " << trial << " step " << step;
          }
        } else if (op == 6) {
          const std::string line = "written " + std::to_string(step);
          ours.write_line(line);
          model.write_line(line);
        } else if (op == 7) {
          std::int32_t x[2] = {}, y[2] = {};
          ASSERT_EQ(ours.read_words(x, 2), model.read_words(y, 2)) << "trial " << trial << " step " << step;
          ASSERT_EQ(x[0], y[0]);
          ASSERT_EQ(x[1], y[1]);
        } else if (op == 8) {
          ours.rewind();
          model.rewind();
        } else {
          ours.flush();
        }
      }
      ours.close();
      model.close();
      ASSERT_EQ(bytes_of(a), bytes_of(b)) << "trial " << trial;
    }
  }
}

// Lines are gathered before they reach the stream: past the gathering's
// size, before a direct-access read, a rewind and the close, the file
// holds every line written so far, in order.
TEST(EngineFileLines, GatheredLinesReachTheFileBeforeAnyOtherUse) {
  test::TempDir dir;
  const std::string path = (dir.path() / "lines.txt").string();
  EngineFile f;
  ASSERT_EQ(f.open(path, true, true), 0);
  std::string expected;
  auto write = [&](int from, int to) {
    for (int i = from; i < to; ++i) {
      const std::string line = "line " + std::to_string(i);
      f.write_line(line);
      expected += line + '\n';
    }
  };
  write(0, 12000);  // about 130,000 bytes: past the gathering more than once
  std::int32_t w[4] = {};
  ASSERT_TRUE(f.read_record(1, 16, w, 4));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(w), 16), expected.substr(0, 16));
  ASSERT_TRUE(f.read_record(7000, 16, w, 4));  // in the last lines written
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(w), 16), expected.substr(6999 * 16, 16));
  write(12000, 12010);  // after the direct reads, on at the end
  f.rewind();
  EXPECT_EQ(bytes_of(path), expected);
  std::string first;
  ASSERT_TRUE(f.read_line(first));
  EXPECT_EQ(first, "line 0");
  f.close();
  EXPECT_EQ(bytes_of(path), expected);
}

}  // namespace
}  // namespace vk::engine
