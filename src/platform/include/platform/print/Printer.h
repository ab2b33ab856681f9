#pragma once
// A printer opened by name (from a DEVNAMES block), the DEVMODE settings it
// prints with, and the device contexts made from the two. Both owners free
// what they hold.
#include <windows.h>

#include <string>

namespace platform {

// A copy of a DEVMODE block, the printer's settings.
class DevMode {
public:
    DevMode() = default;
    ~DevMode() { Free(); }
    DevMode(const DevMode&) = delete;
    DevMode& operator=(const DevMode&) = delete;

    // Copies the block a global handle holds; none frees the copy.
    bool CopyFromHDEVMODE(HGLOBAL devMode);
    const DEVMODEW* Get() const { return m_devMode; }
    bool IsNull() const { return m_devMode == nullptr; }
    void Free();

private:
    DEVMODEW* m_devMode = nullptr;   // owned, the block with its driver part
};

class Printer {
public:
    Printer() = default;
    ~Printer() { Close(); }
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // The printer a DEVNAMES block names, opened without settings; false
    // (and nothing held) when there is none or it cannot be opened.
    bool OpenPrinter(HGLOBAL devNames);
    void Close();
    HANDLE Handle() const { return m_printer; }
    bool IsNull() const { return m_printer == nullptr; }
    const std::wstring& GetName() const { return m_name; }
    // A device context of the printer with these settings (its own when
    // none); the caller deletes it. None without a printer.
    HDC CreatePrinterDC(const DEVMODEW* settings = nullptr) const;

private:
    HANDLE m_printer = nullptr;   // owned
    std::wstring m_name;
};

// The name of the device a DEVNAMES block names; empty when none.
std::wstring DeviceNameOf(HGLOBAL devNames);

} // namespace platform
