/*
 * Works out the time window a trace covers and the colour it is drawn in. Colours come from the
 * range key or the channel's scheme entry where there is one, and otherwise from the control's
 * data foreground, so a caller of the two trace colour functions always gets a colour.
 */
#include "histogram/PlotTraceHelpers.h"

#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/markers/Range.h"
#include "display/colors/ChannelColor.h"
#include "display/colors/ColorScheme.h"
#include "display/rangekey/RangeKey.h"
#include "tdgraph/control/GraphControl.h"

namespace plot {

// With link-zoom the zoom window is moved by the distance between the two ranges' starts. With
// main starting at 100, zoom 110 to 120 and the range starting at 300, the offset is 200 and the
// window 310 to 320. Without a zoom or main range the whole range is used, and without a range
// both ends are 0.
void TraceWindow(CGraphControl* control, CRange* range, bool linkZoom, double* start, double* end)
{
    *start = *end = 0;
    CRange* zoom = control ? control->GetZoomRange() : nullptr;
    CRange* main = control ? control->GetMainRange() : nullptr;
    if (linkZoom && range && zoom && main) {
        const double offset = range->GetStartTime() - main->GetStartTime();
        *start = zoom->GetStartTime() + offset;
        *end = zoom->GetEndTime() + offset;
    } else if (range) {
        *start = range->GetStartTime();
        *end = range->GetEndTime();
    }
}

// On false the caller's colour is left untouched.
bool RangeKeyColor(CGraphControl* control, RangePort port, CRange* range, int output, COLORREF* color)
{
    CDataPortRef* reference = port == RangePort::Main        ? control->GetMainPortRef()
                              : port == RangePort::Reference ? control->GetReferencePortRef()
                                                             : control->GetOverlayPortRef();
    CRangeKeyItem* item = range ? control->GetRangeKeyItem(reference, range) : nullptr;
    if (!item) return false;
    *color = item->GetColor(output);
    return true;
}

COLORREF KindColor(const CCustomControl* control, int kind, int output)
{
    CColorSchemeEntryRef* ref = control->GetColorRef(kind);
    return ref ? ref->GetColor(output) : RGB(0, 0, 0);
}

COLORREF MainTraceColor(CGraphControl* control, CChannel* channel, int output)
{
    COLORREF color = 0;
    // The two sources exclude each other: in single-colour mode a range without a key item goes
    // straight to the foreground colour, and the channel's own colour is not tried.
    if (control->GetSingleColorForMain()) {
        if (RangeKeyColor(control, RangePort::Main, control->GetCurrentMainRange(), output, &color)) return color;
    } else if (CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr) {
        if (GetChannelSchemeColor(control->GetSession(), descriptor->GetDisplayColorIndex(), output, &color)) return color;
    }
    return KindColor(control, kCptDataForeground, output);
}

COLORREF OverlayTraceColor(CGraphControl* control, RangePort port, CRange* range, int output)
{
    COLORREF color = 0;
    return RangeKeyColor(control, port, range, output, &color) ? color : KindColor(control, kCptDataForeground, output);
}

} // namespace plot
