#pragma once
// The prompt for the name of a new or renamed maths file. The name becomes
// a file of the maths folder: a name that is no safe file name, or whose
// file exists, is refused with a message and the prompt stays open.

#include "analysis/session/RenameDialog.h"

class CAddMathsDialog : public CRenameDialog {
public:
    CAddMathsDialog();

    void SetFolder(const tstring& folder) { m_folder = folder; }
    const tstring& GetFolder() const { return m_folder; }
    // The file the name stands for: folder, name and ".xml".
    static tstring PathOf(const tstring& folder, const tstring& name);

    bool ValidateChanges() override;

private:
    tstring m_folder;
};
