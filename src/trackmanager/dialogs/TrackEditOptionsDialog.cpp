/*
 * Lets the user change two stored preferences, loading them in OnInitDialog and writing them back
 * only in ApplyChanges, so closing the dialog without applying leaves both as they were.
 */
#include "trackmanager/dialogs/TrackEditOptionsDialog.h"

#include "TrackManagerStrings.h"
#include "core/prefs/PrefAccess.h"
#include "core/tpath.h"
#include "ui/controls/VxlCheckBox.h"

CTrackEditOptionsDialog::CTrackEditOptionsDialog() : CVxlLayoutDialog(L"trackeditoptions.ui")
{
    SetLabel(LoadResourceString(IDS_TRACKEDIT_OPTIONS_TITLE).c_str());
    m_showNotes = dynamic_cast<CVxlCheckBox*>(FindControl("ShowNotesChkBox"));
    m_export = dynamic_cast<CVxlCheckBox*>(FindControl("ExportVP1ChkBox"));
}

bool CTrackEditOptionsDialog::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    const tstring folder = ReadPrefText(L"TrackMapFolder");
    const bool folderExists = !folder.empty() && tpath(folder).IsFolder();
    if (m_showNotes) m_showNotes->SetCheck(ReadPrefInt(L"TrackEditShowNotes", 0) != 0);
    if (m_export) {
        m_export->SetEnabled(folderExists);
        // Shown unchecked without the folder even if the stored value is 1. The disabled box is
        // then skipped in ApplyChanges, so that 1 survives and shows again once the folder exists.
        m_export->SetCheck(folderExists && ReadPrefInt(L"TrackEditExportVP1", 0) != 0);
    }
    if (m_showNotes && m_showNotes->GetHwnd()) FocusControl(m_showNotes->GetHwnd());
    return false;
}

void CTrackEditOptionsDialog::ApplyChanges()
{
    CVxlLayoutDialog::ApplyChanges();
    if (m_showNotes) StorePrefInt(L"TrackEditShowNotes", m_showNotes->GetCheck() ? 1 : 0);
    // Without the folder the choice was not offered: the setting stays.
    if (m_export && m_export->IsEnabled()) StorePrefInt(L"TrackEditExportVP1", m_export->GetCheck() ? 1 : 0);
}
