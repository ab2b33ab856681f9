/*
 * Runs a wizard of four pages that asks for a project's type, name and location and ends with a
 * summary. A page tests what its controls hold in Validate and copies it to members in Apply, and
 * later pages build on earlier ones: the location page proposes a name from the profile selected
 * on the type page, and the summary reads the stored answers each time it is shown. The pages are
 * members of the dialog, so the answers can still be read after the sheet has closed. The project
 * folder is not created here, just tested for being free.
 */
#include "host/wizard/NewPrjDialog.h"

#include <shlobj.h>

#include "../res/ProjectStrings.h"
#include "core/prefs/PrefAccess.h"
#include "core/tpath.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlListView.h"
#include "ui/controls/VxlListViewColumn.h"
#include "ui/controls/VxlListViewColumns.h"
#include "ui/controls/VxlStatic.h"
#include "ui/window/VxlPanel.h"

namespace {

constexpr int kMaxProposal = 9999;
constexpr int kHeadingPoints = 120;   // tenths of a point

tstring Text(int id)
{
    return tstring().LoadFromResource(id);
}

// The sheet is the page's parent window. A page that has no window yet, or no parent, is passed
// over.
void SetWizardButtons(HWND page, DWORD buttons)
{
    if (HWND sheet = page ? ::GetParent(page) : nullptr) PropSheet_SetWizButtons(sheet, buttons);
}

// The length test, the test for an existing folder and the final answer all get their path here,
// so they speak of the same folder. Canonicalizing resolves "." and ".." parts.
tstring CanonicalFolder(const tstring& location, const tstring& name)
{
    tpath path(location, name);
    path.Canonicalize();
    return path.GetString();
}

CVxlStatic* NewLabel(int labelId, int x, int y)
{
    auto* label = new CVxlStatic;
    label->m_label = labelId;
    label->m_x = x;
    label->m_y = y;
    return label;
}

// The sheet draws an interior page's header texts only when the page record
// names them; the texts live in the page's properties as long as the page.
void UseHeaderTexts(CVxlPropertyPage& page)
{
    page.m_page.dwFlags |= PSP_USEHEADERTITLE | PSP_USEHEADERSUBTITLE;
    // These are pointers, not copies: set both header properties before calling this, and don't
    // change them while the sheet may still read the record.
    page.m_page.pszHeaderTitle = page.m_headerTitle.GetText().c_str();
    page.m_page.pszHeaderSubTitle = page.m_headerSubTitle.GetText().c_str();
}

void Fill(CVxlWindow* window)
{
    window->m_alignX = 3;
    window->m_alignY = 3;
    window->m_stretchX = 1;
    window->m_stretchY = 1;
}

} // namespace

// Counts up from 1 and returns the first name not yet present in the location: with a default name
// of "Project%d" and Project1 and Project2 on disk, it returns Project3. The result is empty
// without a profile, with an unsuitable format, or when every number up to kMaxProposal is taken.
tstring ProposeProjectName(const CProfileInfo* profile, const tstring& location)
{
    // The profile's text is used as a format string with one integer, so it is checked first:
    // another placeholder, such as %s, would read an argument of the wrong kind.
    if (!profile || !IsSingleIntegerFormat(profile->defaultName)) return tstring();
    for (int i = 1; i <= kMaxProposal; ++i) {
        tstring candidate;
        candidate.Format(profile->defaultName.c_str(), i);
        if (!tpath(location, candidate).Exists()) return candidate;
    }
    return tstring();
}

ProjectNameCheck CheckProjectName(const tstring& location, const tstring& name)
{
    // An empty name passes here because Validate refuses it beforehand with a message of its own.
    if (name.empty()) return ProjectNameCheck::Fine;
    for (wchar_t c : name)
        if (c < 32 || wcschr(L"\\/:*?\"<>|", c)) return ProjectNameCheck::NotAllowed;
    // Windows drops dots and spaces at the end of a name, so "abc." would become a folder called
    // "abc".
    if (name.back() == L'.' || name.back() == L' ') return ProjectNameCheck::NotAllowed;
    // "CON", "com1.txt" and the like name a device, whatever follows a dot.
    tstring stem = name.substr(0, name.find(L'.'));
    while (!stem.empty() && stem.back() == L' ') stem.pop_back();
    // Upper case makes the comparison ignore case: "com1.txt" has been cut to "com1" and becomes
    // COM1. The whole stem must match, so "console" passes.
    stem = stem.ToUpper();
    for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL"})
        if (stem == device) return ProjectNameCheck::NotAllowed;
    // COM1 to COM9 and LPT1 to LPT9 are refused; COM0 fails the digit test and COM10 the length
    // test, so both are allowed.
    if (stem.size() == 4 && (stem.compare(0, 3, L"COM") == 0 || stem.compare(0, 3, L"LPT") == 0) &&
        stem[3] >= L'1' && stem[3] <= L'9')
        return ProjectNameCheck::NotAllowed;
    // The limit applies to the whole folder path, so the same name may fit in one location and be
    // too long in another.
    if (static_cast<int>(CanonicalFolder(location, name).size()) > kLongestProjectFolder) return ProjectNameCheck::TooLong;
    return ProjectNameCheck::Fine;
}

// --- Welcome -------------------------------------------------------------

CNewPrjWelcome::CNewPrjWelcome()
{
    SetTemplate(IDD_WIZARD_EXTERIOR);
    ShowHeader(false);
    SetWatermark(true);
    m_label = IDS_NEW_PROJECT_TITLE;
    // The watermark lies behind the panel, which must let it show through.
    GetPanel()->m_transparent = true;

    auto* heading = NewLabel(IDS_WIZARD_HEADING, 1, 0);
    heading->m_font.CreatePointFont(kHeadingPoints, L"Arial Bold");
    heading->m_alignX = 2;
    heading->m_alignY = 0;
    heading->m_stretchX = 1;
    heading->m_stretchY = 1;
    GetPanel()->AddChild(heading);
    auto* text = NewLabel(IDS_WIZARD_WELCOME_TEXT, 1, 1);
    text->m_alignX = 3;
    text->m_alignY = 0;
    text->m_stretchX = 1;
    text->m_stretchY = 1;
    GetPanel()->AddChild(text);
}

int CNewPrjWelcome::OnSetActive()
{
    // The buttons belong to the sheet and are shared by the pages, so each page sets them when it
    // becomes active. The first page has nothing to go back to.
    SetWizardButtons(m_hWnd, PSWIZB_NEXT);
    return 0;
}

// --- Project type ----------------------------------------------------------

CNewPrjType::CNewPrjType() : m_list(new CVxlListView)
{
    SetTemplate(IDD_WIZARD_INTERIOR);
    m_label = IDS_NEW_PROJECT_TITLE;
    m_headerTitle = IDS_TYPE_TITLE;
    m_headerSubTitle = IDS_TYPE_SUBTITLE;
    // Comes after the two header texts are set, since it takes pointers to them.
    UseHeaderTexts(*this);
    GetPanel()->AddChild(NewLabel(IDS_TYPE_LIST_LABEL, 0, 0));
    m_list->m_y = 1;
    Fill(m_list);
    // The list stores its own items here; CreateControls inserts them with their text and profile
    // pointer.
    m_list->m_ownerData = false;
    m_list->m_style = CVxlCustomListView::kSmallIconView;
    GetPanel()->AddChild(m_list);
    // A double click, or Enter on a selected item.
    m_list->DoubleClickEvent.AppendHandler(MakeEventHandler(this, &CNewPrjType::OnListActivated));
}

void CNewPrjType::CreateControls()
{
    // The base class creates the list's window, so it has to run before the items are inserted.
    CVxlPropertyPage::CreateControls();
    HWND list = m_list->GetHwnd();
    if (!list) return;
    int index = 0;
    for (const auto& profile : GetProfileList()) {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = index++;
        item.pszText = const_cast<wchar_t*>(profile->name.c_str());
        // A plain pointer that GetSelectedProfile reads back. The item doesn't own the profile,
        // which must outlive it.
        item.lParam = reinterpret_cast<LPARAM>(profile.get());
        ListView_InsertItem(list, &item);
    }
    ListView_Arrange(list, LVA_ALIGNLEFT);
    if (index > 0) {
        // With the first profile selected, Next works without a click. An empty list has no
        // selection, and Validate then refuses to go on.
        ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(list, 0, FALSE);
    }
}

int CNewPrjType::OnSetActive()
{
    SetWizardButtons(m_hWnd, PSWIZB_BACK | PSWIZB_NEXT);
    return 0;
}

// Returns null before the list's window exists or while nothing is selected. The profile comes
// from the item's data and not from its position, so the order of the items doesn't matter.
const CProfileInfo* CNewPrjType::GetSelectedProfile() const
{
    HWND list = m_list->GetHwnd();
    if (!list) return nullptr;
    const int selected = ListView_GetNextItem(list, -1, LVNI_SELECTED);
    if (selected < 0) return nullptr;
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = selected;
    if (!ListView_GetItem(list, &item)) return nullptr;
    return reinterpret_cast<const CProfileInfo*>(item.lParam);
}

bool CNewPrjType::Validate()
{
    if (GetSelectedProfile()) return true;
    ::MessageBoxW(m_hWnd, Text(IDS_PROFILE_MISSING).c_str(), Text(IDS_PROFILE_REQUIRED).c_str(),
                  MB_OK | MB_ICONWARNING);
    m_list->SetFocus();
    return false;
}

void CNewPrjType::Apply()
{
    // The folder is copied, so the answer doesn't depend on the list's window. Without a selection
    // the earlier value stays.
    if (const CProfileInfo* profile = GetSelectedProfile()) m_profileFolder = profile->folder;
}

int CNewPrjType::OnListActivated(INT_PTR, INT_PTR, INT_PTR)
{
    // Pressing the sheet's Next button takes the same path as a real click, with its checks. It is
    // posted so that the list finishes its own notification before the page changes.
    if (HWND sheet = GetSheetWindow()) ::PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_NEXT, 0);
    return 0;
}

// --- Name and location ---------------------------------------------------

CNewPrjLocation::CNewPrjLocation()
    : CVxlLayoutPropertyPage(L"newprjdlg.ui"),
      m_name(Text(IDS_UNTITLED)),
      m_location(ReadPrefText(L"ProjectFolder"))
{
    SetTemplate(IDD_WIZARD_INTERIOR);
    m_label = IDS_NEW_PROJECT_TITLE;
    m_headerTitle = IDS_LOCATION_TITLE;
    m_headerSubTitle = IDS_LOCATION_SUBTITLE;
    UseHeaderTexts(*this);
    // The layout file supplies the controls by name. A missing one, or one of another type, gives
    // null, which is why each use below tests the pointer.
    m_nameEdit = dynamic_cast<CVxlEdit*>(FindControl("NameEDT"));
    m_dirEdit = dynamic_cast<CVxlEdit*>(FindControl("DirEDT"));
    m_browse = dynamic_cast<CVxlButton*>(FindControl("BrowseBTN"));
    m_copyTemplates = dynamic_cast<CVxlCheckBox*>(FindControl("CopyTemplates"));
    if (m_dirEdit) m_dirEdit->m_tabStop = false;
    if (m_nameEdit) m_nameEdit->ChangeEvent.AppendHandler(MakeEventHandler(this, &CNewPrjLocation::OnNameChanged));
    if (m_browse) m_browse->ClickEvent.AppendHandler(MakeEventHandler(this, &CNewPrjLocation::OnBrowse));
}

void CNewPrjLocation::CreateControls()
{
    CVxlLayoutPropertyPage::CreateControls();
    // Setting the text can raise the change event; m_filling tells OnNameChanged that it wasn't
    // the user typing.
    m_filling = true;
    if (m_nameEdit) m_nameEdit->SetText(m_name);
    if (m_dirEdit) m_dirEdit->SetText(m_location);
    m_filling = false;
    if (m_copyTemplates) m_copyTemplates->SetCheck(true);
    m_autoName = true;
}

int CNewPrjLocation::OnSetActive()
{
    // While the user hasn't typed a name, a new one is proposed each time the page is shown, so
    // going back and choosing another type changes it. A typed name is left alone. Without a
    // selected profile the proposal is empty.
    if (m_autoName && m_nameEdit && m_dirEdit) {
        m_name = ProposeProjectName(m_type ? m_type->GetSelectedProfile() : nullptr, m_dirEdit->GetText());
        m_filling = true;
        m_nameEdit->SetText(m_name);
        m_filling = false;
        m_autoName = true;
        // Selected, so that typing replaces the proposal. Posted: the sheet
        // sets the focus (and its own selection) after this notification.
        if (HWND edit = m_nameEdit->GetHwnd()) ::PostMessageW(edit, EM_SETSEL, 0, -1);
    }
    SetWizardButtons(m_hWnd, PSWIZB_BACK | PSWIZB_NEXT);
    return 0;
}

tstring CNewPrjLocation::GetProjectFolder() const
{
    // Uses the stored answers, so it reflects the fields as of the last Apply.
    return CanonicalFolder(m_location, m_name);
}

bool CNewPrjLocation::Refuse(int textId, int captionId)
{
    return Refuse(Text(textId), captionId);
}

// Takes finished text, for messages with numbers filled in. It returns false so that Validate can
// return the refusal directly, and it puts the focus back on the name.
bool CNewPrjLocation::Refuse(const tstring& text, int captionId)
{
    ::MessageBoxW(m_hWnd, text.c_str(), Text(captionId).c_str(), MB_OK | MB_ICONWARNING);
    if (m_nameEdit) m_nameEdit->SetFocus();
    return false;
}

bool CNewPrjLocation::Validate()
{
    // Reads the controls and not the members, which still hold the earlier values until Apply
    // runs.
    const tstring name = m_nameEdit ? m_nameEdit->GetText() : m_name;
    const tstring location = m_dirEdit ? m_dirEdit->GetText() : m_location;
    if (name.empty()) return Refuse(IDS_PROJECT_NAME_MISSING, IDS_PROJECT_NAME_REQUIRED);
    switch (CheckProjectName(location, name)) {
    case ProjectNameCheck::NotAllowed:
        return Refuse(IDS_PROJECT_NAME_BAD_TEXT, IDS_PROJECT_NAME_BAD);
    case ProjectNameCheck::TooLong: {
        tstring text;
        // The message states the length the path would have and the longest one allowed.
        text.FormatResource(IDS_PROJECT_NAME_TOO_LONG_TEXT, static_cast<int>(CanonicalFolder(location, name).size()),
                            kLongestProjectFolder);
        return Refuse(text, IDS_PROJECT_NAME_TOO_LONG);
    }
    case ProjectNameCheck::Fine:
        break;
    }
    // The disk is asked last, once the name is known to be well formed and short enough.
    if (tpath(CanonicalFolder(location, name)).Exists())
        return Refuse(IDS_PROJECT_FOLDER_EXISTS_TEXT, IDS_PROJECT_FOLDER_EXISTS);
    return true;
}

void CNewPrjLocation::Apply()
{
    if (m_nameEdit) m_name = m_nameEdit->GetText();
    if (m_dirEdit) m_location = m_dirEdit->GetText();
    if (m_copyTemplates) m_useTemplate = m_copyTemplates->GetCheck();
}

int CNewPrjLocation::OnNameChanged(INT_PTR, INT_PTR, INT_PTR)
{
    // The first change by the user ends the proposals until the controls are created again.
    if (!m_filling) m_autoName = false;
    return 0;
}

int CNewPrjLocation::OnBrowse(INT_PTR, INT_PTR, INT_PTR)
{
    tstring folder = m_dirEdit ? m_dirEdit->GetText() : m_location;
    // AskForFolder overwrites its argument, so the old value is kept for comparison; a cancelled
    // dialog or the same folder changes nothing. The name isn't proposed anew here but the next
    // time the page is shown.
    const tstring current = folder;
    if (!AskForFolder(folder) || folder == current) return 0;
    tpath canonical(folder);
    canonical.Canonicalize();
    m_location = canonical.GetString();
    if (m_dirEdit) m_dirEdit->SetText(m_location);
    return 0;
}

namespace {

int CALLBACK StartInFolder(HWND window, UINT message, LPARAM, LPARAM data)
{
    // The tree can take a selection once the dialog reports that it is initialized. TRUE says that
    // data is a path string and not an item list.
    if (message == BFFM_INITIALIZED && data) ::SendMessageW(window, BFFM_SETSELECTIONW, TRUE, data);
    return 0;
}

} // namespace

// The folder serves as the starting point on entry and receives the choice on success; on false it
// is unchanged.
bool CNewPrjLocation::AskForFolder(tstring& folder)
{
    const tstring title = Text(IDS_SELECT_PROJECT_LOCATION);
    BROWSEINFOW info{};
    info.hwndOwner = m_hWnd;
    info.lpszTitle = title.c_str();
    // The new dialog style requires COM to be initialized on the calling thread.
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    info.lpfn = &StartInFolder;
    // The callback reads this pointer while the dialog is open, so folder must not be changed
    // before the dialog returns.
    info.lParam = reinterpret_cast<LPARAM>(folder.c_str());
    PIDLIST_ABSOLUTE chosen = ::SHBrowseForFolderW(&info);
    if (!chosen) return false;
    wchar_t path[MAX_PATH] = {};
    // The item list belongs to the caller; it is converted to a path first and then freed, whether
    // or not the conversion worked.
    const bool ok = ::SHGetPathFromIDListW(chosen, path) != FALSE;
    ::CoTaskMemFree(chosen);
    if (ok) folder = path;
    return ok;
}

// --- Summary -------------------------------------------------------------

CNewPrjSummary::CNewPrjSummary(CNewPrjDialog& dialog) : m_dialog(dialog), m_list(new CVxlListView)
{
    // The dialog is still being constructed when it passes itself in, so the constructor stores
    // the reference without using it.
    SetTemplate(IDD_WIZARD_EXTERIOR);
    m_label = IDS_NEW_PROJECT_TITLE;
    m_headerTitle = IDS_SUMMARY_TITLE;
    m_headerSubTitle = IDS_SUMMARY_SUBTITLE;
    UseHeaderTexts(*this);
    Fill(m_list);
    m_list->m_gridLines = true;
    m_list->m_showColumns = true;
    m_list->m_ownerData = false;
    m_list->m_style = CVxlCustomListView::kReportView;
    m_list->GetColumns()->AddColumn(std::make_unique<CVxlListViewColumn>(Text(IDS_SUMMARY_PROPERTY), CVxlListViewColumn::kFitHeader, 0));
    m_list->GetColumns()->AddColumn(std::make_unique<CVxlListViewColumn>(Text(IDS_SUMMARY_VALUE), CVxlListViewColumn::kFitHeader, 0));
    m_list->ItemPrePaintEvent.AppendHandler(MakeEventHandler(this, &CNewPrjSummary::OnItemPrePaint));
    GetPanel()->AddChild(m_list);
}

// Appends a row. The group number takes effect in group view alone, so the same method serves the
// list with and without groups.
void CNewPrjSummary::AddRow(int group, int propertyId, const tstring& value)
{
    HWND list = m_list->GetHwnd();
    const tstring property = Text(propertyId);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_GROUPID;
    item.iItem = ListView_GetItemCount(list);
    item.iGroupId = group;
    item.pszText = const_cast<wchar_t*>(property.c_str());
    const int row = ListView_InsertItem(list, &item);
    if (row >= 0) ListView_SetItemText(list, row, 1, const_cast<wchar_t*>(value.c_str()));
}

// A list view without group support shows a group's header as a row of
// its own, in bold, before the group's rows.
void CNewPrjSummary::AddHeadingRow(const tstring& header)
{
    HWND list = m_list->GetHwnd();
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = ListView_GetItemCount(list);
    item.pszText = const_cast<wchar_t*>(header.c_str());
    // Marks the row for OnItemPrePaint. Rows from AddRow set no item data, so theirs stays 0.
    item.lParam = kHeadingRow;
    ListView_InsertItem(list, &item);
}

int CNewPrjSummary::OnItemPrePaint(INT_PTR, INT_PTR, INT_PTR record)
{
    const auto* draw = reinterpret_cast<const NMLVCUSTOMDRAW*>(record);
    if (draw->nmcd.lItemlParam != kHeadingRow) return CDRF_DODEFAULT;
    // The bold font is derived from the list's own font when a heading is first painted, and kept
    // as a member because the list goes on drawing with it after this handler returns.
    if (!m_headingFont) {
        LOGFONTW bold{};
        ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(m_list->GetHwnd(), WM_GETFONT, 0, 0)), sizeof bold, &bold);
        bold.lfWeight = FW_BOLD;
        m_headingFont.CreateFontIndirect(bold);
    }
    ::SelectObject(draw->nmcd.hdc, m_headingFont.Handle());
    // Tells the list that the font in the device context has changed; otherwise it would not take
    // it into account.
    return CDRF_NEWFONT;
}

// Builds the list from scratch on each visit, since the user may have gone back and changed an
// answer. Redrawing is off meanwhile, so neither the emptied list nor a first attempt with groups
// flickers.
int CNewPrjSummary::OnSetActive()
{
    HWND list = m_list->GetHwnd();
    if (list) {
        ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
        ListView_RemoveAllGroups(list);
        ListView_DeleteAllItems(list);
        ListView_EnableGroupView(list, TRUE);
        const struct {
            int id;
            CVxlPropertyPage* page;
        } groups[] = {{0, &m_dialog.GetTypePage()}, {1, &m_dialog.GetLocationPage()}};
        tstring headers[2];
        for (const auto& g : groups) {
            // The group id doubles as the index into headers. The array lives outside the loop
            // because the second attempt below needs both texts.
            headers[g.id] = g.page->m_headerTitle.GetText();
            LVGROUP group{};
            group.cbSize = sizeof group;
            group.mask = LVGF_HEADER | LVGF_GROUPID;
            group.pszHeader = const_cast<wchar_t*>(headers[g.id].c_str());
            group.iGroupId = g.id;
            ListView_InsertGroup(list, -1, &group);
        }
        AddRows(nullptr);
        // Whether groups work is found by trying: the rows are added, then measured. If no group
        // header takes up space, groups are removed and the rows added again with heading rows
        // between them.
        if (!GroupHeadersShown()) {
            ListView_DeleteAllItems(list);
            ListView_RemoveAllGroups(list);
            ListView_EnableGroupView(list, FALSE);
            AddRows(headers);
        }
        // Comes after the final rows are in, so that the columns are sized for what is shown.
        m_list->SizeColumns(false);
        ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(list, nullptr, TRUE);
    }
    SetWizardButtons(m_hWnd, PSWIZB_BACK | PSWIZB_FINISH);
    return 0;
}

// The rows of the two groups; with headers, each group's header as a row
// before its rows.
void CNewPrjSummary::AddRows(const tstring* headers)
{
    const CNewPrjLocation& location = m_dialog.GetLocationPage();
    if (headers) AddHeadingRow(headers[0]);
    AddRow(0, IDS_SUMMARY_PROFILE, m_dialog.GetTypePage().GetProfileFolder());
    if (headers) AddHeadingRow(headers[1]);
    AddRow(1, IDS_SUMMARY_NAME, location.GetName());
    AddRow(1, IDS_SUMMARY_LOCATION, location.GetProjectFolder());
    AddRow(1, IDS_SUMMARY_USE_TEMPLATE, Text(location.GetUseTemplate() ? IDS_YES : IDS_NO));
}

// Whether the list view draws the group headers: the first row then starts
// a header's height below the column titles.
bool CNewPrjSummary::GroupHeadersShown() const
{
    HWND list = m_list->GetHwnd();
    RECT row{};
    RECT titles{};
    // With no row to measure, the answer is false and the caller falls back to heading rows.
    if (!ListView_GetItemRect(list, 0, &row, LVIR_BOUNDS)) return false;
    HWND header = ListView_GetHeader(list);
    if (header && !(::GetWindowLongW(list, GWL_STYLE) & LVS_NOCOLUMNHEADER)) {
        ::GetWindowRect(header, &titles);
        ::MapWindowPoints(nullptr, list, reinterpret_cast<POINT*>(&titles), 2);
    }
    // Half a row of tolerance separates the two cases. With titles ending at 24 and rows 18 high
    // the limit is 33: a first row at 24 means no group header, one at 45 means there is one.
    // Without column titles, titles.bottom stays 0.
    return row.top >= titles.bottom + (row.bottom - row.top) / 2;
}

// --- The wizard -----------------------------------------------------------

CNewPrjDialog::CNewPrjDialog() : m_summary(*this)
{
    m_header.dwFlags |= PSH_WIZARD97 | PSH_HEADER;
    // The pages are shown in the order they are added.
    AddPage(&m_welcome);
    AddPage(&m_type);
    AddPage(&m_location);
    AddPage(&m_summary);
    m_watermark.LoadBitmap(::GetModuleHandleW(nullptr), IDB_WIZARD_WATERMARK);
    // Without the bitmap the flags stay off and the wizard runs without a watermark.
    if (m_watermark) {
        m_header.dwFlags |= PSH_WATERMARK | PSH_USEHBMWATERMARK;
        m_header.hbmWatermark = m_watermark;
    }
    // The location page needs the type page for its proposals; without it the proposed name would
    // be empty.
    m_location.SetTypePage(&m_type);
}

CNewPrjDialog::~CNewPrjDialog() = default;

// Blocks until the sheet closes and returns its result.
INT_PTR CNewPrjDialog::Run(HWND owner)
{
    return PropertySheetWindow::DoModal(owner);
}
