/*
 * Builds a property page from a named layout resource. The constructor loads the resource and
 * hands its name and the page's panel to a loader, before the page has a window. CreateControls
 * later creates the panel's window through the base class, and FindControl looks names up in the
 * loader.
 */
#include "frame/propsheet/VxlLayoutPropertyPage.h"

#include "ui/window/CharResource.h"
#include "ui/window/UiFileLoader.h"
#include "ui/window/VxlPanel.h"

CVxlLayoutPropertyPage::CVxlLayoutPropertyPage(const wchar_t* layoutName) : m_layoutName(layoutName)
{
    if (!layoutName) return;
    CCHARResource layout(layoutName);
    // A resource that loads but is empty counts as missing, so CreateControls shows the message
    // line for it.
    m_loaded = layout.Load() && layout.GetSize() > 0;
    if (m_loaded) m_loader = std::make_unique<CUiFileLoader>(layoutName, GetPanel(), nullptr);
}

CVxlLayoutPropertyPage::~CVxlLayoutPropertyPage() = default;

IVxlWindow* CVxlLayoutPropertyPage::FindControl(const std::string& name)
{
    return m_loader ? m_loader->FindControl(name) : nullptr;
}

void CVxlLayoutPropertyPage::CreateControls()
{
    CVxlPropertyPage::CreateControls();
    if (m_loaded) return;
    // Say what is missing instead of showing an empty page.
    std::wstring text = L"The page layout \"";
    text += m_layoutName ? m_layoutName : L"";
    text += L"\" could not be loaded.";
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // The line is as wide as the client area less a border on both sides. It then takes over the
    // page's font, because a new control starts with the system font.
    HWND line = ::CreateWindowExW(0, L"STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT, kPanelBorder,
                                  kPanelBorder, client.right - 2 * kPanelBorder, 40, m_hWnd, nullptr, nullptr, nullptr);
    ::SendMessageW(line, WM_SETFONT, ::SendMessageW(m_hWnd, WM_GETFONT, 0, 0), FALSE);
}
