#pragma once
// Our small spreadsheet program, standing in for "Excel.Application" where
// no spreadsheet program is installed: a window of class "XLMAIN" that shows
// one setup sheet (SheetText.h) in a grid for editing, saved with Ctrl+S or
// on closing, and the automation the setup-sheet script uses:
//   Application.Visible (read, write), Application.Workbooks,
//   Workbooks.Open(path)
// Nothing else is offered.

#include <windows.h>

namespace platform {

// The class of our substitute; "Excel.Application" names it once registered.
// {E1D273EE-3A65-43CB-85F2-7AB3335A977A}
constexpr CLSID kSpreadsheetClassId = {0xE1D273EE, 0x3A65, 0x43CB, {0x85, 0xF2, 0x7A, 0xB3, 0x33, 0x5A, 0x97, 0x7A}};

// Registers the program under HKEY_CLASSES_ROOT as "Excel.Application";
// refused (false) when that name belongs to another program already.
bool RegisterSpreadsheetServer(const wchar_t* programPath);
// Removes the registration, only when it is ours.
bool UnregisterSpreadsheetServer();

// The program's whole run: "/RegServer" and "/UnregServer" register and
// return; "-Embedding" serves one automation client until its window is
// closed, or until the client lets go of a window never shown; a path opens
// that sheet for the user. Answers the exit code.
int RunSpreadsheetServer(HINSTANCE instance, const wchar_t* commandLine);

} // namespace platform
