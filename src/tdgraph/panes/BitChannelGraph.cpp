/*
 * Shows the bits of the main data layer's status block as a pane with one trace per active bit
 * channel, and gathers such panes in a strip. Populate throws away the old rows and builds new
 * ones from the current layer, giving each trace a tooltip id that ClearBitTraces later uses to
 * take the tooltip back. Heights are worked out afresh from the row count on each request, and the
 * strip adds up those of its bit panes.
 */
#include "tdgraph/panes/BitChannelGraph.h"

#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/DataLayer.h"
#include "data/markers/RangeList.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/traces/BitChannelTrace.h"

using namespace tdgraph;

CXYBitChannelGraph::CXYBitChannelGraph(CXYControl* control) : CXYGraph(control)
{
    SetName(L"BitChannels");
    SetScaleMode(kScaleManual);
    for (int pair : {0, 1}) {
        GetBoundStart(pair).SetPosition(0);
        GetBoundEnd(pair).SetPosition(kFullScale);
    }
}

void CXYBitChannelGraph::Draw(int pass, HDC dc, bool print)
{
    DrawTraces(pass, dc, print);
}

void CXYBitChannelGraph::Populate(int firstTooltipId)
{
    // The tooltip ids are read from the traces, so this must run before RemoveAllTraces.
    ClearBitTraces();
    RemoveAllTraces();
    CXYControl* control = GetControl();
    CDataLayer* layer = control->GetMainDataLayer();
    CChannelBlock* status = layer ? layer->GetStatusChannelBlock() : nullptr;
    if (!status) return;
    for (int i = 0; i < status->GetChannelCount(); ++i) {
        CChannel* channel = nullptr;
        if (!status->GetChannel(i, &channel)) continue;
        auto* bit = dynamic_cast<CBitChannel*>(channel);
        if (!bit || !bit->IsActive()) continue;
        // Counting traces rather than using i keeps rows and tooltip ids consecutive when channels
        // are skipped.
        const int row = GetTraceCount();
        auto made = std::make_unique<CXYMainBitChannelTrace>(this, row);
        made->SetChannelName(channel->GetId());
        // Taken before the move, since made is empty afterwards.
        CXYMainBitChannelTrace* trace = made.get();
        if (!AddTrace(std::move(made))) continue;
        trace->SetTooltipId(row + firstTooltipId);
        control->AddToolTip(static_cast<UINT>(row + firstTooltipId));
    }
}

void CXYBitChannelGraph::ClearBitTraces()
{
    CXYControl* control = GetControl();
    if (!control->GetWindow()) return;
    for (CXYTrace* trace : GetTraces()) {
        auto* bit = dynamic_cast<CXYMainBitChannelTrace*>(trace);
        if (!bit || bit->GetTooltipId() < 0) continue;
        const int id = bit->GetTooltipId();
        // With -1 stored, a second call skips this trace and does not remove the tooltip twice.
        bit->SetTooltipId(-1);
        control->RemoveToolTip(static_cast<UINT>(id));
    }
}

int CXYBitChannelGraph::GetTotalHeight()
{
    if (GetTraceCount() == 0) return m_totalHeight = 0;
    CXYControl* control = GetControl();
    CRangeList* references = control->GetReferenceRanges();
    const bool compared = references && !references->empty() && control->ShowsOverlays();
    const int pitch = compared ? kBitComparedRowPitch : kBitRowPitch;
    return m_totalHeight = GetTraceCount() * pitch + kBitTopMargin;
}

// ---- the status strip ----

void CXYBitChannelGraphContainer::Clear()
{
    // The tooltips go first, while the panes and their traces still exist.
    for (CXYGraph* pane : GetGraphs()) {
        if (auto* bits = dynamic_cast<CXYBitChannelGraph*>(pane)) bits->ClearBitTraces();
    }
    CXYGraphContainer::Clear();
}

void CXYBitChannelGraphContainer::PopulateBitChannelGraphs()
{
    for (CXYGraph* pane : GetGraphs()) {
        if (auto* bits = dynamic_cast<CXYBitChannelGraph*>(pane)) bits->Populate(m_firstTooltipId);
    }
}

int CXYBitChannelGraphContainer::GetTotalHeight()
{
    m_totalHeight = 0;
    for (CXYGraph* pane : GetGraphs()) {
        if (auto* bits = dynamic_cast<CXYBitChannelGraph*>(pane)) m_totalHeight += bits->GetTotalHeight();
    }
    return m_totalHeight;
}
