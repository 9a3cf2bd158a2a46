#include "engine/control/page_lines.hpp"

#include <cmath>

#include "base/fortran.hpp"

namespace vk::engine {

using fio::Line;

std::string totals_text(int errors, int warnings) {
  return Line{}.X(1).I(errors, 4).A(" ERROR(S)/ ").I(warnings, 4).A(" WARNING(S)").s;
}

std::string total_line(const char* caption, double value) {
  return Line{}.A(caption).E(value, 12, 6).s;
}

std::string essential_property_line(int member) {
  return Line{}.X(10).A("ESSENTIAL PROPERTY NOT SPECIFIED FOR MEMBER ").I(member, 6).s;
}

std::string missing_property_line(int end, int property) {
  static const char* const names[6] = {"AX", "AY", "AZ", "IX", "IY", "IZ"};
  Line l;
  l.X(10);
  if (end == 1) l.A("START ");
  if (end == 2) l.A("END   ");
  return l.A(names[property - 1]).A(" IS MISSING").s;
}

ColumnScale member_column_scale(double m) {
  ColumnScale c;
  if (m == 0) return c;
  static const int exps[8] = {-12, -9, -6, -3, 0, 3, 6, 9};
  static const double scales[8] = {1e12, 1e9, 1e6, 1e3, 1, 1e-3, 1e-6, 1e-9};
  // A value of 1.0E12 or more fits no exponent of the list: it takes the last
  // one, and its figures overflow their field into asterisks rather than
  // being multiplied by anything else.
  int k = 7;
  for (int i = 0; i < 8; ++i) {
    if (m * scales[i] < 1000) {
      k = i;
      break;
    }
  }
  c.scale = scales[k];
  const int e = exps[k];
  if (e == -12) {
    c.caption = Line{}.A("(*E").I(e, 3).A(")").s;
  } else if (e < 0) {
    c.caption = Line{}.A(" (*E").I(e, 2).A(")").s;
  } else if (e > 0) {
    c.caption = Line{}.A(" (*E").A(fio::i(e, 2, 2)).A(")").s;
  }
  return c;
}

std::vector<std::string> table_heading(int kind, const ColumnScale* cap) {
  switch (kind) {
    case 1:
      return {"", "  NODE CO-ORDINATES AND SUPPORTS ", "",
              "  NODE NO.     X-ORDINATE     Y-ORDINATE     Z-ORDINATE     SUPPORTS", ""};
    case 2:
      return {"", "  ELASTIC SUPPORTS", "",
              "  NODE NO.     KX          KY          KZ         KRX         KRY         KRZ",
              ""};
    case 3: {
      Line units;
      units.X(8).A("NODE NODE").X(7);
      for (int i = 0; i < 6; ++i) units.A(cap ? cap[i].caption : std::string(7, ' ')).X(1);
      units.X(1).A("MODULUS  RATIO").X(17).A(cap ? cap[6].caption : std::string(7, ' '));
      return {"", "  MEMBER DATA ( FOR PIPE SECTIONS AY=-DIA, AZ=-T )", "",
              "  MEMB START  END          AX      AY      AZ      IX      IY      IZ    "
              "ELASTIC POISSON   TEMP   BETA    SPAN",
              units.s, ""};
    }
    default:
      return {"", "  ELEMENT DATA", "",
              "  ELMT    TYPE    ELASTIC    POISSON  THICKNESS     TEMP    NODE NUMBERS FOR "
              "VERTICES",
              "                  MODULUS    RATIO", ""};
  }
}

std::string node_line(int node, const double* xyz, int dimension, bool fixed,
                      const bool restrained[6]) {
  static const char* const codes[6] = {"XS  ", "YS  ", "ZS  ", "RXS ", "RYS ", "RZS "};
  Line l;
  l.X(2).I(node, 6).X(2);
  for (int i = 0; i < dimension; ++i) l.F(xyz[i], 15, 4);
  bool any = false;
  for (int d = 0; d < 6; ++d) any = any || restrained[d];
  if (!fixed && !any) return l.s;
  l.X(dimension == 3 ? 6 : 21);
  if (fixed) return l.A("S   ").s;
  for (int d = 0; d < 6; ++d) l.A(restrained[d] ? codes[d] : "    ");
  return l.s;
}

std::string spring_line(int node, const double k[6]) {
  Line l;
  l.X(2).I(node, 6).X(2);
  for (int d = 0; d < 6; ++d) l.E(k[d], 12, 4);
  return l.s;
}

std::vector<std::string> member_lines(const MemberPageRow& m, const ColumnScale sc[7]) {
  static const char* const forms[3] = {"     ", "PRISM", "TAPER"};
  const double poisson = m.g != 0 ? 0.5 * m.e / m.g - 1 : 0.0;
  const long beta = std::lround(m.beta * 57.29577951);
  Line l;
  l.X(2).I(m.member, 4).X(2).I(m.start, 4).X(1).I(m.end, 4).X(1);
  l.A(forms[m.form >= 0 && m.form <= 2 ? m.form : 0]);
  for (int i = 0; i < 6; ++i) l.F(m.start_set[i] * sc[i].scale, 8, 3);
  l.E(m.e, 10, 3).X(1).F(poisson, 5, 3).E(m.temp, 10, 3).X(1).I(beta, 4);
  l.F(m.length * sc[6].scale, 8, 3);
  std::vector<std::string> out{l.s};
  if (m.form != 1) {
    Line e;
    e.X(25);
    for (int i = 0; i < 6; ++i) e.E(m.end_set[i] * sc[i].scale, 10, 3);
    out.push_back(e.s);
  }
  return out;
}

}  // namespace vk::engine
