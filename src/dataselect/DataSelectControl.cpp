#include "dataselect/DataSelectControl.h"

#include <commctrl.h>

#include <algorithm>

#include "analysis/channels/SessionChannelProfile.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/DelvarSession.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/markers/RangeList.h"
#include "dataselect/DSCtrlDataPort.h"
#include "dataselect/DSCtrlRangePanel.h"
#include "display/controls/ControlContainer.h"
#include "display/ports/DataPort.h"
#include "markers/profile/ProfileDataView.h"

namespace {

const wchar_t kControlClass[] = L"VexloDataSelectControl";
constexpr int kTabsId = 100;

} // namespace

CDataSelectControl::CDataSelectControl(CDelvarSession* session) : m_session(session) {}

CDataSelectControl::~CDataSelectControl()
{
    RemoveAllPanels();
    CloseAllDataSources();
    if (m_window) {
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
}

const wchar_t* CDataSelectControl::GetWindowClassName()
{
    return kControlClass;
}

bool CDataSelectControl::Create(HWND parent, const RECT& bounds)
{
    WNDCLASSEXW wc = {sizeof(wc)};
    if (!GetClassInfoExW(GetModuleHandleW(nullptr), kControlClass, &wc)) {
        wc.lpfnWndProc = &CDataSelectControl::WindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kControlClass;
        if (!RegisterClassExW(&wc)) return false;
    }
    const DWORD style = (parent ? WS_CHILD : WS_OVERLAPPEDWINDOW) | WS_CLIPCHILDREN | WS_VISIBLE;
    m_window = CreateWindowExW(0, kControlClass, L"Data", style, bounds.left, bounds.top, bounds.right - bounds.left,
                               bounds.bottom - bounds.top, parent, nullptr, GetModuleHandleW(nullptr), this);
    if (!m_window) return false;
    m_tabs = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 10, 10, m_window,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTabsId)), GetModuleHandleW(nullptr), nullptr);
    RECT client = {};
    GetClientRect(m_window, &client);
    OnSize(client.right, client.bottom);
    return m_tabs != nullptr;
}

LRESULT CALLBACK CDataSelectControl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* owner = static_cast<CDataSelectControl*>(create->lpCreateParams);
        if (owner) owner->m_window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    }
    auto* control = reinterpret_cast<CDataSelectControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!control) return DefWindowProcW(window, message, wParam, lParam);
    return control->HandleMessage(message, wParam, lParam);
}

LRESULT CDataSelectControl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kOpenLogFilesMessage:
        OnOpenLogFiles(wParam, reinterpret_cast<std::vector<tstring>*>(lParam));
        return 0;
    case WM_SIZE:
        OnSize(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header && header->hwndFrom == m_tabs && header->code == TCN_SELCHANGE) OnTabChanged();
        return 0;
    }
    default:
        return DefWindowProcW(m_window, message, wParam, lParam);
    }
}

void CDataSelectControl::OnSize(int width, int height)
{
    if (!m_tabs) return;
    MoveWindow(m_tabs, 0, 0, width, height, TRUE);
    RECT page = {0, 0, width, height};
    SendMessageW(m_tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
    for (auto& panel : m_panels)
        if (HWND window = panel->GetWindow())
            SetWindowPos(window, HWND_TOP, page.left, page.top, page.right - page.left, page.bottom - page.top, 0);
}

void CDataSelectControl::AddProfilePanels()
{
    CDelvarProfile* profile = m_session ? m_session->GetProfile() : nullptr;
    if (!profile) return;
    for (const auto& view : profile->GetDataViews()) AddPanel(view.get());
    if (!m_panels.empty()) ActivatePanel(m_panels.front().get());
}

CDSCtrlRangePanel* CDataSelectControl::AddPanel(const CProfileDataView* view)
{
    if (!view || FindPanel(view->GetTitle())) return nullptr;
    auto panel = std::make_unique<CDSCtrlRangePanel>(this, view);
    if (m_window && !panel->Create(m_window)) return nullptr;
    // A panel the container refuses (a control of that name exists) is not added.
    IControlContainer* root = Root();
    if (root && !root->AddControl(panel->GetControl())) return nullptr;
    for (CDataSource* source : m_dataSources) panel->AddOrRemoveLogFile(source, true);
    if (m_tabs) {
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(panel->GetName().c_str());
        SendMessageW(m_tabs, TCM_INSERTITEMW, m_panels.size(), reinterpret_cast<LPARAM>(&item));
    }
    m_panels.push_back(std::move(panel));
    if (m_window) {
        RECT client = {};
        GetClientRect(m_window, &client);
        OnSize(client.right, client.bottom);
        ShowActivePanel();
    }
    return m_panels.back().get();
}

void CDataSelectControl::RemovePanel(const tstring& name)
{
    auto found = std::find_if(m_panels.begin(), m_panels.end(), [&](const auto& p) { return p->GetName() == name; });
    if (found == m_panels.end()) return;
    if (m_tabs) SendMessageW(m_tabs, TCM_DELETEITEM, found - m_panels.begin(), 0);
    if (IControlContainer* root = Root()) root->RemoveControl((*found)->GetControl());
    m_panels.erase(found);
    ShowActivePanel();
}

void CDataSelectControl::RemoveAllPanels()
{
    if (m_tabs) SendMessageW(m_tabs, TCM_DELETEALLITEMS, 0, 0);
    if (IControlContainer* root = Root())
        for (auto& panel : m_panels) root->RemoveControl(panel->GetControl());
    m_panels.clear();
}

IControlContainer* CDataSelectControl::Root() const
{
    return m_session ? m_session->GetControlRoot() : nullptr;
}

CDSCtrlRangePanel* CDataSelectControl::FindPanel(const tstring& name) const
{
    for (const auto& panel : m_panels)
        if (panel->GetName() == name) return panel.get();
    return nullptr;
}

CDSCtrlRangePanel* CDataSelectControl::GetPanel(int index) const
{
    return index >= 0 && index < GetPanelCount() ? m_panels[index].get() : nullptr;
}

CDSCtrlRangePanel* CDataSelectControl::GetActivePanel() const
{
    if (!m_tabs) return m_panels.empty() ? nullptr : m_panels.front().get();
    return GetPanel(static_cast<int>(SendMessageW(m_tabs, TCM_GETCURSEL, 0, 0)));
}

void CDataSelectControl::ActivatePanel(CDSCtrlRangePanel* panel)
{
    for (int i = 0; i < GetPanelCount(); ++i)
        if (m_panels[i].get() == panel && m_tabs) SendMessageW(m_tabs, TCM_SETCURSEL, i, 0);
    ShowActivePanel();
}

void CDataSelectControl::OnTabChanged()
{
    ShowActivePanel();
}

void CDataSelectControl::ShowActivePanel()
{
    CDSCtrlRangePanel* active = GetActivePanel();
    for (auto& panel : m_panels)
        if (HWND window = panel->GetWindow()) ShowWindow(window, panel.get() == active ? SW_SHOW : SW_HIDE);
}

CRLDataPort* CDataSelectControl::GetRangeListPort(int kind) const
{
    CDSCtrlRangePanel* panel = GetActivePanel();
    CDSCtrlDataPort* port = panel ? panel->GetDataPort(kind) : nullptr;
    return port ? port->GetRangeListPort() : nullptr;
}

CRange* CDataSelectControl::GetMainRange() const
{
    CDSCtrlRangePanel* panel = GetActivePanel();
    return panel ? panel->GetDataPort(kMainPort)->GetFirstRange() : nullptr;
}

CRange* CDataSelectControl::GetReferenceRange() const
{
    CDSCtrlRangePanel* panel = GetActivePanel();
    return panel ? panel->GetDataPort(kReferencePort)->GetFirstRange() : nullptr;
}

void CDataSelectControl::OpenLogFile(const tstring& path)
{
    PostOpen(new std::vector<tstring>{path});
}

void CDataSelectControl::OpenLogFiles(const std::vector<tstring>& paths)
{
    // Files the session already holds are not queued again.
    CSessionChannelProfile* profile = m_session ? m_session->GetChannelProfile(false) : nullptr;
    auto list = std::make_unique<std::vector<tstring>>();
    for (const tstring& path : paths)
        if (!profile || !profile->ContainsFile(path)) list->push_back(path);
    if (!list->empty()) PostOpen(list.release());
}

void CDataSelectControl::PostOpen(std::vector<tstring>* paths)
{
    if (!m_window || !PostMessageW(m_window, kOpenLogFilesMessage, kOpenListedFiles, reinterpret_cast<LPARAM>(paths)))
        OnOpenLogFiles(kOpenListedFiles, paths);
}

void CDataSelectControl::OnOpenLogFiles(WPARAM what, std::vector<tstring>* paths)
{
    std::unique_ptr<std::vector<tstring>> owned(paths);
    if (what != kOpenListedFiles || !owned || !m_session) return;
    CSessionChannelProfile* profile = m_session->GetChannelProfile(true);
    CDelvarProfile* rules = m_session->GetProfile();
    for (const tstring& path : *owned) {
        // A file already open stays as it is; one that cannot be opened is
        // skipped and the rest of the batch still opens.
        if (profile->ContainsFile(path)) continue;
        auto item = std::make_unique<CSessionChannelProfile::CLoggedItem>(path, nullptr);
        if (!item->Open(profile->GetQuantityMgr(), profile->GetImportMap(), 0)) continue;
        CDataSource* source = item->GetDataSource();
        if (!source) continue;
        profile->AddItem(item.release());
        if (rules)
            if (CDataLayer* layer = source->GetLayer(tstring())) {
                rules->ApplyMarkerRules(layer->GetMarkerBlock());
                rules->ApplyRangeRules(layer->GetRangeBlock());
            }
        AddDataSource(source);
    }
}

void CDataSelectControl::AddDataSource(CDataSource* source)
{
    if (!source) return;
    m_dataSources.insert(m_dataSources.begin(), source);
    for (auto& panel : m_panels) panel->AddOrRemoveLogFile(source, true);
}

void CDataSelectControl::RemoveDataSource(CDataSource* source)
{
    m_dataSources.erase(std::remove(m_dataSources.begin(), m_dataSources.end(), source), m_dataSources.end());
    for (auto& panel : m_panels) panel->AddOrRemoveLogFile(source, false);
}

void CDataSelectControl::CloseDataSource(CDataSource* source)
{
    if (!source) return;
    RemoveDataSource(source);
    CSessionChannelProfile* profile = m_session ? m_session->GetChannelProfile(false) : nullptr;
    CSessionChannelProfile::CItem* item = profile ? profile->FindItem(source) : nullptr;
    if (!item) return;
    profile->RemoveItem(item);
    delete item;
}

void CDataSelectControl::CloseAllDataSources()
{
    while (!m_dataSources.empty()) CloseDataSource(m_dataSources.front());
}
