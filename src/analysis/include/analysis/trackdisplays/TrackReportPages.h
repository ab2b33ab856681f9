#pragma once
// The track report's "Report" page: the range group whose sections the
// notes report on, the note channels and the channels that colour the
// track. It edits copies of the report's channels and hands them over on
// Apply, so Cancel leaves the report as it was. The contour channels are
// edited in their own dialog around the contour channel page.

#include <memory>
#include <ranges>
#include <vector>

#include "reports/pages/PageControls.h"
#include "ui/dialogs/VxlPagedDialog.h"
#include "ui/dialogs/VxlPagedDialogLayoutPage.h"

class CRangeGroupSelectCtrl;
class CTrackReportCtrl;
class CTrackRptMainChan;
class CTrackRptNoteChan;
class CTrackSectionCat;
class CVxlButton;

// "Contour channel properties": the contour channel page of one channel,
// whose Apply writes into that channel.
class CContourChanDialog : public CVxlPagedDialog {
public:
    explicit CContourChanDialog(CTrackRptMainChan* channel);
};

class CTrackReportChannelsPP : public CVxlPagedDialogLayoutPage {
public:
    explicit CTrackReportChannelsPP(CTrackReportCtrl* report);
    ~CTrackReportChannelsPP() override;

    void OnInitPage() override;
    void ApplyChanges() override;
    // The profile's default channels in place of the working copies.
    void ResetChanges() override;

    // The category the chosen report group names in the report's track.
    CTrackSectionCat* GetReportSectionCategory() const;
    auto GetNoteChannels() const
    {
        return m_notes | std::views::transform([](const std::unique_ptr<CTrackRptNoteChan>& note) { return note.get(); });
    }
    auto GetContourChannels() const
    {
        return m_contours |
               std::views::transform([](const std::unique_ptr<CTrackRptMainChan>& contour) { return contour.get(); });
    }
    CVxlListView* GetNoteList() const { return m_noteList; }
    CVxlListView* GetContourList() const { return m_contourList; }

    // The actions of the buttons.
    void AddNote();
    void RemoveNote();
    void EditNote();
    void AddContour();
    void RemoveContour();
    void EditContour();
    void MoveContour(int step);

private:
    void FillNoteList();
    void FillContourList();
    void ReadNoteChecks();
    void ReadContourChecks();
    void UpdateButtons();
    bool IsSectionTypeAvailable(const tstring& type) const;
    void OnMoveUp() { MoveContour(-1); }
    void OnMoveDown() { MoveContour(1); }
    int OnListChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnNoteDoubleClick(INT_PTR, INT_PTR, INT_PTR);
    int OnContourDoubleClick(INT_PTR, INT_PTR, INT_PTR);
    int OnReportGroupChanged(INT_PTR, INT_PTR, INT_PTR);

    CTrackReportCtrl* m_report;   // not owned
    std::vector<std::unique_ptr<CTrackRptNoteChan>> m_notes;      // working copies
    std::vector<std::unique_ptr<CTrackRptMainChan>> m_contours;   // working copies
    CRangeGroupSelectCtrl* m_reportOn;   // the windows belong to the layout
    CVxlListView* m_noteList;
    CVxlListView* m_contourList;
    CPageListRows m_noteRows;
    CPageListRows m_contourRows;
    CVxlButton* m_addNote;
    CVxlButton* m_removeNote;
    CVxlButton* m_editNote;
    CVxlButton* m_addContour;
    CVxlButton* m_removeContour;
    CVxlButton* m_editContour;
    CVxlButton* m_moveUp;
    CVxlButton* m_moveDown;
};
