/*
 * Hosts a tool bar and a list of playback rates, and keeps that list and a matching popup menu in
 * step with the session's animation controller. The controller holds the rate: a choice in the
 * list or the menu is passed to it, and RefreshRate copies its value back to both. The list is
 * filled once the window exists, while the menu is built on first request. The session, its
 * profile and the controller may each be absent, in which case a choice has no effect.
 */
#include "analysis/playback/PlaybackCtrl.h"

#include <windows.h>
#include <commctrl.h>

#include "analysis/playback/AnimationController.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/DelvarSession.h"
#include "analysis/session/DelvarSessionView.h"
#include "core/tstring.h"
#include "display/session/SessionWindow.h"
#include "ui/actions/VxlAction.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlToolBar.h"
#include "ui/menus/VxlMenuItem.h"
#include "ui/menus/VxlPopupMenu.h"
#include "ui/window/Callbacks.h"
#include "platform/controls/ToolTipCtrl.h"
#include "platform/docking/ChevronMenu.h"

namespace {

constexpr int kRateMenuTitle = 13000;
constexpr int kRateToolTip = 13001;
constexpr int kBarHeight = 16;
constexpr BYTE kCheckable = 1;

tstring ResourceText(int id)
{
    tstring text;
    text.LoadFromResource(id);
    return text;
}

} // namespace

CPlaybackCtrl::CPlaybackCtrl(CDelvarSession* session)
    : m_session(session), m_toolBar(new CVxlToolBar()), m_rates(new CVxlComboBox())
{
    m_defaultCY.Assign(kBarHeight);
    m_rates->m_alignX.Assign(3);
    m_rates->m_defaultCX.Assign(50);
    m_rates->m_defaultCY.Assign(kBarHeight - 2);
    m_rates->m_indentY.Assign(1);
    m_rates->m_tabSizeY.Assign(1);
    m_rates->m_tabStop.Assign(false);
    m_rates->m_x.Assign(1);
    AddChild(m_toolBar);
    AddChild(m_rates);
    // Both handlers are bound to this object, which also holds the list they listen to.
    m_rates->SelChangeEvent.AppendHandler(MakeEventHandler(this, &CPlaybackCtrl::OnRateSelected));
    m_rates->KeyDownEvent.AppendHandler(MakeEventHandler(this, &CPlaybackCtrl::OnRateKey));
}

CPlaybackCtrl::~CPlaybackCtrl()
{
    // The window is destroyed while this class's members still exist, because OnDestroy uses
    // m_toolTip.
    if (m_hWnd) DestroyWindow();
}

LRESULT CPlaybackCtrl::OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    const LRESULT result = CVxlView::OnCreate(message, wParam, lParam, handled);
    // A result of -1 means that creation failed, so neither the tooltip nor the list is set up.
    if (result == -1) return result;
    m_toolTip = ::CreateWindowExW(WS_EX_TOOLWINDOW, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr,
                                  nullptr, nullptr);
    m_rates->ResetContent();
    // Each rate is stored as its item's data and also equals the item's position. RefreshRate
    // relies on the position and OnRateSelected on the data, so the items must stay in rate order.
    for (INT_PTR rate = 0; rate < kAnimationRateCount; ++rate)
        m_rates->AddItem(ResourceText(kAnimationRateLabelFirst + static_cast<int>(rate)), reinterpret_cast<void*>(rate));
    // This has to follow the creation of the tooltip window, as RegisterToolTip returns at once
    // without one.
    RegisterToolTip();
    RefreshRate();
    return result;
}

LRESULT CPlaybackCtrl::OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    if (m_toolTip) ::DestroyWindow(m_toolTip);
    // Clearing the handle makes a later RegisterToolTip do nothing instead of using a destroyed
    // window.
    m_toolTip = nullptr;
    return CVxlView::OnDestroy(message, wParam, lParam, handled);
}

bool CPlaybackCtrl::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                         DWORD mapId)
{
    // The band's chevron offers the buttons of the tool bar, not the rate
    // list: its rates are in the Data menu too.
    if (mapId == 0 && message == platform::docking::BarToolBarMessage()) {
        result = reinterpret_cast<LRESULT>(m_toolBar->m_hWnd);
        return true;
    }
    return CVxlView::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

// The tool is taken off first: registering a window twice gives two tips.
void CPlaybackCtrl::RegisterToolTip()
{
    HWND list = m_rates->m_hWnd;
    if (!m_toolTip || !list) return;
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = m_hWnd;
    // The tooltip control identifies a tool by its owner window and id together, so the same pair
    // serves both the removal and the new registration.
    tool.uId = reinterpret_cast<UINT_PTR>(list);
    platform::ToolTipCtrl(m_toolTip).DelTool(&tool);
    const tstring text = ResourceText(kRateToolTip);
    // TTF_IDISHWND says that the id is a window handle, and TTF_SUBCLASS lets the tooltip follow
    // that window's mouse messages without having them relayed.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.lpszText = const_cast<wchar_t*>(text.c_str());
    platform::ToolTipCtrl(m_toolTip).AddTool(&tool);
}

// Builds the menu on the first call and returns the same one afterwards; this object keeps
// ownership, so callers must not delete the result.
CVxlPopupMenu* CPlaybackCtrl::GetRateMenu()
{
    if (m_rateMenu) return m_rateMenu.get();
    m_rateMenu = std::make_unique<CVxlPopupMenu>(kRateMenuTitle);
    for (int rate = 0; rate < kAnimationRateCount; ++rate) {
        const int id = kAnimationRateLabelFirst + rate;
        CVxlAction* action = GetActions()->FindAction(id);
        // An action already registered under this id is reused, so there is one action per rate;
        // its user value and handler are set again either way.
        if (!action) action = GetActions()->AddAction(id, -1, kCheckable);
        action->SetUserValue(rate);
        action->OnExecute = MakeActionEvent(this, &CPlaybackCtrl::OnRateAction);
        m_rateMenu->AddChild(std::make_unique<CVxlMenuItem>(action));
    }
    // RefreshRate skips the actions until m_rateMenu is set, so the first check mark can only be
    // placed here, after the menu has been built.
    RefreshRate();
    return m_rateMenu.get();
}

IAnimationController* CPlaybackCtrl::Controller() const
{
    CDelvarProfile* profile = m_session ? m_session->GetProfile() : nullptr;
    return profile ? profile->GetAnimationController() : nullptr;
}

void CPlaybackCtrl::RefreshRate()
{
    IAnimationController* controller = Controller();
    // Without a controller the rate is -1, which matches no action's user value and clears the
    // selection in the list.
    const int rate = controller ? controller->GetRate() : -1;
    if (m_rateMenu)
        for (int i = 0; i < kAnimationRateCount; ++i)
            if (CVxlAction* action = GetActions()->FindAction(kAnimationRateLabelFirst + i))
                action->SetChecked(action->GetUserValue() == rate);
    if (m_rates->m_hWnd) m_rates->SetCurSel(rate);
}

int CPlaybackCtrl::OnRateSelected(INT_PTR, INT_PTR, INT_PTR)
{
    RegisterToolTip();
    IAnimationController* controller = Controller();
    // A missing list window or an empty selection gives -1, and the controller then keeps its
    // rate.
    const int selected = m_rates->m_hWnd ? m_rates->GetCurSel() : -1;
    if (controller && selected >= 0) controller->SetRate(static_cast<int>(m_rates->GetItemData(selected)));
    return 0;
}

// Esc in the closed list hands the keys back to the session's worksheets.
int CPlaybackCtrl::OnRateKey(INT_PTR, INT_PTR key, INT_PTR)
{
    if (key != VK_ESCAPE || !m_rates->m_hWnd || m_rates->GetDroppedState()) return 0;
    CDelvarSessionView* view = m_session ? m_session->GetView() : nullptr;
    CSessionWindow* window = view ? view->GetSessionWindow() : nullptr;
    if (window && window->m_hWnd) ::SetFocus(window->m_hWnd);
    return 0;
}

int CPlaybackCtrl::OnRateAction(CVxlAction* action)
{
    // The check marks are not touched here; RefreshRate sets them from the controller's rate.
    if (IAnimationController* controller = Controller()) controller->SetRate(action->GetUserValue());
    return 0;
}
