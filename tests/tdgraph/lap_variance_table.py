#!/usr/bin/env python3
"""Expected lap variance of the cases in LapVarianceTests.cpp, worked out by
a plain linear scan (not the bisection the graph uses): for each Main sample,
the first place where the compared lap reaches the same distance from its
start; a standstill on that distance gives its last sample. Prints the rows
of the test's table."""
import struct

RATE = 10.0  # samples per second; sample i at i / RATE seconds


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


def reached(values, target):
    same = 0.0001
    for i, v in enumerate(values):
        if abs(v - target) < same:
            j = i
            while j + 1 < len(values) and abs(values[j + 1] - target) < same:
                j += 1
            return j / RATE
        if i + 1 < len(values) and v < target < values[i + 1]:
            w = values[i + 1]
            return (i + (target - v) / (w - v)) / RATE
    return None


NAN = float('nan')
main = [f32(float(i)) for i in range(12)]
main[5] = NAN  # an invalid Main sample
cases = {
    'identical': ([f32(float(i)) for i in range(12)], 0.0),
    'stop': ([f32(float(x)) for x in [0, 1, 2, 3, 3, 3, 3, 4, 5, 6, 7, 8]], 0.0),
    'slower': ([f32(0.0) if i < 2 else f32(0.8 * (i - 2)) for i in range(16)], 0.2),
}

for name, (compared, start) in cases.items():
    start_distance = compared[int(round(start * RATE))]
    for k, d in enumerate(main):
        if d != d:
            print(f'    {{"{name}", {k}, false, 0.0}},')
            continue
        t = reached(compared, f32(start_distance + (d - main[0])))
        if t is None:
            print(f'    {{"{name}", {k}, false, 0.0}},')
        else:
            print(f'    {{"{name}", {k}, true, {((t - start) - k / RATE):.6f}}},')
