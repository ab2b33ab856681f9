#include "dataselect/openfile/DataFileOpenVerbHandler.h"

#include "dataselect/openfile/DataFileOpenDialog.h"

CVerbHandler::~CVerbHandler()
{
    if (m_changed && m_dialog) m_dialog->Refresh();
}

bool CVerbHandler::HandleVerb(const char* verb)
{
    if (!verb) return false;
    if (lstrcmpiA(verb, "openas") == 0) {
        m_changed = m_entry && m_dialog && m_dialog->ActivateFile(m_entry);
        return true;
    }
    if (lstrcmpiA(verb, "rename") == 0) {
        m_changed = m_dialog && m_dialog->RenameFile(m_entry);
        return true;
    }
    if (lstrcmpiA(verb, "delete") == 0) m_changed = true;
    return false;
}
