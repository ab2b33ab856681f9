/*
 * Stands between a live worksheet and the list it belongs to. Questions about names and the
 * session go to m_sheets, while events and menu requests go to the session's profile if it
 * implements IWorksheetProfileHooks. With a profile that does not, those calls do nothing and the
 * queries answer null or false.
 */
#include "analysis/workbooks/WorkbookSheetOwner.h"

#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/DelvarSession.h"
#include "analysis/session/DelvarSessionView.h"
#include "analysis/workbooks/WorksheetProfileHooks.h"
#include "analysis/workbooks/Worksheets.h"
#include "display/session/SessionWindow.h"

// Looked up at each call instead of stored, so the answer follows the profile the list has at that
// moment. Null for no profile as well as for one without the hooks.
IWorksheetProfileHooks* CWorkbookSheetOwner::Hooks() const
{
    return dynamic_cast<IWorksheetProfileHooks*>(m_sheets->GetProfile());
}

// A worksheet may keep the name it already has, so the name counts as free when its holder is the
// one asking. Names the list cannot use are refused first, whoever asks.
bool CWorkbookSheetOwner::IsWorksheetNameFree(const tstring& name, const CWorksheet* asking)
{
    if (!CWorksheets::IsUsableName(name)) return false;
    // Names in the list are unique: the one sheet of the name, if any, is
    // either the asking one or another.
    CWorkbookSheet* holder = m_sheets->FindByName(name);
    return !holder || holder->GetWorksheet() == asking;
}

tstring CWorkbookSheetOwner::MakeUniqueWorksheetName(const tstring& name)
{
    return m_sheets->MakeUniqueName(name);
}

IControlSession* CWorkbookSheetOwner::GetSession()
{
    return m_sheets->GetSession();
}

IActionHandler* CWorkbookSheetOwner::GetParentActionHandler()
{
    IWorksheetProfileHooks* hooks = Hooks();
    return hooks ? hooks->GetProfileActionHandler() : nullptr;
}

bool CWorkbookSheetOwner::KeepsTimeDistanceMode()
{
    IWorksheetProfileHooks* hooks = Hooks();
    return hooks && hooks->KeepsTimeDistanceMode();
}

void CWorkbookSheetOwner::OnWorksheetActivated(CWorksheet* worksheet)
{
    if (IWorksheetProfileHooks* hooks = Hooks()) hooks->OnWorksheetActivated(worksheet);
}

void CWorkbookSheetOwner::OnActiveControlChanging(CWorksheet* worksheet, IControl* control)
{
    if (IWorksheetProfileHooks* hooks = Hooks()) hooks->OnActiveControlChanging(worksheet, control);
}

// The session window follows only its current worksheet; a change in another sheet must not switch
// the cursor values it shows. The profile hears of the change in both cases, and a session without
// a view or window is passed over.
void CWorkbookSheetOwner::OnShowCursorValuesChanged(CWorksheet* worksheet, bool show)
{
    CDelvarSession* session = m_sheets->GetSession();
    CDelvarSessionView* view = session ? session->GetView() : nullptr;
    if (CSessionWindow* window = view ? view->GetSessionWindow() : nullptr;
        window && window->GetCurrentWorksheet() == worksheet)
        window->ShowCursorValues(show);
    if (IWorksheetProfileHooks* hooks = Hooks()) hooks->OnShowCursorValuesChanged(worksheet, show);
}

void CWorkbookSheetOwner::FillAddMenu(CWorksheet* worksheet, CVxlPopupMenu* menu)
{
    if (IWorksheetProfileHooks* hooks = Hooks()) hooks->FillAddMenu(worksheet, menu);
}

void CWorkbookSheetOwner::OnComponentsLeftOut(CWorksheet* worksheet, const std::vector<tstring>& components)
{
    m_sheets->OnComponentsLeftOut(worksheet, components);
}
