#pragma once
// The scatter plot's "Channels" page: its Y channels (the rows of an
// owner-drawn list under one heading row for their common Y scale), the X
// channel and its scale, and the gating channel. The page works on copies
// of the plot's traces; the plot changes only when the dialog is confirmed.
#include <memory>
#include <vector>

#include "core/tstring.h"
#include "display/pages/GraphChannelsListView.h"
#include "ui/dialogs/VxlPagedDialogLayoutPage.h"

class CChannel;
class CChannelEditText;
class CPlotColorPP;
class CPlotControl;
class CScaleCtrl;
class CVxlButton;
class CVxlCheckBox;
class CVxlStatic;

// The page's copy of one main trace.
struct PlotChannelEntry {
    tstring channel;
    bool visible = true;
    double delay = 0.0;
};

class CPlotAxisPP : public CVxlPagedDialogLayoutPage {
public:
    class CPlotChannelsListView;
    class CPlotAxisRow;
    class CPlotTraceRow;

    explicit CPlotAxisPP(CPlotControl* control);
    ~CPlotAxisPP() override;

    void OnInitPage() override;
    bool ValidateChanges() override;
    void ApplyChanges() override;

    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    const std::vector<std::unique_ptr<PlotChannelEntry>>& GetEntries() const { return m_entries; }
    bool AddChannels();
    bool RemoveEntry(PlotChannelEntry* entry);
    bool MoveEntryUp(PlotChannelEntry* entry);
    bool MoveEntryDown(PlotChannelEntry* entry);
    virtual void RefillList();
    void UpdateButtons();
    CChannel* FindEntryChannel(const PlotChannelEntry* entry) const;
    COLORREF GetEntryColor(const PlotChannelEntry* entry) const;
    int IndexOf(const PlotChannelEntry* entry) const;
    void SetCurrentEntry(PlotChannelEntry* entry) { m_current = entry; }
    // The common Y scale being edited.
    void GetYScale(int& mode, float& minimum, float& maximum) const
    {
        mode = m_yScaleMode;
        minimum = m_yScaleMin;
        maximum = m_yScaleMax;
    }
    void SetYScale(int mode, float minimum, float maximum);
    // The widest range of the entries' channels on a scale of that mode;
    // false when no channel gives one.
    bool CalcAxisRange(int mode, float& minimum, float& maximum) const;
    // The largest display decimals among the entries' channels.
    int GetDecimals() const;
    // Opens the Y scale's dialog; true on OK.
    bool EditAxis(HWND owner);
    // The colour page learns the first Y channel's colour from this page.
    void SetColorPage(CPlotColorPP* page) { m_colorPage = page; }
    COLORREF GetEntryColorAt(int index) const;

protected:
    CPlotControl* GetControl() const { return m_control; }
    // The X channel's edit changed; derived pages follow the new channel.
    virtual void OnXChannelChanged();
    CChannel* GetXChannelObject() const;
    // The X channel and its scale mode, announced as a change of channel.
    void SetXChannel(const tstring& name, int scaleMode);
    // The Y channels replaced by these, shown and visible.
    void ReplaceEntries(const std::vector<tstring>& channels);
    void NotifyColorPage();

private:
    void OnButton(int commands);
    void OnAdd();
    void OnRemove() { OnButton(CGraphChannelsListView::kRemove); }
    void OnEdit() { OnButton(CGraphChannelsListView::kEdit); }
    void OnMoveUp() { OnButton(CGraphChannelsListView::kMoveUp); }
    void OnMoveDown() { OnButton(CGraphChannelsListView::kMoveDown); }
    void OnXAutoCalc();
    int OnListChecked(INT_PTR, INT_PTR item, INT_PTR);
    int OnListChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnListDoubleClick(INT_PTR, INT_PTR, INT_PTR item);
    CGraphChannelsListView::CRow* SelectedRow() const;
    int GetYScaleMode() const { return m_yScaleMode; }

    CPlotControl* m_control;   // not owned
    std::vector<std::unique_ptr<PlotChannelEntry>> m_entries;
    PlotChannelEntry* m_current = nullptr;   // not owned
    std::vector<std::unique_ptr<CGraphChannelsListView::CRow>> m_rows;
    int m_yScaleMode = 0;
    float m_yScaleMin = -1.0f;
    float m_yScaleMax = 1.0f;
    bool m_refilling = false;
    CPlotColorPP* m_colorPage = nullptr;   // not owned
    CGraphChannelsListView* m_list;
    CVxlButton *m_add, *m_remove, *m_edit, *m_moveUp, *m_moveDown;
    CChannelEditText* m_xChannel;
    CScaleCtrl* m_xScale;
    CVxlCheckBox* m_gating;
    CVxlStatic* m_gatingLabel;
    CChannelEditText* m_gatingChannel;
};
