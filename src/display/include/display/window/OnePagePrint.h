#pragma once
// Printing one page on the host's printer: the user picks the printer, the
// page is drawn by the caller into the printer's context as one job of the
// spooler.

#include <windows.h>

#include <functional>

class IVxlPrinter;

// The host's printer; null without one.
IVxlPrinter* GetHostPrinter();

// Asks for a printer (owned by the window) and prints one page drawn by
// render; false when the user cancelled or the job could not start.
bool PrintOnePage(HWND owner, const wchar_t* documentName,
                  const std::function<void(HDC dc, IVxlPrinter& printer)>& render);
