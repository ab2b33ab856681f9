#include "dataselect/DSCtrlRangePanel.h"

#include <commctrl.h>

#include <algorithm>

#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/DelvarSession.h"
#include "data/DataSource.h"
#include "data/markers/Range.h"
#include "dataselect/DSCtrlRow.h"
#include "dataselect/DataSelectControl.h"
#include "markers/profile/ProfileDataView.h"

namespace {

const wchar_t kPanelClass[] = L"VexloDSCtrlRangePanel";
constexpr int kListId = 100;
constexpr DWORD kFastestFlag = 0x4;     // the profile knows fastest laps
constexpr DWORD kAcrossFilesFlag = 0x2; // next and previous cross into other log files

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

void InsertColumn(HWND list, int index, const wchar_t* text, int width)
{
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = const_cast<wchar_t*>(text);
    column.cx = width;
    column.iSubItem = index;
    SendMessageW(list, LVM_INSERTCOLUMNW, index, reinterpret_cast<LPARAM>(&column));
}

void SetSubItem(HWND list, int item, int subItem, const tstring& text)
{
    LVITEMW entry = {};
    entry.iSubItem = subItem;
    entry.pszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(list, LVM_SETITEMTEXTW, item, reinterpret_cast<LPARAM>(&entry));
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

CDSCtrlRangePanel::CDSCtrlRangePanel(CDataSelectControl* control, const CProfileDataView* view)
    : m_control(control), m_view(view), m_name(view ? view->GetTitle() : tstring())
{
    m_component = new CPanelComponent(this);
    m_component->AddRef();
    m_component->SetName(m_name);
    m_source.m_owner = m_component;
    m_ports.push_back(std::make_unique<CDSCtrlDataPort>(this, &m_source, "Main", kMainPort));
    m_ports.push_back(std::make_unique<CDSCtrlDataPort>(this, &m_source, "Reference", kReferencePort));
    m_ports.push_back(std::make_unique<CDSCtrlDataPort>(this, &m_source, "Overlay", kOverlayPort));
    // Components that bind before any log is open read empty lists.
    for (auto& port : m_ports) port->Notify();
}

CDSCtrlRangePanel::~CDSCtrlRangePanel()
{
    m_listRows.clear();
    if (m_window) {
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
    // The ports let go of the ranges before the rows do.
    m_ports.clear();
    m_source.m_owner = nullptr;
    m_component->m_panel = nullptr;
    m_component->Release();
    for (CDSCtrlSelectionRow* row : m_rows) delete row;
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
                             WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0, 0, 100, 100,
                             m_window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)),
                             GetModuleHandleW(nullptr), nullptr);
    if (!m_list) return false;
    SendMessageW(m_list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    InsertColumn(m_list, kNameColumn, L"Name", 160);
    InsertColumn(m_list, kTimeColumn, L"Time", 80);
    InsertColumn(m_list, kPortColumn, L"Selected", 60);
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
    if (!header || header->hwndFrom != m_list) return 0;
    if (header->code == NM_DBLCLK) {
        SelectFromList(kMainPort);
        return 0;
    }
    if (header->code != LVN_KEYDOWN) return 0;
    const WORD key = reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey;
    const bool control = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0;
    if (key == 'M' || (key == VK_RETURN && !control && !alt))
        SelectFromList(kMainPort);
    else if (key == 'R' || (key == VK_RETURN && control))
        SelectFromList(kReferencePort);
    else if (key == 'O' || (key == VK_RETURN && alt))
        SelectFromList(kOverlayPort);
    else if (key == 'N')
        SelectNextRange();
    else if (key == 'P')
        SelectPreviousRange();
    return 0;
}

void CDSCtrlRangePanel::OnSize(int width, int height)
{
    if (m_list) MoveWindow(m_list, 0, 0, width, height, TRUE);
}

CDSCtrlDataPort* CDSCtrlRangePanel::GetDataPort(int kind) const
{
    return kind >= 0 && kind < static_cast<int>(m_ports.size()) ? m_ports[kind].get() : nullptr;
}

bool CDSCtrlRangePanel::HasProfileFlag(DWORD flag) const
{
    CDelvarSession* session = m_control ? m_control->GetSession() : nullptr;
    CDelvarProfile* profile = session ? session->GetProfile() : nullptr;
    return profile && profile->HasFlag(flag);
}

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

void CDSCtrlRangePanel::AddOrRemoveLogFile(CDataSource* source, bool add)
{
    if (!source) return;
    const bool fastest = HasProfileFlag(kFastestFlag);
    CDSCtrlSelectionRow* use = nullptr;
    bool selectFastest = false;
    if (add) {
        if (FindSelectionRow(source)) return;
        selectFastest = fastest && ((m_control && m_control->GetSelectFastestOnLoad()) || m_rows.empty());
        use = new CDSCtrlSelectionRow(this, source, m_view ? m_view->GetRootGroup() : nullptr);
        m_rows.insert(m_rows.begin(), use);
        RecalcAll();
    } else {
        CDSCtrlSelectionRow* row = FindSelectionRow(source);
        if (!row) {
            RecalcAll();
            selectFastest = fastest;
        } else {
            std::vector<CRange*> ranges;
            row->CollectRanges(ranges);
            CRange* main = m_ports[kMainPort]->GetFirstRange();
            selectFastest =
                fastest && (!main || std::find(ranges.begin(), ranges.end(), main) != ranges.end());
            for (auto& port : m_ports) port->RemoveRanges(row, ranges, true);
            m_rows.erase(std::remove(m_rows.begin(), m_rows.end(), row), m_rows.end());
            m_listRows.clear();
            delete row;
            RecalcAll();
        }
        if (!selectFastest) use = m_rows.empty() ? nullptr : m_rows.front();
    }
    if (selectFastest)
        SelectFastest(use);
    else
        SelectFirstRange(use);
}

void CDSCtrlRangePanel::SelectFirstRange(CDSCtrlSelectionRow* row)
{
    if (!row) return;
    CRange* range = row->FindRange(kRowRangeEnabled | kRowRangeTrusted);
    if (!range) range = row->FindRange(kRowRangeEnabled);
    if (range) m_ports[kMainPort]->SelectRange(row, range, true);
}

void CDSCtrlRangePanel::SelectFastest(CDSCtrlSelectionRow* only)
{
    std::vector<CDSCtrlSelectionRow*> rows = only ? std::vector<CDSCtrlSelectionRow*>{only} : m_rows;
    // Enabled and trusted first, then enabled, then any range.
    for (unsigned flags : {7u, 5u, 4u}) {
        CDSCtrlSelectionRow* best = nullptr;
        CRange* bestRange = nullptr;
        for (CDSCtrlSelectionRow* row : rows) {
            CRange* range = row->GetRange(flags);
            if (range && (!bestRange || range->GetDuration() < bestRange->GetDuration())) {
                best = row;
                bestRange = range;
            }
        }
        if (best) {
            m_ports[kMainPort]->SelectRange(best, bestRange, true);
            return;
        }
    }
}

void CDSCtrlRangePanel::OnRangeGroupChanged(CDSCtrlSelectionRow* row)
{
    m_listRows.clear();
    row->AttachRangeGroup();
    row->BuildChildren();
    for (auto& port : m_ports) {
        port->Reselect();
        port->Notify();
    }
    RefreshList();
}

void CDSCtrlRangePanel::OnPortRangeChanged(CDSCtrlDataPort*)
{
    RefreshList();
}

void CDSCtrlRangePanel::RecalcAll()
{
    m_listRows.clear();
    for (CDSCtrlSelectionRow* row : m_rows) row->BuildChildren();
    for (auto& port : m_ports) {
        port->Reselect();
        port->Notify();
    }
    RefreshList();
}

void CDSCtrlRangePanel::AddListRows(CDSCtrlRow* row, int depth)
{
    CDSCtrlPrimaryRow* primary = row->AsPrimaryRow();
    const bool shown = !primary || primary->HasOwnNode();
    if (shown && (row->GetRowRange() || primary)) {
        m_listRows.push_back(row);
        if (m_list) {
            const tstring text = row->GetText();
            LVITEMW item = {};
            item.mask = LVIF_TEXT | LVIF_INDENT;
            item.iItem = static_cast<int>(m_listRows.size()) - 1;
            item.iIndent = depth;
            item.pszText = const_cast<wchar_t*>(text.c_str());
            const int index = static_cast<int>(SendMessageW(m_list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
            CRange* range = row->AsSecondaryRow() ? row->GetRowRange() : nullptr;
            if (range) {
                SetSubItem(m_list, index, kTimeColumn, range->FormatDuration());
                tstring marks;
                if (m_ports[kMainPort]->Contains(range)) marks += L"M";
                if (m_ports[kReferencePort]->Contains(range)) marks += L"R";
                if (m_ports[kOverlayPort]->Contains(range)) marks += L"O";
                SetSubItem(m_list, index, kPortColumn, marks);
            }
        }
    }
    for (CDSCtrlRow* child : row->GetChildren()) AddListRows(child, shown ? depth + 1 : depth);
}

void CDSCtrlRangePanel::RefreshList()
{
    m_listRows.clear();
    if (m_list) {
        SendMessageW(m_list, WM_SETREDRAW, FALSE, 0);
        SendMessageW(m_list, LVM_DELETEALLITEMS, 0, 0);
    }
    for (CDSCtrlSelectionRow* row : m_rows) AddListRows(row, 0);
    if (m_list) {
        SendMessageW(m_list, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(m_list, nullptr, TRUE);
    }
}

CDSCtrlRow* CDSCtrlRangePanel::GetListRow(int item) const
{
    return item >= 0 && item < static_cast<int>(m_listRows.size()) ? m_listRows[item] : nullptr;
}

void CDSCtrlRangePanel::SelectFromList(int kind)
{
    if (!m_list) return;
    const int item = static_cast<int>(SendMessageW(m_list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    CDSCtrlRow* row = GetListRow(item);
    CRange* range = row ? row->GetRowRange() : nullptr;
    if (!range || !row->AsSecondaryRow()) return;
    CDSCtrlDataPort* port = GetDataPort(kind);
    if (port) port->SelectRange(row->GetSelectionRow(), range, true);
}

void CDSCtrlRangePanel::SelectMainRange(CRange* range)
{
    if (!range) return;
    for (CDSCtrlSelectionRow* row : m_rows)
        if (row->GetDataSource() == range->GetDataSource()) {
            m_ports[kMainPort]->SelectRange(row, range, true);
            return;
        }
}

void CDSCtrlRangePanel::SelectAdjacentRange(bool backward)
{
    CRange* current = m_ports[kMainPort]->GetFirstRange();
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
    if (next && owner) m_ports[kMainPort]->SelectRange(owner, next, true);
}

void CDSCtrlRangePanel::Activate()
{
    if (m_control) m_control->ActivatePanel(this);
}
