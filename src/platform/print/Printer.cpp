/*
 * Copies printer settings and a device name out of the global memory blocks that the system's
 * print dialogs use, then opens that printer and makes device contexts for it. Loading settings or
 * opening a printer first drops what was held, so a failure leaves the object empty.
 */
#include "platform/print/Printer.h"

#include <cstring>

namespace platform {

bool DevMode::CopyFromHDEVMODE(HGLOBAL devMode)
{
    Free();
    if (!devMode) return false;
    const auto* source = static_cast<const DEVMODEW*>(::GlobalLock(devMode));
    if (!source) return false;
    const size_t size = static_cast<size_t>(source->dmSize) + source->dmDriverExtra;
    // The block's real size bounds the copy: 220 bytes plus 1000 of driver data need a block of at
    // least 1220.
    if (size >= sizeof(WORD) * 2 && size <= ::GlobalSize(devMode)) {
        m_devMode = static_cast<DEVMODEW*>(::operator new(size));
        std::memcpy(m_devMode, source, size);
    }
    ::GlobalUnlock(devMode);
    return m_devMode != nullptr;
}

void DevMode::Free()
{
    ::operator delete(m_devMode);
    m_devMode = nullptr;
}

std::wstring DeviceNameOf(HGLOBAL devNames)
{
    if (!devNames) return {};
    const auto* names = static_cast<const DEVNAMES*>(::GlobalLock(devNames));
    if (!names) return {};
    std::wstring device;
    const SIZE_T size = ::GlobalSize(devNames);
    // The offset counts characters, not bytes: 4 becomes 8 bytes, the end of the DEVNAMES header
    // and the smallest offset accepted.
    const SIZE_T offset = static_cast<SIZE_T>(names->wDeviceOffset) * sizeof(wchar_t);
    if (offset >= sizeof(DEVNAMES) && offset < size) {
        const auto* text = reinterpret_cast<const wchar_t*>(names) + names->wDeviceOffset;
        const size_t room = (size - offset) / sizeof(wchar_t);
        device.assign(text, wcsnlen(text, room));
    }
    ::GlobalUnlock(devNames);
    return device;
}

bool Printer::OpenPrinter(HGLOBAL devNames)
{
    Close();
    std::wstring name = DeviceNameOf(devNames);
    if (name.empty()) return false;
    HANDLE printer = nullptr;
    if (!::OpenPrinterW(name.data(), &printer, nullptr) || !printer) return false;
    m_printer = printer;
    m_name = std::move(name);
    return true;
}

void Printer::Close()
{
    if (m_printer) ::ClosePrinter(m_printer);
    m_printer = nullptr;
    m_name.clear();
}

// The caller must delete the DC; there is none while no printer is open.
HDC Printer::CreatePrinterDC(const DEVMODEW* settings) const
{
    if (!m_printer) return nullptr;
    return ::CreateDCW(nullptr, m_name.c_str(), nullptr, settings);
}

} // namespace platform
