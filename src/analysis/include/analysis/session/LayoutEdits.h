#pragma once
// What the layout editor and the session tree do to a session's workbooks
// and worksheets: delete one (asking once), move or copy a worksheet into a
// workbook the user picks, export a workbook to a file and import one. Each
// asks the user over the owner window and says what failed.

#include <windows.h>

#include "core/tstring.h"

class CDelvarSession;
class CWorkbook;
class CWorkbookSheet;

// Takes the workbook out of the session, deletes its file when there is one,
// then the workbook. The session window lets go of its canvases first.
void RemoveWorkbookFromSession(CDelvarSession* session, CWorkbook* workbook);
// Takes the worksheet out of its workbook and deletes it, likewise.
void RemoveWorksheetFromSession(CDelvarSession* session, CWorkbookSheet* sheet);

// Ask over the owner, then remove that very workbook or worksheet (whichever
// is active). True when it was removed.
bool DeleteWorkbookAsked(CDelvarSession* session, CWorkbook* workbook, HWND owner);
bool DeleteWorksheetAsked(CDelvarSession* session, CWorkbookSheet* sheet, HWND owner);

// The user picks a workbook (the layout select dialog over the owner); the
// worksheet moves there (refused when the name is taken there) or a copy of
// it goes there under a name free there and becomes its active worksheet.
void MoveWorksheetToChosenWorkbook(CDelvarSession* session, CWorkbookSheet* sheet, HWND owner);
void CopyWorksheetToChosenWorkbook(CDelvarSession* session, CWorkbookSheet* sheet, HWND owner);

// A Save As dialog named after the workbook; the workbook written to the
// chosen file. A file not written is reported.
void ExportWorkbookAsked(CWorkbook* workbook, HWND owner);
// Writes the workbook to the file; a file not written is reported. True
// when written.
bool ExportWorkbookFile(CWorkbook* workbook, const tstring& path, HWND owner);

// An open dialog in the project folder; the chosen workbook file is added to
// the session as the active workbook.
void ImportWorkbookAsked(CDelvarSession* session, HWND owner);
// Adds the workbook of the file under the file's name (made unique); a file
// that is no readable workbook, or one made with another profile, is
// reported and adds nothing. True when added.
bool ImportWorkbookFile(CDelvarSession* session, const tstring& path, HWND owner);
