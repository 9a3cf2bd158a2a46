// The engine deck being written: its lines in order, and the checked number
// fields of its cards.  A value that is not finite, or that does not fit its
// card field, is never written: it stops the deck with a message naming it.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "records/qvdatas.hpp"

namespace vk {

struct DeckValueError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Deck {
 public:
  // A line exactly as given.
  void line(std::string s) { lines_.push_back(std::move(s)); }
  // Free-format line: one blank, then the text.
  void text(std::string_view t) { line(std::string(" ").append(t)); }
  // Free-format line with a number after the text.
  void text(std::string_view t, double v, std::string_view what);
  void text(std::string_view t, int v);
  // Two empty lines, then a blank and the 70-character title field.
  void title(std::string_view t);

  // Checked card fields: Iw, Fw.d, Ew.d; `what` names the value in the
  // message when it cannot be written.
  static std::string i(long long v, int w, std::string_view what);
  static std::string f(double v, int w, int d, std::string_view what);
  static std::string e(double v, int w, int d, std::string_view what);
  // A number in free format (no fixed field).
  static std::string free(double v, std::string_view what);
  // The same, for a value of the node or member `number`: the message
  // names it as `what` followed by the number, composed only when needed.
  static std::string i(long long v, int w, std::string_view what, long long number);
  static std::string f(double v, int w, int d, std::string_view what, long long number);
  static std::string e(double v, int w, int d, std::string_view what, long long number);
  // An Fw.d field of node `number` that follows another field with no
  // blank between them: the engine reads a card's numbers as parted by
  // blanks, so the value must leave the field's first column blank (an
  // F8.4 coordinate lies within -9.9999 to 99.9999).
  static std::string f_parted(double v, int w, int d, std::string_view what, long long number);

  // Replaces line `index` (from 0) already written.
  void set_line(std::size_t index, std::string s) { lines_.at(index) = std::move(s); }
  const std::vector<std::string>& lines() const { return lines_; }
  std::string joined() const;
  // Number of LOADING title lines written so far.
  int loading_lines() const;

  // A concentrated force a card puts inside a leg member, recorded for
  // the loading being written (the last LOADING title): the listing's
  // reader takes it apart from the member's ends.  `at`, `along` and
  // `across` as the cards give them to the engine.
  void leg_point_force(int member, double at, double along, double across);
  const std::vector<MemberPointForce>& leg_point_forces() const { return point_forces_; }

 private:
  std::vector<std::string> lines_;
  std::vector<MemberPointForce> point_forces_;
};

}  // namespace vk
