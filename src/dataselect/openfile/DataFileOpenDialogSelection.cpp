// The open-log-file dialog's selection: files gathered from the log-file
// list (by button, double click or drag) into the selection list, refused
// when already open, and taken out again.
#include "dataselect/openfile/DataFileOpenDialog.h"

#include <algorithm>
#include <memory>

#include "../res/OpenFileStrings.h"
#include "OpenFileText.h"
#include "analysis/channels/SessionChannelProfile.h"
#include "analysis/session/DelvarSession.h"
#include "dataselect/openfile/LogFileEntry.h"
#include "ui/controls/VxlButton.h"

// Fill deletes every row and the row selection with it, so the selected paths are saved first and
// selected again afterwards.
void CDataFileOpenDialog::RefillSelection()
{
    if (!m_selected) return;
    std::vector<tstring> kept;
    m_selected->GetSelectedPaths(kept);
    m_selected->Fill();
    m_selected->SelectPaths(kept);
    m_logFiles->RefreshIcons();
}

bool CDataFileOpenDialog::IsFileOpen(const tstring& path)
{
    // Without a session or a profile no file counts as open.
    CSessionChannelProfile* profile = m_session ? m_session->GetChannelProfile(false) : nullptr;
    return profile && profile->ContainsFile(path);
}

bool CDataFileOpenDialog::IsInSelection(const tstring& path)
{
    // While the pane is hidden this answers false even for a gathered file, so its icon shows it
    // as addable. AddToSelection asks the list directly and still refuses the duplicate.
    return m_showSelected && m_selected && m_selected->HasPath(path);
}

int CDataFileOpenDialog::GetEntryState(CLogFileEntry* entry)
{
    const tstring& path = entry->GetPath().GetString();
    // Being open outranks being in the selection, so a file that is both gets the already-open
    // icon.
    if (IsFileOpen(path)) return CDataFileOpenLV::kAlreadyOpen;
    if (IsInSelection(path)) return CDataFileOpenLV::kInSelection;
    return CDataFileOpenLV::kCanBeAdded;
}

// Not a silent query: for a file already open it shows a message box and waits for it. A null
// entry passes, so callers check for null themselves.
bool CDataFileOpenDialog::CanAddFile(CLogFileEntry* entry)
{
    if (!entry || !IsFileOpen(entry->GetPath().GetString())) return true;
    const tstring message = FormatString(OpenFileText(IDS_OPENFILE_ALREADY_OPEN, L"The file '%s' is already open.").c_str(),
                                         entry->GetPath().GetString().c_str());
    MessageBoxW(m_hWnd, message.c_str(), OpenFileText(IDS_OPENFILE_ADD_CAPTION, L"Add File").c_str(), MB_OK | MB_ICONINFORMATION);
    return false;
}

bool CDataFileOpenDialog::AddToSelection(CLogFileEntry* entry)
{
    // The order decides what the user sees: an open file is refused with a message, a file already
    // gathered without one.
    if (!entry || !m_selected || !CanAddFile(entry) || m_selected->HasPath(entry->GetPath().GetString())) return false;
    // The selection owns a copy, because a rescan frees the log-file list's entries. The rows do
    // not change until the caller runs Fill, which lets a batch be added with one refill.
    m_selected->AddEntry(std::make_unique<CLogFileEntry>(*entry));
    return true;
}

void CDataFileOpenDialog::AddSelectedToSelection()
{
    std::vector<CLogFileEntry*> chosen;
    m_logFiles->GetSelectedEntries(chosen);
    bool added = false;
    // The call stands left of the || so that it runs for each entry; the other way round, the
    // first success would skip the rest.
    for (CLogFileEntry* entry : chosen) added = AddToSelection(entry) || added;
    if (added) {
        m_selected->ClearSelection();
        m_selected->Fill();
        m_logFiles->RefreshIcons();
        UpdateButtons();
    }
    if (m_logFiles->GetHwnd()) ::SetFocus(m_logFiles->GetHwnd());
}

void CDataFileOpenDialog::RemoveSelectedFromSelection()
{
    int first = -1;
    if (m_selected->RemoveSelected(&first) == 0) return;
    m_selected->Fill();
    m_logFiles->RefreshIcons();
    const int count = m_selected->GetItemCount();
    if (count > 0) {
        // Selects the row that moved up into the gap, or the last one. With five rows, removing
        // row 1 selects the new row 1; removing rows 3 and 4 leaves three, and min(3, 2) gives row
        // 2. Rows follow the order of the entries, so the index fits both.
        const int item = std::min(std::max(first, 0), count - 1);
        m_selected->SelectPaths({m_selected->GetEntries()[static_cast<size_t>(item)]->GetPath().GetString()});
    }
    UpdateDetails();
    UpdateButtons();
}

void CDataFileOpenDialog::DropOnSelection(const std::vector<CLogFileEntry*>& entries)
{
    std::vector<tstring> added;
    for (CLogFileEntry* entry : entries)
        if (AddToSelection(entry)) added.push_back(entry->GetPath().GetString());
    if (added.empty()) return;
    m_selected->Fill();
    // SelectPaths and ClearSelection suppress the selection handlers, which is why the details and
    // buttons are updated by hand below.
    m_selected->SelectPaths(added);
    m_logFiles->ClearSelection();
    m_logFiles->RefreshIcons();
    UpdateDetails();
    UpdateButtons();
}

void CDataFileOpenDialog::DragOutOfSelection(const std::vector<tstring>& paths)
{
    if (m_selected->RemovePaths(paths) == 0) return;
    m_selected->Fill();
    m_logFiles->RefreshIcons();
    UpdateDetails();
    UpdateButtons();
}

// With the selection pane hidden, activating a file confirms the dialog and the entry is not
// looked at. With it shown, the file is gathered, and false means it was refused.
bool CDataFileOpenDialog::ActivateFile(CLogFileEntry* entry)
{
    if (!m_showSelected) {
        OnOK();
        return true;
    }
    if (!AddToSelection(entry)) return false;
    m_selected->ClearSelection();
    m_selected->Fill();
    m_logFiles->RefreshIcons();
    UpdateButtons();
    return true;
}

int CDataFileOpenDialog::OnAddClicked(INT_PTR, INT_PTR, INT_PTR)
{
    if (m_showSelected) AddSelectedToSelection();
    return 0;
}

int CDataFileOpenDialog::OnRemoveClicked(INT_PTR, INT_PTR, INT_PTR)
{
    RemoveSelectedFromSelection();
    if (m_selected->GetHwnd()) ::SetFocus(m_selected->GetHwnd());
    return 0;
}

int CDataFileOpenDialog::OnOptionsClicked(INT_PTR, INT_PTR, INT_PTR)
{
    RunOptions();
    return 0;
}

int CDataFileOpenDialog::OnLogFileActivated(INT_PTR, INT_PTR, INT_PTR item)
{
    std::vector<CLogFileEntry*> chosen;
    m_logFiles->GetSelectedEntries(chosen);
    // The selected file comes first; the activated item is used only when nothing is selected.
    CLogFileEntry* entry = chosen.empty() ? m_logFiles->GetEntry(static_cast<int>(item)) : chosen.front();
    // A null entry may pass only while the pane is hidden, since ActivateFile then does not use
    // it.
    if (entry || !m_showSelected) ActivateFile(entry);
    return 0;
}

int CDataFileOpenDialog::OnSelectedActivated(INT_PTR, INT_PTR, INT_PTR)
{
    RemoveSelectedFromSelection();
    return 0;
}

int CDataFileOpenDialog::OnLogFilesSelectionChanged(INT_PTR, INT_PTR, INT_PTR)
{
    // Changes made by code are ignored here; otherwise clearing one list from the other's handler
    // would set off the handlers in turn.
    if (m_logFiles->IsUpdatingSelection() || m_selected->IsUpdatingSelection()) return 0;
    // At most one list keeps a selection after a user's change. Only a non-empty selection clears
    // the other list, so deselecting here leaves the other alone.
    if (m_logFiles->GetSelectedCount() > 0) m_selected->ClearSelection();
    UpdateDetails();
    UpdateButtons();
    return 0;
}

int CDataFileOpenDialog::OnSelectedSelectionChanged(INT_PTR, INT_PTR, INT_PTR)
{
    if (m_logFiles->IsUpdatingSelection() || m_selected->IsUpdatingSelection()) return 0;
    if (m_selected->GetSelectedCount() > 0) m_logFiles->ClearSelection();
    UpdateDetails();
    UpdateButtons();
    return 0;
}
