#pragma once
// The host's printer settings as tests and benchmarks set them up: a page
// of chosen size (device pixels, the printable area less margins) and
// resolution, the fit-to-page switch, an optional DEVNAMES block, and a
// print dialog that the user cancels, recorded for checking.
#include <windows.h>

#include "interfaces/host/HostServices.h"

class CTestPagePrinter final : public IVxlPrinter {
public:
    CTestPagePrinter() = default;
    ~CTestPagePrinter()
    {
        if (devNames) ::GlobalFree(devNames);
    }
    CTestPagePrinter(const CTestPagePrinter&) = delete;
    CTestPagePrinter& operator=(const CTestPagePrinter&) = delete;

    bool PrintDialog(HWND owner, HDC* dc, DWORD flags) override
    {
        dialogOwner = owner;
        dialogFlags = flags;
        ++dialogs;
        if (dc) *dc = nullptr;
        return false;
    }
    HGLOBAL GetDevNames() override { return devNames; }
    HGLOBAL GetDevMode() override { return nullptr; }
    void SetOrientation(int) override {}
    int GetOrientation() override { return DMORIENT_LANDSCAPE; }
    void SetFitToPage(bool on) override { fit = on; }
    bool GetFitToPage() override { return fit; }
    int GetPaperRect(RECT* rect) override { return GetMarginRect(rect); }
    int GetPrintableRect(RECT* rect) override { return GetMarginRect(rect); }
    int GetMarginRect(RECT* rect) override
    {
        *rect = page;
        return 1;
    }
    int GetResolution(SIZE* resolution) override
    {
        *resolution = dpi;
        return 1;
    }
    // Owned by the test: the application context never deletes it.
    void Delete() override {}

    // Names one device (an empty driver name), as the print dialog would.
    void NameDevice(const wchar_t* device)
    {
        const size_t chars = wcslen(device) + 1;
        devNames = ::GlobalAlloc(GHND, sizeof(DEVNAMES) + (chars + 2) * sizeof(wchar_t));
        auto* names = static_cast<DEVNAMES*>(::GlobalLock(devNames));
        const WORD first = sizeof(DEVNAMES) / sizeof(wchar_t);
        names->wDriverOffset = first;
        names->wDeviceOffset = static_cast<WORD>(first + 1);
        names->wOutputOffset = static_cast<WORD>(first + 1 + chars);
        memcpy(reinterpret_cast<wchar_t*>(names) + names->wDeviceOffset, device, chars * sizeof(wchar_t));
        ::GlobalUnlock(devNames);
    }

    RECT page{0, 0, 1600, 1200};
    SIZE dpi{144, 144};
    bool fit = false;
    HGLOBAL devNames = nullptr;   // owned; none: no printer installed
    HWND dialogOwner = nullptr;
    DWORD dialogFlags = 0;
    int dialogs = 0;
};
