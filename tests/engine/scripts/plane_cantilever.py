#!/usr/bin/env python3
"""Displacements of the plane-stress cantilever of tests/engine/plane_elements_test.cpp,
computed apart from the engine: bilinear rectangles integrated by 2 x 2 Gauss points,
assembled and solved by Gaussian elimination.  Prints node, u, v."""
import math

E, NU, T = 2000.0, 0.2, 0.2
XY = {1: (0, 0), 2: (2, 0), 3: (4, 0), 4: (0, 1), 5: (2, 1), 6: (4, 1)}
ELEMENTS = [(1, 2, 5, 4), (2, 3, 6, 5)]
FIXED = {1, 4}
LOADS = {(3, 1): -10.0, (6, 1): -10.0}

c = E / (1 - NU**2)
D = [[c, c * NU, 0], [c * NU, c, 0], [0, 0, c * (1 - NU) / 2]]
N = 2 * len(XY)
K = [[0.0] * N for _ in range(N)]
g = 1 / math.sqrt(3)
for el in ELEMENTS:
    xy = [XY[n] for n in el]
    dofs = [2 * (n - 1) + k for n in el for k in (0, 1)]
    for xi in (-g, g):
        for eta in (-g, g):
            dxi = [-(1 - eta) / 4, (1 - eta) / 4, (1 + eta) / 4, -(1 + eta) / 4]
            deta = [-(1 - xi) / 4, -(1 + xi) / 4, (1 + xi) / 4, (1 - xi) / 4]
            j = [[sum(dxi[i] * xy[i][0] for i in range(4)), sum(dxi[i] * xy[i][1] for i in range(4))],
                 [sum(deta[i] * xy[i][0] for i in range(4)), sum(deta[i] * xy[i][1] for i in range(4))]]
            det = j[0][0] * j[1][1] - j[0][1] * j[1][0]
            dx = [(j[1][1] * dxi[i] - j[0][1] * deta[i]) / det for i in range(4)]
            dy = [(-j[1][0] * dxi[i] + j[0][0] * deta[i]) / det for i in range(4)]
            b = [[0.0] * 8 for _ in range(3)]
            for i in range(4):
                b[0][2 * i], b[1][2 * i + 1], b[2][2 * i], b[2][2 * i + 1] = dx[i], dy[i], dy[i], dx[i]
            for p in range(8):
                for q in range(8):
                    s = sum(b[r][p] * D[r][s2] * b[s2][q] for r in range(3) for s2 in range(3))
                    K[dofs[p]][dofs[q]] += T * s * det
free = [2 * (n - 1) + k for n in XY if n not in FIXED for k in (0, 1)]
f = [0.0] * N
for (n, k), v in LOADS.items():
    f[2 * (n - 1) + k] = v
a = [[K[i][j] for j in free] + [f[i]] for i in free]
m = len(free)
for i in range(m):
    for r in range(i + 1, m):
        q = a[r][i] / a[i][i]
        for col in range(i, m + 1):
            a[r][col] -= q * a[i][col]
x = [0.0] * m
for i in reversed(range(m)):
    x[i] = (a[i][m] - sum(a[i][col] * x[col] for col in range(i + 1, m))) / a[i][i]
u = [0.0] * N
for i, dof in enumerate(free):
    u[dof] = x[i]
for n in XY:
    print(n, f"{u[2 * n - 2]:.6f}", f"{u[2 * n - 1]:.6f}")
