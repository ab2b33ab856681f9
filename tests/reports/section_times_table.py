#!/usr/bin/env python3
"""Expected section-times report of SectionTimesTests.cpp's four laps (laps
1-3 in one outing, lap 4 in the next), worked out directly from the section
durations: row minima, the consistency bands, the best run of three
consecutive sections that stays inside one outing, column totals and the
fastest total. Prints the rows of the test's table: row name, then per
column (Lap 1..4, Eclectic, Rolling Minimum) the text and the marks."""

SECTIONS = ['S1', 'S2', 'S3']
OUTINGS = [[0, 1, 2], [3]]  # laps by outing
MS = [  # milliseconds, lap by lap
    [20000, 30500, 25000],
    [19500, 31000, 24000],
    [19800, 30200, 24600],
    [19000, 30000, 26000],
]
BANDS = [10, 20]  # per mille


def text(ms):
    return '%d:%02d.%03d' % (ms // 60000, ms // 1000 % 60, ms % 1000)


rows = len(SECTIONS)
marks = [[0] * len(MS) for _ in range(rows)]
for r in range(rows):
    times = [MS[c][r] for c in range(len(MS))]
    best = min(times)
    first = times.index(best)
    marks[r][first] |= 1
    for c, t in enumerate(times):
        if c == first:
            continue
        for band in BANDS:
            if best + best * band / 1000.0 >= t:
                marks[r][c] |= 2
                break

best_sum, best_cells = None, None
for laps in OUTINGS:
    cells = [(r, c) for c in laps for r in range(rows)]
    for s in range(len(cells) - rows + 1):
        window = cells[s:s + rows]
        total = sum(MS[c][r] for r, c in window)
        if best_sum is None or total < best_sum:
            best_sum, best_cells = total, window
for r, c in best_cells:
    marks[r][c] |= 8

eclectic = [min(MS[c][r] for c in range(len(MS))) for r in range(rows)]
rolling = [next(MS[c][r] for rr, c in best_cells if rr == r) for r in range(rows)]
for r in range(rows):
    cells = ', '.join('{L"%s", %d}' % (text(MS[c][r]), marks[r][c]) for c in range(len(MS)))
    print('    {L"%s", {%s, {L"%s", 1}, {L"%s", 8}}},' % (SECTIONS[r], cells, text(eclectic[r]), text(rolling[r])))
totals = [sum(lap) for lap in MS]
fastest = totals.index(min(totals))
cells = ', '.join('{L"%s", %d}' % (text(t), 16 | (32 if c == fastest else 0)) for c, t in enumerate(totals))
print('    {L"Totals", {%s, {L"%s", 16}, {L"%s", 16}}},' % (cells, text(sum(eclectic)), text(sum(rolling))))
