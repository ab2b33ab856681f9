#pragma once
// The ranges of a large log and their markers lie each on lines of their own
// all over its memory: read one after the other, each read waits for memory
// in turn, and a log too large for the cache pays that wait for every range.
// Reports walking them ask for their lines some ranges ahead of use instead,
// so that the reads overlap.
#include <cstddef>

class CRange;

// The range's own lines.
void FetchRange(const CRange* range);
// The lines of the range's markers and name: the range's own must be there
// already, as they are found through them.
void FetchMarkers(const CRange* range);

// At the i-th of count ranges walked in turn (rangeAt gives each), asks for
// the lines of the range that many ahead and for the markers of the one
// markersAhead ahead (whose own lines were asked for before). Ahead far
// enough for memory to answer, near enough for the cache to keep them.
template <class RangeAt>
void FetchAhead(size_t i, size_t count, RangeAt rangeAt, size_t rangesAhead = 16, size_t markersAhead = 8)
{
    if (i + rangesAhead < count) FetchRange(rangeAt(i + rangesAhead));
    if (i + markersAhead < count) FetchMarkers(rangeAt(i + markersAhead));
}
