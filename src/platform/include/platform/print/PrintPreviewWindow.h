#pragma once
// Print jobs and their preview: a job draws its pages through the
// IPrintJobInfo interface, and the preview window shows one page of it,
// scaled to fit the window, on the paper of a printer device.
#include <windows.h>

#include "platform/print/Printer.h"
#include "platform/window/WindowImpl.h"

namespace platform {

class IPrintJobInfo {
public:
    virtual void BeginPrintJob(HDC dc) = 0;
    virtual void EndPrintJob(HDC dc, bool aborted) = 0;
    virtual void PrePrintPage(UINT page, HDC dc) = 0;
    virtual bool PrintPage(UINT page, HDC dc) = 0;
    virtual void PostPrintPage(UINT page, HDC dc) = 0;
    // Settings for the page after the last one printed; none keeps them.
    virtual const DEVMODEW* GetNewDevModeForPage(UINT lastPage, UINT page) = 0;
    virtual bool IsValidPage(UINT page) = 0;

protected:
    ~IPrintJobInfo() = default;
};

// Every page drawn between SaveDC and RestoreDC; what to draw is left to
// the derived job.
class PrintJobInfo : public IPrintJobInfo {
public:
    void BeginPrintJob(HDC) override {}
    void EndPrintJob(HDC, bool) override {}
    void PrePrintPage(UINT, HDC dc) override { m_savedState = ::SaveDC(dc); }
    void PostPrintPage(UINT, HDC dc) override { ::RestoreDC(dc, m_savedState); }
    const DEVMODEW* GetNewDevModeForPage(UINT, UINT) override { return nullptr; }
    bool IsValidPage(UINT) override { return true; }

protected:
    int m_savedState = 0;
};

// The paper a page is drawn for: a reference context of the device, the
// sheet's size and the printable area's offset on it, in device pixels.
struct PageDevice {
    HDC reference = nullptr;   // owned by whoever filled this in
    SIZE paper{};
    POINT printableOffset{};
    SIZE dpi{};
};

class PrintPreviewWindow : public WindowImpl<PrintPreviewWindow> {
public:
    static constexpr int kMargin = 8;   // grey around the sheet, pixels

    static WindowClassInfo GetWndClassInfo()
    {
        WindowClassInfo info{L"VxlPrintPreview"};
        info.style = CS_HREDRAW | CS_VREDRAW;
        info.background = COLOR_APPWORKSPACE + 1;
        return info;
    }
    PrintPreviewWindow() = default;
    ~PrintPreviewWindow();

    // The device and settings pages are drawn for, the job that draws them
    // and the pages it has.
    void SetPrintPreviewInfo(const Printer& printer, const DevMode& settings, IPrintJobInfo* job, int firstPage,
                             int lastPage);
    // The same for a device given directly (a page of a known size).
    void SetPageDeviceInfo(const PageDevice& device, IPrintJobInfo* job, int firstPage, int lastPage);
    // Records the page again; false for a page outside the range.
    bool SetPage(int page);
    int GetPage() const { return m_page; }
    // Where the sheet is shown in the client area; empty without a page.
    RECT GetPageRect() const;
    bool HasPage() const { return m_pageDrawing != nullptr; }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    void Paint(HDC dc);
    void DropDrawing();
    void DropDevice();

    IPrintJobInfo* m_job = nullptr;   // not owned
    HDC m_ownedReference = nullptr;   // owned when made from a printer
    PageDevice m_device{};
    int m_first = 0;
    int m_last = 0;
    int m_page = -1;
    HENHMETAFILE m_pageDrawing = nullptr;   // owned
};

} // namespace platform
