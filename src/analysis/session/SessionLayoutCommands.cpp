/*
 * Carries out the user's commands on workbooks and worksheets: adding, renaming, deleting, and
 * opening the editors for layouts and range key colours. The commands that need a name share
 * AskForName, which keeps asking until the caller's accept function takes the name or the user
 * cancels. Deleting comes in two halves: the Confirm methods only ask, and the Delete methods act
 * without asking, so a caller runs them in that order.
 */
#include "analysis/session/SessionLayoutCommands.h"

#include <functional>

#include "AnalysisStrings.h"
#include "LayoutStrings.h"
#include "analysis/session/DelvarSession.h"
#include "analysis/session/LayoutDialogs.h"
#include "analysis/session/LayoutEdits.h"
#include "analysis/session/RenameDialog.h"
#include "analysis/workbooks/Workbook.h"
#include "analysis/workbooks/Workbooks.h"
#include "analysis/workbooks/Worksheets.h"
#include "display/colors/ColorScheme.h"
#include "display/worksheet/Worksheet.h"

namespace {

bool AskYesNo(HWND owner, const tstring& question, int caption)
{
    return ::MessageBoxW(owner, question.c_str(), LoadResourceString(caption).c_str(), MB_ICONWARNING | MB_YESNO) ==
           IDYES;
}

} // namespace

// Returns true once accept has taken a name, false when the dialog ends other than by OK. accept
// may put another text into retry for the next round; if it leaves retry alone, the refused name
// is offered again.
bool AskForName(HWND owner, const NamePrompt& texts, tstring first,
                const std::function<bool(const tstring& name, tstring& retry)>& accept)
{
    const tstring caption = LoadResourceString(texts.caption);
    tstring offered = std::move(first);
    for (;;) {
        CRenameDialog dialog;
        dialog.SetLabel(caption.c_str());
        dialog.GetPromptLabel()->SetLabel(LoadResourceString(texts.prompt).c_str());
        dialog.SetName(offered);
        if (dialog.DoModal(owner) != CVxlBaseDialog::kEndedByOK) return false;
        const tstring name = dialog.GetName();
        // retry is this same variable, so it must be filled before the call. name stays a separate
        // copy, because the error message needs the refused name even when accept has changed
        // retry.
        offered = name;
        if (accept(name, offered)) return true;
        ::MessageBoxW(owner, FormatResourceString(texts.taken, name.c_str()).c_str(), caption.c_str(), MB_ICONERROR);
    }
}

bool AddWorksheetWithDialog(CWorkbook* workbook, HWND owner)
{
    if (!workbook) return false;
    CWorksheets* sheets = workbook->GetWorksheets();
    // Made once and offered again after a refused name, which the list is
    // asked about first: it would not give a refused sheet back.
    std::unique_ptr<CWorkbookSheet> made;
    CWorkbookSheet* sheet = nullptr;
    const bool added = AskForName(
        owner, {IDS_ADD_WORKSHEET_CAPTION, IDS_ADD_WORKSHEET_PROMPT, IDS_WORKSHEET_NAME_TAKEN},
        sheets->MakeUniqueName(LoadResourceString(IDS_WORKSHEET)), [&](const tstring& name, tstring&) {
            if (!made) made = sheets->CreateWorksheet();
            // True only ends the asking: without a sheet, another name would not help. sheet is
            // still null then, which makes the whole function return false.
            if (!made) return true;
            if (!sheets->IsNameUnique(name)) return false;
            made->SetName(name);
            sheet = sheets->AddWorksheet(std::move(made));
            if (!sheet) return false;
            sheets->SetActive(sheet);
            return true;
        });
    return added && sheet;
}

void CSessionLayoutCommands::RenameWorkbook(HWND owner)
{
    CWorkbook* workbook = m_session->GetActiveWorkbook();
    if (!workbook) return;
    const tstring current = workbook->GetName();
    AskForName(owner, {IDS_RENAME_WORKBOOK_CAPTION, IDS_RENAME_WORKBOOK_PROMPT, IDS_WORKBOOK_NAME_TAKEN}, current,
               [&](const tstring& name, tstring& retry) {
                   // The unchanged name is accepted without a rename, so OK on the offered text
                   // simply closes the dialog.
                   if (name == current || workbook->Rename(name)) return true;
                   // Goes back to the present name, where adding a worksheet offers the refused
                   // one again.
                   retry = current;
                   return false;
               });
}

bool CSessionLayoutCommands::ConfirmDeleteWorkbook(HWND owner)
{
    // Without an active workbook nothing is asked and the answer is no.
    return m_session->GetActiveWorkbook() &&
           AskYesNo(owner, LoadResourceString(IDS_DELETE_WORKBOOK_QUESTION), IDS_WARNING);
}

void CSessionLayoutCommands::DeleteWorkbook()
{
    RemoveWorkbookFromSession(m_session, m_session->GetActiveWorkbook());
}

void CSessionLayoutCommands::AddWorksheet(HWND owner)
{
    AddWorksheetWithDialog(m_session->GetActiveWorkbook(), owner);
}

void CSessionLayoutCommands::RenameWorksheet(HWND owner)
{
    CWorkbookSheet* sheet = m_session->GetActiveWorksheet();
    if (!sheet) return;
    CWorksheets* sheets = sheet->GetOwner();
    const tstring current = sheet->GetName();
    AskForName(owner, {IDS_RENAME_WORKSHEET_CAPTION, IDS_RENAME_WORKSHEET_PROMPT, IDS_WORKSHEET_NAME_TAKEN}, current,
               [&](const tstring& name, tstring& retry) {
                   if (name == current) return true;
                   // A sheet that has a display worksheet is renamed through it, and its answer
                   // decides. Otherwise the name is checked against the owning list and set
                   // directly; a sheet with neither refuses every new name.
                   if (CWorksheet* display = sheet->GetWorksheet()) {
                       if (display->Rename(name)) return true;
                   } else if (sheets && sheets->IsNameUnique(name)) {
                       sheet->SetName(name);
                       return true;
                   }
                   retry = current;
                   return false;
               });
}

bool CSessionLayoutCommands::ConfirmDeleteWorksheet(HWND owner)
{
    CWorkbookSheet* sheet = m_session->GetActiveWorksheet();
    return sheet && AskYesNo(owner, FormatResourceString(IDS_REMOVE_WORKSHEET_QUESTION, sheet->GetName().c_str()),
                             IDS_REMOVE_WORKSHEET_CAPTION);
}

void CSessionLayoutCommands::DeleteWorksheet()
{
    RemoveWorksheetFromSession(m_session, m_session->GetActiveWorksheet());
}

void CSessionLayoutCommands::OpenLayoutEditor(HWND owner)
{
    CLayoutManagerDialog dialog(m_session);
    // DoModal returns only after the dialog has closed, so the flag is on for just that time.
    m_session->SetWorksheetSelectOpen(true);
    dialog.DoModal(owner);
    m_session->SetWorksheetSelectOpen(false);
}

void CSessionLayoutCommands::EditRangeKeyColor(HWND, int colorIndex)
{
    // The key draws an item in the entry its index wraps round to: that
    // entry's row is the one to show.
    const CColorScheme* scheme = m_session->GetIndexedColorScheme(1);
    const int count = scheme ? scheme->GetEntryCount() : 0;
    // Also keeps the remainder below from dividing by zero.
    if (count <= 0) return;
    // Unsigned, so that a negative index still gives a valid row. With 10 entries, 23 gives row 3,
    // and -1 becomes 4294967295 and gives row 5.
    int row = static_cast<int>(static_cast<unsigned int>(colorIndex) % static_cast<unsigned int>(count));
    m_session->EditColorSchemeItem(&row);
}
