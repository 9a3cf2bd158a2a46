/*
 * Composes a design report as lines in one string and puts it on disk in a single step. The record
 * methods build their text and hand it to line(), the one place that appends, so keep_ needs
 * testing only there. begin() copies the shared job records as they stand when it is called, so
 * they must be filled before it; later changes to them do not reach the header.
 */
#include "design/report_file.hpp"

#include "base/fortran.hpp"
#include "base/replace_file.hpp"
#include "base/text.hpp"
#include "design/report/header_texts.hpp"
#include "job/files.hpp"
#include "job/session.hpp"
#include "records/job.hpp"
#include "shell/services.hpp"

namespace vk {

std::string report_record(std::string_view label, std::string_view number, std::string_view trailing) {
  std::string s(1, ' ');
  s += label;
  if (!number.empty()) {
    // The empty test comes first because back() is undefined on an empty view. "Section " with 3
    // gives " Section 3", and "Mu" with 1.5 gives " Mu 1.5".
    if (label.empty() || label.back() != ' ') s += ' ';
    s += number;
  }
  if (!trailing.empty()) {
    s += ' ';
    s += trailing;
  }
  return s;
}

ReportFile ReportFile::none() {
  ReportFile r;
  r.keep_ = false;
  return r;
}

void ReportFile::line(std::string s) {
  if (!keep_) return;
  text_ += s;
  text_ += '\n';
}

void ReportFile::text(std::string_view label) { line(report_record(label, {})); }

void ReportFile::value(std::string_view label, float v, std::string_view trailing) {
  line(report_record(label, fio::shortest(v), trailing));
}

void ReportFile::integer(std::string_view label, long long v) { line(report_record(label, std::to_string(v))); }

// Bypasses report_record, which would put a leading blank in the record.
void ReportFile::blank() { line({}); }

void ReportFile::header_line(std::string_view label18, std::string_view value) {
  std::string s(1, ' ');
  s += padded(label18, 18);
  s += value;
  line(std::move(s));
}

void ReportFile::begin(std::string_view title) {
  const auto& g = zelkgenstr;
  text(title);
  blank();
  header_line("        Project : ", g.project_title().view());
  header_line("            Job : ", g.job_title().view());
  header_line("       Run Date : ", g.run_date().view());
  header_line("           File : ", shown_job_path(g.job_path.view()).substr(0, 80));
  header_line("        Comment : ", g.comment1().view());
  header_line("        Comment : ", g.comment2().view());
  header_line("       Designer : ", g.designer().view());
  header_line("  Analysis type : ", analysis_type_header());
  header_line("      Save Date : ", vesstr.save_date.view());
  header_line("Design Standard : ", padded(design_standard_header(vesint.design_standard), 9));
  header_line("    Design Type : ", padded(design_type_header(vesint.design_type, ""), 8));
}

void ReportFile::section(int node) {
  blank();
  integer("Section ", node);
}

bool ReportFile::write(std::string_view bare_name) const {
  const std::string path = kind_path(bare_name, 4);
  const Replaced r = replace_file(path, text_);
  if (r) return true;
  // The reason may come back empty, so a fixed text stands in for it.
  errormessage("Error writing report", std::string(bare_name) + ": " + (r.reason.empty() ? "not written" : r.reason));
  return false;
}

}  // namespace vk
