// Vexlo.Sheet.exe: the small spreadsheet program that edits setup sheets
// where no spreadsheet program is installed.
#include <windows.h>

#include "platform/spreadsheet/SpreadsheetServer.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int)
{
    return platform::RunSpreadsheetServer(instance, commandLine);
}
