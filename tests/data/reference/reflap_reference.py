#!/usr/bin/env python3
"""Expected reference-lap tables of the two laps the data tests export: logs
of a 4 km and a 12 km lap at a steady 40 m/s, logged at 10 Hz, whose
"Lap Distance" and "Corr Dist" both climb 4 m a sample (metres / 4 + 1
samples). The lap is the log's whole range, one sample period longer than
the samples run. Worked out here from the reference-lap algorithms as
written down (lap length, stretch, distance search, point table); it shares
no code with the program. Writes RefLapReference.inc beside this script's
folder.

Distances are single precision as the program stores them; times and the
stretch are double precision."""

import math
import os
import struct

RATE = 10.0
TOLERANCE = 0.0001
MAX_POINTS = 5000


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


def fit_step(metres):
    step = 1
    while math.ceil(metres / step) > MAX_POINTS:
        step += 1
    return step


def table(metres):
    n = metres // 4 + 1
    times = [i * 1e6 / RATE for i in range(n)]
    raw = [f32(4.0 * i) for i in range(n)]
    start, end = 0.0, n * 1e6 / RATE

    # Lap length: the logged "Lap Distance" from its first smallest sample
    # (0) to its first largest (the last), extrapolated to the lap's end.
    m = n - 1
    e = raw[m] + (raw[m] - raw[m - 1]) * (end - times[m]) / (times[m] - times[m - 1])
    lap = f32(e - 0.0)
    # The range's own length: its distance channel from start to end, the
    # end held at the last sample.
    rng = f32(raw[m] - raw[0])
    d0 = 0
    d1 = round(0.0 + lap)
    step = fit_step(d1 - d0)

    # The stretch spreads lap - range over the lap's time.
    amount = f32(lap - rng)
    values = [f32(raw[k] + f32(amount * (times[k] - start) / (end - start))) for k in range(n)]

    def find_time(d):
        d = f32(d)
        if d < values[0] or d > values[-1]:
            return None
        lo, hi = 0, n - 1
        # The last sample at or below the distance.
        while lo < hi:
            mid = (lo + hi + 1) // 2
            if values[mid] <= d:
                lo = mid
            else:
                hi = mid - 1
        k = lo
        if abs(values[k] - d) < TOLERANCE:
            while k + 1 < n and abs(values[k + 1] - d) < TOLERANCE:
                k += 1
            return times[k]
        if k + 1 < n and abs(values[k + 1] - d) < TOLERANCE:
            return times[k + 1]
        fraction = (d - values[k]) / (values[k + 1] - values[k])
        return times[k] + fraction * (times[k + 1] - times[k])

    points = [(0, 0)]
    last_time, last_distance = 0, 0
    d = d0 + step
    while d <= d1:
        t = find_time(d)
        if t is not None:
            c = (t - start) * 100 / 1e6
            if c > last_time:
                last_time = int(c)
                last_distance = (d - d0) * 10
                points.append((last_time, last_distance))
        d += step
    last_time = int((end - start) * 100 / 1e6)
    last_distance += step * 10
    if len(points) < MAX_POINTS:
        points.append((last_time, last_distance))
    else:
        points[-1] = (last_time, last_distance)
    return points


def main():
    rows = []
    for metres in (4000, 12000):
        points = table(metres)
        n = len(points)
        sampled = sorted(set(list(range(0, n, 500)) + [n - 2, n - 1]))
        picks = ', '.join('{%d, %d, %d}' % (i, points[i][0], points[i][1]) for i in sampled)
        rows.append('    {%d, %d, %dLL, %dLL, {%s}},' % (metres, n, sum(p[0] for p in points),
                                                          sum(p[1] for p in points), picks))
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, '..', 'RefLapReference.inc'), 'w') as out:
        out.write('// Written by reference/reflap_reference.py: for each lap, its length in\n')
        out.write('// metres, the point count, the sums of the times (hundredths) and\n')
        out.write('// distances (tenths of a metre), and some points (index, time, distance).\n')
        out.write('\n'.join(rows) + '\n')


if __name__ == '__main__':
    main()
