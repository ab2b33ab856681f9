#!/usr/bin/python3
"""Writes FilterReferenceTable.inc: expected outputs of the signal kernels,
computed with numpy/scipy by methods of their own (least-squares fits,
means, cumulative sums, scipy.signal.lfilter with matching start
conditions, scipy.signal.butter designs).

Run from this folder: python3 make_reference_table.py > FilterReferenceTable.inc
(Debian: python3-numpy, python3-scipy). The tests do not run it.
"""
import numpy as np
from scipy import signal

RATE = 20.0
PERIOD = 1.0 / RATE
COUNT = 48
GAPS = (7, 8, 25)


def make_input():
    t = np.arange(COUNT) / RATE
    x = np.sin(2 * np.pi * 1.3 * t) + 0.5 * np.cos(2 * np.pi * 4.1 * t) + 0.1 * np.arange(COUNT)
    return x.astype(np.float32)


def segments(valid):
    """Runs of consecutive valid samples, as (start, stop)."""
    runs, start = [], None
    for i, v in enumerate(list(valid) + [False]):
        if v and start is None:
            start = i
        elif not v and start is not None:
            runs.append((start, i))
            start = None
    return runs


def window(n):
    lo = -(n // 2)
    return lo, lo + n - 1


def derivative(x, valid, n):
    n = max(n, 2)
    lo, hi = window(n)
    out, ok = np.zeros(COUNT), np.zeros(COUNT, dtype=int)
    offsets = np.arange(lo, hi + 1)
    for i in range(COUNT):
        if i + lo < 0 or i + hi >= COUNT or not valid[i + lo:i + hi + 1].all():
            continue
        slope = np.polyfit(offsets, x[i + lo:i + hi + 1].astype(np.float64), 1)[0]
        out[i], ok[i] = slope / PERIOD, 1
    return out, ok


def smooth(x, valid, n):
    if n <= 1:
        return x.astype(np.float64) * valid, valid.astype(int)
    lo, hi = window(n)
    out, ok = np.zeros(COUNT), np.zeros(COUNT, dtype=int)
    for i in range(COUNT):
        if i + lo < 0 or i + hi >= COUNT or not valid[i + lo:i + hi + 1].all():
            continue
        out[i], ok[i] = np.mean(x[i + lo:i + hi + 1].astype(np.float64)), 1
    return out, ok


def integrate(x, valid):
    step = np.where(valid, x.astype(np.float64) * PERIOD, 0.0)
    step[0] = 0.0
    ok = valid.astype(int)
    ok[0] = 1
    return np.cumsum(step), ok


def seeded(b, a, x):
    """One pass that starts afresh: the first N outputs are the inputs."""
    memory = max(len(a), len(b)) - 1
    if len(x) <= memory:
        return x.copy()
    y = np.empty(len(x))
    y[:memory] = x[:memory]
    zi = signal.lfiltic(b, a, y[memory - 1::-1] if memory else [], x[memory - 1::-1] if memory else [])
    y[memory:], _ = signal.lfilter(b, a, x[memory:], zi=zi)
    return y


def per_segment(valid, x, run):
    out = np.zeros(COUNT)
    for start, stop in segments(valid):
        out[start:stop] = run(x[start:stop].astype(np.float64))
    return out, valid.astype(int)


def iir(b, a, x, valid, plan):
    """plan: list of 'f' (forward), 'fb' (forward then backward), 'b' (backward)."""
    def run(seg):
        for step in plan:
            if step in ("f", "fb"):
                seg = seeded(b, a, seg)
            if step in ("fb", "b"):
                seg = seeded(b, a, seg[::-1])[::-1]
        return seg
    return per_segment(valid, x, run)


RC_PLANS = {1: ["f"], 2: ["f", "f"], 3: ["f", "f", "f"], -1: ["b"], -2: ["fb"]}


def rc(kind, cutoff, order, x, valid):
    alpha = np.exp(-2 * np.pi * cutoff / RATE)
    if kind == "lp":
        b = [1 - alpha]
    else:
        b = [(1 + alpha) / 2, -(1 + alpha) / 2]
    return iir(b, [1, -alpha], x, valid, RC_PLANS[order])


def cheby(kind, cutoff, order, x, valid):
    poles = order if order > 0 else -order // 2
    b, a = signal.butter(poles, 2 * cutoff / RATE, btype="low" if kind == "lp" else "high")
    return iir(b, a, x, valid, ["f"] if order > 0 else ["fb"])


def fmt(values):
    return "{" + ", ".join("%.10g" % v for v in values) + "}"


def main():
    x = make_input()
    clean = np.ones(COUNT, dtype=bool)
    gaps = clean.copy()
    gaps[list(GAPS)] = False
    print("// Written by make_reference_table.py; do not edit.")
    print("constexpr double kReferenceRate = %.10g;" % RATE)
    print("const std::vector<float> kReferenceInput = %s;" % fmt(x))
    print("const std::vector<int> kReferenceGaps = {%s};" % ", ".join(str(g) for g in GAPS))
    print("const std::vector<KernelReferenceRow> kKernelReferenceRows = {")
    rows = []
    for with_gaps, valid in ((False, clean), (True, gaps)):
        for n in (2, 3, 4, 5, 101):
            rows.append(("derivative", with_gaps, n, 0.0, derivative(x, valid, n)))
        for n in (1, 3, 4, 7):
            rows.append(("smooth", with_gaps, n, 0.0, smooth(x, valid, n)))
        rows.append(("integrate", with_gaps, 0, 0.0, integrate(x, valid)))
        for kind in ("lp", "hp"):
            for order in (1, 2, 3, -1, -2):
                rows.append(("rc_" + kind, with_gaps, order, 2.5, rc(kind, 2.5, order, x, valid)))
            for order in (2, 4, 6, -4, -8, -12):
                rows.append(("cheby_" + kind, with_gaps, order, 3.0, cheby(kind, 3.0, order, x, valid)))
    for name, with_gaps, order, cutoff, (values, ok) in rows:
        print('    {"%s", %s, %d, %.10g, %s, %s},' % (name, "true" if with_gaps else "false", order, cutoff,
                                                      fmt(values), "{" + ", ".join(str(int(v)) for v in ok) + "}"))
    print("};")
    print("const std::vector<ButterworthReferenceRow> kButterworthReferenceRows = {")
    for kind in (0, 1):
        for poles in (2, 4, 6):
            for fc in (0.02, 0.1, 0.3):
                b, a = signal.butter(poles, 2 * fc, btype="low" if kind == 0 else "high")
                print("    {%d, %d, %.10g, %s, %s}," % (kind, poles, fc, fmt(b), fmt([0.0] + list(-a[1:]))))
    print("};")


if __name__ == "__main__":
    main()
