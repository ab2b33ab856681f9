#!/usr/bin/env python3
"""Expected trend lines of the point sets in RegressionTests.cpp, fitted by
numpy's least squares (numpy.polyfit) in double precision from the single-
precision point values the plot collects. r2 is 1 - SSE / (Syy - Sy^2 / n).
Writes RegressionTable.h: the point sets and one row per (set, order) with
the coefficients from x^0 up."""
import math
import struct

import numpy


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


def noisy(count, start, step, curve, wobble):
    xs = [f32(start + i * step) for i in range(count)]
    ys = [f32(curve(x) + wobble * math.sin(7.3 * i + 0.4)) for i, x in enumerate(xs)]
    return xs, ys


SETS = [
    ('line', [1, 2, 3], [3, 5, 7]),
    ('cubic', *noisy(12, -2.0, 0.75, lambda x: 0.3 * x ** 3 - x + 2, 0.4)),
    ('speed', *noisy(40, 52.5, 4.9, lambda x: 0.00004 * x * x + 0.002 * x - 0.8, 0.05)),
    ('wave', *noisy(25, -3.0, 0.25, lambda x: math.sin(x) * 3, 0.1)),
]
# Exactly order + 1 points: the fit passes through all of them.
for order in range(2, 7):
    xs = [f32(-1.5 + 0.9 * i) for i in range(order + 1)]
    ys = [f32(1 + 0.5 * i * i - (i % 3)) for i in range(order + 1)]
    SETS.append(('exact%d' % order, xs, ys))


def fit(xs, ys, order):
    x = numpy.array(xs, dtype=numpy.float64)
    y = numpy.array(ys, dtype=numpy.float64)
    coefficients = numpy.polyfit(x, y, order)[::-1]  # from x^0 up
    fitted = numpy.polyval(coefficients[::-1], x)
    sse = float(numpy.sum((y - fitted) ** 2))
    syy = float(numpy.sum(y * y))
    sy = float(numpy.sum(y))
    r2 = 1 - sse / (syy - sy * sy / len(xs))
    return list(coefficients), r2


def literal(value):
    text = '%.9g' % value
    if '.' not in text and 'e' not in text:
        text += '.0'
    return text + 'f'


def main():
    out = ['// Written by regression_table.py: the point sets and their numpy fits.',
           '#pragma once', '#include <vector>', '',
           'struct RegressionSet {', '    const char* name;', '    std::vector<float> x, y;', '};', '',
           'struct RegressionRow {', '    const char* set;', '    int order;',
           '    std::vector<double> coefficients;   // from x^0 up', '    double r2;', '};', '',
           'inline const std::vector<RegressionSet>& RegressionSets()', '{',
           '    static const auto* sets = new std::vector<RegressionSet>{']
    for name, xs, ys in SETS:
        out.append('        {"%s", {%s}, {%s}},' % (name, ', '.join(map(literal, xs)),
                                                    ', '.join(map(literal, ys))))
    out += ['    };', '    return *sets;', '}', '',
            'inline const std::vector<RegressionRow>& RegressionRows()', '{',
            '    static const auto* rows = new std::vector<RegressionRow>{']
    for name, xs, ys in SETS:
        orders = [int(name[5:])] if name.startswith('exact') else [o for o in range(1, 7) if o < len(xs)]
        for order in orders:
            coefficients, r2 = fit(xs, ys, order)
            out.append('        {"%s", %d, {%s}, %.17g},' % (name, order, ', '.join('%.17g' % c for c in coefficients), r2))
    out += ['    };', '    return *rows;', '}']
    print('\n'.join(out))


main()
