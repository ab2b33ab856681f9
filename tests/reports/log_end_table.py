#!/usr/bin/env python3
"""Expected absolute maxima, standard deviations and maxima of
RangeFormulaTests.cpp over a log of 100 samples at 10 Hz whose last sample
(211.1 at 9.9 s) is its largest, for ranges that end inside the log, on its
end and past it. The scanned samples run from the start's index up to, not
including, the end's index, and an end past the log stops after the last
sample, as an end on the sample count does. The mean of the deviations is a
float running mean m = m*k/(k+1) + v/(k+1), each float operation rounded in
turn; the squares are summed in double (n - 1). Prints the rows of the
test's table: start and end in seconds, key, value, reported time (-1 for
none, and no row where the formula gives no value)."""
import math
import struct

RATE = 10.0
COUNT = 100


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


def rounded(x):
    # C's round: halves away from zero.
    return math.copysign(math.floor(abs(x) + 0.5), x)


def sample(i):
    # The test's expression: tenths of a wave on a slope, then the peak.
    return 211.1 if i == COUNT - 1 else rounded((60.0 * math.sin(0.21 * i) + 0.5 * i) * 10.0) / 10.0


values = [f32(sample(i)) for i in range(COUNT)]


def scanned(start, end):
    i0 = max(0, math.floor(start * RATE + 1e-9))
    i1 = math.floor(end * RATE + 1e-9)
    return i0, min(i1, COUNT)


def rows(start, end):
    i0, i1 = scanned(start, end)
    out = []
    run = list(range(i0, i1))
    if i0 == i1 and i0 < COUNT:
        run = [i0]
    if run:
        am = min(run, key=lambda i: (-abs(values[i]), i))
        out.append(('absmax', abs(values[am]), am / RATE))
    if i1 - i0 >= 2 and len(run) >= 2:
        mean = f32(0.0)
        for k, i in enumerate(run):
            kf, nf = f32(k), f32(k + 1)
            mean = f32(f32(f32(mean * kf) / nf) + f32(values[i] / nf))
        sd = math.sqrt(sum((values[i] - mean) ** 2 for i in run) / (len(run) - 1))
        out.append(('stddev', sd, -1))
    return out


for start, end in [(9.5, 10.7), (9.5, 10.0), (9.5, 9.9), (9.9, 12.0), (2.0, 30.0)]:
    for key, value, time in rows(start, end):
        print('    {%.1f, %.1f, "rngmaths.float.%s", %.6ff, %.1f},' % (start, end, key, value, time))
