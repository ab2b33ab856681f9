#!/usr/bin/env python3
"""Expected outputs of the built-in maths plug-ins for the logs the analysis
tests build, computed here from the algorithms as written down for the
corrected speed and distance, lap stretching, the drag launch correction and
split alignment, clutch slip and damper velocity. It shares no code with the
program. Writes BuiltinMathsReference.inc beside this script's folder.

Samples are stored in single precision as the program stores them; sums that
the program keeps in double precision are kept in double here."""

import math
import os
import struct

INVALID = None


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


def integrate(speed, period):
    """d[0] = 0; the running sum of speed * period, invalid where the speed is."""
    out = [0.0]
    total = 0.0
    for v in speed[1:]:
        if v is INVALID:
            out.append(INVALID)
            continue
        total += v * period
        out.append(f32(total))
    return out


def derivative_points(values, period, n=9):
    """Least-squares slope over centred windows of n samples; samples whose
    window leaves the data stay 0 (and invalid)."""
    lo = -(n // 2)
    ks = list(range(lo, lo + n))
    sk = sum(ks)
    skk = sum(k * k for k in ks)
    den = period * (sk * sk - n * skk)
    weights = [(sk - n * k) / den for k in ks]
    out = [0.0] * len(values)
    for i in range(-lo, len(values) - (lo + n - 1)):
        out[i] = f32(sum(w * values[i + k] for w, k in zip(weights, ks)))
    return out


# Circuit: two wheel speeds at 20 Hz and 10 Hz (m/s x 100) and long G (m/s/s x 100).

def circuit_speeds():
    fl, fr, g = [], [], []
    for k in range(200):
        if 60 <= k <= 78:
            fl.append(500)
        elif k % 2:
            fl.append(3500 + k % 3)
        else:
            fl.append(3000 + 13 * (k % 5))
        g.append(-900 if 60 <= k <= 90 else 0)
    for j in range(100):
        fr.append(400 if 30 <= j <= 39 else 3100 + 20 * (j % 4))
    return fl, fr, g


def corrected_speed(fl, fr, g, threshold=-1.0, correction=0.5):
    dt = 0.05
    v = []
    for k, s in enumerate(fl):
        first = f32(s / 100.0)
        if k % 2 == 0:
            v.append(max(first, f32(fr[k // 2] / 100.0)))
        else:
            v.append(first)   # the odd samples are built so that the first wheel is faster
    braking = False
    start = 0
    g_prev = 0.0
    for i in range(len(v)):
        gi = f32(g[i] / 100.0)
        if gi < threshold:
            if not braking:
                braking = True
                start = i
            if i > 0:
                c = f32(v[i - 1] + (gi + g_prev) * dt / 2.0)
                if c < 0:
                    c = 0.0
                if f32(c - v[i]) > correction:
                    v[i] = c
                else:
                    start = i
        elif braking:
            braking = False
            if i > start:
                slope = f32(f32(v[i] - v[i - 1]) / (i - start))
                for j in range(start, i):
                    v[j] = f32(v[j] + f32((j - start) * slope))
        g_prev = gi
    return v


# Circuit laps: one "Ground Speed" (m/s x 100) at 20 Hz; phases (end time s, speed).
LAP_PHASES = [(2.0, 2000), (61.8, 5000), (121.8, 5000), (181.8, 5333), (183.8, 0), (185.8, 1000)]
LAPS = [("Lap 1", 2.0, 61.8, True), ("Lap 2", 61.8, 121.8, False), ("Lap 3", 121.8, 181.8, True),
        ("Lap 4", 181.8, 183.8, True)]
TRACK_LENGTH = 3000.0


def lap_speeds():
    out = []
    n = int(round(LAP_PHASES[-1][0] * 20)) + 1
    for k in range(n):
        t = k * 0.05
        for end, speed in LAP_PHASES:
            if t <= end + 1e-9:
                out.append(speed)
                break
    return out


def value_at(v, t, rate=20.0):
    x = t * rate
    i = math.floor(x + 1e-9)
    frac = x - i
    if abs(frac) < 1e-9 or i + 1 >= len(v):
        return v[min(i, len(v) - 1)]
    return f32(v[i] + (v[i + 1] - v[i]) * frac)


def stretch(unstretched, limit, track_length=TRACK_LENGTH):
    v = list(unstretched)
    n = len(v)
    laps = []
    for name, ts, te, trusted in LAPS:
        d0 = value_at(v, ts)
        d1 = value_at(v, te)
        start = math.floor(ts * 20 + 1e-9)
        first = 1 if start < 0 else start + 1
        last = min(math.floor(te * 20 + 1e-9) + 1, n - 1)
        measured = f32(d1 - d0)
        if not trusted:
            status = 2
        elif measured <= 0 or track_length <= 0 or abs(track_length - measured) * 100.0 / measured > limit:
            status = 3
        else:
            factor = f32(track_length / measured)
            old = v[last]
            for i in range(first + 1, last + 1):
                v[i] = f32(d0 + f32(v[i] - d0) * factor)
            offset = f32(v[last] - old)
            for j in range(last + 1, n):
                v[j] = f32(v[j] + offset)
            status = 0
        laps.append((name, measured, status))
    return v, laps


# Drag: "Ground Speed" (m/s x 100) at 20 Hz, a run from 1.0 s with splits
# ending at 2.0 s (18.288 m) and 3.5 s (100.584 m).
RUN_START = 1.0
SPLITS = [(1.0, 2.0, 18.288), (2.0, 3.5, 100.584)]


def drag_wheel_speed():
    out = []
    for k in range(120):
        if k < 20:
            out.append(0)
        elif k <= 29:
            out.append(100)
        elif k <= 33:
            out.append(100 + 200 * (k - 29))
        else:
            out.append(900 + 60 * (k - 33))
    return out


def lift_corrected(speed_words, g_words=None, threshold=9.8, time_limit=1.5):
    dt = 0.05
    v = [f32(w / 100.0) for w in speed_words]
    a = derivative_points(v, dt)
    j = derivative_points(a, dt)
    n = len(v)
    sign = 1.0
    if g_words is not None:
        gs = [f32(w / 100.0) for w in g_words]
        frm = round(SPLITS[0][0] * 20)
        to = round(SPLITS[-1][1] * 20)
        sign = 1.0 if sum(gs[frm:to + 1]) >= 0 else -1.0
    i0 = round(RUN_START * 20)
    i1 = min(round((RUN_START + time_limit) * 20), n - 1)
    lifted = True
    s = i0
    g_prev = 0.0
    jerk_prev = 0.0
    for i in range(i0, i1 + 1):
        g = 2.0 if g_words is None else sign * gs[i]
        if a[i] < threshold:
            if not lifted:
                lifted = True
                s = i
        elif lifted and j[i] < 0 and j[i] > jerk_prev and i > s:
            lifted = False
            slope = f32(f32(v[i] - v[i - 1]) / (i - s))
            for k in range(s, i):
                v[k] = f32(v[k] + f32((k - s) * slope))
        if lifted and i > 0:
            v[i] = max(f32(v[i - 1] + (g + g_prev) * dt / 2.0), 0.0)
        g_prev = g
        jerk_prev = j[i]
    return v


def align(distance, aligned):
    v = list(distance)
    n = len(v)
    t0 = SPLITS[0][0]
    index = round(t0 * 20)
    base = value_at(v, t0)
    previous = 0.0
    records = []
    for _, te, nominal in SPLITS:
        nominal = f32(nominal)
        expected = f32(nominal - previous)
        end = round(te * 20)
        d_end = value_at(v, te)
        measured = f32(d_end - base)
        if aligned and measured > 0 and expected > 0:
            factor = f32(expected / measured)
            for k in range(index + 1, end + 1):
                v[k] = f32(base + f32(v[k] - base) * factor)
            shift = f32(expected + base - d_end)
            for k in range(end + 1, n):
                v[k] = f32(v[k] + shift)
            base = f32(base + expected)
        else:
            base = d_end
        records.append((previous, nominal, measured))
        index = end
        previous = nominal
    return v, records


# Clutch slip: engine and drive shaft speeds (rpm) and the gear (x 10) at 20 Hz.
GEAR_RATIOS = [2917, 2000, 1500]          # "Gear 1".."Gear 3", thousandths
GEAR_WORDS = [5, 15, 25, 24, 26, 0, 10, 20, 30, 35, 5, 15]
ENGINE_WORDS = [3000, 3200, 3400, 0, 3800, 4000, 4200, 4400, 4600, 4800, 5000, 5200]
SHAFT_WORDS = [1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900, 2000, 2100]


def clutch():
    ratios = [f32(r / 1000.0) for r in GEAR_RATIOS] + [0.0] * 7
    shaft_out, slip = [], []
    for gw, sw in zip(GEAR_WORDS, SHAFT_WORDS):
        gear = f32(gw / 10.0)
        n = round(gear - 1.0)      # Python rounds half-way values to even
        if 0 <= n <= 9 and ratios[n] > 0:
            shaft_out.append(f32(ratios[n] * f32(sw)))
        else:
            shaft_out.append(INVALID)
    for e, s in zip(ENGINE_WORDS, shaft_out):
        e = f32(e)
        if e <= 0 or s is INVALID:
            slip.append(INVALID)
        else:
            slip.append(f32(f32(f32(e - s) * 100.0) / e))
    return shaft_out, slip


def words(name, values):
    return 'const std::vector<int16_t> %s = {%s};\n' % (name, ', '.join(str(v) for v in values))


def floats(name, values):
    def one(v):
        return 'kInvalid' if v is INVALID else repr(float(v)) + 'f'
    return 'const std::vector<float> %s = {%s};\n' % (name, ', '.join(one(v) for v in values))


def main():
    out = ['// Generated by reference/builtin_maths_reference.py; do not edit.\n']
    fl, fr, g = circuit_speeds()
    out += [words('kCircuitFL', fl), words('kCircuitFR', fr), words('kCircuitLongG', g)]
    speed = corrected_speed(fl, fr, g)
    out.append(floats('kExpectedCorrSpeed', speed))
    out.append(floats('kExpectedCorrSpeedDistance', integrate(speed, 0.05)))

    ground = lap_speeds()
    out.append(words('kLapGroundSpeed', ground))
    unstretched = integrate([f32(w / 100.0) for w in ground], 0.05)
    out.append(floats('kExpectedLapUnstretched', unstretched))
    stretched, laps = stretch(unstretched, 5.0)
    out.append(floats('kExpectedLapStretched', stretched))
    out.append('const std::vector<ExpectedLap> kExpectedLaps = {%s};\n' % ', '.join(
        '{L"%s", %rf, %d}' % (name, measured, status) for name, measured, status in laps))
    _, tight = stretch(unstretched, 0.2)
    out.append('const std::vector<ExpectedLap> kExpectedLapsTight = {%s};\n' % ', '.join(
        '{L"%s", %rf, %d}' % (name, measured, status) for name, measured, status in tight))

    drag = drag_wheel_speed()
    out.append(words('kDragGroundSpeed', drag))
    lifted = lift_corrected(drag)
    out.append(floats('kExpectedDragSpeed', lifted))
    still = [100 if k >= 20 else 0 for k in range(len(drag))]
    out.append(words('kDragStillSpeed', still))
    out.append(floats('kExpectedDragStill', lift_corrected(still)))
    g_words = [500 if k >= 20 else 0 for k in range(len(drag))]
    out.append(words('kDragLongG', g_words))
    out.append(floats('kExpectedDragSpeedWithG', lift_corrected(drag, g_words)))
    distance = integrate(lifted, 0.05)
    out.append(floats('kExpectedDragDistance', distance))
    aligned, records = align(distance, True)
    out.append(floats('kExpectedDragAligned', aligned))
    out.append('const std::vector<ExpectedSplit> kExpectedSplits = {%s};\n' % ', '.join(
        '{%rf, %rf, %rf}' % r for r in records))

    out += [words('kClutchGear', GEAR_WORDS), words('kClutchEngine', ENGINE_WORDS),
            words('kClutchShaft', SHAFT_WORDS), words('kClutchRatios', GEAR_RATIOS)]
    shaft, slip = clutch()
    out += [floats('kExpectedInputShaft', shaft), floats('kExpectedClutchSlip', slip)]

    target = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'BuiltinMathsReference.inc')
    with open(target, 'w') as f:
        f.writelines(out)


if __name__ == '__main__':
    main()
