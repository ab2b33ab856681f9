#include "tdgraph/control/XYControl.h"

#include <algorithm>

#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/DataTypes.h"
#include "data/IDataType.h"
#include "data/markers/Marker.h"
#include "display/colors/ColorScheme.h"
#include "display/controls/ControlFactory.h"
#include "tdgraph/axes/HorizontalAxis.h"
#include "tdgraph/control/GraphFonts.h"
#include "tdgraph/control/XYCursor.h"
#include "tdgraph/panes/GraphContainer.h"
#include "tdgraph/panes/PaneLayout.h"
#include "tdgraph/panes/XYGraph.h"
#include "tdgraph/traces/XYTrace.h"
#include "ui/window/BackBuffer.h"

using namespace tdgraph;

namespace {
constexpr int kOwnColorKinds[] = {kCursorMain,           kRangeMark, kCursorDatum, kCursorZoom, kCptDataHeadingBackground,
                                  kCptDataHeadingForeground, kAnnotationMark};
constexpr int kBandGap = 3;
constexpr int kScrollStripHeight = 15;
} // namespace

namespace tdgraph {

void RegisterTimeDistanceGraph()
{
    RegisterControlType(ControlFactoryGroup::Worksheet, kTimeDistanceTypeName, [](IControlContainer* container) -> IControl* {
        auto* control = new CXYControl();
        control->AddRef();
        control->SetWorksheet(container);
        return control;
    });
}

void UnregisterTimeDistanceGraph()
{
    UnregisterControlType(ControlFactoryGroup::Worksheet, kTimeDistanceTypeName);
}

} // namespace tdgraph

namespace {
// Whether an item is a group's child at any depth.
bool IsWithin(const CXYItem* outer, const CXYItem* item)
{
    const auto* group = dynamic_cast<const CXYItemGroup*>(outer);
    if (!group) return false;
    for (const CXYItem* child : group->GetChildren()) {
        if (child == item || IsWithin(child, item)) return true;
    }
    return false;
}
} // namespace

void CXYControl::CRootGroup::RemoveChild(CXYItem* item)
{
    CXYItemGroup::RemoveChild(item);
    CXYControl* control = GetControl();
    if (control->m_captured == item) control->m_captured = nullptr;
    // The hovered item may lie deep inside (a pane's strip or axis); the
    // removed item may be deleted next.
    if (control->m_hover == item || IsWithin(item, control->m_hover)) control->m_hover = nullptr;
}

void CXYControl::CRootGroup::SortChildren()
{
    CXYControl* control = GetControl();
    if (control->m_hover) {
        control->m_hover->ContainsPoint(POINT{-1, -1});
        control->m_hover = nullptr;
    }
    CXYItemGroup::SortChildren();
}

CXYControl::CXYControl() : CGraphControl(false)
{
    m_main = std::make_unique<CXYGraphContainer>(this, -1);
    m_tiled = std::make_unique<CXYTiledLayout>(this);
    m_overlapped = std::make_unique<CXYOverlappedLayout>(this);
    m_cursorRef = new CDataPortRef(tstring(), "Cursor", kMarkerPort);
    m_datumRef = new CDataPortRef(tstring(), "Datum", kMarkerPort);
    m_staticBuffer = new CBackBuffer();
    AddBackBuffer(m_staticBuffer);
    m_paintBuffer = std::make_unique<CBackBuffer>();
    for (int kind : kOwnColorKinds) m_colorRefs.push_back(std::make_unique<CColorSchemeEntryRef>(kind));
    SetGraphFlag(kLinkZoom | kLinkCursor | kLinkDatum, true);
    m_main->SetLayout(m_tiled.get());
    AddDataPortRef(m_cursorRef);
    AddDataPortRef(m_datumRef);
    m_cursor = std::make_unique<CXYCursor>(this, kCursorMain, "Cursor", kLinkCursor);
    m_datum = std::make_unique<CXYCursor>(this, kCursorDatum, "Datum", kLinkDatum);
    m_datum->SetLayer(kLayerDatum);
    m_datum->GetPort()->SetEnabled(false);
    m_viewStart = std::make_unique<CMarker>(nullptr, 0.0, 0.0f);
    m_viewEnd = std::make_unique<CMarker>(nullptr, 0.0, 0.0f);
    m_viewStart->SetTime(0.0);
    m_viewEnd->SetTime(0.0);
    m_viewRange = std::make_unique<CRange>(m_viewStart.get(), m_viewEnd.get(), tstring());
    m_zoomPort = std::make_unique<CRangeDataPort>("Zoom");
    AsDataPortSource()->AddPort(m_zoomPort.get());
    m_zoomPort->SetValue(nullptr, m_viewRange.get());
    m_mainChain = std::make_unique<CRLDataPortChain>("Main", GetMainPortRef());
    m_referenceChain = std::make_unique<CRLDataPortChain>("Reference", GetReferencePortRef());
    m_overlayChain = std::make_unique<CRLDataPortChain>("Overlay", GetOverlayPortRef());
    AsDataPortSource()->AddPort(m_mainChain.get());
    AsDataPortSource()->AddPort(m_referenceChain.get());
    AsDataPortSource()->AddPort(m_overlayChain.get());
    m_axis = std::make_unique<CXYHorizontalAxis>(this);
    m_root.AddChild(m_axis.get());
    m_axisSizer = std::make_unique<CXYHorizontalAxisSizer>(this);
    m_axisSizer->SetVisible(false);
    m_root.AddChild(m_axisSizer.get());
}

CXYControl::~CXYControl()
{
    if (!m_terminated) Terminate();
    AsDataPortSource()->RemovePort(m_zoomPort.get());
    AsDataPortSource()->RemovePort(m_mainChain.get());
    AsDataPortSource()->RemovePort(m_referenceChain.get());
    AsDataPortSource()->RemovePort(m_overlayChain.get());
    if (m_notifier) ReleaseNotifier(m_notifier);
}

INotifier* CXYControl::GetNotifier()
{
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

void CXYControl::NotifyObservers(DWORD events)
{
    if (m_notifier) m_notifier->Notify(this, events);
}

void CXYControl::Initialise()
{
    CGraphControl::Initialise();
    AddUpdateFlags(kUpdateTool | kUpdatePaneList | kUpdateArrangement | kUpdateMainData | kUpdateStatic);
}

bool CXYControl::ApplyModeSettings(IChunkReader* mode)
{
    const bool result = CGraphControl::ApplyModeSettings(mode);
    bool yAxis = true, xScrollBar = false, yScrollBar = true, keyStats = false;
    mode->ReadBool("ShowYAxis", yAxis);
    mode->ReadBool("ShowXAxisScrollBar", xScrollBar);
    mode->ReadBool("ShowYAxisScrollBar", yScrollBar);
    mode->ReadBool("ShowKeyStats", keyStats);
    SetShowYAxis(yAxis);
    SetShowXAxisScrollBar(xScrollBar);
    SetShowYAxisScrollBar(yScrollBar);
    SetShowKeyStats(keyStats);
    return result;
}

void CXYControl::Terminate()
{
    if (m_terminated) return;
    m_terminated = true;
    NotifyObservers(4);
    m_main->Clear();
    RemoveAllSplitters();
    DropOffsetAxes();
    m_cursor->SetLinkedPort(nullptr);
    m_datum->SetLinkedPort(nullptr);
    // The chained ports follow references that the base is about to delete.
    AsDataPortSource()->RemovePort(m_mainChain.get());
    AsDataPortSource()->RemovePort(m_referenceChain.get());
    AsDataPortSource()->RemovePort(m_overlayChain.get());
    m_mainChain.reset();
    m_referenceChain.reset();
    m_overlayChain.reset();
    m_cursorRef = m_datumRef = nullptr;
    CGraphControl::Terminate();
}

void CXYControl::SetContainer(IControlContainer* container)
{
    CGraphControl::SetContainer(container);
    if (container && !GetWorksheet()) SetWorksheet(container);
    BindColorRefs();
}

void CXYControl::BindColorRefs()
{
    IControlSession* session = GetSession();
    CComponentColorScheme* scheme = session ? session->GetComponentColorScheme() : nullptr;
    if (!scheme) return;
    CCustomControl::OnColorSchemesChanged(scheme);
    for (auto& ref : m_colorRefs) ref->Bind(scheme);
}

void CXYControl::OnColorSchemesChanged(CComponentColorScheme* scheme)
{
    AddUpdateFlags(kUpdateStatic);
    CGraphControl::OnColorSchemesChanged(scheme);
    for (auto& ref : m_colorRefs) ref->Bind(scheme);
}

COLORREF CXYControl::GetKindColor(int kind, bool print) const
{
    for (const auto& ref : m_colorRefs) {
        if (ref->GetIndex() == kind) return ref->GetColor(print ? 1 : 0);
    }
    CColorSchemeEntryRef* ref = GetColorRef(kind);
    return ref ? ref->GetColor(print ? 1 : 0) : RGB(0, 0, 0);
}

COLORREF CXYControl::GetChannelColor(int index, bool print) const
{
    IControlSession* session = const_cast<CXYControl*>(this)->GetSession();
    CColorScheme* channels = session ? session->GetIndexedColorScheme(0) : nullptr;
    if (CColorSchemeEntry* entry = channels ? channels->GetEntry(index) : nullptr)
        return print ? entry->GetPrintColor() : entry->GetScreenColor();
    return GetKindColor(kCptDataForeground, print);
}

std::pair<BYTE, BYTE> CXYControl::GetAutoScaleOptions()
{
    IControlSession* session = GetSession();
    return session ? session->GetAutoScaleFlags() : std::pair<BYTE, BYTE>{0, 0};
}

bool CXYControl::ConnectDataPorts()
{
    CGraphControl::ConnectDataPorts();
    if (m_terminated) return true;
    auto markerPort = [](CDataPortRef* ref) -> CMarkerDataPort* {
        CDataPort* port = ref ? ref->GetPort() : nullptr;
        return port && port->GetPortType() == kMarkerPort ? static_cast<CMarkerDataPort*>(port) : nullptr;
    };
    m_cursor->SetLinkedPort(markerPort(m_cursorRef));
    m_datum->SetLinkedPort(markerPort(m_datumRef));
    AddUpdateFlags(kUpdateMainData | kUpdateReferenceData | kUpdateStatic);
    Invalidate();
    return true;
}

bool CXYControl::DisconnectDataPorts()
{
    m_cursor->SetLinkedPort(nullptr);
    m_datum->SetLinkedPort(nullptr);
    CGraphControl::DisconnectDataPorts();
    ReparentViewRange();
    return true;
}

void CXYControl::ReparentViewRange()
{
    CRange* main = GetCurrentMainRange();
    for (CMarker* marker : {m_viewStart.get(), m_viewEnd.get()}) {
        double time = 0.0;
        const bool known = marker->GetAbsoluteTime(time);
        marker->SetParent(main ? main->GetStartMarker() : nullptr);
        if (known) marker->SetAbsoluteTime(time);
    }
}

void CXYControl::OnMainChanged()
{
    for (CXYCursor* cursor : {m_cursor.get(), m_datum.get()}) cursor->MarkPixelStale();
    RenewOffsetAxes();
    ReparentViewRange();
    AddUpdateFlags(kUpdateStatic | kUpdateMainData);
}

void CXYControl::OnDataPortChanged(void* sender, CDataPort* port, int flags)
{
    CGraphControl::OnDataPortChanged(sender, port, flags);
    if (m_terminated || !port) return;
    if (flags & kPortDestroyed) {
        if (m_cursor->GetLinkedPort() == port) {
            m_cursor->SetLinkedPort(nullptr);
            if (m_cursorRef) m_cursorRef->Disconnect(this);
        }
        if (m_datum->GetLinkedPort() == port) {
            m_datum->SetLinkedPort(nullptr);
            if (m_datumRef) m_datumRef->Disconnect(this);
        }
        return;
    }
    if (!(flags & kPortValueChanged)) return;
    CDataPortRef* main = GetMainPortRef();
    CDataPortRef* reference = GetReferencePortRef();
    CDataPortRef* overlay = GetOverlayPortRef();
    if (main && port == main->GetPort()) OnMainChanged();
    if (reference && port == reference->GetPort()) RenewOffsetAxes();
    if ((reference && port == reference->GetPort()) || (overlay && port == overlay->GetPort()))
        AddUpdateFlags(kUpdateStatic | kUpdateReferenceData);
    const bool fromUs = sender == AsDataPortSource();
    if (!fromUs) {
        CMarker* marker = nullptr;
        if (GetLinkCursor() && m_cursorRef && port == m_cursorRef->GetPort() &&
            static_cast<CMarkerDataPort*>(port)->GetValue(&marker) && marker) {
            m_cursor->GetSnapper()->SetFromMarker(marker);
            RedrawFrame();
        }
        marker = nullptr;
        if (GetLinkDatum() && m_datumRef && port == m_datumRef->GetPort() &&
            static_cast<CMarkerDataPort*>(port)->GetValue(&marker) && marker) {
            m_datum->GetSnapper()->SetFromMarker(marker);
            if (m_showDatum) RedrawFrame();
        }
        CDataPortRef* zoom = GetZoomPortRef();
        if (zoom && port == zoom->GetPort() && (GetLinkZoom() || IsZoomDelegated())) {
            if (CXYRangeAxis* axis = GetRangeAxis()) {
                CRange* range = nullptr;
                if (static_cast<CRangeDataPort*>(port)->GetValue(&range) && range) {
                    axis->MarkZoomPending();
                    axis->ShowRange(range);
                    axis->ApplyPendingZoom();
                    AddUpdateFlags(kUpdateStatic | kUpdateView | kUpdateMarkerPixels);
                    if (IsZoomDelegated()) RedrawFrame();
                }
            }
        }
    }
    Invalidate();
}

void CXYControl::OnTimeDistanceChanged()
{
    IControlContainer* container = GetContainer();
    const int mode = container && container->GetTimeDistanceMode() != 0 ? 1 : 0;
    if (m_axis->GetMode() == mode) return;
    m_axis->SetMode(mode);
    AddUpdateFlags(kUpdateStatic | kUpdateAttachCursors);
    Invalidate();
}

void CXYControl::OnOverlaysChanged()
{
    CGraphControl::OnOverlaysChanged();
    AddUpdateFlags(kUpdateStatic | kUpdateStrips | kUpdateReferenceData);
    // The compared lap's offset axis comes and goes with the overlays even
    // while the offset axes stay shown.
    RenewOffsetAxes();
    Invalidate();
}

void CXYControl::OnAutoScaleOptionsChanged()
{
    m_main->AddGraphFlags(kPaneRescale);
    AddUpdateFlags(kUpdateStatic);
    Invalidate();
}

void CXYControl::OnVisibilityChanged(bool shown)
{
    AddUpdateFlags(kUpdateStatic);
    CGraphControl::OnVisibilityChanged(shown);
}

void CXYControl::OnContainerNotify()
{
    CGraphControl::OnContainerNotify();
    m_axis->AddFlags(kAxisKeepView);
    Invalidate();
}

// ---- panes ----

CXYGraph* CXYControl::GetActiveGraph() const
{
    return m_main->GetActiveGraph();
}

CXYTrace* CXYControl::GetActiveTrace() const
{
    CXYGraph* pane = GetActiveGraph();
    return pane ? pane->GetActiveTrace() : nullptr;
}

CXYGraph* CXYControl::AddGraph()
{
    auto* pane = new CXYGraph(this);
    pane->SetName(m_main->MakeUniqueGraphName());
    if (!m_main->AddGraph(pane, true, false)) {
        delete pane;
        return GetActiveGraph();
    }
    m_main->SetActiveGraph(pane);
    AddUpdateFlags(kUpdatePaneList | kUpdateStatic);
    return GetActiveGraph();
}

CXYGraph* CXYControl::RemoveGraph(CXYGraph* pane)
{
    if (m_main->IndexOfGraph(pane) < 0) return GetActiveGraph();
    if (pane == GetActiveGraph()) {
        CXYGraph* next = m_main->GetNextGraph(pane);
        m_main->SetActiveGraph(next ? next : m_main->GetPreviousGraph(pane));
    }
    // Splitters hold the pane's edges.
    RemoveAllSplitters();
    m_main->RemoveGraph(pane, true);
    delete pane;
    AddUpdateFlags(kUpdatePaneList | kUpdateStatic);
    Invalidate();
    return GetActiveGraph();
}

CXYGraph* CXYControl::FindGraphByUnit(const tstring& unit) const
{
    return m_main->FindGraphForUnit(unit);
}

CXYGraph* CXYControl::GraphAt(POINT point) const
{
    return m_main->GraphAt(point);
}

bool CXYControl::RemoveEmptyPane(CXYGraph* pane)
{
    // The pane came through the message queue: act only on one we still have.
    if (m_main->IndexOfGraph(pane) < 0 || pane->GetTraceCount() != 0) return false;
    RemoveGraph(pane);
    return true;
}

CXYRangeAxis* CXYControl::GetRangeAxis() const
{
    return m_axis->GetRangeAxis();
}

CXYSplitter* CXYControl::AddSplitter()
{
    m_splitters.push_back(std::make_unique<CXYSplitter>(this));
    m_root.AddChild(m_splitters.back().get());
    return m_splitters.back().get();
}

void CXYControl::RemoveAllSplitters()
{
    for (auto& splitter : m_splitters) m_root.RemoveChild(splitter.get());
    m_splitters.clear();
}

// ---- views ----

CRange* CXYControl::GetViewRange()
{
    if (GetLinkZoom()) {
        if (CRange* zoom = GetZoomRange()) return zoom;
    }
    return m_viewRange.get();
}

void CXYControl::WriteViewRange(double min, double max)
{
    CXYRangeAxis* axis = GetRangeAxis();
    if (!axis) return;
    // Each trace measures a view once; the update after this finds it done.
    if (m_showKeyStats) m_main->UpdateKeyStatistics();
    CDataPortRef* zoom = GetZoomPortRef();
    CDataPort* port = zoom ? zoom->GetPort() : nullptr;
    if (HasFocus() && (GetLinkZoom() || IsZoomDelegated()) && port && port->GetPortType() == kRangePort)
        axis->WriteRangeToPort(static_cast<CRangeDataPort*>(port), min, max);
    axis->WriteRangeToPort(m_zoomPort.get(), min, max);
}

void CXYControl::SetShowDatum(bool show)
{
    if (show == m_showDatum) return;
    m_showDatum = show;
    if (show && GetMainRanges() && !GetMainRanges()->empty())
        m_root.AddChild(m_datum.get());
    else
        m_root.RemoveChild(m_datum.get());
    m_datum->GetPort()->SetEnabled(show);
    m_main->ShowDatumInKeys(show);
    NotifyObservers(kEventDatumShown);
    AddUpdateFlags(kUpdateStatic);
    Invalidate();
}

// ---- settings ----

void CXYControl::SetInt(int& field, int value)
{
    if (field == value) return;
    field = value;
    AddUpdateFlags(kUpdateStatic);
    Invalidate();
}

void CXYControl::SetBool(bool& field, bool value)
{
    if (field == value) return;
    field = value;
    AddUpdateFlags(kUpdateStatic);
    Invalidate();
}

void CXYControl::SetShowKeyStats(bool show)
{
    if (show == m_showKeyStats) return;
    SetBool(m_showKeyStats, show);
    if (show) m_main->UpdateKeyStatistics();
}

void CXYControl::SetKeyMode(int mode)
{
    if (mode == m_keyMode) return;
    m_keyMode = mode;
    m_main->InvalidateKeys();
    AddUpdateFlags(kUpdateArrangement | kUpdateStatic);
    Invalidate();
}

void CXYControl::SetShowYAxis(bool show)
{
    if (show == m_showYAxis) return;
    m_showYAxis = show;
    AddUpdateFlags(kUpdateAxesShown | kUpdateStatic);
    Invalidate();
}

void CXYControl::SetShowYAxisScrollBar(bool show)
{
    if (show == m_showYAxisScrollBar) return;
    m_showYAxisScrollBar = show;
    AddUpdateFlags(kUpdateAxesShown | kUpdateStatic);
    Invalidate();
}

bool CXYControl::GetShowXAxisScrollBar() const
{
    return m_axisSizer->GetVisible();
}

void CXYControl::SetShowXAxisScrollBar(bool show)
{
    if (show == m_axisSizer->GetVisible()) return;
    m_axisSizer->SetVisible(show);
    AddUpdateFlags(kUpdateStrips | kUpdateStatic);
    Invalidate();
}

void CXYControl::SetOverlapMode(bool overlap)
{
    if (overlap == m_overlapMode) return;
    m_overlapMode = overlap;
    m_main->SetLayout(overlap ? static_cast<CXYLayout*>(m_overlapped.get()) : m_tiled.get());
    AddUpdateFlags(kUpdateArrangement | kUpdateStatic);
    Invalidate();
}

// ---- layout ----

void CXYControl::CalcCaptionLayout()
{
    CGraphControl::CalcCaptionLayout();
    if (!GetWindow()) return;
    const RECT plot = GetDataRect();
    const int axisHeight = m_axis->GetLabelHeight();
    const int axisCount = 1 + (m_showOffsetAxis ? 1 : 0) + (m_showOffsetAxis && GetComparedRange() ? 1 : 0);
    const int paneBottom = std::max(plot.top, static_cast<LONG>(plot.bottom - axisCount * axisHeight));
    const int left = plot.left + (m_showYAxis ? kPlotLeftMargin : 0);
    const int right = plot.right - (m_showYAxisScrollBar ? kPlotRightMargin : 0);
    int y = plot.top;
    if (m_axisSizer->GetVisible()) {
        m_axisSizer->SetRect(RECT{left - 1, y, right + 1, y + kScrollStripHeight});
        y += kScrollStripHeight + kBandGap;
    }
    m_main->SetRect(RECT{plot.left, y, plot.right, std::max(y, paneBottom)});
    m_axis->SetRect(RECT{left, paneBottom, right, paneBottom + axisHeight});
    LayOutOffsetBands(paneBottom + axisHeight, left, right, axisHeight);
    m_main->AddGraphFlags(kPaneRectsStale);
    AddUpdateFlags(kUpdateStatic | kUpdateSplitters | kUpdateMarkerPixels);
}

void CXYControl::UpdateLayout()
{
    if (m_terminated) return;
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
    // The base clears the active bit: the graph became or stopped being the
    // worksheet's active component.
    if (GetUpdateFlags() & kUpdateActive) {
        ReDecideOffsetAxis();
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
    if (items) m_main->AddGraphFlags(items);
    m_axis->Update();
    flags = GetUpdateFlags();
    if (flags & kUpdateAttachCursors) {
        CRange* main = GetCurrentMainRange();
        for (CXYCursor* cursor : {m_cursor.get(), m_datum.get()}) {
            CMarker* marker = cursor->GetMarker();
            double time = 0.0;
            const bool known = marker->GetTime(time);
            marker->SetParent(main ? main->GetStartMarker() : nullptr);
            if (known) marker->SetTime(time);
        }
        AddUpdateFlags(kUpdateMarkerPixels);
    }
    if (GetUpdateFlags() & (kUpdateMarkerPixels | kUpdateView)) {
        m_cursor->MarkPixelStale();
        m_datum->MarkPixelStale();
    }
    if (flags & kUpdateResetSpacing) m_main->SetEqualExtents();
    ClearUpdateFlags(kUpdateAttachCursors | kUpdateMarkerPixels | kUpdateView | kUpdateResetSpacing);
    m_main->UpdateGraphs();
}

// ---- drawing ----

void CXYControl::DrawStaticLayer(HDC dc, bool print)
{
    CGraphControl::DrawFrame(dc);
    m_main->DrawBackground(dc, print);
    m_axis->Draw(0, dc, print);
    for (CXYRangeAxis* offset : {m_mainOffsetAxis, m_overlayOffsetAxis}) {
        if (offset) offset->Draw(0, dc, print);
    }
    m_axisSizer->Draw(0, dc, print);
    for (auto& splitter : m_splitters) splitter->Draw(0, dc, print);
    m_main->DrawGraphs(0, dc, print);
}

void CXYControl::DrawDynamicLayer(HDC dc, bool print)
{
    m_root.DrawItems(1, dc, print);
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
    m_main->DrawBackground(dc, true);
    m_axis->Draw(0, dc, true);
    m_main->DrawGraphs(0, dc, true);
    DrawDynamicLayer(dc, true);
}

// ---- mouse and keys ----

bool CXYControl::OnLButtonDown(POINT* position, UINT keys)
{
    CGraphControl::OnLButtonDown(position, keys);
    const POINT p = *position;
    CXYItem* item = m_root.FindChildAt(p);
    bool handled = item && item->OnLButtonDown(p, keys);
    if (handled) {
        m_captured = item;
    } else if (::PtInRect(&m_main->GetRect(), p) && m_root.HasChild(m_cursor.get())) {
        // The cursor tool: the cursor jumps to the press and follows the drag.
        m_cursor->GetSnapper()->SnapToPixel(p.x);
        m_cursor->OnLButtonDown(p, keys | MK_LBUTTON);
        m_captured = m_cursor.get();
        RedrawFrame();
        handled = true;
    }
    if (handled) ::SetCapture(GetWindow());
    return true;
}

bool CXYControl::OnMouseMove(POINT* position, UINT keys)
{
    if (m_captured) m_captured->OnMouseMove(*position, keys);
    return true;
}

bool CXYControl::OnLButtonUp(POINT* position, UINT keys)
{
    CXYItem* item = m_captured;
    m_captured = nullptr;
    if (::GetCapture() == GetWindow()) ::ReleaseCapture();
    if (item) item->OnLButtonUp(*position, keys);
    return true;
}

bool CXYControl::OnRButtonDown(POINT* position, UINT keys)
{
    CXYItem* item = m_root.FindChildAt(*position);
    if (item && item->OnRButtonDown(*position, keys)) return true;
    return CGraphControl::OnRButtonDown(position, keys);
}

bool CXYControl::OnMouseWheel(WPARAM wParam, LPARAM)
{
    const short delta = GET_WHEEL_DELTA_WPARAM(wParam);
    m_axis->Zoom(delta > 0 ? 0.8 : 1.25);
    Invalidate();
    return true;
}

bool CXYControl::OnSetCursor(POINT* position)
{
    CXYItem* hit = m_root.HitTest(*position);
    if (hit != m_hover) {
        if (m_hover) m_hover->OnMouseLeave();
        m_hover = hit;
        if (m_hover) m_hover->OnMouseEnter(*position);
    }
    return m_hover && m_hover->OnSetCursor(*position);
}

bool CXYControl::OnControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == kMsgRemoveEmptyPane) {
        if (wParam == 0) RemoveEmptyPane(reinterpret_cast<CXYGraph*>(lParam));
        result = 0;
        return true;
    }
    if (message == WM_CAPTURECHANGED && m_captured && reinterpret_cast<HWND>(lParam) != GetWindow()) {
        POINT p{-1, -1};
        CXYItem* item = m_captured;
        m_captured = nullptr;
        item->OnLButtonUp(p, 0);
        return false;
    }
    if (message == WM_LBUTTONDBLCLK && !m_terminated) {
        const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        const UINT keys = static_cast<UINT>(wParam);
        CXYItem* item = m_root.FindChildAt(p);
        bool handled = item && item->OnLButtonDblClk(p, keys);
        // The first click of the pair moved the cursor under the pointer:
        // the pane below it (its key) still gets the double click.
        CXYGraph* pane = handled ? nullptr : m_main->GraphAt(p);
        if (pane && pane != item) handled = pane->OnLButtonDblClk(p, keys);
        if (!handled) return false;
        RedrawFrame();
        result = 0;
        return true;
    }
    if (message != WM_KEYDOWN || m_terminated) return false;
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    ISnapper* snapper = m_cursor->GetSnapper();
    switch (wParam) {
    case VK_LEFT: snapper->MoveLeft(ctrl ? 10 : 1); break;
    case VK_RIGHT: snapper->MoveRight(ctrl ? 10 : 1); break;
    case VK_HOME: snapper->MoveToStart(); break;
    case VK_END: snapper->MoveToEnd(); break;
    default: return false;
    }
    RedrawFrame();
    result = 0;
    return true;
}

// ---- channels ----

namespace {
bool IsNumeric(CChannel* channel)
{
    CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
    if (!descriptor) return false;
    const std::string& type = descriptor->GetDataTypeName();
    return type == kFloatTypeName || type == kIntegerTypeName;
}

CQualifiedName NameOf(CChannel* channel)
{
    return channel->GetId();
}
} // namespace

int CXYControl::CanDropChannel(CChannel* channel)
{
    if (!channel) return 0;
    if (::GetKeyState(VK_CONTROL) >= 0) {
        for (CXYGraph* pane : m_main->GetGraphs()) {
            if (pane->FindTraceByName(NameOf(channel))) return 5;
        }
    }
    return IsNumeric(channel) ? 2 : 0;
}

void CXYControl::DropChannel(CChannel* channel)
{
    if (!IsNumeric(channel)) return;
    CXYGraph* target = nullptr;
    if (::GetKeyState(VK_CONTROL) >= 0) target = FindGraphByUnit(channel->GetUnitDisplay());
    if (!target) target = AddGraph();
    if (!target || target->FindTraceByName(NameOf(channel))) return;
    target->AddChannel(NameOf(channel));
    NotifyObservers(kEventChannels);
    Invalidate();
}

void CXYControl::DropChannelAt(CChannel* channel, POINT point)
{
    if (!IsNumeric(channel)) return;
    CXYGraph* target = GraphAt(point);
    if (!target) target = AddGraph();
    if (!target || target->FindTraceByName(NameOf(channel))) return;
    target->AddChannel(NameOf(channel));
    NotifyObservers(kEventChannels);
    Invalidate();
}

void CXYControl::SetChannel(CChannel* channel)
{
    if (!channel) return;
    for (CXYGraph* pane : m_main->GetGraphs()) {
        if (CXYTrace* trace = pane->FindTraceByName(NameOf(channel))) {
            pane->RemoveTrace(trace);
            if (pane->GetTraceCount() == 0) RemoveGraph(pane);
            NotifyObservers(kEventChannels);
            return;
        }
    }
}

// ---- storage ----

void CXYControl::Save(IChunkWriter* writer)
{
    CGraphControl::Save(writer);
    writer->WriteInt("Version", 2);
    writer->WriteInt("TraceLineWidth", m_lineWidth);
    writer->WriteInt("TracePointSize", m_pointSize);
    writer->WriteInt("TraceStyle", m_traceStyle);
    writer->WriteBool("LinkCursor", GetLinkCursor());
    writer->WriteBool("LinkDatum", GetLinkDatum());
    writer->WriteBool("ShowKeyValues", m_showKeyValues);
    writer->WriteBool("ShowKeyStats", m_showKeyStats);
    writer->WriteInt("KeyMode", m_keyMode);
    writer->WriteInt("KeyPos", m_keyPos);
    writer->WriteBool("ShowGridLines", m_showGridLines);
    writer->WriteBool("ShowXAxisScrollBar", GetShowXAxisScrollBar());
    writer->WriteBool("ShowYAxis", m_showYAxis);
    writer->WriteBool("ShowYAxisScrollBar", m_showYAxisScrollBar);
    writer->WriteBool("OverlapMode", m_overlapMode);
    if (IChunkWriter* panes = writer->CreateChildById(kContainerChunkId)) {
        m_main->Save(panes);
    }
    if (IChunkWriter* cursor = writer->CreateChildById(kCursorChunkId)) {
        m_cursor->Save(cursor);
    }
}

bool CXYControl::Load(IChunkReader* reader)
{
    if (!CGraphControl::Load(reader)) return false;
    int version = 0, value = 0;
    bool flag = false;
    reader->ReadInt("Version", version);
    if (version > 1) {
        if (reader->ReadInt("TraceLineWidth", value)) SetTraceLineWidth(value);
        if (reader->ReadInt("TracePointSize", value)) SetTracePointSize(value);
    } else if (reader->ReadInt("TraceWidth", value)) {
        SetTraceLineWidth(value);
    }
    if (reader->ReadInt("TraceStyle", value)) SetTraceStyle(value);
    if (reader->ReadBool("LinkCursor", flag)) SetLinkCursor(flag);
    if (reader->ReadBool("LinkDatum", flag)) SetLinkDatum(flag);
    if (reader->ReadBool("ShowKeyValues", flag)) SetShowKeyValues(flag);
    if (reader->ReadBool("ShowKeyStats", flag)) SetShowKeyStats(flag);
    if (reader->ReadInt("KeyMode", value)) SetKeyMode(value);
    if (reader->ReadInt("KeyPos", value)) SetKeyPos(value);
    if (reader->ReadBool("ShowGridLines", flag)) SetShowGridLines(flag);
    if (version > 0 && reader->ReadBool("ShowXAxisScrollBar", flag)) SetShowXAxisScrollBar(flag);
    if (reader->ReadBool("ShowYAxis", flag)) SetShowYAxis(flag);
    if (reader->ReadBool("ShowYAxisScrollBar", flag)) SetShowYAxisScrollBar(flag);
    if (reader->ReadBool("OverlapMode", flag)) SetOverlapMode(flag);
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        if (child->GetId() == kContainerChunkId) {
            m_main->Clear();
            m_main->Load(child);
        } else if (child->GetId() == kCursorChunkId) {
            m_cursor->Load(child);
            m_datum->SetStyle(m_cursor->GetStyle());
            m_datum->SetSnapMode(m_cursor->GetSnapMode());
        }
    }
    AddUpdateFlags(kUpdatePaneList | kUpdateStatic);
    return true;
}
