// The design report files (Bending-Report.txt, Shear-Report.txt, ...): one
// writer for all of them, so every check's workings read alike.
//
// A file is the title record, a blank record, the header lines (a blank,
// an 18-character label, the value at its full width), any further header
// lines of the check, a blank record, and then per design section a blank
// record, "Section n" and the workings.  A record is one blank, the label
// as written, the number (a blank between only when the label does not end
// in one), then any trailing text after one blank.  Numbers are the
// shortest decimal that reads back as the same float (fio::shortest),
// integers as integers; a value that is not finite is "*".
//
// The records are composed in memory and the whole file goes out through
// replace_file when the check closes it, so a failed write leaves the
// previous report whole.
#pragma once

#include <string>
#include <string_view>

namespace vk {

class ReportFile {
 public:
  // A report that keeps its records; ReportFile::none() drops them (the
  // silent entries of the calculations share their arithmetic this way).
  ReportFile() = default;
  static ReportFile none();

  // " label"
  void text(std::string_view label);
  // " label value[ trailing]"
  void value(std::string_view label, float v, std::string_view trailing = {});
  void integer(std::string_view label, long long v);
  // An empty line.
  void blank();
  // " " + label (18 characters) + value as given (trailing blanks kept).
  void header_line(std::string_view label18, std::string_view value);

  // Title, blank record and the header common to every design report
  // (project, job, run date, file, comments, designer, analysis type, save
  // date, design standard, design type), from the job records.  The caller
  // adds its own header lines, then the blank record.
  void begin(std::string_view title);
  // A blank record and "Section n".
  void section(int node);

  bool keeps() const { return keep_; }
  const std::string& contents() const { return text_; }

  // Write the whole file `bare_name` in the working directory (kind 4).
  // False, after an error box naming the file and the system's reason,
  // when it could not be written.
  bool write(std::string_view bare_name) const;

 private:
  void line(std::string s);
  bool keep_ = true;
  std::string text_;
};

// The record layout of one value, for tests and other writers.
std::string report_record(std::string_view label, std::string_view number, std::string_view trailing = {});

}  // namespace vk
