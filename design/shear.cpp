#include "design/shear.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "base/fortran.hpp"
#include "design/moment.hpp"
#include "design/sections.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "records/veslop.hpp"

namespace vk {

namespace {

constexpr const char* not_positive = "Effective depth not positive";

// Mu and Vu the largest magnitudes; Nu the least axial force with its
// sign (compression positive: a tension is negative and lowers vuc); the
// smallest and largest moment with their signs, which tell the face in
// tension.
struct Actions {
  float Mu, Vu, Nu;
  float m_min = 0, m_max = 0;
};

// The largest moment and shear magnitudes of slot k of a group at the node
// and its least axial force: not values of one combination, and never
// more compression than the least the slot holds.
template <int K>
Actions actions(const CaseGroup<K>& g, int node, int k) {
  const float mmin = g.moment(1, node, k), mmax = g.moment(2, node, k);
  const float vmin = g.shear(1, node, k), vmax = g.shear(2, node, k);
  return {std::max(std::fabs(mmin), std::fabs(mmax)), std::max(std::fabs(vmin), std::fabs(vmax)), g.axial_least(node, k),
          std::min(mmin, mmax), std::max(mmin, mmax)};
}

// A face's bars at their nominal areas, as the bending check takes them.
float face_area(int face, int node) {
  const FaceBars bars = point_bars(face, node);
  return static_cast<float>(bars.count) * bar_area(bars.diameter);
}

// The face a quantity of both faces is taken from: the face asked for, or
// (face 0) the one whose value is the lesser (the outside on a tie).
int face_taken(int face, float outside, float inside) {
  if (face == outside_face || face == inside_face) return face;
  return inside < outside ? inside_face : outside_face;
}

// The concrete's shear strength of codes 1, 3 and 4 rests on the bars of the
// face in tension: a face without bars gives none, whatever the formula's
// constant terms would give a ratio of 0.
bool bare_face(int node, int face, int code) {
  return !(face_area(steel_face_taken(node, face, code), node) > 0.0f);
}
constexpr const char* no_bars = "No bars on the face in tension: no concrete shear strength";

// The workings' words for the steel a capacity took.
std::string steel_words(int asked, int taken) {
  const char* name = taken == inside_face ? "inside" : "outside";
  if (asked == inside_face) return "(inside face in tension: the moment sags)";
  if (asked == outside_face) return "(outside face in tension: the moment hogs)";
  return std::string("(the lesser face, ") + name + ": the moment takes either sign or none)";
}

void code1(int node, float& vuc, const Actions& a, int beta_option, ReportFile& out) {
  const float fc = vesint.concrete_grade, L = vesrel.unit_length;
  out.text("AS3600");
  float D = 0, dm = 0;
  getdepth(node, D, dm);
  const float d = 1000.0f * dm;
  out.value("Dlit = ", d);
  if (!(d > 0.0f)) {
    out.text(not_positive);
    vuc = 0.0f;
    return;
  }
  float As = 0;
  const int face = shear_steel_face(a.m_min, a.m_max);
  steelarea(node, As, face);
  out.value("Steel Area = ", As, steel_words(face, steel_face_taken(node, face, 1)));
  if (bare_face(node, face, 1)) {
    out.text(no_bars);
    vuc = 0.0f;
    return;
  }
  // The concrete's part grows with the cube root of its strength only up to
  // 4 MPa (64 MPa concrete): a stronger concrete is credited no more, or a
  // grade the job allows up to 80 MPa would take up to 8 % more capacity.
  const float fcv = std::min(fc, 64.0f);
  if (fc > fcv) out.text("f'c limited to 64 MPa (f'c^(1/3) <= 4 MPa)");
  const float basic = std::pow(fcv * As / (1000.0f * L * d), 0.333f);
  out.value("Basic stress = ", basic);
  const float beta1 = std::max(1.1f, 1.1f * (1.6f - 0.001f * d));
  out.value("Beta1 = ", beta1);
  float beta2 = 1.0f;
  // Defaulting B2 to 1 leaves a compression's gain out, which is safe; a
  // tension's loss is never left out, whatever the option.
  if ((beta_option == 1 || beta_option == 3) && !(a.Nu < 0.0f)) {
    out.text("Beta2 defaulted to 1.0");
  } else {
    const float Nu = a.Nu;
    out.value("Axial force = ", Nu);
    out.value("BigD = ", D);
    // Compression raises the stress, 1 + N / (14 Ag); tension lowers it,
    // 1 - |N| / (3.5 Ag), to nothing at the most (N in N, Ag in mm^2).
    const float Ag = 1000.0f * L * 1000.0f * D;
    beta2 = Nu > 0.0f   ? 1.0f + 1000.0f * Nu / (14.0f * Ag)
            : Nu < 0.0f ? std::max(0.0f, 1.0f + 1000.0f * Nu / (3.5f * Ag))
                        : 1.0f;
    out.value("Beta2 = ", beta2);
  }
  float beta3 = 1.0f;
  if (beta_option == 1 || beta_option == 2) {
    out.text("Beta3 defaulted to 1.0");
  } else {
    float av = 0.0f;
    gettosupportface(node, av);
    out.value("Shear span av = ", av);
    beta3 = av == 0.0f ? 2.0f : 2.0f * d / (1000.0f * av);
    beta3 = std::min(std::max(beta3, 1.0f), 2.0f);
    out.value("Beta3 = ", beta3);
  }
  vuc = beta1 * beta2 * beta3 * basic;
  out.value("beta1*beta2*beta3*basic", vuc);
  if (vesint.vuc_limit_flag == 1) {
    // A floor: a lower calculated stress is raised to it, never lowered.
    vuc = std::max(vuc, 0.17f * std::sqrt(fc));
    out.text("Limited to .17 sqrt (fdc)");
  }
}

void code2(float& vuc, ReportFile& out) {
  const float fc = vesint.concrete_grade;
  out.text("AS1597.2 (1996) (.17 sqrt(fdc)");
  out.value("sqrt (fdc) = ", std::sqrt(fc));
  vuc = 0.17f * std::sqrt(fc);
  out.value("vuc = ", vuc);
}

void code3(int node, float& vuc, const Actions& a, ReportFile& out) {
  const float fc = vesint.concrete_grade;
  // The AS3600 factor, not this code's own, as the code's ratio asks.
  const float phi1 = vesrel.phi_shear(1);
  out.text("AS1597.2 (2013) AppendixH");
  float D = 0, d = 0;
  getdepth(node, D, d);
  out.value("Little d = ", d, "m");  // in metres here; the capacity's depth below is in mm
  if (!(d > 0.0f)) {
    out.text(not_positive);
    vuc = 0.0f;
    return;
  }
  const int face = shear_steel_face(a.m_min, a.m_max);
  if (bare_face(node, face, 3)) {
    out.text(no_bars);
    vuc = 0.0f;
    return;
  }
  if (a.Vu < 0.1f) {
    out.text("Ultimate shear too small, capacity calculations will not be valid");
    out.text("Adopt 0.249*sqrt(fdc)");
    vuc = 0.249f * std::sqrt(fc);
    return;
  }
  float p = 0;
  steelperc(node, p, face);
  out.value("Mu = ", a.Mu);
  out.value("Vu = ", a.Vu);
  out.value("OVu= ", phi1 * a.Vu);
  out.value("Nu = ", a.Nu);
  out.value("Steel % = ", p, steel_words(face, steel_face_taken(node, face, 3)));
  const float s = std::sqrt(std::min(fc, 48.0f));
  out.value("sqrt (fdc) = ", s);
  float ratio = a.Mu / (phi1 * a.Vu * d);
  out.value("ratio = Mu/OVud ", ratio);
  if (ratio >= 3.0f) {
    ratio = 3.0f;
    out.text("Set ratio = 3");
  }
  const float vb_basic = (0.018334f + p) * 4.98f * s;
  out.value("basic vb = ", vb_basic);
  const float vb_max = 0.191f * s;
  out.value("max allow vb = ", vb_max);
  const float vb = std::min(vb_max, vb_basic);
  out.value("Select vb = ", vb);
  const float Sm = 4.0f / (ratio + 1.0f);
  out.value("Sm = ", Sm);
  float Smvb = Sm * vb;
  out.value("Calculate Smvb = ", Smvb);
  if (ratio < 3.0f) {
    out.text("Using calculation for Mu/OVud <3.");
    out.value("Limit smvb to less than .374sqrtfdc", s);
    Smvb = std::min(Smvb, 0.374f * s);
  }
  out.value("Smvb =", Smvb);
  float Fd = 40.0f / (1000.0f * d) + 0.8f;
  out.value("Calculate FD = ", Fd);
  if (Fd > 1.25f) {
    Fd = 1.25f;
    out.text("Limit FD to 1.25");
  }
  out.value("Depth factor Fd = ", Fd);
  const float x = a.Nu / (6.0f * a.Vu);
  out.value("(Nu/6*Vu) = ", x);
  const float Fn = std::sqrt(x * x + 0.25f) + 0.5f - x;
  out.value("Axial thrust factor Fn = ", Fn);
  vuc = Fd * Smvb / Fn;
  out.value("vuc = (vb*Sm*Fd/Fn) = ", vuc);
}

void code4(int node, float& vuc, const Actions& a, ReportFile& out) {
  const float fc = vesint.concrete_grade;
  const float phi1 = vesrel.phi_shear(1);
  out.text("AASHTO code LRFD");
  float D = 0, d = 0;
  getdepth(node, D, d);
  out.value("Little d = ", d, "m");  // in metres here; the capacity's depth below is in mm
  if (!(d > 0.0f)) {
    out.text(not_positive);
    vuc = 0.0f;
    return;
  }
  float p = 0;
  const int face = shear_steel_face(a.m_min, a.m_max);
  steelperc(node, p, face);
  out.value("Steel percentage = ", p, steel_words(face, steel_face_taken(node, face, 4)));
  if (bare_face(node, face, 4)) {
    out.text(no_bars);
    vuc = 0.0f;
    return;
  }
  float basic = std::sqrt(fc) * (0.0915f + 5.23f * p);
  out.value("Basic = sqrt(congra) * (0.0915+5.23*perc) ", basic);
  // The depth factor is a property of the section alone: the capacity
  // reduction factor is applied once, to the capacity, never inside it.
  float fd = 41.0f / (1000.0f * d) + 0.8f;
  out.value("Calculated fd = ", fd);
  fd = std::min(fd, 1.25f);
  out.value("Adopted fd (min 1.25) = ", fd);
  float fn = 0.5f;
  if (a.Vu != 0.0f) {
    const float x = a.Nu / (6.0f * a.Vu);
    out.value("axial / (6*shear) =", x);
    fn = std::sqrt(x * x + 0.25f) + 0.5f - x;
  }
  out.value("fn = ", fn);
  basic = basic * fd / fn;
  out.value("basic*(fd/fn) = ", basic);
  if (a.Vu == 0.0f) {
    vuc = basic;
    out.value("shear is zero, set to basic", vuc);
  } else {
    const float ratio = a.Mu / (a.Vu * phi1 * d);
    out.value("ratio = moment/phivd ", ratio);
    if (ratio >= 3.0f) {
      vuc = basic;
      out.value("Set vuc = basic because m/vd >3. ", vuc);
    } else {
      vuc = basic * 4.0f / (ratio + 1.0f);
      out.value("Set vuc = basic * 4. / (ratio+1.) ", vuc);
    }
  }
  vuc = std::min(vuc, 5.0f * basic);
  out.value("Set vuc = min (5.*basic) ", vuc);
}

// vuc of a code from the actions a.
float allowed(int node, int code, const Actions& a, int beta_option, ReportFile& out) {
  float vuc = 0;
  switch (code) {
    case 1: code1(node, vuc, a, beta_option, out); break;
    case 2: code2(vuc, out); break;
    case 3: code3(node, vuc, a, out); break;
    default: code4(node, vuc, a, out); break;
  }
  return vuc;
}

// Whether the code's vuc depends on the section's actions: code 1 with B2
// calculated (the axial force), codes 3 and 4 (moment, shear and axial
// force).
bool takes_actions(int code, int beta_option) {
  if (code == 1) return beta_option == 0 || beta_option == 2;
  return code != 2;
}

// Actions of the parts that make one candidate: each the most severe over
// the parts (the largest moment and shear, the least axial force), as case
// 15 takes them over its envelopes, passes and depths.
struct Candidate {
  int pass = 0;
  int fill = -1;      // -1 every depth of the pass
  int envelope = -1;  // -1 every envelope of the set
  Actions a{0, 0, 0};
};

Actions part_actions(const PointActions& p) {
  return {std::max(std::fabs(p.moment_min), std::fabs(p.moment_max)),
          std::max(std::fabs(p.shear_min), std::fabs(p.shear_max)), p.axial,
          std::min(p.moment_min, p.moment_max), std::max(p.moment_min, p.moment_max)};
}

// The actions of parts taken together: the larger moment and shear, the
// lesser axial force (the least compression, or the tension).
Actions larger(const Actions& x, const Actions& y) {
  return {std::max(x.Mu, y.Mu), std::max(x.Vu, y.Vu), std::min(x.Nu, y.Nu), std::min(x.m_min, y.m_min),
          std::max(x.m_max, y.m_max)};
}

// Every grouping of the parts of case 15 at the node that a narrower run
// would form on its own: per pass (the results as analysed, or one pass of
// a combined design), every depth together or each depth alone, every
// envelope of the set together or each alone.  The grouping of every part
// of the results as analysed is case 15 itself and is left out.
std::vector<Candidate> candidates(int node) {
  std::vector<Candidate> out;
  const auto& parts = qvdatas.concurrent.parts;
  const std::size_t at = static_cast<std::size_t>(node - 1);
  std::vector<int> passes;
  for (const ConcurrentPart& p : parts)
    if (std::find(passes.begin(), passes.end(), p.pass) == passes.end()) passes.push_back(p.pass);
  std::sort(passes.begin(), passes.end());
  for (int pass : passes) {
    std::vector<int> fills, envelopes;
    for (const ConcurrentPart& p : parts) {
      if (p.pass != pass || p.at.size() <= at) continue;
      if (std::find(fills.begin(), fills.end(), p.fill) == fills.end()) fills.push_back(p.fill);
      if (std::find(envelopes.begin(), envelopes.end(), p.envelope) == envelopes.end())
        envelopes.push_back(p.envelope);
    }
    if (fills.empty()) continue;
    std::sort(fills.begin(), fills.end());
    std::sort(envelopes.begin(), envelopes.end());
    const std::size_t nf = fills.size(), ne = envelopes.size();
    // One part per depth and envelope; the groupings from their table.
    std::vector<Actions> table(nf * ne, Actions{0, 0, 0});
    std::vector<bool> held(nf * ne, false);
    for (const ConcurrentPart& p : parts) {
      if (p.pass != pass || p.at.size() <= at) continue;
      const auto f = static_cast<std::size_t>(std::find(fills.begin(), fills.end(), p.fill) - fills.begin());
      const auto e =
          static_cast<std::size_t>(std::find(envelopes.begin(), envelopes.end(), p.envelope) - envelopes.begin());
      const Actions a = part_actions(p.at[at]);
      table[f * ne + e] = held[f * ne + e] ? larger(table[f * ne + e], a) : a;
      held[f * ne + e] = true;
    }
    const auto grouped = [&](int f_only, int e_only) {
      Candidate c;
      c.pass = pass;
      c.fill = f_only < 0 ? -1 : fills[static_cast<std::size_t>(f_only)];
      c.envelope = e_only < 0 ? -1 : envelopes[static_cast<std::size_t>(e_only)];
      bool first = true;
      for (std::size_t f = 0; f < nf; ++f) {
        if (f_only >= 0 && f != static_cast<std::size_t>(f_only)) continue;
        for (std::size_t e = 0; e < ne; ++e) {
          if (e_only >= 0 && e != static_cast<std::size_t>(e_only)) continue;
          if (!held[f * ne + e]) continue;
          c.a = first ? table[f * ne + e] : larger(c.a, table[f * ne + e]);
          first = false;
        }
      }
      if (!first) out.push_back(c);
    };
    const int fill_choices = nf > 1 ? static_cast<int>(nf) : 0;
    const int envelope_choices = ne > 1 ? static_cast<int>(ne) : 0;
    for (int f = -1; f < fill_choices; ++f)
      for (int e = -1; e < envelope_choices; ++e)
        if (!(pass == 0 && f < 0 && e < 0)) grouped(f, e);
  }
  return out;
}

std::string candidate_name(const Candidate& c) {
  static const char* const pass_names[pass_slots] = {"single unit pass", "external unit pass",
                                                     "internal unit pass", "external unit pass mirrored"};
  std::string name;
  const auto add = [&](const std::string& piece) { name += (name.empty() ? "" : ", ") + piece; };
  if (c.envelope > 0) add("envelope " + std::to_string(c.envelope));
  if (c.pass >= 1 && c.pass <= pass_slots) add(pass_names[c.pass - 1]);
  if (c.fill >= 1 && c.fill <= fill_slots)
    add("fill depth " + fio::shortest(veslop_stores.fill_depth[c.fill - 1]) + " m");
  return name.empty() ? "the combined actions" : name;
}

// Case 15 takes each action's extreme over the envelopes of its set, the
// passes of a combined design and the fill depths of a multiple-fill job:
// vuc from its actions may pair a shear with a moment or an axial force
// that never occur with it, and exceed what each envelope, pass or depth
// gives on its own.  Each of those is worked too and the least kept, so
// that the capacity is never above one from actions that occur together
// and a narrower run (one pass, one depth, one envelope) is never more
// severe.
void least_over_parts(int node, int code, int beta_option, float& vuc, ReportFile& out) {
  const std::vector<Candidate> all = candidates(node);
  if (all.empty()) return;
  bool passes = false, fills = false, envelopes = false;
  for (const Candidate& c : all) {
    passes = passes || c.pass > 0;
    fills = fills || c.fill > 0;
    envelopes = envelopes || c.envelope > 0;
  }
  std::string whose;
  for (const auto& [taken, name] : {std::pair{envelopes, "envelope's"}, std::pair{passes, "pass's"},
                                    std::pair{fills, "fill depth's"}})
    if (taken) whose += std::string(whose.empty() ? "" : " and ") + "each " + name;
  out.text("Concurrent actions: vuc from " + whose + " own actions too, the least adopted");
  const Candidate* governing = nullptr;
  for (const Candidate& c : all) {
    ReportFile silent = ReportFile::none();
    const float v = allowed(node, code, c.a, beta_option, silent);
    // A grouping whose vuc is not a number is not shown to hold.
    if (!(v >= vuc)) {
      vuc = v;
      governing = &c;
    }
  }
  if (governing == nullptr) {
    out.value("Adopted vuc (the combined actions) = ", vuc);
    return;
  }
  const Actions& a = governing->a;
  const int face = shear_steel_face(a.m_min, a.m_max);
  const std::string taken = (code == 1 ? "(Axial force " + fio::shortest(a.Nu) + ")"
                                       : "(Mu " + fio::shortest(a.Mu) + ", Vu " + fio::shortest(a.Vu) + ", Nu " +
                                             fio::shortest(a.Nu) + ")") +
                            " " + steel_words(face, steel_face_taken(node, face, code));
  out.value("Adopted vuc (" + candidate_name(*governing) + ") = ", vuc, taken);
}

// The part's grouping: one envelope alone, at one depth, on one pass.
Candidate grouping_of(const ConcurrentPart& p) {
  Candidate c;
  c.pass = p.pass;
  c.fill = p.fill;
  c.envelope = p.envelope;
  return c;
}

// V* / vuc: the grouping's shear over its capacity (phi, the length and
// the shear depth are the section's, the same for every grouping).  A
// vuc that is not positive (or not a number) holds no shear.
float utilisation(float V, float vuc) {
  if (vuc > 0.0f) return V / vuc;
  return V > 0.0f || std::isnan(vuc) ? std::numeric_limits<float>::infinity() : 0.0f;
}

// The words of the groupings' kinds: "each envelope's and each fill
// depth's".
std::string groupings_words(const std::vector<const ConcurrentPart*>& parts) {
  bool passes = false, fills = false, envelopes = false;
  for (const ConcurrentPart* p : parts) {
    passes = passes || p->pass > 0;
    fills = fills || p->fill > 0;
    envelopes = envelopes || p->envelope > 0;
  }
  std::string whose;
  for (const auto& [taken, name] : {std::pair{envelopes, "envelope's"}, std::pair{passes, "pass's"},
                                    std::pair{fills, "fill depth's"}})
    if (taken) whose += std::string(whose.empty() ? "" : " and ") + "each " + name;
  return whose.empty() ? "each grouping's" : whose;
}

// The parts of case 15 whose actions occur together at the node: on each
// pass's own results where a combined design's passes were formed alone,
// else on the results as analysed.
std::vector<const ConcurrentPart*> concurrent_parts(int node) {
  std::vector<const ConcurrentPart*> out;
  const std::size_t at = static_cast<std::size_t>(node - 1);
  bool passes = false;
  for (const ConcurrentPart& p : qvdatas.concurrent.parts) passes = passes || (p.pass > 0 && p.at.size() > at);
  for (const ConcurrentPart& p : qvdatas.concurrent.parts)
    if (p.at.size() > at && (p.pass > 0) == passes) out.push_back(&p);
  return out;
}

}  // namespace

float design_shear(float vmin, float vmax) { return std::max({0.0f, std::fabs(vmin), std::fabs(vmax)}); }

float grouping_shear(const PointActions& a) { return design_shear(a.shear_min, a.shear_max); }

std::vector<ShearGrouping> shear_groupings(int node, int k) {
  std::vector<ShearGrouping> out;
  if (k == envelope_case && qvdatas.concurrent.formed) {
    const std::size_t at = static_cast<std::size_t>(node - 1);
    for (const ConcurrentPart* p : concurrent_parts(node)) out.push_back({candidate_name(grouping_of(*p)), p->at[at]});
  }
  if (out.empty()) {
    const auto& c = qvdatas.cases;
    ShearGrouping own;
    own.actions = {c.moment(1, node, k), c.moment(2, node, k), c.shear(1, node, k), c.shear(2, node, k),
                   c.axial_least(node, k)};
    out.push_back(own);
  }
  return out;
}

float grouping_vuc(int node, int code, const PointActions& a, int beta_option, ReportFile& out) {
  return allowed(node, code, part_actions(a), beta_option, out);
}

ShearCheck check_shear(int node, int code, int k, int beta_option, ReportFile& out) {
  ShearCheck c;
  const std::vector<ShearGrouping> all = shear_groupings(node, k);
  if (all.size() < 2) {
    // One grouping: the case's own shear and its actions' capacity.
    getallowshear(node, code, c.vuc, k, c.phi, beta_option, out);
    c.V = design_shear(qvdatas.case_shear()(1, node, k), qvdatas.case_shear()(2, node, k));
    return c;
  }
  c.phi = vesrel.phi_shear(code >= 1 && code <= 3 ? code : 4);
  // Each grouping's shear against the capacity of its own actions: a shear
  // is never set against the capacity of actions that do not occur with
  // it, and a section fails when any grouping fails.
  std::size_t governing = 0;
  float worst = -1.0f, worst_V = 0.0f, largest = -1.0f;
  std::size_t largest_at = 0;
  for (std::size_t g = 0; g < all.size(); ++g) {
    ReportFile silent = ReportFile::none();
    const float V = grouping_shear(all[g].actions);
    const float u = utilisation(V, grouping_vuc(node, code, all[g].actions, beta_option, silent));
    if (u > worst || (u == worst && V > worst_V)) {
      worst = u;
      worst_V = V;
      governing = g;
    }
    if (V > largest) {
      largest = V;
      largest_at = g;
    }
  }
  out.text("Concurrent actions: " + groupings_words(concurrent_parts(node)) +
           " own design shear against the capacity of its own actions, the grouping nearest its capacity governs");
  out.value("Largest design shear (" + all[largest_at].name + ") = ", largest);
  out.text("Governing grouping: " + all[governing].name);
  const ShearGrouping& g = all[governing];
  c.vuc = grouping_vuc(node, code, g.actions, beta_option, out);
  c.V = grouping_shear(g.actions);
  c.grouping = g.name;
  const Actions a = part_actions(g.actions);
  const int face = shear_steel_face(a.m_min, a.m_max);
  const std::string taken = (code == 1 ? "(Axial force " + fio::shortest(a.Nu) + ")"
                                       : "(Mu " + fio::shortest(a.Mu) + ", Vu " + fio::shortest(a.Vu) + ", Nu " +
                                             fio::shortest(a.Nu) + ")") +
                            " " + steel_words(face, steel_face_taken(node, face, code));
  out.value("Adopted vuc (" + g.name + ") = ", c.vuc, taken);
  return c;
}

ShearCheck check_shear_nowrite(int node, int k) {
  ReportFile silent = ReportFile::none();
  return check_shear(node, vesint.shear_code, k, vesint.beta_option, silent);
}

void getallowshear(int node, int code, float& vuc, int k, float& phi, int beta_option, ReportFile& out) {
  vuc = allowed(node, code, actions(qvdatas.cases, node, k), beta_option, out);
  phi = vesrel.phi_shear(code >= 1 && code <= 3 ? code : 4);
  if (k == envelope_case && qvdatas.concurrent.formed && takes_actions(code, beta_option))
    least_over_parts(node, code, beta_option, vuc, out);
}

void getallowshearnowrite(int node, float& vuc, int k, float& phi) {
  ReportFile silent = ReportFile::none();
  getallowshear(node, vesint.shear_code, vuc, k, phi, vesint.beta_option, silent);
}

int shear_steel_face(float m_min, float m_max) {
  const float lo = std::min(m_min, m_max), hi = std::max(m_min, m_max);
  if (lo >= 0.0f && hi > 0.0f) return inside_face;
  if (hi <= 0.0f && lo < 0.0f) return outside_face;
  return 0;
}

namespace {

// Each face's ratio A / (1000 L d); 0 for a face whose depth is not
// positive.
void face_ratios(int node, float& outside, float& inside) {
  float d_out = 0, d_in = 0;
  getsidedepth(node, d_out, d_in);
  const float L = vesrel.unit_length;
  const auto ratio = [&](int face, float d) { return d > 0.0f ? face_area(face, node) / (1000.0f * L * d) : 0.0f; };
  outside = ratio(outside_face, d_out);
  inside = ratio(inside_face, d_in);
}

}  // namespace

int steel_face_taken(int node, int face, int code) {
  if (code == 1) return face_taken(face, face_area(outside_face, node), face_area(inside_face, node));
  float outside = 0, inside = 0;
  face_ratios(node, outside, inside);
  return face_taken(face, outside, inside);
}

void steelarea(int node, float& As, int face) {
  const float outside = face_area(outside_face, node), inside = face_area(inside_face, node);
  As = face_taken(face, outside, inside) == inside_face ? inside : outside;
}

void steelperc(int node, float& p, int face) {
  float outside = 0, inside = 0;
  face_ratios(node, outside, inside);
  p = std::min(face_taken(face, outside, inside) == inside_face ? inside : outside, 0.02f);
}

ShearDepth shear_depth(int node, int code) {
  ShearDepth s;
  float d_out = 0, d_in = 0, D = 0, dm = 0;
  getsidedepth(node, d_out, d_in);
  getdepth(node, D, dm);
  s.d = std::min(d_out, d_in);
  s.depth08 = 800.0f * D;
  s.dv = s.d;
  if (code == 2 || code == 3) {
    switch (vesint.shear_depth_option) {
      case 1: s.dv = std::max(s.depth08, s.d); break;
      case 2: s.dv = s.depth08; break;
      default: break;
    }
  }
  return s;
}

}  // namespace vk
