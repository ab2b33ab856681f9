#pragma once
// The one run of a drag log: its start-of-run marker ("SOR") in the
// profile's run marker group, from which the run rule builds the run and
// its splits. A new run replaces every run and split of the log; a log
// never keeps more than its first start.

#include "ui/dialogs/VxlLayoutDialog.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

#include "core/tstring.h"

class CChannelEditText;
class IChunkReader;
class IChunkWriter;
class CDataLayer;
class CDelvarDragProfile;
class CMarker;
class CVxlCheckBox;
class CVxlComboBox;
class CVxlEdit;

// The automatic run dialog's choices, kept by each drag profile: the
// detector (0 automatic detection, 1 edge detection) and its channel.
struct RunAutoInsertSettings {
    int method = 0;
    tstring channel = L"Drive Shaft Speed";
    bool visibleOnly = false;
};

// The settings from a "RunAutoInsert" chunk: a key it lacks leaves its
// setting, a missing "Id" leaves no channel.
void LoadRunAutoInsertSettings(IChunkReader* reader, RunAutoInsertSettings& settings);
// A child chunk "RunAutoInsert" with the settings, unless they are the
// plain ones (automatic detection on "Smooth Drive RPM", all of the log).
void SaveRunAutoInsertSettings(IChunkWriter* writer, const RunAutoInsertSettings& settings);

// Replaces the log's runs and splits by one trusted, adjustable
// start-of-run marker at the absolute time (µs); the rules are not run.
// None without the profile's run and split group names.
CMarker* InsertRun(CDelvarDragProfile* profile, CDataLayer* layer, double time);
// Keeps only the first start-of-run marker of the run group, dropping the
// other markers of the run and split groups and their ranges; none (and no
// change) without one.
CMarker* KeepFirstRun(CDelvarDragProfile* profile, CDataLayer* layer);
// The run details one a line: the name padded to 20, a tab, ": ", the text.
tstring DescribeRunDetails(CDataLayer* layer);
// The profile's details editor over the layer's log, run over the owner;
// after OK the edit shown (when given) describes the run details anew.
void EditRunDetails(CDelvarDragProfile* profile, CDataLayer* layer, HWND owner, CVxlEdit* shown);

// "Create Run at Cursor" (the cursor's time shown) or "Edit Run" (the start
// time typed as seconds and thousandths). Layout "runcursorinsert.ui".
class CRunCursorInsertDialog : public CVxlLayoutDialog<CVxlOkCancelDialog> {
public:
    CRunCursorInsertDialog(CDelvarDragProfile* profile, CDataLayer* layer, double time, bool edit);

    bool OnInitDialog() override;
    // In edit mode a start time that is not seconds and thousandths (with
    // nothing after them) is refused with a message; an empty one keeps the
    // time given.
    bool ValidateChanges() override;
    void ApplyChanges() override;

    double GetTime() const { return m_time; }
    CVxlEdit* GetTimeEdit() const { return m_timeEdit; }
    CVxlEdit* GetDetailsEdit() const { return m_details; }

private:
    int OnEditDetails(INT_PTR, INT_PTR, INT_PTR);

    CDelvarDragProfile* m_profile;   // not owned
    CDataLayer* m_layer;             // not owned
    double m_time;
    bool m_edit;
    CVxlEdit* m_timeEdit = nullptr;  // the layout's controls
    CVxlEdit* m_details = nullptr;
};

// "Create Run Automatically": a detector run on a chosen channel; the run
// is inserted where it finds the start. Layout "runautoinsert.ui".
class CRunAutoInsertDialog : public CVxlLayoutDialog<CVxlOkCancelDialog> {
public:
    CRunAutoInsertDialog(CDelvarDragProfile* profile, CDataLayer* layer, RunAutoInsertSettings* settings);

    bool OnInitDialog() override;
    // Stores the choices and runs the detector; without a start found it
    // says so (and still closes).
    void ApplyChanges() override;

    CVxlComboBox* GetMethodCombo() const { return m_method; }
    CChannelEditText* GetChannelEdit() const { return m_channel; }
    bool GetInserted() const { return m_inserted; }

private:
    int OnMethodChanged(INT_PTR, INT_PTR, INT_PTR);
    // 0 automatic detection, 1 edge detection, as the combo box shows.
    int SelectedMethod() const;
    int OnEditDetails(INT_PTR, INT_PTR, INT_PTR);

    CDelvarDragProfile* m_profile;       // not owned
    CDataLayer* m_layer;                 // not owned
    RunAutoInsertSettings* m_settings;   // not owned
    bool m_inserted = false;
    CVxlComboBox* m_method = nullptr;    // the layout's controls
    CChannelEditText* m_channel = nullptr;
    CVxlCheckBox* m_visibleOnly = nullptr;
    CVxlEdit* m_details = nullptr;
};
