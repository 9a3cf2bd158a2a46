#include "results/envelopes.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "job/session.hpp"
#include "job/workfile.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "records/veslop.hpp"
#include "model/vehicle_file.hpp"
#include "results/multienv.hpp"
#include "results/stores.hpp"
#include "shell/services.hpp"

namespace vk {

namespace {

// Only the most severe of these acts: they are merged one at a time.
constexpr bool alternative_case(int k) {
  switch (k) {
    case 4: case 5: case 7: case 10: case 11: case 12: case 13: case 22: case 23: case 24: case 25:
      return true;
    default:
      return false;
  }
}

// These are always added.
constexpr bool additive_case(int k) {
  switch (k) {
    case 1: case 2: case 3: case 6: case 9: case 17: case 18: case 19: case 20: case 21:
      return true;
    default:
      return false;
  }
}

// Short names of the automatic description; blank for 14 to 16.
const char* const short_names[25] = {"DL",    "FILL",  "HEP",   "T44",   "W80",   "LLS",   "UserV",
                                     "CONST", "COMP",  "TRANS", "TSTLD", "M1600", "S1600", "",
                                     "",      "",      "HEP L", "HEP R", "LLS L", "LLS R", "UserH",
                                     "User2", "User3", "TabG4", "A160"};

// Whether a flag on local case k brings its results into an envelope:
// CONST and 14-16 are in neither class, and user vehicles 2 and 3 only
// when the job names a vehicle for them (form leaves the null vehicle's
// case out).
bool enters_envelope(int k) {
  if (!alternative_case(k) && !additive_case(k)) return false;
  return !((k == 22 || k == 23) && !user_vehicle_defined(k - 20));
}

// Merge slot s of a group into local case k: maxima and axial force by the
// larger, entry 1 and the least axial force by the smaller and entry 2 by
// the larger.
template <int K>
void merge_case(const CaseGroup<K>& g, int s, int k) {
  auto& c = qvdatas.cases;
  for (int m = 1; m <= 5; ++m) c.maxima(k, m) = std::max(c.maxima(k, m), g.maxima(s, m));
  for_each_carried(qvdatas, [&](int i) {
    c.axial(i, k) = std::max(c.axial(i, k), g.axial(i, s));
    c.axial_least(i, k) = std::min(c.axial_least(i, k), g.axial_least(i, s));
    c.moment(1, i, k) = std::min(c.moment(1, i, k), g.moment(1, i, s));
    c.moment(2, i, k) = std::max(c.moment(2, i, k), g.moment(2, i, s));
    c.shear(1, i, k) = std::min(c.shear(1, i, k), g.shear(1, i, s));
    c.shear(2, i, k) = std::max(c.shear(2, i, k), g.shear(2, i, s));
  });
}

// Both entries of moment and shear of case k := the one of larger
// magnitude (entry 2 on a tie).
void collapse_to_magnitude(int k) {
  auto& c = qvdatas.cases;
  for_each_carried(qvdatas, [&](int i) {
    for (auto* a : {&c.moment, &c.shear}) {
      float& e1 = (*a)(1, i, k);
      float& e2 = (*a)(2, i, k);
      if (std::fabs(e1) > std::fabs(e2))
        e2 = e1;
      else
        e1 = e2;
    }
  });
}

// The traffic case is made one-valued at each point (the entry of larger
// magnitude), except in a combined design: there its entries are the
// extremes over the single, external and internal passes, and keeping one
// would drop the sign a pass alone produces (an internal unit's sagging
// where the others hog), leaving the combined design less severe than
// that pass.  With both entries kept, every action of the combined
// envelope is at least each pass's.
// While one pass's own envelope is formed (form_pass_envelopes) the case is
// collapsed as that pass alone collapses it.
bool g_one_pass = false;

void collapse_traffic_case() {
  if (std::abs(vesint.design_type) == 4 && !g_one_pass) return;
  collapse_to_magnitude(6);
}

// The parts of the formation under way are kept here, with the pass and
// fill depth being formed; taken into qvdatas.concurrent once the whole
// formation was made.
struct PartsRecorder {
  ConcurrentActions* into = nullptr;
  int pass = 0;
  int fill = 0;
};
PartsRecorder g_parts;

// Case 15 as envelope e just formed it, kept as a part.
void record_part(int e) {
  if (g_parts.into == nullptr) return;
  const auto& c = qvdatas.cases;
  ConcurrentPart part;
  part.pass = g_parts.pass;
  part.fill = g_parts.fill;
  part.envelope = e;
  part.at.resize(static_cast<std::size_t>(std::max(carried_last(qvdatas), 0)));
  for_each_carried(qvdatas, [&](int i) {
    PointActions& a = part.at[static_cast<std::size_t>(i - 1)];
    a.moment_min = c.moment(1, i, envelope_case);
    a.moment_max = c.moment(2, i, envelope_case);
    a.shear_min = c.shear(1, i, envelope_case);
    a.shear_max = c.shear(2, i, envelope_case);
    a.axial = c.axial_least(i, envelope_case);
  });
  g_parts.into->parts.push_back(std::move(part));
}

// The profile copies a substitution takes: the current ones, or those kept
// for fill depth f.
struct Profiles {
  const CaseGroup<earth_slots>& earth;
  const CaseGroup<traffic_slots>& traffic;
};

Profiles current_profiles() { return {qvdatas.earth_cases, qvdatas.traffic_cases}; }

Profiles fill_profiles(int f) {
  const auto& g = veslop_stores.fill_store_groups[f - 1];
  return {g.earth, g.traffic};
}

// Local case 3 := the earth profile of the layer (0 in service, u stage u).
void earthsubstitute(const EnvelopeFlags& flags, int layer, const Profiles& p) {
  if (flags(3) == 0) return;
  copy_case(p.earth, layer + 1, 3);
}

// In service: case 21 := the HLP/user profile, case 6 := the merge of the
// road-vehicle profiles the envelope's vehicles call for (all of them when
// it flags none), collapsed to the larger magnitude.
void trafficsubstitutenorm(const EnvelopeFlags& flags, const Profiles& p) {
  if (flags(6) == 0 && flags(21) == 0) return;
  bool taken[13] = {};
  const auto mark = [&](int k, int profile) {
    if (flags(k) == 1) taken[profile] = true;
  };
  mark(4, 1);
  mark(7, 2);
  mark(22, 2);
  mark(23, 2);
  mark(12, 3);
  mark(13, 4);
  mark(5, 11);
  mark(25, 12);
  const int order[] = {1, 2, 3, 4, 11, 12};
  if (std::none_of(std::begin(order), std::end(order), [&](int q) { return taken[q]; }))
    for (int q : order) taken[q] = true;
  bool first = true;
  for (int q : order) {
    if (!taken[q]) continue;
    if (q == 2) {
      copy_case(p.traffic, 2, 21);
    } else if (first) {
      copy_case(p.traffic, q, 6);
      first = false;
    } else {
      merge_case(p.traffic, q, 6);
    }
  }
  collapse_traffic_case();
}

// Construction stage u: case 6 := the stage's traffic profile, collapsed.
void trafficsubstitutecons(const EnvelopeFlags& flags, int u, const Profiles& p) {
  if (flags(6) == 0 && flags(21) == 0) return;
  copy_case(p.traffic, u + 4, 6);
  collapse_traffic_case();
}

void trafficsubstitute(const EnvelopeFlags& flags, int layer, const Profiles& p) {
  if (layer == 0)
    trafficsubstitutenorm(flags, p);
  else
    trafficsubstitutecons(flags, layer, p);
}

// Form flags f and factors u of cases 1..n into local case 15: the
// alternative cases merged (the first copied), then the additive ones
// added.  A factor scales minimum and maximum alike.  The least axial
// force takes the least of the alternatives and the sum of the additive
// cases' leasts, each with its sign: a tension of one case is never
// cancelled by another's compression it need not occur with.
void form(const EnvelopeFlags& f, const EnvelopeFactors& u, int n) {
  results_formed();
  auto& c = qvdatas.cases;
  std::vector<int> points;
  for_each_carried(qvdatas, [&](int i) { points.push_back(i); });
  for (int m = 1; m <= 5; ++m) c.maxima(envelope_case, m) = 0.0f;
  for (int i : points) {
    c.axial(i, envelope_case) = 0.0f;
    c.axial_least(i, envelope_case) = 0.0f;
    for (int j = 1; j <= 2; ++j) {
      c.moment(j, i, envelope_case) = 0.0f;
      c.shear(j, i, envelope_case) = 0.0f;
    }
  }
  const auto keep_larger = [](float& held, float v) {
    if (v > held) held = v;
  };
  const auto keep_smaller = [](float& held, float v) {
    if (v < held) held = v;
  };
  bool first = true;
  for (int k = 1; k <= n; ++k) {
    if (f(k) == 0 || !alternative_case(k)) continue;
    // User vehicles 2 and 3 stand beside the HLP vehicle; a job without
    // one loads the null vehicle, whose empty case must not enter the
    // envelope as if it were a vehicle.
    if (!enters_envelope(k)) continue;
    const float x = u(k);
    if (first) {
      for (int m = 1; m <= 5; ++m) c.maxima(envelope_case, m) = x * c.maxima(k, m);
      for (int i : points) {
        c.axial(i, envelope_case) = x * c.axial(i, k);
        c.axial_least(i, envelope_case) = x * c.axial_least(i, k);
        for (int j = 1; j <= 2; ++j) {
          c.moment(j, i, envelope_case) = x * c.moment(j, i, k);
          c.shear(j, i, envelope_case) = x * c.shear(j, i, k);
        }
      }
      first = false;
      continue;
    }
    for (int m = 1; m <= 5; ++m) keep_larger(c.maxima(envelope_case, m), x * c.maxima(k, m));
    for (int i : points) {
      keep_larger(c.axial(i, envelope_case), x * c.axial(i, k));
      keep_smaller(c.axial_least(i, envelope_case), x * c.axial_least(i, k));
      keep_smaller(c.moment(1, i, envelope_case), x * c.moment(1, i, k));
      keep_larger(c.moment(2, i, envelope_case), x * c.moment(2, i, k));
      keep_smaller(c.shear(1, i, envelope_case), x * c.shear(1, i, k));
      keep_larger(c.shear(2, i, envelope_case), x * c.shear(2, i, k));
    }
  }
  for (int k = 1; k <= n; ++k) {
    if (f(k) == 0 || !additive_case(k)) continue;
    const float x = u(k);
    for (int m = 1; m <= 5; ++m) c.maxima(envelope_case, m) += x * c.maxima(k, m);
    for (int i : points) {
      c.axial(i, envelope_case) += x * c.axial(i, k);
      c.axial_least(i, envelope_case) += x * c.axial_least(i, k);
      for (int j = 1; j <= 2; ++j) {
        c.moment(j, i, envelope_case) += x * c.moment(j, i, k);
        c.shear(j, i, envelope_case) += x * c.shear(j, i, k);
      }
    }
  }
}

// The values of local cases 3, 6 and 21 before a formation, put back before
// each envelope is substituted and when the formation ends.
class PressureCases {
 public:
  PressureCases() {
    for (int s = 0; s < 3; ++s) copy_slot(qvdatas.cases, cases[s], held_, s + 1);
  }
  PressureCases(const PressureCases&) = delete;
  PressureCases& operator=(const PressureCases&) = delete;
  ~PressureCases() { restore(); }
  void restore() const {
    for (int s = 0; s < 3; ++s) copy_case(held_, s + 1, cases[s]);
  }

 private:
  static constexpr int cases[3] = {3, 6, 21};
  CaseGroup<3> held_;
};

struct Range {
  int first;
  int last;
};

Range range_of(int envelope, int choice) {
  if (choice == choice_all) return envelope > 70 ? Range{71, 100} : Range{1, 70};
  return {envelope, envelope};
}

bool used(int e, int choice, const EnvelopeSelection& selection) {
  return choice != choice_all || selection(e) == 1;
}

// A negative factor on a case that takes part would put a "minimum" above
// its "maximum": the formation is refused with a message naming envelope
// and case.  True when refused.
bool negative_factor(const EnvelopeFlags& f, const EnvelopeFactors& u, int n, int e) {
  for (int k = 1; k <= n; ++k) {
    if (f(k) == 0 || !(alternative_case(k) || additive_case(k)) || !(u(k) < 0.0f)) continue;
    errormessage("Envelope not formed",
                 "Envelope " + std::to_string(e) + " takes load case " + std::to_string(k) + " [" + short_names[k - 1] +
                     "] with the negative load factor " + trimmed(fio::f(u(k), 10, 3)) +
                     ".  A negative factor would put the minimum above the maximum; load factors run from 0 to 1000."
                     "  Nothing was formed.");
    return true;
  }
  return false;
}

bool refused(Range r, int choice, const EnvelopeSelection& selection) {
  for (int e = r.first; e <= r.last; ++e) {
    if (!used(e, choice, selection)) continue;
    EnvelopeFlags f;
    EnvelopeFactors u;
    Ftext<80> name;
    exportenv(0, f, u, name, e);
    if (negative_factor(f, u, 25, e)) return true;
  }
  return false;
}

// One fill depth's formation over the range; profiles from `p`.
void form_range(int& ok, CaseFlags& flags, CaseFactors& factors, int layer, int& vehicle_flag, int title_kind,
                Ftext<180>& title, Range r, int choice, const EnvelopeSelection& selection, const Profiles& p) {
  const PressureCases analysed;
  if (choice == choice_all) zeromultienv();
  for (int e = r.first; e <= r.last; ++e) {
    analysed.restore();
    EnvelopeFlags f;
    EnvelopeFactors u;
    Ftext<80> t;
    whichlocals(f, u, vehicle_flag, title_kind, t, e);
    title = t.view();
    if (vesint.design_standard != 1) {
      earthsubstitute(f, layer, p);
      trafficsubstitute(f, layer, p);
    }
    ok = 1;
    form(f, u, 25);
    for (int k = 1; k <= 25; ++k) {
      flags(k) = f(k);
      factors(k) = u(k);
    }
    if (choice != choice_all || selection(e) == 1) record_part(e);
    if (choice == choice_all && selection(e) == 1) postmultienv(e);
  }
}

// Case 15 := the extreme over the fill depths of the envelopes form_at(f)
// forms at each depth f (each kept as it is formed).
template <typename FormAt>
void extreme_over_fills(FormAt form_at) {
  zeromultienvfill();
  for (int f = 1; f <= veslop_stores.fill_count; ++f) {
    form_at(f);
    postmultienvfill();
  }
  transfermultifill();
}

// The formation just made into case 15, made again on each pass's own
// results of a combined design as that pass alone would make it (the
// parts kept as they are formed): the capacities that depend on the
// actions are worked per pass from them too, so that a combined design is
// never less severe than one of its passes.  Everything the repetitions
// overwrite (the local cases, the envelope-of-envelopes stores) is put
// back.  Nothing when the results are not a combined design's.
void form_pass_envelopes(int layer, int title_kind, Range r, int choice, const EnvelopeSelection& selection) {
  auto& q = qvdatas;
  auto& stores = veslop_stores;
  const bool multifill = veslop.multifill_flag != 0;
  if (!q.passes_combined) return;
  if (multifill && static_cast<int>(stores.fill_passes.size()) < stores.fill_count) return;
  struct Held {
    CaseGroup<case_slots> cases;
    MultiEnv multi_env, fill_multienv;
  };
  const auto held = std::make_unique<Held>();
  held->cases = q.cases;
  held->multi_env = q.multi_env;
  held->fill_multienv = stores.fill_multienv;
  g_one_pass = true;
  int ok = 0, vehicle_flag = 0;
  CaseFlags flags;
  CaseFactors factors;
  Ftext<180> title;
  const auto form_pass = [&](const PassStore& p, int s) {
    q.cases = p.cases[s];
    form_range(ok, flags, factors, layer, vehicle_flag, title_kind, title, r, choice, selection,
               Profiles{p.earth[s], p.traffic[s]});
    if (choice == choice_all) transfermultienv();
  };
  for (int s = 0; s < pass_slots; ++s) {
    g_parts.pass = s + 1;
    if (multifill) {
      for (int f = 1; f <= stores.fill_count; ++f) {
        g_parts.fill = f;
        form_pass(stores.fill_passes[static_cast<std::size_t>(f - 1)], s);
      }
    } else {
      g_parts.fill = 0;
      form_pass(q.pass_store, s);
    }
  }
  g_one_pass = false;
  q.cases = held->cases;
  q.multi_env = held->multi_env;
  stores.fill_multienv = held->fill_multienv;
}

void list_title(Ftext<180>& title, Range r, const EnvelopeSelection& selection) {
  title = envelopes_title(selection, r.first, r.last);
  vesstr.envelope_title = title.view().substr(10);
}

}  // namespace

bool exportenv(int direction, EnvelopeFlags& flags, EnvelopeFactors& factors, Ftext<80>& name, int e) {
  if (direction == 0) {
    for (int k = 1; k <= 30; ++k) {
      flags(k) = vesint.envelope_case_flag(k, e);
      factors(k) = vesint.envelope_case_factor(k, e);
    }
    name = zelkgenstr.envelope_name(e);
    return true;
  }
  for (int k = 1; k <= 30; ++k) {
    vesint.envelope_case_flag(k, e) = flags(k);
    vesint.envelope_case_factor(k, e) = envelope_factor_kept(factors(k));
  }
  zelkgenstr.envelope_name(e) = name;
  return direction != 1 || baslodsave();
}

// Whether the job gives a test load: a group that holds loads, one of
// them not 0 kN.  The test loads' case of a job without one is zeros.
bool test_loads_given() {
  for (int g = 1; g <= 10; ++g) {
    if (vesint.test_group_count(g) == 0) continue;
    for (int j = 1; j <= 9; ++j)
      if (vesrel.test_group_force(j, g) != 0.0f) return true;
  }
  return false;
}

bool envelope_defined(int e) {
  if (zelkgenstr.envelope_spare(e)) return false;
  for (int k = 1; k <= 25; ++k)
    if (vesint.envelope_case_flag(k, e) != 0 && vesint.envelope_case_factor(k, e) != 0.0f && enters_envelope(k) &&
        (k != 11 || test_loads_given()))
      return true;
  return false;
}

bool check_envelope_takes_loads(int envelope, int choice, const EnvelopeSelection& selection) {
  if (choice != choice_all) {
    if (envelope < 1 || envelope > 100 || envelope_defined(envelope)) return true;
    errormessage("Design check not made",
                 "Envelope " + std::to_string(envelope) +
                     " takes no load case that enters an envelope with a factor other than 0 (or its slot is marked "
                     "Spare): there are no actions to check the sections against.  Choose another envelope.");
    return false;
  }
  for (int e = 1; e <= 100; ++e)
    if (selection(e) == 1 && envelope_defined(e)) return true;
  errormessage("Design check not made",
               "The check's selection of envelopes takes none the job defines (none is ticked, or each one "
               "ticked takes no load case that enters an envelope with a factor other than 0, or is marked "
               "Spare): there are no actions to check the sections against.  Tick the envelopes to check "
               "(Envelope ALL in the check's envelope dialog).");
  return false;
}

void populenv(const EnvelopeFlags& flags, const EnvelopeFactors& factors, Ftext<80>& text, int e) {
  std::string t = "[";
  t += std::to_string(std::abs(e));
  t += "]:";
  for (int k = 1; k <= 25; ++k) {
    if (short_names[k - 1][0] == '\0' || flags(k) == 0) continue;
    std::string v = fio::f(factors(k), 5, 2);
    if (v[4] == '0') v[4] = ' ';
    t += v;
    t.erase(t.find_last_not_of(' ') + 1);
    t += short_names[k - 1];
    t += "+";
  }
  if (t.back() == '+') t.pop_back();
  text = t;
}

void whichlocals(EnvelopeFlags& flags, EnvelopeFactors& factors, int& vehicle_flag, int title_kind,
                 Ftext<80>& title, int e) {
  Ftext<80> name;
  exportenv(0, flags, factors, name, e);
  title = "Load envelope [" + (e < 100 ? fio::i(e, 2) : std::to_string(e)) + "]" +
          (title_kind == title_design ? " for design" : "");
  vehicle_flag = 0;
  if (flags(8) == 1) flags(8) = 0;
}

Ftext<180> envelopes_title(const EnvelopeSelection& selection, int first, int last) {
  constexpr std::size_t width = 180;
  std::vector<std::string> items;
  for (int e = first; e <= last; ++e)
    if (selection(e) == 1) items.push_back(std::to_string(e));
  std::string t = "ENVELOPES-[";
  std::string full = t;
  for (std::size_t n = 0; n < items.size(); ++n) full += (n ? "," : "") + items[n];
  full += "]";
  if (full.size() <= width) return Ftext<180>(full);
  for (const std::string& item : items) {
    if (t.size() + item.size() + 1 + 4 > width) break;
    t += item + ",";
  }
  return Ftext<180>(t + "...]");
}

void ultimates(int& ok, CaseFlags& flags, CaseFactors& factors, int layer, int& vehicle_flag, int title_kind,
               Ftext<180>& title, int envelope, int choice, int result_case, const EnvelopeSelection& selection) {
  // The parts of this formation: each envelope alone at each fill depth,
  // on the results as analysed and on each pass of a combined design.
  ConcurrentActions parts;
  struct Recording {
    explicit Recording(ConcurrentActions* into) { g_parts = {into, 0, 0}; }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
    ~Recording() { g_parts = {}; }
  } recording(&parts);
  if (veslop.multifill_flag != 0)
    ultimatesn(ok, flags, factors, layer, vehicle_flag, title_kind, title, envelope, choice, result_case, selection);
  else
    ultimateso(ok, flags, factors, layer, vehicle_flag, title_kind, title, envelope, choice, result_case, selection);
  // A refused formation leaves case 15, and what was formed with it, as
  // they were.
  if (ok != 1) return;
  form_pass_envelopes(layer, title_kind, range_of(envelope, choice), choice, selection);
  parts.formed = true;
  qvdatas.concurrent = std::move(parts);
}

void ultimateso(int& ok, CaseFlags& flags, CaseFactors& factors, int layer, int& vehicle_flag, int title_kind,
                Ftext<180>& title, int envelope, int choice, int /*result_case*/,
                const EnvelopeSelection& selection) {
  const Range r = range_of(envelope, choice);
  vehicle_flag = 0;
  ok = 0;
  if (refused(r, choice, selection)) return;
  form_range(ok, flags, factors, layer, vehicle_flag, title_kind, title, r, choice, selection, current_profiles());
  if (choice == choice_all) {
    transfermultienv();
    list_title(title, r, selection);
  }
}

void ultimatesn(int& ok, CaseFlags& flags, CaseFactors& factors, int layer, int& vehicle_flag, int title_kind,
                Ftext<180>& title, int envelope, int choice, int /*result_case*/,
                const EnvelopeSelection& selection) {
  const Range r = range_of(envelope, choice);
  vehicle_flag = 0;
  ok = 0;
  if (refused(r, choice, selection)) return;
  extreme_over_fills([&](int f) {
    getfromfill(f);
    g_parts.fill = f;
    form_range(ok, flags, factors, layer, vehicle_flag, title_kind, title, r, choice, selection, fill_profiles(f));
    if (choice == choice_all) transfermultienv();
  });
  if (choice == choice_all) list_title(title, r, selection);
}

namespace {

// Local cases 2 to 6 := the five sub-cases of construction stage u, as the
// stage chooser takes them.
void take_stage(int u, const CaseGroup<cons_slots>& from = qvdatas.cons_cases) {
  for (int v = 1; v <= 5; ++v) copy_case(from, 5 * (u - 1) + v, v + 1);
}

// Stage u's envelope into case 15 from the local cases as they stand, its
// profiles substituted from `p`.
void form_stage(const EnvelopeFlags& flags, const EnvelopeFactors& factors, int u, const Profiles& p) {
  if (vesint.design_standard != 1) {
    earthsubstitute(flags, u, p);
    trafficsubstitute(flags, u, p);
  }
  form(flags, factors, 6);
}

// One formation of stage u's envelope: on the results as they stand (a
// single depth), on fill depth f's own cases and profiles, or on one pass
// of a combined design (slot s of `pass`, at depth f or the single depth),
// as that pass alone forms it.  Kept as a part of the stage's envelope for
// the shear capacity and posted to the extreme.
void form_stage_part(const EnvelopeFlags& flags, const EnvelopeFactors& factors, int u, int f,
                     const PassStore* pass, int s) {
  auto& q = qvdatas;
  if (pass != nullptr)
    q.cases = pass->cases[s];
  else if (f > 0)
    getfromfill(f);
  take_stage(u, pass != nullptr ? pass->cons[static_cast<std::size_t>(s)] : q.cons_cases);
  g_one_pass = pass != nullptr;
  if (pass != nullptr)
    form_stage(flags, factors, u, Profiles{pass->earth[s], pass->traffic[s]});
  else
    form_stage(flags, factors, u, f > 0 ? fill_profiles(f) : current_profiles());
  g_one_pass = false;
  g_parts.pass = pass != nullptr ? s + 1 : 0;
  g_parts.fill = f;
  record_part(0);
  postmultienvfill();
}

// The part of every pass of a combined design together at fill depth f:
// at each point the extremes of the pass parts from `first` on, the least
// axial force the least of theirs.
ConcurrentPart passes_together(const std::vector<ConcurrentPart>& parts, std::size_t first, int f) {
  ConcurrentPart all = parts[first];
  all.pass = 0;
  all.fill = f;
  for (std::size_t k = first + 1; k < parts.size(); ++k) {
    for (std::size_t i = 0; i < all.at.size() && i < parts[k].at.size(); ++i) {
      PointActions& a = all.at[i];
      const PointActions& b = parts[k].at[i];
      a.moment_min = std::min(a.moment_min, b.moment_min);
      a.moment_max = std::max(a.moment_max, b.moment_max);
      a.shear_min = std::min(a.shear_min, b.shear_min);
      a.shear_max = std::max(a.shear_max, b.shear_max);
      a.axial = std::min(a.axial, b.axial);
    }
  }
  return all;
}

// A multiple-fill run or a combined design: the stage's envelope formed at
// each fill depth from that depth's own sub-cases and profiles, and on
// each pass's own, and the extreme kept, as the design envelopes are.  The
// stage cases merged over the depths keep one value of each one-valued
// case (the fill's weight at its deepest) beside the vehicle at its
// shallowest, so an envelope formed from them can miss an action that one
// depth alone has: a shallow fill's hogging where the deepest fill's
// weight turns the sum to sagging.  Merged over the passes they pair the
// external unit's earth pressure on one leg with its mirror image's
// surcharge on the other, an action no unit of the row carries.  Each
// formation is kept as a part, so that the shear capacity is never above
// what one depth or one pass gives with its own actions.
void stage_envelope_parts(const EnvelopeFlags& flags, const EnvelopeFactors& factors, int u, bool multifill,
                          bool passes) {
  auto& q = qvdatas;
  auto& stores = veslop_stores;
  const auto held = std::make_unique<CaseGroup<case_slots>>(q.cases);
  ConcurrentActions parts;
  g_parts = {&parts, 0, 0};
  zeromultienvfill();
  const int fills = multifill ? stores.fill_count : 1;
  for (int f = multifill ? 1 : 0; f <= (multifill ? fills : 0); ++f) {
    if (!passes) {
      form_stage_part(flags, factors, u, f, nullptr, 0);
      continue;
    }
    const PassStore& p = f > 0 ? stores.fill_passes[static_cast<std::size_t>(f - 1)] : q.pass_store;
    const std::size_t first = parts.parts.size();
    for (int s = 0; s < pass_slots; ++s) form_stage_part(flags, factors, u, f, &p, s);
    // Every pass together at this depth, as a run of this depth alone
    // forms the stage: the extreme of its passes' parts.
    if (f > 0) parts.parts.push_back(passes_together(parts.parts, first, f));
  }
  g_parts = {};
  // The other cases as the road and the chooser left them: merged over the
  // depths and passes, the stage's sub-cases in cases 2 to 6.
  if (multifill)
    maxilodfills();
  else
    q.cases = *held;
  take_stage(u);
  transfermultifill();
  parts.formed = true;
  q.concurrent = std::move(parts);
}

}  // namespace

void stage_envelope(int& ok, const EnvelopeFlags& flags, const EnvelopeFactors& factors, int stage) {
  ok = 0;
  if (negative_factor(flags, factors, 6, 1)) return;
  const PressureCases before;
  const auto& stores = veslop_stores;
  const bool multifill = veslop.multifill_flag != 0 && stores.fill_count > 0;
  const bool passes =
      qvdatas.passes_combined &&
      (multifill ? static_cast<int>(stores.fill_passes.size()) >= stores.fill_count &&
                       std::all_of(stores.fill_passes.begin(), stores.fill_passes.begin() + stores.fill_count,
                                   [](const PassStore& p) { return p.cons.size() == pass_slots; })
                 : qvdatas.pass_store.cons.size() == pass_slots);
  if (multifill || passes) {
    stage_envelope_parts(flags, factors, stage, multifill, passes);
  } else {
    form_stage(flags, factors, stage, current_profiles());
    qvdatas.concurrent.formed = false;
  }
  ok = 1;
}

int design_check_set(int kind) {
  if (vesint.serviceability == 0) return 1;
  if (kind == check_crack_width || kind == check_reinforcement_stress || kind == check_fatigue) return kind;
  return 5;
}

void envelope_sel_all_dia(int& n, int& ok, Array1<int, 70>& flags, int kind) {
  const int set = design_check_set(kind);
  n = EnvelopeSets::size(set);
  flags.fill(0);
  for (int m = 1; m <= n; ++m) flags(m) = vesint.envelope_set.flag(set, m);
  ok = 1;
}

void store_check_selection(int kind, const Array1<int, 70>& flags) {
  const int set = design_check_set(kind);
  const int n = EnvelopeSets::size(set);
  const int recent = n == 70 ? 6 : 7;
  for (int m = 1; m <= n; ++m) {
    vesint.envelope_set.flag(set, m) = flags(m);
    vesint.envelope_set.flag(recent, m) = flags(m);
  }
}

void recent_selection(int& n, Array1<int, 70>& flags) { recent_selection(n, flags, vesint.serviceability); }

void recent_selection(int& n, Array1<int, 70>& flags, int serviceability) {
  const int set = serviceability == 0 ? 6 : 7;
  n = EnvelopeSets::size(set);
  flags.fill(0);
  for (int m = 1; m <= n; ++m) flags(m) = vesint.envelope_set.flag(set, m);
}

void store_recent_selection(const Array1<int, 70>& flags) {
  const int set = vesint.serviceability == 0 ? 6 : 7;
  for (int m = 1; m <= EnvelopeSets::size(set); ++m) vesint.envelope_set.flag(set, m) = flags(m);
}

EnvelopeSelection selection_of(const Array1<int, 70>& flags, int n) {
  EnvelopeSelection s;
  s.fill(0);
  const int offset = n == 70 ? 0 : 70;
  for (int m = 1; m <= n; ++m) s(offset + m) = flags(m) == 1 ? 1 : 0;
  return s;
}

}  // namespace vk
