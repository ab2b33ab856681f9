#!/usr/bin/env python3
"""Expected rolling minimum of SummaryGenTests.cpp's 40 contiguous laps of 3
sections: section time i of the run (lap by lap, each lap's sections in
order) is 125 s plus a tenth-fraction of a microsecond, FRACTIONS[i*i % 5].
Windows of 3 consecutive times are each summed from their first time to
their last, in doubles; the first smallest wins. Mathematically equal sums
differ in their last bit, so that a sum followed from window to window
(adding the time that enters, taking off the one that leaves) would choose
another window. Prints the winning window's start as (row, lap)."""

BASE = 125e6
FRACTIONS = [0.1, 0.2, 0.3, 0.7, 0.4]
ROWS, LAPS = 3, 40

times = [BASE + FRACTIONS[i * i % 5] for i in range(ROWS * LAPS)]


def window(s):
    total = 0.0
    for i in range(s, s + ROWS):
        total += times[i]
    return total


best, start = float('inf'), None
for s in range(len(times) - ROWS + 1):
    if window(s) < best:
        best, start = window(s), s

followed, chosen = 0.0, None
low = float('inf')
for s in range(len(times) - ROWS + 1):
    followed = window(s) if s % ROWS == 0 else followed + (times[s + ROWS - 1] - times[s - 1])
    if followed < low:
        low, chosen = followed, s
assert chosen != start, 'the followed sums must choose differently'
print('row %d, lap %d (index %d)' % (start % ROWS, start // ROWS, start))
