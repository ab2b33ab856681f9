/*
 * Keeps the traces and overlays of a chart that plots channels, and answers questions about a
 * trace by its index. CanDropChannel rates a channel offered to the chart and DropChannel adds it;
 * both use the stored form of the channel's id, as removal does. Terminate empties both lists
 * before the base class shuts down.
 */
#include "histogram/ChannelPlotCtrl.h"

#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "display/colors/ColorScheme.h"
#include "histogram/PlotTraceHelpers.h"
#include "histogram/fft/FFTTrace.h"
#include "histogram/histo/HistoTrace.h"
#include "tdgraph/traces/XYTrace.h"

template <class Trace>
void CChannelPlotCtrl<Trace>::Terminate()
{
    // The flag lets the notice of destruction go out only once; the steps below run on every call.
    if (!m_terminated) NotifyDestroyed();
    m_terminated = true;
    DisconnectDataPorts();
    ClearTraces();
    CTiledGraphCtrl::Terminate();
}

template <class Trace>
void CChannelPlotCtrl<Trace>::ClearTraces()
{
    m_overlays.clear();
    m_traces.clear();
}

template <class Trace>
void CChannelPlotCtrl<Trace>::SetContainer(IControlContainer* container)
{
    CTiledGraphCtrl::SetContainer(container);
    // A worksheet that is already set is kept; the container serves as one only when there is
    // none.
    if (container && !GetWorksheet()) SetWorksheet(container);
    IControlSession* session = GetSession();
    if (CComponentColorScheme* scheme = session ? session->GetComponentColorScheme() : nullptr)
        CCustomControl::OnColorSchemesChanged(scheme);
}

template <class Trace>
COLORREF CChannelPlotCtrl<Trace>::GetKindColor(int kind, int output) const
{
    return plot::KindColor(this, kind, output);
}

template <class Trace>
void CChannelPlotCtrl<Trace>::Changed(DWORD bits)
{
    AddUpdateFlags(bits);
    Invalidate();
}

template <class Trace>
bool CChannelPlotCtrl<Trace>::AcceptsChannel(CChannel* channel)
{
    CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
    return descriptor && descriptor->GetDataTypeName() == "Vexlo.Float";
}

template <class Trace>
int CChannelPlotCtrl<Trace>::CanDropChannel(CChannel* channel)
{
    // Gives 0 for refused, 5 for a channel already plotted and 2 for one that can be added. The
    // duplicate test comes first, so a plotted channel gives 5 even where AcceptsChannel would now
    // refuse it.
    if (!channel) return 0;
    if (HasChannel(tdgraph::StoredChannelName(channel->GetId()))) return 5;
    return AcceptsChannel(channel) ? 2 : 0;
}

template <class Trace>
void CChannelPlotCtrl<Trace>::DropChannel(CChannel* channel)
{
    if (AcceptsChannel(channel)) AddChannel(tdgraph::StoredChannelName(channel->GetId()));
}

template <class Trace>
void CChannelPlotCtrl<Trace>::SetChannel(CChannel* channel)
{
    // Takes the channel out of the chart; null changes nothing.
    if (channel) RemoveChannel(tdgraph::StoredChannelName(channel->GetId()));
}

template <class Trace>
Trace* CChannelPlotCtrl<Trace>::GetActiveTraceObject()
{
    return IsTraceIndex(GetActiveTrace()) ? m_traces[GetActiveTrace()].get() : nullptr;
}

template <class Trace>
CChannel* CChannelPlotCtrl<Trace>::GetTraceChannel(int index)
{
    return IsTraceIndex(index) ? m_traces[index]->GetChannel() : nullptr;
}

template <class Trace>
tstring CChannelPlotCtrl<Trace>::GetTraceMenuTitle(int index)
{
    if (!IsTraceIndex(index)) return tstring();
    tstring text;
    text.Format(L"@%s", GetTraceName(index).c_str());
    return text;
}

template <class Trace>
COLORREF CChannelPlotCtrl<Trace>::GetTraceColor(int index, bool print)
{
    return IsTraceIndex(index) ? m_traces[index]->GetColor(print ? 1 : 0) : 0;
}

template <class Trace>
bool CChannelPlotCtrl<Trace>::IsTraceVisible(int index)
{
    // An index without a trace counts as visible.
    return !IsTraceIndex(index) || m_traces[index]->IsVisible();
}

template <class Trace>
void CChannelPlotCtrl<Trace>::SetTraceVisible(int index, bool visible)
{
    if (!IsTraceIndex(index)) return;
    m_traces[index]->SetVisible(visible);
    Invalidate();
}

// The member definitions are in this source file, so a further trace type needs its own
// instantiation here or its users fail to link.
template class CChannelPlotCtrl<CFFTTrace>;
template class CChannelPlotCtrl<CHistoTrace>;
