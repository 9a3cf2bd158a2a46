#include "engine/solver/isoparametric_elements.hpp"

#include <cstddef>

namespace vk::engine {

namespace {

constexpr double kXi[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
constexpr double kEta[8] = {-1, -1, -1, 0, 1, 1, 1, 0};

std::size_t at(int r, int c, int ld) { return static_cast<std::size_t>(r + ld * c); }

struct Point {
  double n[8], dx[8], dy[8];
  double det = 0;
};

// Shape functions at (s, e) and their Cartesian derivatives.
Point point(double s, double e, const double* x, const double* y) {
  Point p;
  double ds[8], de[8];
  for (int i = 0; i < 8; ++i) {
    const double si = kXi[i], ei = kEta[i];
    if (si != 0 && ei != 0) {
      p.n[i] = 0.25 * (1 + s * si) * (1 + e * ei) * (s * si + e * ei - 1);
      ds[i] = 0.25 * si * (1 + e * ei) * (2 * s * si + e * ei);
      de[i] = 0.25 * ei * (1 + s * si) * (s * si + 2 * e * ei);
    } else if (si == 0) {
      p.n[i] = 0.5 * (1 - s * s) * (1 + e * ei);
      ds[i] = -s * (1 + e * ei);
      de[i] = 0.5 * (1 - s * s) * ei;
    } else {
      p.n[i] = 0.5 * (1 + s * si) * (1 - e * e);
      ds[i] = 0.5 * si * (1 - e * e);
      de[i] = -e * (1 + s * si);
    }
  }
  double j11 = 0, j12 = 0, j21 = 0, j22 = 0;
  for (int i = 0; i < 8; ++i) {
    j11 += ds[i] * x[i], j12 += ds[i] * y[i];
    j21 += de[i] * x[i], j22 += de[i] * y[i];
  }
  p.det = j11 * j22 - j12 * j21;
  if (p.det <= 0) return p;
  for (int i = 0; i < 8; ++i) {
    p.dx[i] = (j22 * ds[i] - j12 * de[i]) / p.det;
    p.dy[i] = (-j21 * ds[i] + j11 * de[i]) / p.det;
  }
  return p;
}

void strain_matrix(const Point& p, double* b) {
  for (int i = 0; i < 8; ++i) {
    b[at(0, 2 * i, 3)] = p.dx[i];
    b[at(1, 2 * i, 3)] = 0;
    b[at(2, 2 * i, 3)] = p.dy[i];
    b[at(0, 2 * i + 1, 3)] = 0;
    b[at(1, 2 * i + 1, 3)] = p.dy[i];
    b[at(2, 2 * i + 1, 3)] = p.dx[i];
  }
}

}  // namespace

IsoQuad k2isqn(const double* x, const double* y, const std::array<double, 9>& d, double t) {
  IsoQuad q;
  constexpr double g = 0.774596669241483, wo = 5.0 / 9.0, wc = 8.0 / 9.0;
  const double gp[3] = {-g, 0, g}, gw[3] = {wo, wc, wo};
  double xx[64] = {}, yy[64] = {}, xy[64] = {};
  bool first = true;
  for (int a = 0; a < 3; ++a)
    for (int c = 0; c < 3; ++c) {
      const Point p = point(gp[a], gp[c], x, y);
      if (first || p.det < q.min_det) q.min_det = p.det;
      first = false;
      if (p.det <= 0) {
        q.ok = false;
        return q;
      }
      if (a == 1 && c == 1) strain_matrix(p, q.b.data());
      const double f = p.det * gw[a] * gw[c] * t;
      q.volume += f;
      for (int i = 0; i < 8; ++i) {
        q.weights[static_cast<std::size_t>(i)] += f * p.n[i];
        for (int j = 0; j < 8; ++j) {
          xx[i + 8 * j] += f * p.dx[i] * p.dx[j];
          yy[i + 8 * j] += f * p.dy[i] * p.dy[j];
          xy[i + 8 * j] += f * p.dx[i] * p.dy[j];
        }
      }
    }
  const double d11 = d[0], d22 = d[4], d12 = d[3], d33 = d[8];
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) {
      q.k[at(2 * i, 2 * j, 16)] = d11 * xx[i + 8 * j] + d33 * yy[i + 8 * j];
      q.k[at(2 * i, 2 * j + 1, 16)] = d12 * xy[i + 8 * j] + d33 * xy[j + 8 * i];
      q.k[at(2 * i + 1, 2 * j, 16)] = d12 * xy[j + 8 * i] + d33 * xy[i + 8 * j];
      q.k[at(2 * i + 1, 2 * j + 1, 16)] = d22 * yy[i + 8 * j] + d33 * xx[i + 8 * j];
    }
  for (int c = 0; c < 16; ++c)
    for (int r = 0; r < 3; ++r) {
      double v = 0;
      for (int m = 0; m < 3; ++m) v += d[at(r, m, 3)] * q.b[at(m, c, 3)];
      q.db[at(r, c, 3)] = v;
    }
  // B at each node.
  for (int i = 0; i < 8; ++i) {
    const Point p = point(kXi[i], kEta[i], x, y);
    if (p.det <= 0) {
      q.ok = false;
      q.min_det = p.det;
      return q;
    }
    strain_matrix(p, q.node_b[static_cast<std::size_t>(i)].data());
  }
  return q;
}

}  // namespace vk::engine
