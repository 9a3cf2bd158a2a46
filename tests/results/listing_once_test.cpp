// The listing read once: the road checks the engine's tables in the pass
// that also keeps their numbers, and the loadings are then read from what
// that pass kept.  Over a real highway listing, intact and damaged in many
// ways, the road must end as the reading that scanned the text twice did
// (a whole check of the text, then a reading of it from a stream): the same
// outcome, the same message, and the unit cases and stored cases left byte
// for byte as that reading left them: untouched when the tables are
// refused, filled up to the failing loading when a row passes the check but
// not the reader.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/fortran.hpp"
#include "base/replace_file.hpp"
#include "job/workfile.hpp"
#include "model/loading_order.hpp"
#include "model/setzelk.hpp"
#include "records/anal.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "results/local_cases.hpp"
#include "results/road.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// The check as it stood when it scanned the text on its own, kept here as
// the measure of the one-pass check.
bool two_pass_check(const std::string& text, const vk::Frame& f, int loadings, std::string& why) {
  std::vector<std::string_view> lines;
  const std::string_view all(text);
  for (std::size_t pos = 0; pos < all.size();) {
    std::size_t nl = all.find('\n', pos);
    if (nl == std::string_view::npos) nl = all.size();
    std::string_view s = all.substr(pos, nl - pos);
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    lines.push_back(s);
    pos = nl + 1;
  }
  const auto is_row = [](std::string_view s, int count) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
    std::size_t p = 0;
    for (int j = 0; j < count; ++j) {
      while (p < s.size() && blank(s[p])) ++p;
      if (p == s.size()) return false;
      const std::size_t b = p;
      while (p < s.size() && !blank(s[p])) ++p;
      const std::string_view item = s.substr(b, p - b);
      const bool integer = j == 0 || (count == 9 && (j == 1 || j == 5));
      if (integer ? !vk::fio::parse_int(item) : !vk::fio::parse_real(item)) return false;
    }
    return true;
  };
  int tables = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view head = lines[i].substr(0, 7);
    const int tag = head == vk::table_tag[1] ? 1 : head == vk::table_tag[2] ? 2 : 0;
    if (tag == 0) continue;
    const int want_tag = tables % 2 == 0 ? 1 : 2;
    const int loading = tables / 2 + 1;
    if (tag != want_tag) {
      why = "line " + std::to_string(i + 1) + ": a " + (tag == 1 ? "displacement" : "member-force") +
            " table where the " + (want_tag == 1 ? "displacement" : "member-force") + " table of loading " +
            std::to_string(loading) + " belongs";
      return false;
    }
    const int want_rows = tag == 1 ? f.n : f.m;
    int rows = 0;
    std::size_t r = i + 4;
    while (r < lines.size() && is_row(lines[r], tag == 1 ? 4 : 9)) {
      ++rows;
      ++r;
    }
    if (rows != want_rows) {
      why = "line " + std::to_string(i + 1) + ": the " + (tag == 1 ? "displacement" : "member-force") +
            " table of loading " + std::to_string(loading) + " has " + std::to_string(rows) + " readable rows, " +
            std::to_string(want_rows) + " expected";
      return false;
    }
    ++tables;
    i = r - 1;
  }
  if (tables != 2 * loadings) {
    why = "the listing holds " + std::to_string(tables / 2) + " complete loadings" +
          (tables % 2 ? " and a displacement table without its member forces" : "") + ", " +
          std::to_string(loadings) + " expected";
    return false;
  }
  return true;
}

// The bytes of the records the reading writes: the unit cases and the
// results part of qvdatas up to the traffic profiles.
struct Stores {
  std::vector<unsigned char> bytes;
  bool operator==(const Stores&) const = default;
};

template <typename F>
void each_store(F f) {
  auto& q = vk::qvdatas;
  f(&vk::anal, sizeof vk::anal);
  f(&q.cur_case, sizeof q.cur_case);
  f(&q.cases, sizeof q.cases);
  f(&q.cons_cases, sizeof q.cons_cases);
  f(&q.earth_cases, sizeof q.earth_cases);
  f(&q.traffic_cases, sizeof q.traffic_cases);
}

void snapshot(Stores& s) {
  std::size_t size = 0;
  each_store([&](void*, std::size_t n) { size += n; });
  s.bytes.resize(size);
  std::size_t at = 0;
  each_store([&](void* p, std::size_t n) {
    std::memcpy(s.bytes.data() + at, p, n);
    at += n;
  });
}

void restore(const Stores& s) {
  std::size_t at = 0;
  each_store([&](void* p, std::size_t n) {
    std::memcpy(p, s.bytes.data() + at, n);
    at += n;
  });
}

// What one reading ended with.
struct Outcome {
  bool ok = false;
  std::string why;
  Stores stores;
};

// The lines of a text (no line ends) and back.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}
std::string text_of(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) (s += l) += '\n';
  return s;
}

// The index of the line heading table k (1 displacement, 2 member-force)
// of loading `loading`.
std::size_t head(const std::vector<std::string>& lines, int k, int loading) {
  int seen = 0;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].compare(0, 7, vk::table_tag[k]) == 0 && ++seen == loading) return i;
  ADD_FAILURE() << "no table " << k << " of loading " << loading;
  return 0;
}

// A real listing: the default highway job's road, run once; its last
// listing, the frame and the reader's job kept to read it again.
class ListingOnce : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.install_data();
    dir.write("veskaro.dat", dir.read("Default_Design_Data_Highway.def"));
    ASSERT_TRUE(vk::baslod(0, 0));
    vk::RoadSteps steps = vk::program_road_steps();
    const auto write_deck = steps.setzelk;
    steps.setzelk = [&](float d) {
      depth = d;
      return write_deck(d);
    };
    const auto engine = steps.zelk;
    steps.zelk = [&] {
      const vk::EngineOutcome outcome = engine();
      std::string text;
      EXPECT_TRUE(vk::read_whole_file(vk::listing_path(), text));
      listing = text;
      return outcome;
    };
    ASSERT_TRUE(vk::analysis_road(steps));
    ASSERT_TRUE(ui.errors().empty());
    // The road ends with the records of its last run: read again without
    // re-reading the job or rebuilding the model.
    reread = vk::program_road_steps();
    reread.baslod = [](int, int) { return true; };
    reread.build_model = [] { return true; };
    frame = vk::current_frame();
    order = vk::deck_loading_order();
    job = vk::analyse_job(reread, depth);
    kind = vk::vesint.unit_type == 4 ? 1 : vk::vesint.unit_type;
    lines = lines_of(listing);
    // Every value the reading may write starts out as a value it never
    // writes, so that a store shows.
    for (int s = 1; s <= vk::unit_slots; ++s) vk::anal.slot(s).fill(7.25f);
    auto& q = vk::qvdatas;
    for (auto* a : {&q.cur_case.dx, &q.cur_case.dy, &q.cur_case.moment, &q.cur_case.shear}) a->fill(7.25f);
    q.cur_case.axial.fill(7.25f);
    q.cases.moment.fill(7.25f);
    q.cases.shear.fill(7.25f);
    q.cases.axial.fill(7.25f);
    q.cons_cases.moment.fill(7.25f);
    q.earth_cases.shear.fill(7.25f);
    q.traffic_cases.axial.fill(7.25f);
    snapshot(start);
  }

  // The text checked whole, then read from a stream.
  void two_pass(const std::string& text, Outcome& o) {
    restore(start);
    o.ok = two_pass_check(text, frame, static_cast<int>(order.size()), o.why);
    if (o.ok) {
      std::istringstream in(text);
      vk::Listing lst(in, vk::listing_path());
      o.ok = vk::analyse(lst, frame, kind, job, order);
      o.why = lst.failure();
    }
    snapshot(o.stores);
  }

  // The road's own reading of the listing file.
  void road(const std::string& text, Outcome& o) {
    restore(start);
    dir.write(vk::listing_path(), text);
    ui.messages.clear();
    o.why.clear();
    o.ok = vk::vesset(reread, 0, 0, depth);
    const auto errors = ui.errors();
    EXPECT_EQ(errors.size(), o.ok ? 0u : 1u);
    if (!errors.empty()) {
      // "<absolute path of the listing>: <why>"
      const std::string& e = errors[0];
      const std::size_t at = e.find(": ");
      o.why = at == std::string::npos ? "?" + e : e.substr(at + 2);
    }
    snapshot(o.stores);
  }

  vk::test::TempDir dir;
  vk::test::ScriptedUi ui;
  std::string listing;
  float depth = 0;
  vk::RoadSteps reread;
  vk::Frame frame;
  std::vector<vk::LoadingSlot> order;
  vk::AnalyseJob job;
  int kind = 0;
  std::vector<std::string> lines;
  Stores start;
};

TEST_F(ListingOnce, DamagedListingsEndAsTheTwoPassReadingEnded) {
  const int n = frame.n, m = frame.m, loadings = static_cast<int>(order.size());
  ASSERT_GT(loadings, 40);
  const auto at = [](std::size_t i) { return "line " + std::to_string(i + 1); };
  // The row of table k of a loading (1-based).
  const auto row = [&](int k, int loading, int r) { return head(lines, k, loading) + 3 + static_cast<std::size_t>(r); };
  // A field of a row: the item's place in the line.
  const auto field = [&](std::size_t line, int item) {
    const std::string& l = lines[line];
    std::size_t p = 0;
    for (int j = 0;; ++j) {
      p = l.find_first_not_of(' ', p);
      if (j == item) return p;
      p = l.find(' ', p);
    }
  };
  struct Case {
    std::string name;
    std::string text;
    std::string why;  // the message expected, "" when the listing reads
    bool stored;      // the reading stored something
  };
  std::vector<Case> cases;
  const auto edit = [&](std::string name, auto change, std::string why, bool stored) {
    std::vector<std::string> l = lines;
    change(l);
    cases.push_back({std::move(name), text_of(l), std::move(why), stored});
  };
  const auto nothing = [](std::vector<std::string>&) {};
  edit("intact", nothing, "", true);
  {
    std::string crlf;
    for (const std::string& l : lines) (crlf += l) += "\r\n";
    cases.push_back({"CR LF line ends", crlf, "", true});
  }
  const std::size_t inter30 = head(lines, 2, 30);
  edit("cut inside the member forces of loading 30",
       [&](auto& l) { l.resize(inter30 + 4 + 5); },
       at(inter30) + ": the member-force table of loading 30 has 5 readable rows, " + std::to_string(m) + " expected",
       false);
  const std::size_t nodal_last = head(lines, 1, loadings);
  edit("cut before the last loading", [&](auto& l) { l.resize(nodal_last); },
       "the listing holds " + std::to_string(loadings - 1) + " complete loadings, " + std::to_string(loadings) +
           " expected",
       false);
  edit("cut after the last displacement table", [&](auto& l) { l.resize(nodal_last + 4 + static_cast<std::size_t>(n)); },
       "the listing holds " + std::to_string(loadings - 1) +
           " complete loadings and a displacement table without its member forces, " + std::to_string(loadings) +
           " expected",
       false);
  edit("the text ends in a heading", [&](auto& l) { l.resize(nodal_last + 2); },
       at(nodal_last) + ": the displacement table of loading " + std::to_string(loadings) +
           " has 0 readable rows, " + std::to_string(n) + " expected",
       false);
  edit("a member row missing in loading 12", [&](auto& l) { l.erase(l.begin() + row(2, 12, 3)); },
       at(head(lines, 2, 12)) + ": the member-force table of loading 12 has " + std::to_string(m - 1) +
           " readable rows, " + std::to_string(m) + " expected",
       false);
  edit("a member row twice in the last loading",
       [&](auto& l) { l.insert(l.begin() + row(2, loadings, 4), l[row(2, loadings, 4)]); },
       at(head(lines, 2, loadings)) + ": the member-force table of loading " + std::to_string(loadings) + " has " +
           std::to_string(m + 1) + " readable rows, " + std::to_string(m) + " expected",
       false);
  edit("a non-number in a displacement",
       [&](auto& l) {
         std::string& r = l[row(1, 20, 10)];
         r[field(row(1, 20, 10), 2) + 3] = 'X';
       },
       at(head(lines, 1, 20)) + ": the displacement table of loading 20 has 9 readable rows, " + std::to_string(n) +
           " expected",
       false);
  edit("a rotation printed as asterisks",
       [&](auto& l) {
         std::string& r = l[row(1, 33, 1)];
         r.replace(field(row(1, 33, 1), 3), std::string::npos, "****************");
       },
       at(head(lines, 1, 33)) + ": the displacement table of loading 33 has 0 readable rows, " + std::to_string(n) +
           " expected",
       false);
  edit("a blank line between member rows", [&](auto& l) { l.insert(l.begin() + row(2, 7, 6), ""); },
       at(head(lines, 2, 7)) + ": the member-force table of loading 7 has 5 readable rows, " + std::to_string(m) +
           " expected",
       false);
  edit("the member-force table of loading 10 missing",
       [&](auto& l) { l.erase(l.begin() + head(lines, 2, 10)); },
       at(head(lines, 1, 11) - 1) + ": a displacement table where the member-force table of loading 10 belongs",
       false);
  edit("a table too many",
       [&](auto& l) {
         const std::size_t h = head(lines, 1, 1);
         l.insert(l.end(), lines.begin() + h, lines.begin() + h + 4 + n);
       },
       "the listing holds " + std::to_string(loadings) +
           " complete loadings and a displacement table without its member forces, " + std::to_string(loadings) +
           " expected",
       false);
  edit("a table tag among the first lines", [&](auto& l) { l[1] = "  NODAL"; },
       "line 2: the displacement table of loading 1 has 0 readable rows, " + std::to_string(n) + " expected", false);
  cases.push_back({"empty", "", "the listing holds 0 complete loadings, " + std::to_string(loadings) + " expected",
                   false});
  // Rows the check takes but the reader refuses: the loadings before are
  // stored, as the reader stored them.  The node numbers of a displacement
  // table are read for the unit cases (the last of them a surcharge slice);
  // a loading enveloped into a case takes the rows in order.
  int last_unit = 0;
  for (std::size_t i = 0; i < order.size(); ++i)
    if (order[i].block == vk::LoadingBlock::unit_segment) last_unit = static_cast<int>(i) + 1;
  ASSERT_GT(last_unit, 5);
  const std::size_t r_unit = row(1, last_unit, 5);
  edit("a node outside the model in the last unit case",
       [&](auto& l) { l[r_unit].replace(0, 6, "    99"); },
       at(r_unit) + " of the displacement table names node 99, outside 1.." + std::to_string(n), true);
  edit("a node outside the model in loading 30", [&](auto& l) { l[row(1, 30, 5)].replace(0, 6, "    99"); }, "",
       true);
  const std::size_t r41 = row(2, 41, 2);
  edit("a member end at node 0 in loading 41",
       [&](auto& l) { l[r41].replace(6, 6, "     0"); },
       at(r41) + " of the member-force table names a node outside 1.." + std::to_string(n), true);
  // Separators the check and the reader take differently: the reader reads
  // such a row itself.
  edit("a comma item after the rotation", [&](auto& l) { l[row(1, 3, 2)] += " ,9"; }, "", true);
  const std::size_t r3 = row(2, 3, 2);
  edit("a form feed after the last column", [&](auto& l) { l[r3] += "\f"; },
       at(r3) + " is not a row of the member-force table: \"" + lines[r3] + "\f\"", true);
  const std::size_t r45 = row(1, 45, 7);
  std::string split45 = lines[r45];
  split45[field(r45, 2) + 3] = '\v';
  edit("a vertical tab inside a number", [&](auto& l) { l[r45] = split45; },
       at(r45) + " is not a row of the displacement table: \"" + split45 + "\"", true);
  edit("a tab between columns", [&](auto& l) { l[r45][field(r45, 2) - 1] = '\t'; }, "", true);

  Outcome intact, old, now;
  road(listing, intact);
  ASSERT_TRUE(intact.ok) << intact.why;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    two_pass(c.text, old);
    road(c.text, now);
    EXPECT_EQ(now.ok, c.why.empty());
    EXPECT_EQ(now.why, c.why);
    EXPECT_EQ(now.ok, old.ok);
    EXPECT_EQ(now.why, old.why);
    EXPECT_TRUE(now.stores == old.stores);
    EXPECT_EQ(now.stores == start, !c.stored);
    if (c.why.empty()) {
      EXPECT_TRUE(now.stores == intact.stores);
    }
  }
}

// Single characters changed, put in or taken out at random places of the
// tables' rows and headings: every outcome as the two-pass reading's.
TEST_F(ListingOnce, RandomDamageEndsAsTheTwoPassReadingEnded) {
  std::mt19937 rng(27);
  const std::string chars = std::string(" ,\t\v\f\r\nX-+.E0159*\x01\xe9") + std::string(1, '\0');
  std::vector<std::size_t> table_lines;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].compare(0, 7, vk::table_tag[1]) == 0 || lines[i].compare(0, 7, vk::table_tag[2]) == 0)
      for (std::size_t k = i; k < lines.size() && k < i + 4 + static_cast<std::size_t>(frame.m); ++k)
        table_lines.push_back(k);
  int refused = 0, read = 0, read_partly = 0;
  Outcome old, now;
  for (int t = 0; t < 300; ++t) {
    std::vector<std::string> l = lines;
    const int changes = 1 + static_cast<int>(rng() % 3);
    for (int c = 0; c < changes; ++c) {
      std::string& s = l[table_lines[rng() % table_lines.size()]];
      const std::size_t p = s.empty() ? 0 : rng() % s.size();
      const char ch = chars[rng() % chars.size()];
      switch (rng() % 3) {
        case 0: if (!s.empty()) s[p] = ch; break;
        case 1: s.insert(p, 1, ch); break;
        default: if (!s.empty()) s.erase(p, 1); break;
      }
    }
    const std::string text = text_of(l);
    two_pass(text, old);
    road(text, now);
    ASSERT_EQ(now.ok, old.ok) << t;
    ASSERT_EQ(now.why, old.why) << t;
    ASSERT_TRUE(now.stores == old.stores) << t << " " << now.why;
    if (now.ok) ++read;
    else if (now.stores == start) ++refused;
    else ++read_partly;
  }
  // The damage reaches every outcome.
  EXPECT_GT(refused, 50);
  EXPECT_GT(read, 10);
  EXPECT_GT(read_partly, 0);
}

}  // namespace
