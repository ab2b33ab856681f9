#pragma once
// The track editor's options: whether section labels are drawn on its map
// (TrackEditShowNotes) and whether saving a track also writes the older map
// file into the track-map folder (TrackEditExportVP1, offered only while
// that folder exists).

#include "ui/dialogs/VxlLayoutDialog.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

class CVxlCheckBox;

class CTrackEditOptionsDialog : public CVxlLayoutDialog<CVxlOkCancelDialog> {
public:
    CTrackEditOptionsDialog();

    CVxlCheckBox* GetShowNotesBox() const { return m_showNotes; }
    CVxlCheckBox* GetExportBox() const { return m_export; }

    bool OnInitDialog() override;
    void ApplyChanges() override;

private:
    CVxlCheckBox* m_showNotes = nullptr;   // the layout's controls
    CVxlCheckBox* m_export = nullptr;
};
