// The open-log-file dialog's Edit Details: the details of a log that is not
// open are edited through the profile's details editor on a copy of the log
// read for the purpose.
#include "dataselect/openfile/DataFileOpenDialog.h"

#include "../res/OpenFileStrings.h"
#include "OpenFileText.h"
#include "analysis/channels/SessionChannelProfile.h"
#include "analysis/details/DetailsEditorDlg.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/DelvarSession.h"
#include "data/DataSource.h"
#include "dataselect/openfile/DataFileOpenLV.h"
#include "dataselect/openfile/LogFileEntry.h"
#include "ui/controls/VxlButton.h"

namespace {

// Full read, as the editor's pages need every detail.
constexpr unsigned kEditReadFlags = 0x0C;

} // namespace

void CDataFileOpenDialog::EditDetails()
{
    const int item = m_logFiles ? m_logFiles->GetNextItem(-1, LVNI_SELECTED) : -1;
    CLogFileEntry* entry = item >= 0 ? m_logFiles->GetEntry(item) : nullptr;
    if (!entry) return;
    const tstring path = entry->GetPath().GetString();
    if (IsFileOpen(path)) {
        const tstring message =
            FormatString(OpenFileText(IDS_OPENFILE_CANNOT_EDIT_OPEN,
                                      L"The details for the file '%s' cannot be edited as the file is already open.")
                             .c_str(),
                         path.c_str());
        ::MessageBoxW(m_hWnd, message.c_str(), OpenFileText(IDS_OPENFILE_EDIT_DETAILS_CAPTION, L"Edit Details").c_str(),
                      MB_OK | MB_ICONERROR);
        return;
    }
    CSessionChannelProfile* profile = m_session ? m_session->GetChannelProfile(true) : nullptr;
    CDelvarProfile* analysis = m_session ? m_session->GetProfile() : nullptr;
    if (!profile || !analysis) return;
    CDataSource source;
    source.SetProfile(profile);
    if (!source.Open(path, kEditReadFlags, profile->GetQuantityMgr(), profile->GetImportMap())) return;
    CDetailsEditorDlg* editor = analysis->GetDetailsEditor();
    if (!editor) return;
    editor->SetDataSource(&source);
    const bool confirmed = editor->DoModalFor(this) == CVxlBaseDialog::kEndedByOK;
    // The copy goes with this call: the editor keeps no pointer to it.
    editor->SetDataSource(nullptr);
    if (confirmed) Refresh();
}

int CDataFileOpenDialog::OnEditDetailsClicked(INT_PTR, INT_PTR, INT_PTR)
{
    EditDetails();
    return 0;
}
