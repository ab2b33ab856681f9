#pragma once
// The channel report's "Report" page: the data part, then the report's
// channels, one row each, with a tick per formula column for the formulas
// reported of that channel. A click into a formula cell switches the
// formula; the page edits a working copy that the dialog's OK hands over.
#include <string>
#include <vector>

#include "platform/gdi/ImageList.h"
#include "reports/ChanReportGen.h"
#include "reports/pages/PageControls.h"
#include "reports/pages/ReportDataPP.h"
#include "ui/controls/VxlListView.h"

class CChannel;
class CVxlButton;

// The formula list of the page: it reports left clicks before the list
// handles them.
class CChanFuncsListView : public CVxlListView {
public:
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;
    // (list, x, y) of the click in client coordinates.
    CEvent LeftClickEvent;
};

class CChanRptChannelsPP : public CVxlPagedDialogLayoutPage {
public:
    explicit CChanRptChannelsPP(CReportControl* control);
    ~CChanRptChannelsPP() override;

    void OnInitPage() override;
    void ApplyChanges() override;

    const std::vector<CChanReportChannelEntry>& GetEntries() const { return m_entries; }
    const std::vector<std::string>& GetFormulaKeys() const { return m_keys; }
    CChanFuncsListView* GetList() const { return m_list; }
    int GetSelectedIndex() const;

    // The actions of the buttons.
    void AddChannels();
    void RemoveSelected();
    void RemoveAll();
    void MoveSelected(int step);
    void EditSelected();
    // Switches the formula of the column (1 upwards) in the row's entry.
    void ToggleCell(int row, int column);

private:
    void Refresh();
    void UpdateButtons();
    CChannel* FindChannel(const CChanReportChannelEntry& entry) const;
    void OnMoveUp() { MoveSelected(-1); }
    void OnMoveDown() { MoveSelected(1); }
    int OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnDoubleClick(INT_PTR, INT_PTR, INT_PTR);
    int OnLeftClick(INT_PTR, INT_PTR x, INT_PTR y);
    int OnDrawCell(INT_PTR, INT_PTR, INT_PTR record);

    CReportControl* m_control;   // not owned
    CReportDataPart m_data;
    std::vector<CChanReportChannelEntry> m_entries;
    std::vector<std::string> m_keys;   // the formula columns, from column 1
    platform::ImageList m_boxes;       // checked (0) and empty (1)
    CChanFuncsListView* m_list;
    CPageListRows m_rows;
    CVxlButton* m_add;
    CVxlButton* m_remove;
    CVxlButton* m_removeAll;
    CVxlButton* m_moveUp;
    CVxlButton* m_moveDown;
    CVxlButton* m_edit;
};
