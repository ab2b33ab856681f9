// The open-log-file dialog's state file ("FileOpen.xml" in the session's
// folder): placement, splitter positions, the panes shown and the columns.
#include "dataselect/openfile/DataFileOpenDialog.h"

#include <algorithm>

#include "../res/OpenFileStrings.h"
#include "OpenFileText.h"
#include "analysis/session/DelvarSession.h"
#include "core/AppContext.h"
#include "interfaces/host/HostServices.h"
#include "interfaces/host/IAppContext.h"
#include "ui/splitter/VxlHSplitterPanel.h"
#include "ui/splitter/VxlVSplitterPanel.h"

tstring CDataFileOpenDialog::GetStateFilePath() const
{
    return m_session ? CDataFileOpenState::GetPath(m_session->GetSessionFolder()) : tstring();
}

bool CDataFileOpenDialog::LoadState()
{
    const tstring path = GetStateFilePath();
    if (path.empty()) return false;
    m_stateError.clear();
    tstring error;
    const bool loaded = m_state.Load(path, &error);
    ApplyState(m_state);
    // A stored set without a shown column (no "Detail" at all, say) would
    // list no file and leave no header to bring a column back.
    const bool listable = std::any_of(m_state.columns.begin(), m_state.columns.end(),
                                      [](const auto& column) { return column->IsChoosable() && column->IsVisible(); });
    if (loaded && !listable) return false;
    if (loaded) {
        m_columns.CopyFrom(m_state.columns);
        // The copies lose the sort: the stored one comes back.
        for (size_t i = 0; i < m_columns.size(); ++i) m_columns[i]->SetSort(m_state.columns[i]->GetSort());
        // Columns the file leaves out stay choosable in the options dialog.
        m_columns.CompleteWithDefaults();
        return true;
    }
    // A missing file is the first use, not damage.
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    m_stateError = error;
    IAppContext* context = GetAppContext();
    if (ILogMgr* log = context ? context->GetLogMgr() : nullptr) {
        const tstring text = FormatString(
            OpenFileText(IDS_OPENFILE_STATE_UNREADABLE,
                 L"The saved layout of the Open Log File dialog could not be read (%s); the default columns are used.")
                .c_str(),
            error.c_str());
        log->Log(LogLevel::Error, L"%1!s!", text.c_str());
    }
    return false;
}

void CDataFileOpenDialog::ApplyState(const CDataFileOpenState& state)
{
    if (state.splitterPos[0] && m_treeSplitter) m_treeSplitter->SetPosition(*state.splitterPos[0]);
    if (state.splitterPos[1] && m_detailsSplitter) m_detailsSplitter->SetAnchoredPos(*state.splitterPos[1]);
    if (state.splitterPos[2] && m_logFilesSplitter) m_logFilesSplitter->SetAnchoredPos(*state.splitterPos[2]);
    if (state.showFolders) ShowFolders(*state.showFolders);
    if (state.showSelected) ShowSelected(*state.showSelected);
    if (state.showDetails) ShowDetails(*state.showDetails);
}

void CDataFileOpenDialog::SaveState()
{
    const tstring path = GetStateFilePath();
    if (path.empty()) return;
    if (m_logFiles) m_logFiles->CaptureColumns(m_columns);
    CDataFileOpenState state;
    WINDOWPLACEMENT placement{sizeof(WINDOWPLACEMENT)};
    if (m_hWnd && ::GetWindowPlacement(m_hWnd, &placement)) state.placement = placement;
    if (m_treeSplitter) state.splitterPos[0] = m_treeSplitter->GetPosition();
    if (m_detailsSplitter) state.splitterPos[1] = m_detailsSplitter->GetAnchoredPos();
    if (m_logFilesSplitter) state.splitterPos[2] = m_logFilesSplitter->GetAnchoredPos();
    state.showFolders = m_showFolders;
    state.showSelected = m_showSelected;
    state.showDetails = m_showDetails;
    state.columns.CopyFrom(m_columns);
    for (size_t i = 0; i < m_columns.size(); ++i) state.columns[i]->SetSort(m_columns[i]->GetSort());
    state.Save(path);
}
