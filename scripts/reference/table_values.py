#!/usr/bin/python3
"""Prints rows for the bilinear lookup test of tests/mathlang/tables: 3D
tables over X 0..10 and Y 0..1 whose interpolation at (x, y) comes out
differently when q is rounded to a 32-bit float as p is. Computed with
numpy independently of the C++ lookup: p and the result are stored as
32-bit floats, q is kept in double. Run it by hand; its rows are checked in."""
import numpy as np

F32 = np.float32


def lookup(values, x, y, round_q):
    v00, v10, v01, v11 = (np.float64(F32(v)) for v in values)
    x, y = np.float64(F32(x)), np.float64(F32(y))
    fy = (y - 0.0) / (1.0 - 0.0)
    p = np.float64(F32(v00 + (v01 - v00) * fy))
    q = v10 + (v11 - v10) * fy
    if round_q:
        q = np.float64(F32(q))
    return F32(p + (q - p) * ((x - 0.0) / (10.0 - 0.0)))


random = np.random.default_rng(60)
rows = []
while len(rows) < 4:
    values = [float(F32(v)) for v in random.uniform(-1000, 1000, 4)]
    x, y = float(F32(random.uniform(0, 10))), float(F32(random.uniform(0, 1)))
    right = lookup(values, x, y, False)
    if right != lookup(values, x, y, True):
        rows.append((values, x, y, float(right)))
for values, x, y, expected in rows:
    print('        {{%s}, %sf, %sf, %sf},' % (', '.join('%sf' % repr(v) for v in values), repr(x), repr(y),
                                           np.format_float_positional(F32(expected), unique=True, trim='-')))
