// Units on the ground and slabs with few nodes, built from the default
// jobs' work files and run through veskaro-road as a process: the base
// slab of a box modelled as built (its fillets their own width, the slab's
// own thickness beyond, the capacity at a base critical section on that
// thickness), the soil springs over each base node's tributary length, a
// symmetric U giving equal moments at mirrored nodes, and a critical
// location that would fold the slab back left out and named, a base fine
// enough from the start and loads to their members' ends.  Expected
// values come from the unit's dimensions and the deck's own node cards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/tools/road_run.hpp"

namespace fs = std::filesystem;

namespace {

using vk::test::Ran;
using vk::test::slurp;
using vk::test::road;
using vk::test::count;
using vk::test::lines_of;

// A job laid out from a default job, its values set by label: a quoted
// label-and-value line takes the value after its comma, a bare label line
// the line after it.
struct Job : vk::test::LabelledJob {
  using LabelledJob::LabelledJob;
  // The value after the comma of a label-and-value line, or the numbers
  // of the line after a bare label line.
  double number(const std::string& label) const { return numbers(label).at(0); }
  std::vector<double> numbers(const std::string& label) const {
    const std::vector<std::string> lines = lines_of(work());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::size_t at = lines[i].find(label);
      if (at == std::string::npos) continue;
      const std::size_t comma = lines[i].find("\", ", at);
      std::istringstream in(comma != std::string::npos ? lines[i].substr(comma + 3) : lines[i + 1]);
      std::vector<double> out;
      for (double v = 0; in >> v;) out.push_back(v);
      return out;
    }
    ADD_FAILURE() << label;
    return {0.0};
  }
  std::vector<double> critical_locations() const {
    const std::vector<std::string> lines = lines_of(work());
    for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
      if (lines[i] != " Critical locations") continue;
      std::istringstream in(lines[i + 1] + " " + lines[i + 2]);
      std::vector<double> out(1, 0.0);
      for (double v = 0; in >> v;) out.push_back(v);
      return out;
    }
    ADD_FAILURE() << "no critical locations";
    return std::vector<double>(7, 0.0);
  }
};

// The deck the road left: node coordinates, members with their areas, the
// springs and the cards of each loading, all 1-based by number.
struct Deck {
  std::vector<double> x{0.0}, y{0.0};
  std::vector<int> start{0}, end{0};
  std::vector<double> ax_start{0.0}, ax_end{0.0};
  std::map<int, double> spring;
  std::vector<std::string> lines;

  explicit Deck(const fs::path& file) : lines(lines_of(slurp(file))) {
    enum { none, nodes, supports, members } part = none;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& l = lines[i];
      if (l == " NODE COORDINATES") part = nodes;
      else if (l == " SUPPORTS") part = supports;
      else if (l == " MEMBER INCIDENCE") part = members;
      else if (l.empty() || l == " MEMBER RELEASE") part = none;
      else if (part == nodes) {
        x.push_back(std::stod(l.substr(4, 8)));
        y.push_back(std::stod(l.substr(12, 8)));
      } else if (part == supports && l.size() == 21 && l.find("KY") == 9) {
        spring[std::stoi(l.substr(1, 4))] = std::stod(l.substr(11));
      } else if (part == members && l.find("START AX") != std::string::npos) {
        start.push_back(std::stoi(l.substr(5, 4)));
        end.push_back(std::stoi(l.substr(9, 4)));
        ax_start.push_back(std::stod(l.substr(l.find("START AX") + 8, 11)));
        const std::string& e = l.find("END AX") != std::string::npos ? l : lines[i + 1];
        ax_end.push_back(std::stod(e.substr(e.find("END AX") + 6, 11)));
      }
    }
  }
  int nodes() const { return static_cast<int>(x.size()) - 1; }
  double X(int i) const { return x[static_cast<std::size_t>(i == nodes() + 1 ? 1 : i)]; }
  // The base's right foot: the node at y = 0 farthest right.
  int right_foot() const {
    int best = 1;
    for (int i = 1; i <= nodes(); ++i)
      if (std::fabs(y[static_cast<std::size_t>(i)]) < 1e-6 && x[static_cast<std::size_t>(i)] > X(best)) best = i;
    return best;
  }
  // The trapezoid cards of the loading whose title starts with `title`:
  // member, intensity at start and end, load start and end.
  std::vector<std::vector<double>> cards(const std::string& title) const {
    std::vector<std::vector<double>> out;
    bool on = false;
    for (const std::string& l : lines) {
      if (l.rfind(" LOADING", 0) == 0) on = l.rfind(title, 0) == 0;
      else if (on && l.find(" FORCE Y TRAPE ") != std::string::npos) {
        std::istringstream in(l.substr(0, 5) + " " + l.substr(l.find("TRAPE") + 5));
        std::vector<double> card;
        for (double v = 0; in >> v;) card.push_back(v);
        out.push_back(card);
      }
    }
    return out;
  }
};

// Three digits of an E10.3 field: within half of the third.
double e103(double v) { return 0.5001 * std::pow(10.0, std::ceil(std::log10(std::fabs(v))) - 3.0); }

// Every base node of the deck carries k over its tributary length: half
// the distance to each neighbour on the base, which runs from the right
// foot through the nodes after it to node 1.
void springs_follow_the_nodes(const Deck& d, double k) {
  const int n = d.nodes(), se4 = d.right_foot();
  ASSERT_EQ(static_cast<int>(d.spring.size()), n - se4 + 2);
  double total = 0;
  for (const auto& [node, value] : d.spring) {
    SCOPED_TRACE(node);
    const double length = node == 1     ? d.X(n) - d.X(1)
                          : node == se4 ? d.X(se4) - d.X(se4 + 1)
                                        : d.X(node - 1) - d.X(node + 1);
    EXPECT_GT(length, 0.0);
    EXPECT_NEAR(value, k * 0.5 * length, e103(k * 0.5 * length));
    total += value;
  }
  EXPECT_NEAR(total, k * (d.X(se4) - d.X(1)), 0.003 * k * (d.X(se4) - d.X(1)));
}

// The section of the report that follows "Section <node>", its values of
// one label in order.
std::vector<double> section_values(const std::string& report, int section, const std::string& label) {
  const std::string head = "\n Section " + std::to_string(section) + "\n";
  std::size_t b = report.find(head);
  if (b == std::string::npos) {
    ADD_FAILURE() << head;
    return {};
  }
  b += head.size();
  const std::size_t e = report.find("\n Section ", b);
  std::vector<double> out;
  for (const std::string& line : lines_of(report.substr(b, e == std::string::npos ? std::string::npos : e - b)))
    if (line.rfind(" " + label, 0) == 0) out.push_back(std::stod(line.substr(label.size() + 1)));
  return out;
}

// A railway box 3.6 x 2.4 m under 1.5 m of fill, legs 300 mm, slabs
// 250 mm, fillets 150 x 150 mm, after a design run: on the base, the
// corner's member has t + fh, the fillet tapers from the wall's face (tk/2
// = 0.15 from the corner) to its end 0.15 further, and every member beyond
// has the slab's own 250 mm at both ends; the base critical sections stand
// at their locations less half the leg and are checked on the slab's depth.
TEST(BaseSlabTool, BoxBaseSlabAsBuilt) {
  const Job j("railway", {{"Type of unit", "3"},
                          {"Veskaro height", "2.4"},
                          {"Width  (inside", "3.6"},
                          {"Width at bottom of leg", "300.0"},
                          {"Thickness of leg", "300.0"},
                          {"Width at top of leg", "300.0"},
                          {"Thickness of top slab", "250.0"},
                          {"Thickns of dropin", "250.0"},
                          {"Depth of fill", "1.5"}});
  // The first run places the box's critical locations and adds the
  // sections there, without bars; they are given 8 Y12 on each face.
  ASSERT_EQ(j.run({"--design"}).status, 3);
  std::vector<std::string> lines = lines_of(j.work());
  const auto sections = std::find(lines.begin(), lines.end(), " Number 0f Design Sections");
  ASSERT_NE(sections, lines.end());
  int bare = 0;
  for (auto it = sections + 2; it != sections + 2 + std::stoi(*(sections + 1)); ++it) {
    std::istringstream in(*it);
    int node = 0, n1 = 0, n2 = 0;
    double d1 = 0, d2 = 0;
    in >> node >> n1 >> d1 >> n2 >> d2;
    if (n1 == 0 && n2 == 0) {
      *it = " " + std::to_string(node) + " 8 12.0 8 12.0";
      ++bare;
    }
  }
  EXPECT_GE(bare, 2);  // the base's two at least
  j.write(lines);
  // The checks write the work file as they start (the analysis type),
  // which sets the locations afresh from the bars now given.
  const Ran r = j.run({"--design"});
  const std::vector<double> loc = j.critical_locations();
  ASSERT_TRUE(r.status == 0 || r.status == 3) << r.out << r.err;
  EXPECT_EQ(r.out.find("has no bars"), std::string::npos) << r.out;
  EXPECT_EQ(r.err.find("Critical locations"), std::string::npos) << r.err;

  const Deck d(j.dir / "VESKTEMP.ZEL");
  const double L = j.number("Length (trans to traffic)"), t = 0.25, fh = 0.15, fw = 0.15;
  const int n = d.nodes(), se4 = d.right_foot();
  ASSERT_NEAR(d.X(se4), 3.9, 1e-4);
  const auto thickness = [&](double x) {
    const double from_face = std::fmin(x, 3.9 - x) - 0.15;
    if (from_face <= 1e-6) return t + fh;
    return from_face >= fw - 1e-6 ? t : t + fh * (1.0 - from_face / fw);
  };
  int beyond = 0;
  for (int m = se4; m <= n; ++m) {
    SCOPED_TRACE(m);
    const double a = d.X(d.start[static_cast<std::size_t>(m)]), b = d.X(d.end[static_cast<std::size_t>(m)]);
    EXPECT_NEAR(d.ax_start[static_cast<std::size_t>(m)], thickness(a) * L, e103(thickness(a) * L));
    EXPECT_NEAR(d.ax_end[static_cast<std::size_t>(m)], thickness(b) * L, e103(thickness(b) * L));
    if (thickness(a) == t && thickness(b) == t) ++beyond;
  }
  EXPECT_EQ(beyond, static_cast<int>(j.number("Number of nodes along base")) - 1);
  // The fillets end where they are built.
  EXPECT_NEAR(d.X(se4 + 2), 3.6, 1e-4);
  EXPECT_NEAR(d.X(n - 1), 0.3, 1e-4);

  // Base critical sections at locations 5 and 6 less half the leg.
  const std::string bending = slurp(j.dir / "Bending-Report.txt");
  const double fc = j.number(" Concrete Grade"), fsy = j.number(" Reinforcement Grade");
  const double cover = j.number(" Cover to reinforcement"), phi = j.number("Moment capacity reduction");
  for (int k : {5, 6}) {
    SCOPED_TRACE(k);
    const double at = loc[static_cast<std::size_t>(k)] - 0.15;
    int node = 0;
    for (int i = se4 + 1; i <= n; ++i)
      if (std::fabs(d.X(i) - at) < 0.0005) node = i;
    ASSERT_GT(node, 0) << at;
    EXPECT_GT(std::fmin(at, 3.9 - at) - 0.15, fw);  // beyond the fillet
    // 8 Y12 on a 1.2 m width, d = 250 - cover - 6, the rectangular
    // stress block; the fillet's 400 mm would give far more.
    const std::vector<double> area = section_values(bending, node, "Total bar area = ");
    const std::vector<double> capacity = section_values(bending, node, "Factored capac.= ");
    ASSERT_EQ(area.size(), 2u);
    ASSERT_EQ(capacity.size(), 2u);
    const double As = area[0], depth = 250.0 - cover - 6.0, b = 1000.0 * L;
    const double want = phi * As * fsy * depth * 1e-6 * (1.0 - 0.6 * As * fsy / (b * depth * fc));
    for (double c : capacity) EXPECT_NEAR(c, want, 0.01 * want);
  }

  springs_follow_the_nodes(d, 1000.0 * L * j.number("Coeff of subgrade reaction"));
}

// The soil springs of a crown on a base slab (2.1 x 1.5 m, base 150 mm,
// 2.0 m of fill) and of a U with a drop-on slab (2.4 x 1.8 m), after a
// design run has placed their base critical sections: each base node
// carries the subgrade over its tributary length where it stands.
TEST(BaseSlabTool, SpringsOverTheBaseNodesTributaryLengths) {
  const std::map<std::string, std::string> crown_on_base = {{"Type of unit", "2"},
                                              {"Alternate unit flag", "1"},
                                              {"Veskaro height", "1.5"},
                                              {"Width  (inside", "2.1"},
                                              {"Thickns of dropin", "150.0"},
                                              {"Depth of fill", "2.0"}};
  const std::map<std::string, std::string> u = {
      {"Type of unit", "2"}, {"Alternate unit flag", "0"}, {"Veskaro height", "1.8"}, {"Width  (inside", "2.4"}};
  for (const auto* values : {&crown_on_base, &u}) {
    const Job j("highway", *values);
    SCOPED_TRACE(values == &u ? "U" : "crown on a base slab");
    ASSERT_NE(j.run({"--design"}).status, 2);
    const Ran r = j.run({});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const Deck d(j.dir / "VESKTEMP.ZEL");
    // The base critical sections moved base nodes.
    const std::vector<double> loc = j.critical_locations();
    const double half_leg = 0.0005 * j.number(values == &u ? "Width at top of leg" : "Width at bottom of leg");
    for (int k : {5, 6}) {
      bool found = false;
      for (int i = d.right_foot() + 1; i <= d.nodes(); ++i)
        found = found || std::fabs(d.X(i) - (loc[static_cast<std::size_t>(k)] - half_leg)) < 0.0005;
      EXPECT_TRUE(found) << k;
    }
    springs_follow_the_nodes(d, 1000.0 * j.number("Length (trans to traffic)") *
                                    j.number("Coeff of subgrade reaction"));
  }
}

// A symmetric U with a drop-on slab under its dead load (a body force,
// symmetric to the last digit): equal moments at mirrored nodes (found by
// their coordinates), legs and base alike.  The deck writes coordinates to
// 0.1 mm, so the base takes 29 nodes, 0.075 m apart between its fillet
// ends, which it writes exactly.
TEST(BaseSlabTool, SymmetricUGivesEqualMomentsAtMirroredNodes) {
  const Job j("highway", {{"Type of unit", "2"},
                          {"Alternate unit flag", "0"},
                          {"Veskaro height", "1.8"},
                          {"Width  (inside", "2.4"},
                          {"Width at bottom of leg", "150.0"},
                          {"Number of nodes along base", "29"}});
  ASSERT_NE(j.run({"--design"}).status, 2);
  for (const char* load_case : {"1"}) {
    SCOPED_TRACE(load_case);
    const Ran r = j.run({"--case", load_case});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const Deck d(j.dir / "VESKTEMP.ZEL");
    std::map<int, double> moment;
    bool on = false;
    for (const std::string& line : lines_of(slurp(j.dir / "jobs" / "report.csv"))) {
      if (line.find("Section,") != std::string::npos) on = true;
      else if (on) moment[std::stoi(line)] = std::stod(line.substr(line.find(',') + 1));
    }
    const double axis = d.X(d.right_foot()) + d.X(1);
    int pairs = 0;
    double largest = 0;
    for (const auto& [a, value] : moment) largest = std::fmax(largest, std::fabs(value));
    for (int a = 1; a <= d.nodes(); ++a)
      for (int b = a + 1; b <= d.nodes(); ++b) {
        if (std::fabs(d.X(a) + d.X(b) - axis) > 2e-4 || std::fabs(d.y[a] - d.y[b]) > 2e-4) continue;
        ++pairs;
        EXPECT_NEAR(moment[a], moment[b], 1e-4 * largest + 1e-4) << a << " and " << b;
      }
    // Every node but the midspan ones of the slab and base has its mirror.
    EXPECT_EQ(pairs, (d.nodes() - 2) / 2);
    EXPECT_GT(largest, 0.5);
  }
}

// Which face each sign of moment loads, from the unit's statics and the
// bars each face holds.  A highway box 3.0 x 2.4 m, legs 250 mm, slabs
// 300 mm, fillets 200 x 200 mm, under 0.6 m of fill (Boussinesq, service):
// - the fill alone (case 2) loads the top slab uniformly over its span
//   between the legs' centre lines, W + tk = 3.25 m, and the frame is
//   symmetric, so the slab's moment at midspan stands w L^2 / 8 above its
//   moment at the corner, w the deck's factored unit load times the fill's
//   weight over the unit (20 x 1.2 x 0.6 kN/m): sagging is positive, the
//   inside face's;
// - in the reinforcement stress check, the base sags at midspan (its inside
//   face, the top, in tension over the ground's reaction) and hogs at the
//   wall's face and at the leg's fillet end: each face is worked with its
//   own bars (inside 10 N16 and outside 4 N12 at the base's midspan, the
//   other way round at the wall's face, the leg's outside 8 N16 and inside
//   4 N12) on its own depth, D less the cover (30 mm, the legs' too) and
//   half its bar, the other face at no moment: fs = M / (L As j d) by the
//   transformed section, As at the bars' nominal areas (N12 110, N16 200
//   mm^2), n = 200000 / (0.043 x 2400^1.5 x sqrt(40)).
TEST(BaseSlabTool, BoxMomentSignsNameTheFaceAndItsBars) {
  const Job j("highway", {{"Type of unit", "3"},
                          {"Veskaro height", "2.4"},
                          {"Width  (inside", "3.0"},
                          {"Width at bottom of leg", "250.0"},
                          {"Thickness of leg", "250.0"},
                          {"Width at top of leg", "250.0"},
                          {"Thickness of top slab", "300.0"},
                          {"Thickns of dropin", "300.0"},
                          {"Height of fillet", "200.0"},
                          {"Width of fillet", "200.0"},
                          {"Depth of fill", "0.6"},
                          {"Type of LL distrn", "2"},
                          {"Analysis flag for AS1597", "1"}});
  const Ran fill = j.run({"--case", "2"});
  ASSERT_EQ(fill.status, 0) << fill.out << fill.err;
  const Deck d(j.dir / "VESKTEMP.ZEL");
  const auto node_at = [&](double x, double y) {
    for (int i = 1; i <= d.nodes(); ++i)
      if (std::fabs(d.X(i) - x) < 1e-4 && std::fabs(d.y[static_cast<std::size_t>(i)] - y) < 1e-4) return i;
    ADD_FAILURE() << "no node at " << x << ", " << y;
    return 1;
  };
  const int corner = node_at(0.0, 2.7), top_mid = node_at(1.625, 2.7);
  std::map<int, std::pair<double, double>> moment;
  bool on = false;
  for (const std::string& line : lines_of(slurp(j.dir / "jobs" / "report.csv"))) {
    if (line.find("Section,") != std::string::npos) {
      on = true;
    } else if (on) {
      std::istringstream in(line);
      char comma = 0;
      int node = 0;
      double lo = 0, hi = 0;
      in >> node >> comma >> lo >> comma >> hi;
      moment[node] = {lo, hi};
    }
  }
  const std::vector<std::vector<double>> cards = d.cards(" LOADING 2 ");
  ASSERT_FALSE(cards.empty());
  const double w = -cards[0][1] * 20.0 * 1.2 * 0.6, span = 3.25;
  EXPECT_NEAR(moment[top_mid].second - moment[corner].second, w * span * span / 8.0, 0.002 * w * span * span / 8.0);
  EXPECT_GT(moment[top_mid].second, 0.0);

  const int base_mid = node_at(1.625, 0.0), wall_face = node_at(0.125, 0.0), leg = node_at(0.0, 0.35);
  std::vector<std::string> lines = lines_of(j.work());
  const auto sections = std::find(lines.begin(), lines.end(), " Number 0f Design Sections");
  ASSERT_NE(sections, lines.end());
  lines.erase(sections + 1, sections + 2 + std::stoi(*(sections + 1)));
  lines.insert(sections + 1, {" 3", " " + std::to_string(leg) + " 8 16.0 4 12.0",
                              " " + std::to_string(base_mid) + " 4 12.0 10 16.0",
                              " " + std::to_string(wall_face) + " 8 16.0 4 12.0"});
  j.write(lines);
  const Ran design = j.run({"--design"});
  ASSERT_TRUE(design.status == 0 || design.status == 3) << design.out << design.err;
  const std::string report = slurp(j.dir / "Reo-Stress-Report.txt");
  const double n = 200000.0 / (0.043 * std::pow(2400.0, 1.5) * std::sqrt(40.0));
  const auto stress = [&](double M, int bars, double area, double D, double db) {
    const double As = bars * area / 1.2, depth = D - 30.0 - 0.5 * db, np = n * As / (1000.0 * depth);
    const double k = std::sqrt(np * np + 2.0 * np) - np;
    return M / 1.2 * 1e6 / (As * (1.0 - k / 3.0) * depth);
  };
  struct Face {
    int node;
    bool sagging;        // the inside face in tension, the outside face at no moment
    int bars;            // of the face in tension
    double area, db, D;  // mm^2, mm, mm
  };
  // The wall's face stands where the fillet is deepest: 300 + 200 mm.
  for (const Face f : {Face{base_mid, true, 10, 200.0, 16.0, 300.0}, Face{wall_face, false, 8, 200.0, 16.0, 500.0},
                       Face{leg, false, 8, 200.0, 16.0, 250.0}}) {
    SCOPED_TRACE(f.node);
    const std::vector<double> out_m = section_values(report, f.node, "Outside reinforcement, Moment = ");
    const std::vector<double> in_m = section_values(report, f.node, "Inside reinforcement, Moment = ");
    const std::vector<double> fs = section_values(report, f.node, "Calculated steel stress= ");
    const std::vector<double> depth = section_values(report, f.node, "Depth to reinforcement = ");
    ASSERT_EQ(out_m.size(), 1u);
    ASSERT_EQ(in_m.size(), 1u);
    ASSERT_EQ(fs.size(), 2u);  // outside, then inside
    ASSERT_EQ(depth.size(), 2u);
    const double M = f.sagging ? in_m[0] : out_m[0];
    EXPECT_EQ(f.sagging ? out_m[0] : in_m[0], 0.0);
    EXPECT_GT(std::fabs(M), 5.0);
    EXPECT_EQ(M > 0.0, f.sagging);
    const std::size_t tension = f.sagging ? 1 : 0;
    EXPECT_NEAR(depth[tension], f.D - 30.0 - 0.5 * f.db, 1e-3);
    EXPECT_NEAR(depth[1 - tension], f.D - 30.0 - 6.0, 1e-3);  // the other face's N12
    const double want = stress(std::fabs(M), f.bars, f.area, f.D, f.db);
    EXPECT_NEAR(fs[tension], want, 2e-5 * want);
    EXPECT_EQ(fs[1 - tension], 0.0);
  }
  // The box's members stand in compression under every service envelope:
  // no face is worked with a tension.
  EXPECT_EQ(report.find("Axial tension"), std::string::npos);
  // Nor under the ultimate one: the capacities are bending alone's.
  const std::string bending = slurp(j.dir / "Bending-Report.txt");
  EXPECT_NE(bending.find("Factored capac.= "), std::string::npos);
  EXPECT_EQ(bending.find("Axial tension"), std::string::npos);
}

// A U 1.8 x 1.2 m, walls and slabs 200 mm, with a pinned drop-on slab
// under 1.0 m, Boussinesq loading, and `more` settings.
std::map<std::string, std::string> drop_on_u(const std::map<std::string, std::string>& more) {
  std::map<std::string, std::string> s{{"Type of unit", "2"},
                                       {"Alternate unit flag", "0"},
                                       {"Veskaro height", "1.2"},
                                       {"Width  (inside", "1.8"},
                                       {"Width at bottom of leg", "200.0"},
                                       {"Thickness of leg", "200.0"},
                                       {"Width at top of leg", "200.0"},
                                       {"Thickness of top slab", "200.0"},
                                       {"Thickns of dropin", "200.0"},
                                       {"Depth of fill", "1.0"},
                                       {"Type of LL distrn", "2"}};
  s.insert(more.begin(), more.end());
  return s;
}

// The job's one design section: the top slab's midspan node (x 1.0 m, y
// 1.3 m), 8 N12 outside and 10 N16 inside; its node.
int section_at_slab_midspan(const Job& j) {
  EXPECT_EQ(j.run({"--case", "1"}).status, 0);
  const Deck d(j.dir / "VESKTEMP.ZEL");
  int mid = 0;
  for (int i = 1; i <= d.nodes(); ++i)
    if (std::fabs(d.X(i) - 1.0) < 1e-4 && std::fabs(d.y[static_cast<std::size_t>(i)] - 1.3) < 1e-4) mid = i;
  std::vector<std::string> lines = lines_of(j.work());
  const auto sections = std::find(lines.begin(), lines.end(), " Number 0f Design Sections");
  if (mid == 0 || sections == lines.end()) {
    ADD_FAILURE() << "the job has no slab midspan node or no design sections";
    return 0;
  }
  lines.erase(sections + 1, sections + 2 + std::stoi(*(sections + 1)));
  lines.insert(sections + 1, {" 1", " " + std::to_string(mid) + " 8 12.0 10 16.0"});
  j.write(lines);
  return mid;
}

// A U 1.8 x 1.2 m, walls and slabs 200 mm, with its drop-on slab pinned on
// the legs' tops, under 1.0 m of fill (highway, Boussinesq, service): the
// legs' feet turn with the base as the slab's load comes down them, and
// their tops pull the slab, which carries a tension with its sagging at
// midspan.  The reinforcement stress check works the inside face (10 N16,
// d = 200 - 30 - 8 = 162 mm) under the moment and the tension the
// workings name (per metre, L = 1.2): the bars' tension As fs less the
// concrete's compression b x fc / 2 (fc = fs x / (n (d - x)), x = k d) is
// that tension, their moments about mid-depth make up the moment, and the
// stress stands above bending alone's M / (As j d).  The audit's run: 37.98
// kNm with 6.69 kN, 132.0 MPa where bending alone gave 130.2.
TEST(BaseSlabTool, DropOnSlabCarriesItsTensionWithItsSagging) {
  const Job j("highway", drop_on_u({{"Analysis flag for AS1597", "1"}}));
  const int mid = section_at_slab_midspan(j);
  ASSERT_GT(mid, 0);
  const Ran design = j.run({"--design"});
  ASSERT_TRUE(design.status == 0 || design.status == 3) << design.out << design.err;
  const std::string report = slurp(j.dir / "Reo-Stress-Report.txt");
  const std::vector<double> M = section_values(report, mid, "Inside reinforcement, Moment = ");
  const std::vector<double> N = section_values(report, mid, "Axial tension per unit width = ");
  const std::vector<double> k = section_values(report, mid, "k                      = ");
  const std::vector<double> fs = section_values(report, mid, "Calculated steel stress= ");
  ASSERT_EQ(M.size(), 1u);
  ASSERT_EQ(N.size(), 1u);  // the inside face's; the outside face has no moment
  ASSERT_EQ(k.size(), 2u);
  ASSERT_EQ(fs.size(), 2u);
  EXPECT_GT(M[0], 20.0);
  EXPECT_GT(N[0], 1.0);
  const double n = 200000.0 / (0.043 * std::pow(2400.0, 1.5) * std::sqrt(40.0));
  const double As = 10 * 200.0 / 1.2, depth = 162.0, x = k[1] * depth, m = M[0] / 1.2 * 1e6;
  const double fc = fs[1] * x / (n * (depth - x)), C = 0.5 * 1000.0 * x * fc, T = As * fs[1];
  EXPECT_NEAR(T - C, 1000.0 * N[0], 1e-3 * T);
  EXPECT_NEAR(C * (100.0 - x / 3.0) + T * (depth - 100.0), m, 1e-4 * m);
  const double np = n * As / (1000.0 * depth), k0 = std::sqrt(np * np + 2.0 * np) - np;
  EXPECT_GT(fs[1], m / (As * (1.0 - k0 / 3.0) * depth));
}

// The same U's drop-on slab in the bending check: the ultimate envelope
// pulls it too, and the inside face's capacity at midspan (10 N16, d = 162
// mm, D = 200 mm, b = 1200 mm, f'c 40, fsy 500) is worked with the tension
// N the workings name (per metre) acting at mid-depth.  By hand, the
// steel yielding: the concrete's compression is what the bars' force
// leaves, C = As fsy - N, and the moments about mid-depth of the bars'
// force and of the block (its half-depth 0.6 C / (b f'c), bending
// alone's lever) give Mu = As fsy (d - D/2) + C (D/2 - 0.6 C / (b f'c)),
// less than bending alone's As fsy d (1 - 0.6 As fsy / (b d f'c)).  The
// face without a moment keeps bending alone's capacity.
TEST(BaseSlabTool, DropOnSlabCapacityUnderItsTension) {
  const Job j("highway", drop_on_u({}));
  const int mid = section_at_slab_midspan(j);
  ASSERT_GT(mid, 0);
  const Ran design = j.run({"--design"});
  ASSERT_TRUE(design.status == 0 || design.status == 3) << design.out << design.err;
  const std::string report = slurp(j.dir / "Bending-Report.txt");
  const double phi = j.number("Moment capacity reduction");
  const std::vector<double> M = section_values(report, mid, "Inside reinforcement   Moment = ");
  const std::vector<double> N = section_values(report, mid, "Axial tension per unit width = ");
  const std::vector<double> area = section_values(report, mid, "Total bar area = ");
  const std::vector<double> capacity = section_values(report, mid, "Factored capac.= ");
  ASSERT_EQ(M.size(), 1u);
  ASSERT_EQ(N.size(), 1u);  // the inside face's; the outside face has no moment
  ASSERT_EQ(area.size(), 2u);
  ASSERT_EQ(capacity.size(), 2u);  // outside, then inside
  EXPECT_GT(M[0], 20.0);
  EXPECT_GT(N[0], 1.0);
  const double b = 1200.0, fc = 40.0, fsy = 500.0;
  const auto alone = [&](double As, double depth) {
    return As * fsy * depth * 1e-6 * (1.0 - 0.6 * As * fsy / (b * depth * fc));
  };
  EXPECT_EQ(area[1], 2000.0);
  const double T = area[1] * fsy, n = N[0] * b, C = T - n;
  const double Mu = (T * (162.0 - 100.0) + C * (100.0 - 0.6 * C / (b * fc))) * 1e-6;
  EXPECT_NEAR(capacity[1], phi * Mu, 2e-6 * phi * Mu);
  EXPECT_LT(capacity[1], phi * alone(area[1], 162.0) - 0.1);
  EXPECT_NEAR(capacity[0], phi * alone(area[0], 164.0), 2e-6 * phi * alone(area[0], 164.0));
}

// A pin-jointed box 3.0 x 1.8 m with 7 slab nodes, made from the crown
// (whose critical location 3 the file holds, 0.489 m from the edge), takes
// its own: an effective depth (200 - 30 - 6 = 164 mm) from the leg's inner
// face, 0.364 m from the edge, 0.264 m from the leg's centre line, short of
// the slab's first free node (3.2 / 6 = 0.533 m), which moves back onto
// it: nothing is said, the slab's nodes stay in order, and the fill load
// covers the span once: w over 3.2 m.
TEST(BaseSlabTool, PinJointedBoxKeepsItsSlabInOrder) {
  const Job j("railway", {{"Type of unit", "4"},
                          {"Veskaro height", "1.8"},
                          {"Width  (inside", "3.0"},
                          {"Width at bottom of leg", "200.0"},
                          {"Thickness of leg", "200.0"},
                          {"Width at top of leg", "200.0"}});
  ASSERT_NEAR(j.critical_locations()[3], 0.489, 1e-6);
  const Ran r = j.run({});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err.find("Critical locations"), std::string::npos) << r.err;
  const Deck d(j.dir / "VESKTEMP.ZEL");
  // The slab: the nodes at y = H, left to right.
  std::vector<int> slab;
  for (int i = 1; i <= d.nodes(); ++i)
    if (std::fabs(d.y[static_cast<std::size_t>(i)] - 1.8) < 1e-6) slab.push_back(i);
  ASSERT_EQ(slab.size(), 7u);
  for (std::size_t k = 1; k < slab.size(); ++k) {
    EXPECT_EQ(slab[k], slab[k - 1] + 1);
    EXPECT_GT(d.X(slab[k]) - d.X(slab[k - 1]), 0.05) << slab[k];
  }
  EXPECT_NEAR(d.X(slab.back()) - d.X(slab.front()), 3.2, 1e-4);
  EXPECT_NEAR(d.X(slab[1]) - d.X(slab.front()), 0.264, 1e-4);
  // Unit fill on the slab: one card per member, each from its start to its
  // end, of one intensity.
  const auto cards = d.cards(" LOADING 2 ");
  ASSERT_EQ(cards.size(), 6u);
  double covered = 0;
  for (const auto& c : cards) {
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[1], cards[0][1]);
    EXPECT_EQ(c[2], cards[0][1]);
    EXPECT_EQ(c[3], 0.0);
    covered += c[4];
  }
  EXPECT_NEAR(covered, 3.2, 1e-6);
}

// The envelope of envelopes' moments of a run (report.csv of case 15), the
// larger in magnitude at each node, by the node's coordinates (0.1 mm).
std::map<std::pair<long, long>, double> moments_by_place(const Job& j) {
  const Deck d(j.dir / "VESKTEMP.ZEL");
  std::map<std::pair<long, long>, double> out;
  bool on = false;
  for (const std::string& line : lines_of(slurp(j.dir / "jobs" / "report.csv"))) {
    if (line.find("Section,") != std::string::npos) {
      on = true;
      continue;
    }
    if (!on) continue;
    std::istringstream in(line);
    int node = 0;
    char c = 0;
    double lo = 0, hi = 0;
    if (!(in >> node >> c >> lo >> c >> hi) || node > d.nodes()) continue;
    const auto at = std::make_pair(std::lround(1e4 * d.X(node)), std::lround(1e4 * d.y[static_cast<std::size_t>(node)]));
    out[at] = std::fabs(lo) >= std::fabs(hi) ? lo : hi;
  }
  return out;
}

// A railway box 2.7 x 1.8 m (225 mm legs, 250 mm slabs, fillets 150 x
// 150 mm) under 2.5 m of fill, ultimate envelope of envelopes: a new job
// starts with 17 nodes along the base, on which the corner, the leg's lower
// fillet end and critical section and the base's fillet end and midspan
// moments lie within 2 % of a base of 33 nodes.  On the old default of 5
// the corner is 7 % low and the base fillet end more than 3 % out (a
// quarter low with each vehicle at its three positions alone), and
// the design checks, whatever they find, do not say that all sections
// pass: they name the base's count, the count needed and where to set it.
TEST(BaseSlabTool, RailwayBoxBaseFineEnoughFromTheStart) {
  const Job j("railway", {{"Type of unit", "3"},
                          {"Veskaro height", "1.8"},
                          {"Width  (inside", "2.7"},
                          {"Width at bottom of leg", "225.0"},
                          {"Thickness of leg", "225.0"},
                          {"Width at top of leg", "225.0"},
                          {"Thickness of top slab", "250.0"},
                          {"Thickns of dropin", "250.0"},
                          {"Depth of fill", "2.5"}});
  ASSERT_EQ(j.number("Number of nodes along base"), 17.0);
  const auto envelope = [&](const char* base_nodes) {
    j.set({{"Number of nodes along base", base_nodes}});
    const Ran r = j.run({"--case", "15", "--envelope", "all"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    return moments_by_place(j);
  };
  const auto fine = envelope("33"), start = envelope("17"), coarse = envelope("5");
  // The places, m: the corner at the left leg's foot (the base's and the
  // leg's centre lines), the leg's lower fillet end (t/2 + 0.15 up) and its
  // critical section (0.464 m up, the leg's cover and bars), the base's
  // fillet end (225 / 2 + 150 mm in) and its midspan, half of 2.925 m.
  struct Place {
    const char* what;
    double x, y;
  };
  const Place places[] = {{"corner", 0.0, 0.0},
                          {"leg, fillet end", 0.0, 0.275},
                          {"leg, critical section", 0.0, 0.464},
                          {"base, fillet end", 0.2625, 0.0},
                          {"base, midspan", 1.4625, 0.0}};
  for (const Place& p : places) {
    SCOPED_TRACE(p.what);
    const auto at = std::make_pair(std::lround(1e4 * p.x), std::lround(1e4 * p.y));
    ASSERT_TRUE(fine.count(at) && start.count(at) && coarse.count(at));
    EXPECT_GT(std::fabs(fine.at(at)), 15.0);
    EXPECT_NEAR(start.at(at), fine.at(at), 0.02 * std::fabs(fine.at(at)));
  }
  const auto corner = std::make_pair(0L, 0L), fillet_end = std::make_pair(2625L, 0L);
  EXPECT_LT(std::fabs(coarse.at(corner)), 0.93 * std::fabs(fine.at(corner)));
  EXPECT_GT(std::fabs(coarse.at(fillet_end) - fine.at(fillet_end)), 0.03 * std::fabs(fine.at(fillet_end)));

  const std::string coarse_said =
      "the base slab is modelled too coarsely (5 nodes along the base, 17 needed; set them in the Section dialog, "
      "\"Number of nodes along base\")";
  Ran r = j.run({"--design"});
  EXPECT_EQ(r.status, 3) << r.out << r.err;
  EXPECT_NE(r.out.find(coarse_said), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("all sections pass"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("The base slab is modelled too coarsely (5 nodes"), std::string::npos) << r.err;
  j.set({{"Number of nodes along base", "17"}});
  r = j.run({"--design"});
  EXPECT_EQ(r.out.find("modelled too coarsely"), std::string::npos) << r.out;
}

// Every member load reaches its member's end: the fill on a box's top slab
// of 41 nodes (1.5 x 1.2 m, 150 mm legs) is one card per member of one
// intensity w, each over its whole member, together over the slab from
// corner to corner, 1.5 + 0.15 m: w times the span.
TEST(BaseSlabTool, FillOnATopSlabOf41NodesCoversTheSpan) {
  const Job j("highway", {{"Type of unit", "3"},
                          {"Veskaro height", "1.2"},
                          {"Width  (inside", "1.5"},
                          {"Width at bottom of leg", "150.0"},
                          {"Thickness of leg", "150.0"},
                          {"Width at top of leg", "150.0"},
                          {"Thickness of top slab", "175.0"},
                          {"Thickns of dropin", "175.0"},
                          {"Number of nodes along slab", "41"}});
  const Ran r = j.run({"--case", "15", "--envelope", "1"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const Deck d(j.dir / "VESKTEMP.ZEL");
  // The slab: the nodes at the top, y = 1.2 m and half of each slab's
  // 175 mm above the base's centre line.
  std::vector<int> slab;
  for (int i = 1; i <= d.nodes(); ++i)
    if (std::fabs(d.y[static_cast<std::size_t>(i)] - 1.375) < 1e-6) slab.push_back(i);
  ASSERT_EQ(slab.size(), 41u + 4u);  // with the fillet ends and the corners
  const auto cards = d.cards(" LOADING 2 ");
  ASSERT_EQ(cards.size(), slab.size() - 1);
  double load = 0;
  for (const auto& c : cards) {
    ASSERT_EQ(c.size(), 5u);
    const int m = static_cast<int>(c[0]);
    SCOPED_TRACE(m);
    EXPECT_EQ(c[1], cards[0][1]);
    EXPECT_EQ(c[2], cards[0][1]);
    EXPECT_EQ(c[3], 0.0);
    const std::size_t a = static_cast<std::size_t>(d.start[static_cast<std::size_t>(m)]);
    const std::size_t b = static_cast<std::size_t>(d.end[static_cast<std::size_t>(m)]);
    EXPECT_NEAR(c[4], std::fabs(d.x[b] - d.x[a]), 1e-9);
    load += -c[1] * c[4];
  }
  EXPECT_NEAR(load, -cards[0][1] * 1.65, 1e-9);
}

}  // namespace
