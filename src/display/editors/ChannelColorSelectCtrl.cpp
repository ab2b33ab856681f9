/*
 * Lets the user pick a channel colour from an owner-drawn drop-down, with a button beside it that
 * opens the scheme for editing. Each item has empty text and carries its position in the scheme as
 * item data; DrawItem uses that position to look up the colour at paint time. The control
 * subscribes to the scheme, refills when it changes and drops its pointer when it is destroyed.
 * Messages for measuring and drawing items arrive in ProcessWindowMessage.
 */
#include "display/editors/ChannelColorSelectCtrl.h"

#include "EditorResources.h"
#include "display/colors/ColorScheme.h"
#include "display/controls/ControlInterfaces.h"
#include "display/editors/EditorAction.h"
#include "platform/gdi/Brush.h"
#include "platform/controls/ComboBox.h"

namespace {

constexpr DWORD kWatchedEvents = kColorSchemeChanged | kNotifyDestroyed;
constexpr COLORREF kImageMask = RGB(0, 255, 255);
constexpr int kItemSize = 16;
constexpr int kBarInsetX = 2;
// Taken off at both top and bottom: an item 16 pixels high leaves a bar of 4.
constexpr int kBarInsetY = 6;

} // namespace

CChannelColorSelectCtrl::CChannelColorSelectCtrl()
    : m_dropDown(new CVxlComboBoxOwnerDrawn), m_editButton(new CVxlBitmapButton)
{
    m_marginMode.Assign(0);
    m_dropDown->m_x.Assign(0);
    m_dropDown->m_y.Assign(0);
    m_dropDown->m_alignX.Assign(3);
    m_dropDown->m_stretchX.Assign(1);
    m_editButton->m_x.Assign(1);
    m_editButton->m_y.Assign(0);
    m_editButton->m_alignY.Assign(2);
    m_editButton->AddImage(IDB_CHANNEL_COLOR_EDIT, kImageMask);
    m_editButton->SetImages(0);
    m_editButton->m_hideEdge.Assign(true);
    m_editButton->SetToolTipText(LoadResourceString(IDS_CHANNEL_PICKER_TIP).c_str());
    m_editButton->ClickEvent.AppendHandler(MakeAction(this, &CChannelColorSelectCtrl::Edit));
    AddChild(m_dropDown);
    AddChild(m_editButton);
}

CChannelColorSelectCtrl::~CChannelColorSelectCtrl()
{
    Unobserve();
}

void CChannelColorSelectCtrl::Unobserve()
{
    if (m_scheme) m_scheme->Unsubscribe(this, kWatchedEvents);
}

void CChannelColorSelectCtrl::SetColorScheme(CColorScheme* scheme)
{
    // A scheme of another kind counts as none, which empties the drop-down.
    auto* channels = dynamic_cast<CChannelColorScheme*>(scheme);
    if (channels == m_scheme) return;
    // Must come before m_scheme changes, because it unsubscribes from whatever m_scheme points to.
    Unobserve();
    m_scheme = channels;
    if (m_scheme) m_scheme->Subscribe(this, kWatchedEvents);
    Refill();
}

void CChannelColorSelectCtrl::SetSelection(int index)
{
    m_dropDown->SelectItemData(reinterpret_cast<void*>(static_cast<INT_PTR>(index)));
}

int CChannelColorSelectCtrl::GetSelection() const
{
    return static_cast<int>(reinterpret_cast<INT_PTR>(m_dropDown->GetSelectedData()));
}

HWND CChannelColorSelectCtrl::Create()
{
    HWND window = CVxlView::Create();
    // Fills the drop-down again now that the window has been created, as the scheme may have been
    // set earlier.
    Refill();
    return window;
}

void CChannelColorSelectCtrl::Refill()
{
    m_dropDown->ResetContent();
    if (!m_scheme) return;
    for (INT_PTR i = 0; i < m_scheme->GetEntryCount(); ++i) m_dropDown->AddItem(tstring(), reinterpret_cast<void*>(i));
}

void CChannelColorSelectCtrl::Edit()
{
    IControlSession* session = m_scheme ? m_scheme->GetSession() : nullptr;
    if (!session) return;
    const int before = GetSelection();
    int index = before;
    // The index goes in as the current choice and comes back as the one made in the editor.
    session->EditColorScheme(&index);
    m_editButton->SetFocus();
    if (index == before) return;
    // The user may have added colours on the page.
    if (index >= m_dropDown->GetItemCount()) Refill();
    SetSelection(index);
    // Selecting an item from code does not announce a change, so the event is fired by hand for
    // listeners to learn of the new choice.
    m_dropDown->SelChangeEvent.Fire(reinterpret_cast<INT_PTR>(m_dropDown), 0, 0);
}

void CChannelColorSelectCtrl::OnNotify(ISubject* subject, DWORD events)
{
    if (!subject || subject->GetTypeId() != kColorSchemeTypeId || subject != m_scheme) return;
    // Cleared before anything else, so that neither Refill nor a later Unobserve touches the dying
    // scheme.
    if (events & kNotifyDestroyed) m_scheme = nullptr;
    if (!(events & (kNotifyDestroyed | kColorSchemeChanged))) return;
    // Refill empties the drop-down, so the selection is saved and set again by its item data.
    const int selected = GetSelection();
    Refill();
    SetSelection(selected);
}

bool CChannelColorSelectCtrl::IsDropDown(HWND window) const
{
    // The null test keeps a missing handle from matching a drop-down that has no window yet.
    return window && window == m_dropDown->GetHwnd();
}

void CChannelColorSelectCtrl::MeasureItem(MEASUREITEMSTRUCT& item)
{
    item.itemWidth = kItemSize;
    item.itemHeight = kItemSize;
}

void CChannelColorSelectCtrl::DrawItem(const DRAWITEMSTRUCT& item)
{
    const platform::ComboBox combo(item.hwndItem);
    // The selection field has no item number of its own: it shows the
    // selected item.
    const int shown = item.itemID == static_cast<UINT>(-1) ? combo.GetCurSel()
                                                           : static_cast<int>(item.itemID);
    // With nothing selected, shown is -1 and position 0 is used, so the field shows the scheme's
    // first colour.
    const LRESULT data = shown >= 0 ? static_cast<LRESULT>(combo.GetItemData(shown)) : 0;
    const auto position = static_cast<size_t>(data == CB_ERR ? 0 : data);
    ::FillRect(item.hDC, &item.rcItem,
               ::GetSysColorBrush((item.itemState & ODS_SELECTED) ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // The position is checked against the scheme as it is now, which may be shorter than the list.
    // Without an entry the bar takes the window colour.
    const CColorSchemeEntry* entry =
        m_scheme && position < m_scheme->GetEntries().size() ? m_scheme->GetEntries()[position].get() : nullptr;
    RECT bar = item.rcItem;
    ::InflateRect(&bar, -kBarInsetX, -kBarInsetY);
    platform::Brush fill(::CreateSolidBrush(entry ? entry->GetScreenColor() : ::GetSysColor(COLOR_WINDOW)));
    ::FillRect(item.hDC, &bar, fill);
    if (item.itemState & ODS_FOCUS) ::DrawFocusRect(item.hDC, &item.rcItem);
}

bool CChannelColorSelectCtrl::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                                   LRESULT& result, DWORD mapId)
{
    if (mapId == 0 && message == WM_MEASUREITEM) {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // A MEASUREITEMSTRUCT holds no window handle, so any combo box is accepted here, while
        // drawing can check for this drop-down.
        if (item->CtlType == ODT_COMBOBOX) {
            MeasureItem(*item);
            result = TRUE;
            return true;
        }
    }
    if (mapId == 0 && message == WM_DRAWITEM) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlType == ODT_COMBOBOX && IsDropDown(item->hwndItem)) {
            DrawItem(*item);
            result = TRUE;
            return true;
        }
    }
    return CVxlView::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}
