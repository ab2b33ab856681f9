#pragma once
// Carries out three verbs of the shell's context menu of log files itself:
// "openas" gathers the file for opening, "rename" moves it with its side
// file, and "delete" is left to the shell. When a verb changed the folder,
// the dialog rescans it once the menu is done.

#include "ui/controls/VxlExplorerTree.h"

class CDataFileOpenDialog;
class CLogFileEntry;

class CVerbHandler : public IVerbHandler {
public:
    // The entry of the item right-clicked (may be none); neither is owned.
    CVerbHandler(CLogFileEntry* entry, CDataFileOpenDialog* dialog) : m_dialog(dialog), m_entry(entry) {}
    ~CVerbHandler();
    CVerbHandler(const CVerbHandler&) = delete;
    CVerbHandler& operator=(const CVerbHandler&) = delete;

    bool HandleVerb(const char* verb) override;
    bool HasChanged() const { return m_changed; }

private:
    CDataFileOpenDialog* m_dialog;
    CLogFileEntry* m_entry;
    bool m_changed = false;
};
