#pragma once
// The one shared choice of printer, paper orientation and fit-to-page for
// everything the system prints. The default printer is looked up once, on
// first need; the DEVMODE and DEVNAMES handles are those of the print
// dialogs and are freed with the object.

#include <windows.h>

#include "interfaces/host/HostServices.h"

class CVxlPrinter final : public IVxlPrinter {
public:
    CVxlPrinter() = default;
    CVxlPrinter(const CVxlPrinter&) = delete;
    CVxlPrinter& operator=(const CVxlPrinter&) = delete;

    bool PrintDialog(HWND owner, HDC* dc, DWORD flags) override;
    HGLOBAL GetDevNames() override;
    HGLOBAL GetDevMode() override;
    void SetOrientation(int orientation) override;
    int GetOrientation() override;
    void SetFitToPage(bool fit) override { m_fitToPage = fit; }
    bool GetFitToPage() override { return m_fitToPage; }
    // The whole sheet in device pixels, relative to the printable origin.
    int GetPaperRect(RECT* rect) override;
    int GetPrintableRect(RECT* rect) override;
    // The sheet less 0.4 inch on every side, clipped to the printable area.
    int GetMarginRect(RECT* rect) override;
    int GetResolution(SIZE* resolution) override;
    void Delete() override { delete this; }

    // Takes the default printer when none was looked up yet.
    void EnsureDefaults();

    // The geometry of a printer's information context, as the operations
    // above compute it: device-independent of how the context was made.
    struct Geometry {
        RECT paper;
        RECT printable;
        SIZE resolution;
    };
    static Geometry MeasureDevice(HDC dc);
    static RECT MarginRect(const Geometry& geometry);

private:
    ~CVxlPrinter();

    // An information context of the held printer, or none.
    HDC CreateInfoContext();
    void KeepHandles(HGLOBAL devMode, HGLOBAL devNames);
    void WriteOrientation();

    bool m_defaultsTaken = false;
    int m_orientation = DMORIENT_LANDSCAPE;
    bool m_fitToPage = true;
    HGLOBAL m_devMode = nullptr;   // owned
    HGLOBAL m_devNames = nullptr;  // owned
};
