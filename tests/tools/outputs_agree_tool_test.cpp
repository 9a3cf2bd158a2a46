// One run of `veskaro-road DIR --design --report --csv`, its outputs read
// back and set against each other: the seven report files (the workings),
// the summary report's tables, tovra.csv and the lines the road prints.
// Every check of every design section is in each output that carries it,
// each value the same at the precision printed, red in the summary report
// where and only where a failing line names it, the summary report's
// verdict the road's; a check that did not run shows no value as its
// result; every line of the export reads as a spreadsheet reads it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/process.hpp"
#include "tests/tools/road_run.hpp"

namespace fs = std::filesystem;

namespace {

using vk::test::LabelledJob;
using vk::test::lines_of;
using vk::test::Ran;
using vk::test::slurp;

// check, section, face ("out", "in" or "-"), quantity.
using Key = std::tuple<std::string, int, std::string, std::string>;

// The number after `label` on the first line of `lines` that holds it.
std::optional<double> after(const std::vector<std::string>& lines, const std::string& label) {
  for (const std::string& l : lines) {
    const std::size_t at = l.find(label);
    if (at != std::string::npos) return std::strtod(l.c_str() + at + label.size(), nullptr);
  }
  return std::nullopt;
}

// The lines of each section of a report file, each face's apart: from the
// line holding `outside` to the line holding `inside`, and from there on.
struct Faces {
  std::vector<std::string> out, in, all;
};
std::map<int, Faces> report_sections(const std::string& text, const std::string& outside, const std::string& inside) {
  std::map<int, Faces> sections;
  Faces* cur = nullptr;
  std::vector<std::string>* face = nullptr;
  for (const std::string& l : lines_of(text)) {
    if (l.rfind(" Section ", 0) == 0 && l.find_first_not_of("0123456789", 9) == std::string::npos) {
      cur = &sections[std::atoi(l.c_str() + 9)];
      face = nullptr;
      continue;
    }
    if (cur == nullptr) continue;
    if (l.find(outside) != std::string::npos) face = &cur->out;
    if (l.find(inside) != std::string::npos) face = &cur->in;
    cur->all.push_back(l);
    if (face != nullptr) face->push_back(l);
  }
  return sections;
}

// Every value the report files hold that another output shows.
std::map<Key, double> report_values(const fs::path& dir) {
  std::map<Key, double> v;
  const auto put = [&](const Key& k, std::optional<double> x) {
    v[{std::get<0>(k), std::get<1>(k), "-", "section"}] = 0.0;  // the section is in the report
    if (x) v[k] = *x;
  };
  for (const auto& [n, s] : report_sections(slurp(dir / "Bending-Report.txt"), " Outside face", " Inside face")) {
    for (const auto& [face, lines] : {std::pair{"out", &s.out}, std::pair{"in", &s.in}}) {
      put({"bend", n, face, "bars"}, after(*lines, "Number of bars = "));
      put({"bend", n, face, "dia"}, after(*lines, "Bar diameter   = "));
    }
    for (std::size_t i = 0; i + 1 < s.all.size(); ++i) {
      const std::string face = s.all[i].find("Outside reinforcement, Moment = ") != std::string::npos ? "out"
                               : s.all[i].find("Inside reinforcement   Moment = ") != std::string::npos ? "in"
                                                                                                      : "";
      if (face.empty()) continue;
      put({"bend", n, face, "M"}, after({s.all[i]}, "Moment = "));
      put({"bend", n, face, "cap"}, after({s.all[i + 1]}, "Factored capac.= "));
    }
  }
  for (const auto& [n, s] : report_sections(slurp(dir / "Shear-Report.txt"), "\x01", "\x02")) {
    put({"shear", n, "-", "V"}, after(s.all, " Design Shear = "));
    put({"shear", n, "-", "cap"}, after(s.all, "Capacity = phi*vuc*w*d (kN) = "));
    // The largest shear of the envelope's groupings, where there are several.
    put({"shear", n, "-", "largest"}, after(s.all, " Design Shear = "));
    for (const std::string& l : s.all)
      if (l.rfind(" Largest design shear", 0) == 0) put({"shear", n, "-", "largest"}, after({l}, ") = "));
  }
  const std::pair<const char*, const char*> steel{"Outside reinforcement, Moment", "Inside reinforcement, Moment"};
  for (const auto& [n, s] : report_sections(slurp(dir / "Crack-Width-Report.txt"), steel.first, steel.second))
    for (const auto& [face, lines] : {std::pair{"out", &s.out}, std::pair{"in", &s.in}})
      put({"crack", n, face, "w"}, after(*lines, "3.3*c*s*(D-kd)/(Es*(D-kD)= "));
  for (const auto& [n, s] : report_sections(slurp(dir / "Reo-Stress-Report.txt"), steel.first, steel.second))
    for (const auto& [face, lines] : {std::pair{"out", &s.out}, std::pair{"in", &s.in}})
      put({"reo", n, face, "fs"}, after(*lines, "Calculated steel stress= "));
  for (const auto& [n, s] : report_sections(slurp(dir / "Fatigue-Report.txt"), "Outside reinforcement, Moment",
                                            "Inside  reinforcement, Moment"))
    for (const auto& [face, lines] : {std::pair{"out", &s.out}, std::pair{"in", &s.in}}) {
      put({"fat", n, face, "fs"}, after(*lines, "Calculated steel stress = "));
      put({"fat", n, face, "fc"}, after(*lines, "Concrete stress         = "));
    }
  for (const auto& [n, s] : report_sections(slurp(dir / "Fatigue-Report-Shear.txt"), " Outside face", " Inside face"))
    for (const auto& [face, lines] : {std::pair{"out", &s.out}, std::pair{"in", &s.in}}) {
      put({"fatv", n, face, "V"}, after(*lines, " Shear                         = "));
      put({"fatv", n, face, "perm"}, after(*lines, "                    fatv = "));
    }
  for (const auto& [n, s] : report_sections(slurp(dir / "Crack-Control-Report.txt"), "Outside reinforcement , Moment",
                                            "Inside reinforcement , Moment"))
    for (const auto& [face, lines] : {std::pair{"out", &s.out}, std::pair{"in", &s.in}}) {
      put({"cc", n, face, "As"}, after(*lines, "Bar area provided    = "));
      put({"cc", n, face, "Asmin"}, after(*lines, "Min. area needed     = "));
      put({"cc", n, face, "s"}, after(*lines, "Bar spacing          = "));
      put({"cc", n, face, "smax"}, after(*lines, "Max. spacing allowed = "));
      put({"cc", n, face, "fs"}, after(*lines, "Design steel stress  = "));
      put({"cc", n, face, "fslim"}, after(*lines, "Max. stress allowed  = "));
    }
  return v;
}

// A cell of the summary report's tables: its text and whether it is red.
struct Cell {
  std::string text;
  bool red = false;
};

// The columns of each check's table after the node, as the template lays
// them out.
const std::map<std::string, std::vector<std::tuple<std::string, std::string, std::string>>>& html_columns() {
  static const std::map<std::string, std::vector<std::tuple<std::string, std::string, std::string>>> columns = {
      {"Bending",
       {{"bend", "in", "M"}, {"bend", "in", "cap"}, {"bend", "in", "dia"}, {"bend", "in", "bars"},
        {"bend", "out", "M"}, {"bend", "out", "cap"}, {"bend", "out", "dia"}, {"bend", "out", "bars"},
        {"bend", "-", "crit"}}},
      {"Shear", {{"shear", "-", "V"}, {"shear", "-", "cap"}}},
      {"Crack width and reinforcement stress",
       {{"crack", "in", "w"}, {"crack", "out", "w"}, {"reo", "in", "fs"}, {"reo", "out", "fs"}}},
      {"Fatigue: steel stress range and concrete stress",
       {{"fat", "in", "fc"}, {"fat", "in", "fs"}, {"fat", "out", "fc"}, {"fat", "out", "fs"}}},
      {"Fatigue: concrete shear",
       {{"fatv", "in", "V"}, {"fatv", "in", "perm"}, {"fatv", "out", "V"}, {"fatv", "out", "perm"}}},
      {"Crack control",
       {{"cc", "in", "As"}, {"cc", "in", "Asmin"}, {"cc", "in", "s"}, {"cc", "in", "smax"}, {"cc", "in", "fs"},
        {"cc", "in", "fslim"}, {"cc", "out", "As"}, {"cc", "out", "Asmin"}, {"cc", "out", "s"},
        {"cc", "out", "smax"}, {"cc", "out", "fs"}, {"cc", "out", "fslim"}}},
  };
  return columns;
}

std::string without_tags(const std::string& s) {
  std::string out;
  bool tag = false;
  for (char c : s) {
    if (c == '<') tag = true;
    if (!tag) out += c;
    if (c == '>') tag = false;
  }
  const std::size_t a = out.find_first_not_of(' '), b = out.find_last_not_of(' ');
  return a == std::string::npos ? "" : out.substr(a, b - a + 1);
}

// The summary report's table cells by key, and the paragraphs under each
// second-level heading.
struct Summary {
  std::map<Key, Cell> cells;
  std::map<std::string, std::vector<std::string>> paragraphs;
  std::map<std::string, int> row_cells;  // cells of a row short of or past its columns, by table
};
Summary read_summary(const std::string& html) {
  Summary s;
  std::size_t at = html.find("<h2>");
  while (at != std::string::npos) {
    const std::size_t end = html.find("<h2>", at + 4);
    const std::string part = html.substr(at, end == std::string::npos ? std::string::npos : end - at);
    const std::string title = part.substr(4, part.find("</h2>") - 4);
    for (std::size_t p = part.find("<p>"); p != std::string::npos; p = part.find("<p>", p + 3))
      s.paragraphs[title].push_back(part.substr(p + 3, part.find("</p>", p) - p - 3));
    const auto columns = html_columns().find(title);
    if (columns != html_columns().end()) {
      for (std::size_t r = part.find("<tr><td"); r != std::string::npos; r = part.find("<tr><td", r + 1)) {
        const std::string row = part.substr(r, part.find("</tr>", r) - r);
        std::vector<Cell> cells;
        for (std::size_t c = row.find("<td"); c != std::string::npos; c = row.find("<td", c + 1)) {
          const std::size_t open = row.find('>', c) + 1;
          const std::string inner = row.substr(open, row.find("</td>", open) - open);
          cells.push_back({without_tags(inner), inner.find("FF0000") != std::string::npos});
        }
        if (cells.size() != columns->second.size() + 1) ++s.row_cells[title];
        const int node = std::atoi(cells.at(0).text.c_str());
        for (std::size_t k = 0; k + 1 < cells.size() && k < columns->second.size(); ++k) {
          const auto& [check, face, what] = columns->second[k];
          s.cells[{check, node, face, what}] = cells[k + 1];
        }
      }
    }
    at = end;
  }
  return s;
}

// The export's fields as a spreadsheet reads them (RFC 4180: a quote opens
// a field only where the field begins); empty when the line is malformed.
std::optional<std::vector<std::string>> spreadsheet_fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  for (;;) {
    std::string field;
    if (i < line.size() && line[i] == '"') {
      for (++i;; ++i) {
        if (i >= line.size()) return std::nullopt;
        if (line[i] == '"' && i + 1 < line.size() && line[i + 1] == '"') {
          field += '"';
          ++i;
        } else if (line[i] == '"') {
          ++i;
          break;
        } else {
          field += line[i];
        }
      }
      if (i < line.size() && line[i] != ',') return std::nullopt;
    } else {
      for (; i < line.size() && line[i] != ','; ++i) {
        if (line[i] == '"') return std::nullopt;
        field += line[i];
      }
    }
    fields.push_back(field);
    if (i >= line.size()) return fields;
    ++i;
  }
}

// The failing values the road names: check, section, face.
std::set<std::tuple<std::string, int, std::string>> failing(const std::string& out) {
  static const std::map<std::string, std::string> checks = {
      {"bending", "bend"}, {"shear", "shear"}, {"crack width", "crack"}, {"reinforcement stress", "reo"},
      {"fatigue (steel/concrete stress)", "fat"}, {"fatigue (concrete shear)", "fatv"}, {"crack control", "cc"}};
  std::set<std::tuple<std::string, int, std::string>> found;
  for (const std::string& l : lines_of(out)) {
    const std::size_t at = l.find(": section ");
    if (l.rfind("veskaro-road: ", 0) != 0 || at == std::string::npos) continue;
    const auto check = checks.find(l.substr(14, at - 14));
    if (check == checks.end()) continue;
    const int section = std::atoi(l.c_str() + at + 10);
    const std::string what = l.substr(l.find(" fails: ") + 8);
    for (std::size_t p = 0; p != std::string::npos; p = what.find("; ", p + 1)) {
      const std::string part = what.substr(p == 0 ? 0 : p + 2);
      found.insert({check->second, section,
                    part.rfind("outside", 0) == 0 ? "out" : part.rfind("inside", 0) == 0 ? "in" : "-"});
    }
  }
  return found;
}

// The road's verdict: every line it prints after its checks' own, as the
// summary report's paragraphs hold them.
std::vector<std::string> verdict_lines(const std::string& out) {
  std::vector<std::string> lines;
  for (const std::string& l : lines_of(out)) {
    if (l.rfind("veskaro-road: ", 0) != 0) continue;
    const std::string t = l.substr(14);
    bool run_line = t.rfind("  line ", 0) == 0;
    for (const char* said : {"its sections reported", "ended early", "summary report written", "exported to",
                             "this command changed", "was removed", "put back"})
      run_line = run_line || t.find(said) != std::string::npos;
    if (!run_line) lines.push_back(std::string(1, static_cast<char>(std::toupper(t[0]))) + t.substr(1) + ".");
  }
  return lines;
}

std::string escaped(const std::string& s) {
  std::string out;
  for (char c : s)
    out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '"' ? "&quot;" : std::string(1, c);
  return out;
}

// |text - value| within half a unit of the text's last decimal.
bool agrees(const std::string& text, double value) {
  char* end = nullptr;
  const double shown = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0') return false;
  const std::size_t dot = text.find('.');
  const int decimals = dot == std::string::npos ? 0 : static_cast<int>(text.size() - dot - 1);
  return std::fabs(shown - value) <= 0.5 * std::pow(10.0, -decimals) * (1.0 + 1e-6) + 1e-9;
}

// Every output of one run set against the report files.
void outputs_agree(const fs::path& dir, const Ran& r, int bare_cells) {
  const std::map<Key, double> report = report_values(dir);
  const std::string html = slurp(dir / "Summary Output Report.htm");
  const Summary summary = read_summary(html);
  EXPECT_TRUE(summary.row_cells.empty()) << summary.row_cells.begin()->first;
  // 1. Every section of every check in the summary report and the report
  //    files alike, at the printed precision; shears as magnitudes.
  std::set<std::pair<std::string, int>> in_report, in_summary;
  for (const auto& [k, x] : report) in_report.insert({std::get<0>(k), std::get<1>(k)});
  for (const auto& [k, c] : summary.cells) in_summary.insert({std::get<0>(k), std::get<1>(k)});
  EXPECT_EQ(in_report, in_summary);
  int compared = 0, bare = 0;
  for (const auto& [k, c] : summary.cells) {
    if (std::get<3>(k) == "crit") continue;
    const auto x = report.find(k);
    const auto& [check, node, face, what] = k;
    SCOPED_TRACE(check + " section " + std::to_string(node) + " " + face + " " + what);
    // A face without bars: its stresses and crack widths 999 in the
    // summary report, where its workings stop before them.
    if (x == report.end() && c.text.rfind("999.", 0) == 0) {
      ++bare;
      continue;
    }
    ASSERT_NE(x, report.end()) << c.text;
    const bool magnitude = what == "V";
    EXPECT_TRUE(agrees(c.text, magnitude ? std::fabs(x->second) : x->second)) << c.text << " against " << x->second;
    ++compared;
  }
  EXPECT_GT(compared, 100);
  EXPECT_EQ(bare, bare_cells);
  // 2. The export's moments, capacities, bars and shear capacity; its
  //    shears the envelope's extremes, the largest the shear report's.
  const std::string csv = slurp(dir / "jobs" / "tovra.csv");
  bool table = false;
  int rows = 0;
  for (const std::string& line : lines_of(csv)) {
    const auto fields = spreadsheet_fields(line);
    ASSERT_TRUE(fields.has_value()) << line;
    if (line == "TABLE OF DATA FOR EACH NODE") table = true;
    if (!table || fields->size() != 14 || fields->front() == "Node number") continue;
    const std::vector<std::string>& f = *fields;
    const int n = std::atoi(f[0].c_str());
    SCOPED_TRACE("export row of section " + std::to_string(n));
    const std::pair<int, Key> columns[] = {
        {3, {"bend", n, "out", "M"}},  {4, {"bend", n, "out", "cap"}}, {5, {"bend", n, "out", "dia"}},
        {6, {"bend", n, "out", "bars"}}, {7, {"bend", n, "in", "M"}}, {8, {"bend", n, "in", "cap"}},
        {9, {"bend", n, "in", "dia"}},  {10, {"bend", n, "in", "bars"}}, {13, {"shear", n, "-", "cap"}}};
    for (const auto& [c, k] : columns) {
      ASSERT_TRUE(report.count(k)) << c;
      EXPECT_TRUE(agrees(f[static_cast<std::size_t>(c)], report.at(k))) << c << ": " << f[static_cast<std::size_t>(c)];
    }
    const double largest = std::fmax(std::fabs(std::atof(f[11].c_str())), std::fabs(std::atof(f[12].c_str())));
    EXPECT_NEAR(largest, std::fabs(report.at({"shear", n, "-", "largest"})), 0.05 + 1e-6);
    ++rows;
  }
  int bending = 0;
  for (const auto& [check, n] : in_report) bending += check == "bend" ? 1 : 0;
  EXPECT_EQ(rows, bending);
  // 3. Red where, and only where, the road names a failing value.
  std::set<std::tuple<std::string, int, std::string>> red;
  for (const auto& [k, c] : summary.cells)
    if (c.red) red.insert({std::get<0>(k), std::get<1>(k), std::get<2>(k)});
  EXPECT_EQ(red, failing(r.out));
  // 4. The summary report's verdict is the road's, the closing line last.
  std::vector<std::string> said;
  for (const std::string& l : verdict_lines(r.out)) said.push_back(escaped(l));
  EXPECT_EQ(summary.paragraphs.at("Design verdict"), said);
}

// A U with a drop-on slab, 2.4 x 1.5 m, a combined design over fill
// depths of 0.6, 1.2 and 1.8 m; its design sections placed by its first
// run and given 8 N12 a face.  And the default highway crown with its
// midspan section's bars taken away: 999 and 0 where the bars are needed.
TEST(OutputsAgree, ReportsSummaryAndExportOfOneRun) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> values;
    bool placed;     // the sections placed afresh by a first run
    int bare_cells;  // 999 in the summary report: crack widths, reinforcement and fatigue stresses
  };
  const Case cases[] = {
      {"U with a drop-on slab, combined, three fill depths",
       {{"Type of unit", "2"},
        {"Alternate unit flag", "0"},
        {"Type of Design", "4"},
        {"Multiple fill flags", "1 0.6 1.8 0.6"}},
       true, 0},
      {"crown, its midspan section without bars", {}, false, 2 + 2 + 4},
      {"crown as a combined design, its midspan section without bars", {{"Type of Design", "4"}}, false, 2 + 2 + 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LabelledJob j("highway", c.values);
    std::vector<std::string> lines = lines_of(j.work());
    if (c.placed) {
      ASSERT_EQ(j.run({"--design"}).status, 3);
      lines = lines_of(j.work());
    }
    const auto head = std::find(lines.begin(), lines.end(), " Number 0f Design Sections");
    ASSERT_NE(head, lines.end());
    for (auto it = head + 2; it != head + 2 + std::stoi(*(head + 1)); ++it) {
      const int node = std::atoi(it->c_str());
      if (c.placed) *it = " " + std::to_string(node) + " 8 12.0 8 12.0";
      if (!c.placed && node == 12) *it = " 12 0 0.0 0 0.0";
    }
    j.write(lines);
    const Ran r = j.run({"--design", "--report", "--csv"});
    ASSERT_EQ(r.status, 3) << r.out << r.err;
    outputs_agree(j.dir, r, c.bare_cells);
  }
}

// A combined design's merged results pair one pass's load cases with
// another's: their envelope carries at the crown's leg sections 59.3 kN of
// shear where no unit carries more than the single unit's 58.3 kN.  The
// export's shears are those the shear check takes, the most each section
// carries in some pass: the crown run as a single, an external and an
// internal unit, each over the bending and shear envelopes formed one by
// one, the external unit at both ends of a row (its mirror image).
TEST(OutputsAgree, ACombinedDesignExportsTheShearsItsUnitsCarry) {
  // The largest shear magnitude at each result point of report.csv.
  const auto largest_shears = [](const std::string& csv) {
    std::map<int, double> v;
    for (const std::string& l : lines_of(csv)) {
      const auto f = spreadsheet_fields(l);
      if (!f || f->size() != 5 || f->front().find_first_not_of(" 0123456789") != std::string::npos) continue;
      const int n = std::atoi((*f)[0].c_str());
      v[n] = std::fmax(v[n], std::fmax(std::fabs(std::atof((*f)[3].c_str())), std::fabs(std::atof((*f)[4].c_str()))));
    }
    return v;
  };
  std::map<int, double> carried;  // by node, over the passes and envelopes
  for (const char* type : {"1", "2", "3"}) {
    const LabelledJob pass("highway", {{"Type of Design", type}});
    for (int e = 1; e <= 10; ++e) {
      ASSERT_EQ(pass.run({"--case", "15", "--envelope", std::to_string(e)}).status, 0) << type << " " << e;
      const std::map<int, double> v = largest_shears(slurp(pass.dir / "jobs" / "report.csv"));
      ASSERT_EQ(v.size(), 23u);
      for (const auto& [n, x] : v) {
        carried[n] = std::fmax(carried[n], x);
        if (std::string(type) == "2") carried[24 - n] = std::fmax(carried[24 - n], x);  // the row's other end
      }
    }
  }
  const LabelledJob j("highway", {{"Type of Design", "4"}});
  ASSERT_EQ(j.run({"--design", "--csv"}).status, 3);
  const std::string csv = slurp(j.dir / "jobs" / "tovra.csv");
  int rows = 0;
  bool table = false, merged_more = false;
  for (const std::string& line : lines_of(csv)) {
    if (line == "TABLE OF DATA FOR EACH NODE") table = true;
    const auto f = spreadsheet_fields(line);
    if (!table || !f || f->size() != 14 || f->front() == "Node number") continue;
    const int n = std::atoi((*f)[0].c_str());
    SCOPED_TRACE("section " + std::to_string(n));
    const double exported = std::fmax(std::fabs(std::atof((*f)[11].c_str())), std::fabs(std::atof((*f)[12].c_str())));
    EXPECT_NEAR(exported, carried.at(n), 0.05 + 1e-6);
    ++rows;
  }
  EXPECT_EQ(rows, 9);
  // The merged envelope does carry more at the legs' sections 4 and 20.
  const LabelledJob merged("highway", {{"Type of Design", "4"}});
  ASSERT_EQ(merged.run({"--case", "15", "--envelope", "1"}).status, 0);
  const std::map<int, double> m = largest_shears(slurp(merged.dir / "jobs" / "report.csv"));
  for (const int n : {4, 20}) merged_more = merged_more || m.at(n) > carried.at(n) + 0.5;
  EXPECT_TRUE(merged_more);
}

// Both fatigue checks end early (a basic stress range outside its range):
// the summary report shows neither the crack width's envelope nor zeros
// as their results, but says in every cell and caption that they were not
// checked, as the verdict does; the checks that ran keep their values;
// the road's line of each names the check's own limit state.
TEST(OutputsAgree, ACheckThatDidNotRunShowsNoResult) {
  const LabelledJob j("highway", {});
  std::vector<std::string> lines = lines_of(j.work());
  const auto at = std::find(lines.begin(), lines.end(), " User route factor and stress base");
  ASSERT_NE(at, lines.end());
  *(at + 1) = " 0.5 5000.0";
  j.write(lines);
  const Ran r = j.run({"--design", "--report", "--csv"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("2 checks did not report their sections (fatigue (steel/concrete stress), fatigue (concrete "
                       "shear)): the design is not shown to pass"),
            std::string::npos)
      << r.out;
  // Each ended check named in its own limit state, not the one the check
  // before it left.
  EXPECT_NE(r.out.find("fatigue (steel/concrete stress): ended early (see the messages) (serviceability limit state)"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("fatigue (concrete shear): ended early (see the messages) (ultimate limit state)"),
            std::string::npos)
      << r.out;
  const Summary s = read_summary(slurp(j.dir / "Summary Output Report.htm"));
  int not_checked = 0, values = 0;
  for (const auto& [k, c] : s.cells) {
    const std::string& check = std::get<0>(k);
    if (check == "fat" || check == "fatv") {
      EXPECT_EQ(c.text, "not checked") << check << " " << std::get<1>(k);
      EXPECT_FALSE(c.red);
      ++not_checked;
    } else if (std::get<3>(k) != "crit") {
      EXPECT_NE(c.text.find_first_of("0123456789"), std::string::npos) << check << " " << std::get<1>(k);
      ++values;
    }
  }
  EXPECT_EQ(not_checked, 9 * 8);  // nine sections, four columns each
  EXPECT_GT(values, 100);
  ASSERT_EQ(s.paragraphs.at("Fatigue: steel stress range and concrete stress").size(), 1u);
  EXPECT_EQ(s.paragraphs.at("Fatigue: steel stress range and concrete stress")[0],
            "Envelope: not checked: the check ended early (see the design verdict)");
  EXPECT_EQ(s.paragraphs.at("Crack control")[0], "Envelope: [76]");
}

// A bending and shear selection that takes no envelope (none ticked, only
// a slot marked Spare, or only an envelope whose flags bring no results
// into it: CONST alone) formed zeros, and both checks passed every section
// at M* 0.0 and V* 0.0.  Neither check is made now: each ends early, said,
// and neither the summary report nor the export shows a value as their
// result.
TEST(OutputsAgree, ASelectionTakingNoEnvelopeChecksNothing) {
  // none; envelope 11, "Spare" in the default job; envelope 20 taking CONST
  for (const char* ticked : {"", "11", "20"}) {
    SCOPED_TRACE(std::string("ticked: ") + ticked);
    const LabelledJob j("highway", {});
    vk::test::store_envelope(j.dir / "veskaro.dat", {{8, 1.5f}});
    std::vector<std::string> lines = lines_of(j.work());
    const auto at = std::find(lines.begin(), lines.end(), " Envelope set for bending&shear design");
    ASSERT_NE(at, lines.end());
    std::string flags;
    for (int m = 1; m <= 70; ++m) flags += std::to_string(m) == ticked ? "1," : "0,";
    *(at + 1) = flags;
    j.write(lines);
    const Ran r = j.run({"--design", "--report", "--csv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("bending: ended early"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("shear: ended early"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("2 checks did not report their sections (bending, shear): the design is not shown to pass"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.err.find("The check's selection of envelopes takes none the job defines"), std::string::npos) << r.err;
    const Summary s = read_summary(slurp(j.dir / "Summary Output Report.htm"));
    int not_checked = 0;
    for (const auto& [k, c] : s.cells)
      if ((std::get<0>(k) == "bend" || std::get<0>(k) == "shear") && std::get<3>(k) != "crit") {
        EXPECT_EQ(c.text, "not checked") << std::get<0>(k) << " " << std::get<1>(k) << " " << std::get<3>(k);
        ++not_checked;
      }
    EXPECT_EQ(not_checked, 9 * (8 + 2));  // the bending table's eight columns, the shear table's two
    // The export takes the bending and shear checks' envelope: not formed,
    // not written.
    EXPECT_FALSE(fs::exists(j.dir / "jobs" / "tovra.csv"));
  }
}

// The summary report's table of the fatigue check of concrete shear sets
// each shear against the permitted shear the check adopts for it, which
// rests on the face the moment puts in tension, not on the face whose
// column the shear stands in.  A section whose two faces hold different
// bars tells them apart: section 4 of the crown hogs only, 10 N16 outside
// and 8 N12 inside, so both shears are set against the outside face's
// permitted shear.  A permitted column named after a face must hold that
// face's own permitted shear; each is named after the shear it is set
// against and holds the value the report adopts for it.
TEST(OutputsAgree, TheFatigueShearTableNamesWhatEachPermittedColumnHolds) {
  LabelledJob j("highway", {});
  std::vector<std::string> lines = lines_of(j.work());
  const auto s4 = std::find(lines.begin(), lines.end(), " 4 8 12.0 8 12.0");
  ASSERT_NE(s4, lines.end());
  *s4 = " 4 10 16.0 8 12.0";
  j.write(lines);
  const Ran r = j.run({"--design", "--report"});
  ASSERT_TRUE(r.status == 0 || r.status == 3) << r.out << r.err;

  const std::string report = vk::test::block(slurp(j.dir / "Fatigue-Report-Shear.txt"), 4);
  const std::size_t inside_at = report.find(" Inside face");
  ASSERT_NE(inside_at, std::string::npos);
  const std::vector<double> out_own = vk::test::all_after(report.substr(0, inside_at), "                    fatv = ");
  const std::vector<double> in_own = vk::test::all_after(report.substr(inside_at), "                    fatv = ");
  const std::vector<double> adopted = vk::test::all_after(report, " Permitted for V- and V+ = ");
  ASSERT_EQ(out_own.size(), 1u) << report;
  ASSERT_EQ(in_own.size(), 1u) << report;
  ASSERT_EQ(adopted.size(), 1u) << report;
  ASSERT_NE(report.find("(outside face in tension: the moment hogs)"), std::string::npos) << report;
  EXPECT_EQ(adopted[0], out_own[0]);
  // By hand: D = 175, cover 30, d = 137 (the lesser face's, the 16 mm
  // bars'), dv = max(0.8 D, d) = 140; c1 = (100 As / (1200 dv))^(1/3) with
  // As 2000 outside and 880 inside: 1.0 (capped) against 0.8061.
  const double c1_in = std::cbrt(100.0 * 880.0 / (1200.0 * 140.0));
  EXPECT_NEAR(in_own[0] / out_own[0], c1_in, 1e-4);

  const std::string html = slurp(j.dir / "Summary Output Report.htm");
  const std::size_t t = html.find("<h2>Fatigue: concrete shear</h2>");
  ASSERT_NE(t, std::string::npos);
  const std::string table = html.substr(t, html.find("</table>", t) - t);
  std::vector<std::string> heads;
  for (std::size_t h = table.find("<th>"); h != std::string::npos; h = table.find("<th>", h + 1))
    heads.push_back(table.substr(h + 4, table.find("</th>", h) - h - 4));
  ASSERT_EQ(heads.size(), 5u) << table;
  const Summary s = read_summary(html);
  const auto cell = [&](const char* face) {
    return std::strtod(s.cells.at({"fatv", 4, face, "perm"}).text.c_str(), nullptr);
  };
  const std::pair<const char*, std::size_t> columns[] = {{"in", 2}, {"out", 4}};
  for (const auto& [face, col] : columns) {
    const std::string& head = heads[col];
    const double value = cell(face);
    EXPECT_NEAR(value, adopted[0], 0.05) << head;
    if (head.find("inside face") != std::string::npos) {
      EXPECT_NEAR(value, in_own[0], 0.05) << head;
    }
    if (head.find("outside face") != std::string::npos) {
      EXPECT_NEAR(value, out_own[0], 0.05) << head;
    }
  }
  EXPECT_NE(heads[2].find("V+"), std::string::npos) << heads[2];
  EXPECT_NE(heads[4].find("V-"), std::string::npos) << heads[4];
}

}  // namespace
