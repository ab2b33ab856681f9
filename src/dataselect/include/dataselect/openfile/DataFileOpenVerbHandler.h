#pragma once
// Carries out three verbs of the shell's context menu of log files itself:
// "openas" gathers the file for opening, "rename" moves it with its side
// file, and "delete" is left to the shell. When a verb changed the folder,
// the dialog rescans it once the menu is done.

#include "core/tstring.h"
#include "ui/controls/VxlExplorerTree.h"

class CDataFileOpenDialog;
class CLogFileEntry;

class CVerbHandler : public IVerbHandler {
public:
    // The entry of the item right-clicked (may be none) and the dialog (not
    // owned). Only the entry's path is kept: the menu runs a message loop of
    // its own, in which a rescan may replace every entry.
    CVerbHandler(CLogFileEntry* entry, CDataFileOpenDialog* dialog);
    ~CVerbHandler();
    CVerbHandler(const CVerbHandler&) = delete;
    CVerbHandler& operator=(const CVerbHandler&) = delete;

    bool HandleVerb(const char* verb) override;
    bool HasChanged() const { return m_changed; }

private:
    // The dialog's entry of the path now, or none.
    CLogFileEntry* FindEntry() const;

    CDataFileOpenDialog* m_dialog;
    tstring m_path;
    bool m_changed = false;
};
