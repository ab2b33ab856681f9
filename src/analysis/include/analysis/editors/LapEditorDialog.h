#pragma once
// The lap editor of a circuit session: a paged dialog with the "Laps" page
// (laps between beacons: insert laps from typed lap times, join a lap to
// the one before, edit a lap's time and trust, restore the logged beacons)
// and the "Beacons" page (the beacons themselves: insert one at the
// cursor, remove, edit). Every
// change takes effect at once and rebuilds the laps; the only button closes
// the editor and reverts nothing.

#include <vector>

#include "analysis/editors/EditorPages.h"
#include "analysis/editors/LapDialogs.h"
#include "analysis/editors/LapEdits.h"
#include "ui/dialogs/VxlLayoutDialog.h"
#include "ui/dialogs/VxlOkCancelDialog.h"
#include "ui/dialogs/VxlPagedDialog.h"

class CDelvarSession;
class CMarker;
class CVxlEdit;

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

class CLapsPage : public CRangeListPage {
public:
    explicit CLapsPage(CLapEdits* edits);

    void OnInitPage() override;
    // The shared offset of the laps in the distance channel's unit.
    void UpdateBeaconOffset();

private:
    int OnAutoInsertClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnBeaconOffsetClicked(INT_PTR, INT_PTR, INT_PTR);
    void OnInsert() override;
    void OnRemove() override;
    void OnEdit() override;
    void OnRestore();
    int OnRestoreClicked(INT_PTR, INT_PTR, INT_PTR);

    AutoInsertChoice m_autoInsert;   // while the editor is open
};

class CBeaconsPage : public CMarkerListPage {
public:
    explicit CBeaconsPage(CLapEdits* edits);

private:
    // A manual beacon at the session's cursor, once the marker dialog
    // accepts it; nothing is made on Cancel.
    void OnInsert() override;
};

class CLapEditorDialog : public CTrackEditorDialog {
public:
    explicit CLapEditorDialog(CDelvarSession* session);
    CLapEditorDialog(CDelvarTrackProfile* profile, CDataLayer* layer);

    CLapsPage* GetLapsPage() { return m_laps; }
    CBeaconsPage* GetBeaconsPage() { return m_beacons; }

private:
    CLapsPage* m_laps;   // owned by the base
    CBeaconsPage* m_beacons;
};
