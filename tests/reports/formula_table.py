#!/usr/bin/env python3
"""Expected range-formula results of RangeFormulaTests.cpp, worked out by
plain loops over the test's array (10 samples per second from time 0, one
invalid sample) for intervals that start and end on sample times:
average and extremes over the samples from the start's index to the end's
index inclusive (first of equal values), absolute maximum and standard
deviation (n - 1) over the start's index up to but not including the
end's, values at the ends and their change. Prints the rows of the test's
table: start and end in seconds, then key, value and reported time (-1 for
none)."""
import math
import struct

RATE = 10.0
NAN = float('nan')
SAMPLES = [2.0, 3.5, -4.0, 1.0, 4.0, NAN, 7.25, 7.25, -7.25, 0.5, 2.0, 6.0]


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


values = [f32(v) for v in SAMPLES]
valid = [v == v for v in values]


def rows(start, end):
    i0, i1 = round(start * RATE), round(end * RATE)
    inclusive = [i for i in range(i0, i1 + 1) if valid[i]]
    exclusive = [i for i in range(i0, i1) if valid[i]]
    out = []
    out.append(('avg', sum(values[i] for i in inclusive) / len(inclusive), -1))
    lo = min(inclusive, key=lambda i: (values[i], i))
    hi = min(inclusive, key=lambda i: (-values[i], i))
    out.append(('min', values[lo], lo / RATE))
    out.append(('max', values[hi], hi / RATE))
    am = min(exclusive, key=lambda i: (-abs(values[i]), i))
    out.append(('absmax', abs(values[am]), am / RATE))
    out.append(('start', values[i0], start))
    out.append(('end', values[i1], end))
    out.append(('diff', values[i1] - values[i0], -1))
    mean = sum(values[i] for i in exclusive) / len(exclusive)
    sd = math.sqrt(sum((values[i] - mean) ** 2 for i in exclusive) / (len(exclusive) - 1))
    out.append(('stddev', sd, -1))
    return out


for start, end in [(0.0, 0.4), (0.3, 1.0), (0.6, 1.1)]:
    for key, value, time in rows(start, end):
        print('    {%.1f, %.1f, "rngmaths.float.%s", %.6ff, %.1f},' % (start, end, key, value, time))
