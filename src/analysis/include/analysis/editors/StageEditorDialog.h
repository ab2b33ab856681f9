#pragma once
// The stage editor of a rally session: a paged dialog with the "Stages"
// page (remove a stage's marks, edit a stage's time and trust) and the
// "Stage Markers" page (remove and edit single marks); and the dialog that
// inserts a stage of a typed length at a start time. Every change takes
// effect at once and rebuilds the stages; the only button closes the
// editor.

#include "analysis/editors/EditorPages.h"
#include "analysis/editors/LapEdits.h"
#include "ui/dialogs/VxlLayoutDialog.h"
#include "ui/dialogs/VxlOkCancelDialog.h"
#include "ui/dialogs/VxlPagedDialog.h"

class CDelvarSession;
class CVxlEdit;

// "Insert Stage(s)": the stage length as minutes, seconds and a fraction.
// Layout "stageinsert.ui".
class CStageInsertDialog : public CVxlLayoutDialog<CVxlOkCancelDialog> {
public:
    // The reference marker is only shown; the stage starts at start (µs).
    CStageInsertDialog(CDelvarTrackProfile* profile, CDataLayer* layer, CMarker* reference, double start);

    bool OnInitDialog() override;
    // An empty, unreadable or not positive length is refused with a
    // message, and so is a stage no part of which lies inside the log.
    bool ValidateChanges() override;
    // Inserts the stage; false in GetInserted when it lay outside the log.
    void ApplyChanges() override;

    CVxlEdit* GetTimeEdit() const { return m_timeEdit; }
    bool GetInserted() const { return m_inserted; }

private:
    CDelvarTrackProfile* m_profile;   // not owned
    CDataLayer* m_layer;              // not owned
    CMarker* m_reference;             // not owned
    double m_start;
    double m_length = 0;
    bool m_inserted = false;
    CVxlEdit* m_relMarker = nullptr;  // the layout's controls
    CVxlEdit* m_timeEdit = nullptr;
};

class CStagesPage : public CRangeListPage {
public:
    explicit CStagesPage(CLapEdits* edits);

private:
    void OnInsert() override {}
    void OnRemove() override;
    void OnEdit() override;
    // Remove needs an enabled stage with both marks; Edit an enabled one.
    void UpdateButtons() override;
};

class CStageMarkersPage : public CMarkerListPage {
public:
    explicit CStageMarkersPage(CLapEdits* edits);
};

class CStageEditorDialog : public CTrackEditorDialog {
public:
    explicit CStageEditorDialog(CDelvarSession* session);
    CStageEditorDialog(CDelvarTrackProfile* profile, CDataLayer* layer);

    CStagesPage* GetStagesPage() { return m_stages; }
    CStageMarkersPage* GetMarkersPage() { return m_markers; }

private:
    CStagesPage* m_stages;   // owned by the base
    CStageMarkersPage* m_markers;
};
