// The time/distance graph's commands: arrangement, traces, cursor and
// datum, horizontal and vertical zoom and pan, each an action with its key.
#include "tdgraph/control/XYControl.h"

#include <cmath>

#include "tdgraph/axes/HorizontalAxis.h"
#include "tdgraph/control/XYCursor.h"
#include "tdgraph/panes/GraphContainer.h"
#include "tdgraph/panes/XYGraph.h"
#include "tdgraph/traces/XYTrace.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"

using namespace tdgraph;

namespace {

constexpr double kZoomStep = 0.25;   // the cursor tool's
constexpr double kPanFraction = 0.05;
constexpr int kTraceStyleLines = 0, kTraceStylePoints = 2;

constexpr int kVirtual = CVxlAction::kVirtualKey;
constexpr int kShift = CVxlAction::kShift;
constexpr int kCtrl = CVxlAction::kControl;
constexpr int kAlt = CVxlAction::kAlt;

struct CommandRow {
    int id;
    int bitmap;
    BYTE style;   // 1: a check item
    int key;
    int modifiers;
    int (CXYControl::*handler)(CVxlAction*);
};

const CommandRow kCommands[] = {
    {kCmdOverlap, -1, 0, 0, 0, &CXYControl::OnOverlap},
    {kCmdTile, -1, 0, 0, 0, &CXYControl::OnTile},
    {kCmdOverlappedGroups, -1, 1, 'g', 0, &CXYControl::OnToggleOverlap},
    {kCmdToggleTraceStyle, -1, 0, 's', 0, &CXYControl::OnToggleTraceStyle},
    {kCmdPreviousTrace, -1, 0, VK_PRIOR, kVirtual, &CXYControl::OnPreviousTrace},
    {kCmdNextTrace, -1, 0, VK_NEXT, kVirtual, &CXYControl::OnNextTrace},
    {kCmdShowDatum, 6438, 1, 'd', 0, &CXYControl::OnToggleDatum},
    {kCmdShowGridLines, -1, 1, 0, 0, &CXYControl::OnToggleGridLines},
    {kCmdZoomIn, 6354, 0, VK_UP, kVirtual, &CXYControl::OnZoomIn},
    {kCmdZoomOut, 6355, 0, VK_DOWN, kVirtual, &CXYControl::OnZoomOut},
    {kCmdZoomFullOut, 6357, 0, VK_F2, kVirtual, &CXYControl::OnZoomFullOut},
    {kCmdVerticalZoomFullOut, 6421, 0, VK_F2, kVirtual | kAlt, &CXYControl::OnVerticalZoomFullOut},
    {kCmdCursorLeft, -1, 0, VK_LEFT, kVirtual, &CXYControl::OnCursorLeft},
    {kCmdCursorRight, -1, 0, VK_RIGHT, kVirtual, &CXYControl::OnCursorRight},
    {kCmdFastCursorLeft, -1, 0, VK_LEFT, kVirtual | kCtrl, &CXYControl::OnFastCursorLeft},
    {kCmdFastCursorRight, -1, 0, VK_RIGHT, kVirtual | kCtrl, &CXYControl::OnFastCursorRight},
    {kCmdCursorStart, -1, 0, VK_HOME, kVirtual, &CXYControl::OnCursorStart},
    {kCmdCursorEnd, -1, 0, VK_END, kVirtual, &CXYControl::OnCursorEnd},
    {kCmdPanLeft, -1, 0, VK_LEFT, kVirtual | kShift, &CXYControl::OnPanLeft},
    {kCmdPanLeftKey, -1, 0, 'b', 0, &CXYControl::OnPanLeft},
    {kCmdPanRight, -1, 0, VK_RIGHT, kVirtual | kShift, &CXYControl::OnPanRight},
    {kCmdPanRightKey, -1, 0, 'f', 0, &CXYControl::OnPanRight},
    {kCmdPanUp, -1, 0, VK_UP, kVirtual | kShift, &CXYControl::OnPanUp},
    {kCmdPanDown, -1, 0, VK_DOWN, kVirtual | kShift, &CXYControl::OnPanDown},
    {kCmdCentreOnCursor, -1, 0, 'h', 0, &CXYControl::OnCentreOnCursor},
    {kCmdCycleCursorStyle, -1, 0, 'y', 0, &CXYControl::OnCycleCursorStyle},
    {kCmdRemoveTrace, -1, 0, VK_DELETE, kVirtual | kCtrl, &CXYControl::OnRemoveTrace},
    {kCmdHideTrace, -1, 1, 'h', kCtrl, &CXYControl::OnHideTrace},
    {kCmdShowMeasurements, -1, 1, 'm', 0, &CXYControl::OnToggleMeasurements},
};

} // namespace

void CXYControl::CreateActions()
{
    CActionList* actions = GetActions();
    for (const CommandRow& row : kCommands) {
        if (actions->FindAction(row.id)) continue;
        CVxlAction* action = actions->AddAction(row.id, row.bitmap, row.style);
        action->SetKey(row.key);
        action->SetModifiers(row.modifiers);
        action->OnExecute.SetOwned(MakeActionEvent(this, row.handler));
    }
    UpdateActionStates();
}

void CXYControl::UpdateActionStates()
{
    CActionList* actions = GetActions();
    if (!actions) return;
    auto check = [actions](int id, bool on) {
        if (CVxlAction* action = actions->FindAction(id)) action->SetChecked(on);
    };
    check(kCmdOverlappedGroups, m_overlapMode);
    check(kCmdShowDatum, m_showDatum);
    check(kCmdShowGridLines, m_showGridLines);
    check(kCmdShowMeasurements, m_showKeyStats);
    CXYTrace* trace = GetActiveTrace();
    check(kCmdHideTrace, trace && !trace->IsVisible());
}

int CXYControl::OnOverlap(CVxlAction*)
{
    SetOverlapMode(true);
    UpdateActionStates();
    return 1;
}

int CXYControl::OnTile(CVxlAction*)
{
    SetOverlapMode(false);
    UpdateActionStates();
    return 1;
}

int CXYControl::OnToggleOverlap(CVxlAction* action)
{
    return m_overlapMode ? OnTile(action) : OnOverlap(action);
}

int CXYControl::OnToggleTraceStyle(CVxlAction*)
{
    SetTraceStyle(m_traceStyle == kTraceStyleLines ? kTraceStylePoints : kTraceStyleLines);
    return 1;
}

void CXYControl::StepTrace(bool forward)
{
    CXYGraph* pane = GetActiveGraph();
    if (!pane) return;
    const std::vector<CXYTrace*>& traces = pane->GetTraces();
    const auto at = std::find(traces.begin(), traces.end(), pane->GetActiveTrace());
    const int index = at == traces.end() ? -1 : static_cast<int>(at - traces.begin());
    const int next = index + (forward ? 1 : -1);
    if (index >= 0 && next >= 0 && next < static_cast<int>(traces.size())) {
        traces[next]->Activate();
    } else if (m_main->GetGraphCount() >= 2) {
        CXYGraph* other = forward ? m_main->GetNextGraph(pane) : m_main->GetPreviousGraph(pane);
        if (!other) other = m_main->GetGraphs()[forward ? 0 : m_main->GetGraphCount() - 1];
        other->Activate();
        if (CXYTrace* trace = other->GetActiveTrace()) trace->Activate();
    }
    AddUpdateFlags(kUpdateStatic);
    UpdateActionStates();
    Invalidate();
}

int CXYControl::OnPreviousTrace(CVxlAction*)
{
    StepTrace(false);
    return 1;
}

int CXYControl::OnNextTrace(CVxlAction*)
{
    StepTrace(true);
    return 1;
}

int CXYControl::OnRemoveTrace(CVxlAction*)
{
    CXYTrace* trace = GetActiveTrace();
    if (!trace) return 1;
    CXYGraph* pane = GetActiveGraph();
    pane->RemoveTrace(trace);
    if (pane->GetTraceCount() == 0) RemoveGraph(pane);
    UpdateActionStates();
    Invalidate();
    return 1;
}

int CXYControl::OnHideTrace(CVxlAction*)
{
    if (CXYTrace* trace = GetActiveTrace()) {
        trace->SetVisible(!trace->IsVisible());
        AddUpdateFlags(kUpdateStatic);
    }
    UpdateActionStates();
    Invalidate();
    return 1;
}

int CXYControl::OnToggleDatum(CVxlAction*)
{
    SetShowDatum(!m_showDatum);
    UpdateActionStates();
    return 1;
}

int CXYControl::OnToggleGridLines(CVxlAction*)
{
    SetShowGridLines(!m_showGridLines);
    UpdateActionStates();
    return 1;
}

int CXYControl::OnToggleMeasurements(CVxlAction*)
{
    SetShowKeyStats(!m_showKeyStats);
    UpdateActionStates();
    return 1;
}

// ---- horizontal zoom and pan ----

int CXYControl::CursorAxisPixel()
{
    CXYRangeAxis* axis = GetRangeAxis();
    return axis ? m_cursor->GetPixel() - axis->GetRect().left : 0;
}

int CXYControl::OnZoomIn(CVxlAction*)
{
    m_axis->ZoomAt(CursorAxisPixel(), 1.0 - kZoomStep, true);
    Invalidate();
    return 1;
}

int CXYControl::OnZoomOut(CVxlAction*)
{
    m_axis->ZoomAt(CursorAxisPixel(), 1.0 + kZoomStep, false);
    Invalidate();
    return 1;
}

int CXYControl::OnZoomFullOut(CVxlAction*)
{
    m_axis->ShowDataExtent();
    Invalidate();
    return 1;
}

int CXYControl::PanStep()
{
    CXYRangeAxis* axis = GetRangeAxis();
    return axis ? static_cast<int>(std::lround((axis->GetPixelLength() + 1) * kPanFraction)) : 0;
}

int CXYControl::OnPanLeft(CVxlAction*)
{
    m_axis->PanByPixels(-PanStep());
    RedrawFrame();
    return 1;
}

int CXYControl::OnPanRight(CVxlAction*)
{
    m_axis->PanByPixels(PanStep());
    RedrawFrame();
    return 1;
}

int CXYControl::OnCentreOnCursor(CVxlAction*)
{
    m_axis->CentreAt(CursorAxisPixel());
    RedrawFrame();
    return 1;
}

// ---- vertical zoom and pan of the active pane ----

int CXYControl::OnVerticalZoomFullOut(CVxlAction*)
{
    CXYGraph* pane = GetActiveGraph();
    if (!pane) return 1;
    pane->VerticalZoomFull();
    AddUpdateFlags(kUpdateStatic);
    Invalidate();
    return 1;
}

int CXYControl::OnPanUp(CVxlAction*)
{
    CXYGraph* pane = GetActiveGraph();
    if (!pane) return 1;
    pane->PanUp();
    AddUpdateFlags(kUpdateStatic);
    RedrawFrame();
    return 1;
}

int CXYControl::OnPanDown(CVxlAction*)
{
    CXYGraph* pane = GetActiveGraph();
    if (!pane) return 1;
    pane->PanDown();
    AddUpdateFlags(kUpdateStatic);
    RedrawFrame();
    return 1;
}

// ---- cursor ----

int CXYControl::MoveCursor(void (ISnapper::*move)(int), int steps)
{
    (m_cursor->GetSnapper()->*move)(steps);
    RedrawFrame();
    return 1;
}

int CXYControl::OnCursorLeft(CVxlAction*)
{
    return MoveCursor(&ISnapper::MoveLeft, 1);
}

int CXYControl::OnCursorRight(CVxlAction*)
{
    return MoveCursor(&ISnapper::MoveRight, 1);
}

int CXYControl::OnFastCursorLeft(CVxlAction*)
{
    return MoveCursor(&ISnapper::MoveLeft, 10);
}

int CXYControl::OnFastCursorRight(CVxlAction*)
{
    return MoveCursor(&ISnapper::MoveRight, 10);
}

int CXYControl::OnCursorStart(CVxlAction*)
{
    m_cursor->GetSnapper()->MoveToStart();
    RedrawFrame();
    return 1;
}

int CXYControl::OnCursorEnd(CVxlAction*)
{
    m_cursor->GetSnapper()->MoveToEnd();
    RedrawFrame();
    return 1;
}

int CXYControl::OnCycleCursorStyle(CVxlAction*)
{
    int style = kStyleLine;
    switch (m_cursor->GetStyle()) {
    case kStyleTickLine: style = kStyleTickLineActive; break;
    case kStyleTickLineActive: style = kStyleCross; break;
    case kStyleCross: style = kStyleCrossHairs; break;
    case kStyleCrossHairs: style = kStyleLine; break;
    case kStyleLine: style = kStyleTickLine; break;
    default: break;
    }
    m_cursor->SetStyle(style);
    m_datum->SetStyle(style);
    Invalidate();
    return 1;
}
