#include "dataselect/DSCtrlRangePanel.h"

#include <commctrl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/DelvarSession.h"
#include "core/AppContext.h"
#include "core/TextConversion.h"
#include "core/notifier/ObserverEvents.h"
#include "core/tpath.h"
#include "data/DataSource.h"
#include "data/markers/Range.h"
#include "dataselect/DSCtrlCursor.h"
#include "dataselect/DSCtrlFilter.h"
#include "dataselect/DSCtrlListHeader.h"
#include "dataselect/DSCtrlRow.h"
#include "dataselect/DSCtrlStrings.h"
#include "dataselect/DSCtrlTreeRowNode.h"
#include "dataselect/DataSelectControl.h"
#include "display/controls/ControlInterfaces.h"
#include "display/rangekey/RangeKey.h"
#include "frame/statusbar/IVxlStatusBar.h"
#include "markers/profile/ProfileDataView.h"

namespace {

const wchar_t kPanelClass[] = L"VexloDSCtrlRangePanel";
constexpr int kListId = 100;
constexpr DWORD kFastestFlag = 0x4;     // the profile knows fastest laps
constexpr DWORD kAcrossFilesFlag = 0x2; // next and previous cross into other log files
constexpr int kColumnVersion = 1;
// Component colour-scheme entries of the colour roles, in role order.
constexpr int kColorEntries[kDSCtrlColorCount] = {kCptDataBackground,         kCptDataForeground,
                                                  kCptDataRangeBackground,    kCptDataHeadingBackground,
                                                  kCptDataHeadingForeground,  kCptDataHighlightBackground,
                                                  kCptDataHighlightForeground};
// The widths of the name and time columns before any were saved; the others
// take their column's own width.
constexpr int kNameWidth = 91;
constexpr int kTimeWidth = 53;

// The panel's chunk is named by the panel; a title that is no XML name
// ("Outings and Laps", "2 Laps") would make the saved file unreadable, so
// such titles are written with '_' for each character an XML name cannot
// hold (and one before a leading digit, '-' or '.').
std::string ChunkNameOf(const tstring& title)
{
    std::string name = ToUtf8(title);
    for (char& c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (!(u >= 0x80 || isalnum(u) || c == '_' || c == '-' || c == '.')) c = '_';
    }
    if (name.empty() || isdigit(static_cast<unsigned char>(name[0])) || name[0] == '-' || name[0] == '.') name.insert(name.begin(), '_');
    return name;
}

void RegisterPanelClass()
{
    WNDCLASSEXW wc = {sizeof(wc)};
    if (GetClassInfoExW(GetModuleHandleW(nullptr), kPanelClass, &wc)) return;
    wc.lpfnWndProc = DefWindowProcW;   // replaced by the panel's own procedure on creation
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kPanelClass;
    RegisterClassExW(&wc);
}

void SetSubItem(HWND list, int item, int subItem, const tstring& text)
{
    LVITEMW entry = {};
    entry.iSubItem = subItem;
    entry.pszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(list, LVM_SETITEMTEXTW, item, reinterpret_cast<LPARAM>(&entry));
}

// Both rows' ranges sorted the same way: a shorter duration wins, an equal
// one keeps the earlier row.
template <class Rows>
CDSCtrlSelectionRow* ShortestRow(const Rows& rows, unsigned flags)
{
    CDSCtrlSelectionRow* best = nullptr;
    CRange* bestRange = nullptr;
    for (CDSCtrlSelectionRow* row : rows) {
        CRange* range = row->GetRange(flags);
        if (range && (!bestRange || range->GetDuration() < bestRange->GetDuration())) {
            best = row;
            bestRange = range;
        }
    }
    return best;
}

} // namespace

HRESULT STDMETHODCALLTYPE CDSCtrlRangePanel::CPanelComponent::QueryInterface(REFIID iid, void** out)
{
    if (out && m_panel && IsEqualIID(iid, IID_IDataPortSource)) {
        *out = m_panel->GetPortSource();
        AddRef();
        return S_OK;
    }
    return CControl::QueryInterface(iid, out);
}

void CDSCtrlRangePanel::CPanelComponent::OnTimeDistanceChanged()
{
    IControlContainer* container = GetContainer();
    if (m_panel && container) m_panel->OnTimeDistanceChanged(container->GetTimeDistanceMode());
}

CDSCtrlRangePanel::CDSCtrlRangePanel(CDataSelectControl* control, const CProfileDataView* view)
    : m_control(control), m_view(view), m_name(view ? view->GetTitle() : tstring()),
      m_colors{CColorSchemeEntryRef(kColorEntries[0]), CColorSchemeEntryRef(kColorEntries[1]),
               CColorSchemeEntryRef(kColorEntries[2]), CColorSchemeEntryRef(kColorEntries[3]),
               CColorSchemeEntryRef(kColorEntries[4]), CColorSchemeEntryRef(kColorEntries[5]),
               CColorSchemeEntryRef(kColorEntries[6])},
      m_cursorText(std::make_unique<CDSCtrlCursor>())
{
    m_showDisabled = m_control && m_control->GetDefaultShowDisabled();
    m_component = new CPanelComponent(this);
    m_component->AddRef();
    m_component->SetName(m_name);
    m_source.m_owner = m_component;
    m_ports.push_back(std::make_unique<CDSCtrlDataPort>(this, &m_source, "Main", kMainPort));
    m_ports.push_back(std::make_unique<CDSCtrlDataPort>(this, &m_source, "Reference", kReferencePort));
    m_ports.push_back(std::make_unique<CDSCtrlDataPort>(this, &m_source, "Overlay", kOverlayPort));
    CreateColumns();
    BindColors();
    // Components that bind before any log is open read empty lists.
    for (auto& port : m_ports) port->Notify(false);
}

CDSCtrlRangePanel::~CDSCtrlRangePanel()
{
    m_items.clear();
    m_remembered = nullptr;
    m_header.reset();
    if (m_window) {
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
    m_root.reset();
    // The ports let go of the ranges before the rows do.
    m_ports.clear();
    m_columns.clear();
    m_source.m_owner = nullptr;
    m_component->m_panel = nullptr;
    m_component->Release();
    for (CDSCtrlSelectionRow* row : m_rows) delete row;
}

void CDSCtrlRangePanel::CreateColumns()
{
    auto add = [this](CDSCtrlColumn* column, int width) {
        m_columns.emplace_back(column);
        m_widths.push_back(width);
    };
    add(new CDSCtrlLabelColumn(this, m_name), kNameWidth);
    add(new CDSCtrlTimeSummaryColumn(this, LoadResourceString(kStrTimesColumn)), kTimeWidth);
    for (auto& port : m_ports) {
        auto* column = new CDSCtrlDataPortColumn(this, port.get());
        port->SetColumn(column);
        add(column, column->GetDefaultWidth());
    }
    if (HasProfileFlag(kFastestFlag)) {
        auto* delta = new CDSCtrlDeltaSummaryColumn(this, LoadResourceString(kStrDeltaColumn));
        add(delta, delta->GetDefaultWidth());
    }
    auto* time = new CDSCtrlTimeOffsetSummaryColumn(this, LoadResourceString(kStrTimeOffsetColumn));
    add(time, time->GetDefaultWidth());
    auto* distance = new CDSCtrlDistanceOffsetSummaryColumn(this, LoadResourceString(kStrDistanceOffsetColumn));
    add(distance, distance->GetDefaultWidth());
}

int CDSCtrlRangePanel::FindColumn(const tstring& title) const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i]->GetTitle() == title) return static_cast<int>(i);
    return -1;
}

bool CDSCtrlRangePanel::Create(HWND parent)
{
    RegisterPanelClass();
    m_window = CreateWindowExW(0, kPanelClass, m_name.c_str(), WS_CHILD | WS_CLIPCHILDREN, 0, 0, 100, 100, parent,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!m_window) return false;
    SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CDSCtrlRangePanel::WindowProc));
    m_list = CreateWindowExW(0, WC_LISTVIEWW, L"",
                             WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
                             0, 0, 100, 100, m_window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)),
                             GetModuleHandleW(nullptr), nullptr);
    if (!m_list) return false;
    SendMessageW(m_list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    // A small image list makes the rows at least as high as the 16-pixel
    // expand boxes and swatches; no item shows an image. Without
    // LVS_SHAREIMAGELISTS the list destroys it with itself.
    HIMAGELIST images = ImageList_Create(kDSCtrlImageSize, kDSCtrlImageSize, ILC_COLOR32 | ILC_MASK, 1, 1);
    SendMessageW(m_list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
    m_header = std::make_unique<CDSCtrlListHeader>(this, m_list);
    OnColorSchemesChanged(nullptr);
    RebuildColumns();
    RefreshList();
    return true;
}

LRESULT CALLBACK CDSCtrlRangePanel::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* panel = reinterpret_cast<CDSCtrlRangePanel*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (panel) {
        switch (message) {
        case WM_NOTIFY:
            return panel->OnNotify(reinterpret_cast<NMHDR*>(lParam));
        case WM_SIZE:
            panel->OnSize(LOWORD(lParam), HIWORD(lParam));
            return 0;
        default:
            break;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CDSCtrlRangePanel::OnNotify(NMHDR* header)
{
    if (!header) return 0;
    HWND listHeader = m_list ? reinterpret_cast<HWND>(SendMessageW(m_list, LVM_GETHEADER, 0, 0)) : nullptr;
    if (header->hwndFrom == listHeader || (header->hwndFrom == m_list && header->code >= HDN_LAST && header->code <= HDN_FIRST)) {
        // A column the user sized keeps its width from now on.
        if (header->code == HDN_ENDTRACKW || header->code == HDN_ENDTRACKA) m_autoFit = false;
        return 0;
    }
    if (header->hwndFrom != m_list) return 0;
    switch (header->code) {
    case NM_CUSTOMDRAW:
        return OnCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(header));
    case NM_CLICK:
        OnClick(reinterpret_cast<NMITEMACTIVATE*>(header)->ptAction);
        return 0;
    case LVN_ITEMCHANGED: {
        auto* change = reinterpret_cast<NMLISTVIEW*>(header);
        if ((change->uChanged & LVIF_STATE) && ((change->uNewState ^ change->uOldState) & LVIS_SELECTED))
            OnSelectionChanged();
        return 0;
    }
    case LVN_KEYDOWN:
        OnKeyDown(reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey);
        return 0;
    default:
        return 0;
    }
}

void CDSCtrlRangePanel::OnKeyDown(WORD key)
{
    const bool control = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0;
    if (key == 'M' || (key == VK_RETURN && !control && !alt))
        SelectMainFromList();
    else if (key == 'R' || (key == VK_RETURN && control))
        SelectReferenceFromList();
    else if (key == 'O' || (key == VK_RETURN && alt))
        SelectOverlayFromList();
    else if (key == 'N')
        SelectNextRange();
    else if (key == 'P')
        SelectPreviousRange();
}

void CDSCtrlRangePanel::OnSize(int width, int height)
{
    if (m_list) MoveWindow(m_list, 0, 0, width, height, TRUE);
}

CDelvarSession* CDSCtrlRangePanel::Session() const
{
    return m_control ? m_control->GetSession() : nullptr;
}

bool CDSCtrlRangePanel::HasProfileFlag(DWORD flag) const
{
    CDelvarSession* session = Session();
    CDelvarProfile* profile = session ? session->GetProfile() : nullptr;
    return profile && profile->HasFlag(flag);
}

bool CDSCtrlRangePanel::ListHasFocus() const
{
    return m_list && GetFocus() == m_list;
}

CDSCtrlDataPort* CDSCtrlRangePanel::GetDataPort(int kind) const
{
    return kind >= 0 && kind < static_cast<int>(m_ports.size()) ? m_ports[kind].get() : nullptr;
}

std::vector<CDSCtrlDataPort*> CDSCtrlRangePanel::GetDataPorts() const
{
    std::vector<CDSCtrlDataPort*> ports;
    for (const auto& port : m_ports) ports.push_back(port.get());
    return ports;
}

CRLDataPort* CDSCtrlRangePanel::GetPortRangeList(int kind) const
{
    CDSCtrlDataPort* port = GetDataPort(kind);
    return port ? port->GetRangeListPort() : nullptr;
}

// Colours ------------------------------------------------------------------

void CDSCtrlRangePanel::BindColors()
{
    CDelvarSession* session = Session();
    const CColorScheme* scheme = session ? session->GetComponentColorScheme() : nullptr;
    if (!scheme) {
        // Without a session scheme the system's window colours stand in.
        const COLORREF window = GetSysColor(COLOR_WINDOW), text = GetSysColor(COLOR_WINDOWTEXT);
        const COLORREF fallback[kDSCtrlColorCount] = {window, text, GetSysColor(COLOR_3DFACE), GetSysColor(COLOR_3DFACE),
                                                      text, GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT)};
        for (int i = 0; i < kDSCtrlColorCount; ++i) m_colors[i].SetCachedColor(0, fallback[i]);
        return;
    }
    std::vector<CColorSchemeEntryRef*> refs;
    for (auto& ref : m_colors) refs.push_back(&ref);
    BindColorSchemeEntryRefs(refs, scheme);
}

void CDSCtrlRangePanel::OnColorSchemesChanged(const CColorScheme* scheme)
{
    if (scheme) {
        std::vector<CColorSchemeEntryRef*> refs;
        for (auto& ref : m_colors) refs.push_back(&ref);
        BindColorSchemeEntryRefs(refs, scheme);
    } else {
        BindColors();
    }
    if (!m_list) return;
    SendMessageW(m_list, LVM_SETTEXTCOLOR, 0, GetColor(kDataForeground));
    SendMessageW(m_list, LVM_SETBKCOLOR, 0, GetColor(kDataBackground));
    SendMessageW(m_list, LVM_SETTEXTBKCOLOR, 0, GetColor(kDataBackground));
    RepaintList();
}

void CDSCtrlRangePanel::OnOverlaysChanged()
{
    if (m_rangeKey) m_rangeKey->SetActive(ShowsOverlays());
    RepaintList();
}

const CColorSchemeEntryRef* CDSCtrlRangePanel::GetColorRef(int role) const
{
    return role >= 0 && role < kDSCtrlColorCount ? &m_colors[role] : nullptr;
}

COLORREF CDSCtrlRangePanel::GetColor(int role) const
{
    const CColorSchemeEntryRef* ref = GetColorRef(role);
    return ref ? ref->GetColor(0) : 0;
}

CRangeKeyItem* CDSCtrlRangePanel::FindRangeKeyItem(int kind, CRange* range) const
{
    if (!m_rangeKey) return nullptr;
    if (kind < kMainPort || kind > kOverlayPort) kind = kOverlayPort;
    CRangeKeyItem* item = range ? m_rangeKey->FindRangeKeyItem(kind, range) : nullptr;
    return item ? item : m_rangeKey->FindRangeKeyItem(kind, nullptr);
}

bool CDSCtrlRangePanel::ShowsOverlays() const
{
    CDelvarSession* session = Session();
    return session && session->AreOverlaysEnabled() != 0;
}

void CDSCtrlRangePanel::SetShowOverlays(bool show)
{
    if (CDelvarSession* session = Session()) session->SetOverlaysEnabled(show ? 1 : 0);
}

// Columns -----------------------------------------------------------------

void CDSCtrlRangePanel::RebuildColumns()
{
    if (!m_list) return;
    SendMessageW(m_list, WM_SETREDRAW, FALSE, 0);
    while (SendMessageW(m_list, LVM_DELETECOLUMN, 0, 0)) {
    }
    for (size_t i = 0; i < m_columns.size(); ++i) {
        CDSCtrlColumn* column = m_columns[i].get();
        const bool port = column->GetDataPort() != nullptr;
        const int width = !port && i < m_widths.size() ? m_widths[i] : column->GetDefaultWidth();
        LVCOLUMNW entry = {};
        entry.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        entry.pszText = const_cast<wchar_t*>(column->GetTitle().c_str());
        entry.cx = width;
        entry.iSubItem = static_cast<int>(i);
        SendMessageW(m_list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&entry));
    }
    if (m_header) m_header->SetOwnerDrawn(kMainColumn, static_cast<int>(m_ports.size()));
    SendMessageW(m_list, WM_SETREDRAW, TRUE, 0);
    RefreshList();
}

void CDSCtrlRangePanel::SaveTo(IChunkWriter* parent)
{
    if (!parent || m_autoFit) return;
    if (m_list) {
        HWND header = reinterpret_cast<HWND>(SendMessageW(m_list, LVM_GETHEADER, 0, 0));
        const int count = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
        m_widths.resize(count);
        for (int i = 0; i < count; ++i) m_widths[i] = static_cast<int>(SendMessageW(m_list, LVM_GETCOLUMNWIDTH, i, 0));
    }
    IChunkWriter* chunk = parent->CreateChild(ChunkNameOf(m_name).c_str());
    if (!chunk) return;
    chunk->WriteInt("ColumnVersion", kColumnVersion);
    std::string widths;
    for (size_t i = 0; i < m_widths.size(); ++i) {
        if (i) widths += ':';
        widths += std::to_string(m_widths[i]);
    }
    chunk->WriteString("ColumnWidths", widths);
}

bool CDSCtrlRangePanel::LoadFrom(IChunkReader* reader)
{
    if (!reader) return true;
    int version = 0;
    if (!reader->ReadInt("ColumnVersion", version)) version = 0;
    std::string text;
    if (version != kColumnVersion || !reader->IsNamed(ChunkNameOf(m_name).c_str()) || !reader->ReadString("ColumnWidths", text))
        return true;
    std::vector<int> widths;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(':', start), text.size());
        widths.push_back(std::atoi(text.substr(start, end - start).c_str()));
        start = end + 1;
    }
    // Refused widths leave the columns fitting themselves.
    if (widths.size() != m_columns.size()) return true;
    m_widths = widths;
    m_autoFit = false;
    return true;
}

bool CDSCtrlRangePanel::Qualify(const char* name, CRange** range)
{
    if (!range) return false;
    *range = nullptr;
    if (!name) return false;
    const tstring wanted = FromUtf8(name).ToLower();
    for (const auto& column : m_columns) {
        const tstring title = column->GetTitle().ToLower();
        const size_t length = std::min(title.size(), wanted.size());
        if (title.compare(0, length, wanted, 0, length) != 0) continue;
        CDSCtrlDataPort* port = column->GetDataPort();
        if (!port) continue;
        *range = port->GetFirstRange();
        return *range != nullptr;
    }
    return false;
}

// Log files ----------------------------------------------------------------

CDSCtrlSelectionRow* CDSCtrlRangePanel::FindSelectionRowByPath(const tstring& path) const
{
    for (CDSCtrlSelectionRow* row : m_rows)
        if (row->GetPath() == path) return row;
    return nullptr;
}

CDSCtrlSelectionRow* CDSCtrlRangePanel::FindSelectionRow(CDataSource* source) const
{
    for (CDSCtrlSelectionRow* row : m_rows)
        if (row->GetDataSource() == source) return row;
    return nullptr;
}

void CDSCtrlRangePanel::AddLogFiles(const std::vector<CDataSource*>& sources)
{
    const bool selectFastest = HasProfileFlag(kFastestFlag) && !sources.empty() &&
                               ((m_control && m_control->GetSelectFastestOnLoad()) || m_rows.empty());
    CDSCtrlSelectionRow* first = nullptr;
    for (CDataSource* source : sources) {
        if (!source || FindSelectionRow(source)) continue;
        auto* row = new CDSCtrlSelectionRow(this, source, m_view ? m_view->GetRootGroup() : nullptr);
        m_rows.insert(m_rows.begin(), row);
        if (!first) first = row;
    }
    RecalcAll();
    if (first || selectFastest) AfterAdd(first, selectFastest);
}

void CDSCtrlRangePanel::AddOrRemoveLogFile(CDataSource* source, bool add)
{
    if (!source) return;
    const bool fastest = HasProfileFlag(kFastestFlag);
    if (add) {
        if (FindSelectionRow(source)) return;
        const bool selectFastest = fastest && ((m_control && m_control->GetSelectFastestOnLoad()) || m_rows.empty());
        auto* row = new CDSCtrlSelectionRow(this, source, m_view ? m_view->GetRootGroup() : nullptr);
        m_rows.insert(m_rows.begin(), row);
        RecalcAll();
        AfterAdd(row, selectFastest);
        return;
    }
    CDSCtrlSelectionRow* row = FindSelectionRow(source);
    bool selectFastest = fastest;
    if (row) {
        std::vector<CRange*> ranges;
        row->CollectRanges(ranges);
        CRange* main = GetMainPort()->GetFirstRange();
        selectFastest = fastest && (!main || std::find(ranges.begin(), ranges.end(), main) != ranges.end());
        for (auto& port : m_ports) port->RemoveRanges(row, ranges, true);
        m_rows.erase(std::remove(m_rows.begin(), m_rows.end(), row), m_rows.end());
        if (m_fastestRow == row) m_fastestRow = nullptr;
        delete row;
    }
    RecalcAll();
    AfterAdd(nullptr, selectFastest);
}

void CDSCtrlRangePanel::AfterAdd(CDSCtrlSelectionRow* row, bool selectFastest)
{
    if (selectFastest) {
        SelectFastest(row);
        ShowFastest();
        return;
    }
    SelectFirstRange(row ? row : (m_rows.empty() ? nullptr : m_rows.front()));
}

void CDSCtrlRangePanel::SelectFirstRange(CDSCtrlSelectionRow* row)
{
    if (!row) return;
    CRange* range = row->FindRange(kRowRangeEnabled | kRowRangeTrusted);
    if (!range) range = row->FindRange(kRowRangeEnabled);
    if (range) GetMainPort()->SelectRange(row, range, true);
}

void CDSCtrlRangePanel::RecalcAll()
{
    for (CDSCtrlSelectionRow* row : m_rows) row->BuildChildren();
    RecomputeFastest();
    RebuildTree();
    RefreshList();
}

void CDSCtrlRangePanel::OnRangeGroupChanged(CDSCtrlSelectionRow* row)
{
    row->AttachRangeGroup();
    row->BuildChildren();
    for (auto& port : m_ports) {
        port->Reselect();
        port->Notify(false);
    }
    GetMainPort()->UpdateCursorMarkers();
    RecomputeFastest();
    RebuildTree();
    RefreshList();
}

// Fastest ------------------------------------------------------------------

void CDSCtrlRangePanel::RecomputeFastest()
{
    RecomputeFastest(m_rows);
}

// Enabled and trusted first, then enabled, then any range; each pass also
// leaves every group's cached fastest range under its flags.
void CDSCtrlRangePanel::RecomputeFastest(const std::vector<CDSCtrlSelectionRow*>& rows)
{
    if (!HasProfileFlag(kFastestFlag)) return;
    m_fastestRow = nullptr;
    for (unsigned flags : {kRowRangeEnabled | kRowRangeTrusted | kRowRangeRecompute, kRowRangeEnabled | kRowRangeRecompute,
                           static_cast<unsigned>(kRowRangeRecompute)}) {
        m_fastestRow = ShortestRow(rows, flags);
        if (m_fastestRow) return;
    }
}

void CDSCtrlRangePanel::SelectFastest(CDSCtrlSelectionRow* only)
{
    std::vector<CDSCtrlSelectionRow*> rows;
    if (only) {
        rows.push_back(only);
    } else if (CTreeRowNode* node = GetSelectedNode()) {
        node->CollectSelectionRows(rows);
    }
    if (rows.empty()) rows = m_rows;
    RecomputeFastest(rows);
    if (m_fastestRow && m_fastestRow->GetFastestRange())
        GetMainPort()->SelectRange(m_fastestRow, m_fastestRow->GetFastestRange(), true);
}

void CDSCtrlRangePanel::ShowFastest()
{
    CRange* fastest = m_fastestRow ? m_fastestRow->GetFastestRange() : nullptr;
    if (!fastest) return;
    for (size_t i = 0; i < m_items.size(); ++i) {
        CDSCtrlSecondaryRow* row = m_items[i]->GetRow();
        if (row && row->GetSelectionRow() == m_fastestRow && row->GetRowRange() == fastest) {
            SelectListItem(static_cast<int>(i));
            return;
        }
    }
}

void CDSCtrlRangePanel::SelectFastestFromList()
{
    if (ListHasFocus()) SelectFastest(nullptr);
}

// The tree and the list ----------------------------------------------------

void CDSCtrlRangePanel::RebuildTree()
{
    if (!m_root) m_root = std::make_unique<CTreeRowNode>(L"root", nullptr, nullptr);
    m_root->SetFlags(CTreeRowNode::kStale, true);
    for (CDSCtrlSelectionRow* row : m_rows) row->Populate(m_root.get());
    m_root->Prune();
    m_root->SetFlags(0, false);
    if (m_remembered && !m_root->Contains(m_remembered)) m_remembered = nullptr;
}

void CDSCtrlRangePanel::RefreshList()
{
    m_items.clear();
    if (m_root) m_root->CollectVisible(m_items, m_showDisabled);
    if (!m_list) return;
    m_refreshing = true;
    SendMessageW(m_list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(m_list, LVM_DELETEALLITEMS, 0, 0);
    for (size_t i = 0; i < m_items.size(); ++i) {
        LVITEMW item = {};
        item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
        item.iItem = static_cast<int>(i);
        item.iImage = -1;
        item.lParam = reinterpret_cast<LPARAM>(m_items[i]);
        item.pszText = const_cast<wchar_t*>(m_items[i]->GetName().c_str());
        SendMessageW(m_list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    // The cells' texts are set once, by the repaint below.
    SendMessageW(m_list, LVM_ENSUREVISIBLE, 0, FALSE);
    auto remembered = std::find(m_items.begin(), m_items.end(), m_remembered);
    if (m_remembered && remembered != m_items.end()) SelectListItem(static_cast<int>(remembered - m_items.begin()));
    SendMessageW(m_list, WM_SETREDRAW, TRUE, 0);
    m_refreshing = false;
    RepaintList();
}

void CDSCtrlRangePanel::UpdateItemTexts()
{
    if (!m_list) return;
    for (size_t i = 0; i < m_items.size(); ++i)
        for (size_t c = 1; c < m_columns.size(); ++c)
            SetSubItem(m_list, static_cast<int>(i), static_cast<int>(c), m_columns[c]->GetCellText(m_items[i]));
}

void CDSCtrlRangePanel::RepaintList()
{
    if (!m_list) return;
    UpdateItemTexts();
    InvalidateRect(m_list, nullptr, FALSE);
    if (HWND header = reinterpret_cast<HWND>(SendMessageW(m_list, LVM_GETHEADER, 0, 0)))
        InvalidateRect(header, nullptr, FALSE);
}

void CDSCtrlRangePanel::SelectListItem(int item)
{
    if (!m_list || item < 0) return;
    LVITEMW state = {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(m_list, LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&state));
    SendMessageW(m_list, LVM_ENSUREVISIBLE, item, FALSE);
}

CTreeRowNode* CDSCtrlRangePanel::GetListNode(int item) const
{
    return item >= 0 && item < static_cast<int>(m_items.size()) ? m_items[item] : nullptr;
}

CDSCtrlRow* CDSCtrlRangePanel::GetListRow(int item) const
{
    CTreeRowNode* node = GetListNode(item);
    return node ? node->GetRow() : nullptr;
}

CTreeRowNode* CDSCtrlRangePanel::GetSelectedNode() const
{
    if (!m_list) return nullptr;
    return GetListNode(static_cast<int>(SendMessageW(m_list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)));
}

void CDSCtrlRangePanel::SetShowDisabled(bool show)
{
    if (m_showDisabled == show) return;
    m_showDisabled = show;
    RefreshList();
}

bool CDSCtrlRangePanel::CanApplyFilter() const
{
    CTreeRowNode* node = GetSelectedNode();
    if (!node) return false;
    std::vector<CDSCtrlSelectionRow*> rows;
    node->CollectSelectionRows(rows);
    return rows.size() == 1;
}

void CDSCtrlRangePanel::ApplyFilter(CDSCtrlFilter* filter)
{
    CTreeRowNode* node = GetSelectedNode();
    if (!filter || !node) return;
    std::vector<CDSCtrlSelectionRow*> rows;
    node->CollectSelectionRows(rows);
    if (rows.size() != 1) return;
    rows.front()->ApplyFilter(filter);
    RebuildTree();
    RefreshList();
}

void CDSCtrlRangePanel::OnSelectionChanged()
{
    if (m_refreshing) return;
    m_remembered = GetSelectedNode();
    if (m_control) m_control->OnPanelSelectionChanged(this, m_remembered);
}

LRESULT CDSCtrlRangePanel::OnCustomDraw(NMLVCUSTOMDRAW* draw)
{
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
        break;
    default:
        return CDRF_DODEFAULT;
    }
    const int item = static_cast<int>(draw->nmcd.dwItemSpec);
    CTreeRowNode* node = GetListNode(item);
    if (!node) return CDRF_DODEFAULT;
    DSCtrlDrawContext context;
    context.dc = draw->nmcd.hdc;
    context.item = item;
    context.list = m_list;
    context.state = static_cast<UINT>(SendMessageW(m_list, LVM_GETITEMSTATE, item, LVIS_SELECTED | LVIS_FOCUSED));
    context.hasFocus = ListHasFocus();
    RECT bounds = {};
    bounds.left = LVIR_BOUNDS;
    SendMessageW(m_list, LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&bounds));
    for (size_t c = 0; c < m_columns.size(); ++c) {
        RECT cell = {};
        cell.top = static_cast<LONG>(c);
        cell.left = LVIR_BOUNDS;
        SendMessageW(m_list, LVM_GETSUBITEMRECT, item, reinterpret_cast<LPARAM>(&cell));
        if (c == 0) {
            // The first subitem's bounds are the whole row's.
            cell.right = cell.left + static_cast<int>(SendMessageW(m_list, LVM_GETCOLUMNWIDTH, 0, 0));
        }
        context.cell = cell;
        node->DrawCell(context, m_columns[c].get());
    }
    if (context.state & LVIS_FOCUSED) DrawFocusRect(context.dc, &bounds);
    return CDRF_SKIPDEFAULT;
}

void CDSCtrlRangePanel::OnClick(POINT point)
{
    LVHITTESTINFO hit = {};
    hit.pt = point;
    SendMessageW(m_list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    CTreeRowNode* node = GetListNode(hit.iItem);
    if (!node || hit.iSubItem < 0 || hit.iSubItem >= static_cast<int>(m_columns.size())) return;
    if (node->ClickCell(point, m_columns[hit.iSubItem].get())) {
        m_remembered = node;
        RecomputeFastest();
        RefreshList();
    }
    const int item = static_cast<int>(std::find(m_items.begin(), m_items.end(), node) - m_items.begin());
    SelectListItem(item);
    SetFocus(m_list);
}

// Selections -----------------------------------------------------------------

void CDSCtrlRangePanel::SelectFromList(int kind)
{
    if (!ListHasFocus()) return;
    CTreeRowNode* node = GetSelectedNode();
    CDSCtrlSecondaryRow* row = node ? node->GetRow() : nullptr;
    CRange* range = row ? row->GetRowRange() : nullptr;
    CDSCtrlDataPort* port = GetDataPort(kind);
    if (!range || !row->IsEnabled() || !port) return;
    if (kind == kMainPort || ShowsOverlays()) {
        port->SelectRange(row->GetSelectionRow(), range, true);
        return;
    }
    SetShowOverlays(true);
    port->ForceSelectRange(row->GetSelectionRow(), range, true);
}

void CDSCtrlRangePanel::SelectMainRange(CRange* range)
{
    if (!range) return;
    for (CDSCtrlSelectionRow* row : m_rows)
        if (row->GetDataSource() == range->GetDataSource()) {
            GetMainPort()->SelectRange(row, range, true);
            return;
        }
}

// The Reference port is given the former Main range with force: when both
// held the same range, a toggle would leave the Reference empty.
void CDSCtrlRangePanel::SwitchMainAndReference()
{
    CRange* main = GetMainPort()->GetFirstRange();
    CRange* reference = GetReferencePort()->GetFirstRange();
    if (!main || !reference) return;
    CDSCtrlSelectionRow* mainRow = FindSelectionRow(main->GetDataSource());
    CDSCtrlSelectionRow* referenceRow = FindSelectionRow(reference->GetDataSource());
    if (!mainRow || !referenceRow) return;
    GetMainPort()->SelectRange(referenceRow, reference, true);
    GetReferencePort()->ForceSelectRange(mainRow, main, true);
}

void CDSCtrlRangePanel::SelectAdjacentRange(bool backward)
{
    CRange* current = GetMainPort()->GetFirstRange();
    bool found = false;
    const bool across = HasProfileFlag(kAcrossFilesFlag);
    auto visit = [&](CDSCtrlSelectionRow* row) -> CRange* {
        if (found) return across ? row->FirstEnabledRange(backward) : nullptr;
        return row->FindNextRange(current, backward, found);
    };
    CRange* next = nullptr;
    CDSCtrlSelectionRow* owner = nullptr;
    auto tryRow = [&](CDSCtrlSelectionRow* row) {
        if (next) return;
        bool wasFound = found;
        next = visit(row);
        if (next) owner = row;
        if (wasFound && !across) found = true;
    };
    if (backward)
        for (auto it = m_rows.rbegin(); it != m_rows.rend(); ++it) tryRow(*it);
    else
        for (CDSCtrlSelectionRow* row : m_rows) tryRow(row);
    if (next && owner) GetMainPort()->SelectRange(owner, next, true);
}

void CDSCtrlRangePanel::Activate()
{
    if (m_control) m_control->ActivatePanel(this);
}

void CDSCtrlRangePanel::NotifyPortChanged(int kind)
{
    if (CDSCtrlDataPort* port = GetDataPort(kind)) port->NotifyChanged(0);
    RepaintList();
}

void CDSCtrlRangePanel::NotifyAllPorts()
{
    for (auto& port : m_ports) port->NotifyChanged(kEventDataChanged);
}

// The open logs recompute what depends on the selected ranges (maths
// channels over the main range, for example).
void CDSCtrlRangePanel::OnPortRangeChanged(CDSCtrlDataPortColumn* column)
{
    const bool active = !m_control || m_control->GetActivePanel() == this;
    if (active && m_control)
        for (CDataSource* source : m_control->GetDataSources()) source->Refresh(true);
    if (active && column && column->GetDataPort() == GetMainPort()) {
        UpdateMainRangeStatus();
        if (m_control) m_control->RefreshChannelsWindow();
    } else if (active && m_control) {
        m_control->UpdateActions(false);
    }
    RepaintList();
}

void CDSCtrlRangePanel::UpdateMainRangeStatus()
{
    CRange* main = GetMainPort()->GetFirstRange();
    CMarker* start = main ? main->GetStartMarker() : nullptr;
    m_cursorText->SetDistanceSource(start ? start->GetDistanceConverter() : nullptr);
    tstring file;
    if (CDataSource* source = main ? main->GetDataSource() : nullptr) file = tpath(source->GetPath()).GetFileName();
    IVxlStatusBar* bar = GetAppContext() ? GetAppContext()->GetStatusBar() : nullptr;
    if (IVxlStatusBarPane* pane = bar ? bar->FindPane("file") : nullptr) pane->SetText(file.c_str());
    if (m_control) m_control->UpdateActions(true);
}

// Cursor, datum and zoom ---------------------------------------------------

void CDSCtrlRangePanel::UpdateMainCursorMarkers()
{
    GetMainPort()->UpdateCursorMarkers();
}

void CDSCtrlRangePanel::UpdateCursorText(CMarker* cursor, CMarker* datum)
{
    m_cursorText->UpdateText(cursor, datum);
}

IVxlPaneDrawer* CDSCtrlRangePanel::GetCursorDraw() const
{
    return m_cursorText.get();
}

bool CDSCtrlRangePanel::GetZoomTimes(double& start, double& end) const
{
    CRange* zoom = GetMainPort()->GetZoomRange();
    if (!zoom || !zoom->GetStartMarker() || !zoom->GetEndMarker()) return false;
    return zoom->GetStartMarker()->GetAbsoluteTime(start) && zoom->GetEndMarker()->GetAbsoluteTime(end);
}

namespace {

// The zoom spans the range, its markers hanging off the range's start.
void ZoomToRange(CRange* zoom, CRange* range, bool inTime)
{
    CMarker* start = zoom ? zoom->GetStartMarker() : nullptr;
    CMarker* end = zoom ? zoom->GetEndMarker() : nullptr;
    if (!start || !end || !range) return;
    start->SetParent(range->GetStartMarker());
    end->SetParent(range->GetStartMarker());
    if (inTime) {
        start->SetTime(0.0);
        end->SetTime(range->GetDuration());
    } else {
        start->SetDistance(0.0f);
        end->SetDistance(range->GetLength());
    }
}

} // namespace

void CDSCtrlRangePanel::ZoomToRangeByTime(CRange* zoom, CRange* range)
{
    ZoomToRange(zoom, range, true);
}

void CDSCtrlRangePanel::ZoomToRangeByDistance(CRange* zoom, CRange* range)
{
    ZoomToRange(zoom, range, false);
}

void CDSCtrlRangePanel::OnTimeDistanceChanged(int mode)
{
    if (m_control && m_control->GetActivePanel() != this) return;
    if (mode != 0 && mode != 1) return;
    CDSCtrlDataPort* main = GetMainPort();
    CRange* zoom = main->GetZoomRange();
    for (CMarker* marker : {main->GetCursorMarker(), main->GetDatumMarker(), zoom ? zoom->GetStartMarker() : nullptr,
                            zoom ? zoom->GetEndMarker() : nullptr}) {
        if (!marker) continue;
        if (mode == 0) {
            double time = 0;
            if (marker->GetAbsoluteTime(time)) marker->SetAbsoluteTime(time);
        } else {
            float distance = 0;
            if (marker->GetAbsoluteDistance(distance)) marker->SetAbsoluteDistance(distance);
        }
    }
    main->Notify(true);
}
