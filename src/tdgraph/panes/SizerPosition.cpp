/*
 * Holds one pane edge as a share of kFullScale, converts it to and from container pixels, and
 * flags the pane only when a value really changes.
 */
#include "tdgraph/panes/SizerPosition.h"

#include "tdgraph/panes/GraphContainer.h"
#include "tdgraph/panes/PaneLayout.h"
#include "tdgraph/panes/XYGraph.h"

void CXYSizerPosition::SetPosition(int position)
{
    if (position == m_position) return;
    m_position = position;
    if (m_pane) m_pane->AddFlags(tdgraph::kPanePositionChanged);
}

int CXYSizerPosition::GetPixel() const
{
    CXYGraphContainer* container = m_pane ? m_pane->GetContainer() : nullptr;
    if (!container) return 0;
    const RECT& r = container->GetRect();
    return r.top + (r.bottom - r.top) * m_position / tdgraph::kFullScale;
}

void CXYSizerPosition::SetFromPixel(int y)
{
    CXYGraphContainer* container = m_pane ? m_pane->GetContainer() : nullptr;
    if (!container) return;
    const RECT& r = container->GetRect();
    const int height = r.bottom - r.top;
    if (height <= 0) return;
    // Both conversions truncate, so a pixel stored here can read back slightly higher up. The
    // value is not clamped; callers hold it in range.
    SetPosition((y - r.top) * tdgraph::kFullScale / height);
}

bool CXYSizerPosition::IsInner() const
{
    if (!m_pane) return true;
    // A middle position passes this test by and counts as inner.
    if (m_side == kTop) return this != &m_pane->GetBoundStart(0);
    return this != &m_pane->GetBoundEnd(0);
}

void CXYSizerPosition::SetSplitter(CXYSplitter* splitter)
{
    if (splitter == m_splitter) return;
    m_splitter = splitter;
    // CalcLayout insets the plot beside a splitter, so gaining or losing one calls for new
    // rectangles.
    if (m_pane) m_pane->AddFlags(tdgraph::kPaneRectsStale);
}

void CXYSizerPosition::Detach()
{
    if (!m_splitter) return;
    m_splitter->Detach(this);
    SetSplitter(nullptr);
}
