// The time/distance graph's panes and splitters, and the channels dropped
// on it.
#include "tdgraph/control/XYControl.h"

#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/DataTypes.h"
#include "data/IDataType.h"
#include "tdgraph/axes/HorizontalAxis.h"
#include "tdgraph/panes/BitChannelGraph.h"
#include "tdgraph/panes/GraphContainer.h"
#include "tdgraph/panes/PaneLayout.h"
#include "tdgraph/panes/XYGraph.h"
#include "tdgraph/traces/XYTrace.h"

using namespace tdgraph;

CXYGraph* CXYControl::GetActiveGraph() const
{
    return m_main->GetActiveGraph();
}

CXYTrace* CXYControl::GetActiveTrace() const
{
    CXYGraph* pane = GetActiveGraph();
    return pane ? pane->GetActiveTrace() : nullptr;
}

// Returns the active pane, not strictly a new one: if the container hands back null, the pane that
// was active before stays so and is returned, which may be null.
CXYGraph* CXYControl::AddGraph()
{
    auto made = std::make_unique<CXYGraph>(this);
    made->SetName(m_main->MakeUniqueGraphName());
    CXYGraph* pane = m_main->AddGraph(std::move(made), true, false);
    if (!pane) return GetActiveGraph();
    m_main->SetActiveGraph(pane);
    AddUpdateFlags(kUpdatePaneList | kUpdateStatic);
    return GetActiveGraph();
}

// A pane the container does not hold is left alone. The result is the pane active afterwards, so
// callers must not go on using the one they passed.
CXYGraph* CXYControl::RemoveGraph(CXYGraph* pane)
{
    if (m_main->IndexOfGraph(pane) < 0) return GetActiveGraph();
    if (pane == GetActiveGraph()) {
        // The successor is looked up while the pane still has its place among its neighbours: the
        // next one, else the previous.
        CXYGraph* next = m_main->GetNextGraph(pane);
        m_main->SetActiveGraph(next ? next : m_main->GetPreviousGraph(pane));
    }
    // Splitters hold the pane's edges.
    RemoveAllSplitters();
    m_main->RemoveGraph(pane, true);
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

CXYGraph* CXYControl::AnyGraphAt(POINT point) const
{
    // The main panes are asked first, then the variance and status strips. The cast gives the list
    // a single element type.
    for (const CXYGraphContainer* container : {m_main.get(), m_strips.GetVarianceContainer(), static_cast<CXYGraphContainer*>(m_strips.GetStatusContainer())}) {
        if (CXYGraph* pane = container->GraphAt(point)) return pane;
    }
    return nullptr;
}

// The index test must stay ahead of the trace count: it only looks the pointer up, so a pane
// already gone is not dereferenced. A pane that has gained a trace since the message was posted
// stays.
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

// m_splitters owns the splitter; the root is given only a raw pointer.
CXYSplitter* CXYControl::AddSplitter()
{
    m_splitters.push_back(std::make_unique<CXYSplitter>(this));
    m_root.AddChild(m_splitters.back().get());
    return m_splitters.back().get();
}

void CXYControl::RemoveAllSplitters()
{
    // Detach from the root before clear() destroys the splitters, or the root would keep dangling
    // pointers.
    for (auto& splitter : m_splitters) m_root.RemoveChild(splitter.get());
    m_splitters.clear();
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
    // GetKeyState is negative while the key is down, so this branch runs with Ctrl up. A channel
    // already in a main pane then gives 5, even a non-numeric one.
    if (::GetKeyState(VK_CONTROL) >= 0) {
        for (CXYGraph* pane : m_main->GetGraphs()) {
            if (pane->FindTraceByName(NameOf(channel))) return 5;
        }
    }
    return IsNumeric(channel) ? 2 : 0;
}

// Without Ctrl the channel joins the pane found for its unit; with Ctrl, or when no pane fits, it
// gets a new one.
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

// The pane under the pointer wins whatever its unit, and Ctrl plays no part. Only main panes
// count, so a point over a strip leads to a new pane.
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

// Takes the channel off the first main pane showing it; a second pane keeps its trace.
void CXYControl::SetChannel(CChannel* channel)
{
    if (!channel) return;
    for (CXYGraph* pane : m_main->GetGraphs()) {
        if (CXYTrace* trace = pane->FindTraceByName(NameOf(channel))) {
            pane->RemoveTrace(trace);
            // RemoveGraph changes the list being looped over, so the return below must follow
            // without another iteration.
            if (pane->GetTraceCount() == 0) RemoveGraph(pane);
            NotifyObservers(kEventChannels);
            return;
        }
    }
}
