#pragma once
// The pages the lap and stage editors share: a list of the log's laps (or
// stages) and a list of its beacons (or stage marks), with the commands on
// them. Every change takes effect at once: the page refills its list and
// tells the other page, which rebuilds the ranges or refills.

#include <utility>
#include <vector>

#include "analysis/editors/LapEdits.h"
#include "ui/dialogs/VxlPagedDialog.h"
#include "ui/dialogs/VxlPagedDialogLayoutPage.h"

class CDataLayer;
class CDelvarSession;
class CDelvarTrackProfile;
class CMarker;
class CRange;
class CVxlButton;
class CVxlListView;
class CVxlOkCancelDialog;

// The session's profile as a track profile; none for other kinds.
CDelvarTrackProfile* TrackProfileOf(CDelvarSession* session);
// The data layer of the profile's first range; none without one.
CDataLayer* FirstRangeLayer(CDelvarTrackProfile* profile);
// The editors' one button: OK labelled "Close", and no Cancel.
void MakeCloseOnly(CVxlOkCancelDialog& dialog);

// A page of the lap or stage editor: a list of rows over the log's edits,
// with Insert, Remove and Edit buttons where the layout has them.
class CLapEditorPage : public CVxlPagedDialogLayoutPage {
public:
    CLapEditorPage(const wchar_t* layoutName, int labelId, CLapEdits* edits, const char* listName);

    void OnInitPage() override;
    // Code 1: the other page changed the beacons.
    void OnDialogNotify(INT_PTR code, INT_PTR object) override;

    CVxlListView* GetList() const { return m_list; }
    CVxlButton* GetButton(const char* name);
    // The selected row; -1 without one.
    int GetSelectedRow() const;
    virtual void FillList() = 0;

protected:
    // A change made here: refill, and tell the other page.
    void RefreshAndNotify();
    virtual void OnOtherPageChanged() { FillList(); }
    // Remove and Edit need a selected row.
    virtual void UpdateButtons();
    // Adds the columns on the first fill; false when the list has none.
    bool BeginFill(const std::vector<std::pair<int, int>>& columns);
    void EndFill();
    // The first cell shows the image of the list's small images (none: -1).
    void AddRow(const std::vector<tstring>& texts, int image = -1);
    // Rows drawn in the grey of disabled text.
    virtual bool IsRowGrey(int) const { return false; }
    int Ask(int textId, UINT flags);
    int AskText(const tstring& text, UINT flags);
    virtual void OnInsert() = 0;
    virtual void OnRemove() = 0;
    virtual void OnEdit() = 0;

    CLapEdits* m_edits;   // not owned: the dialog's

private:
    int OnInsertClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnRemoveClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnEditClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnItemPrePaint(INT_PTR, INT_PTR, INT_PTR record);

    CVxlListView* m_list = nullptr;   // the layout's
};


// A page listing the laps (or stages): name, beacon-to-beacon time, time
// with the offsets, and the beacons (marks) it runs between.
class CRangeListPage : public CLapEditorPage {
public:
    // The layout's list, the page label and the five column titles.
    CRangeListPage(const wchar_t* layoutName, const char* listName, int labelId, CLapEdits* edits,
                   const int (&columnIds)[5]);

    void FillList() override;
    // The range of a row; none outside the list.
    CRange* GetRange(int row) const;

protected:
    void OnOtherPageChanged() override;
    // A disabled range.
    bool IsRowGrey(int row) const override;
    // The rows' ranges go with the rebuild that follows.
    void ForgetRows() { m_ranges.clear(); }
    // Edits the row's range in the range dialog of the caption; false on
    // Cancel. Following manual ends move along when asked to.
    bool EditRange(int captionId, bool moveFollowing);

private:
    int m_columnIds[5];
    std::vector<CRange*> m_ranges;   // the rows' ranges, not owned
    int m_trustedImage = -1;         // marks a trusted range's row
};

// A page listing the markers of the beacon (or stage marker) group, with
// their times.
class CMarkerListPage : public CLapEditorPage {
public:
    CMarkerListPage(const wchar_t* layoutName, const char* listName, int labelId, CLapEdits* edits, int nameColumnId,
                    int timeColumnId, int removeQuestionId);

    void FillList() override;
    CMarker* GetMarker(int row) const;

protected:
    // A marker that keeps its place (logged, or a limit of the log).
    bool IsRowGrey(int row) const override;
    void OnInsert() override {}
    void OnRemove() override;
    void OnEdit() override;

private:
    int m_nameColumnId;
    int m_timeColumnId;
    int m_removeQuestionId;
    std::vector<CMarker*> m_markers;   // the rows' markers, not owned
};

// The lap or stage editor: two pages over one log's edits, one Close
// button; the dialog owns its pages.
class CTrackEditorDialog : public CVxlPagedDialog {
public:
    ~CTrackEditorDialog() override;

protected:
    CTrackEditorDialog(CDelvarTrackProfile* profile, CDataLayer* layer) : m_edits(profile, layer) {}
    // Takes both pages over.
    void Build(int labelId, const char* componentName, SIZE defaultSize, int helpId, CLapEditorPage* first,
               CLapEditorPage* second);

    CLapEdits m_edits;

private:
    CLapEditorPage* m_first = nullptr;    // owned
    CLapEditorPage* m_second = nullptr;   // owned
};
