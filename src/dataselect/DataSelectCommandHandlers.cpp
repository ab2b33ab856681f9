// The data-select control's commands, its menus and buttons in the host's
// frame, and its "DataSelect" chunk.
#include "dataselect/DataSelectControl.h"

#include <commctrl.h>

#include <vector>

#include "analysis/channels/SessionChannelProfile.h"
#include "analysis/details/DetailsDialog.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/DelvarSession.h"
#include "core/AppContext.h"
#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "data/DataSource.h"
#include "data/markers/Range.h"
#include "data/video/VideoBlock.h"
#include "dataselect/DSCtrlDataPort.h"
#include "dataselect/DSCtrlFilter.h"
#include "dataselect/DSCtrlRangePanel.h"
#include "dataselect/DSCtrlRow.h"
#include "dataselect/DSCtrlTreeRowNode.h"
#include "dataselect/DataSelectCommands.h"
#include "tdgraph/dialogs/OffsetDialog.h"
#include "dataselect/LogFileChooser.h"
#include "display/ports/DataPort.h"
#include "interfaces/host/IVxlReBar.h"
#include "interfaces/host/IAppContext.h"
#include "ui/controls/ProjectButtonBar.h"
#include "interfaces/host/IVxlCommandBar.h"
#include "ui/menus/VxlMenuBar.h"
#include "ui/menus/VxlMenuItem.h"
#include "ui/menus/VxlPopupMenu.h"
#include "platform/controls/ListViewCtrl.h"

using namespace dataselect_cmd;

int CDataSelectControl::OnOpenLogFile(CVxlAction*)
{
    // The folder is a local copy, so leaving the chooser without a choice returns before
    // SetLogFolder and the remembered folder stays as it was.
    tstring folder = GetLogFolder();
    std::vector<tstring> chosen;
    if (!ChooseLogFiles(m_session, MainWindow(), folder, chosen)) return 0;
    SetLogFolder(folder);
    // The files are not opened here: OpenLogFiles queues those the session does not hold yet, and
    // the window opens them when the posted message arrives.
    OpenLogFiles(chosen);
    return 0;
}

int CDataSelectControl::OnCloseAllLogFiles(CVxlAction*)
{
    // With exactly one log open there is no question; otherwise anything but Yes leaves every log
    // open.
    if (m_dataSources.size() != 1 &&
        MessageBoxW(MainWindow(), LoadResourceString(kCloseAllQuestion).c_str(), LoadResourceString(kCloseAllCaption).c_str(),
                    MB_YESNO | MB_ICONWARNING) != IDYES)
        return 0;
    CloseAllDataSources();
    // False, because CloseAllDataSources ends by refreshing the profile's actions itself.
    UpdateActions(false);
    return 0;
}

// Takes the first selected item of the active panel's list. The search starts at -1, before the
// first item, and gives -1 when nothing is selected; that -1 goes on to GetListRow, so the
// handlers test the row for null before they use it.
CDSCtrlRow* CDataSelectControl::GetSelectedRow() const
{
    CDSCtrlRangePanel* panel = GetActivePanel();
    HWND list = panel ? panel->GetListView() : nullptr;
    if (!list) return nullptr;
    return panel->GetListRow(platform::ListViewCtrl(list).GetNextItem(-1, LVNI_SELECTED));
}

// The logs under the selected node: a lap's log, or every log under an
// outing's heading, which has no row of its own.
int CDataSelectControl::OnCloseLogFiles(CVxlAction*)
{
    CDSCtrlRangePanel* panel = GetActivePanel();
    // Works from the tree node rather than from GetSelectedRow, since a heading has a node but no
    // row.
    CTreeRowNode* node = panel ? panel->GetSelectedNode() : nullptr;
    if (!node) return 0;
    std::vector<CDSCtrlSelectionRow*> rows;
    node->CollectSelectionRows(rows);
    // Taken first: each close rebuilds the rows.
    std::vector<CDataSource*> sources;
    for (CDSCtrlSelectionRow* row : rows) sources.push_back(row->GetDataSource());
    // CloseDataSource takes the log off the control and its panels and then removes its item from
    // the session, so a pointer in this list must not be used once its turn has passed.
    for (CDataSource* source : sources) CloseDataSource(source);
    UpdateActions(false);
    return 0;
}

int CDataSelectControl::OnPrevious(CVxlAction*)
{
    // Steps the Main port of the active panel. GetRangeListPort gives null without a panel or
    // port, and the command then does nothing.
    if (CRLDataPort* port = GetRangeListPort(kMainPort)) port->SelectPreviousRange();
    return 0;
}

int CDataSelectControl::OnNext(CVxlAction*)
{
    if (CRLDataPort* port = GetRangeListPort(kMainPort)) port->SelectNextRange();
    return 0;
}

int CDataSelectControl::OnSelectFastest(CVxlAction*)
{
    CDelvarProfile* profile = m_session ? m_session->GetProfile() : nullptr;
    CDSCtrlRangePanel* panel = GetActivePanel();
    // CreateActions makes this command only for a profile with the flag; the handler tests the
    // flag again before it touches the panel.
    if (!panel || !profile || !profile->HasFlag(kFlagFastest)) return 0;
    panel->SelectFastest(nullptr);
    // The selection may have changed which range is Main, so the commands that depend on it are
    // enabled anew and the profile's actions are refreshed too.
    UpdateActions(true);
    return 0;
}

int CDataSelectControl::OnSwitchMainAndReference(CVxlAction*)
{
    if (CDSCtrlRangePanel* panel = GetActivePanel()) panel->SwitchMainAndReference();
    UpdateActions(true);
    return 0;
}

// The list's own keys select only while the list has the focus, so that
// the letters do not interfere with typing elsewhere.
int CDataSelectControl::OnSelectFromList(CVxlAction* action)
{
    // The active panel needs no test of its own here, because ListHasFocus is true only when there
    // is one. The user value is the port to fill: kSelectReference, for example, carries
    // kReferencePort.
    if (action && ListHasFocus()) GetActivePanel()->SelectFromList(action->GetUserValue());
    UpdateActions(true);
    return 0;
}

// A zero offset is a time offset: the range is measured in time again.
int CDataSelectControl::OnZeroOffset(CVxlAction*)
{
    CDSCtrlRow* row = GetSelectedRow();
    if (CRange* range = row ? row->GetRowRange() : nullptr) range->SetTimeOffset(0.0);
    return 0;
}

int CDataSelectControl::OnZeroAllOffsets(CVxlAction*)
{
    CDSCtrlRow* row = GetSelectedRow();
    // The scope is the selected row's siblings, itself included, reached through their common
    // parent. A row without a parent changes nothing, and siblings that have no range are passed
    // over.
    CDSCtrlPrimaryRow* parent = row ? row->GetParentRow() : nullptr;
    if (!parent) return 0;
    for (CDSCtrlRow* sibling : parent->GetChildren())
        if (CRange* range = sibling->GetRowRange()) range->SetTimeOffset(0.0);
    return 0;
}

// The position of each filter is the user value of its command in the command table: kShowFastest3
// carries 3 and so finds CDSCtrlShortestNFilter(3) at m_filters[3]. Inserting or reordering
// filters here means changing those user values as well. The constructor calls this once; another
// call would append a second set.
void CDataSelectControl::CreateFilters()
{
    m_filters.push_back(std::make_unique<CDSCtrlAllFilter>(true));
    m_filters.push_back(std::make_unique<CDSCtrlFilterSelected>());
    m_filters.push_back(std::make_unique<CDSCtrlShortestNFilter>(1));
    m_filters.push_back(std::make_unique<CDSCtrlShortestNFilter>(3));
    m_filters.push_back(std::make_unique<CDSCtrlShortestNPCFilter>(10));
}

// The filter switches the laps of the log under the active panel's selected
// row; the panel does nothing unless that row holds the laps of one log.
int CDataSelectControl::OnFilter(CVxlAction* action)
{
    CDSCtrlRangePanel* panel = GetActivePanel();
    const int index = action ? action->GetUserValue() : -1;
    // A missing action counts as -1 and is turned away with anything past the end; with the five
    // filters of CreateFilters the indexes 0 to 4 pass.
    if (!panel || index < 0 || index >= static_cast<int>(m_filters.size())) return 0;
    // The panel gets a plain pointer; m_filters goes on owning the filter.
    panel->ApplyFilter(m_filters[index].get());
    return 0;
}

// The details of the selected row's log (the main range's without a row).
int CDataSelectControl::OnDetails(CVxlAction*)
{
    CDSCtrlRow* row = GetSelectedRow();
    CDSCtrlSelectionRow* fileRow = row ? row->GetSelectionRow() : nullptr;
    CRange* main = GetMainRange();
    // The main range counts only when the selected row leads to no selection row. If there is a
    // selection row, its data source is final, even when null.
    CDataSource* source = fileRow ? fileRow->GetDataSource() : main ? main->GetDataSource() : nullptr;
    if (!source) return 0;
    CDetailsDialog dialog(m_session);
    dialog.SetDataSource(source);
    IAppContext* context = GetAppContext();
    dialog.DoModal(context ? context->GetMainWindow() : nullptr);
    return 0;
}

// The video sources of the selected row's log.
int CDataSelectControl::OnVideo(CVxlAction*)
{
    CDSCtrlRow* row = GetSelectedRow();
    // Unlike OnDetails there is no falling back on the main range: a row without a range ends the
    // command.
    CRange* range = row ? row->GetRowRange() : nullptr;
    CDataSource* source = range ? range->GetDataSource() : nullptr;
    if (!source) return 0;
    IAppContext* context = GetAppContext();
    const bool closed = ShowVideoDialog(source->GetVideoBlock(), context ? context->GetMainWindow() : nullptr);
    CSessionChannelProfile* channels = m_session ? m_session->GetChannelProfile(false) : nullptr;
    // The log's item is saved whatever the dialog returned; only the notice to the panel's ports
    // below depends on a true result.
    if (CSessionChannelProfile::CItem* item = channels ? channels->FindItem(source) : nullptr) item->Save();
    if (CDSCtrlRangePanel* panel = closed ? GetActivePanel() : nullptr) panel->NotifyAllPorts();
    return 0;
}

// The offset dialog for the selected row's range, in the worksheet's
// quantity; the panel shows the new offset after OK.
int CDataSelectControl::OnSetOffset(CVxlAction*)
{
    CDSCtrlRow* row = GetSelectedRow();
    CRange* range = row ? row->GetRowRange() : nullptr;
    if (!range) return 0;
    CDSCtrlRangePanel* panel = GetActivePanel();
    COffsetDialog dialog;
    dialog.SetRange(range);
    // Without an active panel the dialog works in time rather than distance.
    dialog.SetDistanceMode(panel && panel->IsDistanceMode());
    // DoModal gives 1, the value of IDOK, when the user accepts; any other result leaves the panel
    // unnotified.
    if (dialog.DoModal(GetWindow()) != 1) return 0;
    if (panel) panel->OnPortRangeChanged(nullptr);
    return 0;
}

// Creates the menu once, on first use, and keeps it in m_contextMenu, which owns what is returned.
// The items therefore reflect the profile's flags at that first call, while the enabled states are
// worked out again on every call from the selection at that moment.
CVxlPopupMenu* CDataSelectControl::BuildContextMenu(bool hasRow)
{
    CDelvarProfile* profile = m_session ? m_session->GetProfile() : nullptr;
    // A flag of 0 means the entry needs none and passes even without a profile; any other flag
    // fails without one.
    auto hasFlag = [&](DWORD flag) { return flag == 0 || (profile && profile->HasFlag(flag)); };
    if (!m_contextMenu) {
        m_contextMenu = std::make_unique<CVxlPopupMenu>(kContextMenuLabel);
        for (const MenuEntry& entry : ContextMenu()) {
            CVxlAction* action = hasFlag(entry.requiredFlag) ? GetActions()->FindAction(entry.commandId) : nullptr;
            // Commands for which no action was made leave no gap or disabled entry in the menu.
            if (!action) continue;
            auto item = std::make_unique<CVxlMenuItem>(action);
            item->SetSeparatorAfter(entry.separatorAfter);
            m_contextMenu->AddChild(std::move(item));
        }
        if (profile && profile->HasFlag(kFlagFilters)) {
            auto filters = std::make_unique<CVxlPopupMenu>(kFiltersMenuLabel);
            for (int id : FilterCommands()) {
                if (CVxlAction* action = GetActions()->FindAction(id))
                    filters->AddChild(std::make_unique<CVxlMenuItem>(action));
            }
            m_contextMenu->AddChild(std::move(filters));
        }
    }
    CDSCtrlRangePanel* panel = GetActivePanel();
    // The state belongs to the action, not to the menu item, and the tool bar's buttons are built
    // on the same action objects.
    EnableAction(kCloseLogFiles, panel != nullptr && hasRow);
    for (int id : {kDetails, kViewDeviceConfig, kVideo, kSetOffset, kZeroOffset, kZeroAllOffsets, kSelectFastest})
        EnableAction(id, hasRow);
    // Switching needs both a row and a range in the Reference port to exchange with.
    EnableAction(kSwitchMainAndReference, hasRow && GetReferenceRange() != nullptr);
    const bool canFilter = panel && panel->CanApplyFilter();
    for (int id : FilterCommands()) EnableAction(id, canFilter);
    m_contextMenu->Attach();
    return m_contextMenu.get();
}

// Builds the File menu on first use and returns the same object afterwards. UnmergeMenus depends
// on that, since it must hand the host the very menu bar that MergeMenus gave it.
CVxlMenuBar* CDataSelectControl::GetMenuBar()
{
    if (m_menuBar) return m_menuBar.get();
    m_menuBar = std::make_unique<CVxlMenuBar>();
    auto file = std::make_unique<CVxlPopupMenu>(kMenuFile);
    for (int id : FileMenu())
        if (CVxlAction* action = GetActions()->FindAction(id)) {
            auto item = std::make_unique<CVxlMenuItem>(action);
            item->SetOrder(kMergePriority);
            file->AddChild(std::move(item));
        }
    m_menuBar->AddChild(std::move(file));
    return m_menuBar.get();
}

void CDataSelectControl::MergeMenus()
{
    // A second call before UnmergeMenus does nothing, so the host does not get the menu or the
    // buttons twice.
    if (m_merged) return;
    m_merged = true;
    IAppContext* context = GetAppContext();
    if (!context) return;
    if (IVxlCommandBar* bar = context->GetMenuBar()) bar->MergeMenu(GetMenuBar());
    LendProjectToolBarButtons(context->GetProjectBar(), GetActions(), ProjectButtons(), kMergePriority, 0);
}

void CDataSelectControl::UnmergeMenus()
{
    // The destructor calls this whether or not the menus were merged, so the unmerged case has to
    // return here.
    if (!m_merged) return;
    m_merged = false;
    IAppContext* context = GetAppContext();
    if (!context) return;
    TakeBackProjectToolBarButtons(context->GetProjectBar(), ProjectButtons());
    if (IVxlCommandBar* bar = context->GetMenuBar()) bar->UnmergeMenu(GetMenuBar());
}

// Writes the two settings and the state into one child chunk, under the names Load reads back; a
// name changed here must change there too. Without a writer or a child chunk nothing is saved, the
// side files included.
void CDataSelectControl::Save(IChunkWriter* writer)
{
    IChunkWriter* chunk = writer ? writer->CreateChild("DataSelect") : nullptr;
    if (!chunk) return;
    chunk->WriteBool("SelectFastestOnLoad", m_selectFastestOnLoad);
    chunk->WriteBool("DefaultShowDisabled", m_defaultShowDisabled);
    SaveState(chunk);
    // The logs' own side files (details, offsets) go with the session.
    CSessionChannelProfile* profile = m_session ? m_session->GetChannelProfile(false) : nullptr;
    for (CDataSource* source : m_dataSources)
        if (CSessionChannelProfile::CItem* item = profile ? profile->FindItem(source) : nullptr) item->Save();
}

// Expects a writer that is not null, which Save has checked. The layout is Explore with HRef,
// DataSources with one DataSource child per path, and then whatever the panels write.
void CDataSelectControl::SaveState(IChunkWriter* writer)
{
    if (IChunkWriter* explore = writer->CreateChild("Explore")) explore->WriteTString("HRef", m_logFolder);
    // The logs saved before and not opened since stay in the list, behind
    // the open ones: a session that does not load its logs keeps them.
    std::vector<tstring> paths;
    // The open logs go first, newest at the front. With B and A open and C kept from before, the
    // list is B, A, C; ReloadPreviousData walks it from the end and so arrives at the same order
    // again.
    for (CDataSource* source : m_dataSources) paths.push_back(source->GetPath());
    paths.insert(paths.end(), m_previousFiles.begin(), m_previousFiles.end());
    if (IChunkWriter* sources = writer->CreateChild("DataSources"))
        for (const tstring& path : paths)
            if (IChunkWriter* child = sources->CreateChild("DataSource")) child->WriteTString("Name", path);
    // Each panel's column widths, in a child named by the panel.
    for (auto& panel : m_panels) panel->SaveTo(writer);
}

void CDataSelectControl::Load(IChunkReader* reader)
{
    if (!reader) return;
    IChunkReader* chunk = nullptr;
    // The search ends at the first child with the name, so a second one would be ignored. If there
    // is none, the settings keep their present values.
    for (IChunkReader* child = reader->GetFirstChild(); child && !chunk; child = reader->GetNextChild())
        if (child->IsNamed("DataSelect")) chunk = child;
    if (!chunk) return;
    chunk->ReadBool("SelectFastestOnLoad", m_selectFastestOnLoad);
    chunk->ReadBool("DefaultShowDisabled", m_defaultShowDisabled);
    LoadState(chunk);
}

// Restores the folder, the list of earlier logs and the panels' columns, but opens no log: the
// paths only wait in m_previousFiles for ReloadPreviousData.
void CDataSelectControl::LoadState(IChunkReader* reader)
{
    for (auto& panel : m_panels) panel->BeginLoad();
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        if (child->IsNamed("Explore")) {
            child->ReadTString("HRef", m_logFolder);
        } else if (child->IsNamed("DataSources")) {
            // The saved list replaces the one held rather than adding to it; a chunk without this
            // child leaves the held list alone.
            m_previousFiles.clear();
            for (IChunkReader* entry = child->GetFirstChild(); entry; entry = child->GetNextChild()) {
                tstring path;
                if (entry->IsNamed("DataSource") && entry->ReadTString("Name", path, true))
                    m_previousFiles.push_back(path);
            }
        }
        // Every child is offered to every panel: each takes only its own.
        for (auto& panel : m_panels) panel->LoadFrom(child);
    }
    // EndLoad comes once all children have been offered, as a panel's own child may stand anywhere
    // among them.
    for (auto& panel : m_panels) panel->EndLoad();
}
