#include "design/report/summary_report.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "base/fortran.hpp"
#include "base/replace_file.hpp"
#include "base/text.hpp"
#include "design/report/number_format.hpp"
#include "design/report/posting.hpp"
#include "design/report/value_store.hpp"
#include "job/files.hpp"
#include "platform/host.hpp"
#include "records/job.hpp"
#include "shell/services.hpp"

namespace vk {
namespace {

SummaryReportSteps g_steps;
std::string g_lacks;  // what the report written last lacks

void add_lack(const std::string& what) { g_lacks = g_lacks.empty() ? what : g_lacks + "; " + what; }

constexpr std::string_view kTemplates[] = {
    "",                                 // 1
    "Summary Output Report Proforma.htm",
    "",
    "Report2-Properties.htm",
    "Report3-Loadings.htm",
    "Report4-PS Losses.htm",
    "Report5-Serviceability.htm",
    "Report6-UltimateCheck.htm",
    "Report7-ShearCheck.htm",
    "Report8-Deformations.htm",
    "Report9-Defaults.htm",
    "Report7-ShearTorsionCheck.htm",
};

constexpr std::string_view kStyleOpenings[] = {"{font", "{mso-", "{size", "{page", "{<spa"};

// A written line: one blank, then the line to its last non-blank.
template <int N>
void write_line(const Ftext<N>& line, std::string& out) {
  out += ' ';
  out.append(line.data(), static_cast<std::size_t>(strip(line)));
  out += '\n';
}

bool compare(float value, char op, float with) {
  switch (op) {
    case '>': return value > with;
    case '<': return value < with;
    case '=': return value == with;
    default: return value != with;  // '\'
  }
}

}  // namespace

std::string_view report_template_name(int n) { return n >= 1 && n <= 12 ? kTemplates[n - 1] : std::string_view(); }

// ---- text routines ----------------------------------------------------------

int findstr150(std::string_view pattern, std::string_view line150) {
  line150 = line150.substr(0, 150);
  const std::size_t quote = line150.find('"');
  if (quote != std::string_view::npos) line150 = line150.substr(0, quote);
  const std::size_t at = line150.find(pattern);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

int findstr150alqo(std::string_view pattern, std::string_view line150) {
  const std::size_t at = line150.substr(0, 150).find(pattern);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

int findstr1502(std::string_view p1, std::string_view p2, std::string_view line150) {
  return findstr150alqo(p1, line150) > 0 && findstr150alqo(p2, line150) > 0 ? 1 : 0;
}

int searchhtm(std::string_view text, int last, int first, char ch) {
  last = std::min(last, static_cast<int>(text.size()));
  for (int p = std::max(first, 1); p <= last; ++p)
    if (text[static_cast<std::size_t>(p - 1)] == ch) return p;
  return 0;
}

int getnextend(const Ftext<200>& line, int start, char ch) { return searchhtm(line.view(), 200, start, ch); }

int wordstring(std::string_view five) {
  for (std::string_view w : kStyleOpenings)
    if (five.substr(0, 5) == w) return 1;
  return 0;
}

void checkstrin(std::string_view key, Ftext<80>& text, int& found) {
  found = key.find('$') != std::string_view::npos ? 1 : 0;
  text.blank();
  if (found == 0) return;
  text = psextender.text(tigsp(key)).view();
  const int f = stripf(text);
  if (text.at1(f) == '?' || text.at1(f) == '^') text.at1(f) = ' ';
}

void strbla150(Ftext<150>& line) {
  std::string s;
  for (char c : line.view())
    if (c != ' ') s += c;
  line = s;
}

void strbla200(Ftext<200>& line) {
  std::string s;
  for (char c : line.view()) {
    if (c == ' ' && (s.empty() || s.back() == ' ')) continue;
    s += c;
  }
  line = s;
}

std::string index_text(int index) {
  std::string text = std::to_string(index);
  if (index >= 0 && index < 10) text.insert(0, 1, '0');
  return text;
}

void subsexpandhtm(Ftext<150>& line, int index, char var) {
  // Only a brace can hold the loop's variable; a loop runs this for every
  // line of its body at every index.
  if (line.view().find('{') == std::string_view::npos) return;
  const std::string it = index_text(index);
  std::string s(line.view());
  const std::size_t pct = s.find(std::string("{%") + var + "}");
  if (pct != std::string::npos) s.replace(pct, 4, padded(it, 4));
  std::string o;
  o.reserve(s.size() + 16);
  bool in_brace = false;
  for (std::size_t j = 0; j < s.size(); ++j) {
    if (!in_brace) {
      // Outside the braces only a '{' changes anything: the run before
      // it is taken as it stands.
      const std::size_t b = s.find('{', j);
      if (b == std::string::npos) {
        o.append(s, j, std::string::npos);
        break;
      }
      o.append(s, j, b - j);
      j = b;
    }
    const char c = s[j];
    if (c == '{') in_brace = true;
    if (c == '}') in_brace = false;
    if (in_brace && c == var && j + 1 < s.size() && s[j + 1] == '}')
      o += it;
    else
      o += c;
  }
  line = o;  // text pushed past column 150 is dropped
}

std::string subsexpand(std::string_view key, int index, char var) {
  const std::string it = index_text(index);
  std::string o;
  for (char c : key) {
    if (c == var)
      o += it;
    else
      o += c;
  }
  return o;
}

bool valueexp150(std::string_view text40, double& value) {
  std::string t = trimmed(text40.substr(0, 40));
  bool negate = false;
  if (!t.empty() && t[0] == '#') {
    negate = true;
    t = trimmed(t.substr(1));
  }
  if (t.empty()) return false;
  if (const auto v = fio::parse_real(t)) {
    value = *v;
  } else {
    const std::string key = t.substr(0, 8);
    value = getigsp(key);
    if (trimmed(key) == "x") value *= 1000.0;
  }
  if (negate) value = -value;
  return true;
}

bool twoloop(const Ftext<150>& header, int q, int k, int& first, int& last) {
  const int end = strip(header);
  const std::string_view a = header.sub(q + 1, k - 1);
  const std::string_view b = k + 1 <= end ? header.sub(k + 1, end) : std::string_view();
  double fa = 0.0, fb = 0.0;
  if (!valueexp150(a, fa) || !valueexp150(b, fb)) return false;
  if (!std::isfinite(fa) || !std::isfinite(fb)) return false;
  // A bound read from the store can be anything: a block writes at most
  // 1999 times.
  first = static_cast<int>(std::clamp(std::round(fa), -999.0, 999.0));
  last = static_cast<int>(std::clamp(std::round(fb), -999.0, 999.0));
  return true;
}

std::string html_escaped(std::string_view text) {
  std::string o;
  for (char c : text) {
    switch (c) {
      case '&': o += "&amp;"; break;
      case '<': o += "&lt;"; break;
      case '>': o += "&gt;"; break;
      case '"': o += "&quot;"; break;
      default: o += c;
    }
  }
  return o;
}

// ---- expansion ----------------------------------------------------------------

void replace_keys(Ftext<200>& line, NumberStyle& style, int n) {
  // Without a key the line is written as it stands (each character goes to
  // the column after the last).
  if (line.view().find('{') == std::string_view::npos) return;
  const Ftext<200> in = line;
  Ftext<200> out;
  int p = 0;
  int skip = 0;
  bool number_written = false;
  // Written from p + 1 on, cut at column 200; p then stands on the last
  // non-blank character.
  auto insert = [&](std::string_view t) {
    for (std::size_t k = 0; k < t.size() && p + 1 + static_cast<int>(k) <= 200; ++k)
      out.at1(p + 1 + static_cast<int>(k)) = t[k];
    p = strip(out);
  };
  const int last = strip(in);
  for (int i = 1; i <= last; ++i) {
    if (skip > 0) {
      --skip;
      continue;
    }
    const char c = in.at1(i);
    if (c != '{') {
      ++p;
      if (p <= 200 && out.at1(p) != ' ') ++p;
      if (p <= 200) out.at1(p) = c;
      continue;
    }
    const int e = i < 200 ? getnextend(in, i + 1, '}') : 0;
    if (e == 0) {
      ++p;
      if (p <= 200) out.at1(p) = '{';
      continue;
    }
    skip = e - i;
    if (wordstring(in.sub(i, std::min(i + 4, 200))) == 1) {
      insert(in.sub(i, e).substr(0, 80));
      continue;
    }
    const std::string_view key = in.sub(i + 1, e - 1);
    Ftext<80> text;
    int found = 0;
    checkstrin(key, text, found);
    if (found == 1) {
      insert(padded(html_escaped(text.rtrim()), 80));
      continue;
    }
    const int slot = n == 11 ? defigsp(key) : igsp(key);
    if (slot <= 1) {
      if (key.substr(0, 3) == "EXP" || key.substr(0, 3) == "DEC") {
        p = std::max(p - 1, 0);  // never before the line
        const auto d = fio::parse_int(trimmed(key.substr(3)));
        if (!d) break;  // the rest of the line is dropped
        style.exponent = key[0] == 'E';
        style.digits = *d;
      }
      continue;
    }
    if (slot <= kReportNumbers && ipsextender.not_checked(slot) == 1) {
      number_written = true;
      insert(kNotChecked);
      continue;
    }
    const float v = getigspi(slot);
    int status = 0;
    isitblankifzero(key, status);
    if (status == 1 || (status == 2 && v == 0.0f)) {
      insert(std::string(50, ' '));
      continue;
    }
    number_written = true;
    Ftext<20> f;
    gformatni(slot, v, f);
    Ftext<50> o;
    makeitred(f, o, slot);
    insert(o.view());
  }
  if (number_written) strbla200(out);
  line = out;
}

void htmloop(const std::vector<Ftext<200>>& block, NumberStyle& style, int n, std::string& out) {
  if (block.empty()) return;
  Ftext<150> h(block[0].sub(1, 150));
  strbla150(h);
  const int m = strip(h);
  bool conditional = false;
  std::string cond_key;
  char op = ' ';
  float cond_value = 0.0f;
  if (const int w = findstr150("WHILE", h.view()); w > 0) {
    const std::string c = w + 5 <= m - 1 ? std::string(h.sub(w + 5, m - 1)) : std::string();
    int o = 0;
    for (char candidate : std::string_view("><=\\")) {
      const std::size_t at = c.find(candidate);
      if (at != std::string::npos && static_cast<int>(at) + 1 > o) {
        o = static_cast<int>(at) + 1;
        op = candidate;
      }
    }
    if (o == 0) return;  // no operator: nothing is written
    cond_key = c.substr(0, static_cast<std::size_t>(o - 1));
    const auto v = fio::parse_real(trimmed(c.substr(static_cast<std::size_t>(o))));
    if (!v) return;  // nothing to compare with
    cond_value = static_cast<float>(*v);
    conditional = true;
    h = std::string(h.sub(1, w - 1)) + std::string(h.sub(m, m));
  }
  const int q = searchhtm(h.view(), 150, 1, '=');
  if (q == 0) return;
  const int lp = findstr150alqo("LOOP", h.view());
  const char var = lp > 0 && lp + 4 <= 150 ? h.at1(lp + 4) : ' ';
  const int k = searchhtm(h.view(), 150, q, ',');
  if (k == 0) return;
  h.at1(strip(h)) = ' ';  // the header's final character
  int first = 0, last = 0;
  if (!twoloop(h, q, k, first, last)) return;
  for (int index = first; index <= last; ++index) {
    for (std::size_t b = 1; b < block.size(); ++b) {
      Ftext<150> body(block[b].sub(1, 150));
      subsexpandhtm(body, index, var);
      if (conditional && !compare(getigsp(subsexpand(cond_key, index, var)), op, cond_value)) continue;
      Ftext<200> line(body.view());
      replace_keys(line, style, n);
      write_line(line, out);
    }
  }
}

TemplateExpansion expand_template(std::istream& in, int n) {
  TemplateExpansion x;
  NumberStyle style;
  std::vector<Ftext<200>> block;
  bool open = false;
  int line_number = 0;
  std::string raw;
  while (in && std::getline(in, raw)) {
    ++line_number;
    fio::chomp_cr(raw);
    Ftext<200> line(raw);
    const std::string_view first150 = line.sub(1, 150);
    if (!open) {
      if (findstr150("LOOP", first150) > 0) {
        block.assign(1, line);
        open = true;
        x.open_block_line = line_number;
      } else {
        replace_keys(line, style, n);
        write_line(line, x.text);
      }
    } else if (findstr1502("END", "LOOP", first150) == 1) {
      htmloop(block, style, n, x.text);
      block.clear();
      open = false;
      x.open_block_line = 0;
    } else {
      block.push_back(line);
    }
  }
  return x;
}

namespace {

// The verdict's block put into the report before the template's first
// second-level heading (before </body>, or at the end, in a template
// without one), each line a paragraph.
std::string with_verdict(std::string html, const std::vector<std::string>& lines) {
  if (lines.empty()) return html;
  std::string block = " <h2>Design verdict</h2>\n";
  for (const std::string& line : lines) block += " <p>" + html_escaped(as_sentence(line)) + ".</p>\n";
  std::size_t at = html.find("<h2>");
  if (at == std::string::npos) at = html.find("</body>");
  if (at == std::string::npos) {
    at = html.size();
  } else {
    // At the start of its line.
    const std::size_t line_start = html.rfind('\n', at);
    at = line_start == std::string::npos ? 0 : line_start + 1;
  }
  html.insert(at, block);
  return html;
}

// The template copied to the output with the verdict's lines in it, in
// one write: a report is never left on the disk without the verdict it
// was to hold.
bool write_report(const std::string& template_path, const std::string& output_path, int n,
                  const std::vector<std::string>& verdict) {
  std::ifstream in(template_path);
  const TemplateExpansion x = expand_template(in, n);
  // A block still open at the end of the template is dropped, and the
  // report written says so.
  const Replaced r = replace_file(output_path, with_verdict(x.text, verdict));
  if (!r) {
    errormessage(output_path, "The report could not be written" + (r.reason.empty() ? "" : ": " + r.reason));
    return false;
  }
  if (x.open_block_line != 0)
    add_lack("the template " + absolute_path(template_path) + " ends inside the block that starts on line " +
             std::to_string(x.open_block_line) + " (no END LOOP line), so that block is not in the report");
  return true;
}

std::string fill_template(int n, const std::vector<std::string>& verdict) {
  g_lacks.clear();
  const std::string_view name = report_template_name(n);
  const std::string tpl = name.empty() ? std::string() : kind_path(name, kind_work);
  std::ifstream probe(tpl);
  if (tpl.empty() || !probe) {
    errormessage(name, "ERROR! The required report template file is missing");
    return {};
  }
  std::string line;
  bool empty = true;
  while (empty && std::getline(probe, line)) empty = line.find_first_not_of(" \t\r") == std::string::npos;
  probe.close();
  const std::string output = kind_path(kSummaryReportOutput, kind_work);
  if (output.empty() || !write_report(tpl, output, n, verdict)) return {};
  if (empty) add_lack("the template " + absolute_path(tpl) + " is empty, so the report holds nothing");
  return output;
}

}  // namespace

bool parse_and_replace(const std::string& template_path, const std::string& output_path, int n) {
  return write_report(template_path, output_path, n, {});
}

std::string fill_report_template(int n) { return fill_template(n, {}); }

void printthispage(int n) {
  if (!fill_report_template(n).empty()) browsehtmfile(kSummaryReportOutput, kind_work);
}

void set_summary_report_steps(SummaryReportSteps steps) { g_steps = std::move(steps); }

const std::string& summary_report_lacks() { return g_lacks; }

namespace {

// The posted keys the value list lacks, named (the first few) with the list.
std::string unlisted_keys_text() {
  const std::vector<std::string>& keys = unlisted_posted_keys();
  if (keys.empty()) return {};
  constexpr std::size_t shown = 8;
  std::string names;
  for (std::size_t k = 0; k < keys.size() && k < shown; ++k) names += (k == 0 ? "" : ", ") + keys[k];
  if (keys.size() > shown) names += " and " + std::to_string(keys.size() - shown) + " more";
  return "the value list " + absolute_path(kind_path("Veskaro_Parameter_List.txt", kind_program)) + " lacks " +
         std::to_string(keys.size()) + (keys.size() == 1 ? " key" : " keys") +
         " the report posted (" + names + "), so their values are not in it";
}

}  // namespace

SummaryReportRun::SummaryReportRun() {
  g_lacks.clear();
  zeroredit();
  int flag = 0;
  readvaluelist(flag);
  ready_ = flag == 0;
  // Posting is on from the checks to the end of the template.
  if (ready_) vesint.html_mode = 1;
}

SummaryReportRun::~SummaryReportRun() {
  if (ready_) vesint.html_mode = 0;
}

std::string htmreport(bool show_in_browser) {
  SummaryReportRun run;
  if (!run.ready()) return {};
  if (g_steps.run_checks) g_steps.run_checks();
  return run.finish(show_in_browser);
}

std::string SummaryReportRun::finish(bool show_in_browser) {
  if (!ready_) return {};
  if (g_steps.post_job_summary) g_steps.post_job_summary();
  const std::string output = fill_template(2, g_steps.verdict ? g_steps.verdict() : std::vector<std::string>{});
  if (!output.empty()) {
    // A numbered key names no row past the 99th.
    if (const float sections = getigsp("NumDesgn"); sections > static_cast<float>(kMaxPostedRow))
      add_lack("the job has " + std::to_string(static_cast<int>(sections)) + " design sections and the report's "
               "tables hold the first " + std::to_string(kMaxPostedRow) + " (every one is in the report files)");
    const std::string keys = unlisted_keys_text();
    if (!keys.empty()) add_lack(keys);
    if (!g_lacks.empty()) errormessage("Summary report incomplete", absolute_path(output) + ": " + g_lacks + ".");
  }
  if (!output.empty() && show_in_browser) browsehtmfile(kSummaryReportOutput, kind_work);
  return output;
}

}  // namespace vk
