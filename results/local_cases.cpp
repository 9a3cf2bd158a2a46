#include "results/local_cases.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "base/fortran.hpp"
#include "records/job.hpp"

namespace vk {

// Read an enveloped case (vehicle positions, test loads, transportation,
// construction vehicles, profiles): R loadings merged into the cleared
// current case.  Case 10 (transportation) is taken with both signs.
bool read_enveloped(Listing& lst, const Frame& f, int kind, int r, bool both_signs) {
  auto& c = qvdatas.cur_case;
  for (int run = 1; run <= r; ++run) {
    if (find(lst, 1) != 0) return false;
    for (int i = 1; i <= f.n; ++i) {
      int node = 0;
      double d[2];
      if (!lst.read_row(node, d, 2, "displacement table")) return false;
      widen(c.dx.column(i), static_cast<float>(d[0]));
      widen(c.dy.column(i), static_cast<float>(d[1]));
    }
    for (int j = 1; j <= 2; ++j) {
      c.dx(j, f.n + 1) = c.dx(j, 1);
      c.dy(j, f.n + 1) = c.dy(j, 1);
    }
    if (find(lst, 2) != 0) return false;
    struct : MemberVisitor {
      const Frame* f;
      int kind;
      bool both_signs;
      void member(int a, float na, float va, float ma, int b, float nb, float vb, float mb) const override {
        // Compression is positive at the start and negative at the end;
        // a case taken with both signs reverses the axial force too.
        if (checksa(*f, kind, a)) axial(a, na);
        if (checkfa(*f, kind, b)) axial(b, -nb);
        if (checksb(*f, kind, a)) update(a, va, ma);
        if (checkfb(*f, kind, b)) update(b, -vb, -mb);
      }
      void after_last(int point, float v, float m) const override { update(point, v, m); }
      void interior(int point, float n, float v, float m) const override {
        axial(point, n);
        update(point, v, m);
      }
      void axial(int node, float n) const {
        adjusta(node, n);
        if (both_signs) adjusta(node, -n);
      }
      void update(int node, float v, float m) const {
        adjustb(node, v, m);
        if (both_signs) adjustb(node, -v, -m);
      }
    } visit;
    visit.f = &f;
    visit.kind = kind;
    visit.both_signs = both_signs;
    if (!read_members(lst, f, visit)) return false;
  }
  return true;
}

namespace {

// A local case k is made symmetric unless it is a superposed one-sided
// case or the test loads.
bool symmetrised(int k) {
  if (k <= 3) return false;
  return !(k == 6 || k == 11 || k == 17 || k == 18 || k == 19 || k == 20);
}

// Depths below the fill surface of the top and the foot of the leg model.
void leg_depths(const AnalyseJob& job, int kind, float& d_top, float& d_bot) {
  const float hs = 0.0005f * job.top_slab_mm;
  const float tbm = 0.001f * job.base_slab_mm;
  const float h = job.fill_depth;
  if (unit_type_of(kind) == UnitType::u && job.alternate_unit == 0) {
    d_top = h + tbm;
    d_bot = h + tbm + job.height + hs;
  } else if (unit_type_of(kind) == UnitType::box) {
    d_top = h + hs;
    d_bot = h + 3.0f * hs + job.height;
  } else if (job.pin_jointed) {
    // The slab rests on the legs' tops, so the top of the leg model lies the
    // slab's whole thickness below the unit's top, as the leg profiles'
    // levels have it (not half of it, as on a crown, whose legs run up to
    // the slab's centre line); the foot stays h below the legs' tops.
    d_top = h + 2.0f * hs;
    d_bot = h + 2.0f * hs + job.height;
  } else {
    d_top = h + hs;
    d_bot = h + 2.0f * hs + job.height;
  }
}

// Global working sums (large; kept out of the stack).
WorkSum t1;
WorkSum t2;

void clear_sum(WorkSum& t, int n) {
  for (int i = 1; i <= n; ++i)
    for (int v = 1; v <= 5; ++v) t(v, i) = 0.0f;
}

}  // namespace

bool check_listing_tables(const std::string& text, const Frame& f, int loadings, std::string& why) {
  Listing lst(std::string_view(text), "");
  return lst.check_tables(f, loadings, why);
}

void clear_cur_case() {
  auto& c = qvdatas.cur_case;
  c.dx.fill(0.0f);
  c.dy.fill(0.0f);
  c.moment.fill(0.0f);
  c.shear.fill(0.0f);
  c.axial.fill(0.0f);
  c.axial_least.fill(0.0f);
  c.axial_held.fill(0);
}

template <int K>
void store_case(CaseGroup<K>& g, int s, const Frame& f, int kind, bool symmetrise, bool profile) {
  auto& c = qvdatas.cur_case;
  if (symmetrise) mirror(f, kind);
  const int nn = f.nn;
  // At a corner the member rules give the leg's axial force while the
  // shear there is the slab's: the least axial force the shear capacity
  // takes with that shear is the slab's, never the leg's compression (the
  // slab's own end shear).  A straight slab carries no load along its
  // axis, so its axial force at the corner is the one at its next point.
  // The magnitude (what the results show) keeps the leg's.
  const auto slab_too = [&](int corner, int next) {
    if (corner < 1 || corner > f.n || next < 1 || next > f.n || c.axial_held(next) == 0) return;
    c.axial_least(corner) = c.axial_least(next);
    c.axial_held(corner) = 1;
  };
  slab_too(f.se[2], f.se[2] + 1);
  slab_too(f.se[3], f.se[3] - 1);
  if (unit_type_of(kind) == UnitType::u || unit_type_of(kind) == UnitType::box) {
    slab_too(f.se[4], f.se[4] + 1);
    slab_too(1, f.n);
  }
  // Point NN of a closed unit is node 1 again.  The member rules give it
  // the closing member's moment and shear but no axial force, and a mirror
  // image leaves it empty, so a case superposed from images (earth
  // pressure on the right leg) would show there a value node 1 never has.
  if (unit_type_of(kind) == UnitType::u || unit_type_of(kind) == UnitType::box) {
    for (int j = 1; j <= 2; ++j) {
      c.dx(j, nn) = c.dx(j, 1);
      c.dy(j, nn) = c.dy(j, 1);
      c.moment(j, nn) = c.moment(j, 1);
      c.shear(j, nn) = c.shear(j, 1);
    }
    c.axial(nn) = c.axial(1);
    c.axial_least(nn) = c.axial_least(1);
    c.axial_held(nn) = c.axial_held(1);
  }
  float hdefl = 0.0f, vdefl = 0.0f, axial = 0.0f, shear = 0.0f, moment = 0.0f;
  // Each point's pairs (1, i), (2, i) taken once.
  for (int i = 1; i <= nn; ++i) {
    const float* dx = c.dx.column(i);
    const float* dy = c.dy.column(i);
    hdefl = std::max({hdefl, 1000.0f * dx[0], -1000.0f * dx[1]});
    vdefl = std::max({vdefl, 1000.0f * dy[0], -1000.0f * dy[1]});
  }
  // The nodes and then the legs' interior points.
  std::vector<int> points;
  for (int i = 1; i <= nn; ++i) points.push_back(i);
  for (const InteriorPoint& p : f.interior) points.push_back(p.point);
  if (profile) {
    for (int i : points) {
      float* m = c.moment.column(i);
      float* v = c.shear.column(i);
      if (m[0] == 0.0f) m[0] = m[1];
      if (m[1] == 0.0f) m[1] = m[0];
      if (v[0] == 0.0f) v[0] = v[1];
      if (v[1] == 0.0f) v[1] = v[0];
    }
  }
  for (int i : points) {
    // A superposed case carries the signed sum of its unit cases' axial
    // forces; a case keeps the magnitude.
    float& ax = c.axial(i);
    const float* v = c.shear.column(i);
    const float* m = c.moment.column(i);
    // The signed value of a superposed case is its least as well.
    const float least = c.axial_held(i) != 0 ? c.axial_least(i) : ax;
    ax = std::fabs(ax);
    g.axial(i, s) = ax;
    g.axial_least(i, s) = least;
    g.shear(1, i, s) = -v[0];
    g.shear(2, i, s) = -v[1];
    g.moment(1, i, s) = -m[0];
    g.moment(2, i, s) = -m[1];
    // The case's maxima are the nodes': the headers of the reports and
    // report.csv show them.
    if (i > nn) continue;
    axial = std::max(axial, ax);
    shear = std::max({shear, v[0], -v[1]});
    moment = std::max({moment, m[0], -m[1]});
  }
  if (unit_type_of(kind) == UnitType::u || unit_type_of(kind) == UnitType::box) {
    g.axial(nn + 1, s) = g.axial(1, s);
    g.axial_least(nn + 1, s) = g.axial_least(1, s);
    for (int j = 1; j <= 2; ++j) {
      g.shear(j, nn + 1, s) = g.shear(j, 1, s);
      g.moment(j, nn + 1, s) = g.moment(j, 1, s);
    }
  }
  g.hdefl(s) = hdefl;
  g.vdefl(s) = vdefl;
  g.axial_max(s) = axial;
  g.shear_max(s) = shear;
  g.moment_max(s) = moment;
}

template void store_case<case_slots>(CaseGroup<case_slots>&, int, const Frame&, int, bool, bool);
template void store_case<cons_slots>(CaseGroup<cons_slots>&, int, const Frame&, int, bool, bool);
template void store_case<earth_slots>(CaseGroup<earth_slots>&, int, const Frame&, int, bool, bool);
template void store_case<traffic_slots>(CaseGroup<traffic_slots>&, int, const Frame&, int, bool, bool);

void setin(const UnitCase& u, float a, int n) {
  auto& c = qvdatas.cur_case;
  for (int i = 1; i <= n; ++i) {
    c.dx(1, i) = a * u(1, i);
    c.dx(2, i) = a * u(2, i);
    c.dy(1, i) = a * u(3, i);
    c.dy(2, i) = a * u(4, i);
    c.moment(1, i) = a * u(5, i);
    c.moment(2, i) = a * u(6, i);
    c.shear(1, i) = a * u(7, i);
    c.shear(2, i) = a * u(8, i);
    c.axial(i) = a * u(9, i);
    c.axial_least(i) = c.axial(i);
    c.axial_held(i) = 1;
    if (c.moment(1, i) == 0.0f) c.moment(1, i) = c.moment(2, i);
    if (c.moment(2, i) == 0.0f) c.moment(2, i) = c.moment(1, i);
    if (c.shear(1, i) == 0.0f) c.shear(1, i) = c.shear(2, i);
    if (c.shear(2, i) == 0.0f) c.shear(2, i) = c.shear(1, i);
  }
}

void addin(const WorkSum& t, int n) {
  auto& c = qvdatas.cur_case;
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= 2; ++j) {
      c.dx(j, i) += t(1, i);
      c.dy(j, i) += t(2, i);
      c.moment(j, i) += t(3, i);
      c.shear(j, i) += t(4, i);
    }
    c.axial(i) += t(5, i);
    c.axial_least(i) += t(5, i);
    c.axial_held(i) = 1;
  }
}

void maxin(const WorkSum& t, int n) {
  auto& c = qvdatas.cur_case;
  const auto merge = [](ArrayN<float, 2, max_points>& a, int i, float v) {
    a(1, i) = std::max(a(1, i), v);
    a(2, i) = std::min(a(2, i), v);
  };
  for (int i = 1; i <= n; ++i) {
    merge(c.dx, i, t(1, i));
    merge(c.dy, i, t(2, i));
    merge(c.moment, i, t(3, i));
    merge(c.shear, i, t(4, i));
    c.axial(i) = std::max(c.axial(i), std::fabs(t(5, i)));
    c.axial_least(i) = c.axial_held(i) != 0 ? std::min(c.axial_least(i), t(5, i)) : t(5, i);
    c.axial_held(i) = 1;
  }
}

void adtemp(WorkSum& t, const UnitCase& u, float a, int n) {
  for (int i = 1; i <= n; ++i) {
    t(1, i) += a * (u(1, i) + u(2, i));
    t(2, i) += a * (u(3, i) + u(4, i));
    t(3, i) += a * (u(5, i) + u(6, i));
    t(4, i) += a * (u(7, i) + u(8, i));
    t(5, i) += a * u(9, i);
  }
}

void adtempblo(WorkSum& t, const UnitCase& u, float a, int n) { adtemp(t, u, a, n); }

float getllsval(const std::array<float, 12>& levels, int j, float dbot, const AnalyseJob& job) {
  const float d = dbot - 0.5f * (levels[static_cast<std::size_t>(j)] + levels[static_cast<std::size_t>(j) + 1]);
  const float dmax = job.lls_max_fill, dc = job.lls_constant_fill, dcut = job.lls_cutoff;
  float e = 0.0f;
  if (d < dc) {
    e = dmax;
  } else if (d <= dcut) {
    e = dcut == dc ? 0.0f : (dcut - d) * dmax / (dcut - dc);
  }
  return job.ko * job.unit_length * e * job.fill_density;
}

void process(int k, const Frame& f, int kind, float factor, const AnalyseJob& job) {
  // Every point the unit cases hold values at: the nodes, the repeat of a
  // ring and the legs' interior points (the unit cases hold zeros between).
  const int n = carried_last(f);
  clear_sum(t1, n);
  clear_sum(t2, n);
  float d_top = 0.0f, d_bot = 0.0f;
  leg_depths(job, kind, d_top, d_bot);
  const float c0 = job.ko * job.unit_length * job.fill_density;
  const float p_top = c0 * d_top;
  const float p_tri = c0 * d_bot - p_top;
  const float p_lls = c0 * job.surcharge_depth * factor;
  const float w = job.fill_density * job.unit_length * job.fill_depth;
  const float fl = job.left_fraction;
  const int dt = job.design_type;
  auto s = [](int slot) -> const UnitCase& { return anal.slot(slot); };
  switch (k) {
    case 1:
      setin(s(1), 1.0f, n);
      break;
    case 2:
      setin(s(2), w, n);
      break;
    case 3:
      if (dt == 3) break;
      adtemp(t1, s(5), p_tri, n);
      adtemp(t1, s(6), p_top, n);
      addin(t1, n);
      if (dt == 1) {
        adtemp(t2, s(3), fl * p_tri, n);
        adtemp(t2, s(4), fl * p_top, n);
        addin(t2, n);
      }
      break;
    case 6:
      if (dt == 3) break;
      adtemp(t1, s(6), p_lls, n);
      addin(t1, n);
      if (dt == 1) {
        adtemp(t2, s(4), fl * p_lls, n);
        addin(t2, n);
      }
      break;
    case 9: {
      if (dt == 3) break;
      const float c9 = job.lateral_compaction * job.unit_length;
      adtemp(t1, s(4), c9, n);
      maxin(t1, n);
      adtemp(t2, s(6), c9, n);
      maxin(t2, n);
      if (dt == 1 || dt == 4) {
        adtemp(t2, s(4), c9, n);
        maxin(t2, n);
      }
      break;
    }
    case 17:
      if (dt == 3) break;
      adtemp(t1, s(3), p_tri, n);
      adtemp(t1, s(4), p_top, n);
      addin(t1, n);
      break;
    case 18:
      if (dt == 3) break;
      adtemp(t1, s(5), p_tri, n);
      adtemp(t1, s(6), p_top, n);
      addin(t1, n);
      break;
    case 19:
    case 20:
      if (dt == 3) break;
      for (int j = 1; j <= 10; ++j)
        adtempblo(t1, s((k == 19 ? 6 : 16) + j), getllsval(job.levels, j, d_bot, job), n);
      addin(t1, n);
      break;
    default:  // 8 stays empty; the others are read, not superposed
      break;
  }
}

void llstoloc6() {
  auto& q = qvdatas;
  const auto& p = q.traffic_cases;
  for_each_carried(q, [&](int i) {
    for (int j = 1; j <= 2; ++j) {
      q.case_moment()(j, i, 6) = p.moment(j, i, 1);
      q.case_shear()(j, i, 6) = p.shear(j, i, 1);
    }
    auto fix = [&](ArrayN<float, 2, max_points, case_slots>& a) {
      if (a(1, i, 6) == 0.0f) a(1, i, 6) = a(2, i, 6);
      if (a(2, i, 6) == 0.0f) a(2, i, 6) = a(1, i, 6);
    };
    fix(q.case_moment());
    fix(q.case_shear());
    q.case_axial()(i, 6) = p.axial(i, 1);
    q.cases.axial_least(i, 6) = p.axial_least(i, 1);
  });
  for (int m = 1; m <= 5; ++m) q.cases.maxima(6, m) = p.maxima(1, m);
}

void clear_carried_cases() {
  auto& q = qvdatas;
  for (int i = 1; i <= max_points; ++i) {
    q.case_axial()(i, 21) = 0.0f;
    q.cases.axial_least(i, 21) = 0.0f;
    for (int j = 1; j <= 2; ++j) {
      q.case_moment()(j, i, 21) = 0.0f;
      q.case_shear()(j, i, 21) = 0.0f;
    }
  }
  for (int m = 1; m <= 5; ++m) q.cases.maxima(21, m) = 0.0f;
  q.cons_cases.moment.fill(0.0f);
  q.cons_cases.shear.fill(0.0f);
  q.cons_cases.axial.fill(0.0f);
  q.cons_cases.axial_least.fill(0.0f);
  q.cons_cases.maxima.fill(0.0f);
}

namespace {

// A vehicle (a test load, a construction vehicle) may stand anywhere or
// nowhere: its moments and shears are enveloped with its absence (the case
// starts from zero), and its least axial force is too.  A compression it
// gives at every position it was placed at is gone when it is, and the
// shear capacity, which takes the least axial force, must not count on it
// (a crown's leg on a base slab was credited 1.8 x 5.87 kN of M1600's
// least compression, its shear capacity 3 % over its own).  A tension at
// any position stays.  Pressure profiles, which stand whenever they are
// taken, keep their own value.
void lend_no_compression(const Frame& f) {
  auto& c = qvdatas.cur_case;
  const auto lend_none = [&](int i) {
    if (c.axial_held(i) != 0 && c.axial_least(i) > 0.0f) c.axial_least(i) = 0.0f;
  };
  for (int i = 1; i <= f.n; ++i) lend_none(i);
  for (const InteriorPoint& p : f.interior) lend_none(p.point);
}

// Where the loadings of a block of the deck go: a local case, a
// construction sub-case, an earth or traffic profile.
struct Target {
  enum Kind { local, stage, earth, traffic } kind;
  int slot;
};

Target target_of(const LoadingSlot& s) {
  switch (s.block) {
    case LoadingBlock::t44: return {Target::local, 4};
    case LoadingBlock::w80: return {Target::local, 5};
    case LoadingBlock::hlp: return {Target::local, 7};
    case LoadingBlock::transportation: return {Target::local, 10};
    case LoadingBlock::test_group: return {Target::local, 11};
    case LoadingBlock::m1600: return {Target::local, 12};
    case LoadingBlock::s1600: return {Target::local, 13};
    case LoadingBlock::user2: return {Target::local, 22};
    case LoadingBlock::user3: return {Target::local, 23};
    case LoadingBlock::table_g4: return {Target::local, 24};
    case LoadingBlock::a160: return {Target::local, 25};
    // Stage L (fill_layers = L - 1): sub-case 5(L - 1) + (k - 1) of local
    // case k = 4 (first vehicle) or 5 (second vehicle of the pair).
    case LoadingBlock::construction: return {Target::stage, 5 * s.fill_layers + 2 + s.pass};
    case LoadingBlock::earth_service:
    case LoadingBlock::earth_step: return {Target::earth, earth_profile_column(s)};
    default: return {Target::traffic, traffic_profile_column(s)};
  }
}

bool same_case(const LoadingSlot& a, const LoadingSlot& b) {
  return a.block == b.block && a.fill_layers == b.fill_layers && a.pass == b.pass &&
         a.block != LoadingBlock::earth_step && a.block != LoadingBlock::traffic_step;
}

bool is_unit_case(LoadingBlock b) {
  return b == LoadingBlock::dead_load || b == LoadingBlock::unit_top || b == LoadingBlock::unit_triangle_left ||
         b == LoadingBlock::unit_rectangle_left || b == LoadingBlock::unit_segment;
}

int unit_slot_of(const LoadingSlot& s) {
  switch (s.block) {
    case LoadingBlock::dead_load: return 1;
    case LoadingBlock::unit_top: return 2;
    case LoadingBlock::unit_triangle_left: return 3;
    case LoadingBlock::unit_rectangle_left: return 4;
    default: return 6 + s.index;  // unit segment pressures
  }
}

}  // namespace

bool analyse(Listing& lst, const Frame& f, int kind, const AnalyseJob& job, const std::vector<LoadingSlot>& order) {
  auto& q = qvdatas;
  std::string skipped;
  for (int i = 0; i < 6; ++i) {
    if (!lst.line(skipped)) {
      lst.fail("the listing ends within its first six lines");
      return false;
    }
  }
  const float impact = job.impact(job.fill_depth);
  const auto superpose = [&](int k, float factor, const AnalyseJob& at) {
    clear_cur_case();
    process(k, f, kind, factor, at);
  };
  for (std::size_t pos = 0; pos < order.size();) {
    const LoadingSlot& s = order[pos];
    if (is_unit_case(s.block)) {
      const int slot = unit_slot_of(s);
      anal.slot(slot).fill(0.0f);
      int eof = 0;
      float horizontal = 0.0f, held_at_top = 0.0f;
      readin(lst, f, anal.slot(slot), eof, kind, &horizontal, job.held_at_top ? &held_at_top : nullptr);
      if (eof != 0) return false;
      ++pos;
      if (slot == 3 || slot == 4 || slot > 6) {
        const int image = slot <= 4 ? slot + 2 : slot + 10;
        anal.slot(image).fill(0.0f);
        mirval(f, anal.slot(slot), anal.slot(image), kind);
        carry_through_base(f, anal.slot(image), kind, horizontal);
        if (job.held_at_top) carry_through_slab(f, anal.slot(image), held_at_top);
      }
      if (s.block == LoadingBlock::unit_rectangle_left) {
        // The cases superposed from the first unit cases.
        for (int k : {1, 2, 3, 6, 8, 9}) {
          superpose(k, impact, job);
          store_case(q.cases, k, f, kind, symmetrised(k), false);
        }
      } else if (s.block == LoadingBlock::unit_segment && s.index == 10) {
        for (int k = 17; k <= 20; ++k) {
          superpose(k, 1.0f, job);
          store_case(q.cases, k, f, kind, false, false);
        }
      }
      continue;
    }
    int r = 1;
    while (pos + static_cast<std::size_t>(r) < order.size() && same_case(s, order[pos + static_cast<std::size_t>(r)]))
      ++r;
    const Target t = target_of(s);
    clear_cur_case();
    if (!read_enveloped(lst, f, kind, r, s.block == LoadingBlock::transportation)) return false;
    pos += static_cast<std::size_t>(r);
    if (t.kind == Target::local || t.kind == Target::stage) lend_no_compression(f);
    switch (t.kind) {
      case Target::local: store_case(q.cases, t.slot, f, kind, symmetrised(t.slot), false); break;
      case Target::stage: store_case(q.cons_cases, t.slot, f, kind, true, false); break;
      case Target::earth: store_case(q.earth_cases, t.slot, f, kind, false, true); break;
      case Target::traffic: store_case(q.traffic_cases, t.slot, f, kind, false, true); break;
    }
    // After the last vehicle of a construction stage: the stage's
    // superposed sub-cases (fill, earth pressure, surcharge) at its depth.
    if (t.kind == Target::stage &&
        (pos == order.size() || order[pos].block != LoadingBlock::construction ||
         order[pos].fill_layers != s.fill_layers)) {
      AnalyseJob stage = job;
      stage.fill_depth = job.construction.stage_depth(s.fill_layers, job.fill_depth);
      const float stage_impact = job.impact(stage.fill_depth);
      for (int k : {2, 3, 6}) {
        superpose(k, stage_impact, stage);
        store_case(q.cons_cases, 5 * s.fill_layers + (k - 1), f, kind, false, false);
      }
    }
  }
  // Under the Austroads standard local case 6 is the traffic profile.
  if (job.design_standard == 1) llstoloc6();
  return true;
}

}  // namespace vk
