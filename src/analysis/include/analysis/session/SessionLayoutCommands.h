#pragma once
// The session window's workbook and worksheet commands over an analysis
// session: rename and delete the active workbook, add, rename and delete a
// worksheet of it, each asking the user over the session window.

#include <functional>

#include "core/tstring.h"
#include "display/session/SessionLayoutCommands.h"

class CDelvarSession;
class CWorkbook;

class CSessionLayoutCommands final : public ISessionLayoutCommands {
public:
    explicit CSessionLayoutCommands(CDelvarSession* session) : m_session(session) {}

    void RenameWorkbook(HWND owner) override;
    bool ConfirmDeleteWorkbook(HWND owner) override;
    // Takes the workbook out of the session, deletes its file when there is
    // one, then the workbook.
    void DeleteWorkbook() override;
    void AddWorksheet(HWND owner) override;
    void RenameWorksheet(HWND owner) override;
    bool ConfirmDeleteWorksheet(HWND owner) override;
    void DeleteWorksheet() override;
    // The options at the colour page with the entry's row of the range-key
    // colours selected.
    void EditRangeKeyColor(HWND owner, int colorIndex) override;
    // The layout editor over the owner, with the session's worksheet
    // selection marked open while it runs.
    void OpenLayoutEditor(HWND owner) override;

private:
    CDelvarSession* m_session;   // not owned: the session owns the window that uses this
};

// The name dialog's caption and prompt, and the message for a refused name
// (with "%s").
struct NamePrompt {
    int caption;
    int prompt;
    int taken;
};

// Shows the name dialog until the user cancels or accept takes the name;
// after a refused name the message box shows, then the dialog again with
// the name it should offer (what accept left in retry).
bool AskForName(HWND owner, const NamePrompt& texts, tstring first,
                const std::function<bool(const tstring& name, tstring& retry)>& accept);

// Asks for the name of a new worksheet of the workbook until a free one is
// entered or the user cancels; the new worksheet becomes the active one.
// True when one was added.
bool AddWorksheetWithDialog(CWorkbook* workbook, HWND owner);
