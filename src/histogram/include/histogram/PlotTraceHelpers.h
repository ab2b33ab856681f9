#pragma once
// What the FFT and histogram traces share: the time window a trace covers
// (its range, or the zoomed part of it), and the colours of traces and
// plots from the component's schemes and the range keys.
#include <windows.h>

class CChannel;
class CCustomControl;
class CGraphControl;
class CRange;

namespace plot {

enum class RangePort { Main, Reference, Overlay };

// With link-zoom, a zoom and a main range: the zoom's span moved by the
// range's offset from the main range; else the range's own span; 0 to 0
// without a range.
void TraceWindow(CGraphControl* control, CRange* range, bool linkZoom, double* start, double* end);

// The colour of a range's entry in a range-key port; false without one.
bool RangeKeyColor(CGraphControl* control, RangePort port, CRange* range, int output, COLORREF* color);

// A component colour kind for the screen (0) or print (1); black without it.
COLORREF KindColor(const CCustomControl* control, int kind, int output);

// A main trace's colour: the Main range's key colour when the container
// gives main traces one colour, else the channel's display colour, else the
// component's data foreground.
COLORREF MainTraceColor(CGraphControl* control, CChannel* channel, int output);

// An overlay's colour: its range's key colour in the port, else the data
// foreground.
COLORREF OverlayTraceColor(CGraphControl* control, RangePort port, CRange* range, int output);

} // namespace plot
