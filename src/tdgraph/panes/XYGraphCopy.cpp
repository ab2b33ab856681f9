// A pane's copies for another control and the order of its traces.
#include <algorithm>

#include "tdgraph/axes/VerticalAxis.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/panes/XYGraph.h"
#include "tdgraph/traces/XYTrace.h"

using namespace tdgraph;

// Copies the pane for another control and hands it to the caller to own. Both helpers read only
// from this pane, so the source stays as it was.
std::unique_ptr<CXYGraph> CXYGraph::Clone(CXYControl* control) const
{
    auto copy = std::make_unique<CXYGraph>(control);
    copy->CopySettingsFrom(*this);
    copy->CopyTracesFrom(*this);
    return copy;
}

void CXYGraph::CopySettingsFrom(const CXYGraph& other)
{
    m_name = other.m_name;
    // The copied rectangles and scale belong to the source's control, so these three flags are
    // forced on, whatever the source held, to mark them as out of date in the copy.
    m_flags = other.m_flags | kPaneRectsStale | kPaneTracesChanged | kPaneRescale;
    m_sizerStrip = other.m_sizerStrip;
    m_plotRect = other.m_plotRect;
    m_axisRect = other.m_axisRect;
    m_scaleMode = other.m_scaleMode;
    m_scaleMin = other.m_scaleMin;
    m_scaleMax = other.m_scaleMax;
    m_panStep = other.m_panStep;
    std::copy(std::begin(other.m_lines), std::end(other.m_lines), std::begin(m_lines));
    for (int pair = 0; pair < 2; ++pair) {
        m_edges[pair].top->CopyPosition(*other.m_edges[pair].top);
        m_edges[pair].bottom->CopyPosition(*other.m_edges[pair].bottom);
    }
    m_axis->SetVisible(other.m_axis->GetVisible());
    m_axis->SetViewRange(other.m_axis->GetViewMin(), other.m_axis->GetViewMax());
}

void CXYGraph::CopyTracesFrom(const CXYGraph& other)
{
    RemoveAllTraces();
    CXYTrace* active = nullptr;
    for (CXYTrace* trace : other.GetTraces()) {
        // The clone has its own address, so the active trace is recognised by its source pointer.
        // AddTrace may give null, which is then not made active; with no match the copy ends with
        // no active trace.
        CXYTrace* copy = AddTrace(trace->Clone(this));
        if (copy && trace == other.m_activeTrace) active = copy;
    }
    SetActiveTrace(active);
}

// Gives -1 for a trace that is not in this pane; the callers below rely on that.
int CXYGraph::IndexOfTrace(const CXYTrace* trace) const
{
    const auto it = std::ranges::find_if(m_traces, [trace](const auto& listed) { return listed.get() == trace; });
    return it == m_traces.end() ? -1 : static_cast<int>(it - m_traces.begin());
}

CXYTrace* CXYGraph::GetPreviousTrace(const CXYTrace* trace) const
{
    const int index = IndexOfTrace(trace);
    return index > 0 ? m_traces[index - 1].get() : nullptr;
}

CXYTrace* CXYGraph::GetNextTrace(const CXYTrace* trace) const
{
    const int index = IndexOfTrace(trace);
    // The test for index >= 0 matters: an unlisted trace gives -1, and -1 + 1 = 0 would otherwise
    // return the first trace as its neighbour.
    return index >= 0 && index + 1 < GetTraceCount() ? m_traces[index + 1].get() : nullptr;
}

bool CXYGraph::MoveTraceUp(CXYTrace* trace)
{
    const int index = IndexOfTrace(trace);
    return index > 0 && SwapTraces(index - 1, index);
}

bool CXYGraph::MoveTraceDown(CXYTrace* trace)
{
    const int index = IndexOfTrace(trace);
    return index >= 0 && index + 1 < GetTraceCount() && SwapTraces(index, index + 1);
}

// Both indices must be in range, which MoveTraceUp and MoveTraceDown check first. Only the owning
// pointers change places, so trace addresses stay valid, but each trace needs its new key row
// because the old rows are removed.
bool CXYGraph::SwapTraces(size_t first, size_t second)
{
    std::swap(m_traces[first], m_traces[second]);
    // The key lists its rows in the traces' order.
    m_key.RemoveAllRows();
    for (CXYTrace* trace : GetTraces()) trace->SetKeyRow(m_key.AddRow(trace));
    m_flags |= kPaneTracesChanged;
    InvalidateControl();
    return true;
}

int CXYGraph::GetMaxDecimals()
{
    int decimals = 0;
    for (CXYTrace* trace : GetTraces()) decimals = std::max(decimals, trace->GetDisplayDPS());
    return decimals;
}
