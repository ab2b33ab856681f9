/*
 * Keeps a channel's trace for the main range together with one overlay trace for each other range
 * being compared, and fills the trace's row in the key. Changes arrive as notifications that
 * mostly set flags; Update then acts on them, releasing the channel, rebuilding overlays and
 * asking the pane to rescale. Draw paints the overlays under the main trace in pass 0 and
 * refreshes the key in pass 1. An overlay takes its channel name and time alignment from the main
 * trace, which owns it and must outlive it.
 */
#include <algorithm>

#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/markers/Range.h"
#include "core/notifier/ObserverEvents.h"
#include "display/colors/ColorScheme.h"
#include "display/rangekey/RangeKey.h"
#include "tdgraph/axes/RangeAxis.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/control/XYCursor.h"
#include "tdgraph/panes/XYGraph.h"
#include "tdgraph/traces/XYTrace.h"

using namespace tdgraph;

CXYMainTrace::~CXYMainTrace()
{
    // The overlays point back to this trace, so they go while it is still whole.
    m_overlays.clear();
}

void CXYMainTrace::OnNotify(ISubject* subject, DWORD events)
{
    CXYTrace::OnNotify(subject, events);
    if (!m_channel || subject != m_channel || !(events & kEventDisplayChanged)) return;
    // The descriptor changed, its unit perhaps: the scale and the key's
    // statistics are worked out again in what it says now.
    m_statsCurrent = false;
    AddFlags(kTraceActiveChanged);
    m_pane->AddFlags(kPaneRescale | kPaneActiveTraceChanged);
    if (CXYControl* control = m_pane->GetControl()) {
        control->SetPendingBits(kUpdateStatic);
        control->Invalidate();
    }
}

CRange* CXYMainTrace::GetOwnRange()
{
    return m_pane->GetControl()->GetCurrentMainRange();
}

COLORREF CXYMainTrace::GetColor(bool print)
{
    CXYControl* control = m_pane->GetControl();
    if (CChannelDescriptor* descriptor = GetDescriptor()) return control->GetChannelColor(descriptor->GetDisplayColorIndex(), print);
    return control->GetKindColor(kCptDataForeground, print);
}

// A compared range is drawn in its own range-key entry's colour, the one
// its badge in the key and its values elsewhere show.
COLORREF CXYMainTrace::GetOverlayColor(CXYOverlayTrace* overlay, bool print)
{
    CXYControl* control = m_pane->GetControl();
    CRangeKeyItem* item = overlay ? control->GetComparedRangeKeyItem(overlay->GetComparedRange()) : nullptr;
    return item ? item->GetColor(print ? 1 : 0) : control->GetKindColor(kCptDataForeground, print);
}

// Replaces the whole set, leaving it empty when overlays are switched off. The main range is left
// out because this trace already draws it.
void CXYMainTrace::RebuildOverlays()
{
    m_overlays.clear();
    CXYControl* control = m_pane->GetControl();
    if (!control->ShowsOverlays()) return;
    CRangeList ranges;
    control->GetOverlayAndReferenceRanges(ranges);
    CRange* main = GetOwnRange();
    for (CRange* range : ranges) {
        if (range && range != main) m_overlays.push_back(CreateOverlay(range));
    }
}

std::unique_ptr<CXYOverlayTrace> CXYMainTrace::CreateOverlay(CRange* range)
{
    return std::make_unique<CXYOverlayTrace>(this, range);
}

// Widens the trace's own range by those of its overlays when that option is on and the scale is
// not manual. A trace of 0 to 50 with an overlay of -5 to 40 gives -5 to 50.
bool CXYMainTrace::CalcValueRange(double& min, double& max, int& flags)
{
    bool found = CXYTrace::CalcValueRange(min, max, flags);
    if (m_pane->GetControl()->GetAutoScaleOptions().first && m_pane->GetScaleMode() != kScaleManual) {
        for (auto& overlay : m_overlays) {
            double lo = 0.0, hi = 0.0;
            int overlayFlags = 0;
            if (!overlay->CalcDataRange(lo, hi, overlayFlags)) continue;
            // Until something is found, min and max hold no usable range, so the first overlay's
            // values replace them instead of being merged.
            min = found ? std::min(min, lo) : lo;
            max = found ? std::max(max, hi) : hi;
            flags |= kRangeMinFromData | kRangeMaxFromData;
            found = true;
        }
    }
    return found;
}

// The flags are read once at the start, so those added on the way do not alter the choices made
// here. The channel is released before the overlays are rebuilt, and the handled flags are cleared
// before the base class runs.
void CXYMainTrace::Update()
{
    const DWORD flags = GetFlags();
    if (flags & kTraceChannelChanged) {
        ReleaseChannel();
        UpdateTitle();
    }
    // A mere change of the trace list builds overlays only if there are none yet; the other two
    // flags force a rebuild.
    if (flags & (kTraceChannelChanged | kTraceOverlaysChanged) || (flags & kTraceListChanged && m_overlays.empty()))
        RebuildOverlays();
    if (flags & (kTraceChannelChanged | kTraceDataChanged | kTraceOverlaysChanged)) {
        if (m_pane->GetScaleMode() != kScaleManual) m_pane->AddFlags(kPaneRescale);
        AddFlags(kTraceActiveChanged);
    }
    RemoveFlags(kTraceChannelChanged | kTraceOverlaysChanged | kTraceDataChanged);
    CXYTrace::Update();
}

// Overlays are not copied, as they depend on the ranges of the control that the copy belongs to;
// RebuildOverlays makes them there.
std::unique_ptr<CXYTrace> CXYMainTrace::Clone(CXYGraph* pane)
{
    auto copy = std::make_unique<CXYMainTrace>(pane);
    copy->SetChannelName(GetChannelName());
    copy->m_visible = IsVisible();
    copy->m_title = GetTitle();
    return copy;
}

bool CXYMainTrace::EditChannel(HWND owner)
{
    CChannel* channel = GetChannel();
    if (!channel || !channel->EditDescriptor(owner)) return false;
    UpdateTitle();
    return true;
}

void CXYMainTrace::Draw(int pass, HDC dc, bool print)
{
    if (pass == 1) {
        UpdateKeyValues();
        return;
    }
    if (m_pane->GetControl()->ShowsOverlays()) {
        // Drawn from last to first, so the first overlay, the one whose values the key shows, lies
        // on top of the others. The main trace follows and covers them all.
        for (auto it = m_overlays.rbegin(); it != m_overlays.rend(); ++it) (*it)->Draw(pass, dc, print);
    }
    CXYTrace::Draw(pass, dc, print);
}

// Each value is either set or marked as not available, so a marker without a sample leaves no old
// number in the row.
void CXYMainTrace::UpdateKeyValues()
{
    CXYKeyRow* row = GetKeyRow();
    if (!row) return;
    CXYControl* control = m_pane->GetControl();
    const int decimals = GetDisplayDPS();
    double value = 0.0;
    if (GetValueAtMarker(control->GetCursor()->GetMarker(), value))
        row->a.SetValue(decimals, value);
    else
        row->a.SetNotAvailable();
    if (control->GetShowDatum() && GetValueAtMarker(control->GetDatum()->GetMarker(), value))
        row->atDatum.SetValue(decimals, value);
    else
        row->atDatum.SetNotAvailable();
    UpdateKeyStatistics();
    row->a.swatch = control->GetRangeKeyItem(control->GetMainPortRef(), GetOwnRange());
    // The first overlay (the reference range) is the compared one.
    row->hasCompared = false;
    // Cleared before the early return, so that switching overlays off also removes the compared
    // value and swatch.
    row->b.SetNotAvailable();
    row->b.swatch = nullptr;
    if (!control->ShowsOverlays() || m_overlays.empty()) return;
    row->hasCompared = true;
    CRange* compared = m_overlays.front()->GetOwnRange();
    row->b.swatch = control->GetComparedRangeKeyItem(compared);
    if (m_overlays.front()->GetValueAtMarker(control->GetCursor()->GetMarker(), value)) row->b.SetValue(decimals, value);
}

// The statistics cover the visible time only and are kept until the view's extent changes or
// OnNotify clears m_statsCurrent.
void CXYMainTrace::UpdateKeyStatistics()
{
    CXYKeyRow* row = GetKeyRow();
    CXYRangeAxis* axis = GetTimeAxis();
    if (!row || !m_pane->GetControl()->GetSettings().GetShowKeyStats()) return;
    IFloatDataArray* data = GetFloatData();
    double from = 0.0, to = 0.0;
    if (!data || !axis || !axis->GetViewTimeExtent(from, to, false)) {
        row->ClearStats();
        // Cleared so that the same extent is worked out afresh once there is data again.
        m_statsCurrent = false;
        return;
    }
    if (m_statsCurrent && from == m_statsFrom && to == m_statsTo) return;
    m_statsCurrent = true;
    m_statsFrom = from;
    m_statsTo = to;
    FloatArrayStatistics stats;
    // The statistics are in the channel's stored values, so minimum, maximum and mean are
    // converted for display, while the two times are passed on unchanged.
    if (data->GetStatistics(from, to, &stats))
        row->SetStats(GetDisplayDPS(), ToDisplay(stats.minimum), stats.minimumTime, ToDisplay(stats.maximum),
                      stats.maximumTime, ToDisplay(stats.mean));
    else
        row->ClearStats();
}

// ---- overlays ----

CXYOverlayTrace::CXYOverlayTrace(CXYMainTrace* main, CRange* range)
    : CXYTrace(main->GetPane()), m_main(main), m_range(range)
{
    SetChannelName(main->GetChannelName());
    // OnNotify tests for this same bit, 4, so the two must be changed together.
    if (m_range) m_range->Subscribe(this, 4);
}

CXYOverlayTrace::~CXYOverlayTrace()
{
    // Null once OnNotify has let go of the range, so a range that was dropped is not touched here.
    if (m_range) m_range->Unsubscribe(this, 0);
}

void CXYOverlayTrace::OnNotify(ISubject* subject, DWORD events)
{
    // The range is let go, and the main trace is only flagged: its next Update rebuilds the
    // overlays and so destroys this one, which must not happen inside its own callback.
    if (subject == m_range && (events & 4)) {
        ReleaseChannel();
        m_range = nullptr;
        m_main->AddFlags(kTraceOverlaysChanged);
        return;
    }
    CXYTrace::OnNotify(subject, events);
}

// The range's start already holds its offset: a sample lies as far into
// the main range as it lies into its own, as the key reads it.
double CXYOverlayTrace::GetTimeShift()
{
    // Returns 0 if either range is missing. With starts at 90 for the main range and 30 for this
    // one the shift is 60, to be added to this range's times.
    CRange* main = m_main->GetOwnRange();
    if (!main || !m_range) return 0.0;
    return main->GetStartTime() - m_range->GetStartTime();
}
