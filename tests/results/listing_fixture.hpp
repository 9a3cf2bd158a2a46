// A synthetic engine listing for the reader's tests: the displacement and
// member end-force tables of each loading laid out as the engine prints them
// (heading, blank line, column line, caption line; rows I6,3F16.6 and
// I6,2(I6,3F16.4)), each preceded by the loading-title block, after six
// lines of input echo.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/fortran.hpp"
#include "results/listing_reader.hpp"

namespace vk::test {

struct MemberRow {
  int a = 0;
  double na = 0, va = 0, ma = 0;
  int b = 0;
  double nb = 0, vb = 0, mb = 0;
};

struct LoadingTables {
  std::vector<std::array<double, 3>> disp;  // per node: dx, dy, rotation
  std::vector<MemberRow> members;           // per member
};

// A frame: n nodes, m members i -> i + 1 (the last closing on node 1 when
// closed), side ends se1..se5.
inline Frame make_frame(int n, bool closed, int se2, int se3, int se4) {
  Frame f;
  f.n = n;
  f.m = closed ? n : n - 1;
  f.nn = closed ? n + 1 : n;
  f.se = {0, 1, se2, se3, se4, n + 1};
  return f;
}

// The crown of the worked example: 23 nodes, side ends 1, 7, 17, 23, 24.
inline Frame crown23() { return make_frame(23, false, 7, 17, 23); }
// A small box: legs of 4 nodes, slab and base of 4: side ends 1, 4, 7, 10,
// n = 12, closing member 12 -> 1.
inline Frame box12() { return make_frame(12, true, 4, 7, 10); }

// One loading with every value zero (node and member numbers filled in).
inline LoadingTables zero_loading(const Frame& f) {
  LoadingTables t;
  t.disp.assign(static_cast<std::size_t>(f.n), {0, 0, 0});
  for (int j = 1; j <= f.m; ++j) {
    MemberRow r;
    r.a = j;
    r.b = j == f.n ? 1 : j + 1;
    t.members.push_back(r);
  }
  return t;
}

inline std::string title_block(int k) {
  return "\n\n  LOADING " + std::to_string(k) + "          ( UNITS = M   , KN   )\n\n";
}

inline std::string displacement_table(const LoadingTables& t) {
  std::string s = "  NODAL DISTORTIONS  ( GLOBAL REF. SYSTEM )\n\n";
  s += "  NODE        DISPT. X        DISPT. Y        ROTATION\n";
  s += std::string(12, ' ') + "      (M) " + std::string(6, ' ') + "      (M) \n";
  for (std::size_t i = 0; i < t.disp.size(); ++i) {
    fio::Line l;
    l.I(static_cast<long long>(i + 1), 6).F(t.disp[i][0], 16, 6).F(t.disp[i][1], 16, 6).F(t.disp[i][2], 16, 6);
    s += l.s + "\n";
  }
  return s;
}

inline std::string member_table(const LoadingTables& t) {
  std::string s = "  INTERNAL MEMBER FORCES AT ENDS  ( LOCAL REF. SYSTEM )\n\n";
  s += "  MEMB  NODE     AXIAL FORCE     SHEAR FORCE     BENDING MT.  NODE     AXIAL FORCE     SHEAR FORCE     "
       "BENDING MT.\n";
  s += "      " + std::string(6, ' ') + "           (KN)            (KN)          (KN-M) " + std::string(6, ' ') +
       "           (KN)            (KN)          (KN-M) \n";
  for (std::size_t j = 0; j < t.members.size(); ++j) {
    const MemberRow& r = t.members[j];
    fio::Line l;
    l.I(static_cast<long long>(j + 1), 6).I(r.a, 6).F(r.na, 16, 4).F(r.va, 16, 4).F(r.ma, 16, 4);
    l.I(r.b, 6).F(r.nb, 16, 4).F(r.vb, 16, 4).F(r.mb, 16, 4);
    s += l.s + "\n";
  }
  return s;
}

inline std::string write_listing(const std::vector<LoadingTables>& loadings) {
  std::string s = "1\n  ZELK test listing\n\n  HEADING - VESKARO ANALYSIS\n  TYPE PLANE FRAME\n\n";
  for (std::size_t k = 0; k < loadings.size(); ++k) {
    const int no = static_cast<int>(k + 1);
    s += title_block(no) + "  MEMBER LOADS\n";
    s += title_block(no) + displacement_table(loadings[k]);
    s += title_block(no) + member_table(loadings[k]);
    s += title_block(no) + "  REACTIONS AT SUPPORTS( GLOBAL REF. SYSTEM )\n\n  NODE\n\n";
  }
  return s;
}

}  // namespace vk::test
