/*
 * Base for pages whose content lives in a panel laid over the dialog page. When the page's dialog
 * starts, the panel is created and sized to the client area. Apply, Next and Finish run Validate
 * first and call Apply only when it passes. Messages the base leaves unhandled are reflected to
 * the controls that sent them.
 */
#include "frame/propsheet/VxlPropertyPage.h"

#include "frame/propsheet/VxlPropertySheet.h"
#include "platform/window/Reflection.h"
#include "ui/window/VxlPanel.h"

CVxlPropertyPage::CVxlPropertyPage()
    : PropertyPageWindow(kPageTemplate),
      m_label("Label", -1, &m_properties),
      m_headerTitle("HeaderTitle", -1, &m_properties),
      m_headerSubTitle("HeaderSubTitle", -1, &m_properties),
      m_panel(new CVxlPanel)
{
    m_panel->m_border = kPanelBorder;
}

CVxlPropertyPage::~CVxlPropertyPage() { delete m_panel; }

void CVxlPropertyPage::CreateControls()
{
    // The panel needs the page's window as its parent before its own window can be created as a
    // child.
    m_panel->SetParentHwnd(m_hWnd);
    m_panel->Create();
}

void CVxlPropertyPage::Activate()
{
    if (m_sheet) m_sheet->SetActivePage(this);
}

void CVxlPropertyPage::SetTemplate(int id)
{
    m_templateId = id;
    SetTemplateId(static_cast<UINT>(id));
}

void CVxlPropertyPage::ShowHeader(bool show)
{
    // The flag hides the header, so showing means clearing it.
    if (show)
        m_page.dwFlags &= ~static_cast<DWORD>(PSP_HIDEHEADER);
    else
        m_page.dwFlags |= PSP_HIDEHEADER;
}

LRESULT CVxlPropertyPage::OnPageInitDialog()
{
    CreateControls();
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // In a sheet with a watermark the panel starts kWatermarkWidth further right, leaving the
    // picture uncovered; its right edge stays where it was.
    if (m_watermark && m_sheet && (m_sheet->m_header.dwFlags & PSH_WATERMARK)) client.left += kWatermarkWidth;
    m_panel->CalcDefaultSize();
    m_panel->SetBounds(&client);
    return TRUE;
}

LRESULT CVxlPropertyPage::OnPageApply()
{
    if (!Validate()) return PSNRET_INVALID;
    Apply();
    return PSNRET_NOERROR;
}

LRESULT CVxlPropertyPage::OnPageWizardNext()
{
    // For a wizard -1 keeps this page open, while 0 moves on to the next one.
    if (!Validate()) return -1;
    Apply();
    return 0;
}

LRESULT CVxlPropertyPage::OnPageWizardFinish()
{
    // A nonzero answer here keeps the wizard from closing.
    if (!Validate()) return 1;
    Apply();
    return 0;
}

bool CVxlPropertyPage::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                            DWORD mapId)
{
    if (PropertyPageWindow::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId)) return true;
    // The framework's controls handle their own notifications.
    return mapId == 0 && platform::ReflectNotifications(hwnd, message, wParam, lParam, result);
}
