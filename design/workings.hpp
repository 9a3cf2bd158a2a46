// The workings of a design check, line by line, as its report file shows
// them.  A calculation that can print its workings takes a Workings*; a null
// pointer computes silently.  The sheet that owns the report file writes the
// lines out in order through the report writer.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vk {

struct WorkLine {
  enum class Kind { blank, text, real, integer };
  Kind kind = Kind::blank;
  std::string label;  // exactly as the report shows it
  float real = 0;     // Kind::real
  int integer = 0;    // Kind::integer
  std::string tail;   // text after the number, or empty

  friend bool operator==(const WorkLine&, const WorkLine&) = default;
};

class Workings {
 public:
  void blank() { lines_.push_back(WorkLine{}); }
  void text(std::string label) { lines_.push_back(WorkLine{WorkLine::Kind::text, std::move(label), 0, 0, {}}); }
  void real(std::string label, float v, std::string tail = {}) {
    lines_.push_back(WorkLine{WorkLine::Kind::real, std::move(label), v, 0, std::move(tail)});
  }
  void integer(std::string label, int v, std::string tail = {}) {
    lines_.push_back(WorkLine{WorkLine::Kind::integer, std::move(label), 0, v, std::move(tail)});
  }
  const std::vector<WorkLine>& lines() const { return lines_; }
  void clear() { lines_.clear(); }

 private:
  std::vector<WorkLine> lines_;
};

// The record a face gets instead of its workings when its effective depth
// is not positive (the face is not analysed).
inline constexpr const char* kDepthNotPositive = "Effective depth not positive";

}  // namespace vk
