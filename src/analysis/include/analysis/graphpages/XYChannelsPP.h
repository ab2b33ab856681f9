#pragma once
// The "Channels" page of the time/distance and outing graphs' properties:
// the graph's groups (panes) with their scaling and position, and the
// channels (traces) in each. The page edits a copy of the graph and copies
// its panes back into the graph when the dialog applies.
#include <memory>
#include <vector>

#include "display/pages/GraphChannelsListView.h"
#include "ui/dialogs/VxlPagedDialogLayoutPage.h"

class CChannel;
class CVxlButton;
class CXYControl;
class CXYGraph;
class CXYTrace;

class CXYChannelsPP : public CVxlPagedDialogLayoutPage {
public:
    class CXYListView;
    class CXYGraphRow;
    class CXYTraceRow;
    class CComponentFactory;

    explicit CXYChannelsPP(CXYControl* control);
    ~CXYChannelsPP() override;

    void OnInitPage() override;
    void ApplyChanges() override;
    void OnDialogNotify(INT_PTR kind, INT_PTR value) override;

    CXYControl* GetWorkingCopy() const { return m_copy; }
    bool IsOverlapped() const { return m_overlapped; }
    void SelectPane(CXYGraph* pane);
    void SelectTrace(CXYTrace* trace);
    // The channel select dialog over the page; the chosen channels go to
    // the panes that suit their units, starting from this one (a new group,
    // made once channels were chosen, for none).
    bool AddChannels(CXYGraph* pane);
    // The pane for a new channel: this one when it takes channels and is
    // empty or shows the channel's unit, else the first that shows the
    // unit, else a new one.
    CXYGraph* FindPaneForChannel(CXYGraph* pane, CChannel* channel);
    // A trace of that channel name at the end of the pane (or, when first,
    // at its start) in place of the old one, which is deleted.
    CXYTrace* MoveTraceToPane(CXYTrace* trace, CXYGraph* pane, bool first);

private:
    void Refill();
    void FillPaneRow(int item, CXYGraph* pane, double& paneMin, double& paneMax, bool& ranged);
    void UpdateButtons();
    CGraphChannelsListView::CRow* SelectedRow() const;
    void OnButton(int command);
    void OnAddGraph();
    void OnAddTrace();
    void OnRemove() { OnButton(CGraphChannelsListView::kRemove); }
    void OnEdit() { OnButton(CGraphChannelsListView::kEdit); }
    void OnMoveUp() { OnButton(CGraphChannelsListView::kMoveUp); }
    void OnMoveDown() { OnButton(CGraphChannelsListView::kMoveDown); }
    int OnListChecked(INT_PTR, INT_PTR item, INT_PTR);
    int OnListChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnListDoubleClick(INT_PTR, INT_PTR, INT_PTR);
    void Changed();

    CXYControl* m_control;   // not owned
    CXYControl* m_copy;      // one reference held
    std::vector<std::unique_ptr<CGraphChannelsListView::CRow>> m_rows;
    CXYGraph* m_selectedPane = nullptr;   // the copy's; at most one of the two
    CXYTrace* m_selectedTrace = nullptr;
    bool m_overlapped = false;
    bool m_changed = false;
    bool m_refilling = false;
    CGraphChannelsListView* m_list;
    CVxlButton *m_addGraph, *m_addTrace, *m_remove, *m_edit, *m_moveUp, *m_moveDown;
};
