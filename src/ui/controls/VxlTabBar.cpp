/*
 * Drives a tab bar whose window is created by m_kit and subclassed by this object, so that its
 * messages arrive here. m_tabs holds text, image and data of the tabs and lets CreateHwnd fill a
 * new window. Changes to the tabs are made in m_tabs and, while there is a window, at the same
 * index in the bar, so the indices of the two must stay in step. Notifications reflected by the
 * parent are fired as events.
 */
#include "ui/controls/VxlTabBar.h"

#include "platform/window/Reflection.h"

namespace {

// Pixels of this colour in a bitmap given to AddBitmap become transparent.
constexpr COLORREF kTransparentColor = RGB(0, 255, 255);
constexpr int kImageSize = 16;
constexpr int kImageGrowth = 4;

} // namespace

CVxlTabBar::CVxlTabBar()
    : m_allowClose("AllowClose", false, &m_properties),
      m_allowScroll("AllowScroll", true, &m_properties),
      m_buttonStyle("ButtonStyle", 2, &m_properties),
      m_kit(new platform::DotNetTabBar)
{
    m_defaultCX.SetFromInt(48);
    m_defaultCY.SetFromInt(24);
    m_buttonStyle.SetChangeCallback(MakeNotifyEvent(this, &CVxlTabBar::OnButtonStyleChanged));
}

CVxlTabBar::~CVxlTabBar()
{
    // Has to run while m_kit still exists, since DestroyWindow reaches the window through it.
    DestroyWindow();
}

void CVxlTabBar::DestroyWindow()
{
    if (!m_hWnd) return;
    // The subclassing is undone first, so this object no longer handles the messages sent during
    // destruction.
    UnsubclassWindow();
    if (m_kit->m_hWnd) ::DestroyWindow(m_kit->m_hWnd);
}

DWORD CVxlTabBar::GetWndStyle()
{
    DWORD style = static_cast<DWORD>(m_buttonStyle.GetValue()) | platform::DotNetTabBar::kBoldSelected;
    if (m_allowClose.GetValue()) style |= platform::DotNetTabBar::kCloseButton;
    if (m_allowScroll.GetValue()) style |= platform::DotNetTabBar::kScrollButtons;
    return style | CVxlWindow::GetWndStyle();
}

void CVxlTabBar::CreateHwnd()
{
    if (m_kit->m_hWnd) return;
    HWND hwnd = m_kit->CreateBar(GetParentHwnd(), GetWndStyle());
    if (!hwnd) return;
    if (!SubclassWindow(hwnd)) {
        // A window this object cannot see the messages of would fire none of
        // its events.
        ::DestroyWindow(hwnd);
        return;
    }
    // Remembered because the property will already hold the new value when OnButtonStyleChanged
    // needs to know which bits to clear.
    m_appliedButtonStyle = static_cast<DWORD>(m_buttonStyle.GetValue());
    // Inserting at the current count appends, which gives the bar the same order as m_tabs.
    for (const auto& tab : m_tabs) m_kit->InsertItem(m_kit->GetItemCount(), tab->text.c_str(), tab->image);
}

int CVxlTabBar::AddTab(const std::wstring& text, int image, void* data)
{
    return InsertTab(GetTabCount(), text, image, data);
}

int CVxlTabBar::InsertTab(int position, const std::wstring& text, int image, void* data)
{
    // With 3 tabs, -2 becomes 0 and 7 becomes 3; the position returned is the one really used.
    if (position < 0) position = 0;
    if (position > GetTabCount()) position = GetTabCount();
    // Each entry is allocated on its own, so a pointer from GetTab survives later insertions and
    // holds until that tab is removed.
    m_tabs.insert(m_tabs.begin() + position, std::make_unique<Tab>(Tab{text, image, data}));
    // The bar keeps its selected tab selected: its index moves with it.
    if (m_hWnd) m_kit->InsertItem(position, text.c_str(), image);
    return position;
}

void CVxlTabBar::RemoveTab(int index)
{
    if (index < 0 || index >= GetTabCount()) return;
    // The entry goes first, so a handler that runs while the bar deletes its item already sees the
    // shorter list.
    m_tabs.erase(m_tabs.begin() + index);
    if (m_hWnd) m_kit->DeleteItem(index);
}

void CVxlTabBar::RemoveAllTabs()
{
    if (m_hWnd) m_kit->DeleteAllItems();
    m_tabs.clear();
}

void CVxlTabBar::SetTabText(int index, const std::wstring& text)
{
    if (index < 0 || index >= GetTabCount()) return;
    // Kept in the entry too, so a re-created window shows the new text.
    m_tabs[static_cast<size_t>(index)]->text = text;
    if (!m_hWnd || !m_kit->SetItemText(index, text.c_str())) return;
    // The new text may need another width, so the tabs are laid out again before the repaint.
    m_kit->UpdateLayout();
    Invalidate();
}

const CVxlTabBar::Tab* CVxlTabBar::GetTab(int index) const
{
    if (index < 0 || index >= GetTabCount()) return nullptr;
    return m_tabs[static_cast<size_t>(index)].get();
}

int CVxlTabBar::FindTabByText(const std::wstring& text) const
{
    for (int i = 0; i < GetTabCount(); ++i) {
        if (m_tabs[static_cast<size_t>(i)]->text == text) return i;
    }
    return -1;
}

int CVxlTabBar::FindTabByData(const void* data) const
{
    for (int i = 0; i < GetTabCount(); ++i) {
        if (m_tabs[static_cast<size_t>(i)]->data == data) return i;
    }
    return -1;
}

int CVxlTabBar::SelectTab(int index)
{
    // Choosing the tab that is already selected sends nothing to the bar.
    if (m_hWnd && index != m_kit->GetCurSel()) m_kit->SetCurSel(index);
    return index;
}

int CVxlTabBar::GetCurSel() const
{
    // Without a window the answer is 0, so GetSelectedData then gives the data of the first tab,
    // or null if there are no tabs.
    return m_hWnd ? m_kit->GetCurSel() : 0;
}

void* CVxlTabBar::GetSelectedData() const
{
    const Tab* tab = GetTab(GetCurSel());
    return tab ? tab->data : nullptr;
}

int CVxlTabBar::HitTest(POINT screen) const
{
    // The point is a copy, so converting it to client coordinates leaves the caller's value alone.
    if (!m_kit || !m_hWnd || !::ScreenToClient(m_hWnd, &screen)) return -1;
    return m_kit->HitTest(screen);
}

bool CVxlTabBar::EnsureImages()
{
    platform::ImageList& images = m_kit->GetImageList();
    // The image list is created with the first image and reused afterwards; it grows by
    // kImageGrowth images at a time.
    return !images.IsNull() || images.Create(kImageSize, kImageSize, ILC_COLOR32 | ILC_MASK, 0, kImageGrowth);
}

int CVxlTabBar::AddBitmap(HBITMAP bitmap)
{
    if (!EnsureImages()) return -1;
    return m_kit->GetImageList().AddMasked(bitmap, kTransparentColor);
}

int CVxlTabBar::AddIcon(HICON icon)
{
    if (!EnsureImages()) return -1;
    return m_kit->GetImageList().AddIcon(icon);
}

void CVxlTabBar::OnButtonStyleChanged()
{
    if (!m_hWnd) return;
    const auto style = static_cast<DWORD>(m_buttonStyle.GetValue());
    // Takes out the old bits and puts in the new ones: going from 2 to 1 clears 2 and sets 1,
    // where adding alone would leave 3.
    ModifyStyle(m_appliedButtonStyle, style);
    m_appliedButtonStyle = style;
    m_kit->UpdateLayout();
}

bool CVxlTabBar::OnReflectedNotify(const NMHDR* header, LRESULT& result)
{
    const auto self = reinterpret_cast<INT_PTR>(this);
    // The extra fields behind the header may be read only for kSelChanging; the other cases leave
    // this pointer alone.
    const auto* change = reinterpret_cast<const platform::TabBarChange*>(header);
    switch (header->code) {
    case platform::DotNetTabBar::kSelChanging:
        result = 0;
        // The handlers' answer goes back to the bar as the result of the notification; without
        // handlers it stays 0.
        if (SelChangingEvent.HasHandlers())
            result = SelChangingEvent.Fire(self, change->newItem, reinterpret_cast<INT_PTR>(change));
        return true;
    case platform::DotNetTabBar::kSelChanged:
        SelChangedEvent.Fire(self, m_kit->GetCurSel(), 0);
        result = 0;
        return true;
    case platform::DotNetTabBar::kClose:
        // The tab is not removed here, that is left to the handler. With AllowClose off the
        // notification is still consumed, but no event is fired.
        if (m_allowClose.GetValue()) CloseEvent.Fire(self, m_kit->GetCurSel(), 0);
        result = 0;
        return true;
    default:
        return false;
    }
}

bool CVxlTabBar::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                      DWORD mapId)
{
    if (mapId == 0) {
        switch (message) {
        case WM_RBUTTONUP:
            // WM_CONTEXTMENU wants screen coordinates, which GetMessagePos supplies, while the
            // button message carries client ones. Posting lets this message finish before the menu
            // is asked for.
            PostMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), static_cast<LPARAM>(::GetMessagePos()));
            result = 0;
            return true;
        case OCM_NOTIFY:
            // Codes that OnReflectedNotify does not know go on to the base class.
            if (OnReflectedNotify(platform::NotifyHeader(lParam), result)) return true;
            break;
        }
    }
    return CVxlWindowImpl::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}
