#pragma once
// The workbook and worksheet commands of the session window, carried out by
// the session: each asks the user what it needs (names, confirmations) over
// the owner window and acts on the active workbook or worksheet. A delete
// asks first and removes after, so that the window can let go of the
// canvases between the two.

#include <windows.h>

class ISessionLayoutCommands {
public:
    virtual void RenameWorkbook(HWND owner) = 0;
    // True when the user agreed to delete the active workbook.
    virtual bool ConfirmDeleteWorkbook(HWND owner) = 0;
    virtual void DeleteWorkbook() = 0;
    virtual void AddWorksheet(HWND owner) = 0;
    virtual void RenameWorksheet(HWND owner) = 0;
    virtual bool ConfirmDeleteWorksheet(HWND owner) = 0;
    virtual void DeleteWorksheet() = 0;
    // A double click on a range-key entry: edit the colour of that entry of
    // the range key's scheme.
    virtual void EditRangeKeyColor(HWND owner, int colorIndex) = 0;
    // The layout editor of the session, run modally over the owner.
    virtual void OpenLayoutEditor(HWND owner) = 0;

protected:
    ~ISessionLayoutCommands() = default;
};
