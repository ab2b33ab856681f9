// The time/distance graph's copy for its properties pages, and the pane
// order and sizes those pages change.
#include "tdgraph/control/XYControl.h"

#include "tdgraph/panes/GraphContainer.h"
#include "tdgraph/panes/PaneLayout.h"
#include "tdgraph/panes/XYGraph.h"

using namespace tdgraph;

void CXYControl::MoveGraphUp(CXYGraph* pane)
{
    if (m_main->IndexOfGraph(pane) <= 0) return;
    RemoveAllSplitters();
    m_main->MoveGraphUp(pane);
    AddUpdateFlags(kUpdatePaneList | kUpdateStatic);
    Invalidate();
}

void CXYControl::MoveGraphDown(CXYGraph* pane)
{
    if (CXYGraph* next = m_main->GetNextGraph(pane)) MoveGraphUp(next);
}

bool CXYControl::SortGraphs(bool overlapped)
{
    if (!m_main->SortGraphs(overlapped ? 1 : 0)) return false;
    RemoveAllSplitters();
    AddUpdateFlags(kUpdatePaneList | kUpdateStatic);
    Invalidate();
    return true;
}

void CXYControl::NormaliseGraphSizes()
{
    m_main->NormaliseExtents();
    m_main->AddGraphFlags(kPaneRectsStale | kPanePositionChanged);
    AddUpdateFlags(kUpdateSplitters | kUpdateStatic);
    Invalidate();
}

CXYControl* CXYControl::CreateCopy()
{
    auto* copy = new CXYControl();
    copy->AddRef();
    // The copy finds its session, channel profile and colours where this
    // graph does, without being one of its worksheet's components.
    copy->SetWorksheet(GetWorksheet());
    copy->SetContainer(GetContainer());
    copy->CopySettingsFrom(this);
    copy->m_ownAutoScale = GetAutoScaleOptions();
    return copy;
}

void CXYControl::CopySettingsFrom(CXYControl* other)
{
    CopyDataPortRefs(*other);
    CopyGraphsFrom(other);
}

void CXYControl::CopyGraphsFrom(CXYControl* other)
{
    if (!other || other == this) return;
    // Splitters and the hovered item stand on the old panes.
    RemoveAllSplitters();
    m_main->Clear();
    for (CXYGraph* pane : other->m_main->GetGraphs()) {
        CXYGraph* copy = m_main->AddGraph(pane->Clone(this), false, false);
        if (copy && pane == other->m_main->GetActiveGraph()) m_main->SetActiveGraph(copy);
    }
    // Each pane takes the handles of the arrangement this graph shows.
    CXYLayout* layout = m_main->GetLayout();
    for (CXYGraph* pane : m_main->GetGraphs()) pane->SwitchSizer(layout ? layout->GetEdgePair() : 0);
    m_main->AddGraphFlags(kPaneRectsStale | kPanePositionChanged);
    AddUpdateFlags(kUpdateSplitters | kUpdatePaneList | kUpdateStatic);
    NotifyObservers(kEventChannels);
    Invalidate();
}
