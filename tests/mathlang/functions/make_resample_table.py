#!/usr/bin/python3
"""Writes ResampleReferenceTable.inc: a 10 Hz input, Real and Integer, with
two invalid samples, brought onto 25 Hz by the four resampling rules, with
numpy's own index rounding (rint ties to even, floor, ceil) and numpy.interp.

Run from this folder: python3 make_resample_table.py > ResampleReferenceTable.inc
(Debian: python3-numpy). The tests do not run it.
"""
import numpy as np

IN_RATE = 10.0
OUT_RATE = 25.0
COUNT = 12
INVALID = (4, 9)
OUT_COUNT = int(np.rint(OUT_RATE * COUNT / IN_RATE))


def inputs():
    i = np.arange(COUNT)
    real = (np.sin(0.9 * i) * 7.0 + 0.3 * i).astype(np.float32)
    integer = np.array([3, -8, 15, 2, 40, 7, -21, 0, 9, 12, 5, 31], dtype=np.int64)
    valid = np.ones(COUNT, dtype=bool)
    valid[list(INVALID)] = False
    return real, integer, valid


def positions():
    return np.arange(OUT_COUNT) / OUT_RATE * IN_RATE


def step(values, valid, pick):
    out, ok = np.zeros(OUT_COUNT), np.zeros(OUT_COUNT, dtype=int)
    for i, p in enumerate(positions()):
        j = int(pick(p))
        if 0 <= j < COUNT and valid[j]:
            out[i], ok[i] = values[j], 1
    return out, ok


def linear(values, valid, integer):
    out, ok = np.zeros(OUT_COUNT), np.zeros(OUT_COUNT, dtype=int)
    xs = np.arange(COUNT)
    for i, p in enumerate(positions()):
        k = int(np.floor(p))
        if k >= COUNT:
            break
        if k == COUNT - 1:
            out[i], ok[i] = values[k], int(valid[k])
            continue
        if not (valid[k] and valid[k + 1]):
            continue
        v = np.interp(p, xs[k:k + 2], values[k:k + 2].astype(np.float64))
        out[i], ok[i] = (np.rint(v) if integer else v), 1
    return out, ok


def row(name, integer, result):
    out, ok = result
    values = ", ".join("%.10g" % v for v in out)
    flags = ", ".join(str(f) for f in ok)
    return '    {"%s", %s, {%s}, {%s}},' % (name, "true" if integer else "false", values, flags)


def main():
    real, integer, valid = inputs()
    print("// Written by make_resample_table.py; do not edit.")
    print("constexpr double kResampleInRate = %g;" % IN_RATE)
    print("constexpr double kResampleOutRate = %g;" % OUT_RATE)
    print("const std::vector<double> kResampleReal = {%s};" % ", ".join("%.10g" % v for v in real))
    print("const std::vector<double> kResampleInteger = {%s};" % ", ".join(str(v) for v in integer))
    print("const std::vector<int> kResampleValid = {%s};" % ", ".join(str(int(v)) for v in valid))
    print("const std::vector<ResampleReferenceRow> kResampleRows = {")
    for values, is_int in ((real, False), (integer, True)):
        print(row("closest_value", is_int, step(values, valid, np.rint)))
        print(row("previous_value", is_int, step(values, valid, np.floor)))
        print(row("next_value", is_int, step(values, valid, np.ceil)))
        print(row("linear_interpolate", is_int, linear(values, valid, is_int)))
    print("};")


main()
