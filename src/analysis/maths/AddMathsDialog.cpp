/*
 * Asks for the name of a new maths file and keeps the dialog open until that name is fit for use.
 * The name has to pass as a plain file name, and no file of that name may stand in the folder yet.
 * Both refusals show a message; what passes goes on to the rename dialog's own check.
 */
#include "analysis/maths/AddMathsDialog.h"

#include "../res/MathsStrings.h"
#include "analysis/session/SafeNames.h"
#include "core/tpath.h"

CAddMathsDialog::CAddMathsDialog()
{
    SetLabel(LoadResourceString(IDS_MATHS_CREATE_CAPTION).c_str());
    GetPromptLabel()->SetLabel(LoadResourceString(IDS_MATHS_FILE_PROMPT).c_str());
}

tstring CAddMathsDialog::PathOf(const tstring& folder, const tstring& name)
{
    // The name comes without an extension: "Lap" becomes Lap.xml in the folder.
    return tpath(folder, name + L".xml").GetString();
}

bool CAddMathsDialog::ValidateChanges()
{
    const tstring name = GetEdit()->GetText();
    // The name becomes a file of the maths folder: nothing that would place
    // it elsewhere or that the file system refuses.
    if (!IsSafeFileName(name)) {
        const tstring text = FormatResourceString(IDS_MATHS_FILE_NAME_UNSAFE, name.c_str());
        ::MessageBoxW(m_hWnd, text.c_str(), GetLabel(), MB_ICONWARNING | MB_OK);
        return false;
    }
    if (tpath(PathOf(m_folder, name)).Exists()) {
        const tstring text = FormatResourceString(IDS_MATHS_FILE_EXISTS, name.c_str());
        ::MessageBoxW(m_hWnd, text.c_str(), LoadResourceString(IDS_MATHS_FILE_EXISTS_CAPTION).c_str(),
                      MB_ICONWARNING | MB_OK);
        return false;
    }
    return CRenameDialog::ValidateChanges();
}
