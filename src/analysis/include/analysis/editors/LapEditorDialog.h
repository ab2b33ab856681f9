#pragma once
// The lap editor of a circuit session: a paged dialog with the "Laps" page
// (laps between beacons: insert laps from typed lap times, join a lap to
// the one before, edit a lap's time and trust, restore the logged beacons)
// and the "Beacons" page (the beacons themselves: remove, edit). Every
// change takes effect at once and rebuilds the laps; the only button closes
// the editor and reverts nothing.

#include <vector>

#include "analysis/editors/LapEdits.h"
#include "ui/dialogs/VxlLayoutDialog.h"
#include "ui/dialogs/VxlOkCancelDialog.h"
#include "ui/dialogs/VxlPagedDialog.h"
#include "ui/dialogs/VxlPagedDialogLayoutPage.h"

class CDelvarSession;
class CMarker;
class CRange;
class CVxlButton;
class CVxlEdit;
class CVxlListView;

// "Insert Lap(s)": consecutive lap times, one a line, after a reference
// beacon. Layout "lapinsert.ui".
class CLapInsertDialog : public CVxlLayoutDialog<CVxlOkCancelDialog> {
public:
    CLapInsertDialog();

    void SetReferenceMarker(CMarker* marker) { m_reference = marker; }
    // The times (µs) of the last validation that passed, in typed order.
    const std::vector<double>& GetLapTimes() const { return m_times; }

    bool OnInitDialog() override;
    // A line that is not a lap time is refused with a message.
    bool ValidateChanges() override;

    CVxlEdit* GetLapTimesEdit() const { return m_lapTimes; }

private:
    CMarker* m_reference = nullptr;   // not owned
    std::vector<double> m_times;
    CVxlEdit* m_relMarker = nullptr;  // the layout's controls
    CVxlEdit* m_lapTimes = nullptr;
};

// What both pages share: the log's lap edits and a list of rows.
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
    void UpdateButtons();
    // Adds the columns on the first fill; false when the list has none.
    bool BeginFill(const std::vector<std::pair<int, int>>& columns);
    void EndFill();
    void AddRow(const std::vector<tstring>& texts);
    int Ask(int textId, UINT flags);
    virtual void OnInsert() = 0;
    virtual void OnRemove() = 0;
    virtual void OnEdit() = 0;

    CLapEdits* m_edits;   // not owned: the dialog's

private:
    int OnInsertClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnRemoveClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnEditClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR);

    CVxlListView* m_list = nullptr;   // the layout's
};

class CLapsPage : public CLapEditorPage {
public:
    explicit CLapsPage(CLapEdits* edits);

    void FillList() override;
    // The lap of a row; none outside the list.
    CRange* GetLap(int row) const;

private:
    void OnOtherPageChanged() override;
    void OnInsert() override;
    void OnRemove() override;
    void OnEdit() override;
    void OnRestore();
    int OnRestoreClicked(INT_PTR, INT_PTR, INT_PTR);

    std::vector<CRange*> m_laps;   // the rows' laps, not owned
};

class CBeaconsPage : public CLapEditorPage {
public:
    explicit CBeaconsPage(CLapEdits* edits);

    void FillList() override;
    CMarker* GetBeacon(int row) const;

private:
    void OnInsert() override {}
    void OnRemove() override;
    void OnEdit() override;

    std::vector<CMarker*> m_beacons;   // the rows' beacons, not owned
};

class CLapEditorDialog : public CVxlPagedDialog {
public:
    // The log of the session profile's first range; a profile that is no
    // track profile, or has no range, gives empty pages.
    explicit CLapEditorDialog(CDelvarSession* session);
    CLapEditorDialog(CDelvarTrackProfile* profile, CDataLayer* layer);
    ~CLapEditorDialog() override;

    CLapsPage* GetLapsPage() { return m_laps; }
    CBeaconsPage* GetBeaconsPage() { return m_beacons; }

private:
    void Build();

    CLapEdits m_edits;
    CLapsPage* m_laps;         // owned; each page's window deletes it
    CBeaconsPage* m_beacons;
};
