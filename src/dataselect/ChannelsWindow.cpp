#include "dataselect/ChannelsWindow.h"
#include "dataselect/LogChannels.h"

#include <windows.h>

#include <algorithm>

#include "analysis/profile/ComponentSheet.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/DelvarSession.h"
#include "analysis/workbooks/WorkbookSheet.h"
#include "core/GlobalNames.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/markers/Range.h"
#include "display/controls/ControlInterfaces.h"
#include "display/worksheet/Worksheet.h"
#include "platform/window/Window.h"

namespace {

constexpr int kSearchId = 101;
constexpr int kListId = 102;
constexpr int kAddId = 103;

std::unique_ptr<IChannelsTool> MakeChannelsTool(CDelvarSession* session)
{
    return std::make_unique<CChannelsTool>(session);
}

} // namespace

CChannelsView::CChannelsView(CDelvarSession* session) : m_session(session)
{
    SetLabel(L"Channels");
}

CChannelsView::~CChannelsView()
{
    if (m_hWnd) DestroyWindow();
}

LRESULT CChannelsView::OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    const LRESULT result = CVxlView::OnCreate(message, wParam, lParam, handled);
    if (result == -1) return result;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(m_hWnd, GWLP_HINSTANCE));
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    m_search = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0,
                               0, 10, 10, m_hWnd, reinterpret_cast<HMENU>(kSearchId), instance, nullptr);
    m_list = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                             WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                                 LBS_WANTKEYBOARDINPUT,
                             0, 0, 10, 10, m_hWnd, reinterpret_cast<HMENU>(kListId), instance, nullptr);
    m_add = ::CreateWindowExW(0, L"BUTTON", L"&Add", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 10, 10,
                            m_hWnd, reinterpret_cast<HMENU>(kAddId), instance, nullptr);
    m_listDrag.Attach(m_list);
    for (HWND child : {m_search, m_list, m_add}) ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    ::SendMessageW(m_search, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(L"Search"));
    Layout();
    Refresh(true);
    return result;
}

HWND CChannelsView::SetFocus()
{
    if (m_list) return ::SetFocus(m_list);
    return CVxlView::SetFocus();
}

void CChannelsView::Layout()
{
    if (!m_hWnd || !m_list) return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const int width = client.right, height = client.bottom;
    constexpr int kRow = 22, kGap = 2, kButton = 64;
    ::MoveWindow(m_search, 0, 0, width, kRow, TRUE);
    ::MoveWindow(m_list, 0, kRow + kGap, width, std::max(0, height - 2 * (kRow + kGap)), TRUE);
    ::MoveWindow(m_add, std::max(0, width - kButton), std::max(0, height - kRow), std::min(width, kButton), kRow,
                 TRUE);
}

void CChannelsView::Refresh(bool force)
{
    CDelvarProfile* profile = m_session ? m_session->GetProfile() : nullptr;
    CRange* main = profile ? profile->GetFirstRange() : nullptr;
    CDataSource* source = main ? main->GetDataSource() : nullptr;
    std::vector<CChannel*> channels;
    if (source)
        if (CDataLayer* layer = source->GetLayer(tstring())) CollectLogChannels(layer->GetChannelBlock(), channels);
    SortChannelsByTitle(channels);
    if (!force && source == m_source && channels == m_channels) return;
    m_source = source;
    m_channels = std::move(channels);
    FillList();
}

void CChannelsView::FillList()
{
    if (!m_list) return;
    // The chosen channel stays chosen when it is still shown.
    CChannel* chosen = nullptr;
    const LRESULT selected = ::SendMessageW(m_list, LB_GETCURSEL, 0, 0);
    if (selected != LB_ERR) chosen = reinterpret_cast<CChannel*>(::SendMessageW(m_list, LB_GETITEMDATA, selected, 0));
    m_listDrag.Cancel();
    ::SendMessageW(m_list, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(m_list, LB_RESETCONTENT, 0, 0);
    const tstring search = tstring(platform::Window(m_search).GetWindowText()).ToLower();
    for (CChannel* channel : m_channels) {
        const tstring title = channel->GetTitle(false);
        if (!search.empty() && title.ToLower().find(search) == tstring::npos) continue;
        const LRESULT item = ::SendMessageW(m_list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title.c_str()));
        if (item < 0) continue;
        ::SendMessageW(m_list, LB_SETITEMDATA, item, reinterpret_cast<LPARAM>(channel));
        if (channel == chosen) ::SendMessageW(m_list, LB_SETCURSEL, item, 0);
    }
    ::SendMessageW(m_list, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(m_list, nullptr, TRUE);
}

std::vector<CChannel*> CChannelsView::GetShownChannels() const
{
    std::vector<CChannel*> shown;
    if (!m_list) return shown;
    const int count = static_cast<int>(::SendMessageW(m_list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        shown.push_back(reinterpret_cast<CChannel*>(::SendMessageW(m_list, LB_GETITEMDATA, i, 0)));
    return shown;
}

IControl* CChannelsView::GetTargetControl() const
{
    CWorkbookSheet* sheet = m_session ? m_session->GetActiveWorksheet() : nullptr;
    auto* components = dynamic_cast<IComponentSheet*>(sheet);
    CWorksheet* worksheet = components ? components->GetComponentWorksheet() : nullptr;
    return worksheet ? worksheet->GetActiveControl() : nullptr;
}

bool CChannelsView::AddSelectedChannel()
{
    if (!m_list) return false;
    const LRESULT selected = ::SendMessageW(m_list, LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR) return false;
    auto* channel = reinterpret_cast<CChannel*>(::SendMessageW(m_list, LB_GETITEMDATA, selected, 0));
    // The list may be older than the data: only a channel still listed goes.
    if (!channel || std::find(m_channels.begin(), m_channels.end(), channel) == m_channels.end()) return false;
    IControl* control = GetTargetControl();
    if (!control || control->CanDropChannel(channel) == 0) {
        ::MessageBeep(MB_OK);
        return false;
    }
    control->DropChannel(channel);
    return true;
}

bool CChannelsView::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                         DWORD mapId)
{
    if (mapId == 0) {
        switch (message) {
        case WM_SIZE:
            Layout();
            break;
        case WM_VKEYTOITEM:
            if (reinterpret_cast<HWND>(lParam) == m_list && LOWORD(wParam) == VK_RETURN) {
                AddSelectedChannel();
                result = -2;
                return true;
            }
            result = -1;
            return true;
        case WM_COMMAND: {
            const int id = LOWORD(wParam), code = HIWORD(wParam);
            if (id == kSearchId && code == EN_CHANGE) {
                FillList();
                result = 0;
                return true;
            }
            if ((id == kListId && code == LBN_DBLCLK) || (id == kAddId && code == BN_CLICKED)) {
                AddSelectedChannel();
                result = 0;
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return CVxlView::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

CChannelsTool::CChannelsTool(CDelvarSession* session) : m_view(std::make_unique<CChannelsView>(session)) {}

CChannelsTool::~CChannelsTool() = default;

IVxlWindow* CChannelsTool::GetView()
{
    return m_view.get();
}

void CChannelsTool::Refresh()
{
    m_view->Refresh(true);
}

void RegisterChannelsTool()
{
    SetChannelsToolFactory(&MakeChannelsTool);
}
