#pragma once
// What a worksheet needs of the workbook that owns it and of the session
// and profile above: the seam through which the analysis session's
// worksheet list ties worksheets into the session.
#include <vector>

#include "core/tstring.h"

class CVxlPopupMenu;
class CWorksheet;
class IActionHandler;
class IControl;
class IControlSession;

class IWorksheetOwner {
public:
    // No other worksheet of the list has the name (exact comparison).
    virtual bool IsWorksheetNameFree(const tstring& name, const CWorksheet* asking) = 0;
    // The name put into "%s (%i)" with the smallest free number from 1.
    virtual tstring MakeUniqueWorksheetName(const tstring& name) = 0;
    virtual IControlSession* GetSession() = 0;
    // Where commands go that the worksheet does not handle: its workbook.
    virtual IActionHandler* GetParentActionHandler() = 0;
    // The analysis profile keeps the time/distance mode of worksheets
    // (profile flag 16); without it every worksheet loads in mode 0.
    virtual bool KeepsTimeDistanceMode() = 0;
    // The profile takes the worksheet's data-source name, mode and the
    // worksheet itself as its current one.
    virtual void OnWorksheetActivated(CWorksheet* worksheet) = 0;
    // The worksheet's active component changed; the profile's own
    // components follow the active time/distance graph.
    virtual void OnActiveControlChanging(CWorksheet* worksheet, IControl* control) = 0;
    virtual void OnShowCursorValuesChanged(CWorksheet* worksheet, bool show) = 0;
    // Fills the "&Add" submenu of the worksheet's context menu.
    virtual void FillAddMenu(CWorksheet* worksheet, CVxlPopupMenu* menu) = 0;
    // Components the worksheet's load left out because a component of the
    // worksheet already had their name; told once per load.
    virtual void OnComponentsLeftOut(CWorksheet* worksheet, const std::vector<tstring>& components) = 0;

protected:
    ~IWorksheetOwner() = default;
};
