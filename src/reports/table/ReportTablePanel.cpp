/*
 * Resolves a panel's default colours through its table and paints its scrolled content, into a DC
 * passed in wParam or the window's own paint DC.
 */
#include "reports/table/ReportTablePanel.h"

#include "platform/gdi/WindowDCs.h"
#include "reports/table/ReportTable.h"

COLORREF CVxlReportTablePanel::GetDefaultBackground(int output) const { return m_table->GetColor(m_backgroundRef, output); }
COLORREF CVxlReportTablePanel::GetDefaultTextColor(int output) const { return m_table->GetColor(m_textRef, output); }

void CVxlReportTablePanel::PaintScrolled(HWND hwnd, UINT message, WPARAM wParam, POINT offset)
{
    // The client rectangle is moved into content coordinates: at offset 30, a width of 200 becomes
    // 30 to 230, and the origin set below brings 30 back to the window's edge.
    RECT client{};
    ::GetClientRect(hwnd, &client);
    ::OffsetRect(&client, offset.x, offset.y);
    if (message == WM_PRINTCLIENT || wParam) {
        HDC dc = reinterpret_cast<HDC>(wParam);   // not owned
        POINT previous{};
        ::SetViewportOrgEx(dc, -offset.x, -offset.y, &previous);
        PaintContent(dc, &client, reports::kOutputScreen);
        ::SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
        return;
    }
    platform::PaintDC paint(hwnd);
    ::SetViewportOrgEx(paint, -offset.x, -offset.y, nullptr);
    PaintContent(paint, &client, reports::kOutputScreen);
}
