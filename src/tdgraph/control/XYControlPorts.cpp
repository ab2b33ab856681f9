// The time/distance graph's data ports: connecting them and following what
// the Main, Reference, Overlay, Cursor, Datum and Zoom ports say.
#include "tdgraph/control/XYControl.h"

#include "data/markers/Marker.h"
#include "tdgraph/axes/HorizontalAxis.h"
#include "tdgraph/control/XYCursor.h"
#include "tdgraph/panes/GraphContainer.h"

using namespace tdgraph;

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
    AddUpdateFlags(kUpdateMainData | kUpdateReferenceData | kUpdateFocus | kUpdateStatic);
    Invalidate();
    return true;
}

bool CXYControl::DisconnectDataPorts()
{
    m_cursor->SetLinkedPort(nullptr);
    m_datum->SetLinkedPort(nullptr);
    CGraphControl::DisconnectDataPorts();
    StandOnMain();
    return true;
}

// The Datum port, and the worksheet's when the datum is linked, is enabled
// exactly when the datum is shown: a component reading the worksheet's port
// (the data-select panel's cursor text) shows differences only then. Only
// the graph with the focus speaks for the worksheet's port, so of two linked
// graphs the one last worked in decides.
void CXYControl::TellDatumPorts()
{
    m_datum->GetPort()->SetEnabled(m_showDatum);
    if (!GetLinkDatum()) return;
    if (CMarkerDataPort* linked = m_datum->GetLinkedPort()) linked->SetEnabled(m_showDatum);
}

void CXYControl::OnMainRangeDestroyed()
{
    m_strips.ClearMarkerContainer();
    AddUpdateFlags(kUpdateStatic | kUpdateMainData);
    Invalidate();
}

void CXYControl::StandOnMain()
{
    CRange* main = GetCurrentMainRange();
    m_navigator.ReparentViewRange(main);
    for (CXYCursor* cursor : {m_cursor.get(), m_datum.get()}) {
        CMarker* marker = cursor->GetMarker();
        double time = 0.0;
        const bool known = marker->GetTime(time);
        marker->SetParent(main ? main->GetStartMarker() : nullptr);
        if (known) marker->SetTime(time);
        cursor->MarkPixelStale();
    }
    m_mainWatch.Watch(main);
}

void CXYControl::LetGoOfMain()
{
    m_navigator.ReparentViewRange(nullptr);
    for (CMarker* marker : {m_cursor->GetMarker(), m_datum->GetMarker()}) marker->SetParent(nullptr);
}

void CXYControl::OnMainChanged()
{
    StandOnMain();
    m_navigator.RenewOffsetAxes();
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
    if (reference && port == reference->GetPort()) m_navigator.RenewOffsetAxes();
    if ((reference && port == reference->GetPort()) || (overlay && port == overlay->GetPort()))
        AddUpdateFlags(kUpdateStatic | kUpdateReferenceData);
    const bool fromUs = sender == AsDataPortSource();
    if (!fromUs) {
        CMarker* marker = nullptr;
        if (GetLinkCursor() && m_cursorRef && port == m_cursorRef->GetPort() &&
            static_cast<CMarkerDataPort*>(port)->GetValue(&marker) && marker) {
            m_cursor->GetSnapper()->SetFromMarker(marker);
        }
        marker = nullptr;
        if (GetLinkDatum() && m_datumRef && port == m_datumRef->GetPort() &&
            static_cast<CMarkerDataPort*>(port)->GetValue(&marker) && marker) {
            m_datum->GetSnapper()->SetFromMarker(marker);
        }
        m_navigator.FollowZoomPort(port);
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
    m_navigator.RenewOffsetAxes();
    Invalidate();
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
    // The worksheet's Datum port follows at the next update while the graph
    // has the focus.
    AddUpdateFlags(kUpdateFocus);
    m_main->ShowDatumInKeys(show);
    NotifyObservers(kEventDatumShown);
    AddUpdateFlags(kUpdateStatic);
    Invalidate();
}
