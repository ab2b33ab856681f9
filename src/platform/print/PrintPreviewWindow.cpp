/*
 * Previews one page of a print job by recording it into an enhanced metafile and replaying that,
 * scaled, on a drawn sheet of paper. SetPrintPreviewInfo or SetPageDeviceInfo comes first and sets
 * device, job and page range; SetPage then records a page. Painting only replays the recording, so
 * a repaint does not call the job. The job pointer is kept, so the job must outlive the later
 * SetPage calls.
 */
#include "platform/print/PrintPreviewWindow.h"

#include <algorithm>

namespace platform {

PrintPreviewWindow::~PrintPreviewWindow()
{
    DropDrawing();
    DropDevice();
    if (m_hWnd) ::DestroyWindow(m_hWnd);
}

void PrintPreviewWindow::DropDrawing()
{
    if (m_pageDrawing) ::DeleteEnhMetaFile(m_pageDrawing);
    m_pageDrawing = nullptr;
}

void PrintPreviewWindow::DropDevice()
{
    // Only a DC made by SetPrintPreviewInfo is deleted; one passed to SetPageDeviceInfo stays the
    // caller's.
    if (m_ownedReference) ::DeleteDC(m_ownedReference);
    m_ownedReference = nullptr;
    m_device = PageDevice{};
}

void PrintPreviewWindow::SetPrintPreviewInfo(const Printer& printer, const DevMode& settings, IPrintJobInfo* job,
                                             int firstPage, int lastPage)
{
    PageDevice device{};
    HDC dc = printer.CreatePrinterDC(settings.Get());
    // Without a DC the device stays all zero; GetPageRect then gives an empty rectangle and Paint
    // draws nothing.
    if (dc) {
        device.reference = dc;
        device.paper = SIZE{::GetDeviceCaps(dc, PHYSICALWIDTH), ::GetDeviceCaps(dc, PHYSICALHEIGHT)};
        device.printableOffset = POINT{::GetDeviceCaps(dc, PHYSICALOFFSETX), ::GetDeviceCaps(dc, PHYSICALOFFSETY)};
        device.dpi = SIZE{::GetDeviceCaps(dc, LOGPIXELSX), ::GetDeviceCaps(dc, LOGPIXELSY)};
    }
    SetPageDeviceInfo(device, job, firstPage, lastPage);
    // Stored last: SetPageDeviceInfo deletes the DC owned until then, and would delete this one
    // too if it were stored earlier.
    m_ownedReference = dc;
}

void PrintPreviewWindow::SetPageDeviceInfo(const PageDevice& device, IPrintJobInfo* job, int firstPage, int lastPage)
{
    DropDrawing();
    DropDevice();
    m_device = device;
    m_job = job;
    m_first = firstPage;
    m_last = lastPage;
    m_page = -1;
}

bool PrintPreviewWindow::SetPage(int page)
{
    DropDrawing();
    if (page < m_first || page > m_last || !m_job || !m_job->IsValidPage(page)) return false;
    m_page = page;
    const PageDevice& d = m_device;
    // True means that the page was accepted, not that it was recorded: from here on a failure
    // leaves no drawing, and Paint shows a blank sheet at most.
    if (!d.reference || d.paper.cx <= 0 || d.paper.cy <= 0 || d.dpi.cx <= 0 || d.dpi.cy <= 0) return true;
    // The frame in hundredths of a millimetre: the whole sheet, measured in
    // the reference device's own pixels.
    const int widthMm = ::GetDeviceCaps(d.reference, HORZSIZE);
    const int heightMm = ::GetDeviceCaps(d.reference, VERTSIZE);
    const int widthPixels = ::GetDeviceCaps(d.reference, HORZRES);
    const int heightPixels = ::GetDeviceCaps(d.reference, VERTRES);
    if (widthMm <= 0 || heightMm <= 0 || widthPixels <= 0 || heightPixels <= 0) return true;
    // A sheet 4960 pixels wide, on a device with 4724 pixels across 200 mm, gives 4960 * 20000 /
    // 4724 = 20999, about 210 mm.
    const RECT frame{0, 0, ::MulDiv(d.paper.cx, widthMm * 100, widthPixels),
                     ::MulDiv(d.paper.cy, heightMm * 100, heightPixels)};
    HDC drawing = ::CreateEnhMetaFileW(d.reference, nullptr, &frame, nullptr);
    if (!drawing) return true;
    // Jobs draw relative to the printable area, as on the printer.
    ::SetViewportOrgEx(drawing, d.printableOffset.x, d.printableOffset.y, nullptr);
    m_job->PrePrintPage(page, drawing);
    m_job->PrintPage(page, drawing);
    m_job->PostPrintPage(page, drawing);
    m_pageDrawing = ::CloseEnhMetaFile(drawing);
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return true;
}

RECT PrintPreviewWindow::GetPageRect() const
{
    RECT client{};
    if (!m_hWnd || m_device.paper.cx <= 0 || m_device.paper.cy <= 0 || m_device.dpi.cx <= 0 || m_device.dpi.cy <= 0)
        return RECT{};
    ::GetClientRect(m_hWnd, &client);
    // The sheet's shape in inches, scaled to the room inside the margins.
    const double sheetX = static_cast<double>(m_device.paper.cx) / m_device.dpi.cx;
    const double sheetY = static_cast<double>(m_device.paper.cy) / m_device.dpi.cy;
    const int roomX = client.right - 2 * kMargin;
    const int roomY = client.bottom - 2 * kMargin;
    if (roomX <= 0 || roomY <= 0) return RECT{};
    // The smaller ratio fits both ways: 8.5 by 11 inches in a room of 850 by 880 pixels gives
    // min(100, 80) = 80, so a sheet of 680 by 880.
    const double scale = std::min(roomX / sheetX, roomY / sheetY);
    const int cx = static_cast<int>(sheetX * scale);
    const int cy = static_cast<int>(sheetY * scale);
    const int x = (client.right - cx) / 2;
    const int y = (client.bottom - cy) / 2;
    return RECT{x, y, x + cx, y + cy};
}

void PrintPreviewWindow::Paint(HDC dc)
{
    const RECT sheet = GetPageRect();
    if (sheet.right <= sheet.left) return;
    RECT shadow = sheet;
    ::OffsetRect(&shadow, 3, 3);
    ::FillRect(dc, &shadow, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::FillRect(dc, &sheet, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    if (m_pageDrawing) ::PlayEnhMetaFile(dc, m_pageDrawing, &sheet);
}

bool PrintPreviewWindow::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM, LRESULT& result, DWORD)
{
    if (message == WM_PRINTCLIENT) {
        RECT client{};
        ::GetClientRect(hwnd, &client);
        // The sender supplies the DC here, and no BeginPaint erases it, so the background is
        // filled before the sheet is drawn.
        auto dc = reinterpret_cast<HDC>(wParam);
        ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_APPWORKSPACE));
        Paint(dc);
        result = 0;
        return true;
    }
    if (message != WM_PAINT) return false;
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(hwnd, &paint);
    Paint(dc);
    ::EndPaint(hwnd, &paint);
    result = 0;
    return true;
}

} // namespace platform
