/*
 * Carries out shell verbs for one log file of the open dialog. It stores the path and looks the
 * entry up again for each verb, so a rebuilt entry list leaves no dangling pointer. The dialog is
 * refreshed on destruction, once the verb is over.
 */
#include "dataselect/openfile/DataFileOpenVerbHandler.h"

#include "dataselect/openfile/DataFileOpenDialog.h"
#include "dataselect/openfile/LogFileEntry.h"

CVerbHandler::CVerbHandler(CLogFileEntry* entry, CDataFileOpenDialog* dialog)
    : m_dialog(dialog), m_path(entry ? entry->GetPath().GetString() : tstring())
{
}

CVerbHandler::~CVerbHandler()
{
    if (m_changed && m_dialog) m_dialog->Refresh();
}

CLogFileEntry* CVerbHandler::FindEntry() const
{
    if (!m_dialog || m_path.empty()) return nullptr;
    for (const auto& entry : m_dialog->GetEntries())
        if (entry->GetPath().GetString() == m_path) return entry.get();
    return nullptr;
}

bool CVerbHandler::HandleVerb(const char* verb)
{
    if (!verb) return false;
    if (lstrcmpiA(verb, "openas") == 0) {
        CLogFileEntry* entry = FindEntry();
        m_changed = entry && m_dialog->ActivateFile(entry);
        return true;
    }
    if (lstrcmpiA(verb, "rename") == 0) {
        CLogFileEntry* entry = FindEntry();
        m_changed = entry && m_dialog->RenameFile(entry);
        return true;
    }
    // Deletion is only noted for the later refresh; false tells the caller the verb was not
    // handled here.
    if (lstrcmpiA(verb, "delete") == 0) m_changed = true;
    return false;
}
