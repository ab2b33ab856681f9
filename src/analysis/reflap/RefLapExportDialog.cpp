/*
 * Lets the user pick extra channels for a reference lap and writes the lap of one range to a .td1
 * file. Opening the dialog loads the project's saved choice into the list, and the button and
 * check-box handlers then change only the controls. ApplyChanges reads the list back, hands the
 * channels the log holds to m_exporter, saves the choice, then asks for a file name and writes.
 * The rows are the working copy in between, so UpdateButtons has to run after a change of rows,
 * selection or check box.
 */
#include "analysis/reflap/RefLapExportDialog.h"

#include <commdlg.h>

#include <algorithm>

#include "RefLapStrings.h"
#include "analysis/channels/SessionChannelProfile.h"
#include "analysis/reflap/RefLapSettings.h"
#include "analysis/session/DelvarSession.h"
#include "channels/dialogs/ChannelSelectDialog.h"
#include "core/prefs/PrefAccess.h"
#include "core/tpath.h"
#include "data/Channel.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/markers/Range.h"
#include "interfaces/plugin/IProject.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlListView.h"
#include "ui/controls/VxlListViewColumn.h"

namespace {

constexpr int kHelpId = 52;
// The logged-channel picture of the channel lists.
constexpr UINT kChannelBitmap = 6310;

CSessionChannelProfile* SessionProfileOf(CRange* range)
{
    CDataSource* source = range ? range->GetDataSource() : nullptr;
    return source ? dynamic_cast<CSessionChannelProfile*>(source->GetProfile()) : nullptr;
}

} // namespace

CRefLapExportDialog::CRefLapExportDialog(CRange* range) : CVxlLayoutDialog(L"reflapexpdlg.ui"), m_exporter(range)
{
    m_allowResize.Assign(true);
    m_componentName.Assign(std::string("ExportRefLapDialog"));
    m_defaultCX.Assign(540);
    m_defaultCY.Assign(400);
    SetHelpId(kHelpId);
    SetLabel(LoadResourceString(IDS_REFLAP_CAPTION).c_str());
    if (CVxlButton* ok = GetOkButton()) ok->SetLabel(LoadResourceString(IDS_REFLAP_CREATE).c_str());
    BindControls();
}

CRefLapExportDialog::~CRefLapExportDialog() = default;

// A name the layout lacks, or one that belongs to another control type, leaves its pointer null,
// which is why the rest of the dialog tests these pointers before use.
void CRefLapExportDialog::BindControls()
{
    m_lapName = dynamic_cast<CVxlEdit*>(FindControl("LapName"));
    m_extraChannels = dynamic_cast<CVxlCheckBox*>(FindControl("ExtraChannels"));
    m_list = dynamic_cast<CVxlListView*>(FindControl("ExtraChannelsList"));
    m_add = dynamic_cast<CVxlButton*>(FindControl("ExtraChannelAdd"));
    m_remove = dynamic_cast<CVxlButton*>(FindControl("ExtraChannelRemove"));
    m_removeAll = dynamic_cast<CVxlButton*>(FindControl("ExtraChannelRemoveAll"));
    if (m_lapName) m_lapName->m_tabStop.Assign(false);
    if (m_extraChannels)
        m_extraChannels->ClickEvent.AppendHandler(MakeEventHandler(this, &CRefLapExportDialog::OnExtraChannelsClicked));
    if (m_list) {
        m_list->m_ownerData.Assign(false);
        m_list->m_showColumns.Assign(true);
        m_list->m_showSelectionAlways.Assign(true);
        m_list->SetDefaultButton(m_add);
        m_list->SetDeleteButton(m_remove);
        m_list->ItemChangedEvent.AppendHandler(MakeEventHandler(this, &CRefLapExportDialog::OnSelectionChanged));
        m_list->DoubleClickEvent.AppendHandler(MakeEventHandler(this, &CRefLapExportDialog::OnAddClicked));
    }
    if (m_add) m_add->ClickEvent.AppendHandler(MakeEventHandler(this, &CRefLapExportDialog::OnAddClicked));
    if (m_remove) m_remove->ClickEvent.AppendHandler(MakeEventHandler(this, &CRefLapExportDialog::OnRemoveClicked));
    if (m_removeAll)
        m_removeAll->ClickEvent.AppendHandler(MakeEventHandler(this, &CRefLapExportDialog::OnRemoveAllClicked));
}

// Puts Analysis\RefLap.xml beside the project file: a project in C:\Work gives
// C:\Work\Analysis\RefLap.xml. The result is empty when the range leads to no session, project or
// path; Load then gives the defaults and ApplyChanges saves nothing.
tstring CRefLapExportDialog::GetSettingsPath() const
{
    CSessionChannelProfile* profile = SessionProfileOf(m_exporter.GetRange());
    IProject* project = profile && profile->GetSession() ? profile->GetSession()->GetProject() : nullptr;
    if (!project) return {};
    wchar_t file[MAX_PATH] = {};
    int capacity = MAX_PATH;
    if (!project->GetPath(file, &capacity) || !file[0]) return {};
    tpath path(tpath(file).GetFolder().GetString(), L"Analysis\\RefLap.xml");
    path.Canonicalize();
    return path.GetString();
}

// The order matters: picture and column come before the rows, since AppendRow uses m_channelImage,
// and UpdateButtons comes after rows and check box because it reads both. Returning false tells
// Windows that the dialog sees to the focus itself.
bool CRefLapExportDialog::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    CRange* range = m_exporter.GetRange();
    if (m_lapName && range) m_lapName->SetText(range->GetDisplayName());
    RefLapSettings settings;
    // The result can be ignored: Load clears the settings before reading, so a missing file leaves
    // the box off and the list empty.
    settings.Load(GetSettingsPath());
    if (m_list && m_list->GetHwnd()) {
        m_channelImage = m_list->AddImage(kChannelBitmap, CVxlCustomListView::kSmallImages);
        // The rows keep to the order of their names.
        m_list->ModifyStyle(0, LVS_SORTASCENDING);
        CVxlListViewColumns* columns = m_list->GetColumns();
        columns->BeginUpdate();
        // The one column fills the list, as a last column sized to its
        // header does, so that long names show whole.
        auto column = std::make_unique<CVxlListViewColumn>(LoadResourceString(IDS_REFLAP_CHANNEL_COLUMN),
                                                           CVxlListViewColumn::kFixed, 64);
        column->SetStretch(1);
        columns->AddColumn(std::move(column));
        columns->EndUpdate();
        for (const tstring& name : settings.channels) AppendRow(name);
        if (m_list->GetItemCount() > 0) m_list->SelectItem(0);
    }
    FitColumns();
    if (m_extraChannels) m_extraChannels->SetCheck(settings.enabled);
    UpdateButtons();
    if (CVxlButton* ok = GetOkButton(); ok && ok->GetHwnd()) FocusControl(ok->GetHwnd());
    return false;
}

CChannel* CRefLapExportDialog::FindLoggedChannel(const tstring& name) const
{
    CRange* range = m_exporter.GetRange();
    CDataLayer* layer = range ? range->GetDataLayer() : nullptr;
    return layer && !name.empty() ? layer->FindChannel(CQualifiedName(name.c_str())) : nullptr;
}

// Adds a name whether or not the log has the channel, so that a saved name survives a log without
// it. Empty names are dropped. Duplicates are not looked for here; OnAddChannels does that
// beforehand.
void CRefLapExportDialog::AppendRow(const tstring& name)
{
    if (!m_list || !m_list->GetHwnd() || name.empty()) return;
    tstring text = name;
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    // Asks for the end of the list, but LVS_SORTASCENDING has the control place the row by its
    // text.
    item.iItem = m_list->GetItemCount();
    item.pszText = text.data();
    // A name the log lacks shows without the channel picture.
    item.iImage = FindLoggedChannel(name) ? m_channelImage : I_IMAGENONE;
    m_list->InsertItem(&item);
}

// The search from -1 starts before the first row. The same -1 comes back when nothing is selected
// or the list has no window, so a result of 0 or more also proves that m_list is usable.
int CRefLapExportDialog::SelectedRow() const
{
    return m_list && m_list->GetHwnd() ? m_list->GetNextItem(-1, LVNI_SELECTED) : -1;
}

void CRefLapExportDialog::FitColumns()
{
    if (m_list && m_list->GetHwnd()) m_list->GetColumns()->FitColumns();
}

// Reads the rows themselves, as no separate copy is kept; their sorted order is thus the order in
// which ApplyChanges saves and exports the names.
std::vector<tstring> CRefLapExportDialog::GetListedChannelNames() const
{
    std::vector<tstring> names;
    if (!m_list || !m_list->GetHwnd()) return names;
    for (int row = 0; row < m_list->GetItemCount(); ++row) {
        tstring text;
        if (m_list->GetItemText(row, 0, text) && !text.empty()) names.push_back(text);
    }
    return names;
}

// With the box off, the list and its buttons are all disabled. With it on and the list empty, just
// the list and the add button are enabled, as removing needs a selected row or at least one row.
void CRefLapExportDialog::UpdateButtons()
{
    const bool on = m_extraChannels && m_extraChannels->GetCheck();
    const int rows = m_list && m_list->GetHwnd() ? m_list->GetItemCount() : 0;
    if (m_list) m_list->SetEnabled(on);
    if (m_add) m_add->SetEnabled(on);
    if (m_remove) m_remove->SetEnabled(on && SelectedRow() >= 0);
    if (m_removeAll) m_removeAll->SetEnabled(on && rows > 0);
}

void CRefLapExportDialog::OnAddChannels()
{
    CRange* range = m_exporter.GetRange();
    CDataSource* source = range ? range->GetDataSource() : nullptr;
    CChannelSelectDialog dialog(true);
    dialog.SetChannelProfile(source ? source->GetProfile() : nullptr);
    dialog.SetChannelFilter(m_exporter.GetChannelFilter());
    if (dialog.DoModal(GetHwnd()) == kEndedByOK) {
        std::vector<CChannel*> chosen;
        dialog.GetSelectedChannels(chosen);
        for (CChannel* channel : chosen) {
            if (!channel) continue;
            const CQualifiedName& id = channel->GetId();
            // Read again for each channel, so that one appended earlier in this loop also counts
            // as listed.
            const std::vector<tstring> listed = GetListedChannelNames();
            // Both name and qualifier have to match; the same name under another qualifier is a
            // different channel and gets its own row.
            const bool known = std::any_of(listed.begin(), listed.end(), [&](const tstring& name) {
                return IsSameName(CQualifiedName(name.c_str()).GetNameA(), id.GetNameA()) &&
                       IsSameName(CQualifiedName(name.c_str()).GetQualifier(), id.GetQualifier());
            });
            if (known) continue;
            // Builds the text that CQualifiedName later parses: qualifier ECU and name Speed give
            // ECU:Speed, and without a qualifier it is just Speed.
            tstring name;
            id.GetName(name);
            if (!id.GetQualifier().empty()) name = FromUtf8(id.GetQualifier()) + L":" + name;
            AppendRow(name);
        }
    }
    FitColumns();
    UpdateButtons();
}

void CRefLapExportDialog::OnRemoveChannel()
{
    const int row = SelectedRow();
    if (row >= 0) {
        m_list->DeleteItem(row);
        // Selects the row that moves into the gap, so that repeated removal goes on down the list.
        // Removing row 2 of rows 0 to 2 leaves 2 rows, and min(2, 1) selects the new last row, 1.
        const int rows = m_list->GetItemCount();
        if (rows > 0) m_list->SelectItem(std::min(row, rows - 1));
    }
    UpdateButtons();
}

void CRefLapExportDialog::OnRemoveAllChannels()
{
    const tstring caption = LoadResourceString(IDS_REFLAP_REMOVE_ALL_CAPTION);
    const tstring question = LoadResourceString(IDS_REFLAP_REMOVE_ALL_QUESTION);
    if (::MessageBoxW(GetHwnd(), question.c_str(), caption.c_str(), MB_YESNO | MB_ICONWARNING) == IDYES && m_list &&
        m_list->GetHwnd())
        m_list->DeleteAllItems();
    UpdateButtons();
}

// All listed names go into the settings, even with the box off, while the exporter gets only those
// found in the log, and none with the box off. Of three names, two of them in the log, three are
// saved and two exported. Saving comes before WriteFile, so cancelling the file dialog keeps the
// choice, and a failed save only warns and still goes on to the export.
void CRefLapExportDialog::ApplyChanges()
{
    RefLapSettings settings;
    settings.channels = GetListedChannelNames();
    settings.enabled = m_extraChannels && m_extraChannels->GetCheck();
    std::vector<CChannel*> channels;
    if (settings.enabled)
        for (const tstring& name : settings.channels)
            if (CChannel* channel = FindLoggedChannel(name)) channels.push_back(channel);
    m_exporter.SetChannels(channels);
    const tstring settingsPath = GetSettingsPath();
    if (!settingsPath.empty()) {
        // The choice is kept even when the project's analysis folder went.
        tpath(settingsPath).CreateParentFolder();
        if (!settings.Save(settingsPath)) {
            tstring text;
            text.Format(LoadResourceString(IDS_REFLAP_SETTINGS_NOT_SAVED).c_str(), settingsPath.c_str());
            ::MessageBoxW(GetHwnd(), text.c_str(), LoadResourceString(IDS_REFLAP_CAPTION).c_str(),
                          MB_OK | MB_ICONWARNING);
        }
    }
    WriteFile();
}

void CRefLapExportDialog::WriteFile()
{
    // The filter is a label and a pattern, each ended by a null, with one more null to close the
    // list. The nulls are added as single characters because a string literal would be cut at its
    // first one.
    const tstring filter = LoadResourceString(IDS_REFLAP_FILTER) + L'\0' + L"*.td1" + L'\0' + L'\0';
    // The proposed name in the reference-lap folder; a folder not made yet
    // leaves the dialog where it starts.
    const tstring folder = ReadPrefText(L"RefLapFolder");
    const bool folderExists = !folder.empty() && tpath(folder).Exists();
    // This buffer carries the proposed name in and the chosen path out. A longer proposed name is
    // cut to MAX_PATH - 1 characters plus the ending null.
    wchar_t file[MAX_PATH] = {};
    ::lstrcpynW(file, m_exporter.GetDefaultFileName(tstring()).c_str(), MAX_PATH);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = GetHwnd();
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrInitialDir = folderExists ? folder.c_str() : nullptr;
    dialog.lpstrFile = file;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrDefExt = L"td1";
    dialog.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    // Cancelling and a failing dialog both end here, with nothing written and no message.
    if (!::GetSaveFileNameW(&dialog)) return;
    tpath path(file);
    path.Canonicalize();
    const bool written = m_exporter.Write(path.GetString());
    // A file that could not be written is said so, as a written one is.
    tstring text;
    text.Format(LoadResourceString(written ? IDS_REFLAP_WRITTEN : IDS_REFLAP_NOT_WRITTEN).c_str(),
                path.GetString().c_str());
    ::MessageBoxW(GetHwnd(), text.c_str(), LoadResourceString(IDS_REFLAP_CAPTION).c_str(),
                  MB_OK | (written ? MB_ICONINFORMATION : MB_ICONERROR));
}

int CRefLapExportDialog::OnExtraChannelsClicked(INT_PTR, INT_PTR, INT_PTR)
{
    UpdateButtons();
    return 0;
}

int CRefLapExportDialog::OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR)
{
    UpdateButtons();
    return 0;
}

// A double-click on the list arrives here as well as the add button, so the check box is tested
// again instead of relying on the button being disabled.
int CRefLapExportDialog::OnAddClicked(INT_PTR, INT_PTR, INT_PTR)
{
    if (m_extraChannels && m_extraChannels->GetCheck()) OnAddChannels();
    return 0;
}

int CRefLapExportDialog::OnRemoveClicked(INT_PTR, INT_PTR, INT_PTR)
{
    OnRemoveChannel();
    return 0;
}

int CRefLapExportDialog::OnRemoveAllClicked(INT_PTR, INT_PTR, INT_PTR)
{
    OnRemoveAllChannels();
    return 0;
}
