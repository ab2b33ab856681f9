// The time/distance graph's layout (bands, panes, axes, the pending-update
// bits applied in order) and its two drawing layers.
#include "tdgraph/control/XYControl.h"

#include <algorithm>

#include "data/markers/Marker.h"
#include "tdgraph/axes/HorizontalAxis.h"
#include "tdgraph/control/XYCursor.h"
#include "tdgraph/items/XYMarker.h"
#include "tdgraph/panes/BitChannelGraph.h"
#include "tdgraph/panes/GraphContainer.h"
#include "tdgraph/panes/MarkerContainers.h"
#include "tdgraph/panes/PaneLayout.h"
#include "tdgraph/panes/VarianceSplitter.h"
#include "tdgraph/panes/XYGraph.h"
#include "ui/window/BackBuffer.h"

using namespace tdgraph;

namespace {
constexpr int kBandGap = 3;
constexpr int kScrollStripHeight = 15;
constexpr int kMarkerStripHeight = 13;
constexpr int kBandStripHeight = 13;

// A strip of that height from y down when shown (then y moves past it and
// the gap), else no place at all.
void PlaceStrip(CXYGraphContainer& strip, const RECT& plot, int height, int& y)
{
    if (!strip.IsShown()) {
        strip.SetRect(RECT{0, 0, 0, 0});
        return;
    }
    strip.SetRect(RECT{plot.left, y, plot.right, y + height});
    y += height + kBandGap;
}
} // namespace

void CXYControl::CalcCaptionLayout()
{
    CGraphControl::CalcCaptionLayout();
    if (!GetWindow()) return;
    const RECT plot = GetDataRect();
    const int axisHeight = m_axis->GetLabelHeight();
    const int axisCount = 1 + m_navigator.GetOffsetBandCount();
    const int paneBottom = std::max(plot.top, static_cast<LONG>(plot.bottom - axisCount * axisHeight));
    const int left = plot.left + (m_settings.GetShowYAxis() ? kPlotLeftMargin : 0);
    const int right = plot.right - (m_settings.GetShowYAxisScrollBar() ? kPlotRightMargin : 0);
    int y = plot.top;
    if (m_axisSizer->GetVisible()) {
        m_axisSizer->SetRect(RECT{left - 1, y, right + 1, y + kScrollStripHeight});
        y += kScrollStripHeight + kBandGap;
    } else {
        // A hidden strip keeps no place of its own.
        m_axisSizer->SetRect(RECT{0, 0, 0, 0});
    }
    PlaceStrip(*m_strips.GetMarkerContainer(), plot, kMarkerStripHeight, y);
    PlaceStrip(*m_strips.GetBandContainer(), plot, kBandStripHeight, y);
    CXYBitChannelGraphContainer& status = *m_strips.GetStatusContainer();
    const bool statusShown = m_strips.GetShowBitChannels();
    status.SetShown(statusShown);
    PlaceStrip(status, plot, statusShown ? status.GetTotalHeight() : 0, y);
    status.AddGraphFlags(kPaneRectsStale);
    // The variance strip takes its share of the room left for the panes.
    CXYVarianceSplitter& splitter = *m_strips.GetVarianceSplitter();
    CXYGraphContainer& variance = *m_strips.GetVarianceContainer();
    const bool varianceShown = m_strips.GetVarianceMode() != 0;
    splitter.SetRect(RECT{plot.left, y, plot.right, std::max(y, paneBottom)});
    splitter.SetEnabled(varianceShown);
    variance.SetShown(varianceShown);
    PlaceStrip(variance, plot, varianceShown ? splitter.GetY() - y : 0, y);
    variance.AddGraphFlags(kPaneRectsStale);
    m_main->SetRect(RECT{plot.left, y, plot.right, std::max(y, paneBottom)});
    m_axis->SetRect(RECT{left, paneBottom, right, paneBottom + axisHeight});
    m_navigator.LayOutOffsetBands(paneBottom + axisHeight, left, right, axisHeight);
    m_main->AddGraphFlags(kPaneRectsStale);
    AddUpdateFlags(kUpdateStatic | kUpdateSplitters | kUpdateMarkerPixels);
}

void CXYControl::UpdateLayout()
{
    if (m_terminated) return;
    UpdateActionStates();
    // Lay the bands out again whenever the window's size is not the one
    // they were laid out for.
    if (HWND window = GetWindow()) {
        RECT client{};
        ::GetClientRect(window, &client);
        if (client.right != m_layoutSize.cx || client.bottom != m_layoutSize.cy) {
            m_layoutSize = SIZE{client.right, client.bottom};
            AddUpdateFlags(kUpdateWidth);

        }
    }
    DWORD items = 0;
    // The status rows follow the Main data, and the strip their number.
    if (m_strips.GetShowBitChannels()) {
        if (GetUpdateFlags() & kUpdateMainData) m_strips.GetStatusContainer()->PopulateBitChannelGraphs();
        if (GetUpdateFlags() & (kUpdateMainData | kUpdateReferenceData)) AddUpdateFlags(kUpdateStrips);
    }
    // The base clears the active bit: the graph became or stopped being the
    // worksheet's active component.
    if (GetUpdateFlags() & kUpdateActive) {
        m_navigator.ReDecideOffsetAxis();
        AddUpdateFlags(kUpdateStatic);
    }
    // The base sets the focus bit on focus changes and clears it.
    if (GetUpdateFlags() & kUpdateFocus) {
        if (HasFocus()) TellDatumPorts();
        AddUpdateFlags(kUpdateStatic);
    }
    // Bits 0x1 and 0x2 (axes shown, strips changed) are the base's width and
    // height bits too: the base lays the bands out again and clears them.
    if (GetUpdateFlags() & (kUpdateAxesShown | kUpdateStrips)) {
        items |= kPaneRectsStale | kPanePositionChanged;
        AddUpdateFlags(kUpdateStatic);
    }
    CGraphControl::UpdateLayout();
    DWORD flags = GetUpdateFlags();
    if (flags & kUpdateTool) {
        NotifyObservers(kUpdateTool);
        ClearUpdateFlags(kUpdateTool);
    }
    if (flags & (kUpdateMainData | kUpdateReferenceData)) {
        if (flags & kUpdateMainData) {
            CRangeList* ranges = GetMainRanges();
            if (!ranges || ranges->empty()) {
                m_root.RemoveChild(m_cursor.get());
                m_root.RemoveChild(m_datum.get());
            } else {
                m_root.AddChild(m_cursor.get());
                if (m_showDatum) m_root.AddChild(m_datum.get());
            }
            // The new axis shows the view range from the start of the Main
            // range it is built for.
            StandOnMain();
            m_axis->AddFlags(kAxisRebuild);
            AddUpdateFlags(kUpdateView | kUpdateAttachCursors);
        }
        items |= flags & (kUpdateMainData | kUpdateReferenceData);
        ClearUpdateFlags(kUpdateMainData | kUpdateReferenceData);
    }
    flags = GetUpdateFlags();
    if (flags & kUpdatePaneList) AddUpdateFlags(kUpdateArrangement);
    if (GetUpdateFlags() & kUpdateArrangement) AddUpdateFlags(kUpdateSplitters);
    if (GetUpdateFlags() & kUpdateSplitters) {
        RemoveAllSplitters();
        if (CXYLayout* layout = m_main->GetLayout(); layout && layout->UsesSplitters()) layout->UpdateSplitters(m_main.get());
        items |= kPanePositionChanged;
        AddUpdateFlags(kUpdateStatic);
    }
    ClearUpdateFlags(kUpdatePaneList | kUpdateArrangement | kUpdateSplitters);
    if (GetUpdateFlags() & kUpdateVariance) {
        m_strips.RebuildVariancePane();
        ClearUpdateFlags(kUpdateVariance);
    }
    if (items) {
        m_main->AddGraphFlags(items);
        m_strips.GetBandContainer()->AddGraphFlags(items);
        m_strips.GetStatusContainer()->AddGraphFlags(items);
        m_strips.GetVarianceContainer()->AddGraphFlags(items);
    }
    m_axis->Update();
    flags = GetUpdateFlags();
    if (flags & kUpdateAttachCursors) {
        StandOnMain();
        AddUpdateFlags(kUpdateMarkerPixels);
    }
    if (GetUpdateFlags() & (kUpdateMarkerPixels | kUpdateView)) {
        m_cursor->MarkPixelStale();
        m_datum->MarkPixelStale();
        m_strips.GetMarkerContainer()->AddGraphFlags(kMarkerPixelStale);
    }
    if (flags & kUpdateResetSpacing) m_main->SetEqualExtents();
    ClearUpdateFlags(kUpdateAttachCursors | kUpdateMarkerPixels | kUpdateView | kUpdateResetSpacing);
    m_strips.GetStatusContainer()->UpdateGraphs();
    m_strips.GetVarianceContainer()->UpdateGraphs();
    m_main->UpdateGraphs();
    m_strips.GetBandContainer()->UpdateGraphs();
}

// ---- drawing ----

void CXYControl::DrawStaticLayer(HDC dc, bool print)
{
    CGraphControl::DrawFrame(dc);
    DrawBackgrounds(dc, print);
    m_axis->Draw(0, dc, print);
    for (CXYRangeAxis* offset : {m_navigator.GetMainOffsetAxis(), m_navigator.GetOverlayOffsetAxis()}) {
        if (offset) offset->Draw(0, dc, print);
    }
    m_axisSizer->Draw(0, dc, print);
    for (auto& splitter : m_splitters) splitter->Draw(0, dc, print);
    DrawStripGraphs(dc, print);
    m_main->DrawGraphs(0, dc, print);
}

void CXYControl::DrawStripGraphs(HDC dc, bool print)
{
    if (m_strips.GetShowBitChannels()) m_strips.GetStatusContainer()->DrawGraphs(0, dc, print);
    if (m_strips.GetVarianceMode()) m_strips.GetVarianceContainer()->DrawGraphs(0, dc, print);
}

// The marker strip last: its markers draw their lines over the others.
void CXYControl::DrawBackgrounds(HDC dc, bool print)
{
    if (m_strips.GetShowBitChannels()) m_strips.GetStatusContainer()->DrawBackground(dc, print);
    if (m_strips.GetVarianceMode()) m_strips.GetVarianceContainer()->DrawBackground(dc, print);
    m_strips.GetBandContainer()->DrawBackground(dc, print);
    m_main->DrawBackground(dc, print);
    m_strips.GetMarkerContainer()->DrawBackground(dc, print);
}

void CXYControl::DrawDynamicLayer(HDC dc, bool print)
{
    m_root.DrawItems(1, dc, print);
    if (!print) m_band.Draw(dc);
}

void CXYControl::DrawFrame(HDC dc)
{
    HWND window = GetWindow();
    if (!window) return;
    RECT client{};
    ::GetClientRect(window, &client);
    const int cx = client.right, cy = client.bottom;
    if (cx <= 0 || cy <= 0) return;
    m_staticBuffer->Resize(dc, cx, cy);
    if (m_staticSize.cx != cx || m_staticSize.cy != cy) {
        m_staticSize = SIZE{cx, cy};
        AddUpdateFlags(kUpdateStatic);
    }
    if (GetUpdateFlags() & kUpdateStatic) {
        ClearUpdateFlags(kUpdateStatic);
        DrawStaticLayer(m_staticBuffer->GetDC(), false);
        ++m_staticRedraws;
    }
    // The paint buffer only grows: paints of a shrinking window reuse it.
    int bufferCx = 0, bufferCy = 0;
    m_paintBuffer->GetSize(&bufferCx, &bufferCy);
    if (cx > bufferCx || cy > bufferCy) m_paintBuffer->Resize(dc, std::max(cx, bufferCx), std::max(cy, bufferCy));
    ::BitBlt(m_paintBuffer->GetDC(), 0, 0, cx, cy, m_staticBuffer->GetDC(), 0, 0, SRCCOPY);
    DrawDynamicLayer(m_paintBuffer->GetDC(), false);
    ::BitBlt(dc, 0, 0, cx, cy, m_paintBuffer->GetDC(), 0, 0, SRCCOPY);
}

void CXYControl::PrintFrame(HDC dc)
{
    CGraphControl::PrintFrame(dc);
    DrawBackgrounds(dc, true);
    m_axis->Draw(0, dc, true);
    DrawStripGraphs(dc, true);
    m_main->DrawGraphs(0, dc, true);
    DrawDynamicLayer(dc, true);
}
